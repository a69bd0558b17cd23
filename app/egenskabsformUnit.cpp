#include "egenskabsformUnit.h"

#include "Spm.h"
#include "alarmUnit.h"
#include "kalenderside.h"
#include "main.h"
#include "tekstformUnit.h"
#include "urside.h"

#include "controls/AlmenX.h"
#include "platform/actionlink.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/hints.h"
#include "platform/listings.h"
#include "platform/listrows.h"
#include "platform/messages.h"
#include "platform/richtext.h"
#include "platform/sound.h"
#include "platform/styles.h"
#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <climits>
#include <optional>

Tegenskabsform *egenskabsform = nullptr;

namespace {

const QString standardFont = QStringLiteral("Courier New");
const int standardFontSize = 10;
const QString standardDesign = QStringLiteral("Iceberg Classico");

// The hint of the volume bar at a position from 0 to 28.
QString lydstyrkeHint(int position)
{
    return QStringLiteral("Lydstyrke: %1%").arg(qRound(position * 100.0 / 28));
}

// The settings file's lines, counted from 1.
enum Linie {
    lDesign = 1,
    lAlarmIndex,
    lAlarmAntal,
    lSide,
    lLydstyrke,
    lAlarmLydIndex,
    lAlarmLydGentagelse,
    lFontNameDoc,
    lFontSizeDoc,
    lAlarmMemoFont,
    lAlarmMemoSize,
    lFontNameDocK,
    lFontSizeDocK,
    lOpstart,
    lOpstartIndex,
    lTop,
    lLeft,
    lWidth,
    lHeight,
    antalLinier = lHeight
};

} // namespace

Tegenskabsform::Tegenskabsform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(665, 419);

    // The number fields take digits only.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (QLineEdit *edit : {EditYear, EditMonth, EditDay, EditTime, EditMinut, EditGentagelse, antalEdit})
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
    antalUpDown->SetAssociate(antalEdit);
    UpDown->SetAssociate(EditGentagelse);

    const QIcon infoIcon = Styles::standardPicture(QStyle::SP_MessageBoxInformation);
    const struct
    {
        QToolButton *button;
        const char *topic;
    } helpButtons[] = {
        {sbInfoUr, "Design ur"},
        {sbInfoNalarm, "Nedtællingsalarm"},
        {sbAlarmInfo, "Alarm oversigt"},
        {sbInfoalarm, "Ny alarm"},
        {kInfoKnap, "Kalender"},
    };
    for (const auto &h : helpButtons) {
        h.button->setIcon(infoIcon);
        const QString topic = QString::fromUtf8(h.topic);
        connect(h.button, &QToolButton::clicked, this, [topic] { mainform->info(topic); });
    }
    sbDagsDato->setIcon(Styles::standardPicture(QStyle::SP_BrowserReload));
    sbSide4Play->setIcon(Styles::standardPicture(QStyle::SP_MediaPlay));
    sbNyAlarm->setIcon(Styles::standardPicture(QStyle::SP_FileIcon));
    sbGemAlarm->setIcon(Styles::standardPicture(QStyle::SP_DialogSaveButton));

    // The blue labels of the format tools; a visual style may give them its own blue.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->property("blaa").toBool()) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, toQColor(clBlue));
            label->setPalette(palette);
        }
    }

    // The sound list draws its own rows and tells the user's choices; the
    // main window's "Afspil" is enabled while a sound above "Ingen alarmlyd"
    // is chosen in it, and the button "Afspil" is bound to that action.
    lydfilBox->setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 13));
    lydfilBox->setUniformItemSizes(true);
    lydfilBox->setItemDelegate(new TListRows(lydfilBox));
    connect(lydfilBox, &TListBox::Click, this, &Tegenskabsform::lydfilBoxClick);
    connect(lydfilBox, &TListBox::DblClick, this, &Tegenskabsform::lydfilBoxDblClick);
    QAction *afspil = mainform->aPlayLydfil;
    connect(lydfilBox, &QListWidget::currentRowChanged, afspil, [afspil](int row) { afspil->setEnabled(row > 0); });
    ActionLink::bind(playKnap, afspil);
    connect(lydBar, &QScrollBar::valueChanged, this, &Tegenskabsform::lydBarChange);
    connect(antalEdit, &QLineEdit::textChanged, this, &Tegenskabsform::antalEditChange);

    connect(designBox, &QComboBox::activated, this, &Tegenskabsform::designBoxChange);
    connect(previewKnap, &QPushButton::clicked, this, &Tegenskabsform::previewKnapClick);
    connect(alarmtypeValg, &TRadioGroup::Click, this, &Tegenskabsform::alarmtypeValgClick);
    setupAlarmsider();

    urSide = new TUrSide(this, this);
    lavNedtaellingsside();

    Pf = new TAlmenX(this);
    Pf->SetSprog(TAlmenX::Dansk);
    kalenderside = new TKalenderside(this);

    FormCreate();
    // Every change of page: by mouse, by keys or from the main window's menu.
    // Bound after FormCreate: the page that the settings file restores is
    // set before the document viewer exists, and the first showing brings
    // the calendar page up to date anyway.
    connect(egenskabsBog, &QTabWidget::currentChanged, this, &Tegenskabsform::egenskabsBogChange);
}

