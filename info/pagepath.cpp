#include "pagepath.h"

#include <QDir>
#include <QFileInfo>

namespace HelpBook {

bool insideFolder(const QString &folder, const QString &path)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (!canonicalFolder.isEmpty() && !canonicalPath.isEmpty())
        return canonicalPath.startsWith(canonicalFolder + u'/');
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + u'/');
}

QString pagePath(const QString &pageFolder, const QString &pageName)
{
    QString name = pageName;
    name.replace(u'\\', u'/');
    const QString path = pageFolder + name + QStringLiteral(".html");
    return insideFolder(pageFolder, path) ? path : QString();
}

} // namespace HelpBook
