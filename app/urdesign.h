#pragma once

// The clock design: its colour texts, its 23 values and their file, the
// clock's default design and the eight predefined designs.

#include "platform/colors.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The colour text "#RRGGBB" of a clock colour, red first.
namespace Farvetekst {

// "#" and the three low bytes as hexadecimal digits 0-9, A-F; the system
// flag is left out, so clBtnFace is "#0F0000".
QString GetColor(TColor farve);
// The colour of "#" and six hexadecimal digits of either case (the first
// character is not looked at); clNone for any other text.
TColor GetFarve(const QString &tekst);
// What is left of a typed text for a colour edit: its "#" and hexadecimal
// digits in their order, with a "#" in front when it has none (the utility
// component's cleaning).
QString Get16Tal(const QString &tekst);
// The colour a colour edit stands for: "#0F0000" (any case) is clBtnFace,
// everything else as GetFarve reads it.
TColor farve(const QString &tekst);

} // namespace Farvetekst

// Eight colours in the order background, frame, middle ring, dial, ticks,
// hour, minute and second hand.
using UrFarver = std::array<QString, 8>;
// Seven dimensions in the order frame width, clock gap, tick length, tick
// thickness, hour, minute and second hand width.
using UrDimensioner = std::array<int, 7>;

// Everything that makes the clock look as it does, as a clock design file
// holds it: one value a line, 23 lines.
struct UrDesign
{
    static constexpr int antalLinier = 23;

    UrDimensioner dimensioner{};
    UrFarver farver; // the colour texts as the edits hold them
    int Left = 0;    // the main window, frame included
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool gennemsigtig = false; // frameless and see-through
    bool rundt = false;        // kept square ("Rundt ur")
    bool analog = true;        // the analog clock shows, not the digital bar
    int oldHeight = 0;         // client height of the analog clock

    // The 23 lines: numbers in decimal, flags as 0 or 1.
    QStringList linier() const;
    // A design from 23 lines; nothing for any other count, or when a line
    // that holds a number or a flag holds no whole number. A flag is on
    // for any number but 0.
    static std::optional<UrDesign> fraLinier(const QStringList &linier);

    // The design of a clock design file; nothing when the file is missing,
    // unreadable or no design.
    static std::optional<UrDesign> hent(const QString &filnavn);
    // Writes the file whole or not at all.
    bool gem(const QString &filnavn, QString *error = nullptr) const;

    bool operator==(const UrDesign &) const = default;
};

// The clock's own design, given to it when the main window is made.
namespace StandardDesign {
inline constexpr std::array<TColor, 8> farver = {clBtnFace, 0xC0C0C0, 0xFFFFFF, 0xFFFFFF,
                                                 0x000000,  0x808080, 0x808080, 0xA4A0A0};
inline constexpr UrDimensioner dimensioner = {10, 1, 16, 2, 6, 4, 3};
} // namespace StandardDesign

// How a predefined design shapes the main window, which starts as a
// 200-pixel square.
enum class UrFacon {
    Rund,     // stays square ("Rundt ur" on)
    Bredere,  // half as wide again: an oval lying down
    Hoejere,  // three times as high: a tall oval
};

struct PraedefineretDesign
{
    const char *navn;
    UrFarver farver;
    UrDimensioner dimensioner;
    UrFacon facon;
};

// The eight predefined designs, by index.
const std::array<PraedefineretDesign, 8> &praedefineredeDesigns();
