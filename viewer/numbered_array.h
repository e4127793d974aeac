// The per-level, per-link and per-row tables, subscripted with the int
// numbers the routines count in (levels, link numbers, page rows), so that
// no call site converts a number to an unsigned size.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace talemo {

template <typename T, std::size_t N>
struct NumberedArray : std::array<T, N> {
  T& operator[](int number) {
    assert(number >= 0 && static_cast<std::size_t>(number) < N);
    return std::array<T, N>::operator[](static_cast<std::size_t>(number));
  }
  const T& operator[](int number) const {
    assert(number >= 0 && static_cast<std::size_t>(number) < N);
    return std::array<T, N>::operator[](static_cast<std::size_t>(number));
  }
};

}  // namespace talemo
