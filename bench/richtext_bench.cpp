// One document read and shown where the user meets it: the calendar
// editor (opening a document), the alarm editor ("Rediger") or the document
// viewer. Beside it, in the same run, the same file read by the RTF reader
// alone into a document no editor shows.
//   kronu_richtext_bench make <folder>        writes the documents: ordinary
//       text (tekst), paragraph marks (par), one word (ord), words of
//       1,000, 4,000 and 10,000 letters in full paragraphs, up to the
//       characters a document may hold (ord1000, ord4000, ord10000), plain
//       text of empty lines (linjer), letters of the largest size (stor), a
//       change of format at every letter (format), forced line breaks
//       (linjeskift), plain text of paragraph separators (afsnitstegn) and
//       100,000 bulleted paragraphs (punkter), of 0.5, 1, 4, 10, 20 and
//       32 MB
//   kronu_richtext_bench <file> <place>       place: kalender, rediger, viser,
//       or an edit in the calendar editor once the document is shown:
//       indsaet (a letter pasted at the end), tast (a letter typed at the
//       end), ord (the first word made italic), alt72 (Ctrl+A, then 72 in
//       "Font størrelse")
// Prints one line: whether the document was read or refused, the seconds
// until the operation returned with the document shown, the seconds until
// it was laid out to its end, the longest time the event loop stood still
// meanwhile (a 20 ms timer standing in for the clock's hands), the
// process's peak memory and the reader's time alone; for an edit, whether
// it was taken, the seconds it took and the longest time the event loop
// then stood still over the next two seconds (Qt laying out what changed).
// bench/richtext.sh runs it over every kind, size and place.

#include "alarmUnit.h"
#include "egenskabsformUnit.h"
#include "kalenderside.h"
#include "kronu.h"
#include "main.h"
#include "tekstformUnit.h"

#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/richtext.h"
#include "platform/textfiles.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 MB = 1024 * 1024;

// Ordinary text: paragraphs of some 400 characters of Danish words in a
// few fonts, sizes, colours and styles, as a person writes them.
QByteArray ordinary(qint64 size)
{
    static const char *const words[] = {"m\\'f8de",  "tandl\\'e6ge", "f\\'f8dselsdag", "\\'c5rhus", "kaffe",
                                        "bl\\'e5b\\'e6r", "\\'e6rinde", "\\'f8velse", "klokken", "husk",
                                        "indk\\'f8b", "\\'e6bler",    "br\\'f8d",      "m\\'e6lk",  "og"};
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}{\\f1\\fnil Arial;}"
                     "{\\f2\\fnil Courier New;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n";
    rtf.reserve(size);
    unsigned n = 0;
    for (;;) {
        QByteArray paragraph;
        for (int run = 0; run < 6; ++run, ++n) {
            paragraph += "\\f" + QByteArray::number(n % 3) + "\\fs" + QByteArray::number(20 + 2 * (n % 3)) + "\\cf"
                         + QByteArray::number(n % 3) + (n % 5 ? "\\b0 " : "\\b ");
            for (int w = 0; w < 11; ++w) {
                paragraph += words[(n * 7 + w) % std::size(words)];
                paragraph += ' ';
            }
        }
        paragraph += "\\par\r\n";
        if (rtf.size() + paragraph.size() + 1 > size)
            return rtf + "}";
        rtf += paragraph;
    }
}

