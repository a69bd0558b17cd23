#include "main.h"

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "information.h"
#include "tekstformUnit.h"
#include "url.h"

#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/textfiles.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>

Tmainform *mainform = nullptr;

Tmainform::Tmainform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    PopupMenu = new QMenu(this);
    PopupMenu->addAction(aLuk);
    Ur->SetPopupMenu(PopupMenu);
    Ur->SetAlign(alClient);
    Ur->SetColorYdre(clSilver);
    Ur->SetColorViserS(clNavy);
    Ur->SetViserSek(3);
    Ur->SetViserMin(4);
    Ur->SetViserTime(5);

    addAction(aLuk);
    addAction(aForm);
    connect(aLuk, &QAction::triggered, this, &Tmainform::aLukExecute);
    connect(aForm, &QAction::triggered, this, &Tmainform::aFormExecute);
    // "Afspil" is enabled by the properties window while a sound is chosen
    // in its sound list.
    aPlayLydfil->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    connect(aPlayLydfil, &QAction::triggered, this, &Tmainform::aPlayLydfilExecute);

    FormCreate();
}

Tmainform::~Tmainform() = default;

void Tmainform::FormCreate()
{
    const QString user = DataFolder::safeFolderName(DataFolder::loginName());

    ProgramDir = DataFolder::programDir();
    strukturDir = ProgramDir + QStringLiteral("/Struktur");
    if (!user.isEmpty()) {
        optDir = ProgramDir + u'/' + user;
        DataFolder::ensureDir(optDir);
        brugerKalenderMappe = optDir + QStringLiteral("/Kalender");
        DataFolder::ensureDir(brugerKalenderMappe);
        alarmDir = optDir + QStringLiteral("/Alarmer");
        DataFolder::ensureDir(alarmDir);
        alarmTekster = optDir + QStringLiteral("/Alarmtekster");
        DataFolder::ensureDir(alarmTekster);
        optDir = optDir + QStringLiteral("/Egenskaber");
        DataFolder::ensureDir(optDir);
    } else {
        optDir = ProgramDir + QStringLiteral("/Egenskaber");
        DataFolder::ensureDir(optDir);
        alarmDir = ProgramDir + QStringLiteral("/Alarmer");
        DataFolder::ensureDir(alarmDir);
        alarmTekster = ProgramDir + QStringLiteral("/Alarmtekster");
        DataFolder::ensureDir(alarmTekster);
        brugerKalenderMappe = ProgramDir + QStringLiteral("/Kalender");
        DataFolder::ensureDir(brugerKalenderMappe);
    }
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
    oldHeight = height();
}

void Tmainform::SetDefaultColors()
{
    Ur->SetColorBaggrund(clBtnFace);
    Ur->SetColorYdre(0xC0C0C0);
    Ur->SetColorIndre(0xFFFFFF);
    Ur->SetColorSkive(0xFFFFFF);
    Ur->SetColorTegn(0x000000);
    Ur->SetColorViserT(0x808080);
    Ur->SetColorViserM(0x808080);
    Ur->SetColorViserS(0xA4A0A0);
}

void Tmainform::SetDefaultDimensioner()
{
    Ur->SetMellemrum(10);
    Ur->SetUrAfstand(1);
    Ur->SetTegnBredde(16);
    Ur->SetTegnTykkelse(2);
    Ur->SetViserTime(6);
    Ur->SetViserMin(4);
    Ur->SetViserSek(3);
}

void Tmainform::SetTransparent(bool gennemsigtig)
{
    m_gennemsigtig = gennemsigtig;
    const bool wasVisible = isVisible();
    const QRect frame = geometry();
    Qt::WindowFlags flags = windowFlags() & ~Qt::FramelessWindowHint;
    if (gennemsigtig)
        flags |= Qt::FramelessWindowHint;
    if (flags != windowFlags()) {
        setWindowFlags(flags);
        setGeometry(frame);
        if (wasVisible)
            show();
    }
    aForm->setText(gennemsigtig ? QStringLiteral("Vis formboks") : QStringLiteral("Skjul formboks"));
    if (!Ur->isHidden()) {
        if (rundtUr)
            resize(width(), width());
    } else {
        resize(width(), 49);
    }
}

void Tmainform::hentAlarmer()
{
    // Today's alarms are not kept yet.
}

std::optional<TAlarmStier> Tmainform::alarmStier(const QString &navn) const
{
    if (navn.isEmpty() || navn == QStringLiteral(".") || navn == QStringLiteral("..") || navn.contains(u'/')
        || navn.contains(u'\\') || navn.contains(QChar(0)))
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
}

void Tmainform::FormShow()
{
    opstart = false;
    if (QFileInfo::exists(filnavnLook))
        egenskabsform->hentUrDesign(filnavnLook);
    else if (QFileInfo::exists(filnavnOpt))
        egenskabsform->hentUrDesign(filnavnOpt);
    else
        egenskabsform->preDef(0);
    hentAlarmer();
    if (egenskabsform->opstartCheck->isChecked()) {
        egenskabsform->setMappe(false);
        tekstform->show();
    }
}

// Saves the clock and the windows' settings. A save that fails is reported
// and keeps the window open, so that the user can try again; a second
// failing close ends the program all the same.
bool Tmainform::FormClose()
{
    egenskabsform->gemUrDesign(filnavnOpt);

    QString error;
    const bool saved = egenskabsform->optGem(&error) && infoform->gemOpt(&error) && urlform->gemOpt(&error)
                       && tekstform->gemOpt(&error) && alarmform->gemOpt(&error);
    if (saved || m_closeFailedOnce) {
        if (!saved)
            ShowMessage(error);
        return true;
    }
    m_closeFailedOnce = true;
    ShowMessage(error);
    return false;
}

void Tmainform::closeEvent(QCloseEvent *event)
{
    if (!FormClose()) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void Tmainform::aLukExecute()
{
    Ur->Stop();
    close();
}

void Tmainform::aFormExecute()
{
    SetTransparent(!m_gennemsigtig);
}

// A test play of the countdown sound, in the background: heard once.
void Tmainform::aPlayLydfilExecute()
{
    egenskabsform->playAlarm(egenskabsform->alarmIndex, egenskabsform->alarmAntal, true);
}
