/*
 * Shows a pair of arrow buttons that step a whole number within Min and Max, optionally mirrored
 * in a line edit. The buttons' clicks and the edit's up and down keys all go through step, which
 * starts from Position (the edit's number when it parses, else the stored one) and stores the
 * result through SetPosition, which clamps it and writes it into the edit.
 */
#include "updown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget *parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *b : {m_up, m_down}) {
        b->setArrowType(b == m_up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        // Without focus, the buttons leave the keyboard focus in the associated edit.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void TUpDown::SetMin(int min)
{
    m_min = min;
    m_position = qMax(m_position, m_min);
}

void TUpDown::SetMax(int max)
{
    m_max = max;
    m_position = qMin(m_position, m_max);
}

int TUpDown::Position() const
{
    if (m_associate) {
        bool ok = false;
        const int v = m_associate->text().trimmed().toInt(&ok);
        if (ok)
            return qBound(m_min, v, qMax(m_min, m_max));
    }
    return m_position;
}

void TUpDown::SetPosition(int position)
{
    m_position = qBound(m_min, position, qMax(m_min, m_max));
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

void TUpDown::SetAssociate(QLineEdit *edit)
{
    // The old edit stops stepping the number on its arrow keys.
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = edit;
    if (edit) {
        edit->installEventFilter(this);
        SetPosition(m_position);
    }
}

void TUpDown::step(int direction)
{
    // Steps from what the edit shows, so a typed number counts: "42" with Increment 5 gives 47 on
    // up.
    SetPosition(Position() + direction * m_increment);
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the line edit is compared only for a key, never while
    // it is being destroyed.
    if (event->type() == QEvent::KeyPress && watched == m_associate && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // Consumed, so the edit does not also handle the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
