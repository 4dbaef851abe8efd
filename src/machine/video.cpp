#include "machine/video.h"

#include <algorithm>
#include <cstring>

#include "machine/glyphs.h"

namespace marquee {

namespace {

constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

bool IsPlanar(std::uint8_t m) { return m == mode::kEga16Color || m == mode::kEgaHigh; }
bool IsInterleaved(std::uint8_t m) { return m == mode::kCga4Color || m == mode::kCga2Color; }

}  // namespace

std::uint32_t StandardColourRgb(int colour) {
  return kStandardColours[static_cast<std::size_t>(colour & 15)];
}

Video::Video(AdapterKind adapter, Memory& memory, BiosData& bios, Clock& clock)
    : adapter_(adapter), memory_(memory), bios_(bios), clock_(clock) {
  SetMode(IsMonochrome(adapter) ? mode::kMonoText : mode::kColorText);
}

std::uint8_t Video::ReadDisplayCombination() const {
  return adapter_ == AdapterKind::Vga ? 0x1A : 0x00;
}

EgaInformation Video::ReadEgaInformation() const {
  switch (adapter_) {
    case AdapterKind::Vga:
    case AdapterKind::Ega: return {0x03, 0};  // 256 KB, colour display
    case AdapterKind::EgaMono: return {0x03, 1};
    case AdapterKind::Cga:
    case AdapterKind::Mda: return {};
  }
  return {};
}

bool Video::HasMode(std::uint8_t m) const {
  switch (adapter_) {
    case AdapterKind::Vga:
    case AdapterKind::Ega:
      return m == mode::kColorText || m == mode::kCga4Color || m == mode::kCga2Color ||
             m == mode::kEga16Color || m == mode::kEgaHigh;
    case AdapterKind::Cga:
      return m == mode::kColorText || m == mode::kCga4Color || m == mode::kCga2Color;
    case AdapterKind::EgaMono:
    case AdapterKind::Mda: return m == mode::kMonoText || m == mode::kColorText;
  }
  return false;
}

bool Video::SetMode(std::uint8_t m) {
  if (!HasMode(m)) return false;
  if (IsMonochrome(adapter_) && m == mode::kColorText) m = mode::kMonoText;
  mode_ = m;
  panning_.Clear();
  bios_.crt_base_port = IsMonochrome(adapter_) ? 0x3B4 : 0x3D4;
  switch (m) {
    case mode::kColorText:
    case mode::kMonoText:
      bios_.columns = 80;
      bios_.page_length = 4096;
      break;
    case mode::kCga4Color:
      bios_.columns = 40;
      bios_.page_length = 16384;
      break;
    case mode::kCga2Color:
      bios_.columns = 80;
      bios_.page_length = 16384;
      break;
    case mode::kEga16Color:
      bios_.columns = 40;
      bios_.page_length = 8192;
      break;
    case mode::kEgaHigh:
      bios_.columns = 80;
      bios_.page_length = 32768;
      break;
    default: break;
  }
  for (int i = 0; i < 16; ++i) palette_[static_cast<std::size_t>(i)] = i;
  if (m == mode::kCga4Color) palette_ = {0, 11, 13, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (m == mode::kCga2Color) palette_ = {0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  cursor_ = CursorState{};
  if (IsMonochrome(adapter_)) cursor_ = CursorState{0, 0, 11, 12};
  clock_.SetLineRate(ScanLineRate(adapter_, m));
  ClearModeMemory();
  return true;
}

void Video::ClearModeMemory() {
  if (IsText()) {
    auto region = memory_.Region(TextSegment());
    for (std::size_t i = 0; i + 1 < region.size(); i += 2) {
      region[i] = ' ';
      region[i + 1] = 7;
    }
    memory_.NoteVideoStore();
  } else if (IsPlanar(mode_)) {
    memory_.ClearGraphicsPlanes();
  } else {
    memory_.ClearRegion(Memory::kColorSegment);
  }
}

int Video::CellScanLines() const {
  switch (adapter_) {
    case AdapterKind::Vga: return 16;
    case AdapterKind::Cga: return 8;
    default: return 14;
  }
}

int Video::Width() const {
  switch (mode_) {
    case mode::kCga4Color:
    case mode::kEga16Color: return 320;
    default: return 640;
  }
}

int Video::Height() const {
  switch (mode_) {
    case mode::kCga4Color:
    case mode::kCga2Color:
    case mode::kEga16Color: return 200;
    case mode::kEgaHigh: return 350;
    default: return 400;
  }
}

int Video::ColourCount() const {
  if (mode_ == mode::kCga4Color) return 4;
  if (mode_ == mode::kCga2Color) return 2;
  return 16;
}

void Video::SetPaletteEntry(int attribute, int colour) {
  if (attribute < 0 || attribute > 15 || colour < 0 || colour > 15) return;
  palette_[static_cast<std::size_t>(attribute)] = colour;
}

int Video::PaletteEntry(int attribute) const {
  return palette_[static_cast<std::size_t>(attribute & 15)];
}

std::uint16_t Video::TextSegment() const {
  return bios_.Monochrome() ? Memory::kMonoTextSegment : Memory::kColorSegment;
}

void Video::CopyTextPage(int from, int to) {
  if (!IsText() || bios_.Monochrome() || from == to) return;
  auto region = memory_.Region(Memory::kColorSegment);
  const std::size_t page = bios_.page_length;
  const auto f = static_cast<std::size_t>(from) * page;
  const auto t = static_cast<std::size_t>(to) * page;
  if (from < 0 || to < 0 || f + page > region.size() || t + page > region.size()) return;
  std::memmove(region.data() + t, region.data() + f, page);
  memory_.NoteVideoStore();
}

void Video::ClearScreen() {
  if (IsText()) {
    const std::uint16_t seg = TextSegment();
    for (std::uint16_t i = 0; i < 80 * 25; ++i) {
      memory_.StoreWord(seg, static_cast<std::uint16_t>(2 * i), 0x0720);
    }
  } else {
    ClearModeMemory();
  }
  cursor_.row = cursor_.col = 0;
}

void Video::SetCursorPosition(int row, int col) {
  cursor_.row = std::clamp(row, 0, 24);
  cursor_.col = std::clamp(col, 0, 79);
}

void Video::SetCursorShape(std::uint8_t start, std::uint8_t end) {
  cursor_.start = start;
  cursor_.end = end;
}

int Video::RowBytes() const {
  if (IsPlanar(mode_)) {
    return mode_ == mode::kEgaHigh ? video_layout::kPlanarRowBytes640
                                   : video_layout::kPlanarRowBytes320;
  }
  return IsInterleaved(mode_) ? video_layout::kInterleavedRowBytes : 0;
}

std::size_t Video::RowOffset(int y) const {
  if (IsInterleaved(mode_)) return video_layout::InterleavedRowOffset(y);
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(RowBytes());
}

VisibleMemory Video::Visible() const {
  VisibleMemory visible;
  auto add = [&visible](std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
    visible.parts[static_cast<std::size_t>(visible.count++)] = bytes.subspan(offset, count);
  };
  if (IsText()) {
    add(memory_.Region(TextSegment()), 0, video_layout::kTextShownBytes);  // page 0
  } else if (IsPlanar(mode_)) {
    const auto bytes = static_cast<std::size_t>(RowBytes() * Height());
    for (int p = 0; p < Memory::kPlanes; ++p) add(memory_.Plane(p), 0, bytes);
  } else {
    const auto region = memory_.Region(Memory::kColorSegment);
    add(region, 0, video_layout::kBankShownBytes);
    add(region, video_layout::kOddBank, video_layout::kBankShownBytes);
  }
  return visible;
}

void Video::SetPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height() || IsText()) return;
  if (IsPlanar(mode_)) {
    const std::size_t offset = RowOffset(y) + static_cast<std::size_t>(x / 8);
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < Memory::kPlanes; ++p) {
      auto plane = memory_.Plane(p);
      if (colour & (1 << p)) {
        plane[offset] = static_cast<std::uint8_t>(plane[offset] | bit);
      } else {
        plane[offset] = static_cast<std::uint8_t>(plane[offset] & ~bit);
      }
    }
    memory_.NoteVideoStore();
    return;
  }
  if (IsInterleaved(mode_)) {
    auto region = memory_.Region(Memory::kColorSegment);
    if (mode_ == mode::kCga4Color) {
      const std::size_t offset = RowOffset(y) + static_cast<std::size_t>(x / 4);
      const int shift = 6 - 2 * (x % 4);
      region[offset] = static_cast<std::uint8_t>((region[offset] & ~(3 << shift)) |
                                                 ((colour & 3) << shift));
    } else {
      const std::size_t offset = RowOffset(y) + static_cast<std::size_t>(x / 8);
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      region[offset] = static_cast<std::uint8_t>((colour & 1) ? (region[offset] | bit)
                                                              : (region[offset] & ~bit));
    }
    memory_.NoteVideoStore();
  }
}

