#include "machine/dos.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "machine/cp437.h"
#include "machine/dos_names.h"
#include "machine/file_replacement.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#define MARQUEE_HAVE_ACCESS 1
#endif
#if __has_include(<sys/stat.h>) && __has_include(<sys/statvfs.h>) && __has_include(<fcntl.h>)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#if defined(STATX_BASIC_STATS) && defined(STATX_ATTR_IMMUTABLE) && defined(MARQUEE_HAVE_ACCESS)
#define MARQUEE_HAVE_STATX 1
#endif
#endif

namespace marquee {

namespace fs = std::filesystem;
using dos_names::EqualIgnoringCase;
using dos_names::ShownName;
using dos_names::UpperAscii;

// The state of one directory search, kept in its find-data area.
struct FindData::Search {
  fs::path dir;
  std::string pattern;
  std::uint8_t attribute = 0;
  int dots_left = 0;  // "." and ".." still to report (2, 1 or 0)
  bool started = false;
  // The directory's entries as the search began, with their DOS names and the entry
  // type the listing gave.
  std::vector<std::string> hosts;
  std::vector<std::string> names;
  std::vector<fs::file_type> types;
  std::size_t next = 0;
  // The directory's file system is mounted read-only: every file in it is.
  bool read_only_volume = false;
  // The directory, open for looking at its entries by name alone (-1 where it could not
  // be opened: then by their whole paths).
  int dir_fd = -1;
  // Whom the process acts as, asked once a search.
  unsigned long euid = 0;

  Search() = default;
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;
  ~Search();
};

FindData::Search::~Search() {
#ifdef MARQUEE_HAVE_STATX
  if (dir_fd >= 0) ::close(dir_fd);
#endif
}

namespace {

constexpr std::uint8_t kSelectable = dos_attr::kHidden | dos_attr::kSystem | dos_attr::kDirectory;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool ReadOnly(const fs::path& path, fs::perms perms) {
  if ((perms & fs::perms::owner_write) == fs::perms::none) return true;
#ifdef MARQUEE_HAVE_ACCESS
  return ::access(path.c_str(), W_OK) != 0;
#else
  (void)path;
  return false;
#endif
}

// The attribute byte of a host entry called `name` at `path`.
std::uint8_t AttributesOf(const fs::path& path, std::string_view name) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);  // follows links, as opening does
  std::uint8_t attr = 0;
  if (ec || st.type() == fs::file_type::not_found) {
    attr = dos_attr::kSystem;  // a dangling link
  } else if (st.type() == fs::file_type::directory) {
    attr = dos_attr::kDirectory;
  } else if (st.type() == fs::file_type::regular) {
    if (ReadOnly(path, st.permissions())) attr = dos_attr::kReadOnly;
  } else {
    attr = dos_attr::kSystem;
  }
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= dos_attr::kHidden;
  return attr;
}

// What a directory search reports of one entry.
struct EntryFacts {
  std::uint8_t attribute = 0;
  std::uint64_t size = 0;
};

std::uint8_t HiddenBit(std::string_view name) {
  return !name.empty() && name[0] == '.' && name != "." && name != ".." ? dos_attr::kHidden : 0;
}

