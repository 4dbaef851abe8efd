#include "files/list_forms.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "files/dir_services.h"
#include "machine/dos_names.h"

namespace marquee {

namespace {

std::string TrimRight(const std::string& s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

// Characters a short form leaves out: blanks and dots inside the name part.
std::string Squeezed(std::string_view part) {
  std::string out;
  for (char c : part) {
    if (c != ' ' && c != '.') out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<std::string> ListForms(const std::vector<std::string>& names) {
  std::vector<std::string> forms(names.size());
  // Forms are compared as DOS compares names, ignoring letter case.
  std::unordered_set<std::string> taken;
  std::unordered_map<std::string, unsigned> next_number;
  for (const std::string& name : names) {
    if (name.size() <= kSlotWidth) taken.insert(dos_names::UpperAscii(TrimRight(name)));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.size() <= kSlotWidth) {
      forms[i] = name;
      continue;
    }
    const std::string whole = TrimRight(name);
    const auto dot = whole.rfind('.');
    const bool has_extension = dot != std::string::npos && dot > 0;
    std::string base = Squeezed(has_extension ? std::string_view(whole).substr(0, dot) : whole);
    std::string extension;
    if (has_extension) {
      extension = Squeezed(std::string_view(whole).substr(dot + 1)).substr(0, 3);
      if (!extension.empty()) extension.insert(0, ".");
    }
    if (base.empty()) base = "_";
    // The first free number; the name part shrinks to keep the form within 8.3. Each
    // start and extension goes on from the number it reached, so that thousands of long
    // names sharing their first characters cost one look each, not one per number.
    unsigned& next = next_number[dos_names::UpperAscii(base.substr(0, 6) + extension)];
    for (unsigned n = std::max(next, 1u);; ++n) {
      const std::string tail = "~" + std::to_string(n);
      const std::size_t keep = tail.size() >= 8 ? 0 : 8 - tail.size();
      std::string form = base.substr(0, std::min<std::size_t>(keep, 6)) + tail + extension;
      if (taken.insert(dos_names::UpperAscii(form)).second) {
        next = n + 1;
        form.resize(kSlotWidth, ' ');
        forms[i] = std::move(form);
        break;
      }
    }
  }
  return forms;
}

}  // namespace marquee
