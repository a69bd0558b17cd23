// Reading and writing a 1 MB RTF document beside QTextDocument::setHtml and
// toHtml of the same content, in the same run. Prints the median of each.
//   rtf_speed [rounds, default 7]
#include "platform/richtext.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A calendar-like document: paragraphs of Danish text with changing fonts,
// sizes, colours and styles, centred lines, indents and bullets.
void fill(QTextDocument *doc, qsizetype targetRtfBytes)
{
    // The words mix Danish letters, the euro sign, curly quotes and a dash, so the RTF writer has
    // to encode many characters outside ASCII.
    static const char *const words[] = {"møde",   "tandlæge", "fødselsdag", "Århus",  "kaffe",  "blåbær",
                                        "ærinde", "øvelse",   "København",  "klokken", "husk",  "indkøb",
                                        "æbler",  "brød",     "mælk",       "€",      "“citat”", "–"};
    static const char *const fonts[] = {"Tahoma", "Arial", "Courier New", "Times New Roman"};
    static const QColor colours[] = {Qt::black, Qt::blue, Qt::red, QColor(0, 128, 0)};
    QTextCursor c(doc);
    unsigned seed = 1;
    // A fixed linear congruential generator, seeded with 1, builds the same document on every run.
    // It returns the bits from 16 up, modulo n, so next(10) gives 0 to 9.
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int paragraph = 0;
    QTextList *list = nullptr;
    // Writing the whole document to measure it takes longer as it grows. Checking only after each
    // batch of 200 paragraphs keeps the writes few, and the size can pass the target by up to one
    // batch.
    while (RichText::write(doc).size() < targetRtfBytes) {
        for (int batch = 0; batch < 200; ++batch, ++paragraph) {
            if (paragraph > 0) {
                QTextBlockFormat bf;
                // One in ten paragraphs is centred, one in ten is indented by 48, two in ten are
                // bullets and the rest are plain.
                const unsigned kind = next(10);
                if (kind == 0)
                    bf.setAlignment(Qt::AlignHCenter);
                else if (kind == 1)
                    bf.setLeftMargin(48);
                c.insertBlock(bf);
                if (kind == 2 || kind == 3) {
                    // A list goes on only when the block just before it belongs to that list;
                    // after a plain paragraph a new list begins.
                    if (list && c.block().previous().textList() == list)
                        list->add(c.block());
                    else
                        list = c.createList(QTextListFormat::ListDisc);
                }
            }
            // Each paragraph gets 3 to 8 runs, each in one of 4 fonts at 8 to 17 points with 2 to
            // 9 words.
            const unsigned runs = 3 + next(6);
            for (unsigned r = 0; r < runs; ++r) {
                QTextCharFormat f;
                f.setFontFamilies({QString::fromLatin1(fonts[next(4)])});
                f.setFontPointSize(8 + next(10));
                f.setForeground(colours[next(4)]);
                if (next(4) == 0)
                    f.setFontWeight(QFont::Bold);
                if (next(5) == 0)
                    f.setFontItalic(true);
                if (next(8) == 0)
                    f.setFontUnderline(true);
                QString text;
                const unsigned n = 2 + next(8);
                for (unsigned w = 0; w < n; ++w)
                    text += QString::fromUtf8(words[next(std::size(words))]) + u' ';
                c.insertText(text, f);
            }
        }
    }
}

// The median is the element at size / 2 after sorting, which is the upper middle for an even
// count. main always passes at least one round.
double medianMs(int rounds, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A non-number reads as 0 under atoi and is raised to 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    QTextDocument source;
    // Both documents get the same default font, so RTF and HTML are read onto the same base.
    source.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    fill(&source, 1024 * 1024);
    // Both inputs are produced once, outside the timed work.
    const QByteArray rtf = RichText::write(&source);
    const QString html = source.toHtml();

    QByteArray sink;
    QString htmlSink;
    const double writeRtf = medianMs(rounds, [&] { sink = RichText::write(&source); });
    const double writeHtml = medianMs(rounds, [&] { htmlSink = source.toHtml(); });
    QTextDocument target;
    target.setDefaultFont(source.defaultFont());
    const double readRtf = medianMs(rounds, [&] { RichText::read(&target, rtf); });
    // The counts are taken after the last round, to show whether both formats give back the same
    // paragraphs.
    const int rtfBlocks = target.blockCount();
    const double readHtml = medianMs(rounds, [&] { target.setHtml(html); });
    const int htmlBlocks = target.blockCount();

    printf("document: %d paragraphs, %lld characters; RTF %.2f MB, HTML %.2f MB (UTF-8)\n", source.blockCount(),
           static_cast<long long>(source.characterCount()), rtf.size() / 1048576.0,
           html.toUtf8().size() / 1048576.0);
    printf("paragraphs read back: RTF %d, HTML %d\n", rtfBlocks, htmlBlocks);
    printf("median of %d rounds:\n", rounds);
    // A ratio above 1 means that RTF took longer than HTML.
    printf("  read   RTF %8.1f ms   setHtml %8.1f ms   ratio %.2f\n", readRtf, readHtml, readRtf / readHtml);
    printf("  write  RTF %8.1f ms   toHtml  %8.1f ms   ratio %.2f\n", writeRtf, writeHtml, writeRtf / writeHtml);
    return 0;
}
