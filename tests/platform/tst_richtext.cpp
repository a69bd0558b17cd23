#include "testsupport.h"

#include "platform/richedit.h"
#include "platform/richtext.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QXmlStreamReader>

namespace {

QString fixture(const QString &name)
{
    return QStringLiteral(KRONU_FIXTURES "/rtf/") + name;
}

// The document's paragraphs, a line each: U+2028 shows as "\n", a tab as
// "\t".
QStringList texts(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QString t = b.text();
        t.replace(QChar(0x2028), QLatin1String("\\n"));
        t.replace(u'\t', QLatin1String("\\t"));
        lines << t;
    }
    return lines;
}

// What the document leaves open comes from its default font.
QString describeChar(const QTextCharFormat &f, const QFont &standard)
{
    QStringList p;
    const QStringList families = f.fontFamilies().toStringList();
    p << (families.isEmpty() ? standard.family() : families.first());
    p << QString::number(f.fontPointSize() > 0 ? f.fontPointSize() : standard.pointSizeF());
    if (f.fontWeight() >= QFont::DemiBold)
        p << "b";
    if (f.fontItalic())
        p << "i";
    if (f.fontUnderline())
        p << "u";
    if (f.fontStrikeOut())
        p << "s";
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        p << f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        p << "bg" + f.background().color().name();
    return "{" + p.join(' ') + "}";
}

// The document's paragraphs with their format, a line each:
// "[paragraph format] {character format}text{character format}text...".
// Indents and tab stops are in twips; an empty paragraph shows the format
// of its mark.
QStringList describe(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        QStringList p;
        const Qt::Alignment a = bf.alignment();
        if (a & Qt::AlignJustify)
            p << "qj";
        else if (a & Qt::AlignHCenter)
            p << "qc";
        else if (a & Qt::AlignRight)
            p << "qr";
        const auto tw = [](qreal px) { return QString::number(qRound(px * RichText::TwipsPerPixel)); };
        if (bf.leftMargin() != 0)
            p << "li=" + tw(bf.leftMargin());
        if (bf.rightMargin() != 0)
            p << "ri=" + tw(bf.rightMargin());
        if (bf.textIndent() != 0)
            p << "fi=" + tw(bf.textIndent());
        if (const QTextList *list = b.textList()) {
            p << (list->format().style() == QTextListFormat::ListDisc ? "bullet" : "list");
            if (list->format().indent() != 0)
                p << "listindent=" + QString::number(list->format().indent());
        }
        if (bf.hasProperty(RichText::BulletFirstIndentProperty))
            p << "hang=" + QString::number(bf.intProperty(RichText::BulletFirstIndentProperty));
        for (const QTextOption::Tab &tab : bf.tabPositions())
            p << "tab=" + tw(tab.position) + (tab.type == QTextOption::RightTab ? "r" : "");
        QString line = "[" + p.join(' ') + "] ";
        QString last;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString d = describeChar(f.charFormat(), doc.defaultFont());
            if (d != last)
                line += d;
            last = d;
            QString t = f.text();
            t.replace(QChar(0x2028), QLatin1String("\\n"));
            t.replace(u'\t', QLatin1String("\\t"));
            line += t;
        }
        if (b.length() == 1)
            line += describeChar(b.charFormat(), doc.defaultFont());
        lines << line;
    }
    return lines;
}

// The font of a document for text without a font or size of its own.
QFont standardFont()
{
    return QFont(QStringLiteral("Standard"), 7);
}

QTextDocument *readDoc(const QByteArray &rtf)
{
    auto *doc = new QTextDocument;
    doc->setDefaultFont(standardFont());
    RichText::read(doc, rtf);
    return doc;
}

QByteArray header(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset2 Symbol;}"
           "{\\f2\\fnil Courier New;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
           + body + "}";
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const char *const NoUnrtf = "unrtf is not installed (tools/test installs it from tools/packages/test-rtf.txt)";

