/*
 * A colour button with a drop-down arrow. The face shows the selected colour as an icon, and the
 * arrow opens a popup frame of buttons built from the tool list. Choosing a popup button hides the
 * popup, makes that tool's colour the selection and emits Select. Clicking the face repeats the
 * last choice, or reports index -1 when there is none. byg rebuilds m_buttons whole, one button
 * per m_tools entry at the same index.
 */
#include "colorselector.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr int kolonner = 4;

} // namespace

TColorSelector::TColorSelector(QWidget *parent)
    : QWidget(parent), m_face(new QToolButton(this)), m_arrow(new QToolButton(this)),
      m_dropDown(new QFrame(this, Qt::Popup))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_face->setFocusPolicy(Qt::NoFocus);
    m_arrow->setArrowType(Qt::DownArrow);
    m_arrow->setFixedWidth(16);
    m_arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_arrow->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_face);
    layout->addWidget(m_arrow);
    connect(m_face, &QToolButton::clicked, this, &TColorSelector::faceClicked);
    connect(m_arrow, &QToolButton::clicked, this, &TColorSelector::showDropDown);

    m_dropDown->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *grid = new QGridLayout(m_dropDown);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(2);
    // Gives the face an icon from the start. The icon size comes from the widget's current size
    // and is redone on each resize.
    SetSelectedColor(clBlack);
}

// A colour cell with a dark border, so that every colour shows on every
// visual style's button.
QIcon TColorSelector::farveIkon(TColor color, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(pixmap.rect(), toQColor(color));
    p.setPen(QColor(64, 64, 64));
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

void TColorSelector::SetSelectedColor(TColor color)
{
    m_selected = color;
    // The icon leaves room for the 16-pixel arrow and a margin of 10, but is never smaller than 16
    // by 10. For example, a 120 by 30 selector gives a 94 by 20 icon.
    const QSize size(qMax(16, width() - 16 - 10), qMax(10, height() - 10));
    m_face->setIconSize(size);
    m_face->setIcon(farveIkon(color, size));
}

void TColorSelector::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SetSelectedColor(m_selected);
}

void TColorSelector::SetTools(const QList<TSelectorItem> &tools)
{
    m_tools = tools;
    // A remembered choice past the end of the new list is dropped, so faceClicked then reports -1
    // instead of indexing out of range.
    if (m_index >= m_tools.size())
        m_index = -1;
    byg();
}

void TColorSelector::SetToolColor(int index, TColor color)
{
    if (index < 0 || index >= m_tools.size())
        return;
    m_tools[index].BackGroundColor = color;
    QToolButton *b = m_buttons.at(index);
    b->setIcon(farveIkon(color, b->iconSize()));
}

QAbstractButton *TColorSelector::FaceButton() const
{
    return m_face;
}

QAbstractButton *TColorSelector::ArrowButton() const
{
    return m_arrow;
}

QAbstractButton *TColorSelector::ToolButton(int index) const
{
    return m_buttons.value(index);
}

// The drop-down's buttons: a captioned tool across the whole width, the
// others as cells, four to a row.
void TColorSelector::byg()
{
    // Deleting the old buttons also takes them out of the grid layout, so the rows are laid out
    // afresh from zero.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto *grid = static_cast<QGridLayout *>(m_dropDown->layout());
    int raekke = 0;
    int kolonne = 0;
    for (int i = 0; i < m_tools.size(); ++i) {
        const TSelectorItem &tool = m_tools.at(i);
        auto *b = new QToolButton(m_dropDown);
        b->setAutoRaise(true);
        b->setToolTip(tool.Hint);
        b->setStatusTip(tool.Hint);
        if (!tool.Caption.isEmpty()) {
            // A captioned tool starts a fresh row when the current row is part filled, and it
            // takes the whole row, so the next cell starts below it.
            if (kolonne > 0) {
                ++raekke;
                kolonne = 0;
            }
            b->setText(tool.Caption);
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            b->setIconSize(QSize(16, 16));
            grid->addWidget(b, raekke++, 0, 1, kolonner);
        } else {
            b->setIconSize(QSize(18, 18));
            grid->addWidget(b, raekke, kolonne);
            if (++kolonne == kolonner) {
                ++raekke;
                kolonne = 0;
            }
        }
        b->setIcon(farveIkon(tool.BackGroundColor, b->iconSize()));
        // The index is captured by value, so each button selects its own tool.
        connect(b, &QToolButton::clicked, this, [this, i] { vaelg(i); });
        m_buttons.append(b);
    }
}

void TColorSelector::showDropDown()
{
    m_dropDown->adjustSize();
    QRect r(mapToGlobal(QPoint(0, height())), m_dropDown->sizeHint());
    if (const QScreen *s = screen()) {
        const QRect skaerm = s->availableGeometry();
        // When the popup would run below the screen, it is placed above the selector instead, its
        // bottom one pixel over the selector's top.
        if (r.bottom() > skaerm.bottom())
            r.moveBottom(mapToGlobal(QPoint(0, 0)).y() - 1);
        if (r.right() > skaerm.right())
            r.moveRight(skaerm.right());
    }
    m_dropDown->move(r.topLeft());
    m_dropDown->show();
}

void TColorSelector::vaelg(int index)
{
    m_dropDown->hide();
    m_index = index;
    SetSelectedColor(m_tools.at(index).BackGroundColor);
    Q_EMIT Select(this, index, m_tools.at(index));
}

void TColorSelector::faceClicked()
{
    if (m_index < 0 || m_index >= m_tools.size()) {
        Q_EMIT Select(this, -1, TSelectorItem{});
        return;
    }
    vaelg(m_index);
}
