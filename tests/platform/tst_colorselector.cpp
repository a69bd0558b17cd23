/*
 * Checks TColorSelector, a face button with a drop-down of tools. SetTools, SetSelectedColor and
 * SetToolColor change state without emitting Select. Each tool gets a button in the drop-down.
 * Clicking the face or a tool emits Select with the selector, the tool's index and the tool's
 * item, and picking a tool closes the drop-down.
 */
#include "testsupport.h"

#include "platform/colorselector.h"

#include <QAbstractButton>
#include <QFrame>
#include <QSignalSpy>

class TestColorSelector : public QObject
{
    Q_OBJECT

    static QList<TSelectorItem> tools()
    {
        // The second string shows as a button's tool tip and status tip, and the third as its
        // caption.
        return {{clBlack, "Sidst valgte farve", "Valgt farve"}, {clGray, "Grå", {}}, {clBtnFace, "Gennemsigtig", {}}};
    }

private Q_SLOTS:
    void settersReportNothing()
    {
        TColorSelector selector;
        QSignalSpy spy(&selector, &TColorSelector::Select);
        selector.SetTools(tools());
        selector.SetSelectedColor(clRed);
        selector.SetToolColor(0, clRed);
        // Index 7 is past the three tools and leaves the list at three.
        selector.SetToolColor(7, clRed);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(selector.SelectedColor(), clRed);
        QCOMPARE(selector.Tools().at(0).BackGroundColor, clRed);
        QCOMPARE(selector.Tools().size(), 3);
        // The index stays -1 until the user chooses a tool.
        QCOMPARE(selector.ItemIndex(), -1);
    }

    void toolsInTheDropDown()
    {
        TColorSelector selector;
        selector.SetTools(tools());
        QAbstractButton *valgt = selector.ToolButton(0);
        QVERIFY(valgt);
        QCOMPARE(valgt->text(), QString("Valgt farve"));
        QCOMPARE(valgt->toolTip(), QString("Sidst valgte farve"));
        QCOMPARE(selector.ToolButton(2)->statusTip(), QString("Gennemsigtig"));
        // Only as many buttons exist as there are tools.
        QVERIFY(!selector.ToolButton(3));
    }

    void theUsersChoice()
    {
        TColorSelector selector;
        selector.SetTools(tools());
        selector.show();
        QSignalSpy spy(&selector, &TColorSelector::Select);

        // The face before any tool was chosen: index -1, no tool.
        selector.FaceButton()->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<TColorSelector *>(), &selector);
        QCOMPARE(spy.at(0).at(1).toInt(), -1);

        selector.ArrowButton()->click();
        QVERIFY(selector.DropDown()->isVisible());
        selector.ToolButton(1)->click();
        QVERIFY(!selector.DropDown()->isVisible());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(1).toInt(), 1);
        // The item in the signal carries the chosen tool's colour.
        QCOMPARE(spy.at(1).at(2).value<TSelectorItem>().BackGroundColor, clGray);
        QCOMPARE(selector.SelectedColor(), clGray);
        QCOMPARE(selector.ItemIndex(), 1);

        // The face repeats the tool chosen last.
        selector.SetSelectedColor(clRed);
        selector.FaceButton()->click();
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2).at(1).toInt(), 1);
        // Clicking the face again sets the selected colour back to the last tool's grey,
        // overriding the red set just before.
        QCOMPARE(selector.SelectedColor(), clGray);
    }
};

KRONU_TEST_MAIN(TestColorSelector)
#include "tst_colorselector.moc"
