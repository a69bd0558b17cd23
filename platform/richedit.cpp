#include "richedit.h"
#include "messages.h"
#include "richtext.h"

#include <QDropEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (!m_inner) {
        TRichEdit trial;
        trial.setAcceptRichText(acceptRichText());
        QTextDocument *copy = document()->clone(&trial);
        trial.setDocument(copy);
        const QTextCursor here = textCursor();
        QTextCursor there(copy);
        there.setPosition(here.anchor());
        there.setPosition(here.position(), QTextCursor::KeepAnchor);
        // Plain text takes the format the cursor would type in.
        if (!here.hasSelection())
            there.setCharFormat(here.charFormat());
        trial.setTextCursor(there);
        trial.m_inner = true;
        trial.insertFromMimeData(source);
        if (const RichText::Limit limit = RichText::limitPassed(copy); limit != RichText::Limit::None) {
            ShowMessage(QStringLiteral("Teksten kan ikke sættes ind: %1.").arg(RichText::limitText(limit)));
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

void TRichEdit::dropEvent(QDropEvent *event)
{
    m_inner = event->source() == this && event->dropAction() == Qt::MoveAction;
    QTextEdit::dropEvent(event);
    m_inner = false;
}

namespace RichEdit {

QTextDocument *newDocument(QTextEdit *editor)
{
    auto *document = new QTextDocument(editor);
    document->setDefaultFont(editor->font());
    document->setUndoRedoEnabled(editor->document()->isUndoRedoEnabled());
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
    if (!RichText::load(document, path, error)) {
        delete document;
        return false;
    }
    if (prepare)
        prepare(document);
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

} // namespace RichEdit
