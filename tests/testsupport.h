#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

class QTextDocument;

class QTextEdit;
#include <optional>

// Every test runs with HOME in a fresh temporary folder, so that nothing
// touches a real user's files, and headless unless told otherwise.
class TestEnvironment
{
public:
    TestEnvironment();
    QString home() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
};

// The temporary HOME of this test run.
QString testHome();

// Small file helpers for fixtures.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// The kinds of file a reader meets: only the first two are read, the rest
// are refused without being opened (a pipe would wait for a writer, a
// device never ends).
enum class FileKind { Normal, LinkToNormal, LinkToDevice, Pipe, Oversized, Folder };
// Adds the int column "kind" and one row per kind, for a reader's table.
void addFileKindRows();
// Makes a file of the kind at `path`: the normal file (and the one a link
// points to) holds `bytes`, the oversized one is a sparse file of
// `oversize` bytes.
bool makeFileOfKind(FileKind kind, const QString &path, const QByteArray &bytes, qint64 oversize);

// Runs `save` in a child process whose files may grow to `limit` bytes and
// no further, as on a full disk, without privileges: SIGXFSZ is ignored, so
// a write past the limit fails instead of ending the process. The result
// of `save` in the child, or nothing when the child did not run to its end.
std::optional<bool> inChildWithFileSizeLimit(qint64 limit, const std::function<bool()> &save);

// Ends the test run with a message when the scope is not left within the
// seconds: around a call that must never hang, so that a hang fails at once.
class HangGuard
{
public:
    explicit HangGuard(int seconds);
    ~HangGuard();
};

// Documents at each of the rich-text limits, and the step that takes each
// just beyond it, for the tables of the editors that save rich text: the
// rows "<limit>, at the limit" and "<limit>, just beyond", with the columns
// "bytes" (RTF of the document at the limit), "stepText" and "stepHtml"
// (what takes it beyond, added at its start, where the editor's cursor
// stands: as the clipboard holds it, plain text or HTML), "limit" (the
// RichText::Limit the step passes, as an int) and "beyond" (whether the row
// takes the step). The file's own limit is met to within 2,000 bytes.
// `shownBy`, when given, is the preparation of the other window that shows
// what the editor saves: a row then holds the document at the height wall
// as that window indents it, the step taking it past the wall there while
// the editor's own layout stays far within.
void addRichTextLimitRows(const std::function<void(QTextDocument *)> &shownBy = {});
// A row of that table in an editor that saves rich text: the document at
// the limit put in the editor; beyond it, the step pasted is refused with
// a message naming the limit and the text left as it was, and the step
// added as typed text is refused by `save` (the user's save to `path`) with
// the same, no file written and the text kept; at the limit, `save` writes
// a file that reads back as the editor holds it.
void saveLimitRow(QTextEdit *editor, const QString &path, const std::function<void()> &save);

// The families Qt lists with a foundry, each installed from more than one
// ("C059 [urw]", "C059 [UKWN]" with the URW fonts): the rows of a table,
// columns "tagged" and "family"; skipped where there are none.
void addTaggedFamilies();
// Tahoma, the windows' font, and every installed family that writes Latin:
// each font a window's text may be drawn in.
QStringList latinFamilies();

// Collects the program's message boxes instead of showing them; one made
// while another collects takes over until it ends.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList messages;

private:
    MessageRecorder *m_previous;
};

#define KRONU_TEST_MAIN(TestObject)                                                                                    \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        TestEnvironment environment;                                                                                   \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
