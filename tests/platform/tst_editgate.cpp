#include "testsupport.h"

#include "platform/editgate.h"
#include "platform/richedit.h"
#include "platform/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <memory>
#include <type_traits>

namespace {

// The document viewer's preparation: each paragraph's first line 8 pixels
// in.
void viewerIndent(QTextDocument *document)
{
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(8 - format.textIndent());
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

// An editor whose drop within itself can be played: QTextEdit's move of
// its own selection, as its text control makes it (removal and insertion
// in one edit block), for want of a drag that a test can start. A key over
// a selection is one change in TRichEdit, so that it is let in or refused
// whole, where Qt makes some two (Enter over a list): the plain QTextEdit
// beside it is given the key the same way, so that their undo steps agree.
template <typename Editor>
class Played : public Editor
{
public:
    Played() : Editor(nullptr) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if constexpr (std::is_same_v<Editor, QTextEdit>) {
            QTextCursor whole(this->document());
            const bool selection = this->textCursor().hasSelection();
            if (selection)
                whole.beginEditBlock();
            Editor::keyPressEvent(event);
            if (selection)
                whole.endEditBlock();
        } else {
            Editor::keyPressEvent(event);
        }
    }

public:

    void moveSelectionTo(int position)
    {
        const std::unique_ptr<QMimeData> source(this->createMimeDataFromSelection());
        QTextCursor at(this->document());
        at.setPosition(position);
        at.beginEditBlock();
        QTextCursor moved = this->textCursor();
        moved.removeSelectedText();
        this->setTextCursor(at);
        this->insertFromMimeData(source.get());
        at.endEditBlock();
    }
};

// The editor shown, its page as wide as the narrowest editor's.
void showNarrow(QTextEdit &editor)
{
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    editor.resize(300, 300);
    editor.show();
    QCoreApplication::processEvents();
    editor.resize(editor.width() - editor.viewport()->width() + int(RichText::PageWidth), 300);
    QCoreApplication::processEvents();
}

// The editor's content replaced by what the bytes read as, as a file is
// opened.
void open(QTextEdit &editor, const QByteArray &bytes)
{
    QTextDocument *document = RichEdit::newDocument(&editor);
    RichText::read(document, bytes);
    RichEdit::setDocument(&editor, document);
}

// The height of the document as Qt lays it out on the narrowest page,
// prepared as a window shows it once saved and opened there. (Qt's own
// clone() of a document that begins with a bullet gives its copy the
// other document's list, and fails.)
double laidOutHeight(const QTextDocument *document, const std::function<void(QTextDocument *)> &prepare)
{
    const auto copy = std::make_unique<QTextDocument>();
    copy->setDefaultFont(document->defaultFont());
    RichText::read(copy.get(), RichText::write(document));
    if (prepare)
        prepare(copy.get());
    copy->setTextWidth(RichText::PageWidth);
    return copy->documentLayout()->documentSize().height();
}

QString words(QRandomGenerator &random, int n)
{
    static const char *const some[] = {"kaffe", "og", "kage", "møde", "klokken", "tandlæge", "x",
                                       "husk", "æbler", "brød", "ordetderaldrigslutter"};
    QString text;
    for (int i = 0; i < n; ++i) {
        text += QString::fromUtf8(some[random.bounded(int(std::size(some)))]);
        text += random.bounded(6) == 0 ? u'\n' : u' ';
    }
    return text;
}

const char *const htmlSnippets[] = {
    "<p><b>Kaffe</b> og <span style=\"font-size:20pt;color:#ff0000\">kage</span></p>",
    "<ul><li>en</li><li>to</li><li><i>tre</i></li></ul>",
    "<ol><li>første</li><li>anden</li></ol><p>efter</p>",
    "<table border=1><tr><td>a</td><td>b b b</td></tr><tr><td>c</td><td>d</td></tr></table>",
    "<p style=\"margin-left:30px\">indrykket</p><p align=right>højre</p>",
    "<h1>Overskrift</h1><p>tekst</p>",
    "<span style=\"font-size:72pt\">STOR</span>",
};

const char *const markdownSnippets[] = {
    "**Kaffe** og *kage*",
    "- en\n- to\n- tre\n",
    "# Overskrift\n\ntekst\n\n1. a\n2. b\n",
};

} // namespace

class TestEditGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Edits of every kind, given to the editor and to a plain QTextEdit
    // alike, over editors in every state: each is either what QTextEdit
    // made of it, or refused, the text as it was with a message; and the
    // document never lays out taller than the wall, as the editor shows it
    // and as the document viewer does. The wall is low, so that both sides
    // of it are met. One seed here; bench/editgate.sh runs many
    // (KRONU_EDIT_SEEDS, KRONU_EDIT_ACTIONS).
    void editsAsQTextEditOrRefused()
    {
        constexpr double wall = 600;
        const int seeds = std::max(1, qEnvironmentVariableIntValue("KRONU_EDIT_SEEDS"));
        const int actions = qEnvironmentVariableIsSet("KRONU_EDIT_ACTIONS")
                                ? qEnvironmentVariableIntValue("KRONU_EDIT_ACTIONS")
                                : 400;
        // No time limit that a slow machine could meet.
        const std::vector<RichText::Gate> gates = {{.wall = wall, .milliseconds = 600'000, .prepare = {}},
                                                   {.wall = wall, .milliseconds = 600'000, .prepare = viewerIndent}};
        Played<TRichEdit> ours;
        Played<QTextEdit> qts;
        ours.setGates(gates);
        for (QTextEdit *editor : {static_cast<QTextEdit *>(&ours), static_cast<QTextEdit *>(&qts)})
            showNarrow(*editor);
        QCOMPARE(ours.viewport()->width(), int(RichText::PageWidth));
        QTextEdit source; // what is copied from another editor
        int accepted = 0;
        int refused = 0;
        MessageRecorder messages;
        const int firstSeed = qEnvironmentVariableIntValue("KRONU_EDIT_FIRST_SEED");
        for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            QRandomGenerator random(20261213 + seed);
            for (QTextEdit *editor : {static_cast<QTextEdit *>(&ours), static_cast<QTextEdit *>(&qts)})
                RichEdit::clear(editor);
            QStringList done;
            for (int n = 0; n < actions; ++n) {
                const QByteArray before = RichText::write(ours.document());
                const int length = ours.document()->characterCount() - 1;
                const int kind = random.bounded(20);
                const int a = random.bounded(length + 1);
                const int b = random.bounded(length + 1);
                const bool whole = random.bounded(3) == 0;
                const int choice = random.bounded(1000);
                const QString text = words(random, 1 + random.bounded(12));
                done << QStringLiteral("%1 (%2, %3, %4, %5)").arg(kind).arg(a).arg(b).arg(whole).arg(choice);
                const auto select = [&](QTextEdit *editor) {
                    QTextCursor cursor(editor->document());
                    if (whole) {
                        cursor.select(QTextCursor::Document);
                    } else {
                        cursor.setPosition(a);
                        cursor.setPosition(b, QTextCursor::KeepAnchor);
                    }
                    editor->setTextCursor(cursor);
                };
                const auto place = [&](QTextEdit *editor) {
                    QTextCursor cursor(editor->document());
                    cursor.setPosition(a);
                    editor->setTextCursor(cursor);
                };
                const auto act = [&](auto *editor) {
                    switch (kind) {
                    case 0: // a place or a selection
                        if (choice % 2)
                            select(editor);
                        else
                            place(editor);
                        break;
                    case 1: // plain text
                        place(editor);
                        QApplication::clipboard()->setText(text);
                        editor->paste();
                        break;
                    case 2: { // HTML over a selection
                        select(editor);
                        auto *data = new QMimeData;
                        data->setHtml(QString::fromUtf8(htmlSnippets[choice % std::size(htmlSnippets)]));
                        data->setText(text);
                        QApplication::clipboard()->setMimeData(data);
                        editor->paste();
                        break;
                    }
                    case 3: // Qt's rich-text fragment, copied from another editor
                        source.setHtml(QString::fromUtf8(htmlSnippets[choice % std::size(htmlSnippets)]));
                        source.selectAll();
                        source.copy();
                        place(editor);
                        editor->paste();
                        break;
                    case 4: { // Markdown
                        select(editor);
                        auto *data = new QMimeData;
                        data->setData(QStringLiteral("text/markdown"),
                                      markdownSnippets[choice % std::size(markdownSnippets)]);
                        data->setText(text);
                        QApplication::clipboard()->setMimeData(data);
                        editor->paste();
                        break;
                    }
                    case 5: { // a drop from elsewhere
                        QMimeData data;
                        if (choice % 2)
                            data.setHtml(QString::fromUtf8(htmlSnippets[choice % std::size(htmlSnippets)]));
                        data.setText(text);
                        QTextCursor at(editor->document());
                        at.setPosition(a);
                        const QPoint point = editor->cursorRect(at).center();
                        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(editor->viewport(), &enter);
                        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(editor->viewport(), &move);
                        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(editor->viewport(), &drop);
                        break;
                    }
                    case 6: { // a move within the editor, to a place outside the selection
                        select(editor);
                        const QTextCursor selection = editor->textCursor();
                        const int to = choice % (length + 1);
                        if (selection.hasSelection() && (to < selection.selectionStart() || to > selection.selectionEnd()))
                            editor->moveSelectionTo(to);
                        break;
                    }
                    case 7: { // a character format over the selection or the whole text
                        select(editor);
                        QTextCharFormat format;
                        const int sizes[] = {8, 12, 20, 36, 72};
                        switch (choice % 4) {
                        case 0:
                            format.setFontPointSize(sizes[choice / 4 % std::size(sizes)]);
                            break;
                        case 1:
                            format.setFontWeight(choice / 4 % 2 ? QFont::Bold : QFont::Normal);
                            break;
                        case 2:
                            format.setFontFamilies({choice / 4 % 2 ? QStringLiteral("Courier New")
                                                                   : QStringLiteral("DejaVu Serif")});
                            break;
                        default:
                            format.setFontItalic(true);
                        }
                        editor->mergeCurrentCharFormat(format);
                        break;
                    }
                    case 8: { // alignment and indents
                        select(editor);
                        const Qt::Alignment alignments[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                                            Qt::AlignRight | Qt::AlignAbsolute};
                        if (choice % 2) {
                            editor->setAlignment(alignments[choice / 2 % 3]);
                        } else {
                            QTextBlockFormat format;
                            format.setLeftMargin(choice % 60);
                            format.setIndent(choice / 2 % 3);
                            editor->textCursor().mergeBlockFormat(format);
                        }
                        break;
                    }
                    case 9: { // a bullet on or off, as the bullet action does it, as one change
                        select(editor);
                        QTextCursor cursor = editor->textCursor();
                        cursor.beginEditBlock();
                        if (QTextList *list = cursor.currentList()) {
                            list->remove(cursor.block());
                            QTextBlockFormat format = cursor.blockFormat();
                            format.setIndent(0);
                            cursor.setBlockFormat(format);
                        } else {
                            cursor.createList(QTextListFormat::ListDisc);
                        }
                        cursor.endEditBlock();
                        break;
                    }
                    case 10:
                    case 11: // Enter
                        QTest::keyClick(editor, Qt::Key_Return);
                        break;
                    case 12: // a letter typed, or a blank
                        QTest::keyClicks(editor, QString(QChar(u"xæ W"[choice % 4])));
                        break;
                    case 13:
                        QTest::keyClick(editor, choice % 2 ? Qt::Key_Backspace : Qt::Key_Delete);
                        break;
                    case 14:
                    case 15:
                        editor->undo();
                        break;
                    case 16:
                        editor->redo();
                        break;
                    case 17:
                        select(editor);
                        editor->cut();
                        break;
                    case 18: // keys that undo and redo
                        QTest::keyClick(editor, Qt::Key_Z,
                                        choice % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                        break;
                    default: // the ends
                        editor->moveCursor(choice % 2 ? QTextCursor::Start : QTextCursor::End);
                    }
                };
                const qsizetype told = messages.messages.size();
                act(&qts);
                act(&ours);
                QCoreApplication::processEvents();
                const QByteArray after = RichText::write(ours.document());
                const QByteArray expected = RichText::write(qts.document());
                // The seed and the last actions: kind (place, end, whole, choice).
                const QString what =
                    QStringLiteral("seed %1, action %2: … %3").arg(seed).arg(n).arg(done.mid(std::max(0, n - 6)).join(u' '));
                if (after == expected) {
                    if (after != before) {
                        ++accepted;
                        QVERIFY2(messages.messages.size() == told, qPrintable(what));
                    }
                } else {
                    ++refused;
                    QVERIFY2(after == before, qPrintable(what + "\n" + after + "\n" + expected));
                    QVERIFY2(messages.messages.size() > told, qPrintable(what));
                    // Both from where the refusal left the text, as saved
                    // and opened again; where that lays out taller than
                    // the wall (a numbered list is saved as text), empty.
                    open(ours, before);
                    open(qts, before);
                    if (laidOutHeight(ours.document(), {}) > wall || laidOutHeight(ours.document(), viewerIndent) > wall) {
                        RichEdit::clear(&ours);
                        RichEdit::clear(&qts);
                    }
                }
                const QTextCursor cursor = ours.textCursor();
                QVERIFY2(cursor.position() >= 0 && cursor.position() < ours.document()->characterCount(),
                         qPrintable(what));
                QVERIFY2(ours.document()->documentLayout()->documentSize().height() <= wall,
                         qPrintable(what + QStringLiteral(", %1 high").arg(ours.document()->documentLayout()->documentSize().height()) + "\n" + after));
                QVERIFY2(laidOutHeight(ours.document(), viewerIndent) <= wall, qPrintable(what));
            }
        }
        qInfo("%d changes let in, %d refused", accepted, refused);
        QVERIFY(accepted > 0);
        QVERIFY(refused > 0);
    }

    // Ctrl+A and 72 points over a document that opens in a moment, every
    // paragraph empty or of ordinary words: refused, the text as it was,
    // and the editor's layout reaches its end.
    void largeFormatChangeRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("100,000 empty paragraphs") << QString(RichText::ParagraphLimit - 1, u'\n');
        QTest::newRow("0.5 MB of words") << QStringLiteral("kaffe og kage klokken tandlæge ").repeated(16'000);
    }
    void largeFormatChangeRefused()
    {
        QFETCH(QString, text);
        TRichEdit editor;
        editor.setGates({RichText::Gate{}, RichText::Gate{.prepare = viewerIndent}});
        showNarrow(editor);
        RichEdit::setPlainText(&editor, text);
        const QByteArray before = RichText::write(editor.document());
        const int steps = editor.document()->availableUndoSteps();
        MessageRecorder messages;
        editor.selectAll();
        QTextCharFormat format;
        format.setFontPointSize(72);
        editor.mergeCurrentCharFormat(format);
        QCoreApplication::processEvents();
        QCOMPARE(RichText::write(editor.document()), before);
        QCOMPARE(editor.document()->availableUndoSteps(), steps);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages.first().startsWith(QStringLiteral("Ændringen kan ikke foretages: ")));
        // Qt lays the document out to its end, no taller than the wall.
        const QTextBlock last = editor.document()->lastBlock();
        QTRY_VERIFY_WITH_TIMEOUT(last.layout() && last.layout()->lineCount() > 0, 60'000);
        QVERIFY(editor.document()->documentLayout()->documentSize().height() <= RichText::HeightLimit);
    }

    // A paste into a document whose one paragraph is an empty bullet, made
    // so in each way a user gets there, in plain text or a list of HTML:
    // what QTextEdit makes of it.
    void pasteIntoEmptyBullet_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("html");
        for (const char *html : {"", "<ul><li>en</li><li>to</li></ul>"}) {
            const char *kind = *html ? "a list" : "plain text";
            QTest::addRow("bullet, then %s", kind) << 0 << html;
            QTest::addRow("a bulleted paragraph deleted, then %s", kind) << 1 << html;
            QTest::addRow("undone back to an empty bullet, then %s", kind) << 2 << html;
        }
    }
    void pasteIntoEmptyBullet()
    {
        QFETCH(int, way);
        QFETCH(QString, html);
        TRichEdit ours;
        QTextEdit qts;
        for (QTextEdit *editor : {static_cast<QTextEdit *>(&ours), &qts}) {
            showNarrow(*editor);
            RichEdit::clear(editor);
            switch (way) {
            case 0:
                editor->textCursor().createList(QTextListFormat::ListDisc);
                break;
            case 1:
                editor->textCursor().createList(QTextListFormat::ListDisc);
                QTest::keyClicks(editor, QStringLiteral("punkt"));
                editor->selectAll();
                QTest::keyClick(editor, Qt::Key_Delete);
                break;
            default:
                editor->textCursor().createList(QTextListFormat::ListDisc);
                QTest::keyClicks(editor, QStringLiteral("punkt"));
                editor->undo();
            }
            QVERIFY(editor->textCursor().currentList());
            auto *data = new QMimeData;
            data->setText(QStringLiteral("en\nto"));
            if (!html.isEmpty())
                data->setHtml(html);
            QApplication::clipboard()->setMimeData(data);
            editor->paste();
        }
        QCOMPARE(RichText::write(ours.document()), RichText::write(qts.document()));
        QCOMPARE(ours.textCursor().position(), qts.textCursor().position());
    }

    // A paragraph moved into a word of 9,900 letters, making it longer than
    // a word may be: refused, the paragraph where it was, with no undo
    // step; within the limit, moved as QTextEdit moves it.
    void moveWithinTheEditor_data()
    {
        QTest::addColumn<int>("letters");
        QTest::addColumn<bool>("taken");
        QTest::newRow("past the word's limit") << 200 << false;
        QTest::newRow("within it") << 50 << true;
    }
    void moveWithinTheEditor()
    {
        QFETCH(int, letters);
        QFETCH(bool, taken);
        Played<TRichEdit> ours;
        Played<QTextEdit> qts;
        const QString text = QString(9'900, u'x') + u'\n' + QString(letters, u'y');
        for (QTextEdit *editor : {static_cast<QTextEdit *>(&ours), static_cast<QTextEdit *>(&qts)})
            RichEdit::setPlainText(editor, text);
        const QByteArray before = RichText::write(ours.document());
        MessageRecorder messages;
        for (auto *editor : {static_cast<QTextEdit *>(&ours), static_cast<QTextEdit *>(&qts)}) {
            QTextCursor paragraph(editor->document());
            paragraph.setPosition(9'901);
            paragraph.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            editor->setTextCursor(paragraph);
        }
        ours.moveSelectionTo(5'000);
        qts.moveSelectionTo(5'000);
        QCoreApplication::processEvents();
        if (taken) {
            QCOMPARE(RichText::write(ours.document()), RichText::write(qts.document()));
            QCOMPARE(messages.messages, QStringList());
        } else {
            QCOMPARE(ours.toPlainText(), text);
            QCOMPARE(RichText::write(ours.document()), before);
            QCOMPARE(ours.document()->availableUndoSteps(), 0);
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY(messages.messages.first().endsWith(": " + RichText::limitText(RichText::Limit::Word) + '.'));
        }
    }

    // An undo that would take the text past the wall is given back by a
    // redo: the text and both its histories stay as they were.
    void undoPastTheWallGivenBack()
    {
        TRichEdit editor;
        showNarrow(editor);
        RichEdit::clear(&editor);
        QTest::keyClicks(&editor, QStringLiteral("kort"));
        editor.selectAll();
        QTextCharFormat big;
        big.setFontPointSize(72);
        editor.mergeCurrentCharFormat(big);
        // The wall lowered under the text it held before.
        const double height = editor.document()->documentLayout()->documentSize().height();
        QTextCharFormat small;
        small.setFontPointSize(8);
        editor.mergeCurrentCharFormat(small);
        editor.setGates({RichText::Gate{.wall = height / 2, .prepare = {}}});
        const QByteArray before = RichText::write(editor.document());
        const int undo = editor.document()->availableUndoSteps();
        MessageRecorder messages;
        editor.undo();
        QCoreApplication::processEvents();
        QCOMPARE(RichText::write(editor.document()), before);
        QCOMPARE(editor.document()->availableUndoSteps(), undo);
        QCOMPARE(editor.document()->availableRedoSteps(), 0);
        QCOMPARE(messages.messages.size(), 1);
    }

    // Typing stops a line short of the wall, the text as it was, and Enter
    // at the wall is refused: each with the message for text put in.
    void typingStopsAtTheWall()
    {
        TRichEdit editor;
        showNarrow(editor);
        RichEdit::clear(&editor);
        editor.setGates({RichText::Gate{.wall = 200, .prepare = {}}});
        MessageRecorder messages;
        for (int i = 0; i < 200 && messages.messages.isEmpty(); ++i) {
            QTest::keyClicks(&editor, QStringLiteral("ord "));
            QTest::keyClick(&editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        QVERIFY(!messages.messages.isEmpty());
        QVERIFY(messages.messages.first().startsWith(QStringLiteral("Teksten kan ikke sættes ind: ")));
        QVERIFY(editor.document()->documentLayout()->documentSize().height() <= 200);
    }
};

KRONU_TEST_MAIN(TestEditGate)
#include "tst_editgate.moc"
