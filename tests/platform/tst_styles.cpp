#include "testsupport.h"

#include "platform/styles.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

class TestStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(Styles::setCurrent("Iceberg Classico")); }

    void names()
    {
        QCOMPARE(Styles::names(),
                 QStringList({"Windows", "Aqua Light Slate", "Coral", "Diamond", "Emerald Light Slate",
                              "Iceberg Classico", "Sky", "Smokey Quartz Kamri", "Sterling"}));
    }

    // Each style has a sheet of its own whose pictures are all there.
    void sheets()
    {
        QSet<QString> seen;
        const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
        for (const QString &name : Styles::names()) {
            const QString sheet = Styles::sheet(name);
            QVERIFY2(!sheet.isNull(), qPrintable(name));
            QVERIFY2(!seen.contains(sheet), qPrintable(name + ": the same sheet as another style"));
            seen.insert(sheet);
            if (name == "Windows") {
                QVERIFY(sheet.isEmpty());
                continue;
            }
            QVERIFY2(sheet.contains("QPushButton") && sheet.contains("QTabBar::tab"), qPrintable(name));
            QVERIFY2(!sheet.contains(u'@'), qPrintable(name + ": a colour its palette lacks"));
            for (auto it = url.globalMatch(sheet); it.hasNext();) {
                const QString file = it.next().captured(1);
                QVERIFY2(QFile::exists(file), qPrintable(name + ": " + file));
            }
        }
    }

    void makeCurrent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("current");
        for (const QString &name : Styles::names())
            QTest::newRow(qPrintable(name)) << name << name;
        QTest::newRow("letter case aside") << "smokey QUARTZ kamri" << "Smokey Quartz Kamri";
        QTest::newRow("windows in small letters") << "windows" << "Windows";
    }
    void makeCurrent()
    {
        QFETCH(QString, name);
        QFETCH(QString, current);
        QString error;
        QVERIFY(Styles::setCurrent(name, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(Styles::current(), current);
        QCOMPARE(qApp->styleSheet(), Styles::sheet(current));
    }

    void unknownKeepsTheStyle()
    {
        QVERIFY(Styles::setCurrent("Coral"));
        QString error;
        QVERIFY(!Styles::setCurrent("Glitter", &error));
        QCOMPARE(error, QString("Stilen \"Glitter\" findes ikke."));
        QCOMPARE(Styles::current(), QString("Coral"));
        QCOMPARE(qApp->styleSheet(), Styles::sheet("Coral"));
        QVERIFY(Styles::sheet("Glitter").isNull());
    }
};

KRONU_TEST_MAIN(TestStyles)
#include "tst_styles.moc"
