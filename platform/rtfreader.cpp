// The RTF reader behind RichText::read: one pass over the bytes with an
// explicit group stack (no recursion, so no depth of nesting can exhaust the
// call stack), building the document through a QTextCursor one whole
// paragraph at a time, and stopping once the document would pass one of
// the limits in richtext.h.
#include "richtext.h"
#include "cp1252.h"
#include "fonts.h"
#include "textfiles.h"
#include "textheight.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Deeper groups than this share the state of the deepest kept one; they
// still read their text.
constexpr int MaxGroupDepth = 2048;
// Limits that keep absurd numbers from reaching the document.
constexpr int MaxHalfPoints = 3276;
constexpr int MaxTwips = 32767;
constexpr int MaxTabStops = 64;
// The size of text for which neither the text nor its style gives one.
constexpr int DefaultHalfPoints = 24;
// Steps along a chain of styles based on each other before giving up.
constexpr int MaxStyleChain = 16;
// Bulleted paragraphs in one list; a longer run of them takes lists one
// after another.
constexpr int ListRun = 8;

// Where the text of a group goes.
enum class Dest : quint8 {
    Text,       // the document
    FontTable,  // font names
    ColorTable, // colour entries
    StyleSheet, // styles, of which the size is used
    PnText,     // the bullet or number a paragraph shows, written for readers without lists
    ListText,   // the same, as word processors with list tables write it
    Pn,         // the bullet or numbering definition of a paragraph
};

enum class PnKind : quint8 { None, Bullet, Numbered };

struct CharProps
{
    int font = -1; // font table number; -1 until \f: the default font
    int halfPoints = 0; // 0: no size given; the style's applies, else 12 points
    int style = -1; // character style (\cs); -1: none
    int color = 0;
    int highlight = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool operator==(const CharProps &) const = default;
};

struct ParaProps
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0; // twips
    int right = 0;
    int first = 0;
    PnKind pn = PnKind::None;
    int ls = 0; // list of a list table; 0 = none
    int style = 0; // paragraph style (\s); a paragraph names style 0 unless it names another
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    QList<QTextOption::Tab> tabs;
};

enum class StyleKind : quint8 { Paragraph, Character, Other };

// What a style of the style sheet gives.
struct StyleDef
{
    int halfPoints = 0; // 0: none of its own
    int basedOn = -1;
};

// A style as the style sheet names it; a style without a number is
// paragraph style 0.
struct StyleEntry
{
    StyleKind kind = StyleKind::Paragraph;
    int number = 0;
    StyleDef def;
    bool open = false; // something of it has been read
};

struct GroupState
{
    CharProps chr;
    ParaProps para;
    int uc = 1; // bytes that stand in for each \uN
    Dest dest = Dest::Text;
};

enum class Kw : quint8 {
    // destinations
    FontTable, ColorTable, StyleSheet, PnText, ListText, Pn, Skip,
    // document
    Deff, Uc, U, Bin,
    // character formatting
    Plain, F, Fs, Cf, Highlight, B, I, Ul, UlNone, Strike, V, Cs,
    // paragraph formatting
    Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Tx, Tqr, Tqc, Tqdec, Ls, S,
    // inside the style sheet
    SBasedOn, OtherStyle,
    // numbering inside \pn
    PnLvlBlt, PnLvlNumbered,
    // colour table
    Red, Green, Blue,
    // breaks and special characters
    Par, Break, Line, Tab, Char,
};

struct KwInfo
{
    Kw kw;
    char16_t ch = 0; // Kw::Char
};

