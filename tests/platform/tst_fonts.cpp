#include "testsupport.h"

#include "platform/fonts.h"

#include <QFontInfo>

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
        QCOMPARE(font.family(), name);
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(Fonts::family(name), drawnWith);
        QCOMPARE(QFontInfo(font).family(), drawnWith);
    }
};

KRONU_TEST_MAIN(TestFonts)
#include "tst_fonts.moc"
