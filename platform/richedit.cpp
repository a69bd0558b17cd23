#include "richedit.h"
#include "messages.h"
#include "richtext.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWheelEvent>

#include <memory>
#include <optional>

namespace {

// What an editor inserts from the clipboard or a drop, as QTextEdit does:
// Markdown when it comes first, rich text where the editor takes it, else
// the plain text; nothing when there is none of them.
std::optional<QTextDocumentFragment> insertedFragment(const QMimeData *source, bool rich, const QTextDocument *document)
{
    const QString markdown = QStringLiteral("text/markdown");
    if (const QStringList formats = source->formats(); !formats.isEmpty() && formats.first() == markdown)
        return QTextDocumentFragment::fromMarkdown(QString::fromUtf8(source->data(markdown)));
    if (rich && source->hasFormat(QStringLiteral("application/x-qrichtext")))
        return QTextDocumentFragment::fromHtml(
            QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />")
                + QString::fromUtf8(source->data(QStringLiteral("application/x-qrichtext"))),
            document);
    if (rich && source->hasHtml())
        return QTextDocumentFragment::fromHtml(source->html(), document);
    if (const QString text = source->text(); !text.isNull())
        return QTextDocumentFragment::fromPlainText(text);
    return std::nullopt;
}

// A copy of the document, as QTextDocument::clone() makes it, without laying
// out the document first, as clone() does to its end: within an edit block
// a cursor leaves the layout alone.
std::unique_ptr<QTextDocument> copyOf(QTextDocument *document)
{
    auto copy = std::make_unique<QTextDocument>();
    copy->setUndoRedoEnabled(false);
    copy->setDefaultFont(document->defaultFont());
    copy->setIndentWidth(document->indentWidth());
    copy->setDefaultTextOption(document->defaultTextOption());
    QTextCursor to(copy.get());
    if (document->isEmpty()) {
        to.setBlockFormat(document->firstBlock().blockFormat());
        to.setBlockCharFormat(document->firstBlock().charFormat());
        return copy;
    }
    QTextCursor all(document);
    all.beginEditBlock();
    all.setPosition(document->characterCount() - 1, QTextCursor::KeepAnchor);
    const QTextDocumentFragment whole(all);
    all.endEditBlock();
    to.insertFragment(whole);
    return copy;
}

} // namespace

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    const auto fragment = source && !m_inner ? insertedFragment(source, acceptRichText(), document()) : std::nullopt;
    if (!fragment) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextCursor cursor = textCursor();
    // Tried on a copy of the document, which no editor lays out.
    const std::unique_ptr<QTextDocument> copy = copyOf(document());
    QTextCursor there(copy.get());
    there.setPosition(cursor.anchor());
    there.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    // Plain text takes the format the cursor would type in.
    if (!cursor.hasSelection())
        there.setCharFormat(cursor.charFormat());
    there.insertFragment(*fragment);
    if (const RichText::Limit limit = RichText::limitPassed(copy.get(), nullptr, m_gates); limit != RichText::Limit::None) {
        ShowMessage(QStringLiteral("Teksten kan ikke sættes ind: %1.").arg(RichText::limitText(limit)));
        return;
    }
    cursor.insertFragment(*fragment);
    setTextCursor(cursor);
}

void TRichEdit::setGates(std::vector<RichText::Gate> gates)
{
    m_gates = std::move(gates);
}

void TRichEdit::dropEvent(QDropEvent *event)
{
    m_inner = event->source() == this && event->dropAction() == Qt::MoveAction;
    QTextEdit::dropEvent(event);
    m_inner = false;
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
    if (!RichText::load(document, path, error, {.prepare = prepare})) {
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
