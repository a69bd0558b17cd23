/*
 * Builds one radio button per item in a grid filled column by column, and keeps m_index equal to
 * the checked button. SetItems and SetColumns rebuild every button, keeping the old index where it
 * still fits. Click comes from buttonToggled when a button is checked, and from SetItemIndex or
 * rebuild when the index falls to -1.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(6, 2, 6, 2);
    m_layout->setSpacing(2);
}

void TRadioGroup::SetItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void TRadioGroup::SetColumns(int columns)
{
    m_columns = qMax(1, columns);
    rebuild();
}

QRadioButton *TRadioGroup::Button(int i) const
{
    return i >= 0 && i < m_buttons.size() ? m_buttons.at(i) : nullptr;
}

void TRadioGroup::rebuild()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    const int count = int(m_items.size());
    // Rows per column, rounded up: 5 items in 2 columns give 3 rows, so items 0–2 fill column 0
    // and items 3–4 fill column 1.
    const int perColumn = qMax(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i) {
        auto *button = new QRadioButton(m_items.at(i), this);
        m_group->addButton(button, i);
        m_layout->addWidget(button, i % perColumn, i / perColumn);
        connect(button, &QRadioButton::toggled, this, [this, i](bool checked) { buttonToggled(i, checked); });
        m_buttons.append(button);
    }
    const int index = m_index;
    // Reset so that SetItemIndex sees a change and the new button's toggle reports Click.
    m_index = -1;
    if (index >= 0 && index < count)
        SetItemIndex(index);
    else if (index != -1)
        Q_EMIT Click();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= m_buttons.size())
        index = -1;
    if (index == m_index)
        return;
    if (index == -1) {
        // An exclusive group refuses to uncheck its checked button.
        m_group->setExclusive(false);
        m_buttons.at(m_index)->setChecked(false);
        m_group->setExclusive(true);
        m_index = -1;
        Q_EMIT Click();
        return;
    }
    m_buttons.at(index)->setChecked(true);
}

void TRadioGroup::buttonToggled(int i, bool checked)
{
    if (!checked || i == m_index)
        return;
    m_index = i;
    Q_EMIT Click();
}
