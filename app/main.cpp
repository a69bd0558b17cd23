#include "main.h"

#include "alarmUnit.h"
#include "alarmtider.h"
#include "egenskabsformUnit.h"
#include "information.h"
#include "tekstformUnit.h"
#include "url.h"
#include "urdesign.h"

#include "platform/clock.h"
#include "platform/datafolder.h"
#include "platform/listings.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/styles.h"
#include "platform/textfiles.h"
#include "platform/timers.h"
#include "platform/windowgeometry.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

Tmainform *mainform = nullptr;

namespace {

// The most times an alarm's sound plays.
const int maxGentagelse = 16;

// The actions' pictures, drawn in the style's text colour so that they
// stand out in every style, by their image index.
QList<QIcon> lavBilleder()
{
    using Tegning = std::function<void(QPainter &)>;
    const auto fyldt = [](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(p.pen().color());
    };
    const auto bred = [](QPainter &p, qreal bredde) {
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen = p.pen();
        pen.setWidthF(bredde);
        p.setPen(pen);
    };
    // A round face, left with the pen it was drawn with.
    const auto ring = [bred](QPainter &p) {
        bred(p, 1.5);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    };
    const auto trekant = [fyldt](QPainter &p, QPointF spids, qreal x) {
        fyldt(p);
        p.drawPolygon(QPolygonF{spids, QPointF(x, spids.y() - 5), QPointF(x, spids.y() + 5)});
    };
    // A picture and its mirror image, for the steps backward and forward.
    const auto spejlet = [](const Tegning &tegn) -> Tegning {
        return [tegn](QPainter &p) {
            p.translate(16, 0);
            p.scale(-1, 1);
            tegn(p);
        };
    };
    const Tegning foerste = [trekant](QPainter &p) {
        p.fillRect(3, 3, 2, 10, p.pen().color());
        trekant(p, QPointF(5, 8), 13);
    };
    const Tegning forrige = [trekant](QPainter &p) {
        trekant(p, QPointF(1, 8), 8);
        trekant(p, QPointF(8, 8), 15);
    };
    const QList<Tegning> tegninger{
        // 0 Luk uret: a cross.
        [bred](QPainter &p) {
            bred(p, 2);
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        },
        // 1 formboks: a window with its title bar.
        [](QPainter &p) {
            p.drawRect(1, 2, 13, 11);
            p.fillRect(1, 2, 14, 3, p.pen().color());
        },
        // 2 ur eller digitalur: a clock face.
        [ring](QPainter &p) {
            ring(p);
            p.drawLine(QPointF(8, 8), QPointF(8, 4));
            p.drawLine(QPointF(8, 8), QPointF(11, 8));
        },
        // 3 Egenskaber: a list of settings.
        [](QPainter &p) {
            for (int y : {3, 7, 11}) {
                p.fillRect(2, y, 3, 3, p.pen().color());
                p.fillRect(6, y + 1, 8, 1, p.pen().color());
            }
        },
        // 4 Digitalur: an arrow back.
        [trekant](QPainter &p) {
            trekant(p, QPointF(2, 8), 8);
            p.fillRect(QRectF(8, 7, 6, 2), p.pen().color());
        },
        // 5 Afspil: play.
        [fyldt](QPainter &p) {
            fyldt(p);
            p.drawPolygon(QPolygonF{QPointF(4, 2), QPointF(13, 8), QPointF(4, 14)});
        },
        // 6 Information: an "i" in a ring.
        [ring](QPainter &p) {
            ring(p);
            p.fillRect(7, 4, 2, 2, p.pen().color());
            p.fillRect(7, 7, 2, 5, p.pen().color());
        },
        // 7 Opdater alarmer: a turning arrow.
        [bred, fyldt](QPainter &p) {
            bred(p, 2);
            p.drawArc(QRectF(3, 3, 10, 10), 0, 270 * 16);
            fyldt(p);
            p.drawPolygon(QPolygonF{QPointF(11, 6.5), QPointF(15, 6.5), QPointF(13, 9.5)});
        },
        // 8 to 11: the first, previous, next and last document.
        foerste,
        forrige,
        spejlet(forrige),
        spejlet(foerste),
    };
    QList<QIcon> billeder;
    for (const Tegning &t : tegninger)
        billeder.append(Styles::textPicture(t));
    return billeder;
}

} // namespace

