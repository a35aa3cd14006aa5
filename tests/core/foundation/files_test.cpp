#include "foundation/files.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/faults.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class FilesTest : public CoreTest {};

TEST_F(FilesTest, AppendAndCopy) {
  const std::string src = Path("a.txt"), dst = Path("b.txt");
  EXPECT_FALSE(FileAppend(Path("missing.txt"), dst));
  EXPECT_FALSE(std::filesystem::exists(dst));
  std::string big(5000, 'x');
  big += "end";
  Write(src, big);
  EXPECT_TRUE(FileAppend(src, dst));  // destination created
  EXPECT_TRUE(FileAppend(src, dst));
  EXPECT_EQ(ReadAll(dst), big + big);
  FileCopy(src, dst);
  EXPECT_EQ(ReadAll(dst), big);
  FileCopy(Path("*.txt"), dst);  // a wildcard name is never a source
  EXPECT_EQ(ReadAll(dst), big);
  const std::string log = StartLog();
  FileCopy(src, Path("no/such/folder/c.txt"));
  EXPECT_TRUE(shown.empty());  // reported to the log only
  CloseLogFile();
  const std::string last = ReadLines(log).back();
  EXPECT_TRUE(last.ends_with(") Copy File:Unable to copy file")) << last;
}

TEST_F(FilesTest, TextFilesWriteCrLfAndReadEitherLineEnd) {
  ExpectBoxes();
  TTextFile f;
  OpenTextFile(f, Path("r.txt"), TOpenMode::Write, false);
  WriteLine(f, "one");
  WriteDashLine(f, 3);
  WriteReportTrailer(f);
  CloseTextFile(f);
  EXPECT_EQ(ReadAll(Path("r.txt")),
            "one\r\n---\r\n\r\n" + std::string(80, '=') +
                "\r\nBRAVENTOR Hydraulics for Windows, Version 2.0.1\r\n");
  Write(Path("lf.txt"), "a\nb\r\nc");
  OpenTextFile(f, Path("lf.txt"), TOpenMode::Read, false);
  std::vector<std::string> lines;
  for (std::string line; ReadLine(f, line);) lines.push_back(line);
  CloseTextFile(f);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_THROW(OpenTextFile(f, Path("none/x.txt"), TOpenMode::Read, true), ZvrError);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_THROW(CreateTextFile(Path("none/x.txt")), ZvrError);
}

