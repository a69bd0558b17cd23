#pragma once

#include "ui_gemhentformUnit.h"

#include <QWidget>

// The design chooser: named clock designs to load, save and delete.
class Tgemhentform : public QWidget, public Ui::Tgemhentform
{
    Q_OBJECT

public:
    explicit Tgemhentform(QWidget *parent = nullptr);
};

extern Tgemhentform *gemhentform;
