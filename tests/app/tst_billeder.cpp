#include "testsupport.h"
#include "contrast.h"

#include "egenskabsformUnit.h"
#include "kronu.h"
#include "main.h"
#include "richeditactions.h"

#include "platform/datafolder.h"
#include "platform/styles.h"

#include <QMenu>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>

namespace {

// How clearly an action's picture stands out where a widget draws it: the
// widget with the picture and with a blank one of the same size in its place.
double pictureContrast(QWidget *widget, QAction *action)
{
    const QIcon picture = action->icon();
    const QImage with = Contrast::grab(widget);
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    action->setIcon(QIcon(blank));
    const QImage without = Contrast::grab(widget);
    action->setIcon(picture);
    return Contrast::picture(with, without);
}

} // namespace

class TestBilleder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        DataFolder::setLoginNameOverride(QStringLiteral("anna"));
        CreateForms();
    }
    void cleanupTestCase()
    {
        DestroyForms();
        DataFolder::setLoginNameOverride(std::nullopt);
    }

    // The editing tool bar and the clock's popup menu in every style, the
    // style switched while the windows are open: each picture drawn in
    // code stands out from what it is drawn on by at least 3:1.
    void picturesStandOut_data()
    {
        QTest::addColumn<QString>("style");
        for (const QString &name : Styles::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void picturesStandOut()
    {
        QFETCH(QString, style);
        QVERIFY(Styles::setCurrent(style));

        TRichEditActions *r = egenskabsform->redigering;
        mainform->show();
        egenskabsform->show();
        egenskabsform->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(egenskabsform));

        QStringList faint;
        double lowest = 100;
        const auto check = [&](QWidget *w, QAction *a) {
            const double ratio = pictureContrast(w, a);
            lowest = std::min(lowest, ratio);
            if (ratio < 3)
                faint << QStringLiteral("%1 %2").arg(a->text()).arg(ratio, 0, 'f', 2);
        };
        // Each tool bar on its page, its editor focused so that the tools
        // are enabled.
        const std::pair<QToolBar *, QTextEdit *> bars[] = {{egenskabsform->ToolBar2, egenskabsform->alarmMemoNy},
                                                           {egenskabsform->ToolBar1, egenskabsform->kTekst}};
        for (const auto &[bar, editor] : bars) {
            QWidget *page = bar;
            while (egenskabsform->egenskabsBog->indexOf(page) < 0)
                page = page->parentWidget();
            egenskabsform->egenskabsBog->setCurrentWidget(page);
            editor->setFocus();
            QTRY_VERIFY(r->aFed->isEnabled());
            for (QAction *a : {r->aFed, r->aKursiv, r->aUnderstreg, r->aVenstrestil, r->aHoejrestil, r->aCentrer,
                               r->aIndsaet})
                check(bar->widgetForAction(a), a);
        }

        for (QMenu *menu : {mainform->PopupMenu, mainform->mAlarmer}) {
            menu->popup(QPoint(10, 10));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            for (QAction *a : menu->actions())
                if (!a->icon().isNull())
                    check(menu, a);
            menu->hide();
        }
        qInfo("%s: lowest contrast %.2f", qPrintable(style), lowest);
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
    }
};

KRONU_TEST_MAIN(TestBilleder)
#include "tst_billeder.moc"
