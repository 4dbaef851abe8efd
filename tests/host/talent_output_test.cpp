// The rig's outputs: the orientations an output's frames are turned to, the talent's
// standby picture whenever the display is not up, the reading line's arrows alone on the
// talent's picture, and the operator's orientation undoing the setting's mirror.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/overlay/orientation.h"
#include "host/overlay/reading_aids.h"
#include "host/overlay/rig_overlays.h"
#include "host/overlay/standby_overlay.h"
#include "host/present/output.h"
#include "support/recording_presenter.h"

namespace marquee {
namespace {

// Every pixel its own value: row * 100 + column.
Picture Numbered(int width, int height) {
  Picture p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.pixels[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint32_t>(y * 100 + x);
  }
  return p;
}

std::uint32_t At(const Picture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y * p.width + x)];
}

TEST(Orient, EachOrientationTurnsThePictureAndTellsWhichRowsItWrote) {
  struct Case {
    Orientation orientation;
    bool mirrors;
    bool flips;
  };
  const Case cases[] = {{Orientation::Upright, false, false},
                        {Orientation::Mirrored, true, false},
                        {Orientation::Flipped, false, true},
                        {Orientation::Turned, true, true}};
  const Picture picture = Numbered(4, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    Picture turned;
    // A picture new to it is turned whole, whatever rows are named.
    EXPECT_EQ(Orient(picture, RowSet(RowSpan{1, 2}), c.orientation, turned), RowSet(RowSpan{0, 5}));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 4; ++x) {
        const int from_x = c.mirrors ? 3 - x : x;
        const int from_y = c.flips ? 4 - y : y;
        ASSERT_EQ(At(turned, x, y), At(picture, from_x, from_y)) << x << "," << y;
      }
    }
    // Then only the rows named, to where they go.
    Picture changed = picture;
    std::fill_n(changed.pixels.begin() + 4, 4, 7u);  // row 1
    const RowSet rows(RowSpan{1, 2});
    EXPECT_EQ(Orient(changed, rows, c.orientation, turned), c.flips ? RowSet(RowSpan{3, 4}) : rows);
    const int row = c.flips ? 3 : 1;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(turned, x, row), 7u);
    // The rows not named keep what they had.
    EXPECT_EQ(At(turned, 0, c.flips ? 4 : 0), At(picture, c.mirrors ? 3 : 0, 0));
  }
}

TEST(Orient, TheOptionsNamesMeanTheFourOrientations) {
  EXPECT_EQ(ParseOrientation("none"), Orientation::Upright);
  EXPECT_EQ(ParseOrientation("mirror"), Orientation::Mirrored);
  EXPECT_EQ(ParseOrientation("flip"), Orientation::Flipped);
  EXPECT_EQ(ParseOrientation("turn"), Orientation::Turned);
  EXPECT_EQ(ParseOrientation("Flip"), std::nullopt);
  EXPECT_EQ(ParseOrientation(""), std::nullopt);
}

// One output of each kind on a recording backend, with snapshots made by hand.
class RigOutputsTest : public ::testing::Test {
 protected:
  RigOutputsTest() { AddTalentOverlays(talent, aids, TalentLook{}); }

  void Show(const Picture& picture, bool display_up) {
    screen.on = picture;
    ++screen.serial;
    if (display_up && !screen.prompter.showing()) screen.prompter.Show(false, 10, 30);
    if (!display_up) screen.prompter.Hide();
  }
  bool Present(Output& output, Nanos t) {
    return output.FrameWanted(screen, t) && output.PresentFrame(screen, screen, t);
  }
  static bool AllBlack(const Picture& p) {
    return !p.pixels.empty() && std::all_of(p.pixels.begin(), p.pixels.end(), [](std::uint32_t c) { return c == 0; });
  }

  ReadingAids aids{false};
  testing::RecordingPresenter talent_screen;
  Output talent{talent_screen, false};
  ScreenSnapshot screen;
};

TEST_F(RigOutputsTest, TheTalentSeesTheDisplayAloneAndStandbyForEveryOtherScreen) {
  // The editor (or the title, a dialog, the help: any screen but the display).
  Picture editor = Numbered(640, 350);
  Show(editor, false);
  EXPECT_FALSE(ShowsDisplay(screen));
  ASSERT_TRUE(Present(talent, 0));
  EXPECT_EQ(talent_screen.shown.width, 640);
  EXPECT_TRUE(AllBlack(talent_screen.shown)) << "no text of the editor reaches the talent";
  // Typing in the editor changes its picture, never the standby one: nothing to present.
  editor.pixels[5 * 640] = 1;
  Show(editor, false);
  const std::size_t uploads = talent_screen.uploads.size();
  EXPECT_FALSE(Present(talent, kSecond));
  EXPECT_EQ(talent_screen.uploads.size(), uploads);

  // The display, from its first screenful on: the picture as it is.
  const Picture display = Numbered(320, 200);
  Show(display, true);
  EXPECT_TRUE(ShowsDisplay(screen));
  ASSERT_TRUE(Present(talent, 2 * kSecond));
  EXPECT_EQ(talent_screen.shown.pixels, display.pixels);
  // A pause, the wait for the go or an end keep it up.
  screen.prompter.SetPaused(true);
  ++screen.serial;
  Present(talent, 3 * kSecond);
  EXPECT_EQ(talent_screen.shown.pixels, display.pixels);

  // Left again: standby at once, whatever the next screen is.
  Show(editor, false);
  ASSERT_TRUE(Present(talent, 4 * kSecond));
  EXPECT_TRUE(AllBlack(talent_screen.shown));
}

