// The back and forward ways of the pages followed.
#include "viewer/page_trail.h"

#include <cassert>

namespace talemo {

// Keeps two stacks of places, newest last, each capped at kSteps by dropping its oldest. Going
// back or forward pops one stack and pushes the place being left on the other. Opening a new page
// empties the forward stack.
void PageTrail::Push(std::vector<PagePlace>& places, const PagePlace& place) {
  places.push_back(place);
  if (places.size() > static_cast<std::size_t>(kSteps)) places.erase(places.begin());
}

void PageTrail::Leave(const PagePlace& left) {
  Push(back_, left);
  forward_.clear();
}

PagePlace PageTrail::Back(const PagePlace& left) {
  assert(CanGoBack());
  const PagePlace place = back_.back();
  back_.pop_back();
  Push(forward_, left);
  return place;
}

PagePlace PageTrail::Forward(const PagePlace& left) {
  assert(CanGoForward());
  const PagePlace place = forward_.back();
  forward_.pop_back();
  Push(back_, left);
  return place;
}

}  // namespace talemo