TEST_F(FilesTest, TemporaryFilesLiveInAPrivateFolder) {
  const std::string a = NewTempFileName(0), b = NewTempFileName(0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(std::filesystem::exists(a));
  const std::string folder = TempFolder();
  struct stat st{};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(std::filesystem::path(a).filename().string().substr(0, 3), "zvr");
  EXPECT_EQ(NewTempFileName(0x2A), folder + "/zvr002A.tmp");
  RemoveTempFolder();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_NE(TempFolder(), folder);
  RemoveTempFolder();
}

TEST_F(FilesTest, RemoveFileWarnsOnlyWhenAsked) {
  const std::string log = StartLog();
  Write(Path("x"), "x");
  RemoveFile(Path("x"), true);
  EXPECT_FALSE(std::filesystem::exists(Path("x")));
  RemoveFile(Path("x"), false);
  RemoveFile(Path("x"), true);
  CloseLogFile();
  const auto lines = ReadLines(log);
  EXPECT_EQ(lines.back(), "  Warning: Unable to delete file(" + Path("x") + ")");
  EXPECT_EQ(lines.size(), 4u);  // three header lines and one warning
}

TEST_F(FilesTest, ReportDateHonoursSourceDateEpoch) {
  setenv("SOURCE_DATE_EPOCH", "1798156800", 1);  // 2026-12-25 00:00 UTC
  EXPECT_EQ(ReportDateText(), "December 25, 2026");
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_FALSE(ReportDateText().empty());
}

TEST_F(FilesTest, ShellOpenRunsWithoutAShell) {
  EXPECT_EQ(ShellOpen("true", "a;b $(x)", Path(""), true), 33);
  EXPECT_NE(ShellOpen("zvr-no-such-program", "x", "", true), 33);
  EXPECT_GT(AvailablePhysicalMemory(), 0u);
}

// A file limit below the new text's size makes the write fail as a full disk does.
TEST_F(FilesTest, AtomicWriteKeepsTheOldFileWhenTheWriteFails) {
  const std::string path = Path("project.zvr");
  WriteFileAtomically(path, "old\r\n");
  EXPECT_EQ(ReadAll(path), "old\r\n");
  chmod(path.c_str(), 0640);
  WriteFileAtomically(path, "new\r\n");
  EXPECT_EQ(ReadAll(path), "new\r\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // a replaced file keeps its permissions

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    WriteFileAtomically(path, std::string(1000, 'x'));
  } catch (const ZvrError& error) {
    message = error.what();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_EQ(ReadAll(path), "new\r\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left behind

  EXPECT_THROW(WriteFileAtomically(Path("no/such/folder/x.zvr"), "x"), ZvrError);
}

// A rename replaces a read-only file without asking; the write must refuse it, as it
// refuses a file the user may not write.
TEST_F(FilesTest, AtomicWriteRefusesAReadOnlyFile) {
  const std::string path = Path("locked.zvr");
  WriteFileAtomically(path, "kept\r\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  std::string message;
  try {
    WriteFileAtomically(path, "lost\r\n");
  } catch (const ZvrError& error) {
    message = error.what();
  }
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_EQ(ReadAll(path), "kept\r\n");
  chmod(path.c_str(), 0644);
}

TEST_F(FilesTest, AFolderIsNoPlainExistingFile) {
  const std::string file = Path("a.zvr");
  std::ofstream(file) << "x";
  std::filesystem::create_directory(Path("b.zvr"));
  EXPECT_TRUE(IsPlainExistingFile(file));
  EXPECT_FALSE(IsPlainExistingFile(Path("b.zvr")));
  EXPECT_FALSE(IsPlainExistingFile(Path("c.zvr")));
  EXPECT_FALSE(IsPlainExistingFile(Path("*.zvr")));
}

std::string Kind(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return "missing";
  if (S_ISLNK(info.st_mode)) return "link";
  if (S_ISREG(info.st_mode)) return "file";
  if (S_ISCHR(info.st_mode)) return "char";
  if (S_ISBLK(info.st_mode)) return "block";
  if (S_ISFIFO(info.st_mode)) return "fifo";
  if (S_ISDIR(info.st_mode)) return "folder";
  return "other";
}

std::string AtomicWriteError(const std::string& path, const std::string& text) {
  try {
    WriteFileAtomically(path, text);
  } catch (const ZvrError& error) {
    return error.what();
  }
  return "";
}

// A save never turns a device, a pipe or a folder into a regular file: it writes into a
// character device or a pipe, and refuses the rest.
TEST_F(FilesTest, AtomicWriteWritesIntoDevicesAndPipesAndReplacesNoOtherKind) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadAll(fifo); });
  WriteFileAtomically(fifo, "through the pipe\r\n");
  reader.join();
  EXPECT_EQ(received, "through the pipe\r\n");
  EXPECT_EQ(Kind(fifo), "fifo");

  std::filesystem::create_directory(Path("folder"));
  EXPECT_NE(AtomicWriteError(Path("folder"), "x").find("is a folder"), std::string::npos);
  EXPECT_EQ(Kind(Path("folder")), "folder");

  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a device node";
  // A private /dev/null and a block device that is never opened.
  const std::string null = Path("null"), block = Path("block");
  ASSERT_EQ(mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(mknod(block.c_str(), S_IFBLK | 0600, makedev(7, 250)), 0);
  EXPECT_EQ(AtomicWriteError(null, "457 bytes of a table"), "");
  EXPECT_EQ(Kind(null), "char");
  EXPECT_NE(AtomicWriteError(block, "x").find("is a device"), std::string::npos);
  EXPECT_EQ(Kind(block), "block");
  // Through a link, as -o /dev/stdout names a terminal or pipe.
  std::filesystem::create_symlink(null, Path("to-null"));
  EXPECT_EQ(AtomicWriteError(Path("to-null"), "x"), "");
  EXPECT_EQ(Kind(null), "char");
}

TEST_F(FilesTest, AtomicWriteFollowsAChainOfLinksToItsEnd) {
  Write(Path("c"), "old c");
  std::filesystem::create_symlink("c", Path("b"));
  std::filesystem::create_symlink(Path("b"), Path("a"));  // absolute and relative links
  WriteFileAtomically(Path("a"), "new");
  EXPECT_EQ(Kind(Path("a")), "link");
  EXPECT_EQ(Kind(Path("b")), "link");
  EXPECT_EQ(ReadAll(Path("c")), "new");
  // A chain that ends at a missing name creates the file there.
  std::filesystem::create_symlink("e", Path("d"));
  WriteFileAtomically(Path("d"), "made");
  EXPECT_EQ(Kind(Path("d")), "link");
  EXPECT_EQ(ReadAll(Path("e")), "made");
  // A loop of links is refused.
  std::filesystem::create_symlink("g", Path("f"));
  std::filesystem::create_symlink("f", Path("g"));
  EXPECT_NE(AtomicWriteError(Path("f"), "x"), "");
}

// Temporary files of a save that died are the program's by name; those older than an
// hour go with the next save of the same file, a newer one (a save running now) stays.
TEST_F(FilesTest, AtomicWriteRemovesOldLeftoversOfTheSameTarget) {
  const std::string target = Path("p.ZVR");
  const std::string old = Path(".p.ZVR.zvr-save-AbC123"), fresh = Path(".p.ZVR.zvr-save-xYz789");
  const std::string other = Path(".q.ZVR.zvr-save-AbC123"), user = Path(".p.ZVR.zvr-save-notours");
  for (const auto& name : {old, fresh, other, user}) Write(name, "partial");
  const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  for (const auto& name : {old, other, user}) std::filesystem::last_write_time(name, twoHoursAgo);
  WriteFileAtomically(target, "saved");
  EXPECT_EQ(ReadAll(target), "saved");
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_TRUE(std::filesystem::exists(other));  // another file's
  EXPECT_TRUE(std::filesystem::exists(user));   // not a name the program makes
  EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(dir), {},
                          [](const auto& e) {
                            return e.path().filename().string().starts_with(".p.ZVR.zvr-save-");
                          }),
            2);  // fresh and user; the save's own file was renamed
}

