#pragma once

#include "platform/canvas.h"

#include <QObject>
#include <QString>

// Frame type: all rings flat; raised outside and sunk inside; sunk outside
// and raised inside; repeating ribs.
enum TRammeType : quint8 { rtIngen, rtUd, rtInd, rtRiflet };
// Shading of one ring: light at left and top, shadow at right and bottom;
// the reverse; one flat colour.
enum TRammeRetning : quint8 { rrUd, rrInd, rrIngen };
// Kept by a frame description for its users; no drawing reads them.
enum TRetning : quint8 { reLodret, reVandret, reBegge, reIngen };
enum TKlikType : quint8 { ktLodret, ktVandret, ktBegge, ktIndre, ktAlle, ktIngen };

// Vertical and horizontal alignment of a caption, and the text effect of a
// field state (plain, raised, sunk).
enum TAlignLodret : quint8 { tlCenter, tlOppe, tlNede };
enum TAlignVandret : quint8 { tvCenter, tvVenstre, tvHojre };
enum TTekstType : quint8 { ttNormal, ttUd, ttInd };

// A rectangular frame made of concentric one-pixel rings (raised or sunk
// bevels, flat rings, repeating ribs) with a light and a shadow colour, an
// optional fill of the inside and an optional outline, and the margins that
// a field keeps between its frame and its content. Every change of a value
// is reported through OnChange.
class TXRamme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool FarveFelt READ FarveFelt WRITE SetFarveFelt)
    Q_PROPERTY(quint32 FeltFarve READ FeltFarve WRITE SetFeltFarve)
    Q_PROPERTY(TRetning Retning READ Retning WRITE SetRetning)
    Q_PROPERTY(int AfstandVandret READ AfstandVandret WRITE SetAfstandVandret)
    Q_PROPERTY(int AfstandLodret READ AfstandLodret WRITE SetAfstandLodret)
    Q_PROPERTY(TKlikType KlikType READ KlikType WRITE SetKlikType)
    Q_PROPERTY(bool IndreFelt READ IndreFelt WRITE SetIndreFelt)
    Q_PROPERTY(int EkstraHojre READ EkstraHojre WRITE SetEkstraHojre)
    Q_PROPERTY(int EkstraNede READ EkstraNede WRITE SetEkstraNede)
    Q_PROPERTY(int EkstraVenstre READ EkstraVenstre WRITE SetEkstraVenstre)
    Q_PROPERTY(int EkstraOppe READ EkstraOppe WRITE SetEkstraOppe)
    Q_PROPERTY(bool FarveAktiv READ FarveAktiv WRITE SetFarveAktiv)
    Q_PROPERTY(quint32 AktivFarve READ AktivFarve WRITE SetAktivFarve)
    Q_PROPERTY(bool FarveOver READ FarveOver WRITE SetFarveOver)
    Q_PROPERTY(quint32 OverFarve READ OverFarve WRITE SetOverFarve)
    Q_PROPERTY(bool AnvendOmrids READ AnvendOmrids WRITE SetAnvendOmrids)
    Q_PROPERTY(bool TilpasAlign READ TilpasAlign WRITE SetTilpasAlign)
    Q_PROPERTY(int Bredde READ Bredde WRITE SetBredde)
    Q_PROPERTY(int RifleBredde READ RifleBredde WRITE SetRifleBredde)
    Q_PROPERTY(int Dybde READ Dybde WRITE SetDybde)
    Q_PROPERTY(quint32 Farve READ Farve WRITE SetFarve)
    Q_PROPERTY(TRammeType Art READ Art WRITE SetArt)
    Q_PROPERTY(quint32 FarveSkygge READ FarveSkygge WRITE SetFarveSkygge)
    Q_PROPERTY(quint32 FarveLys READ FarveLys WRITE SetFarveLys)
    Q_PROPERTY(bool Omrids READ Omrids WRITE SetOmrids)