const std::unordered_map<std::string_view, KwInfo> &keywords()
{
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t;
        const auto add = [&t](std::string_view name, Kw kw, char16_t ch = 0) { t.emplace(name, KwInfo{kw, ch}); };
        add("fonttbl", Kw::FontTable);
        add("colortbl", Kw::ColorTable);
        add("stylesheet", Kw::StyleSheet);
        add("pntext", Kw::PnText);
        add("listtext", Kw::ListText);
        add("pn", Kw::Pn);
        // Groups whose content is no part of the visible text. The result
        // of a field (\fldrslt) is not among them: its text is shown.
        for (const char *name :
             {"info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
              "footerr", "footerf", "footnote", "annotation", "xe", "tc", "txe", "rxe", "fldinst", "themedata",
              "colorschememapping", "datastore", "latentstyles", "listtable", "listoverridetable", "revtbl",
              "rsidtbl", "generator", "filetbl", "nonshppict", "shp", "shpinst", "pntxta", "pntxtb", "private",
              "template", "docvar", "userprops", "xmlnstbl", "mmathPr", "pgdsctbl", "bkmkstart", "bkmkend", "atnid",
              "atnauthor", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "objdata", "do"})
            add(name, Kw::Skip);
        add("deff", Kw::Deff);
        add("uc", Kw::Uc);
        add("u", Kw::U);
        add("bin", Kw::Bin);
        add("plain", Kw::Plain);
        add("f", Kw::F);
        add("fs", Kw::Fs);
        add("cf", Kw::Cf);
        add("highlight", Kw::Highlight);
        add("cb", Kw::Highlight);
        add("chcbpat", Kw::Highlight);
        add("b", Kw::B);
        add("i", Kw::I);
        for (const char *name : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                                 "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                                 "ulwave"})
            add(name, Kw::Ul);
        add("ulnone", Kw::UlNone);
        add("strike", Kw::Strike);
        add("striked", Kw::Strike);
        add("v", Kw::V);
        add("cs", Kw::Cs);
        add("pard", Kw::Pard);
        add("ql", Kw::Ql);
        add("qr", Kw::Qr);
        add("qc", Kw::Qc);
        add("qj", Kw::Qj);
        add("li", Kw::Li);
        add("ri", Kw::Ri);
        add("fi", Kw::Fi);
        add("tx", Kw::Tx);
        add("tqr", Kw::Tqr);
        add("tqc", Kw::Tqc);
        add("tqdec", Kw::Tqdec);
        add("ls", Kw::Ls);
        add("s", Kw::S);
        add("sbasedon", Kw::SBasedOn);
        add("ds", Kw::OtherStyle);
        add("ts", Kw::OtherStyle);
        add("pnlvlblt", Kw::PnLvlBlt);
        for (const char *name : {"pnlvlbody", "pnlvlcont", "pnlvl", "pndec", "pnucltr", "pnucrm", "pnlcltr", "pnlcrm",
                                 "pnord", "pncard", "pnordt"})
            add(name, Kw::PnLvlNumbered);
        add("red", Kw::Red);
        add("green", Kw::Green);
        add("blue", Kw::Blue);
        for (const char *name : {"par", "row", "nestrow"})
            add(name, Kw::Par);
        // A section or page break ends the paragraph it comes in, if any.
        add("sect", Kw::Break);
        add("page", Kw::Break);
        add("line", Kw::Line);
        add("tab", Kw::Tab);
        add("cell", Kw::Tab);
        add("nestcell", Kw::Tab);
        add("emdash", Kw::Char, u'\u2014');
        add("endash", Kw::Char, u'\u2013');
        add("bullet", Kw::Char, u'\u2022');
        add("lquote", Kw::Char, u'\u2018');
        add("rquote", Kw::Char, u'\u2019');
        add("ldblquote", Kw::Char, u'\u201C');
        add("rdblquote", Kw::Char, u'\u201D');
        add("emspace", Kw::Char, u'\u2003');
        add("enspace", Kw::Char, u'\u2002');
        add("qmspace", Kw::Char, u'\u2005');
        add("zwj", Kw::Char, u'\u200D');
        add("zwnj", Kw::Char, u'\u200C');
        add("ltrmark", Kw::Char, u'\u200E');
        add("rtlmark", Kw::Char, u'\u200F');
        return t;
    }();
    return table;
}

// The characters of Windows-1252, byte by byte.
const std::array<char16_t, 256> &codePage()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        const QString text = Cp1252::decode(all);
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = text.at(i).unicode();
        return t;
    }();
    return table;
}

char16_t fromCodePage(char byte)
{
    return codePage()[static_cast<unsigned char>(byte)];
}

// Object and frame markers of a QTextDocument and the two non-characters
// at the end of the plane stand for no text.
bool isNoText(char16_t c)
{
    return c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC || c == 0xFFFE || c == 0xFFFF;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Plain text bytes: everything but the RTF syntax, line ends and control
// characters (the tab excepted).
bool isPlainByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 ? (c != '\\' && c != '{' && c != '}') : c == '\t';
}

// A pntext or listtext that holds one bullet glyph (with tabs or blanks
// around it) stands for a bullet, whatever font draws it.
bool isBulletText(const QString &text)
{
    QString t = text;
    t.remove(u'\t');
    t = t.trimmed();
    if (t.size() != 1)
        return false;
    switch (t.at(0).unicode()) {
    case 0x00B7: case 0x2022: case 0x25CF: case 0x25AA: case 0x25A0: case 0x25E6: case 0x2043: case 0x2219:
    case 0x00A7: case 0xF0B7: case 0xF0A7: case 0xF0D8: case 0xF0FC: case 'o': case '-': case 0x2013:
        return true;
    default:
        return false;
    }
}

} // namespace

qsizetype RichText::longestWord(const QString &text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = breaks.toNextBoundary();
        if (end <= start)
            end = text.size();
        qsizetype word = end;
        while (word > start && text.at(word - 1).isSpace())
            --word;
        longest = std::max(longest, word - start);
        start = end;
    }
    return longest;
}

namespace {

using RichText::longestWord;

// Qt's breakable blank: a blank that is not a no-break space.
bool isBreakableSpace(char32_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar::isSpace(c) && QChar::decompositionTag(c) != QChar::NoBreak;
}

// A font of a document: its name (empty for the document's default font),
// and its size in half points, bold and italic as one number.
using FontKey = std::pair<QString, int>;

// What a document holds so far, against the limits of richtext.h. Text is
// given run by run with its font; each paragraph then ends with the font of
// its mark. How tall the document lays out is measured once it is read.
class Tally
{
public:
    // False once a limit is passed.
    bool text(QStringView s, const FontKey &font)
    {
        for (const QChar c : s) {
            if (isBreakableSpace(c.unicode()))
                m_word = 0;
            else if (++m_word > RichText::WordLimit)
                m_longWord = true;
        }
        return counted(s, font);
    }

