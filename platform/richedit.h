#pragma once

// A rich-text editor's content replaced by a new document: a file read,
// plain text or nothing.

#include "editgate.h"
#include "richtext.h"

#include <QString>
#include <QTextEdit>

#include <functional>
#include <vector>

class QTextDocument;

// A rich-text editor whose document can always be saved: every change of
// its document passes one door (EditGate), where a change that would make
// the document pass one of RichText's limits, through any of the editor's
// gates, is undone before Qt lays it out, with a message naming the limit:
// "Teksten kan ikke sættes ind: …" for a paste, a drop or a key that
// types, "Ændringen kan ikke foretages: …" for any other change. What is
// let in is what QTextEdit itself made of the change. The door follows the
// document that RichEdit::setDocument gives the editor.
class TRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TRichEdit(QWidget *parent = nullptr);

    // One gate for each editor and viewer that shows what this editor
    // saves, each with that window's preparation: what is saved or changed
    // must pass every one, so that it opens again wherever it is shown. The
    // editor's own, a gate without preparation, until set.
    void setGates(std::vector<RichText::Gate> gates);
    const std::vector<RichText::Gate> &gates() const;
    EditGate *door() const { return m_door; }

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;

private:
    RichText::Limit keyLimit(const QKeyEvent *event) const;
    void refused(RichText::Limit limit);

    EditGate *m_door;
    bool m_inserting = false; // text is typed, pasted or dropped
    bool m_told = false; // a refusal's message is on its way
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
