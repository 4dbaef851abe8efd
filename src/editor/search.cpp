// Stub body until this screen lands.
#include "editor/search.h"

namespace marquee {

Next TextSearch(Machine&, Session&) { return Next::RefreshEditor; }

}  // namespace marquee
