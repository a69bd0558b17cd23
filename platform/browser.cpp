#include "browser.h"

#include "messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

#include <unistd.h>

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
// BrowserEngine

void BrowserEngine::setLocalFolder(const QString &folder, const InsideFolder &inside)
{
    m_localFolder = folder;
    m_insideFolder = inside;
}

namespace {

// The kinds of file, by their extensions, that a page loads as frames,
// pictures, style sheets and script files.
const QStringList pageSuffixes{QStringLiteral("html"), QStringLiteral("htm")};
const QStringList pictureSuffixes{QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("jpg"),
                                  QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("ico"),
                                  QStringLiteral("svg"), QStringLiteral("webp")};
const QStringList styleSuffixes{QStringLiteral("css")};
const QStringList scriptSuffixes{QStringLiteral("js")};

} // namespace

bool BrowserEngine::mayLoad(const QUrl &url, int request) const
{
    if (!url.isLocalFile())
        return true;
    const QString path = url.toLocalFile();
    const QFileInfo file(path);
    // Opening a named pipe waits for a writer that may never come (and the
    // program with it), a device may never end, and a folder shows its
    // listing: only a regular file is opened, links followed.
    if (file.exists() && !file.isFile())
        return false;
    if (m_insideFolder && !m_insideFolder(m_localFolder, path))
        return false;
    // A page's scripts can read what its frames, pictures, style sheets and
    // script files hold, so only those kinds load as such. Any other file
    // (the topic files, a text) shows only as the page itself, which
    // replaces the page that asked for it and its scripts.
    switch (BrowserRequest(request)) {
    case BrowserRequest::Page:
        return true;
    case BrowserRequest::Frame:
        return pageSuffixes.contains(file.suffix(), Qt::CaseInsensitive);
    case BrowserRequest::Picture:
        return pictureSuffixes.contains(file.suffix(), Qt::CaseInsensitive);
    case BrowserRequest::Stylesheet:
        return styleSuffixes.contains(file.suffix(), Qt::CaseInsensitive);
    case BrowserRequest::Script:
        return scriptSuffixes.contains(file.suffix(), Qt::CaseInsensitive);
    case BrowserRequest::ByScript:
    case BrowserRequest::Other:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// FakeBrowser

FakeBrowser::FakeBrowser(QWidget *host) : BrowserEngine(host), m_view(new QWidget(host))
{
    if (!host)
        m_ownView.reset(m_view);
}

void FakeBrowser::navigate(const QUrl &url)
{
    navigations.append(url);
    scrolled = {};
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
// Qt WebEngine, from its module

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

QOpenGLContext *sharedContext = nullptr;

void releaseSharedContext()
{
    if (qt_gl_global_share_context() == sharedContext)
        qt_gl_set_global_share_context(nullptr);
    delete sharedContext;
    sharedContext = nullptr;
}

// Qt WebEngine passes its pictures to the windows through one OpenGL
// context shared by the whole application, which a program linked with it
// makes as it starts. Loaded later, it gets that context here, before the
// module comes in.
void prepareSharedContext()
{
    if (qt_gl_global_share_context() || sharedContext)
        return;
    sharedContext = new QOpenGLContext;
    sharedContext->setFormat(QSurfaceFormat::defaultFormat());
    if (!sharedContext->create()) {
        delete sharedContext;
        sharedContext = nullptr;
        return;
    }
    qt_gl_set_global_share_context(sharedContext);
    qAddPostRoutine(releaseSharedContext);
}

// The engine made by the module, spoken to through its meta-object.
class ModuleBrowser : public BrowserEngine
{
    Q_OBJECT

public:
    ModuleBrowser(QObject *engine, QWidget *host) : BrowserEngine(host), m_engine(engine)
    {
        // Whenever this engine goes, the module's goes with it.
        m_engine->setParent(this);
        m_view = m_engine->property("view").value<QWidget *>();
        connect(m_engine, SIGNAL(loadStarted()), this, SIGNAL(loadStarted()));
        connect(m_engine, SIGNAL(loadFinished(QUrl, bool)), this, SIGNAL(loadFinished(QUrl, bool)));
        connect(m_engine, SIGNAL(newWindowRequested(QUrl, bool)), this, SIGNAL(newWindowRequested(QUrl, bool)));
        connect(m_engine, SIGNAL(mouseOver(QString, QString, QString, QString)), this,
                SLOT(engineMouseOver(QString, QString, QString, QString)));
        // The module asks this engine about every request of its pages.
        QMetaObject::invokeMethod(m_engine, "setRequestFilter", Q_ARG(QObject *, this));
    }
    ~ModuleBrowser() override { delete m_engine; }

    QWidget *view() const override { return m_view; }
    void navigate(const QUrl &url) override { QMetaObject::invokeMethod(m_engine, "navigate", Q_ARG(QUrl, url)); }
    QPointF scrollPosition() const override { return m_engine->property("scrollPosition").toPointF(); }
    void scrollTo(const QPointF &position) override
    {
        QMetaObject::invokeMethod(m_engine, "scrollTo", Q_ARG(QPointF, position));
    }

private Q_SLOTS:
    void engineMouseOver(const QString &tagName, const QString &href, const QString &parentTagName,
                         const QString &parentHref)
    {
        Q_EMIT mouseOver({tagName, href, parentTagName, parentHref});
    }

private:
    QObject *m_engine;
    QWidget *m_view = nullptr;
};

// Where the module lies: beside the program (the build tree), in the
// library folder of an installed program, or where this build made it.
QStringList modulePaths()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QStringLiteral("/kronu_webengine.so"), dir + QStringLiteral("/../lib/kronu/kronu_webengine.so"),
            QStringLiteral(KRONU_WEBENGINE_MODULE)};
}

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

bool TWebBrowser::webEngineCanStart(uid_t effectiveUser, const QProcessEnvironment &environment,
                                    const QStringList &helperFolders)
{
    const bool sandboxOff =
        environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"))
        || environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
               .split(u' ', Qt::SkipEmptyParts)
               .contains(QStringLiteral("--no-sandbox"));
    if (effectiveUser == 0 && !sandboxOff)
        return false;

    const QString helper = QStringLiteral("QtWebEngineProcess");
    QStringList candidates;
    const QString variable = environment.value(QStringLiteral("QTWEBENGINEPROCESS_PATH"));
    if (!variable.isEmpty())
        candidates << variable;
    else
        for (const QString &folder : helperFolders)
            candidates << folder + u'/' + helper;
    // Qt takes the first that exists; one it cannot run starts no browser.
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        if (info.exists())
            return info.isFile() && info.isExecutable();
    }
    return false;
}