Tmainform::Tmainform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    alarmTimer = new TTimer(this, 1000, false);
    alarmTimer->SetPaaSekundet(true);
    connect(alarmTimer, &TTimer::timer, this, &Tmainform::alarmTimerTimer);
    dagTimer = new TTimer(this, 1000, false);
    dagTimer->SetPaaSekundet(true);
    connect(dagTimer, &TTimer::timer, this, &Tmainform::dagTimerTimer);
    Ur->SetAlign(alClient);
    Ur->SetColorYdre(clSilver);
    Ur->SetColorViserS(clNavy);
    Ur->SetViserSek(3);
    Ur->SetViserMin(4);
    Ur->SetViserTime(5);

    // The digital bar: frameless white digits on the button face, hidden
    // until the window switches to it.
    TXCompoRamme *ramme = StopUr->GrundRamme();
    ramme->SetBredde(0);
    ramme->SetRifleBredde(0);
    ramme->SetDybde(0);
    ramme->SetArt(rtIngen);
    ramme->SetOmrids(false);
    ramme->SetAfstandVandret(0);
    ramme->SetAfstandLodret(0);
    ramme->SetEkstraHojre(0);
    ramme->SetEkstraNede(0);
    ramme->SetEkstraVenstre(0);
    ramme->SetEkstraOppe(0);
    ramme->SetFarve(clBlack);
    ramme->SetFarveSkygge(clBtnShadow);
    ramme->SetFarveLys(clBtnHighlight);
    ramme->SetNytClientRect(false);
    ramme->SetTilpasAlign(false);
    TFont font;
    font.Name = QStringLiteral("Tahoma");
    font.Height = -32;
    font.Color = clWhite;
    StopUr->SetFont(font);
    StopUr->SetFeltFarve(clBtnFace);
    StopUr->SetColor(clBtnFace);
    StopUr->SetTimer(16);
    StopUr->SetMinutter(1);
    StopUr->SetSekunder(30);
    StopUr->SetUrType(utNormal);
    StopUr->SetMelTegn(mrSemikolon);
    StopUr->SetAlign(alTop);
    StopUr->hide();
    connect(StopUr, &TStopUr::OnTid, this, &Tmainform::StopUrTid);
    connect(StopUr, &TStopUr::OnAlarm, this, &Tmainform::StopUrAlarm);

    opdaterMindste();
    // A new picture of the visible clock may change the see-through shape.
    Ur->installEventFilter(this);
    StopUr->installEventFilter(this);

    lavHandlinger();
    lavPopupMenu();
    Ur->SetPopupMenu(PopupMenu);
    lavOpgaveBar();

    FormCreate();
    opdaterHandlinger();
}

Tmainform::~Tmainform() = default;

void Tmainform::FormCreate()
{
    ProgramDir = DataFolder::programDir();
    strukturDir = ProgramDir + QStringLiteral("/Struktur");
    const QString bruger = DataFolder::userDir();
    DataFolder::ensureDir(bruger);
    brugerKalenderMappe = bruger + QStringLiteral("/Kalender");
    DataFolder::ensureDir(brugerKalenderMappe);
    alarmDir = bruger + QStringLiteral("/Alarmer");
    DataFolder::ensureDir(alarmDir);
    alarmTekster = bruger + QStringLiteral("/Alarmtekster");
    DataFolder::ensureDir(alarmTekster);
    optDir = bruger + QStringLiteral("/Egenskaber");
    DataFolder::ensureDir(optDir);
    alarmDir += u'/';
    alarmTekster += u'/';
    GemHentDir = optDir + QStringLiteral("/GemHent");
    DataFolder::ensureDir(GemHentDir);
    GemHentDir += u'/';
    filnavnOpt = optDir + QStringLiteral("/egenskaber.txt");
    filnavnLook = optDir + QStringLiteral("/look.txt");
    filnavnDesign = optDir + QStringLiteral("/design.txt");
    LydDir = ProgramDir + QStringLiteral("/Alarmlydfiler");

    SetDefaultColors();
    SetDefaultDimensioner();
    SetTransparent(false);
    opstart = true;
    StopUr->SetPopupMenu(PopupMenu);
    StopUr->SetAlign(alClient);
    oldHeight = height();
}

