// The program's options, files and current structure: a record its owner (the main
// window, a test) makes and hands to the file routines. No computation reads it: the
// structure record and the session carry what they need.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/structure_kind.h"

namespace zvr {

struct TProgramSettings {
  // Options (settings file, options dialog)
  std::uint8_t MetricUnits = 0;  // 0 English units, any other value S.I.
  int DecimalPlaces = 2;         // display and report precision, 2 or 3
  bool AutoCompute = true;       // recompute as soon as a changed field is left
  bool AutoSave = true;          // save the project on exit without asking

  // State of the running program
  TStructureKind CurrentStructure = TStructureKind::Trapezoidal;
  std::string ProjectFileName;    // current project; a name containing "*" means none
  std::string WorkingProjectFile; // temporary working copy of the project
  std::string SettingsFileName;   // settings file
  std::string ProgramFileName = "zvr";  // the program's file name (temporary-file prefix)

  bool IsMetric() const { return MetricUnits != 0; }
};

}  // namespace zvr