void Tegenskabsform::FormCreate()
{
    opstart = true;
    Hints::setHandler(this, [this](const QString &) { HintInfo(); });
    loadLydfiler();
    loadUrDesigns();
    alarmAntal = antalUpDown->Position();
    optHent();
    setLydstyrke(lydBar->value());
    loadDesign();
    newDesign();

    GetFontNames(FontName);
    GetFontNames(kFontName);
    FontFelter(fontNameDoc);
    FontFelterK(fontNameDocK);
    FontFelterSize(fontNameDoc, fontSizeDoc);
    FontFelterSizeK(fontNameDocK, fontSizeDocK);
    OldFontname.clear();
    OldFontnameK.clear();

    setEditorFont(alarmMemoNy, fontNameDoc, fontSizeDoc);
    QPalette palette = alarmMemoNy->palette();
    palette.setColor(QPalette::Base, toQColor(clWindow));
    alarmMemoNy->setPalette(palette);
}

void Tegenskabsform::setEditorFont(QTextEdit *editor, const QString &name, int size)
{
    QFont font = editor->font();
    // The name stays as chosen; Linux draws it with its stand-in.
    font.setFamilies({name, Fonts::family(name)});
    font.setPointSize(size);
    editor->setFont(font);
}

// Each line of the settings file is read on its own: a line that is
// missing, holds no whole number where one belongs or a value out of its
// range takes the value of a first start, and the other lines count.
void Tegenskabsform::optHent()
{
    const QString path = mainform->filnavnDesign;
    const bool exists = QFileInfo::exists(path);
    QStringList lines;
    if (exists) {
        if (const auto read = TextFile::read(path))
            lines = *read;
    }
    const auto line = [&](int n) -> std::optional<QString> {
        if (n > lines.size())
            return std::nullopt;
        return lines.at(n - 1);
    };
    const auto text = [&](int n, const QString &firstStart) {
        const auto l = line(n);
        return l && !l->trimmed().isEmpty() ? *l : firstStart;
    };
    const auto number = [&](int n, int firstStart, int lo = INT_MIN, int hi = INT_MAX) {
        const auto l = line(n);
        bool ok = false;
        const int v = l ? l->trimmed().toInt(&ok) : 0;
        return ok && v >= lo && v <= hi ? v : firstStart;
    };
    const auto fontSize = [&](int n) { return number(n, standardFontSize, 1, 999); };

    designName = text(lDesign, standardDesign);
    alarmIndex = number(lAlarmIndex, 0);
    alarmAntal = number(lAlarmAntal, alarmAntal, antalUpDown->Min(), antalUpDown->Max());
    antalUpDown->SetPosition(alarmAntal);
    egenskabsBog->setCurrentIndex(number(lSide, 0, 0, egenskabsBog->count() - 1));
    lydBar->setValue(number(lLydstyrke, lydBar->value(), lydBar->minimum(), lydBar->maximum()));
    alarmLydIndex = number(lAlarmLydIndex, 0);
    alarmLydGentagelse = number(lAlarmLydGentagelse, 0);
    UpDown->SetPosition(alarmLydGentagelse);
    // A font is named by its family; a name saved with Qt's foundry tag
    // still finds its font.
    fontNameDoc = Fonts::familyName(text(lFontNameDoc, standardFont));
    fontSizeDoc = fontSize(lFontSizeDoc);
    setEditorFont(alarmMemo, Fonts::familyName(text(lAlarmMemoFont, standardFont)), fontSize(lAlarmMemoSize));
    fontNameDocK = Fonts::familyName(text(lFontNameDocK, standardFont));
    fontSizeDocK = fontSize(lFontSizeDocK);
    opstartCheck->setChecked(number(lOpstart, opstartCheck->isChecked() ? 1 : 0) != 0);
    opstartIndexBox->SetItemIndex(number(lOpstartIndex, 0, 0, opstartIndexBox->Items().size() - 1));
    const int top = number(lTop, INT_MIN);
    const int left = number(lLeft, INT_MIN);
    // The window keeps the fixed size of its form; only the position is
    // taken over, where the window system lets a program place a window.
    if (top != INT_MIN && left != INT_MIN)
        WindowGeometry::setPosition(this, QPoint(left, top));
    else
        WindowGeometry::centreOnFirstShow(this);
    // The window's frame is known only once it shows (a window manager frames
    // each kind of window its own way): until then the whole size the file
    // holds is written back, when it holds the window and fits the screen.
    // Any number of the file is a size within reach of a screen here.
    const QSize hel = WindowGeometry::fromFile(0, 0, number(lWidth, 0), number(lHeight, 0)).size();
    const QSize skaerm = WindowGeometry::onScreen(QRect(QPoint(0, 0), hel)).size();
    if (hel.width() >= width() && hel.height() >= height() && hel == skaerm)
        gemtStoerrelse = hel;

    if (exists) {
        if (alarmLydIndex >= cbLydfiler->count())
            alarmLydIndex = cbLydfiler->count() - 1;
        UpDown->SetPosition(alarmLydGentagelse);
        cbLydfiler->setCurrentIndex(alarmLydIndex >= 0 ? alarmLydIndex : -1);
        lydBar->setStatusTip(lydstyrkeHint(lydBar->value()));
        lydfilBox->setCurrentRow(alarmIndex >= 0 && alarmIndex < lydfilBox->count() ? alarmIndex : -1);
        antalUpDown->SetPosition(alarmAntal);
    } else {
        firstOpstart = true;
    }
    alarmtypeValg->SetItemIndex(0);
}