int Video::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height() || IsText()) return 0;
  if (IsPlanar(mode_)) {
    const std::size_t offset = RowOffset(y) + static_cast<std::size_t>(x / 8);
    const int bit = 7 - x % 8;
    int colour = 0;
    for (int p = 0; p < Memory::kPlanes; ++p) {
      colour |= ((memory_.Plane(p)[offset] >> bit) & 1) << p;
    }
    return colour;
  }
  auto region = memory_.Region(Memory::kColorSegment);
  if (mode_ == mode::kCga4Color) {
    const std::size_t offset = RowOffset(y) + static_cast<std::size_t>(x / 4);
    return (region[offset] >> (6 - 2 * (x % 4))) & 3;
  }
  const std::size_t offset = RowOffset(y) + static_cast<std::size_t>(x / 8);
  return (region[offset] >> (7 - x % 8)) & 1;
}

void Video::WriteTeletype(std::string_view text, std::uint8_t colour) {
  for (char c : text) TeletypeChar(static_cast<std::uint8_t>(c), colour);
}

void Video::TeletypeChar(std::uint8_t ch, std::uint8_t colour) {
  switch (ch) {
    case '\r': cursor_.col = 0; return;
    case '\n':
      if (++cursor_.row >= TextRows()) {
        cursor_.row = TextRows() - 1;
        ScrollUp();
      }
      return;
    case 7: return;  // the bell is the speaker's business
    case 8:
      if (cursor_.col > 0) --cursor_.col;
      return;
    default: break;
  }
  DrawCell(cursor_.row, cursor_.col, ch, colour);
  if (++cursor_.col >= TextColumns()) {
    cursor_.col = 0;
    TeletypeChar('\n', colour);
  }
}

