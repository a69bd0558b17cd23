#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich-text files: RTF read into a QTextDocument and written from one. A
// file that is not RTF loads as plain text.
namespace RichText {

// Replaces the document's content with the bytes read as RTF, or as plain
// text when they do not begin with "{\rtf".
void read(QTextDocument *document, const QByteArray &bytes);
// The document as RTF.
QByteArray write(const QTextDocument *document);

// The same on files; false (with a Danish message naming the file) when the
// file cannot be read or written. Writing is whole or not at all.
bool load(QTextDocument *document, const QString &path, QString *error = nullptr);
bool save(const QTextDocument *document, const QString &path, QString *error = nullptr);

} // namespace RichText
