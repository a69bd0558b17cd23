/*
 * Tests that TListBox emits Click only for the user's choices: a mouse click on an entry, the
 * current one included, and keys that move the current row. A double click emits DblClick, while
 * setCurrentRow from code emits neither.
 */
#include "testsupport.h"

#include "platform/listbox.h"

#include <QSignalSpy>

class TestListBox : public QObject
{
    Q_OBJECT

    QPoint centreOf(TListBox &box, int row) { return box.visualItemRect(box.item(row)).center(); }

private Q_SLOTS:
    void theUsersChoicesAreTold()
    {
        TListBox box;
        box.addItems({"Ingen alarmlyd", "DingDong", "Klokkespil"});
        box.resize(150, 200);
        box.show();
        // The clicks hit rows by position, so the list must be laid out and exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy click(&box, &TListBox::Click);
        QSignalSpy dblClick(&box, &TListBox::DblClick);

        // The program's own choice is not told.
        box.setCurrentRow(1);
        QCOMPARE(click.count(), 0);

        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, centreOf(box, 2));
        QCOMPARE(box.currentRow(), 2);
        QCOMPARE(click.count(), 1);
        // Clicking the chosen entry again counts too.
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, centreOf(box, 2));
        QCOMPARE(click.count(), 2);
        // Below the entries nothing is chosen.
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(10, 190));
        QCOMPARE(click.count(), 2);

        QTest::keyClick(&box, Qt::Key_Up);
        QCOMPARE(box.currentRow(), 1);
        QCOMPARE(click.count(), 3);
        // Home then Up raise the count by exactly one between them, ending on row 0.
        QTest::keyClick(&box, Qt::Key_Home);
        QTest::keyClick(&box, Qt::Key_Up);
        QCOMPARE(box.currentRow(), 0);
        QCOMPARE(click.count(), 4);
        QCOMPARE(dblClick.count(), 0);

        // The double click on row 1 both makes it current and emits DblClick once.
        QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, centreOf(box, 1));
        QCOMPARE(box.currentRow(), 1);
        QCOMPARE(dblClick.count(), 1);
    }
};

KRONU_TEST_MAIN(TestListBox)
#include "tst_listbox.moc"
