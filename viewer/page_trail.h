// The pages a reader has followed from a document: the places left behind
// (back) and those come back from (forward), as a browser keeps them. A
// place is an entry, the document line at the top of its page and the
// link that was selected there.
#pragma once

#include <vector>

namespace talemo {

struct PagePlace {
  int entry = 0;
  int top_line = 1;     // document line at the top of the page
  int link_line = 0;    // document line of the selected link, 0 for none
  int link_column = 0;  // its LinkColumn
  bool operator==(const PagePlace&) const = default;
};

class PageTrail {
 public:
  // Steps kept each way; the oldest place goes when a new one comes.
  static constexpr int kSteps = 100;

  // A new page is opened from `left`: `left` is the way back, and the way
  // forward is forgotten.
  void Leave(const PagePlace& left);
  bool CanGoBack() const { return !back_.empty(); }
  bool CanGoForward() const { return !forward_.empty(); }
  // The place before `left` (CanGoBack required); `left` becomes the way
  // forward.
  PagePlace Back(const PagePlace& left);
  // The place `left` was come back to from (CanGoForward required); `left`
  // becomes the way back.
  PagePlace Forward(const PagePlace& left);

 private:
  static void Push(std::vector<PagePlace>& places, const PagePlace& place);
  std::vector<PagePlace> back_;     // newest last
  std::vector<PagePlace> forward_;  // newest last
};

}  // namespace talemo
