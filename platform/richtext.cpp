#include "richtext.h"
#include "textfiles.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

namespace RichText {

void read(QTextDocument *document, const QByteArray &bytes)
{
    // RTF is not understood yet: everything loads as plain text.
    document->setPlainText(TextFile::decode(bytes));
}

QByteArray write(const QTextDocument *document)
{
    // Written as plain text until the RTF writer is there.
    return TextFile::encode(document->toPlainText(), TextFile::Encoding::Ansi);
}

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
