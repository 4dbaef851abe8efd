#include "files/typed_name.h"

#include "files/script_files.h"

namespace marquee {

namespace {

// Whether `dir` (a DOS directory part ending in "\") names the current directory of
// the current drive, which is the directory the dialog shows.
bool NamesCurrentDirectory(const Dos& dos, std::string_view dir) {
  // A probe name in each: the parents of the two host paths are the directories.
  const std::filesystem::path there = dos.HostPath(std::string(dir) + "X");
  const std::filesystem::path here = dos.HostPath("X");
  return !there.empty() && !here.empty() && there.parent_path() == here.parent_path();
}

}  // namespace

bool FitsEightThree(std::string_view name) {
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8) return false;
  if (dot == std::string_view::npos) return true;
  const std::string_view ext = name.substr(dot + 1);
  return ext.size() <= 3 && ext.find('.') == std::string_view::npos;
}

std::string TypedNamePath(const Dos& dos, std::string_view shown, std::string_view typed) {
  if (typed.size() != shown.size()) typed = shown;
  const auto cut = shown.find_last_of("\\:");
  const std::size_t leaf_at = cut == std::string_view::npos ? 0 : cut + 1;
  const std::string_view dir = typed.substr(0, leaf_at);
  std::string_view leaf = shown.substr(leaf_at);
  std::string_view leaf_typed = typed.substr(leaf_at);
  // A leading "." would make a hidden host file, and DOS has no such name: it goes, as
  // the old clean-up let it go.
  while (!leaf.empty() && leaf.front() == '.') {
    leaf.remove_prefix(1);
    leaf_typed.remove_prefix(1);
  }
  const bool has_directory = dir.find('\\') != std::string_view::npos;
  const bool here = !has_directory || NamesCurrentDirectory(dos, dir);
  const bool fits = FitsEightThree(leaf);
  if (fits && here) return CleanTypedName(shown);
  // The dialog's own directory needs no prefix; a drive prefix alone stays.
  std::string path = has_directory && here ? std::string() : std::string(dir);
  path += fits ? leaf : leaf_typed;
  return path;
}

}  // namespace marquee
