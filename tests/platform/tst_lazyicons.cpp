#include "testsupport.h"

#include "platform/lazyicons.h"

#include <QPushButton>
#include <QStyleFactory>

// The standard icons made on first use are the style's own.
class TestLazyIcons : public QObject
{
    Q_OBJECT

    static QImage image(const QIcon &icon, int size, QIcon::Mode mode = QIcon::Normal)
    {
        return icon.pixmap(QSize(size, size), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    }

private Q_SLOTS:
    void sameIconsAsTheStyle_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("save") << int(QStyle::SP_DialogSaveButton);
        QTest::newRow("file") << int(QStyle::SP_FileIcon);
        QTest::newRow("play") << int(QStyle::SP_MediaPlay);
        QTest::newRow("information") << int(QStyle::SP_MessageBoxInformation);
        QTest::newRow("reload") << int(QStyle::SP_BrowserReload);
    }
    void sameIconsAsTheStyle()
    {
        QFETCH(int, which);
        const auto sp = QStyle::StandardPixmap(which);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        TLazyIconStyle lazy;
        const QIcon own = plain->standardIcon(sp);
        const QIcon made = lazy.standardIcon(sp);
        QVERIFY(!made.isNull());
        QCOMPARE(made.availableSizes(), own.availableSizes());
        QCOMPARE(made.actualSize(QSize(20, 20)), own.actualSize(QSize(20, 20)));
        for (int size : {16, 24, 32})
            QCOMPARE(image(made, size), image(own, size));
        QCOMPARE(image(made, 16, QIcon::Disabled), image(own, 16, QIcon::Disabled));
        // On a screen of two device pixels to a pixel.
        const QPixmap sharp = made.pixmap(QSize(16, 16), 2.0);
        QCOMPARE(sharp.devicePixelRatio(), own.pixmap(QSize(16, 16), 2.0).devicePixelRatio());
        QCOMPARE(sharp.toImage(), own.pixmap(QSize(16, 16), 2.0).toImage());
        // A copy draws the same.
        const QIcon copy = made;
        QCOMPARE(image(copy, 16), image(own, 16));
    }

    // As the program uses it: the application's style under a style
    // sheet, the icon on a button.
    void onAButtonUnderAStyleSheet()
    {
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setStyle(new TLazyIconStyle);
        qApp->setStyleSheet(QStringLiteral("QPushButton { color: navy; }"));
        QPushButton button;
        button.setIcon(button.style()->standardIcon(QStyle::SP_DialogSaveButton));
        QVERIFY(!button.icon().isNull());
        QCOMPARE(image(button.icon(), 16), image(plain->standardIcon(QStyle::SP_DialogSaveButton), 16));
        qApp->setStyleSheet(QString());
    }

    // An icon asked for a widget is the one the style gives that widget,
    // also when the widget is gone before the icon is drawn.
    void forAWidget()
    {
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        TLazyIconStyle lazy;
        auto button = std::make_unique<QPushButton>();
        const QIcon own = plain->standardIcon(QStyle::SP_ArrowLeft, nullptr, button.get());
        const QIcon drawnAlive = lazy.standardIcon(QStyle::SP_ArrowLeft, nullptr, button.get());
        const QIcon drawnLater = lazy.standardIcon(QStyle::SP_ArrowLeft, nullptr, button.get());
        QCOMPARE(image(drawnAlive, 16), image(own, 16));
        button.reset();
        QVERIFY(!drawnLater.isNull());
        QCOMPARE(image(drawnLater, 16), image(plain->standardIcon(QStyle::SP_ArrowLeft), 16));
    }
};

KRONU_TEST_MAIN(TestLazyIcons)
#include "tst_lazyicons.moc"
