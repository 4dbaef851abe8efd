// What the file list shows for each entry in its 12-character slot. A name that fits
// the slot shows as it is; a longer one shows a short form of the first six characters
// of its name, "~" and a number, and up to three characters of its extension
// ("journa~1.t22"), numbered so that no two entries of the list show alike. The entry
// itself keeps the whole name, which is what Enter opens.
#pragma once

#include <string>
#include <vector>

namespace marquee {

// One form per name, in the same order; `names` are the list's slots (a name that fits
// is filled with blanks to 12 characters, a longer one is whole).
std::vector<std::string> ListForms(const std::vector<std::string>& names);

}  // namespace marquee
