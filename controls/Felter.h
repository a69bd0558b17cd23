#pragma once

#include "CompoTekst.h"
#include "platform/canvas.h"
#include "platform/controls.h"

#include <QDateTime>
#include <QPointer>

class TTimer;

// A plain field that may hold child controls: 64 x 64, window colour.
class TGrundFelt : public TCustomControl
{
    Q_OBJECT

public:
    explicit TGrundFelt(QWidget *parent = nullptr);
};

// A field with a frame. It owns the frame description GrundRamme and a
// background picture GrundBitmap, draws the frame over its whole area,
// works out the content rectangle inside the frame and its margins, and
// places aligned child controls in that rectangle.
class TRammeFelt : public TGrundFelt
{
    Q_OBJECT
    Q_PROPERTY(qint16 CursorOver READ CursorOver WRITE SetCursorOver)

public:
    explicit TRammeFelt(QWidget *parent = nullptr);
    ~TRammeFelt() override;

    // The owned frame description; its values are set one by one, or copied
    // whole from another description.
    TXCompoRamme *GrundRamme() const { return FGrundRamme; }
    void SetGrundRamme(const TXRamme &value);
    // Stretched inside the frame's rings from the next painting on; setting
    // it does not repaint.
    const TBitmap &GrundBitmap() const { return FGrundBitmap; }
    void SetGrundBitmap(const TBitmap &value);
    // Stored only.
    qint16 CursorOver() const { return FCursorOver; }
    void SetCursorOver(qint16 value) { FCursorOver = value; }

    // The area for aligned child controls: the content rectangle of the
    // last painting, or worked out now (NytClientRekt), or the area inside
    // the rings. R is changed in place.
    virtual void AdjustClientRect(TRect &R);

Q_SIGNALS:
    // After each painting of the whole field.
    void OnPaint(QObject *Sender);

protected:
    void Paint() override;
    void resizeEvent(QResizeEvent *event) override;

    // The painting before any content: the background colour, the
    // rectangles and the frame with its picture.
    void PaintRamme();
    void BeregnFelt();
    void BeregnRekter();
    void MakeRammeFelt();
    // Places the aligned child controls in the area AdjustClientRect gives.
    void AlignControls();
    void RammeForandret(QObject *Sender);

    // The whole field (0, 0, Width - 1, Height - 1): the frame is drawn in it.
    TRect GrundRekt;
    // Inside the frame and its margins: (Cx1, Cy1, Cx2, Cy2).
    TRect CompoRekt;
    // Inside the rings only: (b, b, Width - b, Height - b).
    TRect IndreRekt;
    int CBredde = 0;
    int CHojde = 0;
    int Cx1 = 0;
    int Cy1 = 0;
    int Cx2 = 0;
    int Cy2 = 0;
    TRect InRekt;
    // The content rectangle of the last painting is the area for children.
    bool CompoBeregnet = false;
    bool GrundMade = false;

private:
    TXCompoRamme *FGrundRamme;
    TBitmap FGrundBitmap;
    qint16 FCursorOver = 0;
};

// A framed field with a font and an optional link to a text layout
// component, whose changes repaint the field. 128 x 24 with a sunk frame.
class TPreTekstFelt : public TRammeFelt
{
    Q_OBJECT

public:
    explicit TPreTekstFelt(QWidget *parent = nullptr);
    ~TPreTekstFelt() override;

    // The linked text layout component, not owned. Linking takes over its
    // change report; a component that is destroyed or replaced is unhooked.
    TCompoTekst *CompoTekst() const { return FCompoTekst; }
    void SetCompoTekst(TCompoTekst *value);

protected:
    void CTForandret(QObject *Sender);

private:
    QPointer<TCompoTekst> FCompoTekst;
};

// The digital bar's mode: time of day, stopwatch, countdown.
enum TUrType : quint8 { utNormal, utStop, utAlarm };
// Kept and repainted on change; the text always separates its fields by ":".
enum TMellemrum : quint8 { mrSemikolon, mrAfstand, mrStreg, mrDiv };

