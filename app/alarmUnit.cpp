#include "alarmUnit.h"

#include "main.h"

#include "platform/messages.h"
#include "platform/richtext.h"
#include "platform/windowgeometry.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTextBlockFormat>
#include <QTextCursor>

Talarmform *alarmform = nullptr;

Talarmform::Talarmform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    // The main window's popup menu, also over the message and the buttons.
    Memo->setContextMenuPolicy(Qt::NoContextMenu);
    knapPanel->setContextMenuPolicy(Qt::NoContextMenu);
    lukKnap->setContextMenuPolicy(Qt::NoContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { mainform->PopupMenu->popup(mapToGlobal(pos)); });

    // Picture 0 of the main window's pictures, right of the caption.
    lukKnap->setIcon(mainform->ImageList.value(0));
    lukKnap->setLayoutDirection(Qt::RightToLeft);
    connect(lukKnap, &QPushButton::clicked, this, &Talarmform::lukKnapClick);
    FormCreate();
}

void Talarmform::FormCreate()
{
    optFilnavn = mainform->optDir + QStringLiteral("/alarmform.txt");
    hentOpt();
}

void Talarmform::hentOpt()
{
    if (const auto v = WindowGeometry::readIntegers(optFilnavn, 4))
        WindowGeometry::setFrame(this, WindowGeometry::fromFile(v->at(1), v->at(0), v->at(2), v->at(3)));
    else
        WindowGeometry::centreOnFirstShow(this);
}

bool Talarmform::gemOpt(QString *error)
{
    const QRect r = WindowGeometry::frame(this);
    return WindowGeometry::writeIntegers(optFilnavn, {r.top(), r.left(), r.width(), r.height()}, error);
}

bool Talarmform::showAlarm(const QString &aCaption, const QString &aFilename)
{
    show();
    raise();
    activateWindow();
    if (!RichText::load(Memo->document(), aFilename)) {
        ShowMessage(QStringLiteral(" Der er opstået en fejl. \r Der kan være en fil, der ikke blev fundet. "));
        close();
        return false;
    }
    // Every paragraph's first line indented by 6 points.
    QTextCursor alt(Memo->document());
    alt.select(QTextCursor::Document);
    QTextBlockFormat indryk;
    indryk.setTextIndent(6.0 * Memo->logicalDpiX() / 72.0);
    alt.mergeBlockFormat(indryk);
    Memo->moveCursor(QTextCursor::Start);
    Memo->setFocus();
    QCoreApplication::processEvents();
    // Enter or Space closes the window.
    lukKnap->setFocus();
    QCoreApplication::processEvents();
    setWindowTitle(aCaption);
    QCoreApplication::processEvents();
    return true;
}

void Talarmform::lukKnapClick()
{
    setWindowTitle(QStringLiteral("Alarm"));
    Memo->clear();
    close();
}