bool Tegenskabsform::optGem(QString *error)
{
    return TextFile::write(mainform->filnavnDesign, optLinier(), error);
}

QStringList Tegenskabsform::optLinier() const
{
    QRect r = WindowGeometry::frame(this);
    if (opstart && gemtStoerrelse)
        r.setSize(*gemtStoerrelse);
    const QFont memoFont = alarmMemo->font();
    const auto n = [](int v) { return QString::number(v); };
    QStringList lines(antalLinier);
    lines[lDesign - 1] = designName;
    lines[lAlarmIndex - 1] = n(alarmIndex);
    lines[lAlarmAntal - 1] = n(alarmAntal);
    lines[lSide - 1] = n(egenskabsBog->currentIndex());
    lines[lLydstyrke - 1] = n(lydBar->value());
    lines[lAlarmLydIndex - 1] = n(alarmLydIndex);
    lines[lAlarmLydGentagelse - 1] = n(alarmLydGentagelse);
    lines[lFontNameDoc - 1] = fontNameDoc;
    lines[lFontSizeDoc - 1] = n(fontSizeDoc);
    lines[lAlarmMemoFont - 1] = memoFont.family();
    lines[lAlarmMemoSize - 1] = n(memoFont.pointSize());
    lines[lFontNameDocK - 1] = fontNameDocK;
    lines[lFontSizeDocK - 1] = n(fontSizeDocK);
    lines[lOpstart - 1] = opstartCheck->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    lines[lOpstartIndex - 1] = n(opstartIndexBox->ItemIndex());
    lines[lTop - 1] = n(r.top());
    lines[lLeft - 1] = n(r.left());
    lines[lWidth - 1] = n(r.width());
    lines[lHeight - 1] = n(r.height());
    return lines;
}

