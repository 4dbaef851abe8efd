// The files an option has a run write beside the program's own work: the frame logs and
// the frame pictures. The user's text matters more than they do, so a write that fails
// (a directory that refuses a file at its open, a full device at the flush) never ends
// the run: the first failure of a file is kept with its reason, that file is written no
// more, and the front-end names the failure once the run is over and ends with
// kOutputFailed where the run would have ended well.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace marquee {

// The exit status of a run that went well but for a file an option asked for.
constexpr int kOutputFailed = 4;

// A log written for the whole run, each piece reaching the file at once (so that a
// reader following it sees every line whole).
class LogFile {
 public:
  // Opens `path` to write it from its start; `what` names the file in the failure
  // ("the frame log"). A file that cannot be opened is a failure from the start.
  LogFile(const std::filesystem::path& path, std::string what);

  // Writes `text` and flushes it; does nothing once a write has failed.
  void Write(std::string_view text);
  // Closes the file, which is written no more; true when every write, and the close,
  // succeeded.
  bool Close();
  bool ok() const { return failure_.empty(); }
  // Empty while all is well; else one line such as
  // "cannot write the frame log /dev/full: No space left on device".
  const std::string& failure() const { return failure_; }

 private:
  void Fail(int error_number);

  std::filesystem::path path_;
  std::string what_;
  std::ofstream file_;
  std::string failure_;
};

// Writes `bytes` as the whole content of `path` (made or emptied first); false, with the
// system's reason in *reason ("Permission denied"), when the file cannot be made or any
// byte of it is not written.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string* reason);

}  // namespace marquee