void Tmainform::SetDefaultColors()
{
    const auto &f = StandardDesign::farver;
    Ur->SetColorBaggrund(f[0]);
    Ur->SetColorYdre(f[1]);
    Ur->SetColorIndre(f[2]);
    Ur->SetColorSkive(f[3]);
    Ur->SetColorTegn(f[4]);
    Ur->SetColorViserT(f[5]);
    Ur->SetColorViserM(f[6]);
    Ur->SetColorViserS(f[7]);
}

void Tmainform::SetDefaultDimensioner()
{
    const auto &d = StandardDesign::dimensioner;
    Ur->SetMellemrum(d[0]);
    Ur->SetUrAfstand(d[1]);
    Ur->SetTegnBredde(d[2]);
    Ur->SetTegnTykkelse(d[3]);
    Ur->SetViserTime(d[4]);
    Ur->SetViserMin(d[5]);
    Ur->SetViserSek(d[6]);
    opdaterMindste();
}

void Tmainform::SetTransparent(bool gennemsigtig)
{
    m_gennemsigtig = gennemsigtig;
    const bool wasVisible = isVisible();
    // The client keeps its place across the change of frame; a new frame's
    // title bar is kept on the screen.
    QRect client = geometry();
    Qt::WindowFlags flags = windowFlags() & ~Qt::FramelessWindowHint;
    if (gennemsigtig)
        flags |= Qt::FramelessWindowHint;
    if (flags != windowFlags()) {
        setWindowFlags(flags);
        const QMargins m = WindowGeometry::frameMargins(this);
        const QRect whole = client.marginsAdded(m);
        client.translate(WindowGeometry::onScreen(whole, WindowGeometry::availableAreas(), !gennemsigtig).topLeft()
                         - whole.topLeft());
        setGeometry(client);
        if (wasVisible)
            show();
    }
    aForm->setText(gennemsigtig ? QStringLiteral("Vis formboks") : QStringLiteral("Skjul formboks"));
    if (!Ur->isHidden()) {
        if (rundtUr)
            goerKvadratisk();
    } else {
        resize(width(), 49);
    }
    opdaterMaske();
}

// The window's shape while it is see-through: every pixel of the visible
// clock that is not the button face. X11 cuts the window to it, with or
// without a compositor. A clock painted all in the button face keeps one
// pixel, since an empty shape would mean no shape at all.
//
// Painting stops at the shape: where a new shape reaches beyond the old one,
// the window's stored picture was never painted, and X11 shows that stale
// picture there. That part is painted at once.
void Tmainform::opdaterMaske()
{
    m_maskeBedt = false;
    if (!m_gennemsigtig) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    TCustomControl *felt = Ur->isHidden() ? static_cast<TCustomControl *>(StopUr) : Ur;
    // The picture at the clock's present size. Just after a change of size
    // it is still unpainted: a shape made from it would shrink to the one
    // pixel, painting would stop there, and the shape would never grow.
    felt->PaintIfDue();
    const QImage &billede = felt->Canvas().image();
    QRegion maske;
    if (!billede.isNull()) {
        // The mask image marks the button face; as a bitmap those pixels
        // are its background, so the region is everything else.
        const QImage ansigt = billede.createMaskFromColor(toQColor(clBtnFace).rgb(), Qt::MaskInColor);
        maske = QRegion(QBitmap::fromImage(ansigt));
        maske.translate(felt->pos());
    }
    if (maske.isEmpty())
        maske = QRegion(0, 0, 1, 1);
    if (maske != mask()) {
        // Without a shape the whole window was painted: nothing comes new.
        const QRegion nyt = mask().isEmpty() ? QRegion() : maske - mask();
        setMask(maske);
        if (!nyt.isEmpty()) {
            // A painting of the picture the shape was made from asks for
            // no new shape.
            m_maskeBedt = true;
            felt->repaint(nyt.translated(-felt->pos()));
            m_maskeBedt = false;
        }
    }
}

