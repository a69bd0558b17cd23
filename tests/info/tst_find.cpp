/*
 * Tests the text search: a word matcher that accepts a search text only where it stands as whole
 * words, ignoring case, and a page search that returns the base names of the matching files in one
 * folder. The data rows pin down word boundaries. Letters, digits, Danish letters and a letter
 * outside the basic plane join a word, while blanks, punctuation, underscore and markup characters
 * split it. Each folder test first removes its folder, so no earlier run's files can change the
 * list that findPages returns.
 */
#include "testsupport.h"

#include "find.h"

#include "platform/cp1252.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

class TestFind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Spacing in a search text is kept as typed: "ny alarm" matches "Ny alarm" but not "ny  alarm"
    // with two blanks. An empty search text or an empty text never matches.
    void wholeWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("other case") << "alarm" << "En Alarm her" << true;
        QTest::newRow("capitals, then punctuation") << "alarm" << "ALARM!" << true;
        QTest::newRow("longer word") << "alarm" << "alarmer" << false;
        QTest::newRow("inside a word") << "alarm" << "nyalarm" << false;
        QTest::newRow("a later whole word") << "alarm" << "alarmer og nyalarm, alarm." << true;
        QTest::newRow("digits belong to words") << "alarm" << "alarm2 og 3alarm" << false;
        QTest::newRow("underscore parts words") << "alarm" << "x_alarm_y" << true;
        QTest::newRow("attribute value") << "alarm" << "<a href=\"alarm.html\">Se her</a>" << true;
        QTest::newRow("tag name") << "div" << "<div class=\"x\">" << true;
        QTest::newRow("Danish letters, other case") << "mål" << "MÅL og vægt" << true;
        QTest::newRow("Danish letters are word characters") << "mål" << "målene" << false;
        QTest::newRow("Danish letter before") << "ble" << "æble" << false;
        // The letter before "x" takes two UTF-16 units, so the row expects the matcher to treat
        // the surrogate pair as one word character and not as a boundary.
        QTest::newRow("letter beyond the basic plane") << "x" << QString::fromUcs4(U"\U0001D400x") << false;
        QTest::newRow("two words as typed") << "ny alarm" << "Sæt en Ny alarm i dag" << true;
        QTest::newRow("two words, other spacing") << "ny alarm" << "ny  alarm" << false;
        QTest::newRow("signs at the ends") << "C++" << "brug C++ her" << true;
        QTest::newRow("nothing to search") << "alarm" << "" << false;
        QTest::newRow("no search text") << "" << "alarm" << false;
    }
    void wholeWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // A fresh matcher is built for each row, so no row depends on another.
        QCOMPARE(FindText::WordMatcher(word).foundIn(text), found);
    }

    void pagesInNameOrder()
    {
        const QString folder = testHome() + "/sider";
        QDir(folder).removeRecursively();
        QVERIFY(writeFile(folder + "/b.html", "<p>Alarm</p>"));
        // A.html holds Windows-1252 bytes, so its "mål" is found only if the page search decodes
        // it and does not read it as UTF-8.
        QVERIFY(writeFile(folder + "/A.html", Cp1252::encode("<p>alarm og mål</p>")));
        QVERIFY(writeFile(folder + "/c.txt", "ALARM"));
        QVERIFY(writeFile(folder + "/d.html", "alarmer"));
        QVERIFY(writeFile(folder + "/under/e.html", "alarm"));
        // The expected list shows that names come back without their extension, that the .txt file
        // is searched as well, that "alarmer" alone gives no hit, and that files in the subfolder
        // are not searched.
        QCOMPARE(FindText::findPages(folder, "alarm"), QStringList({"A", "b", "c"}));
    }

    // Pages are decoded as text files: by their mark, else as UTF-8 when
    // valid, else as Windows-1252.
    void pageEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("<p>Mål og Øre</p>");
        // The same text is written in each encoding, so any difference between rows comes from
        // decoding alone.
        QTest::newRow("UTF-8 with mark") << TextFile::encode(text, TextFile::Encoding::Utf8);
        QTest::newRow("UTF-16 with mark") << TextFile::encode(text, TextFile::Encoding::Utf16LE);
        QTest::newRow("valid UTF-8 without mark") << text.toUtf8();
        QTest::newRow("Windows-1252") << Cp1252::encode(text);
    }
    void pageEncodings()
    {
        QFETCH(QByteArray, bytes);
        const QString folder = testHome() + "/kodning";
        QDir(folder).removeRecursively();
        QVERIFY(writeFile(folder + "/side.html", bytes));
        // Both searches are in lower case against the capital Å and Ø in the page, so case folding
        // must cover Danish letters in every encoding.
        QCOMPARE(FindText::findPages(folder, "mål"), QStringList{"side"});
        QCOMPARE(FindText::findPages(folder, "øre"), QStringList{"side"});
    }

    // Only regular files are searched, each up to the page limit; the
    // others are passed over without being opened.
    void onlyRegularFiles_data() { addFileKindRows(); }
    void onlyRegularFiles()
    {
        QFETCH(int, kind);
        const QString folder = testHome() + "/slags";
        QDir(folder).removeRecursively();
        QVERIFY(writeFile(folder + "/a.html", "alarm"));
        // The size passed is one more than FindText::PageLimit; the expected list shows that such
        // a normal file, or a link to one, still gives its hit.
        QVERIFY(makeFileOfKind(FileKind(kind), folder + "/b.html", "alarm", FindText::PageLimit + 1));
        QVERIFY(writeFile(folder + "/c.html", "alarm"));
        // Only a normal file and a link to one count as readable; every other kind must be left
        // out of the result.
        const bool readable = kind == int(FileKind::Normal) || kind == int(FileKind::LinkToNormal);
        QCOMPARE(FindText::findPages(folder, "alarm"), readable ? QStringList({"a", "b", "c"}) : QStringList({"a", "c"}));
    }

    void unreadablePageIsSkipped()
    {
        const QString folder = testHome() + "/ulaeselig";
        QDir(folder).removeRecursively();
        QVERIFY(writeFile(folder + "/a.html", "alarm"));
        QVERIFY(writeFile(folder + "/c.html", "alarm"));
        // A file with no permissions can still be read by root, so when running as root a link to
        // a file that opens but fails to read is used instead.
        if (geteuid() == 0) {
            // Root reads every file; this one fails at the first read.
            QVERIFY(QFile::link("/proc/self/mem", folder + "/b.html"));
        } else {
            QVERIFY(writeFile(folder + "/b.html", "alarm"));
            // With all permissions cleared, opening b.html fails for an ordinary user.
            QVERIFY(QFile::setPermissions(folder + "/b.html", QFileDevice::Permissions()));
        }
        // The search must pass over b and still report the pages on either side of it.
        QCOMPARE(FindText::findPages(folder, "alarm"), QStringList({"a", "c"}));
    }
};

KRONU_TEST_MAIN(TestFind)
#include "tst_find.moc"
