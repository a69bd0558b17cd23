#include "windowgeometry.h"
#include "textfiles.h"

#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>

#include <xcb/xcb.h>

namespace WindowGeometry {

namespace {

// About a title bar's height: the strip along a framed window's top that
// must lie on a screen for the mouse to take hold of the window.
const int titleBarHeight = 24;

// The frame margins that the window system last told for a framed window:
// the best guess for a window whose own frame is not known yet.
QMargins lastKnownMargins;

// While above 0, the geometry answers from what it remembers only.
std::atomic<int> fromMemoryOnly{0};

xcb_connection_t *qtConnection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the geometry answers from what it remembers only: when asked to,
// and once the connection to the X server has broken (the server gone),
// where every request fails and Qt's own may end the program.
bool memoryOnly()
{
    if (fromMemoryOnly.load() > 0)
        return true;
    xcb_connection_t *c = qtConnection();
    return c && xcb_connection_has_error(c) != 0;
}

xcb_connection_t *x11Connection()
{
    return memoryOnly() ? nullptr : qtConnection();
}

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

xcb_atom_t frameExtentsAtom(xcb_connection_t *c)
{
    static const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    return extents;
}

// Whether the window manager tells the windows' frames: on X11, when it
// names _NET_FRAME_EXTENTS among what it supports.
bool framesTold()
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return false;
    static const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    return property(c, root, supported, XCB_ATOM_ATOM).contains(frameExtentsAtom(c));
}

bool frameless(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// The smallest client the window can have: its own minimum, or its
// layout's, which the layout makes the window's when it first shows.
QSize leastClient(const QWidget *window)
{
    return window->minimumSize().expandedTo(window->minimumSizeHint());
}

// Where the X server has the window's client. Qt's own idea can lag
// behind: a window made anew (a change of frame) may hear of the window
// manager's placing only as a move relative to the frame it was put in.
std::optional<QPoint> clientPlace(const QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created) || !window->internalWinId())
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto cookie = xcb_translate_coordinates(c, xcb_window_t(window->internalWinId()), root, 0, 0);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> reply(
        xcb_translate_coordinates_reply(c, cookie, nullptr), free);
    if (!reply)
        return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    return QPoint(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
}

std::optional<QPoint> rememberedPlace(const QWidget *window);

// The client's place: a visible window's as the X server has it (or had it
// when it last told, while only memory answers), else Qt's.
QPoint clientTopLeft(const QWidget *window)
{
    if (window->isVisible()) {
        if (const auto placed = clientPlace(window))
            return *placed;
        if (const auto remembered = memoryOnly() ? rememberedPlace(window) : std::nullopt)
            return *remembered;
    }
    return window->geometry().topLeft();
}

// The frame margins as the window system tells them now: on X11 the ones
// the window manager has told (_NET_FRAME_EXTENTS), null while it has told
// none or the window has no native window (a hidden window may lose its
// own); elsewhere Qt's measure. Qt measures a frame on X11 before the
// window manager has told it by the windows around the client, and while
// the window manager is still building the frame that measure is wrong (a
// frame of 1x1, or the client not yet inside it). Qt keeps that measure
// until the window next moves, so a window hidden meanwhile would be saved
// by it: such a window is saved and mended by the told frame only.
QMargins measuredMargins(const QWidget *window)
{
    // Qt's measure asks the X server too.
    if (memoryOnly())
        return {};
    if (framesTold()) {
        xcb_connection_t *c = x11Connection();
        if (!window->testAttribute(Qt::WA_WState_Created) || !window->internalWinId())
            return {};
        const QList<quint32> v = property(c, xcb_window_t(window->internalWinId()), frameExtentsAtom(c), XCB_ATOM_CARDINAL);
        if (v.size() != 4)
            return {};
        // Left, right, top, bottom.
        return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    const QRect f = window->frameGeometry();
    const QRect g = window->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// Squared distance between two rectangles; 0 when they overlap.
qint64 distance(const QRect &a, const QRect &b)
{
    const qint64 dx = qMax<qint64>(0, qMax(qint64(a.left()) - b.right(), qint64(b.left()) - a.right()));
    const qint64 dy = qMax<qint64>(0, qMax(qint64(a.top()) - b.bottom(), qint64(b.top()) - a.bottom()));
    return dx * dx + dy * dy;
}

qint64 surface(const QRect &r)
{
    return qint64(r.width()) * r.height();
}

// A rectangle taken as fromFile takes four numbers.
QRect bounded(const QRect &r)
{
    return fromFile(r.left(), r.top(), qint64(r.right()) - r.left() + 1, qint64(r.bottom()) - r.top() + 1);
}

// The area a rectangle belongs to: the one it overlaps most, else the
// nearest.
QRect areaOf(const QRect &r, const QList<QRect> &areas)
{
    QRect best;
    qint64 bestOverlap = 0;
    for (const QRect &a : areas) {
        const qint64 overlap = surface(a.intersected(r));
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

// Whether the user can take hold of a window standing there: its title bar
// lies on the screens, or, frameless, more than half of it.
bool reachable(const QRect &r, const QList<QRect> &areas, bool framed)
{
    QRegion screens;
    for (const QRect &a : areas)
        screens += a;
    if (framed)
        return QRegion(QRect(r.left(), r.top(), r.width(), qMin(titleBarHeight, r.height()))).subtracted(screens).isEmpty();
    qint64 seen = 0;
    for (const QRect &part : QRegion(r).intersected(screens))
        seen += surface(part);
    return 2 * seen > surface(r);
}

void place(QWidget *window, const QPoint &frameTopLeft, const QSize &client);

// Keeps what a window needs for its geometry. It holds the window's wanted
// place until the window system has told the size of its frame, then mends
// the guess of the frame once: the whole size stays what was given (a
// saved size) or the client size stays (a window only placed), and the
// window stays on the screen. Nothing is mended once code or the user has
// given the window another size. It also remembers the frame the window
// stood in when the window system last told it, for a window that is
// hidden since (and has lost its native window with its told frame).
class FrameKeeper : public QObject
{
public:
    explicit FrameKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        // The frame may come without a move or a resize of the client.
        m_poll.setInterval(50);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] {
            if (++m_polls > 60) {
                m_poll.stop();
                stopMending();
            } else {
                update();
                if (!m_pending && m_noted)
                    m_poll.stop();
            }
        });
    }

    void setWanted(const QRect &wanted, const QSize &client, bool keepClient, std::function<void()> frameKnown)
    {
        m_wanted = wanted;
        m_client = client;
        m_keepClient = keepClient;
        m_frameKnown = std::move(frameKnown);
        m_pending = true;
        m_seenClient.reset();
        if (m_window->isVisible())
            startPolling();
    }
    bool keepsWholeSize() const { return m_pending && !m_keepClient; }
    QRect wanted() const { return m_wanted; }

    // The whole window while it is hidden, as far as this keeper knows it:
    // the place given and not yet mended, or the frame last told.
    std::optional<QRect> hiddenFrame() const
    {
        if (m_pending)
            return m_keepClient ? QRect(m_wanted.topLeft(), m_window->size().grownBy(frameMargins(m_window))) : m_wanted;
        if (m_seenClient && m_seenFrameless == frameless(m_window) && *m_seenClient == m_window->geometry())
            return m_seenClient->marginsAdded(m_seenMargins);
        return std::nullopt;
    }
    // The frame's margins when the window system last told them.
    QMargins toldMargins() const { return m_toldMargins; }
    // Where the X server had the client when the frame was last told, as
    // long as Qt still has the window where it had it then.
    std::optional<QPoint> seenPlace() const
    {
        return m_seenClient && *m_seenClient == m_window->geometry() ? m_seenPlace : std::nullopt;
    }

    static FrameKeeper *of(const QWidget *window)
    {
        // FrameKeeper has no meta-object of its own, so findChild would take
        // any child for one; look for it by its C++ type.
        for (QObject *child : window->children())
            if (auto *keeper = dynamic_cast<FrameKeeper *>(child))
                return keeper;
        return nullptr;
    }
    static FrameKeeper *ensure(QWidget *window)
    {
        FrameKeeper *keeper = of(window);
        return keeper ? keeper : new FrameKeeper(window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Show:
            m_noted = false;
            if (m_pending && frameless(m_window))
                stopMending();
            startPolling();
            update();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            update();
            break;
        case QEvent::Hide:
            // The last moment the native window and its told frame are there.
            note(true);
            m_poll.stop();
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
    void stopMending()
    {
        m_pending = false;
        m_frameKnown = nullptr;
    }

    void update()
    {
        note(false);
        check();
    }

    // Remembers the frame the window stands in, once the window system has
    // told it.
    void note(bool hiding)
    {
        // What is remembered stays while only memory may answer.
        if (memoryOnly() || !m_window->testAttribute(Qt::WA_WState_Created) || (!hiding && !m_window->isVisible()))
            return;
        const bool noFrame = frameless(m_window);
        const QMargins margins = noFrame ? QMargins() : measuredMargins(m_window);
        if (!noFrame && margins.isNull())
            return;
        m_seenClient = m_window->geometry();
        m_seenPlace = m_window->isVisible() ? clientPlace(m_window) : std::nullopt;
        m_seenMargins = margins;
        m_seenFrameless = noFrame;
        m_noted = true;
        if (!noFrame) {
            m_toldMargins = margins;
            lastKnownMargins = margins;
        }
    }

    void check()
    {
        if (!m_pending || !m_window->isVisible())
            return;
        // A frameless window stands where it was put; the window system may
        // still tell the frame it had before.
        if (frameless(m_window)) {
            stopMending();
            return;
        }
        if (m_keepClient) {
            m_client = m_window->size();
        } else if (m_window->size() != m_client) {
            stopMending(); // sized by code or by the user since
            return;
        }
        const QMargins margins = measuredMargins(m_window);
        if (margins.isNull())
            return;
        lastKnownMargins = margins;
        const std::function<void()> frameKnown = std::move(m_frameKnown);
        stopMending();
        QRect whole = onScreen(m_keepClient ? QRect(m_wanted.topLeft(), m_client.grownBy(margins)) : m_wanted);
        // A window placed inside a screen stays inside it in its real frame.
        const QList<QRect> areas = availableAreas();
        if (std::any_of(areas.begin(), areas.end(), [this](const QRect &a) { return a.contains(m_wanted); }))
            whole = movedInside(whole, areaOf(whole, areas));
        const QSize client = whole.size().shrunkBy(margins);
        if (client != m_client || m_window->geometry().marginsAdded(margins).topLeft() != whole.topLeft())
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
    // The last frame told: the client then, its margins, and whether the
    // window was frameless then.
    std::optional<QRect> m_seenClient;
    std::optional<QPoint> m_seenPlace;
    QMargins m_seenMargins;
    bool m_seenFrameless = false;
    bool m_noted = false;
    QMargins m_toldMargins;
};

std::optional<QPoint> rememberedPlace(const QWidget *window)
{
    const FrameKeeper *keeper = FrameKeeper::of(window);
    return keeper ? keeper->seenPlace() : std::nullopt;
}

// The window's own frame margins: told now, else when it was last shown.
QMargins ownMargins(const QWidget *window)
{
    if (frameless(window))
        return {};
    const QMargins m = measuredMargins(window);
    if (m.isNull())
        if (const FrameKeeper *keeper = FrameKeeper::of(window))
            return keeper->toldMargins();
    return m;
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

// Places the window and leaves the mending of the frame's guess to its
// keeper.
void keep(QWidget *window, const QRect &whole, const QSize &client, bool keepClient,
          std::function<void()> frameKnown = {})
{
    // The keeper knows the new size before the resize reports it.
    FrameKeeper::ensure(window)->setWanted(whole, client, keepClient, std::move(frameKnown));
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

// Centres a window when it is first shown, and tells until then where that
// will be.
class Centrer : public QObject
{
public:
    Centrer(QWidget *window, const QWidget *over) : QObject(window), m_window(window), m_over(over)
    {
        window->installEventFilter(this);
    }

    static const Centrer *of(const QWidget *window)
    {
        for (const QObject *child : window->children())
            if (const auto *centrer = dynamic_cast<const Centrer *>(child))
                return centrer;
        return nullptr;
    }

    // The whole window as it would be centred now; null where there is
    // nothing to centre it over.
    QRect centredFrame() const
    {
        QRect over;
        if (m_over && m_over->isVisible())
            over = frame(m_over);
        else if (const QScreen *screen = m_window->screen())
            over = screen->availableGeometry();
        if (over.isNull())
            return {};
        return centred(wholeSize(m_window), over, availableAreas());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            if (const QRect r = centredFrame(); !r.isNull()) {
                const FrameKeeper *keeper = FrameKeeper::of(m_window);
                if (r.size() != wholeSize(m_window) || (keeper && keeper->keepsWholeSize()))
                    setFrame(m_window, r);
                else
                    setPosition(m_window, r.topLeft());
            }
            m_window->removeEventFilter(this);
            // Gone from the window's children at once: the window is
            // centred now.
            setParent(nullptr);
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
    const QMargins margins = frameMargins(window);
    QRect r;
    const FrameKeeper *keeper = FrameKeeper::of(window);
    const Centrer *centrer = window->isVisible() ? nullptr : Centrer::of(window);
    if (const QRect centred = centrer ? centrer->centredFrame() : QRect(); !centred.isNull()) {
        // Never shown since it was to be centred: where its first show
        // will put it.
        r = centred;
    } else if (const auto hidden = keeper && !window->isVisible() ? keeper->hiddenFrame() : std::nullopt) {
        r = *hidden;
    } else if (frameless(window)) {
        // Qt may still count the frame the window had before.
        r = QRect(clientTopLeft(window), window->size());
    } else if (!ownMargins(window).isNull() || window->isVisible()) {
        r = QRect(clientTopLeft(window), window->size()).marginsAdded(margins);
    } else {
        // A window whose frame is not known (never shown) stands in the
        // frame that the other windows have, at the place it was given.
        r = QRect(window->pos(), window->size().grownBy(margins));
    }
    r.setSize(r.size().expandedTo(leastClient(window).grownBy(margins)));
    return r;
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
        if (!w->isVisible() || frameless(w))
            continue;
        if (const QMargins m = ownMargins(w); !m.isNull()) {
            lastKnownMargins = m;
            break;
        }
    }
    return lastKnownMargins;
}

void setFrame(QWidget *window, const QRect &wanted)
{
    const QMargins m = frameMargins(window);
    const QRect given = bounded(wanted);
    const QSize least = leastClient(window);
    const QRect r =
        onScreen(QRect(given.topLeft(), given.size().expandedTo(least.grownBy(m))), availableAreas(), !frameless(window));
    const QSize client = r.size().shrunkBy(m).expandedTo(least).boundedTo(window->maximumSize()).expandedTo(QSize(1, 1));
    keep(window, QRect(r.topLeft(), client.grownBy(m)), client, false);
}

void setPosition(QWidget *window, const QPoint &topLeft, std::function<void()> frameKnown)
{
    const QSize whole = window->size().grownBy(frameMargins(window));
    const QRect r =
        onScreen(fromFile(topLeft.x(), topLeft.y(), whole.width(), whole.height()), availableAreas(), !frameless(window));
    keep(window, QRect(r.topLeft(), whole), window->size(), true, std::move(frameKnown));
}

QRect centredOnScreen(const QWidget *window, const QSize &whole)
{
    const QScreen *screen = window->screen();
    return screen ? centred(whole, screen->availableGeometry(), availableAreas()) : QRect(QPoint(0, 0), whole);
}

FromMemory::FromMemory()
{
    ++fromMemoryOnly;
}

FromMemory::~FromMemory()
{
    --fromMemoryOnly;
}

void centreOnFirstShow(QWidget *window, const QWidget *over)
{
    FrameKeeper::ensure(window);
    new Centrer(window, over);
}

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

QRect fromFile(qint64 left, qint64 top, qint64 width, qint64 height)
{
    const qint64 reach = QWIDGETSIZE_MAX;
    return QRect(int(qBound(-reach, left, reach)), int(qBound(-reach, top, reach)), int(qBound<qint64>(1, width, reach)),
                 int(qBound<qint64>(1, height, reach)));
}

QRect onScreen(const QRect &frame, const QList<QRect> &areas, bool framed)
{
    const QRect r = bounded(frame);
    if (areas.isEmpty())
        return r;
    const QRect area = areaOf(r, areas);
    const QRect limited(r.topLeft(), r.size().boundedTo(area.size()));
    if (limited.size() != r.size() || !reachable(limited, areas, framed))
        return movedInside(limited, area);
    return limited;
}

QRect onScreen(const QRect &frame)
{
    return onScreen(frame, availableAreas());
}

QRect square(const QRect &frame, const QMargins &margins, const QList<QRect> &areas, bool framed)
{
    const QRect r = bounded(frame);
    const int width = qMax(1, r.width() - margins.left() - margins.right());
    int side = width;
    QRect area;
    if (!areas.isEmpty()) {
        area = areaOf(r, areas);
        side = std::min({side, area.width() - margins.left() - margins.right(),
                     area.height() - margins.top() - margins.bottom()});
        side = qMax(1, side);
    }
    const QRect made(r.topLeft(), QSize(side, side).grownBy(margins));
    // The square never grows past the screen; a place the window had
    // already is kept as any window's is.
    if (!areas.isEmpty() && (side < width || made.height() > r.height()))
        return movedInside(made, area);
    return onScreen(made, areas, framed);
}

QRect centred(const QSize &size, const QRect &over, const QList<QRect> &areas)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(over.center());
    if (areas.isEmpty())
        return r;
    const QRect area = areaOf(QRect(over.center(), QSize(1, 1)), areas);
    r.setSize(size.boundedTo(area.size()));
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

QStringList integerLines(const QList<int> &values)
{
    QStringList lines;
    for (const int v : values)
        lines.append(QString::number(v));
    return lines;
}

bool writeIntegers(const QString &path, const QList<int> &values, QString *error)
{
    return TextFile::write(path, integerLines(values), error);
}

} // namespace WindowGeometry
