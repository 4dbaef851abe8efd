// The save/load dialog: a list of the current directory's subdirectories, files and
// drives, and an editable name field. Enter on a subdirectory or a drive moves there;
// Enter on a file or with a typed name hands the name to the save or the load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

constexpr std::int16_t kDialogSave = 1;
constexpr std::int16_t kDialogLoad = 2;

// F10 (save), F5 (load) and the save question's Y: the file dialog. Continues with
// StartEditor, or ends the program after a save asked for by the save question.
Next OpenFileDialog(Machine& machine, Session& session, std::int16_t dialog_mode);

// The list the window shows. Index 1..7 are blank, then the subdirectories, the files
// and the drives; every index past the last entry is blank too.
struct EntryList {
  std::vector<std::string> entries;  // [0] unused
  // What each entry's slot shows (ListForms of `entries`); empty: the entries as they are.
  std::vector<std::string> shown;
  int subdirectories = 0;
  int files = 0;
  int LastEntry() const { return static_cast<int>(entries.size()) - 1; }
  bool IsSubdirectory(int index) const { return index >= 8 && index <= 7 + subdirectories; }
  bool IsDrive(int index) const {
    return index > 7 + subdirectories + files && index <= LastEntry();
  }
  // The entry, or 12 blanks past the end.
  std::string At(int index) const;
};

// Which floppy drives the CMOS byte reports; they are listed but never accessed.
struct FloppyDrives {
  bool a = false;
  bool b = false;
};

// Chooses and enters the directory of BrowsePath and lists it. False when its drive
// cannot be made current (the dialog then reports a disk error).
bool BuildEntryList(Machine& machine, Session& session, std::int16_t dialog_mode,
                    FloppyDrives floppies, EntryList& list);

// The 14 characters of window row text for entry `index`.
std::string WindowText(const EntryList& list, int index);

}  // namespace marquee
