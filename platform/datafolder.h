#pragma once

#include <QString>

#include <optional>

// The program's one data folder, ~/Kronumappe, with a part of it per user
// named after the login name.
namespace DataFolder {

// The data folder, without a trailing slash.
QString programDir();

// The login name from the password database; "Brugernavn" when there is none.
QString loginName();

// A name made safe as one folder name: no slash, no backslash, no NUL, and
// never "." or "..", so that it stays inside the folder it is put in.
QString safeFolderName(const QString &name);

// Creates the folder with every missing folder above it; a link to a
// folder counts as one. True when the folder exists afterwards.
bool ensureDir(const QString &path);

// The user's own part of the data folder: named after the login name, or
// the data folder itself when the name leaves nothing.
QString userDir();
// For tests: the login name to use instead of the real one.
void setLoginNameOverride(std::optional<QString> name);

} // namespace DataFolder
