// mkfont: draws the prompter display's font, 22col.fnt, from a scalable (TrueType) face.
//
//   mkfont --face FACE.ttf [--fallback FACE.ttf] --out 22col.fnt [--preview FILE.pgm] [options]
//
// The file: byte 0xFD, segment and offset words (0, unused), the data length, then the
// standard table, 95 glyphs (codes 32..126) x 33 rows of 16-bit little-endian patterns,
// row-major by glyph row (word r * 95 + g), bit 15 the leftmost of 14 pixels, bits 1 and
// 0 clear; then the extension, 129 glyphs (codes 127..255 of code page 437) x 33 rows
// in the same layout (word r * 129 + code - 127). The length covers both (6270 + 8514);
// a reader that knows only the standard table cuts it to 6270 and has the standard font.
// Characters the face lacks are drawn from the --fallback face, sized alike.
//
// Each glyph is rendered by FreeType without hinting at `kOversample` times the cell size,
// narrowed by --width-scale and, where it is still wider than --max-ink pixels, narrowed
// further on its own; emboldened; centred in the cell at the sub-pixel offset that gives
// the crispest edges; then each cell pixel is set where at least --threshold of it is
// covered. The capitals stand --cap-height rows tall on row --baseline, so that every
// glyph sits between rows 1 and 31: forward scrolling shows rows 1..32 of a line and
// reverse scrolling rows 0..31, and both must show it whole. A glyph that does not fit
// fails the run rather than being cut.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cp437.h"

namespace {

constexpr int kGlyphs = 95;    // codes 32..126
constexpr int kExtendedGlyphs = 129;  // codes 127..255
constexpr int kAllGlyphs = kGlyphs + kExtendedGlyphs;
constexpr int kRows = 33;      // glyph rows 0..32
constexpr int kWidth = 14;     // drawn pixels of a pattern, bits 15..2
constexpr int kFirstRow = 1;   // glyphs are drawn within rows 1..31
constexpr int kLastRow = 31;
constexpr int kOversample = 16;

struct Options {
  std::string face;
  std::string fallback;
  std::string out;
  std::string preview;
  double cap_height = 21;   // rows of a capital letter
  int baseline = 23;        // the row that the capitals stand on (their last row)
  double width_scale = 0.8;
  double max_ink = 12;      // widest glyph, in pixels, so neighbours stay apart
  double bold_x = 0.15;     // emboldening, in pixels, added across
  double bold_y = 0;        // and upward
  double threshold = 0.5;   // covered fraction that sets a pixel
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

void Check(FT_Error error, const std::string& what) {
  if (error != 0) Fail(what + " (FreeType error " + std::to_string(error) + ")");
}

// A glyph's coverage at kOversample times the cell size, 0..255 per sample.
struct Coverage {
  int width = kWidth * kOversample;
  int height = kRows * kOversample;
  std::vector<std::uint8_t> samples = std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0);
};

using Glyph = std::array<std::uint16_t, kRows>;

class Rasteriser {
 public:
  Rasteriser(const Options& options, const std::string& face) : options_(options) {
    Check(FT_Init_FreeType(&library_), "cannot start FreeType");
    Check(FT_New_Face(library_, face.c_str(), 0, &face_), "cannot open " + face);
    if (!FT_IS_SCALABLE(face_)) Fail(face + " is not a scalable face");
    // Size the face so that 'H' is exactly cap_height rows (oversampled) tall.
    Check(FT_Load_Char(face_, 'H', FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), "the face has no 'H'");
    FT_BBox box;
    FT_Outline_Get_CBox(&face_->glyph->outline, &box);
    if (box.yMax <= box.yMin) Fail("the face's 'H' is empty");
    const double cap_units = static_cast<double>(box.yMax);
    const double ppem = (options.cap_height - options.bold_y) * kOversample * face_->units_per_EM / cap_units;
    Check(FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72), "cannot size the face");
  }
  ~Rasteriser() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  Rasteriser(const Rasteriser&) = delete;
  Rasteriser& operator=(const Rasteriser&) = delete;

  bool Has(char32_t cp) const { return FT_Get_Char_Index(face_, static_cast<FT_ULong>(cp)) != 0; }

  // `fit` lets a glyph that would reach above row 1 or below row 31 (the accented
  // capitals) be made shorter about the baseline until it fits; without it such a
  // glyph fails the run.
  Glyph Draw(char32_t cp, const std::string& name, bool fit) {
    Glyph glyph{};
    double scale = options_.width_scale;
    const double scale_y = fit ? VerticalFit(cp, name) : 1.0;
    for (int attempt = 0; attempt < 20; ++attempt) {
      const Coverage coverage = Render(cp, name, scale, scale_y);
      const auto [left, right] = InkColumns(coverage);
      if (right < left) Fail("the face draws nothing for " + name);
      const double ink = static_cast<double>(right - left + 1) / kOversample;
      if (ink <= options_.max_ink + 1e-9) return Sample(coverage, left, right, name);
      scale *= std::max(0.5, (options_.max_ink - 0.25) / ink);
    }
    Fail("cannot narrow " + name + " to the cell");
    return glyph;
  }

