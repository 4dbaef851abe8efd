// A directory tree made for one test under the system's temporary directory and
// removed afterwards, and the process's working directory put back as it was (the
// machine's DOS moves it with the current directory).
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace marquee::testing {

class TempTree {
 public:
  TempTree() : saved_cwd_(std::filesystem::current_path()) {
    std::random_device seed;
    root_ = std::filesystem::temp_directory_path() /
            ("marquee-files-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(root_);
    root_ = std::filesystem::canonical(root_);
  }
  ~TempTree() {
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
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path operator/(std::string_view rel) const { return root_ / rel; }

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
