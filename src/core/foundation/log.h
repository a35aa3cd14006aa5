// The message log, the debug trace file with its indentation and timing lines,
// the debug tests, and the command-line switch lookup.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zvr {

inline constexpr std::string_view kProgramName = "BRAVENTOR Hydraulics for Windows";
inline constexpr std::string_view kProgramVersion = "2.0.1";
inline constexpr std::string_view kPublisherName = "BRAVENTOR";
// Lines of the headers that open the message log and the debug trace file.
inline constexpr int kLogHeaderLines = 3;
inline constexpr int kDebugHeaderLines = 4;
// "BRAVENTOR Hydraulics for Windows, Version 2.0.1"
std::string ProgramLine();

// How the message log and the debug trace are set up: at start-up from the command line,
// and by the debug menu between computations. Computations only read it; the trace's
// indentation and timer belong to the thread that writes (log.cpp). One per process, as
// the log and trace files it switches are: no part of the program settings object.
struct TLogSettings {
  bool LogEnabled = false;    // lines are written to the message log
  bool DebugEnabled = false;  // debug mode
  int DebugLevel = 0;         // detail level; -1 means any level
  std::vector<std::string> DebugModules;  // routine names with a detailed trace, any case
};
TLogSettings& LogSettings();

// Times in the locale's long time format (strftime %X), dates in its short date
// format (%x); the program's C locale gives 03:55:34 and 12/22/26.
std::string CurrentTimeText();
std::string CurrentDateText();

// Message log: opened (emptied) and headed at start-up (program line, publisher,
// "Log File (date time)", each centred in 80 characters), kept open for the run.
// Opening sets nothing else; the start-up decides LogEnabled. Throws ZvrError on failure.
void OpenLogFile(const std::string& path);
void ReopenLogFile(const std::string& path);  // for appending, after a snapshot
void CloseLogFile();
// One line to the log when LogEnabled and the log is open; otherwise nothing.
void WriteLogLine(const std::string& text);
// Told once, until the file is opened again, when a line cannot be written to the
// message log or the debug file: "The message log cannot be written: " + the reason.
// Without a hook the sentence goes to standard error; the desktop shows a box.
void SetLogFailureHook(std::function<void(const std::string& message)> hook);

// Debug trace file: opened and headed in debug mode.
void OpenDebugFile(const std::string& path);
void CloseDebugFile();
bool DebugFileOpen();
void WriteDebugLine(const std::string& text);  // when DebugFileOpen

bool DebugOn(int level);       // DebugEnabled and DebugLevel >= level
bool DebugTraceOn(int level);  // DebugFileOpen and DebugLevel >= level
// DebugFileOpen, DebugLevel equal to level or -1, and the upper-cased name listed
// in DebugModules or the name "*".
bool DebugModuleOn(int level, std::string_view name);
void DebugIndentBy(int step);  // +1 or -1, kept within 0 to 100
std::string DebugIndentText();
void StartTiming(const std::string& label);
void ReportTiming(bool restart, const std::string& label);

// Command-line switches: "/NAME" or "-NAME", value after ":". Names match without
// regard to case and by prefix of the switch word; values keep the case typed.
bool HasSwitch(const std::vector<std::string>& args, std::string_view name);
// Sets value (empty when absent); result: the position after the matching argument, or -1.
int SwitchValue(const std::vector<std::string>& args, std::string_view name, std::string& value);

}  // namespace zvr
