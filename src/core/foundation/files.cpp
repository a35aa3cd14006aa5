// Text files, file operations, temporary folder, desktop opening, free memory.
#include "foundation/files.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/text.h"

extern char** environ;

namespace zvr {

std::string SystemMessage(int error) { return std::strerror(error); }

int WriteAll(int fd, std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

namespace {
std::function<void(bool)>& BusyHook() {
  static std::function<void(bool)> hook;
  return hook;
}

struct BusyCursor {
  BusyCursor() {
    if (BusyHook()) BusyHook()(true);
  }
  ~BusyCursor() {
    if (BusyHook()) BusyHook()(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

std::string& TempFolderName() {
  static std::string name;
  return name;
}

// Copies all of source to the open destination in 2048-byte blocks.
void CopyBlocks(std::FILE* source, std::FILE* destination) {
  char block[2048];
  while (true) {
    const std::size_t n = std::fread(block, 1, sizeof block, source);
    if (n == 0) break;
    if (std::fwrite(block, 1, n, destination) != n)
      throw ZvrError("Unable to write file: " + SystemMessage(errno));
  }
  if (std::ferror(source)) throw ZvrError("Unable to read file: " + SystemMessage(errno));
  if (std::fflush(destination) != 0) throw ZvrError("Unable to write file: " + SystemMessage(errno));
}

// "a folder", "a device", "a pipe", "a socket"; empty for a regular file.
std::string KindText(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "no file";
}

// The end of a chain of symbolic links: the name that is no link (it may not exist).
std::filesystem::path FollowLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path target(path);
  for (int depth = 0; depth < 40; ++depth) {  // the system's own limit on a chain
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    std::error_code error;
    const fs::path link = fs::read_symlink(target, error);
    if (error) return target;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  throw ZvrError(SystemMessage(ELOOP) + " (" + path + ")");
}

std::string FolderOf(const std::filesystem::path& target) {
  return target.parent_path().empty() ? std::string(".") : target.parent_path().string();
}

// The descriptor a name like /dev/stdout or /dev/fd/3 stands for, or -1. Such a name
// means "what this process already has open", whatever kind of file that is.
int NamedDescriptor(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(prefix) || path.size() == prefix.size() || path.size() > prefix.size() + 6)
      continue;
    int fd = 0;
    for (const char c : path.substr(prefix.size())) {
      if (c < '0' || c > '9') return -1;
      fd = fd * 10 + (c - '0');
    }
    return fd;
  }
  return -1;
}

constexpr const char* kSaveMark = ".zvr-save-";

// Temporary files of earlier saves of target whose process died: older than an hour,
// so that a save running now in another process is never touched.
void RemoveLeftoverSaves(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  const std::string prefix = "." + target.filename().string() + kSaveMark;
  std::error_code error;
  fs::directory_iterator entries(FolderOf(target), error);
  if (error) return;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != geteuid())
      continue;
    const auto written = fs::last_write_time(entry.path(), error);
    if (!error && now - written > std::chrono::hours(1)) fs::remove(entry.path(), error);
  }
}

std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

constexpr const char* kOwnerFile = "owner";  // "<process id> <host name>"
constexpr const char* kKeptFile = "kept";    // the owner file's name once debug mode keeps it

// Deletes the folder and everything in it, the owner file last: a process killed while
// it cleans up leaves a folder that still says whose it was.
void RemoveFolderOwnerLast(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return;
  std::vector<fs::path> paths;
  for (const auto& entry : entries)
    if (entry.path().filename() != kOwnerFile) paths.push_back(entry.path());
  for (const auto& path : paths) fs::remove_all(path, error);
  fs::remove(folder / kOwnerFile, error);
  fs::remove(folder, error);
}

// The process of this host that the owner file names; nothing when there is no such
// file or it names no process.
std::optional<std::pair<long long, std::string>> FolderOwner(const std::filesystem::path& folder) {
  std::ifstream owner(folder / kOwnerFile);
  long long pid = 0;
  std::string host;
  if (!(owner >> pid) || pid <= 0 || pid > INT_MAX) return std::nullopt;
  std::getline(owner >> std::ws, host);
  return std::pair{pid, host};
}

// A folder without an owner is this old before it counts as abandoned: the owner is
// written within moments of the folder being made.
constexpr auto kOwnerlessAge = std::chrono::hours(1);

// Private temporary folders of this program whose process has ended: the owner file
// names a process of this host that no longer runs, or there is no owner file (or it
// names no process) and the folder is older than an hour. Folders that debug mode keeps
// stay, and so do other hosts' folders: their processes cannot be asked.
void RemoveAbandonedTempFolders(const std::string& base, const std::string& prefix) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::directory_iterator entries(base, error);
  if (error) return;
  const std::string host = HostName();
  const auto now = std::chrono::system_clock::now();
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != geteuid())
      continue;
    if (fs::exists(entry.path() / kKeptFile, error)) continue;
    if (const auto owner = FolderOwner(entry.path())) {
      if (owner->second != host) continue;
      if (kill(static_cast<pid_t>(owner->first), 0) == 0 || errno != ESRCH) continue;
    } else if (now - std::chrono::system_clock::from_time_t(info.st_mtime) <= kOwnerlessAge) {
      continue;  // in the making
    }
    RemoveFolderOwnerLast(entry.path());
  }
}

