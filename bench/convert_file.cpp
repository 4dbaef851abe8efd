// Converts a text file to script lines on standard output with the program's own
// converter, the way `marquee --convert FILE` does; used to time the converter against
// `fold -s -w 22` on the same input (see convert_vs_fold.sh).
#include <iostream>

#include "files/text_conversion.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bench_convert_file FILE\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  return marquee::ConvertFileToStream(argv[1], std::cout, std::cerr);
}
