#pragma once

#include "browserrequest.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

#include <sys/types.h>

// The embedded web browser of the information window: a widget that stands
// where the browser goes and makes its engine (Qt WebEngine, or a fake in
// unit tests) only when it is first asked to navigate, so that no web
// profile, page or browser process exists before then, and ends it again
// when it is closed.

// An element of a page as the browser reports it under the mouse: its tag
// name and the resolved address of its "href" (empty without one), and the
// same of its parent element.
struct BrowserElement
{
    QString tagName;
    QString href;
    QString parentTagName;
    QString parentHref;
};

// What a document calls each time the mouse comes onto one of its
// elements: one dispatch entry, called with the number 0 (the default
// member). The result is 0 for success.
class BrowserEventSink
{
public:
    virtual ~BrowserEventSink() = default;
    virtual long Invoke(int dispId) = 0;
};

// A completed document, held from its completion until the next navigation
// starts; then it goes away.
class BrowserDocument : public QObject
{
    Q_OBJECT

public:
    explicit BrowserDocument(const QUrl &url, QObject *parent = nullptr);
    ~BrowserDocument() override;

    QUrl url() const { return m_url; }
    // The element under the mouse at the last mouse-over.
    BrowserElement srcElement() const { return m_srcElement; }
    // The document keeps the sink and calls it at every mouse-over; a new
    // sink replaces the old one.
    void setOnMouseOver(std::unique_ptr<BrowserEventSink> sink);

    // The engine reports a mouse-over on this document.
    void mouseOver(const BrowserElement &element);

private:
    QUrl m_url;
    BrowserElement m_srcElement;
    std::unique_ptr<BrowserEventSink> m_onMouseOver;
};

// Whether a path lies inside a folder (in it or below it).
using InsideFolder = std::function<bool(const QString &folder, const QString &path)>;

// The engine behind the browser widget.
class BrowserEngine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Pages may load local files only from this folder, as the predicate
    // judges; until a folder is given, local files load from anywhere, by
    // the rules of mayLoad.
    void setLocalFolder(const QString &folder, const InsideFolder &inside);
    // Whether a page may load the address, asked for as the request (a
    // BrowserRequest). Addresses on the web always load. A local file loads
    // only when it is a regular file (or missing, for the browser's own
    // error), and then: any file as the page itself, a page (.htm, .html)
    // as a frame, a picture as a picture, a style sheet (.css) and a script
    // file (.js) as such; a page's scripts read none, and nothing else
    // loads.
    Q_INVOKABLE bool mayLoad(const QUrl &url, int request) const;

    // The widget that shows the pages, or none.
    virtual QWidget *view() const = 0;
    // Starts loading the address; a new navigation supersedes one that has
    // not completed.
    virtual void navigate(const QUrl &url) = 0;
    // How far the page is scrolled, in the page's pixels, and scrolling it
    // there.
    virtual QPointF scrollPosition() const = 0;
    virtual void scrollTo(const QPointF &position) = 0;

Q_SIGNALS:
    void loadStarted();
    void loadFinished(const QUrl &url, bool ok);
    void mouseOver(const BrowserElement &element);
    // The page asks for a new window for this address.
    void newWindowRequested(const QUrl &url, bool userInitiated);

private:
    QString m_localFolder;
    InsideFolder m_insideFolder;
};

// An engine for unit tests: records the navigations and completes them
// when the test says so.
class FakeBrowser : public BrowserEngine
{
    Q_OBJECT

public:
    explicit FakeBrowser(QWidget *host);

    QWidget *view() const override { return m_view; }
    void navigate(const QUrl &url) override;
    QPointF scrollPosition() const override { return scrolled; }
    void scrollTo(const QPointF &position) override { scrolled = position; }