public:
    explicit TXRamme(QObject *owner = nullptr);

    // Copies every value of another description (not its listeners) and
    // reports one change when anything differed.
    virtual void Assign(const TXRamme &Source);

    bool FarveFelt() const { return FFarveFelt; }
    void SetFarveFelt(bool value);
    TColor FeltFarve() const { return FFeltFarve; }
    void SetFeltFarve(TColor value);
    TRetning Retning() const { return FRetning; }
    void SetRetning(TRetning value);
    int AfstandVandret() const { return FAfstandVandret; }
    void SetAfstandVandret(int value);
    int AfstandLodret() const { return FAfstandLodret; }
    void SetAfstandLodret(int value);
    TKlikType KlikType() const { return FKlikType; }
    void SetKlikType(TKlikType value);
    bool IndreFelt() const { return FIndreFelt; }
    void SetIndreFelt(bool value);
    int EkstraHojre() const { return FEkstraHojre; }
    void SetEkstraHojre(int value);
    int EkstraNede() const { return FEkstraNede; }
    void SetEkstraNede(int value);
    int EkstraVenstre() const { return FEkstraVenstre; }
    void SetEkstraVenstre(int value);
    int EkstraOppe() const { return FEkstraOppe; }
    void SetEkstraOppe(int value);
    bool FarveAktiv() const { return FFarveAktiv; }
    void SetFarveAktiv(bool value);
    TColor AktivFarve() const { return FAktivFarve; }
    void SetAktivFarve(TColor value);
    bool FarveOver() const { return FFarveOver; }
    void SetFarveOver(bool value);
    TColor OverFarve() const { return FOverFarve; }
    void SetOverFarve(TColor value);
    bool AnvendOmrids() const { return FAnvendOmrids; }
    void SetAnvendOmrids(bool value);
    bool TilpasAlign() const { return FTilpasAlign; }
    void SetTilpasAlign(bool value);
    int Bredde() const { return FBredde; }
    void SetBredde(int value);
    int RifleBredde() const { return FRifleBredde; }
    void SetRifleBredde(int value);
    int Dybde() const { return FDybde; }
    void SetDybde(int value);
    TColor Farve() const { return FFarve; }
    void SetFarve(TColor value);
    TRammeType Art() const { return FArt; }
    void SetArt(TRammeType value);
    TColor FarveSkygge() const { return FFarveSkygge; }
    void SetFarveSkygge(TColor value);
    TColor FarveLys() const { return FFarveLys; }
    void SetFarveLys(TColor value);
    bool Omrids() const { return FOmrids; }
    void SetOmrids(bool value);

    // Draws the frame that the values describe. Rekt.Right and Rekt.Bottom
    // are the last column and row of the frame: a field passes
    // (0, 0, Width - 1, Height - 1).
    void MakeRamme(TCanvas &Can, const TRect &Rekt);
    // MakeRamme with the frame type given; with AnvendOmrids one ring more.
    void MakeRammeArt(TCanvas &Can, const TRect &Rekt, TRammeType RammeArt);
    // Two rings in the given direction inside a black outline, filled with
    // the button face.
    void MakeStandard(TCanvas &Can, const TRect &Rekt, TRammeRetning Ret);
    // MakeRamme with the type (and the flat colour) replaced for this one
    // drawing; nobody is told.
    void TempRamme(TCanvas &Can, const TRect &Rekt, TRammeType RamType);
    void TempRammeCol(TCanvas &Can, const TRect &Rekt, TRammeType RamType, TColor Col);

Q_SIGNALS:
    // A value changed; Sender is the description itself.
    void OnChange(QObject *Sender);

protected:
    void Changed() { Q_EMIT OnChange(this); }

private:
    static TRect NytRekt(const TRect &r) { return {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}; }
    void TegnRamme(TCanvas &Can, const TRect &r, TRammeRetning retning);
    void Tegn(TCanvas &Can, const TRect &Rekt, TRammeType art, qint64 ringe);
    template <typename T> void setTested(T &field, T value);
    template <typename T> void setUntested(T &field, T value);

    int FBredde = 0;
    int FAfstandVandret = 0;
    int FRifleBredde = 0;
    int FDybde = 0;
    TColor FFarve = clBlack;
    TRammeType FArt = rtIngen;
    int FAfstandLodret = 0;
    bool FFarveFelt = false;
    TColor FFeltFarve = clBlack;
    TRetning FRetning = reLodret;
    TKlikType FKlikType = ktLodret;
    bool FIndreFelt = false;
    int FEkstraNede = 0;
    int FEkstraHojre = 0;
    bool FFarveAktiv = false;
    TColor FAktivFarve = clBlack;
    int FEkstraVenstre = 0;
    int FEkstraOppe = 0;
    TColor FFarveSkygge = clBtnShadow;
    TColor FFarveLys = clBtnHighlight;
    bool FOmrids = false;
    bool FTilpasAlign = false;
    bool FFarveOver = false;
    TColor FOverFarve = clBlack;
    bool FAnvendOmrids = false;
};