// The owner file, written under another name and renamed into place, so that it is
// never seen part-written. Throws ZvrError.
void WriteOwnerFile(const std::string& folder) {
  const std::string text = std::to_string(getpid()) + " " + HostName() + "\n";
  std::string temp = folder + "/." + kOwnerFile + "-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw ZvrError(SystemMessage(errno) + " (" + folder + ")");
  int failure = WriteAll(fd, text);
  if (close(fd) != 0 && failure == 0) failure = errno;
  const std::string owner = folder + "/" + kOwnerFile;
  if (failure == 0 && std::rename(temp.c_str(), owner.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temp.c_str());
    throw ZvrError(SystemMessage(failure) + " (" + owner + ")");
  }
}

std::vector<std::string> SplitParameters(const std::string& parameters) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : parameters) {
    if (c == ' ') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}
}  // namespace

void CreateTextFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    const std::string message = SystemMessage(errno) + " (" + path + ")";
    ReportError(message, TMsgType::Error, "CreateTextFile", "Create File", true);
    throw ZvrError(message);
  }
  if (std::fclose(f) != 0) {
    const std::string message = SystemMessage(errno) + " (" + path + ")";
    ReportError(message, TMsgType::Error, "CreateTextFile", "Create File", true);
    throw ZvrError(message);
  }
}

void OpenTextFile(TTextFile& file, const std::string& path, TOpenMode mode, bool show) {
  CloseTextFile(file);
  const char* how = mode == TOpenMode::Read ? "rb" : mode == TOpenMode::Write ? "wb" : "ab";
  file.handle = std::fopen(path.c_str(), how);
  if (!file.handle) {
    const std::string message = SystemMessage(errno) + " (" + path + ")";
    ReportError(message, TMsgType::Error, "OpenTextFile", "Open File", show);
    throw ZvrError(message);
  }
  file.name = path;
}

bool CloseTextFile(TTextFile& file) {
  if (!file.handle) return true;
  // A write error met while buffering stays in the stream; the flush may meet a new one.
  const bool written = std::ferror(file.handle) == 0;
  const int saved = written ? 0 : EIO;
  const bool closed = std::fclose(file.handle) == 0;
  file.handle = nullptr;
  if (closed && !written) errno = saved;
  return written && closed;
}

void FinishTextFile(TTextFile& file) {
  if (!CloseTextFile(file)) throw ZvrError(SystemMessage(errno) + " (" + file.name + ")");
}

void WriteLine(TTextFile& file, const std::string& text) {
  if (!file.handle) throw ZvrError("File not open (" + file.name + ")");
  if (std::fwrite(text.data(), 1, text.size(), file.handle) != text.size() ||
      std::fwrite("\r\n", 1, 2, file.handle) != 2)
    throw ZvrError(SystemMessage(errno) + " (" + file.name + ")");
}

