/*
 * Implements the frame description, its variant for framed fields and the caption layout declared
 * in CompoTekst.h. Most setters store a value and emit OnChange so that the owning field repaints;
 * four store silently, and Assign copies every value at once with a single report. Frame drawing
 * runs from MakeRamme, MakeRammeArt or TempRamme into Tegn, which picks a shading direction per
 * ring, draws it with TegnRamme and shrinks the rectangle one pixel a side before the fill and the
 * outline. SkrivTekst computes in 64 bits and clamps each coordinate through toCanvas. A raised or
 * sunk effect first draws an offset depth pass, then calls SkrivTekst again on the given
 * rectangle, with SkyggeMade telling the nested call that the depth pass is done.
 */
#include "CompoTekst.h"

#include <QScopeGuard>

#include <algorithm>
#include <tuple>

namespace {

// Coordinates worked out in 64 bits are handed to the canvas within a range
// that no picture reaches, so that odd margins or offsets cannot overflow.
int toCanvas(qint64 v)
{
    constexpr qint64 limit = qint64(1) << 29;
    // Example: 2^30 reaches the canvas as 536870912 and -2^30 as -536870912; values within that
    // range pass unchanged.
    return int(std::clamp(v, -limit, limit));
}

} // namespace

// ---------------------------------------------------------------- TXRamme

TXRamme::TXRamme(QObject *owner) : QObject(owner) {}

// A tested setter reports only a real change.
template <typename T> void TXRamme::setTested(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    // Changed runs after the store, so a listener that reads the property sees the new value.
    Changed();
}

// An untested setter reports every call.
template <typename T> void TXRamme::setUntested(T &field, T value)
{
    field = value;
    Changed();
}

void TXRamme::Assign(const TXRamme &Source)
{
    // Copying onto itself would change nothing; returning early skips building and comparing the
    // two tuples.
    if (&Source == this)
        return;
    // The same list serves the comparison and the copy below, so a field that is not listed here
    // is neither compared nor copied by Assign.
    const auto fields = [](const TXRamme &r) {
        return std::tuple(r.FBredde, r.FAfstandVandret, r.FRifleBredde, r.FDybde, r.FFarve, r.FArt, r.FAfstandLodret,
                          r.FFarveFelt, r.FFeltFarve, r.FRetning, r.FKlikType, r.FIndreFelt, r.FEkstraNede,
                          r.FEkstraHojre, r.FFarveAktiv, r.FAktivFarve, r.FEkstraVenstre, r.FEkstraOppe,
                          r.FFarveSkygge, r.FFarveLys, r.FOmrids, r.FTilpasAlign, r.FFarveOver, r.FOverFarve,
                          r.FAnvendOmrids);
    };
    // Tuple equality compares member by member; when all 25 values are equal, no signal is sent.
    if (fields(*this) == fields(Source))
        return;
    std::tie(FBredde, FAfstandVandret, FRifleBredde, FDybde, FFarve, FArt, FAfstandLodret, FFarveFelt, FFeltFarve,
             FRetning, FKlikType, FIndreFelt, FEkstraNede, FEkstraHojre, FFarveAktiv, FAktivFarve, FEkstraVenstre,
             FEkstraOppe, FFarveSkygge, FFarveLys, FOmrids, FTilpasAlign, FFarveOver, FOverFarve, FAnvendOmrids)
        = fields(Source);
    // All values are stored before the only report, so a listener never sees a half-copied
    // description.
    Changed();
}

