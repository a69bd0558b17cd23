#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A framed group of radio buttons, one per item, laid out in columns (the
// items fill one column after the other). ItemIndex is the checked item,
// -1 for none; every change of it, by the user or by the program, reports
// Click.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    QStringList Items() const { return m_items; }
    void SetItems(const QStringList &items);
    int Columns() const { return m_columns; }
    void SetColumns(int columns);
    int ItemIndex() const { return m_index; }
    void SetItemIndex(int index);

    // The button of item i, or null.
    QRadioButton *Button(int i) const;

Q_SIGNALS:
    void Click();

private:
    void rebuild();
    void buttonToggled(int i, bool checked);

    QStringList m_items;
    QList<QRadioButton *> m_buttons;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    int m_columns = 1;
    int m_index = -1;
};
