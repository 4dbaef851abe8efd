// The display's text drawn crisp with the scalable face, as the window and --present draw
// it: at 1080 lines it shows what the font's pixels show, in the same place, at every
// moment of a scroll (forward, reverse, mirrored), and the rest of the screen is the
// machine's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "display/display_control.h"
#include "display_fixture.h"
#include "host/present/picture_scale.h"
#include "host/present/virtual_display.h"
#include "screen/scan_codes.h"

namespace marquee {
namespace {

using namespace display_test;

constexpr int kLines = 1080;
constexpr int kColumns = 1440;  // 4:3 of 1080 lines

std::filesystem::path ShippedFont() {
  const char* dir = std::getenv("MARQUEE_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : ".") / "assets" / "22col.fnt";
}

// `frame` box-averaged down to the picture's 320 x 200, each source pixel the mean of the
// frame pixels whose centres fall in it, and thresholded halfway between `back` and
// `text` (by their green, which the colours used here differ in).
std::vector<bool> Ink(const Picture& frame, std::uint32_t text, std::uint32_t back) {
  std::vector<double> sum(320 * 200, 0.0);
  std::vector<int> count(320 * 200, 0);
  for (int y = 0; y < frame.height; ++y) {
    const int sy = (2 * y + 1) * 200 / (2 * frame.height);
    for (int x = 0; x < frame.width; ++x) {
      const int sx = (2 * x + 1) * 320 / (2 * frame.width);
      const std::uint32_t p = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
      sum[static_cast<std::size_t>(sy * 320 + sx)] += (p >> 8) & 0xFF;
      ++count[static_cast<std::size_t>(sy * 320 + sx)];
    }
  }
  const double half = (((text >> 8) & 0xFF) + ((back >> 8) & 0xFF)) / 2.0;
  const bool light_text = ((text >> 8) & 0xFF) > ((back >> 8) & 0xFF);
  std::vector<bool> ink(320 * 200);
  for (std::size_t i = 0; i < ink.size(); ++i) {
    const double mean = count[i] ? sum[i] / count[i] : 0.0;
    ink[i] = light_text ? mean > half : mean < half;
  }
  return ink;
}

struct Agreement {
  int frames = 0;
  double worst = 1.0;      // the least share of the area's pixels that agree in a frame
  double worst_ink = 1.0;  // the least share of inked pixels (in either) inked in both
  int outside_differs = 0; // frames whose rows outside the area differ between the two
};

// Runs the display with the shipped font and compares the crisp frame with the pixel
// frame at every 15th refresh of a 60 Hz display, from before the go to a reverse.
Agreement Compare(bool mirrored, int text_colour, int back_colour) {
  DisplayRig rig(AdapterKind::Ega);
  std::filesystem::copy_file(ShippedFont(), rig.dir.root() / kFontFileName,
                             std::filesystem::copy_options::overwrite_existing);
  for (int i = 0; i < 60; ++i) {
    rig.session.buffer[kFirstTextLine + i] = i % 3 == 2 ? "Quick brown fox, 1990!" : "Wg @ line " + std::to_string(i) + " \x8E\x99\x9A\x81";
  }
  rig.session.settings.RegularMirror = mirrored ? 0 : 1;
  rig.session.settings.TextColor = static_cast<std::int16_t>(text_colour);
  rig.session.settings.BackColor = static_cast<std::int16_t>(back_colour);
  std::map<std::int64_t, Picture> crisp_frames;
  Agreement agreement;
  std::uint32_t text = 0;
  std::uint32_t back = 0;
  VirtualDisplay crisp(60, {kColumns, kLines, false, TextDrawing::Crisp}, [&](const VirtualDisplay::Frame& f) {
    if (f.index % 15 == 0) crisp_frames[f.index] = f.picture;
  });
  VirtualDisplay pixels(60, {kColumns, kLines, false, TextDrawing::Pixels}, [&](const VirtualDisplay::Frame& f) {
    const auto found = crisp_frames.find(f.index);
    if (found == crisp_frames.end()) return;
    const Picture& c = found->second;
    const Picture& p = f.picture;
    if (c.pixels.size() != p.pixels.size()) {
      ADD_FAILURE() << "the two frames differ in size";
      return;
    }
    // The area is rows 1..197 of the picture.
    bool outside_differs = false;
    for (int y = 0; y < kLines && !outside_differs; ++y) {
      const int source_row = SourceRowOf(y, kLines, 200);
      if (source_row >= 1 && source_row < 198) continue;
      for (int x = 0; x < kColumns; ++x) {
        if (c.pixels[static_cast<std::size_t>(y * kColumns + x)] != p.pixels[static_cast<std::size_t>(y * kColumns + x)]) {
          outside_differs = true;
          break;
        }
      }
    }
    agreement.outside_differs += outside_differs ? 1 : 0;
    const std::vector<bool> a = Ink(c, text, back);
    const std::vector<bool> b = Ink(p, text, back);
    int same = 0;
    int total = 0;
    int both = 0;
    int either = 0;
    for (int sy = 2; sy < 197; ++sy) {
      for (int sx = 0; sx < 320; ++sx) {
        const bool ca = a[static_cast<std::size_t>(sy * 320 + sx)];
        const bool pb = b[static_cast<std::size_t>(sy * 320 + sx)];
        same += ca == pb ? 1 : 0;
        both += ca && pb ? 1 : 0;
        either += ca || pb ? 1 : 0;
        ++total;
      }
    }
    ++agreement.frames;
    agreement.worst = std::min(agreement.worst, static_cast<double>(same) / total);
    if (either > 200) agreement.worst_ink = std::min(agreement.worst_ink, static_cast<double>(both) / either);
    crisp_frames.erase(found);
  });
  rig.host.on_time = [&](Machine& m, Nanos until) {
    text = m.prompter.script_view().look().text;
    back = m.prompter.script_view().look().back;
    crisp.Until(m, until);
    pixels.Until(m, until);
  };
  const Key space{' ', scan::kSpace};
  rig.host.KeyAt(500 * kMillisecond, space);             // the go
  rig.host.KeyAt(3500 * kMillisecond, Key{0, scan::kUp});  // reverse
  rig.host.KeyAt(5 * kSecond, Key{27, scan::kEsc});       // leave
  rig.host.At(6 * kSecond, [](Machine&) { throw OutOfTime(); });
  StartDisplay(rig.machine, rig.session);
  return agreement;
}

TEST(CrispText, ShowsWhatThePixelsShowWhereTheyShowItThroughAScroll) {
  struct Case {
    const char* name;
    bool mirrored;
    int text;
    int back;
  };
  for (const Case& c : {Case{"white on black", false, 15, 0}, Case{"mirrored", true, 15, 0},
                        Case{"dark on yellow", false, 1, 14}}) {
    SCOPED_TRACE(c.name);
    const Agreement a = Compare(c.mirrored, c.text, c.back);
    EXPECT_GT(a.frames, 15);
    EXPECT_GE(a.worst, 0.97);
    EXPECT_GE(a.worst_ink, 0.80);
    EXPECT_EQ(a.outside_differs, 0) << "only the text area is drawn anew";
    std::printf("%s: %d frames, agreement at least %.4f, ink in both at least %.4f\n", c.name, a.frames,
                a.worst, a.worst_ink);
  }
}

}  // namespace
}  // namespace marquee

namespace marquee {
namespace {

using namespace display_test;

// A face that draws the display font's own glyphs, each source pixel a block: with it,
// crisp text at a whole scale is the pixel picture exactly, so any difference is a line
// drawn in the wrong place, or at the wrong moment, or turned the wrong way.
class BlockFace : public CrispFace {
 public:
  explicit BlockFace(FontTables font) : font_(font) {}
  const CrispGlyph& Glyph(std::uint8_t code, double across, double down) override {
    const int a = static_cast<int>(across);
    const int d = static_cast<int>(down);
    glyph_ = CrispGlyph{0, 0, 14 * a, 33 * d, std::vector<std::uint8_t>(static_cast<std::size_t>(14 * a * 33 * d), 0)};
    for (int y = 0; y < glyph_.height; ++y) {
      for (int x = 0; x < glyph_.width; ++x) {
        const bool on = code >= 32 && (font_.Pattern(code - 32, y / d) & 0xFFFC & (0x8000 >> (x / a)));
        glyph_.coverage[static_cast<std::size_t>(y * glyph_.width + x)] = on ? 255 : 0;
      }
    }
    return glyph_;
  }
  std::size_t cache_bytes() const override { return glyph_.coverage.size(); }