    // The same for text at the start of the paragraph.
    bool textFirst(QStringView s, const FontKey &font)
    {
        m_longWord = m_longWord || s.size() > RichText::WordLimit;
        return counted(s, font);
    }

    // The end of a paragraph whose mark is in the font `mark`. text() gives
    // the paragraph's text, asked for only when it may hold a word beyond
    // the limit.
    template <typename Text>
    bool paragraph(const FontKey &mark, Text text)
    {
        m_fonts.insert(mark);
        const bool longWord = m_longWord;
        m_paragraphCharacters = 0;
        m_word = 0;
        m_longWord = false;
        using enum RichText::Limit;
        return within(Paragraphs, ++m_paragraphs <= RichText::ParagraphLimit) && within(Fonts, fontsWithin())
               && within(Word, !(longWord && longestWord(text()) > RichText::WordLimit));
    }

    // The first limit passed, None while every one holds.
    RichText::Limit passed() const { return m_passed; }

private:
    bool counted(QStringView s, const FontKey &font)
    {
        ++m_runs;
        m_characters += s.size();
        m_paragraphCharacters += s.size();
        m_fonts.insert(font);
        using enum RichText::Limit;
        return within(Characters, m_characters <= RichText::CharacterLimit)
               && within(FormatRuns, m_runs <= RichText::FormatRunLimit)
               && within(ParagraphCharacters, m_paragraphCharacters <= RichText::ParagraphCharacterLimit)
               && within(Fonts, fontsWithin());
    }

    // Whether the limit holds; the first one that does not is kept.
    bool within(RichText::Limit limit, bool holds)
    {
        if (!holds && m_passed == RichText::Limit::None)
            m_passed = limit;
        return holds;
    }

    bool fontsWithin() const { return m_fonts.size() <= RichText::FontLimit; }

    qint64 m_characters = 0;
    qint64 m_runs = 0;
    int m_paragraphs = 0;
    QSet<FontKey> m_fonts;
    // The paragraph so far.
    qsizetype m_paragraphCharacters = 0;
    qsizetype m_word = 0;
    bool m_longWord = false;
    RichText::Limit m_passed = RichText::Limit::None;
};

class Reader
{
public:
    Reader(QTextDocument *document, const QByteArray &bytes)
        : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_cursor(document)
    {
        m_stack.reserve(64);
        m_stack.emplace_back(); // the state outside every group
    }

    // The limit that stopped the reading, None while every one holds.
    RichText::Limit passed() const { return m_passed != RichText::Limit::None ? m_passed : m_tally.passed(); }

    // False when the document would pass a limit; it then holds what was
    // read before.
    bool run()
    {
        while (m_p < m_end && !m_done) {
            if (m_skipping) {
                skipSome();
                continue;
            }
            switch (*m_p) {
            case '{':
                ++m_p;
                openGroup();
                break;
            case '}':
                ++m_p;
                closeGroup();
                break;
            case '\\':
                ++m_p;
                control();
                break;
            case '\r':
            case '\n':
                ++m_p;
                break;
            default:
                text();
                break;
            }
        }
        finish();
        return !m_overLimit;
    }

private:
    GroupState &top() { return m_stack.back(); }
    int depth() const { return int(m_stack.size()) - 1 + m_excess; }

    // --- groups -----------------------------------------------------------

    void openGroup()
    {
        m_ucSkip = 0;
        m_ignorable = false;
        if (int(m_stack.size()) <= MaxGroupDepth)
            m_stack.push_back(m_stack.back());
        else
            ++m_excess;
    }

    void closeGroup()
    {
        m_ucSkip = 0;
        m_ignorable = false;
        const Dest dest = top().dest;
        if (dest == Dest::FontTable)
            commitFont();
        else if (dest == Dest::StyleSheet)
            commitStyle();
        if (m_excess > 0)
            --m_excess;
        else if (m_stack.size() > 2)
            m_stack.pop_back();
        else {
            // The document's own group closed: what follows is not read. Its
            // state stays for the last paragraph.
            m_done = true;
            return;
        }
        if (dest == Dest::Pn && top().dest != Dest::Pn && m_pnKind != PnKind::None)
            top().para.pn = m_pnKind;
    }

    // Skips the rest of the current group, which holds nothing to show.
    void beginSkip()
    {
        // The document's own group is never skipped whole.
        if (depth() <= 1)
            return;
        flush();
        m_skipping = true;
        m_skipNest = 0;
    }

