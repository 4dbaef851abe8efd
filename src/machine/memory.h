// Memory as the program addresses it: segment and 16-bit offset over a few regions.
//
//   A000  graphics memory, four bit planes of 64 KB. A store writes the same byte into
//         all four planes (all planes enabled for writing); a load reads plane 0.
//   B000  monochrome text memory, 32 KB.
//   B800  colour text pages and CGA graphics memory, 32 KB.
//   other program memory handed out by Allocate (work areas such as the CGA scratch).
//
// An offset never leaves its region: loads outside a region's size read 0 and stores
// there are dropped, so no caller can reach outside a buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/activity.h"

namespace marquee {

class Memory {
 public:
  static constexpr std::uint16_t kGraphicsSegment = 0xA000;
  static constexpr std::uint16_t kMonoTextSegment = 0xB000;
  static constexpr std::uint16_t kColorSegment = 0xB800;
  static constexpr std::size_t kPlaneSize = 0x10000;
  static constexpr std::size_t kTextRegionSize = 0x8000;
  static constexpr int kPlanes = 4;

  explicit Memory(Activity& activity);

  // True for the three video regions; moves that touch them cost video-bus time.
  static bool IsVideo(std::uint16_t segment);

  std::uint8_t Load(std::uint16_t segment, std::uint16_t offset) const;
  void Store(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  std::uint16_t LoadWord(std::uint16_t segment, std::uint16_t offset) const;
  void StoreWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

  // Copies count bytes. Upward: both offsets name the first byte of their block.
  // Backwards: both offsets name the highest word of their block; count / 2 words are
  // copied from there downward. Overlapping blocks come out as a word-by-word copy in
  // that direction gives them when the destination lies on the side the direction
  // allows (below the source upward, above it downward).
  void Move(std::uint16_t src_segment, std::uint16_t src_offset, std::uint16_t dst_segment,
            std::uint16_t dst_offset, std::uint16_t count, bool backwards);

  // Program memory: a fresh zeroed region of the given size (at most 64 KB); returns
  // its segment.
  std::uint16_t Allocate(std::size_t bytes);

  // Direct views for the video adapter and the renderers.
  std::span<std::uint8_t> Plane(int plane) { return planes_[static_cast<std::size_t>(plane)]; }
  std::span<const std::uint8_t> Plane(int plane) const {
    return planes_[static_cast<std::size_t>(plane)];
  }
  std::span<std::uint8_t> Region(std::uint16_t segment);
  std::span<const std::uint8_t> Region(std::uint16_t segment) const;

  // Direct stores through the views above count as video stores through this.
  void NoteVideoStore() { activity_.Note(); }

  void ClearGraphicsPlanes();
  void ClearRegion(std::uint16_t segment);

 private:
  struct ProgramBlock {
    std::uint16_t segment;
    std::vector<std::uint8_t> bytes;
  };

  std::span<std::uint8_t> Flat(std::uint16_t segment);
  std::span<const std::uint8_t> Flat(std::uint16_t segment) const;
  void MoveBytes(std::uint16_t src_segment, std::size_t src_start, std::uint16_t dst_segment,
                 std::size_t dst_start, std::size_t bytes);

  Activity& activity_;
  std::array<std::vector<std::uint8_t>, kPlanes> planes_;
  std::vector<std::uint8_t> mono_text_;
  std::vector<std::uint8_t> color_;
  std::vector<ProgramBlock> program_;
  std::uint16_t next_program_segment_ = 0x1000;
};

}  // namespace marquee