bool ReadOnlyVolume(const fs::path& dir) {
#ifdef MARQUEE_HAVE_STATX
  struct statvfs vfs {};
  return ::statvfs(dir.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
#else
  (void)dir;
  return false;
#endif
}

// The attributes and size of a listed entry, with as few calls as the answer needs: a
// directory or a special file the listing already named costs none; a file, a link or
// an entry of unknown type one status call, and a second (access) only for a file the
// process neither owns nor may write as the superuser.
EntryFacts FactsOf(const fs::path& path, std::string_view name, fs::file_type listed,
                   const FindData::Search& search) {
  EntryFacts facts;
  const std::uint8_t hidden = HiddenBit(name);
  switch (listed) {
    case fs::file_type::directory:
      facts.attribute = dos_attr::kDirectory | hidden;
      return facts;
    case fs::file_type::regular:
    case fs::file_type::symlink:
    case fs::file_type::none:
    case fs::file_type::unknown:
      break;
    default:
      facts.attribute = dos_attr::kSystem | hidden;
      return facts;
  }
#ifdef MARQUEE_HAVE_STATX
  // Relative to the open directory the system looks up one name, not the whole path.
  const std::string bare(name);
  const int at = search.dir_fd >= 0 ? search.dir_fd : AT_FDCWD;
  const char* const what = search.dir_fd >= 0 ? bare.c_str() : path.c_str();
  struct statx st {};
  if (::statx(at, what, 0, STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE, &st) != 0) {
    facts.attribute = dos_attr::kSystem | hidden;  // a dangling link
    return facts;
  }
  if (S_ISDIR(st.stx_mode)) {
    facts.attribute = dos_attr::kDirectory | hidden;
    return facts;
  }
  if (!S_ISREG(st.stx_mode)) {
    facts.attribute = dos_attr::kSystem | hidden;
    return facts;
  }
  facts.size = st.stx_size;
  bool read_only = (st.stx_mode & S_IWUSR) == 0 || search.read_only_volume ||
                   (st.stx_attributes & st.stx_attributes_mask & STATX_ATTR_IMMUTABLE) != 0;
  if (!read_only) {
    const auto me = static_cast<uid_t>(search.euid);
    // Its owner, or the superuser, may write a file whose owner bit allows it; anyone
    // else depends on groups and access lists, which the system answers.
    if (me != 0 && st.stx_uid != me) read_only = ::faccessat(at, what, W_OK, 0) != 0;
  }
  facts.attribute = (read_only ? dos_attr::kReadOnly : 0) | hidden;
  return facts;
#else
  (void)search;
  facts.attribute = AttributesOf(path, name);
  if ((facts.attribute & (dos_attr::kDirectory | dos_attr::kSystem)) == 0) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (!ec) facts.size = size;
  }
  return facts;
#endif
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The host names of the entries of `dir` and their DOS names, index for index.
struct NamedEntries {
  std::vector<std::string> hosts;
  std::vector<std::string> names;
  std::vector<fs::file_type> types;  // as the listing gave them (none: not told)
};

#ifdef MARQUEE_HAVE_STATX
fs::file_type ListedType(unsigned char d_type) {
  switch (d_type) {
    case DT_DIR: return fs::file_type::directory;
    case DT_REG: return fs::file_type::regular;
    case DT_LNK: return fs::file_type::symlink;
    case DT_FIFO: return fs::file_type::fifo;
    case DT_SOCK: return fs::file_type::socket;
    case DT_CHR: return fs::file_type::character;
    case DT_BLK: return fs::file_type::block;
    default: return fs::file_type::none;
  }
}
#endif

std::error_code ListEntries(const fs::path& dir, NamedEntries& out) {
  out = NamedEntries{};
  std::error_code ec;
#ifdef MARQUEE_HAVE_STATX
  // The listing itself tells each entry's type, which the library's iterator keeps
  // out of reach.
  DIR* const d = ::opendir(dir.c_str());
  if (!d) return {errno, std::generic_category()};
  for (;;) {
    errno = 0;
    const dirent* const e = ::readdir(d);
    if (!e) {
      if (errno != 0) ec = {errno, std::generic_category()};
      break;
    }
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    out.hosts.emplace_back(name);
    out.types.push_back(ListedType(e->d_type));
  }
  ::closedir(d);
#else
  fs::directory_iterator it(dir, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    out.hosts.push_back(it->path().filename().string());
    out.types.push_back(fs::file_type::none);
  }
#endif
  out.names = dos_names::DistinctDosNames(out.hosts);
  return ec;
}

// The host name of the entry of `dir` whose DOS name a component is (in any letter
// case). `want_directory` accepts only a directory.
std::optional<std::string> FindChild(const fs::path& dir, std::string_view component,
                                     bool want_directory) {
  NamedEntries entries;
  ListEntries(dir, entries);
  for (std::size_t i = 0; i < entries.names.size(); ++i) {
    if (!EqualIgnoringCase(entries.names[i], component)) continue;
    if (want_directory && !IsDirectory(dir / entries.hosts[i])) return std::nullopt;
    return entries.hosts[i];
  }
  return std::nullopt;
}

// The DOS name of the entry `host` of `dir`.
std::string DosNameIn(const fs::path& dir, const std::string& host) {
  NamedEntries entries;
  ListEntries(dir, entries);
  for (std::size_t i = 0; i < entries.hosts.size(); ++i) {
    if (entries.hosts[i] == host) return entries.names[i];
  }
  return UpperAscii(ShownName(host));
}

}  // namespace