// What unrtf makes of the RTF with the arguments; empty when unrtf is not
// installed or fails.
QString unrtf(const QByteArray &rtf, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (program.isEmpty())
        return {};
    const QString path = testHome() + "/unrtf.rtf";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return {};
    file.close();
    QProcess p;
    p.start(program, arguments + QStringList{path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The paragraphs as unrtf reads them, a line each, with the point size
// where it changes: "{12}Vi mødes {10}kl. 10" (unrtf output of our own,
// tests/fixtures/rtf/unrtf/sizes.conf).
QStringList unrtfSizes(const QByteArray &rtf)
{
    QString out = unrtf(rtf, {QStringLiteral("-P"), fixture("unrtf") + ":/usr/share/unrtf", QStringLiteral("-t"),
                              QStringLiteral("sizes")});
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"));
    static const QRegularExpression token(QStringLiteral("\\{([0-9.]+)\\}|&#([0-9]+);"));
    out.remove(comment);
    QString text;
    QString size;
    qsizetype done = 0;
    for (auto it = token.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += out.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        if (m.hasCaptured(2)) {
            text += QString(QChar(char16_t(m.captured(2).toInt())));
        } else if (m.captured(1) != size) {
            size = m.captured(1);
            text += m.captured();
        }
    }
    text += out.mid(done);
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}


// --- Documents made at random for the height gate ---

// The character as RTF writes it: printable ASCII as itself, the rest as
// \uN? (a pair of them beyond U+FFFF).
QByteArray rtfChar(char32_t c)
{
    if (c == u'\\' || c == u'{' || c == u'}')
        return QByteArray("\\") + char(c);
    if (c >= 0x20 && c < 0x7F)
        return QByteArray(1, char(c));
    QByteArray out;
    for (const QChar unit : QString::fromUcs4(&c, 1))
        out += "\\u" + QByteArray::number(qint16(unit.unicode())) + '?';
    return out;
}

// A character picked from a few thousand around a random place of a block
// of Unicode: letters of many scripts, marks, symbols, pictographs,
// ideographs, private use and unassigned code points.
char32_t randomCharacter(QRandomGenerator &random)
{
    static const char32_t blocks[] = {0x0020, 0x00A0, 0x0100, 0x0250, 0x0300, 0x0370, 0x0400, 0x0530, 0x0590,
                                      0x0600, 0x0700, 0x0900, 0x0B80, 0x0C80, 0x0E00, 0x0F00, 0x1000, 0x10A0,
                                      0x1100, 0x1200, 0x13A0, 0x1780, 0x1E00, 0x2000, 0x2100, 0x2190, 0x2200,
                                      0x2300, 0x2500, 0x2600, 0x2700, 0x2E80, 0x3000, 0x3040, 0x4E00, 0xA000,
                                      0xA980, 0xAC00, 0xE000, 0xF000, 0xFB00, 0xFE00, 0xFF00, 0x10300,
                                      0x11000, 0x12000, 0x13000, 0x1D400, 0x1F300, 0x1F600, 0x1F900, 0x20000};
    return blocks[random.bounded(int(std::size(blocks)))] + char32_t(random.bounded(0x100));
}

// Text of the kinds that make Qt's lines: words of many scripts (some
// right to left, some without a font here), combining marks and long
// clusters, pictographs, words beginning or joined with no-break blanks,
// other blanks and runs of them, soft hyphens, zero-width characters,
// characters anywhere in Unicode, long words, tabs, forced line breaks
// and paragraph separators. Tabs, line and paragraph breaks come back as
// '\t', U+2028 and U+2029.
QString randomText(QRandomGenerator &random, int pieces, bool prose)
{
    static const QStringList words = {
        QStringLiteral("tandlæge"), QStringLiteral("Ærø"), QStringLiteral("WWWWW"), QStringLiteral("møde kl. 10"),
        QStringLiteral("ελληνικά"), QStringLiteral("Привет"), QStringLiteral("مرحبا بالعالم"),
        QStringLiteral("שָׁלוֹם"), QStringLiteral("中文汉字测试文本"), QStringLiteral("한국어 문장"),
        QStringLiteral("ภาษาไทย"), QStringLiteral("हिन्दी"), QStringLiteral("ಕನ್ನಡ"), QStringLiteral("ཀྲྀཿ"),
        QStringLiteral("မြန်မာ"), QStringLiteral("ᄀᆞᇂ"), QStringLiteral("e\u0301\u0302\u0303\u0304x"),
        QStringLiteral("\u0300\u0301"), QStringLiteral("😀👍🏽👩‍👩‍👧‍👦🇩🇰"), QStringLiteral("sort-hvid-grå"),
        QStringLiteral("https://example.org/a/b/c"), QStringLiteral("\u00A0ord"), QStringLiteral("\u2007ord"),
        QStringLiteral("\u202Ford"), QStringLiteral("a\u00A0b\u202Fc\u2007d"), QStringLiteral("fød\u00ADsels\u00ADdag"),
        QStringLiteral("\u2003\u3000\u1680\u2009"), QStringLiteral("x\u200By\u200Dz\uFEFF"),
        QStringLiteral("€“”–—…"), QStringLiteral("\uFDFD\u2E3B"), QStringLiteral("ﷺ"), QStringLiteral("𝕏𝔸"),
        QStringLiteral("\u202Eabc\u202C"), QStringLiteral("\U00013000\U00012000"),
    };
    static const QStringList proseWords = {
        QStringLiteral("Vi"), QStringLiteral("mødes"), QStringLiteral("torsdag"), QStringLiteral("hos"),
        QStringLiteral("tandlægen"), QStringLiteral("klokken"), QStringLiteral("ti,"), QStringLiteral("og"),
        QStringLiteral("husk"), QStringLiteral("forsikringspapirerne!"), QStringLiteral("WWW"), QStringLiteral("i"),
        QStringLiteral("Ærøskøbing"), QStringLiteral("mmm"), QStringLiteral("—"), QStringLiteral("“citat”"),
    };
    QString text;
    for (int i = 0; i < pieces; ++i) {
        if (prose) {
            text += proseWords.at(random.bounded(proseWords.size())) + u' ';
            continue;
        }
        switch (random.bounded(16)) {
        case 0:
            text += QString(1 + random.bounded(40), random.bounded(2) ? u' ' : u'\u00A0');
            break;
        case 1:
            text += u'\t';
            break;
        case 2:
            text += QChar(QChar::LineSeparator);
            break;
        case 3:
            text += QChar(QChar::ParagraphSeparator);
            break;
        case 4: {
            // A long word of one letter or of several.
            const QString letters = random.bounded(2) ? QStringLiteral("m") : QStringLiteral("abcæøå中W");
            for (int n = 5 + random.bounded(60); n > 0; --n)
                text += letters.at(random.bounded(letters.size()));
            break;
        }
        case 5: {
            // A base and a stack of marks.
            text += QChar(random.bounded(2) ? u'a' : u'\u0915');
            for (int n = 1 + random.bounded(30); n > 0; --n)
                text += QChar(char16_t(0x0300 + random.bounded(0x70)));
            break;
        }
        case 6:
        case 7:
            for (int n = 1 + random.bounded(12); n > 0; --n) {
                const char32_t c = randomCharacter(random);
                text += QString::fromUcs4(&c, 1);
            }
            break;
        default:
            text += words.at(random.bounded(words.size()));
            break;
        }
        if (random.bounded(3))
            text += u' ';
    }
    return text;
}

// An RTF document of a few paragraphs in some of the fonts (sizes up to the
// largest), with indents (some past the line), tab stops (some far away;
// right-aligned, centred and decimal too), alignments and bullets.
QByteArray randomRtf(QRandomGenerator &random, const QStringList &families)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (int f = 0; f < families.size(); ++f)
        rtf += "{\\f" + QByteArray::number(f) + ' ' + families.at(f).toUtf8() + ";}";
    rtf += "}\r\n";
    const auto twips = [&random](int most) { return QByteArray::number(random.bounded(most + 1)); };
    // Prose in ordinary sizes, wrapped over many lines; or of every kind.
    const bool prose = random.bounded(3) == 0;
    for (int paragraph = 1 + random.bounded(8); paragraph > 0; --paragraph) {
        rtf += "\\pard";
        if (random.bounded(3) == 0)
            rtf += "\\li" + (random.bounded(4) ? QByteArray() : "-") + twips(random.bounded(4) ? 1500 : 32767);
        if (random.bounded(4) == 0)
            rtf += "\\ri" + twips(random.bounded(4) ? 1500 : 32767);
        if (random.bounded(3) == 0)
            rtf += "\\fi" + (random.bounded(2) ? "-" : QByteArray()) + twips(random.bounded(4) ? 1500 : 32767);
        static const char *const tabKinds[] = {"", "", "\\tqr", "\\tqc", "\\tqdec"};
        for (int tab = random.bounded(4); tab > 0; --tab)
            rtf += QByteArray(tabKinds[random.bounded(5)]) + "\\tx" + twips(random.bounded(3) ? 4000 : 32767);
        static const char *const alignments[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        rtf += alignments[random.bounded(4)];
        if (random.bounded(5) == 0)
            rtf += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}";
        for (int run = 1 + random.bounded(5); run > 0; --run) {
            static const int sizes[] = {2, 14, 16, 18, 20, 22, 24, 28, 32, 40, 48, 96, 200, 700, 3276};
            const int size = sizes[random.bounded(prose || random.bounded(6) ? 12 : 15)];
            rtf += "{\\f" + QByteArray::number(random.bounded(families.size())) + "\\fs" + QByteArray::number(size)
                   + (random.bounded(3) ? "" : "\\b") + (random.bounded(4) ? "" : "\\i") + ' ';
            // Large text in few characters: Qt takes long to lay out
            // large text from the fonts it takes other scripts from.
            const QString text =
                randomText(random, 1 + random.bounded(size >= 200 ? 3 : prose ? 80 : 30), prose);
            for (const char32_t c : text.toUcs4())
                rtf += c == u'\t' ? QByteArray("\\tab ") : c == QChar::LineSeparator ? QByteArray("\\line ") : rtfChar(c);
            rtf += '}';
        }
        rtf += random.bounded(4) ? "\\par\r\n" : "\\u8233?";
    }
    return rtf + '}';
}

// Plain text of the same kinds, in UTF-8, its paragraphs ended by CR LF,
// LF, CR, the paragraph separator, and control characters between.
QByteArray randomPlainText(QRandomGenerator &random)
{
    static const QStringList ends = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                                     QStringLiteral("\u2029"), QStringLiteral("\f"), QStringLiteral("\v")};
    const bool prose = random.bounded(3) == 0;
    QString text;
    for (int paragraph = 1 + random.bounded(10); paragraph > 0; --paragraph)
        text += randomText(random, 1 + random.bounded(prose ? 150 : 40), prose) + ends.at(random.bounded(ends.size()));
    return text.toUtf8();
}

// A document as an editor holds it, made through a cursor as typing,
// pasting and the format buttons make it: paragraphs in several fonts,
// sizes, colours and styles, with indents, alignments and bullets. One in
// four has a word, one in four a paragraph, of about the most characters
// a document may hold, on either side of the limit.
void randomDocument(QRandomGenerator &random, QTextDocument *document)
{
    static const char *const families[] = {"Arial", "Courier New", "Tahoma", "Times New Roman"};
    static const int sizes[] = {8, 10, 12, 14, 24, 72};
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    const int kind = random.bounded(4);
    const int paragraphs = 1 + random.bounded(6);
    const int longOne = random.bounded(paragraphs);
    QTextCursor cursor(document);
    for (int p = 0; p < paragraphs; ++p) {
        QTextBlockFormat block;
        block.setAlignment(alignments[random.bounded(4)]);
        if (random.bounded(3) == 0)
            block.setLeftMargin(random.bounded(100));
        if (random.bounded(4) == 0)
            block.setTextIndent(random.bounded(60) - 20);
        if (p == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        if (random.bounded(5) == 0) {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            cursor.createList(list);
        }
        for (int run = 1 + random.bounded(4); run > 0; --run) {
            QTextCharFormat format;
            format.setFontFamilies({QString::fromLatin1(families[random.bounded(4)])});
            format.setFontPointSize(sizes[random.bounded(int(std::size(sizes)))]);
            format.setFontWeight(random.bounded(3) ? QFont::Normal : QFont::Bold);
            format.setFontItalic(random.bounded(4) == 0);
            format.setFontUnderline(random.bounded(5) == 0);
            format.setFontStrikeOut(random.bounded(8) == 0);
            if (random.bounded(3) == 0)
                format.setForeground(QColor::fromRgb(random.bounded(0x1000000)));
            cursor.insertText(randomText(random, 1 + random.bounded(20), random.bounded(2)), format);
        }
        if (p != longOne || kind < 2)
            continue;
        const int length = (kind == 2 ? RichText::WordLimit : RichText::ParagraphCharacterLimit)
                           + random.bounded(-2, 3);
        if (kind == 2) {
            cursor.insertText(QStringLiteral(" ") + QString(length, u'w') + u' ');
        } else {
            const int room = std::max(0, length - (cursor.position() - cursor.block().position()));
            cursor.insertText(QStringLiteral("ord ").repeated(room / 4) + QString(room % 4, u'x'));
        }
    }
}

// The height of the document laid out in the editor, to its end.
// The font families the gate's documents are made in beside the program's
// own: every installed one where KRONU_GATE_ALL_FONTS is set (the
// benchmark), else those in the folders of the font set in force
// (FONTCONFIG_FILE: a fixture's own folders, whatever else the system
// configuration it includes lists), else none, so that a seed makes the
// same documents on every machine. Sorted, so that fontconfig's order
// makes no difference; empty with an error when fontconfig's listing
// fails.
QStringList gateFamilies(QString *error)
{
    if (qEnvironmentVariableIsSet("KRONU_GATE_ALL_FONTS")) {
        QStringList installed = QFontDatabase::families();
        installed.removeIf([](const QString &family) { return family.contains(u';') || family.contains(u'{'); });
        return installed;
    }
    QFile config(qEnvironmentVariable("FONTCONFIG_FILE"));
    if (config.fileName().isEmpty())
        return {};
    if (!config.open(QIODevice::ReadOnly)) {
        *error = config.fileName() + ": " + config.errorString();
        return {};
    }
    QStringList folders;
    QXmlStreamReader xml(&config);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == u"dir")
            folders << QDir(xml.readElementText()).absolutePath() + u'/';
    }
    QProcess list;
    list.start(QStringLiteral("fc-list"), {QStringLiteral("--format"), QStringLiteral("%{family[0]}\t%{file}\n")});
    if (!list.waitForFinished() || list.exitCode() != 0) {
        *error = QStringLiteral("fc-list failed (tools/test installs it from tools/packages/test-fonts.txt)");
        return {};
    }
    QStringList families;
    for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString family = line.section(u'\t', 0, 0);
        const QString file = line.section(u'\t', 1);
        if (std::any_of(folders.cbegin(), folders.cend(), [&file](const QString &folder) { return file.startsWith(folder); }))
            families << family;
    }
    families.sort();
    families.removeDuplicates();
    if (families.isEmpty())
        *error = QStringLiteral("no fonts in the folders of ") + config.fileName();
    return families;
}

