#pragma once

#include "ui_main.h"

#include "alarmtider.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

class QMenu;
class QSystemTrayIcon;
class TTimer;

// The two files of one alarm.
struct TAlarmStier
{
    QString tekstfilnavn;
    QString filnavn;
};

// The main window: the analog clock, the folder and file names every other
// window builds its paths from, and the program's start and end.
class Tmainform : public QWidget, public Ui::Tmainform
{
    Q_OBJECT

public:
    explicit Tmainform(QWidget *parent = nullptr);
    ~Tmainform() override;

    // Folders and files, fixed when the window is made. Folders that end in
    // "/" are meant to have a file name appended.
    QString ProgramDir;
    QString strukturDir;
    QString optDir;
    QString brugerKalenderMappe;
    QString alarmDir;
    QString alarmTekster;
    QString GemHentDir;
    QString filnavnOpt;
    QString filnavnLook;
    QString filnavnDesign;
    QString LydDir;

    // The window stays square while the analog clock shows.
    bool rundtUr = false;
    // Client height of the analog clock, restored when it comes back.
    int oldHeight = 0;

    // A countdown, or a stopwatch with an alarm time, runs on the digital
    // bar: switching between clock and bar neither starts nor stops it.
    bool alarmOn = false;
    // The stopwatch time at which the stopwatch alarm goes off; -1 each
    // for a stopwatch without alarm.
    int suTimer = -1;
    int suMinutter = -1;
    int suSekunder = -1;

    QMenu *PopupMenu;
    // The predefined designs, in the popup menu.
    QMenu *mUrDesigns;
    // The actions' pictures, 16 x 16, by the actions' image index.
    QList<QIcon> ImageList;
    // The taskbar's buttons: the tray icon's menu; none where the desktop
    // has no tray.
    QSystemTrayIcon *opgaveBar = nullptr;

    void SetDefaultColors();
    void SetDefaultDimensioner();
    // True: frameless and see-through; False: framed and opaque.
    void SetTransparent(bool gennemsigtig);
    bool Gennemsigtig() const { return m_gennemsigtig; }
    // True: the digital bar, at 49 pixels; False: the analog clock at the
    // height it had. Neither starts nor stops the bar while alarmOn.
    void setUrtype(bool visStopUr);
    // "Rundt ur": the client as high as it is wide, and no larger than the
    // window's screen holds; a square made smaller is moved onto it.
    void goerKvadratisk();
    // The least client the analog clock is drawn in, round or oval: its
    // rings and ticks as the design page sets them (frame width, clock gap,
    // tick length) on either side of a dial of mindsteSkive pixels'
    // radius, across its narrower side.
    QSize mindsteUr() const;
    static constexpr int mindsteSkive = 8;
    // The window's least size: the analog clock's while it shows, none for
    // the digital bar. Called whenever the clock or its dimensions change.
    void opdaterMindste();

    // The digital bar's stopwatch value: the stopwatch alarm when it is due.
    void StopUrTid(quint16 T, quint16 M, quint16 S);
    // The end of a countdown or stopwatch alarm: the alarm window with the
    // countdown page's title and text, the countdown sound played through,
    // the bar back to the time of day. While an alarm of the table fires,
    // the end waits until it is done.
    void StopUrAlarm();

    // Enabled and ticked states of the actions after a change of state.
    void opdaterHandlinger();

    // Today's alarms still to come, and those whose moment went by unfired
    // (during a sound, or jumped over), positions 0 to index (-1: none) in
    // the order their files were listed. Positions above index are left
    // over.
    QList<TAlarmRecord> alarm;
    int index = -1;
    // Ticks just after each second of the clock while the table holds an
    // alarm.
    TTimer *alarmTimer;
    // Ticks just after each second of the clock while the alarm timer does
    // not, to build a new day's table.
    TTimer *dagTimer;
    // The "Alarmer" submenu of the popup menu.
    QMenu *mAlarmer;

