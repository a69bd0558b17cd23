/*
 * Tests TFontSizeComboBox, which fills its list from the name given to SetFontName. An installed
 * family, matched without regard to case, gets the same sixteen fixed sizes, while an unknown or
 * empty name gets an empty list. Each SetFontName rebuilds the list and leaves no entry selected.
 * Only activated, as a user's pick raises it, leads to OnChange and OnNyFontSize.
 */
#include "testsupport.h"

#include "controls/Fontsizebox.h"

#include <QFontDatabase>

class TestFontsizebox : public QObject
{
    Q_OBJECT

    static QStringList entries(const QComboBox &box)
    {
        // Collects the item texts in list order, for comparison with the expected sizes.
        QStringList list;
        for (int i = 0; i < box.count(); ++i)
            list << box.itemText(i);
        return list;
    }

private Q_SLOTS:
    void sizes_data()
    {
        const QStringList fixed{"8", "9", "10", "11", "12", "14", "16", "18",
                                "20", "22", "24", "26", "28", "36", "48", "72"};
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("scalable family") << "Liberation Sans" << fixed;
        QTest::newRow("name without regard to case") << "liberation serif" << fixed;
        QTest::newRow("a stand-in counts as installed") << "Courier New" << fixed;
        QTest::newRow("unknown name") << "Ingen Skrift Hedder Sådan" << QStringList();
        QTest::newRow("empty name") << "" << QStringList();
    }
    void sizes()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        TFontSizeComboBox box;
        box.SetFontName(name);
        // FontName hands back the name exactly as given, case included.
        QCOMPARE(box.FontName(), name);
        QCOMPARE(entries(box), expected);
        QCOMPARE(box.currentIndex(), -1);
    }

    void rebuildClearsSelection()
    {
        TFontSizeComboBox box;
        box.SetFontName("Liberation Sans");
        box.setCurrentIndex(3);
        // Setting the same name again still rebuilds the list, clearing the earlier selection.
        box.SetFontName("Liberation Sans");
        QCOMPARE(box.count(), 16);
        QCOMPARE(box.currentIndex(), -1);
    }

    void onlyTheUserIsReported()
    {
        TFontSizeComboBox box;
        QSignalSpy change(&box, &TFontSizeComboBox::OnChange);
        QSignalSpy size(&box, &TFontSizeComboBox::OnNyFontSize);
        box.SetFontName("Liberation Sans");
        // Selecting in code reports nothing.
        box.setCurrentIndex(4);
        QCOMPARE(change.count(), 0);
        QCOMPARE(size.count(), 0);

        // Index 5 of the fixed list is "14", so OnNyFontSize carries 14 as an integer.
        Q_EMIT box.activated(5); // as the list does when the user picks "14"
        QCOMPARE(change.count(), 1);
        QCOMPARE(size.count(), 1);
        QCOMPARE(size.at(0).at(0).toInt(), 14);
    }
};

KRONU_TEST_MAIN(TestFontsizebox)
#include "tst_Fontsizebox.moc"
