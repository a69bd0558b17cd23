/*
 * Loads, saves and judges rich-text files against the document limits. load reads at most
 * FileLimit bytes and hands them to read with the caller's gate. save first asks limitPassed,
 * which writes the document once and reads the bytes back into a scratch document for each gate,
 * so nothing is written unless every gate accepts them. limitText turns a limit into the Danish
 * rule shown after a colon.
 */
#include "richtext.h"
#include "textfiles.h"

#include <QDir>
#include <QLocale>
#include <QTextDocument>

// RichText::read is in rtfreader.cpp, RichText::write in rtfwriter.cpp.
namespace RichText {

bool load(QTextDocument *document, const QString &path, QString *error, const Gate &gate, Limit *passed)
{
    const auto bytes = TextFile::readBytes(path, FileLimit);
    // Reset before reading, so that a failed file read leaves None rather than a stale limit.
    if (passed)
        *passed = Limit::None;
    if (!bytes || !read(document, *bytes, nullptr, gate, passed)) {
        if (error)
            *error = QStringLiteral("Filen \"%1\" kunne ikke læses.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

bool save(const QTextDocument *document, const QString &path, QString *error, const std::vector<Gate> &gates)
{
    QByteArray bytes;
    if (const Limit limit = limitPassed(document, &bytes, gates); limit != Limit::None) {
        if (error)
            *error = QStringLiteral("Filen \"%1\" kunne ikke gemmes: %2.")
                         .arg(QDir::toNativeSeparators(path), limitText(limit));
        return false;
    }
    return TextFile::writeBytes(path, bytes, error);
}

Limit limitPassed(const QTextDocument *document, QByteArray *bytes, const std::vector<Gate> &gates)
{
    const QByteArray written = write(document);
    Limit limit = Limit::None;
    // A file that is too large is refused before any read-back, since load would not read it at
    // all.
    if (written.size() > FileLimit) {
        limit = Limit::FileSize;
    } else {
        // Read back as load() reads it into an editor's new document: the
        // same default font (the font of text without one of its own) and
        // text option; then measured as each editor and viewer shows it.
        for (const Gate &gate : gates) {
            QTextDocument back;
            back.setUndoRedoEnabled(false);
            back.setDefaultFont(document->defaultFont());
            back.setDefaultTextOption(document->defaultTextOption());
            Gate strict = gate;
            // Half the time: with 3,000 ms, a gate's read-back must finish within 1,500.
            strict.milliseconds = gate.milliseconds / 2;
            // The first gate that refuses sets limit and ends the loop; later gates are not tried.
            if (!read(&back, written, nullptr, strict, &limit))
                break;
        }
    }
    if (bytes)
        *bytes = written;
    return limit;
}

QString limitText(Limit limit)
{
    // Danish digit grouping: 20000 prints as 20.000.
    const QLocale danish(QLocale::Danish, QLocale::Denmark);
    const auto number = [&danish](qint64 n) { return danish.toString(n); };
    switch (limit) {
    case Limit::None:
        break;
    case Limit::Paragraphs:
        return QStringLiteral("en tekst må højst have %1 afsnit (linjer)").arg(number(ParagraphLimit));
    case Limit::Characters:
        return QStringLiteral("en tekst må højst have %1 tegn").arg(number(CharacterLimit));
    case Limit::FormatRuns:
        return QStringLiteral("en tekst må højst skifte format %1 gange").arg(number(FormatRunLimit));
    case Limit::ParagraphCharacters:
        return QStringLiteral("et afsnit må højst have %1 tegn").arg(number(ParagraphCharacterLimit));
    case Limit::Word:
        return QStringLiteral("et ord må højst have %1 tegn").arg(number(WordLimit));
    case Limit::Height:
        return QStringLiteral("en tekst må højst være %1 billedpunkter høj i det smalleste vindue")
            .arg(number(qint64(HeightLimit)));
    case Limit::Time:
        // TimeLimit / 2000.0 is the halved save time in seconds: 3,000 gives 1.5.
        return QStringLiteral("en tekst må højst tage %1 sekunder at sætte op i det smalleste vindue")
            .arg(danish.toString(TimeLimit / 2000.0));
    case Limit::Fonts:
        return QStringLiteral("en tekst må højst bruge %1 skrifttyper (navn, størrelse og stil)")
            .arg(number(FontLimit));
    case Limit::FileSize:
        // FileLimit in whole megabytes: 32 × 1024 × 1024 bytes gives 32.
        return QStringLiteral("en fil må højst fylde %1 MB").arg(number(FileLimit / (1024 * 1024)));
    }
    // Reached for None, which sets no rule, and for any value outside the enum.
    return QStringLiteral("teksten er for stor");
}

} // namespace RichText
