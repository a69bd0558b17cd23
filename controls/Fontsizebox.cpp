/*
 * Lists the point sizes of one font. SetFontName stores the name and calls Build, which finds the
 * installed family, fills the list with the fixed sizes or the font's own sizes, and leaves
 * nothing selected. A user's choice goes through Change to the two signals.
 */
#include "Fontsizebox.h"

#include "platform/fonts.h"

#include <QFontDatabase>

namespace {

// The sizes offered for every scalable font.
const int scalableSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The installed family a font name is drawn with, or empty when there is
// none: a name with a stand-in counts as installed.
QString installedFamily(const QString &name)
{
    const QString family = Fonts::family(name);
    const QStringList families = Fonts::families();
    for (const QString &f : families)
        if (f.compare(family, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

} // namespace

TFontSizeComboBox::TFontSizeComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(24);
    connect(this, &QComboBox::activated, this, &TFontSizeComboBox::Change);
}

void TFontSizeComboBox::SetFontName(const QString &name)
{
    FFontName = name;
    Build();
}

void TFontSizeComboBox::Build()
{
    // Blocks the box's own signals while it is cleared and refilled.
    const QSignalBlocker blocker(this);
    clear();
    if (FFontName.isEmpty())
        return;
    const QString family = installedFamily(FFontName);
    if (family.isEmpty())
        return;
    QList<int> sizes;
    if (QFontDatabase::isSmoothlyScalable(family) || QFontDatabase::isScalable(family)) {
        sizes = QList<int>(std::begin(scalableSizes), std::end(scalableSizes));
    } else {
        sizes = QFontDatabase::pointSizes(family);
        // A size may come back more than once; sorting and then unique leaves each size once, in
        // ascending order: 10, 8, 10 becomes 8, 10.
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    }
    for (const int size : std::as_const(sizes))
        addItem(QString::number(size));
    setCurrentIndex(-1);
}

void TFontSizeComboBox::Change(int index)
{
    Q_EMIT OnChange();
    // An index below zero names no entry, so only OnChange goes out.
    if (index >= 0)
        Q_EMIT OnNyFontSize(itemText(index).toInt());
}