// Once after the pictures of this round of painting.
void Tmainform::bedOmMaske()
{
    if (m_maskeBedt || !m_gennemsigtig)
        return;
    m_maskeBedt = true;
    QTimer::singleShot(0, this, &Tmainform::opdaterMaske);
}

bool Tmainform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && (watched == Ur || watched == StopUr))
        bedOmMaske();
    return QWidget::eventFilter(watched, event);
}

void Tmainform::setUrtype(bool visStopUr)
{
    if (visStopUr) {
        aUr->setText(QStringLiteral("Vis ur"));
        if (!Ur->isHidden())
            oldHeight = height();
        Ur->Stop();
        Ur->hide();
        opdaterMindste();
        if (!alarmOn)
            StopUr->Start();
        StopUr->show();
        resize(width(), 49);
    } else {
        aUr->setText(QStringLiteral("Vis digitalur"));
        // The clock that comes has its least size.
        setMinimumSize(mindsteUr());
        resize(width(), oldHeight);
        if (!alarmOn)
            StopUr->Stop();
        StopUr->hide();
        Ur->Start();
        Ur->show();
    }
    opdaterMaske();
}

void Tmainform::StopUrTid(quint16 T, quint16 M, quint16 S)
{
    if (StopUr->UrType() == utStop && T == suTimer && M == suMinutter && S == suSekunder)
        StopUrAlarm();
}

void Tmainform::StopUrAlarm()
{
    // While another alarm fires, this end waits until that one is done.
    if (m_fyrer) {
        m_stopUrAlarmVenter = true;
        return;
    }
    m_fyrer = true;
    egenskabsform->visNedtaellingsTekst();
    alarmform->show();
    alarmform->raise();
    alarmform->activateWindow();
    QCoreApplication::processEvents();
    egenskabsform->playAlarm(egenskabsform->alarmIndex, egenskabsform->alarmAntal, false);
    StopUr->SetUrType(utNormal);
    alarmOn = false;
    m_fyrer = false;
    opdaterHandlinger();
    efterFyring();
}

// What came while an alarm fired and waited for it: a rebuild of today's
// table, and the end of a countdown or stopwatch alarm (only while one is
// still on: the one that just fired does not come again).
void Tmainform::efterFyring()
{
    if (m_hentIgen) {
        m_hentIgen = false;
        hentAlarmer();
    }
    if (m_stopUrAlarmVenter) {
        m_stopUrAlarmVenter = false;
        if (alarmOn)
            StopUrAlarm();
    }
}

void Tmainform::opdaterHandlinger()
{
    aForm->setEnabled(isVisible());
    aRundtUr->setChecked(rundtUr);
    aDigitalur->setEnabled(StopUr->UrType() == utStop);
    if (egenskabsform)
        aPlayLydfil->setEnabled(egenskabsform->lydfilBox->currentRow() > 0);
}

