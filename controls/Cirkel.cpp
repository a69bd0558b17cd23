/*
 * Draws a round frame, a clock face with minute marks, and an analogue clock whose hands follow
 * the clock. TCirkelVinkel turns a step count into a point on a circle: with CirkelGrader steps to
 * a full turn, step 0 lies right of the centre and the steps run counter-clockwise. TCirkelRamme
 * paints the background and two nested circles. TUrSkive paints its marks on top with the shared
 * angle object set to 60 steps. TUr redraws its hands on every timer tick with that object set to
 * 120 steps, erasing each hand by redrawing it in the face colour at its last position.
 */
#include "Cirkel.h"

#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/timers.h"

#include <cmath>
#include <numbers>

// ---------------------------------------------------------------- TCirkelVinkel

TCirkelVinkel::TCirkelVinkel(QObject *owner) : QObject(owner) {}

// The angle in radians is 2π·Vinkel/CirkelGrader; with 120 steps, Vinkel 30 gives π/2, straight
// up. A CirkelGrader of 0 returns the centre itself and avoids a division by zero.
int TCirkelVinkel::GetCirkelX() const
{
    if (FCirkelGrader == 0)
        return FCentrumX;
    const long double a = (2 * FVinkel) * std::numbers::pi_v<long double> / FCirkelGrader;
    return FCentrumX + roundEven(FRadius * std::cos(a));
}

// The sine is subtracted because screen y grows downwards, so positive angles point up from the
// centre.
int TCirkelVinkel::GetCirkelY() const
{
    if (FCirkelGrader == 0)
        return FCentrumY;
    const long double a = (2 * FVinkel) * std::numbers::pi_v<long double> / FCirkelGrader;
    return FCentrumY - roundEven(FRadius * std::sin(a));
}

// ---------------------------------------------------------------- TCirkelRamme

TCirkelRamme::TCirkelRamme(QWidget *parent) : TCustomControl(parent)
{
    resize(80, 80);
}

void TCirkelRamme::SetAfstand(int value)
{
    if (value != FAfstand) {
        FAfstand = value;
        Invalidate();
    }
}

void TCirkelRamme::SetMellemrum(int value)
{
    if (value != FMellemrum) {
        FMellemrum = value;
        Invalidate();
    }
}

void TCirkelRamme::SetColorYdre(TColor value)
{
    if (value != FColorYdre) {
        FColorYdre = value;
        Invalidate();
    }
}

void TCirkelRamme::SetColorIndre(TColor value)
{
    if (value != FColorIndre) {
        FColorIndre = value;
        Invalidate();
    }
}

void TCirkelRamme::SetBitmap(const TBitmap &value)
{
    FBitmap.Assign(value);
}

void TCirkelRamme::SetBitmapRamme(const TBitmap &value)
{
    FBitmapRamme.Assign(value);
    Invalidate();
}

void TCirkelRamme::SetGennemsigtig(bool value)
{
    if (value != FGennemsigtig) {
        FGennemsigtig = value;
        Invalidate();
    }
}

// Repaints only while there is no background bitmap; the new colour is stored either way.
void TCirkelRamme::SetColorBaggrund(TColor value)
{
    FColorBaggrund = value;
    if (FBitmap.Empty())
        Invalidate();
}

// With UpdateUrS set, the background step is skipped and only the circles are redrawn. Example: an
// 80 by 80 control with Afstand 4 and Mellemrum 6 gets an outer circle in (4,4,76,76) and an inner
// one in (10,10,70,70); with Mellemrum 0 no circle is drawn at all.
void TCirkelRamme::Paint()
{
    TCanvas &c = Canvas();
    int L = FAfstand, T = FAfstand;
    int R = Width() - FAfstand, B = Height() - FAfstand;

    if (!UpdateUrS) {
        if (!FBitmap.Empty())
            c.StretchDraw(ClientRect(), FBitmap);
        if (!FBitmapRamme.Empty()) {
            // The frame bitmap is drawn transparent so the background bitmap shows through it.
            FBitmapRamme.Transparent = true;
            c.StretchDraw(ClientRect(), FBitmapRamme);
        }
        if (FBitmap.Empty() && FBitmapRamme.Empty()) {
            c.Brush.Color = FColorBaggrund;
            c.Brush.Style = bsSolid;
            c.FillRect(ClientRect());
        }
    }

    if (FMellemrum > 0) {
        c.Brush.Style = bsSolid;
        // When transparent, the outer ring is left unfilled, so the background shows between the
        // edge and the inner circle.
        if (!FGennemsigtig) {
            c.Pen.Color = FColorYdre;
            c.Brush.Color = FColorYdre;
            c.Ellipse(L, T, R, B);
        }
        L += FMellemrum;
        T += FMellemrum;
        R -= FMellemrum;
        B -= FMellemrum;
        c.Pen.Color = clBlack;
        c.Brush.Color = FColorIndre;
        c.Ellipse(L, T, R, B);
    }
}

