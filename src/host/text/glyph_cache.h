// Rendered glyphs kept for reuse, bounded: a glyph is rendered once for each size it is
// asked for, and the cache never holds more than its bound. When a new glyph would pass
// it, the glyphs used least recently go first (those of a size no longer in use, as a
// rule, since a size in use has its glyphs asked for again and again).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>

#include "host/text/crisp_face.h"

namespace marquee {

class GlyphCache {
 public:
  // A size as the cache tells sizes apart: output pixels a source pixel across and
  // down, in steps of 1/kSizeSteps.
  static constexpr int kSizeSteps = 1024;

  explicit GlyphCache(std::size_t most_bytes) : most_bytes_(most_bytes) {}

  // The glyph of `code` at the size (`across`, `down`, in 1/kSizeSteps, each below
  // 2^24), rendered by `render` unless it is held. Valid until the next call.
  const CrispGlyph& Find(std::uint8_t code, std::int64_t across, std::int64_t down,
                         const std::function<CrispGlyph()>& render);

  // What the cache holds: the glyphs' coverage and a fair count of the bookkeeping.
  std::size_t bytes() const;
  std::size_t glyphs() const { return entries_.size(); }
  // How many glyphs were rendered since the cache was made.
  std::size_t renders() const { return renders_; }

 private:
  struct Entry {
    std::uint64_t key = 0;
    CrispGlyph glyph;
  };
  using Entries = std::list<Entry>;  // the most recently used first

  static std::size_t Cost(const CrispGlyph& glyph);
  void DropLeastRecent();

  std::size_t most_bytes_;
  Entries entries_;
  std::unordered_map<std::uint64_t, Entries::iterator> index_;
  std::size_t held_bytes_ = 0;  // the entries' costs
  std::size_t renders_ = 0;
  CrispGlyph outsized_;  // a glyph too large to hold, kept only until the next call
};

}  // namespace marquee
