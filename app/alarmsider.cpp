// The properties window's pages "Alarmer" and "Ny alarm", and the format
// tools beside the alarm message and the calendar document.

#include "egenskabsformUnit.h"

#include "alarmUnit.h"
#include "formatpanel.h"
#include "richeditactions.h"
#include "Spm.h"
#include "main.h"

#include "platform/actionlink.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/richedit.h"
#include "platform/styles.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

enum Kolonne { kIkon, kDato, kKlokken, kOverskrift };

// The texts of one row of the alarm list: date, time and title.
QStringList raekke(const TAlarmRecord &r)
{
    QString dato;
    switch (r.alarmtype) {
    case 0:
        dato = QStringLiteral("Daglig");
        break;
    case 1:
        dato = r.dagS + u'-' + r.maanedS + u'-' + r.aarS;
        break;
    case 2:
        dato = QStringLiteral("Dag: ") + r.dagS + u'-' + r.maanedS;
        break;
    default:
        break;
    }
    return {dato, r.timeS + u':' + r.minutS, r.overskrift};
}

// The widest texts the date or the time column can show in a font: each
// kind's row with every digit of its date and time the font's widest.
QStringList bredesteTekster(int kolonne, const QFontMetrics &metrics)
{
    QChar ciffer = u'0';
    for (char16_t c = u'1'; c <= u'9'; ++c)
        if (metrics.horizontalAdvance(QChar(c)) > metrics.horizontalAdvance(ciffer))
            ciffer = QChar(c);
    QStringList tekster;
    for (int alarmtype = 0; alarmtype <= 2; ++alarmtype) {
        TAlarmRecord r;
        r.alarmtype = alarmtype;
        r.aarS = QString(4, ciffer);
        r.maanedS = r.dagS = r.timeS = r.minutS = QString(2, ciffer);
        tekster << raekke(r).value(kolonne - kDato);
    }
    return tekster;
}

// Keeps the alarm list's fixed columns at their designed widths, each
// widened to its title, and the date and time to the widest text their
// rows can show, where the font and style at hand need more. A text needs
// what the style measures for an item that shows it.
class ColumnTitles : public QObject
{
public:
    ColumnTitles(QTreeWidget *list, QList<std::pair<int, int>> widths)
        : QObject(list), m_list(list), m_widths(std::move(widths))
    {
        list->header()->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange
            || event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    void fit()
    {
        for (const auto &[column, width] : m_widths) {
            int needs = qMax(width, m_list->header()->sectionSizeHint(column));
            if (column == kDato || column == kKlokken)
                for (const QString &text : bredesteTekster(column, QFontMetrics(m_list->font())))
                    needs = qMax(needs, itemWidth(text));
            m_list->setColumnWidth(column, needs);
        }
    }

    int itemWidth(const QString &text) const
    {
        QStyleOptionViewItem option;
        option.initFrom(m_list);
        option.font = m_list->font();
        option.fontMetrics = QFontMetrics(option.font);
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = text;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = m_list->textElideMode();
        return m_list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_list).width();
    }

    QTreeWidget *m_list;
    QList<std::pair<int, int>> m_widths;
};

// The kind of alarm its file's name says, as today's alarms read it: year
// 0 every day, 3016 every year, any other year the one date.
int typeAfNavn(const QString &filnavn)
{
    const int aar = QFileInfo(filnavn).fileName().section(u'-', 0, 0).toInt();
    return aar == 0 ? 0 : aar == 3016 ? 2 : 1;
}

} // namespace

