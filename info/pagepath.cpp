/*
 * Decides where the help book's page paths may lie. pagePath builds a page's file from its name
 * and keeps it only when insidePageFolder agrees, which needs both checks: the page folder
 * resolves inside its parent book, and the file resolves inside the page folder.
 */
#include "pagepath.h"

#include <QDir>
#include <QFileInfo>

namespace HelpBook {

bool insideFolder(const QString &folder, const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing page or folder falls
    // back to the plain textual check below.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    if (!canonicalFolder.isEmpty() && !canonicalPath.isEmpty())
        return canonicalPath.startsWith(canonicalFolder + u'/');
    // cleanPath resolves "." and ".." first, so "/b/pages/../x" becomes "/b/x" and fails.
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + u'/');
}

bool pageFolderInBook(const QString &pageFolder)
{
    const QString folder = QDir::cleanPath(pageFolder);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // A page folder that is not there holds nothing to reach.
    if (canonicalFolder.isEmpty())
        return true;
    // The book is the page folder's parent, so "/b/pages" gives "/b", resolved through links.
    const QString canonicalBook = QFileInfo(QFileInfo(folder).path()).canonicalFilePath();
    return canonicalFolder == canonicalBook || canonicalFolder.startsWith(canonicalBook + u'/');
}

bool insidePageFolder(const QString &pageFolder, const QString &path)
{
    return pageFolderInBook(pageFolder) && insideFolder(pageFolder, path);
}

QString pagePath(const QString &pageFolder, const QString &pageName)
{
    QString name = pageName;
    name.replace(u'\\', u'/');
    const QString path = pageFolder + name + QStringLiteral(".html");
    return insidePageFolder(pageFolder, path) ? path : QString();
}

} // namespace HelpBook
