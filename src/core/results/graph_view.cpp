// Graph data and axis scaling.
#include "results/graph_view.h"

#include <clocale>
#include <cmath>
#include <limits>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "culverts/culvert_layout.h"
#include "culverts/performance_curve.h"
#include "foundation/structure_layout.h"
#include "foundation/errors.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {

constexpr double kNudge = 1e-7;  // keeps a value that is a hair below a round one from truncating down
constexpr double kGrowth = 1.1;  // factor by which a trial step shrinks or grows
constexpr std::array<double, 9> kFractions{0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
// Data beyond these keep them as the extent: the scan starts from them.
constexpr double kScanStart = 1000000;

double PowerOfTen(int exponent) { return std::pow(10.0, exponent); }

// Rounded to decimals, halves away from zero, through the fixed-point text; 0 when that
// text cannot be read back.
double RoundToDecimals(double x, int decimals) {
  double value = 0;
  return TryStrToReal(FormatFixed(x, decimals), value) ? value : 0;
}

double TruncateToDecimals(double x, int decimals) {
  const double scale = PowerOfTen(decimals);
  return std::trunc(x * scale) / scale;
}

int ToPixel(double p) {
  const double t = std::trunc(p);
  if (!(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max()))
    throw ZvrError("Pixel position out of range");
  return static_cast<int>(t);
}

const TStructureLayout& LayoutOf(TStructureKind kind) {
  return IsChannel(kind) ? ChannelLayout(kind) : CulvertLayout(kind);
}

}  // namespace

std::optional<TGraphData> GraphDataFor(const TStructure& s, TStructureKind kind, int page) {
  const TStructureLayout& layout = LayoutOf(kind);
  if (page < 0 || page >= static_cast<int>(layout.pages.size())) return std::nullopt;
  const TPageLayout& pageLayout = layout.pages[static_cast<std::size_t>(page)];
  const TTableLayout* table = layout.TableOf(page);
  if (!pageLayout.hasGraph || table == nullptr) return std::nullopt;
  // The axes may show a little more than the table: its finest column, and one decimal
  // more for a box than for a pipe.
  const int dp = s.DecimalPlaces;
  TGraphData data;
  data.RowCount = FilledTableRows(*table, s);
  if (IsChannel(kind)) {
    data.MaxDecimals = page == kProfilePage ? dp + 4 : dp + 1;
    data.XAxisColumn = 0;
    data.YAxisColumn = 1;
  } else {
    data.MaxDecimals = kind == TStructureKind::Pipe ? dp : dp + 1;
    data.XAxisColumn = 0;
    data.YAxisColumn = 2;
  }
  data.Table = s.Table;
  if (!IsChannel(kind)) {
    // The rows of negative flows show 0 in the table but are no results: the curve is
    // drawn through the computed rows alone.
    int kept = 0;
    for (int i = 1; i <= data.RowCount; ++i) {
      if (!CurveRowComputed(s, kind, i)) continue;
      ++kept;
      for (std::size_t c = 1; c <= kTableColumns; ++c)
        data.Table[c][static_cast<std::size_t>(kept)] = s.Table[c][static_cast<std::size_t>(i)];
    }
    data.RowCount = kept;
  }
  for (std::size_t c = 1; c <= kTableColumns; ++c) {
    data.Table[c][0] = 0;
    data.Legends[c - 1] = s.TableHeaders[c];
  }
  data.StructureName = std::string(layout.name);
  data.PageName = std::string(pageLayout.caption);
  return data;
}

