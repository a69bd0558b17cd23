#include "windowgeometry.h"
#include "textfiles.h"

#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <climits>
#include <memory>

#include <xcb/xcb.h>

namespace WindowGeometry {

namespace {

// The frame margins that the window system last told for a framed window:
// the best guess for a window whose own frame is not known yet.
QMargins lastKnownMargins;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const auto cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property of an X window.
QList<quint32> property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    const auto cookie = xcb_get_property(c, 0, w, name, type, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr), free);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    return QList<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The frame margins as the window manager tells them on X11
// (_NET_FRAME_EXTENTS): null while it has not told them yet; nothing where
// it tells no frames or the window system is not X11. Qt answers a window's
// frame before the window manager has told it by measuring the windows
// around the client, and while the window manager is still building the
// frame that measure is wrong (a frame of 1x1, or the client not yet
// inside it); a window mended or saved by it would creep by its frame.
std::optional<QMargins> toldMargins(const QWidget *window)
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !window->testAttribute(Qt::WA_WState_Created) || !window->internalWinId())
        return std::nullopt;
    static const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    static const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (!property(c, root, supported, XCB_ATOM_ATOM).contains(extents))
        return std::nullopt;
    const QList<quint32> v = property(c, xcb_window_t(window->internalWinId()), extents, XCB_ATOM_CARDINAL);
    if (v.size() != 4)
        return QMargins();
    // Left, right, top, bottom.
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

QMargins ownMargins(const QWidget *window)
{
    if (const auto told = toldMargins(window))
        return *told;
    const QRect f = window->frameGeometry();
    const QRect g = window->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// The window's frame as the window system has told it.
QRect ownFrame(const QWidget *window)
{
    return window->geometry().marginsAdded(ownMargins(window));
}

bool frameless(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// Squared distance between two rectangles; 0 when they overlap.
qint64 distance(const QRect &a, const QRect &b)
{
    const qint64 dx = qMax(0, qMax(a.left() - b.right(), b.left() - a.right()));
    const qint64 dy = qMax(0, qMax(a.top() - b.bottom(), b.top() - a.bottom()));
    return dx * dx + dy * dy;
}

// The area a rectangle belongs to: the one it overlaps most, else the
// nearest.
QRect areaOf(const QRect &r, const QList<QRect> &areas)
{
    QRect best;
    qint64 bestOverlap = 0;
    for (const QRect &a : areas) {
        const QRect common = a.intersected(r);
        const qint64 overlap = qint64(common.width()) * common.height();
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = a;
        }
    }
    if (bestOverlap > 0)
        return best;
    qint64 nearest = LLONG_MAX;
    for (const QRect &a : areas) {
        if (distance(a, r) < nearest) {
            nearest = distance(a, r);
            best = a;
        }
    }
    return best;
}

// The rectangle moved, not resized, so that it lies inside the area as far
// as its size allows.
QRect movedInside(QRect r, const QRect &area)
{
    r.moveLeft(qBound(area.left(), r.left(), qMax(area.left(), area.right() - r.width() + 1)));
    r.moveTop(qBound(area.top(), r.top(), qMax(area.top(), area.bottom() - r.height() + 1)));
    return r;
}

QSize limited(const QSize &size, const QRect &area)
{
    return size.boundedTo(area.size());
}

// Puts the window's frame at the place, with this client size. A window not
// made yet takes the place as its frame's (the window manager is asked so);
// a made one places its client, inside the frame it has or will have.
void place(QWidget *window, const QPoint &frameTopLeft, const QSize &client)
{
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        window->move(frameTopLeft);
        window->resize(client);
        return;
    }
    const QMargins m = frameMargins(window);
    window->setGeometry(QRect(frameTopLeft + QPoint(m.left(), m.top()), client));
}

