#include "startup/title.h"

#include "screen/device_services.h"
#include "session.h"
#include "startup/title_picture.h"

namespace marquee {

namespace {

constexpr int kWaitRounds = 200;
constexpr std::int16_t kWaitDelay = 40;
constexpr std::uint8_t kWhite = 15;

}  // namespace

void ShowTitle(Machine& machine, std::int16_t video_class) {
  machine.prompter.program().SetScreen(ProgramScreen::Title);
  const bool cga = video_class == kVideoClassCga;
  machine.video.SetMode(cga ? mode::kCga2Color : mode::kEgaHigh);
  DrawTitlePicture(machine.video);

  // Row 16, column 30. In the two-colour mode any colour comes out as its foreground.
  machine.video.SetCursorPosition(15, 29);
  machine.video.WriteTeletype("22 Column Version\r\n", cga ? std::uint8_t{1} : kWhite);

  for (int round = 0; round < kWaitRounds; ++round) {
    RetraceDelay(machine, kWaitDelay);
    if (!ReadKeyText(machine).empty()) break;
  }
  machine.video.SetMode(mode::kColorText);
}

}  // namespace marquee
