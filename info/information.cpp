/*
 * The help-book window: a topic tree on the left, a browser on the right, a full-text search tab,
 * and a page history kept as names in urlform's list with urlIndex as the position in it.
 * Construction draws the icons, wires the signals, reads the window geometry from the options file
 * and loads the book; the first show places the window and opens the topic "Velkommen". A click on
 * a topic or a search hit sends the browser to that page's file. Each completed load of a file in
 * the page folder goes into the history through recordPage, except a move within the history,
 * which naviKlikket marks. optLinier and gemOpt write the geometry back.
 */
#include "information.h"

#include "egenskabsformUnit.h"
#include "find.h"
#include "main.h"
#include "pagepath.h"
#include "url.h"

#include "platform/fonts.h"
#include "platform/listings.h"
#include "platform/messages.h"
#include "platform/styles.h"
#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyledItemDelegate>

Tinfoform *infoform = nullptr;

// The base of every web search; SoegeAdresse appends the query path to it.
const QString Tinfoform::Soegemaskine = QStringLiteral("https://www.google.com");

long TEventObject::Invoke(int dispId)
{
    // Only dispatch id 0 runs the callback and returns 0; any other id returns E_NOTIMPL_RESULT
    // without running it.
    if (dispId != 0)
        return E_NOTIMPL_RESULT;
    if (FOnEvent)
        FOnEvent();
    return 0;
}

namespace {

// Two topics are the same when their letters A to Z agree without regard to
// case and every other character agrees exactly.
bool sameTopic(const QString &a, const QString &b)
{
    // Topics of different length are never the same, whatever their letters.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        // Subtracting 'a' - 'A' turns an ASCII lowercase letter into its capital. Only a to z are
        // folded: "velkommen" and "VELKOMMEN" are the same topic, "æ" and "Æ" are not.
        if (x >= u'a' && x <= u'z')
            x -= u'a' - u'A';
        if (y >= u'a' && y <= u'z')
            y -= u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

// The pictures of the window's image lists, drawn here as 16 x 16 icons.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pixmap);
}

// Ten pictures for the topics: books, pages and a few signs.
QList<QIcon> topicPictures()
{
    const auto book = [](QColor cover) {
        return drawn([cover](QPainter &p) {
            p.setPen(cover.darker(150));
            p.setBrush(cover);
            p.drawRect(QRectF(3.5, 1.5, 10, 13));
            p.setPen(Qt::white);
            p.drawLine(QPointF(5.5, 2), QPointF(5.5, 14));
        });
    };
    const auto page = [](std::function<void(QPainter &)> mark) {
        return drawn([mark](QPainter &p) {
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3.5, 1.5, 10, 13));
            mark(p);
        });
    };
    // The position in this list is the image digit: the first character of a topic's data line
    // picks the picture, so there is one picture for each digit 0 to 9.
    return {
        book(QColor(0x30, 0x60, 0xB0)),
        drawn([](QPainter &p) {
            p.setPen(QColor(0x30, 0x60, 0xB0));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, 3.5, 6, 10));
            p.drawRect(QRectF(8.5, 3.5, 6, 10));
        }),
        page([](QPainter &p) {
            p.setPen(QColor(0x90, 0x90, 0x90));
            for (int y = 5; y <= 12; y += 2)
                p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
        }),
        page([](QPainter &p) {
            p.setPen(QPen(QColor(0x20, 0x60, 0xC0), 1.5));
            QFont f = p.font();
            f.setPixelSize(10);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(3.5, 1.5, 10, 13), Qt::AlignCenter, QStringLiteral("?"));
        }),
        drawn([](QPainter &p) {
            p.setPen(QColor(0xA0, 0x80, 0x20));
            p.setBrush(QColor(0xF0, 0xD0, 0x60));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
            p.drawRect(QRectF(1.5, 2.5, 5, 2));
        }),
        drawn([](QPainter &p) {
            p.setPen(QColor(0xB0, 0x80, 0x00));
            p.setBrush(QColor(0xFF, 0xD0, 0x20));
            QPainterPath star;
            // Ten corners that alternate between radius 7 and radius 3. They start at the top
            // (angle π/2) and step 36° each, around the centre (8, 8.5); y is subtracted because
            // screen y grows downward.
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 ? 3.0 : 7.0;
                const double a = M_PI / 2 + i * M_PI / 5;
                const QPointF pt(8 + r * std::cos(a), 8.5 - r * std::sin(a));
                // The first corner starts the path, and each later one extends it.
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.drawPath(star);
        }),
        drawn([](QPainter &p) {
            p.setPen(QColor(0xA0, 0x60, 0x00));
            p.setBrush(QColor(0xF0, 0xB0, 0x30));
            QPainterPath bell;
            bell.moveTo(3, 12);
            bell.cubicTo(4, 10, 4, 3, 8, 3);
            bell.cubicTo(12, 3, 12, 10, 13, 12);
            bell.closeSubpath();
            p.drawPath(bell);
            p.drawEllipse(QPointF(8, 13.5), 1.5, 1.5);
        }),
        drawn([](QPainter &p) {
            p.setPen(QColor(0x40, 0x40, 0x40));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
            p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        }),
        drawn([](QPainter &p) {
            p.setPen(QColor(0x20, 0x70, 0x40));
            p.setBrush(QColor(0xA0, 0xE0, 0xB0));
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 8), 3, 6.5);
            p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        }),
        drawn([](QPainter &p) {
            p.setPen(QColor(0x20, 0x50, 0xA0));
            p.setBrush(QColor(0x40, 0x80, 0xD0));
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(8, 7), QPointF(8, 12));
            p.drawPoint(QPointF(8, 4.5));
        }),
    };
}

