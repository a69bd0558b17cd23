#include "textheight.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObject>

#include <algorithm>
#include <cmath>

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

Measurement measureBlocks(const QTextDocument *document, double pageWidth, double wall, QDeadlineTimer deadline,
                          const BlockReport &each = {})
{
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

        QTextOption option = documentOption;
        option.setTextDirection(direction);
        option.setTabs(format.tabPositions());
        option.setAlignment(QStyle::visualAlignment(
            direction, format.hasProperty(QTextFormat::BlockAlignment) ? format.alignment() : documentOption.alignment()));
        if (format.nonBreakableLines())
            option.setWrapMode(QTextOption::ManualWrap);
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