// The frame description of the framed fields: one more flag, read when the
// field works out the area of its child controls.
class TXCompoRamme : public TXRamme
{
    Q_OBJECT
    Q_PROPERTY(bool NytClientRekt READ NytClientRekt WRITE SetNytClientRect)

public:
    using TXRamme::TXRamme;

    void Assign(const TXRamme &Source) override;

    bool NytClientRekt() const { return FNytClientRekt; }
    void SetNytClientRect(bool value);

private:
    bool FNytClientRekt = false;
};

// Lays out a field's caption in a rectangle: a font per field state,
// margins, a shift while active, a raised or sunk depth pass per state,
// alignment, word wrap, vertical text and the '&' underline. It never draws
// by itself; the field calls SkrivTekst when it paints and repaints when
// OnChange reports a changed setting.
class TCompoTekst : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool HojreStillet READ HojreStillet WRITE SetHojreStillet)
    Q_PROPERTY(TAlignVandret AlignVandret READ AlignVandret WRITE setAlignVandret)
    Q_PROPERTY(TAlignLodret AlignLodret READ AlignLodret WRITE SetAlignLodret)
    Q_PROPERTY(int MargenOppe READ MargenOppe WRITE SetMargenOppe)
    Q_PROPERTY(int MargenNede READ MargenNede WRITE SetMargenNede)
    Q_PROPERTY(int MargenVenstre READ MargenVenstre WRITE SetMargenVenstre)
    Q_PROPERTY(int MargenHojre READ MargenHojre WRITE SetMargenHojre)
    Q_PROPERTY(int LinieAfstand READ LinieAfstand WRITE SetLinieAfstand)
    Q_PROPERTY(bool OpdelTekst READ OpdelTekst WRITE SetOpdelTekst)
    Q_PROPERTY(int AktivVandret READ AktivVandret WRITE SetAktivVandret)
    Q_PROPERTY(int AktivLodret READ AktivLodret WRITE SetAktivLodret)
    Q_PROPERTY(bool Genkey READ Genkey WRITE SetGenkey)
    Q_PROPERTY(bool LodretTekst READ LodretTekst WRITE SetLodretTekst)
    Q_PROPERTY(bool TypeTekst READ TypeTekst WRITE SetTypeTekst)
    Q_PROPERTY(TTekstType Normal READ Normal WRITE SetNormal)
    Q_PROPERTY(TTekstType Aktiv READ Aktiv WRITE SetAktiv)
    Q_PROPERTY(TTekstType Over READ Over WRITE SetOver)
    Q_PROPERTY(TTekstType OverAktiv READ OverAktiv WRITE SetOverAktiv)
    Q_PROPERTY(TTekstType Inaktiv READ Inaktiv WRITE SetInaktiv)
    Q_PROPERTY(quint8 DybdeLodret READ DybdeLodret WRITE SetDybdeLodret)
    Q_PROPERTY(quint8 DybdeVandret READ DybdeVandret WRITE SetDybdeVandret)

