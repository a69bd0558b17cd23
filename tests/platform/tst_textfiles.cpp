#include "testsupport.h"

#include "platform/cp1252.h"
#include "platform/textfiles.h"

#include <QFile>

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
        QTest::newRow("mixed") << QByteArray("a\r\rb\n\r\nc") << QStringList{"a", "", "b", "", "c"} << ansi;
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\n") << QStringList{"", ""} << ansi;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << ansi;
        QTest::newRow("cp1252") << QByteArray("\xE6\xF8\xE5\r\n") << QStringList{"æøå"} << ansi;
        QTest::newRow("utf8 bom") << QByteArray("\xEF\xBB\xBF\xC3\xA6\xC3\xB8\r\n") << QStringList{"æø"}
                                  << int(TextFile::Encoding::Utf8);
        QTest::newRow("utf16le bom") << QByteArray("\xFF\xFE\xE6\x00\r\x00\n\x00x\x00", 10) << QStringList{"æ", "x"}
                                     << int(TextFile::Encoding::Utf16LE);
        QTest::newRow("utf16be bom") << QByteArray("\xFE\xFF\x00\xE6", 4) << QStringList{"æ"}
                                     << int(TextFile::Encoding::Utf16BE);
        QTest::newRow("utf8 without bom is cp1252") << QByteArray("\xC3\xA6") << QStringList{"Ã¦"} << ansi;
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

    void writeIsCp1252WithCrLf()
    {
        const QString path = testHome() + "/write.txt";
        QVERIFY(TextFile::write(path, {"æøå", "", "#C0C0C0"}));
        QCOMPARE(readFile(path), QByteArray("\xE6\xF8\xE5\r\n\r\n#C0C0C0\r\n"));
    }

    void writeKeepsWhatCp1252Lacks()
    {
        const QString path = testHome() + "/utf8.txt";
        QVERIFY(TextFile::write(path, {"Gödöllő"}));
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
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        const bool ok = TextFile::write(path, {"bad"}, &error);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (ok)
            QSKIP("running with rights that ignore folder permissions");
        QVERIFY(error.contains("keep.txt"));
        QCOMPARE(*TextFile::read(path), QStringList{"good"});
    }

    void missingFileIsNoList()
    {
        QVERIFY(!TextFile::read(testHome() + "/nothing.txt").has_value());
    }
};

KRONU_TEST_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
