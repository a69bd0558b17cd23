#include "richtext.h"
#include "textfiles.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

// RichText::read is in rtfreader.cpp, RichText::write in rtfwriter.cpp.
namespace RichText {

bool load(QTextDocument *document, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Filen \"%1\" kunne ikke læses.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    read(document, file.readAll());
    return true;
}

bool save(const QTextDocument *document, const QString &path, QString *error)
{
    return TextFile::writeBytes(path, write(document), error);
}

} // namespace RichText
