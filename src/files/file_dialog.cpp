#include "files/file_dialog.h"

#include <algorithm>

#include "files/dialog_screen.h"
#include "files/dir_services.h"
#include "files/leave_dialog.h"
#include "files/list_forms.h"
#include "files/script_files.h"
#include "files/string_services.h"
#include "files/typed_name.h"
#include "machine/dos_names.h"
#include "screen/cursor.h"
#include "screen/device_services.h"

namespace marquee {

namespace {

constexpr int kFirstEntry = 8;
constexpr int kWindowRows = 15;
constexpr int kFieldAttribute = 31;
constexpr int kFieldCursorAttribute = 158;
constexpr std::size_t kFieldFill = 58;
constexpr std::size_t kMaxTypedField = 66;

const std::string kBlankEntry(kSlotWidth, ' ');

std::string TrimRight(std::string_view s) {
  const auto last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string LowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

struct Dialog {
  Machine& machine;
  Session& session;
  std::int16_t mode;
  EntryList list;
  int selection = kFirstEntry;
  std::string field;
  std::int16_t field_edited = 0;
  // The field's characters in the case they were typed (the field shows typed letters
  // in upper case); a long name keeps this case on the host.
  std::string field_typed;
};

void ShowFieldCursor(Dialog& d, std::string_view cursor) {
  Show(d.machine, cursor, 7, 12 + static_cast<int>(d.field.size()), kFieldCursorAttribute);
}

void DrawWindowAndField(Dialog& d) {
  for (int k = 1; k <= kWindowRows; ++k) {
    const int e = d.selection - kFirstEntry + k;
    Show(d.machine, WindowText(d.list, e), 9 + k, 33, e == d.selection ? 31 : 15);
  }
  d.field = d.machine.dos.CurrentDriveAndDirectory();
  if (d.field.empty() || d.field.back() != '\\') d.field += '\\';
  if (!d.list.IsDrive(d.selection)) d.field += TrimRight(d.list.At(d.selection));
  d.field_typed = d.field;
  std::string shown = d.field;
  if (shown.size() < kFieldFill) shown.resize(kFieldFill, ' ');
  Show(d.machine, shown, 7, 12, kFieldAttribute);
  ShowFieldCursor(d, "_");
}

void BlankWindowInterior(Machine& machine) {
  const std::string row = BoxLine(box::kDoubleVertical, ' ', 16, box::kDoubleVertical);
  for (int r = 10; r <= 24; ++r) Show(machine, row, r, 31, 15);
}

Next HandOn(Dialog& d, std::int16_t edited) {
  // A typed field becomes its path here, where the case it was typed in is known; the
  // save and the load then take it as a chosen path.
  const std::string name =
      edited == 1 ? TypedNamePath(d.machine.dos, d.field, d.field_typed) : d.field;
  return d.mode == kDialogSave ? SaveScript(d.machine, d.session, name, 0)
                               : LoadScript(d.machine, d.session, name, 0);
}

enum class Step { Stay, Rebuild, Leave };

// Enter on a subdirectory or a drive moves there; on a file, or with a typed field,
// the name goes to the save or the load.
Step Enter(Dialog& d, Next& next) {
  Dos& dos = d.machine.dos;
  if (d.field_edited == 1) {
    next = HandOn(d, 1);
    return Step::Leave;
  }
  if (d.list.IsSubdirectory(d.selection)) {
    BlankWindowInterior(d.machine);
    const std::string name = TrimRight(d.list.At(d.selection));
    // Only "." and ".." go up: a host directory may have a name that ends in ".".
    const std::string target = (name == "." || name == "..") ? ".." : name;
    if (dos.ChangeDirectory(target)) {
      next = DiskErrorReport(d.machine, d.session, nullptr);
      return Step::Leave;
    }
    d.session.BrowsePath = dos.CurrentDriveAndDirectory();
    return Step::Rebuild;
  }
  if (d.list.IsDrive(d.selection)) {
    const int drive = dos_names::UpperAscii(d.list.At(d.selection)[0]) - 'A';
    if (dos.SelectDrive(drive) || dos.ChangeDirectory("\\")) {
      next = DiskErrorReport(d.machine, d.session, nullptr);
      return Step::Leave;
    }
    d.session.BrowsePath = dos.CurrentDriveAndDirectory();
    return Step::Rebuild;
  }
  next = HandOn(d, 0);
  return Step::Leave;
}

// One key (`typed` is the key as it came, `key` in upper case); keys that are not
// listed are ignored.
Step HandleKey(Dialog& d, const std::string& key, const std::string& typed, Next& next) {
  const int last = d.list.LastEntry();
  if (key.size() == 2 && key[0] == '\0') {
    int& sel = d.selection;
    switch (static_cast<unsigned char>(key[1])) {
      case 80: sel = std::min(sel + 1, last); break;
      case 72: sel = std::max(sel - 1, kFirstEntry); break;
      case 71: sel = kFirstEntry; break;
      case 79: sel = last; break;
      case 81: sel = std::min(sel + 15, last); break;
      case 73: sel = std::max(sel - 15, kFirstEntry); break;
      default: return Step::Stay;
    }
    sel = std::max(sel, kFirstEntry);
    d.field_edited = 0;
    DrawWindowAndField(d);
    return Step::Stay;
  }
  if (key.size() != 1) return Step::Stay;
  const auto c = static_cast<unsigned char>(key[0]);
  if (c == 27) {
    next = LeaveFileDialog(d.machine, d.session);
    return Step::Leave;
  }
  if (c == 13) return Enter(d, next);
  if (c == 8) {
    if (d.field.empty()) return Step::Stay;
    d.field.pop_back();
    if (!d.field_typed.empty()) d.field_typed.pop_back();
    d.field_edited = 1;
    Show(d.machine, d.field, 7, 12, kFieldAttribute);
    ShowFieldCursor(d, "_ ");
    return Step::Stay;
  }
  if (c >= ' ' && c <= '~') {
    // A key that would make the field longer than 66 characters is ignored. (Cutting
    // the field instead would silently shorten a long path that the list put there.)
    if (d.field.size() >= kMaxTypedField) return Step::Stay;
    d.field.push_back(static_cast<char>(c));
    d.field_typed.push_back(typed.size() == 1 ? typed[0] : static_cast<char>(c));
    d.field_edited = 1;
    Show(d.machine, d.field, 7, 12, kFieldAttribute);
    ShowFieldCursor(d, "_");
  }
  return Step::Stay;
}

}  // namespace

std::string EntryList::At(int index) const {
  if (index < 1 || index > LastEntry()) return kBlankEntry;
  return entries[static_cast<std::size_t>(index)];
}

std::string WindowText(const EntryList& list, int index) {
  std::string name = list.shown.size() == list.entries.size() && index >= 1 && index <= list.LastEntry()
                         ? list.shown[static_cast<std::size_t>(index)]
                         : list.At(index);
  name.resize(kSlotWidth, ' ');
  if (list.IsSubdirectory(index)) return "[" + name + "]";
  return " " + name + " ";
}

bool BuildEntryList(Machine& machine, Session& session, std::int16_t dialog_mode,
                    FloppyDrives floppies, EntryList& list) {
  std::string& browse = session.BrowsePath;
  if (browse.size() < 2 || !(browse[0] > 'A' && browse[0] < 'Z') || browse[1] != ':') {
    browse = machine.dos.CurrentDriveAndDirectory();
  }
  if (machine.dos.SelectDrive(browse[0] - 'A')) return false;
  ChangeDirectory(machine, DirectoryArgument(browse));  // a failure leaves the list empty

  const bool save = dialog_mode == kDialogSave;
  DirectoryListing listing = ListDirectory(machine, save ? "*.T22" : "*.*");
  std::vector<std::string> dirs = std::move(listing.subdirectories);
  SORTST(dirs, true);
  std::vector<std::string> files = std::move(listing.files);
  for (auto& name : files) name = LowerAscii(std::move(name));
  SORTST(files, true);

  list = EntryList{};
  list.entries.assign(8, kBlankEntry);  // [0] unused, then 1..7
  list.entries.insert(list.entries.end(), dirs.begin(), dirs.end());
  list.entries.insert(list.entries.end(), files.begin(), files.end());
  list.subdirectories = static_cast<int>(dirs.size());
  list.files = static_cast<int>(files.size());
  auto add_drive = [&list](char letter) { list.entries.push_back(std::string{letter, ':'} + std::string(10, ' ')); };
  if (floppies.a) add_drive('A');
  if (floppies.b) add_drive('B');
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (CheckDrive(machine, std::string{letter, ':'}) == 0) add_drive(letter);
  }
  list.shown = ListForms(list.entries);
  return true;
}

Next OpenFileDialog(Machine& machine, Session& session, std::int16_t dialog_mode) {
  machine.prompter.program().SetScreen(ProgramScreen::Dialog);
  Dialog d{machine, session, dialog_mode, {}, kFirstEntry, {}, 0};
  HideTextCursor(machine);
  machine.video.ClearScreen();
  DrawFileDialogScreen(machine, dialog_mode);
  const FloppyTypes types = ReadFloppyTypes(machine);
  const FloppyDrives floppies{types.drive_a != 0, types.drive_b != 0};
  for (;;) {
    if (!BuildEntryList(machine, session, dialog_mode, floppies, d.list)) {
      return DiskErrorReport(machine, session, nullptr);
    }
    d.selection = kFirstEntry;
    d.field_edited = 0;
    DrawWindowAndField(d);
    Step step = Step::Stay;
    Next next = Next::StartEditor;
    while (step == Step::Stay) {
      std::string key;
      while (key.empty()) key = ReadKeyText(machine);
      step = HandleKey(d, dos_names::UpperAscii(key), key, next);
    }
    if (step == Step::Leave) return next;
  }
}

}  // namespace marquee
