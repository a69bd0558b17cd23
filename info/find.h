#pragma once

#include "ui_find.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QStringView>
#include <QWidget>

// The hidden search editor of the full-text search: never shown, it holds
// the text of the last page searched.
class Teditform : public QWidget, public Ui::Teditform
{
    Q_OBJECT

public:
    explicit Teditform(QWidget *parent = nullptr);
};

extern Teditform *editform;

// Whole-word search without regard to case over the plain text of a file.
namespace FindText {

// A page's text: decoded by its byte-order mark, else as UTF-8 when the
// bytes are valid UTF-8, else as Windows-1252.
QString decodePage(const QByteArray &bytes);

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
// word, by name without folder and extension, read in name order. A file
// that cannot be read is skipped. *lastText gets the text of the last file
// read.
QStringList findPages(const QString &folder, const QString &word, QString *lastText = nullptr);

} // namespace FindText
