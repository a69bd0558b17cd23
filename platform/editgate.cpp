#include "editgate.h"
#include "textheight.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QSizeF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A font as the reader counts it: its name (empty for the document's
// default font), its size in half points, bold and italic as one number.
using FontKey = std::pair<QString, int>;

FontKey fontKey(const QTextCharFormat &format)
{
    const QStringList families = format.hasProperty(QTextFormat::FontFamilies)
        ? format.fontFamilies().toStringList()
        : QStringList();
    const int halfPoints = qRound(format.fontPointSize() * 2);
    return {families.value(0), halfPoints * 4 + (format.fontWeight() >= QFont::Bold ? 2 : 0)
                                   + (format.fontItalic() ? 1 : 0)};
}

// A paragraph's changes of format: its fragments.
int runsOf(const QTextBlock &block)
{
    int runs = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        ++runs;
    return runs;
}

// At most as many bytes as the paragraph takes written as RTF: a letter,
// digit or blank one, other ASCII a control word, Latin-1's letters an
// escape of four ("\'e6"), anything else one of at most nine
// ("\u-22733?"); each change of format and the paragraph's own marks
// (indents, tab stops, bullet) a few hundred.
qint64 rtfBytes(const QTextBlock &block)
{
    qint64 bytes = 0;
    for (const QChar c : block.text()) {
        const char16_t u = c.unicode();
        bytes += u < 0x80 ? (c.isLetterOrNumber() || u == u' ' ? 1 : 6) : u >= 0xA0 && u <= 0xFF ? 4 : 10;
    }
    return bytes + 200 * (runsOf(block) + 1) + 16 * block.blockFormat().tabPositions().size();
}

// The font and colour tables and the document's header, at most.
constexpr qint64 FileOverhead = 256 * 1024;

// What a change that undoes too much for a large document's layout costs
// Qt: it lays the whole of it out again at once. Beyond this many
// characters, the layout is put off until the change is undone, and Qt
// then lays the document out bit by bit, as it does one that is opened.
constexpr int LargeChange = 100'000;

// The numbers of the first and the last paragraph that the `length`
// characters from `from` reach.
std::pair<int, int> blockSpan(const QTextDocument *document, int from, int length)
{
    const QTextBlock first = document->findBlock(from);
    QTextBlock last = document->findBlock(from + length);
    if (!last.isValid())
        last = document->lastBlock();
    const int a = first.isValid() ? first.blockNumber() : 0;
    return {a, std::max(a, last.blockNumber())};
}

} // namespace

// The figures of the document: the sums of its paragraphs'.
struct EditGate::Totals
{
    std::vector<double> heights;
    qint64 runs = 0;
    qint64 bytes = 0;
    QHash<FontKey, int> fonts;
    int paragraphs = 0;
    // The tallest line measured so far; it only grows.
    double tallest = 0;
};

// The figures of one paragraph, through each gate.
struct EditGate::Figures
{
    std::vector<double> heights;
    int runs = 0;
    qint64 bytes = 0; // at most, written as RTF
    QList<FontKey> fonts;
    double tallest = 0;
    // In a table: the lines its characters may take, and the cell's edges.
    int cell = 0;
    double cellEdges = 0;
};

// A paragraph's figures, kept with it: they join the document's sums when
// given to the paragraph and leave them when Qt removes the paragraph or
// they are replaced.
class EditGate::Data : public QTextBlockUserData
{
public:
    Data(Figures figures, std::shared_ptr<Totals> totals) : m_figures(std::move(figures)), m_totals(std::move(totals))
    {
        add(1);
        m_totals->tallest = std::max(m_totals->tallest, m_figures.tallest);
    }
    ~Data() override { add(-1); }

    const Figures &figures() const { return m_figures; }
    bool of(const std::shared_ptr<Totals> &totals) const { return m_totals == totals; }

private:
    void add(int sign)
    {
        for (size_t g = 0; g < m_figures.heights.size() && g < m_totals->heights.size(); ++g)
            m_totals->heights[g] += sign * m_figures.heights[g];
        m_totals->runs += sign * m_figures.runs;
        m_totals->bytes += sign * m_figures.bytes;
        m_totals->paragraphs += sign;
        for (const FontKey &font : std::as_const(m_figures.fonts)) {
            int &n = m_totals->fonts[font];
            n += sign;
            if (n <= 0)
                m_totals->fonts.remove(font);
        }
    }

    Figures m_figures;
    std::shared_ptr<Totals> m_totals;
};

