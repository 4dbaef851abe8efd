#include "files/script_files.h"

#include "files/dialog_screen.h"
#include "files/document_text.h"
#include "files/dos_file.h"
#include "files/file_dialog.h"
#include "files/leave_dialog.h"
#include "files/text_conversion.h"
#include "files/typed_name.h"
#include "machine/dos_names.h"
#include "screen/device_services.h"
#include "screen/text_writer.h"

namespace marquee {

namespace {

std::string WaitForKey(Machine& machine) {
  for (;;) {
    std::string key = ReadKeyText(machine);
    if (!key.empty()) return key;
  }
}

void ShowCounter(Machine& machine, std::int64_t value) {
  Show(machine, std::to_string(value), 7, 48, 14);
}

// The overwrite question, drawn over the dialog on page 0; true for "Y".
bool ConfirmOverwrite(Machine& machine) {
  PaintBox(machine, 5, 28, 7, 54, 8, 0, 1);
  Show(machine, BoxLine(box::kDoubleTopLeft, box::kDoubleHorizontal, 25, box::kDoubleTopRight), 4, 27, 12);
  Show(machine, BoxLine(box::kDoubleVertical, ' ', 25, box::kDoubleVertical), 5, 27, 12);
  Show(machine, BoxLine(box::kDoubleBottomLeft, box::kDoubleHorizontal, 25, box::kDoubleBottomRight), 6, 27, 12);
  Show(machine, "File Exists, Overwrite?", 5, 29, 15);
  return dos_names::UpperAscii(WaitForKey(machine)) == "Y";
}

// The spinner, the counter and Esc of a conversion, on the dialog's screen.
class DialogProgress final : public ConversionProgress {
 public:
  explicit DialogProgress(Machine& machine) : machine_(machine) {}
  void ShowCounter(std::int64_t value) override { marquee::ShowCounter(machine_, value); }
  void ShowSpinner(int position) override {
    static constexpr char kSpinner[4] = {'\xC4', '\\', '\xB3', '/'};  // ─ \ │ /
    Show(machine_, std::string_view(&kSpinner[position - 1], 1), 6, 34, 15);
  }
  bool EscPressed() override { return ReadKeyText(machine_) == "\x1b"; }

 private:
  Machine& machine_;
};

void ShowLoadingLines(Machine& machine, const ChosenName& chosen) {
  ShowCentred(machine, 4, "Loading: ", chosen.FileName);
  ShowCentred(machine, 5, "From: ", chosen.TargetPath);
  Show(machine, "Working:     Press Esc To Exit", 6, 25, 11);
  Show(machine, "Converting Line # ", 7, 29, 15);
}

// Reads a script file line by line from FirstTextLine on; the rest of a file longer
// than the buffer is ignored. Returns the error code of a failed read. The counter is
// shown on the dialog's screen unless `on_screen` is false.
std::uint16_t ReadScriptLines(Machine& machine, DosFile& file, TextBuffer& buffer,
                              bool on_screen) {
  // Esc is looked at only while a line far longer than any kept is passed over (a file
  // without line ends): it ends the load there, keeping what was read, as it does in a
  // conversion.
  const auto go_on = [&machine] { return ReadKeyText(machine) != "\x1b"; };
  std::uint16_t err = 0;
  std::string line;
  int i = kFirstTextLine;
  while (file.PeekByte(err) >= 0) {
    const DosFile::LineRead read =
        file.ReadLine(line, LineText::kLength, err, on_screen ? std::function<bool()>(go_on) : nullptr);
    if (read == DosFile::LineRead::EndOfFile) break;
    buffer[i] = line;
    ++i;
    if (read == DosFile::LineRead::Stopped || i > kLastTextLine) break;
    if (on_screen) ShowCounter(machine, i - 10);
  }
  return err;
}

// The file being loaded, as a source to convert; a restart opens it again.
class DosFileSource final : public TextSource {
 public:
  DosFileSource(DosFile& file, std::string_view name) : file_(file), name_(name) {}
  std::string_view Read() override {
    if (error_) return {};
    const std::string_view chunk = file_.ReadChunk(error_);
    return error_ ? std::string_view{} : chunk;
  }
  bool Restart() override {
    file_.Close();
    error_ = file_.Open(name_);
    return error_ == 0;
  }
  bool failed() const override { return error_ != 0; }
  std::uint16_t error() const { return error_; }