 private:
  // Loads the outline of `cp` narrowed by `scale` across and `scale_y` up, emboldened.
  FT_GlyphSlot LoadOutline(char32_t cp, const std::string& name, double scale, double scale_y) {
    FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(scale * 65536.0)), 0, 0,
                     static_cast<FT_Fixed>(std::lround(scale_y * 65536.0))};
    FT_Set_Transform(face_, &matrix, nullptr);
    const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(cp));
    if (index == 0) Fail("the face has no " + name);
    Check(FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), "cannot load " + name);
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) Fail(name + " is not an outline");
    const auto strength = [](double pixels) { return static_cast<FT_Pos>(std::lround(pixels * kOversample * 64)); };
    Check(FT_Outline_EmboldenXY(&slot->outline, strength(options_.bold_x), strength(options_.bold_y)), "cannot embolden");
    return slot;
  }

  // The vertical scale (at most 1) that keeps the outline within rows 1..31, half a
  // pixel inside.
  double VerticalFit(char32_t cp, const std::string& name) {
    FT_GlyphSlot slot = LoadOutline(cp, name, options_.width_scale, 1.0);
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const double up = static_cast<double>(box.yMax) / 64.0;    // samples above the baseline's bottom edge
    const double down = -static_cast<double>(box.yMin) / 64.0;  // and below it
    const double room_up = (options_.baseline + 1 - kFirstRow) * kOversample - kOversample / 2.0;
    const double room_down = (kLastRow - options_.baseline) * kOversample - kOversample / 2.0;
    double fit = 1.0;
    if (up > room_up) fit = std::min(fit, room_up / up);
    if (down > room_down) fit = std::min(fit, room_down / down);
    return fit;
  }

  // Renders `cp` at the oversampled size, narrowed by `scale`, its origin on the baseline
  // and at the left edge of a canvas twice the cell's width (centring comes later).
  Coverage Render(char32_t cp, const std::string& name, double scale, double scale_y) {
    FT_GlyphSlot slot = LoadOutline(cp, name, scale, scale_y);
    // Emboldening grows the outline upward and rightward: the baseline stays, and the ink
    // is centred across afterwards.
    Check(FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL), "cannot render " + name);

    Coverage out;
    out.width = 2 * kWidth * kOversample;
    out.samples.assign(static_cast<std::size_t>(out.width * out.height), 0);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) Fail("unexpected bitmap format");
    const int origin_y = (options_.baseline + 1) * kOversample;
    const int origin_x = kWidth * kOversample / 2;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int y = origin_y - slot->bitmap_top + static_cast<int>(row);
      const std::uint8_t* src = bitmap.pitch >= 0
                                    ? bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch
                                    : bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.rows - 1 - row) * -bitmap.pitch;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int x = origin_x + slot->bitmap_left + static_cast<int>(col);
        if (src[col] == 0) continue;
        if (y < 0 || y >= out.height || x < 0 || x >= out.width) {
          Fail(name + " reaches outside the cell; lower --cap-height or move --baseline");
        }
        out.samples[static_cast<std::size_t>(y * out.width + x)] = src[col];
      }
    }
    return out;
  }

  static std::pair<int, int> InkColumns(const Coverage& c) {
    int left = c.width;
    int right = -1;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        if (c.samples[static_cast<std::size_t>(y * c.width + x)] == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    return {left, right};
  }

  // Coverage of cell pixel (col, row) when the canvas is shifted left by `shift` samples.
  static double PixelCoverage(const Coverage& c, int shift, int col, int row) {
    int sum = 0;
    for (int sy = 0; sy < kOversample; ++sy) {
      const int y = row * kOversample + sy;
      for (int sx = 0; sx < kOversample; ++sx) {
        const int x = col * kOversample + sx + shift;
        if (x >= 0 && x < c.width) sum += c.samples[static_cast<std::size_t>(y * c.width + x)];
      }
    }
    return sum / (255.0 * kOversample * kOversample);
  }

  // Centres the ink in the cell, trying each sub-pixel offset within half a pixel and
  // keeping the one whose pixels are least often half covered.
  Glyph Sample(const Coverage& c, int left, int right, const std::string& name) const {
    const int centred = (left + right + 1) / 2 - kWidth * kOversample / 2;
    Glyph best{};
    double best_blur = 1e30;
    for (int d = -kOversample / 2; d < kOversample / 2; ++d) {
      const int shift = centred + d;
      if (left - shift < 0 || right - shift >= kWidth * kOversample) continue;
      Glyph glyph{};
      double blur = 0;
      for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kWidth; ++col) {
          const double v = PixelCoverage(c, shift, col, row);
          blur += std::min(v, 1.0 - v);
          if (v >= options_.threshold) glyph[static_cast<std::size_t>(row)] |= static_cast<std::uint16_t>(0x8000u >> col);
        }
      }
      blur += 0.01 * std::abs(d);  // at a tie, stay nearest the centre
      if (blur < best_blur) best_blur = blur, best = glyph;
    }
    if (best_blur == 1e30) Fail(name + " does not fit the cell");
    return best;
  }

  const Options& options_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

