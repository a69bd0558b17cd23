#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Text files read and written whole, as lists of lines. Written in
// Windows-1252 without a byte-order mark, CR LF after every line; a text the
// code page cannot hold is written as UTF-8 with a byte-order mark instead,
// so nothing typed is lost. Reading, a byte-order mark decides the encoding
// (else Windows-1252) and CR, LF or CR LF end a line.
namespace TextFile {

enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The text of the bytes, decoded by their byte-order mark (which is
// dropped), else as Windows-1252.
QString decode(const QByteArray &bytes, Encoding *encoding = nullptr);
// The bytes of the text in the encoding, with the byte-order mark that
// encoding carries (none for Windows-1252).
QByteArray encode(const QString &text, Encoding encoding);

// A text cut into lines; a last line break does not start an empty line.
QStringList splitLines(const QString &text);
// The lines joined with CR LF after each.
QString joinLines(const QStringList &lines);

// The file's lines, or nothing when it cannot be read.
std::optional<QStringList> read(const QString &path, Encoding *encoding = nullptr);

// Writes the lines whole or not at all. On failure *error holds a Danish
// message naming the file.
bool write(const QString &path, const QStringList &lines, QString *error = nullptr,
           Encoding encoding = Encoding::Ansi);
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The Danish message for a file that could not be written.
QString writeError(const QString &path);

} // namespace TextFile
