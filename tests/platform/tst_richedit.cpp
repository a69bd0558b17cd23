#include "testsupport.h"

#include "platform/richedit.h"
#include "platform/richtext.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

namespace {

// A window's preparation that indents every paragraph past the page.
void pastThePage(QTextDocument *document)
{
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLeftMargin(2 * RichText::PageWidth);
    all.mergeBlockFormat(format);
}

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

    // Within the limits a paste inserts what QTextEdit's paste inserts, of
    // the same kind of text, in the same format, over the same selection.
    void pastesAsQTextEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QByteArray>("markdown");
        for (const bool selection : {false, true}) {
            const char *where = selection ? "over a selection" : "at the cursor";
            QTest::addRow("plain text, %s", where) << "Kaffe\nog\tkage" << QString() << true << selection
                                                   << QByteArray();
            QTest::addRow("HTML, %s", where)
                << "Kaffe"
                << "<p><b>Kaffe</b> og <span style=\"font-size:20pt;color:#ff0000\">kage</span></p><ul><li>x</li></ul>"
                << true << selection << QByteArray();
            QTest::addRow("HTML to an editor without rich text, %s", where)
                << "Kaffe og kage" << "<b>Kaffe</b> og kage" << false << selection << QByteArray();
            for (const bool rich : {true, false})
                QTest::addRow("Markdown first, %s, rich text %s", where, rich ? "taken" : "not taken")
                    << "Kaffe" << "<i>Kaffe</i>" << rich << selection << QByteArray("**Kaffe** og *kage*");
        }
    }
    void pastesAsQTextEdit()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QFETCH(bool, rich);
        QFETCH(bool, selection);
        QFETCH(QByteArray, markdown);
        TRichEdit ours;
        QTextEdit qts;
        for (QTextEdit *editor : {static_cast<QTextEdit *>(&ours), &qts}) {
            editor->setAcceptRichText(rich);
            formatAll(*editor);
            if (selection) {
                QTextCursor cursor = editor->textCursor();
                cursor.setPosition(2);
                cursor.setPosition(6, QTextCursor::KeepAnchor);
                editor->setTextCursor(cursor);
            }
            auto *source = new QMimeData;
            if (!markdown.isEmpty())
                source->setData(QStringLiteral("text/markdown"), markdown);
            source->setText(text);
            if (!html.isNull())
                source->setHtml(html);
            QApplication::clipboard()->setMimeData(source);
            editor->paste();
        }
        QCOMPARE(RichText::write(ours.document()), RichText::write(qts.document()));
        QCOMPARE(ours.textCursor().position(), qts.textCursor().position());
    }

    // A paste past a limit is refused, one within taken, wherever the
    // cursor stands: a word at its limit, a letter pasted into it.
    void pasteAtTheLimit_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("taken");
        const int end = RichText::WordLimit;
        QTest::newRow("at the end") << end << end << "y" << false;
        QTest::newRow("at the start") << 0 << 0 << "y" << false;
        QTest::newRow("over a letter") << end - 1 << end << "y" << true;
        QTest::newRow("over two letters, three") << 1 << 3 << "yyy" << false;
        QTest::newRow("after a blank") << end << end << " y" << true;
        QTest::newRow("nothing") << end << end << "" << true;
    }
    void pasteAtTheLimit()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, pasted);
        QFETCH(bool, taken);
        TRichEdit editor;
        const QString word(RichText::WordLimit, u'x');
        editor.setPlainText(word);
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        QApplication::clipboard()->setText(pasted);
        MessageRecorder messages;
        editor.paste();
        const QString after = QString(word).replace(std::min(anchor, position), std::abs(position - anchor), pasted);
        QCOMPARE(editor.toPlainText(), taken ? after : word);
        const QString refusal = "Teksten kan ikke sættes ind: " + RichText::limitText(RichText::Limit::Word) + '.';
        // The message comes once the change is over.
        QCoreApplication::processEvents();
        QCOMPARE(messages.messages, taken ? QStringList{} : QStringList{refusal});
    }

    // A drop from elsewhere is a paste where it falls.
    void dropAtTheLimit_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("taken");
        QTest::newRow("into the word") << "y" << false;
        QTest::newRow("a word of its own") << "y " << true;
    }
    void dropAtTheLimit()
    {
        QFETCH(QString, dropped);
        QFETCH(bool, taken);
        TRichEdit editor;
        editor.resize(300, 200);
        editor.show();
        const QString word(RichText::WordLimit, u'x');
        editor.setPlainText(word);
        QMimeData source;
        source.setText(dropped);
        const QPoint at = editor.cursorRect(QTextCursor(editor.document())).center();
        MessageRecorder messages;
        QDragEnterEvent enter(at, Qt::CopyAction, &source, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &source, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &source, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.viewport(), &drop);
        const QString text = editor.toPlainText();
        QCOMPARE(QString(text).remove(dropped), word);
        QCOMPARE(text.size(), word.size() + (taken ? dropped.size() : 0));
        const QString refusal = "Teksten kan ikke sættes ind: " + RichText::limitText(RichText::Limit::Word) + '.';
        // The message comes once the change is over.
        QCoreApplication::processEvents();
        QCOMPARE(messages.messages, taken ? QStringList{} : QStringList{refusal});
    }

    // A paste is tried through each of the editor's gates, with each
    // window's preparation: text well within the editor's own wall is
    // refused where another window that shows it indents it past the page.
    void pasteMeetsEveryGate_data()
    {
        QTest::addColumn<bool>("indentedElsewhere");
        QTest::newRow("the editor's own gate") << false;
        QTest::newRow("and a window that indents past the page") << true;
    }
    void pasteMeetsEveryGate()
    {
        QFETCH(bool, indentedElsewhere);
        const QString pasted = QStringLiteral("x ").repeated(100).append(u'\n').repeated(10);
        // The wall twice the text's height in the editor.
        QTextDocument measured;
        double height = 0;
        QVERIFY(RichText::read(&measured, pasted.toUtf8(), &height));
        const RichText::Gate own{.wall = 2 * height, .prepare = {}};
        TRichEdit editor;
        if (indentedElsewhere)
            editor.setGates({own, {.wall = own.wall, .prepare = pastThePage}});
        else
            editor.setGates({own});
        QApplication::clipboard()->setText(pasted);
        MessageRecorder messages;
        editor.paste();
        QCOMPARE(editor.toPlainText(), indentedElsewhere ? QString() : pasted);
        const QString refusal = "Teksten kan ikke sættes ind: " + RichText::limitText(RichText::Limit::Height) + '.';
        // The message comes once the change is over.
        QCoreApplication::processEvents();
        QCOMPARE(messages.messages, indentedElsewhere ? QStringList{refusal} : QStringList{});
    }
};

KRONU_TEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
