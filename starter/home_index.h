// Bookmarks on a database the user cannot write (an installed database,
// another user's): the user's own copy of its index, kept under
// $XDG_DATA_HOME/talemo/ (else ~/.local/share/talemo/), one per database,
// so that Alt-M and Alt-J work and each user has their own bookmarks.
#pragma once

#include <string>

#include "platform/platform.h"
#include "starter/working_set.h"

namespace talemo {

struct HomeIndex {
  std::string stem;     // the viewer's HomeName; empty when bookmarks stay in the run
  std::string warning;  // why the bookmarks cannot be kept; empty when they can
};

// The home of `db`'s bookmarks for a run on the working set in `work`. A
// database whose index the user can write keeps its bookmarks itself. For
// one the user cannot write, the copy is made, or taken while it still
// matches the database (the same number of records and the same titles):
// its bookmarks then go into the working set's index. After a rebuild that
// changed the titles the copy is made anew.
HomeIndex PrepareHomeIndex(Platform& pc, const DatabaseFiles& db, const std::string& work);

}  // namespace talemo