    void skipSome()
    {
        while (m_p < m_end) {
            const char c = *m_p++;
            if (c == '{') {
                ++m_skipNest;
            } else if (c == '}') {
                if (m_skipNest == 0) {
                    m_skipping = false;
                    closeGroup();
                    return;
                }
                --m_skipNest;
            } else if (c == '\\' && m_p < m_end) {
                if (isLetter(*m_p)) {
                    std::string_view word;
                    std::optional<long long> param;
                    if (readWord(&word, &param) && word == "bin" && param)
                        skipBinary(*param);
                } else {
                    ++m_p; // an escaped brace or backslash counts for nothing
                }
            }
        }
    }

    void skipBinary(long long count)
    {
        if (count > 0)
            m_p += std::min<long long>(count, m_end - m_p);
    }

    // --- tokens -----------------------------------------------------------

    // Reads a control word's letters and its parameter after the backslash;
    // false when the end of the data cuts it (it is then ignored).
    bool readWord(std::string_view *word, std::optional<long long> *param)
    {
        const char *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        *word = std::string_view(start, std::size_t(m_p - start));
        param->reset();
        bool negative = false;
        if (m_p + 1 == m_end && *m_p == '-') { // cut before the number
            m_p = m_end;
            return false;
        }
        if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        if (m_p < m_end && isDigit(*m_p)) {
            long long value = 0;
            while (m_p < m_end && isDigit(*m_p)) {
                if (value < 10'000'000'000LL)
                    value = value * 10 + (*m_p - '0');
                ++m_p;
            }
            value = std::min<long long>(value, 0x7FFFFFFF);
            *param = negative ? -value : value;
        }
        if (m_p >= m_end)
            return false;
        if (*m_p == ' ')
            ++m_p;
        return true;
    }

    void control()
    {
        if (m_p >= m_end)
            return;
        const char c = *m_p;
        if (isLetter(c)) {
            std::string_view word;
            std::optional<long long> param;
            if (!readWord(&word, &param))
                return;
            const bool ignorable = m_ignorable;
            m_ignorable = false;
            if (m_ucSkip > 0 && word != "bin") {
                --m_ucSkip;
                return;
            }
            controlWord(word, param, ignorable);
            return;
        }
        ++m_p;
        if (c == '*') {
            m_ignorable = true;
            return;
        }
        m_ignorable = false;
        if (c == '\'') {
            // Two hex digits of a byte in the code page; anything shorter is
            // dropped.
            const int high = m_p < m_end ? hexValue(m_p[0]) : -1;
            const int low = m_p + 1 < m_end ? hexValue(m_p[1]) : -1;
            if (high < 0 || low < 0) {
                if (high >= 0)
                    ++m_p;
                return;
            }
            m_p += 2;
            if (m_ucSkip > 0) {
                --m_ucSkip;
                return;
            }
            putChar(fromCodePage(char(high * 16 + low)));
            return;
        }
        if (m_ucSkip > 0) {
            --m_ucSkip;
            return;
        }
        switch (c) {
        case '\\': case '{': case '}':
            putChar(char16_t(c));
            break;
        case '~':
            putChar(u'\u00A0');
            break;
        case '-':
            putChar(u'\u00AD');
            break;
        case '_':
            putChar(u'\u2011');
            break;
        case '\r': case '\n':
            if (top().dest == Dest::Text)
                paragraph();
            break;
        case '\t':
            putChar(u'\t');
            break;
        default:
            break;
        }
    }

    void controlWord(std::string_view word, std::optional<long long> param, bool ignorable)
    {
        const auto &table = keywords();
        const auto it = table.find(word);
        if (it == table.end()) {
            if (ignorable)
                beginSkip();
            return;
        }
        const Kw kw = it->second.kw;
        const long long n = param.value_or(0);
        const bool on = !param || *param != 0;
        GroupState &s = top();
        const auto twips = [n] { return int(std::clamp<long long>(n, -MaxTwips, MaxTwips)); };
        const auto index = [n] { return int(std::clamp<long long>(n, 0, 0x7FFFFFFF)); };

        // Inside the tables and the numbering definition only their own words count.
        switch (s.dest) {
        case Dest::FontTable:
            if (kw == Kw::F) {
                commitFont();
                m_fontNumber = int(n);
                return;
            }
            break;
        case Dest::ColorTable:
            if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
                const int v = int(std::clamp<long long>(n, 0, 255));
                (kw == Kw::Red ? m_red : kw == Kw::Green ? m_green : m_blue) = v;
                m_colorGiven = true;
                return;
            }
            break;
        case Dest::StyleSheet:
            switch (kw) {
            case Kw::S:
            case Kw::Cs:
            case Kw::OtherStyle:
                m_style.kind = kw == Kw::S ? StyleKind::Paragraph : kw == Kw::Cs ? StyleKind::Character : StyleKind::Other;
                m_style.number = index();
                m_style.open = true;
                return;
            case Kw::SBasedOn:
                m_style.def.basedOn = index();
                m_style.open = true;
                return;
            case Kw::Fs:
                if (n > 0)
                    m_style.def.halfPoints = int(std::min<long long>(n, MaxHalfPoints));
                m_style.open = true;
                return;
            case Kw::Skip:
            case Kw::U:
            case Kw::Uc:
            case Kw::Bin:
                break;
            default:
                return;
            }
            break;
        case Dest::Pn:
            if (kw == Kw::PnLvlBlt)
                m_pnKind = PnKind::Bullet;
            else if (kw == Kw::PnLvlNumbered)
                m_pnKind = PnKind::Numbered;
            else if (kw == Kw::Skip)
                beginSkip();
            return;
        default:
            break;
        }

        switch (kw) {
        case Kw::FontTable:
            s.dest = Dest::FontTable;
            m_fontNumber = 0;
            m_fontName.clear();
            break;
        case Kw::ColorTable:
            s.dest = Dest::ColorTable;
            m_colors.clear();
            m_lastFormatValid = false;
            m_red = m_green = m_blue = 0;
            m_colorGiven = false;
            break;
        case Kw::StyleSheet:
            if (depth() <= 1)
                break;
            s.dest = Dest::StyleSheet;
            m_style = StyleEntry();
            break;
        case Kw::PnText:
        case Kw::ListText:
            if (depth() <= 1)
                break;
            flush();
            s.dest = kw == Kw::PnText ? Dest::PnText : Dest::ListText;
            m_listTextProps = shown(s);
            break;
        case Kw::Pn:
            if (depth() <= 1)
                break;
            s.dest = Dest::Pn;
            m_pnKind = PnKind::None;
            break;
        case Kw::Skip:
            beginSkip();
            break;
        case Kw::Deff:
            m_deff = int(n);
            m_lastFormatValid = false;
            break;
        case Kw::Uc:
            s.uc = int(std::clamp<long long>(n, 0, 0xFFFF));
            break;
        case Kw::U:
            if (param) {
                putChar(char16_t(quint32(n) & 0xFFFF));
                m_ucSkip = s.uc;
            }
            break;
        case Kw::Bin:
            if (param)
                skipBinary(n);
            break;
        case Kw::Plain:
            s.chr = CharProps();
            break;
        case Kw::F:
            s.chr.font = int(n);
            break;
        case Kw::Fs:
            if (n > 0)
                s.chr.halfPoints = int(std::min<long long>(n, MaxHalfPoints));
            break;
        case Kw::Cf:
            s.chr.color = index();
            break;
        case Kw::Highlight:
            s.chr.highlight = index();
            break;
        case Kw::B:
            s.chr.bold = on;
            break;
        case Kw::I:
            s.chr.italic = on;
            break;
        case Kw::Ul:
            s.chr.underline = on;
            break;
        case Kw::UlNone:
            s.chr.underline = false;
            break;
        case Kw::Strike:
            s.chr.strike = on;
            break;
        case Kw::V:
            s.chr.hidden = on;
            break;
        case Kw::Cs:
            s.chr.style = index();
            break;
        case Kw::S:
            s.para.style = index();
            break;
        case Kw::Pard:
            s.para = ParaProps();
            break;
        case Kw::Ql:
            s.para.alignment = Qt::AlignLeft;
            break;
        case Kw::Qr:
            s.para.alignment = Qt::AlignRight;
            break;
        case Kw::Qc:
            s.para.alignment = Qt::AlignHCenter;
            break;
        case Kw::Qj:
            s.para.alignment = Qt::AlignJustify;
            break;
        case Kw::Li:
            s.para.left = twips();
            break;
        case Kw::Ri:
            s.para.right = twips();
            break;
        case Kw::Fi:
            s.para.first = twips();
            break;
        case Kw::Tqr:
            s.para.nextTabType = QTextOption::RightTab;
            break;
        case Kw::Tqc:
            s.para.nextTabType = QTextOption::CenterTab;
            break;
        case Kw::Tqdec:
            s.para.nextTabType = QTextOption::DelimiterTab;
            break;
        case Kw::Tx:
            if (s.para.tabs.size() < MaxTabStops) {
                QTextOption::Tab tab(std::clamp(twips(), 0, MaxTwips) / RichText::TwipsPerPixel, s.para.nextTabType,
                                     s.para.nextTabType == QTextOption::DelimiterTab ? QChar(u'.') : QChar());
                s.para.tabs.append(tab);
            }
            s.para.nextTabType = QTextOption::LeftTab;
            break;
        case Kw::Ls:
            s.para.ls = index();
            break;
        case Kw::Par:
            if (s.dest == Dest::Text)
                paragraph();
            break;
        case Kw::Break:
            // Right after a paragraph mark, or before any text, there is no
            // paragraph to end.
            if (s.dest == Dest::Text && (!m_run.isEmpty() || !m_runs.empty()))
                paragraph();
            break;
        case Kw::Line:
            putChar(u'\u2028');
            break;
        case Kw::Tab:
            putChar(u'\t');
            break;
        case Kw::Char:
            putChar(it->second.ch);
            break;
        case Kw::PnLvlBlt:
        case Kw::PnLvlNumbered:
        case Kw::SBasedOn:
        case Kw::OtherStyle:
        case Kw::Red:
        case Kw::Green:
        case Kw::Blue:
            break;
        }
    }

