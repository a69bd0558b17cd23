// The RTF writer behind RichText::write: the body is written first, while
// the fonts and colours it uses are numbered; the header with the two tables
// goes in front of it.
#include "richtext.h"
#include "cp1252.h"
#include "fonts.h"

#include <QBrush>

#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace {

// Upper bound for \fs values; props clamps every size into the range 1 to this.
constexpr int MaxHalfPoints = 3276;
// Bound for every twip value written, which keeps the \li, \ri, \fi and \tx numbers within a
// signed 16-bit range.
constexpr int MaxTwips = 32767;
// A bullet made in the editor has no first-line indent of its own; it is
// written with a hanging indent of a quarter inch, as rich edits write it.
constexpr int BulletHang = 360;
// Compared by name in the header, where this family alone gets \fcharset2.
const QString SymbolFont = QStringLiteral("Symbol");

// The character state that writeProps compares against the last one written. Font and halfPoints
// start at -1, so the first run always states \f and \fs. The flags start at RTF's defaults, so
// they are written only once they are turned on.
struct RunProps
{
    int font = -1;
    int halfPoints = -1;
    int color = 0;
    int highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

// Paragraph settings in RTF units. run compares whole structs, tabs included, to decide when a new
// \pard is needed.
struct ParaProps
{
    int alignment = 0; // 0 left, 1 right, 2 centre, 3 justified
    int left = 0; // twips
    int right = 0;
    int first = 0;
    QList<QTextOption::Tab> tabs;
    bool bullet = false;
    bool operator==(const ParaProps &) const = default;
};

// Rounds, then clamps, so a very wide margin is written as 32767 rather than overflowing.
int twips(qreal pixels)
{
    return std::clamp(qRound(pixels * RichText::TwipsPerPixel), -MaxTwips, MaxTwips);
}

// Half-points, as \fs wants them: 12pt gives 24, and a 16-pixel font gives 16 × 1.5 = 24. A font
// with neither size set falls back to 24.
int halfPointsOf(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF() * 2);
    if (font.pixelSize() > 0) // 96 pixels to the inch, 72 points
        return qRound(font.pixelSize() * 1.5);
    return 24;
}

// Only these three styles become RTF bullets; numbered styles are written as their item text in
// run.
bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare;
}

class Writer
{
public:
    explicit Writer(const QTextDocument *document) : m_doc(document), m_default(document->defaultFont())
    {
        // Registered before any run is read, so the default family always gets number 0.
        fontIndex(m_default.family()); // \deff0
        m_body.reserve(document->characterCount() + 1024);
    }

    QByteArray run()
    {
        bool firstBlock = true;
        ParaProps previous;
        for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
            const ParaProps para = paraProps(block);
            // \pard resets every paragraph setting, so writePara after it only needs the
            // non-default values. Consecutive blocks with equal settings share one \pard.
            if (firstBlock || para != previous) {
                word("\\pard");
                writePara(para);
                previous = para;
                firstBlock = false;
            }
            if (para.bullet) {
                // The bullet as text, for readers that know no bullets.
                m_body += "{\\pntext\\f";
                m_body += QByteArray::number(fontIndex(SymbolFont));
                m_body += "\\'b7\\tab}";
                // The group's closing brace ends the last control word. The \f inside the group
                // leaves m_cur alone, since the group's end restores the font.
                m_delimit = false;
            } else if (QTextList *list = block.textList()) {
                // A numbered list is kept as the numbers it shows.
                writeRun(props(block.charFormat()), list->itemText(block) + u'\t');
            }
            bool empty = true;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                writeRun(props(fragment.charFormat()), fragment.text());
                empty = false;
            }
            if (empty) // the size of an empty line
                writeProps(props(block.charFormat()));
            word("\\par");
            // The line break ends \par, so following text needs no extra space; RTF readers ignore
            // CR and LF.
            m_body += "\r\n";
            m_delimit = false;
        }

        QByteArray out;
        out.reserve(m_body.size() + 512);
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            const QString &name = m_fonts.at(i);
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (name == SymbolFont ? "2" : "0") + ' ';
            QString clean = name;
            // A semicolon ends a font entry, so one inside a family name would cut the entry
            // short.
            clean.remove(u';');
            out += escapedText(clean);
            out += ";}";
        }
        // The lone semicolon is entry 0, the automatic colour, which is why colorIndex numbers its
        // colours from 1.
        out += "}\r\n{\\colortbl ;";
        for (const QRgb rgb : std::as_const(m_colors))
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
                   + QByteArray::number(qBlue(rgb)) + ';';
        out += "}\r\n";
        out += m_body;
        out += "}\r\n";
        return out;
    }