// Keeps a window's wanted place until the window system has told the size
// of its frame, then mends the guess of the frame once: the whole size
// stays what was given (a saved size) or the client size stays (a window
// only placed), and the window stays on the screen. Nothing is mended once
// code or the user has given the window another size.
class FrameKeeper : public QObject
{
public:
    explicit FrameKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        // The frame may come without a move or a resize of the client.
        m_poll.setInterval(50);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
            if (++m_polls > 60)
                stop();
            else
                check();
        });
    }

    void setWanted(const QRect &wanted, const QSize &client, bool keepClient, std::function<void()> frameKnown)
    {
        m_wanted = wanted;
        m_client = client;
        m_keepClient = keepClient;
        m_frameKnown = std::move(frameKnown);
        m_pending = true;
        if (m_window->isVisible())
            startPolling();
    }
    bool pending() const { return m_pending; }
    bool keepsWholeSize() const { return m_pending && !m_keepClient; }
    QRect wanted() const { return m_wanted; }

    static FrameKeeper *of(const QWidget *window)
    {
        // FrameKeeper has no meta-object of its own, so findChild would take
        // any child for one; look for it by its C++ type.
        for (QObject *child : window->children())
            if (auto *keeper = dynamic_cast<FrameKeeper *>(child))
                return keeper;
        return nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || !m_pending)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Show:
            if (frameless(m_window)) {
                stop();
            } else {
                startPolling();
                check();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            check();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void startPolling()
    {
        m_polls = 0;
        m_poll.start();
    }
    void stop()
    {
        m_pending = false;
        m_poll.stop();
        m_frameKnown = nullptr;
    }

    void check()
    {
        if (!m_pending || !m_window->isVisible())
            return;
        // A frameless window stands where it was put; the window system may
        // still tell the frame it had before.
        if (frameless(m_window)) {
            stop();
            return;
        }
        if (m_keepClient) {
            m_client = m_window->size();
        } else if (m_window->size() != m_client) {
            stop(); // sized by code or by the user since
            return;
        }
        const QMargins margins = ownMargins(m_window);
        if (margins.isNull())
            return;
        lastKnownMargins = margins;
        const std::function<void()> frameKnown = std::move(m_frameKnown);
        stop();
        QRect whole = onScreen(m_keepClient ? QRect(m_wanted.topLeft(), m_client.grownBy(margins)) : m_wanted);
        // A window placed inside a screen stays inside it in its real frame.
        const QList<QRect> areas = availableAreas();
        if (std::any_of(areas.begin(), areas.end(), [this](const QRect &a) { return a.contains(m_wanted); }))
            whole = movedInside(whole, areaOf(whole, areas));
        const QSize client = whole.size().shrunkBy(margins);
        if (client != m_client || ownFrame(m_window).topLeft() != whole.topLeft())
            place(m_window, whole.topLeft(), client);
        if (frameKnown)
            frameKnown();
    }

    QWidget *m_window;
    QRect m_wanted;
    QSize m_client;
    bool m_keepClient = false;
    std::function<void()> m_frameKnown;
    bool m_pending = false;
    QTimer m_poll;
    int m_polls = 0;
};

// Places the window and leaves the mending of the frame's guess to its
// keeper.
void keep(QWidget *window, const QRect &whole, const QSize &client, bool keepClient,
          std::function<void()> frameKnown = {})
{
    FrameKeeper *keeper = FrameKeeper::of(window);
    if (!keeper)
        keeper = new FrameKeeper(window);
    // The keeper knows the new size before the resize reports it.
    keeper->setWanted(whole, client, keepClient, std::move(frameKnown));
    place(window, whole.topLeft(), client);
}

// The whole size of the window: the one it was given while its frame is
// not known yet, else its client size and frame.
QSize wholeSize(const QWidget *window)
{
    if (const FrameKeeper *keeper = FrameKeeper::of(window); keeper && keeper->keepsWholeSize())
        return keeper->wanted().size();
    return window->size().grownBy(frameMargins(window));
}

