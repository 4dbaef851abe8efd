// Names as outside input: typed file names (the clean-up and the split of a chosen name)
// and host names (their DOS forms, which must be one per entry of a directory).
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/script_files.h"
#include "machine/dos_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const std::string clean = marquee::CleanTypedName(typed);
  if (clean.size() > 12) __builtin_trap();
  marquee::SplitChosenName(typed);
  marquee::ScriptFileName(clean);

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
  return 0;
}
