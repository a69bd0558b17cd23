#pragma once

#include "ui_alarmUnit.h"

#include <QWidget>

// The alarm window: the title and message of a fired alarm.
class Talarmform : public QWidget, public Ui::Talarmform
{
    Q_OBJECT

public:
    explicit Talarmform(QWidget *parent = nullptr);

    // Writes the window geometry file; false with a Danish message on failure.
    bool gemOpt(QString *error = nullptr);

private:
    void FormCreate();
    void hentOpt();

    QString optFilnavn;
};

extern Talarmform *alarmform;