// The actions with their pictures, reached by their shortcuts while the
// main window is the active one.
void Tmainform::lavHandlinger()
{
    ImageList = lavBilleder();
    const struct
    {
        QAction *action;
        int billede;
    } billeder[] = {{aLuk, 0},       {aForm, 1},       {aUr, 2},         {aEgenskaber, 3},
                    {aDigitalur, 4}, {aPlayLydfil, 5}, {aInformation, 6}, {aOpdaterAlarmer, 7}};
    for (const auto &b : billeder)
        b.action->setIcon(ImageList.at(b.billede));
    aInformation->setShortcuts({QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_I)});

    for (QAction *a : {aLuk, aForm, aUr, aEgenskaber, aRundtUr, aStandardFarver, aStandardDim, aDigitalur,
                       aPlayLydfil, aInformation, aOpdaterAlarmer}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(aLuk, &QAction::triggered, this, &Tmainform::aLukExecute);
    connect(aForm, &QAction::triggered, this, &Tmainform::aFormExecute);
    connect(aUr, &QAction::triggered, this, &Tmainform::aUrExecute);
    connect(aEgenskaber, &QAction::triggered, this, &Tmainform::aEgenskaberExecute);
    connect(aRundtUr, &QAction::triggered, this, &Tmainform::aRundtUrExecute);
    connect(aStandardFarver, &QAction::triggered, this, &Tmainform::aStandardFarverExecute);
    connect(aStandardDim, &QAction::triggered, this, &Tmainform::aStandardDimExecute);
    connect(aDigitalur, &QAction::triggered, this, &Tmainform::aDigitalurExecute);
    // "Afspil" is enabled by the properties window while a sound is chosen
    // in its sound list.
    connect(aPlayLydfil, &QAction::triggered, this, &Tmainform::aPlayLydfilExecute);
    connect(aInformation, &QAction::triggered, this, &Tmainform::aInformationExecute);
}

void Tmainform::lavPopupMenu()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setToolTipsVisible(true);
    lavAlarmMenu();

    mUrDesigns = new QMenu(QStringLiteral("Ur designs"), PopupMenu);
    const QList<QAction *> designs{mUr1, mUr2, mUr3, mUr4, mUr5, mUr6, mUr7, mUr8};
    for (int k = 1; k <= designs.size(); ++k) {
        mUrDesigns->addAction(designs.at(k - 1));
        connect(designs.at(k - 1), &QAction::triggered, this, [this, k] { mUrClick(k); });
    }
    PopupMenu->addMenu(mUrDesigns);
    PopupMenu->addAction(aRundtUr);
    PopupMenu->addAction(aEgenskaber);
    PopupMenu->addSeparator();
    PopupMenu->addAction(aForm);
    PopupMenu->addAction(aUr);
    PopupMenu->addSeparator();
    PopupMenu->addAction(aInformation);
    PopupMenu->addAction(aLuk);
    connect(PopupMenu, &QMenu::aboutToShow, this, &Tmainform::opdaterHandlinger);
}

// The four taskbar buttons, in the tray icon's menu.
void Tmainform::lavOpgaveBar()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    opgaveBar = new QSystemTrayIcon(windowIcon(), this);
    auto *menu = new QMenu(this);
    menu->setToolTipsVisible(true);
    for (QAction *a : {aEgenskaber, aForm, aUr, aLuk})
        menu->addAction(a);
    connect(menu, &QMenu::aboutToShow, this, &Tmainform::opdaterHandlinger);
    opgaveBar->setContextMenu(menu);
    opgaveBar->setToolTip(QStringLiteral("Kronu"));
    opgaveBar->show();
}

// Predefined design k - 1, chosen in the design list as well.
void Tmainform::mUrClick(int k)
{
    egenskabsform->preDef(k - 1);
    egenskabsform->ListBox->setCurrentRow(k - 1);
}

// The "Alarmer" submenu, at the top of the popup menu.
void Tmainform::lavAlarmMenu()
{
    mAlarmer = new QMenu(QStringLiteral("Alarmer"), PopupMenu);
    mAlarmer->addAction(mAktiveAlarmer);
    mAlarmer->addSeparator();
    mAlarmer->addAction(mInsertAlarm);
    mAlarmer->addAction(mSeAlarmer);
    mAlarmer->addSeparator();
    mAlarmer->addAction(aOpdaterAlarmer);
    QAction *foerste = PopupMenu->actions().value(0);
    PopupMenu->insertMenu(foerste, mAlarmer);
    PopupMenu->insertSeparator(foerste);
    mAlarmer->setToolTipsVisible(true);

    connect(mAktiveAlarmer, &QAction::triggered, this, [this] { visEgenskabsside(2); });
    connect(mInsertAlarm, &QAction::triggered, this, [this] { visEgenskabsside(3); });
    connect(mSeAlarmer, &QAction::triggered, this, [this] { visEgenskabsside(2); });
    connect(aOpdaterAlarmer, &QAction::triggered, this, &Tmainform::aOpdaterAlarmerExecute);
}

