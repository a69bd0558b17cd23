#pragma once

#include <QByteArray>
#include <QString>
#include <QTextFormat>

class QTextDocument;

// Rich-text files: RTF read into a QTextDocument and written from one. A
// file that is not RTF loads as plain text.
//
// What is kept: font name (as the file gives it, whatever Linux draws it
// with), size in points, text and background colour, bold, italic,
// underline, strike-out, alignment, left, right and first-line indents, tab
// stops, bulleted paragraphs (a QTextList of disc style), tabs and line
// breaks (U+2028). Text without a font or size of its own in the document
// is written in the document's default font, as a rich edit writes the
// font it shows; every size is written as the editor shows it, the
// relative sizes of pasted HTML included.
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
// program with it. The reader reckons the height Qt lays the document out
// to in the narrowest editor, and never less: each character as wide as Qt
// makes it alone in its font (a tab as wide as the paragraph's last tab
// stop, or a default one), each line as tall as the tallest character of
// its paragraph, lines broken where Qt breaks them and each forced line
// break (U+2028) a line of its own; the paragraph's margins and first-line
// indent taken from the line, as the file gives them or as the document
// viewer and the alarm window make them. The editors a user can make
// narrower (the alarm window's, the viewer's) are kept at least 160 pixels
// wide: a line of 160 pixels less the frame, the scroll bar and the
// document's margins, with room for a style's wider scroll bar.
inline constexpr double EstimateLineWidth = 128;
inline constexpr double HeightLimit = 8'000'000;
// The document viewer starts each paragraph's first line this many pixels
// in, and its later lines where the first-line indent puts them.
inline constexpr double ViewerIndent = 8;
// Characters measured for the reckoning, in a document's fonts: each costs
// a few microseconds the first time a font shows it. And the fonts (name,
// size and style): Qt takes a quarter of a millisecond over each.
inline constexpr qint64 MeasureLimit = 100'000;
inline constexpr int FontLimit = 1'000;

// The limit a document passes, the first one the reader meets; FileSize is
// FileLimit below, which read() leaves to load() and save().
enum class Limit : quint8 {
    None,
    Paragraphs,
    Characters,
    FormatRuns,
    ParagraphCharacters,
    Word,
    Height,
    Measure,
    Fonts,
    FileSize,
};

// Replaces the document's content with the bytes read as RTF, or as plain
// text when they do not begin with "{\rtf" (Windows-1252 unless a
// byte-order mark says otherwise); text without a font of its own is
// measured in the document's default font. Damaged RTF keeps the text that
// could be read. False, with the document left empty, when the document
// would pass a limit above, and the limit in `passed`, if given; else the
// reckoned height in `height`, if given. The undo history is cleared and the
// document is left unmodified.
bool read(QTextDocument *document, const QByteArray &bytes, double *height = nullptr, Limit *passed = nullptr);
// The document as RTF: 7-bit ASCII, Windows-1252 characters as \'hh and
// any other as \uN? (two of them for a character beyond U+FFFF).
QByteArray write(const QTextDocument *document);

// The same on files; false (with a Danish message naming the file) when the
// file cannot be read or written, or holds more than a document may. Only a
// regular file of at most FileLimit bytes is read (links are followed);
// writing is whole or not at all. A document is saved only when load()
// would read it back: the bytes written are first read as load() reads
// them, and where they pass a limit nothing is written and the message
// says which limit.
inline constexpr qint64 FileLimit = 32 * 1024 * 1024;
bool load(QTextDocument *document, const QString &path, QString *error = nullptr);
bool save(const QTextDocument *document, const QString &path, QString *error = nullptr);

// The limit the document, as written, passes when read back (None when it
// is read whole); the bytes written in `bytes`, if given.
Limit limitPassed(const QTextDocument *document, QByteArray *bytes = nullptr);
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
