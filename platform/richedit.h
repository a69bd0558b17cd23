#pragma once

// A rich-text editor's content replaced by a new document: a file read,
// plain text or nothing.

#include "richtext.h"

#include <QString>
#include <QTextEdit>

#include <functional>
#include <vector>

class QTextDocument;

// A rich-text editor whose document can always be saved: a paste or a drop
// that would make the document pass one of RichText's limits is refused
// with a message naming the limit, and the text stays as it was. The text
// is taken as QTextEdit takes it (Markdown when it comes first, rich text
// where the editor accepts it, else plain), tried first on a copy of the
// document at the same place, and the copy read back as a saved file is
// read, through each of the editor's gates. A move within the editor is not
// refused, as its text has already left its place.
class TRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    using QTextEdit::QTextEdit;

    // One gate for each editor and viewer that shows what this editor
    // saves, each with that window's preparation: what is saved or pasted
    // must pass every one, so that it opens again wherever it is shown. The
    // editor's own, a gate without preparation, until set.
    void setGates(std::vector<RichText::Gate> gates);
    const std::vector<RichText::Gate> &gates() const { return m_gates; }

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    std::vector<RichText::Gate> m_gates{RichText::Gate{}};
    bool m_inner = false; // a drop from the editor itself is under way
};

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
