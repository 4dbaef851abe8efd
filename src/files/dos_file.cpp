#include "files/dos_file.h"

#include <algorithm>

namespace marquee {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

std::uint16_t DosFile::Open(std::string_view path) {
  Close();
  const std::uint16_t err = dos_.Open(path, handle_);
  open_ = err == dos_error::kNone;
  pos_ = end_ = 0;
  at_end_ = false;
  return err;
}

std::uint16_t DosFile::Create(std::string_view path) {
  Close();
  const std::uint16_t err = dos_.Create(path, handle_);
  open_ = err == dos_error::kNone;
  return err;
}

std::uint16_t DosFile::Write(std::string_view bytes) {
  if (!open_) return dos_error::kInvalidHandle;
  return dos_.Write(handle_, bytes);
}

std::uint16_t DosFile::Commit() {
  if (!open_) return dos_error::kInvalidHandle;
  open_ = false;
  return dos_.Commit(handle_);
}

void DosFile::Close() {
  if (!open_) return;
  open_ = false;
  dos_.Close(handle_);
}

std::uint16_t DosFile::Fill() {
  if (!open_) return dos_error::kInvalidHandle;
  if (buffer_.empty()) buffer_.resize(kBufferSize);
  pos_ = end_ = 0;
  std::size_t count = 0;
  const std::uint16_t err = dos_.Read(handle_, buffer_, count);
  if (err) return err;
  end_ = count;
  at_end_ = count == 0;
  return dos_error::kNone;
}

int DosFile::PeekByte(std::uint16_t& error) {
  error = dos_error::kNone;
  if (pos_ == end_) {
    if (at_end_) return -1;
    error = Fill();
    if (error || at_end_) return -1;
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

int DosFile::ReadByte(std::uint16_t& error) {
  const int b = PeekByte(error);
  if (b >= 0) ++pos_;
  return b;
}

DosFile::LineRead DosFile::ReadLine(std::string& line, std::size_t keep, std::uint16_t& error,
                                    const std::function<bool()>& go_on) {
  line.clear();
  if (PeekByte(error) < 0) return LineRead::EndOfFile;
  for (;;) {
    if (line.size() >= keep) {
      // Passing over the rest of a long line, a buffer at a time, asking before each
      // further read.
      const char* const from = buffer_.data() + pos_;
      const char* const to = buffer_.data() + end_;
      const char* const line_end = std::find_if(from, to, [](char c) { return c == '\r' || c == '\n'; });
      pos_ += static_cast<std::size_t>(line_end - from);
      if (pos_ == end_ && !at_end_ && go_on && !go_on()) return LineRead::Stopped;
    }
    const int b = ReadByte(error);
    if (b < 0) break;
    if (b == '\r') {
      if (PeekByte(error) == '\n') ++pos_;
      break;
    }
    if (b == '\n') break;
    if (line.size() < keep) line.push_back(static_cast<char>(b));
  }
  return error ? LineRead::EndOfFile : LineRead::Line;
}

std::string_view DosFile::ReadChunk(std::uint16_t& error) {
  error = dos_error::kNone;
  if (pos_ == end_) {
    if (at_end_) return {};
    error = Fill();
    if (error) return {};
  }
  const std::string_view chunk(buffer_.data() + pos_, end_ - pos_);
  pos_ = end_;
  return chunk;
}

}  // namespace marquee
