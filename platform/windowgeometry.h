#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Window geometry as the geometry files keep it: the whole window, frame
// included. Saved and restored in the same measure, so that a window never
// grows by its frame from run to run. Positions apply where the window
// system lets a program place its windows (X11); elsewhere only the size.
// A place read from a file is trusted only as far as today's screens allow.
namespace WindowGeometry {

// The whole window, frame included. A window not yet shown answers with
// where its first show will put it: the rectangle it was given, or, when
// it is to be centred then, centred as it would be now (its frame is not
// known yet: the frame the other windows have stands in for it); a window
// shown and hidden again with the frame it had when the window system last
// told it (its native window may be gone by then). Never smaller than the
// window's minimum size in its frame.
QRect frame(const QWidget *window);

// While one lives, the geometry asks the window system nothing and answers
// from what the program holds: the places and frames the window system
// told last. So it answers, too, once the display server has gone.
class FromMemory
{
public:
    FromMemory();
    ~FromMemory();
    FromMemory(const FromMemory &) = delete;
    FromMemory &operator=(const FromMemory &) = delete;
};

// Gives the window this whole rectangle, brought onto the screen first
// (onScreen) and no smaller than the window's minimum size. The frame is
// not known before the window is first shown under a window manager: the
// client size is worked out from the frame that windows had so far and
// mended once, when the window's own frame is known, unless code or the
// user has given the window another size by then.
void setFrame(QWidget *window, const QRect &frame);

// Puts the window's frame at this place, brought onto the screen; the
// window keeps its size. frameKnown runs once the window system has told
// the window's frame and the place is mended (not for a frameless window,
// nor after the window has been placed anew), for what the caller sized by
// a guess of the frame.
void setPosition(QWidget *window, const QPoint &topLeft, std::function<void()> frameKnown = {});

// Centres the window when it is first shown: over the other window when
// that one is visible then, else on its screen; always inside the screen's
// available area.
void centreOnFirstShow(QWidget *window, const QWidget *over = nullptr);

// A window of this whole size centred on the available area of the
// window's screen.
QRect centredOnScreen(const QWidget *window, const QSize &whole);

// The frame's margins around the client area: the window's own where the
// window system has told them (now, or when the window was last shown),
// else the last that any window had (none for a frameless window, and none
// before any window has been framed).
QMargins frameMargins(const QWidget *window);

// The whole window rectangle that four numbers of a file give, whatever
// they are: the place no farther out and the size no larger than any screen
// reaches, the size at least 1 x 1, so that no sum of them overflows.
QRect fromFile(qint64 left, qint64 top, qint64 width, qint64 height);

// A whole window rectangle as it may open on screens with these available
// areas, so that the user can reach it: no larger than the area of the
// screen it belongs to, and its title bar (the top strip of a framed
// window) or, frameless, most of it on the screens; otherwise, and when it
// had to be made smaller, it is moved inside that screen's area. The screen
// it belongs to is the one it overlaps most, or the nearest when it
// overlaps none. Any rectangle is taken as fromFile takes its numbers.
// Without areas it is left alone.
QRect onScreen(const QRect &frame, const QList<QRect> &areas, bool framed = true);
// The same for a framed window on the desktop's screens of today.
QRect onScreen(const QRect &frame);

// The whole window rectangle of a window made square at this place: its
// client as high as it is wide, and no wider or higher than the available
// area of the screen the window belongs to holds in the frame's margins.
// A square made smaller or higher than the window was is moved inside that
// area; otherwise it is brought onto the screens as onScreen brings a
// window.
QRect square(const QRect &frame, const QMargins &margins, const QList<QRect> &areas, bool framed = true);

// A window of this size centred over the rectangle `over`, then moved
// inside the available area of the screen that holds the centre of `over`
// (or the nearest to it).
QRect centred(const QSize &size, const QRect &over, const QList<QRect> &areas);

// The available areas of the desktop's screens.
QList<QRect> availableAreas();

// The first count lines of a geometry file as integers, or nothing when
// the file is missing, short or holds a line that is no integer.
std::optional<QList<int>> readIntegers(const QString &path, int count);
// The integers as the lines of a geometry file.
QStringList integerLines(const QList<int> &values);
// Writes the integers one per line, whole or not at all.
bool writeIntegers(const QString &path, const QList<int> &values, QString *error = nullptr);

} // namespace WindowGeometry