    // Builds the alarm table from the alarm folder: the alarms due after
    // the last minute looked at, up to the end of today, for a moment they
    // have not fired for (the present minute is looked at again, and a
    // moment that went by while the clock waited for a sound or jumped is
    // taken too, on a new day one since the last table's end). Sets the
    // timers and the count in the menu. Asked for while an alarm fires, it
    // waits until that alarm is done.
    void hentAlarmer();
    // The alarm timer's tick: on a new day (midnight, or the clock set to
    // another day), first the day's table as hentAlarmer builds it; then
    // fires the alarm of the table that came due first since the last
    // minute looked at, late if need be, once for the latest of its
    // moments that went by. A tick that comes while an alarm fires (one of
    // the table, or the end of a countdown) does nothing.
    void alarmTimerTimer();
    // The day timer's tick: on a new day, the day's table, and at once the
    // alarm timer's tick when it holds an alarm. Nothing while an alarm
    // fires.
    void dagTimerTimer();

    // The files of the alarm whose files are called navn: the text file in
    // alarmTekster, the alarm file in alarmDir. Nothing when navn is not a
    // plain file name, so that no path leaves the alarm folders. Every
    // path to an alarm's files is made here.
    std::optional<TAlarmStier> alarmStier(const QString &navn) const;

    // Reads one alarm file. False, with the record untouched, when the file
    // is no alarm file: missing, fewer than 11 lines, or one of lines 1 to 8
    // not a whole number. The record's two paths are made from the file's
    // name and the alarm folders; the paths written in the file are not used.
    bool loadAlarm(const QString &aFilename, TAlarmRecord &record) const;

    // Opens the help book at the first topic of this name.
    void info(const QString &S);

    // The files a close writes, in the order it writes them: the clock's
    // design and the windows' settings and places, each path with its
    // lines as the program holds them now.
    QList<std::pair<QString, QStringList>> lukkeFiler() const;
    // Writes those files, each tried even when another fails. The paths of
    // those that failed.
    QStringList gemLukkeFiler();
    // The window's close went through: its files are written (or the user
    // was told they could not be) and the program ends.
    bool lukket() const { return m_lukket; }
    // The first showing has put the start-up design in place: until then
    // the clock's design in memory is not the user's.
    bool designHentet() const { return m_designHentet; }

Q_SIGNALS:
    // A help topic was asked for.
    void OnInfo(const QString &S);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lavAlarmMenu();
    void visEgenskabsside(int side);
    void aOpdaterAlarmerExecute();
    void playAlarm(int aIndex);
    void efterFyring();
    void udskrivAlarmer();
    void visAntalAlarmer();
    void saetTimere();

    void FormCreate();
    void FormShow();
    bool FormClose();
    void lavHandlinger();
    void lavPopupMenu();
    void lavOpgaveBar();
    void aLukExecute();
    void aFormExecute();
    void aUrExecute();
    void aEgenskaberExecute();
    void aRundtUrExecute();
    void aStandardFarverExecute();
    void aStandardDimExecute();
    void aDigitalurExecute();
    void aPlayLydfilExecute();
    void aInformationExecute();
    void mUrClick(int k);
    // See-through: the window shows only where the visible clock is not
    // painted in the button face.
    void opdaterMaske();
    void bedOmMaske();

    bool opstart = false;
    bool m_designHentet = false;
    bool m_gennemsigtig = false;
    bool m_maskeBedt = false;
    // A save failed at the last attempt to close: the next close ends the
    // program whatever happens.
    bool m_closeFailedOnce = false;
    bool m_lukket = false;

    // An alarm is firing (one of the table, or the end of a countdown or
    // stopwatch alarm); a rebuild of the table and the end of a countdown
    // that came meanwhile, done when it has fired.
    bool m_fyrer = false;
    bool m_hentIgen = false;
    bool m_stopUrAlarmVenter = false;
    // When the table's alarms are due: what has been looked at and what
    // has fired, kept for this run of the clock.
    TAlarmVagt m_vagt;
    // The minute a rebuild was asked in while an alarm fired.
    std::optional<qint64> m_hentBedt;
};

extern Tmainform *mainform;
