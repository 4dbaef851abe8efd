// Writing a file in one piece, as every save does (scripts and SETUP.DAT alike): the
// bytes go to a new hidden temporary file ".marquee-N.tmp", created exclusively beside
// the file they replace (never a file or link that is already there), and that file
// takes the old one's place, with its permissions, in one rename once every byte is
// written. A link is written through: the file it leads to is the one replaced, in its
// own directory, and the link stays a link.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace marquee::file_replacement {

// The file a save to `target` replaces: `target`, or where the link at `target` leads.
// A link that leads nowhere is an error.
std::filesystem::path ResolveTarget(const std::filesystem::path& target, std::error_code& ec);

// Creates a new hidden temporary file in `dir`, open for writing; `counter` numbers the
// names tried (any start will do). Null with `ec` set when none can be made.
std::FILE* CreateTemporary(const std::filesystem::path& dir, std::uint64_t& counter,
                           std::filesystem::path& temp, std::error_code& ec);

// A start for the counter that two programs writing in one directory do not share.
std::uint64_t RandomCounter();

// Gives the closed temporary file the target's permissions (when there is a target)
// and renames it over the target.
std::error_code PutInPlace(const std::filesystem::path& temp, const std::filesystem::path& target);

}  // namespace marquee::file_replacement
