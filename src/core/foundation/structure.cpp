// Structure record services.
#include "foundation/structure.h"

#include "foundation/log.h"

namespace zvr {

void ClearResultTable(TStructure& s) {
  for (auto& column : s.Table)
    for (int row = 1; row <= kTableRows; ++row) column[row] = 0;
  s.FilledRows = kTableRows;
}

void ClearOutputNotes(TStructure& s, int count) {
  for (int k = 1; k <= count && k <= kOutputSlots; ++k) s.Outputs[k].Note.clear();
}

void ConvertStructureUnits(TStructure& s, bool toMetric) {
  for (auto& field : s.Inputs) {
    field.Value = field.Value * UnitFactor(field.Kind, toMetric);
    if (field.Value < field.Lower)
      field.Value = field.Lower;
    else if (field.Value > field.Upper)
      field.Value = field.Upper;
  }
  s.Units = UnitSystem(toMetric);
}

void AddNote(TStructure& s, const std::string& line) {
  s.ComputationNotes.push_back(line);
  if (line.starts_with("*** "))
    WriteLogLine("  " + line.substr(4));
  else
    WriteLogLine(line);
}

void AddErrorNote(TStructure& s, const std::string& text) { AddNote(s, "*** Error: " + text); }

void AddWarningNote(TStructure& s, const std::string& text) {
  AddNote(s, "*** Warning: " + text);
}

}  // namespace zvr
