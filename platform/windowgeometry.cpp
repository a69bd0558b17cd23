#include "windowgeometry.h"
#include "textfiles.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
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
    Centrer(QWidget *window, const QWidget *over) : QObject(window), m_window(window), m_over(over)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show) {
            QRect r = frame(m_window);
            if (m_over && m_over->isVisible()) {
                r.moveCenter(frame(m_over).center());
                m_window->move(r.topLeft());
            } else if (const QScreen *screen = m_window->screen()) {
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
    QPointer<const QWidget> m_over;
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

void centreOnFirstShow(QWidget *window, const QWidget *over)
{
    new Centrer(window, over);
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
