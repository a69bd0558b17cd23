#pragma once

#include "ui_url.h"

#include <QWidget>

// The history list window: the help book's visited pages.
class Turlform : public QWidget, public Ui::Turlform
{
    Q_OBJECT

public:
    explicit Turlform(QWidget *parent = nullptr);

    // Writes the window geometry file; false with a Danish message on failure.
    bool gemOpt(QString *error = nullptr);
};

extern Turlform *urlform;
