#pragma once

#include "ui_information.h"

#include "platform/browser.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPainter;
class QStyleOptionViewItem;

// The event handler object that a page's document calls when the mouse
// comes onto one of its elements. Its only entry, Invoke with the default
// member 0, calls OnEvent; every other number is refused.
class TEventObject : public BrowserEventSink
{
public:
    using TObjectProcedure = std::function<void()>;

    explicit TEventObject(TObjectProcedure onEvent) : FOnEvent(std::move(onEvent)) {}

    TObjectProcedure OnEvent() const { return FOnEvent; }
    void SetOnEvent(TObjectProcedure onEvent) { FOnEvent = std::move(onEvent); }

    // 0 (success) for the member 0, after calling OnEvent when one is set;
    // "not implemented" (0x80004001) for any other member.
    long Invoke(int dispId) override;

    static constexpr long E_NOTIMPL_RESULT = 0x80004001L;

private:
    TObjectProcedure FOnEvent;
};

// The information window: the help book's topic tree and full-text search
// on the left, its pages (and web searches) in the embedded browser on the
// right, the history along the navigation bar.
class Tinfoform : public QWidget, public Ui::Tinfoform
{
    Q_OBJECT

public:
    explicit Tinfoform(QWidget *parent = nullptr);
    ~Tinfoform() override;

    // Writes the window geometry file "information.txt" (top, left, width,
    // height, width of the left panel); false with a Danish message on
    // failure. A window never shown during the run writes back what was read.
    bool gemOpt(QString *error = nullptr);
    // The lines gemOpt writes.
    QStringList optLinier() const;
    // The window geometry file that gemOpt writes.
    const QString &OptFilnavn() const { return optFilnavn; }

    // Shows the window and opens the page of the first topic of the name
    // (letters A to Z without regard to case, every other character
    // exactly); an empty name means the first topic. False when no topic
    // has the name.
    bool goToInfo(const QString &S);

    // Sets up the help book's paths and loads the topic tree.
    void LoadStruktur();

    // Works out anew which actions are enabled.
    void UpdateActions();

    // Opens the history entry at urlIndex, as a move or a double-click in
    // the history list does.
    void GaaTilUrlIndex();

    // True exactly for a non-empty, strictly valid address with a scheme.
    static bool IsURL(const QString &text);
    // The web search for a text: the engine's address, the path "/search"
    // and the key "q" with the text percent-encoded.
    static QUrl SoegeAdresse(const QString &text);
    // The web search engine, scheme and host.
    static const QString Soegemaskine;

    QString strukturnavn;
    QString strukturdir;
    // Position of the current history entry; -1 when the list is empty.
    int urlIndex = -1;
    // A history move is under way: the next completed page of the help
    // book is not recorded.
    bool naviKlikket = false;

    // The page last opened from the topic tree or the hit list.
    QString hjemmeside;
    // The address of the link under the mouse.
    QString globalUrl;

    // The full-text search over the page folder; its hits fill the hit list.
    void FindTekst(const QString &S);

    // The hit list's drawing of one hit.
    void FindisDrawItem(QPainter *painter, const QStyleOptionViewItem &option, const QString &text) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void hentOpt();
    void applyPanelWidth();

    void StrukturClick();
    void expandKnapClick();
    void collapseKnapClick();
    void infoBogChange(int index);
    void urlListeKnapClick();

    void AgoExecute();
    void AgoUpdate();
    void AfirstExecute();
    void AfirstUpdate();
    void AbackExecute();
    void AbackUpdate();
    void AforwardExecute();
    void AforwardUpdate();
    void AlastExecute();
    void AlastUpdate();

    void WebBeforeNavigate2();
    void WebDocumentComplete(const QUrl &url);
    void hookDocument();
    void WebNewWindow2(const QUrl &url, bool userInitiated);
    void Document_OnMouseOver();
    void recordPage(const QString &name);
    QString locationName(const QUrl &url) const;
    QString pagePath(const QString &pageName) const;

    void aSearchExecute();
    void aSearchUpdate();
    void EditFindKeyPress();
    int FindDokumenter(const QString &S);
    void FindisClick();

    QPointer<BrowserDocument> htmlDoc;
    bool opstart = true;
    QString optFilnavn;
    int formTop = 8;
    int formLeft = 8;
    int formWidth = 810;
    int formHeight = 810;
    int panelWidth = 250;
    // No settings file: the window is centred at its first show.
    bool formCentreret = true;
    // The whole window as the first show gives it.
    QRect foersteRamme() const;
    QString Mappe;

    QList<QIcon> ImageList;
    QList<QIcon> knapImage;
    QList<QIcon> strukturImage;
};

extern Tinfoform *infoform;
