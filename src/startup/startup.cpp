#include "startup/startup.h"

#include <ostream>

#include "files/open_at_start.h"
#include "startup/settings.h"
#include "startup/title.h"

namespace marquee {

namespace {

// The CGA scroll path's work area: 9001 words.
constexpr std::size_t kCgaScratchBytes = 9001 * 2;

}  // namespace

std::string StartDirectoryFrom(std::string_view drive_and_directory) {
  std::string dir(drive_and_directory);
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

std::int16_t VgaPresent(Machine& machine) {
  return machine.video.ReadDisplayCombination() == 0x1A ? -1 : 0;
}

std::int16_t EgaInfo(Machine& machine) {
  const EgaInformation info = machine.video.ReadEgaInformation();
  if (info.bl > 3) return 0;
  return static_cast<std::int16_t>(info.bh + 1);
}

std::int16_t ClassifyAdapter(Machine& machine) {
  if (VgaPresent(machine) != 0) return kVideoClassVga;
  if (EgaInfo(machine) == 1) return kVideoClassEga;
  return kVideoClassCga;
}

void ApplyCommandTail(std::string_view tail, StartupValues& startup, Settings& settings) {
  for (char raw : tail) {
    if (raw == '\r') break;
    char c = raw;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    switch (c) {
      case 'F': startup.FastScroll = 1; break;
      case 'E': startup.VideoClass = kVideoClassEga; break;
      case 'V': startup.VideoClass = kVideoClassVga; break;
      case 'C': startup.VideoClass = kVideoClassCga; break;
      case 'R': settings.RegularMirror = 1; break;
      case 'J': settings.JoystickControl = 1; break;
      default: break;
    }
  }
}

bool ProveGraphicsMode(Machine& machine, StartupValues& startup) {
  if (startup.VideoClass == kVideoClassVga) return machine.video.SetMode(mode::kEga16Color);
  if (startup.VideoClass == kVideoClassEga) {
    if (machine.video.SetMode(mode::kEga16Color)) return true;
    startup.VideoClass = kVideoClassCga;
  }
  if (!machine.video.SetMode(mode::kCga2Color)) return false;
  startup.CgaScratchBuffer = machine.memory.Allocate(kCgaScratchBytes);
  return true;
}

void ShowUnsupportedAdapter(Machine& machine, std::ostream& console) {
  machine.video.ClearScreen();
  std::string text = "\r\n";
  text += kUnsupportedAdapterLine;
  text += "\r\n\r\n";
  machine.video.WriteTeletype(text, 7);
  console << '\n' << kUnsupportedAdapterLine << "\n\n";
  console.flush();
}

std::int16_t MouseReset(Machine& machine) {
  if (machine.MouseVectorSegment() == 0) return 0;
  return static_cast<std::int16_t>(machine.MouseReset());
}

Next RunStartup(Machine& machine, Session& session, std::string_view command_tail,
                std::ostream& console, std::ostream& errors) {
  StartupValues& startup = session.startup;
  startup.StartDir = StartDirectoryFrom(machine.dos.CurrentDriveAndDirectory());
  startup.VideoClass = ClassifyAdapter(machine);
  ReadSettings(session.settings);
  ApplyCommandTail(command_tail, startup, session.settings);
  if (session.CountdownAtStart) session.settings.Spare1 = *session.CountdownAtStart;
  if (!ProveGraphicsMode(machine, startup)) {
    ShowUnsupportedAdapter(machine, console);
    session.exit_status = kUnsupportedAdapterStatus;
    return Next::EndProgram;
  }
  ShowTitle(machine, startup.VideoClass);
  machine.video.ClearScreen();
  session.buffer.Blank(1, kBufferEntries);
  startup.MousePresent = MouseReset(machine);
  machine.video.SetMode(mode::kColorText);
  machine.video.ClearScreen();
  OpenFileAtStart(machine, session, errors);
  return Next::StartEditor;
}

}  // namespace marquee
