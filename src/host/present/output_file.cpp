#include "host/present/output_file.h"

#include <cerrno>
#include <system_error>

namespace marquee {

namespace {

// The reason a stream operation failed, from the system call under it: errno is cleared
// before the operation, so a value found afterwards is that call's.
std::string Reason(int error_number) {
  return error_number != 0 ? std::error_code(error_number, std::generic_category()).message()
                           : "the data did not reach it";
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& path, std::string what)
    : path_(path), what_(std::move(what)) {
  errno = 0;
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) Fail(errno);
}

void LogFile::Write(std::string_view text) {
  if (!ok()) return;
  errno = 0;
  file_.write(text.data(), static_cast<std::streamsize>(text.size()));
  // A full device takes the bytes into the stream's buffer and refuses them at the flush.
  file_.flush();
  if (!file_) Fail(errno);
}

bool LogFile::Close() {
  if (file_.is_open()) {
    errno = 0;
    file_.close();
    if (!file_ && ok()) Fail(errno);
  }
  return ok();
}

void LogFile::Fail(int error_number) {
  failure_ = "cannot write " + what_ + " " + path_.string() + ": " + Reason(error_number);
  // Nothing more goes to it; what reached it stays.
  file_.close();
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string* reason) {
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The bytes may sit in the stream's buffer until the close: only its outcome tells.
    if (out) out.close();
  }
  if (out) return true;
  if (reason) *reason = Reason(errno);
  return false;
}

}  // namespace marquee