void TXRamme::SetFarveFelt(bool value) { setTested(FFarveFelt, value); }
void TXRamme::SetFeltFarve(TColor value) { setTested(FFeltFarve, value); }
void TXRamme::SetRetning(TRetning value) { setTested(FRetning, value); }
void TXRamme::SetAfstandVandret(int value) { setTested(FAfstandVandret, value); }
void TXRamme::SetAfstandLodret(int value) { setTested(FAfstandLodret, value); }
// KlikType, FarveAktiv, FarveOver and AnvendOmrids are stored without Changed, so setting them
// never emits OnChange.
void TXRamme::SetKlikType(TKlikType value) { FKlikType = value; }
// IndreFelt and TilpasAlign report even when the value is unchanged.
void TXRamme::SetIndreFelt(bool value) { setUntested(FIndreFelt, value); }
void TXRamme::SetEkstraHojre(int value) { setTested(FEkstraHojre, value); }
void TXRamme::SetEkstraNede(int value) { setTested(FEkstraNede, value); }
void TXRamme::SetEkstraVenstre(int value) { setTested(FEkstraVenstre, value); }
void TXRamme::SetEkstraOppe(int value) { setTested(FEkstraOppe, value); }
void TXRamme::SetFarveAktiv(bool value) { FFarveAktiv = value; }
void TXRamme::SetAktivFarve(TColor value) { setTested(FAktivFarve, value); }
void TXRamme::SetFarveOver(bool value) { FFarveOver = value; }
void TXRamme::SetOverFarve(TColor value) { setTested(FOverFarve, value); }
void TXRamme::SetAnvendOmrids(bool value) { FAnvendOmrids = value; }
void TXRamme::SetTilpasAlign(bool value) { setUntested(FTilpasAlign, value); }
void TXRamme::SetBredde(int value) { setTested(FBredde, value); }
void TXRamme::SetRifleBredde(int value) { setTested(FRifleBredde, value); }
void TXRamme::SetDybde(int value) { setTested(FDybde, value); }
void TXRamme::SetFarve(TColor value) { setTested(FFarve, value); }
void TXRamme::SetArt(TRammeType value) { setTested(FArt, value); }
void TXRamme::SetFarveSkygge(TColor value) { setTested(FFarveSkygge, value); }
void TXRamme::SetFarveLys(TColor value) { setTested(FFarveLys, value); }
void TXRamme::SetOmrids(bool value) { setTested(FOmrids, value); }

// One ring: the first colour on the left column and the top row, the second
// on the right column and the bottom row (the top-right corner included).
void TXRamme::TegnRamme(TCanvas &Can, const TRect &r, TRammeRetning retning)
{
    TColor first, second;
    switch (retning) {
    case rrUd:
        first = FFarveLys;
        second = FFarveSkygge;
        break;
    case rrInd:
        first = FFarveSkygge;
        second = FFarveLys;
        break;
    default:
        // The flat colour has a precedence: AktivFarve while FarveAktiv is set, then OverFarve
        // while FarveOver is set, else Farve. rrIngen and any other value land here.
        first = second = FFarveAktiv ? FAktivFarve : FFarveOver ? FOverFarve : FFarve;
        break;
    }
    Can.Pen.Color = first;
    // The stroke starts at the bottom-left corner, climbs the left column and runs along the top
    // row, then goes down the right column and back along the bottom row.
    Can.MoveTo(r.Left, r.Bottom);
    Can.LineTo(r.Left, r.Top);
    Can.LineTo(r.Right, r.Top);
    Can.Pen.Color = second;
    Can.LineTo(r.Right, r.Bottom);
    Can.LineTo(r.Left, r.Bottom);
}

