// The start directory of a start from the desktop menu: a folder of marquee's own in the
// user's home directory, so that SETUP.DAT and the scripts the user saves land together
// where the user finds them again, not in whatever directory the desktop started in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/options.h"

namespace marquee {

// `home`/marquee.
std::filesystem::path HomeFolder(const std::filesystem::path& home);

// Makes HomeFolder(home) when it is missing (in `home`, which must be a directory: no
// other directory is made) and makes it the working directory. First
// turns the relative names among `options` (script, dump directory, drives, the file to
// open) into absolute ones, so that they keep meaning what they meant where marquee was
// started.
// Returns false and sets *error when `home` is empty, relative or no existing directory,
// or the folder cannot be made or entered.
bool EnterHomeFolder(const std::filesystem::path& home, HostOptions& options, std::string* error);

}  // namespace marquee
