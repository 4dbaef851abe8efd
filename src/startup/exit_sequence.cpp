#include "startup/exit_sequence.h"

#include "screen/text_writer.h"

namespace marquee {

namespace {

constexpr std::int16_t kWhiteOnBlack = 15;

}  // namespace

std::string DirectoryToRestore(std::string_view start_dir) {
  std::string dir(start_dir);
  const bool root = dir.size() == 3 && dir[1] == ':' && dir[2] == '\\';
  if (!root && dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  return dir;
}

Next ExitSequence(Machine& machine, Session& session) {
  machine.prompter.program().SetScreen(ProgramScreen::Other);
  const std::string& start_dir = session.startup.StartDir;
  if (start_dir.size() >= 2 && start_dir[1] == ':') {
    char letter = start_dir[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter >= 'A' && letter <= 'Z') machine.dos.SelectDrive(letter - 'A');
  }
  machine.dos.ChangeDirectory(DirectoryToRestore(start_dir));
  machine.video.ClearScreen();
  machine.video.SetMode(mode::kColorText);
  machine.video.ClearScreen();
  // The screen is cleared in the colours set last, white on black.
  PaintBox(machine, 1, 1, 25, 80, kWhiteOnBlack, 0, 1);
  session.exit_status = 0;
  return Next::EndProgram;
}

}  // namespace marquee
