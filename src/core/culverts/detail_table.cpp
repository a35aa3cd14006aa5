// Headwater detail table: headings, rows and legends of the HW and H files, and
// the files' life from start-up to exit.
#include "culverts/detail_table.h"

#include "foundation/log.h"
#include "foundation/text.h"

namespace zvr {

namespace {
constexpr std::size_t kCell = 7;

std::string Cell(std::string_view text) { return CenterText(text, ' ', kCell); }

std::string Cells(std::initializer_list<std::string_view> texts) {
  std::string line;
  for (std::string_view text : texts) line += Cell(text);
  return line;
}

void WriteLines(TTextFile& file, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) WriteLine(file, std::string(line));
}
}  // namespace

TDetailTableSetup& DetailTableSetup() {
  static TDetailTableSetup setup;
  return setup;
}

bool DetailTableOn() { return HasSwitch(DetailTableSetup().Args, "CHWTAB"); }

void OpenDetailTableFiles() {
  TDetailTableSetup& s = DetailTableSetup();
  if (s.HWFile.empty()) s.HWFile = NewTempFileName(0);
  if (s.HFile.empty()) s.HFile = NewTempFileName(0);
}

bool JoinDetailTableFiles() {
  const TDetailTableSetup& s = DetailTableSetup();
  std::string target;
  if (SwitchValue(s.Args, "CHWTAB", target) < 0 || target.empty()) return false;
  if (!IsPlainExistingFile(s.HWFile)) return false;
  FileCopy(s.HWFile, target);  // reports its own failure
  return FileAppend(s.HFile, target);
}

std::string DetailNumber(double value) { return TrimZeros(FormatFixed(value, 3), 1); }

std::string DetailHWRow(const TDetailRow& row, bool inletControl) {
  std::string line = PadRight("PIPE", ' ', kCell);
  for (double value : row.HW) line += Cell(DetailNumber(value));
  return line + PadRight(inletControl ? "Inlet" : "Outlet", ' ', kCell);
}

std::string DetailHRow(const TDetailRow& row) {
  std::string line;
  for (double value : row.H) line += Cell(DetailNumber(value));
  line += row.FullFlag != 0.0 ? "Full" : "PartFul";
  return line + Cell(row.BackwaterFlag == 1.0 ? "Yes" : "No");
}

TDetailFiles::TDetailFiles() {
  OpenDetailTableFiles();
  const TDetailTableSetup& s = DetailTableSetup();
  try {
    OpenTextFile(HW, s.HWFile, TOpenMode::Write, false);
    OpenTextFile(H, s.HFile, TOpenMode::Write, false);
    WriteHeadings();
  } catch (...) {
    CloseTextFile(HW);
    CloseTextFile(H);
    throw;
  }
}

void TDetailFiles::WriteHeadings() {
  const std::string indent(14, ' ');
  WriteLine(HW, indent + CenterText("HEADWATER CALCULATIONS", ' ', 77));
  WriteLine(HW, indent + CenterText("INLET CONTROL", '-', 28) +
                    CenterText("OUTLET CONTROL", '.', 49) + Cells({"CNTRL", "OUTLET"}));
  WriteLine(HW, Cells({"CULVERT", "Q", "HW/D", "HW", "FALL", "EL(hi)", "TW", "d(c)", "(d+D)/2",
                       "h", "k(e)", "H", "EL(ho)", "HW.EL.", "VEL.", "Notes"}));

  WriteLine(H, std::string(84, '-'));
  WriteLine(H, CenterText("H CALCULATIONS", ' ', 84));
  WriteLine(H, Cells({"", "", "XSECT", "", "", "", "", "", "", "", ""}));
  WriteLine(H, Cells({"FLOW", "", "FLOW", "HYD.", "FLOW", "VEL.", "ENTR.", "FRIC.", "EXIT", "",
                      ""}));
  WriteLine(H, Cells({"RATE", "K", "AREA", "RADIUS", "VEL.", "HEAD", "LOSS", "LOSS", "LOSS", "H",
                      "FLOW", "BackWter"}));
}

TDetailFiles::~TDetailFiles() {
  CloseTextFile(HW);
  CloseTextFile(H);
}

void TDetailFiles::WriteRow(const TDetailRow& row, bool inletControl) {
  WriteLine(HW, DetailHWRow(row, inletControl));
  WriteLine(H, DetailHRow(row));
}

void TDetailFiles::WriteLegends() {
  // The h, HW.EL. and VEL. lines describe what those columns hold.
  WriteLines(HW, {
      "Description:",
      "  Q: Flow rate",
      "  HW/D: Inlet Control Headwater / diameter",
      "  HW(i): Inlet Control Headwater",
      "  Fall: 0",
      "  EL(hi): Inlet Control Headwater + Upstream Invert Elevation",
      "  TW: Tailwater depth",
      "  d(c): Critical Depth",
      "  h: Larger of d(c) and (d(c)+D)/2",
      "  k(e): Entrance Loss K",
      "  H: Total/Partial Loss = EntranceLoss + FrictionLoss + ExitLoss",
      "  EL(ho): Outlet Control Headwater Elevation + Downstream Inverse Elevation",
      "  HW.EL.: Control HeadWater: HW(i) for Inlet Control, HW(o) for Outlet Control",
      "  Outlet Vel.: for Inlet Control = (Manning N Constant/NValue) * Sqrt(CulvertSlope) *",
      "                                   HydraulicRadius(Normal Depth)^(2/3)",
      "               for Outlet Control = FlowRate / CrossSectional Area",
  });
  WriteLines(H, {
      "Description:",
      "  K: TwoG/Sqr(MannK)",
      "  CrossSectional Flow Area: Pi*Sqr(Diameter)/4.0",
      "  Hydraulic Radius: Diameter/4.0",
      "  Flow Velocity: FlowRate/XSectFlowArea",
      "  Velocity Head: Sqr(FlowVelocity)/TwoG",
      "  Entrance Loss: EntranceLossCoef*VelocityHead",
      "  Frictional Loss: (K*Sqr(NValue) * ",
      "    (CulvertLength - SUM of incremental culvert LENgths) * VelocityHead) /",
      "    HydraulicRadius^(4/3)",
      "  Exit Loss: VelocityHead",
      "  H: FullFlow=EntranceLoss + FrictionLoss + ExitLoss",
      "     PartFull=EntranceLoss + FrictionLoss",
      "  BackWater: Outlet control uses Backwater computation",
  });
}

}  // namespace zvr
