// What a graph plots and how its axes are fitted: the data copied out of the record when
// the graph opens, the plotting state, the axis scaling, the data-to-pixel transforms,
// segment clipping and the tick-label text.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// The graph's own copy of the table it plots. A graph keeps showing the structure it was
// opened from, whatever another window later does to the shared record.
struct TGraphData {
  int RowCount = 0;     // rows 1 to RowCount are plotted
  int MaxDecimals = 0;  // most decimals an axis may get
  Slots<TTableColumn, kTableColumns> Table;  // Table[column][row]; row 0 holds 0
  std::array<std::string, kTableColumns> Legends;  // column headings, index 0 is column 1
  int XAxisColumn = 0;  // default columns, index 0 is column 1
  int YAxisColumn = 1;
  std::string StructureName;  // "Trapezoidal Channel"
  std::string PageName;       // caption of the window's page
};

// What a structure window hands the graph: rows, decimals and columns of its page, with
// the structure's and the page's names. Nothing for the pages without a graph (the
// channels' critical and normal depth).
std::optional<TGraphData> GraphDataFor(const TStructure& s, TStructureKind kind, int page);

// Device pixels; Right = Left + width and Bottom = Top + height.
struct TPixelRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// One axis as fitted: Max = N × Step + Min.
struct TAxisFit {
  double Min = 0, Max = 0, Step = 1;
  int Decimals = 0;
};

// The plotting state of one graph window.
struct TGraphView {
  double FullXMin = 0, FullYMin = 0, FullXMax = 0, FullYMax = 0;  // data extent; Zoom Out
  TAxisFit X, Y;                 // present axis ranges, steps and label decimals
  double XScale = 1, YScale = 1;  // pixels per data unit
  TPixelRect Plot;               // plot area
};

// Fits an axis to a data range with divisions major divisions. adjustMin moves the
// minimum to a round value; adjustStep fits the step (both are on in every call here).
// Never divides by the range: equal ends give N × 10^-decimals.
TAxisFit ScaleAxis(TAxisFit axis, int divisions, bool adjustMin, bool adjustStep,
                   int maxDecimals);

// Scans the two columns over rows 1 to RowCount for the full extent (0 to 0 with no
// row), makes it the present range and fits both axes.
void FindDataExtents(TGraphView& view, const TGraphData& data, int xColumn, int yColumn,
                     int xDivisions, int yDivisions);

// Back to the full extent, both axes fitted (Zoom Out).
void ZoomOut(TGraphView& view, int xDivisions, int yDivisions, int maxDecimals);

// A new present range, both axes fitted (zoom to a dragged rectangle).
void ZoomTo(TGraphView& view, double xMin, double yMin, double xMax, double yMax,
            int xDivisions, int yDivisions, int maxDecimals);

// Data to device pixels and back. The pixel forms throw ZvrError when the pixel lies
// outside the 32-bit range.
int DataToPixelX(const TGraphView& view, double x);
int DataToPixelY(const TGraphView& view, double y);
double PixelToDataX(const TGraphView& view, int px);
double PixelToDataY(const TGraphView& view, int py);

struct TDataPoint {
  double X = 0, Y = 0;
};
struct TDataSegment {
  TDataPoint A, B;
};
// The part of the segment inside the axis rectangle, in data units; nothing when none
// of it is visible.
std::optional<TDataSegment> ClipSegment(const TGraphView& view, TDataPoint a, TDataPoint b);

// Rows of the curve: the first and last row j whose segment from row j - 1 may show in
// the present ranges (first > last when none).
struct TCurveRows {
  int First = 1, Last = 0;
};
TCurveRows CurveRows(const TGraphView& view, const TGraphData& data, int xColumn, int yColumn);

// Tick-label text: at least one digit before the decimal separator, at most decimals
// after it, trailing zeros and a bare separator dropped, no thousands separators.
// The system's decimal separator.
std::string FormatTickLabel(double value, int decimals);
// The same text with "." whatever the locale (files).
std::string FormatTrimmed(double value, int decimals);

// Value of tick i (0 to N) of an axis.
inline double TickValue(const TAxisFit& axis, int i) { return i * axis.Step + axis.Min; }

}  // namespace zvr