QByteArray document(const QByteArray &kind, qint64 size)
{
    if (kind == "tekst")
        return ordinary(size);
    if (kind == "par")
        return "{\\rtf1 " + QByteArray("\\par\r\n").repeated((size - 8) / 6) + "}";
    if (kind == "ord")
        return "{\\rtf1 " + QByteArray(size - 8, 'x') + "}";
    // Words of as many letters as the kind says ("ord1000"), a blank
    // between, in paragraphs of the most characters a paragraph may hold,
    // up to the most characters a document may hold.
    if (kind.startsWith("ord")) {
        const QByteArray word = QByteArray(kind.mid(3).toInt(), 'x') + ' ';
        const QByteArray paragraph = word.repeated(RichText::ParagraphCharacterLimit / word.size() + 1)
                                         .left(RichText::ParagraphCharacterLimit)
                                     + "\\par\r\n";
        const qint64 most = RichText::CharacterLimit / RichText::ParagraphCharacterLimit;
        return "{\\rtf1 " + paragraph.repeated(std::clamp<qint64>((size - 8) / paragraph.size(), 1, most)) + "}";
    }
    // The largest size there is, a letter a paragraph.
    if (kind == "stor")
        return "{\\rtf1\\fs3276 " + QByteArray("x\\par\r\n").repeated((size - 15) / 7) + "}";
    // A change of format at every letter, in paragraphs of 3,000 letters.
    if (kind == "format") {
        const QByteArray paragraph = QByteArray("{\\b x}y ").repeated(1000) + "\\par\r\n";
        return "{\\rtf1 " + paragraph.repeated((size - 8) / paragraph.size()) + "}";
    }
    // Forced line breaks, paragraphs of 20,000 of them.
    if (kind == "linjeskift") {
        const QByteArray paragraph = QByteArray("\\line").repeated(20'000) + "\\par\r\n";
        const qint64 most = RichText::CharacterLimit / RichText::ParagraphCharacterLimit;
        return "{\\rtf1 " + paragraph.repeated(std::clamp<qint64>((size - 8) / paragraph.size(), 1, most)) + "}";
    }
    // As many bulleted paragraphs as a document may hold, one list, their
    // words making up the size.
    if (kind == "punkter") {
        const qint64 letters = std::max<qint64>(1, (size - 30) / RichText::ParagraphLimit - 7);
        QByteArray paragraph;
        for (qint64 n = 0; n < letters; ++n)
            paragraph += n % 10 == 9 ? ' ' : 'x';
        return "{\\rtf1 {\\*\\pn\\pnlvlblt}" + (paragraph + "\\par\r\n").repeated(RichText::ParagraphLimit) + "}";
    }
    // Plain text in UTF-8 of lines of 19,999 paragraph separators.
    if (kind == "afsnitstegn") {
        const QByteArray line = (QString(19'999, QChar::ParagraphSeparator) + u'\n').toUtf8();
        return line.repeated(std::max<qint64>(1, size / line.size()));
    }
    return QByteArray(size, '\n'); // plain text of empty lines
}

long peakMB()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// The last block laid out: the lazy layout has reached the end.
bool laidOut(const QTextEdit *editor)
{
    const QTextBlock last = editor->document()->lastBlock();
    return last.layout() && last.layout()->lineCount() > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "make") == 0) {
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        for (const char *kind : {"tekst", "par", "ord", "ord1000", "ord4000", "ord10000", "linjer", "stor", "format",
                                 "linjeskift", "afsnitstegn", "punkter"})
            for (const double mb : {0.5, 1.0, 4.0, 10.0, 20.0, 32.0}) {
                QFile out(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/%1-%2.rtf").arg(kind).arg(mb));
                // 32 MB is the file limit itself: the largest file read.
                const qint64 size = mb == 32 ? RichText::FileLimit : qint64(mb * MB);
                if (!out.open(QIODevice::WriteOnly) || out.write(document(kind, size)) < 0)
                    return 1;
            }
        return 0;
    }
    if (argc != 3)
        return 2;
    const QString source = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QByteArray place = argv[2];

    QTemporaryDir home;
    setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    DataFolder::setLoginNameOverride(QStringLiteral("bench"));
    QStringList messages;
    Messages::setHandler([&messages](const QString &text) { messages << text; });
    CreateForms();
    mainform->show();
    for (int i = 0; i < 20; ++i)
        app.processEvents();
    tekstform->hide();
    const auto link = [&source](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        return QFile::link(source, path);
    };

    // The document where the place finds it, and what the user does there.
    QTextEdit *editor = nullptr;
    std::function<void()> open;
    if (place != "viser")
        egenskabsform->show();
    egenskabsform->kalender->SetCalendarDate(QDate(2026, 3, 7));
    // An edit is timed in the calendar editor once the document is shown.
    const bool edit = place == "indsaet" || place == "tast" || place == "ord" || place == "alt72";
    if (place == "kalender" || place == "viser" || edit) {
        if (!link(egenskabsform->Mappe() + QStringLiteral("/Dagbog.rtf")))
            return 1;
        egenskabsform->opstartIndexBox->SetItemIndex(3);
        egenskabsform->setMappe(false);
        if (place != "viser") {
            editor = egenskabsform->kTekst;
            egenskabsform->egenskabsBog->setCurrentWidget(egenskabsform->side5);
            open = [] {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(egenskabsform->dokuBox, &enter);
            };
        } else {
            editor = tekstform->infoTekst;
            open = [] { tekstform->show(); };
        }
    } else {
        const QString navn = QStringLiteral("0000-00-00-07-30.txt");
        if (!TextFile::write(mainform->alarmDir + navn,
                             {"0000", "00", "00", "07", "30", "0", "0", "1", "Morgen",
                              "C:\\Kronumappe\\bench\\Alarmtekster\\" + navn,
                              "C:\\Kronumappe\\bench\\Alarmer\\" + navn})
            || !link(mainform->alarmTekster + navn))
            return 1;
        editor = egenskabsform->alarmMemoNy;
        egenskabsform->egenskabsBog->setCurrentWidget(egenskabsform->side3);
        egenskabsform->sbUdskrivAlle->click();
        egenskabsform->alarmBox->topLevelItem(0)->setSelected(true);
        open = [] { egenskabsform->sbRedigerValgte->click(); };
    }
    for (int i = 0; i < 20; ++i)
        app.processEvents();

    // The clock's hands: a timer that should come every 20 ms.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestStill = 0;
    QTimer hands;
    QObject::connect(&hands, &QTimer::timeout, [&] {
        longestStill = std::max(longestStill, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    hands.start(20);

    QElapsedTimer t;
    t.start();
    lastTick = clock.elapsed();
    open();
    longestStill = std::max(longestStill, clock.elapsed() - lastTick);
    const double shown = t.nsecsElapsed() / 1e9;
    const bool read = messages.isEmpty() && !editor->document()->isEmpty();
    while (read && !laidOut(editor) && t.elapsed() < 600'000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double laid = t.nsecsElapsed() / 1e9;
    hands.stop();
    const long peak = peakMB();

    // The reader alone, into a document that no editor shows.
    QTextDocument alone;
    t.restart();
    RichText::load(&alone, source);
    const double reader = t.nsecsElapsed() / 1e9;

    if (edit) {
        bool taken = false;
        double took = 0;
        if (read) {
            QApplication::clipboard()->setText(QStringLiteral("x"));
            editor->moveCursor(QTextCursor::End);
            if (place == "ord") {
                editor->moveCursor(QTextCursor::Start);
                editor->moveCursor(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
            } else if (place == "alt72") {
                editor->selectAll();
            }
            const QByteArray before = RichText::write(editor->document());
            t.restart();
            if (place == "indsaet") {
                editor->paste();
            } else if (place == "tast") {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
                QApplication::sendEvent(editor, &key);
            } else {
                // What the bold button and the size list give the selection.
                QTextCharFormat format;
                if (place == "ord")
                    format.setFontItalic(true);
                else
                    format.setFontPointSize(72);
                editor->mergeCurrentCharFormat(format);
            }
            took = t.nsecsElapsed() / 1e9;
            taken = RichText::write(editor->document()) != before;
        }
        // The clock's hands over the next two seconds.
        longestStill = 0;
        hands.start(20);
        lastTick = clock.elapsed();
        QElapsedTimer after;
        after.start();
        while (after.elapsed() < 2000)
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        hands.stop();
        std::printf("%-14s %-9s %-8s %8.3f %9lld\n", qPrintable(QFileInfo(source).completeBaseName()), place.constData(),
                    !read ? "unread" : taken ? "taken" : !messages.isEmpty() ? "refused" : "no change", took, longestStill);
        for (const QString &message : std::as_const(messages))
            std::fprintf(stderr, "%s\n", qPrintable(message));
        DestroyForms();
        return 0;
    }
    std::printf("%-14s %-9s %-8s %8.2f %9.2f %9lld %8ld %8.2f\n", qPrintable(QFileInfo(source).completeBaseName()),
                place.constData(), read ? "read" : "refused", shown, laid, longestStill, peak, reader);
    for (const QString &message : std::as_const(messages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    DestroyForms();
    return 0;
}
