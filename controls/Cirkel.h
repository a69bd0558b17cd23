#pragma once

#include "platform/canvas.h"
#include "platform/controls.h"

#include <QObject>

class TTimer;

// Turns an angle, counted in units of which CirkelGrader make a full
// circle, into the point on a circle. Angle 0 lies to the right of the
// centre and angles grow counter-clockwise on the screen.
class TCirkelVinkel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Vinkel READ Vinkel WRITE SetVinkel)
    Q_PROPERTY(int CirkelGrader READ CirkelGrader WRITE SetCirkelGrader)
    Q_PROPERTY(int CentrumY READ CentrumY WRITE SetCentrumY)
    Q_PROPERTY(int Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(int CentrumX READ CentrumX WRITE SetCentrumX)

public:
    explicit TCirkelVinkel(QObject *owner = nullptr);

    int Vinkel() const { return FVinkel; }
    void SetVinkel(int value) { FVinkel = value; }
    int CirkelGrader() const { return FCirkelGrader; }
    void SetCirkelGrader(int value) { FCirkelGrader = value; }
    int CentrumY() const { return FCentrumY; }
    void SetCentrumY(int value) { FCentrumY = value; }
    int Radius() const { return FRadius; }
    void SetRadius(int value) { FRadius = value; }
    int CentrumX() const { return FCentrumX; }
    void SetCentrumX(int value) { FCentrumX = value; }

    // The point of the current angle, radius and centre. A circle of 0
    // units has no angles: its point is the centre.
    int GetCirkelX() const;
    int GetCirkelY() const;

private:
    int FVinkel = 100;
    int FCirkelGrader = 400;
    int FCentrumY = 100;
    int FRadius = 100;
    int FCentrumX = 100;
};

// A background (picture, frame picture or plain colour) with a round frame
// on it: an outer ring and an inner disc inscribed in the client area.
class TCirkelRamme : public TCustomControl
{
    Q_OBJECT
    Q_PROPERTY(int Afstand READ Afstand WRITE SetAfstand)
    Q_PROPERTY(int Mellemrum READ Mellemrum WRITE SetMellemrum)
    Q_PROPERTY(quint32 ColorYdre READ ColorYdre WRITE SetColorYdre)
    Q_PROPERTY(quint32 ColorIndre READ ColorIndre WRITE SetColorIndre)
    Q_PROPERTY(bool Gennemsigtig READ Gennemsigtig WRITE SetGennemsigtig)
    Q_PROPERTY(quint32 ColorBaggrund READ ColorBaggrund WRITE SetColorBaggrund)

public:
    explicit TCirkelRamme(QWidget *parent = nullptr);

    int Afstand() const { return FAfstand; }
    void SetAfstand(int value);
    int Mellemrum() const { return FMellemrum; }
    void SetMellemrum(int value);
    TColor ColorYdre() const { return FColorYdre; }
    void SetColorYdre(TColor value);
    TColor ColorIndre() const { return FColorIndre; }
    void SetColorIndre(TColor value);
    const TBitmap &Bitmap() const { return FBitmap; }
    // Copies the picture; it shows from the next painting on.
    void SetBitmap(const TBitmap &value);
    const TBitmap &BitmapRamme() const { return FBitmapRamme; }
    void SetBitmapRamme(const TBitmap &value);
    bool Gennemsigtig() const { return FGennemsigtig; }
    void SetGennemsigtig(bool value);
    TColor ColorBaggrund() const { return FColorBaggrund; }
    void SetColorBaggrund(TColor value);

protected:
    void Paint() override;

    // Set only while the dial repaints itself without its background.
    bool UpdateUrS = false;

private:
    int FMellemrum = 10;
    int FAfstand = 0;
    TColor FColorYdre = clRed;
    TColor FColorIndre = clWhite;
    TBitmap FBitmap;
    bool FGennemsigtig = false;
    TColor FColorBaggrund = clBtnFace;
    TBitmap FBitmapRamme;
};

// The dial: a disc inside the frame with 60 ticks of three lengths.
class TUrSkive : public TCirkelRamme
{
    Q_OBJECT
    Q_PROPERTY(int UrAfstand READ UrAfstand WRITE SetUrAfstand)
    Q_PROPERTY(int TegnBredde READ TegnBredde WRITE SetTegnBredde)
    Q_PROPERTY(int TegnTykkelse READ TegnTykkelse WRITE SetTegnTykkelse)
    Q_PROPERTY(quint32 ColorTegn READ ColorTegn WRITE SetColorTegn)
    Q_PROPERTY(quint32 ColorSkive READ ColorSkive WRITE SetColorSkive)

public:
    explicit TUrSkive(QWidget *parent = nullptr);

