#pragma once

#include "platform/colors.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QFrame;
class QToolButton;

// One tool of a colour selector: its colour and its hint; a caption makes
// it a full-width button with that text instead of a colour cell.
struct TSelectorItem
{
    TColor BackGroundColor = clBlack;
    QString Hint;
    QString Caption;
};
Q_DECLARE_METATYPE(TSelectorItem)

// A drop-down colour tool: a face that shows SelectedColor and, beside it,
// an arrow that drops down the tools. Select reports the user's choice
// only: a tool chosen from the drop-down, or a click on the face, which
// repeats the tool chosen last (index -1 before any). Setting colours from
// code reports nothing.
class TColorSelector : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 SelectedColor READ SelectedColor WRITE SetSelectedColor)

public:
    explicit TColorSelector(QWidget *parent = nullptr);

    // The colour on the face.
    TColor SelectedColor() const { return m_selected; }
    void SetSelectedColor(TColor color);

    // The tools, in the order of the drop-down.
    const QList<TSelectorItem> &Tools() const { return m_tools; }
    void SetTools(const QList<TSelectorItem> &tools);
    // A new colour for one tool; nothing outside the tools.
    void SetToolColor(int index, TColor color);

    // The tool the user chose last; -1 before any.
    int ItemIndex() const { return m_index; }

    // The parts the user clicks.
    QAbstractButton *FaceButton() const;
    QAbstractButton *ArrowButton() const;
    QFrame *DropDown() const { return m_dropDown; }
    // The drop-down's button of a tool; nothing outside the tools.
    QAbstractButton *ToolButton(int index) const;

    QSize sizeHint() const override { return {86, 25}; }

Q_SIGNALS:
    // The user chose a tool (or clicked the face): index -1 has no tool,
    // and then the tool is empty.
    void Select(TColorSelector *sender, int index, const TSelectorItem &tool);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void byg();
    void vaelg(int index);
    void faceClicked();
    void showDropDown();
    static QIcon farveIkon(TColor color, const QSize &size);

    QToolButton *m_face;
    QToolButton *m_arrow;
    QFrame *m_dropDown;
    QList<QToolButton *> m_buttons;
    QList<TSelectorItem> m_tools;
    TColor m_selected = clBlack;
    int m_index = -1;
};
