#include "testsupport.h"

#include "richeditactions.h"

#include "platform/richtext.h"

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QVBoxLayout>

namespace {

// A paragraph with a bullet, as rich edits write it, behind the paragraph
// properties given.
QByteArray bulleted(const QByteArray &indents)
{
    return "\\pard" + indents + "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}Vand\\par";
}

// A document of these paragraphs.
QByteArray document(const QByteArray &paragraphs)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f0\\fs20" + paragraphs
           + "}";
}

// A document of three paragraphs, the middle one given.
QByteArray between(const QByteArray &middle)
{
    return document("\\pard F\\'f8r\\par " + middle + "\\pard\\li360 Efter");
}

} // namespace

class TestRichEditActions : public QObject
{
    Q_OBJECT

    QWidget *window = nullptr;
    QTextEdit *editor = nullptr;
    TRichEditActions *actions = nullptr;

    // The editor's cursor in its second paragraph, or over all three.
    void placeCursor(bool all)
    {
        QTextCursor cursor(editor->document());
        if (all) {
            cursor.select(QTextCursor::Document);
        } else {
            cursor.movePosition(QTextCursor::NextBlock);
            cursor.movePosition(QTextCursor::Right);
        }
        editor->setTextCursor(cursor);
    }

private Q_SLOTS:
    void init()
    {
        window = new QWidget;
        editor = new QTextEdit(window);
        (new QVBoxLayout(window))->addWidget(editor);
        actions = new TRichEditActions(window);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        editor->setFocus();
        actions->attach(editor);
        QCOMPARE(actions->Target(), editor);
    }
    void cleanup()
    {
        delete window;
        window = nullptr;
    }

    // "Indsæt prik" twice gives back the paragraph as it was, whatever its
    // indents: the file written after it is the one written before. The
    // same for all paragraphs chosen at once.
    void bulletOffAndOnAgain_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<bool>("all");
        QTest::newRow("bullet without indent") << between(bulleted("")) << false;
        QTest::newRow("bullet at 720") << between(bulleted("\\li720")) << false;
        QTest::newRow("hanging bullet") << between(bulleted("\\li720\\fi-360")) << false;
        QTest::newRow("deep hanging bullet") << between(bulleted("\\li1440\\fi-720")) << false;
        QTest::newRow("bullet with a first-line indent") << between(bulleted("\\li360\\fi360")) << false;
        QTest::newRow("bullet, right indent, centred") << between(bulleted("\\qc\\li720\\ri720\\fi-360")) << false;
        QTest::newRow("paragraph at the edge") << between("\\pard Vand\\par ") << false;
        QTest::newRow("indented paragraph") << between("\\pard\\li720 Vand\\par ") << false;
        QTest::newRow("hanging paragraph") << between("\\pard\\li720\\fi-360 Vand\\par ") << false;
        QTest::newRow("first-line indent") << between("\\pard\\fi720 Vand\\par ") << false;
        QTest::newRow("all, bullets of three indents")
            << document(bulleted("") + bulleted("\\li720\\fi-360") + bulleted("\\li1440\\fi-720")) << true;
        QTest::newRow("all, indented paragraphs")
            << document("\\pard\\li720 Vand\\par\\pard\\li360\\fi-360 Vand\\par\\pard\\li1440 Vand") << true;
    }
    void bulletOffAndOnAgain()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(bool, all);
        QVERIFY(RichText::read(editor->document(), rtf));
        const QByteArray before = RichText::write(editor->document());
        placeCursor(all);
        const bool hadBullet = editor->textCursor().currentList();
        actions->aPrik->trigger();
        QCOMPARE(bool(editor->textCursor().currentList()), !hadBullet);
        QVERIFY(RichText::write(editor->document()) != before);
        actions->aPrik->trigger();
        QCOMPARE(bool(editor->textCursor().currentList()), hadBullet);
        QCOMPARE(RichText::write(editor->document()), before);
        // Undo takes each step back whole.
        editor->undo();
        QCOMPARE(bool(editor->textCursor().currentList()), !hadBullet);
        editor->undo();
        QCOMPARE(RichText::write(editor->document()), before);
    }

    // A bullet given in the editor to a paragraph without an indent moves
    // its text in by the list's indent, as before; off again, it is back at
    // the edge, and on again where it was.
    void bulletMadeInTheEditor()
    {
        QVERIFY(RichText::read(editor->document(), between("\\pard Vand\\par ")));
        const QByteArray plain = RichText::write(editor->document());
        placeCursor(false);
        actions->aPrik->trigger();
        const QTextBlock block = editor->textCursor().block();
        QVERIFY(block.textList());
        QCOMPARE(block.textList()->format().indent(), 1);
        const QByteArray withBullet = RichText::write(editor->document());
        QVERIFY(withBullet.contains("\\li600\\fi-360"));
        actions->aPrik->trigger();
        QCOMPARE(RichText::write(editor->document()), plain);
        actions->aPrik->trigger();
        QCOMPARE(RichText::write(editor->document()), withBullet);
    }
};

KRONU_TEST_MAIN(TestRichEditActions)
#include "tst_richeditactions.moc"
