#pragma once

#include "ui_find.h"

#include <QWidget>

// The hidden search editor of the full-text search.
class Teditform : public QWidget, public Ui::Teditform
{
    Q_OBJECT

public:
    explicit Teditform(QWidget *parent = nullptr);
};

extern Teditform *editform;
