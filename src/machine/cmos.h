// The CMOS register the program reads: 0x10, the diskette drive types (drive A in bits
// 7-4, drive B in bits 3-0; 4 is a 1.44 MB drive).
#pragma once

#include <cstdint>

namespace marquee {

class Cmos {
 public:
  static constexpr std::uint8_t kDisketteTypes = 0x10;

  void SetDisketteTypes(std::uint8_t value) { diskette_types_ = value; }
  std::uint8_t ReadRegister(std::uint8_t index) const {
    return index == kDisketteTypes ? diskette_types_ : 0;
  }

 private:
  std::uint8_t diskette_types_ = 0;
};

}  // namespace marquee