using Font = std::array<Glyph, kAllGlyphs>;  // glyph g is code g + 32

// The blank characters: the space and code page 437's no-break space.
bool IsBlank(int code) { return code == 32 || code == 255; }

std::string NameOf(int code) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "code %d (U+%04X)", code,
                static_cast<unsigned>(marquee::cp437::ToUnicode(static_cast<std::uint8_t>(code))));
  return buffer;
}

void Validate(const Font& font) {
  for (int g = 0; g < kAllGlyphs; ++g) {
    const int code = g + 32;
    const Glyph& glyph = font[static_cast<std::size_t>(g)];
    bool any = false;
    for (int r = 0; r < kRows; ++r) {
      const std::uint16_t p = glyph[static_cast<std::size_t>(r)];
      if (p & 0x0003) Fail("bits 1..0 set");
      if (p != 0 && (r < kFirstRow || r > kLastRow)) Fail(NameOf(code) + " is drawn outside rows 1..31");
      any = any || p != 0;
    }
    if (any == IsBlank(code)) Fail(NameOf(code) + (any ? " is not blank" : " is blank"));
  }
}

void AppendTable(std::vector<std::uint8_t>& bytes, const Font& font, int first_glyph, int count) {
  for (int r = 0; r < kRows; ++r) {
    for (int g = first_glyph; g < first_glyph + count; ++g) {
      const std::uint16_t p = font[static_cast<std::size_t>(g)][static_cast<std::size_t>(r)];
      bytes.push_back(static_cast<std::uint8_t>(p & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(p >> 8));
    }
  }
}

void WriteFont(const std::string& path, const Font& font) {
  constexpr std::uint16_t kLength = kAllGlyphs * kRows * 2;  // 6270 + 8514
  std::vector<std::uint8_t> bytes = {0xFD, 0, 0, 0, 0, kLength & 0xFF, kLength >> 8};
  AppendTable(bytes, font, 0, kGlyphs);
  AppendTable(bytes, font, kGlyphs, kExtendedGlyphs);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) Fail("cannot write " + temp);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) Fail("cannot rename " + temp + " to " + path);
}

// A picture for checking by eye, white on black: all glyphs in a grid of 19 cells a row
// with row 0 and row 32 marked grey, then sample lines laid out as the display lays them
// (22 characters from x = 5, rows 1..32 of each line, one line every 32 pixel rows).
void WritePreview(const std::string& path, const Font& font) {
  constexpr int kColumns = 19;
  constexpr int kGridRows = (kAllGlyphs + kColumns - 1) / kColumns;
  constexpr int kGap = 2;
  const std::vector<std::string> lines = {
      "GOOD EVENING, AND     ", "WELCOME TO THE 9 O'CLK", "news: \"Quick brown fox", "jumps over lazy dogs.\"",
      "ABCDEFGHIJKLMNOPQRSTUV", "WXYZ abcdefghijklmnopq", "rstuvwxyz 0123456789 !", "#$%&'()*+,-./:;<=>?@[\\",
      "]^_`{|}~ 1Il| 0Oo gjpq", "Mm Ww Hello, Marquee! ",
      marquee::cp437::FromUtf8("Café naïve, perché così"), marquee::cp437::FromUtf8("ÄÖÜ äöü ß Åå Çç Ññ É ¿¡"),
      marquee::cp437::FromUtf8("Größe à la carte: 1½ £")};
  const int grid_w = kGap + kColumns * (kWidth + kGap);
  const int grid_h = kGap + kGridRows * (kRows + kGap);
  const int width = std::max(grid_w, 320);
  const int height = grid_h + kGap + static_cast<int>(lines.size()) * 32 + 8;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height), 0);
  auto put = [&](int x, int y, std::uint8_t v) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<std::size_t>(y * width + x)] = v;
  };
  for (int g = 0; g < kAllGlyphs; ++g) {
    const int x0 = kGap + (g % kColumns) * (kWidth + kGap);
    const int y0 = kGap + (g / kColumns) * (kRows + kGap);
    for (int r = 0; r < kRows; ++r) {
      for (int i = 0; i < kWidth; ++i) {
        const bool on = font[static_cast<std::size_t>(g)][static_cast<std::size_t>(r)] & (0x8000u >> i);
        put(x0 + i, y0 + r, on ? 255 : (r == 0 || r == kRows - 1) ? 70 : 30);
      }
    }
  }
  const int text_top = grid_h + kGap;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    for (int r = 1; r <= 32; ++r) {
      const int y = text_top + static_cast<int>(k) * 32 + (r - 1);
      for (std::size_t j = 0; j < lines[k].size() && j < 22; ++j) {
        const int g = static_cast<unsigned char>(lines[k][j]) - 32;
        if (g < 0 || g >= kAllGlyphs) continue;
        const int x = 5 + 14 * static_cast<int>(j);
        for (int i = 0; i < kWidth; ++i) {
          if (font[static_cast<std::size_t>(g)][static_cast<std::size_t>(r)] & (0x8000u >> i)) put(x + i, y, 255);
        }
      }
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P5\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  if (!out) Fail("cannot write " + path);
}

