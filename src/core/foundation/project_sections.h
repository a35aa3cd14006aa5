// The structure sections of a project file: section names, key tables, value text,
// and reading and writing a section over the structure record.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ini.h"
#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

struct TProjectKey {
  std::string_view Key;  // "Input.ManningN"
  int Slot;              // 1-based input slot of the record
};

// "Trapezoidal", "Circular", "BoxCulvert", "PipeCulvert".
std::string_view ProjectSectionName(TStructureKind kind);
// The key of a section's unit system: "English", or anything else for S.I.
inline constexpr std::string_view kUnitsOfMeasurementKey = "Options.UnitsOfMeasurement";
// The input keys of the kind, in the order they are written and read.
std::span<const TProjectKey> ProjectKeys(TStructureKind kind);
// Pages of the kind's window: 4 for the channels, 1 for the culverts.
int PageCount(TStructureKind kind);

// Seven decimals, "." as decimal point whatever the locale: 0.04 gives "0.0400000".
std::string ProjectValueText(double value);

enum class TSectionOutcome {
  NoFile,  // neither the path nor its bare file name names a file: nothing read
  Failed,  // a value did not convert (reported); values before it are stored
  Read,    // the section was read, or is empty or absent (no value changed)
};

// A value that reading changed to bring it into its range.
struct TChangedValue {
  std::string Key;         // "Input.Diameter"
  std::string Stored;      // the value text of the file, "-1.2"
  std::string StoredUnit;  // its unit in the section's system, "ft" (empty: none)
  double Used = 0;         // the value taken, in the program's unit system
  std::string UsedUnit;    // its unit, "ft" or "m"
  std::string UsedText;    // the value taken as text ("Paved", "none"); empty: Used
};

struct TSectionRead {
  TSectionOutcome Outcome = TSectionOutcome::NoFile;
  bool HadValues = false;   // the section held input keys and their values were stored
  int Page = 0;             // "Computation.Method" when a valid page, else the page given
  bool Metric = false;      // "Options.UnitsOfMeasurement" is anything but "English"
  std::string FailedKey;    // the key whose value did not convert
  std::string Message;      // the conversion error
  Slots<std::string, kInputSlots> Texts;  // the value text read into each slot
  std::vector<TChangedValue> Changed;     // in key order; filled by ReadProjectData (a
                                          // culvert session's design values follow)
};

// What could not be read, naming the file, the section and the key:
// project file "P", section [Trapezoidal], key "Input.FlowRate": 'abc' is not a valid
// floating point value. A file that could not be read at all: cannot read project file
// "P": message.
std::string SectionReadError(const std::string& path, TStructureKind kind,
                             const TSectionRead& read);

// "stored value -1.2 ft, value used 0.01 ft": what reading did to one value; an empty
// stored value is shown as "".
std::string ChangedValueText(const TChangedValue& change);
// One line per changed value, naming the file, the section and the key:
// project file "P", section [Circular], key "Input.Diameter": stored value -1.2 ft, value
// used 0.01 ft.
std::vector<std::string> ChangedValueLines(const std::string& path, TStructureKind kind,
                                           const TSectionRead& read);

// Reads the kind's section of the file at path into the input values of the record.
// Bounds, labels and the rest of the record stay as they are; units are not converted.
// A path that fails IsPlainExistingFile is tried by its bare file name in the current
// folder. A value that does not convert ends the read: it is logged as StrToReal's
// error, then reported with place "ReadProjectData" in an error box that names the
// file, the section and the key (SectionReadError). A section that holds none of the
// kind's input keys changes no value.
TSectionRead ReadProjectSection(TStructure& s, TStructureKind kind, const std::string& path,
                                int currentPage);
// The same over a project file's text already parsed; path names it in the messages.
TSectionRead ReadProjectSection(TStructure& s, TStructureKind kind, const TIniFile& project,
                                const std::string& path, int currentPage);

// Writes every input key of the kind from the record, then "Computation.Method" = page and
// "Options.UnitsOfMeasurement" for the program's unit system. A path with "*" writes
// nothing. The file is replaced whole or not at all; a failure throws ZvrError naming it.
void WriteProjectData(const TStructure& s, TStructureKind kind, int page,
                      const std::string& path);
// The unit system of the kind's section ("Options.UnitsOfMeasurement": anything but
// "English" is S.I.), current when the key is absent, as ReadProjectSection takes it.
TUnitSystem SectionUnits(const TIniFile& ini, TStructureKind kind, TUnitSystem current);
// "Computation.Method" of the kind's section, whatever page it names; fallback when it is
// absent or no integer.
int SectionPage(const TIniFile& ini, TStructureKind kind, int fallback);
// The keys WriteProjectData writes, into a project file's text already parsed.
void WriteProjectSection(TIniFile& ini, const TStructure& s, TStructureKind kind, int page);

}  // namespace zvr
