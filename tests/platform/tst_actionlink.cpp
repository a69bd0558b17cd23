/*
 * Checks that ActionLink::bind makes a push button copy an action's text, status tip and enabled
 * state, both when bound and after later changes to the action, and that clicking the button
 * triggers the action only while the action is enabled.
 */
#include "testsupport.h"

#include "platform/actionlink.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>

class TestActionLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theButtonShowsAndExecutesTheAction()
    {
        QAction action(QStringLiteral("Afspil"));
        action.setStatusTip(QStringLiteral("Afspil lydfil som test"));
        action.setEnabled(false);
        QPushButton button(QStringLiteral("knap"));
        ActionLink::bind(&button, &action);
        QCOMPARE(button.text(), QString("Afspil"));
        QCOMPARE(button.statusTip(), QString("Afspil lydfil som test"));
        QVERIFY(!button.isEnabled());

        QSignalSpy triggered(&action, &QAction::triggered);
        button.click();
        // A click on the disabled button must not reach the action.
        QCOMPARE(triggered.count(), 0);

        action.setEnabled(true);
        action.setText(QStringLiteral("Spil"));
        QVERIFY(button.isEnabled());
        QCOMPARE(button.text(), QString("Spil"));
        button.click();
        QCOMPARE(triggered.count(), 1);
    }
};

KRONU_TEST_MAIN(TestActionLink)
#include "tst_actionlink.moc"
