#include "windowgeometry.h"
#include "textfiles.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowGeometry {

namespace {

// Keeps a window's wanted whole size until the window system has told the
// size of its frame, then sets the client size to fit.
class FrameKeeper : public QObject
{
public:
    FrameKeeper(QWidget *window, const QSize &wanted) : QObject(window), m_window(window), m_wanted(wanted)
    {
        window->installEventFilter(this);
    }

    void setWanted(const QSize &wanted)
    {
        m_wanted = wanted;
        m_done = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && !m_done && m_window->isVisible()
            && (event->type() == QEvent::Move || event->type() == QEvent::Resize
                || event->type() == QEvent::Show)) {
            const QSize margins = m_window->frameGeometry().size() - m_window->geometry().size();
            if (!margins.isNull()) {
                m_done = true;
                m_window->resize(m_wanted - margins);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    QSize m_wanted;
    bool m_done = false;
};

class Centrer : public QObject
{
public:
    explicit Centrer(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            if (const QScreen *screen = m_window->screen()) {
                QRect r = frame(m_window);
                r.moveCenter(screen->availableGeometry().center());
                m_window->move(r.topLeft());
            }
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

QRect frame(const QWidget *window)
{
    return window->frameGeometry();
}

void setFrame(QWidget *window, const QRect &r)
{
    const QSize margins = window->frameGeometry().size() - window->geometry().size();
    window->move(r.topLeft());
    window->resize(r.size() - margins);
    // FrameKeeper has no meta-object of its own, so findChild would take any
    // child for one; look for it by its C++ type.
    for (QObject *child : window->children()) {
        if (auto *keeper = dynamic_cast<FrameKeeper *>(child)) {
            keeper->setWanted(r.size());
            return;
        }
    }
    new FrameKeeper(window, r.size());
}

void centreOnFirstShow(QWidget *window)
{
    new Centrer(window);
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
