// How the name typed into the dialog's field becomes the path a save or a load uses.
//
// A typed name means what it says: its directory part (with or without a drive letter,
// absolute or relative to the directory the dialog shows) is where the file goes or
// comes from, and a name longer than 8.3 is kept whole. A bare 8.3 name, a drive prefix
// ("A:NEW") and a directory part that names the dialog's own directory give exactly
// what the field's old clean-up gave (CleanTypedName), so those screens are unchanged.
#pragma once

#include <string>
#include <string_view>

#include "machine/dos.h"

namespace marquee {

// True for a name DOS could hold as it is: a base of 1 to 8 characters and at most one
// ".", followed by up to 3 characters.
bool FitsEightThree(std::string_view name);

// The path for the typed field. `shown` is the field as the screen shows it (typed
// letters in upper case); `typed` holds the same characters in the case they were
// typed, which a long name keeps on the host. When the two differ in length, `shown`
// is used for both.
std::string TypedNamePath(const Dos& dos, std::string_view shown, std::string_view typed);

}  // namespace marquee
