#pragma once

#include "ui_url.h"

#include <QWidget>

// The history list window: the help book's visited pages, in the order the
// information window moves along them. The list itself is the history; it
// starts empty in every run and is never saved.
class Turlform : public QWidget, public Ui::Turlform
{
    Q_OBJECT

public:
    explicit Turlform(QWidget *parent = nullptr);
    ~Turlform() override;

    // Writes the window geometry file ("urlboks.txt": width and height);
    // false with a Danish message on failure.
    bool gemOpt(QString *error = nullptr);
    // The lines gemOpt writes.
    QStringList optLinier() const;
    // The window geometry file that gemOpt writes.
    const QString &OptFilnavn() const { return optfilnavn; }

    // The enabled state of the two list actions, worked out anew.
    void ArensDobbeltUpdate();
    void AsletAlleUpdate();

    // Shows the long part of a hint (after a "|", or all of it) in the
    // window's status bar: the application's hint handler once this window
    // has been activated.
    void Info(const QString &hint);

    void urlListeDblClick();
    void ArensDobbeltExecute();
    void AsletAlleExecute();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void hentOpt();
    void listChanged();

    QString optfilnavn;
};

extern Turlform *urlform;