// The frame of the given type with n rings, from the outside in, then the
// fill inside the innermost ring and the outline.
void TXRamme::Tegn(TCanvas &Can, const TRect &Rekt, TRammeType art, qint64 n)
{
    // With no rings only the fill is drawn, on the whole Rekt; the outline is skipped here even
    // when Omrids or AnvendOmrids is set.
    if (n == 0) {
        if (FFarveFelt) {
            Can.Brush.Color = FFeltFarve;
            Can.Brush.Style = bsSolid;
            Can.FillRect(Rekt);
        }
        return;
    }

    // Every ring is one pixel wide, and NytRekt moves the next ring exactly one pixel in.
    Can.Pen.Width = 1;
    // rtInd starts sunk outside; rtUd and rtRiflet start raised. The inner bevel always takes the
    // opposite direction.
    const TRammeRetning ydre = art == rtInd ? rrInd : rrUd;
    const TRammeRetning indre = ydre == rrUd ? rrInd : rrUd;
    // The rib pattern: current direction, end of its bevel, turning ring.
    TRammeRetning rib = rrUd;
    qint64 ribEnd = FDybde;
    // Trace of rtRiflet with Dybde 2 and RifleBredde 3: rings 1–2 are raised and rings 3–5 flat.
    // At ring 5 the direction turns to sunk (ribEnd 7, turn 7), so rings 6–7 are sunk. At ring 7
    // it turns back to raised (ribEnd 9, turn 12), giving raised 8–9 and flat 10–12, and so on.
    qint64 turn = qint64(FDybde) + FRifleBredde;

    TRect r = Rekt;
    for (qint64 i = 1; i <= n; ++i) {
        // Once a ring has turned inside out beyond the picture on every
        // side, it and all rings after it lie outside the picture.
        if (r.Left >= Can.Width() && r.Top >= Can.Height() && r.Right < 0 && r.Bottom < 0)
            break;
        TRammeRetning retning;
        if (art == rtIngen)
            retning = rrIngen;
        else if (FDybde == 0)
            retning = ydre;
        else if (art == rtRiflet)
            retning = i <= ribEnd ? rib : rrIngen;
        else if (i <= FDybde)
            retning = ydre;
        else if (i > n - FDybde)
            retning = indre;
        else
            retning = rrIngen;
        // For other types with Dybde 2 and n 6: rings 1–2 outer bevel, 3–4 flat, 5–6 inner bevel.
        // When 2·Dybde exceeds n, the outer bevel wins the overlap because it is tested first.
        TegnRamme(Can, r, retning);
        // The turning ring is drawn with the old direction; the new one applies from the next ring
        // on.
        if (art == rtRiflet && FDybde != 0 && i == turn) {
            rib = rib == rrUd ? rrInd : rrUd;
            ribEnd = i + FDybde;
            turn += rib == rrInd ? qint64(FDybde) : qint64(FDybde) + FRifleBredde;
        }
        r = NytRekt(r);
    }

    if (FFarveFelt) {
        // A negative ring count draws no ring, and b = 0 then fills all of Rekt.
        const qint64 b = std::max<qint64>(n, 0);
        Can.Brush.Color = FFeltFarve;
        Can.Brush.Style = bsSolid;
        // Example: Rekt (0, 0, 99, 49) with n = 3 has rings (0,0,99,49), (1,1,98,48) and
        // (2,2,97,47). The fill is then Rect(3, 3, 97, 47).
        Can.FillRect(Rect(toCanvas(Rekt.Left + b), toCanvas(Rekt.Top + b), toCanvas(Rekt.Right - b + 1),
                          toCanvas(Rekt.Bottom - b + 1)));
    }
    if (FOmrids || FAnvendOmrids) {
        Can.Pen.Color = FFarve;
        // A clear brush keeps the rectangle from painting over the rings and the fill. Afterwards
        // the brush is left solid white.
        Can.Brush.Style = bsClear;
        Can.Rectangle(Rekt);
        Can.Brush.Style = bsSolid;
        Can.Brush.Color = clWhite;
    }
}

void TXRamme::MakeRamme(TCanvas &Can, const TRect &Rekt)
{
    Tegn(Can, Rekt, FArt, FBredde);
}

void TXRamme::MakeRammeArt(TCanvas &Can, const TRect &Rekt, TRammeType RammeArt)
{
    // The sum is formed in 64 bits, so the extra ring cannot overflow when Bredde holds the
    // largest int.
    Tegn(Can, Rekt, RammeArt, qint64(FBredde) + (FAnvendOmrids ? 1 : 0));
}

void TXRamme::MakeStandard(TCanvas &Can, const TRect &Rekt, TRammeRetning Ret)
{
    Can.Pen.Width = 1;
    // Both rings start one pixel inside Rekt, leaving the outermost row and column to the black
    // outline; r3 is the area inside the second ring.
    const TRect r1 = NytRekt(Rekt), r2 = NytRekt(r1), r3 = NytRekt(r2);
    TegnRamme(Can, r1, Ret);
    TegnRamme(Can, r2, Ret);
    Can.Brush.Color = clBtnFace;
    Can.Brush.Style = bsSolid;
    // The +1 on Right and Bottom follows the same convention as the fill in Tegn.
    Can.FillRect(Rect(r3.Left, r3.Top, r3.Right + 1, r3.Bottom + 1));
    Can.Pen.Color = clBlack;
    Can.Brush.Style = bsClear;
    Can.Rectangle(Rekt);
    Can.Brush.Style = bsSolid;
    Can.Brush.Color = clWhite;
}

void TXRamme::TempRamme(TCanvas &Can, const TRect &Rekt, TRammeType RamType)
{
    const TRammeType art = FArt;
    FArt = RamType;
    MakeRamme(Can, Rekt);
    FArt = art;
}

void TXRamme::TempRammeCol(TCanvas &Can, const TRect &Rekt, TRammeType RamType, TColor Col)
{
    const TRammeType art = FArt;
    const TColor farve = FFarve;
    FArt = RamType;
    FFarve = Col;
    MakeRamme(Can, Rekt);
    FArt = art;
    FFarve = farve;
}

// ---------------------------------------------------------------- TXCompoRamme

