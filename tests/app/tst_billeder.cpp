#include "testsupport.h"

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
#include <cmath>

namespace {

// The relative luminance of a colour, as readability guidelines define it.
double luminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How clearly an action's picture stands out where a widget draws it. The
// widget is grabbed twice, with the picture and with a blank one of the
// same size in its place: the pixels that differ are the picture's ink,
// the second grab gives the background under each. The figure is the
// contrast of the strongest quarter of the ink (the strokes' core, not
// their soft edges); 0 when there is hardly any ink.
double pictureContrast(QWidget *widget, QAction *action)
{
    // The window is grabbed, for what shows through the widget.
    const QIcon picture = action->icon();
    QWidget *window = widget->window();
    const QRect area(widget->mapTo(window, QPoint()), widget->size());
    const QImage with = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    action->setIcon(QIcon(blank));
    const QImage without = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    action->setIcon(picture);
    if (with.size() != without.size())
        return 0;
    QList<double> ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink.append(contrast(with.pixel(x, y), without.pixel(x, y)));
    if (ink.size() < 8)
        return 0;
    std::sort(ink.begin(), ink.end(), std::greater<>());
    return ink.at((ink.size() - 1) / 4);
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
