// The DOS view of the host file system: drive letters mapped to host directories, a
// current drive and a current directory per drive, DOS-form paths (upper case, "\"),
// directory searches with wildcards and attributes, file handles, and DOS error codes
// instead of exceptions. The process's working directory follows the current drive's
// current directory, so relative names mean what they meant on DOS.
//
// Every path the program gives is resolved component by component, ignoring letter
// case (an exact match first); "." and ".." are taken by name and never lead above a
// drive's root. Long host names are kept whole, and a name CP437 cannot show is
// reported with "?" and still resolves to its entry.
//
// Nothing here throws, prompts or aborts. A media fault (read-only file system, a
// drive that is not ready, an I/O error) is a "critical error": the installed
// critical-error handler hears of it, and the call reports 19 + the critical-error
// code, as DOS does once its handler has answered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "machine/activity.h"

namespace marquee {

// DOS error codes the program sees.
namespace dos_error {
constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kPathNotFound = 3;
constexpr std::uint16_t kTooManyOpenFiles = 4;
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kInvalidHandle = 6;
constexpr std::uint16_t kInvalidDrive = 15;
constexpr std::uint16_t kNoMoreFiles = 18;
// 19 + the critical-error code.
constexpr std::uint16_t kWriteProtected = 19;
constexpr std::uint16_t kNotReady = 21;
constexpr std::uint16_t kWriteFault = 29;
constexpr std::uint16_t kReadFault = 30;
constexpr std::uint16_t kGeneralFailure = 31;
// The disk is full (the number later DOS versions use).
constexpr std::uint16_t kDiskFull = 39;

constexpr bool IsCritical(std::uint16_t code) { return code >= 19 && code <= 31; }
}  // namespace dos_error

// Entry attributes.
namespace dos_attr {
constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kHidden = 0x02;
constexpr std::uint8_t kSystem = 0x04;
constexpr std::uint8_t kVolume = 0x08;
constexpr std::uint8_t kDirectory = 0x10;
}  // namespace dos_attr

struct DriveMapping {
  char letter = 'C';  // 'A'..'Z'
  std::filesystem::path host_dir;
};

// What the program installs in the critical-error vector (interrupt 24h). It is told
// the critical-error code (0 write-protected, 2 not ready, 12 general failure ...) and
// must not call DOS. Whatever it would answer, the failing call reports the error.
class CriticalErrorHandler {
 public:
  virtual ~CriticalErrorHandler() = default;
  virtual void OnCriticalError(std::uint8_t critical_code) = 0;
};

// The find-data area of a directory search (the DOS disk transfer area): the entry
// found, and the state FindNext continues from.
struct FindData {
  struct Search;
  std::uint8_t attribute = 0;
  // As DOS reports it: upper case, CP437, "?" where CP437 has no character; whole,
  // however long the host name is.
  std::string name;
  std::uint64_t size = 0;
  std::shared_ptr<Search> search;
};

// Operations a test can make fail (see FailNext).
enum class DosOperation {
  SelectDrive,
  GetCurrentDirectory,
  ChangeDirectory,
  FindFirst,
  FindNext,
  Create,
  Open,
  Read,
  Write,
  Commit,
  Close,
};

class Dos {
 public:
  static constexpr int kMaxOpenFiles = 15;  // handles 5..19; 0..4 are the standard ones

  explicit Dos(Activity& activity);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Maps the drives (C: is "/" unless given) and takes the current drive and directory
  // from the host working directory `host_cwd`: the drive whose directory is the
  // longest prefix of it, and the rest of it as that drive's directory. The process's
  // working directory moves there. A `host_cwd` that cannot be used by its path (gone,
  // or longer than the system takes) gives the host error and leaves only C: mapped:
  // it is never replaced by another directory.
  std::error_code Configure(const std::vector<DriveMapping>& drives,
                            const std::filesystem::path& host_cwd);

  // CMOS register 0x10 for this mapping: a mapped A: or B: is a 1.44 MB drive (type 4).
  std::uint8_t DisketteTypesByte() const;

  // Drives: 0 = A:, 1 = B:, 2 = C: ...
  int CurrentDrive() const { return current_drive_; }
  bool DriveMapped(int drive) const;
  std::uint16_t SelectDrive(int drive);
  // The current directory of `drive` (0 = the current drive, 1 = A: ...), as DOS function
  // 47h gives it: without the drive and without the leading "\" ("" at the root). A
  // mapped drive whose host directory is not there is not ready.
  std::uint16_t GetCurrentDirectory(int drive, std::string& path);
  // "C:\HOME\ANA" (a root is "C:\").
  std::string CurrentDriveAndDirectory() const;
  // Changes the current directory of the drive the path names (the current drive unless
  // it starts with a letter and ":"); never changes the current drive.
  std::uint16_t ChangeDirectory(std::string_view path);

