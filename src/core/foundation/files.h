// Text files, file operations, the program's private temporary folder, opening a
// document with the desktop's program, and free memory. Every text line written
// ends with CR LF, the line end the program's files have always had.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zvr {

struct TTextFile {
  std::FILE* handle = nullptr;
  std::string name;
};

enum class TOpenMode { Read = 0, Write = 1, Append = 2 };

// Creates the file empty (or empties it). Reports "CreateTextFile" and throws ZvrError.
void CreateTextFile(const std::string& path);
// Opens for reading, writing (emptied) or appending. On failure reports "OpenTextFile"
// (message box when show) and throws ZvrError.
void OpenTextFile(TTextFile& file, const std::string& path, TOpenMode mode, bool show);
// Closes the file (nothing when it is not open); false when the buffered text could not
// be written or the close failed, errno then says why.
bool CloseTextFile(TTextFile& file);
// Closes the file; throws ZvrError with the system's message and the file's name when
// the buffered text could not be written or the close failed.
void FinishTextFile(TTextFile& file);
// Writes text and CR LF; throws ZvrError when the write fails.
void WriteLine(TTextFile& file, const std::string& text);
// Next line without its CR LF or LF; false at the end of the file.
bool ReadLine(TTextFile& file, std::string& line);

void WriteDashLine(TTextFile& file, int width);    // width "-"
void WriteDoubleLine(TTextFile& file, int width);  // width "="
// Empty line, 80 "=", the program line.
void WriteReportTrailer(TTextFile& file);
// A report file at path (emptied first) of the lines that fill gives. A failure to open is
// shown and thrown by OpenTextFile; a failure of fill or of the writing is reported as a
// warning of place and thrown again, the lines fill gave before it written.
void WriteReportLines(const std::string& path,
                      const std::function<void(std::vector<std::string>&)>& fill,
                      const std::string& place);
// "December 22, 2026": today, or the day of SOURCE_DATE_EPOCH when that is set,
// so that reports can be reproduced to the byte.
std::string ReportDateText();

// Shown around long file operations (the desktop sets an hourglass cursor).
void SetBusyCursorHook(std::function<void(bool busy)> hook);

// Appends the whole source to the destination (created when missing); false when the
// source is missing or the copy fails (reported as "FileAppend").
bool FileAppend(const std::string& source, const std::string& destination);
// Copies a plain existing source over the destination (reported as "FileCopy").
void FileCopy(const std::string& source, const std::string& destination);
// Deletes the file; logs a warning when that fails, warn is set and logging is on.
void RemoveFile(const std::string& path, bool warn);
// The system's text for an error number, as strerror gives it.
std::string SystemMessage(int error);
// Writes all of text to an open descriptor, again after an interrupted write; the
// error number of a failure, else 0.
int WriteAll(int fd, std::string_view text);
// Writes text to a new file in the folder of path, flushes it to disk and renames it
// over path, so that a crash or a full disk leaves the old file whole. A chain of
// symbolic links is followed to its end, and that file is replaced. An existing
// character device or pipe is written straight into instead, and so is a descriptor the
// process has open (/dev/stdout, /dev/fd/N: appended to when opened so); a folder or
// any other kind of file is refused. The new file is named "." + name + ".zvr-save-" +
// 6 random characters until the rename; such files of the same target older than an
// hour, left by a process that died during a save, are removed first. Throws ZvrError
// naming the file; nothing is reported.
void WriteFileAtomically(const std::string& path, std::string_view text);
// The same write in pieces, for output too large to hold: the file is opened (or its
// new file made) on construction, Write adds to it, and Commit puts it in place whole.
// Without Commit the new file is removed and the old one stays. Throws ZvrError naming
// the file, as WriteFileAtomically does.
class TFileReplacement {
 public:
  explicit TFileReplacement(const std::string& path);
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;
  ~TFileReplacement();
  void Write(std::string_view text);
  void Commit();

 private:
  [[noreturn]] void Fail(int error);
  std::string path_, target_, temporary_;  // temporary_: the new file, until Commit
  int fd_ = -1;
  bool owned_ = false;  // fd_ was opened here
  unsigned mode_ = 0;   // of the new file
};
// WriteFileAtomically can replace the regular file that path names: the file its links
// lead to has a write permission, and this user may write it and its folder.
bool CanReplaceFile(const std::string& path);
// Runs work while holding an exclusive advisory lock (flock) on the lock file
// "." + name + ".zvr-lock" beside the file that path names (links followed), so that
// processes updating one file run one after the other. The lock file is removed when
// work ends. Throws ZvrError naming the file when the lock cannot be taken.
void WithFileLock(const std::string& path, const std::function<void()>& work);
// No "*" in the name and it names a regular file (links followed).
bool IsPlainExistingFile(const std::string& path);
// What path names when that is no regular file, links followed: "a folder", "a device",
// "a pipe", "a socket"; empty for a regular file and for a name that exists not.
std::string NonRegularKind(const std::string& path);

// The program's own temporary folder, made on first use, readable only by the user
// ($TMPDIR or /tmp, the first three characters of programName + "-" + random letters;
// programName counts only at the call that makes the folder); RemoveTempFolder deletes it
// and its files, the file "owner" last. That file, written whole or not at all, holds the
// process id and host name. When a folder is made, the program's folders that were
// abandoned are removed: their owner is a process of this host that no longer runs, or
// they have no owner and are more than an hour old. Throws ZvrError when the folder
// cannot be made.
std::string TempFolder(const std::string& programName = "zvr");
void RemoveTempFolder();
// Leaves the folder to whoever asked for it (debug mode): the owner file becomes "kept",
// and no later start removes the folder.
void KeepTempFolder();
// A new file name in that folder: the folder's prefix ("zvr") + unique in 4 hex digits +
// ".tmp"; with
// unique 0 a fresh name is made and the file created empty, so no two calls collide.
std::string NewTempFileName(unsigned unique);

// Standard input, output and error that the process was started without are opened on
// /dev/null, so that no file or pipe it opens later takes their numbers: what is printed
// to them goes nowhere, never into one of the program's own files or pipes. Call it first.
void OpenMissingStandardStreams();

// Opens a document or address with the desktop's program (xdg-open), or runs a program
// with its parameters, in folder when not empty; no shell is involved. Waits for it to
// end when wait is set. 33 on success, otherwise the system's error number.
int ShellOpen(const std::string& target, const std::string& parameters,
              const std::string& folder, bool wait);

// Available physical memory in bytes (0 when unknown).
std::uint64_t AvailablePhysicalMemory();

}  // namespace zvr
