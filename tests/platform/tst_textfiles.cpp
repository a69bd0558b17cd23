/*
 * Tests the Windows-1252 codec and TextFile's reading and writing of line files. Reading finds the
 * encoding from a byte order mark, or else takes valid non-ASCII UTF-8 as UTF-8 and everything
 * else as Windows-1252, and splits lines on CR, LF or CRLF. Writing defaults to Windows-1252 with
 * CRLF, switches to UTF-8 with a mark when a character has no Windows-1252 byte, and can write
 * back in the encoding found on reading. A write must replace only a regular file or an empty
 * path, and a failed write must leave the old file and no temporary file; snapshot records a
 * folder so that any change can be detected.
 */
#include "testsupport.h"

#include "platform/cp1252.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// What may stand where a file is saved.
enum class Target { Nothing, Regular, LinkOutside, DanglingLink, LinkToDevice, Device, Pipe, Folder };

// The folder's entries, each with its kind and, for a regular file, its
// bytes: what a save must leave alone.
QStringList snapshot(const QString &folder)
{
    QStringList entries;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        struct stat st {};
        // lstat describes a link itself rather than what it points to, so a replaced link shows up
        // as a changed entry.
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) != 0)
            return {};
        // The mode in octal and the device number catch a change of kind or a swapped device node,
        // not only changed bytes.
        QString entry = name + ' ' + QString::number(st.st_mode, 8) + ' ' + QString::number(st.st_rdev);
        if (S_ISREG(st.st_mode))
            entry += ' ' + QString::fromLatin1(readFile(dir.filePath(name)).toHex());
        entries.append(entry);
    }
    return entries;
}

} // namespace

class TestTextFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cp1252RoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("danish") << QStringLiteral("æøåÆØÅ€") << QByteArray("\xE6\xF8\xE5\xC6\xD8\xC5\x80");
        QTest::newRow("ascii") << QStringLiteral("Kronu 12:00") << QByteArray("Kronu 12:00");
        QTest::newRow("quotes and dashes") << QStringLiteral("“a” – b…") << QByteArray("\x93" "a\x94 \x96 b\x85");
        // 0x81 has no character in Windows-1252; it maps to U+0081 and back, so the round trip
        // stays complete.
        QTest::newRow("undefined byte kept") << QString(QChar(0x81)) << QByteArray("\x81");
    }
    void cp1252RoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        bool complete = false;
        QCOMPARE(Cp1252::encode(text, &complete), bytes);
        QVERIFY(complete);
        QCOMPARE(Cp1252::decode(bytes), text);
    }

    void cp1252Missing()
    {
        bool complete = true;
        // ő has no Windows-1252 byte: it becomes '?', and complete is set to false.
        QCOMPARE(Cp1252::encode(QStringLiteral("aő"), &complete), QByteArray("a?"));
        QVERIFY(!complete);
    }

    void readLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("encoding");
        const int ansi = int(TextFile::Encoding::Ansi);
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << ansi;
        QTest::newRow("lone lf") << QByteArray("a\nb") << QStringList{"a", "b"} << ansi;
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << QStringList{"a", "b"} << ansi;
        // Traced: "a", CR, CR gives an empty line; "b", LF, then CRLF gives another empty line;
        // CRLF counts as one break, so five lines result.
        QTest::newRow("mixed") << QByteArray("a\r\rb\n\r\nc") << QStringList{"a", "", "b", "", "c"} << ansi;
        // A break at the end of the file adds no extra empty line: two CRLFs give two lines, not
        // three.
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\n") << QStringList{"", ""} << ansi;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << ansi;
        QTest::newRow("cp1252") << QByteArray("\xE6\xF8\xE5\r\n") << QStringList{"æøå"} << ansi;
        QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBF\xC3\xA6\xC3\xB8\r\n") << QStringList{"æø"}
                                  << int(TextFile::Encoding::Utf8);
        // The length is given explicitly because the bytes contain zeros, which would otherwise
        // end the literal.
        QTest::newRow("utf16le bom") << QByteArray("\xFF\xFE\xE6\x00\r\x00\n\x00x\x00", 10) << QStringList{"æ", "x"}
                                     << int(TextFile::Encoding::Utf16LE);
        QTest::newRow("utf16be bom") << QByteArray("\xFE\xFF\x00\xE6", 4) << QStringList{"æ"}
                                     << int(TextFile::Encoding::Utf16BE);
        // Without a mark: UTF-8 when valid and not all ASCII, else Windows-1252.
        const int utf8 = int(TextFile::Encoding::Utf8WithoutMark);
        QTest::newRow("utf8 without bom") << QByteArray("M\xC3\xA5l\r\n\xC3\x98re\r\n") << QStringList{"Mål", "Øre"}
                                          << utf8;
        QTest::newRow("utf8 beyond the basic plane") << QByteArray("\xF0\x9F\x95\x90") << QStringList{"🕐"} << utf8;
        QTest::newRow("ascii") << QByteArray("Kronu\r\n12:00") << QStringList{"Kronu", "12:00"} << ansi;
        // E6 followed by 80 is not valid UTF-8, so the whole file is read as Windows-1252.
        QTest::newRow("cp1252 letter before signs") << QByteArray("\xE6\x80!") << QStringList{"æ€!"} << ansi;
        // A single invalid byte makes the whole file Windows-1252, so the valid UTF-8 pair before
        // it decodes as two separate characters.
        QTest::newRow("utf8 with one cp1252 byte") << QByteArray("\xC3\xA6 \xE6") << QStringList{"Ã¦ æ"} << ansi;
        // A truncated, an overlong and a surrogate sequence each count as invalid UTF-8 and fall
        // back to Windows-1252.
        QTest::newRow("utf8 cut short") << QByteArray("a\xC3") << QStringList{"aÃ"} << ansi;
        QTest::newRow("overlong utf8") << QByteArray("\xC0\xAF") << QStringList{"À¯"} << ansi;
        QTest::newRow("utf8 surrogate") << QByteArray("\xED\xA0\x80") << QStringList{"í\u00A0€"} << ansi;
    }
    void readLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(int, encoding);
        const QString path = testHome() + "/read.txt";
        QVERIFY(writeFile(path, bytes));
        TextFile::Encoding found = TextFile::Encoding::Utf16BE;
        const auto read = TextFile::read(path, &found);
        QVERIFY(read.has_value());
        QCOMPARE(*read, lines);
        QCOMPARE(int(found), encoding);
    }

    // A file is written back in the encoding it was read in.
    void writeBackInTheEncodingRead_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("Windows-1252") << int(TextFile::Encoding::Ansi) << QByteArray("M\xE5l");
        QTest::newRow("UTF-8 with mark") << int(TextFile::Encoding::Utf8) << QByteArray("\xEF\xBB\xBFM\xC3\xA5l");
        QTest::newRow("UTF-8 without mark") << int(TextFile::Encoding::Utf8WithoutMark) << QByteArray("M\xC3\xA5l");
        QTest::newRow("UTF-16LE") << int(TextFile::Encoding::Utf16LE) << QByteArray("\xFF\xFEM\0\xE5\0l\0", 8);
        QTest::newRow("UTF-16BE") << int(TextFile::Encoding::Utf16BE) << QByteArray("\xFE\xFF\0M\0\xE5\0l", 8);
    }
    void writeBackInTheEncodingRead()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, start);
        const QString path = testHome() + "/tilbage.txt";
        const QStringList lines{"Mål", "\tØre"};
        // The file is produced by encode itself, and the next check confirms its leading bytes,
        // including any mark.
        QVERIFY(writeFile(path, TextFile::encode(TextFile::joinLines(lines), TextFile::Encoding(encoding))));
        QVERIFY(readFile(path).startsWith(start));
        TextFile::Encoding found = TextFile::Encoding::Ansi;
        const auto read = TextFile::read(path, &found);
        QCOMPARE(read.value(), lines);
        QCOMPARE(int(found), encoding);
        const QByteArray before = readFile(path);
        // Writing the lines back in the encoding that was found must reproduce the file byte for
        // byte, mark included.
        QVERIFY(TextFile::write(path, *read, nullptr, found));
        QCOMPARE(readFile(path), before);
    }

    void writeIsCp1252WithCrLf()
    {
        const QString path = testHome() + "/write.txt";
        QVERIFY(TextFile::write(path, {"æøå", "", "#C0C0C0"}));
        // Every line, the last one too, ends in CRLF, and the empty line is kept.
        QCOMPARE(readFile(path), QByteArray("\xE6\xF8\xE5\r\n\r\n#C0C0C0\r\n"));
    }

    void writeKeepsWhatCp1252Lacks()
    {
        const QString path = testHome() + "/utf8.txt";
        QVERIFY(TextFile::write(path, {"Gödöllő"}));
        // The UTF-8 mark shows that the write switched encodings instead of dropping characters.
        QVERIFY(readFile(path).startsWith("\xEF\xBB\xBF"));
        QCOMPARE(*TextFile::read(path), QStringList{"Gödöllő"});
    }

    void failedWriteKeepsOldFile()
    {
        // A folder in the way of the temporary file: the write fails and
        // the good file stays as it was.
        const QString dir = testHome() + "/locked";
        QDir().mkpath(dir);
        const QString path = dir + "/keep.txt";
        QVERIFY(TextFile::write(path, {"good"}));
        // With write permission removed, no new entry can be made in the folder.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        const bool ok = TextFile::write(path, {"bad"}, &error);
        // Permission is restored before any check can return early, so the folder can still be
        // cleaned up.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A process that ignores folder permissions, such as one run as root, can write anyway, so
        // the case cannot be tested.
        if (ok)
            QSKIP("running with rights that ignore folder permissions");
        QVERIFY(error.contains("keep.txt"));
        QCOMPARE(*TextFile::read(path), QStringList{"good"});
    }

    // A write replaces only a regular file, or nothing, at the path itself:
    // whatever else stands there is refused with the write message, and
    // nothing is written there or anywhere a link leads.
    void writeReplacesOnlyARegularFile_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("written");
        QTest::newRow("nothing") << int(Target::Nothing) << true;
        QTest::newRow("regular file") << int(Target::Regular) << true;
        QTest::newRow("link to a file outside") << int(Target::LinkOutside) << false;
        QTest::newRow("dangling relative link") << int(Target::DanglingLink) << false;
        QTest::newRow("link to a device node") << int(Target::LinkToDevice) << false;
        QTest::newRow("device node") << int(Target::Device) << false;
        QTest::newRow("named pipe") << int(Target::Pipe) << false;
        QTest::newRow("folder") << int(Target::Folder) << false;
    }
    void writeReplacesOnlyARegularFile()
    {
        QFETCH(int, target);
        QFETCH(bool, written);
        const QString folder = testHome() + "/gem";
        const QString outside = testHome() + "/udenfor";
        // Both folders are made fresh for every row, so entries left by an earlier row cannot
        // affect the snapshots.
        for (const QString &f : {folder, outside}) {
            QDir(f).removeRecursively();
            QVERIFY(QDir().mkpath(f));
        }
        // A marker file outside the folder: if a link were followed, a write would change it, and
        // the snapshot would show it.
        QVERIFY(writeFile(outside + "/.bash_login", "uændret\n"));
        const QString path = folder + "/design.txt";
        // A device node of our own (as /dev/null), so that a fault could
        // never replace a real one.
        const auto device = [](const QString &at) {
            return ::geteuid() == 0 && ::mknod(QFile::encodeName(at).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
        };
        switch (Target(target)) {
        case Target::Nothing:
            break;
        case Target::Regular:
            QVERIFY(writeFile(path, "gammel\r\n"));
            break;
        case Target::LinkOutside:
            QVERIFY(QFile::link(outside + "/.bash_login", path));
            break;
        case Target::DanglingLink:
            // The relative link resolves from the folder to a file that does not yet exist
            // outside; a followed write would create it there.
            QVERIFY(QFile::link("../udenfor/ny.txt", path));
            break;
        case Target::LinkToDevice:
            if (!device(outside + "/enhed"))
                QSKIP("making a device node needs root");
            QVERIFY(QFile::link(outside + "/enhed", path));
            break;
        case Target::Device:
            if (!device(path))
                QSKIP("making a device node needs root");
            break;
        case Target::Pipe:
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        case Target::Folder:
            QVERIFY(QDir().mkpath(path));
            break;
        }
        const QStringList outsideBefore = snapshot(outside);
        const QStringList folderBefore = snapshot(folder);

        QString error;
        // write and writeBytes must agree; on the good rows the second call finds the regular file
        // that the first one left.
        QCOMPARE(TextFile::write(path, {"ny"}, &error), written);
        QCOMPARE(TextFile::writeBytes(path, "ny\r\n", &error), written);

        QCOMPARE(snapshot(outside), outsideBefore);
        if (written) {
            QVERIFY(error.isEmpty());
            QCOMPARE(readFile(path), QByteArray("ny\r\n"));
            // Only the target is left in the folder, so no temporary file remains.
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"design.txt"});
        } else {
            // A refusal returns exactly the message for the path, not some other text.
            QCOMPARE(error, TextFile::writeError(path));
            // The link, node, pipe or folder itself stays, and no temporary
            // file is left beside it.
            QCOMPARE(snapshot(folder), folderBefore);
        }
    }

    void writeErrorNamesEveryFile_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("message");
        QTest::newRow("one") << QStringList{"/a/design.txt"} << "Filen \"/a/design.txt\" kunne ikke gemmes.";
        QTest::newRow("two") << QStringList{"/a/design.txt", "/a/urlboks.txt"}
                             << "Filerne \"/a/design.txt\" og \"/a/urlboks.txt\" kunne ikke gemmes.";
        // The %1 in a name checks that paths are inserted as plain text, not treated as
        // placeholders.
        QTest::newRow("three") << QStringList{"/a/x.txt", "/a/y%1.txt", "/a/z.txt"}
                               << "Filerne \"/a/x.txt\", \"/a/y%1.txt\" og \"/a/z.txt\" kunne ikke gemmes.";
    }
    void writeErrorNamesEveryFile()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, message);
        QCOMPARE(TextFile::writeError(paths), message);
    }

    void missingFileIsNoList()
    {
        QVERIFY(!TextFile::read(testHome() + "/nothing.txt").has_value());
    }

    void readsOnlyRegularFiles_data() { addFileKindRows(); }
    void readsOnlyRegularFiles()
    {
        QFETCH(int, kind);
        const QString path = testHome() + "/slags/" + QTest::currentDataTag();
        QVERIFY(makeFileOfKind(FileKind(kind), path, "a\r\nb\r\n", TextFile::LineFileLimit + 1));
        // Only a regular file, or a link to one, can be read; every other kind gives no value from
        // both read and readBytes.
        const bool readable = kind == int(FileKind::Normal) || kind == int(FileKind::LinkToNormal);
        const auto lines = TextFile::read(path);
        QCOMPARE(lines.has_value(), readable);
        if (readable)
            QCOMPARE(*lines, QStringList({"a", "b"}));
        QCOMPARE(TextFile::readBytes(path, 100).has_value(), readable);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("read");
        // The limit is inclusive: a file exactly at it is read, one byte more is refused, and a
        // limit of 0 still allows an empty file.
        QTest::newRow("line file at its limit") << TextFile::LineFileLimit << TextFile::LineFileLimit << true;
        QTest::newRow("line file a byte over") << TextFile::LineFileLimit + 1 << TextFile::LineFileLimit << false;
        QTest::newRow("own limit") << qint64(10) << qint64(10) << true;
        QTest::newRow("own limit, a byte over") << qint64(11) << qint64(10) << false;
        QTest::newRow("empty file") << qint64(0) << qint64(0) << true;
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        QFETCH(bool, read);
        const QString path = testHome() + "/stor.txt";
        QVERIFY(writeFile(path, QByteArray(size, 'x')));
        const auto bytes = TextFile::readBytes(path, limit);
        QCOMPARE(bytes.has_value(), read);
        if (read)
            QCOMPARE(bytes->size(), size);
        // read() is held to LineFileLimit, so only the rows with that limit also check it.
        if (limit == TextFile::LineFileLimit)
            QCOMPARE(TextFile::read(path).has_value(), read);
    }

    // A full disk, or one over the size a process may write: the write
    // fails and the old file stays byte for byte.
    void fullDiskKeepsOldFile_data()
    {
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("fits");
        QTest::newRow("over the limit") << 5000 << false;
        QTest::newRow("a byte over") << 1001 << false;
        QTest::newRow("within the limit") << 1000 << true;
    }
    void fullDiskKeepsOldFile()
    {
        QFETCH(int, newSize);
        QFETCH(bool, fits);
        const QString dir = testHome() + "/fuld";
        QDir(dir).removeRecursively();
        const QString path = dir + "/design.txt";
        // The old file is already 2000 bytes, over the child's limit, so only the new write is
        // restricted.
        QVERIFY(writeFile(path, QByteArray(2000, 'g')));
        const QByteArray old = readFile(path);
        // newSize − 2 characters plus CRLF encode to exactly newSize bytes: 1000 fits the
        // 1000-byte limit, while 1001 is one byte over.
        const QStringList lines{QString(newSize - 2, u'n')};
        // The write runs in a child process with a file size limit; the test requires the child to
        // report a result.
        const auto saved = inChildWithFileSizeLimit(1000, [&] { return TextFile::write(path, lines); });
        QVERIFY(saved.has_value());
        QCOMPARE(*saved, fits);
        // On success the file holds the Windows-1252 encoding of the new lines; on failure it is
        // unchanged.
        QCOMPARE(readFile(path), fits ? TextFile::encode(TextFile::joinLines(lines), TextFile::Encoding::Ansi) : old);
        // No temporary file is left behind.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{"design.txt"});
    }
};

KRONU_TEST_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
