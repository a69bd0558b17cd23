#include "alarmUnit.h"

#include "main.h"

#include "platform/messages.h"
#include "platform/richedit.h"
#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

Talarmform *alarmform = nullptr;

Talarmform::Talarmform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    // The main window's popup menu, also over the message and the buttons.
    Memo->setContextMenuPolicy(Qt::NoContextMenu);
    // The message stays at the size its height was measured at.
    RichEdit::keepZoom(Memo);
    knapPanel->setContextMenuPolicy(Qt::NoContextMenu);
    lukKnap->setContextMenuPolicy(Qt::NoContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { mainform->PopupMenu->popup(mapToGlobal(pos)); });

    // Picture 0 of the main window's pictures, right of the caption.
    lukKnap->setIcon(mainform->ImageList.value(0));
    lukKnap->setLayoutDirection(Qt::RightToLeft);
    connect(lukKnap, &QPushButton::clicked, this, &Talarmform::lukKnapClick);
    m_tekstFont = Memo->font();
    m_tekstPalette = Memo->palette();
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

QStringList Talarmform::optLinier() const
{
    const QRect r = WindowGeometry::frame(this);
    return WindowGeometry::integerLines({r.top(), r.left(), r.width(), r.height()});
}

bool Talarmform::gemOpt(QString *error)
{
    return TextFile::write(optFilnavn, optLinier(), error);
}

std::function<void(QTextDocument *)> Talarmform::indryk(qreal dpi)
{
    const qreal indent = 6.0 * dpi / 72.0;
    return [indent](QTextDocument *document) {
        QTextCursor alt(document);
        alt.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setTextIndent(indent);
        alt.mergeBlockFormat(format);
    };
}

bool Talarmform::showAlarm(const QString &aCaption, const QString &aFilename)
{
    // The title is the window's from its first frame on.
    setWindowTitle(aCaption);
    show();
    raise();
    activateWindow();
    // The message in a document of its own, in the window's font and
    // colours: nothing of a countdown's text or an earlier message stays.
    Memo->setFont(m_tekstFont);
    Memo->setPalette(m_tekstPalette);
    if (!RichEdit::load(Memo, aFilename, nullptr, indryk(Memo->logicalDpiX()))) {
        ShowMessage(QStringLiteral(" Der er opstået en fejl. \r Der kan være en fil, der ikke blev fundet. "));
        close();
        return false;
    }
    Memo->setFocus();
    QCoreApplication::processEvents();
    // Enter or Space closes the window.
    lukKnap->setFocus();
    QCoreApplication::processEvents();
    return true;
}

void Talarmform::visTekst(const QString &tekst, const QFont &font, const QColor &farve)
{
    Memo->setFont(font);
    QPalette palette = m_tekstPalette;
    palette.setColor(QPalette::Text, farve);
    Memo->setPalette(palette);
    RichEdit::setPlainText(Memo, tekst);
}

void Talarmform::lukKnapClick()
{
    setWindowTitle(QStringLiteral("Alarm"));
    RichEdit::clear(Memo);
    close();
}
