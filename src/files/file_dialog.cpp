// Stub body until the file dialog lands.
#include "files/file_dialog.h"

namespace marquee {

Next OpenFileDialog(Machine&, Session&, std::int16_t) { return Next::StartEditor; }

}  // namespace marquee
