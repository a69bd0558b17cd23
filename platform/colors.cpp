#include "colors.h"

#include <array>

namespace {

// The classic desktop's system colours, indexed by the low byte.
constexpr std::array<TColor, 25> systemColors = {
    RGB(200, 200, 200), // scroll bar
    RGB(0, 0, 0),       // background
    RGB(153, 180, 209), // active caption
    RGB(191, 205, 219), // inactive caption
    RGB(240, 240, 240), // menu
    RGB(255, 255, 255), // window
    RGB(100, 100, 100), // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(0, 0, 0),       // caption text
    RGB(180, 180, 180), // active border
    RGB(244, 247, 252), // inactive border
    RGB(171, 171, 171), // application work space
    RGB(0, 120, 215),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(240, 240, 240), // button face
    RGB(160, 160, 160), // button shadow
    RGB(109, 109, 109), // grey text
    RGB(0, 0, 0),       // button text
    RGB(0, 0, 0),       // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(105, 105, 105), // 3D dark shadow
    RGB(227, 227, 227), // 3D light
    RGB(0, 0, 0),       // info text
    RGB(255, 255, 225), // info background
};

} // namespace

TColor ColorToRGB(TColor c)
{
    if (isSystemColor(c)) {
        const unsigned index = c & 0xFF;
        return index < systemColors.size() ? systemColors[index] : clBlack;
    }
    return c & 0x00FFFFFF;
}

QColor toQColor(TColor c)
{
    if (c == clNone || c == clDefault)
        return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(c);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor fromQColor(const QColor &c)
{
    return RGB(c.red(), c.green(), c.blue());
}
