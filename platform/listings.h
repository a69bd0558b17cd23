#pragma once

#include <QString>
#include <QStringList>

// Folder listings in name order without regard to case. Wildcards match
// without regard to case ("*.wav" lists "Ring.WAV"); the real names are
// returned, so they can be opened.
namespace Listing {

QStringList files(const QString &folder, const QString &pattern = QStringLiteral("*"));
QStringList folders(const QString &folder);
void sortNames(QStringList &names);

// A name that stays inside the folder it is put in: not empty, not "." or
// "..", and without "/", "\" or NUL.
bool isPlainName(const QString &name);

} // namespace Listing