void Tegenskabsform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (opstart)
        FormShow();
}

void Tegenskabsform::FormShow()
{
    opstart = false;
    mainform->SetTransparent(true);
    setMappe(false);
    kalenderside->visIdag();
}

void Tegenskabsform::HintInfo()
{
    HintInfoShow(Hints::currentHint());
}

void Tegenskabsform::HintInfoShow(const QString &S)
{
    if (S.isEmpty())
        infoBar->clearMessage();
    else
        infoBar->showMessage(S);
}

void Tegenskabsform::loadDesign()
{
    designBox->clear();
    designBox->addItems(Styles::names());
    designBox->setCurrentIndex(designBox->findText(designName, Qt::MatchFixedString));
}

void Tegenskabsform::newDesign()
{
    const int i = designBox->currentIndex();
    if (i < 0) {
        // A name no style has: the style in force stays, and the list shows it.
        designName = Styles::current();
        designBox->setCurrentIndex(designBox->findText(designName, Qt::MatchFixedString));
        return;
    }
    const QString name = designBox->itemText(i);
    if (name.compare(designName, Qt::CaseInsensitive) != 0)
        designName = name;
    QString error;
    if (!Styles::setCurrent(designName, &error))
        ShowMessage(error);
}

void Tegenskabsform::designBoxChange()
{
    newDesign();
}

void Tegenskabsform::previewKnapClick()
{
    loadTekst();
    tekstform->show();
}

// The sound list: "Ingen alarmlyd", then the names without extension of
// the sound folder's .wav files in name order, in both lists that offer a
// sound. Each entry keeps its file's real name ("Ring.WAV" is listed as
// "Ring"), by which it is played.
void Tegenskabsform::loadLydfiler()
{
    lydfilBox->clear();
    lydfilBox->addItem(QStringLiteral("Ingen alarmlyd"));
    cbLydfiler->clear();
    const QFileInfo folder(mainform->LydDir);
    if (folder.isDir() && !(folder.isReadable() && folder.isExecutable())) {
        // The window is not shown yet; the lists offer no sound.
        ShowMessage(QStringLiteral("Der opstod en fejl under filindlæsningen."));
    } else {
        for (const QString &file : Listing::files(mainform->LydDir, QStringLiteral("*.wav"))) {
            auto *item = new QListWidgetItem(QFileInfo(file).completeBaseName(), lydfilBox);
            item->setData(Qt::UserRole, file);
        }
    }
    lydfilBox->setCurrentRow(0);
    for (int i = 0; i < lydfilBox->count(); ++i)
        cbLydfiler->addItem(lydfilBox->item(i)->text(), lydfilBox->item(i)->data(Qt::UserRole));
    cbLydfiler->setCurrentIndex(0);
}

QString Tegenskabsform::lydSti(int index) const
{
    if (index <= 0 || index >= lydfilBox->count())
        return {};
    return mainform->LydDir + u'/' + lydfilBox->item(index)->data(Qt::UserRole).toString();
}

void Tegenskabsform::playAlarm(int index, int antal, bool asynkron)
{
    const QString path = lydSti(index);
    if (path.isEmpty())
        return;
    if (antal == 0)
        antal = 1;
    if (antal < 0)
        return;
    // In the background each play would cut off the one before it: the
    // sound is heard once.
    if (asynkron)
        Sound::playOrDefault(path, 1, Sound::Background);
    else
        Sound::playOrDefault(path, antal, Sound::Blocking);
}

// The volume of everything the program plays, the same on both channels:
// the position times 4 000 000, kept to its low 16 bits, which over the
// bar's range is the position times 2304, from silence at 0 to 64 512 at 28.
void Tegenskabsform::setLydstyrke(int position)
{
    Sound::setVolume(static_cast<quint16>(static_cast<quint32>(position) * 4000000u));
}

void Tegenskabsform::lydBarChange()
{
    setLydstyrke(lydBar->value());
    lydBar->setStatusTip(lydstyrkeHint(lydBar->value()));
    Hints::hintChanged(lydBar);
}

void Tegenskabsform::lydfilBoxClick()
{
    if (lydfilBox->currentRow() > -1)
        alarmIndex = lydfilBox->currentRow();
}