bool ReadLine(TTextFile& file, std::string& line) {
  line.clear();
  if (!file.handle) return false;
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(file.handle)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void WriteDashLine(TTextFile& file, int width) {
  WriteLine(file, std::string(static_cast<std::size_t>(std::max(width, 0)), '-'));
}

void WriteDoubleLine(TTextFile& file, int width) {
  WriteLine(file, std::string(static_cast<std::size_t>(std::max(width, 0)), '='));
}

void WriteReportTrailer(TTextFile& file) {
  WriteLine(file, "");
  WriteDoubleLine(file, 80);
  WriteLine(file, ProgramLine());
}

void WriteReportLines(const std::string& path,
                      const std::function<void(std::vector<std::string>&)>& fill,
                      const std::string& place) {
  TTextFile file;
  OpenTextFile(file, path, TOpenMode::Write, true);  // shows its own failure
  try {
    std::vector<std::string> lines;
    std::string failure;
    try {
      fill(lines);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    for (const std::string& line : lines) WriteLine(file, line);
    FinishTextFile(file);  // a full disk often shows only here
    if (!failure.empty()) throw ZvrError(failure);
  } catch (const std::exception& error) {
    CloseTextFile(file);
    ReportError(error, TMsgType::Warning, place, "ReportUpdate", false);
    throw;
  }
}

std::string ReportDateText() {
  static const char* const months[] = {"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};
  std::time_t when = std::time(nullptr);
  std::tm day{};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  char* end = nullptr;
  const long long fixed = epoch ? std::strtoll(epoch, &end, 10) : 0;
  if (epoch && *epoch && end && *end == '\0') {
    when = static_cast<std::time_t>(fixed);
    gmtime_r(&when, &day);
  } else {
    localtime_r(&when, &day);
  }
  return std::string(months[day.tm_mon]) + " " + std::to_string(day.tm_mday) + ", " +
         std::to_string(day.tm_year + 1900);
}

void SetBusyCursorHook(std::function<void(bool)> hook) { BusyHook() = std::move(hook); }

bool FileAppend(const std::string& source, const std::string& destination) {
  std::error_code ignored;
  if (!std::filesystem::exists(source, ignored)) return false;
  BusyCursor busy;
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  bool ok = true;
  try {
    in = std::fopen(source.c_str(), "rb");
    if (!in) throw ZvrError(SystemMessage(errno) + " (" + source + ")");
    out = std::fopen(destination.c_str(), "ab");
    if (!out) throw ZvrError(SystemMessage(errno) + " (" + destination + ")");
    CopyBlocks(in, out);
  } catch (const std::exception& error) {
    ReportError(error, TMsgType::Error, "FileAppend", "Append File", false);
    ok = false;
  }
  if (in) std::fclose(in);
  if (out && std::fclose(out) != 0) ok = false;
  return ok;
}

void FileCopy(const std::string& source, const std::string& destination) {
  if (!IsPlainExistingFile(source)) return;
  BusyCursor busy;
  std::FILE* in = std::fopen(source.c_str(), "rb");
  std::FILE* out = in ? std::fopen(destination.c_str(), "wb") : nullptr;
  bool ok = in && out;
  if (ok) {
    try {
      CopyBlocks(in, out);
    } catch (const ZvrError&) {
      ok = false;
    }
  }
  if (in) std::fclose(in);
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok) ReportError("Unable to copy file", TMsgType::Error, "FileCopy", "Copy File", false);
}

void RemoveFile(const std::string& path, bool warn) {
  if (std::remove(path.c_str()) != 0 && warn && LogSettings().LogEnabled)
    WriteLogLine("  Warning: Unable to delete file(" + path + ")");
}

TFileReplacement::TFileReplacement(const std::string& path) : path_(path) {
  namespace fs = std::filesystem;
  // Into an open descriptor as it stands: a file opened for appending is appended to,
  // never replaced.
  if (const int fd = NamedDescriptor(path); fd >= 0 && fcntl(fd, F_GETFD) != -1) {
    fd_ = fd;
    return;
  }
  // The kernel follows the links itself, /proc's links to pipes and terminals included.
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode))) {
    // Into an existing character device or pipe, as a shell's ">" does.
    fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    owned_ = true;
    return;
  }
  const fs::path target = FollowLinks(path);
  if (exists && !S_ISREG(existing.st_mode))
    throw ZvrError(path + " is " + KindText(existing.st_mode) + ", not a file: not written");
  // The rename would replace a read-only file as well: refuse it as a plain write does,
  // for every user (a file without any write permission is read-only to its owner too).
  if (exists && (existing.st_mode & 0222) == 0) Fail(EACCES);
  if (exists && access(target.c_str(), W_OK) != 0) Fail(errno);
  target_ = target.string();
  RemoveLeftoverSaves(target);
  std::string temp =
      (fs::path(FolderOf(target)) / ("." + target.filename().string() + kSaveMark + "XXXXXX")).string();
  fd_ = mkstemp(temp.data());
  if (fd_ < 0) Fail(errno);
  owned_ = true;
  temporary_ = std::move(temp);
  // A replaced file keeps its permissions; a new one gets those the umask allows.
  if (exists) {
    mode_ = existing.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode_ = 0666 & ~mask;
  }
}

