// The settings file.
#include "files/settings_file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/log.h"
#include "foundation/settings.h"
#include "foundation/units.h"

namespace zvr {

namespace fs = std::filesystem;

namespace {

struct TPlacementKey {
  std::string_view Key;
  int TWindowPlacement::*Field;
};

constexpr TPlacementKey kPlacementKeys[] = {
    {"Placement.Flags", &TWindowPlacement::Flags},
    {"Placement.ShowCmd", &TWindowPlacement::ShowCmd},
    {"Placement.MinPosX", &TWindowPlacement::MinPosX},
    {"Placement.MinPosY", &TWindowPlacement::MinPosY},
    {"Placement.MaxPosX", &TWindowPlacement::MaxPosX},
    {"Placement.MaxPosY", &TWindowPlacement::MaxPosY},
    {"Placement.NormPosLeft", &TWindowPlacement::NormPosLeft},
    {"Placement.NormPosTop", &TWindowPlacement::NormPosTop},
    {"Placement.NormPosRight", &TWindowPlacement::NormPosRight},
    {"Placement.NormPosBottom", &TWindowPlacement::NormPosBottom},
};

// A file that exists but cannot be read is reported once and treated as missing.
std::optional<TIniFile> LoadExisting(const std::string& path, bool showBox) {
  std::error_code error;
  if (path.empty() || !fs::exists(path, error)) return std::nullopt;
  try {
    return LoadIniFile(path);
  } catch (const ZvrError& failure) {
    ReportError(failure, TMsgType::Error, "ReadSettings", "Read Settings File", showBox);
    return std::nullopt;
  }
}

}  // namespace

void UpdateSettingsFile(const std::string& path, const std::function<void(TIniFile&)>& change) {
  // A failure to make the folder shows when the file is saved.
  std::error_code ignored;
  if (!fs::path(path).parent_path().empty()) fs::create_directories(fs::path(path).parent_path(), ignored);
  UpdateIniFile(path, change);
}

std::string SettingsFilePath(const std::string& programPath, bool inBuildTree,
                             const std::string& configHome) {
  fs::path beside(programPath);
  beside.replace_extension(".ini");
  if (inBuildTree) return beside.string();
  // A copy that the settings can be written to, as every exit writes them.
  if (IsPlainExistingFile(beside.string()) && CanReplaceFile(beside.string()))
    return beside.string();
  return (fs::path(configHome) / "zvr" / "zvr.ini").string();
}

std::string SettingsFilePath(const std::string& programPath) {
  return SettingsFilePath(programPath, InBuildTree(programPath), ConfigHome());
}

bool InBuildTree(const std::string& programPath) {
  const fs::path folder = fs::path(programPath).parent_path();
  return IsPlainExistingFile(((folder.empty() ? fs::path(".") : folder) / "CMakeCache.txt").string());
}

std::string ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config) return config;
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : ".") / ".config").string();
}

