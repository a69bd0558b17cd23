#include "richtext.h"
#include "textfiles.h"

#include <QDir>
#include <QTextDocument>

// RichText::read is in rtfreader.cpp, RichText::write in rtfwriter.cpp.
namespace RichText {

bool load(QTextDocument *document, const QString &path, QString *error, const Gate &gate)
{
    const auto bytes = TextFile::readBytes(path, FileLimit);
    if (!bytes || !read(document, *bytes, nullptr, gate)) {
        if (error)
            *error = QStringLiteral("Filen \"%1\" kunne ikke læses.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

bool save(const QTextDocument *document, const QString &path, QString *error)
{
    return TextFile::writeBytes(path, write(document), error);
}

} // namespace RichText
