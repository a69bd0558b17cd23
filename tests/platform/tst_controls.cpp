#include "testsupport.h"

#include "platform/controls.h"

// Aligned controls follow their parent's contents rectangle.
class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
