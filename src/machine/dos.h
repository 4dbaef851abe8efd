// The DOS view of the host file system: drive letters mapped to host directories, a
// current drive and a current directory per drive, DOS-form paths (upper case, "\"),
// and DOS error codes instead of exceptions. The process's working directory follows
// the current drive's current directory, so relative names mean what they meant on DOS.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "machine/activity.h"

namespace marquee {

// DOS error codes the program sees.
namespace dos_error {
constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kPathNotFound = 3;
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kInvalidDrive = 15;
constexpr std::uint16_t kNoMoreFiles = 18;
constexpr std::uint16_t kWriteProtected = 19;
constexpr std::uint16_t kNotReady = 21;
constexpr std::uint16_t kGeneralFailure = 31;
}  // namespace dos_error

struct DriveMapping {
  char letter = 'C';  // 'A'..'Z'
  std::filesystem::path host_dir;
};

class Dos {
 public:
  explicit Dos(Activity& activity) : activity_(activity) {}

  // Maps the drives (C: is "/" unless given) and takes the current drive and directory
  // from the host working directory `host_cwd`.
  void Configure(const std::vector<DriveMapping>& drives, const std::filesystem::path& host_cwd);

  // 0 = A:, 1 = B:, 2 = C: ...
  int CurrentDrive() const { return current_drive_; }
  bool DriveMapped(int drive) const;
  std::uint16_t SelectDrive(int drive);
  // The current directory of `drive` (0 = the current drive, 1 = A: ...), as DOS function
  // 47h gives it: without the drive and without the leading "\" ("" at the root).
  std::uint16_t GetCurrentDirectory(int drive, std::string& path) const;
  // "C:\HOME\ANA" (a root is "C:\").
  std::string CurrentDriveAndDirectory() const;
  std::uint16_t ChangeDirectory(std::string_view path);

  // The host path a DOS path names (resolved case-insensitively), for opening files.
  std::filesystem::path HostPath(std::string_view dos_path) const;

 private:
  void FollowWorkingDirectory();

  Activity& activity_;
  std::map<int, std::filesystem::path> roots_;  // drive -> host directory
  std::map<int, std::vector<std::string>> current_dirs_;  // drive -> components (host names)
  int current_drive_ = 2;
};

}  // namespace marquee
