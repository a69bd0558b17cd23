#include "testsupport.h"

#include "Struktur.h"

#include "platform/cp1252.h"
#include "platform/textfiles.h"

#include <QDir>

namespace {

// The tree as text: each node as its level in dots and its text, in
// pre-order, separated by "|".
QString shape(const TStruktur &tree)
{
    QStringList parts;
    for (QTreeWidgetItem *node : tree.Nodes()) {
        int level = 0;
        for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
            ++level;
        parts.append(QString(level, u'.') + node->text(0));
    }
    return parts.join(u'|');
}

} // namespace

class TestStruktur : public QObject
{
    Q_OBJECT

    QString folder;

    void prepare(TStruktur &tree, bool dataOn = true)
    {
        tree.SetStrukturfile(folder + "/struktur.txt");
        tree.SetDatafile(folder + "/data.txt");
        tree.SetInfomappe(folder + "/tekstfiler/");
        tree.SetDataOn(dataOn);
    }

private Q_SLOTS:
    void init()
    {
        folder = testHome() + "/bog";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    void constructedEmpty()
    {
        TStruktur tree;
        QVERIFY(tree.Strukturfile().isEmpty());
        QVERIFY(tree.Datafile().isEmpty());
        QVERIFY(!tree.DataOn());
        QVERIFY(!tree.Modified());
        QCOMPARE(tree.Flytmode(), int(naAdd));
        QVERIFY(!tree.MouseDown);
        QCOMPARE(tree.getTheSelectedIndex(), -1);
    }

    void levels_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected"); // empty: the file is invalid
        QTest::newRow("siblings and children")
            << QByteArray("A\r\n\tB\r\n\t\tC\r\n\tD\r\nE\r\n") << "A|.B|..C|.D|E";
        QTest::newRow("back up two levels at once") << QByteArray("A\r\n\tB\r\n\t\tC\r\nD\r\n") << "A|.B|..C|D";
        QTest::newRow("a blank counts one level") << QByteArray("A\r\n B\r\n \tC\r\n") << "A|.B|..C";
        QTest::newRow("indented first line, next one deeper")
            << QByteArray("\t\tA\r\n\tB\r\n") << "A|.B";
        QTest::newRow("indented first line, next as deep") << QByteArray("\t\tA\r\n\t\tB\r\n") << "";
        QTest::newRow("two levels deeper") << QByteArray("A\r\n\tB\r\n\t\t\tC\r\n") << "";
        QTest::newRow("lone CR and LF end lines") << QByteArray("A\r\tB\n\tC\r\n") << "A|.B|.C";
        QTest::newRow("empty file") << QByteArray("") << "";
    }
    void levels()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QVERIFY(writeFile(folder + "/struktur.txt", file));
        TStruktur tree;
        prepare(tree, false);
        MessageRecorder recorder;
        const bool invalid = expected.isEmpty() && !file.isEmpty();
        QCOMPARE(tree.HentStruktur(), !invalid);
        QCOMPARE(shape(tree), expected);
        QCOMPARE(recorder.messages.size(), invalid ? 1 : 0);
        if (invalid)
            QVERIFY(recorder.messages.first().contains("niveau"));
        // Nothing is made from an invalid or empty tree.
        if (expected.isEmpty())
            QVERIFY(!QFileInfo::exists(folder + "/data.txt"));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("encoding");
        const QString text = QStringLiteral("Mål\r\n\tNedtællingsalarm\r\n");
        QTest::newRow("Windows-1252") << Cp1252::encode(text) << int(TextFile::Encoding::Ansi);
        QTest::newRow("UTF-8 mark") << TextFile::encode(text, TextFile::Encoding::Utf8) << int(TextFile::Encoding::Utf8);
        QTest::newRow("UTF-16 mark")
            << TextFile::encode(text, TextFile::Encoding::Utf16LE) << int(TextFile::Encoding::Utf16LE);
        QTest::newRow("UTF-8 from a Linux editor") << text.toUtf8() << int(TextFile::Encoding::Utf8WithoutMark);
    }
    void encodings()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, encoding);
        QVERIFY(writeFile(folder + "/struktur.txt", file));
        TStruktur tree;
        prepare(tree, false);
        QVERIFY(tree.HentStruktur());
        QCOMPARE(shape(tree), QStringLiteral("Mål|.Nedtællingsalarm"));
        QCOMPARE(int(tree.Encoding()), encoding);
    }

    void dataFileMadeWhenMissing()
    {
        QVERIFY(writeFile(folder + "/struktur.txt", Cp1252::encode("Velkommen\r\n\tMål\r\nKalender\r\n")));
        TStruktur tree;
        prepare(tree);
        QVERIFY(tree.HentStruktur());
        QCOMPARE(readFile(folder + "/data.txt"), Cp1252::encode("0Velkommen\r\n0Mål\r\n0Kalender\r\n"));
        for (QTreeWidgetItem *node : tree.Nodes()) {
            QCOMPARE(TStruktur::ImageIndex(node), 0);
            QCOMPARE(TStruktur::PageName(node), node->text(0));
        }
        QVERIFY(!tree.Modified());
    }

    // On a full disk the missing data file is not made at all (never
    // empty), and the topics still open the pages named after them.
    void dataFileNotMadeOnAFullDisk()
    {
        QVERIFY(writeFile(folder + "/struktur.txt", Cp1252::encode("Velkommen\r\n\tMål\r\n")));
        const auto loaded = inChildWithFileSizeLimit(4, [this] {
            TStruktur tree;
            prepare(tree);
            if (!tree.HentStruktur())
                return false;
            for (QTreeWidgetItem *node : tree.Nodes())
                if (TStruktur::PageName(node) != node->text(0))
                    return false;
            return true;
        });
        QCOMPARE(loaded, std::optional<bool>(true));
        QVERIFY(!QFileInfo::exists(folder + "/data.txt"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"struktur.txt"});
    }

    // The topic tree file: only a regular file up to the line files' limit
    // is read; one too large for it gets the read message.
    void treeFileKinds_data() { addFileKindRows(); }
    void treeFileKinds()
    {
        QFETCH(int, kind);
        const QString path = folder + "/struktur.txt";
        QVERIFY(makeFileOfKind(FileKind(kind), path, "A\r\n\tB\r\n", TextFile::LineFileLimit + 1));
        QVERIFY(writeFile(folder + "/data.txt", "1a\r\n2b\r\n"));
        const bool readable = kind == int(FileKind::Normal) || kind == int(FileKind::LinkToNormal);
        MessageRecorder recorder;
        TStruktur tree;
        prepare(tree);
        QCOMPARE(tree.HentStruktur(), readable);
        QCOMPARE(shape(tree), readable ? QStringLiteral("A|.B") : QString());
        QCOMPARE(recorder.messages, kind == int(FileKind::Oversized)
                                        ? QStringList{"Filen \"" + path + "\" kunne ikke læses."}
                                        : QStringList{});
    }

    // The topic data file: one that cannot be read gives no pages, and is
    // neither replaced nor made anew.
    void dataFileKinds_data() { addFileKindRows(); }
    void dataFileKinds()
    {
        QFETCH(int, kind);
        QVERIFY(writeFile(folder + "/struktur.txt", "A\r\n\tB\r\n"));
        QVERIFY(makeFileOfKind(FileKind(kind), folder + "/data.txt", "1a\r\n2b\r\n", TextFile::LineFileLimit + 1));
        const QFileInfo before(folder + "/data.txt");
        const bool readable = kind == int(FileKind::Normal) || kind == int(FileKind::LinkToNormal);
        TStruktur tree;
        prepare(tree);
        QVERIFY(tree.HentStruktur());
        QStringList pages;
        for (QTreeWidgetItem *node : tree.Nodes())
            pages.append(TStruktur::HasData(node) ? TStruktur::PageName(node) : QStringLiteral("-"));
        QCOMPARE(pages, readable ? QStringList({"a", "b"}) : QStringList({"-", "-"}));
        const QFileInfo after(folder + "/data.txt");
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.size(), before.size());
    }

    void dataLines_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected"); // per node: picture, then the page or "-" for none
        QTest::newRow("well formed") << QByteArray("5Forside\r\n0Underside\r\n9\r\n") << "5Forside 0Underside 9";
        QTest::newRow("only the first digit counts") << QByteArray("12Side\r\n3\r\n0C\r\n") << "12Side 3 0C";
        QTest::newRow("too few lines") << QByteArray("4Forside\r\n") << "4Forside 0- 0-";
        QTest::newRow("empty line") << QByteArray("4Forside\r\n\r\n2C\r\n") << "4Forside 0- 2C";
        QTest::newRow("no leading digit") << QByteArray("Forside\r\n x\r\n2C\r\n") << "0- 0- 2C";
        QTest::newRow("empty file") << QByteArray() << "0- 0- 0-";
    }
    void dataLines()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        QVERIFY(writeFile(folder + "/struktur.txt", "A\r\n\tB\r\nC\r\n"));
        QVERIFY(writeFile(folder + "/data.txt", data));
        TStruktur tree;
        prepare(tree);
        QVERIFY(tree.HentStruktur());
        QStringList seen;
        for (QTreeWidgetItem *node : tree.Nodes())
            seen.append(QString::number(TStruktur::ImageIndex(node))
                        + (TStruktur::HasData(node) ? TStruktur::PageName(node) : QStringLiteral("-")));
        QCOMPARE(seen.join(u' '), expected);
        // The data file is the help book's own: it is never rewritten.
        QCOMPARE(readFile(folder + "/data.txt"), data);
    }

    void missingTreeFile()
    {
        TStruktur tree;
        prepare(tree);
        QVERIFY(!tree.HentStruktur());
        QCOMPARE(tree.topLevelItemCount(), 0);
        QCOMPARE(tree.getTheSelectedIndex(), -1);
        QVERIFY(!QFileInfo::exists(folder + "/data.txt"));
    }

    void reloadReplacesTheTree()
    {
        QVERIFY(writeFile(folder + "/struktur.txt", "A\r\n\tB\r\n"));
        QVERIFY(writeFile(folder + "/data.txt", "1a\r\n2b\r\n"));
        TStruktur tree;
        prepare(tree);
        QVERIFY(tree.HentStruktur());
        QVERIFY(writeFile(folder + "/struktur.txt", "X\r\n"));
        QVERIFY(writeFile(folder + "/data.txt", "7x\r\n"));
        QVERIFY(tree.HentStruktur());
        QCOMPARE(shape(tree), QStringLiteral("X"));
        QCOMPARE(TStruktur::NodeData(tree.Nodes().first()), QStringLiteral("7x"));
    }

    void selectedIndexAndExpansion()
    {
        QVERIFY(writeFile(folder + "/struktur.txt", "A\r\n\tB\r\n\t\tC\r\nD\r\n"));
        TStruktur tree;
        prepare(tree);
        QVERIFY(tree.HentStruktur());
        tree.Nodes().at(2)->setSelected(true);
        QCOMPARE(tree.getTheSelectedIndex(), 2);
        tree.expandAll();
        QVERIFY(tree.Nodes().at(0)->isExpanded() && tree.Nodes().at(1)->isExpanded());
        tree.collapseAll();
        QVERIFY(!tree.Nodes().at(0)->isExpanded() && !tree.Nodes().at(1)->isExpanded());
    }
};

KRONU_TEST_MAIN(TestStruktur)
#include "tst_Struktur.moc"