void TXCompoRamme::Assign(const TXRamme &Source)
{
    // qobject_cast gives null for a plain TXRamme, which leaves NytClientRekt untouched and copies
    // only the common values.
    const auto *compo = qobject_cast<const TXCompoRamme *>(&Source);
    // When the flags already agree, the base Assign alone copies and reports correctly.
    if (!compo || compo->FNytClientRekt == FNytClientRekt) {
        TXRamme::Assign(Source);
        return;
    }
    // Both the common values and the flag: still one report.
    {
        // The blocker mutes this object's signals while the base Assign runs, and restores the
        // earlier blocking state at the end of the scope. The report at the end is then the only
        // one, including when only the flag differed.
        const QSignalBlocker quiet(this);
        TXRamme::Assign(Source);
    }
    FNytClientRekt = compo->FNytClientRekt;
    Changed();
}

void TXCompoRamme::SetNytClientRect(bool value)
{
    if (value == FNytClientRekt)
        return;
    FNytClientRekt = value;
    Changed();
}

// ---------------------------------------------------------------- TCompoTekst

TCompoTekst::TCompoTekst(QObject *AOwner) : QObject(AOwner) {}

template <typename T> void TCompoTekst::set(T &field, const T &value)
{
    field = value;
    Q_EMIT OnChange(this);
}

void TCompoTekst::setAlignVandret(TAlignVandret value) { set(FAlignVandret, value); }
void TCompoTekst::SetAlignLodret(TAlignLodret value) { set(FAlignLodret, value); }
void TCompoTekst::SetMargenOppe(int value) { set(FMargenOppe, value); }
void TCompoTekst::SetMargenNede(int value) { set(FMargenNede, value); }
void TCompoTekst::SetMargenVenstre(int value) { set(FMargenVenstre, value); }
void TCompoTekst::SetMargenHojre(int value) { set(FMargenHojre, value); }
void TCompoTekst::SetLinieAfstand(int value) { set(FLinieAfstand, value); }
void TCompoTekst::SetOpdelTekst(bool value) { set(FOpdelTekst, value); }
void TCompoTekst::SetAktivVandret(int value) { set(FAktivVandret, value); }
void TCompoTekst::SetAktivLodret(int value) { set(FAktivLodret, value); }
void TCompoTekst::SetGenkey(bool value) { set(FGenkey, value); }
void TCompoTekst::SetLodretTekst(bool value) { set(FLodretTekst, value); }
void TCompoTekst::SetFontAktiv(const TFont &value) { set(FFontAktiv, value); }
void TCompoTekst::SetFontOver(const TFont &value) { set(FFontOver, value); }
void TCompoTekst::SetFontInAktiv(const TFont &value) { set(FFontInAktiv, value); }
void TCompoTekst::SetFontDybde(const TFont &value) { set(FFontDybde, value); }
void TCompoTekst::SetTypeTekst(bool value) { set(FTypeTekst, value); }
void TCompoTekst::SetNormal(TTekstType value) { set(FNormal, value); }
void TCompoTekst::SetAktiv(TTekstType value) { set(FAktiv, value); }
void TCompoTekst::SetOver(TTekstType value) { set(FOver, value); }
void TCompoTekst::SetOverAktiv(TTekstType value) { set(FOverAktiv, value); }
void TCompoTekst::SetInaktiv(TTekstType value) { set(FInaktiv, value); }
void TCompoTekst::SetDybdeLodret(quint8 value) { set(FDybdeLodret, value); }
void TCompoTekst::SetDybdeVandret(quint8 value) { set(FDybdeVandret, value); }

TTekstType TCompoTekst::Effekt(quint8 FeltSit) const
{
    switch (FeltSit) {
    // States 1–4 each have their own effect; 0 and any value above 4 use Normal.
    case 1: return FAktiv;
    case 2: return FOver;
    case 3: return FOverAktiv;
    case 4: return FInaktiv;
    default: return FNormal;
    }
}

// The font of a state: the mouse-over state takes the active font when the
// text effects apply with a plain effect, its own font otherwise.
const TFont &TCompoTekst::StateFont(quint8 FeltSit, const TFont &CTFont, bool typeNormal) const
{
    switch (FeltSit) {
    case 1:
    case 3: return FFontAktiv;
    case 2: return typeNormal ? FFontAktiv : FFontOver;
    case 4: return FFontInAktiv;
    // State 0 and any unknown state use the field's own font.
    default: return CTFont;
    }
}