TEST_F(FilesTest, ReadOnlyFileSystemIsReportedAsSuch) {
  TTmpfs ro(Path("ro"), 16384);
  if (!ro.mounted) GTEST_SKIP() << TTmpfs::kSkipReason;
  Write(ro.path + "/p.ZVR", "kept");
  ASSERT_TRUE(ro.MakeReadOnly());
  for (const char* name : {"/p.ZVR", "/new.ZVR"}) {
    const std::string message = AtomicWriteError(ro.path + name, "x");
    EXPECT_NE(message.find("Read-only file system"), std::string::npos) << message;
  }
  EXPECT_EQ(ReadAll(ro.path + "/p.ZVR"), "kept");
}

// A full disk: the text fits the buffer, the flush at the close fails.
TEST_F(FilesTest, FullDiskShowsAtTheCloseOfATextFile) {
  ExpectBoxes();
  TTmpfs full(Path("full"), 8192);
  if (!full.mounted) GTEST_SKIP() << TTmpfs::kSkipReason;
  Write(full.path + "/filler", std::string(8192, 'f'));
  TTextFile f;
  OpenTextFile(f, full.path + "/report.txt", TOpenMode::Write, false);
  WriteLine(f, std::string(2000, 'x'));
  std::string message;
  try {
    FinishTextFile(f);
  } catch (const ZvrError& error) {
    message = error.what();
  }
  EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
  EXPECT_EQ(f.handle, nullptr);
  EXPECT_THROW(CreateTextFile(full.path + "/more/x"), ZvrError);
}

TEST_F(FilesTest, DevicesAndPipesAreNoPlainFiles) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(Path("folder"));
  Write(Path("file"), "x");
  EXPECT_FALSE(IsPlainExistingFile(Path("fifo")));
  EXPECT_FALSE(IsPlainExistingFile("/dev/null"));
  EXPECT_TRUE(IsPlainExistingFile(Path("file")));
  EXPECT_EQ(NonRegularKind(Path("fifo")), "a pipe");
  EXPECT_EQ(NonRegularKind("/dev/zero"), "a device");
  EXPECT_EQ(NonRegularKind(Path("folder")), "a folder");
  EXPECT_EQ(NonRegularKind(Path("file")), "");
  EXPECT_EQ(NonRegularKind(Path("missing")), "");
  // A copy never reads a pipe (it would wait for a writer) nor a device without end.
  Write(Path("copy"), "kept");
  FileCopy(Path("fifo"), Path("copy"));
  FileCopy("/dev/zero", Path("copy"));
  EXPECT_EQ(ReadAll(Path("copy")), "kept");
}

