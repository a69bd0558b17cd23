/*
 * Tests the alarm window: its fixed look, that its read-only editor stays wide when the window is
 * squeezed and ignores Ctrl-wheel zoom, that showAlarm loads a text file into the memo with
 * indented paragraphs or shows a message when it can't, and how its close button differs from the
 * window's close box. Each test starts from an emptied data folder under the test home, the login
 * name forced to "anna", a fresh MessageRecorder and newly created forms; cleanup undoes these in
 * reverse order. TitleAtShow records the title at each Show event, so a test can see the title the
 * window had when it first appeared.
 */
#include "testsupport.h"

#include "alarmUnit.h"
#include "kronu.h"
#include "main.h"
#include "tekstformUnit.h"

#include "platform/datafolder.h"
#include "platform/richtext.h"

#include <QDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QWheelEvent>

#include <optional>

namespace {

// The window's title each time it is shown.
class TitleAtShow : public QObject
{
public:
    // Parented to the watched window, so the filter is deleted along with the window.
    explicit TitleAtShow(QWidget *window) : QObject(window) { window->installEventFilter(this); }
    QStringList titles;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            titles << static_cast<QWidget *>(watched)->windowTitle();
        // Returning false lets the Show event reach the window as usual; the filter only records.
        return false;
    }
};

} // namespace

class TestAlarmUnit : public QObject
{
    Q_OBJECT

    std::optional<MessageRecorder> messages;

    // Root of the per-user data; init removes it so no file from an earlier test survives.
    QString data() const { return testHome() + "/Kronumappe"; }
    // The default name follows the year-month-day-hour-minute pattern with zeros in the date
    // fields, as the daily alarm names in tst_alarmsider do. The name is appended directly, so
    // alarmTekster must already end with a separator.
    QString textFile(const QString &name = QStringLiteral("0000-00-00-08-00.txt")) const
    {
        return mainform->alarmTekster + name;
    }

private Q_SLOTS:
    void init()
    {
        // The folder is removed before the forms are created, so the forms find no alarms.
        QDir(data()).removeRecursively();
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        // The recorder is in place before CreateForms, so it covers everything the forms do from
        // their creation onward.
        messages.emplace();
        CreateForms();
    }
    void cleanup()
    {
        // Reverse order of init: forms go first, then the recorder, then the login-name override.
        DestroyForms();
        messages.reset();
        DataFolder::setLoginNameOverride(std::nullopt);
    }

