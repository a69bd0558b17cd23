/*
 * Tests TRadioGroup. Buttons are laid out column after column. Click is emitted once for each
 * change of the index, whether through SetItemIndex or a button click, and not when the index
 * stays the same. An out-of-range index is ignored. The Items, Columns and ItemIndex properties
 * take effect when set in the form data's order.
 */
#include "testsupport.h"

#include "platform/radiogroup.h"

#include <QRadioButton>
#include <QSignalSpy>

class TestRadioGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void itemsFillColumnAfterColumn()
    {
        TRadioGroup group;
        group.SetColumns(2);
        group.SetItems({"Første i listen", "Information", "Dato", "Dagbog"});
        group.resize(300, 80);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        // With four items in two columns, items 0 and 1 stack in the first column and item 2
        // starts the second at the same height.
        const QPoint a = group.Button(0)->pos(), b = group.Button(1)->pos(), c = group.Button(2)->pos();
        QCOMPARE(b.x(), a.x());
        QVERIFY(b.y() > a.y());
        QCOMPARE(c.y(), a.y());
        QVERIFY(c.x() > a.x());
        QCOMPARE(group.Button(3)->text(), QString("Dagbog"));
        // Button gives null past the last item.
        QVERIFY(!group.Button(4));
    }

    void everyChangeClicks()
    {
        TRadioGroup group;
        group.SetItems({"Daglig", "Dato", "Gentaget"});
        // No item is chosen until an index is set.
        QCOMPARE(group.ItemIndex(), -1);
        QSignalSpy click(&group, &TRadioGroup::Click);
        group.SetItemIndex(1);
        QCOMPARE(click.size(), 1);
        // Setting the index already chosen emits no Click.
        group.SetItemIndex(1);
        QCOMPARE(click.size(), 1);
        group.Button(2)->click();
        QCOMPARE(group.ItemIndex(), 2);
        QCOMPARE(click.size(), 2);
        group.Button(2)->click();
        QCOMPARE(click.size(), 2);
        // -1 unchecks every button and counts as a change.
        group.SetItemIndex(-1);
        QCOMPARE(click.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!group.Button(i)->isChecked());
        // 7 is past the three items, so the index stays -1 and no Click is emitted.
        group.SetItemIndex(7);
        QCOMPARE(group.ItemIndex(), -1);
        QCOMPARE(click.size(), 3);
    }

    // As the form data sets it: items, columns, then the index.
    void formDataOrder()
    {
        TRadioGroup group;
        group.setProperty("Items", QStringList{"Daglig", "Dato", "Gentaget"});
        group.setProperty("Columns", 3);
        // The index is set after the items, so button 1 exists to be checked.
        group.setProperty("ItemIndex", 1);
        QCOMPARE(group.ItemIndex(), 1);
        QVERIFY(group.Button(1)->isChecked());
    }
};

KRONU_TEST_MAIN(TestRadioGroup)
#include "tst_radiogroup.moc"
