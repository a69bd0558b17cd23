#pragma once

#include <QListWidget>

// A list box that tells the choices the user makes apart from those the
// program makes: Click when the user chooses an entry with the mouse or
// the keys (not when the program sets the current row), DblClick when the
// user double-clicks in the list.
class TListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TListBox(QWidget *parent = nullptr);

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
