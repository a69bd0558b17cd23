#include "platform/trash.h"

#include "platform/clock.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {

namespace {

const QString infoExtension = QStringLiteral(".trashinfo");

// How many names a file is tried under before the trash is counted full:
// its own, then numbered ones.
constexpr int mostNames = 10000;

// A trash: its folder, and the folder that the original paths of its
// entries are written relative to (none: they are written whole).
struct Place
{
    QString folder;
    QString relativeTo;
};

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

// A folder of the trash, made for the user alone when missing.
bool folderAt(const QString &path)
{
    if (!QFileInfo(path).isDir())
        QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(path).isDir();
}

// The trash at the top of another file system than the user's own trash:
// the shared ".Trash" there (a real folder with the sticky bit, no link)
// holds a folder for each user, else the user has a ".Trash-<uid>" there.
std::optional<Place> topTrash(const QString &top)
{
    const QString uid = QString::number(::getuid());
    const QString shared = top + QStringLiteral("/.Trash");
    struct stat st {};
    if (::lstat(QFile::encodeName(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)
        && folderAt(shared + u'/' + uid))
        return Place{shared + u'/' + uid, top};
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    if (::lstat(QFile::encodeName(own).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return std::nullopt;
    if (folderAt(own))
        return Place{own, top};
    return std::nullopt;
}

// The trash that takes the file with a rename: the user's own in the data
// folder, or, for a file on another file system, the one at its top.
std::optional<Place> trashFor(const QFileInfo &file)
{
    // Without the data folder there is no trash to make.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty() || !QDir().mkpath(dataFolder))
        return std::nullopt;
    const auto here = deviceOf(file.absolutePath());
    if (!here)
        return std::nullopt;
    if (here == deviceOf(dataFolder)) {
        const QString own = dataFolder + QStringLiteral("/Trash");
        if (!folderAt(own))
            return std::nullopt;
        return Place{own, {}};
    }
    const QString top = QStorageInfo(file.absolutePath()).rootPath();
    if (top.isEmpty() || deviceOf(top) != here)
        return std::nullopt;
    return topTrash(top == QStringLiteral("/") ? QString() : top);
}

// The longest name, in bytes, that the folder takes.
qsizetype longestName(const QString &folder)
{
    const long n = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return n > 0 ? qsizetype(n) : 255;
}

qsizetype bytes(const QString &name)
{
    return QFile::encodeName(name).size();
}

// The text without its last character (a whole one, also beyond the BMP).
void chopCharacter(QString &text)
{
    text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
}

// The name a file goes by in the trash at its n-th try: its own first, then
// numbered before its extension ("brev.2.rtf"); a name longer than `room`
// bytes is cut short before the number and the extension. Its original name
// stays in its entry.
QString trashName(const QString &name, int n, qsizetype room)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    QString base = dot > 0 ? name.left(dot) : name;
    QString extension = dot > 0 ? name.mid(dot) : QString();
    const QString number = n > 1 ? u'.' + QString::number(n) : QString();
    while (!base.isEmpty() && bytes(base + number + extension) > room)
        chopCharacter(base);
    while (!extension.isEmpty() && bytes(number + extension) > room)
        chopCharacter(extension);
    const QString made = base + number + extension;
    return made.isEmpty() || made == QStringLiteral(".") || made == QStringLiteral("..") ? QString::number(n) : made;
}

// The trash entry of a trashed file as the desktop's trash format has it:
// the original path percent-encoded (its UTF-8 bytes, all but the unreserved
// characters and "/"), and the local time of the deletion.
QByteArray entryText(const QString &original)
{
    return "[Trash Info]\nPath=" + QUrl::toPercentEncoding(original, "/") + "\nDeletionDate="
           + Clock::now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\n";
}

// The original path as the entry holds it: whole for the user's own trash,
// else from the top of its file system on, as the file system has it.
QString entryPath(const QFileInfo &file, const Place &trash)
{
    if (trash.relativeTo.isEmpty())
        return file.absoluteFilePath();
    const QString real = QFileInfo(file.absolutePath()).canonicalFilePath() + u'/' + file.fileName();
    return real.startsWith(trash.relativeTo + u'/') ? real.mid(trash.relativeTo.size() + 1) : real;
}

// Renames the file to the place, which must stay free: nothing standing
// there is replaced.
bool renameToFree(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot keep the place free in the rename itself.
    return errno == EINVAL && TextFile::nothingAt(to) && ::rename(source.constData(), target.constData()) == 0;
}

} // namespace

bool moveFile(const QString &path, QString *trashedPath)
{
    const QFileInfo file(path);
    if (!file.isSymLink() && !file.isFile())
        return false;
    const auto trash = trashFor(file);
    if (!trash)
        return false;
    const QString files = trash->folder + QStringLiteral("/files");
    const QString info = trash->folder + QStringLiteral("/info");
    if (!folderAt(files) || !folderAt(info))
        return false;

    const QString original = file.absoluteFilePath();
    const QByteArray text = entryText(entryPath(file, *trash));
    const qsizetype room = qMin(longestName(info) - bytes(infoExtension), longestName(files));

    // Each try first takes the entry's name, made new and only by us; a
    // name whose entry or file is there already is passed over. Any other
    // failure ends the tries: the file stays where it was.
    for (int n = 1; n <= mostNames; ++n) {
        const QString name = trashName(file.fileName(), n, room);
        const QString entryFile = info + u'/' + name + infoExtension;
        QFile entry(entryFile);
        if (!entry.open(QIODevice::NewOnly | QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            if (TextFile::nothingAt(entryFile))
                return false;
            continue;
        }
        const QString inTrash = files + u'/' + name;
        if (!TextFile::nothingAt(inTrash)) {
            entry.remove();
            continue;
        }
        const bool written = entry.write(text) == text.size() && entry.flush();
        entry.close();
        if (!written || entry.error() != QFileDevice::NoError || !renameToFree(original, inTrash)) {
            QFile::remove(entryFile);
            return false;
        }
        if (trashedPath)
            *trashedPath = inTrash;
        return true;
    }
    return false;
}

} // namespace Trash