// The click before the double click has chosen the entry.
void Tegenskabsform::lydfilBoxDblClick()
{
    if (lydfilBox->currentRow() > -1)
        playAlarm(alarmIndex, alarmAntal, true);
}

void Tegenskabsform::antalEditChange()
{
    alarmAntal = antalUpDown->Position();
}

void Tegenskabsform::gemAlarm()
{
    // The whole number in an edit, or nothing.
    const auto tal = [](const QLineEdit *edit) -> std::optional<int> {
        bool ok = false;
        const int v = edit->text().trimmed().toInt(&ok);
        return ok ? std::optional<int>(v) : std::nullopt;
    };
    const auto iOmraade = [](std::optional<int> v, int lo, int hi) { return v && *v >= lo && *v <= hi; };

    const int kind = alarmtypeValg->ItemIndex();
    if (kind < 0 || kind > 2)
        return;
    QString aarS, maanedS, dagS;
    if (kind == 2)
        EditYear->setText(QStringLiteral("3016"));
    if (kind == 1 || kind == 2) {
        // The year goes into the file name: four digits, nothing else.
        static const QRegularExpression fireCifre(QStringLiteral("^[0-9]{4}$"));
        // Year 0000 marks a daily alarm and 3016 a yearly one: a date alarm
        // with either would fire on other days and delete itself.
        const int aar = EditYear->text().toInt();
        if (!fireCifre.match(EditYear->text()).hasMatch() || (kind == 1 && (aar == 0 || aar == 3016))) {
            ShowMessage(QStringLiteral("År er forkert.\rDer skal anføres 4 cifre."));
            return;
        }
        aarS = EditYear->text();
        const auto maaned = tal(EditMonth);
        if (!iOmraade(maaned, 1, 12)) {
            ShowMessage(QStringLiteral("Måned er forkert.\rVærdien skal være mellem 1 og 12 begge medregnet."));
            return;
        }
        maanedS = twoDigits(*maaned);
        // A day its month does not have would never come. A yearly alarm
        // comes on its day in the years that have it: its month counted as
        // in a leap year (2000), so that 29 February is kept.
        const int dage = QDate(kind == 2 ? 2000 : aar, *maaned, 1).daysInMonth();
        const auto dag = tal(EditDay);
        if (!iOmraade(dag, 1, dage)) {
            ShowMessage(QStringLiteral("Dag er forkert.\rVærdien skal være mellem 1 og %1 begge medregnet.").arg(dage));
            return;
        }
        dagS = twoDigits(*dag);
    } else {
        aarS = QStringLiteral("0000");
        maanedS = QStringLiteral("00");
        dagS = QStringLiteral("00");
        EditYear->setText(aarS);
        EditMonth->setText(maanedS);
        EditDay->setText(dagS);
    }
    const auto time = tal(EditTime);
    if (!iOmraade(time, 0, 23)) {
        ShowMessage(QStringLiteral("Time er forkert.\rVærdien skal være mellem 0 og 23 begge medregnet.\r"
                                   "Midnat hører til den nye dag, altså \rTime: 0 Minut: 0"));
        return;
    }
    const QString timeS = twoDigits(*time);
    const auto minut = tal(EditMinut);
    if (!iOmraade(minut, 0, 59)) {
        ShowMessage(QStringLiteral("Minut er forkert.\rVærdien skal være mellem 0 og 59 begge medregnet."));
        return;
    }
    const QString minutS = twoDigits(*minut);
    // One line of the file: a line break typed or pasted into the title
    // would push the paths out of their lines.
    QString overskrift = EditOverskrift->text().left(36);
    overskrift.replace(QRegularExpression(QStringLiteral("[\r\n]")), QStringLiteral(" "));
    if (overskrift.isEmpty())
        overskrift = QStringLiteral("Ingen overskrift");
    const int lyd = cbLydfiler->currentIndex();
    const auto gentagelse = tal(EditGentagelse);
    if (!iOmraade(gentagelse, 1, 16)) {
        ShowMessage(QStringLiteral("Gentagelse er forkert.\rVærdien skal være mellem 1 og 16 begge medregnet."));
        return;
    }

    const QString navn = aarS + u'-' + maanedS + u'-' + dagS + u'-' + timeS + u'-' + minutS + QStringLiteral(".txt");
    const auto stier = mainform->alarmStier(navn);
    if (!stier)
        return;
    if (QFileInfo::exists(stier->filnavn)) {
        spmForm->SetLines({QStringLiteral("Alarmen eksisterer allerede."), QStringLiteral("Skal filerne overskrives?"),
                           QString(), QStringLiteral("..Alarmer/") + navn, QStringLiteral("..Alarmtekster/") + navn});
        if (spmForm->ShowModal() != mrOk)
            return;
    }

    // The text first: an alarm file never stands without its text. The old
    // text is kept to be put back if the alarm file cannot be written, so
    // that an alarm never stands beside another alarm's message.
    QString error;
    const QFileInfo gammel(stier->tekstfilnavn);
    const bool tekstFandtes = gammel.exists();
    QByteArray gammelTekst;
    if (gammel.isFile()) {
        const auto bytes = TextFile::readBytes(stier->tekstfilnavn, RichText::FileLimit);
        if (!bytes) {
            ShowMessage(
                QStringLiteral("Filen \"%1\" kunne ikke læses.").arg(QDir::toNativeSeparators(stier->tekstfilnavn)));
            return;
        }
        gammelTekst = *bytes;
    }
    if (!RichText::save(alarmMemoNy->document(), stier->tekstfilnavn, &error, alarmMemoNy->gates())) {
        ShowMessage(error);
        return;
    }
    const auto skrivAlarmfil = [&] {
        const QStringList lines{aarS,
                                maanedS,
                                dagS,
                                timeS,
                                minutS,
                                QString::number(kind),
                                QString::number(lyd),
                                QString::number(*gentagelse),
                                overskrift,
                                stier->tekstfilnavn,
                                stier->filnavn};
        return TextFile::write(stier->filnavn, lines, &error);
    };
    if (!skrivAlarmfil()) {
        if (!tekstFandtes)
            QFile::remove(stier->tekstfilnavn);
        else if (QString tilbage; gammel.isFile() && !TextFile::writeBytes(stier->tekstfilnavn, gammelTekst, &tilbage))
            error += QStringLiteral("\r") + tilbage;
        ShowMessage(error);
    }
}

