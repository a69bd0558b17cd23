#include "richedit.h"
#include "messages.h"
#include "richtext.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>


TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent), m_door(new EditGate(this))
{
    m_door->watch(document());
    connect(m_door, &EditGate::refused, this, &TRichEdit::refused);
}

void TRichEdit::setGates(std::vector<RichText::Gate> gates)
{
    m_door->setGates(std::move(gates));
}

const std::vector<RichText::Gate> &TRichEdit::gates() const
{
    return m_door->gates();
}

// The editor's font is the document's default font: text without a font
// of its own lays out anew, which no change of the document tells.
void TRichEdit::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_door->watch(document());
}

// The keys whose change Qt merges into the undo step before: a letter
// typed, or one deleted, with nothing selected.
RichText::Limit TRichEdit::keyLimit(const QKeyEvent *event) const
{
    const QTextCursor cursor = textCursor();
    if (isReadOnly() || cursor.hasSelection() || event->modifiers() & Qt::ControlModifier)
        return RichText::Limit::None;
    const QTextBlock block = cursor.block();
    QString after = block.text();
    const int at = cursor.positionInBlock();
    if (event->matches(QKeySequence::Delete)) {
        if (at >= after.size())
            return RichText::Limit::None;
        after.remove(at, 1);
    } else if (event->key() == Qt::Key_Backspace) {
        if (at == 0)
            return RichText::Limit::None;
        after.remove(at - 1, 1);
    } else if (const QString text = event->text(); !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t')) {
        after.insert(at, text);
    } else {
        return RichText::Limit::None;
    }
    return m_door->keyLimit(block, after, currentCharFormat().font().resolve(document()->defaultFont()));
}

void TRichEdit::keyPressEvent(QKeyEvent *event)
{
    if (const RichText::Limit limit = keyLimit(event); limit != RichText::Limit::None) {
        m_inserting = event->key() != Qt::Key_Backspace && !event->matches(QKeySequence::Delete);
        refused(limit);
        m_inserting = false;
        event->accept();
        return;
    }
    const QString text = event->text();
    m_inserting = !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t' || text.at(0) == u'\r');
    // Over a selection Qt makes some keys two changes (Enter over a
    // list: the lists' formats, then the text), each of which the door
    // would judge alone: here they are one, let in or refused whole.
    QTextCursor whole(document());
    const bool selection = textCursor().hasSelection() && !isReadOnly();
    if (selection)
        whole.beginEditBlock();
    QTextEdit::keyPressEvent(event);
    if (selection)
        whole.endEditBlock();
    m_inserting = false;
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    const bool inserting = m_inserting;
    m_inserting = true;
    QTextEdit::insertFromMimeData(source);
    m_inserting = inserting;
}

// A drop, a move within the editor too, is one change that ends after the
// text is inserted.
void TRichEdit::dropEvent(QDropEvent *event)
{
    m_inserting = true;
    QTextEdit::dropEvent(event);
    m_inserting = false;
}

// Told once the change is over, outside Qt's edit: one message for the
// refusals until it is shown.
void TRichEdit::refused(RichText::Limit limit)
{
    if (m_told)
        return;
    m_told = true;
    const QString text = m_inserting ? QStringLiteral("Teksten kan ikke sættes ind: %1.")
                                     : QStringLiteral("Ændringen kan ikke foretages: %1.");
    QMetaObject::invokeMethod(
        this,
        [this, message = text.arg(RichText::limitText(limit))] {
            m_told = false;
            ShowMessage(message);
        },
        Qt::QueuedConnection);
}

namespace RichEdit {

namespace {

// Takes the zooming events of a read-only editor, on the editor and on its
// viewport.
class ZoomKeeper : public QObject
{
public:
    explicit ZoomKeeper(QTextEdit *editor) : QObject(editor), m_editor(editor)
    {
        editor->installEventFilter(this);
        editor->viewport()->installEventFilter(this);
    }

protected:
    // The editor is asked only about the events taken: the others include
    // those of the editor's own destruction, when it is an editor no more.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Wheel:
            return m_editor->isReadOnly() && static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            return m_editor->isReadOnly()
                   && (key->matches(QKeySequence::ZoomIn) || key->matches(QKeySequence::ZoomOut));
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QTextEdit *m_editor;
};

} // namespace

QTextDocument *newDocument(QTextEdit *editor)
{
    auto *document = new QTextDocument(editor);
    document->setDefaultFont(editor->font());
    document->setUndoRedoEnabled(editor->document()->isUndoRedoEnabled());
    // Laid out with the editor's wrap mode and tab stops, as measured.
    document->setDefaultTextOption(editor->document()->defaultTextOption());
    // Laid out at the editor's width from the start: a document without a
    // width is laid out once more, at none, when the editor takes it.
    document->setPageSize(editor->document()->pageSize());
    return document;
}

void setDocument(QTextEdit *editor, QTextDocument *document)
{
    // The editor frees a document of its own making itself; those made
    // here are freed here.
    QTextDocument *old = editor->document();
    if (old == document || old->parent() != editor)
        old = nullptr;
    // Measured before the editor lays it out.
    if (auto *rich = qobject_cast<TRichEdit *>(editor))
        rich->door()->watch(document, true);
    editor->setDocument(document);
    // The editor hands its old cursor's format on to the new document's
    // cursor; a fresh cursor takes the format of the text it stands in.
    editor->setTextCursor(QTextCursor(document));
    editor->ensureCursorVisible();
    delete old;
}

bool load(QTextEdit *editor, const QString &path, QString *error,
          const std::function<void(QTextDocument *)> &prepare)
{
    QTextDocument *document = newDocument(editor);
    RichText::Gate gate{.prepare = prepare};
    // The editor's door takes the reader's measurement as its own.
    if (auto *rich = qobject_cast<TRichEdit *>(editor); rich && !prepare)
        gate.measured = rich->door()->recorder(gate.pageWidth);
    if (!RichText::load(document, path, error, gate)) {
        delete document;
        return false;
    }
    setDocument(editor, document);
    return true;
}

void setPlainText(QTextEdit *editor, const QString &text)
{
    QTextDocument *document = newDocument(editor);
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->setPlainText(text);
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    setDocument(editor, document);
}

void clear(QTextEdit *editor)
{
    setDocument(editor, newDocument(editor));
}

void keepZoom(QTextEdit *editor)
{
    new ZoomKeeper(editor);
}

} // namespace RichEdit
