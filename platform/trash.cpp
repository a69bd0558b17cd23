#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Trash {

bool moveFile(const QString &path, QString *trashedPath)
{
    const QFileInfo info(path);
    if (!info.isSymLink() && !info.isFile())
        return false;

    // Without the data folder there is no trash to make, and Qt then puts
    // the file under the working folder instead, reporting success.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty() || !QDir().mkpath(dataFolder))
        return false;

    const QString original = info.absoluteFilePath();
    QString inTrash;
    if (!QFile::moveToTrash(original, &inTrash))
        return false;
    if (QFileInfo(inTrash).isAbsolute()) {
        if (trashedPath)
            *trashedPath = inTrash;
        return true;
    }

    // No trash could be made in the data folder (a "Trash" that is no
    // folder, say): undo the move into the working folder.
    const QFileInfo stray(QDir::current(), inTrash);
    QFile::rename(stray.absoluteFilePath(), original);
    const QDir strayFiles = stray.absoluteDir();
    QDir strayInfo(strayFiles.absoluteFilePath(QStringLiteral("../info")));
    strayInfo.remove(stray.fileName() + QStringLiteral(".trashinfo"));
    QDir().rmdir(strayInfo.absolutePath());
    QDir().rmdir(strayFiles.absolutePath());
    return false;
}

} // namespace Trash