TEST_F(RigOutputsTest, TheTalentsOrientationTurnsItsPictureAlone) {
  testing::RecordingPresenter operator_screen;
  Output operator_output{operator_screen, false};
  AddOperatorOverlays(operator_output, aids, Orientation::Upright);
  testing::RecordingPresenter turned_screen;
  Output turned{turned_screen, false};
  AddTalentOverlays(turned, aids, TalentLook{Orientation::Turned, false});

  const Picture display = Numbered(320, 200);
  Show(display, true);
  for (Output* output : {&operator_output, &turned}) ASSERT_TRUE(Present(*output, 0));
  EXPECT_EQ(operator_screen.shown.pixels, display.pixels);
  EXPECT_EQ(At(turned_screen.shown, 0, 0), At(display, 319, 199));
  EXPECT_EQ(At(turned_screen.shown, 319, 0), At(display, 0, 199));
  EXPECT_EQ(At(turned_screen.shown, 10, 150), At(display, 309, 49));
  // In standby it stays black, turned or not.
  Show(Numbered(640, 350), false);
  ASSERT_TRUE(Present(turned, kSecond));
  EXPECT_TRUE(AllBlack(turned_screen.shown));
}

TEST_F(RigOutputsTest, AnOperatorMirrorUndoesTheSettingsMirrorForTheOperatorAlone) {
  testing::RecordingPresenter operator_screen;
  Output operator_output{operator_screen, false};
  AddOperatorOverlays(operator_output, aids, Orientation::Mirrored);
  // What the display draws with the setting's mirror: the picture turned left to right
  // in video memory.
  const Picture regular = Numbered(320, 200);
  Picture mirrored = regular;
  for (int y = 0; y < 200; ++y) {
    std::reverse(mirrored.pixels.begin() + y * 320, mirrored.pixels.begin() + (y + 1) * 320);
  }
  Show(mirrored, true);
  ASSERT_TRUE(Present(operator_output, 0));
  ASSERT_TRUE(Present(talent, 0));
  EXPECT_EQ(operator_screen.shown.pixels, regular.pixels) << "the operator reads it the right way";
  EXPECT_EQ(talent_screen.shown.pixels, mirrored.pixels) << "the glass gets it mirrored";
}

constexpr std::uint32_t kMarker = 0xFFFF55;

TEST_F(RigOutputsTest, TheTalentsMarkerShowsTheArrowsWithoutTheStripAndFollowsTheReadingLine) {
  testing::RecordingPresenter marked_screen;
  Output marked{marked_screen, false};
  AddTalentOverlays(marked, aids, TalentLook{Orientation::Upright, true});
  const Picture display = Numbered(320, 200);
  Show(display, true);
  ASSERT_TRUE(Present(marked, 0));
  // Widened to the aids' width, as the operator's aids are drawn.
  const Picture& shown = marked_screen.shown;
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 400);
  const int y = ReadingAids::kDefaultMarkerRow * 2;
  EXPECT_EQ(At(shown, 0, y), kMarker);
  EXPECT_EQ(At(shown, 639, y), kMarker);
  EXPECT_NE(At(shown, 320, y), kMarker);
  // No strip: the bottom rows are the display's own (each pixel twice over).
  for (int x = 0; x < 640; x += 37) EXPECT_EQ(At(shown, x, 399), At(display, x / 2, 199)) << x;

  // The operator moves the reading line (the aids themselves off): the arrows follow,
  // and the rows they left are the display's again.
  aids.MoveMarker(40);
  EXPECT_TRUE(marked.FrameWanted(screen, kSecond));
  ASSERT_TRUE(marked.PresentFrame(screen, screen, kSecond));
  EXPECT_EQ(At(shown, 0, (ReadingAids::kDefaultMarkerRow + 40) * 2), kMarker);
  EXPECT_EQ(At(shown, 0, y), At(display, 0, y / 2));
  // In standby there are no arrows either.
  Show(Numbered(640, 350), false);
  ASSERT_TRUE(Present(marked, 2 * kSecond));
  EXPECT_TRUE(AllBlack(marked_screen.shown));
}

}  // namespace
}  // namespace marquee