void TCompoTekst::SkrivTekst(TCanvas &Can, const TRect &Rekt, const TFont &CTFont, const QString &Tekst,
                             quint8 FeltSit)
{
    // Empty text returns before the font or the brush is touched, so the canvas keeps its previous
    // font.
    if (Tekst.isEmpty())
        return;

    // The layout switches the brush to bsClear; brushBack puts this colour back with a solid
    // style.
    const TColor brushColor = Can.Brush.Color;
    // The call that sets SkyggeMade clears it again, however it ends.
    bool setHere = false;
    // A nested call sees SkyggeMade already set and leaves it alone, so only the outermost call
    // clears the flag on return.
    const auto clearShadow = qScopeGuard([&] {
        if (setHere)
            SkyggeMade = false;
    });

    // The working rectangle, in 64 bits.
    qint64 L = Rekt.Left, T = Rekt.Top, Rt = Rekt.Right, B = Rekt.Bottom;
    bool dybdePass = false;
    if (FTypeTekst && !SkyggeMade) {
        const TTekstType effekt = Effekt(FeltSit);
        if (effekt == ttNormal) {
            SkyggeMade = true;
            setHere = true;
            // A plain effect draws in one pass. Here state 2 takes FontAktiv, while the second
            // pass after a depth effect takes FontOver.
            Can.Font = StateFont(FeltSit, CTFont, true);
        } else {
            dybdePass = true;
            Can.Font = FFontDybde;
            const int dx = effekt == ttUd ? -FDybdeLodret : FDybdeLodret;
            const int dy = effekt == ttUd ? -FDybdeVandret : FDybdeVandret;
            // Example: ttUd with DybdeLodret 2 and DybdeVandret 1 draws the depth text 2 px left
            // and 1 px up of Rekt; ttInd draws it 2 px right and 1 px down.
            L += dx;
            Rt += dx;
            T += dy;
            B += dy;
        }
    } else {
        Can.Font = StateFont(FeltSit, CTFont, false);
    }

    // After a depth pass the text itself, in the state's font, on the
    // rectangle as given; whichever layout the depth pass took.
    const auto andenPas = [&](const QString &tekst) {
        if (!dybdePass)
            return;
        SkyggeMade = true;
        setHere = true;
        // The nested call gets the unshifted Rekt and lays the text out again in its own font.
        SkrivTekst(Can, Rekt, CTFont, tekst, FeltSit);
    };
    const auto brushBack = [&] {
        Can.Brush.Style = bsSolid;
        Can.Brush.Color = brushColor;
    };

    const TAlignVandret align = FHojreStillet && !FLodretTekst ? tvHojre : FAlignVandret;
    L += FMargenVenstre;
    T += FMargenOppe;
    Rt -= FMargenHojre;
    B -= FMargenNede;
    // The active shift is added after the margins, so it moves the area without changing W or H.
    if (FeltSit == 1 || FeltSit == 3) {
        L += FAktivVandret;
        Rt += FAktivVandret;
        T += FAktivLodret;
        B += FAktivLodret;
    }
    // W and H can turn negative when the margins exceed Rekt. Vertical text then skips drawing
    // because "A" is wider than W, and horizontal text stops at the height test.
    const qint64 W = Rt - L, H = B - T;
    const qint64 h = Can.TextHeight(Tekst);
    const qsizetype len = Tekst.size();
    const auto width = [&](const QString &s) -> qint64 { return Can.TextWidth(s); };
    const auto draw = [&](qint64 x, qint64 y, const QString &s) { Can.TextOut(toCanvas(x), toCanvas(y), s); };
    const auto drawUnderlined = [&](qint64 x, qint64 y, const QString &s) {
        Can.Font.Style |= fsUnderline;
        draw(x, y, s);
        Can.Font.Style &= ~fsUnderline;
    };

    if (FLodretTekst) {
        // The width of "A" serves as the column width for every character.
        const qint64 wA = width(QStringLiteral("A"));
        if (wA <= W) {
            Can.Brush.Style = bsClear;
            // One character per row at one x; a space is half a row.
            qint64 hoejde = 0;
            for (const QChar c : Tekst)
                hoejde += c == u' ' ? h / 2 : h;
            qint64 X = align == tvCenter ? L + (W - wA) / 2 : align == tvVenstre ? L : Rt - wA;
            X = std::max(X, L);
            qint64 Y = FAlignLodret == tlCenter ? T + (H - hoejde) / 2 : FAlignLodret == tlOppe ? T : B - h * len;
            // When the column is taller than the area, it starts at the top and is cut at the
            // bottom.
            Y = std::max(Y, T);
            if (FGenkey)
                Y += Can.TextHeight(QStringLiteral("&")) / 2;
            for (qsizetype i = 0; i < len;) {
                const QChar c = Tekst[i];
                if (c == u' ') {
                    Y += h / 2;
                    ++i;
                    // The bottom test follows each advance, so the first character is drawn even
                    // when a single row is taller than the area.
                    if (Y + h > B)
                        break;
                    continue;
                }
                if (c == u'&' && FGenkey) {
                    // A trailing '&' has nothing to underline and ends the column.
                    if (i + 1 >= len)
                        break;
                    drawUnderlined(X, Y, QString(Tekst[i + 1]));
                    i += 2;
                } else {
                    draw(X, Y, QString(c));
                    ++i;
                }
                Y += h;
                if (Y + h > B)
                    break;
            }
            brushBack();
        }
        // The second pass runs whenever a depth pass ran, even when the column was too narrow to
        // draw.
        andenPas(Tekst);
        return;
    }

    if (h > H) {
        andenPas(Tekst);
        return;
    }
    Can.Brush.Style = bsClear;

    if (FOpdelTekst) {
        // The lambda is invoked at once, so each return inside it ends the layout but still
        // reaches brushBack and the second pass.
        [&] {
            // Wrapped text always starts at the top-left corner: AlignVandret, AlignLodret and
            // HojreStillet are not read in this branch.
            if (width(Tekst) <= W) {
                draw(L, T, Tekst);
                return;
            }
            QString line;
            qint64 Y = T;
            // A space breaks the line when the word that it starts would
            // not fit on it any more.
            const auto ordwrap = [&](qsizetype i) {
                if (Tekst[i] != u' ')
                    return false;
                qsizetype j = Tekst.indexOf(u' ', i + 1);
                if (j < 0)
                    j = len;
                // Trace with every character 10 px wide and W = 50: in "ab cd ef" the space at
                // index 2 measures 20 + 30 = 50, which fits, so it is kept. The space at index 5
                // fails the width test because 50 + 10 > 50, so the lines are "ab cd" and "ef".
                return width(line) + width(Tekst.mid(i, j - i)) > W;
            };
            for (qsizetype i = 0; i < len;) {
                const QChar c = Tekst[i];
                if (width(line) + width(QString(c)) <= W && !ordwrap(i)) {
                    line += c;
                    ++i;
                    continue;
                }
                // A character wider than a whole line never fits: the rest
                // of the text cannot be laid out.
                if (line.isEmpty() && c != u' ')
                    return;
                draw(L, Y, line);
                Y += h + FLinieAfstand;
                // Layout stops once the next line would pass the bottom of the area.
                if (Y + h > B)
                    return;
                line.clear();
                // The space that broke the line is dropped rather than starting the next line.
                if (c == u' ')
                    ++i;
            }
            draw(L, Y, line);
        }();
        brushBack();
        andenPas(Tekst);
        return;
    }

    QString tekst = Tekst;
    if (width(tekst) > W) {
        // The longest prefix that fits, built character by character.
        QString prefix;
        // Example: if W is 35 and every character is 10 px wide, "abcdef" is cut to "abc". No
        // ellipsis is added.
        for (const QChar c : tekst) {
            if (width(prefix) + width(QString(c)) > W)
                break;
            prefix += c;
        }
        tekst = prefix;
    }
    const qint64 tw = width(tekst);
    // Example: with L = 10, Rt = 110 and tw = 40, X is 40 centred, 10 left-aligned and 70
    // right-aligned.
    qint64 X = align == tvCenter ? L + (W - tw) / 2 : align == tvVenstre ? L : Rt - tw;
    const qint64 Y = FAlignLodret == tlCenter ? T + (H - h) / 2 : FAlignLodret == tlOppe ? T : B - h;
    if (FGenkey) {
        // The position was found for the text with its '&', which is not
        // drawn.
        X += width(QStringLiteral("&")) / 2;
        for (qsizetype i = 0; i < tekst.size();) {
            const QChar c = tekst[i];
            if (c == u'&') {
                // A trailing '&' is not drawn and ends the line.
                if (i + 1 >= tekst.size())
                    break;
                const QString next(tekst[i + 1]);
                drawUnderlined(X, Y, next);
                X += width(next);
                i += 2;
            } else {
                draw(X, Y, QString(c));
                X += width(QString(c));
                ++i;
            }
        }
    } else {
        draw(X, Y, tekst);
    }
    brushBack();
    // The second pass gets the already-cut text and, in its own font, may cut it further.
    andenPas(tekst);
}
