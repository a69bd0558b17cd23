/*
 * Tests the font helpers in Fonts and how RichText uses them. A chosen name stays on the QFont,
 * while QFontInfo checks the family actually matched. familyName strips a trailing bracketed
 * foundry tag. families() lists each installed non-private family once. A tagged name resolves to
 * its family both when a document is written to RTF and when older RTF that names the tagged font
 * is read back. The data needs the Liberation fonts and the named families installed.
 */
#include "testsupport.h"

#include "platform/fonts.h"
#include "platform/richtext.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString familyAt(const QTextDocument &document, int position)
{
    // QTextCursor takes a non-const document, and the cursor here only reads, so the const_cast
    // leaves the document unchanged.
    QTextCursor c(const_cast<QTextDocument *>(&document));
    c.setPosition(position);
    // value(0) gives an empty string when the format names no family, so a missing font shows as a
    // failed comparison rather than a crash.
    return c.charFormat().fontFamilies().toStringList().value(0);
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The name the user chose is what the font carries; Linux draws it with
    // the stand-in.
    void standIns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("drawnWith");
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("Courier New") << "Courier New" << "Liberation Mono";
        QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
        QTest::newRow("installed as it is") << "Liberation Sans" << "Liberation Sans";
    }
    void standIns()
    {
        QFETCH(QString, name);
        QFETCH(QString, drawnWith);
        const QFont font = Fonts::pixelFont(name, 13);
        // family() keeps the name asked for even where another family is drawn; QFontInfo below
        // reports the family actually matched.
        QCOMPARE(font.family(), name);
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(Fonts::family(name), drawnWith);
        QCOMPARE(QFontInfo(font).family(), drawnWith);
    }

    // A name with Qt's foundry tag names the family before it.
    void familyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::newRow("foundry") << "C059 [urw]" << "C059";
        QTest::newRow("unknown foundry") << "Z003 [UKWN]" << "Z003";
        // The space inside the brackets still belongs to the tag; the space before the bracket is
        // dropped from the family.
        QTest::newRow("foundry ending in a space") << "Nimbus Sans [URW ]" << "Nimbus Sans";
        QTest::newRow("words and a foundry") << "Times New Roman [Monotype]" << "Times New Roman";
        QTest::newRow("family only") << "Courier New" << "Courier New";
        // With nothing before the brackets, or brackets that are not at the end, the name is
        // returned unchanged.
        QTest::newRow("brackets alone") << "[urw]" << "[urw]";
        QTest::newRow("bracket inside") << "Skrift [1] B" << "Skrift [1] B";
        QTest::newRow("empty") << "" << "";
    }
    void familyName()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QCOMPARE(Fonts::familyName(name), family);
    }

    // The families to choose from: every installed one, each once, by its
    // family name.
    void familiesOnceEach()
    {
        const QStringList families = Fonts::families();
        QSet<QString> seen;
        for (const QString &f : families) {
            // Each listed name is already a bare family, so familyName leaves it as it is.
            QCOMPARE(Fonts::familyName(f), f);
            // Names are compared case-folded, so two entries differing only in case count as the
            // same family twice.
            QVERIFY2(!seen.contains(f.toCaseFolded()), qPrintable(f + " twice"));
            seen.insert(f.toCaseFolded());
        }
        const QStringList installed = QFontDatabase::families();
        // Every installed non-private family must be offered, once its foundry tag is stripped.
        for (const QString &f : installed)
            if (!QFontDatabase::isPrivateFamily(f))
                QVERIFY2(seen.contains(Fonts::familyName(f).toCaseFolded()), qPrintable(f));
    }

    // A font named with a foundry, as documents and settings were saved
    // until now, finds its family; a document names it by its family.
    void taggedNamesFindTheirFamily_data() { addTaggedFamilies(); }
    void taggedNamesFindTheirFamily()
    {
        QFETCH(QString, tagged);
        QFETCH(QString, family);
        QCOMPARE(Fonts::family(tagged), family);
        const QFont font = Fonts::pixelFont(tagged, 13);
        QCOMPARE(font.family(), family);
        QCOMPARE(Fonts::familyName(QFontInfo(font).family()), family);

        // Written: the font table names the family.
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat format;
        format.setFontFamilies(QStringList{tagged});
        cursor.insertText(QStringLiteral("Vand og brød"), format);
        const QByteArray rtf = RichText::write(&document);
        // The family appears in the RTF as a font table entry, after a space and ended by ';', and
        // the tagged form appears nowhere.
        QVERIFY2(rtf.contains(' ' + family.toLatin1() + ';'), rtf.constData());
        QVERIFY2(!rtf.contains(tagged.toLatin1()), rtf.constData());
        QTextDocument read;
        QVERIFY(RichText::read(&read, rtf));
        // Position 2 lies inside the inserted text, so it carries the format read back.
        QCOMPARE(familyAt(read, 2), family);

        // Saved with the foundry: read by the family.
        const QByteArray old = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 "
                               + tagged.toLatin1() + ";}}\\f1 Vand og br\\'f8d\\par}";
        // Reading into the same document replaces its content, which the plain text check below
        // relies on.
        QVERIFY(RichText::read(&read, old));
        QCOMPARE(read.toPlainText(), QStringLiteral("Vand og brød"));
        // The text uses the \f1 entry, which names the tagged font, and the read gives it the bare
        // family.
        QCOMPARE(familyAt(read, 2), family);
    }
};

KRONU_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
