// Stub body until start-up lands.
#include "startup/program.h"

namespace marquee {

int RunProgram(Machine&, Session&, std::string_view) { return 0; }

}  // namespace marquee