    int UrAfstand() const { return FUrAfstand; }
    void SetUrAfstand(int value);
    int TegnBredde() const { return FTegnBredde; }
    void SetTegnBredde(int value);
    int TegnTykkelse() const { return FTegnTykkelse; }
    void SetTegnTykkelse(int value);
    TColor ColorTegn() const { return FColorTegn; }
    void SetColorTegn(TColor value);
    TColor ColorSkive() const { return FColorSkive; }
    void SetColorSkive(TColor value);

    // Paints dial (and hands) without the background.
    void UpdateUrSkive();

    // The radii of the last painting: outer end of every tick, inner end
    // of the quarter-hour, hour and minute ticks.
    int Radius1() const { return UrRadius1; }
    int Radius2() const { return UrRadius2; }
    int Radius3() const { return UrRadius3; }
    int Radius4() const { return UrRadius4; }

protected:
    void Paint() override;
    void BeregnValues();

    TCirkelVinkel *CirkelV;
    int UrRadius1 = 0;
    int UrRadius2 = 0;
    int UrRadius3 = 0;
    int UrRadius4 = 0;

private:
    int FUrAfstand = 1;
    int FTegnBredde = 12;
    int FTegnTykkelse = 1;
    TColor FColorTegn = clBlack;
    TColor FColorSkive = clWhite;
};

// The analog clock: a dial with hour, minute and second hands, moved every
// second by its own timer from the local time. A tick erases and draws the
// three hands only.
class TUr : public TUrSkive
{
    Q_OBJECT
    Q_PROPERTY(quint32 ColorViserS READ ColorViserS WRITE SetColorViserS)
    Q_PROPERTY(quint32 ColorViserM READ ColorViserM WRITE SetColorViserM)
    Q_PROPERTY(quint32 ColorViserT READ ColorViserT WRITE SetColorViserT)
    Q_PROPERTY(int ViserSek READ ViserSek WRITE SetViserSek)
    Q_PROPERTY(int ViserMin READ ViserMin WRITE SetViserMin)
    Q_PROPERTY(int ViserTime READ ViserTime WRITE SetViserTime)

public:
    explicit TUr(QWidget *parent = nullptr);
    ~TUr() override;

    TColor ColorViserS() const { return FColorViserS; }
    void SetColorViserS(TColor value);
    TColor ColorViserM() const { return FColorViserM; }
    void SetColorViserM(TColor value);
    TColor ColorViserT() const { return FColorViserT; }
    void SetColorViserT(TColor value);
    int ViserSek() const { return FViserSek; }
    void SetViserSek(int value);
    int ViserMin() const { return FViserMin; }
    void SetViserMin(int value);
    int ViserTime() const { return FViserTime; }
    void SetViserTime(int value);

    void Start();
    void Stop();
    bool Running() const;

    // The angles of the hands in units of 120 a circle (30 is 12 o'clock).
    static quint8 SekVinkel(quint8 s);
    static quint8 MinVinkel(quint8 m, quint8 s);
    static quint8 TimeVinkel(quint8 h, quint8 m);

    // Hand lengths of the last painting.
    int LengthT() const { return ViserT; }
    int LengthM() const { return ViserM; }
    int LengthS() const { return ViserS; }

public Q_SLOTS:
    // The tick: erase the hands at the stored time, read the time, draw them.
    void Ur();

Q_SIGNALS:
    // After each drawing of the hands, with the time drawn.
    void OnTid(quint8 Time, quint8 Minut, quint8 Sekund);

protected:
    void Paint() override;

private:
    void Visere(int vinkel, int laengde, TColor farve, int bredde);
    void FjernVisere();
    void SetVisere();

    TTimer *TidInt;
    quint8 Timer = 0;
    quint8 Minutter = 0;
    quint8 Sekunder = 0;
    int ViserT = 0;
    int ViserM = 0;
    int ViserS = 0;
    TColor FColorViserM = clBlue;
    TColor FColorViserS = clBlack;
    TColor FColorViserT = clBlue;
    int FViserMin = 2;
    int FViserTime = 3;
    int FViserSek = 1;
};
