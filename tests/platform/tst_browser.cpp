// The check made before Qt WebEngine is loaded: the conditions under which
// Chromium would end the whole program.

#include "testsupport.h"

#include "platform/browser.h"

#include <QDir>
#include <QFile>

class TestBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all rows, so each row of webEngineCanStart can name these folders by their
    // last part and share them.
    void initTestCase()
    {
        // Helper programs: one that runs, one that cannot run, a folder in
        // its place, and none.
        const QString root = testHome() + QStringLiteral("/helpers");
        QVERIFY(writeFile(root + "/ok/QtWebEngineProcess", "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(root + "/ok/QtWebEngineProcess",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(writeFile(root + "/plain/QtWebEngineProcess", "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(root + "/plain/QtWebEngineProcess", QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QDir().mkpath(root + "/folder/QtWebEngineProcess"));
        QVERIFY(QDir().mkpath(root + "/none"));
    }

    // Each row gives a user id, environment entries and candidate folders to webEngineCanStart,
    // with the expected answer. Uid 0 rows exercise the rule for root, and 1000 is any user other
    // than root.
    void webEngineCanStart_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QStringList>("environment"); // NAME=value; "@" is the helpers' folder
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("canStart");
        const QStringList ok{"ok"};
        QTest::newRow("a user, the helper there") << 1000 << QStringList{} << ok << true;
        QTest::newRow("root with the sandbox") << 0 << QStringList{} << ok << false;
        QTest::newRow("root, sandbox switched off") << 0 << QStringList{"QTWEBENGINE_DISABLE_SANDBOX=1"} << ok << true;
        // Taken together, these rows expect that for root, setting QTWEBENGINE_DISABLE_SANDBOX to
        // any value, even an empty one or 0, lets WebEngine start.
        QTest::newRow("root, the variable empty") << 0 << QStringList{"QTWEBENGINE_DISABLE_SANDBOX="} << ok << true;
        QTest::newRow("root, the variable 0, which Qt takes as set")
            << 0 << QStringList{"QTWEBENGINE_DISABLE_SANDBOX=0"} << ok << true;
        // The double space expects the flags to be split on whitespace, and the next row expects
        // "--no-sandboxes" not to count as "--no-sandbox".
        QTest::newRow("root, --no-sandbox among Chromium's flags")
            << 0 << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu  --no-sandbox"} << ok << true;
        QTest::newRow("root, other Chromium flags")
            << 0 << QStringList{"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandboxes"} << ok << false;
        // Switching the sandbox off does not make up for a missing helper.
        QTest::newRow("root, sandbox off, no helper")
            << 0 << QStringList{"QTWEBENGINE_DISABLE_SANDBOX=1"} << QStringList{"none"} << false;
        QTest::newRow("the helper in the second folder") << 1000 << QStringList{} << QStringList{"none", "ok"} << true;
        QTest::newRow("no helper in any folder") << 1000 << QStringList{} << QStringList{"none", "none"} << false;
        QTest::newRow("no folders") << 1000 << QStringList{} << QStringList{} << false;
        // Only the first folder holding a helper counts: a helper without the execute bit there
        // gives false even though "ok" comes after it.
        QTest::newRow("a helper that cannot run comes first")
            << 1000 << QStringList{} << QStringList{"plain", "ok"} << false;
        QTest::newRow("a folder in the helper's place") << 1000 << QStringList{} << QStringList{"folder"} << false;
        QTest::newRow("the helper where the variable says")
            << 1000 << QStringList{"QTWEBENGINEPROCESS_PATH=@/ok/QtWebEngineProcess"} << QStringList{"none"} << true;
        // When QTWEBENGINEPROCESS_PATH is set, the folder list is not used, so the helper in "ok"
        // does not help. The next row expects an empty value to count as unset.
        QTest::newRow("only the variable is searched when it is set")
            << 1000 << QStringList{"QTWEBENGINEPROCESS_PATH=@/none/QtWebEngineProcess"} << ok << false;
        QTest::newRow("an empty variable is no path")
            << 1000 << QStringList{"QTWEBENGINEPROCESS_PATH="} << ok << true;
    }
    void webEngineCanStart()
    {
        QFETCH(int, user);
        QFETCH(QStringList, environment);
        QFETCH(QStringList, folders);
        QFETCH(bool, canStart);
        const QString root = testHome() + QStringLiteral("/helpers");
        // Starts from an empty environment, so only the row's entries reach the check and the
        // test's own environment cannot change the answer.
        QProcessEnvironment env;
        for (const QString &entry : std::as_const(environment)) {
            // Splits at the first '=', so "QTWEBENGINE_DISABLE_SANDBOX=" inserts the variable with
            // an empty value rather than leaving it out.
            const qsizetype equals = entry.indexOf(u'=');
            // replace() works on the copy returned by mid(), so the row's data stays unchanged.
            // For example, "@/ok/QtWebEngineProcess" becomes the helper's absolute path under
            // testHome().
            env.insert(entry.left(equals), entry.mid(equals + 1).replace(u'@', root));
        }
        QStringList paths;
        // Keeps the rows' order, since the expected answers depend on which folder comes first.
        for (const QString &folder : std::as_const(folders))
            paths << root + u'/' + folder;
        QCOMPARE(TWebBrowser::webEngineCanStart(uid_t(user), env, paths), canStart);
    }
};

KRONU_TEST_MAIN(TestBrowser)
#include "tst_browser.moc"
