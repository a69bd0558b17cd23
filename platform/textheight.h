#pragma once

// How tall Qt lays a document out in an editor, measured with Qt's own line
// layout rather than reckoned.

#include <QDeadlineTimer>

#include <functional>

class QTextBlock;
class QTextDocument;

namespace TextHeight {

enum class Result : quint8 {
    Within, // laid out to its end, no taller than the wall
    Above, // passed the wall
    OutOfTime, // the deadline passed first
};

struct Measurement
{
    Result result = Result::Within;
    // The document's height as far as it was laid out, its margins
    // included: the whole height when Within.
    double height = 0;
};

// Lays the document out block by block, each with its own QTextLayout, as
// QTextDocumentLayout does in an editor whose page (the viewport) is
// `pageWidth` pixels wide: the root frame's margins, each block's margins,
// indent and list indent, its first-line indent, the document's text option
// (wrap mode, tab stop distance) with the block's tab stops, and each line's
// height rounded as Qt rounds it. The character formats, fonts (and the
// fonts Qt falls back on), shaping and line breaking are Qt's own, as the
// block's layout is Qt's; the blocks that need a fallback font are laid out
// once first, so that each block is measured with every fallback font the
// document needs loaded, as the editor lays it out (textheight.cpp says
// why). The heights are summed line by line; the
// measurement stops as soon as the sum passes `wall` or the deadline
// passes. A document of child frames (tables) or of pages is not what the
// editors show and is not measured as such.
//
// Meant for a document that no editor shows yet: one that is shown is laid
// out anew afterwards, whatever its length.
Measurement measure(QTextDocument *document, double pageWidth, double wall, QDeadlineTimer deadline);

// The same, told block by block: each visible block laid out to its end,
// with the height of its lines (its margins left out) and of its tallest
// line.
using BlockReport = std::function<void(const QTextBlock &block, double lines, double tallest)>;
Measurement measureEach(QTextDocument *document, double pageWidth, double wall, QDeadlineTimer deadline,
                        const BlockReport &each);

} // namespace TextHeight