    // Every address asked for, in order.
    QList<QUrl> navigations;
    // How far the page is scrolled; a navigation starts at the top.
    QPointF scrolled;
    // The navigation not completed yet, or empty.
    QUrl pending() const { return m_pending; }
    // Completes the pending navigation: a local file that does not exist
    // fails, as a real browser's would; returns whether it succeeded.
    bool complete();
    void hover(const BrowserElement &element) { Q_EMIT mouseOver(element); }
    void requestNewWindow(const QUrl &url, bool userInitiated) { Q_EMIT newWindowRequested(url, userInitiated); }

    // The engine that the next browser widget makes.
    static BrowserEngine *make(QWidget *host) { return new FakeBrowser(host); }

private:
    QWidget *m_view;
    // The view when there is no host to own it.
    std::unique_ptr<QWidget> m_ownView;
    QUrl m_pending;
};

// The browser control.
class TWebBrowser : public QWidget
{
    Q_OBJECT

public:
    using EngineFactory = std::function<BrowserEngine *(QWidget *host)>;

    explicit TWebBrowser(QWidget *parent = nullptr);
    ~TWebBrowser() override;

    // Loads the address, making the engine first when there is none yet.
    void Navigate(const QUrl &url);
    // Ends the engine with its page, and so the browser's processes for
    // it; the address shown is kept and loads again when the browser next
    // shows, unless it is asked to navigate first. A browser that is
    // closed with its window releases itself.
    void Release();
    // Pages may load local files only from this folder (see BrowserEngine).
    void SetLocalFolder(const QString &folder, const InsideFolder &inside);
    // The engine, or none before the first navigation.
    BrowserEngine *engine() const { return m_engine; }
    // The completed document, or none while a navigation runs.
    BrowserDocument *Document() const { return m_document; }

    // Which engine browser widgets make from now on; an empty factory
    // brings back Qt WebEngine. Tests use FakeBrowser::make.
    static void setEngineFactory(EngineFactory factory);
    // Qt WebEngine, with a page script that reports the element under the
    // mouse from a world of its own, apart from the page's scripts. It lives
    // in a module that is loaded here, the first time; without it the
    // user is told and the browser stays blank.
    static BrowserEngine *makeWebEngine(QWidget *host);

    // Whether Qt WebEngine can start without ending the process it is
    // loaded into, as Chromium does when it runs as root with its sandbox
    // (switched off by QTWEBENGINE_DISABLE_SANDBOX, whatever its value, or
    // by --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS) and when its helper
    // program QtWebEngineProcess is missing: at QTWEBENGINEPROCESS_PATH when
    // that is set, else in the first of the folders that holds it.
    static bool webEngineCanStart(uid_t effectiveUser, const QProcessEnvironment &environment,
                                  const QStringList &helperFolders);
    // The same for this process: Qt looks for the helper among its library
    // executables and beside the program.
    static bool webEngineCanStart();

Q_SIGNALS:
    // A navigation starts; the document, if any, goes away right after.
    void BeforeNavigate2();
    // A document has loaded completely; Document() holds it.
    void DocumentComplete(const QUrl &url);
    // The page shown before the release has loaded again, scrolled as it
    // was; Document() holds it. DocumentComplete is not emitted for it.
    void DocumentRestored(const QUrl &url);
    // The page asks for a new window. None is ever made: the window
    // decides whether the address loads here.
    void NewWindow2(const QUrl &url, bool userInitiated);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void makeEngine();
    void restore();
    void engineLoadStarted();
    void engineLoadFinished(const QUrl &url, bool ok);
    void engineMouseOver(const BrowserElement &element);

    BrowserEngine *m_engine = nullptr;
    QPointer<BrowserDocument> m_document;
    // The address asked for last or loaded last, what the browser shows.
    QUrl m_shown;
    // The address to load again after a release; the restoring runs until
    // its page completes or another navigation starts.
    QUrl m_released;
    // How far that page was scrolled, when it was shown whole.
    QPointF m_releasedScroll;
    bool m_restoring = false;
    QString m_localFolder;
    InsideFolder m_insideFolder;
};
