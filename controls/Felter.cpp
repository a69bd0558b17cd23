#include "Felter.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/timers.h"

#include <algorithm>
#include <cmath>

namespace {

// Margins added up in 64 bits and kept within the range of a picture.
int bounded(qint64 v)
{
    constexpr qint64 limit = qint64(1) << 29;
    return int(std::clamp(v, -limit, limit));
}

} // namespace

// ---------------------------------------------------------------- TGrundFelt

TGrundFelt::TGrundFelt(QWidget *parent) : TCustomControl(parent)
{
    SetColor(clWindow);
    resize(64, 64);
}

// ---------------------------------------------------------------- TRammeFelt

TRammeFelt::TRammeFelt(QWidget *parent) : TGrundFelt(parent), FGrundRamme(new TXCompoRamme(this))
{
    connect(FGrundRamme, &TXRamme::OnChange, this, &TRammeFelt::RammeForandret);
    FGrundRamme->SetBredde(1);
    FGrundRamme->SetArt(rtUd);
}

TRammeFelt::~TRammeFelt() = default;

void TRammeFelt::SetGrundRamme(const TXRamme &value)
{
    FGrundRamme->Assign(value);
}

void TRammeFelt::SetGrundBitmap(const TBitmap &value)
{
    FGrundBitmap.Assign(value);
}

void TRammeFelt::BeregnFelt()
{
    const TXCompoRamme &r = *FGrundRamme;
    const qint64 b = r.Bredde();
    Cx1 = bounded(b + r.AfstandLodret() + r.EkstraVenstre());
    Cy1 = bounded(b + r.AfstandVandret() + r.EkstraOppe());
    Cx2 = bounded(Width() - (b + r.AfstandLodret() + r.EkstraHojre()) - 1);
    Cy2 = bounded(Height() - (b + r.AfstandVandret() + r.EkstraNede()) - 1);
    CBredde = bounded(qint64(Cx2) - Cx1);
    CHojde = bounded(qint64(Cy2) - Cy1);
    CompoRekt = Rect(Cx1, Cy1, Cx2, Cy2);
}

void TRammeFelt::BeregnRekter()
{
    BeregnFelt();
    const qint64 b = FGrundRamme->Bredde();
    IndreRekt = Rect(bounded(b), bounded(b), bounded(Width() - b), bounded(Height() - b));
    GrundRekt = Rect(0, 0, Width() - 1, Height() - 1);
    InRekt = GrundRekt;
    CompoBeregnet = !FGrundRamme->TilpasAlign();
    GrundMade = true;
}

void TRammeFelt::MakeRammeFelt()
{
    FGrundRamme->MakeRamme(Canvas(), GrundRekt);
    if (!FGrundBitmap.Empty())
        Canvas().StretchDraw(IndreRekt, FGrundBitmap);
}

void TRammeFelt::PaintRamme()
{
    TGrundFelt::Paint();
    BeregnRekter();
    MakeRammeFelt();
}

void TRammeFelt::Paint()
{
    PaintRamme();
    Q_EMIT OnPaint(this);
}

void TRammeFelt::AdjustClientRect(TRect &R)
{
    if (CompoBeregnet) {
        R = CompoRekt;
    } else if (FGrundRamme->NytClientRekt()) {
        BeregnFelt();
        R = CompoRekt;
    } else {
        const int b = FGrundRamme->Bredde();
        R = Rect(bounded(qint64(R.Left) + b), bounded(qint64(R.Top) + b), bounded(qint64(R.Right) - b),
                 bounded(qint64(R.Bottom) - b));
    }
}

// Aligned children take their parent's contents rectangle, so the area for
// children becomes the field's contents margins.
void TRammeFelt::AlignControls()
{
    TRect r = ClientRect();
    AdjustClientRect(r);
    const int w = Width(), h = Height();
    const int left = std::clamp(r.Left, 0, w), top = std::clamp(r.Top, 0, h);
    const int right = std::clamp(w - r.Right, 0, w - left), bottom = std::clamp(h - r.Bottom, 0, h - top);
    setContentsMargins(left, top, right, bottom);
}

void TRammeFelt::resizeEvent(QResizeEvent *event)
{
    TGrundFelt::resizeEvent(event);
    // The content rectangle of the last painting belongs to the old size.
    if (CompoBeregnet)
        BeregnFelt();
    AlignControls();
}

void TRammeFelt::RammeForandret(QObject *)
{
    AlignControls();
    CompoBeregnet = false;
    Invalidate();
}

// ---------------------------------------------------------------- TPreTekstFelt

TPreTekstFelt::TPreTekstFelt(QWidget *parent) : TRammeFelt(parent)
{
    resize(128, 24);
    GrundRamme()->SetArt(rtInd);
}

TPreTekstFelt::~TPreTekstFelt()
{
    // A component that the field itself owns goes away after this part of
    // the field: it must find nobody listening.
    if (FCompoTekst)
        disconnect(FCompoTekst, nullptr, this, nullptr);
}

void TPreTekstFelt::SetCompoTekst(TCompoTekst *value)
{
    if (FCompoTekst && FCompoTekst != value)
        disconnect(FCompoTekst, nullptr, this, nullptr);
    FCompoTekst = value;
    if (value) {
        // The field takes the component's change report over from whoever
        // had it.
        disconnect(value, &TCompoTekst::OnChange, nullptr, nullptr);
        connect(value, &TCompoTekst::OnChange, this, &TPreTekstFelt::CTForandret);
        disconnect(value, &QObject::destroyed, this, nullptr);
        connect(value, &QObject::destroyed, this, [this] { Invalidate(); });
    }
    Invalidate();
}

