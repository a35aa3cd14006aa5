// Fixture of the culvert tests: default settings, the pipe or box field set loaded,
// and a debug trace that can be opened in the scratch folder.
#pragma once

#include <string>
#include <vector>

#include "culverts/culvert_fields.h"
#include "foundation/log.h"
#include "foundation/structure.h"
#include "support/fixture.h"

namespace zvr::test {

class CulvertTest : public CoreTest {
 protected:
  void UseMetric() { units = TUnitSystem::Metric; }
  // A fresh field set in the test's units and decimals.
  TStructure Pipe() const {
    TStructure s;
    s.Units = units;
    s.DecimalPlaces = dp;
    InitPipeFields(s);
    return s;
  }
  TStructure Box() const {
    TStructure s;
    s.Units = units;
    s.DecimalPlaces = dp;
    InitBoxFields(s);
    return s;
  }
  // Debug mode with the trace file open at level, tracing the modules named.
  std::string StartTrace(int level, std::vector<std::string> modules) {
    const std::string path = Path("debug.txt");
    OpenDebugFile(path);
    LogSettings().DebugLevel = level;
    LogSettings().DebugModules = std::move(modules);
    return path;
  }
  // The unit system and decimals of the test's records and values.
  TUnitSystem units = TUnitSystem::English;
  int dp = 2;

  std::vector<std::string> TraceLines(const std::string& path) {
    CloseDebugFile();
    auto lines = ReadLines(path);
    lines.erase(lines.begin(), lines.begin() + kDebugHeaderLines);
    return lines;
  }
};

}  // namespace zvr::test
