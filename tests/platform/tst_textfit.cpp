#include "testsupport.h"

#include "platform/radiogroup.h"
#include "platform/textfit.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

// A window laid out by hand, 300 x 100: a label at (10, 10), 20 high, and
// an edit beside it on the same row.
struct Form
{
    QWidget window;
    QLabel *label = new QLabel(&window);
    QLineEdit *edit = new QLineEdit(&window);

    Form(const QString &text, int labelWidth, int editLeft)
    {
        window.resize(300, 100);
        label->setText(text);
        label->setGeometry(10, 10, labelWidth, 20);
        edit->setGeometry(editLeft, 10, 50, 20);
    }
    bool show()
    {
        TextFit::keepWhole(&window);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A label keeps its size where its text fits; where it does not, it
    // grows into the free space beside it, then pushes the edit along as
    // far as the window has room. The widths come from the label's own
    // size hint in the font at hand.
    void labelGrowsAsFarAsThereIsRoom_data()
    {
        QTest::addColumn<int>("labelWidth"); // less the text's need
        QTest::addColumn<int>("gap");        // from the label's end to the edit
        QTest::addColumn<int>("editFromEdge"); // from the edit's end to the window's
        QTest::addColumn<int>("grows");
        QTest::addColumn<int>("editMoves");
        QTest::newRow("fits") << 0 << 4 << 100 << 0 << 0;
        QTest::newRow("wider than it needs") << -20 << 4 << 100 << 0 << 0;
        QTest::newRow("into the free space") << 10 << 20 << 100 << 10 << 0;
        QTest::newRow("just into the free space") << 10 << 10 << 100 << 10 << 0;
        QTest::newRow("pushing the edit") << 30 << 4 << 100 << 30 << 26;
        QTest::newRow("as far as the window has room") << 30 << 4 << 6 << 10 << 6;
        QTest::newRow("no room at all") << 30 << 0 << 0 << 0 << 0;
    }
    void labelGrowsAsFarAsThereIsRoom()
    {
        QFETCH(int, labelWidth);
        QFETCH(int, gap);
        QFETCH(int, editFromEdge);
        QFETCH(int, grows);
        QFETCH(int, editMoves);
        QLabel probe(QStringLiteral("Sekundviser bredde"));
        const int needs = probe.sizeHint().width();
        const int width = needs - labelWidth;
        Form form(probe.text(), width, 10 + width + gap);
        form.window.resize(10 + width + gap + 50 + editFromEdge, 100);
        QVERIFY(form.show());
        QCOMPARE(form.label->geometry(), QRect(10, 10, width + grows, 20));
        QCOMPARE(form.edit->geometry(), QRect(10 + width + gap + editMoves, 10, 50, 20));
    }

    // A right-aligned label grows to the left, into the free space there.
    void rightAlignedLabelGrowsLeft()
    {
        Form form(QStringLiteral("Lydstyrke"), 10, 200);
        const int needs = form.label->sizeHint().width();
        form.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form.label->setGeometry(100, 10, 10, 20);
        QVERIFY(form.show());
        QCOMPARE(form.label->geometry(), QRect(110 - needs, 10, needs, 20));
        QCOMPARE(form.edit->pos(), QPoint(200, 10));
    }

    // The fit follows the text: a longer text widens the label and pushes
    // the edit, a shorter one gives back the designed places; a place the
    // program gives the label is its design from then on.
    void followsTheTextAndThePrograms()
    {
        Form form(QStringLiteral("I dag"), 60, 74);
        QVERIFY(form.show());
        QCOMPARE(form.label->geometry(), QRect(10, 10, 60, 20));
        form.label->setText(QStringLiteral("I dag: 30-12-2026, onsdag"));
        const int needs = form.label->sizeHint().width();
        QTRY_COMPARE(form.label->width(), needs);
        QCOMPARE(form.edit->x(), 74 + needs - 64);
        form.label->setText(QStringLiteral("I dag"));
        QTRY_COMPARE(form.label->geometry(), QRect(10, 10, 60, 20));
        QCOMPARE(form.edit->x(), 74);

        form.label->setGeometry(10, 40, 50, 20);
        form.label->setText(QStringLiteral("Kalender"));
        QTRY_COMPARE(form.label->geometry(), QRect(10, 40, qMax(50, form.label->sizeHint().width()), 20));
        QCOMPARE(form.edit->x(), 74);
    }

    // What begins where a pushed control begins moves with it, so that a
    // column stays a column; a tool button's text counts, and a radio
    // group grows to its layout's minimum.
    void columnsToolButtonsAndGroups()
    {
        QWidget window;
        window.resize(400, 200);
        auto *tool = new QToolButton(&window);
        tool->setText(QStringLiteral("I dag: 03-03-2026"));
        tool->setGeometry(10, 10, 20, 22);
        auto *right = new QLineEdit(&window);
        right->setGeometry(40, 10, 100, 22);
        auto *below = new QLineEdit(&window);
        below->setGeometry(40, 60, 100, 22);
        auto *group = new TRadioGroup(&window);
        group->SetColumns(2);
        group->SetItems({QStringLiteral("Gentaget alarm"), QStringLiteral("Dato alarm")});
        group->setGeometry(10, 100, 30, 40);
        TextFit::keepWhole(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY2(tool->width() > 20, qPrintable(QString::number(tool->width())));
        for (int i = 0; i < 2; ++i)
            QVERIFY(group->Button(i)->width() >= group->Button(i)->sizeHint().width());
        QCOMPARE(group->width(), group->minimumSizeHint().width());
        QCOMPARE(right->x(), 10 + tool->width());
        QCOMPARE(below->x(), right->x());
    }
};

KRONU_TEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
