/*
 * Converts clock colours to and from their "#" texts, and a clock design to and from the 23 lines
 * of its file. GetColor and GetFarve are the two directions of the text form, and farve puts the
 * button-face text in front of GetFarve. linier writes the values in the order the Linie numbers
 * give and fraLinier reads them back by those numbers, so the two and the enum must change
 * together; hent and gem add the file around them. praedefineredeDesigns holds the designs the
 * clock page offers, by index.
 */
#include "urdesign.h"

#include "controls/AlmenX.h"
#include "platform/textfiles.h"

#include <QFileInfo>

namespace Farvetekst {

namespace {

const QString knapFlade = QStringLiteral("#0F0000");

bool hexCiffer(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

QString GetColor(TColor farve)
{
    // Each nibble becomes one upper-case digit: 10 gives 'A', 15 gives 'F'.
    const auto GetS = [](unsigned v) { return QChar(v < 10 ? u'0' + v : u'A' + (v - 10)); };
    QString s = QStringLiteral("#");
    // The lowest byte comes first, so 0x123456 gives "#563412".
    for (int skift : {0, 8, 16}) {
        const unsigned byte = (farve >> skift) & 0xFF;
        s += GetS(byte >> 4);
        s += GetS(byte & 0xF);
    }
    return s;
}

TColor GetFarve(const QString &tekst)
{
    // The length check comes first, so the fixed indices 1 to 6 below are always in range; the
    // character at 0 is never looked at.
    if (tekst.size() != 7)
        return clNone;
    const auto getTal = [](QChar c) {
        if (!hexCiffer(c))
            return -1;
        // Digits count from '0' and letters from 'A' after upper-casing, so "#1a2B3c" reads as red
        // 26, green 43 and blue 60.
        return c <= u'9' ? c.unicode() - u'0' : c.toUpper().unicode() - u'A' + 10;
    };
    const auto getByte = [&](int i) {
        const int hoej = getTal(tekst.at(i));
        const int lav = getTal(tekst.at(i + 1));
        // One invalid digit makes the whole byte -1.
        return hoej < 0 || lav < 0 ? -1 : hoej * 16 + lav;
    };
    const int roed = getByte(1);
    const int groen = getByte(3);
    const int blaa = getByte(5);
    if (roed < 0 || groen < 0 || blaa < 0)
        return clNone;
    return RGB(roed, groen, blaa);
}

QString Get16Tal(const QString &tekst)
{
    return TAlmenX::Get16Tal(tekst);
}

TColor farve(const QString &tekst)
{
    // Checked before GetFarve, which would read this text as an ordinary colour with red 15.
    if (tekst.compare(knapFlade, Qt::CaseInsensitive) == 0)
        return clBtnFace;
    return GetFarve(tekst);
}

} // namespace Farvetekst

namespace {

// The file's lines, counted from 1.
enum Linie { lDimensioner = 1, lFarver = 8, lLeft = 16, lTop, lWidth, lHeight, lGennemsigtig, lRundt, lAnalog, lOldHeight };

} // namespace

QStringList UrDesign::linier() const
{
    // Seven dimensions, eight colour texts, then the eight values from Left to oldHeight with each
    // flag as 0 or 1: the order lDimensioner, lFarver and lLeft to lOldHeight number.
    QStringList l;
    for (const int d : dimensioner)
        l << QString::number(d);
    for (const QString &f : farver)
        l << f;
    for (const int v : {Left, Top, Width, Height, int(gennemsigtig), int(rundt), int(analog), oldHeight})
        l << QString::number(v);
    return l;
}

std::optional<UrDesign> UrDesign::fraLinier(const QStringList &linier)
{
    // Any count but 23 is refused before a line is indexed, so the fixed line numbers below stay
    // in range.
    if (linier.size() != antalLinier)
        return std::nullopt;
    bool alleTal = true;
    // Takes a line number counted from 1, trims blanks and parses it; a failure only clears
    // alleTal, so every line is read and the design is refused once at the end.
    const auto tal = [&](int linie) {
        bool ok = false;
        const int v = linier.at(linie - 1).trimmed().toInt(&ok);
        alleTal = alleTal && ok;
        return v;
    };
    UrDesign d;
    for (int i = 0; i < int(d.dimensioner.size()); ++i)
        d.dimensioner[i] = tal(lDimensioner + i);
    for (int i = 0; i < int(d.farver.size()); ++i)
        d.farver[i] = linier.at(lFarver - 1 + i);
    d.Left = tal(lLeft);
    d.Top = tal(lTop);
    d.Width = tal(lWidth);
    d.Height = tal(lHeight);
    // Any non-zero number turns a flag on; 2 reads as true.
    d.gennemsigtig = tal(lGennemsigtig) != 0;
    d.rundt = tal(lRundt) != 0;
    d.analog = tal(lAnalog) != 0;
    d.oldHeight = tal(lOldHeight);
    if (!alleTal)
        return std::nullopt;
    return d;
}

std::optional<UrDesign> UrDesign::hent(const QString &filnavn)
{
    if (!QFileInfo::exists(filnavn))
        return std::nullopt;
    const auto linier = TextFile::read(filnavn);
    // An empty result from TextFile::read gives nothing, like a missing file.
    return linier ? fraLinier(*linier) : std::nullopt;
}

bool UrDesign::gem(const QString &filnavn, QString *error) const
{
    return TextFile::write(filnavn, linier(), error);
}

const std::array<PraedefineretDesign, 8> &praedefineredeDesigns()
{
    using enum UrFacon;
    // Built on the first call and shared afterwards. Its order is the list box's row order on the
    // clock page, which preDef indexes; colours follow UrFarver's order and dimensions
    // UrDimensioner's, and each first colour is the text Farvetekst::farve turns into clBtnFace.
    static const std::array<PraedefineretDesign, 8> designs = {{
        {"Normal ur",
         {"#0F0000", "#C0C0C0", "#FFFFFF", "#FFFFFF", "#000000", "#909090", "#A0A0A0", "#C0C0C0"},
         {10, 1, 16, 2, 4, 3, 2},
         Rund},
        {"Gennemsigtigt ur",
         {"#0F0000", "#0F0000", "#0F0000", "#0F0000", "#FFFFF0", "#FFF9F0", "#FFFAF0", "#FFFBF0"},
         {0, 20, 16, 2, 4, 3, 2},
         Rund},
        {"Øjet",
         {"#0F0000", "#FFFBF0", "#FFFBF0", "#4444FF", "#FFFFFF", "#00FFF0", "#00FFF0", "#44FF44"},
         {1, 8, 16, 2, 6, 4, 3},
         Bredere},
        {"Bananen",
         {"#0F0000", "#C0C0C0", "#FFFF00", "#FFFF00", "#000080", "#00DD00", "#00EE00", "#00FF00"},
         {1, 8, 16, 3, 7, 5, 3},
         Hoejere},
        {"Blomsten",
         {"#0F0000", "#00FF00", "#FF850A", "#FFFC1B", "#800000", "#DD0000", "#EE0000", "#FF0000"},
         {10, 24, 16, 2, 5, 3, 2},
         Rund},
        {"Luppen",
         {"#0F0000", "#FFEE12", "#0F0000", "#0F0000", "#FFFFEE", "#FFFFDD", "#FFFFCC", "#FFFFAA"},
         {10, 20, 16, 2, 5, 3, 2},
         Rund},
        {"Solen",
         {"#0F0000", "#0000FF", "#0000FF", "#FFEE44", "#BBDD00", "#AACC66", "#AACC88", "#AACCAA"},
         {1, 30, 16, 3, 5, 4, 3},
         Rund},
        {"Æblet",
         {"#0F0000", "#FF0000", "#FF850A", "#FF0000", "#800000", "#800000", "#800000", "#804444"},
         {10, 24, 16, 2, 4, 3, 2},
         Rund},
    }};
    return designs;
}