// ---------------------------------------------------------------- TUrSkive

TUrSkive::TUrSkive(QWidget *parent) : TCirkelRamme(parent), CirkelV(new TCirkelVinkel(this)) {}

void TUrSkive::SetUrAfstand(int value)
{
    if (value != FUrAfstand) {
        FUrAfstand = value;
        Invalidate();
    }
}

void TUrSkive::SetTegnBredde(int value)
{
    if (value != FTegnBredde) {
        FTegnBredde = value;
        Invalidate();
    }
}

void TUrSkive::SetTegnTykkelse(int value)
{
    if (value != FTegnTykkelse) {
        FTegnTykkelse = value;
        Invalidate();
    }
}

void TUrSkive::SetColorTegn(TColor value)
{
    if (value != FColorTegn) {
        FColorTegn = value;
        Invalidate();
    }
}

void TUrSkive::SetColorSkive(TColor value)
{
    if (value != FColorSkive) {
        FColorSkive = value;
        Invalidate();
    }
}

// Recomputed on each paint so the marks follow the control's size. Example: TegnBredde 10 gives
// UrRadius2 = UrRadius1 - 10, UrRadius3 = UrRadius1 - 6 (10/4 is 2 in integer division) and
// UrRadius4 = UrRadius1 - 2.
void TUrSkive::BeregnValues()
{
    CirkelV->SetCentrumX(Width() / 2);
    CirkelV->SetCentrumY(Height() / 2);
    CirkelV->SetCirkelGrader(60);
    // The smaller side bounds the face so it stays round in a control that is not square.
    const int M = Width() <= Height() ? Width() : Height();
    UrRadius1 = M / 2 - Afstand() - Mellemrum() - FUrAfstand;
    UrRadius2 = UrRadius1 - FTegnBredde;
    UrRadius3 = UrRadius1 - (FTegnBredde / 4) * 3;
    UrRadius4 = UrRadius1 - FTegnBredde / 4;
}

void TUrSkive::Paint()
{
    BeregnValues();
    TCirkelRamme::Paint();

    TCanvas &c = Canvas();
    const int cx = CirkelV->CentrumX(), cy = CirkelV->CentrumY(), R1 = UrRadius1;
    // The inner circle already has ColorIndre, so a separate disc is painted only for a different
    // face colour; the +1 makes it 2·R1+1 pixels across, centred on the centre pixel.
    if (FColorSkive != ColorIndre()) {
        c.Pen.Style = psClear;
        c.Brush.Color = FColorSkive;
        c.Brush.Style = bsSolid;
        c.Ellipse(cx - R1, cy - R1, cx + R1 + 1, cy + R1 + 1);
        c.Pen.Style = psSolid;
    }

    c.Pen.Color = FColorTegn;
    c.Pen.Width = FTegnTykkelse;
    // With 60 steps to the turn, m 0 lies at three o'clock; every 15th mark reaches in to
    // UrRadius2, every 5th to UrRadius3, the rest to UrRadius4.
    for (int m = 0; m <= 59; ++m) {
        CirkelV->SetRadius(UrRadius1);
        CirkelV->SetVinkel(m);
        const int x1 = CirkelV->GetCirkelX(), y1 = CirkelV->GetCirkelY();
        CirkelV->SetRadius(m % 15 == 0 ? UrRadius2 : m % 5 == 0 ? UrRadius3 : UrRadius4);
        const int x2 = CirkelV->GetCirkelX(), y2 = CirkelV->GetCirkelY();
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    }
    c.Pen.Color = clBlack;
}

void TUrSkive::UpdateUrSkive()
{
    // The flag makes TCirkelRamme::Paint leave the background alone; it is cleared again after
    // painting.
    UpdateUrS = true;
    Paint();
    UpdateUrS = false;
}

// ---------------------------------------------------------------- TUr

TUr::TUr(QWidget *parent) : TUrSkive(parent), TidInt(new TTimer(this, 1000, true))
{
    TidInt->SetPaaSekundet(true);
    // Each timer tick moves the hands through Ur.
    connect(TidInt, &TTimer::timer, this, &TUr::Ur);
}

TUr::~TUr() = default;

void TUr::SetColorViserS(TColor value)
{
    if (value != FColorViserS) {
        FColorViserS = value;
        Invalidate();
    }
}

void TUr::SetColorViserM(TColor value)
{
    if (value != FColorViserM) {
        FColorViserM = value;
        Invalidate();
    }
}

