// The headwater detail table of the pipe performance curve, written with the CHWTAB
// switch: the HW file (headwater columns) and the H file (full-flow losses), joined
// into the named file when the program ends.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/files.h"

namespace zvr {

// Marks a detail value that the row did not compute.
inline constexpr double kDetailNotComputed = -999.9;

// The detail values of one performance-curve row, handed over by the routines that
// compute them.
struct TDetailRow {
  // Q, HW/D, HW, FALL, EL(hi), TW, d(c), (d+D)/2, h, k(e), H, EL(ho), HW.EL., VEL.
  std::array<double, 14> HW;
  // Q, K, flow area, hydraulic radius, velocity, velocity head, entrance, friction and
  // exit loss, H: of the row's last full-flow head computation.
  std::array<double, 10> H;
  double FullFlag;       // 0.0: part of the barrel flows full; otherwise full flow
  double BackwaterFlag;  // 1.0: outlet control used the backwater computation

  TDetailRow() { Reset(); }
  void Reset() {
    HW.fill(kDetailNotComputed);
    H.fill(kDetailNotComputed);
    FullFlag = kDetailNotComputed;
    BackwaterFlag = kDetailNotComputed;
  }
};

// The table's set-up, like the message log's a debug output made at start-up (StartFiles)
// and read by the curves: the program's arguments, for the CHWTAB switch and the file it
// names, and the two files.
struct TDetailTableSetup {
  std::vector<std::string> Args;
  std::string HWFile;  // headwater columns
  std::string HFile;   // full-flow losses
};
TDetailTableSetup& DetailTableSetup();

// True when the program's command line has the CHWTAB switch.
bool DetailTableOn();

// Start-up with CHWTAB: makes the two detail files among the program's temporary files
// (once; their names go to the set-up).
void OpenDetailTableFiles();

// Exit: when CHWTAB names a file, copies the HW file over it and appends the H file.
// False when there was nothing to join or the copy failed.
bool JoinDetailTableFiles();

// Both detail files, open for one performance curve and closed when it ends, also on
// failure. Opening rewrites them and writes their headings; throws ZvrError when a
// file cannot be opened or written.
struct TDetailFiles {
  TTextFile HW;
  TTextFile H;
  TDetailFiles();
  ~TDetailFiles();
  TDetailFiles(const TDetailFiles&) = delete;
  TDetailFiles& operator=(const TDetailFiles&) = delete;
  void WriteRow(const TDetailRow& row, bool inletControl);
  void WriteLegends();

 private:
  void WriteHeadings();
};

// Texts of the two files, also used by the tests.
std::string DetailNumber(double value);  // "##0.0##"
std::string DetailHWRow(const TDetailRow& row, bool inletControl);
std::string DetailHRow(const TDetailRow& row);

}  // namespace zvr
