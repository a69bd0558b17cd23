/*
 * Lists a folder's files or subfolders through QDir, whose name filters ignore case, and sorts the
 * names without regard to case.
 */
#include "listings.h"

#include <QDir>

#include <algorithm>

namespace Listing {

void sortNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names equal without case fall back to exact comparison so their order is fixed: "a.txt"
        // and "A.txt" tie, then "A.txt" comes first.
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList files(const QString &folder, const QString &pattern)
{
    QDir dir(folder);
    dir.setNameFilters({pattern});
    // Hidden lets files whose names start with a dot be listed too.
    dir.setFilter(QDir::Files | QDir::Hidden);
    QStringList names = dir.entryList();
    sortNames(names);
    return names;
}

QStringList folders(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortNames(names);
    return names;
}

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace Listing