// The digital bar: one line of digits in a framed field. As a clock it
// shows hours and minutes and redraws when the minute changes; as a
// stopwatch it counts up one second a tick and reports each value through
// OnTid; as a countdown it counts down from Timer:Minutter:Sekunder on a
// count that runs on during suspend and ignores changes of the computer's
// clock, stops at 00:00:00 and reports the end through OnAlarm. Its own
// one-second timer runs between Start and Stop. A repaint reports nothing.
class TStopUr : public TPreTekstFelt
{
    Q_OBJECT
    Q_PROPERTY(quint32 FeltFarve READ FeltFarve WRITE SetFeltFarve)
    Q_PROPERTY(quint16 Timer READ Timer WRITE SetTimer)
    Q_PROPERTY(quint16 Minutter READ Minutter WRITE SetMinutter)
    Q_PROPERTY(quint16 Sekunder READ Sekunder WRITE SetSekunder)
    Q_PROPERTY(TUrType UrType READ UrType WRITE SetUrType)
    Q_PROPERTY(TMellemrum MelTegn READ MelTegn WRITE SetMelTegn)

public:
    explicit TStopUr(QWidget *parent = nullptr);
    ~TStopUr() override;

    // Stretched into the content rectangle behind the text.
    const TBitmap &FeltBitmap() const { return FFeltBitmap; }
    void SetFeltBitmap(const TBitmap &value);
    // Fills the content rectangle behind the text when there is no picture.
    TColor FeltFarve() const { return FFeltFarve; }
    void SetFeltFarve(TColor value);
    // The value shown; the setters store only.
    quint16 Timer() const { return FTimer; }
    void SetTimer(quint16 value) { FTimer = value; }
    quint16 Minutter() const { return FMinutter; }
    void SetMinutter(quint16 value) { FMinutter = value; }
    quint16 Sekunder() const { return FSekunder; }
    void SetSekunder(quint16 value) { FSekunder = value; }
    // A new mode starts the clock (utNormal) or stops the bar; no repaint.
    TUrType UrType() const { return FUrType; }
    void SetUrType(TUrType value);
    TMellemrum MelTegn() const { return FMelTegn; }
    void SetMelTegn(TMellemrum value);

    // The text last composed ("09:05", "00:04:59").
    QString TidS() const { return FTidS; }
    // Whether the bar's timer runs.
    bool Running() const;

    // Starts the bar in its mode: the clock draws the time at once, the
    // stopwatch starts from 00:00:00, the countdown from the value set.
    void Start();
    // Stops the timer; the text stays as last drawn.
    void Stop();
    // Lets a stopped timer run on where it was: a countdown keeps its start,
    // so the time it stood still counts; a stopwatch keeps its value.
    void Fortsaet();
    // Puts the value to 00:00:00 and shows it, with the mode's report.
    void NulStil();

public Q_SLOTS:
    // The timer's tick.
    void OnTim();

Q_SIGNALS:
    // In stopwatch mode, with each value shown.
    void OnTid(quint16 T, quint16 M, quint16 S);
    // Once, when a countdown has reached 00:00:00, after the bar stopped.
    void OnAlarm();

protected:
    void Paint() override;

private:
    // Composes the text from the value and draws it with its background.
    void SkrivTid();
    // SkrivTid, then the mode's report.
    void Display();

    quint16 FSekunder = 0;
    quint16 FTimer = 0;
    quint16 FMinutter = 0;
    TBitmap FFeltBitmap;
    TColor FFeltFarve = clBlack;
    TUrType FUrType = utNormal;
    TMellemrum FMelTegn = mrSemikolon;
    TTimer *Tim;
    // The local time read at the last clock tick.
    QDateTime SysTim;
    QString FTidS;
    // The boot count at the last Start, in milliseconds.
    qint64 StartTid = 0;
    // The countdown: seconds left at the last tick; its length plus one.
    double Nutid = 0;
    double Tid = 0;
};
