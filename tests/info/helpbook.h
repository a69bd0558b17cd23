#pragma once

// The help book fixture, copied into the test's data folder, and the fake
// browser that the information window makes in unit tests.

#include "testsupport.h"

#include "information.h"
#include "main.h"

#include "platform/browser.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

// Copies the fixture's book into <data folder>/Struktur/Tidsvogter and
// returns that folder.
inline QString installHelpBook()
{
    const QString source = QStringLiteral(KRONU_FIXTURES "/helpbook/Tidsvogter");
    const QString target = testHome() + QStringLiteral("/Kronumappe/Struktur/Tidsvogter");
    QDir(target).removeRecursively();
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = target + from.mid(source.size());
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
    }
    return target;
}

// The page folder of the installed book, ending in "/".
inline QString pageFolder()
{
    return testHome() + QStringLiteral("/Kronumappe/Struktur/Tidsvogter/tekstfiler/");
}

inline QUrl pageUrl(const QString &name)
{
    return QUrl::fromLocalFile(pageFolder() + name);
}

// The fake engine of the information window's browser, once it is made.
inline FakeBrowser *fakeBrowser()
{
    return infoform ? qobject_cast<FakeBrowser *>(infoform->Web->engine()) : nullptr;
}
