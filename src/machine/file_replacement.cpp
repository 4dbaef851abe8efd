#include "machine/file_replacement.h"

#include <cerrno>
#include <random>
#include <string>

namespace marquee::file_replacement {

namespace fs = std::filesystem;

namespace {
constexpr int kAttempts = 100;
}

fs::path ResolveTarget(const fs::path& target, std::error_code& ec) {
  ec.clear();
  if (!fs::is_symlink(target, ec)) {
    if (ec == std::errc::no_such_file_or_directory) ec.clear();
    return target;
  }
  return fs::canonical(target, ec);
}

std::FILE* CreateTemporary(const fs::path& dir, std::uint64_t& counter, fs::path& temp,
                           std::error_code& ec) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temp = dir / (".marquee-" + std::to_string(counter++ % 1000000007) + ".tmp");
    errno = 0;
    // "x": created here and now, or not at all; never through a link of that name.
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (f) {
      ec.clear();
      return f;
    }
    ec = std::error_code(errno ? errno : EIO, std::generic_category());
    if (ec != std::errc::file_exists) return nullptr;
  }
  ec = std::make_error_code(std::errc::file_exists);
  return nullptr;
}

std::uint64_t RandomCounter() {
  std::random_device seed;
  return (static_cast<std::uint64_t>(seed()) << 16) ^ seed();
}

std::error_code PutInPlace(const fs::path& temp, const fs::path& target) {
  std::error_code ec;
  const fs::file_status old = fs::status(target, ec);
  if (!ec && fs::is_regular_file(old)) fs::permissions(temp, old.permissions(), ec);
  ec.clear();
  fs::rename(temp, target, ec);
  return ec;
}

}  // namespace marquee::file_replacement