    void form()
    {
        QCOMPARE(alarmform->windowTitle(), QString("Kronu"));
        QCOMPARE(alarmform->size(), QSize(373, 266));
        QVERIFY(alarmform->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(alarmform->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(alarmform->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(alarmform->Memo->isReadOnly());
        QCOMPARE(alarmform->knapPanel->height(), 31);
        QCOMPARE(alarmform->lukKnap->text(), QString("Luk"));
        QCOMPARE(alarmform->lukKnap->size(), QSize(74, 25));
        // Picture 0 of the main window's pictures, right of the caption.
        QCOMPARE(alarmform->lukKnap->icon().cacheKey(), mainform->ImageList.at(0).cacheKey());
        QCOMPARE(alarmform->lukKnap->layoutDirection(), Qt::RightToLeft);
        QVERIFY(!alarmform->isVisible());
    }

    // A document within the reader's limits stays below Qt's layout wall
    // only in an editor no narrower than the page the reader measures on:
    // the windows a user can squeeze keep their editors wide enough.
    void squeezedWindowKeepsItsEditorWide_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("alarm window") << QStringLiteral("alarmform");
        QTest::newRow("document viewer") << QStringLiteral("tekstform");
    }
    void squeezedWindowKeepsItsEditorWide()
    {
        QFETCH(QString, window);
        // Both branches are cast to QWidget because the conditional operator needs one common
        // type. The row name selects both the window and its editor.
        QWidget *form = window == u"alarmform" ? static_cast<QWidget *>(alarmform) : tekstform;
        QTextEdit *editor = window == u"alarmform" ? alarmform->Memo : tekstform->infoTekst;
        form->show();
        // Resizing to 1x1 after show asks for the smallest size; the window's minimum size then
        // decides what it really gets.
        form->resize(1, 1);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Lets the layout settle at the clamped size before any width is read.
        QCoreApplication::processEvents();
        // On failure, the message gives the editor width, the form size and the form's minimum
        // size.
        QVERIFY2(editor->width() >= 160, qPrintable(QStringLiteral("%1 form %2x%3 min %4x%5").arg(editor->width()).arg(form->width()).arg(form->height()).arg(form->minimumWidth()).arg(form->minimumHeight())));
        // The viewport, not the editor frame, must be at least the width RichText lays pages out
        // on.
        QVERIFY2(editor->viewport()->width() >= RichText::PageWidth, qPrintable(QString::number(editor->viewport()->width())));
        form->hide();
    }

    // Nor can a user zoom their text past the size it was measured at.
    void readOnlyEditorsKeepTheirZoom_data() { squeezedWindowKeepsItsEditorWide_data(); }
    void readOnlyEditorsKeepTheirZoom()
    {
        QFETCH(QString, window);
        QTextEdit *editor = window == u"alarmform" ? alarmform->Memo : tekstform->infoTekst;
        QVERIFY(editor->isReadOnly());
        const QFont font = editor->font();
        const QPointF at(10, 10);
        // An angle delta of 240 is two wheel notches at Qt's 120 per notch. With Ctrl held,
        // QTextEdit would normally zoom on it.
        QWheelEvent wheel(at, at, QPoint(), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        // Sent straight to the viewport, where QTextEdit receives wheel events.
        QApplication::sendEvent(editor->viewport(), &wheel);
        // An unchanged font shows the zoom request was ignored.
        QCOMPARE(editor->font(), font);
    }

    void showAlarmShowsTitleAndMessage()
    {
        // The content has a CRLF line break and the Latin-1 byte \xE6. The expected plain text
        // shows the CRLF read as one paragraph break and the byte read as æ.
        QVERIFY(writeFile(textFile(), "Husk at vande\r\nblomsterne i k\xE6lderen"));
        // Created before showAlarm so it sees the Show event; the window owns it.
        const auto *shown = new TitleAtShow(alarmform);
        QVERIFY(alarmform->showAlarm(QStringLiteral("Blomster"), textFile()));
        // Exactly one Show, already with the new title, so the title is set before the window
        // appears.
        QCOMPARE(shown->titles, QStringList{"Blomster"});
        QVERIFY(alarmform->isVisible());
        QVERIFY(!alarmform->isModal());
        QCOMPARE(alarmform->windowTitle(), QString("Blomster"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Husk at vande\nblomsterne i kælderen"));
        // Every paragraph's first line indented by 6 points.
        const qreal indent = 6.0 * alarmform->Memo->logicalDpiX() / 72.0;
        int blocks = 0;
        for (QTextBlock b = alarmform->Memo->document()->begin(); b.isValid(); b = b.next(), ++blocks)
            QCOMPARE(b.blockFormat().textIndent(), indent);
        // The two lines of the file give exactly two blocks, and each was checked above.
        QCOMPARE(blocks, 2);
        // The cursor is at the start with no selection, and focus is on the close button, not the
        // memo.
        QCOMPARE(alarmform->Memo->textCursor().position(), 0);
        QVERIFY(!alarmform->Memo->textCursor().hasSelection());
        QCOMPARE(alarmform->focusWidget(), alarmform->lukKnap);
        // An empty list means showAlarm showed no error.
        QCOMPARE(messages->messages, QStringList{});

        // A second alarm replaces title and message.
        QVERIFY(writeFile(textFile("0000-00-00-09-00.txt"), "Kaffe"));
        // Called again while the window is still visible; the title and text must be replaced, not
        // added to.
        QVERIFY(alarmform->showAlarm(QStringLiteral("Pause"), textFile("0000-00-00-09-00.txt")));
        QCOMPARE(alarmform->windowTitle(), QString("Pause"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Kaffe"));
    }

    // A text file that is missing or holds more than a document may.
    void missingTextFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << QByteArray();
        // ParagraphLimit newlines give one block more than that count, so the text is over the
        // limit.
        QTest::newRow("more than a document may hold") << QByteArray(RichText::ParagraphLimit, '\n');
    }
    void missingTextFile()
    {
        QFETCH(QByteArray, bytes);
        // An empty row writes no file, so the "missing" case reads a name that is absent from the
        // emptied folder.
        if (!bytes.isEmpty())
            QVERIFY(writeFile(textFile(), bytes));
        const bool shown = alarmform->showAlarm(QStringLiteral("Blomster"), textFile());
        QVERIFY(!shown);
        // Both rows give the same message, with \r separating its parts, and the window stays
        // hidden.
        QCOMPARE(messages->messages,
                 QStringList{" Der er opstået en fejl. \r Der kan være en fil, der ikke blev fundet. "});
        QVERIFY(!alarmform->isVisible());
    }

    void lukKnap_data()
    {
        QTest::addColumn<int>("key");
        // Key 0 stands for a mouse click; the other rows are Qt key codes sent to the button.
        QTest::newRow("click") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void lukKnap()
    {
        QFETCH(int, key);
        QVERIFY(writeFile(textFile(), "Kaffe"));
        QVERIFY(alarmform->showAlarm(QStringLiteral("Pause"), textFile()));
        if (key == 0)
            QTest::mouseClick(alarmform->lukKnap, Qt::LeftButton);
        else
            QTest::keyClick(alarmform->lukKnap, Qt::Key(key));
        // Unlike the close box below, the close button also resets the title to "Alarm" and
        // empties the memo.
        QVERIFY(!alarmform->isVisible());
        QCOMPARE(alarmform->windowTitle(), QString("Alarm"));
        QVERIFY(alarmform->Memo->document()->isEmpty());
    }

    void closeBoxKeepsTitleAndMessage()
    {
        QVERIFY(writeFile(textFile(), "Kaffe"));
        QVERIFY(alarmform->showAlarm(QStringLiteral("Pause"), textFile()));
        // close() returns true when the window accepts the close event; title and text stay as
        // they were.
        QVERIFY(alarmform->close());
        QVERIFY(!alarmform->isVisible());
        QCOMPARE(alarmform->windowTitle(), QString("Pause"));
        QCOMPARE(alarmform->Memo->toPlainText(), QString("Kaffe"));
    }
};

KRONU_TEST_MAIN(TestAlarmUnit)
#include "tst_alarmUnit.moc"
