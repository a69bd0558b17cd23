// The full-text search of the information window over a generated page
// folder, beside grep -rilw over the same folder in the same run.
//   kronu_search_bench [pages, default 1000] [rounds, default 7]
// Each page is about 10 KB of HTML; about half hold the word "alarm", the
// others only longer words that contain it. The medians of the rounds are
// reported, after one warm-up round of each so that both read from the
// page cache.

#include "find.h"

#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList words = {
    "uret",     "viser",   "tiden",  "og",        "en",       "lyd",     "når",   "nedtællingen", "står",
    "på",       "nul",     "stopur", "kalender",  "dagbog",   "farver",  "mål",   "skive",        "ramme",
    "alarmer",  "nyalarm", "design", "vinduet",   "gemmer",   "dato",    "måned", "år",           "søndag",
    "sætter",   "titel",   "tekst",  "besked",    "gentagelser", "lydfil", "øre",  "ændre",        "vælg",
};

QByteArray page(int number, bool withWord, QRandomGenerator &random)
{
    QString text = QStringLiteral("<!DOCTYPE html>\n<html lang=\"da\"><head><meta charset=\"utf-8\">"
                                  "<title>Side %1</title></head><body>\n<h1>Side %1</h1>\n<p>")
                       .arg(number);
    int sentence = 0;
    while (text.size() < 10 * 1024 - 40) {
        text += words.at(random.bounded(int(words.size())));
        text += ++sentence % 12 == 0 ? QStringLiteral(".</p>\n<p>") : QStringLiteral(" ");
    }
    if (withWord) {
        // Somewhere in the page, in one of its cases.
        static const QStringList forms = {"alarm", "Alarm", "ALARM"};
        const qsizetype at = text.indexOf(u' ', random.bounded(int(text.size())));
        text.insert(at < 0 ? text.size() : at + 1, forms.at(random.bounded(3)) + u' ');
    }
    text += QStringLiteral("</p>\n</body></html>\n");
    // Every tenth page in Windows-1252, as older help books are.
    return number % 10 == 0 ? Cp1252::encode(text) : text.toUtf8();
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7;

    QTemporaryDir dir;
    QRandomGenerator random(20261212);
    int expected = 0;
    for (int i = 0; i < pages; ++i) {
        const bool withWord = random.bounded(2) == 0;
        expected += withWord;
        QFile file(dir.filePath(QStringLiteral("side%1.html").arg(i, 4, 10, QChar(u'0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(page(i, withWord, random)) < 0)
            return 1;
    }

    const QString word = QStringLiteral("alarm");
    // grep in the UTF-8 locale (what matches letters as the program does)
    // and in the C locale (bytes only, its fastest).
    const QStringList locales = {QStringLiteral("C.UTF-8"), QStringLiteral("C")};
    QList<qint64> ours;
    QList<QList<qint64>> grep(locales.size());
    qsizetype ourHits = 0;
    QList<qsizetype> grepHits(locales.size());
    for (int round = 0; round <= rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ourHits = FindText::findPages(dir.path(), word).size();
        const qint64 oursNs = timer.nsecsElapsed();
        if (round > 0) // the first round warms the page cache
            ours.append(oursNs);

        for (int l = 0; l < locales.size(); ++l) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LC_ALL"), locales.at(l));
            process.setProcessEnvironment(environment);
            timer.restart();
            process.start(QStringLiteral("grep"), {QStringLiteral("-rilw"), word, dir.path()});
            process.waitForFinished(-1);
            const qint64 grepNs = timer.nsecsElapsed();
            grepHits[l] = process.readAllStandardOutput().count('\n');
            if (round > 0)
                grep[l].append(grepNs);
        }
    }

    const double oursMs = median(ours) / 1e6;
    std::printf("full-text search over %d pages of 10 KB, \"%s\", medians of %d rounds\n", pages,
                qPrintable(word), rounds);
    std::printf("%-34s %10s %8s %8s\n", "", "ms", "pages", "ratio");
    std::printf("%-34s %10.1f %8lld\n", "Kronu (FindText::findPages)", oursMs, qlonglong(ourHits));
    for (int l = 0; l < locales.size(); ++l) {
        const double grepMs = median(grep.at(l)) / 1e6;
        std::printf("%-34s %10.1f %8lld %8.2f\n",
                    qPrintable(QStringLiteral("grep -rilw (LC_ALL=%1)").arg(locales.at(l))), grepMs,
                    qlonglong(grepHits.at(l)), oursMs / grepMs);
    }
    std::printf("pages that hold the word: %d; ratio = Kronu / grep\n", expected);
    return ourHits == expected ? 0 : 1;
}
