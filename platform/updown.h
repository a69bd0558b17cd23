#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

// A pair of arrow buttons that step a whole number between Min and Max.
// With an associated edit, the edit shows the number, a step writes it
// there, the up and down keys in the edit step it too, and Position reads
// the edit's number (kept within Min and Max).
class TUpDown : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int Increment READ Increment WRITE SetIncrement)

public:
    explicit TUpDown(QWidget *parent = nullptr);

    int Min() const { return m_min; }
    void SetMin(int min);
    int Max() const { return m_max; }
    void SetMax(int max);
    int Increment() const { return m_increment; }
    void SetIncrement(int increment) { m_increment = increment; }

    int Position() const;
    // Keeps the value within Min and Max and writes it into the edit.
    void SetPosition(int position);

    QLineEdit *Associate() const { return m_associate; }
    void SetAssociate(QLineEdit *edit);

    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int direction);

    QToolButton *m_up;
    QToolButton *m_down;
    QPointer<QLineEdit> m_associate;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    int m_position = 0;
};