    // A run of text bytes.
    void text()
    {
        m_ignorable = false;
        if (m_ucSkip > 0 || top().dest != Dest::Text) {
            const char c = *m_p++;
            if (m_ucSkip > 0) {
                if (isPlainByte(c))
                    --m_ucSkip;
                return;
            }
            if (isPlainByte(c))
                putChar(fromCodePage(c));
            return;
        }
        // At most a paragraph's worth at a time, so that a paragraph beyond
        // the limit is refused as soon as it is read.
        const char *start = m_p;
        const char *stop = m_p + std::min<qsizetype>(m_end - m_p, RichText::ParagraphCharacterLimit + 1);
        while (m_p < stop && isPlainByte(*m_p))
            ++m_p;
        if (m_p == start) { // a control character outside the syntax
            ++m_p;
            return;
        }
        resolveSurrogate();
        if (top().chr.hidden)
            return;
        prepareRun();
        const qsizetype old = m_run.size();
        m_run.resize(old + (m_p - start));
        char16_t *out = reinterpret_cast<char16_t *>(m_run.data()) + old;
        for (const char *b = start; b < m_p; ++b)
            *out++ = fromCodePage(*b);
        if (m_run.size() > RichText::ParagraphCharacterLimit)
            flush();
    }

    // --- text into its destination ----------------------------------------