std::uint16_t DosErrorFromHost(const std::error_code& ec, bool in_directory_part) {
  using std::errc;
  if (!ec) return dos_error::kNone;
  if (ec == errc::no_such_file_or_directory) {
    return in_directory_part ? dos_error::kPathNotFound : dos_error::kFileNotFound;
  }
  if (ec == errc::not_a_directory || ec == errc::filename_too_long ||
      ec == errc::too_many_symbolic_link_levels || ec == errc::invalid_argument) {
    return dos_error::kPathNotFound;
  }
  if (ec == errc::permission_denied || ec == errc::operation_not_permitted ||
      ec == errc::is_a_directory || ec == errc::file_exists || ec == errc::text_file_busy ||
      ec == errc::device_or_resource_busy || ec == errc::directory_not_empty) {
    return dos_error::kAccessDenied;
  }
  if (ec == errc::too_many_files_open || ec == errc::too_many_files_open_in_system) {
    return dos_error::kTooManyOpenFiles;
  }
  if (ec == errc::read_only_file_system) return dos_error::kWriteProtected;
  if (ec == errc::no_such_device || ec == errc::no_such_device_or_address) {
    return dos_error::kNotReady;
  }
#ifdef ENOMEDIUM
  if (ec.value() == ENOMEDIUM) return dos_error::kNotReady;
#endif
  if (ec == errc::no_space_on_device || ec == errc::file_too_large) return dos_error::kDiskFull;
#ifdef EDQUOT
  if (ec.value() == EDQUOT) return dos_error::kDiskFull;
#endif
  return dos_error::kGeneralFailure;
}

Dos::Dos(Activity& activity) : activity_(activity) {
  temp_counter_ = file_replacement::RandomCounter();
  roots_[2] = "/";
}

Dos::~Dos() {
  for (auto& [handle, file] : files_) {
    std::fclose(file.file);
    if (file.writing) {
      std::error_code ec;
      fs::remove(file.temp, ec);
    }
  }
}

std::error_code Dos::Configure(const std::vector<DriveMapping>& drives, const fs::path& host_cwd) {
  roots_.clear();
  current_dirs_.clear();
  std::error_code ec;
  roots_[2] = "/";
  if (host_cwd.empty()) return std::make_error_code(std::errc::no_such_file_or_directory);
  // Every file operation goes by the whole path: one the system cannot take (deeper
  // than its limit) would leave the directory unreachable.
  if (!fs::is_directory(host_cwd, ec)) {
    return ec ? ec : std::make_error_code(std::errc::not_a_directory);
  }
  for (const auto& d : drives) {
    const int letter = UpperAscii(d.letter) - 'A';
    if (letter < 0 || letter >= 26) continue;
    fs::path root = fs::weakly_canonical(d.host_dir, ec);
    if (ec) root = fs::absolute(d.host_dir, ec).lexically_normal();
    roots_[letter] = root;
  }
  const fs::path cwd = fs::canonical(host_cwd, ec);
  if (ec) return ec;
  std::size_t best = 0;
  current_drive_ = 2;
  for (const auto& [drive, root] : roots_) {
    const fs::path rel = cwd.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    const std::size_t len = root.native().size();
    if (len >= best) {
      best = len;
      current_drive_ = drive;
    }
  }
  std::vector<std::string> parts;
  for (const auto& p : cwd.lexically_relative(roots_[current_drive_])) {
    if (!p.empty() && p != ".") parts.push_back(p.string());
  }
  current_dirs_[current_drive_] = parts;
  FollowWorkingDirectory();
  return {};
}

