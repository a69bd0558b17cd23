#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the clock's text files. The five bytes the
// code page leaves undefined map to the control characters of the same
// number, so every byte survives a round trip.
namespace Cp1252 {

QString decode(const QByteArray &bytes);
// Characters the code page lacks become '?'; *complete tells whether any did.
QByteArray encode(const QString &text, bool *complete = nullptr);
bool canEncode(const QString &text);

} // namespace Cp1252