// Opens the properties window on one of its pages.
void Tmainform::visEgenskabsside(int side)
{
    egenskabsform->egenskabsBog->setCurrentIndex(side);
    egenskabsform->show();
    egenskabsform->raise();
    egenskabsform->activateWindow();
}

void Tmainform::aOpdaterAlarmerExecute()
{
    hentAlarmer();
}

void Tmainform::hentAlarmer()
{
    // The firing alarm must leave the table it came from; the new table is
    // built once it has, from the minute it was asked in.
    if (m_fyrer) {
        m_hentIgen = true;
        if (!m_hentBedt)
            m_hentBedt = urMinut(Clock::now());
        return;
    }
    alarmTimer->SetEnabled(false);
    index = -1;
    const qint64 nu = urMinut(Clock::now());
    m_vagt.nyTabel(nu, std::exchange(m_hentBedt, std::nullopt).value_or(nu));

    const auto addAlarmer = [&] {
        for (const QString &navn : Listing::files(alarmDir)) {
            if (!m_vagt.iTabel(navn))
                continue;
            const auto stier = alarmStier(navn);
            TAlarmRecord record;
            if (!stier || !loadAlarm(stier->filnavn, record))
                continue;
            ++index;
            if (alarm.size() < index + 1)
                alarm.resize(index + 1);
            alarm[index] = record;
        }
    };
    addAlarmer();

    saetTimere();
    if (index == -1)
        m_vagt.hvil(nu);
    udskrivAlarmer();
    visAntalAlarmer();
}

void Tmainform::alarmTimerTimer()
{
    if (m_fyrer)
        return;
    // A new day's table first, so that an alarm of its first minute fires
    // at this tick.
    if (m_vagt.nyDag(urMinut(Clock::now()))) {
        hentAlarmer();
        if (index == -1)
            return;
    }
    const qint64 nu = urMinut(Clock::now());
    QStringList tabel;
    for (int i = 0; i <= index; ++i)
        tabel.append(QFileInfo(alarm.at(i).filnavn).fileName());
    // One alarm a tick; the time is looked at up to now once nothing more
    // is due, so that the next ticks fire the rest, late, in turn.
    if (const auto forfalden = m_vagt.naeste(tabel, nu)) {
        const int i = forfalden->plads;
        m_fyrer = true;
        const bool bliver = m_vagt.fyret(tabel.at(i), forfalden->moment);
        playAlarm(i);
        // Out of the table unless it is due again before the table's end;
        // the ones after it move down one place.
        if (!bliver || alarm.at(i).alarmtype == 1) {
            alarm.move(i, alarm.size() - 1);
            --index;
        }
        udskrivAlarmer();
        visAntalAlarmer();
        m_fyrer = false;
    } else {
        m_vagt.kigget(nu);
    }
    if (index == -1) {
        saetTimere();
        mAktiveAlarmer->setText(QStringLiteral("Ingen alarmer"));
        udskrivAlarmer();
    }
    efterFyring();
    if (!alarmTimer->Enabled())
        m_vagt.hvil(urMinut(Clock::now()));
}

void Tmainform::dagTimerTimer()
{
    if (m_fyrer || !m_vagt.nyDag(urMinut(Clock::now())))
        return;
    hentAlarmer();
    if (alarmTimer->Enabled())
        alarmTimerTimer();
}

// The alarm timer while the table holds an alarm, else the day timer.
void Tmainform::saetTimere()
{
    alarmTimer->SetEnabled(index > -1);
    dagTimer->SetEnabled(index == -1);
}

