#include "gemhentformUnit.h"

#include "main.h"

#include "platform/fonts.h"
#include "platform/listings.h"
#include "platform/listrows.h"
#include "platform/messages.h"
#include "platform/windowgeometry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Tgemhentform *gemhentform = nullptr;

namespace {

const QString endelse = QStringLiteral(".txt");

} // namespace

Tgemhentform::Tgemhentform(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 11));
    // The buttons give way, so that the window can be as narrow as its
    // first showing makes it.
    for (QPushButton *b : {sletKnap, Button1, hentKnap, gemKnap})
        b->setMinimumWidth(40);
    resize(318, 357);
    filBox->setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 13));
    filBox->setUniformItemSizes(true);
    filBox->setItemDelegate(new TListRows(filBox));
    WindowGeometry::centreOnFirstShow(this);

    connect(filBox, &TListBox::Click, this, &Tgemhentform::filBoxClick);
    connect(filBox, &TListBox::DblClick, this, &Tgemhentform::filBoxDblClick);
    connect(sletKnap, &QPushButton::clicked, this, &Tgemhentform::sletKnapClick);
    connect(Button1, &QPushButton::clicked, this, [this] { done(2); });
    connect(hentKnap, &QPushButton::clicked, this, [this] { done(1); });
    connect(gemKnap, &QPushButton::clicked, this, [this] { done(1); });
}

void Tgemhentform::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void Tgemhentform::FormShow()
{
    if (opstart) {
        opstart = false;
        resize(257, height());
    }
    const bool hent = aktion != 0;
    setWindowTitle(hent ? QStringLiteral("Hent urdesign") : QStringLiteral("Gem urdesign"));
    gemKnap->setVisible(!hent);
    hentKnap->setVisible(hent);
    loadFiler();
}

// Only names that end in ".txt" as written: the name shown is the name
// the file is found by again.
void Tgemhentform::loadFiler()
{
    filBox->clear();
    const QString mappe = mainform->GemHentDir;
    const QFileInfo info(mappe);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        ShowMessage(QStringLiteral("Der opstod en fejl under filindlæsningen."));
        // Closed once the showing is done; a close within it would leave
        // the modal loop running.
        QMetaObject::invokeMethod(this, [this] { done(2); }, Qt::QueuedConnection);
        return;
    }
    for (const QString &navn : Listing::files(mappe, QStringLiteral("*.txt")))
        if (navn.endsWith(endelse))
            filBox->addItem(navn.chopped(endelse.size()));
}

void Tgemhentform::filBoxClick()
{
    if (QListWidgetItem *item = filBox->currentItem())
        filEdit->setText(item->text());
}

void Tgemhentform::filBoxDblClick()
{
    done(1);
}

QString Tgemhentform::sti(const QString &navn) const
{
    if (!Listing::isPlainName(navn))
        return {};
    return mainform->GemHentDir + navn + endelse;
}

void Tgemhentform::sletKnapClick()
{
    if (filEdit->text().isEmpty()) {
        ShowMessage(QStringLiteral(" Der er ikke valgt design der skal slettes. "));
        return;
    }
    const QString fil = sti(filEdit->text());
    if (fil.isEmpty() || !QFileInfo::exists(fil)) {
        ShowMessage(QStringLiteral(" Filen blev ikke fundet. "));
        return;
    }
    if (!QFile::remove(fil)) {
        ShowMessage(QStringLiteral(" Handlingen lykkedes ikke."));
        return;
    }
    filEdit->clear();
    loadFiler();
    ShowMessage(QStringLiteral(" Filen blev slettet. "));
}

void Tgemhentform::FormClose()
{
    filnavn = sti(filEdit->text());
}

// Every way of closing passes here: the buttons, a double click, the
// close box and Escape.
void Tgemhentform::done(int result)
{
    FormClose();
    QDialog::done(result);
}
