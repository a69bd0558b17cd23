#include "textheight.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace TextHeight {

namespace {

// QTextDocumentLayout keeps its positions in whole 1/64 of a pixel,
// rounded toward zero.
double fixed(double pixels)
{
    return std::trunc(pixels * 64) / 64;
}

// A layout that lays out nothing. Qt lays out the blocks of a document
// without a layout of its own with other fonts than an editor does: what a
// character format leaves open, and the line of an empty block or of a
// forced line break alone, then come from the layout's own font instead of
// the document's and the block's. While a document is measured, this one
// stands in for the editor's.
class StandIn : public QAbstractTextDocumentLayout
{
public:
    explicit StandIn(QTextDocument *document) : QAbstractTextDocumentLayout(document) {}
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

// The text option a block is laid out with: the document's, in the
// block's direction, alignment and tab stops.
QTextOption blockOption(const QTextOption &documentOption, const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    const Qt::LayoutDirection direction = block.textDirection();
    QTextOption option = documentOption;
    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    option.setAlignment(QStyle::visualAlignment(
        direction, format.hasProperty(QTextFormat::BlockAlignment) ? format.alignment() : documentOption.alignment()));
    if (format.nonBreakableLines())
        option.setWrapMode(QTextOption::ManualWrap);
    return option;
}

// Qt draws a character its font lacks in the first of the fallback fonts
// (fontconfig's list for the font and the script) that has it
// (QFontEngineMulti::stringToCMap). A fallback font not loaded yet is tried
// only where fontconfig lists the character for the family
// (QFontEngineMultiFontConfig::shouldLoadFontEngineForCharacter); one
// loaded already, for any character of any text in that font and script,
// is asked by its own character map, which may hold more. So a paragraph
// laid out before the fallback fonts of the paragraphs after it were
// loaded may take other glyphs, and another height, than when laid out
// after them, as the editor lays it out: with Liberation Sans and DejaVu
// Sans installed, the private use character U+F000 is Liberation Sans's
// missing glyph until a Roman numeral loads DejaVu Sans, and DejaVu Sans's
// own glyph after.
//
// Shaping each paragraph that needs a fallback font once loads every
// fallback font the document needs: laid out again, nothing more is loaded
// (a font that would be loaded now was a candidate then, and what was
// chosen instead is chosen again), so the glyphs measured are those the
// editor lays out. The fonts stay loaded while the document's formats hold
// their fonts; only other text laid out in the same fonts between the
// measuring and the editor's layout could load more, and an editor shows a
// document as soon as it is read. A paragraph whose characters are all
// Latin or of no script of their own (laid out with the font's engine for
// common script), each in the first font Qt takes for its font, needs
// none: its glyphs are the same whatever is loaded, and it is not shaped
// twice.
class FallbackFonts
{
public:
    // False when the deadline passed first.
    bool load(const QTextDocument *document, QDeadlineTimer deadline)
    {
        const QTextOption documentOption = document->defaultTextOption();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            if (!block.isVisible() || !needsFallback(block))
                continue;
            QTextLayout *layout = block.layout();
            QTextOption option = blockOption(documentOption, block);
            option.setWrapMode(QTextOption::ManualWrap);
            layout->setTextOption(option);
            layout->beginLayout();
            for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
                line.setLineWidth(std::numeric_limits<int>::max());
            // The glyphs are let go here: the measuring shapes anew.
            layout->endLayout();
            if (deadline.hasExpired())
                return false;
        }
        return true;
    }

private:
    struct Font
    {
        QRawFont first;
        // Whether the first font has a character: Latin-1 here, the rest
        // as met.
        std::array<qint8, 256> latin1{};
        QHash<char32_t, bool> other;
        bool has(char32_t c)
        {
            if (c < latin1.size()) {
                if (!latin1[c])
                    latin1[c] = first.supportsCharacter(c) ? 1 : -1;
                return latin1[c] > 0;
            }
            const auto known = other.constFind(c);
            return known != other.cend() ? *known : *other.insert(c, first.supportsCharacter(c));
        }
    };

    bool needsFallback(const QTextBlock &block)
    {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QFont font = fragment.charFormat().font();
            auto found = fonts.find(font);
            if (found == fonts.end())
                found = fonts.insert(font, Font{QRawFont::fromFont(font), {}, {}});
            for (const char32_t c : QStringView(fragment.text()).toUcs4()) {
                // Line ends and breaks are never looked up in a font.
                if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r')
                    continue;
                if (QChar::script(c) > QChar::Script_Latin || !found->has(c))
                    return true;
            }
        }
        return false;
    }

    QHash<QFont, Font> fonts;
};

