#pragma once

#include "ui_tekstformUnit.h"

#include <QWidget>

// The document viewer: one calendar document at a time, read-only.
class Ttekstform : public QWidget, public Ui::Ttekstform
{
    Q_OBJECT

public:
    explicit Ttekstform(QWidget *parent = nullptr);

    // Writes the window geometry file; false with a Danish message on failure.
    bool gemOpt(QString *error = nullptr);

private:
    void FormCreate();
    void hentOpt();

    QString optFilnavn;
};

extern Ttekstform *tekstform;
