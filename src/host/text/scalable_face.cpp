#include "host/text/scalable_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/text/cell_layout.h"

namespace marquee {

namespace {

using namespace cell_layout;

// A face file larger than this is refused unread; the faces in use are well under 1 MB.
constexpr std::uintmax_t kMostFileBytes = 64u << 20;
// The measuring size (the 'H' kCapHeight rows at kOversample) is refused beyond this,
// which an 'H' shorter than an eighth of the em would need.
constexpr double kMostMeasuringPpem = kCapHeight * kOversample * 8;
// The canvas the ink is measured on, mkfont's: twice the cell's width, the origin a
// quarter of the way across.
constexpr int kMeasureWidth = 2 * kCellWidth * kOversample;
constexpr int kMeasureHeight = kCellRows * kOversample;
constexpr int kMeasureOriginX = kCellWidth * kOversample / 2;

FT_Fixed ToFixed(double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); }
FT_Pos To26Dot6(double v) { return static_cast<FT_Pos>(std::lround(v * 64.0)); }

// Renders `outline`, already placed, into a zeroed gray canvas of `width` x `height`
// (FreeType's rasteriser clips to it; y runs up from the canvas's bottom edge).
bool RenderInto(FT_Library library, FT_Outline& outline, int width, int height, std::vector<std::uint8_t>& out) {
  out.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (width <= 0 || height <= 0) return true;
  FT_Bitmap bitmap{};
  bitmap.rows = static_cast<unsigned>(height);
  bitmap.width = static_cast<unsigned>(width);
  bitmap.pitch = width;
  bitmap.buffer = out.data();
  bitmap.num_grays = 256;
  bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
  return FT_Outline_Get_Bitmap(library, &outline, &bitmap) == 0;
}

std::string ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return path + ": no such file";
  if (std::filesystem::is_directory(status)) return path + ": a directory, not a face";
  if (!std::filesystem::is_regular_file(status)) return path + ": not a regular file";
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return path + ": cannot be read";
  if (size == 0) return path + ": empty";
  if (size > kMostFileBytes) return path + ": too large for a face";
  std::ifstream in(path, std::ios::binary);
  bytes.resize(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return path + ": cannot be read";
  }
  return {};
}

}  // namespace

std::unique_ptr<ScalableFace> ScalableFace::Open(FT_LibraryRec_* library, const std::string& path,
                                                 std::string* error) {
  std::unique_ptr<ScalableFace> face(new ScalableFace());
  face->library_ = library;
  if (std::string why = ReadFile(path, face->file_); !why.empty()) {
    *error = std::move(why);
    return nullptr;
  }
  const FT_Error opened = FT_New_Memory_Face(library, face->file_.data(), static_cast<FT_Long>(face->file_.size()),
                                             0, &face->face_);
  if (opened != 0) {
    face->face_ = nullptr;
    *error = path + ": not a face FreeType reads (error " + std::to_string(opened) + ")";
    return nullptr;
  }
  FT_Face f = face->face_;
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
    *error = path + ": not a scalable face";
    return nullptr;
  }
  // Sized as mkfont sized it: 'H' exactly kCapHeight rows tall at the measuring size.
  const FT_UInt h = FT_Get_Char_Index(f, 'H');
  if (h == 0 || FT_Load_Glyph(f, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0 ||
      f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    *error = path + ": the face has no 'H'";
    return nullptr;
  }
  FT_BBox box;
  FT_Outline_Get_CBox(&f->glyph->outline, &box);
  const double ppem = (kCapHeight - kBoldY) * kOversample * f->units_per_EM / static_cast<double>(box.yMax);
  if (box.yMax <= box.yMin || box.yMax <= 0 || !(ppem >= 1) || ppem > kMostMeasuringPpem) {
    *error = path + ": the face's 'H' is empty or too short to size it by";
    return nullptr;
  }
  if (FT_Set_Char_Size(f, 0, To26Dot6(ppem), 72, 72) != 0) {
    *error = path + ": the face cannot be sized";
    return nullptr;
  }
  return face;
}

ScalableFace::~ScalableFace() {
  if (face_ != nullptr) FT_Done_Face(face_);
}

bool ScalableFace::Has(char32_t cp) const { return FT_Get_Char_Index(face_, static_cast<FT_ULong>(cp)) != 0; }