void TUr::SetColorViserT(TColor value)
{
    if (value != FColorViserT) {
        FColorViserT = value;
        Invalidate();
    }
}

void TUr::SetViserSek(int value)
{
    if (value != FViserSek) {
        FViserSek = value;
        Invalidate();
    }
}

void TUr::SetViserMin(int value)
{
    if (value != FViserMin) {
        FViserMin = value;
        Invalidate();
    }
}

void TUr::SetViserTime(int value)
{
    if (value != FViserTime) {
        FViserTime = value;
        Invalidate();
    }
}

void TUr::Start()
{
    TidInt->SetEnabled(true);
}

void TUr::Stop()
{
    TidInt->SetEnabled(false);
}

bool TUr::Running() const
{
    return TidInt->Enabled();
}

// Counts in 120ths of a turn from three o'clock, counter-clockwise: one second is 2 steps and
// twelve o'clock is 30. Past 15 seconds, 120 is added to stay non-negative: s 30 gives 150 - 60 =
// 90, straight down. Values above 59 give 0.
quint8 TUr::SekVinkel(quint8 s)
{
    if (s <= 15)
        return quint8(30 - 2 * s);
    if (s <= 59)
        return quint8(150 - 2 * s);
    return 0;
}

// The minute hand moves back one step, 3 degrees, at the half minute. Minute 15 lies at step 0, so
// it uses 120, the same direction, instead of going below zero in an unsigned byte.
quint8 TUr::MinVinkel(quint8 m, quint8 s)
{
    const quint8 q = s / 30;
    if (m == 15)
        return quint8(120 - q);
    return quint8(SekVinkel(m) - q);
}

// An hour is 10 steps, and every 6 minutes move the hand one step further. Example: 14:30 becomes
// hour 2, base 10, q 5, giving step 5, halfway between two and three. Hour 3 uses 120 for the same
// reason as minute 15 in MinVinkel.
quint8 TUr::TimeVinkel(quint8 h, quint8 m)
{
    if (h > 11)
        h -= 12;
    quint8 base = 0;
    if (h <= 3)
        base = quint8(30 - 10 * h);
    else if (h <= 11)
        base = quint8(150 - 10 * h);
    const quint8 q = m / 6;
    if (h == 3)
        return quint8(120 - q);
    return quint8(base - q);
}

void TUr::Paint()
{
    TUrSkive::Paint();
    // Hand lengths follow the longest marks: with UrRadius2 24, the second hand is 22, the minute
    // hand 21 and the hour hand round(15.75) = 16.
    ViserS = int(std::nearbyint(UrRadius2 / 12.0 * 11));
    ViserM = int(std::nearbyint(UrRadius2 / 8.0 * 7));
    ViserT = int(std::nearbyint(ViserM / 4.0 * 3));
    Ur();
}

void TUr::Visere(int vinkel, int laengde, TColor farve, int bredde)
{
    TCanvas &c = Canvas();
    CirkelV->SetVinkel(vinkel);
    CirkelV->SetRadius(laengde);
    const int x = CirkelV->GetCirkelX(), y = CirkelV->GetCirkelY();
    c.Pen.Color = farve;
    c.Pen.Width = bredde;
    c.MoveTo(CirkelV->CentrumX(), CirkelV->CentrumY());
    c.LineTo(x, y);
    c.Pen.Width = 1;
}

void TUr::FjernVisere()
{
    // Uses the time stored at the last drawing, so it must run before Timer, Minutter and Sekunder
    // are read anew.
    Visere(TimeVinkel(Timer, Minutter), ViserT, ColorSkive(), FViserTime);
    Visere(MinVinkel(Minutter, Sekunder), ViserM, ColorSkive(), FViserMin);
    Visere(SekVinkel(Sekunder), ViserS, ColorSkive(), FViserSek);
}

void TUr::SetVisere()
{
    // The second hand is drawn last, so it lies over the other two.
    Visere(TimeVinkel(Timer, Minutter), ViserT, FColorViserT, FViserTime);
    Visere(MinVinkel(Minutter, Sekunder), ViserM, FColorViserM, FViserMin);
    Visere(SekVinkel(Sekunder), ViserS, FColorViserS, FViserSek);
}

void TUr::Ur()
{
    // BeregnValues sets 60 steps on every paint, so the hands' 120-step angles need this reset on
    // each tick.
    CirkelV->SetCirkelGrader(120);
    FjernVisere();
    const QTime now = Clock::now().time();
    Timer = quint8(now.hour());
    Minutter = quint8(now.minute());
    Sekunder = quint8(now.second());
    SetVisere();
    // Listeners get the new time only after the hands are drawn.
    Q_EMIT OnTid(Timer, Minutter, Sekunder);
}
