// Markdown files to entries: one entry per file, titled by its first
// heading; every heading an anchor whose window runs to the next heading;
// links to the imported files and their headings, and [[Title]] links,
// resolved to those anchors; other links keep their address in the text.
#pragma once

#include <string>
#include <vector>

#include "importer/import_report.h"
#include "importer/source_model.h"
#include "platform/platform.h"

namespace talemo {

// The Markdown files of the inputs in their order: a file as it is named;
// a folder's files in the order of its SUMMARY.md when it has one (those
// it does not name after them, each said), else all of them by path.
// False with `error` for an input that is no file or folder.
[[nodiscard]] bool MarkdownFiles(Platform& pc, const std::vector<std::string>& inputs,
                                 ImportReport& report, std::vector<std::string>* files,
                                 std::string* error);

// The entries of `files`, appended to `entries`. False with `error` when a
// file cannot be read or is no UTF-8.
[[nodiscard]] bool ImportMarkdown(Platform& pc, const std::vector<std::string>& files,
                                  AnchorNames& names, ImportReport& report,
                                  std::vector<SourceEntry>* entries, std::string* error);

// GitHub's heading slug: small letters, blanks as "-", other punctuation
// but "-" and "_" dropped.
std::string HeadingSlug(const std::string& heading);

// A path with "." and "dir/.." parts taken out.
std::string NormalPath(const std::string& path);

}  // namespace talemo