void Tegenskabsform::hentAlleAlarmer()
{
    indexX = -1;
    const QString folder = mainform->alarmDir;
    for (const QString &name : Listing::files(folder)) {
        TAlarmRecord record;
        if (!mainform->loadAlarm(folder + name, record))
            continue;
        ++indexX;
        if (alarmX.size() < indexX + 1)
            alarmX.resize(indexX + 1);
        alarmX[indexX] = record;
    }
    udskrivAlarmer();
}

// --- Countdown and stopwatch page ("Nedtællingsalarm") ---

void Tegenskabsform::lavNedtaellingsside()
{
    // The main window's actions: "Vis digitalur" / "Vis ur" and
    // "Digitalur". The buttons take no shortcut here, so that the keys keep
    // their meaning in this window's editors.
    ActionLink::bind(urKnap, mainform->aUr);
    ActionLink::bind(suNormal, mainform->aDigitalur);

    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    const struct
    {
        QLineEdit *edit;
        TUpDown *upDown;
    } tider[] = {{alarmEdit1, alarmUpDown1}, {alarmEdit2, alarmUpDown2}, {alarmEdit3, alarmUpDown3}};
    for (const auto &t : tider) {
        t.edit->setValidator(new QRegularExpressionValidator(digits, t.edit));
        t.upDown->SetAssociate(t.edit);
        connect(t.edit, &QLineEdit::textChanged, this, &Tegenskabsform::farveEdit1Change);
    }

    // Each font name written in its own font.
    const struct
    {
        QToolButton *button;
        const char *name;
    } navne[] = {{sbNaCN, "Courier New"}, {sbNaLC, "Lucida Calligraphy"}, {sbNaA, "Arial"}};
    for (const auto &n : navne) {
        QFont font = n.button->font();
        const QString name = QString::fromUtf8(n.name);
        font.setFamilies({name, Fonts::family(name)});
        n.button->setFont(font);
    }

    connect(alarmKnap, &QPushButton::clicked, this, &Tegenskabsform::alarmKnapClick);
    connect(suStartKnap, &QPushButton::clicked, this, &Tegenskabsform::suStartKnapClick);
    connect(suStopKnap, &QPushButton::clicked, this, &Tegenskabsform::suStopKnapClick);
    connect(sbNaCN, &QToolButton::clicked, this, &Tegenskabsform::sbNaCNClick);
    connect(sbNaLC, &QToolButton::clicked, this, &Tegenskabsform::sbNaLCClick);
    connect(sbNaA, &QToolButton::clicked, this, &Tegenskabsform::sbNaAClick);
    connect(sbNa10, &QToolButton::clicked, this, &Tegenskabsform::sbNa10Click);
    connect(sbNa11, &QToolButton::clicked, this, &Tegenskabsform::sbNa11Click);
    connect(sbNa12, &QToolButton::clicked, this, &Tegenskabsform::sbNa12Click);
    connect(sbNa14, &QToolButton::clicked, this, &Tegenskabsform::sbNa14Click);
}

