#include "files/rescue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "files/script_files.h"
#include "machine/cp437.h"

namespace marquee {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxAttempts = 1000;

// The host directory a DOS directory names, or nothing when it is not there.
fs::path HostDirectory(const Dos& dos, std::string dos_dir) {
  if (dos_dir.size() < 2 || dos_dir[1] != ':') return {};
  if (dos_dir.back() != '\\') dos_dir += '\\';
  const fs::path dir = dos.HostPath(dos_dir + ".");
  std::error_code ec;
  return !dir.empty() && fs::is_directory(dir, ec) ? dir : fs::path{};
}

bool WriteWhole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0 || errno == EINVAL;
}

// Writes `bytes` to a new file in `dir`; false with `error` set when it cannot.
bool WriteNewFile(const fs::path& dir, std::string_view file_name, const std::string& bytes,
                  fs::path& path, std::string& error) {
  for (int n = 1; n <= kMaxAttempts; ++n) {
    path = dir / RescueFileName(file_name, n);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = path.string() + ": " + std::generic_category().message(errno);
      return false;
    }
    const bool written = WriteWhole(fd, bytes);
    const int write_errno = errno;
    const bool closed = ::close(fd) == 0;
    if (written && closed) return true;
    error = path.string() + ": " + std::generic_category().message(written ? errno : write_errno);
    std::error_code ec;
    fs::remove(path, ec);
    return false;
  }
  error = (dir / RescueFileName(file_name, kMaxAttempts)).string() + ": every name is taken";
  return false;
}

// Makes `dir` and whatever of its parents is missing, each readable by the user alone, as
// a state directory should be; what is there already is left as it is.
void MakePrivateDirectories(const fs::path& dir, std::error_code& ec) {
  ec.clear();
  if (fs::is_directory(dir, ec)) return;
  const fs::path parent = dir.parent_path();
  if (!parent.empty() && parent != dir) {
    MakePrivateDirectories(parent, ec);
    if (ec) return;
  }
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    ec = std::error_code(errno, std::generic_category());
    return;
  }
  ec.clear();
  if (!fs::is_directory(dir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
}

}  // namespace

std::string RescueFileName(std::string_view file_name, int n) {
  std::string name = file_name.empty() ? std::string("UNTITLED.T22") : ScriptFileName(file_name);
  // The editor's name is in DOS form: "?" stands for what the host name held.
  name = cp437::ToUtf8(name);
  for (char& c : name) {
    if (c == '?' || c == '*' || c == '/') c = '_';
  }
  // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "." + std::to_string(n).
  if (n > 1) {
    name += '.';
    name += std::to_string(n);
  }
  name += ".save";
  return name;
}

std::filesystem::path RescueStateDirectory(const char* xdg_state_home, const char* home) {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  if (xdg_state_home && *xdg_state_home && fs::path(xdg_state_home).is_absolute()) {
    return fs::path(xdg_state_home) / "marquee";
  }
  if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / ".local/state/marquee";
  return {};
}

RescueOutcome WriteRescueFile(const Dos& dos, const Session& session) {
  RescueOutcome outcome;
  if (!session.buffer.LastNonBlank() || !session.saved_text.ChangedIn(session.buffer)) {
    return outcome;
  }
  const std::string bytes = ScriptFileBytes(session.buffer);
  std::vector<fs::path> dirs;
  for (const std::string& dos_dir : {session.BrowsePath, session.startup.StartDir}) {
    const fs::path dir = HostDirectory(dos, dos_dir);
    if (!dir.empty() && (dirs.empty() || dirs.front() != dir)) dirs.push_back(dir);
  }
  std::string errors;
  auto note = [&errors](const std::string& error) {
    errors += (errors.empty() ? "" : "; ") + error;
  };
  if (dirs.empty()) note("neither the save directory nor the start directory is there");
  for (const fs::path& dir : dirs) {
    std::string error;
    if (WriteNewFile(dir, session.editor.FileName, bytes, outcome.path, error)) {
      outcome.kind = RescueOutcome::Kind::Written;
      return outcome;
    }
    note(error);
  }
  if (!session.RescueStateDir.empty()) {
    std::error_code ec;
    MakePrivateDirectories(session.RescueStateDir, ec);
    std::string error;
    if (!ec && WriteNewFile(session.RescueStateDir, session.editor.FileName, bytes, outcome.path, error)) {
      outcome.kind = RescueOutcome::Kind::Written;
      return outcome;
    }
    note(ec ? session.RescueStateDir.string() + ": " + ec.message() : error);
  }
  outcome.kind = RescueOutcome::Kind::Failed;
  outcome.error = errors;
  return outcome;
}

}  // namespace marquee