QIcon Tegenskabsform::alarmIkon(int alarmtype)
{
    // Drawn here: a clock face for every day, a calendar leaf for one date,
    // a leaf with a turning arrow for every year.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (alarmtype) {
    case 0:
        p.setPen(QPen(Qt::darkBlue, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 8));
        break;
    case 1:
    case 2:
        p.setPen(QPen(Qt::darkRed, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.fillRect(QRectF(3, 3, 10, 3), Qt::darkRed);
        if (alarmtype == 1) {
            p.setPen(Qt::black);
            p.drawLine(QPointF(5, 9), QPointF(11, 9));
            p.drawLine(QPointF(5, 11.5), QPointF(9, 11.5));
        } else {
            p.setPen(QPen(Qt::darkGreen, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(5, 7, 6, 5), 30 * 16, 300 * 16);
        }
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

void Tegenskabsform::setupAlarmsider()
{
    // --- The page "Alarmer" ---
    alarmBox->setColumnCount(4);
    alarmBox->setHeaderLabels({QStringLiteral("*"), QStringLiteral("Dato"), QStringLiteral("Klokken"),
                               QStringLiteral("Overskrift")});
    alarmBox->header()->setMinimumSectionSize(16);
    new ColumnTitles(alarmBox, {{kIkon, 24}, {kDato, 76}, {kKlokken, 50}});
    alarmBox->header()->setStretchLastSection(true);
    alarmBox->header()->setSectionsMovable(false);
    alarmBox->setIconSize(QSize(16, 16));
    alarmBox->setSelectionMode(QAbstractItemView::SingleSelection);
    sbRedigerValgte->setIcon(Styles::standardPicture(QStyle::SP_FileDialogDetailedView));
    sbSletValgte->setIcon(Styles::standardPicture(QStyle::SP_TrashIcon));
    sbUdskrivAlle->setIcon(Styles::standardPicture(QStyle::SP_FileDialogListView));
    sbUdskrivAktive->setIcon(Styles::standardPicture(QStyle::SP_BrowserReload));
    connect(sbUdskrivAlle, &QToolButton::clicked, this, &Tegenskabsform::sbUdskrivAlleClick);
    connect(sbUdskrivAktive, &QToolButton::clicked, this, &Tegenskabsform::sbUdskrivAktiveClick);
    connect(sbRedigerValgte, &QToolButton::clicked, this, &Tegenskabsform::sbRedigerValgteClick);
    connect(sbSletValgte, &QToolButton::clicked, this, &Tegenskabsform::sbSletValgteClick);

    // --- The page "Ny alarm" ---
    connect(EditYear, &QLineEdit::textChanged, this, &Tegenskabsform::EditYearChange);
    connect(EditMonth, &QLineEdit::textChanged, this, &Tegenskabsform::EditMonthChange);
    connect(EditDay, &QLineEdit::textChanged, this, &Tegenskabsform::EditDayChange);
    connect(EditTime, &QLineEdit::textChanged, this, &Tegenskabsform::EditTimeChange);
    connect(EditMinut, &QLineEdit::textChanged, this, &Tegenskabsform::EditMinutChange);
    connect(EditGentagelse, &QLineEdit::textChanged, this, &Tegenskabsform::EditGentagelseChange);
    connect(EditOverskrift, &QLineEdit::textChanged, this, &Tegenskabsform::EditOverskriftChange);
    connect(alarmMemoNy, &QTextEdit::textChanged, this, &Tegenskabsform::alarmMemoNyChange);
    // An alarm's text saved here is shown here and in the alarm window.
    alarmMemoNy->setGates({RichText::Gate{}, RichText::Gate{.prepare = Talarmform::indryk(alarmMemoNy->logicalDpiX())}});
    connect(cbLydfiler, &QComboBox::activated, this, &Tegenskabsform::cbLydfilerChange);
    connect(sbDagsDato, &QToolButton::clicked, this, &Tegenskabsform::sbDagsDatoClick);
    connect(sbSide4Play, &QToolButton::clicked, this, &Tegenskabsform::sbSide4PlayClick);
    connect(sbNyAlarm, &QToolButton::clicked, this, &Tegenskabsform::sbNyAlarmClick);
    connect(sbGemAlarm, &QToolButton::clicked, this, &Tegenskabsform::sbGemAlarmClick);

    // --- The format tools of the alarm message and of the calendar document ---
    alarmPanel = new TFormatPanel(alarmMemoNy, ColorGrid, FontName, SizBox,
                                  {&fontNameDoc, &fontSizeDoc, &OldFontname, &OldFontSizname}, this);
    kalenderPanel = new TFormatPanel(kTekst, kColorGrid, kFontName, kSizBox,
                                     {&fontNameDocK, &fontSizeDocK, &OldFontnameK, &OldFontSiznameK}, this);

    aOverskrift = new QAction(QStringLiteral("O"), this);
    aOverskrift->setObjectName(QStringLiteral("aOverskrift"));
    aOverskrift->setStatusTip(QStringLiteral("Sæt standard overskrift: Ctrl+Alt+O"));
    aOverskrift->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+O")));
    aTekst = new QAction(QStringLiteral("T"), this);
    aTekst->setObjectName(QStringLiteral("aTekst"));
    aTekst->setStatusTip(QStringLiteral("Sæt standard tekst: Ctrl+Alt+T"));
    aTekst->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+T")));
    // The shortcuts format the alarm message whichever page is in front.
    for (QAction *a : {aOverskrift, aTekst}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // The calendar's twins have no shortcut.
    aOverskriftK = new QAction(QStringLiteral("O"), this);
    aOverskriftK->setObjectName(QStringLiteral("aOverskriftK"));
    aOverskriftK->setStatusTip(QStringLiteral("Sæt standard overskrift"));
    aTekstK = new QAction(QStringLiteral("T"), this);
    aTekstK->setObjectName(QStringLiteral("aTekstK"));
    aTekstK->setStatusTip(QStringLiteral("Sæt standard tekst"));

    const struct
    {
        TFormatPanel *panel;
        QToolButton *sizes[4];
        QToolButton *fonts[3];
        QToolButton *gemFont;
        QAction *overskrift;
        QAction *tekst;
        QToolButton *oKnap;
        QToolButton *tKnap;
    } panels[] = {{alarmPanel, {sb10, sb11, sb12, sb14}, {sbFont1, sbFont2, sbFont3}, sbGemFont, aOverskrift, aTekst,
                   sbOknap, sbTknap},
                  {kalenderPanel, {sb10K, sb11K, sb12K, sb14K}, {sbFont1K, sbFont2K, sbFont3K}, sbGemFontK,
                   aOverskriftK, aTekstK, sbOknapK, sbTknapK}};
    for (const auto &p : panels) {
        TFormatPanel *panel = p.panel;
        for (QToolButton *b : p.sizes) {
            const int size = b->text().toInt();
            connect(b, &QToolButton::clicked, panel, [panel, size] { panel->SetSize(size); });
        }
        for (QToolButton *b : p.fonts) {
            const QString name = b->text();
            b->setFont(QFont(QStringList{name, Fonts::family(name)}, font().pointSize()));
            connect(b, &QToolButton::clicked, panel, [panel, name] { panel->setFontName(name); });
        }
        connect(p.gemFont, &QToolButton::clicked, panel, &TFormatPanel::sbGemFontClick);
        p.gemFont->setIcon(Styles::standardPicture(QStyle::SP_DialogSaveButton));
        connect(p.overskrift, &QAction::triggered, panel, &TFormatPanel::aOverskriftExecute);
        connect(p.tekst, &QAction::triggered, panel, &TFormatPanel::aTekstExecute);
        ActionLink::bind(p.oKnap, p.overskrift);
        ActionLink::bind(p.tKnap, p.tekst);
    }

    redigering = new TRichEditActions(this);
    redigering->attach(alarmMemoNy);
    redigering->fillToolBar(ToolBar2);
    redigering->attach(kTekst);
    redigering->fillToolBar(ToolBar1);
}

// --- The format tools ---

void Tegenskabsform::GetFontNames(QComboBox *box)
{
    TFormatPanel::GetFontNames(box);
}

void Tegenskabsform::FontFelter(const QString &name)
{
    alarmPanel->FontFelter(name);
}

void Tegenskabsform::FontFelterK(const QString &name)
{
    kalenderPanel->FontFelter(name);
}

int Tegenskabsform::FontFelterSize(const QString &name, int size)
{
    return alarmPanel->FontFelterSize(name, size);
}

int Tegenskabsform::FontFelterSizeK(const QString &name, int size)
{
    return kalenderPanel->FontFelterSize(name, size);
}

// --- The page "Alarmer" ---

void Tegenskabsform::visAlarmer(const QList<TAlarmRecord> &tabel, int sidste)
{
    alarmBox->clear();
    for (int i = 0; i <= sidste && i < tabel.size(); ++i) {
        const TAlarmRecord &r = tabel.at(i);
        auto *item = new QTreeWidgetItem(alarmBox);
        item->setIcon(kIkon, alarmIkon(r.alarmtype));
        const QStringList texts = raekke(r);
        for (int k = 0; k < texts.size(); ++k)
            item->setText(kDato + k, texts.at(k));
    }
}

void Tegenskabsform::visVisning(bool alle)
{
    LabelOverskrift->setText(alle ? QStringLiteral("Alle alarmer") : QStringLiteral("Aktive alarmer"));
    sbUdskrivAlle->setEnabled(!alle);
    sbUdskrivAktive->setEnabled(alle);
    sbRedigerValgte->setEnabled(alle);
    sbSletValgte->setEnabled(alle);
}

void Tegenskabsform::udskrivAlarmer()
{
    visAlarmer(alarmX, indexX);
}

void Tegenskabsform::loadDagensAlarmer()
{
    visAlarmer(mainform->alarm, mainform->index);
    visVisning(false);
}

void Tegenskabsform::sbUdskrivAlleClick()
{
    hentAlleAlarmer();
    visVisning(true);
}

void Tegenskabsform::sbUdskrivAktiveClick()
{
    loadDagensAlarmer();
}

int Tegenskabsform::valgtAlarm() const
{
    const QList<QTreeWidgetItem *> valgte = alarmBox->selectedItems();
    const int i = valgte.isEmpty() ? -1 : alarmBox->indexOfTopLevelItem(valgte.first());
    return i > indexX ? -1 : i;
}

void Tegenskabsform::sbRedigerValgteClick()
{
    const int i = valgtAlarm();
    if (i < 0) {
        ShowMessage(QStringLiteral("Vælg alarm, der skal redigeres."));
        return;
    }
    const TAlarmRecord R = alarmX.at(i);
    // The files of the listed alarm, whatever paths its file holds.
    const auto stier = mainform->alarmStier(QFileInfo(R.filnavn).fileName());
    if (!stier || !QFileInfo::exists(stier->tekstfilnavn) || !QFileInfo::exists(stier->filnavn)) {
        ShowMessage(QStringLiteral("Der mangler en eller flere filer.\rSlet alarmen og opret en ny."));
        return;
    }
    // The text first: a text that cannot be read, or holds more than a
    // document may, leaves the page as it was, so that "Gem" can never save
    // another alarm's fields over this alarm's files.
    QString error;
    if (!RichEdit::load(alarmMemoNy, stier->tekstfilnavn, &error)) {
        ShowMessage(error);
        return;
    }
    // A kind line the page does not know goes by the name, so that "Gem"
    // saves the alarm the way it fires.
    alarmtypeValg->SetItemIndex(R.alarmtype >= 0 && R.alarmtype <= 2 ? R.alarmtype : typeAfNavn(R.filnavn));
    alarmtypeValgClick();
    EditYear->setText(R.aarS);
    EditMonth->setText(R.maanedS);
    EditDay->setText(R.dagS);
    EditTime->setText(R.timeS);
    EditMinut->setText(R.minutS);
    cbLydfiler->setCurrentIndex(R.alarmfil >= 0 && R.alarmfil < cbLydfiler->count() ? R.alarmfil : -1);
    EditGentagelse->setText(QString::number(R.gentagelse));
    EditOverskrift->setText(R.overskrift);
    egenskabsBog->setCurrentWidget(side4);
    sbGemAlarm->setEnabled(false);
}

void Tegenskabsform::sbSletValgteClick()
{
    const int i = valgtAlarm();
    if (i < 0) {
        ShowMessage(QStringLiteral("Vælg alarm, der skal slettes."));
        return;
    }
    // Taken before the question: an alarm firing meanwhile may change the list.
    const TAlarmRecord R = alarmX.at(i);
    spmForm->SetLines({QStringLiteral("Skal alarmen"), R.overskrift, QStringLiteral("slettes?")});
    if (spmForm->ShowModal() == mrCancel)
        return;
    // The two files by the listed name in the alarm folders, never by paths
    // read out of the file. The alarm file goes first, so that a failure
    // never leaves an alarm without its text.
    const auto stier = mainform->alarmStier(QFileInfo(R.filnavn).fileName());
    if (stier) {
        for (const QString &fil : {stier->filnavn, stier->tekstfilnavn}) {
            if (QFileInfo::exists(fil) && !QFile::remove(fil)) {
                ShowMessage(QStringLiteral("Filen kunne ikke slettes:\r") + fil);
                return;
            }
        }
    }
    mainform->hentAlarmer();
    sbUdskrivAlleClick();
}

// --- The page "Ny alarm" ---

void Tegenskabsform::udskrivDato()
{
    const QDate d = Clock::today();
    EditYear->setText(QString::number(d.year()));
    EditMonth->setText(QString::number(d.month()));
    EditDay->setText(QString::number(d.day()));
}

void Tegenskabsform::udskrivKlokken()
{
    const QTime t = Clock::now().time();
    EditTime->setText(QString::number(t.hour()));
    EditMinut->setText(QString::number(t.minute()));
}

void Tegenskabsform::alarmtypeValgClick()
{
    switch (alarmtypeValg->ItemIndex()) {
    case 0:
        EditYear->setEnabled(false);
        EditMonth->setEnabled(false);
        EditDay->setEnabled(false);
        EditYear->setText(QStringLiteral("0000"));
        EditMonth->setText(QStringLiteral("00"));
        EditDay->setText(QStringLiteral("00"));
        udskrivKlokken();
        break;
    case 1:
        EditYear->setEnabled(true);
        EditMonth->setEnabled(true);
        EditDay->setEnabled(true);
        udskrivDato();
        udskrivKlokken();
        break;
    case 2:
        EditYear->setEnabled(false);
        EditMonth->setEnabled(true);
        EditDay->setEnabled(true);
        udskrivDato();
        EditYear->setText(QStringLiteral("3016"));
        udskrivKlokken();
        break;
    default:
        break;
    }
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::EditYearChange()
{
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::EditMonthChange()
{
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::EditDayChange()
{
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::EditTimeChange()
{
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::EditMinutChange()
{
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::EditGentagelseChange()
{
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::EditOverskriftChange()
{
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::alarmMemoNyChange()
{
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::cbLydfilerChange()
{
    alarmLydIndex = cbLydfiler->currentIndex();
    sbGemAlarm->setEnabled(true);
}

void Tegenskabsform::sbDagsDatoClick()
{
    alarmtypeValgClick();
}

void Tegenskabsform::sbSide4PlayClick()
{
    playAlarm(cbLydfiler->currentIndex(), UpDown->Position(), true);
}

void Tegenskabsform::sbNyAlarmClick()
{
    EditOverskrift->clear();
    // A new text in the page's font, unformatted.
    RichEdit::clear(alarmMemoNy);
    alarmtypeValgClick();
    sbGemAlarm->setEnabled(false);
}

void Tegenskabsform::sbGemAlarmClick()
{
    sbGemAlarm->setEnabled(false);
    gemAlarm();
    mainform->hentAlarmer();
}
