/*
 * Checks that TUpDown and its associated QLineEdit keep in step within the range. Text typed into
 * the edit sets the position, clamped to the range, while text with no number keeps the last
 * position. Setting the position, clicking the buttons and pressing Down in the edit all stop at
 * the range's ends.
 */
#include "testsupport.h"

#include "platform/updown.h"

#include <QLineEdit>
#include <QToolButton>

class TestUpDown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void positionFollowsTheEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("typed") << "7" << 7;
        // 40 is clamped to the max of 16, and 0 to the min of 1.
        QTest::newRow("above the range") << "40" << 16;
        QTest::newRow("below the range") << "0" << 1;
        QTest::newRow("no number keeps the last") << "" << 5;
    }
    void positionFollowsTheEdit()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QLineEdit edit;
        TUpDown upDown;
        upDown.SetMin(1);
        upDown.SetMax(16);
        upDown.SetAssociate(&edit);
        upDown.SetPosition(5);
        QCOMPARE(edit.text(), QString("5"));
        edit.setText(text);
        QCOMPARE(upDown.Position(), position);
    }

    void stepsStayInTheRange()
    {
        QLineEdit edit;
        TUpDown upDown;
        upDown.SetMin(1);
        upDown.SetMax(3);
        upDown.SetAssociate(&edit);
        // 0 lies below the min, so the edit shows 1; the three clicks then give 2, then 3, and
        // stay at 3.
        upDown.SetPosition(0);
        QCOMPARE(edit.text(), QString("1"));
        upDown.UpButton()->click();
        upDown.UpButton()->click();
        upDown.UpButton()->click();
        QCOMPARE(edit.text(), QString("3"));
        // Down pressed in the edit steps the position, just as the down button does.
        QTest::keyClick(&edit, Qt::Key_Down);
        QCOMPARE(upDown.Position(), 2);
        upDown.DownButton()->click();
        upDown.DownButton()->click();
        QCOMPARE(edit.text(), QString("1"));
        // A value set by code is clamped too, here to the max of 3.
        upDown.SetPosition(99);
        QCOMPARE(upDown.Position(), 3);
    }
};

KRONU_TEST_MAIN(TestUpDown)
#include "tst_updown.moc"