TFileReplacement::~TFileReplacement() {
  if (owned_ && fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void TFileReplacement::Fail(int error) { throw ZvrError(SystemMessage(error) + " (" + path_ + ")"); }

void TFileReplacement::Write(std::string_view text) {
  if (const int failure = WriteAll(fd_, text); failure != 0) Fail(failure);
}

void TFileReplacement::Commit() {
  if (!owned_) return;  // a descriptor of the process: it stays open
  int failure = 0;
  if (!temporary_.empty()) {
    if (fchmod(fd_, static_cast<mode_t>(mode_)) != 0) failure = errno;
    if (failure == 0 && fsync(fd_) != 0) failure = errno;
  }
  if (close(std::exchange(fd_, -1)) != 0 && failure == 0) failure = errno;
  if (temporary_.empty()) {
    if (failure != 0) Fail(failure);
    return;
  }
  if (failure == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) failure = errno;
  if (failure != 0) Fail(failure);  // the destructor removes the new file
  temporary_.clear();
  // Make the rename itself durable; a folder that cannot be synced changes nothing.
  const int dir = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

void WriteFileAtomically(const std::string& path, std::string_view text) {
  TFileReplacement file(path);
  file.Write(text);
  file.Commit();
}

bool CanReplaceFile(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode) ||
      (existing.st_mode & 0222) == 0)
    return false;
  try {
    const std::filesystem::path target = FollowLinks(path);
    return access(target.c_str(), W_OK) == 0 && access(FolderOf(target).c_str(), W_OK) == 0;
  } catch (const ZvrError&) {
    return false;
  }
}

void WithFileLock(const std::string& path, const std::function<void()>& work) {
  namespace fs = std::filesystem;
  const fs::path target = FollowLinks(path);
  const std::string lock =
      (fs::path(FolderOf(target)) / ("." + target.filename().string() + ".zvr-lock")).string();
  // The holder removes the lock file when it is done; a process that waited on the
  // removed file then finds another (or none) at the name and tries again.
  int fd = -1;
  while (true) {
    fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw ZvrError(SystemMessage(errno) + " (" + path + ")");
    int locked = 0;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
      const int error = errno;
      close(fd);
      throw ZvrError(SystemMessage(error) + " (" + path + ")");
    }
    struct stat held {}, named {};
    if (fstat(fd, &held) == 0 && stat(lock.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
      break;
    close(fd);
  }
  struct TRelease {
    int fd;
    const std::string& lock;
    ~TRelease() {
      unlink(lock.c_str());
      close(fd);
    }
  } release{fd, lock};
  work();
}

bool IsPlainExistingFile(const std::string& path) {
  // A folder, a device or a pipe is no file: reading one may never end.
  struct stat info {};
  return HasNoWildcard(path) && !path.empty() && stat(path.c_str(), &info) == 0 &&
         S_ISREG(info.st_mode);
}

std::string NonRegularKind(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return "";
  return KindText(info.st_mode);
}

std::string TempFolder(const std::string& programName) {
  std::string& name = TempFolderName();
  if (!name.empty()) return name;
  const char* variable = std::getenv("TMPDIR");
  const std::string base = variable && *variable ? variable : "/tmp";
  const std::string prefix = Utf8Left(programName, 3) + "-";
  RemoveAbandonedTempFolders(base, prefix);
  std::string pattern = base + "/" + prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw ZvrError("Unable to create temporary folder (" + pattern + ")");
  // Who made the folder, so that a later start can tell when it was abandoned. Without
  // it the folder would be taken for abandoned an hour later, while this process runs.
  try {
    WriteOwnerFile(buffer.data());
  } catch (const ZvrError& error) {
    RemoveFolderOwnerLast(buffer.data());
    throw ZvrError(std::string("Unable to create temporary folder: ") + error.what());
  }
  name = buffer.data();
  return name;
}

void RemoveTempFolder() {
  std::string& name = TempFolderName();
  if (name.empty()) return;
  RemoveFolderOwnerLast(name);
  name.clear();
}

void KeepTempFolder() {
  const std::string& name = TempFolderName();
  if (!name.empty()) std::rename((name + "/" + kOwnerFile).c_str(), (name + "/" + kKeptFile).c_str());
}

std::string NewTempFileName(unsigned unique) {
  const std::string folder = TempFolder();
  // The folder's name without "-" and its six random letters.
  const std::string name = std::filesystem::path(folder).filename().string();
  const std::string prefix = name.substr(0, name.size() - 7);
  char hex[16];
  if (unique != 0) {
    std::snprintf(hex, sizeof hex, "%04X", unique & 0xFFFFu);
    return folder + "/" + prefix + hex + ".tmp";
  }
  // Try numbers until a new file can be created exclusively.
  for (unsigned n = 1; n <= 0xFFFFu; ++n) {
    std::snprintf(hex, sizeof hex, "%04X", n);
    const std::string path = folder + "/" + prefix + hex + ".tmp";
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (f) {
      std::fclose(f);
      return path;
    }
  }
  throw ZvrError("Unable to create temporary file in " + folder);
}

void OpenMissingStandardStreams() {
  // In order, so that the lowest free number open() takes is the stream's own.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
}

int ShellOpen(const std::string& target, const std::string& parameters,
              const std::string& folder, bool wait) {
  std::vector<std::string> words;
  if (parameters.empty()) {
    words = {"xdg-open", target};
  } else {
    words = {target};
    for (auto& p : SplitParameters(parameters)) words.push_back(p);
  }
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return error;
  if (wait) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return 33;
}

std::uint64_t AvailablePhysicalMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  std::string unit;
  while (meminfo >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib * 1024;
  return 0;
}

}  // namespace zvr
