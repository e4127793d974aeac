// Fitting the viewer's screen to the host's window.
#include "viewer/screen_geometry.h"

#include <algorithm>

namespace talemo {

ScreenGeometry FitScreen(ScreenSize host) {
  if (host.rows < ScreenGeometry::kLeastRows || host.columns < ScreenGeometry::kLeastColumns) {
    return {};
  }
  return {std::min(host.rows, ScreenGeometry::kMostRows),
          std::min(host.columns, ScreenGeometry::kMostColumns)};
}

}  // namespace talemo
