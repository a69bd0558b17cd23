#pragma once

#include <QString>

// Small number helpers shared by the controls and the windows.

// Rounds to the nearest integer, halves to the even neighbour (2.5 gives 2,
// 3.5 gives 4). The value must lie within the range of int.
int roundEven(long double v);

// Two digits at least: 9 gives "09", 100 stays "100".
QString twoDigits(qint64 value);
