#pragma once

#include <QString>

// The desktop's trash, where a file manager can restore what was deleted.
namespace Trash {

// Moves the file to the trash of the user's data folder (created when
// missing), with the .trashinfo that lets it be restored: its original path
// percent-encoded as the trash format asks, and the time of the deletion.
// False, and the file where it was, when the path names no file (a folder
// is no file) or the trash cannot take it. *trashedPath receives where the
// file went.
bool moveFile(const QString &path, QString *trashedPath = nullptr);

} // namespace Trash