// Fires one alarm of the table: the alarm window with its title and
// message, its sound, and for an alarm of one date the end of its files.
void Tmainform::playAlarm(int aIndex)
{
    const TAlarmRecord R = alarm.at(aIndex);
    // The files are the listed file's and its namesake's in the text folder,
    // whatever paths the alarm file itself holds.
    const auto stier = alarmStier(QFileInfo(R.filnavn).fileName());
    if (!stier)
        return;

    // The sound of the list entry, by its file's real name; none for
    // entry 0 or an entry the list no longer has.
    const QString lyd = egenskabsform ? egenskabsform->lydSti(R.alarmfil) : QString();

    if (alarmform->showAlarm(R.overskrift, stier->tekstfilnavn) && !lyd.isEmpty())
        Sound::playOrDefault(lyd, std::min(R.gentagelse, maxGentagelse), Sound::Blocking);

    if (R.alarmtype == 1) {
        if (QFileInfo::exists(stier->tekstfilnavn))
            QFile::remove(stier->tekstfilnavn);
        if (QFileInfo::exists(stier->filnavn))
            QFile::remove(stier->filnavn);
    }
}

// Today's alarms into the properties window's alarm list.
void Tmainform::udskrivAlarmer()
{
    if (egenskabsform)
        egenskabsform->loadDagensAlarmer();
}

// The count of today's alarms as the menu shows it.
void Tmainform::visAntalAlarmer()
{
    const int n = index + 1;
    mAktiveAlarmer->setText(QString::number(n)
                            + (n == 1 ? QStringLiteral(" aktiv alarm") : QStringLiteral(" aktive alarmer")));
}

std::optional<TAlarmStier> Tmainform::alarmStier(const QString &navn) const
{
    if (!Listing::isPlainName(navn))
        return std::nullopt;
    return TAlarmStier{alarmTekster + navn, alarmDir + navn};
}

bool Tmainform::loadAlarm(const QString &aFilename, TAlarmRecord &record) const
{
    const auto stier = alarmStier(QFileInfo(aFilename).fileName());
    if (!stier)
        return false;
    const auto lines = TextFile::read(aFilename);
    if (!lines || lines->size() < 11)
        return false;
    int numbers[8];
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        numbers[i] = lines->at(i).trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    TAlarmRecord r;
    r.aarS = lines->at(0).left(4);
    r.maanedS = lines->at(1).left(4);
    r.dagS = lines->at(2).left(4);
    r.timeS = lines->at(3).left(4);
    r.minutS = lines->at(4).left(4);
    r.aar = numbers[0];
    r.maaned = numbers[1];
    r.dag = numbers[2];
    r.time = numbers[3];
    r.minut = numbers[4];
    r.alarmtype = numbers[5];
    r.alarmfil = numbers[6];
    r.gentagelse = numbers[7];
    r.overskrift = lines->at(8).left(36);
    r.tekstfilnavn = stier->tekstfilnavn;
    r.filnavn = stier->filnavn;
    record = r;
    return true;
}

void Tmainform::info(const QString &S)
{
    Q_EMIT OnInfo(S);
    infoform->goToInfo(S);
}

void Tmainform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (opstart)
        FormShow();
    opdaterHandlinger();
}

void Tmainform::FormShow()
{
    opstart = false;
    if (QFileInfo::exists(filnavnLook)) {
        // A start-up design that is no design leaves the clock's own
        // design, and the editor shows that one.
        if (!egenskabsform->hentUrDesign(filnavnLook)) {
            egenskabsform->showColors();
            egenskabsform->showDimensioner();
        }
    } else if (QFileInfo::exists(filnavnOpt))
        egenskabsform->hentUrDesign(filnavnOpt);
    else
        egenskabsform->preDef(0);
    m_designHentet = true;
    hentAlarmer();
    if (egenskabsform->opstartCheck->isChecked()) {
        egenskabsform->setMappe(false);
        tekstform->show();
    }
}

