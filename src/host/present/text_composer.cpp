#include "host/present/text_composer.h"

#include <algorithm>
#include <cmath>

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
  for (const CrispGlyph& glyph : glyphs_) bytes += glyph.coverage.capacity() + sizeof glyph;
  return bytes;
}

void TextComposer::Fit(double across, double down) {
  if (across == across_ && down == down_) return;
  across_ = across;
  down_ = down;
  have_.fill(false);
  for (CrispGlyph& glyph : glyphs_) glyph = CrispGlyph{};
}

const CrispGlyph& TextComposer::GlyphFor(std::uint8_t code) {
  if (!have_[code]) {
    glyphs_[code] = face_ ? face_->Glyph(code, across_, down_) : CrispGlyph{};
    have_[code] = true;
  }
  return glyphs_[code];
}

void TextComposer::Colours(std::uint32_t text, std::uint32_t back) {
  if (colours_set_ && text == text_ && back == back_) return;
  text_ = text;
  back_ = back;
  colours_set_ = true;
  for (int c = 0; c < 256; ++c) blend_[static_cast<std::size_t>(c)] = Mix(back, text, c);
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

void TextComposer::Draw(const ScreenSnapshot& snapshot, const ScreenSnapshot& before,
                        const FrameComposer& composer, Picture& frame) {
  const Picture& picture = snapshot.on;
  const std::vector<std::int64_t>& content_rows = composer.content_rows();
  if (picture.width <= 0 || picture.height <= 0 || frame.width <= 0 ||
      static_cast<int>(content_rows.size()) != frame.height) {
    return;
  }
  const PanningState& p = snapshot.panning;
  const ScriptView& view = snapshot.prompter.script_view();
  shown_count_ = 0;
  Gather(view, p.position, 0, 0);
  // The rows the last step pushed out of the area, which the frame may still show.
  const PanningState& b = before.panning;
  if (p.Scrolls() && b.Scrolls() && b.run == p.run && b.steps < p.steps) {
    Gather(before.prompter.script_view(), b.position, p.first_row + p.position, p.end_row + p.position);
  }
  if (shown_count_ == 0) return;
  Settle();

  const double across = static_cast<double>(frame.width) / picture.width;
  const double down = static_cast<double>(frame.height) / picture.height;
  Fit(across, down);
  Colours(view.look().text, view.look().back);
  // Each cell starts at the first frame column whose middle falls in its first source
  // column, as the scaled picture shows it; turned, the cell takes the source columns
  // the turned row gives it, and its glyph is drawn turned within it.
  const bool mirrored = snapshot.prompter.mirrored();
  const int width = frame.width;
  const int cell_width = static_cast<int>(std::ceil(kCellWidth * across - 1e-9));
  const int source_width = picture.width;
  cell_left_.resize(ScriptView::kLineLength);
  for (int j = 0; j < ScriptView::kLineLength; ++j) {
    const int first = kLineLeft + kCellWidth * j;
    const int shown_first = mirrored ? source_width - first - kCellWidth : first;
    cell_left_[static_cast<std::size_t>(j)] = static_cast<int>(std::ceil(shown_first * across - 0.5));
  }
  const double top_of_content = composer.content_top();

  for (int y = 0; y < frame.height; ++y) {
    const std::int64_t content = content_rows[static_cast<std::size_t>(y)];
    if (content == FrameComposer::kNoContent) continue;
    const Shown* shown = ShownAt(content);
    if (shown == nullptr) continue;
    std::uint32_t* out = &frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    std::fill(out, out + width, back_);
    // The line's top, like a cell's left, at the first frame row whose middle is in it.
    const auto top = static_cast<int>(std::ceil(static_cast<double>(shown->origin) * down + top_of_content - 0.5));
    const int glyph_y = y - top;
    for (int j = 0; j < ScriptView::kLineLength; ++j) {
      const CrispGlyph& glyph = GlyphFor(shown->text[static_cast<std::size_t>(j)]);
      const int row = glyph_y - glyph.top;
      if (row < 0 || row >= glyph.height) continue;
      const std::uint8_t* coverage = &glyph.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width)];
      const int left = cell_left_[static_cast<std::size_t>(j)];
      for (int i = 0; i < glyph.width; ++i) {
        const std::uint8_t c = coverage[i];
        if (c == 0) continue;
        const int x = mirrored ? left + cell_width - 1 - (glyph.left + i) : left + glyph.left + i;
        if (x >= 0 && x < width) out[x] = blend_[c];
      }
    }
  }
}

}  // namespace marquee