// A paragraph's lines through gate g, with both its margins; in a table,
// at a character a line if that is more.
void EditGate::add(Figures &f, size_t g, const QTextBlockFormat &format, double lines, double tallest)
{
    if (f.cell > 0)
        lines = std::max(lines, f.cell * tallest) + f.cellEdges;
    f.heights[g] += lines + std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin());
    f.tallest = std::max(f.tallest, tallest);
}

EditGate::EditGate(QObject *parent) : QObject(parent) {}

EditGate::~EditGate() = default;

void EditGate::setGates(std::vector<RichText::Gate> gates)
{
    m_gates = std::move(gates);
    watch(m_document);
}

void EditGate::watch(QTextDocument *document, bool opened)
{
    disconnect(m_change);
    disconnect(m_added);
    disconnect(m_layout);
    m_document = document;
    m_totals.reset();
    if (!document)
        return;
    measureAll(opened);
    // Directly: the change is seen before Qt lays it out.
    m_change = connect(document, &QTextDocument::contentsChange, this, &EditGate::contentsChange,
                       Qt::DirectConnection);
    // Sent when a change begins an undo step of its own, before its
    // contentsChange; a change merged into the step before sends none.
    m_added = connect(
        document, &QTextDocument::undoCommandAdded, this, [this] { m_stepAdded = true; }, Qt::DirectConnection);
    // A new layout (the editor's, when it is given the document) reports
    // the whole document as changed, which it is not.
    m_layout = connect(
        document, &QTextDocument::documentLayoutChanged, this, [this] { m_newLayout = true; },
        Qt::DirectConnection);
    m_stepAdded = false;
    m_newLayout = false;
    m_undoSteps = document->availableUndoSteps();
    m_firstCharFormat = document->begin().charFormat();
    m_read = {};
    m_written.reset();
}

std::function<void(const QTextBlock &, double, double)> EditGate::recorder(double pageWidth)
{
    m_read = {.document = nullptr, .pageWidth = pageWidth, .lines = {}};
    return [this](const QTextBlock &block, double lines, double tallest) {
        m_read.document = block.document();
        if (size_t(block.blockNumber()) >= m_read.lines.size())
            m_read.lines.resize(block.blockNumber() + 1);
        m_read.lines[block.blockNumber()] = {lines, tallest};
    };
}

double EditGate::margins() const
{
    return 2 * m_document->documentMargin();
}

int EditGate::shortestTime() const
{
    int shortest = std::numeric_limits<int>::max();
    for (const RichText::Gate &gate : m_gates)
        shortest = std::min(shortest, gate.milliseconds);
    return shortest;
}

void EditGate::measureAll(bool opened)
{
    m_totals = std::make_shared<Totals>();
    m_totals->heights.assign(m_gates.size(), 0);
    std::vector<Figures> figures;
    count(0, m_document->blockCount() - 1, figures);
    const std::vector<double> walls(m_gates.size(), std::numeric_limits<double>::infinity());
    // Every document the reader lets in is measured here, each gate
    // taking at most its time (the reader's gate took less); one that
    // cannot be has no figures, and the next change measures it whole.
    const QDeadlineTimer deadline(qint64(shortestTime()) * qint64(m_gates.size() + 1));
    if (measure(0, m_document->blockCount() - 1, walls, deadline, figures, opened))
        keep(0, figures);
}

void EditGate::count(int first, int last, std::vector<Figures> &figures) const
{
    figures.assign(last - first + 1, Figures{});
    const bool tables = !m_document->rootFrame()->childFrames().isEmpty();
    int i = 0;
    for (QTextBlock block = m_document->findBlockByNumber(first); block.isValid() && i <= last - first;
         block = block.next(), ++i) {
        Figures &f = figures[i];
        f.heights.assign(m_gates.size(), 0);
        f.runs = runsOf(block);
        f.fonts << fontKey(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it)
            f.fonts << fontKey(it.fragment().charFormat());
        std::sort(f.fonts.begin(), f.fonts.end());
        f.fonts.erase(std::unique(f.fonts.begin(), f.fonts.end()), f.fonts.end());
        f.bytes = rtfBytes(block);
        // A table's cell is narrower than the page, by as much as its
        // columns take: each of its characters may come on a line of its
        // own, in the cell's padding, border and spacing.
        if (const QTextTable *table = tables ? QTextCursor(block).currentTable() : nullptr) {
            const QTextTableFormat format = table->format();
            f.cell = std::max(1, block.length() - 1);
            f.cellEdges = 2 * (format.cellPadding() + format.border() + format.cellSpacing());
        }
    }

}

