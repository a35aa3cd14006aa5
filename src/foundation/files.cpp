// Text files, file operations, temporary folder, desktop opening, free memory.
#include "foundation/files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/settings.h"
#include "foundation/text.h"

extern char** environ;

namespace zvr {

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

std::string SystemMessage(int error) { return std::strerror(error); }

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
    if (std::fwrite(block, 1, n, destination) != n) throw ZvrError("Unable to write file");
  }
  if (std::ferror(source)) throw ZvrError("Unable to read file");
  if (std::fflush(destination) != 0) throw ZvrError("Unable to write file");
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
  std::fclose(f);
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

void CloseTextFile(TTextFile& file) {
  if (file.handle) std::fclose(file.handle);
  file.handle = nullptr;
}

void WriteLine(TTextFile& file, const std::string& text) {
  if (!file.handle) throw ZvrError("File not open (" + file.name + ")");
  if (std::fwrite(text.data(), 1, text.size(), file.handle) != text.size() ||
      std::fwrite("\r\n", 1, 2, file.handle) != 2)
    throw ZvrError("Unable to write file (" + file.name + ")");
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
  if (std::remove(path.c_str()) != 0 && warn && Settings().LogEnabled)
    WriteLogLine("  Warning: Unable to delete file(" + path + ")");
}

void WriteFileAtomically(const std::string& path, std::string_view text) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path target(path);
  if (fs::is_symlink(target, error)) {
    const fs::path link = fs::read_symlink(target, error);
    if (!error) target = link.is_absolute() ? link : target.parent_path() / link;
  }
  // The rename would replace a read-only file as well: refuse it as a plain write does,
  // for every user (a file without any write permission is read-only to its owner too).
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 &&
      ((existing.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0))
    throw ZvrError(SystemMessage(EACCES) + " (" + path + ")");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::string name(1, '.');
  name.append(target.filename().string()).append(".XXXXXX");
  std::string temp = (folder / name).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw ZvrError(SystemMessage(errno) + " (" + path + ")");
  // A replaced file keeps its permissions; a new one gets those the umask allows.
  struct stat old {};
  mode_t mode = 0;
  if (stat(target.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int failure = 0;
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0 && failure == 0) {
    const ssize_t n = write(fd, data, left);
    if (n < 0) {
      if (errno != EINTR) failure = errno;
      continue;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (failure == 0 && fchmod(fd, mode) != 0) failure = errno;
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temp.c_str());
    throw ZvrError(SystemMessage(failure) + " (" + path + ")");
  }
  // Make the rename itself durable; a folder that cannot be synced changes nothing.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

bool IsPlainExistingFile(const std::string& path) {
  std::error_code ignored;
  // A folder is no file, also when a name of one is given.
  return HasNoWildcard(path) && !path.empty() && std::filesystem::exists(path, ignored) &&
         !std::filesystem::is_directory(path, ignored);
}

std::string TempFolder() {
  std::string& name = TempFolderName();
  if (!name.empty()) return name;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" +
                        Utf8Left(Settings().ProgramFileName, 3) + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw ZvrError("Unable to create temporary folder (" + pattern + ")");
  name = buffer.data();
  return name;
}

void RemoveTempFolder() {
  std::string& name = TempFolderName();
  if (name.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(name, ignored);
  name.clear();
}

std::string NewTempFileName(unsigned unique) {
  const std::string folder = TempFolder();
  const std::string prefix = Utf8Left(Settings().ProgramFileName, 3);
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
