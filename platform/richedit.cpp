#include "richedit.h"
#include "richtext.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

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
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_editor->isReadOnly())
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::Wheel:
            return static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            return key->matches(QKeySequence::ZoomIn) || key->matches(QKeySequence::ZoomOut);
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