FT_GlyphSlotRec_* ScalableFace::LoadOutline(char32_t cp, const Layout& layout) {
  FT_Matrix matrix{ToFixed(layout.across), 0, 0, ToFixed(layout.down)};
  FT_Set_Transform(face_, &matrix, nullptr);
  const FT_UInt index = FT_Get_Char_Index(face_, static_cast<FT_ULong>(cp));
  const FT_Error loaded = index == 0 ? 1 : FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  FT_Set_Transform(face_, nullptr, nullptr);
  if (loaded != 0) return nullptr;
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
  if (FT_Outline_EmboldenXY(&slot->outline, To26Dot6(kBoldX * kOversample), To26Dot6(kBoldY * kOversample)) != 0) {
    return nullptr;
  }
  return slot;
}

std::optional<double> ScalableFace::VerticalFit(char32_t cp) {
  FT_GlyphSlot slot = LoadOutline(cp, Layout{kWidthScale, 1.0});
  if (slot == nullptr) return std::nullopt;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  const double up = static_cast<double>(box.yMax) / 64.0;     // above the baseline's edge
  const double down = -static_cast<double>(box.yMin) / 64.0;  // and below it
  const double room_up = (kBaselineEdge - kFirstRow) * kOversample - kOversample / 2.0;
  const double room_down = (kLastRow + 1 - kBaselineEdge) * kOversample - kOversample / 2.0;
  double fit = 1.0;
  if (up > room_up) fit = std::min(fit, room_up / up);
  if (down > room_down) fit = std::min(fit, room_down / down);
  return fit;
}

std::optional<ScalableFace::Samples> ScalableFace::MeasuringCoverage(char32_t cp, const Layout& layout) {
  FT_GlyphSlot slot = LoadOutline(cp, layout);
  if (slot == nullptr) return std::nullopt;
  // The origin kMeasureOriginX across and on the baseline's edge, in whole sub-pixels,
  // so that the coverage is the one mkfont measured.
  FT_Outline& outline = slot->outline;
  FT_Outline_Translate(&outline, kMeasureOriginX * 64, (kMeasureHeight - kBaselineEdge * kOversample) * 64);
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const auto floor_px = [](FT_Pos v) { return static_cast<int>(std::clamp<FT_Pos>(v >> 6, -1, 1 << 20)); };
  const auto ceil_px = [](FT_Pos v) { return static_cast<int>(std::clamp<FT_Pos>((v + 63) >> 6, -1, 1 << 20)); };
  // Only the part of the canvas the outline's box covers is rendered: the coverage
  // there is the same, at a fraction of the cost.
  const int x0 = std::clamp(floor_px(box.xMin), 0, kMeasureWidth);
  const int x1 = std::clamp(ceil_px(box.xMax), 0, kMeasureWidth);
  const int y0 = std::clamp(floor_px(box.yMin), 0, kMeasureHeight);
  const int y1 = std::clamp(ceil_px(box.yMax), 0, kMeasureHeight);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  FT_Outline_Translate(&outline, -static_cast<FT_Pos>(x0) * 64, -static_cast<FT_Pos>(y0) * 64);
  Samples samples;
  samples.left = x0;
  samples.top = kMeasureHeight - y1;
  samples.width = x1 - x0;
  samples.height = y1 - y0;
  if (!RenderInto(library_, outline, samples.width, samples.height, samples.values)) return std::nullopt;
  return samples;
}

int ScalableFace::CrispestShift(const Samples& c, int left, int right) {
  // Each pixel row's samples summed down its kOversample sample rows, then summed along
  // the canvas, so that a pixel's coverage at any shift is one difference.
  constexpr int kStride = kMeasureWidth + 1;
  std::vector<int> along(static_cast<std::size_t>(kCellRows) * kStride, 0);
  for (int y = 0; y < c.height; ++y) {
    const int row = (c.top + y) / kOversample;
    int* sums = &along[static_cast<std::size_t>(row) * kStride + 1];
    const std::uint8_t* values = &c.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width)];
    for (int x = 0; x < c.width; ++x) sums[c.left + x] += values[x];
  }
  for (int row = 0; row < kCellRows; ++row) {
    int* sums = &along[static_cast<std::size_t>(row) * kStride];
    for (int x = 1; x < kStride; ++x) sums[x] += sums[x - 1];
  }
  // mkfont's choice: the offset within half a pixel of the centre whose pixels are least
  // often half covered, the nearest the centre at a tie; the same sums in the same order.
  const int centred = (left + right + 1) / 2 - kCellWidth * kOversample / 2;
  int best_shift = centred;
  double best_blur = 1e30;
  for (int d = -kOversample / 2; d < kOversample / 2; ++d) {
    const int shift = centred + d;
    if (left - shift < 0 || right - shift >= kCellWidth * kOversample) continue;
    double blur = 0;
    for (int row = 0; row < kCellRows; ++row) {
      const int* sums = &along[static_cast<std::size_t>(row) * kStride];
      for (int col = 0; col < kCellWidth; ++col) {
        const int from = std::clamp(col * kOversample + shift, 0, kMeasureWidth);
        const int to = std::clamp(col * kOversample + kOversample + shift, 0, kMeasureWidth);
        const double v = (sums[to] - sums[from]) / (255.0 * kOversample * kOversample);
        blur += std::min(v, 1.0 - v);
      }
    }
    blur += 0.01 * std::abs(d);
    if (blur < best_blur) best_blur = blur, best_shift = shift;
  }
  return best_shift;
}