// Private folders that were abandoned are removed when the next one is made: their
// process died, or they have had no owner for more than an hour (a run killed while it
// made its folder, or an owner file written in part by an earlier version). A live
// process's folder, another host's, a kept one and a young one without owner stay.
TEST_F(FilesTest, AbandonedTemporaryFoldersAreRemovedAtTheNextStart) {
  setenv("TMPDIR", dir.c_str(), 1);
  program.ProgramFileName = "zvr";
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);  // a process id that no longer runs
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  const std::string dead = std::to_string(child) + " " + host + "\n";
  const std::string alive = std::to_string(getpid()) + " " + host + "\n";
  constexpr long kHour = 3600;
  struct TCase {
    const char* name;
    const char* file;  // "owner", "kept" or "" (none)
    std::string text;
    long age;          // seconds since the folder last changed
    bool removed;
  };
  const std::vector<TCase> cases{
      {"zvr-dead01", "owner", dead, 0, true},
      {"zvr-alive1", "owner", alive, 2 * kHour, false},
      {"zvr-other1", "owner", std::to_string(child) + " another-host\n", 2 * kHour, false},
      {"zvr-making", "", "", 10 * 60, false},
      {"zvr-nobody", "", "", kHour + 60, true},
      {"zvr-parted", "owner", "", 2 * kHour, true},
      {"zvr-partnw", "owner", "", 60, false},
      {"zvr-keptdb", "kept", alive, 2 * kHour, false},
      {"abc-dead02", "owner", dead, 2 * kHour, false},  // not this program's
  };
  const time_t now = time(nullptr);
  for (const TCase& c : cases) {
    std::filesystem::create_directory(Path(c.name));
    Write(Path(std::string(c.name) + "/zvr0001.tmp"), "left");
    if (*c.file) Write(Path(std::string(c.name) + "/" + c.file), c.text);
    const utimbuf times{now - c.age, now - c.age};
    ASSERT_EQ(utime(Path(c.name).c_str(), &times), 0) << c.name;
  }
  RemoveTempFolder();
  const std::string made = TempFolder();
  unsetenv("TMPDIR");
  for (const TCase& c : cases)
    EXPECT_EQ(std::filesystem::exists(Path(c.name)), !c.removed) << c.name;
  EXPECT_EQ(ReadAll(made + "/owner"), alive);
  // The owner file was renamed into place: no part-written copy is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(made))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"owner"});
  KeepTempFolder();  // debug mode: no later start removes it
  EXPECT_FALSE(std::filesystem::exists(made + "/owner"));
  EXPECT_EQ(ReadAll(made + "/kept"), alive);
  RemoveTempFolder();
}

// Clean-up deletes the owner file last, so that a run killed while it cleans up leaves a
// folder the next start knows to be abandoned. Watched with inotify: the order in which
// the names go is the order the kernel reports them.
TEST_F(FilesTest, CleanUpDeletesTheOwnerFileLast) {
  setenv("TMPDIR", dir.c_str(), 1);
  program.ProgramFileName = "zvr";
  RemoveTempFolder();
  const std::string made = TempFolder();
  unsetenv("TMPDIR");
  for (int i = 0; i < 50; ++i) NewTempFileName(0);
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, made.c_str(), IN_DELETE), 0);
  RemoveTempFolder();
  std::vector<std::string> deleted;
  alignas(inotify_event) char buffer[65536];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if ((event->mask & IN_DELETE) && event->len > 0) deleted.emplace_back(event->name);
      at += sizeof(inotify_event) + event->len;
    }
  close(watch);
  EXPECT_FALSE(std::filesystem::exists(made));
  ASSERT_EQ(deleted.size(), 51u);
  EXPECT_EQ(deleted.back(), "owner");
}

}  // namespace
}  // namespace zvr::test

namespace zvr::test {
namespace {
// A program named otherwise names its folder and files by its first letters.
TEST_F(FilesTest, TempNamesFollowTheProgramName) {
  setenv("TMPDIR", dir.c_str(), 1);
  RemoveTempFolder();
  const std::string made = TempFolder("hydraulics");
  const std::string file = NewTempFileName(0);
  const std::string fixed = NewTempFileName(0x1A);
  unsetenv("TMPDIR");
  EXPECT_EQ(std::filesystem::path(made).filename().string().substr(0, 4), "hyd-") << made;
  EXPECT_EQ(std::filesystem::path(file).filename().string().substr(0, 3), "hyd") << file;
  EXPECT_EQ(std::filesystem::path(fixed).filename().string(), "hyd001A.tmp") << fixed;
  EXPECT_EQ(TempFolder("other"), made);  // only the first call names it
  RemoveTempFolder();
}
}  // namespace
}  // namespace zvr::test