Measurement measureBlocks(const QTextDocument *document, double pageWidth, double wall, QDeadlineTimer deadline,
                          const BlockReport &each = {})
{
    if (!FallbackFonts().load(document, deadline))
        return {Result::OutOfTime, 0};
    // The root frame: its margins (the document margin), border and padding
    // around the blocks.
    const QTextFrameFormat frame = document->rootFrame()->frameFormat();
    const double edge = fixed(frame.border()) + fixed(frame.padding());
    const double xLeft = fixed(frame.leftMargin()) + edge;
    const double xRight =
        xLeft + fixed(pageWidth) - 2 * edge - fixed(frame.leftMargin()) - fixed(frame.rightMargin());
    const double below = edge + fixed(frame.bottomMargin());
    const QTextOption documentOption = document->defaultTextOption();
    const bool markSeparators = documentOption.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators;

    Measurement m;
    double y = fixed(frame.topMargin()) + edge;
    QTextBlockFormat previous;
    bool first = true;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const bool follows = !first;
        first = false;
        if (!block.isVisible()) {
            previous = format;
            continue;
        }
        if (follows) {
            const double margin = std::max(format.topMargin(), previous.bottomMargin());
            if (margin > 0)
                y += fixed(margin);
        }
        previous = format;
        const double top = y;
        double tallest = 0;

        const Qt::LayoutDirection direction = block.textDirection();
        const double separatorRoom = markSeparators
            ? fixed(QFontMetricsF(block.charFormat().font()).horizontalAdvance(QChar(0x21B5)))
            : 0;
        double indent = format.indent();
        if (const QTextObject *object = document->objectForFormat(format))
            indent += object->format().toListFormat().indent();
        indent = indent == 0 ? 0 : fixed(indent * document->indentWidth());
        const bool rtl = direction == Qt::RightToLeft;
        const double l = xLeft + fixed(format.leftMargin()) + (rtl ? separatorRoom : indent);
        const double r = xRight - fixed(format.rightMargin()) - (rtl ? indent : separatorRoom);

        QTextOption option = blockOption(documentOption, block);
        const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

        QTextLayout *layout = block.layout();
        layout->setTextOption(option);
        layout->beginLayout();
        double bottom = 0;
        bool firstLine = true;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            // A negative margin reaches no further than the frame; a
            // negative first-line indent does.
            double left = std::max(xLeft, l);
            double right = std::min(xRight, r);
            if (firstLine) {
                const double textIndent = fixed(format.textIndent());
                if (rtl)
                    right -= textIndent;
                else
                    left += textIndent;
                firstLine = false;
            }
            const double width = right - left;
            line.setLineWidth(width);
            // What does not fit even alone on its line: broken anywhere, the
            // rest of the block then at word boundaries only.
            if (fixed(line.naturalTextWidth()) > width) {
                line.setLineWidth(width);
                if (fixed(line.naturalTextWidth()) > width) {
                    if (wordOrAnywhere) {
                        option.setWrapMode(QTextOption::WrapAnywhere);
                        layout->setTextOption(option);
                    }
                    line.setLineWidth(std::max(line.naturalTextWidth(), width));
                    if (wordOrAnywhere) {
                        option.setWrapMode(QTextOption::WordWrap);
                        layout->setTextOption(option);
                    }
                }
            }
            // The next line starts a whole number of pixels below; the line
            // itself, its leading included, may reach further.
            const double raw = std::ceil(line.ascent() + line.descent() + line.leading());
            bottom = y + fixed(format.lineHeight(line.height(), 1));
            tallest = std::max({tallest, bottom - y, fixed(format.lineHeight(raw, 1))});
            y += fixed(format.lineHeight(raw, 1));
            m.height = std::max(y, bottom) + below;
            if (m.height > wall || deadline.hasExpired()) {
                layout->endLayout();
                m.result = m.height > wall ? Result::Above : Result::OutOfTime;
                return m;
            }
        }
        layout->endLayout();
        y = std::max(y, bottom);
        if (each)
            each(block, y - top, tallest);
    }
    m.height = y + below;
    m.result = m.height > wall ? Result::Above : Result::Within;
    return m;
}

} // namespace

Measurement measure(QTextDocument *document, double pageWidth, double wall, QDeadlineTimer deadline)
{
    return measureEach(document, pageWidth, wall, deadline, {});
}

Measurement measureEach(QTextDocument *document, double pageWidth, double wall, QDeadlineTimer deadline,
                        const BlockReport &each)
{
    if (document->findChild<QAbstractTextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly)) {
        const Measurement m = measureBlocks(document, pageWidth, wall, deadline, each);
        // Its own layout lays it out anew.
        document->markContentsDirty(0, document->characterCount());
        return m;
    }
    document->setDocumentLayout(new StandIn(document));
    const Measurement m = measureBlocks(document, pageWidth, wall, deadline, each);
    // Gone with it are the blocks' layouts: the editor's layout makes its own.
    document->setDocumentLayout(nullptr);
    return m;
}

} // namespace TextHeight
