#include "host/web/pairing_token.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <boost/asio/ip/address.hpp>
#include <cerrno>
#include <cstring>

namespace marquee {

namespace {

// Reads exactly `size` random bytes; false when the kernel cannot give them.
bool RandomBytes(unsigned char* out, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = getrandom(out + got, size - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Reason(const std::filesystem::path& path, const std::string& what) {
  return path.string() + ": " + what;
}

}  // namespace

std::string NewPairingToken() {
  std::array<unsigned char, kPairingTokenLength / 2> bytes{};
  if (!RandomBytes(bytes.data(), bytes.size())) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  token.reserve(kPairingTokenLength);
  for (const unsigned char b : bytes) {
    token.push_back(kHex[b >> 4]);
    token.push_back(kHex[b & 15]);
  }
  return token;
}

bool IsPairingToken(std::string_view text) {
  if (text.size() != kPairingTokenLength) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool LoadOrCreateToken(const std::filesystem::path& path, std::string& token, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = Reason(path, what);
    return false;
  };
  // O_NOFOLLOW: a link planted in the token's place is refused, never followed.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    const std::string fresh = NewPairingToken();
    if (fresh.empty()) return fail("no random bytes for a new token");
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail(std::string("cannot create: ") + std::strerror(errno));
    const std::string text = fresh + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t n = write(fd, text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const std::string why = std::strerror(errno);
        close(fd);
        unlink(path.c_str());
        return fail("cannot write: " + why);
      }
      written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
      unlink(path.c_str());
      return fail("cannot write the new token");
    }
    token = fresh;
    return true;
  }
  if (fd < 0) return fail(std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    close(fd);
    return fail("cannot read its state");
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return fail("not a regular file");
  }
  if (st.st_uid != geteuid()) {
    close(fd);
    return fail("belongs to another user");
  }
  if ((st.st_mode & 077) != 0) {
    close(fd);
    return fail("others may read or write it (chmod 600)");
  }
  // A token and a newline at most; one byte more shows that the file holds more.
  std::array<char, kPairingTokenLength + 2> buffer{};
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = std::strerror(errno);
      close(fd);
      return fail("cannot read: " + why);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  std::string_view text(buffer.data(), got);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!IsPairingToken(text)) return fail("does not hold exactly a token (32 lower-case hex digits)");
  token = std::string(text);
  return true;
}

bool TokenMatches(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    diff = static_cast<unsigned char>(diff | (static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i])));
  }
  return diff == 0;
}

bool IsWebLoopbackAddress(std::string_view address) {
  if (address.size() == 9) {
    std::string lower(address);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "localhost") return true;
  }
  boost::system::error_code ec;
  const auto parsed = boost::asio::ip::make_address(std::string(address), ec);
  return !ec && parsed.is_loopback();
}

}  // namespace marquee