void Video::DrawCell(int row, int col, std::uint8_t ch, std::uint8_t colour) {
  if (IsText()) {
    const auto offset = video_layout::TextCellOffset(row, col);
    memory_.Store(TextSegment(), offset, ch);
    return;
  }
  const bool tall = mode_ == mode::kEgaHigh;
  const int height = tall ? 14 : 8;
  const int fg = colour & (ColourCount() - 1);
  for (int r = 0; r < height; ++r) {
    const std::uint8_t bits = tall ? glyphs::Cell8x14(ch)[static_cast<std::size_t>(r)]
                                   : glyphs::Cell8x8(ch)[static_cast<std::size_t>(r)];
    for (int i = 0; i < 8; ++i) {
      SetPixel(col * 8 + i, row * height + r, (bits & (0x80 >> i)) ? fg : 0);
    }
  }
}

void Video::ScrollUp() {
  if (IsText()) {
    const std::uint16_t seg = TextSegment();
    memory_.Move(seg, 160, seg, 0, 160 * 24, false);
    for (std::uint16_t c = 0; c < 80; ++c) {
      memory_.StoreWord(seg, static_cast<std::uint16_t>(160 * 24 + 2 * c), 0x0720);
    }
    return;
  }
  const int height = mode_ == mode::kEgaHigh ? 14 : 8;
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < Width(); ++x) {
      SetPixel(x, y, y + height < Height() ? Pixel(x, y + height) : 0);
    }
  }
}

}  // namespace marquee