 private:
  DosFile& file_;
  std::string name_;
  std::uint16_t error_ = 0;
};

// Without `on_screen` there is no spinner, no counter and no check for Esc.
std::uint16_t ConvertTextFile(Machine& machine, DosFile& file, std::string_view name,
                              TextBuffer& buffer, bool on_screen, std::string* why = nullptr) {
  BufferLines lines(buffer);
  DialogProgress progress(machine);
  TextConverter converter(lines, kLastTextLine, on_screen ? &progress : nullptr);
  DosFileSource source(file, name);
  // A failed read abandons the conversion: what was stored so far stays. A document
  // that cannot be read as one is refused before any line.
  const TextOrDocumentLoad load = ConvertTextOrDocument(source, name, converter);
  if (load.status == TextOrDocumentLoad::Status::kUnreadable) {
    if (why) *why = load.why;
    return kUnreadableDocument;
  }
  return load.status == TextOrDocumentLoad::Status::kConverted ? 0 : source.error();
}

}  // namespace

std::string CleanTypedName(std::string_view text) {
  std::string name(text);
  for (;;) {
    if (name.size() > 12) name.erase(0, name.size() - 12);
    if (const auto slash = name.find('\\'); slash != std::string::npos) {
      name.erase(0, slash + 1);
      continue;
    }
    if (!name.empty() && name[0] == '.') {
      name.erase(0, 1);
      continue;
    }
    const auto first_dot = name.find('.');
    if (first_dot != std::string::npos && name.find('.', first_dot + 1) != std::string::npos) {
      name.erase(0, first_dot + 1);
      continue;
    }
    return name;
  }
}

ChosenName SplitChosenName(std::string_view name) {
  // A blank ends the directory part of an 8.3 name, as it always did; a longer name may
  // hold blanks, and its name is all of it after the directory.
  const auto dir_end = name.find_last_of("\\:");
  const bool long_name = !FitsEightThree(name.substr(dir_end == std::string_view::npos ? 0 : dir_end + 1));
  const auto cut = long_name ? dir_end : name.find_last_of("\\: ");
  if (cut == std::string_view::npos) return {dos_names::UpperAscii(name), ""};
  return {dos_names::UpperAscii(name.substr(cut + 1)), std::string(name.substr(0, cut + 1))};
}

bool IsScriptFileName(std::string_view name) {
  return name.size() >= 4 && dos_names::UpperAscii(name.substr(name.size() - 4)) == ".T22";
}

std::string ScriptFileName(std::string_view name) {
  // Only a "." in the name itself counts, not one in a directory of its path.
  const auto leaf = name.find_last_of("\\:");
  const auto dot = name.rfind('.');
  const bool in_leaf = dot != std::string_view::npos && (leaf == std::string_view::npos || dot > leaf);
  std::string out(name.substr(0, in_leaf ? dot : name.size()));
  return out + ".T22";
}

std::string ScriptFileLine(const LineText& line) {
  std::string bytes(line.view());
  bytes += "\r\n";
  return bytes;
}

std::string ScriptFileBytes(const TextBuffer& buffer) {
  std::string bytes;
  if (const auto last = buffer.LastNonBlank()) {
    for (int i = kFirstTextLine; i <= *last; ++i) bytes += ScriptFileLine(buffer[i]);
  }
  return bytes;
}

Next SaveScript(Machine& machine, Session& session, std::string_view name_field,
                std::int16_t edited) {
  const std::string name = ScriptFileName(
      edited == 1 ? TypedNamePath(machine.dos, name_field, name_field) : std::string(name_field));
  if (machine.dos.NormalFileExists(name) && !ConfirmOverwrite(machine)) {
    return LeaveFileDialog(machine, session);
  }
  // The bytes go to a temporary file that takes the old file's place only once all of
  // them are written, so a failed save leaves the old file as it was.
  DosFile file(machine.dos);
  if (file.Create(name)) return DiskErrorReport(machine, session, &file);
  ClearTopBoxRows(machine);
  const ChosenName chosen = SplitChosenName(name);
  session.editor.FileName = chosen.FileName;
  ShowCentred(machine, 4, "Saving: ", chosen.FileName);
  ShowCentred(machine, 5, "To: ", chosen.TargetPath);
  const auto last = session.buffer.LastNonBlank();
  if (last) {
    for (int i = kFirstTextLine; i <= *last; ++i) {
      if (file.Write(ScriptFileLine(session.buffer[i]))) return DiskErrorReport(machine, session, &file);
    }
  }
  if (file.Commit()) return DiskErrorReport(machine, session, &file);
  session.saved_text.Remember(session.buffer);
  if (!last) {
    machine.speaker.Beep();
    return LeaveFileDialog(machine, session);
  }
  if (session.editor.ExitAfterSave == 1) {
    ReturnToStartDirectory(machine, session);
    machine.video.ClearScreen();
    session.exit_status = 0;
    return Next::EndProgram;
  }
  if (session.editor.LoadAfterSave == 1) {
    // The text is safe now: on to the load it was saved for.
    LeaveFileDialog(machine, session);
    return OpenFileDialog(machine, session, kDialogLoad);
  }
  return LeaveFileDialog(machine, session);
}

Next LoadScript(Machine& machine, Session& session, std::string_view name_field,
                std::int16_t edited) {
  const std::string name =
      edited == 1 ? TypedNamePath(machine.dos, name_field, name_field) : std::string(name_field);
  // The file is opened before the text is blanked: a file that cannot be opened leaves
  // the text as it was.
  DosFile file(machine.dos);
  if (file.Open(name)) return DiskErrorReport(machine, session, &file);
  // The file is read into a copy of the text, which takes the text's place (with the
  // file's name) only when the load ends well: a read error half-way (a failing disk)
  // keeps the text and its name as they were.
  TextBuffer loaded = session.buffer;
  loaded.Blank(1, kMaxTextLines + 21);
  ClearTopBoxRows(machine);
  const ChosenName chosen = SplitChosenName(name);
  ShowLoadingLines(machine, chosen);
  const std::uint16_t err = IsScriptFileName(name)
                                ? ReadScriptLines(machine, file, loaded, true)
                                : ConvertTextFile(machine, file, name, loaded, true);
  if (err) return DiskErrorReport(machine, session, &file);
  file.Close();
  session.buffer = std::move(loaded);
  session.saved_text.Remember(session.buffer);
  session.editor.FileName = chosen.FileName;
  session.editor.CurrentLine = kFirstTextLine;
  return LeaveFileDialog(machine, session);
}

std::uint16_t LoadWithoutDialog(Machine& machine, Session& session, std::string_view name,
                                std::string* why) {
  DosFile file(machine.dos);
  if (const std::uint16_t err = file.Open(name)) return err;
  TextBuffer loaded = session.buffer;
  loaded.Blank(1, kMaxTextLines + 21);
  const std::uint16_t err = IsScriptFileName(name)
                                ? ReadScriptLines(machine, file, loaded, false)
                                : ConvertTextFile(machine, file, name, loaded, false, why);
  file.Close();
  if (err) return err;
  session.buffer = std::move(loaded);
  session.saved_text.Remember(session.buffer);
  session.editor.FileName = SplitChosenName(name).FileName;
  session.editor.CurrentLine = kFirstTextLine;
  return 0;
}

}  // namespace marquee
