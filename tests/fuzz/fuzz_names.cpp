// Names as outside input: typed file names (the clean-up, the path a typed field
// becomes, and the split of a chosen name) and host names (their DOS forms, which must
// be one per entry of a directory, and the short forms the list shows).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/list_forms.h"
#include "files/script_files.h"
#include "files/typed_name.h"
#include "machine/dos.h"
#include "machine/dos_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const std::string clean = marquee::CleanTypedName(typed);
  if (clean.size() > 12) __builtin_trap();
  marquee::SplitChosenName(typed);
  marquee::ScriptFileName(clean);

  // The typed field as the path a save or a load uses, in the directory the process
  // started in (C: is the root). Only names are resolved here: nothing is written.
  static marquee::Activity activity;
  static marquee::Dos dos(activity);
  static const bool configured = !dos.Configure({}, std::filesystem::current_path());
  if (configured) {
    const std::string path = marquee::TypedNamePath(dos, typed, typed);
    const auto leaf_at = path.find_last_of("\\:");
    const std::string leaf = path.substr(leaf_at == std::string::npos ? 0 : leaf_at + 1);
    // A name starting with "." (which a drive prefix lets through the old clean-up)
    // never becomes a new hidden host file: DOS has no such name.
    if (!leaf.empty() && leaf[0] == '.' && marquee::dos_names::NewHostName(leaf)) __builtin_trap();
    if (path.size() > typed.size()) __builtin_trap();       // nothing is made up
    marquee::ScriptFileName(path);
  }

  // The same bytes as the entries of a directory, one name a line (a host name holds
  // no "/" and no NUL; any other byte may come).
  std::vector<std::string> hosts;
  std::set<std::string> distinct_hosts;
  std::string name;
  for (char c : typed) {
    if (c == '\n') {
      if (!name.empty() && distinct_hosts.insert(name).second) hosts.push_back(name);
      name.clear();
    } else if (c != '/' && c != '\0') {
      name.push_back(c);
    }
  }
  if (!name.empty() && distinct_hosts.insert(name).second) hosts.push_back(name);
  const std::vector<std::string> names = marquee::dos_names::DistinctDosNames(hosts);
  if (names.size() != hosts.size()) __builtin_trap();
  const std::set<std::string> distinct(names.begin(), names.end());
  if (distinct.size() != names.size()) __builtin_trap();  // two entries, one DOS name
  for (const std::string& n : names) {
    if (!n.empty() && n.back() == ' ') __builtin_trap();  // a slot could not show it
  }
  // The list's forms: one a slot, 12 characters for every long name, no two alike.
  const std::vector<std::string> forms = marquee::ListForms(hosts);
  if (forms.size() != hosts.size()) __builtin_trap();
  std::set<std::string> long_forms;
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (hosts[i].size() <= 12) continue;
    if (forms[i].size() != 12) __builtin_trap();
    if (!long_forms.insert(marquee::dos_names::UpperAscii(forms[i])).second) __builtin_trap();
  }
  return 0;
}