private:
    // The font's number in the font table, which names it by its family.
    int fontIndex(const QString &name)
    {
        // Keyed by what Fonts::familyName returns, so names that it maps to one family share a
        // single entry.
        const QString family = Fonts::familyName(name);
        const auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.constEnd())
            return *it;
        const int i = int(m_fonts.size());
        m_fonts.append(family);
        m_fontIndex.insert(family, i);
        return i;
    }

    // The colour's number in the colour table; 0 is the automatic colour.
    int colorIndex(const QBrush &brush)
    {
        if (brush.style() == Qt::NoBrush)
            return 0;
        // Alpha is dropped, so colours that differ only in transparency share an entry. The first
        // new colour makes the list one long and is numbered \cf1.
        const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
        const auto it = m_colorIndex.constFind(rgb);
        if (it != m_colorIndex.constEnd())
            return *it;
        m_colors.append(rgb);
        const int i = int(m_colors.size());
        m_colorIndex.insert(rgb, i);
        return i;
    }

    // A character format as the RTF states it; what the format leaves open
    // comes from the document's default font.
    RunProps props(const QTextCharFormat &f)
    {
        RunProps p;
        QString family;
        // Only the first listed family is used; an empty list falls back to the default font.
        if (f.hasProperty(QTextFormat::FontFamilies)) {
            const QStringList families = f.fontFamilies().toStringList();
            if (!families.isEmpty())
                family = families.first();
        }
        if (family.isEmpty())
            family = m_default.family();
        p.font = fontIndex(family);

        // The size the editor shows: the document resolves the format's
        // font against its default font, with the relative sizes of HTML
        // (headings, <big>, <font size>) applied.
        p.halfPoints = std::clamp(halfPointsOf(f.font()), 1, MaxHalfPoints);

        // DemiBold and heavier count as bold. A property the format lacks takes the default font's
        // value, so a bold default font makes unformatted runs \b.
        p.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : m_default.bold();
        p.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : m_default.italic();
        // Either underline property counts as set.
        p.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
                          ? f.fontUnderline()
                          : m_default.underline();
        p.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : m_default.strikeOut();
        // Without a brush, colour and highlight stay 0, the automatic colour.
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            p.color = colorIndex(f.foreground());
        if (f.hasProperty(QTextFormat::BackgroundBrush))
            p.highlight = colorIndex(f.background());
        return p;
    }

    ParaProps paraProps(const QTextBlock &block) const
    {
        const QTextBlockFormat bf = block.blockFormat();
        ParaProps p;
        const Qt::Alignment a = visualAlignment(bf.alignment());
        // The order of these tests decides the result when several bits are set. No horizontal bit
        // at all leaves the alignment at 0, left.
        if (a & Qt::AlignJustify)
            p.alignment = 3;
        else if (a & Qt::AlignHCenter)
            p.alignment = 2;
        else if (a & Qt::AlignRight)
            p.alignment = 1;

        // Block and list indents are both steps of the document's indentWidth. They are added to
        // the margin in pixels before a single conversion to twips.
        qreal left = bf.leftMargin() + bf.indent() * m_doc->indentWidth();
        const QTextList *list = block.textList();
        if (list)
            left += list->format().indent() * m_doc->indentWidth();
        p.left = twips(left);
        p.right = twips(bf.rightMargin());
        p.bullet = list && isBulletStyle(list->format().style());
        // The stored value is already in twips, so it is only clamped, not converted.
        if (p.bullet && bf.hasProperty(RichText::BulletFirstIndentProperty)) {
            p.first = std::clamp(bf.intProperty(RichText::BulletFirstIndentProperty), -MaxTwips, MaxTwips);
        } else {
            p.first = twips(bf.textIndent());
            // Example: left 720 gives first -360, and left 200 gives -200, so the bullet never
            // hangs past the page edge. A negative left gives 0, and then no \fi is written.
            if (p.bullet && p.first == 0)
                p.first = -std::min(BulletHang, std::max(p.left, 0));
        }
        p.tabs = bf.tabPositions();
        for (QTextOption::Tab &tab : p.tabs)
            tab.position = std::clamp(qRound(tab.position * RichText::TwipsPerPixel), 0, MaxTwips);
        return p;
    }

    // Left-to-right text: the leading edge is the left one.
    static Qt::Alignment visualAlignment(Qt::Alignment a)
    {
        // In Qt, AlignLeading is the same bit as AlignLeft, so only the trailing case needs
        // rewriting. The mask then drops any vertical bits.
        if (a & Qt::AlignTrailing && !(a & Qt::AlignAbsolute))
            a = (a & ~Qt::AlignTrailing) | Qt::AlignRight;
        return a & Qt::AlignHorizontal_Mask;
    }

    void writePara(const ParaProps &p)
    {
        // Entry 0 is never written, because left is the default after \pard.
        static const char *const align[] = {"", "\\qr", "\\qc", "\\qj"};
        if (p.alignment)
            word(align[p.alignment]);
        if (p.left)
            word("\\li", p.left);
        if (p.right)
            word("\\ri", p.right);
        if (p.first)
            word("\\fi", p.first);
        for (const QTextOption::Tab &tab : p.tabs) {
            // A left tab takes only \tx. A tab's kind word must come before its \tx.
            if (tab.type == QTextOption::RightTab)
                word("\\tqr");
            else if (tab.type == QTextOption::CenterTab)
                word("\\tqc");
            else if (tab.type == QTextOption::DelimiterTab)
                word("\\tqdec");
            word("\\tx", int(tab.position));
        }
        if (p.bullet) {
            // The bullet's Symbol character, written as text before the paragraph; the \* lets
            // readers that do not know \pn skip the group.
            m_body += "{\\*\\pn\\pnlvlblt\\pnf";
            m_body += QByteArray::number(fontIndex(SymbolFont));
            m_body += "\\pnindent0{\\pntxtb\\'b7}}";
            m_delimit = false;
        }
    }

    void writeProps(const RunProps &p)
    {
        // Only changed properties are written. For example, a bold run followed by a plain one
        // emits just \b0, and m_cur then holds the plain state.
        if (p.font != m_cur.font)
            word("\\f", p.font);
        if (p.halfPoints != m_cur.halfPoints)
            word("\\fs", p.halfPoints);
        if (p.color != m_cur.color)
            word("\\cf", p.color);
        if (p.highlight != m_cur.highlight)
            word("\\highlight", p.highlight);
        if (p.bold != m_cur.bold)
            word(p.bold ? "\\b" : "\\b0");
        if (p.italic != m_cur.italic)
            word(p.italic ? "\\i" : "\\i0");
        if (p.underline != m_cur.underline)
            word(p.underline ? "\\ul" : "\\ulnone");
        if (p.strike != m_cur.strike)
            word(p.strike ? "\\strike" : "\\strike0");
        m_cur = p;
    }

    void writeRun(const RunProps &p, const QString &text)
    {
        writeProps(p);
        const QByteArray escaped = escapedText(text);
        // The properties have already been written even when there is no text.
        if (escaped.isEmpty())
            return;
        // A backslash ends the previous control word by itself, so only other text needs a space.
        // The reader takes that space as the delimiter and does not show it.
        if (m_delimit && !escaped.startsWith('\\'))
            m_body += ' ';
        m_body += escaped;
        m_delimit = m_delimitAfterText;
    }

    // Every control word leaves m_delimit set, so the next text gets a separating space.
    void word(const char *w)
    {
        m_body += w;
        m_delimit = true;
    }

    void word(const char *w, int n)
    {
        m_body += w;
        m_body += QByteArray::number(n);
        m_delimit = true;
    }

    // The text in 7-bit RTF. m_delimitAfterText tells whether it ends in a
    // control word that a following letter, digit or blank would run into.
    QByteArray escapedText(const QString &text)
    {
        QByteArray out;
        out.reserve(text.size());
        m_delimitAfterText = false;
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            // The pending space goes in before whatever follows \tab or \line; for example, a tab
            // then b becomes \tab b.
            if (m_delimitAfterText) {
                out += ' ';
                m_delimitAfterText = false;
            }
            if (c >= 0x20 && c < 0x7F) {
                if (c == u'\\' || c == u'{' || c == u'}')
                    out += '\\';
                out += char(c);
            } else if (c == u'\t') {
                out += "\\tab";
                m_delimitAfterText = true;
            } else if (c == 0x2028) {
                out += "\\line";
                m_delimitAfterText = true;
            } else if (c < 0x20 || c == 0x2029 || c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFE
                       || c == 0xFFFF) {
                // control characters and object or frame markers carry no text
            } else if (const int b = codePageByte(c); b >= 0) {
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                // For example, é becomes byte 0xE9 and is written as \'e9.
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                out += "\\u";
                out += QByteArray::number(int(qint16(c)));
                out += '?';
            }
        }
        return out;
    }

    // The Windows-1252 byte of a character from 0x7F up, or -1.
    static int codePageByte(char16_t c)
    {
        // In this range the code point is the same as the byte.
        if (c >= 0xA0 && c <= 0xFF)
            return c;
        // Built once, on the first call: bytes 0x7F to 0x9F are decoded, and each resulting
        // character is mapped back to its byte.
        static const QHash<char16_t, int> high = [] {
            QHash<char16_t, int> t;
            QByteArray bytes;
            for (int b = 0x7F; b < 0xA0; ++b)
                bytes += char(b);
            const QString text = Cp1252::decode(bytes);
            for (int i = 0; i < text.size(); ++i)
                t.insert(text.at(i).unicode(), 0x7F + i);
            return t;
        }();
        return high.value(c, -1);
    }

    const QTextDocument *m_doc;
    QFont m_default;
    QByteArray m_body;
    // The position of a family in this list is its \f number.
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    // The colour at position i is written as \cf i+1.
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    // The state last written. It carries across paragraphs, since neither \pard nor \par resets
    // character formatting.
    RunProps m_cur;
    bool m_delimit = false;
    bool m_delimitAfterText = false;
};

} // namespace

namespace RichText {

// Each call builds a fresh Writer, so the font and colour numbering starts over for every
// document.
QByteArray write(const QTextDocument *document)
{
    return Writer(document).run();
}

} // namespace RichText
