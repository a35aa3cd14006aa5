// Recovery files: the folder, their text and reading them back.
#include "files/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/project_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/scope_guard.h"
#include "foundation/settings.h"

namespace zvr {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "ZVR recovery 1\n";
constexpr std::string_view kPrefix = "recovery-", kSuffix = ".zvr";
constexpr std::string_view kPartial = "writing-";  // a file being written, not yet named

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// "name length\n" + bytes + "\n"; a length of -1 for a part that is missing.
void AddPart(std::string& text, std::string_view name, const std::optional<std::string>& value) {
  text.append(name).append(" ");
  text.append(value ? std::to_string(value->size()) : "-1").append("\n");
  if (value) text.append(*value).append("\n");
}

// The next part of that name, or false when the text is not a complete recovery file.
bool TakePart(std::string_view& text, std::string_view name, std::optional<std::string>& value) {
  if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ')
    return false;
  text.remove_prefix(name.size() + 1);
  const auto end = text.find('\n');
  if (end == std::string_view::npos) return false;
  const std::string number(text.substr(0, end));
  text.remove_prefix(end + 1);
  char* stop = nullptr;
  const long long length = std::strtoll(number.c_str(), &stop, 10);
  if (stop == number.c_str() || *stop != '\0') return false;
  if (length == -1) {
    value.reset();
    return true;
  }
  if (length < 0 || static_cast<unsigned long long>(length) + 1 > text.size() ||
      text[static_cast<std::size_t>(length)] != '\n')
    return false;
  value = std::string(text.substr(0, static_cast<std::size_t>(length)));
  text.remove_prefix(static_cast<std::size_t>(length) + 1);
  return true;
}

// The file's text when it is a regular file of the user's own, read without following a
// link; nothing otherwise.
std::optional<std::string> OwnFileText(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  const TScopeGuard closer([fd] { close(fd); });
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
      static_cast<std::uintmax_t>(info.st_size) > 3 * kLargestIniFile + 4096)
    return std::nullopt;
  std::string text;
  char block[65536];
  for (ssize_t n; (n = read(fd, block, sizeof block)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    text.append(block, static_cast<std::size_t>(n));
  }
  return text;
}

}  // namespace

std::string RecoveryFolder(bool create) {
  fs::path base;
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && *state == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') return "";
    base = fs::path(home) / ".local" / "state";
  }
  const fs::path folder = base / "zvr";
  if (create) {
    std::error_code ignored;
    fs::create_directories(base, ignored);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  }
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
    return "";
  if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return "";
  return folder.string();
}

std::string WriteRecoveryFile(const TProgramSettings& program) {
  const std::string folder = RecoveryFolder();
  if (folder.empty()) throw ZvrError("No folder for recovery files");
  std::string text(kMagic);
  AddPart(text, "project", program.ProjectFileName);
  AddPart(text, "structure", std::to_string(static_cast<int>(program.CurrentStructure)));
  AddPart(text, "read",
          IsPlainExistingFile(ProjectAsReadPath(program))
              ? std::optional<std::string>(FileText(ProjectAsReadPath(program)))
              : std::nullopt);
  AddPart(text, "working", FileText(program.WorkingProjectFile));

  std::string partial = (fs::path(folder) / (std::string(kPartial) + "XXXXXX")).string();
  const int fd = mkstemp(partial.data());
  if (fd < 0) throw ZvrError(SystemMessage(errno) + " (" + folder + ")");
  int failure = WriteAll(fd, text);
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  const std::string random = fs::path(partial).filename().string().substr(kPartial.size());
  const std::string named =
      (fs::path(folder) / (std::string(kPrefix) + random + std::string(kSuffix))).string();
  if (failure == 0 && rename(partial.c_str(), named.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(partial.c_str());
    throw ZvrError(SystemMessage(failure) + " (" + named + ")");
  }
  return named;
}

std::vector<TRecovery> FindRecoveries() {
  std::vector<TRecovery> found;
  const std::string folder = RecoveryFolder(false);  // looking makes no folder
  if (folder.empty()) return found;
  std::vector<std::pair<fs::file_time_type, TRecovery>> dated;
  std::error_code error;
  const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // A file whose writing was cut short (the process killed meanwhile) holds nothing whole.
    if (name.starts_with(kPartial) && entry.is_regular_file(error) &&
        entry.last_write_time(error) < hourAgo)
      fs::remove(entry.path(), error);
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) continue;
    const auto text = OwnFileText(entry.path().string());
    if (!text || !std::string_view(*text).starts_with(kMagic)) continue;
    std::string_view rest(*text);
    rest.remove_prefix(kMagic.size());
    std::optional<std::string> project, structure, read, working;
    if (!TakePart(rest, "project", project) || !TakePart(rest, "structure", structure) ||
        !TakePart(rest, "read", read) || !TakePart(rest, "working", working) || !project ||
        !structure || !working)
      continue;
    TRecovery r;
    r.Path = entry.path().string();
    r.ProjectFileName = *project;
    const int kind = std::atoi(structure->c_str());
    r.Structure = kind >= 0 && kind <= 3 ? static_cast<TStructureKind>(kind)
                                         : TStructureKind::Trapezoidal;
    r.Working = *working;
    r.AsRead = read;
    dated.emplace_back(entry.last_write_time(error), std::move(r));
  }
  std::sort(dated.begin(), dated.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [time, r] : dated) found.push_back(std::move(r));
  return found;
}

void RestoreRecovery(TProgramSettings& program, const TRecovery& recovery) {
  WriteFileAtomically(program.WorkingProjectFile, recovery.Working);
  if (recovery.AsRead)
    WriteFileAtomically(ProjectAsReadPath(program), *recovery.AsRead);
  else
    RemoveFile(ProjectAsReadPath(program), false);
  program.ProjectFileName = recovery.ProjectFileName;
  program.CurrentStructure = recovery.Structure;
  RemoveRecovery(recovery);
}

void RemoveRecovery(const TRecovery& recovery) { RemoveFile(recovery.Path, false); }

}  // namespace zvr
