/*
 * Tests Hints, which after install() follows Enter and Leave events and reports the hint under the
 * mouse to a handler. A widget without a status tip shows its parent's tip, and leaving the window
 * clears the hint. A hint that equals the one already shown is not reported again. hintChanged
 * refreshes the hint only while that widget's tip is the one shown. Events go through sendEvent,
 * so no window is shown.
 */
#include "testsupport.h"

#include "platform/hints.h"

#include <QPushButton>

class TestHints : public QObject
{
    Q_OBJECT

    static void send(QWidget *w, QEvent::Type type)
    {
        QEvent e(type);
        QApplication::sendEvent(w, &e);
    }

private Q_SLOTS:
    // Installed once for every test; each test's setHandler replaces the handler set before it.
    void initTestCase() { Hints::install(); }

    void hintOfTheControlUnderTheMouse()
    {
        QWidget window;
        auto *panel = new QWidget(&window);
        panel->setStatusTip("Panelet");
        auto *withHint = new QPushButton(panel);
        withHint->setStatusTip("Gem alarmen");
        auto *without = new QPushButton(panel);
        QStringList told;
        // The handler records each reported hint in order, so told shows exactly which changes
        // were reported.
        Hints::setHandler(&window, [&](const QString &hint) { told.append(hint); });

        send(withHint, QEvent::Enter);
        QCOMPARE(Hints::currentHint(), QString("Gem alarmen"));
        // Leaving the button falls back to the panel's tip, because the mouse is still over the
        // panel.
        send(withHint, QEvent::Leave);
        QCOMPARE(Hints::currentHint(), QString("Panelet"));
        // The button without a tip shows its parent's "Panelet", which is already shown, so
        // nothing new is reported.
        send(without, QEvent::Enter);
        QCOMPARE(Hints::currentHint(), QString("Panelet"));
        send(&window, QEvent::Leave);
        QCOMPARE(Hints::currentHint(), QString());
        // Four hints were shown but only three reported: the repeated "Panelet" was reported once.
        QCOMPARE(told, QStringList({"Gem alarmen", "Panelet", ""}));
    }

    void aHintThatChangesUnderTheMouse()
    {
        QWidget window;
        auto *bar = new QWidget(&window);
        bar->setStatusTip("Lydstyrke");
        auto *inside = new QWidget(bar);
        auto *other = new QWidget(&window);
        QStringList told;
        Hints::setHandler(&window, [&](const QString &hint) { told.append(hint); });

        send(bar, QEvent::Enter);
        bar->setStatusTip("Lydstyrke: 25%");
        // The new tip takes effect through hintChanged while the bar is under the mouse.
        Hints::hintChanged(bar);
        QCOMPARE(Hints::currentHint(), QString("Lydstyrke: 25%"));
        // Over a control inside it that shows its hint.
        send(inside, QEvent::Enter);
        bar->setStatusTip("Lydstyrke: 29%");
        Hints::hintChanged(bar);
        QCOMPARE(Hints::currentHint(), QString("Lydstyrke: 29%"));
        send(inside, QEvent::Leave);
        // Leaving inside keeps the bar's hint; leaving the bar reports the empty hint, the last
        // entry in told.
        send(bar, QEvent::Leave);
        // Not under the mouse: the change waits until the mouse comes.
        send(other, QEvent::Enter);
        bar->setStatusTip("Lydstyrke: 32%");
        Hints::hintChanged(bar);
        // other has no tip and neither has its parent, so the hint stays empty and the 32% is
        // never reported.
        QCOMPARE(Hints::currentHint(), QString());
        QCOMPARE(told, QStringList({"Lydstyrke", "Lydstyrke: 25%", "Lydstyrke: 29%", ""}));
        send(other, QEvent::Leave);
    }

    void theLastHandlerHolds()
    {
        QWidget control;
        control.setStatusTip("Lydstyrke");
        QString first, second;
        // Allocated on the heap so that it can be deleted partway through the test.
        auto *owner = new QObject;
        Hints::setHandler(owner, [&](const QString &h) { first = h; });
        QObject other;
        Hints::setHandler(&other, [&](const QString &h) { second = h; });
        send(&control, QEvent::Enter);
        // The first handler was replaced by the second, so it received nothing.
        QCOMPARE(first, QString());
        QCOMPARE(second, QString("Lydstyrke"));
        send(&control, QEvent::Leave);

        // A handler whose owner is gone is not called.
        Hints::setHandler(owner, [&](const QString &h) { first = h; });
        // owner's handler was set last, replacing other's, so after the delete no handler remains
        // to set second or first.
        delete owner;
        send(&control, QEvent::Enter);
        QCOMPARE(first, QString());
        send(&control, QEvent::Leave);
    }
};

KRONU_TEST_MAIN(TestHints)
#include "tst_hints.moc"
