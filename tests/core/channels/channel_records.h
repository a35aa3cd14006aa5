// Test records of the channel tests: field sets installed in a unit system and decimals.
#pragma once

#include <string>

#include "channels/channel_fields.h"
#include "foundation/structure.h"

namespace zvr::test {

inline TStructure TrapRecord(TUnitSystem units = TUnitSystem::English, int decimals = 2) {
  TStructure s;
  s.Units = units;
  s.DecimalPlaces = decimals;
  InitTrapFields(s);
  return s;
}

inline TStructure CircRecord(TUnitSystem units = TUnitSystem::English, int decimals = 2) {
  TStructure s;
  s.Units = units;
  s.DecimalPlaces = decimals;
  InitCircFields(s);
  return s;
}

inline bool HasNoteStartingWith(const TStructure& s, const std::string& start) {
  for (const std::string& note : s.ComputationNotes)
    if (note.starts_with(start)) return true;
  return false;
}

}  // namespace zvr::test