TAxisFit ScaleAxis(TAxisFit axis, int divisions, bool adjustMin, bool adjustStep,
                   int maxDecimals) {
  const double n = divisions;
  const double origMin = axis.Min;
  const double origMax = axis.Max;
  double& min = axis.Min;
  double& step = axis.Step;
  int& decimals = axis.Decimals;
  const double max = axis.Max;

  if (adjustMin) {
    const double range = std::fabs(max - min);
    if (ApproxGE(range, n)) {
      decimals = 0;
      if (ApproxPositive(min))
        min = std::trunc(min + kNudge);
      else if (ApproxNegative(min))
        min = std::nearbyint(min - kNudge);
      else
        min = 0;
    } else {
      double f = 1;
      decimals = 1;
      while (ApproxLT(range, f) && decimals < maxDecimals) {
        f /= 10;
        ++decimals;
      }
      if (ApproxPositive(min))
        min = TruncateToDecimals(min + kNudge, decimals);
      else
        min = RoundToDecimals(min - kNudge, decimals);
    }
    if (ApproxNegative(min))
      while (ApproxGT(min, origMin)) min -= PowerOfTen(-decimals);
  }

  if (ApproxEqual(n * step + min, max)) adjustStep = false;

  if (adjustStep) {
    step = 1;
    const double range = std::fabs(max - min);
    while (ApproxGT(n * step, range) && step > 1e-20) step /= kGrowth;
    while (ApproxLT(n * step, range) && step < 1e20) step *= kGrowth;
    double best = 1;
    for (double c : kFractions) {
      if (!ApproxGE(c * step * n, max - min)) break;
      best = c;
    }
    step *= best;
    const double minStep = PowerOfTen(-decimals);
    if (ApproxGE(min, max)) step = minStep;
    if (ApproxLT(std::fabs(step), minStep)) step = minStep;
    if (ApproxGE(std::fabs(max - min), n)) step = std::nearbyint(step);
  }

  if (adjustMin && adjustStep) {
    step = RoundToDecimals(step, decimals);
    while (ApproxLT(n * step + min, origMax)) step += PowerOfTen(-decimals);
  }

  axis.Max = n * step + min;
  return axis;
}

void ZoomTo(TGraphView& view, double xMin, double yMin, double xMax, double yMax,
            int xDivisions, int yDivisions, int maxDecimals) {
  view.X = ScaleAxis({xMin, xMax, 1, view.X.Decimals}, xDivisions, true, true, maxDecimals);
  view.Y = ScaleAxis({yMin, yMax, 1, view.Y.Decimals}, yDivisions, true, true, maxDecimals);
}

void ZoomOut(TGraphView& view, int xDivisions, int yDivisions, int maxDecimals) {
  view.X.Decimals = view.Y.Decimals = 0;
  ZoomTo(view, view.FullXMin, view.FullYMin, view.FullXMax, view.FullYMax, xDivisions,
         yDivisions, maxDecimals);
}

void FindDataExtents(TGraphView& view, const TGraphData& data, int xColumn, int yColumn,
                     int xDivisions, int yDivisions) {
  double xMin = kScanStart, yMin = kScanStart, xMax = -kScanStart, yMax = -kScanStart;
  const auto& xs = data.Table[static_cast<std::size_t>(xColumn + 1)];
  const auto& ys = data.Table[static_cast<std::size_t>(yColumn + 1)];
  for (int r = 1; r <= data.RowCount && r <= kTableRows; ++r) {
    const double x = xs[static_cast<std::size_t>(r)];
    const double y = ys[static_cast<std::size_t>(r)];
    if (ApproxGT(xMin, x)) xMin = x;
    if (ApproxLT(xMax, x)) xMax = x;
    if (ApproxGT(yMin, y)) yMin = y;
    if (ApproxLT(yMax, y)) yMax = y;
  }
  // A table with no computed row (a supercritical profile) gets empty axes from 0, not
  // the scan's start values.
  if (data.RowCount <= 0) xMin = yMin = xMax = yMax = 0;
  view.FullXMin = xMin;
  view.FullXMax = xMax;
  view.FullYMin = yMin;
  view.FullYMax = yMax;
  ZoomOut(view, xDivisions, yDivisions, data.MaxDecimals);
}

int DataToPixelX(const TGraphView& view, double x) {
  return view.Plot.Left + ToPixel((x - view.X.Min) * view.XScale);
}

int DataToPixelY(const TGraphView& view, double y) {
  return view.Plot.Bottom - ToPixel((y - view.Y.Min) * view.YScale);
}

double PixelToDataX(const TGraphView& view, int px) {
  return (px - view.Plot.Left) / view.XScale + view.X.Min;
}