std::uint8_t Dos::DisketteTypesByte() const {
  constexpr std::uint8_t k144Mb = 4;
  std::uint8_t value = 0;
  if (DriveMapped(0)) value |= static_cast<std::uint8_t>(k144Mb << 4);
  if (DriveMapped(1)) value |= k144Mb;
  return value;
}

bool Dos::DriveMapped(int drive) const { return roots_.count(drive) != 0; }

std::uint16_t Dos::Fail(std::uint16_t code) {
  if (dos_error::IsCritical(code) && critical_handler_) {
    critical_handler_->OnCriticalError(static_cast<std::uint8_t>(code - 19));
  }
  return code;
}

std::uint16_t Dos::Injected(DosOperation operation) {
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (it->operation != operation) continue;
    if (it->after_calls > 0) {
      --it->after_calls;
      return dos_error::kNone;
    }
    const std::uint16_t code = it->code;
    failures_.erase(it);
    return code;
  }
  return dos_error::kNone;
}

void Dos::FailNext(DosOperation operation, std::uint16_t code, int after_calls) {
  failures_.push_back({operation, code, std::max(after_calls, 0)});
}

std::uint16_t Dos::RootReady(int drive) const {
  const auto root = roots_.find(drive);
  if (root == roots_.end()) return dos_error::kInvalidDrive;
  if (!IsDirectory(root->second)) return dos_error::kNotReady;
  return dos_error::kNone;
}

std::uint16_t Dos::Parse(std::string_view dos_path, ParsedPath& parsed) const {
  dos_path = dos_path.substr(0, dos_path.find('\0'));
  parsed = ParsedPath{};
  parsed.drive = current_drive_;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    const char letter = UpperAscii(dos_path[0]);
    if (letter < 'A' || letter > 'Z') return dos_error::kInvalidDrive;
    parsed.drive = letter - 'A';
    dos_path.remove_prefix(2);
  }
  if (!DriveMapped(parsed.drive)) return dos_error::kInvalidDrive;
  parsed.absolute = !dos_path.empty() && IsSeparator(dos_path[0]);
  std::string part;
  for (char c : dos_path) {
    if (IsSeparator(c)) {
      if (!part.empty()) parsed.components.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parsed.components.push_back(part);
  return dos_error::kNone;
}

void Dos::JoinDosNames(int drive, const std::vector<std::string>& parts, std::string& out) const {
  fs::path dir = DirectoryOf(drive, {});
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += DosNameIn(dir, parts[i]);
    dir /= parts[i];
  }
}

fs::path Dos::DirectoryOf(int drive, const std::vector<std::string>& parts) const {
  const auto root = roots_.find(drive);
  if (root == roots_.end()) return {};
  fs::path dir = root->second;
  for (const auto& p : parts) dir /= p;
  return dir;
}

std::uint16_t Dos::ResolveDirectory(const ParsedPath& parsed, std::size_t count,
                                    std::vector<std::string>& parts) const {
  if (const auto ready = RootReady(parsed.drive)) return ready;
  parts.clear();
  if (!parsed.absolute) {
    const auto it = current_dirs_.find(parsed.drive);
    if (it != current_dirs_.end()) parts = it->second;
    // A current directory that has gone away cannot be gone on from.
    if (!IsDirectory(DirectoryOf(parsed.drive, parts))) return dos_error::kPathNotFound;
  }
  for (std::size_t i = 0; i < count && i < parsed.components.size(); ++i) {
    const std::string& c = parsed.components[i];
    if (c == ".") continue;
    if (c == "..") {
      if (parts.empty()) return dos_error::kPathNotFound;
      parts.pop_back();
      continue;
    }
    const auto child = FindChild(DirectoryOf(parsed.drive, parts), c, true);
    if (!child) return dos_error::kPathNotFound;
    parts.push_back(*child);
  }
  return dos_error::kNone;
}

