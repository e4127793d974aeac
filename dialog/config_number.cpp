// Decimal reading of configuration values, exact: the digits are rounded
// as written, with no binary fraction in between.
#include "dialog/config_number.h"

#include <algorithm>
#include <string>

namespace talemo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A value may hold a 0 byte, which a search of a C string would take for
// its own terminator and so for a letter.
bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The exponent that stands at value[i] after the mantissa, 0 when there is
// none: an exponent counts only when digits follow its letter (and sign).
long Exponent(std::string_view value, std::size_t i) {
  if (i >= value.size() || !IsExponentLetter(value[i])) return 0;
  std::size_t j = i + 1;
  bool negative = false;
  if (j < value.size() && (value[j] == '+' || value[j] == '-')) negative = value[j++] == '-';
  long exponent = 0;
  while (j < value.size() && IsDigit(value[j])) {
    exponent = std::min(exponent * 10 + (value[j++] - '0'), 100000L);
  }
  return negative ? -exponent : exponent;
}

constexpr long kLimit = 32768;  // beyond every 16-bit magnitude

// The magnitude of the digits, point of them before the decimal point,
// rounded half to even; above kLimit it is only known to be above.
long RoundedMagnitude(const std::string& digits, long point) {
  // Whole part and the fraction that decides the rounding.
  std::string whole, fraction;
  if (point <= 0) {
    fraction = std::string(static_cast<std::size_t>(std::min(-point, 100000L)), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
  }
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));

  long magnitude = 0;
  if (whole.size() > 5) {
    magnitude = kLimit + 1;
  } else {
    for (char c : whole) magnitude = magnitude * 10 + (c - '0');
  }
  if (!fraction.empty() && magnitude <= kLimit) {
    const char first = fraction[0];
    const bool rest_nonzero = fraction.find_first_not_of('0', 1) != std::string::npos;
    if (first > '5' || (first == '5' && (rest_nonzero || magnitude % 2 == 1))) ++magnitude;
  }
  return magnitude;
}

}  // namespace

int ConfigNumber(std::string_view value) { return ReadConfigNumber(value).number; }

ConfigNumberReading ReadConfigNumber(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';

  std::string digits;  // the mantissa's digits, point left out
  long point = 0;      // how many of them stand before the point
  while (i < value.size() && IsDigit(value[i])) {
    digits.push_back(value[i++]);
    ++point;
  }
  if (i < value.size() && value[i] == '.') {
    ++i;
    while (i < value.size() && IsDigit(value[i])) digits.push_back(value[i++]);
  }
  if (digits.empty()) return {};
  point += Exponent(value, i);

  const long magnitude = RoundedMagnitude(digits, point);
  const long result = negative ? -magnitude : magnitude;
  const long held = std::clamp(result, -32768L, 32767L);
  return {static_cast<int>(held), true, held != result};
}

}  // namespace talemo
