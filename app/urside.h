#pragma once

// The properties window's page "Ur": the clock's colours and dimensions,
// the predefined designs and the clock design files.

#include "urdesign.h"

#include "platform/colors.h"

#include <QObject>
#include <QString>

#include <array>

class QLineEdit;
class TColorSelector;
class TUpDown;
class TUr;

namespace Ui {
class Tegenskabsform;
}

// The clock design editor, bound to the page's widgets of the properties
// window's form. Colours reach the clock as they are chosen or typed,
// dimensions when "Gennemfør" is pressed. The colour edits and up-downs
// are the design's record: a design file is written from them.
class TUrSide : public QObject
{
    Q_OBJECT

public:
    TUrSide(Ui::Tegenskabsform *ui, QObject *parent);

    // True only while showColors fills the colour rows: their change
    // handlers then do nothing.
    bool colorVises = false;

    // Reads one colour edit: cleans its text (the caret to the end), and
    // for a colour text sets the selector's first tool and face to it.
    // The colour, or clNone.
    TColor farveEdit(QLineEdit *edit, TColorSelector *selector);
    // Applies the tool at index that the selector reported: the colour to
    // the first tool and, as its colour text, to the edit. The colour;
    // clNone for index -1, which changes nothing.
    TColor farveBox(QLineEdit *edit, TColorSelector *selector, int index);

    // A change of colour row n's edit (0 to 7): its colour to the clock.
    void farveEditChange(int n);
    // A choice in colour row n's selector.
    void farveBoksSelect(int n, int index);

    // The clock's colours into the colour rows, without applying them.
    void showColors();
    // The clock's dimensions into the up-downs.
    void showDimensioner();
    // The up-downs' positions to the clock.
    void setNyeDimensioner();
    void dimensionKnapClick();

    // The names of the predefined designs into the design list.
    void loadUrDesigns();
    // Applies predefined design n to the clock, the editor and the main
    // window; an index outside 0 to 7 only brings the analog clock back.
    void preDef(int n);
    // One design into the editor and the clock; the main window becomes a
    // frameless, see-through 200-pixel square.
    void setEgenskaber(const UrFarver &farver, const UrDimensioner &dimensioner);

    // The design in the editor and the main window's state.
    UrDesign aktueltDesign() const;
    // Writes the current design; false when the file was not written.
    bool gemUrDesign(const QString &filnavn);
    // Applies the design of a clock design file; false, with nothing
    // changed, for a missing file or one that is no design.
    bool hentUrDesign(const QString &filnavn);

    // The buttons "Gem som", "Hent", "Gem som opstartsur" and "Slet".
    void gemSomKnapClick();
    void hentKnapClick();
    void gemKnapClick();
    void sletKnapClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FarveRaekke
    {
        QLineEdit *edit;
        TColorSelector *boks;
        TColor (TUr::*farve)() const;
        void (TUr::*setFarve)(TColor);
    };
    struct DimensionsRaekke
    {
        QLineEdit *edit;
        TUpDown *upDown;
        int (TUr::*dimension)() const;
        void (TUr::*setDimension)(int);
    };

    void ListBoxDblClick();
    // The texts into the colour edits, each colour applied to the clock
    // and its selector even when its edit held that text already.
    void setFarver(const UrFarver &farver);
    void setDimensioner(const UrDimensioner &dimensioner);

    Ui::Tegenskabsform *m_ui;
    std::array<FarveRaekke, 8> m_farver;
    std::array<DimensionsRaekke, 7> m_dimensioner;
};
