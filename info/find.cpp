/*
 * Finds a whole word in the pages of a folder, and constructs the hidden search editor. findPages
 * lists the folder, reads each file up to PageLimit bytes, decodes it and hands the text to one
 * WordMatcher. foundIn walks the case-insensitive hits of a QStringMatcher and accepts the first
 * hit whose neighbours are no letters or digits; before and at read those neighbours as whole code
 * points.
 */
#include "find.h"

#include "platform/fonts.h"
#include "platform/listings.h"
#include "platform/textfiles.h"

#include <QFileInfo>

Teditform *editform = nullptr;

Teditform::Teditform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 11));
}

namespace FindText {

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

namespace {

// The character that ends just before position i, or 0 at the start.
char32_t before(QStringView text, qsizetype i)
{
    if (i <= 0)
        return 0;
    const QChar c = text.at(i - 1);
    // A low surrogate that follows its high surrogate is joined with it into one code point, so a
    // letter outside the basic plane still counts as a word character.
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 2), c);
    return c.unicode();
}

// The character that starts at position i, or 0 at the end.
char32_t at(QStringView text, qsizetype i)
{
    if (i >= text.size())
        return 0;
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    return c.unicode();
}

} // namespace

WordMatcher::WordMatcher(const QString &word) : m_matcher(word, Qt::CaseInsensitive), m_length(word.size())
{
}

bool WordMatcher::foundIn(QStringView text) const
{
    // An empty word is reported as not found.
    if (m_length == 0)
        return false;
    // Each next search starts one past the last hit, not past its end. In "xab ab" the hit of "ab"
    // at 1 is rejected for the 'x' before it, and the search goes on to the hit at 4.
    for (qsizetype i = m_matcher.indexIn(text); i >= 0; i = m_matcher.indexIn(text, i + 1)) {
        const char32_t left = before(text, i);
        const char32_t right = at(text, i + m_length);
        if ((left == 0 || !isWordCharacter(left)) && (right == 0 || !isWordCharacter(right)))
            return true;
    }
    return false;
}

QStringList findPages(const QString &folder, const QString &word)
{
    const WordMatcher matcher(word);
    QStringList hits;
    for (const QString &name : Listing::files(folder)) {
        const auto bytes = TextFile::readBytes(folder + u'/' + name, PageLimit);
        if (bytes && matcher.foundIn(TextFile::decode(*bytes)))
            hits.append(QFileInfo(name).completeBaseName());
    }
    return hits;
}

} // namespace FindText
