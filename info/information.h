#pragma once

#include "ui_information.h"

#include <QWidget>

// The information window: the help book's topic tree and pages.
class Tinfoform : public QWidget, public Ui::Tinfoform
{
    Q_OBJECT

public:
    explicit Tinfoform(QWidget *parent = nullptr);

    // Writes the window geometry file; false with a Danish message on failure.
    bool gemOpt(QString *error = nullptr);

    // Opens the help book at the first topic of the name.
    bool goToInfo(const QString &S);
};

extern Tinfoform *infoform;
