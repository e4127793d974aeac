// The numeric reading of a configuration value, as the run time's VAL
// reads a decimal number.
#pragma once

#include <string_view>

namespace talemo {

// Leading blanks are skipped; an optional sign, digits, a decimal point and
// an exponent (E or D) are read up to the first character that cannot
// belong to the number; no number reads as 0. The value is rounded to the
// nearest whole number, halves to the even neighbour, and held to the
// signed 16-bit range (beyond it the nearest end).
int ConfigNumber(std::string_view value);

// The same reading with what it passed over: `found` is false when the
// value holds no number (and reads as 0), `held` true when the number lay
// beyond the 16-bit range and became its nearest end.
struct ConfigNumberReading {
  int number = 0;
  bool found = false;
  bool held = false;
};
ConfigNumberReading ReadConfigNumber(std::string_view value);

}  // namespace talemo