bool EditGate::measure(int first, int last, const std::vector<double> &walls, QDeadlineTimer deadline,
                       std::vector<Figures> &figures, bool opened) const
{
    const QTextBlock firstBlock = m_document->findBlockByNumber(first);
    const QTextBlock lastBlock = m_document->findBlockByNumber(last);
    // A document just opened whole, which no editor lays out yet and
    // which has no undo history, is measured as it is, prepared for a
    // gate in an undo step that is then undone.
    const bool fresh = opened && first == 0 && last == m_document->blockCount() - 1
                       && !m_document->findChild<QAbstractTextDocumentLayout *>(QString(), Qt::FindDirectChildrenOnly);
    const bool historyless = m_document->isUndoRedoEnabled() && m_document->availableUndoSteps() == 0
                             && m_document->availableRedoSteps() == 0;
    const auto inPlace = [fresh, historyless](const RichText::Gate &gate) {
        return fresh && (!gate.prepare || historyless);
    };
    // The paragraphs copied by Qt into a document of their own, which no
    // editor shows: the first one's format given by hand (its list made
    // anew, as the copy would take the other document's), the rest as the
    // copy brings them.
    QTextCursor range(m_document);
    range.setPosition(firstBlock.position());
    range.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
    const bool copies =
        std::any_of(m_gates.cbegin(), m_gates.cend(), [&](const RichText::Gate &gate) { return !inPlace(gate); });
    const QTextDocumentFragment copied = copies ? QTextDocumentFragment(range) : QTextDocumentFragment();
    QTextBlockFormat firstFormat = firstBlock.blockFormat();
    firstFormat.clearProperty(QTextFormat::ObjectIndex);
    QTextCharFormat firstCharFormat = firstBlock.charFormat();
    firstCharFormat.clearProperty(QTextFormat::ObjectIndex);

    for (size_t g = 0; g < m_gates.size(); ++g) {
        const RichText::Gate &gate = m_gates[g];
        if (fresh && !gate.prepare && m_read.document == m_document && m_read.pageWidth == gate.pageWidth) {
            // As the reader measured it.
            size_t n = 0;
            for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next(), ++n)
                if (n < m_read.lines.size())
                    add(figures[n], g, block.blockFormat(), m_read.lines[n].first, m_read.lines[n].second);
            continue;
        }
        if (inPlace(gate)) {
            // Prepared as one undo step, measured, and undone.
            if (gate.prepare) {
                QTextCursor step(m_document);
                step.beginEditBlock();
                gate.prepare(m_document);
                step.endEditBlock();
            }
            const auto each = [&figures, g](const QTextBlock &block, double lines, double tallest) {
                add(figures[block.blockNumber()], g, block.blockFormat(), lines, tallest);
            };
            const TextHeight::Result result =
                TextHeight::measureEach(m_document, gate.pageWidth, walls[g] + margins(), deadline, each).result;
            if (gate.prepare) {
                m_document->undo();
                m_document->clearUndoRedoStacks();
            }
            if (result != TextHeight::Result::Within)
                return false;
            continue;
        }
        QTextDocument copy;
        copy.setUndoRedoEnabled(false);
        copy.setDefaultFont(m_document->defaultFont());
        copy.setDefaultTextOption(m_document->defaultTextOption());
        copy.setIndentWidth(m_document->indentWidth());
        copy.setDocumentMargin(m_document->documentMargin());
        QTextCursor to(&copy);
        to.setBlockCharFormat(firstCharFormat);
        if (range.hasSelection())
            to.insertFragment(copied);
        // Qt's copy may begin with an empty paragraph of its own (before a
        // list); the paragraphs copied follow it, each as long as its
        // original, the first without its format, which is given it here.
        // Where they do not, each is measured alone.
        const int extra = copy.blockCount() - (last - first + 1);
        if (extra >= 0) {
            QTextCursor there(copy.findBlockByNumber(extra));
            there.setBlockFormat(firstFormat);
            there.setBlockCharFormat(firstCharFormat);
            if (const QTextList *list = firstBlock.textList())
                there.createList(list->format());
        }
        bool same = extra >= 0;
        QTextBlock original = firstBlock;
        for (QTextBlock block = copy.findBlockByNumber(extra); same && block.isValid();
             block = block.next(), original = original.next())
            same = original.isValid() && block.length() == original.length();
        // Another window shows the document as saved and opened there, and
        // prepared as that window prepares it.
        QTextDocument shown;
        const bool usable = same || first == last;
        if (usable && gate.prepare && opened) {
            gate.prepare(&copy);
        } else if (usable && gate.prepare) {
            shown.setUndoRedoEnabled(false);
            shown.setDefaultFont(m_document->defaultFont());
            shown.setDefaultTextOption(m_document->defaultTextOption());
            const RichText::Gate read{.pageWidth = gate.pageWidth,
                                      .wall = std::numeric_limits<double>::infinity(),
                                      .milliseconds = int(std::max<qint64>(1, deadline.remainingTime())),
                                      .prepare = gate.prepare,
                                      .measured = {}};
            if (!RichText::read(&shown, RichText::write(&copy), nullptr, read))
                return false;
            same = shown.blockCount() == copy.blockCount();
        }
        // A paragraph alone takes whatever its copy holds.
        if (!same && first != last) {
            for (int one = first; one <= last; ++one) {
                std::vector<Figures> alone;
                count(one, one, alone);
                if (!measure(one, one, walls, deadline, alone, opened))
                    return false;
                figures[one - first] = alone.front();
            }
            return true;
        }
        QTextDocument *measured = gate.prepare && !opened ? &shown : &copy;
        const auto each = [&figures, g, extra](const QTextBlock &block, double lines, double tallest) {
            if (block.blockNumber() >= extra)
                add(figures[std::min<size_t>(block.blockNumber() - extra, figures.size() - 1)], g, block.blockFormat(),
                    lines, tallest);
        };
        const TextHeight::Measurement m =
            TextHeight::measureEach(measured, gate.pageWidth, walls[g] + margins(), deadline, each);
        if (m.result != TextHeight::Result::Within)
            return false;
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

void EditGate::keep(int first, const std::vector<Figures> &figures)
{
    QTextBlock block = m_document->findBlockByNumber(first);
    for (const Figures &f : figures) {
        if (!block.isValid())
            break;
        block.setUserData(new Data(f, m_totals));
        block = block.next();
    }
}

RichText::Limit EditGate::check(int first, int last, int removed, int added)
{
    using enum RichText::Limit;
    const bool grows = added > removed;
    if (m_document->blockCount() > RichText::ParagraphLimit && grows)
        return Paragraphs;
    if (m_document->characterCount() - 1 > RichText::CharacterLimit && grows)
        return Characters;

    // What the paragraphs of the change held before it, as far as they
    // are still there.
    std::vector<double> before(m_gates.size(), 0);
    qint64 runsBefore = 0;
    qint64 bytesBefore = 0;
    int counted = 0;
    QHash<FontKey, int> fonts = m_totals->fonts;
    int i = first;
    for (QTextBlock block = m_document->findBlockByNumber(first); block.isValid() && i <= last;
         block = block.next(), ++i) {
        if (block.length() - 1 > RichText::ParagraphCharacterLimit)
            return ParagraphCharacters;
        if (block.length() - 1 > RichText::WordLimit && RichText::longestWord(block.text()) > RichText::WordLimit)
            return Word;
        const auto *data = dynamic_cast<const Data *>(block.userData());
        if (!data || !data->of(m_totals))
            continue;
        ++counted;
        const Figures &f = data->figures();
        for (size_t g = 0; g < m_gates.size(); ++g)
            before[g] += f.heights[g];
        runsBefore += f.runs;
        bytesBefore += f.bytes;
        for (const FontKey &font : f.fonts)
            if (--fonts[font] <= 0)
                fonts.remove(font);
    }
    // Paragraphs outside the change without figures: the document is
    // measured whole.
    if (m_totals->paragraphs - counted != m_document->blockCount() - (last - first + 1)) {
        m_totals = std::make_shared<Totals>();
        m_totals->heights.assign(m_gates.size(), 0);
        return check(0, m_document->blockCount() - 1, removed, added);
    }

    // Each gate's wall, less what the rest of the document takes; where
    // the document stands past it already, the paragraphs may keep the
    // height they had.
    std::vector<double> walls(m_gates.size());
    for (size_t g = 0; g < m_gates.size(); ++g)
        walls[g] = std::max(m_gates[g].wall - margins() - (m_totals->heights[g] - before[g]), before[g]);
    const QDeadlineTimer deadline(shortestTime());

    std::vector<Figures> figures;
    count(first, last, figures);
    qint64 runs = 0;
    qint64 bytes = 0;
    for (const Figures &f : figures) {
        runs += f.runs;
        bytes += f.bytes;
        for (const FontKey &font : f.fonts)
            ++fonts[font];
    }
    if (runs > runsBefore && m_totals->runs - runsBefore + runs > RichText::FormatRunLimit)
        return FormatRuns;
    if (fonts.size() > RichText::FontLimit && fonts.size() > m_totals->fonts.size())
        return Fonts;
    if (!measure(first, last, walls, deadline, figures))
        return deadline.hasExpired() ? Time : Height;
    for (size_t g = 0; g < m_gates.size(); ++g) {
        double after = 0;
        for (const Figures &f : figures)
            after += f.heights[g];
        if (after > walls[g])
            return Height;
    }
    // The file's size: a bound that each change raises by what it adds,
    // and that is set to the size written out where it passes the limit.
    if (bytes > bytesBefore) {
        qint64 bound = m_totals->bytes - bytesBefore + bytes + FileOverhead;
        if (m_written)
            bound = std::min(bound, *m_written + bytes);
        if (bound > RichText::FileLimit) {
            m_written = RichText::write(m_document).size();
            if (*m_written > RichText::FileLimit)
                return FileSize;
        } else {
            m_written = bound;
        }
    }
    keep(first, figures);
    return None;
}

void EditGate::contentsChange(int from, int removed, int added)
{
    QTextDocument *document = m_document;
    if (!document || !m_totals)
        return;
    if (m_newLayout) {
        m_newLayout = false;
        return;
    }
    const int undoSteps = document->availableUndoSteps();
    const auto [first, last] = blockSpan(document, from, added);

    const RichText::Limit limit = check(first, last, removed, added);
    if (limit != RichText::Limit::None) {
        // A change over much of the document is undone with its layout put
        // off: Qt lays out what comes back bit by bit.
        const QSizeF page = document->pageSize();
        const bool large = std::max(removed, added) > LargeChange;
        if (large)
            document->setPageSize(QSizeF());
        bool undone = true;
        if (m_stepAdded && undoSteps > m_undoSteps) {
            // A step of its own: undone, and not to be redone.
            document->undo();
            document->clearUndoRedoStacks(QTextDocument::RedoStack);
        } else if (undoSteps < m_undoSteps) {
            // An undo given back; the program's clearing of the history,
            // which looks the same, cannot be.
            document->redo();
            undone = document->availableUndoSteps() == m_undoSteps;
        } else if (undoSteps > m_undoSteps) {
            document->undo(); // a redo given back
        } else if (undoSteps > 0 && document->isUndoRedoEnabled()) {
            // Merged into the step before it, which goes with it.
            document->undo();
            document->clearUndoRedoStacks(QTextDocument::RedoStack);
        } else {
            undone = false;
        }
        // The first paragraph's character format (the format of the text
        // typed into it while empty) is the one change Qt keeps no undo
        // step for; it is put back by hand.
        if (undone && document->begin().charFormat() != m_firstCharFormat)
            QTextCursor(document).setBlockCharFormat(m_firstCharFormat);
        if (large)
            document->setPageSize(page);
        if (undone) {
            // The paragraphs that came back have no figures yet.
            const auto [a, b] = blockSpan(document, from, removed);
            std::vector<Figures> figures;
            count(a, b, figures);
            const std::vector<double> walls(m_gates.size(), std::numeric_limits<double>::infinity());
            if (measure(a, b, walls, QDeadlineTimer(RichText::TimeLimit), figures))
                keep(a, figures);
            else
                m_totals.reset(); // measured whole at the next change
        }
        if (!m_totals) {
            m_totals = std::make_shared<Totals>();
            m_totals->heights.assign(m_gates.size(), 0);
        }
        // A change without an undo step (the program's, with undo off)
        // stays; its paragraphs are measured at the next change.
        if (undone)
            Q_EMIT refused(limit);
    }
    m_stepAdded = false;
    m_undoSteps = document->availableUndoSteps();
    m_firstCharFormat = document->begin().charFormat();
}

RichText::Limit EditGate::keyLimit(const QTextBlock &block, const QString &after, const QFont &font) const
{
    using enum RichText::Limit;
    if (!m_document || !m_totals)
        return None;
    if (m_document->characterCount() - block.length() + after.size() > RichText::CharacterLimit)
        return Characters;
    // A letter typed into a run of another format splits it in two.
    if (m_totals->runs + 2 > RichText::FormatRunLimit)
        return FormatRuns;
    if (after.size() > RichText::ParagraphCharacterLimit)
        return ParagraphCharacters;
    if (after.size() > RichText::WordLimit && RichText::longestWord(after) > RichText::WordLimit)
        return Word;
    const double line = std::max(m_totals->tallest, std::ceil(QFontMetricsF(font).height()));
    for (size_t g = 0; g < m_gates.size(); ++g)
        if (m_totals->heights[g] + margins() + 2 * line > m_gates[g].wall)
            return Height;
    if (m_totals->fonts.size() + 1 > RichText::FontLimit)
        return Fonts;
    return None;
}
