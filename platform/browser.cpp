#include "browser.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

// ---------------------------------------------------------------------------
// BrowserDocument

BrowserDocument::BrowserDocument(const QUrl &url, QObject *parent) : QObject(parent), m_url(url)
{
}

BrowserDocument::~BrowserDocument() = default;

void BrowserDocument::setOnMouseOver(std::unique_ptr<BrowserEventSink> sink)
{
    m_onMouseOver = std::move(sink);
}

void BrowserDocument::mouseOver(const BrowserElement &element)
{
    m_srcElement = element;
    if (m_onMouseOver)
        m_onMouseOver->Invoke(0);
}

// ---------------------------------------------------------------------------
// FakeBrowser

FakeBrowser::FakeBrowser(QWidget *host) : BrowserEngine(host), m_view(new QWidget(host))
{
}

void FakeBrowser::navigate(const QUrl &url)
{
    navigations.append(url);
    m_pending = url;
    Q_EMIT loadStarted();
}

bool FakeBrowser::complete()
{
    const QUrl url = m_pending;
    m_pending.clear();
    const bool ok = !url.isEmpty() && (!url.isLocalFile() || QFileInfo(url.toLocalFile()).isFile());
    Q_EMIT loadFinished(url, ok);
    return ok;
}

// ---------------------------------------------------------------------------
// Qt WebEngine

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
        Q_EMIT reported({tagName, href, parentTagName, parentHref});
    }

Q_SIGNALS:
    void reported(const BrowserElement &element);
};

// Runs in the isolated world after the document is parsed. Addresses are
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

class WebEngineBrowser : public BrowserEngine
{
public:
    explicit WebEngineBrowser(QWidget *host)
        : BrowserEngine(host),
          // Off the record: the help book and web searches leave nothing on disk.
          m_profile(new QWebEngineProfile(this)),
          m_view(new QWebEngineView(host))
    {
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

        connect(page, &QWebEnginePage::loadStarted, this, &BrowserEngine::loadStarted);
        connect(page, &QWebEnginePage::loadFinished, this,
                [this, page](bool ok) { Q_EMIT loadFinished(page->url(), ok); });
        connect(reporter, &HoverReporter::reported, this, &BrowserEngine::mouseOver);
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

    QWidget *view() const override { return m_view; }
    void navigate(const QUrl &url) override { m_view->load(url); }

private:
    QWebEngineProfile *m_profile;
    QWebEngineView *m_view;
};

TWebBrowser::EngineFactory engineFactory;

} // namespace

// ---------------------------------------------------------------------------
// TWebBrowser

TWebBrowser::TWebBrowser(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

TWebBrowser::~TWebBrowser()
{
    delete m_document;
    delete m_engine;
}

void TWebBrowser::setEngineFactory(EngineFactory factory)
{
    engineFactory = std::move(factory);
}

BrowserEngine *TWebBrowser::makeWebEngine(QWidget *host)
{
    return new WebEngineBrowser(host);
}

void TWebBrowser::makeEngine()
{
    m_engine = engineFactory ? engineFactory(this) : makeWebEngine(this);
    if (QWidget *view = m_engine->view())
        layout()->addWidget(view);
    connect(m_engine, &BrowserEngine::loadStarted, this, &TWebBrowser::engineLoadStarted);
    connect(m_engine, &BrowserEngine::loadFinished, this, &TWebBrowser::engineLoadFinished);
    connect(m_engine, &BrowserEngine::mouseOver, this, &TWebBrowser::engineMouseOver);
    connect(m_engine, &BrowserEngine::newWindowRequested, this, &TWebBrowser::NewWindow2);
}

void TWebBrowser::Navigate(const QUrl &url)
{
    if (!m_engine)
        makeEngine();
    m_engine->navigate(url);
}

void TWebBrowser::engineLoadStarted()
{
    Q_EMIT BeforeNavigate2();
    delete m_document;
}

void TWebBrowser::engineLoadFinished(const QUrl &url, bool ok)
{
    if (!ok)
        return;
    delete m_document;
    m_document = new BrowserDocument(url, this);
    Q_EMIT DocumentComplete(url);
}

void TWebBrowser::engineMouseOver(const BrowserElement &element)
{
    // Between the start of a navigation and its completion there is no
    // document, and mouse-overs are not reported.
    if (m_document)
        m_document->mouseOver(element);
}

#include "browser.moc"