void TPreTekstFelt::CTForandret(QObject *)
{
    Invalidate();
}

// ---------------------------------------------------------------- TStopUr

TStopUr::TStopUr(QWidget *parent) : TPreTekstFelt(parent), Tim(new TTimer(this, 1000, false))
{
    connect(Tim, &TTimer::timer, this, &TStopUr::OnTim);
    TFont font = Font();
    font.Color = clWhite;
    SetFont(font);
}

TStopUr::~TStopUr() = default;

void TStopUr::SetFeltBitmap(const TBitmap &value)
{
    FFeltBitmap.Assign(value);
    Invalidate();
}

void TStopUr::SetFeltFarve(TColor value)
{
    if (value == FFeltFarve)
        return;
    FFeltFarve = value;
    Invalidate();
}

void TStopUr::SetMelTegn(TMellemrum value)
{
    if (value == FMelTegn)
        return;
    FMelTegn = value;
    Invalidate();
}

void TStopUr::SetUrType(TUrType value)
{
    if (value == FUrType)
        return;
    FUrType = value;
    if (value == utNormal)
        Start();
    else
        Stop();
}

bool TStopUr::Running() const
{
    return Tim->Enabled();
}

void TStopUr::Start()
{
    switch (FUrType) {
    case utNormal:
        FMinutter = 61; // no clock shows it, so the tick draws
        OnTim();
        break;
    case utStop:
        FTimer = FMinutter = FSekunder = 0;
        Display();
        break;
    case utAlarm:
        Tid = double(FTimer) * 3600 + double(FMinutter) * 60 + FSekunder + 1;
        break;
    }
    StartTid = Clock::sinceBootMs();
    // The time of day keeps to the wall clock's seconds; the stopwatch and
    // the countdown count theirs from the start.
    Tim->SetPaaSekundet(FUrType == utNormal);
    Tim->SetEnabled(true);
}

void TStopUr::Stop()
{
    Tim->SetEnabled(false);
}

void TStopUr::Fortsaet()
{
    Tim->SetEnabled(true);
}

void TStopUr::NulStil()
{
    FTimer = FMinutter = FSekunder = 0;
    Display();
}

void TStopUr::OnTim()
{
    switch (FUrType) {
    case utNormal: {
        SysTim = Clock::now();
        const QTime t = SysTim.time();
        if (t.minute() != FMinutter) {
            FTimer = quint16(t.hour());
            FMinutter = quint16(t.minute());
            Display();
        }
        break;
    }
    case utStop:
        // A tick is a second, late or not.
        if (++FSekunder >= 60) {
            FSekunder = 0;
            if (++FMinutter >= 60) {
                FMinutter = 0;
                ++FTimer;
            }
        }
        Display();
        break;
    case utAlarm: {
        // The whole time since Start on the boot count, so that a late tick
        // skips the seconds in between and a change of the clock changes
        // nothing. Elapsed time is rounded to the nearest second: a tick a
        // little early or exactly on the second counts that second once, so
        // the k-th tick shows the length less k seconds and the last one
        // ends the countdown on time. Tid holds one second more than the
        // length.
        const double elapsed = double(Clock::sinceBootMs() - StartTid) / 1000.0;
        Nutid = Tid - elapsed;
        const double n = Tid - 1 - std::round(elapsed);
        if (n <= 0) {
            FTimer = FMinutter = FSekunder = 0;
        } else {
            const qint64 s = qint64(std::min(n, 65535.0 * 3600 + 3599));
            FTimer = quint16(s / 3600);
            FMinutter = quint16(s % 3600 / 60);
            FSekunder = quint16(s % 60);
        }
        Display();
        break;
    }
    }
}

void TStopUr::SkrivTid()
{
    FTidS = twoDigits(FTimer) + QLatin1Char(':') + twoDigits(FMinutter);
    if (FUrType != utNormal)
        FTidS += QLatin1Char(':') + twoDigits(FSekunder);

    TCanvas &c = Canvas();
    if (FFeltBitmap.Empty()) {
        c.Brush.Color = FFeltFarve;
        c.Brush.Style = bsSolid;
        c.FillRect(CompoRekt);
    } else {
        c.StretchDraw(CompoRekt, FFeltBitmap);
    }
    if (TCompoTekst *ct = CompoTekst()) {
        ct->SkrivTekst(c, CompoRekt, Font(), FTidS, 0);
    } else {
        c.Font = Font();
        c.Brush.Style = bsSolid;
        c.TextOut(CompoRekt.Left + 12, CompoRekt.Top, FTidS);
    }
}

void TStopUr::Display()
{
    SkrivTid();
    switch (FUrType) {
    case utStop:
        Q_EMIT OnTid(FTimer, FMinutter, FSekunder);
        break;
    case utAlarm:
        if (FTimer == 0 && FMinutter == 0 && FSekunder == 0) {
            Stop();
            Q_EMIT OnAlarm();
        }
        break;
    case utNormal:
        break;
    }
}

void TStopUr::Paint()
{
    PaintRamme();
    SkrivTid();
    Q_EMIT OnPaint(this);
}
