#pragma once

// Checks shared by the tests of the rich-text editors: the properties
// window's alarm message and calendar document, and the alarm window.

#include "egenskabsformUnit.h"
#include "richeditactions.h"

#include "controls/Fontsizebox.h"

#include <QImage>
#include <QTextEdit>
#include <QtTest>

#include <functional>

// A document for an editor: "Vand" bold and " og brød" plain, in Arial 14.
inline const QByteArray formateretTekst = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs28{\\b Vand} og br\\'f8d}";

// The pixels of the editor's view that are red, and those that are dark
// (text in black or any other dark colour).
inline int redPixels(QTextEdit *editor)
{
    const QImage image = editor->viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 110 && c.blue() < 110;
        }
    return n;
}
inline int darkPixels(QTextEdit *editor)
{
    const QImage image = editor->viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

// Shows the properties window on `page`, the focus in `editor`.
inline void focusEditor(QWidget *page, QTextEdit *editor)
{
    egenskabsform->show();
    egenskabsform->egenskabsBog->setCurrentWidget(page);
    egenskabsform->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(egenskabsform));
    editor->setFocus();
    QCOMPARE(egenskabsform->redigering->Target(), editor);
}

// The editor was given formateretTekst: the edit actions and the format
// panel follow the cursor in that document, typing changes it (`changed`
// tells whether the page counts the text as changed) and undo takes the
// typing back.
inline void checkLoadedEditor(QTextEdit *editor, QComboBox *fontName, TFontSizeComboBox *sizBox,
                              const std::function<bool()> &changed)
{
    TRichEditActions *r = egenskabsform->redigering;
    QCOMPARE(editor->toPlainText(), QString("Vand og brød"));
    QVERIFY(!editor->document()->isModified());
    QVERIFY(!changed());
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Right);
    QVERIFY(r->aFed->isChecked());
    QCOMPARE(fontName->currentText(), QString("Arial"));
    QCOMPARE(sizBox->currentText(), QString("14"));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(!r->aFed->isChecked());
    QTest::keyClicks(editor, QStringLiteral("!"));
    QCOMPARE(editor->toPlainText(), QString("Vand og brød!"));
    QVERIFY(editor->document()->isModified());
    QVERIFY(changed());
    r->aAnnuller->trigger();
    QCOMPARE(editor->toPlainText(), QString("Vand og brød"));
}

// The editor holds bold red text; after `fresh` (the page's "Ny" or "Nyt")
// the text typed next is in the editor's font, neither bold nor red, on the
// screen as well as in its format.
inline void checkFreshTextUnformatted(QTextEdit *editor, const std::function<void()> &fresh)
{
    editor->setPlainText(QStringLiteral("Rød"));
    editor->selectAll();
    QTextCharFormat rødFed;
    rødFed.setFontWeight(QFont::Bold);
    rødFed.setForeground(Qt::red);
    editor->mergeCurrentCharFormat(rødFed);
    editor->moveCursor(QTextCursor::End);
    QVERIFY(redPixels(editor) > 0);
    fresh();
    QTest::keyClicks(editor, QStringLiteral("Kaffe"));
    QCOMPARE(editor->toPlainText(), QString("Kaffe"));
    for (int i = 1; i <= 5; ++i) {
        QTextCursor c(editor->document());
        c.setPosition(i);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
        QVERIFY(!c.charFormat().hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(!c.charFormat().hasProperty(QTextFormat::FontFamilies));
        QVERIFY(!c.charFormat().hasProperty(QTextFormat::FontPointSize));
    }
    QCOMPARE(editor->document()->defaultFont(), editor->font());
    QCOMPARE(redPixels(editor), 0);
    QVERIFY(darkPixels(editor) > 0);
}
