// Directory and drive services for the file dialog and the file formats: which floppy
// drives the machine has, which other drives answer, how many entries of a kind a
// directory holds and what they are called, and changing the current directory. None
// of them shows anything; every failure comes back as a code (0, a DOS error code, or
// 19 + a critical-error code), never as a prompt.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace marquee {

// Attribute arguments of CountEntries and ReadEntryNames: exactly the plain
// subdirectories ("." and ".." included), or the normal files.
constexpr std::int16_t kPlainSubdirectories = -16;
constexpr std::int16_t kNormalFiles = 0;
// The counts are 16-bit: a directory with more entries of a kind shows the first ones.
constexpr std::int16_t kMaxCount = 32767;
// A name slot: the name filled with spaces to 12 characters. A longer host name is kept
// whole in its slot (no fill), so that the list can show its first 12 characters and
// opening it still uses every character.
constexpr std::size_t kSlotWidth = 12;

// The string as DOS receives it: up to its first NUL. (DOS cut paths at 79 characters;
// here a deep host directory must stay reachable, so the whole path goes through.)
std::string CopyPathZ(std::string_view text);

// CMOS register 0x10: drive A's type in bits 7-4, drive B's in bits 2-0 (0 = none).
struct FloppyTypes {
  std::int16_t drive_a = 0;
  std::int16_t drive_b = 0;
};
FloppyTypes ReadFloppyTypes(Machine& machine);

// Changes the current directory of the drive the path names, giving the error code; an
// empty path gives 2.
std::int16_t ChangeDirectory(Machine& machine, std::string_view path);

// Entries matching `pattern` with `attribute`: a negative attribute searches with its
// negation and counts only entries whose attribute AND 0x1F equals it; 0 counts the
// normal files. On any error the count is 0; "no more files" is not an error.
struct EntryCount {
  std::int16_t count = 0;
  std::int16_t error = 0;
};
EntryCount CountEntries(Machine& machine, std::string_view pattern, std::int16_t attribute);

// The same search, writing one slot per accepted entry into `slots` in directory order,
// never more than slots.size(), giving the error code. Slots written before a failure
// stay written.
std::int16_t ReadEntryNames(Machine& machine, std::string_view pattern, std::int16_t attribute,
                            std::span<std::string> slots);

// The current directory listed once, as the file dialog shows it: its plain
// subdirectories ("." and ".." included) and its normal files matching `file_pattern`,
// each kind as slots in directory order, at most kMaxCount of a kind. One search gives
// both, so every entry is looked at once. On an error both are empty and `error` holds
// its code.
struct DirectoryListing {
  std::vector<std::string> subdirectories;
  std::vector<std::string> files;
  std::int16_t error = 0;
};
DirectoryListing ListDirectory(Machine& machine, std::string_view file_pattern);

// Whether a drive answers, by asking for its current directory: 0 it does, 3 no such
// drive, 2 not ready, 1 any other failure. The drive is the first character's code AND
// 0x1F ("C", "c" and "C:" are drive 3; "" is the current drive).
std::int16_t CheckDrive(Machine& machine, std::string_view drive);

}  // namespace marquee