double laidOutHeight(QTextEdit *editor, QTextDocument *document)
{
    RichEdit::setDocument(editor, document);
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    layout->blockBoundingRect(document->lastBlock());
    return layout->documentSize().height();
}

// An editor shown with a page as wide as the gate's.
void showAsGatePage(QTextEdit *editor)
{
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->resize(300, 300);
    editor->show();
    QCoreApplication::processEvents();
    editor->resize(editor->width() - editor->viewport()->width() + int(RichText::PageWidth), 300);
    QCoreApplication::processEvents();
}

} // namespace

class TestRichText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What text is read, and what is left out.
    void readText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList{""};
        QTest::newRow("header only") << QByteArray("{\\rtf1\\ansi}") << QStringList{""};
        QTest::newRow("cp1252 escapes") << header("\\'e6\\'f8\\'e5\\'c6\\'d8\\'c5 \\'80\\'93x\\'94")
                                        << QStringList{"æøåÆØÅ €“x”"};
        QTest::newRow("raw 8-bit text") << QByteArray("{\\rtf1 \xE6\xF8\xE5}") << QStringList{"æøå"};
        QTest::newRow("unicode, one fallback byte") << header("\\u337?\\u-3913?x") << QStringList{"ő\uF0B7x"};
        QTest::newRow("unicode, \\uc0") << header("\\uc0\\u337 x") << QStringList{"őx"};
        QTest::newRow("unicode, \\uc2 skips escapes and words")
            << header("\\uc2\\u937\\'3f\\'3fa\\u937\\tab\\tab b") << QStringList{"Ωa\u03A9b"};
        QTest::newRow("\\uc is per group") << header("{\\uc2\\u937 ??}\\u937 ?x") << QStringList{"ΩΩx"};
        QTest::newRow("surrogate pair") << header("\\u-10179?\\u-8694?") << QStringList{"\U0001F60A"};
        QTest::newRow("paragraphs; the last mark adds no line") << header("a\\par b\\par\r\n")
                                                                << QStringList{"a", "b"};
        QTest::newRow("an empty last paragraph") << header("a\\par\\par") << QStringList{"a", ""};
        QTest::newRow("text after the last mark") << header("a\\par b") << QStringList{"a", "b"};
        QTest::newRow("line break, tab, specials")
            << header("a\\line b\\tab c\\~d\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote")
            << QStringList{"a\\nb\\tc\u00A0d—–•‘’“”"};
        QTest::newRow("escaped syntax") << header("\\\\ \\{ \\}") << QStringList{"\\ { }"};
        QTest::newRow("line ends in the file are no text") << header("a\r\nb\rc\nd") << QStringList{"abcd"};
        QTest::newRow("ignorable destinations") << header("a{\\*\\unknown x{y}}b{\\*\\generator z;}c")
                                                << QStringList{"abc"};
        QTest::newRow("info, stylesheet, pictures, objects")
            << header("{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}a{\\pict\\wmetafile8 0100}"
                      "{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict 00}}}b")
            << QStringList{"ab"};
        QTest::newRow("binary data may hold braces") << header("a{\\pict\\bin4 }}{\\}b") << QStringList{"ab"};
        QTest::newRow("field result kept, instruction left out")
            << header("{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt{\\ul link}}}")
            << QStringList{"link"};
        QTest::newRow("bullet text left out")
            << header("\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}a\\par")
            << QStringList{"a"};
        QTest::newRow("a number without a list is kept")
            << header("{\\listtext 1.\\tab}\\ls2 a\\par{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec}b\\par")
            << QStringList{"1.\\ta", "2.\\tb"};
        QTest::newRow("table cells as tabs") << header("\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row c")
                                             << QStringList{"a\\tb\\t", "c"};
        QTest::newRow("text after the document is not read") << QByteArray("{\\rtf1 a}b") << QStringList{"a"};
        QTest::newRow("a section break after a mark adds nothing") << header("a\\par \\sect\\sectd b\\par\\sect")
                                                                 << QStringList{"a", "b"};
        QTest::newRow("a section break ends a paragraph") << header("a\\sect b") << QStringList{"a", "b"};
        QTest::newRow("a break before any text adds nothing") << header("\\sect\\page a") << QStringList{"a"};
        QTest::newRow("a page break after a mark adds nothing") << header("a\\par\\page b") << QStringList{"a", "b"};
        QTest::newRow("hidden text left out") << header("a{\\v b\\tab\\'e6\\u937?}c\\v d\\v0 e\\v f\\plain g")
                                              << QStringList{"aceg"};
        QTest::newRow("hidden text keeps its paragraph marks") << header("a{\\v b}\\par{\\v c}\\par d")
                                                               << QStringList{"a", "", "d"};
        QTest::newRow("plain text, cp1252") << QByteArray("Hej\r\nm\xF8" "de\rx\ny") << QStringList{"Hej", "møde", "x", "y"};
        QTest::newRow("plain text, utf-8 mark") << QByteArray("\xEF\xBB\xBFm\xC3\xB8" "de") << QStringList{"møde"};
        QTest::newRow("plain text without control characters")
            << QByteArray("a\0b\x01\tc\x1f", 7) << QStringList{"ab\\tc"};
        QTest::newRow("plain text, half a surrogate pair")
            << QByteArray("\xFF\xFE\x3D\xD8x\0\x3D\xD8\x0A\xDE", 10) << QStringList{"\uFFFDx\U0001F60A"};
        QTest::newRow("plain text with a brace") << QByteArray("{\\rt") << QStringList{"{\\rt"};
        QTest::newRow("not at the start is plain text") << QByteArray(" {\\rtf1 a}") << QStringList{" {\\rtf1 a}"};
    }
    void readText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QScopedPointer<QTextDocument> doc(readDoc(bytes));
        QCOMPARE(texts(*doc), lines);
    }

    // Formats as the document holds them after reading.
    void readFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("font and size")
            << header("\\f0\\fs24 a\\f2\\fs21 b") << QStringList{"[] {Tahoma 12}a{Courier New 10.5}b"};
        QTest::newRow("default font, no size: 12 points") << header("a") << QStringList{"[] {Tahoma 12}a"};
        QTest::newRow("no font table") << QByteArray("{\\rtf1 a}") << QStringList{"[] {Standard 12}a"};
        QTest::newRow("unknown font is the default")
            << header("\\f9 a") << QStringList{"[] {Tahoma 12}a"};
        QTest::newRow("styles on and off")
            << header("\\b a\\b0\\i b\\i0\\ul c\\ulnone\\strike d\\strike0 e\\ul f\\ul0 g\\uldb h")
            << QStringList{"[] {Tahoma 12 b}a{Tahoma 12 i}b{Tahoma 12 u}c{Tahoma 12 s}d{Tahoma 12}e{Tahoma 12 u}f{Tahoma 12}g{Tahoma 12 u}h"};
        QTest::newRow("groups restore")
            << header("a{\\b\\fs40 b{\\i c}}d") << QStringList{"[] {Tahoma 12}a{Tahoma 20 b}b{Tahoma 20 b i}c{Tahoma 12}d"};
        QTest::newRow("plain resets characters")
            << header("\\b\\i\\f2\\fs30\\cf1 a\\plain b") << QStringList{"[] {Courier New 15 b i #ff0000}a{Tahoma 12}b"};
        QTest::newRow("colours; 0 is automatic")
            << header("\\cf1 a\\cf2 b\\cf0 c\\cf7 d\\highlight2 e\\highlight0 f\\cb1 g")
            << QStringList{"[] {Tahoma 12 #ff0000}a{Tahoma 12 #0000ff}b{Tahoma 12}cd{Tahoma 12 bg#0000ff}e{Tahoma 12}f{Tahoma 12 bg#ff0000}g"};
        QTest::newRow("a first colour that is given")
            << QByteArray("{\\rtf1{\\colortbl\\red0\\green128\\blue0;}\\cf0 a}") << QStringList{"[] {Standard 12 #008000}a"};
        QTest::newRow("alignment")
            << header("\\qc a\\par\\qr b\\par\\qj c\\par\\ql d\\par")
            << QStringList{"[qc] {Tahoma 12}a", "[qr] {Tahoma 12}b", "[qj] {Tahoma 12}c", "[] {Tahoma 12}d"};
        QTest::newRow("paragraph format applies at the mark")
            << header("a\\qc\\par b") << QStringList{"[qc] {Tahoma 12}a", "[qc] {Tahoma 12}b"};
        QTest::newRow("pard resets the paragraph only")
            << header("\\qc\\li720\\b a\\par\\pard b\\par") << QStringList{"[qc li=720] {Tahoma 12 b}a", "[] {Tahoma 12 b}b"};
        QTest::newRow("indents in twips")
            << header("\\li1440\\ri-300\\fi-720 a\\par\\pard\\fi283 b\\par")
            << QStringList{"[li=1440 ri=-300 fi=-720] {Tahoma 12}a", "[fi=283] {Tahoma 12}b"};
        QTest::newRow("tab stops")
            << header("\\tx720\\tqr\\tx5000 a\\tab b\\par")
            << QStringList{"[tab=720 tab=5000r] {Tahoma 12}a\\tb"};
        QTest::newRow("bullets, rich edit style")
            << header("\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 a\\par"
                      "{\\pntext\\f1\\'b7\\tab}b\\par\\pard c\\par")
            << QStringList{"[li=720 bullet hang=-360] {Tahoma 12}a", "[li=720 bullet hang=-360] {Tahoma 12}b", "[] {Tahoma 12}c"};
        QTest::newRow("bullets, list table style")
            << header("{\\listtext\\f1 \\'b7\\tab}\\ls1\\fi-360\\li720 a\\par{\\listtext\\u8226 ?\\tab}b\\par")
            << QStringList{"[li=720 bullet hang=-360] {Tahoma 12}a", "[li=720 bullet hang=-360] {Tahoma 12}b"};
        QTest::newRow("two lists apart")
            << header("{\\*\\pn\\pnlvlblt}a\\par\\pard b\\par{\\*\\pn\\pnlvlblt}c\\par")
            << QStringList{"[bullet hang=0] {Tahoma 12}a", "[] {Tahoma 12}b", "[bullet hang=0] {Tahoma 12}c"};
        QTest::newRow("an empty line keeps its size")
            << header("\\fs20 a\\par\\fs48\\par\\fs20 b\\par")
            << QStringList{"[] {Tahoma 10}a", "[] {Tahoma 24}", "[] {Tahoma 10}b"};
        QTest::newRow("style sizes: own, character style, paragraph style, based on")
            << header("{\\stylesheet{\\fs20 Normal;}{\\s1\\sbasedon0\\fs32 H1;}{\\s2\\sbasedon1 H2;}"
                      "{\\*\\cs5\\fs40 Big;}{\\s3\\sbasedon3 Loop;}{\\*\\ts6\\fs8 Table;}}"
                      "a\\par\\s1 b{\\cs5 c}{\\fs30 d}\\par\\pard\\s2 e\\par\\pard\\s3 f\\par\\pard\\s6 g\\par")
            << QStringList{"[] {Tahoma 10}a", "[] {Tahoma 16}b{Tahoma 20}c{Tahoma 15}d", "[] {Tahoma 16}e",
                           "[] {Tahoma 12}f", "[] {Tahoma 12}g"};
        QTest::newRow("a mark takes the size of its style")
            << header("{\\stylesheet{\\s1\\fs32 H1;}}\\s1\\par a") << QStringList{"[] {Tahoma 16}", "[] {Tahoma 16}a"};
        QTest::newRow("font table entries without groups")
            << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier New;}\\f1 a}")
            << QStringList{"[] {Courier New 12}a"};
        QTest::newRow("the font name as given, alternatives left out")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Liberation Sans{\\*\\falt Arial};}{\\f1{\\*\\panose 00}Lucida Calligraphy;}}"
                          "\\f0 a\\f1 b}")
            << QStringList{"[] {Liberation Sans 12}a{Lucida Calligraphy 12}b"};
    }
    void readFormats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QScopedPointer<QTextDocument> doc(readDoc(bytes));
        QCOMPARE(describe(*doc), lines);
    }

    // Files in the style of a rich edit control, a big word processor and
    // an office suite, all written by hand for these tests.
    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("rich edit") << "richedit.rtf"
                                   << QStringList{
                                          "[] {Tahoma 12 b #0000ff}Tandlæge",
                                          "[qc] {Tahoma 10}Husk {Tahoma 10 i}kort{Tahoma 10} og {Tahoma 10 u}"
                                          "forsikringspapirer{Tahoma 10}!",
                                          "[li=720 bullet hang=-360] {Tahoma 10}Køb {Tahoma 10 s}mælk{Tahoma 10} og brød",
                                          "[li=720 bullet hang=-360] {Tahoma 10 bg#ffff00}Ring til Åse",
                                          "[qr] {Courier New 10}Pris:\\t120 €\\nRabat: −10 %",
                                          "[qj li=360 ri=360] {Arial 14}",
                                          "[qj li=360 ri=360] {Arial 14}Hilsen fra Gödöllő.",
                                      };
        QTest::newRow("word processor")
            << "word.rtf"
            << QStringList{
                   "[qc] {Tahoma 16 b #0000ff}Møde om køkkenet",
                   "[] {Calibri 11}Vi mødes {Calibri 11 i}torsdag{Calibri 11} kl. 10 hos {Calibri 11 u}Bjørn"
                   "{Calibri 11}. Se {Calibri 11 u #0000ff}tegningen{Calibri 11}.",
                   "[li=720 bullet hang=-360] {Calibri 11}Nye skabe",
                   "[li=720 bullet hang=-360] {Calibri 11 s}Gulv{Calibri 11} og Ω-måler",
                   "[li=720 fi=-360] {Calibri 11}1.\\tTilbud",
                   "[tab=9000r] {Calibri 11}I alt\\t{Calibri 11 bg#00ffff}42.000 kr.",
                   "[] {Calibri 11 #ff0000}Billede ovenfor",
               };
        QTest::newRow("office suite")
            << "office.rtf"
            << QStringList{
                   "[] {Liberation Sans 14 b}Dagbog 5. januar",
                   "[] {Liberation Serif 12}I dag så jeg en ræv i haven. {Liberation Serif 12 #c9211e}Rød"
                   "{Liberation Serif 12} og {Liberation Serif 12 i #008000}grøn{Liberation Serif 12}.",
                   "[qc] {Liberation Serif 12}“Citat” — ukendt",
                   "[li=720 bullet hang=-360] {Liberation Serif 12}Fodre katten",
                   "[li=720 bullet hang=-360] {Liberation Serif 12 bg#ffff00}Vande blomster",
                   "[] {Liberation Serif 12}Linje et\\nLinje to\\t({Liberation Serif 12 u #c9211e}link"
                   "{Liberation Serif 12})",
               };
    }
    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        QTextDocument doc;
        QString error;
        QVERIFY(RichText::load(&doc, fixture(file), &error));
        QCOMPARE(describe(doc), lines);
        QVERIFY(!doc.isModified());
        QVERIFY(!doc.isUndoAvailable());
    }

    // Documents of other programs: read as those programs show them, and
    // written so that the saved file shows the same again, read here and in
    // unrtf.
    void otherPrograms_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("unrtfLines");
        QTest::newRow("no size: 12 points")
            << "unsized.rtf"
            << QStringList{"[qc] {Helvetica 18 b}Møde om køkkenet",
                           "[] {Helvetica 12}Vi mødes {Helvetica 12 i}torsdag{Helvetica 12} kl. 10 hos Bjørn.",
                           "[] {Helvetica 12}Koden er {Courier 12}1234{Helvetica 12}."}
            << QStringList{"{18}Møde om køkkenet", "{12}Vi mødes torsdag kl. 10 hos Bjørn.", "Koden er 1234."};
        QTest::newRow("style sheet sizes")
            << "styles.rtf"
            << QStringList{"[] {Times New Roman 16 b}Overskrift", "[] {Times New Roman 16 b}Underoverskrift",
                           "[] {Times New Roman 10}Brødtekst med {Times New Roman 20}stor{Times New Roman 10} tekst og "
                           "{Times New Roman 14}egen størrelse{Times New Roman 10}.",
                           "[] {Times New Roman 12}Ukendt typografi"}
            << QStringList{"{16}Overskrift", "Underoverskrift",
                           "{10}Brødtekst med {20}stor{10} tekst og {14}egen størrelse{10}.", "{12}Ukendt typografi"};
        QTest::newRow("hidden text")
            << "hidden.rtf"
            << QStringList{"[] {Arial 10}Synlig tekst", "[] {Arial 10}Også her igen.", "[] {Arial 10}",
                           "[] {Arial 10}Slut."}
            << QStringList{"{10}Synlig tekst", "Også her igen.", "", "Slut."};
        QTest::newRow("section and page breaks")
            << "sections.rtf"
            << QStringList{"[] {Calibri 11}Første afsnit", "[] {Calibri 11}Andet afsnit",
                           "[] {Calibri 11}Tredje afsnit uden afslutning", "[] {Calibri 11}Fjerde afsnit",
                           "[] {Calibri 11}Femte"}
            << QStringList{"{11}Første afsnit", "Andet afsnit", "Tredje afsnit uden afslutning", "Fjerde afsnit",
                           "Femte"};
        // Headings, <big>, <font size> and <small> are sizes relative to
        // the editor's 10 points.
        QTest::newRow("pasted HTML")
            << "pasted.html"
            << QStringList{"[] {Tahoma 20 b}Overskrift",
                           "[] {Tahoma 10}Brødtekst med {Tahoma 12}stor{Tahoma 10}, {Tahoma 15}størrelse 5{Tahoma 10} "
                           "og {Tahoma 8}lille{Tahoma 10} tekst.",
                           "[] {Tahoma 12 b}Mindre overskrift", "[] {Tahoma 14}Fjorten punkter"}
            << QStringList{"{20}Overskrift", "{10}Brødtekst med {12}stor{10}, {15}størrelse 5{10} og {8}lille{10} tekst.",
                           "{12}Mindre overskrift", "{14}Fjorten punkter"};
    }
    void otherPrograms()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, unrtfLines);
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
        if (file.endsWith(QLatin1String(".html"))) {
            // As the editor pastes it.
            const QString html = QString::fromUtf8(readFile(fixture(file))).trimmed();
            QTextCursor(&doc).insertFragment(QTextDocumentFragment::fromHtml(html, &doc));
        } else {
            QVERIFY(RichText::load(&doc, fixture(file)));
            QCOMPARE(describe(doc), lines);
        }
        const QByteArray written = RichText::write(&doc);
        QScopedPointer<QTextDocument> back(readDoc(written));
        QCOMPARE(describe(*back), lines);
        if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
            QSKIP(NoUnrtf);
        QCOMPARE(unrtfSizes(written), unrtfLines);
    }

    // Read, written and read again: the same text and formats, and the
    // second writing is the first one byte for byte.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << header("");
        QTest::newRow("one empty centred line") << header("\\qc\\par");
        QTest::newRow("characters") << header("\\f2\\fs30\\b\\i\\ul\\strike\\cf1\\highlight2 a\\plain b");
        QTest::newRow("danish and beyond")
            << header("\\'e6\\'f8\\'e5 \\u337?\\u-10179?\\u-8694? \\u-3913?\\'80\\'a0\\'ad\\'7f\\'81");
        QTest::newRow("syntax characters") << header("\\\\a\\{b\\}c\\tab\\tab 1\\line 2");
        QTest::newRow("paragraphs") << header("\\qc\\li100\\ri200\\fi-50 a\\par\\pard\\qr b\\par\\par\\qj c");
        QTest::newRow("tab stops") << header("\\tqc\\tx1000\\tqdec\\tx3000\\tx4000 a\\tab b\\par");
        QTest::newRow("bullets")
            << header("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}\\fi-360\\li720 a\\par{\\pntext\\'b7\\tab}b\\par\\pard c\\par"
                      "{\\*\\pn\\pnlvlblt}\\fi200 d\\par");
        QTest::newRow("empty lines of several sizes") << header("\\fs20 a\\par\\fs60\\par\\fs8\\par\\fs20 b");
        QTest::newRow("rich edit file") << readFile(fixture("richedit.rtf"));
        QTest::newRow("word processor file") << readFile(fixture("word.rtf"));
        QTest::newRow("office suite file") << readFile(fixture("office.rtf"));
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QScopedPointer<QTextDocument> first(readDoc(bytes));
        const QByteArray written = RichText::write(first.data());
        QVERIFY(isAscii(written));
        QScopedPointer<QTextDocument> second(readDoc(written));
        QCOMPARE(describe(*second), describe(*first));
        QCOMPARE(RichText::write(second.data()), written);
    }

    // What the writer makes of documents made in Qt, not read from RTF.
    void write_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("danish letters as cp1252") << "æøå ÆØÅ é €" << QStringList{"\\'e6\\'f8\\'e5 \\'c6\\'d8\\'c5 \\'e9 \\'80"};
        QTest::newRow("beyond cp1252 as signed unicode")
            << "ő Ω \u2212 \uFFFD \U0001F60A"
            << QStringList{"\\u337? \\u937? \\u8722? \\u-3? \\u-10179?\\u-8694?"};
        QTest::newRow("syntax characters escaped") << "a\\b{c}" << QStringList{"a\\\\b\\{c\\}"};
        QTest::newRow("tab and line break") << "<p style='white-space:pre'>a\tb<br>c</p>" << QStringList{"a\\tab b\\line c"};
        QTest::newRow("a control word before a digit or blank")
            << "<p style='white-space:pre'>\t1\t \t</p>" << QStringList{"\\tab 1\\tab  \\tab\\par"};
        QTest::newRow("bold, italic, underline, strike")
            << "<b>f</b><i>k</i><u>u</u><s>s</s>"
            << QStringList{"\\b f\\b0\\i k\\i0\\ul u\\ulnone\\strike s\\par"};
        QTest::newRow("colours in the table, first automatic")
            << "<span style='color:#ff0000'>r</span><span style='background-color:#00ff00'>g</span>"
            << QStringList{"{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}", "\\cf1 r\\cf0\\highlight2 g"};
        QTest::newRow("fonts by name, sizes in half points")
            << "<span style='font-family:Tahoma; font-size:12pt'>t</span><span style=\"font-family:'Courier New'; "
               "font-size:13px\">c</span>"
            << QStringList{"Tahoma;}", "Courier New;}", "\\fs24 t", "\\fs20 c"};
        QTest::newRow("alignment") << "<p align=center>c</p><p align=right>r</p><p align=justify>j</p>"
                                   << QStringList{"\\pard\\qc", "\\pard\\qr", "\\pard\\qj"};
        QTest::newRow("indents in twips")
            << "<p style='margin-left:48px; margin-right:24px; text-indent:-12px'>x</p>"
            << QStringList{"\\li720\\ri360\\fi-180"};
        QTest::newRow("a bullet made in Qt gets a hanging indent")
            << "<ul><li>a</li><li>b</li></ul>"
            << QStringList{"\\pard\\li600\\fi-360{\\*\\pn\\pnlvlblt\\pnf1", "{\\pntext\\f1\\'b7\\tab}",
                              "{\\f1\\fnil\\fcharset2 Symbol;}"};
        QTest::newRow("a numbered list keeps its numbers")
            << "<ol><li>a</li><li>b</li></ol>" << QStringList{"1.\\tab a\\par", "2.\\tab b\\par"};
        QTest::newRow("pictures are left out") << "a<img src='none.png'>b" << QStringList{"ab\\par"};
    }
    void write()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, expected);
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
        doc.setHtml(html);
        const QByteArray rtf = RichText::write(&doc);
        QVERIFY2(isAscii(rtf), rtf.constData());
        QVERIFY2(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"), rtf.constData());
        QVERIFY2(rtf.endsWith("}\r\n"), rtf.constData());
        for (const QString &e : expected)
            QVERIFY2(rtf.contains(e.toLatin1()), qPrintable(e + " in:\n" + QString::fromLatin1(rtf)));
    }

    // Text an editor shows in its own font is written in that font, so that
    // the document looks the same in a viewer with another font.
    void editorDocument()
    {
        QTextDocument editor;
        QFont courier(QStringLiteral("Courier New"));
        courier.setPixelSize(13);
        editor.setDefaultFont(courier);
        QTextCursor c(&editor);
        c.insertText(QStringLiteral("Kære dagbog"));
        c.insertBlock();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("punkt"), bold);
        c.createList(QTextListFormat::ListDisc);
        QTextBlockFormat centre;
        centre.setAlignment(Qt::AlignHCenter);
        c.insertBlock(centre, QTextCharFormat());
        c.insertText(QStringLiteral("slut"));

        QTextDocument viewer;
        viewer.setDefaultFont(QFont(QStringLiteral("Tahoma"), 8));
        RichText::read(&viewer, RichText::write(&editor));
        QCOMPARE(describe(viewer), (QStringList{"[] {Courier New 10}Kære dagbog",
                                                "[li=600 bullet hang=-360] {Courier New 10 b}punkt",
                                                "[qc] {Courier New 10}slut"}));
    }

    void emptyDocumentIsAValidFile()
    {
        QTextDocument doc;
        const QByteArray rtf = RichText::write(&doc);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QCOMPARE(rtf.count('{'), rtf.count('}'));
        QTextDocument back;
        back.setPlainText(QStringLiteral("old text"));
        RichText::read(&back, rtf);
        QVERIFY(back.isEmpty());
        QCOMPARE(back.blockCount(), 1);
    }

    // Damaged input: no crash, no hang, and the text before the damage is kept.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QByteArray deep(10000, '{');
        const QByteArray undeep(10000, '}');
        QTest::newRow("group never closed") << QByteArray("{\\rtf1 a{\\b b") << "ab";
        QTest::newRow("too many closing braces") << QByteArray("{\\rtf1 a}}}} b") << "a";
        QTest::newRow("cut in a control word") << QByteArray("{\\rtf1 a\\pa") << "a";
        QTest::newRow("cut in a hex escape") << QByteArray("{\\rtf1 a\\'e") << "a";
        QTest::newRow("cut in a unicode number") << QByteArray("{\\rtf1 a\\u83") << "a";
        QTest::newRow("cut after a backslash") << QByteArray("{\\rtf1 a\\") << "a";
        QTest::newRow("bad hex escape") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
        QTest::newRow("20-digit numbers")
            << QByteArray("{\\rtf1 a\\fs99999999999999999999 b\\li-99999999999999999999 c\\cf99999999999999999999 d"
                          "\\uc99999999999999999999 e}f")
            << "abcde";
        QTest::newRow("20-digit unicode") << QByteArray("{\\rtf1 a\\u99999999999999999999 ?b}") << "ab";
        QTest::newRow("20-digit binary length") << QByteArray("{\\rtf1 a\\bin99999999999999999999 b}") << "a";
        QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
        QTest::newRow("nesting 10,000 deep") << "{\\rtf1 " + deep + "deep" + undeep + "after}" << "deepafter";
        QTest::newRow("nesting 10,000 deep, never closed") << "{\\rtf1 x" + deep + "\\b y" << "xy";
        QTest::newRow("nesting 10,000 deep in a skipped group")
            << "{\\rtf1 a{\\*\\x" + deep + undeep + "}b}" << "ab";
        QTest::newRow("nesting 10,000 deep in a font table")
            << "{\\rtf1{\\fonttbl" + deep + "\\f0 Arial;" + undeep + "}a}" << "a";
        QTest::newRow("lone surrogates") << QByteArray("{\\rtf1 \\u-10179?x\\u-8694?y}") << "\uFFFDx\uFFFDy";
        QTest::newRow("half a pair at the end") << QByteArray("{\\rtf1 x\\u-10179?") << "x";
        QTest::newRow("control characters")
            << QByteArray("{\\rtf1 a") + QByteArray("\0\x01\x1f", 3) + "b\\'00\\u0?c}" << "abc";
        QTest::newRow("paragraph separator as unicode") << QByteArray("{\\rtf1 a\\u8233?b}") << "a\nb";
        QTest::newRow("long control word") << "{\\rtf1 a\\" + QByteArray(5000, 'x') + " b}" << "ab";
        QTest::newRow("unicode skip past the group end") << QByteArray("{\\rtf1 {\\uc9\\u65 ab}c}") << "Ac";
        QTest::newRow("skipping word at the top") << QByteArray("{\\rtf1 a\\pict b{\\*\\x}c}") << "abc";
        QTest::newRow("bullet text at the top") << QByteArray("{\\rtf1 \\pntext a\\par}") << "a";
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QScopedPointer<QTextDocument> doc(readDoc(bytes));
        QCOMPARE(texts(*doc).join('\n'), text);
        // Whatever was read can be written and read back the same.
        const QByteArray written = RichText::write(doc.data());
        QVERIFY(isAscii(written));
        QScopedPointer<QTextDocument> again(readDoc(written));
        QCOMPARE(describe(*again), describe(*doc));
    }

    void binaryJunk()
    {
        QRandomGenerator random(20260105);
        for (int round = 0; round < 20; ++round) {
            QByteArray junk(16384, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(junk.data()), junk.size() / 4);
            QScopedPointer<QTextDocument> doc(readDoc("{\\rtf1 readable" + junk));
            QVERIFY(doc->begin().text().startsWith(QLatin1String("readable")));
            QScopedPointer<QTextDocument> again(readDoc(RichText::write(doc.data())));
            QCOMPARE(describe(*again), describe(*doc));
        }
    }

    // A file cut anywhere gives the text up to the cut. (Cut before its
    // "{\rtf" it is no RTF file and loads as plain text.)
    void cutAnywhere_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("rich edit") << "richedit.rtf";
        QTest::newRow("word processor") << "word.rtf";
        QTest::newRow("office suite") << "office.rtf";
    }
    void cutAnywhere()
    {
        QFETCH(QString, file);
        const QByteArray whole = readFile(fixture(file));
        QScopedPointer<QTextDocument> full(readDoc(whole));
        const QString fullText = texts(*full).join('\n');
        for (qsizetype n = 5; n < whole.size(); ++n) {
            QScopedPointer<QTextDocument> cut(readDoc(whole.left(n)));
            const QString text = texts(*cut).join('\n');
            if (!fullText.startsWith(text))
                QFAIL(qPrintable(QString("cut at %1: \"%2\"").arg(n).arg(text)));
        }
    }

    void filesOnDisk()
    {
        const QString path = testHome() + "/Kalender/2026/01 Januar/05 Mandag/Møde.rtf";
        QDir().mkpath(QFileInfo(path).absolutePath());
        QTextDocument doc;
        RichText::read(&doc, readFile(fixture("richedit.rtf")));
        QString error;
        QVERIFY(RichText::save(&doc, path, &error));
        QVERIFY(readFile(path).startsWith("{\\rtf1"));
        QTextDocument back;
        QVERIFY(RichText::load(&back, path, &error));
        QCOMPARE(describe(back), describe(doc));

        // An alarm text named .txt is rich text all the same.
        const QString alarmText = testHome() + "/2026-12-24-18-05.txt";
        QVERIFY(RichText::save(&doc, alarmText));
        QVERIFY(RichText::load(&back, alarmText));
        QCOMPARE(describe(back), describe(doc));

        QVERIFY(!RichText::load(&back, testHome() + "/mangler.rtf", &error));
        QVERIFY2(error.contains(QLatin1String("mangler.rtf")), qPrintable(error));
        QVERIFY(!RichText::save(&doc, testHome() + "/ingen/mappe/x.rtf", &error));
        QVERIFY2(error.contains(QLatin1String("x.rtf")), qPrintable(error));
    }

    void loadsOnlyRegularFiles_data() { addFileKindRows(); }
    void loadsOnlyRegularFiles()
    {
        QFETCH(int, kind);
        const QString path = testHome() + "/slags/" + QTest::currentDataTag() + ".rtf";
        QVERIFY(makeFileOfKind(FileKind(kind), path, "{\\rtf1 Vand}", RichText::FileLimit + 1));
        const bool readable = kind == int(FileKind::Normal) || kind == int(FileKind::LinkToNormal);
        QTextDocument doc;
        doc.setPlainText("før");
        QString error;
        QCOMPARE(RichText::load(&doc, path, &error), readable);
        QCOMPARE(doc.toPlainText(), readable ? QString("Vand") : QString("før"));
        if (!readable)
            QCOMPARE(error, "Filen \"" + path + "\" kunne ikke læses.");
    }

    // What one document may hold: a file just within a limit is read whole,
    // one just beyond it is refused with the read message and leaves the
    // document empty. The files are made here. The measuring has a time
    // limit no document here reaches, so that the machine's speed decides
    // nothing (measuringPastTheTimeLimit tries the time limit).
    void limits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<int>("characters");
        using namespace RichText;
        const auto rtf = [](const QByteArray &body) { return "{\\rtf1 " + body + "}"; };
        // Paragraphs of words of nine letters and a blank, `mark` after each.
        const auto text = [](int paragraphs, int characters, const QByteArray &mark) {
            return (QByteArray("abcdefghi ").repeated(characters / 10) + mark).repeated(paragraphs);
        };
        // How many paragraphs of the kind fit within the height the reader
        // reckons for them: each is reckoned as high as the first.
        const auto within = [](const QByteArray &start, const QByteArray &paragraph) {
            const auto reckoned = [](const QByteArray &bytes) {
                QTextDocument doc;
                double height = 0;
                return RichText::read(&doc, bytes, &height) ? height : -1;
            };
            const double one = reckoned("{\\rtf1 " + start + paragraph + "}");
            const double each = reckoned("{\\rtf1 " + start + paragraph + paragraph + "}") - one;
            return int((HeightLimit - (one - each)) / each);
        };
        const QByteArray big = "\\fs144 ";
        const int bigParagraphs = within(big, "\\par ");
        // Indented by the whole line (the page less the document's margins),
        // every character takes a line of its own; in 24-point text, so that
        // the wall comes before the characters' limit in any font.
        const QByteArray wholeLine = "\\fs48\\li" + QByteArray::number((PageWidth - 8) * 15) + " ";
        const int indentedParagraphs = within(wholeLine, text(1, 10'000, "\\par "));
        // A forced line break takes a line.
        const QByteArray lines = QByteArray("\\line ").repeated(ParagraphCharacterLimit) + "\\par ";
        const int linesParagraphs = within(big, lines);
        // A letter in each size from the smallest.
        const auto sizes = [](int count) {
            QByteArray letters;
            for (int size = 1; size <= count; ++size)
                letters += "{\\fs" + QByteArray::number(size) + " x}";
            return letters;
        };
        for (const int over : {0, 1}) {
            const char *tag = over ? "just beyond" : "at the limit";
            QTest::addRow("paragraphs, %s", tag)
                << rtf(QByteArray("\\par ").repeated(ParagraphLimit + over)) << !over << ParagraphLimit << 0;
            QTest::addRow("plain-text lines, %s", tag)
                << QByteArray(ParagraphLimit - 1 + over, '\n') << !over << ParagraphLimit << 0;
            // In small letters, so that they lay out within the height.
            QTest::addRow("characters, %s", tag)
                << rtf("\\fs12 " + text(CharacterLimit / ParagraphCharacterLimit, ParagraphCharacterLimit, "\\par ")
                       + (over ? "x" : ""))
                << !over << CharacterLimit / ParagraphCharacterLimit << CharacterLimit;
            QTest::addRow("characters of a paragraph, %s", tag)
                << rtf(text(1, ParagraphCharacterLimit, "") + QByteArray(over, 'x')) << !over << 1
                << ParagraphCharacterLimit;
            QTest::addRow("characters of a plain-text line, %s", tag)
                << text(1, ParagraphCharacterLimit, "") + QByteArray(over, 'x') << !over << 1
                << ParagraphCharacterLimit;
            QTest::addRow("a word, %s", tag) << rtf(QByteArray(WordLimit + over, 'x')) << !over << 1 << WordLimit;
            QTest::addRow("words joined by no-break spaces, %s", tag)
                << rtf(QByteArray(500, 'x') + "\\~" + QByteArray(WordLimit - 501 + over, 'x')) << !over << 1
                << WordLimit;
            // Runs of two formats, bold and plain, in 100 paragraphs.
            QTest::addRow("changes of format, %s", tag)
                << rtf(QByteArray("{\\b x}y ").repeated(FormatRunLimit / 200).append("\\par ").repeated(100)
                       + (over ? "z" : ""))
                << !over << 100 << FormatRunLimit / 2 * 3;
            QTest::addRow("fonts, %s", tag) << rtf(sizes(FontLimit + over)) << !over << 1 << FontLimit;
            QTest::addRow("72-point paragraphs, %s", tag)
                << rtf(big + QByteArray("\\par ").repeated(bigParagraphs + over)) << !over << bigParagraphs << 0;
            QTest::addRow("72-point forced line breaks, %s", tag)
                << rtf(big + lines.repeated(linesParagraphs + over)) << !over << linesParagraphs
                << linesParagraphs * ParagraphCharacterLimit;
            // QTextDocument ends a paragraph at each paragraph separator of
            // plain text.
            QTest::addRow("plain-text paragraph separators, %s", tag)
                << QString(ParagraphLimit - 1 + over, QChar::ParagraphSeparator).toUtf8() << !over << ParagraphLimit << 0;
            QTest::addRow("paragraphs indented by the line, %s", tag)
                << rtf(wholeLine + text(indentedParagraphs + over, 10'000, "\\par ")) << !over << indentedParagraphs
                << indentedParagraphs * 10'000;
        }
        // Files that made every start hang in Qt's layout: forced line
        // breaks in large and in ordinary text, and plain text of paragraph
        // separators.
        QTest::newRow("forced line breaks in 120-point text")
            << rtf("\\fs240 " + (QByteArray("\\line").repeated(15'500) + "\\par ").repeated(3)) << false << 0 << 0;
        QTest::newRow("forced line breaks in 12-point text")
            << rtf((QByteArray("\\line").repeated(20'000) + "\\par ").repeated(23)) << false << 0 << 0;
        QTest::newRow("lines of paragraph separators")
            << (QString(19'999, QChar::ParagraphSeparator) + u'\n').toUtf8().repeated(60) << false << 0 << 0;
        // A line may break between any two of them.
        QTest::newRow("ideographs") << rtf(QByteArray("\\u20013?").repeated(ParagraphCharacterLimit)) << true << 1
                                    << ParagraphCharacterLimit;
    }
    void limits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QFETCH(int, paragraphs);
        QFETCH(int, characters);
        QVERIFY(bytes.size() <= RichText::FileLimit);
        const QString path = testHome() + "/grænser.rtf";
        QVERIFY(writeFile(path, bytes));
        QTextDocument doc;
        QString error;
        QCOMPARE(RichText::load(&doc, path, &error, {.milliseconds = 3'600'000, .prepare = {}}), whole);
        if (whole) {
            QCOMPARE(doc.blockCount(), paragraphs);
            QCOMPARE(doc.characterCount() - doc.blockCount(), characters);
        } else {
            QCOMPARE(error, "Filen \"" + path + "\" kunne ikke læses.");
            QVERIFY(doc.isEmpty());
        }
    }

    // A document whose measuring outlasts the time limit is refused, and
    // the document left empty: here a limit that has passed already. The
    // time limit is named as such, apart from the wall.
    void measuringPastTheTimeLimit()
    {
        QTextDocument doc;
        RichText::Limit passed = RichText::Limit::None;
        QVERIFY(!RichText::read(&doc, "{\\rtf1 Vand}", nullptr, {.milliseconds = 0, .prepare = {}}, &passed));
        QVERIFY(doc.isEmpty());
        QCOMPARE(passed, RichText::Limit::Time);
        QVERIFY(!RichText::read(&doc, "{\\rtf1 Vand}", nullptr, {.wall = 1, .prepare = {}}, &passed));
        QCOMPARE(passed, RichText::Limit::Height);
        QVERIFY(RichText::read(&doc, "{\\rtf1 Vand}", nullptr, {}, &passed));
        QCOMPARE(passed, RichText::Limit::None);
        QCOMPARE(doc.toPlainText(), QString("Vand"));
    }

    // The gate measures with Qt's own layout: every document it lets in
    // lays out in an editor on the page it measured on within the wall, as
    // tall as measured, and every document it keeps out lays out above the
    // wall, or its measuring took longer than the time limit. The fallback
    // fonts its paragraphs load change the glyphs of those laid out
    // before. Documents made at random over Unicode's scripts and
    // categories and over the program's fonts and the font set's
    // (gateFamilies(): ctest runs it under each fixture set, those without
    // Latin letters and symbol fonts among them; the benchmark over every
    // installed font), in RTF and in plain text, in editors of several fonts:
    // as read, as the document viewer indents them (each paragraph's first
    // line 8 pixels in, its later lines where the first-line indent puts
    // them) and as the alarm window does (each first line 6 points in).
    // The wall is low, so that the documents stay small and both sides of
    // it are met. One seed here; bench/richtext_gate.sh runs many
    // (KRONU_GATE_SEEDS, KRONU_GATE_DOCUMENTS).
    void gateAgreesWithLayout()
    {
        constexpr double wall = 20'000;
        QTextEdit editor;
        showAsGatePage(&editor);
        QCOMPARE(editor.viewport()->width(), int(RichText::PageWidth));
        const qreal alarmIndent = 6.0 * editor.logicalDpiX() / 72.0;
        const std::function<void(QTextDocument *)> shown[] = {
            {},
            [](QTextDocument *document) {
                QTextCursor cursor(document);
                for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                    QTextBlockFormat format = block.blockFormat();
                    format.setLeftMargin(8 - format.textIndent());
                    cursor.setPosition(block.position());
                    cursor.setBlockFormat(format);
                }
            },
            [alarmIndent](QTextDocument *document) {
                QTextCursor all(document);
                all.select(QTextCursor::Document);
                QTextBlockFormat format;
                format.setTextIndent(alarmIndent);
                all.mergeBlockFormat(format);
            },
        };
        // Qt says so each time a script lacks a shaping font; that is no
        // fault here.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (!text.contains(QLatin1String("OpenType support missing")))
                previous(type, context, text);
        });
        const auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });

        QString error;
        const QStringList installed = gateFamilies(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const int seeds = qEnvironmentVariableIntValue("KRONU_GATE_SEEDS");
        const int documents = qEnvironmentVariableIsSet("KRONU_GATE_DOCUMENTS")
                                  ? qEnvironmentVariableIntValue("KRONU_GATE_DOCUMENTS")
                                  : 80;
        int accepted = 0;
        int refused = 0;
        QStringList faults;
        for (int seed = 0; seed < std::max(1, seeds); ++seed) {
            QRandomGenerator random(20261213 + seed);
            for (int n = 0; n < documents; ++n) {
                // The program's own fonts and some of the font set's: each
                // of them in turn, so that many seeds meet every one, and
                // more at random.
                QStringList families = {QStringLiteral("Tahoma"), QStringLiteral("Courier New"),
                                        QStringLiteral("Symbol"), QStringLiteral("OpenSymbol")};
                if (!installed.isEmpty()) {
                    families << installed.at((seed * documents + n) % installed.size());
                    for (int f = random.bounded(5); f > 0; --f)
                        families << installed.at(random.bounded(installed.size()));
                }
                const bool rtf = random.bounded(4) != 0;
                const QByteArray bytes = rtf ? randomRtf(random, families) : randomPlainText(random);
                QFont font(families.at(random.bounded(families.size())));
                if (random.bounded(2))
                    font.setPixelSize(13);
                else
                    font.setPointSize(8 + random.bounded(12));
                editor.setFont(font);
                for (const auto &show : shown) {
                    const QString what = QStringLiteral("seed %1, document %2, shown %3, font %4\n%5")
                                             .arg(seed)
                                             .arg(n)
                                             .arg(&show - shown)
                                             .arg(font.toString(), QString::fromUtf8(bytes));
                    QTextDocument *document = RichEdit::newDocument(&editor);
                    double measured = 0;
                    QElapsedTimer time;
                    time.start();
                    const bool in = RichText::read(document, bytes, &measured, {RichText::PageWidth, wall, RichText::TimeLimit, show});
                    const qint64 took = time.elapsed();
                    if (!in) {
                        // Read again behind the real wall, to be laid out.
                        ++refused;
                        QVERIFY2(RichText::read(document, bytes, nullptr, {.prepare = show}), qPrintable(what));
                    } else {
                        ++accepted;
                    }
                    const double height = laidOutHeight(&editor, document);
                    QCOMPARE(document->textWidth(), RichText::PageWidth);
                    if (in) {
                        const QString heights = QStringLiteral("laid out %1, measured %2, %3").arg(height).arg(measured).arg(what);
                        // Within the wall, and never short of the editor's
                        // height: that is what keeps Qt's limit away. Nor
                        // taller: the gate measures in the fonts the editor
                        // lays out in.
                        if (height > wall)
                            faults << "above the wall: " + heights;
                        else if (height > measured + 0.02)
                            faults << "measured short: " + heights;
                        else if (measured > height + 0.02)
                            faults << "measured tall: " + heights;
                    } else if (height <= wall && took < RichText::TimeLimit) {
                        faults << QStringLiteral("kept out: laid out %1 in %2 ms, %3").arg(height).arg(took).arg(what);
                    }
                }
            }
        }
        qInfo("%d seeds: %d documents let in, %d kept out", std::max(1, seeds), accepted, refused);
        // Every fault is told, for the benchmark's many seeds.
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + " faults:\n" + faults.join(u'\n')));
    }

    // A fallback font loaded for a later paragraph draws characters of an
    // earlier one that a fresh look-up does not load it for: where DejaVu
    // Sans is installed (the dejavu and machine font sets), a Roman
    // numeral loads it into Liberation Sans's fallbacks, and the private
    // use character U+F000 is then drawn from it instead of as Liberation
    // Sans's missing glyph. The gate measures the first paragraph as the
    // editor lays it out after the second. The size is the test's own, so
    // that no other case has loaded the fallback fonts before.
    void fallbackFontLoadedLater()
    {
        QTextEdit editor;
        showAsGatePage(&editor);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(23);
        editor.setFont(font);
        const QString privateUse(QChar(0xF000));
        const QString text = (privateUse.repeated(3) + u' ').repeated(40) + QChar::ParagraphSeparator + QChar(0x216B);
        QTextDocument *document = RichEdit::newDocument(&editor);
        double measured = 0;
        QVERIFY(RichText::read(document, text.toUtf8(), &measured));
        QCOMPARE(laidOutHeight(&editor, document), measured);
    }

    // Whatever save writes, load reads back as it was; what it refuses it
    // refuses with the limit named and no file written. Both happen. The
    // time limits are the test's own, so that no outcome hangs on the
    // machine's speed: one that no measuring here reaches, and one passed
    // already, which refuses every document on time unless a limit the
    // reader meets before the measuring refuses it first.
    void savedDocumentsReadBack()
    {
        // Qt says so each time a script lacks a shaping font; that is no
        // fault here.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (!text.contains(QLatin1String("OpenType support missing")))
                previous(type, context, text);
        });
        const auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
        const RichText::Gate untimed = {.milliseconds = 3'600'000, .prepare = {}};
        const RichText::Gate late = {.milliseconds = 0, .prepare = {}};
        QRandomGenerator random(20261213);
        const QString path = testHome() + "/egenskab.rtf";
        int saved = 0;
        int refused = 0;
        for (int n = 0; n < 200; ++n) {
            QFile::remove(path);
            QTextDocument document;
            randomDocument(random, &document);
            const QByteArray number = QByteArray::number(n);
            const auto refusal = [&path](RichText::Limit passed) {
                return "Filen \"" + path + "\" kunne ikke gemmes: " + RichText::limitText(passed) + '.';
            };
            QString error;
            RichText::Limit limit = RichText::Limit::None;
            if (RichText::save(&document, path, &error, {untimed})) {
                ++saved;
                QTextDocument back;
                QVERIFY2(RichText::load(&back, path, &error, untimed), number);
                QCOMPARE(back.toPlainText(), document.toPlainText());
                QCOMPARE(RichText::write(&back), readFile(path));
                QFile::remove(path);
            } else {
                ++refused;
                limit = RichText::limitPassed(&document, nullptr, {untimed});
                QVERIFY2(limit != RichText::Limit::None && limit != RichText::Limit::Time, number);
                QCOMPARE(error, refusal(limit));
            }
            QVERIFY2(!QFileInfo::exists(path), number);
            // Measured at all, it runs out of time at once.
            const RichText::Limit first =
                limit == RichText::Limit::None || limit == RichText::Limit::Height ? RichText::Limit::Time : limit;
            QVERIFY2(!RichText::save(&document, path, &error, {untimed, late}), number);
            QCOMPARE(error, refusal(first));
            QVERIFY2(!QFileInfo::exists(path), number);
        }
        QVERIFY(saved > 0);
        QVERIFY(refused > 0);
    }

    // A full disk: the save fails and the old file stays byte for byte.
    void fullDiskKeepsOldFile()
    {
        const QString path = testHome() + "/fuld/Møde.rtf";
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QTextDocument doc;
        doc.setPlainText("Gammel");
        QVERIFY(RichText::save(&doc, path));
        const QByteArray old = readFile(path);
        doc.setPlainText(QString(2000, u'x'));
        const auto saved = inChildWithFileSizeLimit(1000, [&] {
            QString error;
            return RichText::save(&doc, path, &error) || !error.contains("Møde.rtf");
        });
        QCOMPARE(saved, std::optional<bool>(false));
        QCOMPARE(readFile(path), old);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"Møde.rtf"});
    }

    // A second opinion on the writer: unrtf turns it into HTML.
    void unrtfAgrees()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
            QSKIP(NoUnrtf);
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
        QTextCursor c(&doc);
        QTextCharFormat plain;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        QTextCharFormat blue;
        blue.setForeground(QColor(0, 0, 255));
        c.insertText(QStringLiteral("Blåbærgrød og "), plain);
        c.insertText(QStringLiteral("fed"), bold);
        c.insertText(QStringLiteral(" og "), plain);
        c.insertText(QStringLiteral("kursiv"), italic);
        c.insertBlock();
        c.insertText(QStringLiteral("Rød"), red);
        c.insertText(QStringLiteral(" og "), plain);
        c.insertText(QStringLiteral("blå"), blue);
        c.insertText(QStringLiteral(" ÆØÅ €"), plain);
        const QString html = unrtf(RichText::write(&doc), {QStringLiteral("--html")});
        QVERIFY(!html.isEmpty());
        const QString text = QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
        QVERIFY2(text.contains(QStringLiteral("Blåbærgrød og fed og kursiv")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Rød og blå ÆØÅ €")), qPrintable(text));
        QVERIFY2(html.contains(QLatin1String("<b>fed</b>")), qPrintable(html));
        QVERIFY2(html.contains(QLatin1String("<i>kursiv")), qPrintable(html));
        QVERIFY2(html.contains(QLatin1String("color=\"#ff0000\">R")), qPrintable(html));
        QVERIFY2(html.contains(QLatin1String("color=\"#0000ff\">bl")), qPrintable(html));
        QVERIFY2(html.contains(QLatin1String("Tahoma")), qPrintable(html));
    }

    // Inputs that once went wrong under the fuzzer: read, write and read
    // again give the same document.
    void fuzzFindings()
    {
        const QDir dir(fixture("fuzz"));
        const QStringList files = dir.entryList(QDir::Files);
        if (files.isEmpty())
            QSKIP("no fuzzer findings kept");
        for (const QString &name : files) {
            QScopedPointer<QTextDocument> doc(readDoc(readFile(dir.filePath(name))));
            const QByteArray written = RichText::write(doc.data());
            QVERIFY2(isAscii(written), qPrintable(name));
            QScopedPointer<QTextDocument> again(readDoc(written));
            QVERIFY2(describe(*again) == describe(*doc), qPrintable(name));
            QVERIFY2(RichText::write(again.data()) == written, qPrintable(name));
        }
    }
};

KRONU_TEST_MAIN(TestRichText)
#include "tst_richtext.moc"
