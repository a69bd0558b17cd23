#include "find.h"

#include "platform/fonts.h"
#include "platform/listings.h"
#include "platform/textfiles.h"

#include <QFile>
#include <QFileInfo>

#include <QStringDecoder>

Teditform *editform = nullptr;

Teditform::Teditform(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    setFont(Fonts::pixelFont(QStringLiteral("Tahoma"), 11));
}

namespace FindText {

QString decodePage(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return TextFile::decode(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return TextFile::decode(bytes);
}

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
    if (m_length == 0)
        return false;
    for (qsizetype i = m_matcher.indexIn(text); i >= 0; i = m_matcher.indexIn(text, i + 1)) {
        const char32_t left = before(text, i);
        const char32_t right = at(text, i + m_length);
        if ((left == 0 || !isWordCharacter(left)) && (right == 0 || !isWordCharacter(right)))
            return true;
    }
    return false;
}

QStringList findPages(const QString &folder, const QString &word, QString *lastText)
{
    const WordMatcher matcher(word);
    QStringList hits;
    for (const QString &name : Listing::files(folder)) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            continue;
        const QString text = decodePage(bytes);
        if (matcher.foundIn(text))
            hits.append(QFileInfo(name).completeBaseName());
        if (lastText)
            *lastText = text;
    }
    return hits;
}

} // namespace FindText
