/*
 * Tests the framed field controls and the digital bar built on them, mostly without waiting for
 * real timers: a fake Clock fixes the wall time before each test, and the tests call Repaint and
 * OnTim by hand. Probe subclasses expose the rectangles a field computes and count its Paint
 * calls, so a test can tell whether a setter scheduled a painting. Geometry and pixel tests
 * compare against hand-worked rectangles or against a reference TCanvas drawn the same way. Clock
 * tests step the fake clock, then compare TidS and the OnTid and OnAlarm signals.
 */
#include "testsupport.h"
#include "contrast.h"

#include "controls/Felter.h"
#include "platform/clock.h"

#include <QFontDatabase>

#include <climits>

namespace {

// The fields with their working rectangles in view and their paintings
// counted.
template <typename Base> class Probe : public Base
{
public:
    using Base::Base;
    using Base::CBredde;
    using Base::CHojde;
    using Base::CompoRekt;
    using Base::GrundRekt;
    using Base::IndreRekt;
    // Counts every Paint call, including those the window system causes; tests wait for the first
    // exposure to paint, reset this to zero and then look for further increments.
    int paints = 0;

protected:
    void Paint() override
    {
        ++paints;
        // Delegating keeps the drawing and the rectangles set during painting exactly those of the
        // real field.
        Base::Paint();
    }
};
using RammeProbe = Probe<TRammeFelt>;
using StopUrProbe = Probe<TStopUr>;

// Fake wall time set before every test; the clock-mode texts below, such as 09:05 and 09:07,
// follow from its time of day, 09:05:40.
const QDateTime start(QDate(2026, 12, 12), QTime(9, 5, 40));

QString familie()
{
    // The system's general family is used so that the pixel comparisons draw with a font that is
    // present.
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

void ingenRamme(TXRamme &r)
{
    // Width 0 together with rtIngen leaves no rings, so the content rectangle reaches the field's
    // edges, as in the "main window's bar" row of contentRectangles.
    r.SetBredde(0);
    r.SetArt(rtIngen);
}

// A stopwatch's reports, counted without keeping each one.
struct TidTaeller
{
    int count = 0;
    QList<int> last;
    explicit TidTaeller(TStopUr &ur)
    {
        QObject::connect(&ur, &TStopUr::OnTid, [this](quint16 T, quint16 M, quint16 S) {
            ++count;
            // Kept in the order of the signal's arguments, so tests compare it with a
            // three-element list of hours, minutes and seconds.
            last = {T, M, S};
        });
    }
};

} // namespace

class TestFelter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and before each data row, so each clock test starts from the
    // same fake moment.
    void init() { Clock::setFake(start); }
    // Restores the system clock so that the fake time does not outlast the test.
    void cleanup() { Clock::useSystem(); }

    // ------------------------------------------------------------ fields

    void fieldDefaults()
    {
        TGrundFelt grund;
        // Constructor defaults; later tests rely on TStopUr starting in clock mode, stopped, with
        // black FeltFarve and white text.
        QCOMPARE(grund.size(), QSize(64, 64));
        QCOMPARE(grund.Color(), clWindow);

        TRammeFelt ramme;
        QCOMPARE(ramme.GrundRamme()->Bredde(), 1);
        QCOMPARE(ramme.GrundRamme()->Art(), rtUd);
        QVERIFY(ramme.GrundBitmap().Empty());

        TPreTekstFelt tekst;
        QCOMPARE(tekst.size(), QSize(128, 24));
        QCOMPARE(tekst.GrundRamme()->Art(), rtInd);
        QCOMPARE(tekst.GrundRamme()->Bredde(), 1);
        QVERIFY(!tekst.CompoTekst());

        TStopUr ur;
        QCOMPARE(ur.size(), QSize(128, 24));
        QCOMPARE(ur.GrundRamme()->Art(), rtInd);
        QCOMPARE(ur.Font().Color, clWhite);
        QCOMPARE(ur.FeltFarve(), clBlack);
        QCOMPARE(ur.UrType(), utNormal);
        QCOMPARE(ur.MelTegn(), mrSemikolon);
        QCOMPARE(ur.Timer() + ur.Minutter() + ur.Sekunder(), 0);
        QVERIFY(!ur.Running());
    }