double PixelToDataY(const TGraphView& view, int py) {
  return (view.Plot.Bottom - py) / view.YScale + view.Y.Min;
}

std::optional<TDataSegment> ClipSegment(const TGraphView& view, TDataPoint a, TDataPoint b) {
  const double xMin = view.X.Min, xMax = view.X.Max, yMin = view.Y.Min, yMax = view.Y.Max;
  auto beyondOneEdge = [&](const TDataPoint& p, const TDataPoint& q) {
    return (ApproxLT(p.X, xMin) && ApproxLT(q.X, xMin)) ||
           (ApproxLT(p.Y, yMin) && ApproxLT(q.Y, yMin)) ||
           (ApproxGT(p.X, xMax) && ApproxGT(q.X, xMax)) ||
           (ApproxGT(p.Y, yMax) && ApproxGT(q.Y, yMax));
  };
  if (beyondOneEdge(a, b)) return std::nullopt;
  constexpr double kVerticalSlope = 10000000;  // a vertical segment keeps its x
  const bool vertical = a.X == b.X;
  const double slope = vertical ? kVerticalSlope : (b.Y - a.Y) / (b.X - a.X);
  auto clip = [&](TDataPoint& p) {
    if (ApproxLT(p.X, xMin)) {
      p.Y += slope * (xMin - p.X);
      p.X = xMin;
    } else if (ApproxGT(p.X, xMax)) {
      p.Y += slope * (xMax - p.X);
      p.X = xMax;
    }
    if (slope == 0) return;
    if (ApproxLT(p.Y, yMin)) {
      if (!vertical) p.X += (yMin - p.Y) / slope;
      p.Y = yMin;
    } else if (ApproxGT(p.Y, yMax)) {
      if (!vertical) p.X += (yMax - p.Y) / slope;
      p.Y = yMax;
    }
  };
  if (vertical) {
    // The vertical case moves only y; its x test above already decided visibility.
    auto clipY = [&](TDataPoint& p) {
      if (ApproxLT(p.Y, yMin)) p.Y = yMin;
      else if (ApproxGT(p.Y, yMax)) p.Y = yMax;
    };
    clipY(a);
    clipY(b);
  } else {
    clip(a);
    clip(b);
  }
  if (beyondOneEdge(a, b)) return std::nullopt;
  return TDataSegment{a, b};
}

TCurveRows CurveRows(const TGraphView& view, const TGraphData& data, int xColumn, int yColumn) {
  const int rows = std::min(data.RowCount, kTableRows);
  const auto& xs = data.Table[static_cast<std::size_t>(xColumn + 1)];
  const auto& ys = data.Table[static_cast<std::size_t>(yColumn + 1)];
  auto x = [&](int r) { return xs[static_cast<std::size_t>(r)]; };
  auto y = [&](int r) { return ys[static_cast<std::size_t>(r)]; };
  int firstX = rows + 1, firstY = rows + 1;
  for (int r = 1; r <= rows && firstX > rows; ++r)
    if (x(r) >= view.X.Min) firstX = r;
  for (int r = 1; r <= rows && firstY > rows; ++r)
    if (y(r) >= view.Y.Min) firstY = r;
  int lastX = 0, lastY = 0;
  for (int r = rows; r >= 1 && lastX == 0; --r)
    if (x(r) <= view.X.Max) lastX = r < rows ? r + 1 : r;
  for (int r = rows; r >= 1 && lastY == 0; --r)
    if (y(r) <= view.Y.Max) lastY = r < rows ? r + 1 : r;
  return {std::min(firstX, firstY), std::max(lastX, lastY)};
}

std::string FormatTrimmed(double value, int decimals) {
  std::string text = FormatFixed(value, std::max(decimals, 0));
  const auto point = text.find('.');
  if (point != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string FormatTickLabel(double value, int decimals) {
  std::string text = FormatTrimmed(value, decimals);
  const char* separator = std::localeconv()->decimal_point;
  if (separator != nullptr && separator[0] != '\0' && separator[0] != '.' && separator[1] == '\0') {
    const auto at = text.find('.');
    if (at != std::string::npos) text[at] = separator[0];
  }
  return text;
}

}  // namespace zvr