 private:
  FontTables font_;
  CrispGlyph glyph_;
};

// Forward for long enough that every line of the first fill has left before the turn,
// then back to the top of the script, where the display stops.
constexpr Nanos kTurn = 9 * kSecond;
constexpr Nanos kPause = 18 * kSecond;
constexpr int kWide = 640;
constexpr int kHigh = 400;

TEST(CrispText, AFaceOfTheFontsOwnGlyphsGivesThePixelPictureAtEveryFrame) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "upright");
    DisplayRig rig(AdapterKind::Ega);
    rig.Script(80);
    rig.session.settings.RegularMirror = mirrored ? 0 : 1;
    FontTables font;
    ASSERT_EQ(LoadFontFile(rig.dir.root() / kFontFileName, font), FontStatus::Loaded);
    // Two frame pixels a source pixel each way.
    const PresentationOptions size{kWide, kHigh, false, TextDrawing::Crisp};
    std::map<std::int64_t, std::vector<std::uint32_t>> crisp_frames;
    int compared = 0;
    int differing = 0;
    VirtualDisplay crisp(60, size, [&](const VirtualDisplay::Frame& f) {
      if (f.index % 4 == 0) crisp_frames[f.index] = f.picture.pixels;
    });
    crisp.output(0).SetFace(std::make_unique<BlockFace>(font));
    PresentationOptions plain = size;
    plain.text = TextDrawing::Pixels;
    VirtualDisplay pixels(60, plain, [&](const VirtualDisplay::Frame& f) {
      const auto found = crisp_frames.find(f.index);
      if (found == crisp_frames.end()) return;
      ++compared;
      if (found->second != f.picture.pixels && differing++ == 0) {
        for (int y = 0; y < kHigh; ++y) {
          const auto first = static_cast<std::ptrdiff_t>(y * kWide);
          if (!std::equal(found->second.begin() + first, found->second.begin() + first + kWide,
                          f.picture.pixels.begin() + first)) {
            ADD_FAILURE() << "the frame at " << f.time / kMillisecond << " ms differs first in row " << y;
            break;
          }
        }
      }
      crisp_frames.erase(found);
    });
    rig.host.on_time = [&](Machine& m, Nanos until) {
      crisp.Until(m, until);
      pixels.Until(m, until);
    };
    rig.host.KeyAt(300 * kMillisecond, Key{' ', scan::kSpace});   // the go
    rig.host.KeyAt(kTurn, Key{0, scan::kUp});                      // reverse
    rig.host.KeyAt(kPause, Key{' ', scan::kSpace});  // pause
    rig.host.KeyAt(kPause + 500 * kMillisecond, Key{27, scan::kEsc});
    rig.host.At(kPause + kSecond, [](Machine&) { throw OutOfTime(); });
    StartDisplay(rig.machine, rig.session);
    EXPECT_GT(compared, 40);
    EXPECT_EQ(differing, 0) << "of " << compared << " frames";
  }
}

}  // namespace
}  // namespace marquee

