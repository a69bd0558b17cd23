#include "textfiles.h"
#include "cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace TextFile {

namespace {

// The text of bytes without a byte-order mark that are valid UTF-8 and not
// all ASCII. Windows-1252 text is all but never valid UTF-8: a letter such
// as æ or å would have to be followed by signs from 0x80 to 0xBF (€, ½ and
// the like), and ø never can be.
std::optional<QString> utf8WithoutMark(const QByteArray &bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString decode(const QByteArray &bytes, Encoding *encoding)
{
    Encoding found = Encoding::Ansi;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        found = Encoding::Utf8;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        found = Encoding::Utf16LE;
        text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        found = Encoding::Utf16BE;
        text = QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    } else if (auto utf8 = utf8WithoutMark(bytes)) {
        found = Encoding::Utf8WithoutMark;
        text = std::move(*utf8);
    } else {
        text = Cp1252::decode(bytes);
    }
    if (encoding)
        *encoding = found;
    return text;
}

QByteArray encode(const QString &text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Ansi:
        return Cp1252::encode(text);
    case Encoding::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf8WithoutMark:
        return text.toUtf8();
    case Encoding::Utf16LE:
        return QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text));
    case Encoding::Utf16BE:
        return QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(text));
    }
    return {};
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

std::optional<QByteArray> readBytes(const QString &path, qint64 maxSize)
{
    // Opening a named pipe waits for a writer, and a device may never end:
    // only a regular file is opened.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    // Read in pieces against the limit, for a file that grows meanwhile
    // (or tells a size of 0 and holds more).
    QByteArray bytes;
    bytes.reserve(info.size());
    char piece[64 * 1024];
    qint64 n = 0;
    while ((n = file.read(piece, sizeof piece)) > 0) {
        if (bytes.size() + n > maxSize)
            return std::nullopt;
        bytes.append(piece, n);
    }
    if (n < 0)
        return std::nullopt;
    return bytes;
}

std::optional<QStringList> read(const QString &path, Encoding *encoding, qint64 maxSize)
{
    const auto bytes = readBytes(path, maxSize);
    if (!bytes)
        return std::nullopt;
    return splitLines(decode(*bytes, encoding));
}

namespace {

// Whether the file's data reached the disk; a file system that cannot sync
// counts as having done so.
bool synced(int handle)
{
    int result = 0;
    do
        result = ::fsync(handle);
    while (result != 0 && errno == EINTR);
    return result == 0 || errno == EINVAL || errno == EROFS;
}

// Whether a write may put a file at the path: nothing stands there, or a
// regular file (a link to one is not).
bool replaceable(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

} // namespace

bool nothingAt(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

QString writeError(const QString &path)
{
    return QStringLiteral("Filen \"%1\" kunne ikke gemmes.").arg(QDir::toNativeSeparators(path));
}

QString writeError(const QStringList &paths)
{
    if (paths.size() <= 1)
        return paths.isEmpty() ? QString() : writeError(paths.first());
    QStringList quoted;
    for (const QString &path : paths)
        quoted.append(u'"' + QDir::toNativeSeparators(path) + u'"');
    const QString last = quoted.takeLast();
    return QStringLiteral("Filerne %1 og %2 kunne ikke gemmes.").arg(quoted.join(QStringLiteral(", ")), last);
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile follows a link and writes its target, and renames its
    // temporary file over whatever stands at the path: anything but a
    // regular file (or nothing) is refused before it opens. It resolves
    // the link when it opens, so the path is looked at once more then: a
    // link put there in between is caught, and one put there later is
    // replaced itself by the rename, never written through.
    // Unbuffered, so that a write the disk refuses fails here. Buffered,
    // Qt 6.4's commit() loses the error of its last flush and puts the
    // short file in place of the old one. commit() also ignores a failed
    // sync, where a file system that reports a full disk only then says so.
    QSaveFile file(path);
    bool ok = replaceable(path) && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && replaceable(path)
              && file.write(bytes) == bytes.size() && synced(file.handle());
    if (ok)
        ok = file.commit();
    else
        file.cancelWriting();
    if (!ok && error)
        *error = writeError(path);
    return ok;
}

bool write(const QString &path, const QStringList &lines, QString *error, Encoding encoding)
{
    const QString text = joinLines(lines);
    if (encoding == Encoding::Ansi && !Cp1252::canEncode(text))
        encoding = Encoding::Utf8;
    return writeBytes(path, encode(text, encoding), error);
}

} // namespace TextFile
