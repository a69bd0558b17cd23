#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QTextEdit;
class QToolBar;
class QWidget;

// The standard editing actions of a window's rich-text editors: styles,
// bullets, alignment and the clipboard. They act on the editor that has
// the focus and are disabled while none has; the format actions show
// whether the selection has their format. Both editors share the context
// menu PUskrivWin; a tool bar's paste button drops down PUkalendertekst.
class TRichEditActions : public QObject
{
    Q_OBJECT

public:
    // The actions belong to the window: their shortcuts work anywhere in it.
    explicit TRichEditActions(QWidget *window);

    // Makes the editor one that the actions act on and gives it the context menu.
    void attach(QTextEdit *editor);
    // Bold, italic, underline, a separator, align left, align right,
    // centre, a separator, and paste with its drop-down menu.
    void fillToolBar(QToolBar *bar);

    // The editor the actions act on, or null.
    QTextEdit *Target() const { return m_target; }

    QAction *aFed;
    QAction *aKursiv;
    QAction *aUnderstreg;
    QAction *aOverstreg;
    QAction *aPrik;
    QAction *aVenstrestil;
    QAction *aHoejrestil;
    QAction *aCentrer;
    QAction *aKlip;
    QAction *aKopier;
    QAction *aIndsaet;
    QAction *aMarkerAlt;
    QAction *aAnnuller;
    QAction *aSlet;

    QMenu *PUkalendertekst;
    QMenu *PUskrivWin;

private:
    void focusChanged(QWidget *old, QWidget *now);
    void setTarget(QTextEdit *editor);
    void updateActions();
    void toggleBullet(bool on);

    QWidget *m_window;
    QList<QPointer<QTextEdit>> m_editors;
    QPointer<QTextEdit> m_target;
    QList<QMetaObject::Connection> m_targetConnections;
};