std::uint16_t Dos::ResolveFile(std::string_view dos_path, bool may_be_new, fs::path& host,
                               bool& exists) const {
  exists = false;
  ParsedPath parsed;
  if (const auto err = Parse(dos_path, parsed)) return err;
  if (parsed.components.empty()) return dos_error::kFileNotFound;
  std::vector<std::string> parts;
  if (const auto err = ResolveDirectory(parsed, parsed.components.size() - 1, parts)) return err;
  const std::string& last = parsed.components.back();
  if (last == "." || last == "..") return dos_error::kAccessDenied;
  const fs::path dir = DirectoryOf(parsed.drive, parts);
  if (const auto child = FindChild(dir, last, false)) {
    host = dir / *child;
    exists = true;
    return dos_error::kNone;
  }
  if (!may_be_new) return dos_error::kFileNotFound;
  const auto name = dos_names::NewHostName(last);
  if (!name) return dos_error::kPathNotFound;
  host = dir / *name;
  return dos_error::kNone;
}

std::uint16_t Dos::SelectDrive(int drive) {
  activity_.Note();
  if (const auto err = Injected(DosOperation::SelectDrive)) return Fail(err);
  if (!DriveMapped(drive)) return dos_error::kInvalidDrive;
  current_drive_ = drive;
  FollowWorkingDirectory();
  return dos_error::kNone;
}

std::uint16_t Dos::GetCurrentDirectory(int drive, std::string& path) {
  activity_.Note();
  if (const auto err = Injected(DosOperation::GetCurrentDirectory)) return Fail(err);
  const int d = drive == 0 ? current_drive_ : drive - 1;
  if (const auto err = RootReady(d)) return Fail(err);
  path.clear();
  const auto it = current_dirs_.find(d);
  if (it != current_dirs_.end()) JoinDosNames(d, it->second, path);
  return dos_error::kNone;
}

std::string Dos::CurrentDriveAndDirectory() const {
  std::string out(1, static_cast<char>('A' + current_drive_));
  out += ":\\";
  const auto it = current_dirs_.find(current_drive_);
  if (it != current_dirs_.end()) JoinDosNames(current_drive_, it->second, out);
  return out;
}

std::uint16_t Dos::ChangeDirectory(std::string_view path) {
  activity_.Note();
  if (const auto err = Injected(DosOperation::ChangeDirectory)) return Fail(err);
  if (path.substr(0, path.find('\0')).empty()) return dos_error::kPathNotFound;
  ParsedPath parsed;
  if (const auto err = Parse(path, parsed)) return Fail(err);
  std::vector<std::string> parts;
  if (const auto err = ResolveDirectory(parsed, parsed.components.size(), parts)) return Fail(err);
  current_dirs_[parsed.drive] = parts;
  if (parsed.drive == current_drive_) FollowWorkingDirectory();
  return dos_error::kNone;
}

fs::path Dos::HostPath(std::string_view dos_path) const {
  ParsedPath parsed;
  if (Parse(dos_path, parsed)) return {};
  std::vector<std::string> parts;
  const std::string last = parsed.components.empty() ? "." : parsed.components.back();
  if (last == "." || last == "..") {
    if (ResolveDirectory(parsed, parsed.components.size(), parts)) return {};
    return DirectoryOf(parsed.drive, parts);
  }
  if (ResolveDirectory(parsed, parsed.components.size() - 1, parts)) return {};
  const fs::path dir = DirectoryOf(parsed.drive, parts);
  if (const auto child = FindChild(dir, last, false)) return dir / *child;
  return dir / cp437::ToUtf8(last);
}

bool Dos::NormalFileExists(std::string_view path) const {
  fs::path host;
  bool exists = false;
  if (ResolveFile(path, false, host, exists) || !exists) return false;
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return false;
  return (AttributesOf(host, host.filename().string()) & kSelectable) == 0;
}

void Dos::FollowWorkingDirectory() {
  const auto it = current_dirs_.find(current_drive_);
  const fs::path dir = DirectoryOf(current_drive_, it == current_dirs_.end() ? std::vector<std::string>{} : it->second);
  std::error_code ec;
  if (!dir.empty()) fs::current_path(dir, ec);
}

// --- Directory searches -------------------------------------------------------------

