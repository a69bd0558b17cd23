/*
 * Unit tests for TStruktur, the topic tree of the help book. They cover loading a TAB-indented
 * tree file together with its data file, with one data line per node in pre-order, and writing
 * both back. They also cover editing, sorting, deleting nodes with their pages, page lookups and
 * mouse dragging. Every case works in a folder "bog" under the test home, which init empties
 * before each case; the helpers point a tree at files there and flatten it to text for comparison.
 * The last case builds the real forms around a fake browser engine and checks that the information
 * window's tree can't be changed.
 */
#include "helpbook.h"

#include "Struktur.h"
#include "kronu.h"

#include "platform/cp1252.h"
#include "platform/textfiles.h"

#include <QDir>

namespace {

// The tree as text: each node as its level in dots and its text, in
// pre-order, separated by "|".
QString shape(const TStruktur &tree)
{
    // The level is counted by walking up the parents, so a top-level node gets no dots: a tree A,
    // with B under A and C under B, reads "A|.B|..C".
    QStringList parts;
    for (QTreeWidgetItem *node : tree.Nodes()) {
        int level = 0;
        for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
            ++level;
        parts.append(QString(level, u'.') + node->text(0));
    }
    return parts.join(u'|');
}

// Each node's data, or "-" for none, separated by "|".
QString dataOf(const TStruktur &tree)
{
    // Positions follow Nodes() in pre-order, as the data file's lines do; a book whose data file
    // has two lines for four nodes reads "1a|2b|-|-".
    QStringList parts;
    for (QTreeWidgetItem *node : tree.Nodes())
        parts.append(TStruktur::HasData(node) ? TStruktur::NodeData(node) : QStringLiteral("-"));
    return parts.join(u'|');
}

// The place a page sent to the user's trash ends up, in the freedesktop layout under the test
// home; the deleting cases look for pages here.
QString trashed(const QString &name)
{
    return testHome() + "/.local/share/Trash/files/" + name;
}

} // namespace

// The test object. The folder is set anew by init for each case, and the helpers below tie every
// TStruktur made in a case to files inside it.
class TestStruktur : public QObject
{
    Q_OBJECT

    QString folder;

    // Sets the tree file, the data file and the page folder "tekstfiler/" inside the case's
    // folder. With dataOn left at true, loads read the data file and saves write it.
    void prepare(TStruktur &tree, bool dataOn = true)
    {
        tree.SetStrukturfile(folder + "/struktur.txt");
        tree.SetDatafile(folder + "/data.txt");
        tree.SetInfomappe(folder + "/tekstfiler/");
        tree.SetDataOn(dataOn);
    }

    // A small book: the tree file and its data file.
    void book(TStruktur &tree, const QByteArray &treeFile, const QByteArray &dataFile, bool dataOn = true)
    {
        // QVERIFY inside a helper returns only from the helper, so a failed write or load here
        // does not stop the calling case; QTest still records the failure.
        QVERIFY(writeFile(folder + "/struktur.txt", treeFile));
        QVERIFY(writeFile(folder + "/data.txt", dataFile));
        prepare(tree, dataOn);
        QVERIFY(tree.HentStruktur());
    }

    // A snapshot of both files joined by "#". Cases take it before an edit and compare it
    // afterwards to show that nothing was written.
    QByteArray files() const { return readFile(folder + "/struktur.txt") + "#" + readFile(folder + "/data.txt"); }

