#pragma once

#include "ui_find.h"

#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QStringView>
#include <QWidget>

// The hidden search editor, made with the other windows and never shown.
// It holds nothing: the search reads each page, searches it and lets it go.
class Teditform : public QWidget, public Ui::Teditform
{
    Q_OBJECT

public:
    explicit Teditform(QWidget *parent = nullptr);
};

extern Teditform *editform;

// Whole-word search without regard to case over the plain text of a file.
namespace FindText {

// The largest file searched; the page folder may hold pictures too.
inline constexpr qint64 PageLimit = 32 * 1024 * 1024;

// Letters and digits (æ, ø and å among them) make up words; everything
// else parts them.
bool isWordCharacter(char32_t c);

// Finds a text as a whole word: the characters on either side of a match
// are no word characters (or the text's start or end).
class WordMatcher
{
public:
    explicit WordMatcher(const QString &word);
    bool foundIn(QStringView text) const;

private:
    QStringMatcher m_matcher;
    qsizetype m_length;
};

// The files directly in the folder whose text holds the word as a whole
// word, by name without folder and extension, read in name order, each
// decoded as a text file (TextFile::decode) and let go once searched. A file
// that cannot be read, is no regular file or is larger than PageLimit is
// skipped.
QStringList findPages(const QString &folder, const QString &word);

} // namespace FindText
