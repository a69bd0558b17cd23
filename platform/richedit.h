#pragma once

// A rich-text editor's content replaced by a new document: a file read,
// plain text or nothing.

#include <QString>

#include <functional>

class QTextDocument;
class QTextEdit;

// Qt 6.4 lays out a document that an editor is given bit by bit while the
// program goes on, but one changed in place within one edit block in one
// pass, which stalls on a long document. So an editor's content is replaced
// by giving it a new document, which starts from the editor's font and
// nothing else: no format of the text before it carries over to the text
// typed next. The editor's own signals (text changed, cursor moved, format
// changed) go on for the new document; a connection made to the old
// document itself must be made again. The old document is freed unless
// another object owns it.
namespace RichEdit {

// A new, empty document for the editor: the editor's font as its default
// font, undo and the page width as the editor's document has them. The
// editor owns it.
QTextDocument *newDocument(QTextEdit *editor);
// Gives the editor the document, with the cursor at its start.
void setDocument(QTextEdit *editor, QTextDocument *document);

// Reads the file (RichText::load) into a new document, lets prepare change
// it before it is measured and shown, and gives it to the editor. False
// (with the reader's message) when the file cannot be read or holds more
// than a document may; the editor then keeps its content.
bool load(QTextEdit *editor, const QString &path, QString *error = nullptr,
          const std::function<void(QTextDocument *)> &prepare = {});
// Plain text in the editor's font.
void setPlainText(QTextEdit *editor, const QString &text);
// An empty document.
void clear(QTextEdit *editor);

// A read-only editor lays its document out at the size the reader measured
// it at: Ctrl with the wheel, and the zoom keys, do not make it larger.
void keepZoom(QTextEdit *editor);

} // namespace RichEdit