    // The centre of the node at the pre-order position, or a point below
    // every node for -1, in viewport coordinates.
    static QPoint at(TStruktur &tree, int index)
    {
        // For -1, a point 10 pixels in and 5 above the viewport's bottom edge; in the drag cases
        // the six expanded rows fill only the top of a 400-pixel widget, so this point lies on no
        // node.
        if (index < 0)
            return QPoint(10, tree.viewport()->height() - 5);
        // visualItemRect gives real places only for shown, visible nodes, which is why the drag
        // cases show the widget and expand the tree first.
        return tree.visualItemRect(tree.Nodes().at(index)).center();
    }

private Q_SLOTS:
    void init()
    {
        // Removing and remaking the folder before each case means that links, blocking folders or
        // files left by an earlier case can't change a load.
        folder = testHome() + "/bog";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    void constructedEmpty()
    {
        // The defaults the other cases start from: no paths, data off, unmodified, naAdd as the
        // move mode, no drag under way and no selection, reported as -1.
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
        // Lines end in CR LF. Each leading TAB or blank is one level, and a line may go back up
        // any number of levels but only one level deeper. The two "indented first line" rows show
        // that after a first line with two TABs, a line with one TAB becomes its child, while a
        // line with two TABs is refused.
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
        // A lone CR and a lone LF each end a line too, so "A\r\tB\n\tC" gives three lines, with B
        // and C both children of A.
        QTest::newRow("lone CR and LF end lines") << QByteArray("A\r\tB\n\tC\r\n") << "A|.B|.C";
        // An empty file loads but gives an empty tree. The expected column can't tell this apart
        // from an invalid file, so levels works out which one it is from both columns.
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
        // A file counts as invalid only when it has content and an empty expected shape. Only then
        // must HentStruktur fail and exactly one message be shown.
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
        // The same two lines, holding letters outside ASCII, in four encodings. Each must load to
        // the same tree, and Encoding() must report the kind found.
        const QString text = QStringLiteral("Mål\r\n\tNedtællingsalarm\r\n");
        QTest::newRow("Windows-1252") << Cp1252::encode(text) << int(TextFile::Encoding::Ansi);
        QTest::newRow("UTF-8 mark") << TextFile::encode(text, TextFile::Encoding::Utf8) << int(TextFile::Encoding::Utf8);
        QTest::newRow("UTF-16 mark")
            << TextFile::encode(text, TextFile::Encoding::Utf16LE) << int(TextFile::Encoding::Utf16LE);
        // UTF-8 without a byte order mark is told apart from Windows-1252 and reported as an
        // encoding of its own.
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
        // With data on and no data file, the load writes one. Each node gets a line made of
        // picture "0" and its own text as the page name, in pre-order, here in Windows-1252.
        QVERIFY(writeFile(folder + "/struktur.txt", Cp1252::encode("Velkommen\r\n\tMål\r\nKalender\r\n")));
        TStruktur tree;
        prepare(tree);
        QVERIFY(tree.HentStruktur());
        QCOMPARE(readFile(folder + "/data.txt"), Cp1252::encode("0Velkommen\r\n0Mål\r\n0Kalender\r\n"));
        for (QTreeWidgetItem *node : tree.Nodes()) {
            QCOMPARE(TStruktur::ImageIndex(node), 0);
            QCOMPARE(TStruktur::PageName(node), node->text(0));
        }
        // Writing the missing data file is part of the load, not an edit, so the tree stays
        // unmodified.
        QVERIFY(!tree.Modified());
    }

    // On a full disk the missing data file is not made at all (never
    // empty), and the topics still open the pages named after them.
    void dataFileNotMadeOnAFullDisk()
    {
        QVERIFY(writeFile(folder + "/struktur.txt", Cp1252::encode("Velkommen\r\n\tMål\r\n")));
        // The load runs inside inChildWithFileSizeLimit with a limit of 4, below the 12 bytes of
        // the first data line "0Velkommen\r\n", so the data file can't be written. The case
        // expects the lambda's true to come back.
        const auto loaded = inChildWithFileSizeLimit(4, [this] {
            TStruktur tree;
            prepare(tree);
            if (!tree.HentStruktur())
                return false;
            // Even with no data file on disk, each node's page name must still be its own text, as
            // it is when the file can be written.
            for (QTreeWidgetItem *node : tree.Nodes())
                if (TStruktur::PageName(node) != node->text(0))
                    return false;
            return true;
        });
        QCOMPARE(loaded, std::optional<bool>(true));
        QVERIFY(!QFileInfo::exists(folder + "/data.txt"));
        // Only struktur.txt is in the folder, so no partly written file is left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"struktur.txt"});
    }

    // A dangling "data.txt" is no missing one: nothing is made, neither at
    // the path nor where the link leads, and the topics get no pages.
    void danglingDataFileIsNotWrittenThrough()
    {
        // The tree line reads like a shell command. The data file is a relative link to
        // .bash_login in the test home, and that file is removed first, so any file there
        // afterwards would have come through the link.
        QVERIFY(writeFile(folder + "/struktur.txt", ";echo X >> ~/ran.txt #\r\n"));
        const QString target = testHome() + "/.bash_login";
        QFile::remove(target);
        QVERIFY(QFile::link("../.bash_login", folder + "/data.txt"));
        MessageRecorder recorder;
        TStruktur tree;
        prepare(tree);
        QVERIFY(tree.HentStruktur());
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(folder + "/data.txt").isSymLink());
        // Listing hidden and system entries as well catches any other entry the load might leave
        // beside the two files.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"data.txt", "struktur.txt"}));
        // The tree has one node, holding no data, and no message is shown: the dangling link is
        // neither read nor reported.
        QCOMPARE(dataOf(tree), QStringLiteral("-"));
        QCOMPARE(recorder.messages, QStringList());
    }

