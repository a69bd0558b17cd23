#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

// Window geometry as the geometry files keep it: the whole window, frame
// included. Saved and restored in the same measure, so that a window never
// grows by its frame from run to run. Positions apply where the window
// system lets a program place its windows (X11); elsewhere only the size.
namespace WindowGeometry {

// The whole window, frame included.
QRect frame(const QWidget *window);

// Gives the window this whole rectangle. The frame is not known before
// the window is first shown; the client size is mended then.
void setFrame(QWidget *window, const QRect &frame);

// Centres the window when it is first shown: over the other window when
// that one is visible then, else on its screen.
void centreOnFirstShow(QWidget *window, const QWidget *over = nullptr);

// The first count lines of a geometry file as integers, or nothing when
// the file is missing, short or holds a line that is no integer.
std::optional<QList<int>> readIntegers(const QString &path, int count);
// Writes the integers one per line, whole or not at all.
bool writeIntegers(const QString &path, const QList<int> &values, QString *error = nullptr);

} // namespace WindowGeometry