// Starts the countdown, or the stopwatch with an alarm at the time given,
// on the main window's digital bar, seen or not. The alarm window gets its
// title and text now.
void Tegenskabsform::alarmKnapClick()
{
    m_alarmTitel = alarmEdit->text().isEmpty() ? QStringLiteral("Alarm information") : alarmEdit->text();
    m_alarmTekst = alarmMemo->document()->isEmpty() ? QStringLiteral("Ingen information!")
                                                     : alarmMemo->toPlainText();
    m_alarmFont = alarmMemo->font();
    m_alarmFarve = alarmMemo->palette().color(QPalette::Text);
    visNedtaellingsTekst();

    // A count above its field's range (one that no number holds included)
    // is refused, never read as another.
    const struct
    {
        QLineEdit *edit;
        TUpDown *upDown;
        const char *navn;
    } tider[] = {{alarmEdit1, alarmUpDown1, "Timer"}, {alarmEdit2, alarmUpDown2, "Minutter"},
                 {alarmEdit3, alarmUpDown3, "Sekunder"}};
    for (const auto &t : tider) {
        const QString tekst = t.edit->text().trimmed();
        bool ok = false;
        const qlonglong v = tekst.toLongLong(&ok);
        if (!tekst.isEmpty() && (!ok || v > t.upDown->Max())) {
            ShowMessage(QStringLiteral("%1 er forkert.\rVærdien skal være mellem %2 og %3 begge medregnet.")
                            .arg(QString::fromLatin1(t.navn))
                            .arg(t.upDown->Min())
                            .arg(t.upDown->Max()));
            return;
        }
    }
    const int timer = alarmUpDown1->Position();
    const int minutter = alarmUpDown2->Position();
    const int sekunder = alarmUpDown3->Position();
    if (timer == 0 && minutter == 0 && sekunder == 0) {
        ShowMessage(QStringLiteral("Der mangler et tidsinterval til alarmen skal udløses."));
        return;
    }
    TStopUr *bar = mainform->StopUr;
    if (!stopUrCheck->isChecked()) {
        bar->SetUrType(utAlarm);
        bar->SetTimer(quint16(timer));
        bar->SetMinutter(quint16(minutter));
        bar->SetSekunder(quint16(sekunder));
    } else {
        bar->SetUrType(utStop);
        mainform->suTimer = timer;
        mainform->suMinutter = minutter;
        mainform->suSekunder = sekunder;
    }
    mainform->alarmOn = true;
    bar->Start();
    mainform->opdaterHandlinger();
}

void Tegenskabsform::visNedtaellingsTekst()
{
    if (m_alarmTitel.isEmpty())
        return;
    alarmform->setWindowTitle(m_alarmTitel);
    alarmform->visTekst(m_alarmTekst, m_alarmFont, m_alarmFarve);
}