bool TWebBrowser::webEngineCanStart()
{
    return webEngineCanStart(geteuid(), QProcessEnvironment::systemEnvironment(),
                             {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath),
                              QCoreApplication::applicationDirPath()});
}

BrowserEngine *TWebBrowser::makeWebEngine(QWidget *host)
{
    using Maker = QObject *(*)(QWidget *);
    // Chromium would take the whole program down with it.
    if (!webEngineCanStart()) {
        ShowMessage(QStringLiteral("Hjælpebogen kan ikke vises: browseren kan ikke starte."));
        return new FakeBrowser(host);
    }
    prepareSharedContext();
    QString error;
    for (const QString &path : modulePaths()) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        if (auto make = reinterpret_cast<Maker>(module.resolve("kronuMakeWebEngine"))) {
            if (QObject *engine = make(host))
                return new ModuleBrowser(engine, host);
        }
        error = module.errorString();
    }
    // Without Qt WebEngine the pages cannot show; the widget stays blank.
    ShowMessage(QStringLiteral("Siderne kan ikke vises, fordi browseren ikke kunne startes.") + u'\r'
                + (error.isEmpty() ? QStringLiteral("Qt WebEngine mangler.") : error));
    return new FakeBrowser(host);
}

void TWebBrowser::makeEngine()
{
    m_engine = engineFactory ? engineFactory(this) : makeWebEngine(this);
    m_engine->setLocalFolder(m_localFolder, m_insideFolder);
    if (QWidget *view = m_engine->view())
        layout()->addWidget(view);
    connect(m_engine, &BrowserEngine::loadStarted, this, &TWebBrowser::engineLoadStarted);
    connect(m_engine, &BrowserEngine::loadFinished, this, &TWebBrowser::engineLoadFinished);
    connect(m_engine, &BrowserEngine::mouseOver, this, &TWebBrowser::engineMouseOver);
    connect(m_engine, &BrowserEngine::newWindowRequested, this, &TWebBrowser::NewWindow2);
}

void TWebBrowser::SetLocalFolder(const QString &folder, const InsideFolder &inside)
{
    m_localFolder = folder;
    m_insideFolder = inside;
    if (m_engine)
        m_engine->setLocalFolder(folder, inside);
}

void TWebBrowser::Navigate(const QUrl &url)
{
    m_released.clear();
    m_restoring = false;
    m_shown = url;
    if (!m_engine)
        makeEngine();
    m_engine->navigate(url);
}

void TWebBrowser::Release()
{
    if (!m_engine)
        return;
    m_released = m_shown;
    m_releasedScroll = m_document && m_document->url() == m_shown ? m_engine->scrollPosition() : QPointF();
    m_restoring = false;
    delete m_document;
    // The engine may be in the middle of reporting an event; it goes once
    // that is done, and reports nothing more.
    m_engine->disconnect(this);
    if (QWidget *view = m_engine->view())
        view->hide();
    m_engine->deleteLater();
    m_engine = nullptr;
}

void TWebBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After whatever showed the window has run, so that a page it asks
    // for comes instead of the old one.
    if (!event->spontaneous() && !m_released.isEmpty())
        QMetaObject::invokeMethod(this, &TWebBrowser::restore, Qt::QueuedConnection);
}

void TWebBrowser::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Closed, not minimized.
    if (!event->spontaneous())
        Release();
}

void TWebBrowser::restore()
{
    if (m_engine || m_released.isEmpty() || !isVisible())
        return;
    const QUrl url = m_released;
    Navigate(url);
    m_restoring = true;
}

void TWebBrowser::engineLoadStarted()
{
    Q_EMIT BeforeNavigate2();
    delete m_document;
}

void TWebBrowser::engineLoadFinished(const QUrl &url, bool ok)
{
    const bool restored = std::exchange(m_restoring, false);
    if (!ok)
        return;
    delete m_document;
    m_shown = url;
    m_document = new BrowserDocument(url, this);
    if (restored) {
        if (!m_releasedScroll.isNull())
            m_engine->scrollTo(m_releasedScroll);
        Q_EMIT DocumentRestored(url);
    }
    else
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