// The tree buttons' pictures: a plus with the branches still in for
// unfolding, a minus with the branches out for folding.
QIcon treePicture(bool expanded)
{
    return drawn([expanded](QPainter &p) {
        // Without antialiasing the one-pixel lines land on whole pixels and stay sharp.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(0x50, 0x50, 0x50));
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 8, 8);
        p.drawLine(3, 5, 7, 5);
        // The vertical bar turns the minus into a plus, and is drawn only for the unfolding
        // picture.
        if (!expanded)
            p.drawLine(5, 3, 5, 7);
        if (expanded) {
            p.drawLine(5, 10, 5, 14);
            p.drawLine(5, 14, 9, 14);
            p.drawLine(5, 12, 9, 12);
            p.fillRect(10, 11, 5, 2, QColor(0x30, 0x60, 0xB0));
            p.fillRect(10, 13, 5, 2, QColor(0x30, 0x60, 0xB0));
        }
    });
}

QIcon searchPicture()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
        p.setBrush(QColor(0xD0, 0xE8, 0xFF));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14, 14));
    });
}

// Draws the hits of the search, every row 20 pixels high.
class FindisDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Painting is left to the global infoform, which must exist whenever the hit list paints.
        infoform->FindisDrawItem(painter, option, index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width comes from the default size hint; only the height is fixed.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 20);
    }
};

