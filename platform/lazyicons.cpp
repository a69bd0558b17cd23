/*
 * Hands out standard icons whose engine asks the style for the real icon only the first time
 * anything about it is wanted, then keeps it; every engine call goes through icon().
 * TLazyIconStyle::standardIcon wraps a request in such an engine only when no style option is
 * given. The engine holds the style and widget through QPointer, so if either is destroyed first,
 * the application style or no widget is used instead.
 */
#include "lazyicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

// Stands for one standard icon of a style and asks the style for it the
// first time anything about the icon is wanted.
class LazyIconEngine : public QIconEngine
{
public:
    LazyIconEngine(QStyle *style, QStyle::StandardPixmap which, const QWidget *widget)
        : m_style(style), m_which(which), m_widget(const_cast<QWidget *>(widget))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // Dividing by the scale turns device pixels back into the logical size QIcon::pixmap takes
    // alongside the scale: 48×48 asked at scale 2 becomes 24×24 at 2, which again gives 48×48
    // pixels.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size asked for is in device pixels already.
        QPixmap p = icon().pixmap(size / scale, scale, mode, state);
        return p;
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("KronuLazyStandardIcon"); }
    // The copy carries any icon already made, so a clone taken after first use does not ask the
    // style again; a clone taken before asks on its own.
    QIconEngine *clone() const override { return new LazyIconEngine(*this); }

private:
    QIcon &icon()
    {
        if (!m_icon) {
            QStyle *style = m_style ? m_style.data() : QApplication::style();
            // For a widget that is gone, the icon is made as for none.
            m_icon = style->standardIcon(m_which, nullptr, m_widget.data());
        }
        return *m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;
    std::optional<QIcon> m_icon;
};

} // namespace

TLazyIconStyle::TLazyIconStyle() = default;

QIcon TLazyIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                   const QWidget *widget) const
{
    if (option)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The engine asks the base style, not this proxy, so the icon is the one the style underneath
    // would give.
    return QIcon(new LazyIconEngine(baseStyle(), standardIcon, widget));
}
