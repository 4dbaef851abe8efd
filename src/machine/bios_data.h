// The few words of the BIOS data area that the program reads (segment 0040).
#pragma once

#include <cstdint>

namespace marquee {

struct BiosData {
  std::uint8_t columns = 80;           // 0040:004A, text columns of the current mode
  std::uint16_t page_length = 4096;    // 0040:004C, bytes in one video page
  std::uint16_t crt_base_port = 0x3D4; // 0040:0063, 0x3B4 on a monochrome adapter

  bool Monochrome() const { return (crt_base_port & 0xFF) == 0xB4; }
};

}  // namespace marquee
