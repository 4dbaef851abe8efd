#include "host/present/text_composer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace marquee {

namespace {

// The display's layout of a line, in source pixels: 22 cells of 14 from x = 5.
constexpr int kLineLeft = 5;
constexpr int kCellWidth = 14;

std::uint32_t Mix(std::uint32_t back, std::uint32_t text, int coverage) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int b = static_cast<int>((back >> shift) & 0xFF);
    const int f = static_cast<int>((text >> shift) & 0xFF);
    const int v = b + ((f - b) * coverage + (f >= b ? 127 : -127)) / 255;
    out |= static_cast<std::uint32_t>(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

}  // namespace

TextComposer::TextComposer(std::unique_ptr<CrispFace> face) : face_(std::move(face)) {}

std::size_t TextComposer::glyph_bytes() const {
  std::size_t bytes = face_ ? face_->cache_bytes() : 0;
  for (const Coloured& glyph : glyphs_) {
    bytes += sizeof glyph + glyph.pixels.capacity() * sizeof(std::uint32_t) +
             glyph.spans.capacity() * sizeof(glyph.spans[0]);
  }
  return bytes + back_row_.capacity() * sizeof(std::uint32_t);
}

void TextComposer::Fit(double across, double down, std::uint32_t text, std::uint32_t back,
                       bool mirrored, int width) {
  if (fitted_ && across == across_ && down == down_ && text == text_ && back == back_ &&
      mirrored == mirrored_ && static_cast<int>(back_row_.size()) == width) {
    return;
  }
  fitted_ = true;
  across_ = across;
  down_ = down;
  text_ = text;
  back_ = back;
  mirrored_ = mirrored;
  cell_width_ = static_cast<int>(std::ceil(kCellWidth * across - 1e-9));
  for (int c = 0; c < 256; ++c) blend_[static_cast<std::size_t>(c)] = Mix(back, text, c);
  back_row_.assign(static_cast<std::size_t>(width), back);
  have_.fill(false);
  for (Coloured& glyph : glyphs_) glyph = Coloured{};
}

const TextComposer::Coloured& TextComposer::GlyphFor(std::uint8_t code) {
  Coloured& out = glyphs_[code];
  if (have_[code]) return out;
  have_[code] = true;
  out = Coloured{};
  if (!face_) return out;
  const CrispGlyph& glyph = face_->Glyph(code, across_, down_);
  if (glyph.width <= 0 || glyph.height <= 0 ||
      glyph.coverage.size() < static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height)) {
    return out;
  }
  out.width = glyph.width;
  out.height = glyph.height;
  out.top = glyph.top;
  // Turned, the glyph is drawn from the other side of its cell.
  out.left = mirrored_ ? cell_width_ - glyph.left - glyph.width : glyph.left;
  out.pixels.resize(glyph.coverage.size());
  out.spans.resize(static_cast<std::size_t>(glyph.height));
  for (int y = 0; y < glyph.height; ++y) {
    int first = glyph.width;
    int end = 0;
    for (int x = 0; x < glyph.width; ++x) {
      const std::uint8_t c = glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)];
      const int at = mirrored_ ? glyph.width - 1 - x : x;
      out.pixels[static_cast<std::size_t>(y * glyph.width + at)] = blend_[c];
      if (c != 0) {
        first = std::min(first, at);
        end = std::max(end, at + 1);
      }
    }
    if (end <= first) first = end = 0;
    out.spans[static_cast<std::size_t>(y)] = {static_cast<std::int16_t>(first), static_cast<std::int16_t>(end)};
  }
  return out;
}

void TextComposer::Gather(const ScriptView& view, std::int64_t position, std::int64_t skip_first,
                          std::int64_t skip_end) {
  for (int row = view.area_first(); row < view.area_end(); ++row) {
    const std::int64_t content = row + position;
    if (content >= skip_first && content < skip_end) continue;
    const std::optional<ScriptView::LineAt> line = view.LineAtRow(row);
    if (!line) continue;
    // The rows of one line drawn in one go stand together: next to one another (a fill
    // that paints every other row leaves a row between), their glyph row 0 at one
    // origin, or most of them: a two-row step paints one glyph row twice, and at a turn
    // the display goes on from the glyph row it had reached, so some rows put it a row
    // off. The origin most rows give wins (at a tie the higher, which keeps the rows
    // inside the glyphs). The same line drawn again elsewhere is another showing of it.
    const std::int64_t origin = content - line->glyph_row;
    Shown* shown = nullptr;
    for (int i = 0; i < shown_count_ && shown == nullptr; ++i) {
      Shown& s = shown_[static_cast<std::size_t>(i)];
      if (s.number == line->number && s.text == line->text && origin >= s.origin - 1 &&
          origin <= s.origin + 1 && content >= s.first - 2 && content <= s.last + 2) {
        shown = &s;
      }
    }
    if (shown == nullptr) {
      if (shown_count_ == kMostShown) continue;
      shown = &shown_[static_cast<std::size_t>(shown_count_++)];
      *shown = Shown{line->number, content, content, origin, line->text, {0, 1, 0}};
      continue;
    }
    shown->first = std::min(shown->first, content);
    shown->last = std::max(shown->last, content);
    ++shown->votes[static_cast<std::size_t>(origin - shown->origin + 1)];
  }
}

