#include "host/text/glyph_cache.h"

#include <utility>

namespace marquee {

std::size_t GlyphCache::Cost(const CrispGlyph& glyph) {
  // The coverage, the list node (two links and the entry), the index's node (a link,
  // the key and the iterator, the cached hash).
  return glyph.coverage.capacity() + sizeof(Entry) + 2 * sizeof(void*) +
         sizeof(std::pair<const std::uint64_t, Entries::iterator>) + 2 * sizeof(void*);
}

std::size_t GlyphCache::bytes() const { return held_bytes_ + index_.bucket_count() * sizeof(void*); }

void GlyphCache::DropLeastRecent() {
  const Entry& last = entries_.back();
  held_bytes_ -= Cost(last.glyph);
  index_.erase(last.key);
  entries_.pop_back();
}

const CrispGlyph& GlyphCache::Find(std::uint8_t code, std::int64_t across, std::int64_t down,
                                   const std::function<CrispGlyph()>& render) {
  const std::uint64_t key = static_cast<std::uint64_t>(code) << 56 |
                            (static_cast<std::uint64_t>(across) & 0xFFFFFFu) << 28 |
                            (static_cast<std::uint64_t>(down) & 0xFFFFFFu);
  if (const auto found = index_.find(key); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->glyph;
  }
  CrispGlyph glyph = render();
  ++renders_;
  glyph.coverage.shrink_to_fit();
  const std::size_t cost = Cost(glyph);
  while (!entries_.empty() && bytes() + cost > most_bytes_) DropLeastRecent();
  if (bytes() + cost > most_bytes_) {
    outsized_ = std::move(glyph);
    return outsized_;
  }
  entries_.push_front(Entry{key, std::move(glyph)});
  index_.emplace(key, entries_.begin());
  held_bytes_ += cost;
  // The index may have grown its table; make room again, never dropping the new glyph.
  while (bytes() > most_bytes_ && entries_.size() > 1) DropLeastRecent();
  return entries_.front().glyph;
}

}  // namespace marquee