    void putChar(char16_t c)
    {
        if ((c < 0x20 && c != u'\t') || isNoText(c))
            return;
        if (QChar::isHighSurrogate(c)) {
            resolveSurrogate();
            m_highSurrogate = c;
            return;
        }
        if (QChar::isLowSurrogate(c)) {
            if (!m_highSurrogate) {
                c = 0xFFFD;
            } else {
                const char16_t pair[2] = {m_highSurrogate, c};
                m_highSurrogate = 0;
                putString(QStringView(pair, 2));
                return;
            }
        }
        resolveSurrogate();
        if (c == 0x2029) {
            if (top().dest == Dest::Text)
                paragraph();
            return;
        }
        putString(QStringView(&c, 1));
    }

    // A high surrogate without its low half becomes the replacement character.
    void resolveSurrogate()
    {
        if (!m_highSurrogate)
            return;
        m_highSurrogate = 0;
        const char16_t r = 0xFFFD;
        putString(QStringView(&r, 1));
    }

    void putString(QStringView s)
    {
        switch (top().dest) {
        case Dest::Text:
            if (top().chr.hidden)
                break;
            prepareRun();
            m_run += s;
            if (m_run.size() > RichText::ParagraphCharacterLimit)
                flush();
            break;
        case Dest::FontTable:
            for (const QChar c : s) {
                if (c == u';')
                    commitFont();
                else
                    m_fontName += c;
            }
            break;
        case Dest::ColorTable:
            for (const QChar c : s) {
                if (c == u';') {
                    m_colors.append(m_colorGiven ? std::optional<QColor>(QColor(m_red, m_green, m_blue)) : std::nullopt);
                    m_lastFormatValid = false;
                    m_red = m_green = m_blue = 0;
                    m_colorGiven = false;
                }
            }
            break;
        case Dest::StyleSheet:
            if (s.contains(u';'))
                commitStyle();
            break;
        case Dest::PnText:
        case Dest::ListText:
            m_listText += s;
            if (m_listText.size() > RichText::ParagraphCharacterLimit)
                overLimit(RichText::Limit::ParagraphCharacters);
            break;
        case Dest::Pn:
            break;
        }
    }

    void commitFont()
    {
        const QString name = Fonts::familyName(m_fontName.trimmed());
        if (!name.isEmpty())
            m_fonts.insert(m_fontNumber, name);
        m_fontName.clear();
        m_lastFormatValid = false;
    }

    // A style of the style sheet ends at its ';' or at the end of its group.
    void commitStyle()
    {
        if (!m_style.open)
            return;
        if (m_style.kind == StyleKind::Paragraph)
            m_paragraphStyles.insert(m_style.number, m_style.def);
        else if (m_style.kind == StyleKind::Character)
            m_characterStyles.insert(m_style.number, m_style.def);
        m_style = StyleEntry();
    }

    // The size a style gives, its own or that of the style it is based on;
    // 0 when none gives one.
    static int styleHalfPoints(const QHash<int, StyleDef> &styles, int number)
    {
        for (int step = 0; step < MaxStyleChain && number >= 0; ++step) {
            const auto it = styles.constFind(number);
            if (it == styles.constEnd())
                return 0;
            if (it->halfPoints > 0)
                return it->halfPoints;
            number = it->basedOn;
        }
        return 0;
    }

    // The character properties of the group as shown: text without a size
    // of its own takes that of its character style, else of its paragraph
    // style, else RTF's default of 12 points.
    CharProps shown(const GroupState &g) const
    {
        CharProps c = g.chr;
        if (c.halfPoints <= 0)
            c.halfPoints = styleHalfPoints(m_characterStyles, c.style);
        if (c.halfPoints <= 0)
            c.halfPoints = styleHalfPoints(m_paragraphStyles, g.para.style);
        if (c.halfPoints <= 0)
            c.halfPoints = DefaultHalfPoints;
        return c;
    }

    // --- building the document --------------------------------------------

