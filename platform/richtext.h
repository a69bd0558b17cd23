#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

#include <functional>
#include <vector>

class QTextBlock;
class QTextDocument;

// Rich-text files: RTF read into a QTextDocument and written from one. A
// file that is not RTF loads as plain text.
//
// What is kept: font name (as the file gives it, whatever Linux draws it
// with), size in points, text and background colour, bold, italic,
// underline, strike-out, alignment, left, right and first-line indents, tab
// stops, bulleted paragraphs (QTextLists of disc style, a run of them read
// as lists of at most eight), tabs and line breaks (U+2028). Text without a
// font or size of its own in the document is written in the document's
// default font, as a rich edit writes the font it shows; every size is
// written as the editor shows it, the relative sizes of pasted HTML
// included.
//
// Read, text without a size of its own takes that of its style in the style
// sheet, else RTF's 12 points; hidden text is left out, and a section or
// page break right after a paragraph mark adds no paragraph.
namespace RichText {

// What one document may hold, so that reading and showing it take seconds
// and a few hundred MB at most; a document a person writes stays far below.
// The reader stops at the first limit passed.
inline constexpr int ParagraphLimit = 100'000;
inline constexpr int CharacterLimit = 4'000'000;
// Changes of format: each costs Qt more than a character does.
inline constexpr int FormatRunLimit = 200'000;
// Qt lays out a paragraph in one go, the program waiting meanwhile.
inline constexpr int ParagraphCharacterLimit = 20'000;
// The longest word: characters between two places where a line may break.
// Qt lays out a longer one in time that grows with its square. Links
// pasted from a browser reach a few thousand characters.
inline constexpr int WordLimit = 10'000;
// Qt 6.4 stops laying out a document taller than 8,388,607 pixels, and the
// program with it. So a document is read only when Qt lays it out no taller
// than HeightLimit in the narrowest editor, as measured with Qt's own layout
// (textheight.h), and only when that measurement ends within TimeLimit
// milliseconds: no text the reader accepts holds the program longer. The
// editors a user can make narrower (the alarm window's, the viewer's) are
// kept at least 160 pixels wide: a page of 160 pixels less the frame and the
// scroll bar, with room for a style's wider scroll bar. The measurement
// is the editor's height, fallback fonts included (textheight.cpp): what
// lies between HeightLimit and Qt's limit is a margin, not slack the
// measuring needs.
inline constexpr double HeightLimit = 8'000'000;
inline constexpr double PageWidth = 136;
inline constexpr int TimeLimit = 3'000;
// Fonts (name, size and style) in one document: Qt takes a quarter of a
// millisecond over each.
inline constexpr int FontLimit = 1'000;

// How a document read is measured: on which page, against which wall and
// within which time, and what the editor that shows it changes first (its
// own indents), so that what is measured is what that editor lays out.
struct Gate
{
    double pageWidth = PageWidth;
    double wall = HeightLimit;
    int milliseconds = TimeLimit;
    std::function<void(QTextDocument *)> prepare;
    // Told each paragraph's height as the reader measures it (its lines,
    // and its tallest line), when given.
    std::function<void(const QTextBlock &block, double lines, double tallest)> measured = {};
};

// The limit a document passes, the first one the reader meets: Height when
// the measurement passes the gate's wall, Time when it runs past the gate's
// time. FileSize is FileLimit below, which read() leaves to load() and
// save().
enum class Limit : quint8 {
    None,
    Paragraphs,
    Characters,
    FormatRuns,
    ParagraphCharacters,
    Word,
    Height,
    Time,
    Fonts,
    FileSize,
};

// Replaces the document's content with the bytes read as RTF, or as plain
// text when they do not begin with "{\rtf" (Windows-1252 unless a
// byte-order mark says otherwise); text without a font of its own is laid
// out in the document's default font, with the document's text option.
// Damaged RTF keeps the text that could be read. The gate's preparation
// then changes the document, and it is measured. False, with the document
// left empty, when the document would pass a limit above, and the limit in
// `passed`, if given; else its measured height in `height`, if given. The
// undo history is cleared and the document is left unmodified.
bool read(QTextDocument *document, const QByteArray &bytes, double *height = nullptr, const Gate &gate = {},
          Limit *passed = nullptr);
// The document as RTF: 7-bit ASCII, Windows-1252 characters as \'hh and
// any other as \uN? (two of them for a character beyond U+FFFF).
QByteArray write(const QTextDocument *document);

// The same on files; false (with a Danish message naming the file) when the
// file cannot be read or written, or holds more than a document may. Only a
// regular file of at most FileLimit bytes is read (links are followed);
// writing is whole or not at all. A document is saved only when load()
// would read it back through every gate in `gates`, one for each editor
// and viewer that will show it: the bytes written are first read as load()
// reads them, once through each gate, and where they pass a limit nothing
// is written and the message says which limit. Each gate's time is halved
// for it, so that what is saved still opens on a machine busier than it
// was at the save.
inline constexpr qint64 FileLimit = 32 * 1024 * 1024;
bool load(QTextDocument *document, const QString &path, QString *error = nullptr, const Gate &gate = {},
          Limit *passed = nullptr);
bool save(const QTextDocument *document, const QString &path, QString *error = nullptr,
          const std::vector<Gate> &gates = {Gate{}});

// The first limit the document, as written, passes when read back through
// each gate in turn (None when every gate reads it whole); the bytes written
// in `bytes`, if given.
Limit limitPassed(const QTextDocument *document, QByteArray *bytes = nullptr, const std::vector<Gate> &gates = {Gate{}});
// The longest stretch of a paragraph's text between two places where Qt
// may break a line, blanks at its end left out: what WordLimit counts.
qsizetype longestWord(const QString &text);

// The rule a limit sets, in Danish, to follow a colon: "et afsnit må højst
// have 20.000 tegn".
QString limitText(Limit limit);

// Indents and tab stops of a QTextDocument are in pixels at 96 per inch;
// RTF counts twips, 1440 per inch.
inline constexpr double TwipsPerPixel = 15.0;

// A bulleted paragraph shows its text at its left indent and the bullet in
// front of it; the first-line indent the file gave (in twips, negative for
// the usual hanging bullet) is kept in this block property so that it is
// written back as it was read.
inline constexpr int BulletFirstIndentProperty = QTextFormat::UserProperty + 0x5254;

} // namespace RichText