    void contentRectangles_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("ramme"); // Bredde, AfstandLodret, AfstandVandret, EkstraVenstre, Oppe, Hojre, Nede
        QTest::addColumn<QRect>("compo");      // left, top, right, bottom as the field counts them
        QTest::addColumn<QRect>("indre");
        QTest::addColumn<QSize>("cSize");      // CBredde, CHojde
        // With every value zero, compo ends on the last pixel (379,48), while indre ends one past
        // it at (380,49); CBredde 379 is right minus left, one less than the pixel width.
        QTest::newRow("the main window's bar") << QSize(380, 49) << QList<int>{0, 0, 0, 0, 0, 0, 0}
                                               << QRect(QPoint(0, 0), QPoint(379, 48))
                                               << QRect(QPoint(0, 0), QPoint(380, 49)) << QSize(379, 48);
        // Traced: compo left 9 = Bredde 2 + AfstandLodret 3 + EkstraVenstre 4 and top 3 = Bredde 2
        // + AfstandVandret 1; right 94 = 99 − 2 − 3 and bottom 26 = 29 − 2 − 1; CBredde 85 = 94 −
        // 9 and CHojde 23 = 26 − 3. Indre is only the Bredde inset of the outer size.
        QTest::newRow("rings and margins") << QSize(100, 30) << QList<int>{2, 3, 1, 4, 0, 0, 0}
                                           << QRect(QPoint(9, 3), QPoint(94, 26))
                                           << QRect(QPoint(2, 2), QPoint(98, 28)) << QSize(85, 23);
        // Traced: left 5 = 1 + 1 + 3, top 7 = 1 + 2 + 4, right 92 = 99 − 1 − 1 − 5, bottom 20 = 29
        // − 1 − 2 − 6, giving CBredde 87 and CHojde 13.
        QTest::newRow("every margin") << QSize(100, 30) << QList<int>{1, 1, 2, 3, 4, 5, 6}
                                      << QRect(QPoint(5, 7), QPoint(92, 20))
                                      << QRect(QPoint(1, 1), QPoint(99, 29)) << QSize(87, 13);
    }
    void contentRectangles()
    {
        QFETCH(QSize, size);
        QFETCH(QList<int>, ramme);
        QFETCH(QRect, compo);
        QFETCH(QRect, indre);
        QFETCH(QSize, cSize);
        RammeProbe felt;
        felt.resize(size);
        TXCompoRamme &r = *felt.GrundRamme();
        r.SetBredde(ramme[0]);
        r.SetAfstandLodret(ramme[1]);
        r.SetAfstandVandret(ramme[2]);
        r.SetEkstraVenstre(ramme[3]);
        r.SetEkstraOppe(ramme[4]);
        r.SetEkstraHojre(ramme[5]);
        r.SetEkstraNede(ramme[6]);
        // The rectangles are compared only after Repaint, so that they reflect the frame values
        // set just above.
        felt.Repaint();
        // Builds the QRect from two corner points so that Right and Bottom are compared as the
        // field stores them, not recomputed from a width.
        const auto corners = [](const TRect &t) { return QRect(QPoint(t.Left, t.Top), QPoint(t.Right, t.Bottom)); };
        QCOMPARE(corners(felt.CompoRekt), compo);
        QCOMPARE(corners(felt.IndreRekt), indre);
        // GrundRekt spans the whole field, last pixel included, whatever the frame values are.
        QCOMPARE(corners(felt.GrundRekt), QRect(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)));
        QCOMPARE(QSize(felt.CBredde, felt.CHojde), cSize);
    }

    void frameOnTheBackgroundColour()
    {
        // A raised ring around the whole field; the inside shows the
        // field's colour, also after a fill has been switched off.
        TRammeFelt felt;
        felt.resize(12, 10);
        felt.SetColor(clAqua);
        TXCompoRamme &r = *felt.GrundRamme();
        r.SetFarveLys(clRed);
        r.SetFarveSkygge(clBlue);
        r.SetFeltFarve(clYellow);
        r.SetFarveFelt(true);
        felt.Repaint();
        const TCanvas &c = felt.Canvas();
        // On a 12 x 10 field the light colour takes the top row up to x = 10 and the left column
        // down to y = 9; the shadow takes the whole right column and the bottom row from x = 1.
        QCOMPARE(c.Pixel(0, 9), clRed);
        QCOMPARE(c.Pixel(10, 0), clRed);
        QCOMPARE(c.Pixel(11, 0), clBlue);
        QCOMPARE(c.Pixel(1, 9), clBlue);
        QCOMPARE(c.Pixel(5, 5), clYellow);
        r.SetFarveFelt(false);
        felt.Repaint();
        // With the fill off, the inside shows SetColor's clAqua again, while the rings are
        // unchanged.
        QCOMPARE(c.Pixel(5, 5), clAqua);
        QCOMPARE(c.Pixel(11, 0), clBlue);
    }

    void backgroundPictureShowsFromTheNextPainting()
    {
        RammeProbe felt;
        felt.resize(40, 20);
        felt.GrundRamme()->SetBredde(2);
        felt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&felt));
        // Waits for the first exposure to paint, so that the count starts from a settled field.
        QTRY_VERIFY(felt.paints > 0);
        felt.paints = 0;

        QImage red(2, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        TBitmap bild;
        bild.SetImage(red);
        felt.SetGrundBitmap(bild);
        QCoreApplication::processEvents();
        // SetGrundBitmap schedules no painting: even after events are processed, the count stays
        // at zero and the canvas still lacks the picture.
        QCOMPARE(felt.paints, 0);
        QVERIFY(felt.Canvas().Pixel(2, 2) != clRed);

        // Only the explicit Repaint brings the picture in, over the whole area inside the
        // two-pixel rings, from (2,2) to (37,17).
        felt.Repaint();
        const TCanvas &c = felt.Canvas();
        QCOMPARE(c.Pixel(2, 2), clRed);   // inside the rings
        QCOMPARE(c.Pixel(37, 17), clRed);
        QVERIFY(c.Pixel(1, 10) != clRed); // the rings stay
        QVERIFY(c.Pixel(38, 10) != clRed);
    }

    void childControlsLieInTheContentArea()
    {
        RammeProbe felt;
        felt.resize(100, 30);
        TXCompoRamme &r = *felt.GrundRamme();
        r.SetBredde(2);
        r.SetAfstandLodret(3);
        r.SetAfstandVandret(1);
        r.SetEkstraVenstre(4);
        TCustomControl barn(&felt);
        barn.SetAlign(alClient);
        // Before any painting: inside the rings.
        QCOMPARE(barn.geometry(), QRect(2, 2, 96, 26));

        // After a painting, the next realignment takes the content rectangle.
        felt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&felt));
        QTRY_VERIFY(felt.paints > 0);
        // SetFarve only makes the frame report a change, which realigns the child; (9,3,85,23) is
        // compo's left and top with CBredde and CHojde, the same numbers as the "rings and
        // margins" row.
        r.SetFarve(clRed);
        QCOMPARE(barn.geometry(), QRect(9, 3, 85, 23));
        felt.Repaint();
        // A resize realigns as well; 20 more pixels of width give 85 + 20 = 105.
        felt.resize(120, 30);
        QCOMPARE(barn.geometry(), QRect(9, 3, 105, 23));

        // TilpasAlign keeps the children inside the rings, unless the frame
        // asks for the content rectangle at once.
        r.SetTilpasAlign(true);
        felt.Repaint();
        r.SetFarve(clBlue);
        // With TilpasAlign the child is back inside the rings: 120 − 4 = 116 wide and 30 − 4 = 26
        // high.
        QCOMPARE(barn.geometry(), QRect(2, 2, 116, 26));
        r.SetNytClientRect(true);
        // SetNytClientRect moves the child to the content rectangle at once, without a painting in
        // between.
        QCOMPARE(barn.geometry(), QRect(9, 3, 105, 23));
    }

    void oddFrameValuesDoNotBreakTheField()
    {
        RammeProbe felt;
        felt.resize(50, 20);
        TCustomControl barn(&felt);
        barn.SetAlign(alClient);
        TXCompoRamme &r = *felt.GrundRamme();
        r.SetFarveFelt(true);
        // Each extreme value goes to width, vertical spacing and bottom margin together; the only
        // requirement is that painting and realigning finish with a child of non-negative size.
        for (int v : {INT_MAX, INT_MIN, -7}) {
            r.SetBredde(v);
            r.SetAfstandLodret(v);
            r.SetEkstraNede(v);
            felt.Repaint();
            // Toggling NytClientRect on every round exercises both ways of placing the child.
            r.SetNytClientRect(!r.NytClientRekt());
            // Two resizes force a realignment with the current odd values.
            felt.resize(60, 20);
            felt.resize(50, 20);
            QVERIFY(barn.width() >= 0 && barn.height() >= 0);
        }
    }

    void wholeFrameIsCopied()
    {
        TRammeFelt felt;
        TXRamme andet;
        andet.SetBredde(3);
        andet.SetArt(rtRiflet);
        andet.SetEkstraOppe(2);
        // SetGrundRamme copies the values, so the later change to andet must not reach the field's
        // frame.
        felt.SetGrundRamme(andet);
        QCOMPARE(felt.GrundRamme()->Bredde(), 3);
        QCOMPARE(felt.GrundRamme()->Art(), rtRiflet);
        QCOMPARE(felt.GrundRamme()->EkstraOppe(), 2);
        andet.SetBredde(5);
        QCOMPARE(felt.GrundRamme()->Bredde(), 3);
    }

    void textLayoutLink()
    {
        Probe<TPreTekstFelt> felt;
        felt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&felt));
        QTRY_VERIFY(felt.paints > 0);

        auto *t = new TCompoTekst;
        int earlier = 0;
        QObject other;
        // A handler with its own context object is connected before linking; once the field links
        // the component, this handler counts nothing, as checked below.
        connect(t, &TCompoTekst::OnChange, &other, [&] { ++earlier; });
        felt.SetCompoTekst(t);
        QCOMPARE(felt.CompoTekst(), t);
        // Linking a component schedules a painting.
        QTRY_VERIFY(felt.paints > 1);

        // The field took the change report over.
        felt.paints = 0;
        // A change in the linked component schedules exactly one painting.
        t->SetMargenOppe(3);
        QCOMPARE(earlier, 0);
        QTRY_COMPARE(felt.paints, 1);

        // Replaced: the old component no longer reaches the field.
        auto *t2 = new TCompoTekst;
        felt.SetCompoTekst(t2);
        QTRY_VERIFY(felt.paints > 1);
        felt.paints = 0;
        t->SetMargenOppe(4);
        // Drains any posted painting before counting, so a zero really means the unlinked
        // component reached nothing.
        QCoreApplication::processEvents();
        QCOMPARE(felt.paints, 0);
        t2->SetMargenOppe(4);
        QTRY_COMPARE(felt.paints, 1);

        // Destroyed: the link is gone and the field paints without it.
        delete t2;
        // Deleting the linked component clears the link by itself, and the Repaint after it must
        // not use the deleted object.
        QVERIFY(!felt.CompoTekst());
        felt.Repaint();
        // t was unlinked when t2 replaced it, so deleting it does not touch the field.
        delete t;

        // A component owned by the field goes with it.
        auto *eget = new TPreTekstFelt;
        // The field is the component's parent, so deleting the field also deletes the component;
        // the teardown must simply finish.
        eget->SetCompoTekst(new TCompoTekst(eget));
        eget->show();
        delete eget;
    }

    // ------------------------------------------------------------ digital bar

    void clockMode_data()
    {
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QList<QTime>>("ticks");
        QTest::addColumn<QStringList>("texts");
        // Clock mode shows hours and minutes, and the text follows only a change of minute: at
        // 11:15:10 the minute is still 15, so 10:15 stays until 11:16.
        QTest::newRow("09:05:40") << QTime(9, 5, 40) << QList<QTime>{QTime(9, 5, 59), QTime(9, 6, 0)}
                                  << QStringList{"09:05", "09:05", "09:06"};
        QTest::newRow("midnight") << QTime(23, 59, 30) << QList<QTime>{QTime(0, 0, 0)}
                                  << QStringList{"23:59", "00:00"};
        QTest::newRow("an hour alone shows with the next minute")
            << QTime(10, 15, 0) << QList<QTime>{QTime(11, 15, 10), QTime(11, 16, 0)}
            << QStringList{"10:15", "10:15", "11:16"};
    }
    void clockMode()
    {
        QFETCH(QTime, from);
        QFETCH(QList<QTime>, ticks);
        QFETCH(QStringList, texts);
        Clock::setFake(QDateTime(start.date(), from));
        TStopUr ur;
        QSignalSpy tid(&ur, &TStopUr::OnTid);
        ur.Start();
        QVERIFY(ur.Running());
        QCOMPARE(ur.TidS(), texts[0]);
        for (int i = 0; i < ticks.size(); ++i) {
            // Each tick sets the fake clock and then calls OnTim by hand, so no timer is needed.
            Clock::setFake(QDateTime(start.date(), ticks[i]));
            ur.OnTim();
            QCOMPARE(ur.TidS(), texts[i + 1]);
        }
        // Clock mode emits no OnTid at all.
        QCOMPARE(tid.count(), 0);
    }

    void stopwatch_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("reported");
        QTest::newRow("start") << 0 << "00:00:00" << QList<int>{0, 0, 0};
        QTest::newRow("a minute") << 60 << "00:01:00" << QList<int>{0, 1, 0};
        // 3725 = 3600 + 2 × 60 + 5, so 01:02:05.
        QTest::newRow("3725 ticks") << 3725 << "01:02:05" << QList<int>{1, 2, 5};
        // 360000 s is 100 hours, and the hours field widens to three digits.
        QTest::newRow("100 hours") << 360000 << "100:00:00" << QList<int>{100, 0, 0};
    }
    void stopwatch()
    {
        QFETCH(int, ticks);
        QFETCH(QString, text);
        QFETCH(QList<int>, reported);
        TStopUr ur;
        TidTaeller tid(ur);
        ur.SetUrType(utStop);
        QVERIFY(!ur.Running());
        ur.Start();
        QVERIFY(ur.Running());
        // Ticks count seconds whatever the clock does.
        Clock::advance(-5000);
        for (int i = 0; i < ticks; ++i)
            ur.OnTim();
        QCOMPARE(ur.TidS(), text);
        // Start reports once and every tick once more, so there are ticks + 1 reports; in the
        // "start" row the single report is 0, 0, 0.
        QCOMPARE(tid.count, ticks + 1);
        QCOMPARE(tid.last, reported);
    }

    // Ticks of a countdown: the milliseconds before each tick (the first a
    // few more than a second after Start) and the text it shows.
    void countdown_data()
    {
        QTest::addColumn<QList<int>>("hms");
        QTest::addColumn<QList<int>>("waits");
        QTest::addColumn<QStringList>("texts");
        // 1005 ms after Start, 8995 ms remain, shown as 00:00:09; each later 1000 ms takes one
        // more second off, until the tenth tick shows 00:00:00.
        QList<int> tenSeconds{1005};
        QStringList tenTexts{"00:00:09"};
        for (int s = 8; s >= 0; --s) {
            tenSeconds << 1000;
            tenTexts << QStringLiteral("00:00:0%1").arg(s);
        }
        QTest::newRow("10 s") << QList<int>{0, 0, 10} << tenSeconds << tenTexts;
        // However the ticks fall about the whole seconds, each second shows
        // once and the tenth tick ends the countdown.
        const QList<int> onTheSecond(10, 1000);
        // A first wait of 999 ms leaves 9001 ms, which is still expected to show 00:00:09.
        QList<int> aLittleEarly{999};
        for (int i = 1; i < 10; ++i)
            aLittleEarly << 1000;
        // The fourth tick comes at 4450 ms and shows 00:00:06; the short 550 ms wait that follows
        // brings 00:00:05, so no second is skipped.
        const QList<int> oneLateTick{1000, 1000, 1000, 1450, 550, 1000, 1000, 1000, 1000, 1000};
        const QList<int> lateAndEarly{1005, 990, 1010, 996, 1004, 999, 1001, 1000, 995, 1000};
        QTest::newRow("10 s, ticks exactly on the second") << QList<int>{0, 0, 10} << onTheSecond << tenTexts;
        QTest::newRow("10 s, ticks a millisecond early") << QList<int>{0, 0, 10} << aLittleEarly << tenTexts;
        QTest::newRow("10 s, one late tick") << QList<int>{0, 0, 10} << oneLateTick << tenTexts;
        QTest::newRow("10 s, ticks either side") << QList<int>{0, 0, 10} << lateAndEarly << tenTexts;
        QTest::newRow("0 s ends at the first tick") << QList<int>{0, 0, 0} << QList<int>{1005}
                                                    << QStringList{"00:00:00"};
        // After 3005 ms, 2 s remain, so the 4000 ms wait goes past the end and shows 00:00:00 at
        // once.
        QTest::newRow("a late tick") << QList<int>{0, 0, 5} << QList<int>{1005, 1000, 1000, 4000}
                                     << QStringList{"00:00:04", "00:00:03", "00:00:02", "00:00:00"};
        QTest::newRow("a tick long after the end") << QList<int>{0, 1, 0} << QList<int>{1005, 3600000}
                                                   << QStringList{"00:00:59", "00:00:00"};
        // 25 hours is 90000 s; after 1005 + 89998000 ms, 995 ms remain and show as 00:00:01, and
        // the next 1000 ms ends the countdown.
        QTest::newRow("25 hours") << QList<int>{25, 0, 0} << QList<int>{1005, 89998000, 1000}
                                  << QStringList{"24:59:59", "00:00:01", "00:00:00"};
        // One second off 65535:59:59 shows 65535:59:58, and the countdown keeps running.
        QTest::newRow("the largest value") << QList<int>{65535, 59, 59} << QList<int>{1005}
                                           << QStringList{"65535:59:58"};
        // 90 minutes is 1:30:00, so one second less shows 01:29:59.
        QTest::newRow("minutes beyond 59 count as minutes") << QList<int>{0, 90, 0} << QList<int>{1005}
                                                            << QStringList{"01:29:59"};
    }
    void countdown()
    {
        QFETCH(QList<int>, hms);
        QFETCH(QList<int>, waits);
        QFETCH(QStringList, texts);
        TStopUr ur;
        ur.resize(200, 40);
        ur.Repaint();
        QSignalSpy alarm(&ur, &TStopUr::OnAlarm);
        QSignalSpy tid(&ur, &TStopUr::OnTid);
        ur.SetUrType(utAlarm);
        ur.SetTimer(quint16(hms[0]));
        ur.SetMinutter(quint16(hms[1]));
        ur.SetSekunder(quint16(hms[2]));
        ur.Start();
        QVERIFY(ur.Running());
        for (int i = 0; i < waits.size(); ++i) {
            QCOMPARE(alarm.count(), 0);
            Clock::advance(waits[i]);
            ur.OnTim();
            QCOMPARE(ur.TidS(), texts[i]);
        }
        // Rows whose waits do not reach zero only check that the countdown runs on without an
        // alarm.
        if (texts.last() != QStringLiteral("00:00:00")) {
            QVERIFY(ur.Running());
            QCOMPARE(alarm.count(), 0);
            return;
        }
        // At zero: exactly one OnAlarm and a stopped bar; a later repaint keeps 00:00:00 without a
        // second alarm, and countdown mode never emits OnTid.
        QCOMPARE(alarm.count(), 1);
        QVERIFY(!ur.Running());
        ur.Repaint();
        QCOMPARE(ur.TidS(), QStringLiteral("00:00:00"));
        QCOMPARE(alarm.count(), 1);
        QCOMPARE(tid.count(), 0);
    }

    // The countdown runs on the boot count: setting the computer's clock or
    // a change of daylight saving time neither ends it nor stretches it.
    void countdownIgnoresClockChanges_data()
    {
        QTest::addColumn<int>("jumpSeconds");
        QTest::newRow("an hour forward") << 3600;
        QTest::newRow("an hour back") << -3600;
        QTest::newRow("a day forward") << 86400;
    }
    void countdownIgnoresClockChanges()
    {
        QFETCH(int, jumpSeconds);
        TStopUr ur;
        QSignalSpy alarm(&ur, &TStopUr::OnAlarm);
        ur.SetUrType(utAlarm);
        ur.SetSekunder(10);
        ur.Start();
        Clock::advance(1005);
        ur.OnTim();
        QCOMPARE(ur.TidS(), QStringLiteral("00:00:09"));
        // Moves only the fake wall time by jumpSeconds; the countdown must show what it would have
        // shown without the jump.
        Clock::setFake(Clock::now().addSecs(jumpSeconds));
        Clock::advance(1000);
        ur.OnTim();
        QCOMPARE(ur.TidS(), QStringLiteral("00:00:08"));
        QCOMPARE(alarm.count(), 0);
        // 10005 ms have now passed in all, enough for the 10 s countdown to end with one alarm.
        Clock::advance(8000);
        ur.OnTim();
        QCOMPARE(alarm.count(), 1);
    }

    void paintingReportsNothing()
    {
        TStopUr ur;
        ur.resize(200, 40);
        QSignalSpy tid(&ur, &TStopUr::OnTid);
        QSignalSpy alarm(&ur, &TStopUr::OnAlarm);
        ur.SetUrType(utStop);
        ur.Start();
        ur.OnTim();
        // One report from Start and one from the tick make 2.
        QCOMPARE(tid.count(), 2);
        ur.Repaint();
        QCOMPARE(tid.count(), 2);
        QCOMPARE(ur.TidS(), QStringLiteral("00:00:01"));

        // A countdown standing at 00:00:00 is not ended again by a repaint.
        ur.SetUrType(utAlarm);
        // NulStil in countdown mode fires OnAlarm once and emits no OnTid.
        ur.NulStil();
        QCOMPARE(alarm.count(), 1);
        ur.Repaint();
        QCOMPARE(alarm.count(), 1);
        QCOMPARE(tid.count(), 2);
    }

    void nulStilReports()
    {
        TStopUr ur;
        TidTaeller tid(ur);
        ur.SetUrType(utStop);
        ur.Start();
        for (int i = 0; i < 5; ++i)
            ur.OnTim();
        QCOMPARE(ur.TidS(), QStringLiteral("00:00:05"));
        ur.NulStil();
        QCOMPARE(ur.TidS(), QStringLiteral("00:00:00"));
        // One report from Start, five from the ticks and one from NulStil make 7; the last one is
        // all zeros, and NulStil leaves the stopwatch running.
        QCOMPARE(tid.count, 7);
        QCOMPARE(tid.last, (QList<int>{0, 0, 0}));
        QVERIFY(ur.Running());
    }

    void modeChanges()
    {
        StopUrProbe ur;
        ur.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ur));
        ur.Start();
        QCOMPARE(ur.TidS(), QStringLiteral("09:05"));

        // The same mode again does not restart the clock.
        Clock::advance(120000);
        ur.SetUrType(utNormal);
        QCOMPARE(ur.TidS(), QStringLiteral("09:05"));

        // To the stopwatch: stopped, the old text stays, no repaint.
        QTRY_VERIFY(ur.paints > 0);
        ur.paints = 0;
        ur.SetUrType(utStop);
        QVERIFY(!ur.Running());
        QCoreApplication::processEvents();
        QCOMPARE(ur.paints, 0);
        QCOMPARE(ur.TidS(), QStringLiteral("09:05"));
        ur.Start();
        // Start in stopwatch mode begins from zero.
        QCOMPARE(ur.TidS(), QStringLiteral("00:00:00"));

        // Back to the clock: started at once.
        ur.SetUrType(utNormal);
        QVERIFY(ur.Running());
        // Switching back to clock mode starts it at once and reads the advanced time, 09:07.
        QCOMPARE(ur.TidS(), QStringLiteral("09:07"));
        ur.Stop();
        QVERIFY(!ur.Running());
        // Stop keeps the last text shown.
        QCOMPARE(ur.TidS(), QStringLiteral("09:07"));
    }

    void settersRepaintOnlyOnChange_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("FeltFarve") << "FeltFarve" << QVariant(quint32(clRed)) << true;
        QTest::newRow("MelTegn") << "MelTegn" << QVariant::fromValue(mrStreg) << true;
        QTest::newRow("Timer") << "Timer" << QVariant(quint16(5)) << false;
        QTest::newRow("Minutter") << "Minutter" << QVariant(quint16(5)) << false;
        QTest::newRow("Sekunder") << "Sekunder" << QVariant(quint16(5)) << false;
    }
    void settersRepaintOnlyOnChange()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(bool, repaints);
        StopUrProbe ur;
        ur.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ur));
        QTRY_VERIFY(ur.paints > 0);
        ur.paints = 0;
        const QByteArray name = property.toLatin1();
        // Setting each property to its current value, through QObject's property system, must
        // schedule no painting.
        QVERIFY(ur.setProperty(name, ur.property(name)));
        QCoreApplication::processEvents();
        QCOMPARE(ur.paints, 0);
        // The new value is stored and read back; only FeltFarve and MelTegn repaint, while the
        // time setters only store their value.
        QVERIFY(ur.setProperty(name, value));
        QCOMPARE(ur.property(name), value);
        QCoreApplication::processEvents();
        QCOMPARE(ur.paints, repaints ? 1 : 0);
    }

    void mainWindowLook()
    {
        // No frame, no margins, 380 x 49: the content rectangle is filled
        // with FeltFarve, leaving the right column and the bottom row in the
        // field's colour, and the text is written at (12, 0) on FeltFarve.
        TStopUr ur;
        ur.resize(380, 49);
        ingenRamme(*ur.GrundRamme());
        ur.SetFeltFarve(clBtnFace);
        TFont f = ur.Font();
        f.Name = familie();
        f.Height = -32;
        ur.SetFont(f);
        // Start followed by Stop fixes the text at the fake time, 09:05.
        ur.Start();
        ur.Stop();
        ur.Repaint();

        // The reference is drawn the same way: field colour first, FeltFarve over (0,0)–(379,48),
        // then the text at (12,0); the two images must match pixel for pixel.
        TCanvas ref;
        ref.SetSize(380, 49, ur.Color());
        ref.Brush.Color = clBtnFace;
        ref.FillRect(Rect(0, 0, 379, 48));
        ref.Font = f;
        ref.TextOut(12, 0, QStringLiteral("09:05"));
        QCOMPARE(ur.Canvas().image(), ref.image());
        QCOMPARE(ur.Canvas().Pixel(379, 20), ColorToRGB(clWindow));
        QCOMPARE(ur.Canvas().Pixel(200, 48), ColorToRGB(clWindow));
    }

    // In every font at hand, Tahoma's stand-in included, the bar of the
    // main window (no frame, 380 x 49, 32-pixel characters) shows the
    // stopwatch's text whole: its ink on the bar is the ink the same text
    // makes where nothing cuts it.
    void mainWindowBarShowsItsWholeText_data()
    {
        QTest::addColumn<QString>("family");
        // One row for each family that latinFamilies returns.
        for (const QString &family : latinFamilies())
            QTest::newRow(qPrintable(family)) << family;
    }
    void mainWindowBarShowsItsWholeText()
    {
        QFETCH(QString, family);
        TStopUr ur;
        ur.resize(380, 49);
        ingenRamme(*ur.GrundRamme());
        ur.SetFeltFarve(clBtnFace);
        TFont f = ur.Font();
        f.Name = family;
        f.Height = -32;
        f.Color = clWhite;
        ur.SetFont(f);
        ur.SetUrType(utStop);
        ur.Start();
        ur.Stop();
        ur.Repaint();
        QCOMPARE(ur.TidS(), QStringLiteral("00:00:00"));

        // Holds only the background the bar paints without text, so that inkBounds finds just the
        // text's ink.
        TCanvas field;
        field.SetSize(380, 49, ur.Color());
        field.Brush.Color = clBtnFace;
        field.FillRect(Rect(0, 0, 379, 48));
        TCanvas paper;
        // A 1000 x 200 canvas leaves the text at (12,0) uncut; blank is taken before any text is
        // drawn.
        paper.SetSize(1000, 200, clBtnFace);
        const QImage blank = paper.image();
        paper.Brush.Color = clBtnFace;
        paper.Font = f;
        paper.TextOut(12, 0, ur.TidS());
        const QRect whole = Contrast::inkBounds(paper.image(), blank);
        // A non-empty box keeps the comparison from passing when no ink was drawn at all.
        QVERIFY(!whole.isEmpty());
        // Equal bounds mean the bar cut off none of the text.
        QCOMPARE(Contrast::inkBounds(ur.Canvas().image(), field.image()), whole);
    }

    void pictureBehindTheText()
    {
        TStopUr ur;
        ur.resize(200, 40);
        QImage red(2, 2, QImage::Format_RGB32);
        red.fill(Qt::red);
        TBitmap bild;
        bild.SetImage(red);
        ur.SetFeltBitmap(bild);
        ur.Start();
        ur.Repaint();
        // The picture fills the content area on both sides of the text, while x = 0 belongs to the
        // default frame.
        QCOMPARE(ur.Canvas().Pixel(190, 20), clRed); // right of the text
        QCOMPARE(ur.Canvas().Pixel(5, 20), clRed);   // left of it
        QVERIFY(ur.Canvas().Pixel(0, 20) != clRed);  // the frame
    }

    void linkedLayoutWritesTheText()
    {
        // With a text layout component the text is centred in the content
        // rectangle instead of starting 12 pixels in.
        TStopUr ur;
        ur.resize(300, 40);
        ingenRamme(*ur.GrundRamme());
        TFont f = ur.Font();
        f.Name = familie();
        f.Height = -20;
        ur.SetFont(f);
        TCompoTekst t;
        ur.SetCompoTekst(&t);
        ur.Start();
        ur.Repaint();
        const QImage image = ur.Canvas().image();
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (ur.Canvas().Pixel(x, y) != clBlack && x < 299 && y < 39) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        QVERIFY(right > left);
        // Centred means the left gap and the right gap, measured to x = 298, differ by at most 3
        // pixels.
        QVERIFY2(qAbs(left - (299 - 1 - right)) <= 3, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));

        // A destroyed component leaves the bar drawing its own text.
        {
            TCompoTekst kort;
            // kort is destroyed at the end of this block, which clears the link.
            ur.SetCompoTekst(&kort);
        }
        QVERIFY(!ur.CompoTekst());
        // Ticking and painting must then work without the component, and the text is still the
        // clock's 09:05.
        ur.OnTim();
        ur.Repaint();
        QCOMPARE(ur.TidS(), QStringLiteral("09:05"));
    }
};

KRONU_TEST_MAIN(TestFelter)
#include "tst_Felter.moc"