    // The topic tree file: only a regular file up to the line files' limit
    // is read; one too large for it gets the read message.
    void treeFileKinds_data() { addFileKindRows(); }
    void treeFileKinds()
    {
        // Only the Normal and LinkToNormal rows load. Every other kind fails with an empty tree,
        // and of those only Oversized gets a message: the exact read message naming the path.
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
        // The QFileInfo taken before the load and again after it shows that data.txt keeps its
        // kind (link or folder) and its size, whatever the row's kind.
        QVERIFY(makeFileOfKind(FileKind(kind), folder + "/data.txt", "1a\r\n2b\r\n", TextFile::LineFileLimit + 1));
        const QFileInfo before(folder + "/data.txt");
        const bool readable = kind == int(FileKind::Normal) || kind == int(FileKind::LinkToNormal);
        TStruktur tree;
        prepare(tree);
        QVERIFY(tree.HentStruktur());
        QStringList pages;
        for (QTreeWidgetItem *node : tree.Nodes())
            pages.append(TStruktur::HasData(node) ? TStruktur::PageName(node) : QStringLiteral("-"));
        // The readable lines "1a" and "2b" give the pages "a" and "b": the first digit is the
        // picture and the rest is the page name.
        QCOMPARE(pages, readable ? QStringList({"a", "b"}) : QStringList({"-", "-"}));
        const QFileInfo after(folder + "/data.txt");
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.size(), before.size());
    }

    void dataLines_data()
    {
        QTest::addColumn<QByteArray>("data");
        // Three nodes A, B and C. A node without data reads as picture 0 followed by "-".
        QTest::addColumn<QString>("expected"); // per node: picture, then the page or "-" for none
        QTest::newRow("well formed") << QByteArray("5Forside\r\n0Underside\r\n9\r\n") << "5Forside 0Underside 9";
        // In "12Side" only "1" is the picture and "2Side" is the page, which prints together as
        // "12Side" again.
        QTest::newRow("only the first digit counts") << QByteArray("12Side\r\n3\r\n0C\r\n") << "12Side 3 0C";
        // Missing lines leave the last nodes with no data and picture 0.
        QTest::newRow("too few lines") << QByteArray("4Forside\r\n") << "4Forside 0- 0-";
        QTest::newRow("empty line") << QByteArray("4Forside\r\n\r\n2C\r\n") << "4Forside 0- 2C";
        // A line with no leading digit gives no data, even " x", whose first character is a blank.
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
        // With no tree file the load fails, and unlike a missing data file, nothing is made: no
        // data file is written for the empty tree.
        QVERIFY(!tree.HentStruktur());
        QCOMPARE(tree.topLevelItemCount(), 0);
        QCOMPARE(tree.getTheSelectedIndex(), -1);
        QVERIFY(!QFileInfo::exists(folder + "/data.txt"));
    }

    // A second HentStruktur drops the old nodes instead of adding to them, and it reads the data
    // file again, so the single node X gets "7x".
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
        // getTheSelectedIndex counts in pre-order, the order of Nodes(), so C, two levels down, is
        // at position 2.
        QCOMPARE(tree.getTheSelectedIndex(), 2);
        tree.expandAll();
        QVERIFY(tree.Nodes().at(0)->isExpanded() && tree.Nodes().at(1)->isExpanded());
        tree.collapseAll();
        QVERIFY(!tree.Nodes().at(0)->isExpanded() && !tree.Nodes().at(1)->isExpanded());
    }

    // Editing

    void nyNodePlacement_data()
    {
        // The book is A with children A1 and A2, then B; N is placed by each mode relative to the
        // selected node. With a selection, naAdd puts N after the node's last sibling, naAddFirst
        // before its first sibling, naAddChild as its last child, naAddChildFirst as its first
        // child, and naInsert right before it. With none, the child modes use A and the other
        // modes use the top level.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("selected"); // pre-order position, -1 none, -2 an empty tree
        QTest::addColumn<QString>("expected");
        const int none = -1, empty = -2;
        QTest::newRow("naAdd, A1 selected") << int(naAdd) << 1 << "A|.A1|.A2|.N|B";
        QTest::newRow("naAdd, none") << int(naAdd) << none << "A|.A1|.A2|B|N";
        QTest::newRow("naAddFirst, A1 selected") << int(naAddFirst) << 1 << "A|.N|.A1|.A2|B";
        QTest::newRow("naAddFirst, none") << int(naAddFirst) << none << "N|A|.A1|.A2|B";
        QTest::newRow("naAddChild, A1 selected") << int(naAddChild) << 1 << "A|.A1|..N|.A2|B";
        QTest::newRow("naAddChild, none") << int(naAddChild) << none << "A|.A1|.A2|.N|B";
        QTest::newRow("naAddChildFirst, A selected") << int(naAddChildFirst) << 0 << "A|.N|.A1|.A2|B";
        QTest::newRow("naAddChildFirst, none") << int(naAddChildFirst) << none << "A|.N|.A1|.A2|B";
        QTest::newRow("naInsert, A2 selected") << int(naInsert) << 2 << "A|.A1|.N|.A2|B";
        QTest::newRow("naInsert, none: before the first node") << int(naInsert) << none << "N|A|.A1|.A2|B";
        // Every mode, naAdd through naInsert, makes N the only node of an empty tree. The loop
        // relies on the modes being consecutive integers.
        for (int mode = naAdd; mode <= naInsert; ++mode)
            QTest::addRow("empty tree, mode %d", mode) << mode << empty << "N";
    }
    void nyNodePlacement()
    {
        QFETCH(int, mode);
        QFETCH(int, selected);
        QFETCH(QString, expected);
        TStruktur tree;
        // -2 loads empty files, which gives an empty tree with data on.
        if (selected == -2)
            book(tree, "", "");
        else
            book(tree, "A\r\n\tA1\r\n\tA2\r\nB\r\n", "0a\r\n0a1\r\n0a2\r\n0b\r\n");
        const QByteArray before = files();
        QTreeWidgetItem *chosen = selected >= 0 ? tree.Nodes().at(selected) : nullptr;
        if (chosen)
            tree.setCurrentItem(chosen);
        tree.SetFlytmode(mode);
        // With the last argument false the files stay as they were; in roundTrip, true writes both
        // files.
        tree.NyNode("N", "Ny", 4, false, false);
        QCOMPARE(shape(tree), expected);
        // The selection stays; nothing is saved.
        QCOMPARE(tree.selectedItems().value(0), chosen);
        QVERIFY(tree.Modified());
        QCOMPARE(files(), before);
        // The added node is found through its position in the expected shape. QStringList::indexOf
        // with a QRegularExpression needs the whole entry to match, so only N, with any dots
        // before it, is found.
        QTreeWidgetItem *added = tree.Nodes().at(expected.split(u'|').indexOf(QRegularExpression("\\.*N")));
        // Node data is the picture digit followed by the page name: 4 and "Ny" give "4Ny".
        QCOMPARE(TStruktur::NodeData(added), QStringLiteral("4Ny"));
        QCOMPARE(TStruktur::ImageIndex(added), 4);
    }

    void roundTrip()
    {
        TStruktur tree;
        // NyNode with its last argument true writes both files and clears Modified. A second tree
        // loaded from those files gets back the text, the picture and the page.
        book(tree, "Velkommen\r\n", "9Velkommen\r\n");
        tree.NyNode("Ny side", "Side", 3, false, true);
        QVERIFY(!tree.Modified());
        QCOMPARE(readFile(folder + "/struktur.txt"), QByteArray("Velkommen\r\nNy side\r\n"));
        QCOMPARE(readFile(folder + "/data.txt"), QByteArray("9Velkommen\r\n3Side\r\n"));
        TStruktur again;
        prepare(again);
        QVERIFY(again.HentStruktur());
        QTreeWidgetItem *node = again.Nodes().at(1);
        QCOMPARE(node->text(0), QStringLiteral("Ny side"));
        QCOMPARE(TStruktur::ImageIndex(node), 3);
        QCOMPARE(TStruktur::PageName(node), QStringLiteral("Side"));
    }

    void savesTreeAndData()
    {
        // Levels as TABs; a node without data is written as "0".
        TStruktur tree;
        book(tree, "A\r\n B\r\n  C\r\nD\r\n", "1a\r\n2b\r\n");
        // The two data lines cover only A and B, so C and D hold no data after the load.
        QCOMPARE(dataOf(tree), QStringLiteral("1a|2b|-|-"));
        QVERIFY(tree.GemStruktur());
        QCOMPARE(readFile(folder + "/struktur.txt"), QByteArray("A\r\n\tB\r\n\t\tC\r\nD\r\n"));
        QCOMPARE(readFile(folder + "/data.txt"), QByteArray("1a\r\n2b\r\n0\r\n0\r\n"));
        // Without DataOn only the tree is written.
        QVERIFY(QFile::remove(folder + "/data.txt"));
        tree.SetDataOn(false);
        QVERIFY(tree.GemStruktur());
        QVERIFY(!QFileInfo::exists(folder + "/data.txt"));
    }

    void nothingSavedWithoutPaths_data()
    {
        // Two ways to lack a needed path: no tree file at all, or data on with no data file. In
        // both, the save must fail without writing or showing anything.
        QTest::addColumn<bool>("treePath");
        QTest::addColumn<bool>("dataPath");
        QTest::addColumn<bool>("dataOn");
        QTest::newRow("no tree file") << false << true << false;
        QTest::newRow("DataOn, no data file") << true << false << true;
    }
    void nothingSavedWithoutPaths()
    {
        QFETCH(bool, treePath);
        QFETCH(bool, dataPath);
        QFETCH(bool, dataOn);
        TStruktur tree;
        // This change is made before the paths are cleared and without asking for a save, so
        // GemStruktur has something to save.
        book(tree, "A\r\n", "0a\r\n", dataOn);
        tree.NyNode("B", "b", 0, false, false);
        const QByteArray before = files();
        if (!treePath)
            tree.SetStrukturfile(QString());
        if (!dataPath)
            tree.SetDatafile(QString());
        MessageRecorder recorder;
        // Unlike a failed write, a missing path shows no message.
        QVERIFY(!tree.GemStruktur());
        QCOMPARE(files(), before);
        QVERIFY(tree.Modified());
        QVERIFY(recorder.messages.isEmpty());
        // A change whose save was asked for but not made is unsaved.
        tree.SetModified(false);
        tree.NyNode("C", "c", 0, false, true);
        QVERIFY(tree.Modified());
    }

    // A topic tree file that is there but cannot be loaded leaves the tree
    // empty; no save then writes that (or what was added to it) over the
    // book, until a load succeeds.
    void noSaveAfterAFailedLoad_data()
    {
        QTest::addColumn<bool>("oversized"); // else a line two levels deeper
        QTest::newRow("invalid level") << false;
        QTest::newRow("too large to read") << true;
    }
    void noSaveAfterAFailedLoad()
    {
        QFETCH(bool, oversized);
        const QString path = folder + "/struktur.txt";
        if (oversized)
            QVERIFY(makeFileOfKind(FileKind::Oversized, path, {}, TextFile::LineFileLimit + 1));
        else
            QVERIFY(writeFile(path, "A\r\n\t\t\tB\r\n"));
        QVERIFY(writeFile(folder + "/data.txt", "1a\r\n2b\r\n"));
        const QByteArray before = files();
        TStruktur tree;
        prepare(tree);
        MessageRecorder recorder;
        // The failed load shows its one message. It is cleared here so that only the messages of
        // the writes are counted next.
        QVERIFY(!tree.HentStruktur());
        QCOMPARE(recorder.messages.size(), 1);
        recorder.messages.clear();

        // Three refused saves follow: this GemStruktur, the save NyNode asks for, and the
        // GemStruktur after it. Each shows the write message for the tree file, and the files stay
        // byte for byte as before.
        QVERIFY(!tree.GemStruktur());
        tree.NyNode("C", "c", 0, false, true);
        QVERIFY(tree.Modified());
        QVERIFY(!tree.GemStruktur());
        QVERIFY(files() == before);
        QCOMPARE(recorder.messages, QStringList(3, TextFile::writeError(path)));

        // Mended on disk and loaded again, the book saves.
        QVERIFY(writeFile(path, "A\r\n\tB\r\n"));
        // A successful load lifts the block: C, added afterwards, is saved, and its data line "3c"
        // follows the old data lines.
        QVERIFY(tree.HentStruktur());
        tree.NyNode("C", "c", 3, false, false);
        QVERIFY(tree.GemStruktur());
        QCOMPARE(files(), QByteArray("A\r\n\tB\r\nC\r\n#1a\r\n2b\r\n3c\r\n"));
    }

    void encodingsWrittenBack_data()
    {
        QTest::addColumn<QByteArray>("file");
        // After a save, each row's tree file must come back byte for byte, so the encoding found
        // on load, mark included, is the one written.
        const QString text = QStringLiteral("Mål\r\n\tæøå\r\n");
        QTest::newRow("Windows-1252") << Cp1252::encode(text);
        QTest::newRow("UTF-8 mark") << TextFile::encode(text, TextFile::Encoding::Utf8);
        QTest::newRow("UTF-16 mark") << TextFile::encode(text, TextFile::Encoding::Utf16LE);
    }
    void encodingsWrittenBack()
    {
        QFETCH(QByteArray, file);
        TStruktur tree;
        book(tree, file, Cp1252::encode("0Mål\r\n0Søg\r\n"));
        QVERIFY(tree.GemStruktur());
        QCOMPARE(readFile(folder + "/struktur.txt"), file);
        // The data file is always Windows-1252.
        QCOMPARE(readFile(folder + "/data.txt"), Cp1252::encode("0Mål\r\n0Søg\r\n"));
    }

    void neverReadTreeIsWrittenInWindows1252()
    {
        TStruktur tree;
        prepare(tree);
        // This tree was never loaded, so no encoding was read from a file. The first save writes
        // both files in Windows-1252, as the bytes for Æ show.
        tree.NyNode("Æble", "Æble", 0, false, true);
        QCOMPARE(readFile(folder + "/struktur.txt"), Cp1252::encode("Æble\r\n"));
        QCOMPARE(readFile(folder + "/data.txt"), Cp1252::encode("0Æble\r\n"));
    }

    void sortIsDanishAndSavesNothing()
    {
        // The expected order puts Æ, Ø and Å after Z, and case does not decide it: alarm comes
        // before Bananen. Children are sorted within their parent too, so Zebra comes before øre
        // under Bananen.
        TStruktur tree;
        book(tree, Cp1252::encode("Bananen\r\n\tøre\r\n\tZebra\r\nZebra\r\nalarm\r\nÆble\r\nåben\r\nøre\r\n"),
             "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n");
        // Node 3 is the top-level Zebra. Selecting it before the sort lets the case check that the
        // selection moves with the node rather than staying at position 3.
        tree.setCurrentItem(tree.Nodes().at(3));
        const QByteArray before = files();
        // Even with both flags true, the files stay unchanged after the sort and the tree is left
        // modified.
        tree.NyNode("Kiwi", "Kiwi", 8, true, true);
        QCOMPARE(shape(tree), QStringLiteral("alarm|Bananen|.Zebra|.øre|Kiwi|Zebra|Æble|øre|åben"));
        QVERIFY(tree.Modified());
        QCOMPARE(files(), before);
        // The selection follows its node.
        QCOMPARE(tree.selectedItems().value(0)->text(0), QStringLiteral("Zebra"));
        QCOMPARE(tree.selectedItems().value(0)->parent(), nullptr);
    }

    void redigerNode()
    {
        TStruktur tree;
        book(tree, "A\r\nB\r\n", "1a\r\n2b\r\n");
        // Without a selection nothing changes.
        tree.RedigerNode("X", "x", 5, false, false);
        QCOMPARE(shape(tree), QStringLiteral("A|B"));
        QVERIFY(!tree.Modified());

        tree.setCurrentItem(tree.Nodes().at(1));
        // With a selection, RedigerNode changes the text, the picture and the page. With its last
        // argument true it writes data.txt and clears Modified.
        tree.RedigerNode("Bog", "Bogside", 5, false, true);
        QCOMPARE(shape(tree), QStringLiteral("A|Bog"));
        QCOMPARE(dataOf(tree), QStringLiteral("1a|5Bogside"));
        QCOMPARE(TStruktur::ImageIndex(tree.Nodes().at(1)), 5);
        QCOMPARE(readFile(folder + "/data.txt"), QByteArray("1a\r\n5Bogside\r\n"));
        QVERIFY(!tree.Modified());
        // SelectedData gives only the selected node's page name, without the picture digit.
        QCOMPARE(tree.SelectedData(), QStringLiteral("Bogside"));

        // Without DataOn the data stays and the picture goes.
        tree.SetDataOn(false);
        tree.RedigerNode("Bogen", "andet", 7, false, false);
        QCOMPARE(dataOf(tree), QStringLiteral("1a|5Bogside"));
        QCOMPARE(TStruktur::ImageIndex(tree.Nodes().at(1)), -1);
        QVERIFY(tree.SelectedData().isEmpty());
        QVERIFY(tree.Modified());
    }

    void emptyTextChangesNothing_data()
    {
        // A text made only of TABs and blanks counts as empty.
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("only TABs and blanks") << "\t  \t";
    }
    void emptyTextChangesNothing()
    {
        QFETCH(QString, text);
        TStruktur tree;
        book(tree, "A\r\n", "1a\r\n");
        tree.setCurrentItem(tree.Nodes().at(0));
        tree.NyNode(text, "x", 1, false, false);
        tree.RedigerNode(text, "x", 1, false, false);
        QCOMPARE(shape(tree), QStringLiteral("A"));
        QCOMPARE(dataOf(tree), QStringLiteral("1a"));
        QVERIFY(!tree.Modified());
    }

    // With data on, the picture must fit the single digit of a data line, 0 to 9; 12 and -1 make
    // both NyNode and RedigerNode do nothing. With data off, 12 is accepted.
    void imageIndexMustBeOneDigit_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("dataOn");
        QTest::addColumn<bool>("changes");
        QTest::newRow("12 with DataOn") << 12 << true << false;
        QTest::newRow("-1 with DataOn") << -1 << true << false;
        QTest::newRow("9 with DataOn") << 9 << true << true;
        QTest::newRow("12 without DataOn") << 12 << false << true;
    }
    void imageIndexMustBeOneDigit()
    {
        QFETCH(int, index);
        QFETCH(bool, dataOn);
        QFETCH(bool, changes);
        TStruktur tree;
        book(tree, "A\r\n", "1a\r\n", dataOn);
        tree.NyNode("N", "Side", index, false, false);
        tree.setCurrentItem(tree.Nodes().at(0));
        tree.RedigerNode("R", "Side", index, false, false);
        // When both calls act, N is added last at the top level (naAdd with nothing selected at
        // that point) and A is renamed R, which gives "R|N".
        QCOMPARE(shape(tree), changes ? QStringLiteral("R|N") : QStringLiteral("A"));
        QCOMPARE(tree.Modified(), changes);
    }

    void textsReadBackAsWritten()
    {
        TStruktur tree;
        book(tree, "A\r\n\tB\r\nC\r\n", "0a\r\n0b\r\n0c\r\n");
        tree.setCurrentItem(tree.Nodes().at(0));
        // naAddChildFirst with A selected puts the new node before B, so its data line is the
        // second line in data.txt.
        tree.SetFlytmode(naAddChildFirst);
        // A line break inside a text or page name would split a line of either file. The case
        // expects each CR LF and each LF to become one blank and the leading blanks and TABs to be
        // dropped, so " \tTo\r\nlinjer\nher" is written as "To linjer her".
        tree.NyNode(" \tTo\r\nlinjer\nher", "Side\r\nto", 2, false, true);
        QCOMPARE(readFile(folder + "/struktur.txt"), QByteArray("A\r\n\tTo linjer her\r\n\tB\r\nC\r\n"));
        QCOMPARE(readFile(folder + "/data.txt"), QByteArray("0a\r\n2Side to\r\n0b\r\n0c\r\n"));
        TStruktur again;
        prepare(again);
        QVERIFY(again.HentStruktur());
        QCOMPARE(shape(again), QStringLiteral("A|.To linjer her|.B|C"));
        QCOMPARE(dataOf(again), QStringLiteral("0a|2Side to|0b|0c"));
    }

    void failedWriteKeepsFilesInStep_data()
    {
        // Either the tree file or the data file is made unwritable. After the failed save both
        // files must be as before, and a data file that did not exist before must not exist
        // afterwards.
        QTest::addColumn<bool>("dataFileBefore");
        QTest::addColumn<bool>("treeFails"); // else the data file fails
        QTest::newRow("tree fails, data put back") << true << true;
        QTest::newRow("tree fails, new data removed") << false << true;
        QTest::newRow("data fails, nothing written") << true << false;
    }
    void failedWriteKeepsFilesInStep()
    {
        QFETCH(bool, dataFileBefore);
        QFETCH(bool, treeFails);
        TStruktur tree;
        book(tree, "A\r\n", "1a\r\n");
        if (!dataFileBefore)
            QVERIFY(QFile::remove(folder + "/data.txt"));
        // A folder where the file goes fails the write, even for root.
        const QString blocked = folder + "/optaget";
        QVERIFY(QDir().mkpath(blocked));
        // Only the path pointed at the folder fails; the other path still leads to a normal file.
        if (treeFails)
            tree.SetStrukturfile(blocked);
        else
            tree.SetDatafile(blocked);
        const QByteArray before = files();
        MessageRecorder recorder;
        tree.NyNode("B", "b", 2, false, true);
        QVERIFY(tree.Modified());
        QCOMPARE(files(), before);
        QCOMPARE(QFileInfo::exists(folder + "/data.txt"), dataFileBefore);
        // The failed save shows one message, naming the blocked path "optaget".
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.messages.first().contains("kunne ikke gemmes"));
        QVERIFY(recorder.messages.first().contains("optaget"));
        recorder.messages.clear();
        // A later GemStruktur fails the same way, leaves the change unsaved and shows one new
        // message.
        QVERIFY(!tree.GemStruktur());
        QVERIFY(tree.Modified());
        QCOMPARE(recorder.messages.size(), 1);
    }

    void sletNode()
    {
        QDir(testHome() + "/.local/share/Trash").removeRecursively();
        TStruktur tree;
        // Each node's page file is its page name plus ".html" in tekstfiler.
        book(tree, "A\r\n\tB\r\n\t\tC\r\n\tD\r\nE\r\n", "0pA\r\n1pB\r\n2pC\r\n3pD\r\n4pE\r\n");
        for (const char *page : {"pA", "pB", "pC", "pD", "pE"})
            QVERIFY(writeFile(folder + "/tekstfiler/" + page + ".html", page));
        const QByteArray before = files();
        // Without a selection nothing happens.
        tree.SletNode();
        QCOMPARE(shape(tree), QStringLiteral("A|.B|..C|.D|E"));
        QVERIFY(!tree.Modified());

        tree.setCurrentItem(tree.Nodes().at(0));
        // Deleting A removes its whole subtree, B, C and D. The case expects pA, pB and pD in the
        // trash with their info files, while pC and pE stay in the page folder.
        tree.SletNode();
        QCOMPARE(shape(tree), QStringLiteral("E"));
        QVERIFY(tree.Modified());
        // Deleting marks the tree modified but saves neither file.
        QCOMPARE(files(), before);
        for (const char *page : {"pA.html", "pB.html", "pD.html"}) {
            QVERIFY2(QFileInfo(trashed(page)).isFile(), page);
            QVERIFY2(QFileInfo(testHome() + "/.local/share/Trash/info/" + page + ".trashinfo").isFile(), page);
            QVERIFY2(!QFileInfo::exists(folder + "/tekstfiler/" + page), page);
        }
        QVERIFY(QFileInfo(folder + "/tekstfiler/pC.html").isFile());
        QVERIFY(QFileInfo(folder + "/tekstfiler/pE.html").isFile());
    }

    void sletNodeKeepsToThePageFolder_data()
    {
        // Page names that would lead outside the page folder: climbing with ".." in either slash
        // style, a page that is a link to a file outside, or a page folder that is itself a link.
        // Only a folder link that stays inside the book's folder lets the page go to the trash.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("pageFolderLink"); // where "tekstfiler" leads; empty: a folder of its own
        QTest::addColumn<bool>("toTrash");
        QTest::newRow("up and out") << QByteArray("0../../ude\r\n") << "" << false;
        QTest::newRow("up and out, Windows style") << QByteArray("0..\\..\\ude\r\n") << "" << false;
        QTest::newRow("a link out of the folder") << QByteArray("0link\r\n") << "" << false;
        QTest::newRow("a page folder linked out of the book") << QByteArray("0noter\r\n") << "../Dokumenter" << false;
        QTest::newRow("a page folder linked within the book") << QByteArray("0noter\r\n") << "sider" << true;
    }
    void sletNodeKeepsToThePageFolder()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, pageFolderLink);
        QFETCH(bool, toTrash);
        QDir(testHome() + "/.local/share/Trash").removeRecursively();
        const QString outside = testHome() + "/ude.html";
        QVERIFY(writeFile(outside, "ikke bogens"));
        const QString pages = folder + "/tekstfiler";
        QString page;
        if (pageFolderLink.isEmpty()) {
            QVERIFY(QDir().mkpath(pages));
            // link.html in the page folder points at ude.html in the test home, the file that must
            // survive.
            QVERIFY(QFile::link(outside, pages + "/link.html"));
        } else {
            const QString target = QDir::cleanPath(folder + "/" + pageFolderLink);
            QDir(target).removeRecursively();
            page = target + "/noter.html";
            QVERIFY(writeFile(page, "noter"));
            // tekstfiler becomes a relative link to the row's target folder, which holds
            // noter.html, the page named by the row's data line.
            QVERIFY(QFile::link(pageFolderLink, pages));
        }
        TStruktur tree;
        book(tree, "A\r\n", data);
        tree.setCurrentItem(tree.Nodes().at(0));
        tree.SletNode();
        // The node is removed in every row; only what happens to the page differs.
        QCOMPARE(tree.topLevelItemCount(), 0);
        QCOMPARE(readFile(outside), QByteArray("ikke bogens"));
        if (!page.isEmpty())
            QCOMPARE(QFileInfo::exists(page), !toTrash);
        QCOMPARE(QFileInfo::exists(trashed("noter.html")), toTrash);
        // Where nothing may be trashed, the trash's files folder must not even be created.
        if (!toTrash)
            QVERIFY(!QFileInfo::exists(testHome() + "/.local/share/Trash/files"));
    }

    void fileDeleteRB()
    {
        QDir(testHome() + "/.local/share/Trash").removeRecursively();
        TStruktur tree;
        // FileDeleteRB returns false for a missing file and for a folder, and leaves the folder in
        // place.
        QVERIFY(!tree.FileDeleteRB(folder + "/ingen.html"));
        QVERIFY(!tree.FileDeleteRB(folder));
        QVERIFY(QDir(folder).exists());
        // A long path: there is no shell buffer to overrun.
        const QString deep = folder + "/" + QString(120, u'm') + "/" + QString(120, u'n') + "/" + QString(40, u'o') + ".html";
        // The path is checked to be longer than 253 characters: 120 + 120 + 40 characters of names
        // plus the folder, the slashes and ".html".
        QVERIFY(deep.size() > 253);
        QVERIFY(writeFile(deep, "side"));
        QVERIFY(tree.FileDeleteRB(deep));
        QVERIFY(!QFileInfo::exists(deep));
        // The file reaches the trash under its own name with its content intact.
        QCOMPARE(readFile(trashed(QString(40, u'o') + ".html")), QByteArray("side"));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("selectedBefore"); // -1: none
        QTest::addColumn<bool>("dataOn");
        QTest::addColumn<int>("found"); // -1: none
        QTest::addColumn<bool>("changed");
        // The pages are Velkommen, velkommen, Side.en, Andet and Andet. A file name's folder, Unix
        // or Windows style, and its last extension are dropped before matching. Matching is case
        // sensitive, and the first match in pre-order wins.
        QTest::newRow("Velkommen") << "/et/sted/Velkommen.html" << -1 << true << 0 << true;
        QTest::newRow("velkommen: case counts") << "velkommen.htm" << -1 << true << 1 << true;
        QTest::newRow("a Windows folder") << "C:\\Kronumappe\\Velkommen.txt" << 2 << true << 0 << true;
        QTest::newRow("only the last extension goes") << "Side.en.html" << -1 << true << 2 << true;
        QTest::newRow("no extension") << "Side.en" << -1 << true << -1 << false;
        // Finding the node that is already selected counts as no change for setSelected.
        QTest::newRow("already selected") << "Velkommen.html" << 0 << true << 0 << false;
        QTest::newRow("first match in pre-order") << "Andet.html" << -1 << true << 3 << true;
        QTest::newRow("no such page") << "Ukendt.html" << 2 << true << -1 << false;
        // With data off the nodes have no pages to match, so nothing is found.
        QTest::newRow("DataOn off") << "Velkommen.html" << -1 << false << -1 << false;
    }
    void lookups()
    {
        QFETCH(QString, file);
        QFETCH(int, selectedBefore);
        QFETCH(bool, dataOn);
        QFETCH(int, found);
        QFETCH(bool, changed);
        // Each row runs twice on a fresh tree: once through setSelected, which returns whether the
        // selection changed, and once through getNodeTekst, which returns the found node's text.
        // Both must select the found node.
        for (bool byText : {false, true}) {
            TStruktur tree;
            book(tree, "Start\r\n\tvelkommen\r\n\tSide\r\nAndet\r\nOgså andet\r\n",
                 "0Velkommen\r\n0velkommen\r\n0Side.en\r\n0Andet\r\n0Andet\r\n", dataOn);
            const QList<QTreeWidgetItem *> nodes = tree.Nodes();
            if (selectedBefore >= 0)
                tree.setCurrentItem(nodes.at(selectedBefore));
            if (byText)
                QCOMPARE(tree.getNodeTekst(file), found >= 0 ? nodes.at(found)->text(0) : QString());
            else
                QCOMPARE(tree.setSelected(file), changed);
            // With no match the earlier selection stays, which is -1 when there was none.
            const int selected = found >= 0 ? found : selectedBefore;
            QCOMPARE(tree.getTheSelectedIndex(), selected);
            QCOMPARE(tree.SelectedData(), dataOn && selected >= 0 ? TStruktur::PageName(nodes.at(selected)) : QString());
        }
    }

    void infoFilnavn()
    {
        TStruktur tree;
        book(tree, Cp1252::encode("Design ur\r\n\tMål\r\n\t\tFarver\r\n"), "0a\r\n0b\r\n0c\r\n");
        // With no selection the name is empty.
        QCOMPARE(tree.InfoFilnavn("rtf"), QString());
        const QString pages = folder + "/tekstfiler/";
        // A top-level node gives its own text; a deeper node gives its parent's text followed by
        // its own with no separator. For Farver under Mål the result is "MålFarver", and the
        // grandparent Design ur is left out.
        const QStringList expected{pages + "/Design ur.rtf", pages + "/Design urMål.rtf", pages + "/MålFarver.rtf"};
        for (int i = 0; i < 3; ++i) {
            tree.setCurrentItem(tree.Nodes().at(i));
            QCOMPARE(tree.InfoFilnavn("rtf"), expected.at(i));
        }
    }

    void drag_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to"); // -1: below every node
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected"); // empty: unchanged
        QTest::addColumn<bool>("modified");
        // A|.A1|..A11|.A2|B|C
        QTest::newRow("from the first node") << 0 << 4 << false << int(naAdd) << "" << false;
        QTest::newRow("onto itself") << 4 << 4 << false << int(naAdd) << "" << false;
        QTest::newRow("onto empty space") << 4 << -1 << false << int(naAdd) << "" << false;
        QTest::newRow("onto its own descendant") << 1 << 2 << false << int(naAddChild) << "" << true;
        // With the flag true, the node goes to the very top whatever the target and the mode are.
        QTest::newRow("with the flag") << 5 << 2 << true << int(naAddChild) << "C|A|.A1|..A11|.A2|B" << true;
        QTest::newRow("naAdd") << 5 << 1 << false << int(naAdd) << "A|.A1|..A11|.A2|.C|B" << true;
        QTest::newRow("naAddFirst") << 5 << 3 << false << int(naAddFirst) << "A|.C|.A1|..A11|.A2|B" << true;
        // naAddChild makes B the last child of A11, so it ends up three levels down.
        QTest::newRow("naAddChild") << 4 << 2 << false << int(naAddChild) << "A|.A1|..A11|...B|.A2|C" << true;
        QTest::newRow("naAddChildFirst") << 5 << 0 << false << int(naAddChildFirst) << "A|.C|.A1|..A11|.A2|B"
                                         << true;
        // naInsert puts A1 before B at the top level, and its child A11 moves with it.
        QTest::newRow("naInsert, with the subtree") << 1 << 4 << false << int(naInsert) << "A|.A2|A1|.A11|B|C"
                                                    << true;
    }
    void drag()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, first);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QFETCH(bool, modified);
        TStruktur tree;
        book(tree, "A\r\n\tA1\r\n\t\tA11\r\n\tA2\r\nB\r\nC\r\n", "0a\r\n0a1\r\n0a11\r\n0a2\r\n0b\r\n0c\r\n");
        // The widget must be shown and exposed so that visualItemRect, and with it at(), gives
        // real places.
        tree.resize(300, 400);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.expandAll();
        const QString unchanged = shape(tree);
        QTreeWidgetItem *dragged = tree.Nodes().at(from);
        tree.setCurrentItem(dragged);
        tree.SetFlytmode(mode);

        const QPoint down = at(tree, from);
        const QPoint up = at(tree, to);
        // MusDown and MusUp take viewport coordinates. A press on the first node starts no drag,
        // shown by MouseDown and the arrow cursor; a press on any other node starts one, shown by
        // a pointing hand.
        tree.MusDown(down.x(), down.y());
        QCOMPARE(tree.MouseDown, from != 0);
        QCOMPARE(tree.viewport()->cursor().shape(), from != 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Whatever the outcome, the release ends the drag and restores the arrow cursor.
        tree.MusUp(up.x(), up.y(), first);
        QVERIFY(!tree.MouseDown);
        QCOMPARE(tree.viewport()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(shape(tree), expected.isEmpty() ? unchanged : expected);
        QCOMPARE(tree.Modified(), modified);
        // The moved node keeps its data, its open branch and the selection.
        QCOMPARE(TStruktur::PageName(dragged), dragged->text(0).toLower());
        QVERIFY(dragged->childCount() == 0 || dragged->isExpanded());
        QCOMPARE(tree.selectedItems().value(0), dragged);
        QCOMPARE(tree.currentItem(), dragged);
    }

    void dragCancelled()
    {
        TStruktur tree;
        book(tree, "A\r\nB\r\nC\r\n", "0a\r\n0b\r\n0c\r\n");
        tree.resize(300, 400);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        const QPoint a = at(tree, 0), b = at(tree, 1), c = at(tree, 2);

        // A second MusDown cancels the drag.
        tree.MusDown(b.x(), b.y());
        // The second press, on C, cancels the drag begun on B instead of starting a new one, so
        // the release on A moves nothing.
        tree.MusDown(c.x(), c.y());
        QVERIFY(!tree.MouseDown);
        QCOMPARE(tree.viewport()->cursor().shape(), Qt::ArrowCursor);
        tree.MusUp(a.x(), a.y(), false);
        QCOMPARE(shape(tree), QStringLiteral("A|B|C"));
        QVERIFY(!tree.Modified());

        // A deleted node is no longer dragged.
        tree.MusDown(b.x(), b.y());
        tree.setCurrentItem(tree.Nodes().at(1));
        // Deleting the pressed node ends the drag and clears NodeDown, so the later release, with
        // first set to true, can't move a node that is no longer in the tree.
        tree.SletNode();
        QVERIFY(!tree.MouseDown);
        QCOMPARE(tree.NodeDown, nullptr);
        QCOMPARE(tree.viewport()->cursor().shape(), Qt::ArrowCursor);
        tree.MusUp(a.x(), a.y(), true);
        QCOMPARE(shape(tree), QStringLiteral("A|C"));

        // Nor is one of a tree loaded again.
        tree.MusDown(at(tree, 1).x(), at(tree, 1).y());
        QVERIFY(tree.MouseDown);
        // Loading replaces every node, so it also drops a drag in progress. The deletion was never
        // saved, so the reloaded tree is A|B|C again.
        QVERIFY(tree.HentStruktur());
        QVERIFY(!tree.MouseDown);
        QCOMPARE(tree.NodeDown, nullptr);
        tree.MusUp(a.x(), a.y(), true);
        QCOMPARE(shape(tree), QStringLiteral("A|B|C"));
        QVERIFY(!tree.Modified());
    }

    void informationWindowTreeIsReadOnly()
    {
        // The factory is set before CreateForms so that the window's browser is a FakeBrowser and
        // fakeBrowser() can count its navigations.
        TWebBrowser::setEngineFactory(FakeBrowser::make);
        QDir(testHome() + "/Kronumappe").removeRecursively();
        // The fixture book is copied in afresh, and its two files are read before anything runs so
        // they can be compared at the end.
        const QString bookFolder = installHelpBook();
        const QByteArray before = readFile(bookFolder + "/struktur.txt") + readFile(bookFolder + "/data.txt");
        CreateForms();
        infoform->goToInfo("Tidsvogter");
        TStruktur *tree = infoform->Struktur;
        QCOMPARE(tree->dragDropMode(), QAbstractItemView::NoDragDrop);
        QVERIFY(!tree->dragEnabled());
        QVERIFY(!tree->acceptDrops());
        const QString unchanged = shape(*tree);
        const qsizetype navigations = fakeBrowser()->navigations.size();

        // A press on one topic and a release on another move nothing.
        tree->expandAll();
        // Nodes 8 and 1 of the fixture book, both visible after expandAll.
        const QPoint from = tree->visualItemRect(tree->Nodes().at(8)).center();
        const QPoint to = tree->visualItemRect(tree->Nodes().at(1)).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
        // Unlike the editing tree in the cases above, this tree starts no drag on a press.
        QVERIFY(!tree->MouseDown);
        QTest::mouseMove(tree->viewport(), to);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, to);
        QCOMPARE(shape(*tree), unchanged);
        QVERIFY(!tree->Modified());

        // Selecting from code opens no page.
        const qsizetype afterClick = fakeBrowser()->navigations.size();
        // The press and release may open the clicked topic's page, which counts as at most one
        // navigation.
        QVERIFY(afterClick <= navigations + 1);
        // Farver.html and Mål.html are pages of the fixture book; neither lookup may add a
        // navigation.
        QVERIFY(tree->setSelected("Farver.html"));
        QCOMPARE(tree->getNodeTekst("Mål.html"), QStringLiteral("Mål"));
        QCOMPARE(fakeBrowser()->navigations.size(), afterClick);
        DestroyForms();
        // After the forms are destroyed, both book files are byte for byte as installed: neither
        // the mouse nor closing the window saved anything.
        QCOMPARE(readFile(bookFolder + "/struktur.txt") + readFile(bookFolder + "/data.txt"), before);
    }
};

KRONU_TEST_MAIN(TestStruktur)
#include "tst_Struktur.moc"
