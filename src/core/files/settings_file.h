// The settings file: where it lives, and reading and writing the options, the last
// project and structure, the main window's placement and the report page margins.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ini.h"
#include "foundation/log.h"  // kPublisherName
#include "foundation/settings.h"

namespace zvr {

inline constexpr std::string_view kSupportAddress = "https://www.braventor.com/support";

// The main window's placement as the windowing system reports it.
struct TWindowPlacement {
  int Flags = 0;
  int ShowCmd = 0;  // normal, minimised, maximised
  int MinPosX = 0, MinPosY = 0;
  int MaxPosX = 0, MaxPosY = 0;
  int NormPosLeft = 0, NormPosTop = 0, NormPosRight = 0, NormPosBottom = 0;
};

// What the settings file holds beyond the program settings (TProgramSettings).
struct TShellSettings {
  // Read: set when the stored rectangle is usable (left < right). Write: the "Window"
  // keys are written only when set.
  std::optional<TWindowPlacement> Placement;
  int Resource = 6;  // what the resource panel shows, 0 to 6
  std::string TechnicalSupport{kSupportAddress};  // read only, never written
  // The file as read at start-up (of this program's version): at exit only the keys whose
  // values differ from it are written, so that another instance's changes stay.
  std::optional<TIniFile> AsRead;
};

struct TPageMargins {
  int Top = 5;   // blank lines above printed text, 0 to 50
  int Left = 5;  // spaces before printed text, 0 to 50
};

// Where the settings file is. Beside the program (its path with ".ini" for extension)
// when it runs from its build tree, or when a settings file is there already that this
// user can replace (a portable copy); otherwise configHome + "/zvr/zvr.ini". An installed
// program thus never makes a file beside itself.
std::string SettingsFilePath(const std::string& programPath, bool inBuildTree,
                             const std::string& configHome);
// The same for this process: InBuildTree(programPath) and ConfigHome().
std::string SettingsFilePath(const std::string& programPath);
// The program file lies in a build tree: CMake's cache is in its folder.
bool InBuildTree(const std::string& programPath);
// $XDG_CONFIG_HOME, or $HOME/.config when that is unset or empty.
std::string ConfigHome();

// Only when the file exists and its "Program"/"Version" is the program's version: sets
// ProjectFileName (and copies that project over WorkingProjectFile when it exists),
// CurrentStructure (0 for a value outside 0 to 3), the unit system with its constants,
// DecimalPlaces, AutoSave and AutoCompute, and fills shell. Otherwise nothing changes.
// A file that cannot be read is reported and leaves everything at its default.
void ReadSettings(const std::string& path, TProgramSettings& program, TShellSettings& shell);

// UpdateIniFile on the settings file, making its folder first when it is missing (the
// configuration folder before the first exit). Every writer of the settings file uses it.
void UpdateSettingsFile(const std::string& path, const std::function<void(TIniFile&)>& change);

// Writes the header, project, window, options keys in their order with the present
// values, merged into the file as it is now: a key whose value is still the one read
// (shell.AsRead) is left to whatever the file holds; other lines of the file stay. Throws
// ZvrError naming the file.
void WriteSettings(const std::string& path, const TProgramSettings& program,
                   const TShellSettings& shell);

// The page-setup dialog's "Report" keys, read whenever the file exists.
TPageMargins ReadPageMargins(const std::string& path);
void WritePageMargins(const std::string& path, const TPageMargins& margins);

}  // namespace zvr
