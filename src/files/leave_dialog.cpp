#include "files/leave_dialog.h"

#include "files/dialog_screen.h"
#include "files/dir_services.h"
#include "machine/dos_names.h"
#include "screen/device_services.h"

namespace marquee {

std::string DirectoryArgument(std::string_view path) {
  std::string arg(path);
  const bool root = arg.size() == 3 && arg[1] == ':' && arg[2] == '\\';
  if (!root && arg.size() > 1 && arg.back() == '\\') arg.pop_back();
  return arg;
}

void ReturnToStartDirectory(Machine& machine, const Session& session) {
  const std::string& start = session.startup.StartDir;
  if (start.size() >= 2 && start[1] == ':') {
    machine.dos.SelectDrive(dos_names::UpperAscii(start[0]) - 'A');
  }
  ChangeDirectory(machine, DirectoryArgument(start));  // as far as it still goes
}

Next LeaveFileDialog(Machine& machine, Session& session) {
  session.BrowsePath = machine.dos.CurrentDriveAndDirectory();
  ReturnToStartDirectory(machine, session);
  session.editor.ExitAfterSave = 0;
  session.editor.LoadAfterSave = 0;
  return Next::StartEditor;
}

Next DiskErrorReport(Machine& machine, Session& session, DosFile* open_file) {
  if (open_file) open_file->Close();
  ClearTopBoxRows(machine);
  Show(machine, "               There has been a disk error.                ", 4, 11, 12);
  Show(machine, "  Make Sure The Drive Is Ready And The File Name Is Valid. ", 6, 11, 15);
  RetraceDelay(machine, 3000);
  ReturnToStartDirectory(machine, session);
  session.BrowsePath = machine.dos.CurrentDriveAndDirectory();
  return LeaveFileDialog(machine, session);
}

}  // namespace marquee
