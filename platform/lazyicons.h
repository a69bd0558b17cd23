#pragma once

#include <QProxyStyle>

// The application style with its standard icons made when first drawn
// rather than when asked for: the style loads each one from several
// picture files and looks it up in the icon theme, so windows that only
// hold such icons until they are shown cost that work at start-up. The
// icons look and behave as the style's own.
class TLazyIconStyle : public QProxyStyle
{
public:
    // Over the application's default style (owned by the proxy).
    TLazyIconStyle();

    // Without an option to go by, an icon that loads itself on first use
    // (for the widget, when one is given and still there); else the
    // style's icon at once.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
