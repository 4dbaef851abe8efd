#include "files/dir_services.h"

#include <algorithm>
#include <memory>

#include "files/critical_error_trap.h"
#include "machine/dos_names.h"

namespace marquee {

namespace {

// Makes a find-data area of the routine's own the transfer address for the duration of
// the routine, and gives the caller's back on every way out.
class OwnTransferArea {
 public:
  explicit OwnTransferArea(Dos& dos)
      : dos_(dos), callers_(dos.TransferArea()), own_(std::make_unique<FindData>()) {
    dos_.SetTransferArea(own_.get());
  }
  ~OwnTransferArea() { dos_.SetTransferArea(callers_); }
  OwnTransferArea(const OwnTransferArea&) = delete;
  OwnTransferArea& operator=(const OwnTransferArea&) = delete;
  const FindData& found() const { return *own_; }

 private:
  Dos& dos_;
  FindData* callers_;
  std::unique_ptr<FindData> own_;  // on the heap: DOS holds its address meanwhile
};

struct SearchArguments {
  std::uint16_t attribute = 0;
  bool exact = false;
};

SearchArguments ArgumentsFor(std::int16_t attribute) {
  if (attribute < 0) return {static_cast<std::uint16_t>(-static_cast<int>(attribute)), true};
  return {static_cast<std::uint16_t>(attribute), false};
}

bool Accepted(const SearchArguments& args, const FindData& found) {
  return !args.exact || (found.attribute & 0x1F) == args.attribute;
}

// Runs the search of CountEntries and ReadEntryNames, handing every accepted entry to
// `accept` until it returns false; returns the error code.
template <typename Accept>
std::int16_t Search(Machine& machine, std::string_view pattern, std::int16_t attribute,
                    Accept accept) {
  Dos& dos = machine.dos;
  CriticalErrorTrap trap(dos);
  OwnTransferArea area(dos);
  if (pattern.empty()) return dos_error::kFileNotFound;
  const std::string path = CopyPathZ(pattern);
  const SearchArguments args = ArgumentsFor(attribute);
  std::uint16_t err = trap.Check(dos.FindFirst(path, args.attribute));
  while (err == dos_error::kNone) {
    if (Accepted(args, area.found()) && !accept(area.found())) break;
    err = trap.Check(dos.FindNext());
  }
  if (err == dos_error::kNoMoreFiles) err = dos_error::kNone;
  return static_cast<std::int16_t>(err);
}

// An entry's slot: its name filled to kSlotWidth (a longer name is kept whole).
std::string SlotOf(const FindData& found) {
  std::string slot = found.name;
  if (slot.size() < kSlotWidth) slot.resize(kSlotWidth, ' ');
  return slot;
}

}  // namespace

std::string CopyPathZ(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

FloppyTypes ReadFloppyTypes(Machine& machine) {
  const std::uint8_t types = machine.cmos.ReadRegister(Cmos::kDisketteTypes);
  return {static_cast<std::int16_t>(types >> 4), static_cast<std::int16_t>(types & 0x07)};
}

std::int16_t ChangeDirectory(Machine& machine, std::string_view path) {
  if (path.empty()) return dos_error::kFileNotFound;
  CriticalErrorTrap trap(machine.dos);
  const std::string copy = CopyPathZ(path);
  return static_cast<std::int16_t>(trap.Check(machine.dos.ChangeDirectory(copy)));
}

EntryCount CountEntries(Machine& machine, std::string_view pattern, std::int16_t attribute) {
  std::int16_t n = 0;
  const std::int16_t error = Search(machine, pattern, attribute, [&n](const FindData&) {
    ++n;
    return n < kMaxCount;
  });
  return {error == 0 ? n : std::int16_t{0}, error};
}

std::int16_t ReadEntryNames(Machine& machine, std::string_view pattern, std::int16_t attribute,
                            std::span<std::string> slots) {
  std::size_t next = 0;
  // With no room the search still runs, so that its errors (an empty search pattern,
  // a missing directory) come back as they do from CountEntries.
  return Search(machine, pattern, attribute, [&](const FindData& found) {
    if (next >= slots.size()) return false;
    slots[next++] = SlotOf(found);
    return next < slots.size();
  });
}

DirectoryListing ListDirectory(Machine& machine, std::string_view file_pattern) {
  DirectoryListing listing;
  const std::string pattern = CopyPathZ(file_pattern);
  constexpr std::uint8_t kNotNormal = dos_attr::kHidden | dos_attr::kSystem | dos_attr::kDirectory;
  // Directories come with the normal files a search always finds; hidden and system
  // entries are left out by the search itself.
  listing.error = Search(machine, "*.*", dos_attr::kDirectory, [&](const FindData& found) {
    if ((found.attribute & 0x1F) == dos_attr::kDirectory) {
      if (listing.subdirectories.size() < static_cast<std::size_t>(kMaxCount)) {
        listing.subdirectories.push_back(SlotOf(found));
      }
    } else if ((found.attribute & kNotNormal) == 0 &&
               listing.files.size() < static_cast<std::size_t>(kMaxCount) &&
               dos_names::WildcardMatch(pattern, found.name)) {
      listing.files.push_back(SlotOf(found));
    }
    return true;
  });
  if (listing.error != 0) {
    listing.subdirectories.clear();
    listing.files.clear();
  }
  return listing;
}

std::int16_t CheckDrive(Machine& machine, std::string_view drive) {
  CriticalErrorTrap trap(machine.dos);
  const int number = drive.empty() ? 0 : (static_cast<unsigned char>(drive[0]) & 0x1F);
  std::string directory;  // received and discarded
  const std::uint16_t err = trap.Check(machine.dos.GetCurrentDirectory(number, directory));
  if (err == 0) return 0;
  if ((err & 0xFF) == dos_error::kInvalidDrive) return 3;
  if ((err & 0xFF) == dos_error::kNotReady || (err & 0xFF) == 92) return 2;
  return 1;
}

}  // namespace marquee