// Sets the hourglass for as long as it lives.
class WaitCursor
{
public:
    // The override cursor is pushed here and popped in the destructor, so it is restored on every
    // way out of the scope.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

Tinfoform::Tinfoform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // Qt::Window makes the form a top-level window with its own frame even when it has a parent.
    setWindowFlags(Qt::Window);
    setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 13));
    // Extra width goes to the right panel; the left panel keeps its size when the window grows.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    // The pictures of the image lists; the indices are those the buttons
    // and actions name.
    ImageList = QList<QIcon>(21);
    ImageList[0] = Styles::standardPicture(QStyle::SP_BrowserReload);
    ImageList[1] = Styles::standardPicture(QStyle::SP_ArrowBack);
    ImageList[2] = Styles::standardPicture(QStyle::SP_ArrowForward);
    ImageList[3] = Styles::standardPicture(QStyle::SP_MediaSkipBackward);
    ImageList[4] = Styles::standardPicture(QStyle::SP_MediaSkipForward);
    ImageList[17] = Styles::standardPicture(QStyle::SP_FileDialogDetailedView);
    ImageList[20] = searchPicture();
    // Index 0 (the plus) is for expanding, index 1 (the minus) for collapsing.
    knapImage = {treePicture(false), treePicture(true)};
    strukturImage = topicPictures();

    Ago->setIcon(ImageList[0]);
    Aback->setIcon(ImageList[1]);
    Aforward->setIcon(ImageList[2]);
    Afirst->setIcon(ImageList[3]);
    Alast->setIcon(ImageList[4]);
    aSearch->setIcon(ImageList[20]);
    // Each button mirrors its action's icon and enabled state and triggers it, so the Update
    // methods need to enable only the actions.
    AgoKnap->setDefaultAction(Ago);
    AbackKnap->setDefaultAction(Aback);
    AforwardKnap->setDefaultAction(Aforward);
    AfirstKnap->setDefaultAction(Afirst);
    AlastKnap->setDefaultAction(Alast);
    sButton->setDefaultAction(aSearch);
    urlListeKnap->setIcon(ImageList[17]);
    expandKnap->setIcon(knapImage[0]);
    collapseKnap->setIcon(knapImage[1]);
    // The tool buttons show their pictures only.
    for (QToolButton *b : {AgoKnap, AbackKnap, AforwardKnap, AfirstKnap, AlastKnap, sButton, urlListeKnap,
                           expandKnap, collapseKnap})
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The actions belong to the window too, so any shortcuts they carry work while it has focus.
    addActions({Ago, Aback, Aforward, Afirst, Alast, aSearch});

    // These must be set before FormCreate loads the tree. With DataOn the data file is read, and
    // each topic's icon is chosen from the images at load time.
    Struktur->SetDataOn(true);
    Struktur->SetModified(false);
    Struktur->SetFlytmode(naAdd);
    Struktur->SetImages(strukturImage);
    Struktur->setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 13));
    // The filter lets Enter and Space on the tree open a topic.
    Struktur->installEventFilter(this);
    Findis->setItemDelegate(new FindisDelegate(Findis));

    connect(Struktur, &QTreeWidget::itemClicked, this, &Tinfoform::StrukturClick);
    connect(expandKnap, &QToolButton::clicked, this, &Tinfoform::expandKnapClick);
    connect(collapseKnap, &QToolButton::clicked, this, &Tinfoform::collapseKnapClick);
    connect(infoBog, &QTabWidget::currentChanged, this, &Tinfoform::infoBogChange);
    connect(urlListeKnap, &QToolButton::clicked, this, &Tinfoform::urlListeKnapClick);
    connect(Ago, &QAction::triggered, this, &Tinfoform::AgoExecute);
    connect(Aback, &QAction::triggered, this, &Tinfoform::AbackExecute);
    connect(Aforward, &QAction::triggered, this, &Tinfoform::AforwardExecute);
    connect(Afirst, &QAction::triggered, this, &Tinfoform::AfirstExecute);
    connect(Alast, &QAction::triggered, this, &Tinfoform::AlastExecute);
    connect(aSearch, &QAction::triggered, this, &Tinfoform::aSearchExecute);
    connect(Edit, &QLineEdit::returnPressed, this, &Tinfoform::AgoExecute);
    connect(Edit, &QLineEdit::textChanged, this, &Tinfoform::AgoUpdate);
    connect(EditFind, &QLineEdit::returnPressed, this, &Tinfoform::EditFindKeyPress);
    connect(EditFind, &QLineEdit::textChanged, this, &Tinfoform::aSearchUpdate);
    connect(Findis, &QListWidget::itemClicked, this, &Tinfoform::FindisClick);
    connect(Web, &TWebBrowser::BeforeNavigate2, this, &Tinfoform::WebBeforeNavigate2);
    connect(Web, &TWebBrowser::DocumentComplete, this, &Tinfoform::WebDocumentComplete);
    // The page shown when the window closed, loaded again as it opens: the
    // history and the address edit stay as they are.
    connect(Web, &TWebBrowser::DocumentRestored, this, &Tinfoform::hookDocument);
    connect(Web, &TWebBrowser::NewWindow2, this, &Tinfoform::WebNewWindow2);

    // The tree is loaded first; UpdateActions then sets the enabled states from urlIndex -1 and an
    // empty history.
    FormCreate();
    UpdateActions();
}

Tinfoform::~Tinfoform() = default;

// ---------------------------------------------------------------------------
// Creation, settings and the first show

void Tinfoform::FormCreate()
{
    // The base name "Tidsvogter" of this file name is also the name of the book's folder under
    // strukturdir.
    strukturnavn = QStringLiteral("Tidsvogter.txt");
    strukturdir = mainform->strukturDir;
    optFilnavn = mainform->optDir + QStringLiteral("/information.txt");
    // opstart makes the first showEvent place the window and open the welcome topic.
    hentOpt();
    opstart = true;
    LoadStruktur();
}

