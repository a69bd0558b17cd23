/*
 * Shows the selection of one rich-text editor in its font list, size list and colour grid, and
 * applies the user's choices in those controls to that selection. XYinfo reads the editor's
 * current character format and sets the controls from it; it runs after a key or click in the
 * editor and after a refused change. FontFelter and FontFelterSize touch their lists only for a
 * name other than the one remembered in the window's fields, and keep those fields up to date.
 * Every change goes through mergeCurrentCharFormat, so only the property set in the format changes
 * and the rest of the selection's format stays.
 */
#include "formatpanel.h"

#include "controls/Fontsizebox.h"
#include "platform/colorgrid.h"
#include "platform/fonts.h"
#include "platform/richedit.h"

#include <QComboBox>
#include <QEvent>
#include <QTextEdit>

#include <algorithm>

namespace {

// Grid positions: the background is put back to hvidIndex each time, and the heading and body
// actions set blaaIndex and sortIndex alongside clBlue and clBlack.
constexpr int hvidIndex = 15;
constexpr int blaaIndex = 12;
constexpr int sortIndex = 0;

} // namespace

TFormatPanel::TFormatPanel(QTextEdit *editor, TColorGrid *grid, QComboBox *fontName, TFontSizeComboBox *sizBox,
                           const Fields &fields, QObject *parent)
    : QObject(parent), m_editor(editor), m_grid(grid), m_fontName(fontName), m_sizBox(sizBox), m_fields(fields)
{
    // Keys go to the editor itself, but mouse clicks go to its viewport, so both are watched.
    if (m_editor) {
        m_editor->installEventFilter(this);
        m_editor->viewport()->installEventFilter(this);
    }
    // A change the editor refuses leaves the selection as it was: the
    // panel shows it again.
    if (auto *rich = qobject_cast<TRichEdit *>(editor))
        connect(rich->door(), &EditGate::refused, this, &TFormatPanel::XYinfo, Qt::QueuedConnection);
    if (m_grid)
        connect(m_grid, &TColorGrid::Change, this, &TFormatPanel::ColorGridChange);
    if (m_fontName)
        connect(m_fontName, &QComboBox::activated, this, &TFormatPanel::FontNameChange);
    if (m_sizBox)
        connect(m_sizBox, &TFontSizeComboBox::OnChange, this, &TFormatPanel::SizBoxChange);
}

void TFormatPanel::GetFontNames(QComboBox *box)
{
    QStringList names = Fonts::families();
    // Names are compared case-insensitively, so a family listed with other capitals counts as
    // installed.
    const auto installed = [&](const QString &family) {
        return std::any_of(names.cbegin(), names.cend(),
                           [&](const QString &n) { return n.compare(family, Qt::CaseInsensitive) == 0; });
    };
    for (const char *standIn : {"Arial", "Courier New", "Times New Roman"}) {
        const QString name = QString::fromLatin1(standIn);
        if (!installed(name) && installed(Fonts::family(name)))
            names << name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The box's signals are held while it is refilled; index -1 leaves no entry chosen, so
    // FontNameChange and sbGemFontClick do nothing until the user picks one.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(-1);
}

QString TFormatPanel::selectionFontName(const QTextEdit *editor)
{
    const QTextCharFormat format = editor->currentCharFormat();
    // A format without its own family falls back to the document's default font.
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            return Fonts::familyName(families.first());
    }
    const QFont font = editor->document()->defaultFont();
    return Fonts::familyName(font.families().value(0, font.family()));
}