class Centrer : public QObject
{
public:
    Centrer(QWidget *window, const QWidget *over) : QObject(window), m_window(window), m_over(over)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            QRect over;
            if (m_over && m_over->isVisible())
                over = frame(m_over);
            else if (const QScreen *screen = m_window->screen())
                over = screen->availableGeometry();
            if (!over.isNull()) {
                const QSize size = wholeSize(m_window);
                const QRect r = centred(size, over, availableAreas());
                const FrameKeeper *keeper = FrameKeeper::of(m_window);
                if (r.size() != size || (keeper && keeper->keepsWholeSize()))
                    setFrame(m_window, r);
                else
                    setPosition(m_window, r.topLeft());
            }
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    QPointer<const QWidget> m_over;
};

} // namespace

QRect frame(const QWidget *window)
{
    const FrameKeeper *keeper = FrameKeeper::of(window);
    if (keeper && keeper->keepsWholeSize() && !window->isVisible())
        return keeper->wanted();
    if (frameless(window))
        return window->frameGeometry();
    if (const QMargins own = ownMargins(window); !own.isNull())
        return window->geometry().marginsAdded(own);
    // A window whose frame is not known (never shown, or shown while the
    // window system has not told its frame) stands in the frame that the
    // other windows have; a shown one was placed by its client.
    const QMargins m = frameMargins(window);
    if (window->isVisible())
        return window->geometry().marginsAdded(m);
    return QRect(window->pos(), window->size().grownBy(m));
}

QMargins frameMargins(const QWidget *window)
{
    if (frameless(window))
        return {};
    const QMargins own = ownMargins(window);
    if (!own.isNull())
        return own;
    // The frame the window system gave the framed windows shown so far.
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        const QMargins m = ownMargins(w);
        if (w->isVisible() && !frameless(w) && !m.isNull()) {
            lastKnownMargins = m;
            break;
        }
    }
    return lastKnownMargins;
}

void setFrame(QWidget *window, const QRect &wanted)
{
    const QRect r = onScreen(wanted);
    keep(window, r, r.size().shrunkBy(frameMargins(window)).expandedTo(QSize(1, 1)), false);
}

void setPosition(QWidget *window, const QPoint &topLeft, std::function<void()> frameKnown)
{
    const QSize whole = window->size().grownBy(frameMargins(window));
    keep(window, QRect(onScreen(QRect(topLeft, whole)).topLeft(), whole), window->size(), true, std::move(frameKnown));
}

void centreOnFirstShow(QWidget *window, const QWidget *over)
{
    new Centrer(window, over);
}

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

QRect onScreen(const QRect &frame, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return frame;
    const QRect area = areaOf(frame, areas);
    QRect r(frame.topLeft(), limited(frame.size(), area));
    const bool seen = std::any_of(areas.begin(), areas.end(), [&r](const QRect &a) { return a.intersects(r); });
    if (!seen)
        return movedInside(r, area);
    // The title bar must stay where the mouse can reach it.
    const QPoint titleBar(r.center().x(), r.top());
    if (r.top() < area.top()
        && std::none_of(areas.begin(), areas.end(), [&titleBar](const QRect &a) { return a.contains(titleBar); }))
        r.moveTop(area.top());
    return r;
}

QRect onScreen(const QRect &frame)
{
    return onScreen(frame, availableAreas());
}

QRect centred(const QSize &size, const QRect &over, const QList<QRect> &areas)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(over.center());
    if (areas.isEmpty())
        return r;
    const QRect area = areaOf(QRect(over.center(), QSize(1, 1)), areas);
    r.setSize(limited(size, area));
    r.moveCenter(over.center());
    return movedInside(r, area);
}

std::optional<QList<int>> readIntegers(const QString &path, int count)
{
    const auto lines = TextFile::read(path);
    if (!lines || lines->size() < count)
        return std::nullopt;
    QList<int> values;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const int v = lines->at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        values.append(v);
    }
    return values;
}

bool writeIntegers(const QString &path, const QList<int> &values, QString *error)
{
    QStringList lines;
    for (const int v : values)
        lines.append(QString::number(v));
    return TextFile::write(path, lines, error);
}

} // namespace WindowGeometry
