#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

constexpr std::int16_t kDialogSave = 1;
constexpr std::int16_t kDialogLoad = 2;

// F10 (save), F5 (load) and the save question's Y: the file dialog. Continues with
// StartEditor, or ends the program after a save asked for by the save question.
Next OpenFileDialog(Machine& machine, Session& session, std::int16_t dialog_mode);

}  // namespace marquee