    // Text is collected while its format stays the same.
    void prepareRun()
    {
        const CharProps props = shown(top());
        if (!m_run.isEmpty() && m_runProps != props)
            flush();
        m_runProps = props;
    }

    // A run of text joins the paragraph, which goes into the document
    // whole at its mark.
    void flush()
    {
        if (m_run.isEmpty() || m_overLimit)
            return;
        if (!m_tally.text(m_run, fontKey(m_runProps))) {
            overLimit();
            return;
        }
        m_runs.push_back({std::move(m_run), m_runProps});
        m_run = QString();
    }

    void paragraph()
    {
        resolveSurrogate();
        flush();
        endParagraph();
    }

    // The paragraph as one block: its format and that of its mark, then
    // its runs. The mark at the end of the document adds no empty line, as
    // the next block is only made for the next paragraph.
    void endParagraph()
    {
        if (m_overLimit)
            return;
        const ParaProps &pp = top().para;
        const bool bullet =
            pp.pn == PnKind::Bullet || (pp.pn != PnKind::Numbered && isBulletText(m_listText));
        const CharProps mark = shown(top());
        // A number (or other list text) without a list of ours is kept as
        // text at the start of the paragraph.
        if (!bullet && !m_listText.isEmpty()) {
            if (!m_tally.textFirst(m_listText, fontKey(m_listTextProps))) {
                overLimit();
                return;
            }
            m_runs.insert(m_runs.begin(), {std::move(m_listText), m_listTextProps});
        }
        m_listText.clear();
        const auto text = [this] {
            QString all;
            for (const Run &r : m_runs)
                all += r.text;
            return all;
        };
        if (!m_tally.paragraph(fontKey(mark), text)) {
            overLimit();
            return;
        }

        const auto px = [](int twips) { return twips / RichText::TwipsPerPixel; };

        QTextBlockFormat bf;
        if (pp.alignment != Qt::AlignLeft)
            bf.setAlignment(pp.alignment);
        if (pp.left)
            bf.setLeftMargin(px(pp.left));
        if (pp.right)
            bf.setRightMargin(px(pp.right));
        if (bullet) {
            bf.setProperty(RichText::BulletFirstIndentProperty, pp.first);
            if (pp.first > 0)
                bf.setTextIndent(px(pp.first));
        } else if (pp.first) {
            bf.setTextIndent(px(pp.first));
        }
        if (!pp.tabs.isEmpty())
            bf.setTabPositions(pp.tabs);
        const QTextCharFormat markFormat = charFormat(mark);
        if (m_firstBlock) {
            m_firstBlock = false;
            m_cursor.setBlockFormat(bf);
            m_cursor.setBlockCharFormat(markFormat);
        } else {
            m_cursor.insertBlock(bf, markFormat);
        }

        if (bullet) {
            // Qt's list visits every paragraph it holds whenever it takes
            // one more; so a long run of bulleted paragraphs goes into lists
            // of at most ListRun paragraphs one after another, shown and
            // written as one.
            if (m_list && m_listSize < ListRun && m_list == m_cursor.block().previous().textList()) {
                m_list->add(m_cursor.block());
                ++m_listSize;
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(0);
                m_list = m_cursor.createList(lf);
                m_listSize = 1;
            }
        } else {
            m_list = nullptr;
        }
        for (const Run &r : m_runs)
            m_cursor.insertText(r.text, charFormat(r.props));
        m_runs.clear();
    }

    // Text after the last paragraph mark is a paragraph of its own; a
    // document without a mark is one paragraph, empty or not.
    void finish()
    {
        m_highSurrogate = 0; // half a character at the end is dropped
        flush();
        if (!m_runs.empty() || m_firstBlock)
            endParagraph();
    }

    // The tally keeps the limit it found passed; another is given here.
    void overLimit(RichText::Limit limit = RichText::Limit::None)
    {
        if (!m_overLimit)
            m_passed = limit;
        m_overLimit = true;
        m_done = true;
    }

    // The font name the properties give; empty for the document's font.
    QString family(const CharProps &c) const
    {
        return m_fonts.value(c.font < 0 ? m_deff : c.font, m_fonts.value(m_deff));
    }

    // The font that text of these properties is shown in.
    FontKey fontKey(const CharProps &c) const
    {
        return {family(c), c.halfPoints << 2 | (c.bold ? 2 : 0) | (c.italic ? 1 : 0)};
    }

    QTextCharFormat charFormat(const CharProps &c)
    {
        if (m_lastFormatValid && c == m_lastProps)
            return m_lastFormat;
        QTextCharFormat f;
        if (const QString family = this->family(c); !family.isEmpty())
            f.setFontFamilies({family});
        if (c.halfPoints > 0)
            f.setFontPointSize(c.halfPoints / 2.0);
        if (c.bold)
            f.setFontWeight(QFont::Bold);
        if (c.italic)
            f.setFontItalic(true);
        if (c.underline)
            f.setFontUnderline(true);
        if (c.strike)
            f.setFontStrikeOut(true);
        if (const auto color = colorAt(c.color))
            f.setForeground(*color);
        if (c.highlight > 0)
            if (const auto color = colorAt(c.highlight))
                f.setBackground(*color);
        m_lastProps = c;
        m_lastFormat = f;
        m_lastFormatValid = true;
        return f;
    }