std::uint16_t Dos::FindFirst(std::string_view pattern, std::uint16_t attribute) {
  activity_.Note();
  FindData& area = *transfer_area_;
  area.search.reset();
  if (const auto err = Injected(DosOperation::FindFirst)) return Fail(err);
  ParsedPath parsed;
  if (const auto err = Parse(pattern, parsed)) return Fail(err);
  if (parsed.components.empty()) return dos_error::kFileNotFound;
  std::vector<std::string> parts;
  if (const auto err = ResolveDirectory(parsed, parsed.components.size() - 1, parts)) {
    return Fail(err);
  }
  auto search = std::make_shared<FindData::Search>();
  search->dir = DirectoryOf(parsed.drive, parts);
  search->pattern = parsed.components.back();
  search->attribute = static_cast<std::uint8_t>(attribute & 0xFF);
  search->dots_left = parts.empty() ? 0 : 2;
  NamedEntries entries;
  if (const std::error_code ec = ListEntries(search->dir, entries)) {
    return Fail(DosErrorFromHost(ec, true));
  }
  search->hosts = std::move(entries.hosts);
  search->names = std::move(entries.names);
  search->types = std::move(entries.types);
  search->read_only_volume = ReadOnlyVolume(search->dir);
#ifdef MARQUEE_HAVE_STATX
  search->dir_fd = ::open(search->dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  search->euid = ::geteuid();
#endif
  area.search = std::move(search);
  return FindNext();
}

std::uint16_t Dos::FindNext() {
  activity_.Note();
  FindData& area = *transfer_area_;
  if (!area.search) return dos_error::kNoMoreFiles;
  FindData::Search& s = *area.search;
  if (s.started) {
    if (const auto err = Injected(DosOperation::FindNext)) return Fail(err);
  }
  s.started = true;
  for (;;) {
    std::string name;
    EntryFacts facts;
    if (s.dots_left > 0) {
      name = s.dots_left == 2 ? "." : "..";
      --s.dots_left;
      facts.attribute = dos_attr::kDirectory;
      if (!dos_names::WildcardMatch(s.pattern, name)) continue;
    } else {
      if (s.next >= s.hosts.size()) return dos_error::kNoMoreFiles;
      const std::size_t k = s.next++;
      name = s.names[k];
      // The pattern is matched first, so that an entry it leaves out costs no call.
      if (!dos_names::WildcardMatch(s.pattern, name)) continue;
      const std::string& host_name = s.hosts[k];
      // Nor does a hidden entry the search leaves out.
      if ((HiddenBit(host_name) & ~s.attribute) != 0) continue;
      facts = FactsOf(s.dir / host_name, host_name, s.types[k], s);
    }
    if ((facts.attribute & kSelectable & ~s.attribute) != 0) continue;
    area.name = name;
    area.attribute = facts.attribute;
    area.size = facts.size;
    return dos_error::kNone;
  }
}

// --- Files ------------------------------------------------------------------------

std::uint16_t Dos::AddFile(OpenFile file, std::uint16_t& handle) {
  for (std::uint16_t h = 5; h < 5 + kMaxOpenFiles; ++h) {
    if (files_.count(h)) continue;
    files_.emplace(h, std::move(file));
    handle = h;
    return dos_error::kNone;
  }
  std::fclose(file.file);
  if (file.writing) {
    std::error_code ec;
    fs::remove(file.temp, ec);
  }
  return dos_error::kTooManyOpenFiles;
}

std::uint16_t Dos::Create(std::string_view path, std::uint16_t& handle) {
  activity_.Note();
  if (const auto err = Injected(DosOperation::Create)) return Fail(err);
  fs::path target;
  bool exists = false;
  if (const auto err = ResolveFile(path, true, target, exists)) return Fail(err);
  if (exists) {
    const std::uint8_t attr = AttributesOf(target, target.filename().string());
    if (attr & (dos_attr::kDirectory | dos_attr::kSystem | dos_attr::kReadOnly | dos_attr::kHidden)) {
      return dos_error::kAccessDenied;
    }
    std::error_code ec;
    target = file_replacement::ResolveTarget(target, ec);
    if (ec) return Fail(DosErrorFromHost(ec, false));
  }
  std::error_code ec;
  fs::path temp;
  std::FILE* f = file_replacement::CreateTemporary(target.parent_path(), temp_counter_, temp, ec);
  if (!f) {
    if (ec == std::errc::file_exists) return dos_error::kAccessDenied;
    return Fail(DosErrorFromHost(ec, false));
  }
  OpenFile file;
  file.file = f;
  file.writing = true;
  file.temp = temp;
  file.target = target;
  return AddFile(std::move(file), handle);
}

std::uint16_t Dos::Commit(std::uint16_t handle) {
  activity_.Note();
  const auto it = files_.find(handle);
  if (it == files_.end()) return dos_error::kInvalidHandle;
  if (!it->second.writing) return dos_error::kAccessDenied;
  OpenFile file = std::move(it->second);
  files_.erase(it);
  std::error_code ec;
  std::uint16_t err = Injected(DosOperation::Commit);
  if (!err && file.write_failed) err = dos_error::kWriteFault;
  if (!err) {
    errno = 0;
    if (std::fflush(file.file) != 0 || std::ferror(file.file)) {
      err = DosErrorFromHost(std::error_code(errno ? errno : EIO, std::generic_category()), false);
    }
  }
  errno = 0;
  if (std::fclose(file.file) != 0 && !err) {
    err = DosErrorFromHost(std::error_code(errno ? errno : EIO, std::generic_category()), false);
  }
  if (!err) {
    ec = file_replacement::PutInPlace(file.temp, file.target);
    if (ec) err = DosErrorFromHost(ec, false);
  }
  if (err) {
    fs::remove(file.temp, ec);
    return Fail(err);
  }
  return dos_error::kNone;
}

std::uint16_t Dos::Open(std::string_view path, std::uint16_t& handle) {
  activity_.Note();
  if (const auto err = Injected(DosOperation::Open)) return Fail(err);
  fs::path host;
  bool exists = false;
  if (const auto err = ResolveFile(path, false, host, exists)) return Fail(err);
  std::error_code ec;
  // Directories, devices and pipes are not files to read: a pipe would never end.
  if (!fs::is_regular_file(host, ec)) return dos_error::kAccessDenied;
  errno = 0;
  std::FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) {
    return Fail(DosErrorFromHost(std::error_code(errno ? errno : EIO, std::generic_category()), false));
  }
  OpenFile file;
  file.file = f;
  return AddFile(std::move(file), handle);
}

