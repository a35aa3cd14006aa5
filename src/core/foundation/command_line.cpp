// The command line of the desktop program.
#include "foundation/command_line.h"

#include <charconv>

#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/text.h"

namespace zvr {

namespace {
// The whole text as a decimal integer, else 0.
int IntegerOrZero(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// A double-clicked project arrives as a bare path, and an absolute path begins with "/"
// like a switch: an existing file ending in ".ZVR" (any case) is a project, not a switch.
bool IsProjectPath(const std::string& arg) {
  return arg.size() > 4 && UpperCase(arg.substr(arg.size() - 4)) == ".ZVR" &&
         IsPlainExistingFile(arg);
}
}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TLogSettings& s = LogSettings();
  s.DebugEnabled = false;
  s.DebugLevel = 0;
  s.DebugModules.clear();
  CloseDebugFile();
  TCommandLine result;
  std::string projectPath;
  for (const std::string& arg : args) {
    if (IsProjectPath(arg)) {
      projectPath = arg;
      continue;
    }
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) continue;
    const std::string rest = UpperCase(arg.substr(1));
    const auto colon = rest.find(':');
    if (colon == 0) continue;
    const std::string name = colon == std::string::npos ? rest : rest.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : rest.substr(colon + 1);
    // "--help" and "-h" as a terminal user types them.
    if (name.starts_with("?") || name == "-HELP" || name == "H") {
      result.ShowUsage = true;
      result.UsageWithDebug = result.UsageWithDebug || s.DebugEnabled;
    } else if (name == "-VERSION") {
      result.ShowVersion = true;
    } else if (name.starts_with("DEBUG")) {
      s.DebugEnabled = true;
      if (!value.empty()) s.DebugLevel = IntegerOrZero(value);
    } else if (name.starts_with("DBMODULE")) {
      if (!value.empty()) {
        SplitText(value, ',', s.DebugModules, true);
        if (!s.DebugModules.empty()) s.DebugEnabled = true;
      }
    } else if (name.starts_with("PROJECT")) {
      if (!value.empty()) result.ProjectSwitchValue = value;
    }
  }
  // The project's name as typed: file names are case-sensitive here.
  if (!result.ProjectSwitchValue.empty()) SwitchValue(args, "PROJECT", result.ProjectSwitchValue);
  if (!projectPath.empty()) result.ProjectSwitchValue = projectPath;
  return result;
}

std::string UsageMessage(bool withDebug) {
  std::string text = "ZVR v." + std::string(kProgramVersion) + "\n" +
                     "Usage: ZVR [/?] [/PROJECT:<projectname>]" + "\n" + "Where: " + "\n" +
                     "  <projectname> is the name of a project file to open.";
  if (withDebug)
    text += std::string("\n") + "  [/Debug=<Level>] to turn on debug mode at a specific level." +
            "\n" + "[/DBModule=<fName1,fName2,...>] to debug a specific function.";
  return text;
}

std::string VersionLine() { return "zvr " + std::string(kProgramVersion); }

std::optional<std::string> CommandLineAnswer(const std::vector<std::string>& args) {
  const TCommandLine line = ParseCommandLine(args);
  if (line.ShowUsage) return UsageMessage(line.UsageWithDebug);
  if (line.ShowVersion) return VersionLine();
  return std::nullopt;
}

}  // namespace zvr
