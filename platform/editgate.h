#pragma once

// The one door through which every change of an editor's document passes,
// and where a change that would take the document past a limit is undone.

#include "richtext.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFont;
class QTextBlockFormat;
class QTextBlock;
class QTextDocument;

// Watches one document, the editor's: every change of it (typing, Enter,
// a deletion, a paste, a drop, a move within the editor, a change of
// format or of bullets, undo, redo) ends in QTextDocument::contentsChange,
// which Qt sends before it lays the change out. There the paragraphs the
// change touched are measured, with Qt's own line layout, through each of
// the editor's gates (textheight.h), and counted against RichText's limits;
// the figures are kept with each paragraph, so that a change costs time in
// the paragraphs it touches, not in the document. A change that passes a
// limit is undone right there: an undo is given back by a redo, anything
// else by an undo that leaves no step behind. Qt then lays out a document
// that is no taller than the gate, the document and its undo history as
// they were before the change.
//
// The heights kept are upper bounds: each paragraph with both its margins
// where Qt lets them overlap.
class EditGate : public QObject
{
    Q_OBJECT

public:
    explicit EditGate(QObject *parent = nullptr);
    ~EditGate() override;

    // The editor's gates, one for each window that shows the document.
    // The document is measured anew.
    void setGates(std::vector<RichText::Gate> gates);
    const std::vector<RichText::Gate> &gates() const { return m_gates; }

    // Watches the document from now on, measuring it whole first; null
    // watches nothing. A document just opened (read from a file, no
    // editor's yet) is measured as read: the other windows would open it
    // the same.
    void watch(QTextDocument *document, bool opened = false);
    QTextDocument *document() const { return m_document; }

    // A recorder for the reader's measurement of a document it reads,
    // without preparation, on a page `pageWidth` wide (Gate::measured):
    // the next watch() of that document takes it for the gates of that
    // page instead of measuring the document again.
    std::function<void(const QTextBlock &, double, double)> recorder(double pageWidth);

    // The limit that a key may pass that leaves the paragraph `block`
    // holding `after`: a letter typed in `font`, or one deleted. Qt merges
    // such a change into the undo step before it, which the door cannot
    // undo alone, so it is asked here before Qt makes it, the height
    // allowed to grow by two lines at the tallest size in use or the
    // font's. None when every limit holds with that room to spare.
    RichText::Limit keyLimit(const QTextBlock &block, const QString &after, const QFont &font) const;

Q_SIGNALS:
    // A change was undone at the door: it would have passed the limit.
    void refused(RichText::Limit limit);

private:
    struct Totals;
    struct Figures;
    class Data;

    void contentsChange(int from, int removed, int added);
    // The paragraphs' figures from first to last, but their heights.
    void count(int first, int last, std::vector<Figures> &figures) const;
    // Their heights through every gate; false when the deadline passed
    // first or a paragraph passed `walls`.
    bool measure(int first, int last, const std::vector<double> &walls, QDeadlineTimer deadline,
                 std::vector<Figures> &figures, bool opened = false) const;
    static void add(Figures &figures, size_t gate, const QTextBlockFormat &format, double lines, double tallest);
    void measureAll(bool opened);
    void keep(int first, const std::vector<Figures> &figures);
    RichText::Limit check(int first, int last, int removed, int added);
    double margins() const;
    // The time of the gate that allows the least.
    int shortestTime() const;

    std::vector<RichText::Gate> m_gates{RichText::Gate{}};
    QPointer<QTextDocument> m_document;
    std::shared_ptr<Totals> m_totals;
    QMetaObject::Connection m_change;
    QMetaObject::Connection m_added;
    QMetaObject::Connection m_layout;
    bool m_stepAdded = false;
    bool m_newLayout = false;
    int m_undoSteps = 0;
    QTextCharFormat m_firstCharFormat; // as it was after the last change
    // At least as many bytes as the document takes written as RTF, once
    // it has been written out.
    std::optional<qint64> m_written;
    // What the reader measured: each paragraph's lines and tallest line.
    struct Read
    {
        const QTextDocument *document = nullptr;
        double pageWidth = 0;
        std::vector<std::pair<double, double>> lines;
    };
    Read m_read;
};
