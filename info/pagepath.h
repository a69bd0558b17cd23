#pragma once

#include <QString>

// Where the help book's pages lie: one rule for every path built from a page
// name or a typed name, so that nothing outside the page folder is opened or
// deleted.
namespace HelpBook {

// The path lies inside the folder (in it or below it), symbolic links
// followed where the path exists.
bool insideFolder(const QString &folder, const QString &path);

// The page folder lies in its book, the folder that holds it, symbolic
// links followed: a page folder that is a link out of the book holds no
// pages of it.
bool pageFolderInBook(const QString &pageFolder);

// The path lies inside the page folder, and the page folder in its book.
bool insidePageFolder(const QString &pageFolder, const QString &path);

// The page's file: the page folder (ending in "/"), the page name and
// ".html". A backslash in the name parts folders, as on Windows, where the
// books are written. Empty when the file would lie outside the page folder.
QString pagePath(const QString &pageFolder, const QString &pageName);

} // namespace HelpBook
