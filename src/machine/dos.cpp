// Provisional minimal implementation: drive mapping, current directories and plain
// path resolution. Find first/next, files, attributes and error injection follow.
#include "machine/dos.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace marquee {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void Dos::Configure(const std::vector<DriveMapping>& drives, const std::filesystem::path& host_cwd) {
  roots_.clear();
  current_dirs_.clear();
  roots_[2] = "/";
  for (const auto& d : drives) {
    const int letter = std::toupper(static_cast<unsigned char>(d.letter)) - 'A';
    if (letter >= 0 && letter < 26) roots_[letter] = std::filesystem::weakly_canonical(d.host_dir);
  }
  // The current drive is the one whose directory is the longest prefix of the cwd.
  const auto cwd = std::filesystem::weakly_canonical(host_cwd);
  std::size_t best = 0;
  current_drive_ = 2;
  for (const auto& [drive, root] : roots_) {
    auto rel = cwd.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    const std::size_t len = root.string().size();
    if (len >= best) {
      best = len;
      current_drive_ = drive;
    }
  }
  std::vector<std::string> parts;
  auto rel = cwd.lexically_relative(roots_[current_drive_]);
  for (const auto& p : rel) {
    if (p != "." && !p.empty()) parts.push_back(p.string());
  }
  current_dirs_[current_drive_] = parts;
}

bool Dos::DriveMapped(int drive) const { return roots_.count(drive) != 0; }

std::uint16_t Dos::SelectDrive(int drive) {
  activity_.Note();
  if (!DriveMapped(drive)) return dos_error::kInvalidDrive;
  current_drive_ = drive;
  FollowWorkingDirectory();
  return dos_error::kNone;
}

std::uint16_t Dos::GetCurrentDirectory(int drive, std::string& path) const {
  const int d = drive == 0 ? current_drive_ : drive - 1;
  if (!DriveMapped(d)) return dos_error::kInvalidDrive;
  path.clear();
  auto it = current_dirs_.find(d);
  if (it == current_dirs_.end()) return dos_error::kNone;
  for (std::size_t i = 0; i < it->second.size(); ++i) {
    if (i) path += '\\';
    path += Upper(it->second[i]);
  }
  return dos_error::kNone;
}

std::string Dos::CurrentDriveAndDirectory() const {
  std::string dir;
  GetCurrentDirectory(0, dir);
  return std::string(1, static_cast<char>('A' + current_drive_)) + ":\\" + dir;
}

std::uint16_t Dos::ChangeDirectory(std::string_view path) {
  activity_.Note();
  if (path.empty()) return dos_error::kFileNotFound;
  int drive = current_drive_;
  std::string p(path);
  if (p.size() >= 2 && p[1] == ':') {
    drive = std::toupper(static_cast<unsigned char>(p[0])) - 'A';
    p = p.substr(2);
    if (!DriveMapped(drive)) return dos_error::kInvalidDrive;
  }
  std::vector<std::string> parts = (!p.empty() && p[0] == '\\') ? std::vector<std::string>{} : current_dirs_[drive];
  std::string part;
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") return true;
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
      return true;
    }
    std::filesystem::path dir = roots_[drive];
    for (const auto& q : parts) dir /= q;
    std::error_code ec;
    std::string found;
    if (std::filesystem::is_directory(dir / part, ec)) {
      found = part;
    } else {
      for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (Upper(e.path().filename().string()) == Upper(part) && e.is_directory(ec)) {
          found = e.path().filename().string();
          break;
        }
      }
    }
    if (found.empty()) return false;
    parts.push_back(found);
    return true;
  };
  for (char c : p) {
    if (c == '\\' || c == '/') {
      if (!flush()) return dos_error::kPathNotFound;
      part.clear();
    } else {
      part += c;
    }
  }
  if (!flush()) return dos_error::kPathNotFound;
  current_dirs_[drive] = parts;
  if (drive == current_drive_) FollowWorkingDirectory();
  return dos_error::kNone;
}

std::filesystem::path Dos::HostPath(std::string_view dos_path) const {
  std::string p(dos_path);
  int drive = current_drive_;
  if (p.size() >= 2 && p[1] == ':') {
    drive = std::toupper(static_cast<unsigned char>(p[0])) - 'A';
    p = p.substr(2);
  }
  auto root = roots_.find(drive);
  if (root == roots_.end()) return {};
  std::filesystem::path out = root->second;
  if (p.empty() || p[0] != '\\') {
    auto it = current_dirs_.find(drive);
    if (it != current_dirs_.end()) {
      for (const auto& q : it->second) out /= q;
    }
  }
  std::string part;
  for (char c : p + "\\") {
    if (c == '\\' || c == '/') {
      if (!part.empty()) out /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  return out;
}

void Dos::FollowWorkingDirectory() {
  std::filesystem::path dir = roots_[current_drive_];
  for (const auto& q : current_dirs_[current_drive_]) dir /= q;
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
}

}  // namespace marquee
