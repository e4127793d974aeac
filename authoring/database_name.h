// The database name as the programs take it from their command line, and
// the file names they show the user: the words of the tail joined by single
// blanks, leading blanks removed; a to z in capitals for the file services
// (the DOS rule), and beside that the name as the user typed it, so that a
// message names a path an editor can open.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace talemo {

// A database as one command line names it. The user may give it bare or
// as one of its files (NAME.UPD, NAME.NDX, NAME.DBC, any letter case, as
// shell completion offers them): that extension is taken off both forms.
struct DatabaseName {
  std::string dos;    // for the file services: a to z in capitals
  std::string typed;  // as typed: its own letter case, relative as typed
};

[[nodiscard]] DatabaseName DatabaseNameFrom(const std::vector<std::string>& words);

// What makes `name` no name of a database that `program` could make, in
// words ("no database name (see TAL_CRE --help)"); empty when it is one.
// A wildcard would name many databases; NUL names the null device.
std::string DatabaseNameFault(const DatabaseName& name, std::string_view program);

// The DOS name alone (DatabaseNameFrom(words).dos).
std::string DatabaseNameOf(const std::vector<std::string>& words);

// The database's file with `extension` (".UPD") as a message names it: the
// directory as the user typed it, and the file's own spelling in that
// directory when it exists, else the spelling it is created with. Safe for
// a terminal: valid UTF-8 stays as it is, control codes and bytes that are
// no UTF-8 become code-page-437 glyphs.
std::string ShownFileName(DosFiles& files, const DatabaseName& name, std::string_view extension);

// A problem that a lower layer put in words with the DOS names of the
// database's files ("MANUAL.NDX: file not found"): each of those names as
// ShownFileName gives it, the whole made safe as ShownPath does.
std::string ShownProblem(DosFiles& files, const DatabaseName& name, std::string_view problem);

// A path typed by the user or found on the host, made safe for a report
// line as above.
std::string ShownPath(std::string_view path);

// An option with a value, "--name VALUE" or "--name=VALUE", at args[*i]:
// 1 when it is that option (its value in `value`, *i on the last word
// used), 0 when args[*i] is another word, -1 when the value is missing
// (`error` says so, naming `what` the value must be).
int OptionValue(const std::vector<std::string>& args, std::size_t* i, std::string_view name,
                std::string_view what, std::optional<std::string>* value, std::string* error);

// The directory part of a database name (up to its last / or \, that
// separator left off except for the root), empty for a name without one.
std::string DatabaseDirectory(std::string_view name);

}  // namespace talemo
