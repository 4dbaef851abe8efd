// A script file as plain UTF-8 text, for opening it in other programs: the counterpart
// of converting a text file into script lines.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace marquee {

// Writes the script file `path` to `out` as UTF-8, one line for each of its lines, the
// trailing blanks of each dropped. The lines are read as a load reads them (up to CR LF,
// a lone CR or a lone LF, cut after 22 characters) and decoded from code page 437; a
// file longer than the buffer is written whole. Returns 0, or 1 with a message on `err`
// when the file cannot be read or `out` fails.
int ScriptFileToText(const std::filesystem::path& path, std::ostream& out, std::ostream& err);

}  // namespace marquee