std::optional<ScalableFace::Layout> ScalableFace::Measure(char32_t cp, bool fit) {
  Layout layout{kWidthScale, 1.0};
  if (fit) {
    const std::optional<double> down = VerticalFit(cp);
    if (!down) return std::nullopt;
    layout.down = *down;
  }
  // mkfont's narrowing: a glyph wider than kMaxInk is narrowed in steps until it fits.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::optional<Samples> coverage = MeasuringCoverage(cp, layout);
    if (!coverage) return std::nullopt;
    int left = kMeasureWidth;
    int right = -1;
    for (int y = 0; y < coverage->height; ++y) {
      const std::uint8_t* row = &coverage->values[static_cast<std::size_t>(y) * static_cast<std::size_t>(coverage->width)];
      for (int x = 0; x < coverage->width; ++x) {
        if (row[x] == 0) continue;
        left = std::min(left, coverage->left + x);
        right = std::max(right, coverage->left + x);
      }
    }
    if (right < left) return std::nullopt;
    const double width = static_cast<double>(right - left + 1) / kOversample;
    if (width <= kMaxInk + 1e-9 || attempt == 19) {
      layout.shift = CrispestShift(*coverage, left, right);
      return layout;
    }
    layout.across *= std::max(0.5, (kMaxInk - 0.25) / width);
  }
  return layout;
}

CrispGlyph ScalableFace::Render(char32_t cp, const Layout& layout, double across, double down) {
  FT_GlyphSlot slot = LoadOutline(cp, layout);
  if (slot == nullptr) return {};
  FT_Outline& outline = slot->outline;
  // From the measuring size's square sub-pixels to output pixels, across and down apart.
  FT_Matrix to_output{ToFixed(across / kOversample), 0, 0, ToFixed(down / kOversample)};
  FT_Outline_Transform(&outline, &to_output);
  FT_BBox ink;
  if (FT_Outline_Get_BBox(&outline, &ink) != 0 || ink.xMax <= ink.xMin || ink.yMax <= ink.yMin) return {};

  // The cell in output pixels, y up from its bottom edge; the glyph where mkfont put it
  // across, the origin on the baseline's edge.
  const int cell_width = static_cast<int>(std::ceil(kCellWidth * across - 1e-9));
  const int cell_height = static_cast<int>(std::ceil(kCellRows * down - 1e-9));
  const FT_Pos dx = To26Dot6((kMeasureOriginX - layout.shift) * across / kOversample);
  const FT_Pos dy = To26Dot6(cell_height - kBaselineEdge * down);
  // Only the pixels the ink touches, clipped to the cell.
  const auto floor_px = [](FT_Pos v) { return static_cast<int>(std::clamp(std::floor(static_cast<double>(v) / 64.0), -1.0, 1e7)); };
  const auto ceil_px = [](FT_Pos v) { return static_cast<int>(std::clamp(std::ceil(static_cast<double>(v) / 64.0), -1.0, 1e7)); };
  const int x0 = std::clamp(floor_px(ink.xMin + dx), 0, cell_width);
  const int x1 = std::clamp(ceil_px(ink.xMax + dx), 0, cell_width);
  const int y0 = std::clamp(floor_px(ink.yMin + dy), 0, cell_height);
  const int y1 = std::clamp(ceil_px(ink.yMax + dy), 0, cell_height);
  if (x1 <= x0 || y1 <= y0) return {};
  FT_Outline_Translate(&outline, dx - static_cast<FT_Pos>(x0) * 64, dy - static_cast<FT_Pos>(y0) * 64);

  CrispGlyph glyph;
  glyph.left = x0;
  glyph.top = cell_height - y1;
  glyph.width = x1 - x0;
  glyph.height = y1 - y0;
  if (!RenderInto(library_, outline, glyph.width, glyph.height, glyph.coverage)) return {};
  return glyph;
}

}  // namespace marquee
