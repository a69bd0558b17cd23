#pragma once

#include <QString>

// The desktop's trash, where a file manager can restore what was deleted.
namespace Trash {

// Moves the file to the trash of the user's data folder (created when
// missing), or, for a file on another file system, to the trash at that
// file system's top, with the .trashinfo that lets it be restored: its
// original path percent-encoded as the trash format asks, and the time of
// the deletion. In the trash the file keeps its name, numbered when the
// name is taken ("brev.2.rtf") and cut short when its entry's name would be
// too long for the file system. False, and the file where it was, when the
// path names no file (a folder is no file) or the trash cannot take it (no
// room, no right to write, another file system with no trash of its own).
// *trashedPath receives where the file went.
bool moveFile(const QString &path, QString *trashedPath = nullptr);

} // namespace Trash