// A plain stopwatch, shown at once. A countdown or stopwatch alarm that ran
// is replaced and can no longer end, so none counts as running any more.
void Tegenskabsform::suStartKnapClick()
{
    TStopUr *bar = mainform->StopUr;
    bar->SetUrType(utStop);
    mainform->suTimer = -1;
    mainform->suMinutter = -1;
    mainform->suSekunder = -1;
    mainform->alarmOn = false;
    mainform->setUrtype(true);
    bar->Start();
    mainform->opdaterHandlinger();
}

// The bar stands still in its mode, at its last value.
void Tegenskabsform::suStopKnapClick()
{
    mainform->StopUr->Stop();
}

void Tegenskabsform::setAlarmMemoFont(const QString &name, int size)
{
    setEditorFont(alarmMemo, name, size);
}

void Tegenskabsform::sbNaCNClick()
{
    setAlarmMemoFont(QStringLiteral("Courier New"), alarmMemo->font().pointSize());
}

void Tegenskabsform::sbNaLCClick()
{
    setAlarmMemoFont(QStringLiteral("Lucida Calligraphy"), alarmMemo->font().pointSize());
}

void Tegenskabsform::sbNaAClick()
{
    setAlarmMemoFont(QStringLiteral("Arial"), alarmMemo->font().pointSize());
}

void Tegenskabsform::sbNa10Click()
{
    setAlarmMemoFont(alarmMemo->font().family(), 10);
}

void Tegenskabsform::sbNa11Click()
{
    setAlarmMemoFont(alarmMemo->font().family(), 11);
}

void Tegenskabsform::sbNa12Click()
{
    setAlarmMemoFont(alarmMemo->font().family(), 12);
}

void Tegenskabsform::sbNa14Click()
{
    setAlarmMemoFont(alarmMemo->font().family(), 14);
}

// --- Clock design page ("Ur") ---

bool Tegenskabsform::hentUrDesign(const QString &filnavn)
{
    return urSide->hentUrDesign(filnavn);
}

bool Tegenskabsform::gemUrDesign(const QString &filnavn)
{
    return urSide->gemUrDesign(filnavn);
}

QStringList Tegenskabsform::urDesignLinier() const
{
    return urSide->aktueltDesign().linier();
}

void Tegenskabsform::preDef(int n)
{
    urSide->preDef(n);
}

void Tegenskabsform::setEgenskaber(const UrFarver &farver, const UrDimensioner &dimensioner)
{
    urSide->setEgenskaber(farver, dimensioner);
}

void Tegenskabsform::showColors()
{
    urSide->showColors();
}

void Tegenskabsform::showDimensioner()
{
    urSide->showDimensioner();
}

void Tegenskabsform::setNyeDimensioner()
{
    urSide->setNyeDimensioner();
}

void Tegenskabsform::farveEdit1Change()
{
    urSide->farveEditChange(0);
}

QString Tegenskabsform::GetColor(TColor farve) const
{
    return Farvetekst::GetColor(farve);
}

TColor Tegenskabsform::GetFarve(const QString &tekst) const
{
    return Farvetekst::GetFarve(tekst);
}

QString Tegenskabsform::Get16Tal(const QString &tekst) const
{
    return Farvetekst::Get16Tal(tekst);
}

TColor Tegenskabsform::farveEdit(QLineEdit *edit, TColorSelector *selector)
{
    return urSide->farveEdit(edit, selector);
}

TColor Tegenskabsform::farveBox(QLineEdit *edit, TColorSelector *selector, int index)
{
    return urSide->farveBox(edit, selector, index);
}

// --- end of the clock design page ---

void Tegenskabsform::loadUrDesigns()
{
    urSide->loadUrDesigns();
}


// --- The page "Kalender" ---

void Tegenskabsform::setMappe(bool sHint)
{
    kalenderside->setMappe(sHint);
}

void Tegenskabsform::loadRtfFiler()
{
    kalenderside->loadRtfFiler();
}

void Tegenskabsform::loadTekst()
{
    kalenderside->loadTekst();
}

QString Tegenskabsform::Mappe() const
{
    return kalenderside->Mappe;
}

QString Tegenskabsform::Filnavn() const
{
    return kalenderside->Filnavn;
}

void Tegenskabsform::egenskabsBogChange(int side)
{
    if (side == egenskabsBog->indexOf(side5))
        setMappe(true);
    else
        HintInfoShow(QString());
}
