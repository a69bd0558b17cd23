// Changes of date on the calendar page between date folders that each hold
// a 1 MB "Dagbog.rtf", the document viewer hidden, beside reads of that
// file with the RTF reader alone, in the same run.
//   kronu_calendar_bench [changes, default 200] [rounds, default 5]
// Each round times the changes one by one and the reads one by one; the
// medians of the rounds' totals are reported with their ratio, and the
// longest single change of all rounds. For comparison, one round of the same
// changes with the viewer shown (it then reads and indents each diary at once).

#include "egenskabsformUnit.h"
#include "kalenderside.h"
#include "kronu.h"
#include "main.h"
#include "tekstformUnit.h"

#include "platform/calendar.h"
#include "platform/datafolder.h"
#include "platform/richtext.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// About 1 MB of diary: paragraphs of Danish words in changing fonts,
// sizes, colours and styles.
QByteArray diary()
{
    static const char *const words[] = {"møde", "tandlæge", "fødselsdag", "Århus", "kaffe", "blåbær", "ærinde",
                                        "øvelse", "klokken", "husk", "indkøb", "æbler", "brød", "mælk"};
    static const char *const fonts[] = {"Tahoma", "Arial", "Courier New", "Times New Roman"};
    static const QColor colours[] = {Qt::black, Qt::blue, Qt::red, QColor(0, 128, 0)};
    QTextDocument document;
    QTextCursor cursor(&document);
    unsigned n = 0;
    QByteArray bytes;
    while ((bytes = RichText::write(&document)).size() < 1024 * 1024) {
        for (int p = 0; p < 500; ++p, ++n) {
            if (n > 0)
                cursor.insertBlock();
            for (int run = 0; run < 4; ++run) {
                QTextCharFormat format;
                format.setFontFamilies({QString::fromLatin1(fonts[(n + run) % 4])});
                format.setFontPointSize(9 + (n * 7 + run) % 8);
                format.setForeground(colours[(n + run * 3) % 4]);
                format.setFontWeight((n + run) % 5 == 0 ? QFont::Bold : QFont::Normal);
                QString text;
                for (int w = 0; w < 6; ++w)
                    text += QString::fromUtf8(words[(n * 13 + run * 5 + w) % std::size(words)]) + u' ';
                cursor.insertText(text, format);
            }
        }
    }
    return bytes;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int changes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    DataFolder::setLoginNameOverride(QStringLiteral("bench"));
    CreateForms();
    egenskabsform->opstartIndexBox->SetItemIndex(3);

    // One diary, linked into the folder of each date.
    const QByteArray bytes = diary();
    const QString original = home.path() + QStringLiteral("/Dagbog.rtf");
    QFile out(original);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    out.close();
    TCalendar *kalender = egenskabsform->kalender;
    QList<QDate> dates;
    for (int i = 0; i < changes; ++i) {
        dates << QDate(2020, 1, 1).addDays(i);
        kalender->SetCalendarDate(dates.last());
        const QString folder = egenskabsform->Mappe();
        QDir().mkpath(folder);
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(folder + "/Dagbog.rtf").constData()) != 0)
            return 1;
    }

    std::vector<double> hidden, shown, reads;
    double longest = 0;
    const auto changeAll = [&](bool viewerShown) {
        if (viewerShown)
            tekstform->show();
        else
            tekstform->hide();
        double total = 0;
        for (const QDate &date : dates) {
            QElapsedTimer t;
            t.start();
            kalender->SetCalendarDate(date);
            const double ms = t.nsecsElapsed() / 1e6;
            total += ms;
            if (!viewerShown)
                longest = std::max(longest, ms);
        }
        if (tekstform->loadIndex != 0 || tekstform->windowTitle() != QStringLiteral("Dagbog"))
            std::fprintf(stderr, "the viewer did not choose the diary\n");
        return total;
    };
    const auto readAll = [&] {
        double total = 0;
        QTextDocument document;
        for (const QDate &date : dates) {
            kalender->blockSignals(true);
            kalender->SetCalendarDate(date);
            kalender->blockSignals(false);
            const QString path = egenskabsform->Mappe() + QStringLiteral("/Dagbog.rtf");
            QElapsedTimer t;
            t.start();
            RichText::load(&document, path);
            total += t.nsecsElapsed() / 1e6;
        }
        return total;
    };
    // A warm-up of each, then the rounds.
    changeAll(false);
    readAll();
    longest = 0;
    for (int r = 0; r < rounds; ++r) {
        hidden.push_back(changeAll(false));
        reads.push_back(readAll());
    }
    shown.push_back(changeAll(true));

    const double h = median(hidden), rd = median(reads), s = median(shown);
    std::printf("%d date changes, diary of %lld bytes, medians of %d rounds\n", changes,
                static_cast<long long>(bytes.size()), rounds);
    std::printf("%-36s %10.1f ms  %7.2f ms each\n", "date changes, viewer hidden", h, h / changes);
    std::printf("%-36s %10.1f ms  %7.2f ms each\n", "RTF reads alone", rd, rd / changes);
    std::printf("%-36s %10.3f\n", "ratio (changes / reads)", h / rd);
    std::printf("%-36s %10.1f ms\n", "longest change, viewer hidden", longest);
    std::printf("%-36s %10.1f ms  %7.2f ms each\n", "date changes, viewer shown", s, s / changes);
    std::printf("%-36s %10.3f\n", "ratio (shown changes / reads)", s / rd);
    DestroyForms();
    return 0;
}