namespace marquee {
namespace {

using namespace display_test;

// A turn by both mouse buttons flashes the screen in inverse colours; the colours the
// display publishes for drawing its text follow, so crisp text flashes too.
TEST(CrispText, TheColoursPublishedFollowTheTurnsFlash) {
  DisplayRig rig(AdapterKind::Ega);
  rig.Script(40);
  bool inverse_seen = false;
  std::optional<ScriptView::Look> last;
  rig.host.on_time = [&](Machine& m, Nanos) {
    const ScriptView::Look& look = m.prompter.script_view().look();
    if (m.prompter.showing() && look.text == 0x000000 && look.back == 0xFFFFFF) inverse_seen = true;
    last = look;
  };
  rig.host.KeyAt(200 * kMillisecond, Key{' ', scan::kSpace});
  rig.host.ButtonAt(1 * kSecond, MouseButton::Left, true);
  rig.host.ButtonAt(1 * kSecond, MouseButton::Right, true);
  rig.host.ButtonAt(2500 * kMillisecond, MouseButton::Left, false);
  rig.host.ButtonAt(2500 * kMillisecond, MouseButton::Right, false);
  rig.host.KeyAt(3500 * kMillisecond, Key{27, scan::kEsc});
  rig.host.At(4500 * kMillisecond, [](Machine&) { throw OutOfTime(); });
  StartDisplay(rig.machine, rig.session);
  EXPECT_TRUE(inverse_seen);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->text, 0xFFFFFFu);
  EXPECT_EQ(last->back, 0x000000u);
}

}  // namespace
}  // namespace marquee

namespace marquee {
namespace {

using namespace display_test;

// Without the faces the text area shows the font's pixels, and standard error says why,
// once for the output.
TEST(CrispText, WithoutTheFacesTheTextStaysPixelsAndSaysWhy) {
  DisplayRig rig(AdapterKind::Ega);
  std::filesystem::copy_file(ShippedFont(), rig.dir.root() / kFontFileName,
                             std::filesystem::copy_options::overwrite_existing);
  rig.Script(40);
  std::map<std::int64_t, std::vector<std::uint32_t>> crisp_frames;
  int compared = 0;
  int differing = 0;
  VirtualDisplay crisp(60, {640, 480, false, TextDrawing::Crisp}, [&](const VirtualDisplay::Frame& f) {
    if (f.index % 10 == 0) crisp_frames[f.index] = f.picture.pixels;
  });
  crisp.output(0).SetFacePaths({(rig.dir.root() / "no such face.ttf").string(), ""});
  VirtualDisplay pixels(60, {640, 480, false, TextDrawing::Pixels}, [&](const VirtualDisplay::Frame& f) {
    const auto found = crisp_frames.find(f.index);
    if (found == crisp_frames.end()) return;
    ++compared;
    differing += found->second != f.picture.pixels ? 1 : 0;
    crisp_frames.erase(found);
  });
  rig.host.on_time = [&](Machine& m, Nanos until) {
    crisp.Until(m, until);
    pixels.Until(m, until);
  };
  rig.host.KeyAt(300 * kMillisecond, Key{' ', scan::kSpace});
  rig.host.KeyAt(2 * kSecond, Key{27, scan::kEsc});
  rig.host.At(3 * kSecond, [](Machine&) { throw OutOfTime(); });
  ::testing::internal::CaptureStderr();
  StartDisplay(rig.machine, rig.session);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_GT(compared, 5);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("no such face.ttf"), std::string::npos) << said;
  EXPECT_NE(said.find("pixels"), std::string::npos) << said;
}

}  // namespace
}  // namespace marquee
