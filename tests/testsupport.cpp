/*
 * Sets up an isolated test run and provides the fixtures and checks that the tests share. The
 * TestEnvironment constructor points HOME, the XDG folders, the runtime folder and the sound
 * server into a fresh temporary folder, and records that folder for testHome, which the link
 * fixture then uses for its targets. File helpers make each kind of file a reader meets. A forked
 * child under a file-size limit stands in for a full disk, and an alarm ends a run that hangs. The
 * rich-text rows are built by measuring documents with RichText::read, and saveLimitRow consumes
 * them, catching messages through a chain of MessageRecorders that hand the handler back as each
 * one ends.
 */
#include "testsupport.h"

#include "platform/messages.h"
#include "platform/richedit.h"
#include "platform/richtext.h"
#include "platform/systemclock.h"

#include <QDir>
#include <QFile>
#include <QClipboard>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMimeData>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextDocument>

#include <cerrno>
#include <cstdlib>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Set by the TestEnvironment constructor and read by testHome; it stays empty until a
// TestEnvironment exists, and a second one replaces it.
QString currentHome;
}

// QTemporaryDir fills the XXXXXX with random characters and removes the folder when the
// environment is destroyed.
TestEnvironment::TestEnvironment() : m_home(QDir::tempPath() + QStringLiteral("/kronu-test-XXXXXX"))
{
    currentHome = m_home.path();
    const QByteArray home = QFile::encodeName(currentHome);
    setenv("HOME", home.constData(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").constData(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").constData(), 1);
    // Unlike the others, this is set without overwriting, so a platform already named in the
    // environment wins and a run can still be shown on screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QByteArray runtime = home + "/.runtime";
    QDir().mkpath(QFile::decodeName(runtime));
    // The XDG rules require a runtime folder that only its owner can enter, so it is set to 0700.
    QFile::setPermissions(QFile::decodeName(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    // No test plays on a real sound server; the sound tests bring their own.
    setenv("PULSE_SERVER", ("unix:" + runtime + "/no-sound-server").constData(), 1);
    // No test sets the computer's clock, even as root.
    SystemClock::useRecorder();
}

QString testHome()
{
    // Empty before any TestEnvironment has been made.
    return currentHome;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first. The result is false when the open fails or fewer bytes are
    // written; empty bytes give an empty file and true.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, just as an empty file does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void addFileKindRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("normal file") << int(FileKind::Normal);
    QTest::newRow("link to a normal file") << int(FileKind::LinkToNormal);
    QTest::newRow("link to /dev/zero") << int(FileKind::LinkToDevice);
    QTest::newRow("named pipe") << int(FileKind::Pipe);
    QTest::newRow("oversized") << int(FileKind::Oversized);
    QTest::newRow("folder") << int(FileKind::Folder);
}

bool makeFileOfKind(FileKind kind, const QString &path, const QByteArray &bytes, qint64 oversize)
{
    // Whatever stands at the path, whether file, link or folder, is cleared first, because
    // QFile::link and mkfifo fail on an existing path and a row may remake a path as another kind.
    QFile::remove(path);
    QDir(path).removeRecursively();
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (kind) {
    case FileKind::Normal:
        return writeFile(path, bytes);
    case FileKind::LinkToNormal: {
        // The target lies outside the file's folder, so that a listing of
        // that folder holds the link alone.
        const QString target = testHome() + "/.link-targets/" + QString::number(qHash(path)) + ".target";
        QFile::remove(target);
        // The target name comes from the path's hash, so each path gets its own target; the link
        // is made only once the target is written.
        return writeFile(target, bytes) && QFile::link(target, path);
    }
    case FileKind::LinkToDevice:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case FileKind::Pipe:
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case FileKind::Oversized: {
        QFile f(path);
        // Resizing the fresh empty file extends it without writing data, which is how it stays
        // sparse.
        return f.open(QIODevice::WriteOnly) && f.resize(oversize);
    }
    case FileKind::Folder:
        return QDir().mkpath(path);
    }
    // Reached only for a value outside the enum.
    return false;
}

std::optional<bool> inChildWithFileSizeLimit(qint64 limit, const std::function<bool()> &save)
{
    // Flushing first keeps text buffered in the parent from being copied into the child and
    // written twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        getrlimit(RLIMIT_FSIZE, &r);
        // Only the soft limit is lowered, which needs no privilege; a limit above the hard limit
        // makes setrlimit fail, and the child exits with 2.
        r.rlim_cur = rlim_t(limit);
        if (setrlimit(RLIMIT_FSIZE, &r) != 0)
            _exit(2);
        bool saved = true;
        try {
            // Exit codes are 0 for saved, 1 for not saved, 2 when the limit could not be set, and
            // 3 for an exception. The parent maps everything above 1, and any death by signal, to
            // nullopt. For example, with a limit of 1000, a save writing 1500 bytes sees its write
            // fail; if save then returns false, the child exits 1 and the result is false.
            saved = save();
        } catch (...) {
            _exit(3);
        }
        // _exit skips static destructors and atexit handlers, so the child does not run the
        // parent's cleanup.
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    // The wait is retried when a signal interrupts it.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

HangGuard::HangGuard(int seconds)
{
    struct sigaction action {};
    // A captureless lambda converts to a plain handler. It uses only write and _Exit, which are
    // safe inside a signal handler, because it runs in the middle of whatever call hangs.
    action.sa_handler = [](int) {
        static const char text[] = "FAIL!  : a call did not return in time: it hangs\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, sizeof text - 1);
        std::_Exit(1);
    };
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(unsigned(seconds));
}

HangGuard::~HangGuard()
{
    ::alarm(0);
}

namespace {
// The newest live recorder; each recorder's m_previous links it to the one before.
MessageRecorder *currentRecorder = nullptr;
}

MessageRecorder::MessageRecorder() : m_previous(currentRecorder)
{
    currentRecorder = this;
    // Messages go only to the newest recorder until it ends.
    Messages::setHandler([this](const QString &text) { messages.append(text); });
}

MessageRecorder::~MessageRecorder()
{
    // The handler is handed back to the recorder that was collecting before, or cleared when there
    // is none; this assumes recorders end in the reverse order of their making.
    currentRecorder = m_previous;
    if (m_previous)
        Messages::setHandler([previous = m_previous](const QString &text) { previous->messages.append(text); });
    else
        Messages::setHandler({});
}

void addRichTextLimitRows(const std::function<void(QTextDocument *)> &shownBy)
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("stepText");
    QTest::addColumn<QString>("stepHtml");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("beyond");
    using namespace RichText;
    const auto rtf = [](const QByteArray &body) { return "{\\rtf1 " + body + "}"; };
    // Words of nine letters and a blank.
    const auto words = [](int characters) { return QByteArray("abcdefghi ").repeated(characters / 10); };
    // As many 72-point paragraphs as the height holds, as the reader
    // reckons it: each as high as the first. In a font of their own, so
    // that the editor's font makes them no lower.
    const QByteArray big = "{\\fonttbl{\\f0 Arial;}}\\f0\\fs144 ";
    // The height RichText::read reports, or -1 when it refuses the bytes.
    const auto reckoned = [](const QByteArray &bytes) {
        QTextDocument document;
        double height = 0;
        return RichText::read(&document, bytes, &height) ? height : -1;
    };
    const double one = reckoned("{\\rtf1 " + big + "\\par }");
    const double each = reckoned("{\\rtf1 " + big + "\\par \\par }") - one;
    // one minus each is what the first paragraph adds beyond the rest, so the count is the largest
    // n with (one − each) + n·each ≤ HeightLimit: with one 100, each 80 and a HeightLimit of 1000,
    // (1000 − 20) / 80 = 12.25, giving 12.
    const int bigParagraphs = int((HeightLimit - (one - each)) / each);
    // A letter in each size from the smallest.
    QByteArray sizes;
    // Each letter uses a different \fs (in RTF half-points), so the document uses every size up to
    // FontLimit, and the 600-point step adds one more.
    for (int size = 1; size <= FontLimit; ++size)
        sizes += "{\\fs" + QByteArray::number(size) + " x}";
    // Letters written in nine bytes each (U+A733, "\\u-22733?"), in the
    // smallest size and in words of twenty, to within 2,000 bytes of the
    // file's limit: fewer than the step adds, a paragraph of them.
    const QByteArray letter = "\\u-22733?";
    const QByteArray word = letter.repeated(20) + ' ';
    const QByteArray paragraph = "\\par " + word.repeated(ParagraphCharacterLimit / 21);
    const qint64 target = FileLimit - 2000;
    const qint64 rest = target % paragraph.size();
    // A word is 20 × 9 + 1 = 181 bytes. The remainder is filled with whole words, then letters: a
    // rest of 400 takes 2 words (362 bytes) and 4 letters (36), 398 bytes in all. The step's 2000
    // / 9 + 1 = 223 letters come to 2007 bytes, just past the 2,000 left.
    const QByteArray first = word.repeated(rest / word.size()) + letter.repeated(rest % word.size() / letter.size());
    const QByteArray large = "\\fs2 " + first + paragraph.repeated(target / paragraph.size());
    struct Row
    {
        const char *name;
        QByteArray bytes;
        QString text;
        QString html;
        Limit limit;
    };
    // Plain text steps add a paragraph or letters; the HTML steps add a format run (italic), a new
    // size, or a taller first paragraph.
    const Row rows[] = {
        {"paragraphs", rtf(QByteArray("\\par ").repeated(ParagraphLimit)), "\n", {}, Limit::Paragraphs},
        // In the smallest size, within the height.
        {"characters",
         rtf("\\fs2 "
             + words(ParagraphCharacterLimit).append("\\par ").repeated(CharacterLimit / ParagraphCharacterLimit)),
         "x\n", {}, Limit::Characters},
        {"characters of a paragraph", rtf(words(ParagraphCharacterLimit)), "x", {}, Limit::ParagraphCharacters},
        {"a word", rtf(QByteArray(WordLimit, 'x')), "x", {}, Limit::Word},
        {"changes of format",
         rtf(QByteArray("{\\b x}y ").repeated(FormatRunLimit / 200).append("\\par ").repeated(100)), {}, "<i>z</i>",
         Limit::FormatRuns},
        {"fonts", rtf(sizes), {}, "<span style=\"font-size:600pt\">x</span>", Limit::Fonts},
        {"bytes of the file", rtf(large), QString(2000 / 9 + 1, QChar(0xA733)) + '\n', {}, Limit::FileSize},
        // The first paragraph made taller.
        {"72-point paragraphs", rtf(big + QByteArray("\\par ").repeated(bigParagraphs)), {},
         "<span style=\"font-size:200pt\">x</span>", Limit::Height},
    };
    for (const Row &row : rows) {
        // Both rows carry the same bytes and step; only the beyond row takes the step and expects
        // its limit, while the other expects Limit::None.
        QTest::addRow("%s, at the limit", row.name) << row.bytes << row.text << row.html << int(Limit::None) << false;
        QTest::addRow("%s, just beyond", row.name) << row.bytes << row.text << row.html << int(row.limit) << true;
    }
    if (!shownBy)
        return;
    // Paragraphs of one line in the narrowest editor that the other
    // window's indent breaks into two: a 72-point letter, then as many
    // 12-point ones as it takes, found by measuring.
    const Gate shown{.prepare = shownBy};
    // Like reckoned, but laid out through a gate; the empty gate {} lays out without the other
    // window's preparation.
    const auto measured = [](const QByteArray &bytes, const Gate &gate) {
        QTextDocument document;
        double height = 0;
        return RichText::read(&document, bytes, &height, gate) ? height : -1;
    };
    QByteArray line;
    // Adds 12-point letters after the 72-point one until the prepared layout is taller than the
    // plain one, that is, until the line wraps only in the other window. If none of the 100 does,
    // the last line, with 99 letters, is kept.
    for (int letters = 0; letters < 100; ++letters) {
        line = "x{\\fs24 " + QByteArray(letters, 'x') + "}\\par ";
        const QByteArray one = rtf(big + line);
        if (measured(one, shown) > measured(one, {}))
            break;
    }
    const double shownOne = measured(rtf(big + line), shown);
    const double shownEach = measured(rtf(big + line + line), shown) - shownOne;
    // The same count as bigParagraphs, measured in the other window.
    const int lines = int((HeightLimit - (shownOne - shownEach)) / shownEach);
    QByteArray body = big + line.repeated(lines);
    // Within a 72-point letter of the wall as the window lays it out.
    const double bigLetter =
        measured(rtf(big + "x\\par x\\par "), shown) - measured(rtf(big + "x\\par "), shown);
    // When one more 72-point paragraph would still fit, a leading one is added, bringing the body
    // within a letter of the wall.
    if (measured(rtf(body), shown) + bigLetter <= HeightLimit)
        body = big + "x\\par " + line.repeated(lines);
    // The step, a letter's paragraph, passes the wall only there.
    Limit passed = Limit::None;
    QTextDocument beyond;
    QVERIFY(RichText::read(&beyond, rtf(big + "x\\par " + body.mid(big.size()))));
    // Checks that one more letter's paragraph still reads under the call's default gate but is
    // refused under the other window's gate, and that it is refused for height.
    QVERIFY(!RichText::read(&beyond, rtf(big + "x\\par " + body.mid(big.size())), nullptr, shown, &passed));
    QCOMPARE(passed, Limit::Height);
    QTest::newRow("paragraphs at the other window's wall, at the limit")
        << rtf(body) << "x\n" << QString() << int(Limit::None) << false;
    QTest::newRow("paragraphs at the other window's wall, just beyond")
        << rtf(body) << "x\n" << QString() << int(Limit::Height) << true;
}

void saveLimitRow(QTextEdit *editor, const QString &path, const std::function<void()> &save)
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, stepText);
    QFETCH(QString, stepHtml);
    QFETCH(int, limit);
    QFETCH(bool, beyond);
    // The table tries the limits of what a document holds; the time its
    // layout may take is tried on its own. Here the time is ample, so that
    // a row at the file's size holds whatever else the machine is doing.
    constexpr int ample = 120'000;
    const RichText::Gate gate{.milliseconds = ample};
    auto *rich = qobject_cast<TRichEdit *>(editor);
    QVERIFY(rich);
    // The editor's gates are restored by a scope guard even when a failed QVERIFY returns early;
    // meanwhile every gate gets ample time.
    const std::vector<RichText::Gate> gates = rich->gates();
    const auto restore = qScopeGuard([rich, gates] { rich->setGates(gates); });
    std::vector<RichText::Gate> ampleGates = gates;
    for (RichText::Gate &g : ampleGates)
        g.milliseconds = ample;
    rich->setGates(ampleGates);
    QTextDocument *document = RichEdit::newDocument(editor);
    RichText::Limit passed = RichText::Limit::None;
    // The document at the limit must read; on failure the message names the limit it passed.
    QVERIFY2(RichText::read(document, bytes, nullptr, gate, &passed), qPrintable(RichText::limitText(passed)));
    RichEdit::setDocument(editor, document);
    // The file must not exist yet, so that the later checks that nothing was written mean
    // something.
    QVERIFY(!QFileInfo::exists(path));
    if (beyond) {
        const QString rule = RichText::limitText(RichText::Limit(limit));
        const QString before = editor->toPlainText();
        auto *step = new QMimeData;
        if (stepHtml.isEmpty())
            step->setText(stepText);
        else
            step->setHtml(stepHtml);
        // The clipboard takes ownership of the mime data.
        QApplication::clipboard()->setMimeData(step);
        {
            MessageRecorder recorder;
            editor->paste();
            // The message comes once the change is over.
            QCoreApplication::processEvents();
            QCOMPARE(recorder.messages, QStringList{"Teksten kan ikke sættes ind: " + rule + '.'});
        }
        QCOMPARE(editor->toPlainText(), before);
        // Put in by the program with undo off, which the editor's door
        // cannot undo: the save refuses it.
        editor->document()->setUndoRedoEnabled(false);
        // A cursor made on the document stands at its start, where the step belongs.
        QTextCursor start(editor->document());
        if (stepHtml.isEmpty())
            start.insertText(stepText);
        else
            start.insertHtml(stepHtml);
        editor->document()->setUndoRedoEnabled(true);
        // The text after the insertion, which the refused save must leave untouched.
        const QString typed = editor->toPlainText();
        {
            MessageRecorder recorder;
            save();
            QCOMPARE(recorder.messages,
                     QStringList{"Filen \"" + QDir::toNativeSeparators(path) + "\" kunne ikke gemmes: " + rule + '.'});
        }
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(editor->toPlainText(), typed);
        // Still modified, since nothing was saved.
        QVERIFY(editor->document()->isModified());
    } else {
        {
            MessageRecorder recorder;
            save();
            QCOMPARE(recorder.messages, QStringList{});
        }
        QTextDocument back;
        // Read back with the editor's default font, so that writing both gives the same RTF when
        // nothing was lost; the RTF is compared rather than plain text, so formatting counts too.
        back.setDefaultFont(editor->document()->defaultFont());
        QVERIFY(RichText::load(&back, path, nullptr, gate));
        QCOMPARE(RichText::write(&back), RichText::write(editor->document()));
    }
}

void addTaggedFamilies()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("family");
    bool any = false;
    const QStringList installed = QFontDatabase::families();
    for (const QString &f : installed) {
        // lastIndexOf finds the last " [", so "A [b] [c]" gives the family "A [b]"; bracket > 0
        // rules out a name that starts with it.
        const qsizetype bracket = f.lastIndexOf(QStringLiteral(" ["));
        if (bracket > 0 && f.endsWith(u']') && !QFontDatabase::isPrivateFamily(f)) {
            QTest::newRow(qPrintable(f)) << f << f.left(bracket);
            any = true;
        }
    }
    if (!any)
        QSKIP("No family is installed from more than one foundry here (fonts-urw-base35 gives some)");
}

QStringList latinFamilies()
{
    // Tahoma leads the list whether or not it is installed.
    QStringList families{QStringLiteral("Tahoma")};
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::writingSystems(family).contains(QFontDatabase::Latin))
            families << family;
    return families;
}