public:
    explicit TCompoTekst(QObject *AOwner = nullptr);

    // A single horizontal line is right-aligned, whatever AlignVandret
    // holds. Stored only: nobody is told.
    bool HojreStillet() const { return FHojreStillet; }
    void SetHojreStillet(bool value) { FHojreStillet = value; }

    // Every setter below stores the value and reports it, also when the
    // value did not change.
    TAlignVandret AlignVandret() const { return FAlignVandret; }
    void setAlignVandret(TAlignVandret value);
    TAlignLodret AlignLodret() const { return FAlignLodret; }
    void SetAlignLodret(TAlignLodret value);
    int MargenOppe() const { return FMargenOppe; }
    void SetMargenOppe(int value);
    int MargenNede() const { return FMargenNede; }
    void SetMargenNede(int value);
    int MargenVenstre() const { return FMargenVenstre; }
    void SetMargenVenstre(int value);
    int MargenHojre() const { return FMargenHojre; }
    void SetMargenHojre(int value);
    // Extra pixels between wrapped lines.
    int LinieAfstand() const { return FLinieAfstand; }
    void SetLinieAfstand(int value);
    // Wrap the text on several lines.
    bool OpdelTekst() const { return FOpdelTekst; }
    void SetOpdelTekst(bool value);
    // Shift of the text to the right and down in the active states.
    int AktivVandret() const { return FAktivVandret; }
    void SetAktivVandret(int value);
    int AktivLodret() const { return FAktivLodret; }
    void SetAktivLodret(int value);
    // An '&' is not drawn and underlines the next character.
    bool Genkey() const { return FGenkey; }
    void SetGenkey(bool value);
    // One character per row.
    bool LodretTekst() const { return FLodretTekst; }
    void SetLodretTekst(bool value);
    // The fonts copy the given font; the caller keeps its own.
    const TFont &FontAktiv() const { return FFontAktiv; }
    void SetFontAktiv(const TFont &value);
    const TFont &FontOver() const { return FFontOver; }
    void SetFontOver(const TFont &value);
    const TFont &FontInAktiv() const { return FFontInAktiv; }
    void SetFontInAktiv(const TFont &value);
    const TFont &FontDybde() const { return FFontDybde; }
    void SetFontDybde(const TFont &value);
    // The text effects of the states apply; otherwise every state is drawn
    // plain in one pass.
    bool TypeTekst() const { return FTypeTekst; }
    void SetTypeTekst(bool value);
    TTekstType Normal() const { return FNormal; }
    void SetNormal(TTekstType value);
    TTekstType Aktiv() const { return FAktiv; }
    void SetAktiv(TTekstType value);
    TTekstType Over() const { return FOver; }
    void SetOver(TTekstType value);
    TTekstType OverAktiv() const { return FOverAktiv; }
    void SetOverAktiv(TTekstType value);
    TTekstType Inaktiv() const { return FInaktiv; }
    void SetInaktiv(TTekstType value);
    // Offsets of the depth pass: DybdeLodret moves it sideways,
    // DybdeVandret up or down.
    quint8 DybdeLodret() const { return FDybdeLodret; }
    void SetDybdeLodret(quint8 value);
    quint8 DybdeVandret() const { return FDybdeVandret; }
    void SetDybdeVandret(quint8 value);

    // Lays out and draws Tekst in Rekt on Can, in the font that the field's
    // state FeltSit chooses (0 normal, 1 active, 2 mouse over, 3 mouse over
    // while active, 4 inactive, others as 0; CTFont is the field's own).
    // The canvas keeps the font chosen last, a solid brush and the brush
    // colour it had.
    void SkrivTekst(TCanvas &Can, const TRect &Rekt, const TFont &CTFont, const QString &Tekst, quint8 FeltSit);

Q_SIGNALS:
    // A setting changed; Sender is the component itself.
    void OnChange(QObject *Sender);

private:
    template <typename T> void set(T &field, const T &value);
    TTekstType Effekt(quint8 FeltSit) const;
    const TFont &StateFont(quint8 FeltSit, const TFont &CTFont, bool typeNormal) const;

    int FMargenOppe = 0;
    int FMargenNede = 0;
    int FMargenVenstre = 0;
    int FLinieAfstand = 0;
    int FMargenHojre = 0;
    TAlignLodret FAlignLodret = tlCenter;
    TAlignVandret FAlignVandret = tvCenter;
    bool FOpdelTekst = false;
    int FAktivLodret = 2;
    int FAktivVandret = 2;
    bool FGenkey = false;
    bool FLodretTekst = false;
    bool FHojreStillet = false;
    TFont FFontAktiv;
    TFont FFontInAktiv;
    TTekstType FInaktiv = ttNormal;
    TTekstType FOverAktiv = ttNormal;
    TTekstType FAktiv = ttNormal;
    TTekstType FOver = ttNormal;
    TTekstType FNormal = ttNormal;
    bool FTypeTekst = false;
    quint8 FDybdeLodret = 0;
    quint8 FDybdeVandret = 0;
    TFont FFontDybde;
    TFont FFontOver;
    // Set while the depth pass of the running layout call has been made.
    bool SkyggeMade = false;
};