int TFormatPanel::selectionFontSize(const QTextEdit *editor)
{
    const QTextCharFormat format = editor->currentCharFormat();
    if (format.fontPointSize() > 0)
        return qRound(format.fontPointSize());
    const QFont font = editor->document()->defaultFont();
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    // A font sized in pixels is turned into points at 96 dpi: 16 px gives 12 pt.
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

TColor TFormatPanel::selectionColor(const QTextEdit *editor)
{
    const QTextCharFormat format = editor->currentCharFormat();
    // NoBrush means the text has no colour of its own and is drawn in the palette's text colour.
    if (format.foreground().style() != Qt::NoBrush)
        return fromQColor(format.foreground().color());
    return fromQColor(editor->palette().color(QPalette::Text));
}

void TFormatPanel::setSelectionSize(int size)
{
    if (!m_editor || size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    m_editor->mergeCurrentCharFormat(format);
}

void TFormatPanel::setSelectionColor(TColor color)
{
    if (!m_editor || color == clNone)
        return;
    QTextCharFormat format;
    format.setForeground(toQColor(color));
    m_editor->mergeCurrentCharFormat(format);
}

void TFormatPanel::setSelectionFontName(const QString &name)
{
    if (!m_editor || name.isEmpty())
        return;
    // The name stays as chosen; the stand-in draws it where Linux lacks it.
    QTextCharFormat format;
    const QString family = Fonts::family(name);
    // When Fonts::family maps the name to another family, the list holds the chosen name first and
    // the mapped family after it; otherwise only the name.
    format.setFontFamilies(family == name ? QStringList{name} : QStringList{name, family});
    m_editor->mergeCurrentCharFormat(format);
}

void TFormatPanel::XYinfo()
{
    if (!m_editor)
        return;
    const QString name = selectionFontName(m_editor);
    FontFelter(name);
    FontFelterSize(name, selectionFontSize(m_editor));
    // Showing the colour changes the grid only; the text keeps its colour.
    if (m_grid) {
        m_grid->SetForegroundIndex(TColorGrid::ColorToIndex(selectionColor(m_editor)));
        // Only the foreground follows the selection; the background is always reset to hvidIndex.
        m_grid->SetBackgroundIndex(hvidIndex);
    }
}

void TFormatPanel::FontFelter(const QString &name)
{
    // An empty list is left alone; a name the list lacks makes findText give -1, so no entry is
    // chosen. The name is remembered either way.
    if (m_fontName && name != *m_fields.OldFontname && m_fontName->count() > 0)
        m_fontName->setCurrentIndex(m_fontName->findText(name, Qt::MatchFixedString));
    *m_fields.OldFontname = name;
}

int TFormatPanel::FontFelterSize(const QString &name, int size)
{
    if (!m_sizBox)
        return size;
    // The size list is refilled only when the font differs from the one it was last filled for.
    if (name != *m_fields.OldFontSizname) {
        m_sizBox->SetFontName(name);
        *m_fields.OldFontSizname = name;
    }
    // A font with no sizes leaves nothing to choose: the size stays.
    if (m_sizBox->count() == 0)
        return size;
    int position = m_sizBox->findText(QString::number(size), Qt::MatchExactly);
    // A size the list lacks selects the first entry: with size 11 absent, the first entry's size
    // is chosen and returned.
    if (position < 0)
        position = 0;
    m_sizBox->setCurrentIndex(position);
    return m_sizBox->itemText(position).toInt();
}

void TFormatPanel::SetSize(int n)
{
    if (!m_sizBox)
        return;
    const int position = m_sizBox->findText(QString::number(n), Qt::MatchExactly);
    if (position < 0)
        return;
    m_sizBox->setCurrentIndex(position);
    setSelectionSize(n);
}

void TFormatPanel::setFontName(const QString &name)
{
    if (!m_fontName)
        return;
    const int position = m_fontName->findText(name, Qt::MatchFixedString);
    if (position < 0)
        return;
    m_fontName->setCurrentIndex(position);
    setSelectionFontName(name);
}

void TFormatPanel::FontNameChange()
{
    if (!m_fontName || m_fontName->currentIndex() < 0 || !m_editor)
        return;
    const QString name = m_fontName->currentText();
    setSelectionFontName(name);
    const int size = selectionFontSize(m_editor);
    // The new font may lack the current size; the size actually chosen in the list is then applied
    // to the selection.
    const int chosen = FontFelterSize(name, size);
    if (chosen != size)
        setSelectionSize(chosen);
    *m_fields.OldFontname = name;
}

void TFormatPanel::SizBoxChange()
{
    if (m_sizBox && m_sizBox->currentIndex() >= 0)
        setSelectionSize(m_sizBox->currentText().toInt());
}

void TFormatPanel::ColorGridChange()
{
    if (!m_grid)
        return;
    m_grid->SetBackgroundIndex(hvidIndex);
    setSelectionColor(m_grid->ForegroundColor());
}

void TFormatPanel::aOverskriftExecute()
{
    // With fontSizeDoc 10 this asks for 12, which SetSize applies only when the list has it; the
    // colour is set either way.
    SetSize(*m_fields.fontSizeDoc + 2);
    setSelectionColor(clBlue);
    if (m_grid)
        m_grid->SetForegroundIndex(blaaIndex);
}

void TFormatPanel::aTekstExecute()
{
    SetSize(*m_fields.fontSizeDoc);
    setSelectionColor(clBlack);
    if (m_grid)
        m_grid->SetForegroundIndex(sortIndex);
}

void TFormatPanel::sbGemFontClick()
{
    // An unchosen entry or an empty name leaves the stored font unchanged, and a size that does
    // not parse to a positive number leaves the stored size.
    if (m_fontName && m_fontName->currentIndex() >= 0 && !m_fontName->currentText().isEmpty())
        *m_fields.fontNameDoc = m_fontName->currentText();
    if (m_sizBox && m_sizBox->currentIndex() >= 0) {
        const int size = m_sizBox->currentText().toInt();
        if (size > 0)
            *m_fields.fontSizeDoc = size;
    }
}

// The editor is looked at only after a key or a click: the other events
// include those of its destruction, when it is an editor no more.
bool TFormatPanel::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyRelease;
    const bool click = event->type() == QEvent::MouseButtonRelease;
    // The watched object must match the event's kind: key releases count only on the editor, click
    // releases only on its viewport.
    if ((key || click) && m_editor && watched == (key ? static_cast<QObject *>(m_editor) : m_editor->viewport()))
        XYinfo();
    return QObject::eventFilter(watched, event);
}
