#include "machine/memory.h"

#include <algorithm>
#include <cstring>

namespace marquee {

Memory::Memory(Activity& activity)
    : activity_(activity), mono_text_(kTextRegionSize), color_(kTextRegionSize) {
  for (auto& plane : planes_) plane.assign(kPlaneSize, 0);
}

bool Memory::IsVideo(std::uint16_t segment) {
  return segment == kGraphicsSegment || segment == kMonoTextSegment || segment == kColorSegment;
}

std::span<std::uint8_t> Memory::Flat(std::uint16_t segment) {
  if (segment == kGraphicsSegment) return planes_[0];
  if (segment == kMonoTextSegment) return mono_text_;
  if (segment == kColorSegment) return color_;
  for (auto& block : program_) {
    if (block.segment == segment) return block.bytes;
  }
  return {};
}

std::span<const std::uint8_t> Memory::Flat(std::uint16_t segment) const {
  return const_cast<Memory*>(this)->Flat(segment);
}

std::span<std::uint8_t> Memory::Region(std::uint16_t segment) { return Flat(segment); }
std::span<const std::uint8_t> Memory::Region(std::uint16_t segment) const { return Flat(segment); }

std::uint8_t Memory::Load(std::uint16_t segment, std::uint16_t offset) const {
  auto bytes = Flat(segment);
  return offset < bytes.size() ? bytes[offset] : 0;
}

void Memory::Store(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  if (segment == kGraphicsSegment) {
    for (auto& plane : planes_) plane[offset] = value;
    activity_.Note();
    return;
  }
  auto bytes = Flat(segment);
  if (offset < bytes.size()) bytes[offset] = value;
  if (IsVideo(segment)) activity_.Note();
}

std::uint16_t Memory::LoadWord(std::uint16_t segment, std::uint16_t offset) const {
  return static_cast<std::uint16_t>(Load(segment, offset) |
                                    (Load(segment, static_cast<std::uint16_t>(offset + 1)) << 8));
}

void Memory::StoreWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  Store(segment, offset, static_cast<std::uint8_t>(value & 0xFF));
  Store(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

void Memory::MoveBytes(std::uint16_t src_segment, std::size_t src_start,
                       std::uint16_t dst_segment, std::size_t dst_start, std::size_t bytes) {
  auto src = Flat(src_segment);
  auto dst = Flat(dst_segment);
  const bool fits = src_start + bytes <= src.size() && dst_start + bytes <= dst.size();
  if (!fits) {
    // A block that reaches past the end of a region: copy what lies inside, in order.
    const bool downward = src_segment == dst_segment && dst_start > src_start;
    for (std::size_t k = 0; k < bytes; ++k) {
      const std::size_t i = downward ? bytes - 1 - k : k;
      Store(dst_segment, static_cast<std::uint16_t>(dst_start + i),
            Load(src_segment, static_cast<std::uint16_t>(src_start + i)));
    }
    return;
  }
  std::memmove(dst.data() + dst_start, src.data() + src_start, bytes);
  if (dst_segment == kGraphicsSegment) {
    for (int p = 1; p < kPlanes; ++p) {
      std::memcpy(planes_[static_cast<std::size_t>(p)].data() + dst_start,
                  planes_[0].data() + dst_start, bytes);
    }
  }
  if (IsVideo(dst_segment)) activity_.Note();
}

void Memory::Move(std::uint16_t src_segment, std::uint16_t src_offset, std::uint16_t dst_segment,
                  std::uint16_t dst_offset, std::uint16_t count, bool backwards) {
  const std::size_t words = count / 2u;
  if (!backwards) {
    const std::size_t end_src = std::size_t{src_offset} + count;
    const std::size_t end_dst = std::size_t{dst_offset} + count;
    if (end_src <= 0x10000 && end_dst <= 0x10000) {
      MoveBytes(src_segment, src_offset, dst_segment, dst_offset, count);
      return;
    }
    // The block wraps at 64 KB: copy word by word with 16-bit offsets, as the hardware does.
    for (std::size_t k = 0; k < words; ++k) {
      const auto d = static_cast<std::uint16_t>(dst_offset + 2 * k);
      const auto s = static_cast<std::uint16_t>(src_offset + 2 * k);
      StoreWord(dst_segment, d, LoadWord(src_segment, s));
    }
    if (count % 2u) {
      const auto d = static_cast<std::uint16_t>(dst_offset + 2 * words);
      const auto s = static_cast<std::uint16_t>(src_offset + 2 * words);
      Store(dst_segment, d, Load(src_segment, s));
    }
    return;
  }
  if (words == 0) return;
  const long span = static_cast<long>(2 * (words - 1));
  const long src_low = static_cast<long>(src_offset) - span;
  const long dst_low = static_cast<long>(dst_offset) - span;
  if (src_low >= 0 && dst_low >= 0 && src_offset + 2 <= 0x10000 && dst_offset + 2 <= 0x10000) {
    MoveBytes(src_segment, static_cast<std::size_t>(src_low), dst_segment,
              static_cast<std::size_t>(dst_low), 2 * words);
    return;
  }
  for (std::size_t k = 0; k < words; ++k) {
    const auto d = static_cast<std::uint16_t>(dst_offset - 2 * k);
    const auto s = static_cast<std::uint16_t>(src_offset - 2 * k);
    StoreWord(dst_segment, d, LoadWord(src_segment, s));
  }
}

std::uint16_t Memory::Allocate(std::size_t bytes) {
  const std::uint16_t segment = next_program_segment_;
  next_program_segment_ = static_cast<std::uint16_t>(next_program_segment_ + 0x1000);
  program_.push_back({segment, std::vector<std::uint8_t>(std::min<std::size_t>(bytes, 0x10000))});
  return segment;
}

void Memory::ClearGraphicsPlanes() {
  for (auto& plane : planes_) std::fill(plane.begin(), plane.end(), std::uint8_t{0});
  activity_.Note();
}

void Memory::ClearRegion(std::uint16_t segment) {
  auto bytes = Flat(segment);
  std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
  if (IsVideo(segment)) activity_.Note();
}

}  // namespace marquee
