// Message log, debug trace and command-line switches.
#include "foundation/log.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/structure_kind.h"
#include "foundation/text.h"

namespace zvr {

namespace {
TTextFile& LogFile() {
  static TTextFile file;
  return file;
}
TTextFile& DebugFile() {
  static TTextFile file;
  return file;
}

std::string TimeText(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[128];
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, n);
}

std::string DateTimeText() { return CurrentDateText() + " " + CurrentTimeText(); }

// The heading of the log and the debug file: program, publisher, "title (date time)".
void WriteHeading(TTextFile& file, const std::string& title) {
  WriteLine(file, CenterText(ProgramLine(), ' ', 80));
  WriteLine(file, CenterText(kPublisherName, ' ', 80));
  WriteLine(file, CenterText(title + " (" + DateTimeText() + ")", ' ', 80));
}

std::function<void(const std::string&)>& FailureHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Set when a line could not be written, so that the failure is told once per opening.
bool& LogBroken() {
  static bool broken = false;
  return broken;
}
bool& DebugBroken() {
  static bool broken = false;
  return broken;
}

// A line that cannot be written must not end what is being logged, a report or a
// computation: the failure is told once instead.
void WriteRaw(TTextFile& file, const std::string& text, bool& broken, const char* what) {
  if (!file.handle) return;
  std::string reason;
  try {
    WriteLine(file, text);
    // A crash must not lose the lines that explain it.
    if (std::fflush(file.handle) != 0) reason = std::strerror(errno) + (" (" + file.name + ")");
  } catch (const ZvrError& error) {
    reason = error.what();
  }
  if (reason.empty() || broken) return;
  broken = true;
  const std::string message = std::string("The ") + what + " cannot be written: " + reason;
  if (FailureHook())
    FailureHook()(message);
  else
    std::cerr << message << std::endl;
}
}  // namespace

void SetLogFailureHook(std::function<void(const std::string&)> hook) {
  FailureHook() = std::move(hook);
}

std::string ProgramLine() {
  return std::string(kProgramName) + ", Version " + std::string(kProgramVersion);
}

std::string CurrentTimeText() { return TimeText("%X"); }
std::string CurrentDateText() { return TimeText("%x"); }

void OpenLogFile(const std::string& path) {
  CloseLogFile();
  OpenTextFile(LogFile(), path, TOpenMode::Write, false);
  LogBroken() = false;
  WriteHeading(LogFile(), "Log File");
  if (std::fflush(LogFile().handle) != 0) {
    const std::string message = std::strerror(errno) + (" (" + path + ")");
    CloseLogFile();
    throw ZvrError(message);
  }
}

void ReopenLogFile(const std::string& path) {
  CloseLogFile();
  OpenTextFile(LogFile(), path, TOpenMode::Append, false);
  LogBroken() = false;
}

void CloseLogFile() { CloseTextFile(LogFile()); }

TLogSettings& LogSettings() {
  static TLogSettings settings;
  return settings;
}

void WriteLogLine(const std::string& text) {
  if (LogSettings().LogEnabled) WriteRaw(LogFile(), text, LogBroken(), "message log");
}

namespace {
// What a trace line's nesting and the timing lines depend on belongs to the thread
// that writes them: computations on two threads keep their own.
thread_local int debugIndent = 0;  // 0 to 100 spaces
thread_local std::chrono::system_clock::time_point timerStart{};
}  // namespace

void OpenDebugFile(const std::string& path) {
  CloseDebugFile();
  OpenTextFile(DebugFile(), path, TOpenMode::Write, false);
  DebugBroken() = false;
    WriteHeading(DebugFile(), "Debug File");
  WriteLine(DebugFile(), std::string(80, '-'));
}

// A trace starts and ends at no indentation.
void CloseDebugFile() {
  debugIndent = 0;
  CloseTextFile(DebugFile());
}

bool DebugFileOpen() { return DebugFile().handle != nullptr; }

void WriteDebugLine(const std::string& text) {
  if (DebugFileOpen()) WriteRaw(DebugFile(), text, DebugBroken(), "debug file");
}

bool DebugOn(int level) {
  const TLogSettings& s = LogSettings();
  return s.DebugEnabled && s.DebugLevel >= level;
}

bool DebugTraceOn(int level) {
  const TLogSettings& s = LogSettings();
  return DebugFileOpen() && s.DebugLevel >= level;
}

bool DebugModuleOn(int level, std::string_view name) {
  const TLogSettings& s = LogSettings();
  if (!DebugFileOpen()) return false;
  if (s.DebugLevel != level && s.DebugLevel != -1) return false;
  if (name == "*") return true;
  // The list holds what the user typed (switch values keep their case).
  const std::string upper = UpperCase(name);
  return std::any_of(s.DebugModules.begin(), s.DebugModules.end(),
                     [&](const std::string& m) { return UpperCase(m) == upper; });
}

void DebugIndentBy(int step) { debugIndent = std::clamp(debugIndent + step, 0, 100); }

std::string DebugIndentText() { return std::string(static_cast<std::size_t>(debugIndent), ' '); }

void StartTiming(const std::string& label) {
  timerStart = std::chrono::system_clock::now();
  if (DebugTraceOn(0) && !label.empty())
    WriteDebugLine(DebugIndentText() + label + ": " + CurrentTimeText());
}

void ReportTiming(bool restart, const std::string& label) {
  const auto elapsed = std::chrono::system_clock::now() - timerStart;
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  if (DebugTraceOn(0))
    WriteDebugLine(DebugIndentText() + label + ": (" + CurrentTimeText() + ") " +
                   std::to_string(seconds) + " Seconds");
  if (restart || debugIndent == 0) timerStart = std::chrono::system_clock::now();
}

int SwitchValue(const std::vector<std::string>& args, std::string_view name, std::string& value) {
  value.clear();
  const std::string sought = UpperCase(name);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) continue;
    const std::string rest = arg.substr(1);
    const std::size_t colon = rest.find(':');
    if (colon == 0) continue;
    const std::string word = UpperCase(rest.substr(0, colon));
    if (!word.starts_with(sought)) continue;
    value = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    return static_cast<int>(i) + 1;
  }
  return -1;
}

bool HasSwitch(const std::vector<std::string>& args, std::string_view name) {
  std::string value;
  return SwitchValue(args, name, value) >= 0;
}

}  // namespace zvr