void Tinfoform::hentOpt()
{
    // A missing, short or damaged file gives the defaults.
    if (const auto v = WindowGeometry::readIntegers(optFilnavn, 5)) {
        // Any numbers: they are brought onto the screen when the window
        // first shows.
        const QRect r = WindowGeometry::fromFile(v->at(1), v->at(0), v->at(2), v->at(3));
        formTop = r.top();
        formLeft = r.left();
        formWidth = r.width();
        formHeight = r.height();
        // The panel width is kept between the left panel's minimum and what the right panel's
        // minimum leaves over. qMax keeps the upper bound no lower than the lower one: with
        // minimums 150 and 300 and a width of 400 the bound is max(150, 100) = 150, so the width
        // becomes 150.
        panelWidth = qBound(leftPanel->minimumWidth(), v->at(4),
                            qMax(leftPanel->minimumWidth(), formWidth - rightPanel->minimumWidth()));
        formCentreret = false;
    } else {
        // Centred on the screen at the first show.
        formWidth = 810;
        formHeight = 810;
        panelWidth = 250;
        formCentreret = true;
    }
    applyPanelWidth();
}

void Tinfoform::applyPanelWidth()
{
    // Activating the layout gives the splitter its real width before the sizes are worked out from
    // it.
    if (QLayout *l = layout())
        l->activate();
    // The right panel keeps at least its smallest width.
    const int total = Splitter1->width() - Splitter1->handleWidth();
    const int left = qBound(leftPanel->minimumWidth(), panelWidth,
                            qMax(leftPanel->minimumWidth(), total - rightPanel->minimumWidth()));
    // With 800 pixels to share, panelWidth 250 and a right minimum of 300, left is bounded by 500
    // and stays 250, and the right panel gets 550.
    Splitter1->setSizes({left, qMax(rightPanel->minimumWidth(), total - left)});
}

void Tinfoform::LoadStruktur()
{
    // A new book starts with an empty history and no current entry.
    urlIndex = -1;
    if (urlform && urlform->urlListe->count() > 0)
        urlform->urlListe->clear();

    const QString bog = strukturdir + u'/' + QFileInfo(strukturnavn).completeBaseName();
    Mappe = bog + QStringLiteral("/tekstfiler");
    Struktur->SetBilledmappe(bog + QStringLiteral("/Billeder/"));
    Struktur->SetStrukturfile(bog + QStringLiteral("/struktur.txt"));
    Struktur->SetDatafile(bog + QStringLiteral("/data.txt"));
    Struktur->SetInfomappe(bog + QStringLiteral("/tekstfiler/"));
    Struktur->SetHtmlmappe(Struktur->Infomappe() + QStringLiteral("Design og funktioner/"));
    // The pages and their pictures lie in the book's folder; nothing else local is shown.
    Web->SetLocalFolder(bog, HelpBook::insideFolder);
    // The result is not checked: a missing or unloadable tree leaves the tree empty, and goToInfo
    // then finds nothing.
    Struktur->HentStruktur();
    setWindowTitle(strukturnavn);
}

void Tinfoform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (opstart)
        FormShow();
}

void Tinfoform::FormShow()
{
    // Cleared first, so that from now on optLinier reads the real frame and panel.
    opstart = false;
    WindowGeometry::setFrame(this, foersteRamme());
    applyPanelWidth();
    goToInfo(QStringLiteral("Velkommen"));
}

QRect Tinfoform::foersteRamme() const
{
    const QSize hel(formWidth, formHeight);
    // With no saved geometry the window is centred at the saved size; otherwise it goes where the
    // numbers put it.
    return formCentreret ? WindowGeometry::centredOnScreen(this, hel) : QRect(QPoint(formLeft, formTop), hel);
}

QStringList Tinfoform::optLinier() const
{
    QList<int> values;
    if (opstart) {
        // Never shown in this run: keep what the user saved before, no
        // smaller than the window can be; with no file, where the first
        // show will centre it.
        const QSize least = minimumSize().grownBy(WindowGeometry::frameMargins(this));
        const QRect r = foersteRamme();
        values = {r.top(), r.left(), qMax(r.width(), least.width()), qMax(r.height(), least.height()), panelWidth};
    } else {
        const QRect r = WindowGeometry::frame(this);
        // The window has been shown: the frame and panel as they are now.
        values = {r.top(), r.left(), r.width(), r.height(), leftPanel->width()};
    }
    return WindowGeometry::integerLines(values);
}

bool Tinfoform::gemOpt(QString *error)
{
    // A failed write reports its reason through error.
    return TextFile::write(optFilnavn, optLinier(), error);
}

