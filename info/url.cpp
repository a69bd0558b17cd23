#include "url.h"

Turlform *urlform = nullptr;

Turlform::Turlform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
}

bool Turlform::gemOpt(QString *)
{
    // The window keeps no geometry file yet.
    return true;
}
