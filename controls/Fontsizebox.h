#pragma once

#include <QComboBox>

// A drop-down list of the point sizes of one font: a fixed list for a
// scalable font, the sizes the font has otherwise. A choice of the user is
// reported with the size; setting the font or the selection from code is not.
class TFontSizeComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)

public:
    explicit TFontSizeComboBox(QWidget *parent = nullptr);

    QString FontName() const { return FFontName; }
    // Stores the name and rebuilds the list, even for the same name.
    void SetFontName(const QString &name);
    // Rebuilds the list for FontName; afterwards no entry is selected.
    void Build();

Q_SIGNALS:
    // The user chose an entry.
    void OnChange();
    // The user chose an entry: its size in points.
    void OnNyFontSize(int NyFontsize);

private:
    void Change(int index);

    QString FFontName;
};
