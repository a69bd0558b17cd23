#pragma once

#include "ui_alarmUnit.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <functional>

class QTextDocument;

// The alarm window: the title and message of a fired alarm, with one
// button "Luk". It stays on top and is not modal, so the clocks go on
// behind it; closing it only hides it.
class Talarmform : public QWidget, public Ui::Talarmform
{
    Q_OBJECT

public:
    explicit Talarmform(QWidget *parent = nullptr);

    // The window's own indent, given to each message it shows: every
    // paragraph's first line 6 points in, at `dpi` dots per inch.
    static std::function<void(QTextDocument *)> indryk(qreal dpi);

    // Shows the window with aCaption as its title and the rich text of the
    // file aFilename as its message; true then. A file that cannot be read
    // is reported, the window closes, and the result is false.
    bool showAlarm(const QString &aCaption, const QString &aFilename);
    // The countdown's message: the text, plain, in the font and colour of
    // the countdown page.
    void visTekst(const QString &tekst, const QFont &font, const QColor &farve);

    // Writes the window geometry file; false with a Danish message on failure.
    bool gemOpt(QString *error = nullptr);
    // The lines gemOpt writes.
    QStringList optLinier() const;
    // The window geometry file that gemOpt writes.
    const QString &OptFilnavn() const { return optFilnavn; }

private:
    void FormCreate();
    void hentOpt();
    void lukKnapClick();

    QString optFilnavn;
    // The message's font and colours of the form, for an alarm's message.
    QFont m_tekstFont;
    QPalette m_tekstPalette;
};

extern Talarmform *alarmform;
