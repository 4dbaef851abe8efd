// The figures of the reading aids' strip, worked out once for every reader: the strip
// itself and a remote's status show the same numbers.
#pragma once

#include <string>

#include "machine/prompter_status.h"
#include "machine/types.h"

namespace marquee {

struct AidsFigures {
  bool measured = false;  // nothing measured yet: the strip reads "--"
  double lines_a_minute = 0;
  double words_a_minute = 0;
  Nanos left = 0;  // the rest of the script at this speed
};

AidsFigures FiguresOf(const PrompterStatus& status);

// A figure as the strip shows it: to the nearest whole number (a tie to the even one).
long long ShownFigure(double value);

// "1:23", or "1:02:03" from an hour on; a negative time reads as 0.
std::string ClockText(Nanos t);

}  // namespace marquee