// ---------------------------------------------------------------------------
// Topics

bool Tinfoform::goToInfo(const QString &S)
{
    // A window already visible is not brought to the front.
    if (!isVisible())
        show();
    const QList<QTreeWidgetItem *> nodes = Struktur->Nodes();
    if (nodes.isEmpty())
        return false;
    // An empty name means the first topic of the tree.
    const QString topic = S.isEmpty() ? nodes.first()->text(0) : S;
    for (QTreeWidgetItem *node : nodes) {
        // The first topic in pre-order whose name matches is opened; later topics with the same
        // name are never reached.
        if (sameTopic(node->text(0), topic)) {
            // The node must be selected before StrukturClick, which reads the selection to find
            // the page.
            Struktur->setCurrentItem(node);
            node->setSelected(true);
            node->setExpanded(true);
            Struktur->scrollToItem(node);
            StrukturClick();
            return true;
        }
    }
    return false;
}

QString Tinfoform::pagePath(const QString &pageName) const
{
    // The page's path in the page folder; callers open nothing when it is empty.
    return HelpBook::pagePath(Struktur->Infomappe(), pageName);
}

void Tinfoform::StrukturClick()
{
    const QList<QTreeWidgetItem *> selected = Struktur->selectedItems();
    // Nothing opens without a selection or for a topic that has no data line.
    if (selected.isEmpty() || !TStruktur::HasData(selected.first()))
        return;
    const QString path = pagePath(TStruktur::PageName(selected.first()));
    if (path.isEmpty())
        return;
    // hjemmeside keeps the path of the page last opened from the tree or the hit list.
    hjemmeside = path;
    Web->Navigate(QUrl::fromLocalFile(hjemmeside));
}

