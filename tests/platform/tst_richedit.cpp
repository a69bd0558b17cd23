#include "testsupport.h"

#include "platform/richedit.h"
#include "platform/richtext.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

// An editor in Arial 14 whose text is bold and red in Courier New, its
// cursor at the end, so that the text typed next would be too.
void formatAll(QTextEdit &editor)
{
    editor.setFont(QFont(QStringLiteral("Arial"), 14));
    editor.setPlainText(QStringLiteral("rød og fed"));
    editor.selectAll();
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(Qt::red);
    format.setFontFamilies({QStringLiteral("Courier New")});
    editor.mergeCurrentCharFormat(format);
    editor.moveCursor(QTextCursor::End);
}

} // namespace

class TestRichEdit : public QObject
{
    Q_OBJECT

    QString file(const QByteArray &bytes) const
    {
        const QString path = testHome() + QStringLiteral("/besked.txt");
        return writeFile(path, bytes) ? path : QString();
    }

private Q_SLOTS:
    // The text typed after a new content starts in the editor's font: no
    // format of the text before carries over.
    void nothingCarriesOver_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("a file") << 0;
        QTest::newRow("plain text") << 1;
        QTest::newRow("nothing") << 2;
    }
    void nothingCarriesOver()
    {
        QFETCH(int, how);
        QTextEdit editor;
        formatAll(editor);
        QPointer<QTextDocument> before = editor.document();
        for (int round = 0; round < 2; ++round) {
            switch (how) {
            case 0:
                QVERIFY(RichEdit::load(&editor, file("Kaffe")));
                break;
            case 1:
                RichEdit::setPlainText(&editor, QStringLiteral("Kaffe"));
                break;
            default:
                RichEdit::clear(&editor);
                break;
            }
            // The document replaced is freed, the editor's first as well as one made here.
            QVERIFY(before.isNull());
            before = editor.document();
            QCOMPARE(editor.document()->defaultFont(), editor.font());
            QVERIFY(!editor.document()->isModified());
            QCOMPARE(editor.textCursor().position(), 0);
            QTest::keyClicks(&editor, QStringLiteral("ny "));
            QTextCursor typed(editor.document());
            typed.setPosition(2);
            const QTextCharFormat format = typed.charFormat();
            QVERIFY(!format.hasProperty(QTextFormat::FontWeight));
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
            QVERIFY(!format.hasProperty(QTextFormat::FontFamilies));
            QCOMPARE(editor.toPlainText(), how == 2 ? QString("ny ") : QString("ny Kaffe"));
            formatAll(editor);
        }
    }

    // The editor's own signals, undo and the modified flag work on the new
    // document; a document owned elsewhere stays.
    void theEditorGoesOnWithTheNewDocument()
    {
        QTextEdit editor;
        QTextDocument owned;
        editor.setDocument(&owned);
        QVERIFY(RichEdit::load(&editor, file("{\\rtf1 {\\b fed} tekst}")));
        QCOMPARE(owned.parent(), nullptr);
        QSignalSpy changed(&editor, &QTextEdit::textChanged);
        QSignalSpy format(&editor, &QTextEdit::currentCharFormatChanged);
        editor.moveCursor(QTextCursor::End);
        QCOMPARE(editor.currentCharFormat().fontWeight(), int(QFont::Normal));
        editor.moveCursor(QTextCursor::Start);
        editor.moveCursor(QTextCursor::Right);
        QCOMPARE(editor.currentCharFormat().fontWeight(), int(QFont::Bold));
        QVERIFY(!format.isEmpty());
        editor.moveCursor(QTextCursor::End);
        QTest::keyClicks(&editor, QStringLiteral("!"));
        QCOMPARE(changed.size(), 1);
        QVERIFY(editor.document()->isModified());
        editor.undo();
        QCOMPARE(editor.toPlainText(), QString("fed tekst"));
    }

    // A file that cannot be read leaves the editor as it was.
    void failedLoadKeepsTheText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("more than a document may hold") << QByteArray(RichText::WordLimit + 1, 'x');
    }
    void failedLoadKeepsTheText()
    {
        QFETCH(QByteArray, bytes);
        QTextEdit editor;
        editor.setPlainText(QStringLiteral("før"));
        const QTextDocument *document = editor.document();
        const QString path = bytes.isEmpty() ? testHome() + QStringLiteral("/mangler.rtf") : file(bytes);
        QString error;
        QVERIFY(!RichEdit::load(&editor, path, &error));
        QCOMPARE(error, "Filen \"" + path + "\" kunne ikke læses.");
        QCOMPARE(editor.document(), document);
        QCOMPARE(editor.toPlainText(), QString("før"));
    }

    // What the editor's own preparation makes of a document is what is
    // measured: a file within the height wall as read, but above it once
    // every paragraph is indented past the page, is refused.
    void preparedDocumentIsMeasured()
    {
        const QString path = file(QByteArray("x ").repeated(10'000).append("\r\n").repeated(60));
        const auto pastThePage = [](QTextDocument *document) {
            QTextCursor all(document);
            all.select(QTextCursor::Document);
            QTextBlockFormat format;
            format.setLeftMargin(2 * RichText::PageWidth);
            all.mergeBlockFormat(format);
        };
        QTextEdit editor;
        QVERIFY(RichEdit::load(&editor, path));
        editor.setPlainText(QStringLiteral("før"));
        QString error;
        QVERIFY(!RichEdit::load(&editor, path, &error, pastThePage));
        QCOMPARE(error, "Filen \"" + path + "\" kunne ikke læses.");
        QCOMPARE(editor.toPlainText(), QString("før"));
    }

    // A read-only editor keeps the size its document was measured at: Ctrl
    // with the wheel, and the zoom keys, change nothing there.
    void readOnlyEditorKeepsItsZoom_data()
    {
        QTest::addColumn<QFont>("font");
        QFont pixels(QStringLiteral("Tahoma"));
        pixels.setPixelSize(13);
        QTest::newRow("pixel size") << pixels;
        QTest::newRow("point size") << QFont(QStringLiteral("Tahoma"), 10);
    }
    void readOnlyEditorKeepsItsZoom()
    {
        QFETCH(QFont, font);
        QTextEdit editor;
        editor.setReadOnly(true);
        editor.setFont(font);
        RichEdit::keepZoom(&editor);
        RichEdit::setPlainText(&editor, QStringLiteral("Kaffe"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QPointF at(10, 10);
        for (const int delta : {240, -240, 120}) {
            QWheelEvent wheel(at, editor.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(editor.viewport(), &wheel);
        }
        QTest::keyClick(&editor, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(&editor, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(editor.font(), font);
        QCOMPARE(editor.document()->defaultFont(), font);
    }
};

KRONU_TEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
