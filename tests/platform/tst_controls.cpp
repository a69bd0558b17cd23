#include "testsupport.h"

#include "platform/controls.h"

namespace {

// A control that counts its paintings and paints itself in its colour.
class Counting : public TCustomControl
{
public:
    int paintings = 0;

protected:
    void Paint() override
    {
        ++paintings;
        TCustomControl::Paint();
    }
};

} // namespace

// Aligned controls follow their parent's contents rectangle; a control's
// picture can be had up to date before it is shown.
class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // After a change of size or an Invalidate the picture is painted on
    // asking, at the control's size; asked again, nothing is painted.
    void paintIfDue_data()
    {
        QTest::addColumn<bool>("resize");
        QTest::newRow("new size") << true;
        QTest::newRow("invalidated") << false;
    }
    void paintIfDue()
    {
        QFETCH(bool, resize);
        Counting control;
        control.SetColor(clRed);
        control.resize(30, 20);
        control.PaintIfDue();
        QCOMPARE(control.paintings, 1);
        if (resize)
            control.resize(60, 40);
        else
            control.Invalidate();
        control.PaintIfDue();
        QCOMPARE(control.paintings, 2);
        QCOMPARE(control.Canvas().image().size(), control.size());
        QCOMPARE(control.Canvas().Pixel(control.width() - 1, control.height() - 1), clRed);
        control.PaintIfDue();
        QCOMPARE(control.paintings, 2);
    }

    void alignFollowsParentMargins_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("client") << int(alClient) << QRect(3, 4, 92, 40);
        QTest::newRow("top") << int(alTop) << QRect(3, 4, 92, 10);
        QTest::newRow("right") << int(alRight) << QRect(85, 4, 10, 40);
    }
    void alignFollowsParentMargins()
    {
        QFETCH(int, align);
        QFETCH(QRect, geometry);
        QWidget parent;
        parent.resize(100, 50);
        TCustomControl child(&parent);
        child.resize(10, 10);
        child.SetAlign(align);
        parent.setContentsMargins(3, 4, 5, 6);
        QCOMPARE(child.geometry(), geometry);
    }
};

KRONU_TEST_MAIN(TestControls)
#include "tst_controls.moc"
