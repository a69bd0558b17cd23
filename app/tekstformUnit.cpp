#include "tekstformUnit.h"

#include "egenskabsformUnit.h"
#include "kalenderside.h"
#include "main.h"

#include "platform/actionlink.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/richedit.h"
#include "platform/textfiles.h"
#include "platform/windowgeometry.h"

#include <QAction>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

Ttekstform *tekstform = nullptr;

namespace {

// The room Qt's layout draws a paragraph's bullet in, left of its text: a
// space and a disc a third of a line high, in the font of the paragraph's
// mark or of its first character, whichever is the larger; a pixel more
// for the disc's rounded edge.
qreal prikRum(const QTextBlock &block)
{
    qreal rum = 0;
    for (const QFont &font : {block.charFormat().font(), QTextCursor(block).charFormat().font()}) {
        const QFontMetrics metrics(font);
        rum = qMax(rum, qreal(metrics.horizontalAdvance(u' ') + metrics.lineSpacing() / 3 + 1));
    }
    return rum;
}

} // namespace

void Ttekstform::indryk(QTextDocument *document)
{
    constexpr qreal foersteLinie = 8;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(foersteLinie - format.textIndent());
        // A bulleted paragraph's text moves further in where its bullet
        // would otherwise reach past the page's edge, as far as the whole
        // bullet needs.
        if (const QTextList *list = block.textList()) {
            const qreal tekst = foersteLinie + (list->format().indent() + format.indent()) * document->indentWidth();
            format.setLeftMargin(format.leftMargin() + qMax(0.0, prikRum(block) - tekst));
        }
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

Ttekstform::Ttekstform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    infoTekst->setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 13));
    infoTekst->setUndoRedoEnabled(false);
    // The document stays at the size its height was measured at.
    RichEdit::keepZoom(infoTekst);

    const struct
    {
        QAction **action;
        QToolButton *knap;
        int billede;
        const char *hint;
    } navigation[] = {{&Action1, naviKnap1, 8, "Første dokument"},
                      {&Action2, naviKnap2, 9, "Forrige dokument"},
                      {&Action3, naviKnap3, 10, "Næste dokument"},
                      {&Action4, naviKnap4, 11, "Sidste dokument"}};
    for (const auto &n : navigation) {
        *n.action = new QAction(mainform->ImageList.value(n.billede), QString(), this);
        (*n.action)->setStatusTip(QString::fromUtf8(n.hint));
        (*n.action)->setToolTip(QString::fromUtf8(n.hint));
        ActionLink::bind(n.knap, *n.action);
        n.knap->setIcon(mainform->ImageList.value(n.billede));
    }
    connect(Action1, &QAction::triggered, this, [this] {
        loadIndex = 0;
        loadInfoTekst();
    });
    connect(Action2, &QAction::triggered, this, [this] {
        loadIndex = loadIndex - 1;
        loadInfoTekst();
    });
    connect(Action3, &QAction::triggered, this, [this] {
        loadIndex = loadIndex + 1;
        loadInfoTekst();
    });
    connect(Action4, &QAction::triggered, this, [this] {
        loadIndex = egenskabsform->kalenderside->antalDokumenter() - 1;
        loadInfoTekst();
    });
    lukKnap->setIcon(mainform->ImageList.value(0));
    connect(lukKnap, &QToolButton::clicked, this, &Ttekstform::lukKnapClick);

    FormCreate();
}

void Ttekstform::FormCreate()
{
    antal = 0;
    loadIndex = -1;
    optFilnavn = mainform->optDir + QStringLiteral("/tekstform.txt");
    hentOpt();
    opdaterHandlinger();
}

void Ttekstform::hentOpt()
{
    if (const auto v = WindowGeometry::readIntegers(optFilnavn, 4))
        WindowGeometry::setFrame(this, WindowGeometry::fromFile(v->at(1), v->at(0), v->at(2), v->at(3)));
    else
        WindowGeometry::centreOnFirstShow(this);
}

QStringList Ttekstform::optLinier() const
{
    const QRect r = WindowGeometry::frame(this);
    return WindowGeometry::integerLines({r.top(), r.left(), r.width(), r.height()});
}

bool Ttekstform::gemOpt(QString *error)
{
    return TextFile::write(optFilnavn, optLinier(), error);
}

void Ttekstform::opdaterHandlinger()
{
    Action1->setEnabled(loadIndex > 0);
    Action2->setEnabled(loadIndex > 0);
    Action3->setEnabled(antal - 1 > loadIndex);
    Action4->setEnabled(antal - 1 > loadIndex);
}

// The file is read and indented in a document of its own, which the window
// then shows: a shown document would be laid out anew at every step. A
// file that is there but cannot be read, or holds more than a document
// may, gets the read message, as in the editors.
bool Ttekstform::visFil(const QString &path)
{
    QString error;
    if (RichEdit::load(infoTekst, path, &error, indryk))
        return true;
    RichEdit::clear(infoTekst);
    if (QFileInfo::exists(path))
        ShowMessage(error);
    return false;
}

void Ttekstform::loadInfoTekst()
{
    m_venter.clear();
    const TKalenderside *side = egenskabsform->kalenderside;
    if (loadIndex < 0) {
        infoTekst->clear();
        setWindowTitle(QStringLiteral("Der er ingen dokumenter for valgte dato"));
    } else if (const QString path = side->dokumentSti(loadIndex); QFileInfo::exists(path)) {
        setWindowTitle(side->dokumentNavn(loadIndex));
        egenskabsform->kalenderside->vaelgDokument(loadIndex);
        // A hidden viewer reads its document when it is shown.
        if (isVisible())
            visFil(path);
        else
            m_venter = path;
    } else {
        infoTekst->clear();
        setWindowTitle(QStringLiteral("Filen blev ikke fundet"));
    }
    opdaterHandlinger();
}

void Ttekstform::visDokumenter(const QString &dato, int antalDokumenter, int index)
{
    datoLabel->setText(dato);
    antal = antalDokumenter;
    loadIndex = index;
    loadInfoTekst();
}

void Ttekstform::dokumentFjernet(int index)
{
    antal = egenskabsform->kalenderside->antalDokumenter();
    if (index != loadIndex) {
        if (index < loadIndex)
            --loadIndex;
        opdaterHandlinger();
        return;
    }
    // The shown document is gone: the one now in its place, or the last.
    loadIndex = qMin(loadIndex, antal - 1);
    loadInfoTekst();
}

void Ttekstform::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

// At a user's first start the welcome document, once; a missing one leaves
// the date's document in its place.
void Ttekstform::FormShow()
{
    if (egenskabsform->firstOpstart) {
        egenskabsform->firstOpstart = false;
        if (visFil(mainform->ProgramDir + QStringLiteral("/Velkommen.rtf"))) {
            m_venter.clear();
            setWindowTitle(QStringLiteral("Tidsvogter"));
            return;
        }
    }
    if (!m_venter.isEmpty()) {
        visFil(m_venter);
        m_venter.clear();
    }
}

void Ttekstform::lukKnapClick()
{
    close();
}
