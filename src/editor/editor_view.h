// What the editor screen shows: the fixed key guide with the frame of the window, and
// the parts that change with every key (status fields, the 21-line window, the cursor).
#pragma once

#include <string>
#include <string_view>

#include "machine/machine.h"
#include "session.h"

namespace marquee {

// Columns the status line has for the file name, from column 68 to the end of the row.
constexpr std::size_t kFileNameColumns = 13;

// The file name as the status line shows it: whole when it fits, else a "«" and its
// last twelve characters (the end of a name, with its extension, tells scripts apart).
std::string FileNameField(std::string_view file_name);

// The 39 characters of the notice field at the top right.
std::string NoticeField();

// Enters colour text mode, draws the whole screen on page 1, copies it to page 0,
// parks the cursor at row 13, column 24 and writes the buffer's frame lines. An empty
// file name becomes "UNTITLED.TXT".
void DrawEditorFrame(Machine& machine, Session& session);

// Writes the status fields and the window around the current line on page 1, copies
// it to page 0 and puts the cursor at the current column of row 13.
void DrawEditorWindow(Machine& machine, Session& session);

}  // namespace marquee
