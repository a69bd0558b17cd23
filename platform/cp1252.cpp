/*
 * Converts between Windows-1252 bytes and QString, one character per byte. Bytes outside 0x80 to
 * 0x9F stand for the code point of the same number, and the table high gives the rest; encoding
 * looks up a reverse hash built from that table.
 */
#include "cp1252.h"

#include <QHash>

namespace Cp1252 {

namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char> &reverseTable()
{
    // The reverse table is a function-local static, built once on first use; C++ makes that first
    // initialisation run once even across threads.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            t.insert(high[i], char(0x80 + i));
        return t;
    }();
    return table;
}

bool encodeChar(char16_t c, char *out)
{
    // Code points below 0x80 and from 0xA0 to 0xFF pass through unchanged; those from 0x80 to 0x9F
    // and everything above 0xFF are found only through the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *out = char(c);
        return true;
    }
    const auto it = reverseTable().constFind(c);
    if (it == reverseTable().constEnd())
        return false;
    *out = *it;
    return true;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the string is allocated once at the byte count
    // and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? high[u - 0x80] : char16_t(u));
    }
    return text;
}

QByteArray encode(const QString &text, bool *complete)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool all = true;
    for (const QChar c : text) {
        char b;
        // A character the code page lacks still takes one byte, '?', so the output always has the
        // same length as the text.
        if (!encodeChar(c.unicode(), &b)) {
            b = '?';
            all = false;
        }
        bytes.append(b);
    }
    // complete may be null when the caller needs only the bytes.
    if (complete)
        *complete = all;
    return bytes;
}

bool canEncode(const QString &text)
{
    char b;
    // Stops at the first character that cannot be encoded.
    for (const QChar c : text)
        if (!encodeChar(c.unicode(), &b))
            return false;
    return true;
}

} // namespace Cp1252