std::uint16_t Dos::Read(std::uint16_t handle, std::span<char> buffer, std::size_t& count) {
  activity_.Note();
  count = 0;
  const auto it = files_.find(handle);
  if (it == files_.end()) return dos_error::kInvalidHandle;
  if (const auto err = Injected(DosOperation::Read)) return Fail(err);
  if (it->second.writing) return dos_error::kAccessDenied;
  errno = 0;
  count = std::fread(buffer.data(), 1, buffer.size(), it->second.file);
  if (count < buffer.size() && std::ferror(it->second.file)) {
    return Fail(DosErrorFromHost(std::error_code(errno ? errno : EIO, std::generic_category()), false));
  }
  return dos_error::kNone;
}

std::uint16_t Dos::Write(std::uint16_t handle, std::string_view bytes) {
  activity_.Note();
  const auto it = files_.find(handle);
  if (it == files_.end()) return dos_error::kInvalidHandle;
  if (!it->second.writing) return dos_error::kAccessDenied;
  if (const auto err = Injected(DosOperation::Write)) {
    it->second.write_failed = true;
    return Fail(err);
  }
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), it->second.file) != bytes.size()) {
    it->second.write_failed = true;
    return Fail(DosErrorFromHost(std::error_code(errno ? errno : EIO, std::generic_category()), false));
  }
  return dos_error::kNone;
}

std::uint16_t Dos::Close(std::uint16_t handle) {
  activity_.Note();
  const auto it = files_.find(handle);
  if (it == files_.end()) return dos_error::kInvalidHandle;
  OpenFile file = std::move(it->second);
  files_.erase(it);
  const std::uint16_t injected = Injected(DosOperation::Close);
  std::fclose(file.file);
  if (file.writing) {
    std::error_code ec;
    fs::remove(file.temp, ec);
  }
  return injected ? Fail(injected) : dos_error::kNone;
}

}  // namespace marquee