void TextComposer::Settle() {
  for (int i = 0; i < shown_count_; ++i) {
    Shown& s = shown_[static_cast<std::size_t>(i)];
    int best = 0;
    for (int k = 1; k < 3; ++k) {
      if (s.votes[static_cast<std::size_t>(k)] > s.votes[static_cast<std::size_t>(best)]) best = k;
    }
    s.origin += best - 1;
    s.votes = {0, 0, 0};
  }
}

const TextComposer::Shown* TextComposer::ShownAt(std::int64_t content) const {
  for (int i = 0; i < shown_count_; ++i) {
    const Shown& shown = shown_[static_cast<std::size_t>(i)];
    if (content >= shown.first && content <= shown.last) return &shown;
  }
  return nullptr;
}

void TextComposer::Prepare(const ScreenSnapshot& snapshot, const ScreenSnapshot& before) {
  shown_count_ = 0;
  const PanningState& p = snapshot.panning;
  Gather(snapshot.prompter.script_view(), p.position, 0, 0);
  // The rows the last step pushed out of the area, which the frame may still show.
  const PanningState& b = before.panning;
  if (p.Scrolls() && b.Scrolls() && b.run == p.run && b.steps < p.steps) {
    Gather(before.prompter.script_view(), b.position, p.first_row + p.position, p.end_row + p.position);
  }
  Settle();
}

void TextComposer::Draw(const ScreenSnapshot& snapshot, const FrameComposer& composer,
                        Picture& frame) {
  const Picture& picture = snapshot.on;
  const std::vector<std::int64_t>& content_rows = composer.content_rows();
  if (shown_count_ == 0 || picture.width <= 0 || picture.height <= 0 || frame.width <= 0 ||
      static_cast<int>(content_rows.size()) != frame.height) {
    return;
  }
  const ScriptView& view = snapshot.prompter.script_view();
  const double across = static_cast<double>(frame.width) / picture.width;
  const double down = static_cast<double>(frame.height) / picture.height;
  const bool mirrored = snapshot.prompter.mirrored();
  const int width = frame.width;
  Fit(across, down, view.look().text, view.look().back, mirrored, width);
  // Each cell starts at the first frame column whose middle falls in its first source
  // column, as the scaled picture shows it; turned, the cell takes the source columns
  // the turned row gives it (and its glyph is turned within it).
  cell_left_.resize(ScriptView::kLineLength);
  for (int j = 0; j < ScriptView::kLineLength; ++j) {
    const int first = kLineLeft + kCellWidth * j;
    const int shown_first = mirrored ? picture.width - first - kCellWidth : first;
    cell_left_[static_cast<std::size_t>(j)] = static_cast<int>(std::ceil(shown_first * across - 0.5));
  }
  // The glyphs of each line shown, looked up once a frame.
  std::array<std::array<const Coloured*, ScriptView::kLineLength>, kMostShown> glyphs{};
  for (int i = 0; i < shown_count_; ++i) {
    for (int j = 0; j < ScriptView::kLineLength; ++j) {
      glyphs[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          &GlyphFor(shown_[static_cast<std::size_t>(i)].text[static_cast<std::size_t>(j)]);
    }
  }
  const double top_of_content = composer.content_top();

  for (int y = 0; y < frame.height; ++y) {
    const std::int64_t content = content_rows[static_cast<std::size_t>(y)];
    if (content == FrameComposer::kNoContent) continue;
    const Shown* shown = ShownAt(content);
    if (shown == nullptr) continue;
    std::uint32_t* out = &frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    // The line's top, like a cell's left, at the first frame row whose middle is in it.
    const auto top = static_cast<int>(std::ceil(static_cast<double>(shown->origin) * down + top_of_content - 0.5));
    const int glyph_y = y - top;
    const auto& line = glyphs[static_cast<std::size_t>(shown - shown_.data())];
    // Left to right (turned, the last cell is the leftmost): the background up to each
    // glyph's inked span, then the span, so that every pixel is written once.
    int done = 0;
    for (int k = 0; k < ScriptView::kLineLength; ++k) {
      const int j = mirrored ? ScriptView::kLineLength - 1 - k : k;
      const Coloured& glyph = *line[static_cast<std::size_t>(j)];
      const int row = glyph_y - glyph.top;
      if (row < 0 || row >= glyph.height) continue;
      const auto [first, end] = glyph.spans[static_cast<std::size_t>(row)];
      const int left = cell_left_[static_cast<std::size_t>(j)] + glyph.left;
      const int from = std::max({static_cast<int>(first), -left, done - left});
      const int to = std::min<int>(end, width - left);
      if (to <= from) continue;
      std::memcpy(out + done, back_row_.data() + done,
                  static_cast<std::size_t>(left + from - done) * sizeof(std::uint32_t));
      std::memcpy(out + left + from, &glyph.pixels[static_cast<std::size_t>(row * glyph.width + from)],
                  static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
      done = left + to;
    }
    std::memcpy(out + done, back_row_.data() + done, static_cast<std::size_t>(width - done) * sizeof(std::uint32_t));
  }
}

}  // namespace marquee
