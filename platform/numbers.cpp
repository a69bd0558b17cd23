/*
 * Rounding and zero-padding helpers; roundEven relies on the default round-to-nearest mode, which
 * sends halves to the even neighbour.
 */
#include "platform/numbers.h"

#include <cmath>

int roundEven(long double v)
{
    return int(std::nearbyintl(v));
}

QString twoDigits(qint64 value)
{
    const QString s = QString::number(value);
    return s.size() == 1 ? QStringLiteral("0") + s : s;
}
