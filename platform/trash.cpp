#include "platform/trash.h"

#include "platform/clock.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace Trash {

namespace {

// The folder of the trash entries beside the folder of a trashed file, and
// the file's entry there.
QString infoFolder(const QFileInfo &trashed)
{
    return QDir::cleanPath(trashed.absolutePath() + QStringLiteral("/../info"));
}
QString infoFile(const QFileInfo &trashed)
{
    return infoFolder(trashed) + u'/' + trashed.fileName() + QStringLiteral(".trashinfo");
}

// Puts a file that went to the trash back where it was, without its entry.
void takeBack(const QFileInfo &trashed, const QString &original)
{
    QFile::rename(trashed.absoluteFilePath(), original);
    QFile::remove(infoFile(trashed));
}

// The trash entry of a trashed file as the desktop's trash format has it:
// the original path percent-encoded (its UTF-8 bytes, all but the unreserved
// characters and "/"), and the local time of the deletion.
bool writeInfo(const QFileInfo &trashed, const QString &original)
{
    const QString info = infoFile(trashed);
    // The entry was just made as a plain file; anything else is not ours.
    const QFileInfo entry(info);
    if (entry.isSymLink() || !entry.isFile())
        return false;
    const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(original, "/")
                            + "\nDeletionDate=" + Clock::now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                            + "\n";
    return TextFile::writeBytes(info, text);
}

} // namespace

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
    if (!QFileInfo(inTrash).isAbsolute()) {
        // No trash could be made in the data folder (a "Trash" that is no
        // folder, say): Qt has put the file under the working folder.
        const QFileInfo stray(QDir::current(), inTrash);
        takeBack(stray, original);
        QDir().rmdir(infoFolder(stray));
        QDir().rmdir(stray.absolutePath());
        return false;
    }
    // Qt 6.4 writes the entry's path as it stands, which file managers then
    // decode to another name: the entry is written anew.
    if (!writeInfo(QFileInfo(inTrash), original)) {
        takeBack(QFileInfo(inTrash), original);
        return false;
    }
    if (trashedPath)
        *trashedPath = inTrash;
    return true;
}

} // namespace Trash
