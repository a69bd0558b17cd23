/*
 * Builds the paths of the data folder under the home directory and of each user's part of it,
 * named after the login name made safe as one path segment; tests can set the login name in place
 * of the one from the password database.
 */
#include "datafolder.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace DataFolder {

namespace {
std::optional<QString> loginOverride;
}

QString programDir()
{
    return QDir::homePath() + QStringLiteral("/Kronumappe");
}

QString loginName()
{
    if (loginOverride)
        return *loginOverride;
    // getpwuid can return null for a uid with no entry; the fixed name is used then.
    const passwd *pw = getpwuid(getuid());
    if (!pw || !pw->pw_name)
        return QStringLiteral("Brugernavn");
    return QString::fromLocal8Bit(pw->pw_name);
}

QString safeFolderName(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe)
        if (c == u'/' || c == u'\\' || c == QChar(0))
            c = u'_';
    // A name made only of dots becomes all underscores: ".." gives "__", while "a.b" stays as it
    // is.
    if (!safe.isEmpty() && safe.count(u'.') == safe.size())
        safe.fill(u'_');
    return safe;
}

bool ensureDir(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path);
}

void setLoginNameOverride(std::optional<QString> name)
{
    loginOverride = std::move(name);
}

QString userDir()
{
    const QString user = safeFolderName(loginName());
    // An empty login name yields the data folder itself rather than a path ending in a slash.
    return user.isEmpty() ? programDir() : programDir() + u'/' + user;
}

} // namespace DataFolder
