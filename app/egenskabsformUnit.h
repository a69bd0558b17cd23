#pragma once

#include "ui_egenskabsformUnit.h"

#include <QWidget>

// The properties window: clock design, countdown, alarms, calendar and settings.
class Tegenskabsform : public QWidget, public Ui::Tegenskabsform
{
    Q_OBJECT

public:
    explicit Tegenskabsform(QWidget *parent = nullptr);

    // Applies a clock design file to the clock and the main window.
    void hentUrDesign(const QString &filnavn);
    // Writes the current clock design and window state to the file.
    bool gemUrDesign(const QString &filnavn);
    // Applies predefined design number n.
    void preDef(int n);
    // Sets the calendar page's date folder to today's; creates it when asked.
    void setMappe(bool opret);
    // Writes the settings file; false with a Danish message on failure.
    bool optGem(QString *error = nullptr);
};

extern Tegenskabsform *egenskabsform;