bool Tinfoform::eventFilter(QObject *watched, QEvent *event)
{
    // Enter and Space on the tree open the selected topic as a click does.
    if (watched == Struktur && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
            StrukturClick();
            // Returning true stops the tree from also handling the key itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tinfoform::expandKnapClick()
{
    Struktur->expandAll();
}

void Tinfoform::collapseKnapClick()
{
    Struktur->collapseAll();
}

void Tinfoform::infoBogChange(int index)
{
    // When the tab at index 1 is shown, the search edit takes focus.
    if (index == 1)
        EditFind->setFocus();
}

void Tinfoform::urlListeKnapClick()
{
    // Also to the front when it is open behind another window.
    urlform->show();
    urlform->raise();
    urlform->activateWindow();
}

// ---------------------------------------------------------------------------
// The address edit and the web search

QUrl Tinfoform::SoegeAdresse(const QString &text)
{
    // The text is percent-encoded, so "a b" becomes "a%20b" in the query.
    return QUrl(Soegemaskine + QStringLiteral("/search?q=") + QString::fromLatin1(QUrl::toPercentEncoding(text)),
                QUrl::StrictMode);
}

void Tinfoform::AgoExecute()
{
    const QString text = Edit->text();
    if (text.isEmpty())
        return;
    // Only a regular file inside the page folder is opened; any other text
    // is searched for on the web.
    const QString file = Struktur->Infomappe() + text;
    if (HelpBook::insidePageFolder(Struktur->Infomappe(), file) && QFileInfo(file).isFile())
        Web->Navigate(QUrl::fromLocalFile(file));
    else
        Web->Navigate(SoegeAdresse(text));
}

void Tinfoform::AgoUpdate()
{
    Ago->setEnabled(!Edit->text().isEmpty());
}

// ---------------------------------------------------------------------------
// The history

void Tinfoform::UpdateActions()
{
    AgoUpdate();
    AfirstUpdate();
    AbackUpdate();
    AforwardUpdate();
    AlastUpdate();
    aSearchUpdate();
}

static int historyCount()
{
    // Without the history window there is no history.
    return urlform ? urlform->urlListe->count() : 0;
}

void Tinfoform::AfirstUpdate()
{
    // At least two entries are needed, and the current one must not be the first.
    Afirst->setEnabled(historyCount() >= 2 && urlIndex >= 1);
}

void Tinfoform::AbackUpdate()
{
    Aback->setEnabled(urlIndex > 0);
}

void Tinfoform::AforwardUpdate()
{
    // With three entries and urlIndex 1, 1 < 2 enables Forward. With urlIndex -1 and one entry it
    // is enabled too, and leads to entry 0.
    Aforward->setEnabled(urlIndex < historyCount() - 1);
}

void Tinfoform::AlastUpdate()
{
    Alast->setEnabled(historyCount() > 1 && urlIndex < historyCount() - 1);
}

void Tinfoform::AfirstExecute()
{
    if (!(historyCount() >= 2 && urlIndex >= 1))
        return;
    urlIndex = 0;
    GaaTilUrlIndex();
}

void Tinfoform::AbackExecute()
{
    if (urlIndex <= 0)
        return;
    urlIndex = qMax(0, urlIndex - 1);
    GaaTilUrlIndex();
}

void Tinfoform::AforwardExecute()
{
    if (urlIndex >= historyCount() - 1)
        return;
    urlIndex = qMin(historyCount() - 1, urlIndex + 1);
    GaaTilUrlIndex();
}

void Tinfoform::AlastExecute()
{
    if (!(historyCount() > 1 && urlIndex < historyCount() - 1))
        return;
    urlIndex = historyCount() - 1;
    GaaTilUrlIndex();
}

void Tinfoform::GaaTilUrlIndex()
{
    // A move outside the list does nothing.
    if (urlIndex < 0 || urlIndex >= historyCount())
        return;
    // History entries are names relative to the page folder.
    const QString file = Struktur->Infomappe() + urlform->urlListe->item(urlIndex)->text();
    // Only a page that exists will complete and clear the mark; without one
    // the next page of the help book is recorded as usual.
    naviKlikket = QFileInfo(file).isFile();
    UpdateActions();
    Web->Navigate(QUrl::fromLocalFile(file));
}

void Tinfoform::recordPage(const QString &name)
{
    QListWidget *liste = urlform->urlListe;
    // The page came from a move within the history: urlIndex already points at its entry, so
    // nothing is added.
    if (naviKlikket) {
        naviKlikket = false;
    } else if (liste->count() == 0 || urlIndex + 1 == liste->count()) {
        liste->addItem(name);
        urlIndex = liste->count() - 1;
    } else {
        // After moves back the page goes in after the current entry; the
        // entries that followed stay after it.
        ++urlIndex;
        liste->insertItem(urlIndex, name);
    }
    if (urlIndex >= 0 && urlIndex < liste->count())
        liste->setCurrentRow(urlIndex);
    // The address edit shows the page's name, so Enter there opens it again.
    Edit->setText(name);
    UpdateActions();
}

// ---------------------------------------------------------------------------
// The browser's events

QString Tinfoform::locationName(const QUrl &url) const
{
    // A page of the help book is a file directly in the page folder; its
    // name there is its location name.
    if (!url.isLocalFile())
        return {};
    // The folders are compared by canonical path where one exists. When the file's folder has
    // none, the cleaned paths are compared as text.
    const QFileInfo file(url.toLocalFile());
    const QFileInfo folder(Mappe);
    const QString fileFolder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const bool same = !fileFolder.isEmpty() ? fileFolder == folder.canonicalFilePath()
                                             : QDir::cleanPath(file.absolutePath()) == QDir::cleanPath(Mappe);
    return same ? file.fileName() : QString();
}

void Tinfoform::WebBeforeNavigate2()
{
    // Dropped when a navigation starts, so the mouse-over handler never reads the previous
    // document.
    htmlDoc = nullptr;
}

void Tinfoform::hookDocument()
{
    // Each new document gets its own mouse-over handler.
    htmlDoc = Web->Document();
    if (htmlDoc)
        htmlDoc->setOnMouseOver(std::make_unique<TEventObject>([this] { Document_OnMouseOver(); }));
}

void Tinfoform::WebDocumentComplete(const QUrl &url)
{
    hookDocument();
    const QString name = locationName(url);
    // Only files that exist in the page folder go into the history.
    if (!name.isEmpty() && QFileInfo(Struktur->Infomappe() + name).isFile())
        recordPage(name);
}

void Tinfoform::WebNewWindow2(const QUrl &url, bool userInitiated)
{
    // The address the page asks for loads here, when the user asked for it
    // and it is a real address; no second window is made.
    if (!userInitiated || url.isEmpty() || url.toString(QUrl::RemoveFragment) == QStringLiteral("about:blank"))
        return;
    Web->Navigate(url);
}

bool Tinfoform::IsURL(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

void Tinfoform::Document_OnMouseOver()
{
    if (!htmlDoc)
        return;
    // Cleared first, so the status bar shows a link only while the mouse is over one.
    infobar->clearMessage();
    globalUrl.clear();
    const BrowserElement element = htmlDoc->srcElement();
    QString link;
    // A link is taken from an anchor, or from the anchor around an image.
    if (element.tagName.compare(QStringLiteral("a"), Qt::CaseInsensitive) == 0)
        link = element.href;
    else if (element.tagName.compare(QStringLiteral("img"), Qt::CaseInsensitive) == 0
             && element.parentTagName.compare(QStringLiteral("a"), Qt::CaseInsensitive) == 0)
        link = element.parentHref;
    if (IsURL(link)) {
        infobar->showMessage(link);
        globalUrl = link;
    }
}

// ---------------------------------------------------------------------------
// The full-text search

void Tinfoform::aSearchExecute()
{
    FindTekst(EditFind->text());
}

void Tinfoform::aSearchUpdate()
{
    aSearch->setEnabled(!EditFind->text().isEmpty());
}

void Tinfoform::EditFindKeyPress()
{
    if (!EditFind->text().isEmpty())
        FindTekst(EditFind->text());
}

void Tinfoform::FindTekst(const QString &S)
{
    // A page folder that leads out of the book is searched no more than a
    // missing one.
    if (!QFileInfo(Mappe).isDir() || !HelpBook::pageFolderInBook(Mappe)) {
        ShowMessage(QStringLiteral("Filerne blev ikke fundet."));
        return;
    }
    // The old hits disappear at once, before a search that may take long; an empty search text
    // also leaves the list empty.
    Findis->clear();
    Findis->repaint();
    if (S.isEmpty()) {
        ShowMessage(QStringLiteral("Der mangler en søgetekst."));
        return;
    }
    // The hourglass shows until the search below returns.
    WaitCursor wait;
    FindDokumenter(S);
}

int Tinfoform::FindDokumenter(const QString &S)
{
    // The hits are page names without folder or extension, which is what pagePath takes.
    const QStringList hits = FindText::findPages(Mappe, S);
    Findis->addItems(hits);
    return int(hits.size());
}

void Tinfoform::FindisClick()
{
    QListWidgetItem *item = Findis->currentItem();
    // A click that leaves no item selected opens nothing.
    if (!item || !item->isSelected())
        return;
    const QString path = pagePath(item->text());
    if (path.isEmpty())
        return;
    hjemmeside = path;
    Web->Navigate(QUrl::fromLocalFile(hjemmeside));
}

void Tinfoform::FindisDrawItem(QPainter *painter, const QStyleOptionViewItem &option, const QString &text) const
{
    const QRect r = option.rect;
    // right and bottom lie one pixel past the row, so the drawing below uses right - 1 and bottom
    // - 1 to stay on the row's last pixels.
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    const QColor silver(0xC0, 0xC0, 0xC0);
    // The circle's box, 10 x 10 pixels.
    const QRect circle(left + 2, top + 4, 9, 9);

    // The painter's state is saved here and restored at the end, so the list gets it back
    // unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QColor brush;
    // The system look ("Windows", the first style) draws every hit alike on
    // white; the other styles keep the list's own colours and selection.
    if (egenskabsform && egenskabsform->designBox->currentIndex() == 0) {
        painter->fillRect(r, Qt::white);
        painter->setPen(Qt::white);
        painter->setBrush(QColor(0xC0, 0xDC, 0xC0));
        painter->drawEllipse(circle);
        brush = Qt::white;
    } else {
        // In the other styles the text background follows the selection: the highlight colour when
        // selected, the base colour otherwise.
        brush = option.state & QStyle::State_Selected ? option.palette.highlight().color()
                                                      : option.palette.base().color();
        painter->setPen(silver);
        painter->setBrush(QColor(0xFF, 0xFF, 0x00));
        painter->drawEllipse(circle);
    }

    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    // The text box starts 16 pixels in, past the circle, and is only as wide as the text.
    const QRect textBox(left + 16, top + 1, metrics.horizontalAdvance(text), metrics.height());
    painter->fillRect(textBox, brush);
    painter->setPen(Qt::black);
    // The text is drawn on its baseline, one ascent below the box's top.
    painter->drawText(textBox.left(), textBox.top() + metrics.ascent(), text);

    painter->setPen(QPen(silver, 1));
    // A silver line on the row's last pixel line separates it from the next hit.
    painter->drawLine(left, bottom - 1, right - 1, bottom - 1);
    painter->restore();
}
