// The Qt WebEngine behind the information window's browser, built as a
// module of its own that the program loads only when the browser first
// navigates: until then neither Qt WebEngine nor its graphics set-up is in
// the process. The program speaks to it through Qt's meta-objects only (see
// platform/browser.cpp): one exported function makes the engine, whose
// invokable navigate() and signals carry plain Qt types. What a page may
// load is the program's to say: every request of a page goes to the
// program's engine, and one it refuses is blocked.

#include "platform/browserrequest.h"

#include <QFile>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWidget>

namespace {

// The page script's one way back to the program: it reports the element
// under the mouse and its parent, and nothing else can be called. The
// channel lives in a script world of its own, which the page's scripts
// cannot see.
class HoverReporter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void mouseOver(const QString &tagName, const QString &href, const QString &parentTagName,
                               const QString &parentHref)
    {
        Q_EMIT reported(tagName, href, parentTagName, parentHref);
    }

Q_SIGNALS:
    void reported(const QString &tagName, const QString &href, const QString &parentTagName,
                  const QString &parentHref);
};

// Runs in the isolated world once the document is parsed. Addresses are
// resolved against the document, so relative links show as full ones.
const char hoverScript[] = R"JS(
(function () {
  function describe(el) {
    if (!el || el.nodeType !== 1) return ['', ''];
    var href = '';
    if (el.hasAttribute('href')) {
      var raw = el.getAttribute('href');
      try { href = new URL(raw, document.baseURI).href; } catch (e) { href = raw; }
    }
    return [el.tagName, href];
  }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    var reporter = channel.objects.kronuHover;
    document.addEventListener('mouseover', function (event) {
      var el = describe(event.target), parent = describe(event.target && event.target.parentElement);
      reporter.mouseOver(el[0], el[1], parent[0], parent[1]);
    }, true);
  });
})();
)JS";

QString webChannelScript()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What the request is, in the program's terms. XMLHttpRequest and fetch()
// both come as XHR requests.
BrowserRequest requestOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadMainFrame:
        return BrowserRequest::Page;
    case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
    case QWebEngineUrlRequestInfo::ResourceTypeNavigationPreloadSubFrame:
        return BrowserRequest::Frame;
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        return BrowserRequest::Picture;
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
        return BrowserRequest::Stylesheet;
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
        return BrowserRequest::Script;
    case QWebEngineUrlRequestInfo::ResourceTypeXhr:
        return BrowserRequest::ByScript;
    default:
        return BrowserRequest::Other;
    }
}

// Asks the program's engine about every request of the profile's pages
// (Qt calls it on the program's main thread, before anything is opened).
class RequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setFilter(QObject *filter) { m_filter = filter; }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        bool allowed = true;
        // A filter that cannot answer lets nothing through.
        if (m_filter
            && !QMetaObject::invokeMethod(m_filter, "mayLoad", Qt::DirectConnection, Q_RETURN_ARG(bool, allowed),
                                          Q_ARG(QUrl, info.requestUrl()),
                                          Q_ARG(int, int(requestOf(info.resourceType())))))
            allowed = false;
        info.block(!allowed);
    }

private:
    QPointer<QObject> m_filter;
};

class WebEngineBrowser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QWidget *view READ view CONSTANT)
    Q_PROPERTY(QPointF scrollPosition READ scrollPosition)

public:
    explicit WebEngineBrowser(QWidget *host)
        : QObject(host),
          // Off the record: the help book and web searches leave nothing on disk.
          m_profile(new QWebEngineProfile(this)),
          m_view(new QWebEngineView(host))
    {
        // The filter lives as long as its profile.
        m_requestFilter = new RequestFilter(m_profile);
        m_profile->setUrlRequestInterceptor(m_requestFilter);
        auto *page = new QWebEnginePage(m_profile, m_view);
        m_view->setPage(page);

        auto *reporter = new HoverReporter(page);
        auto *channel = new QWebChannel(page);
        channel->registerObject(QStringLiteral("kronuHover"), reporter);
        page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);

        QWebEngineScript script;
        script.setName(QStringLiteral("kronu-hover"));
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(webChannelScript() + QString::fromLatin1(hoverScript));
        page->scripts().insert(script);

        connect(page, &QWebEnginePage::loadStarted, this, &WebEngineBrowser::loadStarted);
        connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) { Q_EMIT loadFinished(page->url(), ok); });
        connect(reporter, &HoverReporter::reported, this, &WebEngineBrowser::mouseOver);
        // No new window is made: the request is told to the owner and then
        // dropped, unless the owner loads its address here.
        connect(page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
            Q_EMIT newWindowRequested(request.requestedUrl(), request.isUserInitiated());
        });
    }

    ~WebEngineBrowser() override
    {
        // The page goes before its profile.
        delete m_view;
    }

    QWidget *view() const { return m_view; }
    Q_INVOKABLE void navigate(const QUrl &url) { m_view->load(url); }
    QPointF scrollPosition() const { return m_view->page()->scrollPosition(); }
    // From the program's own script world, which the page's scripts cannot
    // see.
    Q_INVOKABLE void scrollTo(const QPointF &position)
    {
        m_view->page()->runJavaScript(
            QStringLiteral("window.scrollTo(%1, %2);").arg(position.x()).arg(position.y()),
            QWebEngineScript::ApplicationWorld);
    }
    // The object whose invokable mayLoad(QUrl, int request), the request a
    // BrowserRequest, decides whether a request of a page goes through.
    Q_INVOKABLE void setRequestFilter(QObject *filter) { m_requestFilter->setFilter(filter); }

Q_SIGNALS:
    void loadStarted();
    void loadFinished(const QUrl &url, bool ok);
    void mouseOver(const QString &tagName, const QString &href, const QString &parentTagName,
                   const QString &parentHref);
    void newWindowRequested(const QUrl &url, bool userInitiated);

private:
    QWebEngineProfile *m_profile;
    RequestFilter *m_requestFilter;
    QPointer<QWebEngineView> m_view;
};

} // namespace

extern "C" Q_DECL_EXPORT QObject *kronuMakeWebEngine(QWidget *host)
{
    return new WebEngineBrowser(host);
}

#include "webenginebrowser.moc"
