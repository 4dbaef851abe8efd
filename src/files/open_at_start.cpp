#include "files/open_at_start.h"

#include <ostream>
#include <system_error>

#include "files/document_text.h"
#include "files/script_files.h"
#include "machine/cp437.h"

namespace marquee {

namespace {

std::string Reason(std::uint16_t error) {
  switch (error) {
    case dos_error::kFileNotFound: return "no such file";
    case dos_error::kPathNotFound: return "no such directory";
    case dos_error::kAccessDenied: return "access denied";
    default: return "disk error " + std::to_string(error);
  }
}

// Why a file that has no DOS path cannot be opened: it is missing, or it is there and
// the program cannot name it.
std::string NoDosPathReason(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Reason(dos_error::kFileNotFound);
  const std::string text = file.string();
  if (text.find('\\') != std::string::npos || cp437::ToUtf8(cp437::FromUtf8(text)) != text) {
    return "its name has characters a script name cannot hold: a backslash, or one outside code page 437";
  }
  return "no drive holds it";
}

}  // namespace

std::optional<std::string> DosPathOfHostFile(const Dos& dos, const std::filesystem::path& host_file) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::weakly_canonical(host_file, ec);
  if (ec) return std::nullopt;
  int best_drive = -1;
  std::size_t best_length = 0;
  std::filesystem::path best_rest;
  for (int drive = 0; drive < 26; ++drive) {
    if (!dos.DriveMapped(drive)) continue;
    const std::filesystem::path root = dos.HostPath(std::string(1, static_cast<char>('A' + drive)) + ":\\");
    if (root.empty()) continue;
    const std::filesystem::path rest = file.lexically_relative(root);
    if (rest.empty() || *rest.begin() == "..") continue;
    if (best_drive < 0 || root.native().size() > best_length) {
      best_drive = drive;
      best_length = root.native().size();
      best_rest = rest;
    }
  }
  if (best_drive < 0) return std::nullopt;
  std::string path = std::string(1, static_cast<char>('A' + best_drive)) + ":";
  for (const auto& part : best_rest) {
    const std::string name = part.string();
    if (name == ".") continue;
    const std::string dos_name = cp437::FromUtf8(name);
    if (name.find('\\') != std::string::npos || cp437::ToUtf8(dos_name) != name) return std::nullopt;
    path += "\\" + dos_name;
  }
  return path;
}

void OpenFileAtStart(Machine& machine, Session& session, std::ostream& errors) {
  if (session.OpenAtStart.empty()) return;
  const std::filesystem::path host_file = session.OpenAtStart;
  session.OpenAtStart.clear();
  // A relative name is taken from the start directory, which is still the process's
  // working directory here.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(host_file, ec);
  const auto dos_path = DosPathOfHostFile(machine.dos, absolute);
  std::string why;
  const std::uint16_t error = dos_path ? LoadWithoutDialog(machine, session, *dos_path, &why) : 0;
  if (dos_path && error == 0) return;
  // Whatever a failed read left is not the file: the editor starts empty.
  session.buffer.Blank(1, kMaxTextLines + 21);
  session.editor.FileName.clear();
  session.editor.CurrentLine = kFirstTextLine;
  const std::string name = host_file.filename().string();
  if (dos_path && error == kUnreadableDocument) {
    errors << "marquee: " << host_file.string() << ": cannot be read as text (" << why << ")" << std::endl;
  } else {
    errors << "marquee: " << host_file.string() << ": cannot be opened ("
           << (dos_path ? Reason(error) : NoDosPathReason(absolute)) << ")" << std::endl;
  }
  session.editor.Notice = " Cannot open " + cp437::FromUtf8(name);
}

}  // namespace marquee
