/*
 * The modal yes/no question dialog: setSpm or SetLines fills the memo info, and ShowModal runs
 * exec and reports mrOk only when okButton ended it, anything else as mrCancel. Escape is
 * swallowed. On each show the question icon is set if missing and okButton takes the focus.
 */
#include "Spm.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

TspmForm *spmForm = nullptr;

TspmForm::TspmForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // done(mrOk) makes exec return 1; the close box rejects with 0, which ShowModal turns into
    // mrCancel.
    connect(okButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TspmForm::setSpm(const QString &fName, int spmType)
{
    // completeBaseName drops the folder and only the last suffix: "/ur/vaerk.v2.txt" gives
    // "vaerk.v2".
    const QString navn = QFileInfo(fName).completeBaseName();
    switch (spmType) {
    case 0:
        // The leading empty string leaves a blank first line above the question.
        SetLines({QString(), QStringLiteral("Ur-designet ") + navn, QStringLiteral("eksisterer allerede."),
                  QStringLiteral("Skal filen overskrives?")});
        break;
    case 1:
        SetLines({QString(), QStringLiteral("Filen ") + navn, QStringLiteral("eksisterer allerede."),
                  QStringLiteral("Skal filen overskrives?")});
        break;
    case 2:
        SetLines({QString(), QStringLiteral("Der er skrevet en tekst,"), QStringLiteral("der ikke er gemt."),
                  QStringLiteral("Skal der startes en ny alligevel?")});
        break;
    default:
        SetLines({});
        break;
    }
}

QStringList TspmForm::Lines() const
{
    // Without this guard, splitting an empty text would give one empty line, so SetLines({}) would
    // not read back as empty.
    if (info->document()->isEmpty())
        return {};
    return info->toPlainText().split(u'\n');
}

void TspmForm::SetLines(const QStringList &lines)
{
    info->setPlainText(lines.join(u'\n'));
}

TModalResult TspmForm::ShowModal()
{
    return exec() == mrOk ? mrOk : mrCancel;
}

void TspmForm::keyPressEvent(QKeyEvent *event)
{
    // No button answers to Escape.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        // Accepting without passing the key on keeps QDialog from rejecting on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TspmForm::showEvent(QShowEvent *event)
{
    // A dialog without a parent window is centred on the screen by Qt.
    QDialog::showEvent(event);
    // The question mark is drawn from the style when first shown, not at
    // start-up.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    okButton->setFocus();
}