QList<std::pair<QString, QStringList>> Tmainform::lukkeFiler() const
{
    return {
        {filnavnOpt, egenskabsform->urDesignLinier()},
        {filnavnDesign, egenskabsform->optLinier()},
        {infoform->OptFilnavn(), infoform->optLinier()},
        {urlform->OptFilnavn(), urlform->optLinier()},
        {tekstform->OptFilnavn(), tekstform->optLinier()},
        {alarmform->OptFilnavn(), alarmform->optLinier()},
    };
}

QStringList Tmainform::gemLukkeFiler()
{
    QStringList failed;
    for (const auto &[file, lines] : lukkeFiler())
        if (!TextFile::write(file, lines))
            failed.append(file);
    return failed;
}

// Saves the clock and the windows' settings, every file even when one
// fails. The files that failed are named in one message and keep the window
// open, so that the user can try again; a second failing close ends the
// program all the same.
bool Tmainform::FormClose()
{
    const QStringList failed = gemLukkeFiler();
    if (failed.isEmpty())
        return true;
    ShowMessage(TextFile::writeError(failed));
    if (m_closeFailedOnce)
        return true;
    m_closeFailedOnce = true;
    return false;
}

void Tmainform::closeEvent(QCloseEvent *event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    m_lukket = true;
    QCoreApplication::quit();
}

void Tmainform::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    opdaterHandlinger();
}

// Both clocks stop before the close; a close that is refused lets the one
// that was running go on.
void Tmainform::aLukExecute()
{
    const bool urRunning = Ur->Running();
    const bool stopUrRunning = StopUr->Running();
    Ur->Stop();
    StopUr->Stop();
    if (close())
        return;
    if (urRunning)
        Ur->Start();
    if (stopUrRunning)
        StopUr->Fortsaet();
}

void Tmainform::aFormExecute()
{
    SetTransparent(!m_gennemsigtig);
}

void Tmainform::aUrExecute()
{
    setUrtype(!Ur->isHidden());
}

void Tmainform::aEgenskaberExecute()
{
    egenskabsform->show();
    egenskabsform->raise();
    egenskabsform->activateWindow();
}

void Tmainform::aRundtUrExecute()
{
    rundtUr = !rundtUr;
    aRundtUr->setChecked(rundtUr);
    if (rundtUr)
        goerKvadratisk();
}

QSize Tmainform::mindsteUr() const
{
    const int side = 2 * (Ur->Afstand() + Ur->Mellemrum() + Ur->UrAfstand() + Ur->TegnBredde() + mindsteSkive);
    return {side, side};
}

void Tmainform::opdaterMindste()
{
    // The window grows to it at once: a design, a file or a drag never
    // makes the clock smaller.
    setMinimumSize(Ur->isHidden() ? QSize(0, 0) : mindsteUr());
}

void Tmainform::goerKvadratisk()
{
    const QMargins rand = WindowGeometry::frameMargins(this);
    const QRect hel = WindowGeometry::frame(this);
    const QRect kvadrat = WindowGeometry::square(hel, rand, WindowGeometry::availableAreas(), !m_gennemsigtig);
    resize(kvadrat.size().shrunkBy(rand));
    if (kvadrat.topLeft() != hel.topLeft())
        WindowGeometry::setPosition(this, kvadrat.topLeft());
}

void Tmainform::aStandardFarverExecute()
{
    SetDefaultColors();
    egenskabsform->showColors();
}

void Tmainform::aStandardDimExecute()
{
    SetDefaultDimensioner();
    egenskabsform->showDimensioner();
}

// Back to the time of day.
void Tmainform::aDigitalurExecute()
{
    StopUr->SetUrType(utNormal);
    opdaterHandlinger();
}

void Tmainform::aInformationExecute()
{
    info(QStringLiteral("Tidsvogter"));
}

// A test play of the countdown sound, in the background: heard once.
void Tmainform::aPlayLydfilExecute()
{
    egenskabsform->playAlarm(egenskabsform->alarmIndex, egenskabsform->alarmAntal, true);
}
