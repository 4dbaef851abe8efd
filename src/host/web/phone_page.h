// The phone page (assets/remote/phone.html), built into the program so that nothing is
// looked up at run time and the page served is the page tested.
#pragma once

#include <string_view>

namespace marquee {

std::string_view PhonePage();

}  // namespace marquee
