#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Text files read and written whole, as lists of lines. Written in
// Windows-1252 without a byte-order mark, CR LF after every line; a text the
// code page cannot hold is written as UTF-8 with a byte-order mark instead,
// so nothing typed is lost. Reading, a byte-order mark decides the encoding;
// without one, bytes that are valid UTF-8 and not all ASCII are UTF-8 (as a
// Linux editor writes), anything else Windows-1252. CR, LF or CR LF end a
// line.
//
// Only regular files are read (links are followed), each kind up to a size
// of its own; anything else counts as a file that cannot be read. A write
// replaces only a regular file, or nothing, at the path itself: a link
// (dangling or not), a device, a pipe or a folder there is refused, and
// nothing is written anywhere.
namespace TextFile {

// Utf8WithoutMark is UTF-8 that came without a byte-order mark and is
// written back without one.
enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf8WithoutMark };

// The largest line file read: settings, designs, window positions, alarm
// files and the help book's topic tree and topic data.
inline constexpr qint64 LineFileLimit = 512 * 1024;

// The text of the bytes, decoded by their byte-order mark (which is
// dropped), else as UTF-8 when they are valid UTF-8 holding a byte beyond
// ASCII, else as Windows-1252.
QString decode(const QByteArray &bytes, Encoding *encoding = nullptr);
// The bytes of the text in the encoding, with the byte-order mark that
// encoding carries (none for Windows-1252 and UTF-8 without mark).
QByteArray encode(const QString &text, Encoding encoding);

// A text cut into lines; a last line break does not start an empty line.
QStringList splitLines(const QString &text);
// The lines joined with CR LF after each.
QString joinLines(const QStringList &lines);

// The bytes of a regular file (after following links) of at most maxSize
// bytes; nothing for anything else, a larger file or a failed read. The
// type is checked before the file is opened, so a named pipe or a device is
// never opened.
std::optional<QByteArray> readBytes(const QString &path, qint64 maxSize);

// The file's lines, or nothing when it cannot be read (see readBytes).
std::optional<QStringList> read(const QString &path, Encoding *encoding = nullptr,
                                qint64 maxSize = LineFileLimit);

// Writes the lines whole or not at all: a write the disk refuses (full, or
// over the size allowed) fails and leaves the old file as it was, and a
// path that is no regular file is refused (see above). On failure *error
// holds a Danish message naming the file.
bool write(const QString &path, const QStringList &lines, QString *error = nullptr,
           Encoding encoding = Encoding::Ansi);
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Whether nothing at all stands at the path, not even a dangling link.
bool nothingAt(const QString &path);

// The Danish message for a file that could not be written, and for one or
// more files, named in their order in one sentence.
QString writeError(const QString &path);
QString writeError(const QStringList &paths);

} // namespace TextFile