void ReadSettings(const std::string& path, TProgramSettings& program, TShellSettings& shell) {
  const auto ini = LoadExisting(path, true);
  if (!ini) return;
  if (ReadIniString(*ini, "Program", "Version", "") != kProgramVersion) return;
  shell.AsRead = *ini;

  TWindowPlacement placement;
  for (const auto& key : kPlacementKeys)
    placement.*key.Field = ReadIniInteger(*ini, "Window", key.Key, 0);
  // A placement is applied as left, top, width, height: only a rectangle whose sides fit
  // in an int (no overflow of right - left) and that a screen can hold is taken.
  const auto extent = [](int from, int to) { return static_cast<long long>(to) - from; };
  const long long width = extent(placement.NormPosLeft, placement.NormPosRight);
  const long long height = extent(placement.NormPosTop, placement.NormPosBottom);
  constexpr long long kLargestExtent = 1 << 16;
  if (width > 0 && height > 0 && width <= kLargestExtent && height <= kLargestExtent)
    shell.Placement = placement;

  const std::string project =
      ReadIniString(*ini, "Project", "ProjectName", program.ProjectFileName);
  if (const std::string refusal = IniFileRefusal(project); !refusal.empty()) {
    // A pipe or device would be read without end and written at exit: no project then.
    ReportError(refusal, TMsgType::Error, "ReadSettings", "Open Project", true);
  } else {
    program.ProjectFileName = project;
    if (!program.WorkingProjectFile.empty())
      FileCopy(program.ProjectFileName, program.WorkingProjectFile);
  }

  const int structure = ReadIniInteger(*ini, "Project", "Structure", 0);
  program.CurrentStructure = structure >= 0 && structure <= 3
                                 ? static_cast<TStructureKind>(structure)
                                 : TStructureKind::Trapezoidal;

  program.MetricUnits =
      ReadIniString(*ini, "Options", "UnitsOfMeasurement", "English") != "English";
  // The program shows and writes 2 or 3 places only: any other count would round the
  // inputs to it, and exit would write them back so (a slope of 0.0025 as 0.01 at 0).
  program.DecimalPlaces = std::clamp(ReadIniInteger(*ini, "Options", "DecimalPlaces", 2), 2, 3);
  shell.Resource = ReadIniInteger(*ini, "Options", "Resource", 6);
  program.AutoSave = ReadIniBool(*ini, "Options", "AutoSave", program.AutoSave);
  program.AutoCompute = ReadIniBool(*ini, "Options", "AutoCompute", program.AutoCompute);
  shell.TechnicalSupport = ReadIniString(*ini, "Links", "Technical Support", kSupportAddress);
}

void WriteSettings(const std::string& path, const TProgramSettings& program,
                   const TShellSettings& shell) {
  UpdateSettingsFile(path, [&](TIniFile& ini) {
    // What this run changed since it read the file; another run's changes stay.
    const auto put = [&](std::string_view section, std::string_view key, const std::string& value) {
      if (!shell.AsRead || FindIniValue(*shell.AsRead, section, key) != value)
        WriteIniString(ini, section, key, value);
    };
    const auto number = [](int value) { return std::to_string(value); };
    WriteIniString(ini, "Company", "Name", kPublisherName);
    WriteIniString(ini, "Program", "Title", kProgramName);
    WriteIniString(ini, "Program", "Version", kProgramVersion);
    put("Project", "ProjectName", program.ProjectFileName);
    put("Project", "Structure", number(static_cast<int>(program.CurrentStructure)));
    if (shell.Placement)
      for (const auto& key : kPlacementKeys)
        put("Window", key.Key, number((*shell.Placement).*key.Field));
    put("Options", "UnitsOfMeasurement", program.IsMetric() ? "Metric" : "English");
    put("Options", "DecimalPlaces", number(program.DecimalPlaces));
    put("Options", "Resource", number(shell.Resource));
    put("Options", "AutoSave", program.AutoSave ? "1" : "0");
    put("Options", "AutoCompute", program.AutoCompute ? "1" : "0");
  });
}

TPageMargins ReadPageMargins(const std::string& path) {
  TPageMargins margins;
  const auto ini = LoadExisting(path, false);  // told once, by ReadSettings
  if (!ini) return margins;
  margins.Top = std::clamp(ReadIniInteger(*ini, "Report", "Page.TopMargin", 5), 0, 50);
  margins.Left = std::clamp(ReadIniInteger(*ini, "Report", "Page.LeftMargin", 5), 0, 50);
  return margins;
}

void WritePageMargins(const std::string& path, const TPageMargins& margins) {
  UpdateSettingsFile(path, [&](TIniFile& ini) {
    WriteIniInteger(ini, "Report", "Page.TopMargin", margins.Top);
    WriteIniInteger(ini, "Report", "Page.LeftMargin", margins.Left);
  });
}

}  // namespace zvr