    std::optional<QColor> colorAt(int i) const
    {
        return i >= 0 && i < m_colors.size() ? m_colors.at(i) : std::nullopt;
    }

    const char *m_p;
    const char *m_end;
    QTextCursor m_cursor;

    std::vector<GroupState> m_stack;
    int m_excess = 0; // groups beyond MaxGroupDepth
    bool m_done = false;
    bool m_skipping = false;
    int m_skipNest = 0;
    bool m_ignorable = false; // after \*
    int m_ucSkip = 0;
    char16_t m_highSurrogate = 0;

    QHash<int, QString> m_fonts;
    int m_deff = 0;
    int m_fontNumber = 0;
    QString m_fontName;

    QList<std::optional<QColor>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    QHash<int, StyleDef> m_paragraphStyles;
    QHash<int, StyleDef> m_characterStyles;
    StyleEntry m_style; // the style being read in the style sheet

    PnKind m_pnKind = PnKind::None;
    QString m_listText;
    CharProps m_listTextProps;

    struct Run
    {
        QString text;
        CharProps props;
    };
    QString m_run;
    CharProps m_runProps;
    std::vector<Run> m_runs; // the paragraph so far
    bool m_firstBlock = true; // the document's first block is still to be filled
    QTextList *m_list = nullptr;
    int m_listSize = 0; // paragraphs in m_list
    Tally m_tally;
    bool m_overLimit = false;
    RichText::Limit m_passed = RichText::Limit::None;

    CharProps m_lastProps;
    QTextCharFormat m_lastFormat;
    bool m_lastFormatValid = false;
};

// Plain text: CR, LF, CR LF and the paragraph separator end a paragraph,
// as QTextDocument splits plain text at each. Control characters (but the
// tab), object and frame markers carry no text and are left out, as in
// RTF; half a surrogate pair becomes the replacement character. Nothing
// when the text passes a limit, and that limit in `passed`.
std::optional<QString> plainText(const QByteArray &bytes, RichText::Limit *passed)
{
    const QString decoded = TextFile::decode(bytes);
    QString text;
    text.reserve(std::min<qsizetype>(decoded.size(), RichText::CharacterLimit + RichText::ParagraphLimit));
    const FontKey font;
    Tally tally;
    qsizetype lineStart = 0;
    // Each line is counted at its end, so that reading stops at the first
    // limit passed.
    const auto endLine = [&] {
        const QStringView line = QStringView(text).mid(lineStart);
        const auto lineText = [line] { return line.toString(); };
        lineStart = text.size() + 1;
        return tally.text(line, font) && tally.paragraph(font, lineText);
    };
    const qsizetype n = decoded.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = decoded.at(i).unicode();
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            if (c == u'\r' && i + 1 < n && decoded.at(i + 1) == u'\n')
                ++i;
            if (!endLine()) {
                *passed = tally.passed();
                return std::nullopt;
            }
            text += u'\n';
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(decoded.at(i + 1).unicode())) {
            text += decoded.at(i);
            text += decoded.at(++i);
        } else if (QChar::isSurrogate(c)) {
            text += QChar(0xFFFD);
        } else if ((c >= 0x20 || c == u'\t') && !isNoText(c)) {
            text += QChar(c);
        }
        if (text.size() - lineStart > RichText::ParagraphCharacterLimit) {
            *passed = RichText::Limit::ParagraphCharacters;
            return std::nullopt;
        }
    }
    if (!endLine()) {
        *passed = tally.passed();
        return std::nullopt;
    }
    return text;
}

} // namespace

namespace RichText {

bool read(QTextDocument *document, const QByteArray &bytes, double *height, const Gate &gate, Limit *passed)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    bool whole = true;
    Limit limit = Limit::None;
    if (!bytes.startsWith("{\\rtf")) {
        const auto text = plainText(bytes, &limit);
        whole = text.has_value();
        document->setPlainText(whole ? *text : QString());
    } else {
        document->clear();
        QTextCursor edit(document);
        edit.beginEditBlock();
        Reader reader(document, bytes);
        whole = reader.run();
        limit = reader.passed();
        edit.endEditBlock();
        if (!whole)
            document->clear();
    }
    // Measured as the editor will show it.
    TextHeight::Measurement measured;
    if (whole) {
        if (gate.prepare)
            gate.prepare(document);
        measured = TextHeight::measureEach(document, gate.pageWidth, gate.wall, QDeadlineTimer(gate.milliseconds),
                                           gate.measured);
        whole = measured.result == TextHeight::Result::Within;
        limit = measured.result == TextHeight::Result::Above ? Limit::Height : Limit::Time;
        if (!whole)
            document->clear();
    }
    if (height)
        *height = whole ? measured.height : 0;
    if (passed)
        *passed = whole ? Limit::None : limit;
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    return whole;
}

} // namespace RichText