double ParseNumber(std::string_view option, const std::string& text) {
  double v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    Fail("bad value for " + std::string(option) + ": " + text);
  }
  return v;
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) Fail("missing value after " + std::string(option));
    const std::string value = argv[++i];
    if (option == "--face") o.face = value;
    else if (option == "--fallback") o.fallback = value;
    else if (option == "--out") o.out = value;
    else if (option == "--preview") o.preview = value;
    else if (option == "--cap-height") o.cap_height = ParseNumber(option, value);
    else if (option == "--baseline") o.baseline = static_cast<int>(ParseNumber(option, value));
    else if (option == "--width-scale") o.width_scale = ParseNumber(option, value);
    else if (option == "--max-ink") o.max_ink = ParseNumber(option, value);
    else if (option == "--bold-x") o.bold_x = ParseNumber(option, value);
    else if (option == "--bold-y") o.bold_y = ParseNumber(option, value);
    else if (option == "--threshold") o.threshold = ParseNumber(option, value);
    else Fail("unknown option " + std::string(option));
  }
  if (o.face.empty() || o.out.empty()) Fail("usage: mkfont --face FACE.ttf [--fallback FACE.ttf] --out 22col.fnt [--preview FILE.pgm] [options]");
  if (o.cap_height < 4 || o.cap_height > 30) Fail("--cap-height must be 4..30");
  if (o.baseline < kFirstRow || o.baseline > kLastRow) Fail("--baseline must be 1..31");
  if (o.width_scale < 0.1 || o.width_scale > 2) Fail("--width-scale must be 0.1..2");
  if (o.max_ink < 4 || o.max_ink > kWidth) Fail("--max-ink must be 4..14");
  if (o.bold_x < 0 || o.bold_x > 3 || o.bold_y < 0 || o.bold_y > 3) Fail("--bold-x and --bold-y must be 0..3");
  if (o.threshold <= 0 || o.threshold >= 1) Fail("--threshold must be between 0 and 1");
  return o;
}

int Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  Rasteriser face(options, options.face);
  std::unique_ptr<Rasteriser> fallback;
  if (!options.fallback.empty()) fallback = std::make_unique<Rasteriser>(options, options.fallback);
  Font font{};
  std::string from_fallback;
  for (int g = 0; g < kAllGlyphs; ++g) {
    const int code = g + 32;
    if (IsBlank(code)) continue;
    const char32_t cp = code < 127 ? static_cast<char32_t>(code) : marquee::cp437::ToUnicode(static_cast<std::uint8_t>(code));
    Rasteriser& from = face.Has(cp) || !fallback ? face : *fallback;
    if (&from != &face) {
      from_fallback += ' ';
      from_fallback += std::to_string(code);
    }
    // The standard glyphs are drawn as they always were; the extension's accented
    // capitals are made shorter where their accents would leave the rows shown.
    font[static_cast<std::size_t>(g)] = from.Draw(cp, NameOf(code), code >= 127);
  }
  Validate(font);
  if (!from_fallback.empty()) std::cout << "drawn from the fallback face: codes" << from_fallback << "\n";
  WriteFont(options.out, font);
  if (!options.preview.empty()) WritePreview(options.preview, font);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "mkfont: " << e.what() << "\n";
    return 1;
  }
}
