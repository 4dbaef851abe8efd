// Saving the script as a script file, loading a script file or converting any other
// text file, and how the chosen name becomes the file name shown in the editor.
//
// A script file (".T22") holds one 22-character line and CR LF per text line, from the
// first text line to the last non-blank one; nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// A typed name reduced to a bare name of at most 12 characters, without "\", without a
// leading "." and with at most one "." (a drive prefix such as "A:" survives).
std::string CleanTypedName(std::string_view text);

// The chosen name split after its last "\", ":" or " " (a name longer than 8.3 only
// after its last "\" or ":", so that it keeps its blanks): the file name in upper case
// and the directory part it came from (empty when there is none).
struct ChosenName {
  std::string FileName;
  std::string TargetPath;
};
ChosenName SplitChosenName(std::string_view name);

// A load reads a file whose name ends in ".T22" (in any case) as a script file and
// converts every other file.
bool IsScriptFileName(std::string_view name);

// The script file name a save writes: cut at the last "." and ".T22" appended.
std::string ScriptFileName(std::string_view name);

// One text line as a script file holds it: its 22 characters and CR LF.
std::string ScriptFileLine(const LineText& line);
// The bytes a save writes for this text (empty for an all-blank text).
std::string ScriptFileBytes(const TextBuffer& buffer);

// Enter in the dialog with a chosen name (the selected file's path, or the typed field
// when `edited` is 1). Both end by leaving the dialog, or after a save asked for by
// the save question, by the end of the program.
Next SaveScript(Machine& machine, Session& session, std::string_view name_field,
                std::int16_t edited);
Next LoadScript(Machine& machine, Session& session, std::string_view name_field,
                std::int16_t edited);

// Reads the named file into the text as a load from the dialog does (blanked first,
// FileName and CurrentLine set), but without the dialog's screen and without looking
// at the keyboard: for a file named when the program starts. Returns 0, or the DOS
// error code of the failed open or read; the text and its name are then as they were.
// For a document that cannot be read as one (kUnreadableDocument) `why` is told why.
std::uint16_t LoadWithoutDialog(Machine& machine, Session& session, std::string_view name,
                                std::string* why = nullptr);

}  // namespace marquee