  // The host path a DOS path names: an existing entry found ignoring case, or else the
  // name as given in the resolved directory. Empty when the directory part does not
  // resolve.
  std::filesystem::path HostPath(std::string_view dos_path) const;

  // A normal file (not hidden, system or a directory) of this name exists.
  bool NormalFileExists(std::string_view path) const;

  // Critical-error vector.
  CriticalErrorHandler* CriticalErrorVector() const { return critical_handler_; }
  void SetCriticalErrorVector(CriticalErrorHandler* handler) { critical_handler_ = handler; }

  // Disk transfer area used by FindFirst and FindNext; Dos has a default one.
  FindData* TransferArea() const { return transfer_area_; }
  void SetTransferArea(FindData* area) { transfer_area_ = area ? area : &default_area_; }

  // DOS 4Eh/4Fh. `pattern` may carry a drive and a directory before the wildcard pattern.
  // Normal files always match; hidden, system and directory entries only when their
  // bits are in `attribute`. "." and ".." come first in every directory but a root.
  // 18 when nothing more matches.
  std::uint16_t FindFirst(std::string_view pattern, std::uint16_t attribute);
  std::uint16_t FindNext();

  // Files. Create opens a file for writing in one piece: the bytes go to a new hidden
  // temporary file beside the target, and Commit puts it in the target's place in one
  // step (an existing file of that name, in whatever letter case, is replaced and keeps
  // its permissions). Closing a created file without Commit throws the bytes away and
  // leaves any old file as it was. A read-only, hidden or system target or a directory
  // is refused (5).
  std::uint16_t Create(std::string_view path, std::uint16_t& handle);
  std::uint16_t Commit(std::uint16_t handle);
  std::uint16_t Open(std::string_view path, std::uint16_t& handle);
  // Reads up to buffer.size() bytes; `count` 0 means the end of the file.
  std::uint16_t Read(std::uint16_t handle, std::span<char> buffer, std::size_t& count);
  std::uint16_t Write(std::uint16_t handle, std::string_view bytes);
  std::uint16_t Close(std::uint16_t handle);
  int OpenFileCount() const { return static_cast<int>(files_.size()); }

  // Test seam: the call of `operation` after the next `after_calls` successful ones
  // fails with `code` (a critical code reaches the critical-error handler as a real
  // one would). Several failures may be pending.
  void FailNext(DosOperation operation, std::uint16_t code, int after_calls = 0);

 private:
  struct OpenFile {
    std::FILE* file = nullptr;
    bool writing = false;
    bool write_failed = false;
    std::filesystem::path temp;    // writing: where the bytes go
    std::filesystem::path target;  // writing: what Commit replaces
  };
  struct PendingFailure {
    DosOperation operation;
    std::uint16_t code;
    int after_calls;
  };
  struct ParsedPath {
    int drive = 0;
    bool absolute = false;
    std::vector<std::string> components;  // CP437, as given
  };

  // Reports a failure: a critical code goes to the critical-error handler first.
  std::uint16_t Fail(std::uint16_t code);
  // 0 or the code a pending test failure of `operation` gives now.
  std::uint16_t Injected(DosOperation operation);

  std::uint16_t Parse(std::string_view dos_path, ParsedPath& parsed) const;
  std::filesystem::path DirectoryOf(int drive, const std::vector<std::string>& parts) const;
  // The DOS names of the host components `parts` below the drive's root, joined by "\".
  void JoinDosNames(int drive, const std::vector<std::string>& parts, std::string& out) const;
  // Resolves the components as directories from the drive's root or current directory.
  std::uint16_t ResolveDirectory(const ParsedPath& parsed, std::size_t count,
                                 std::vector<std::string>& parts) const;
  // Resolves a path to a file: `host` is the existing entry, or (when `may_be_new`) the
  // new name in the resolved directory; `exists` tells which.
  std::uint16_t ResolveFile(std::string_view dos_path, bool may_be_new, std::filesystem::path& host,
                            bool& exists) const;
  std::uint16_t RootReady(int drive) const;
  std::uint16_t AddFile(OpenFile file, std::uint16_t& handle);
  void FollowWorkingDirectory();

  Activity& activity_;
  std::map<int, std::filesystem::path> roots_;            // drive -> host directory
  std::map<int, std::vector<std::string>> current_dirs_;  // drive -> components (host names)
  int current_drive_ = 2;
  CriticalErrorHandler* critical_handler_ = nullptr;
  FindData default_area_;
  FindData* transfer_area_ = &default_area_;
  std::map<std::uint16_t, OpenFile> files_;
  std::vector<PendingFailure> failures_;
  std::uint64_t temp_counter_ = 0;
};

// The DOS error code for a host error; `in_directory_part` tells a missing directory
// (3) from a missing file (2).
std::uint16_t DosErrorFromHost(const std::error_code& ec, bool in_directory_part);

}  // namespace marquee
