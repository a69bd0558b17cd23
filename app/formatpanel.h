#pragma once

#include "platform/colors.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QTextEdit;
class TColorGrid;
class TFontSizeComboBox;

// The format tools beside one rich-text editor of the properties window:
// the colour grid, the font list and the size list, and what the buttons
// beside them do. The window has one for the alarm message and one for the
// calendar document; each works on its own editor, shows its own standard
// font and remembers its own names in the window's fields.
class TFormatPanel : public QObject
{
    Q_OBJECT

public:
    // The window's fields that one panel reads and writes.
    struct Fields
    {
        QString *fontNameDoc;    // the editor's standard font name
        int *fontSizeDoc;        // and its size in points
        QString *OldFontname;    // last name shown in the font list
        QString *OldFontSizname; // name the size list was last filled for
    };

    // Any of the controls may be missing while its page is not built; the
    // routines then leave that control alone.
    TFormatPanel(QTextEdit *editor, TColorGrid *grid, QComboBox *fontName, TFontSizeComboBox *sizBox,
                 const Fields &fields, QObject *parent = nullptr);

    // Fills a font list with the screen's font names, sorted. The names
    // that Linux draws with a stand-in (Arial, Courier New, Times New
    // Roman) are offered where their stand-in is installed.
    static void GetFontNames(QComboBox *box);

    // Shows the selection's font name, size and colour in the panel.
    void XYinfo();
    // Makes name the font list's chosen entry (case ignored), when it
    // differs from the name shown last.
    void FontFelter(const QString &name);
    // Fills the size list for name when needed and chooses size there (the
    // smallest size when the list lacks it); gives back the size chosen.
    // A font without sizes leaves the list empty and gives back size.
    int FontFelterSize(const QString &name, int size);
    // Size n to the list and the selection, when the list has it.
    void SetSize(int n);
    // Font name to the list and the selection, when the screen has it.
    void setFontName(const QString &name);

    // The user's choices in the panel.
    void FontNameChange();
    void SizBoxChange();
    void ColorGridChange();
    // Heading: the standard size + 2 in blue; body text: the standard
    // size in black.
    void aOverskriftExecute();
    void aTekstExecute();
    // Stores what the font and size lists show as the standard font. A
    // list without a chosen entry keeps the stored value.
    void sbGemFontClick();

    QTextEdit *Editor() const { return m_editor; }

    // The selection's font name, size in points and colour, as the editor
    // would draw them.
    static QString selectionFontName(const QTextEdit *editor);
    static int selectionFontSize(const QTextEdit *editor);
    static TColor selectionColor(const QTextEdit *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setSelectionSize(int size);
    void setSelectionColor(TColor color);
    void setSelectionFontName(const QString &name);

    QPointer<QTextEdit> m_editor;
    QPointer<TColorGrid> m_grid;
    QPointer<QComboBox> m_fontName;
    QPointer<TFontSizeComboBox> m_sizBox;
    Fields m_fields;
};
