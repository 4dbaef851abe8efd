// A directory made for one test under the system's temporary directory, with a name no
// other test or run shares (tests run in parallel), removed with all it holds at the
// end; the process's working directory is put back as it was (the machine's DOS, and
// the tests that look for SETUP.DAT, move it).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace marquee::testing {

class TempDir {
 public:
  explicit TempDir(std::string_view label = "test") : saved_cwd_(std::filesystem::current_path()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("marquee-" + std::string(label) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    root_ = std::filesystem::canonical(pattern);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(saved_cwd_, ec);
    // Read-only directories made by a test must not stop the clean-up.
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add |
                                       std::filesystem::perm_options::nofollow,
                                   ec);
      ec.clear();
    }
    std::filesystem::remove_all(root_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path operator/(std::string_view rel) const { return root_ / rel; }

  // Makes the directory the process's working directory until the end.
  void Enter() const { std::filesystem::current_path(root_); }

  std::filesystem::path Dir(std::string_view rel) const {
    std::filesystem::create_directories(root_ / rel);
    return root_ / rel;
  }
  std::filesystem::path File(std::string_view rel, std::string_view bytes = {}) const {
    const auto path = root_ / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string Read(std::string_view rel) const { return ReadFile(root_ / rel); }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The entries directly in `rel`, hidden ones included.
  int CountEntries(std::string_view rel = {}) const {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root_ / rel)) ++n;
    return n;
  }

 private:
  std::filesystem::path saved_cwd_;
  std::filesystem::path root_;
};

}  // namespace marquee::testing
