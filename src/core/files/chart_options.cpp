// Chart options and the "Graphs" section: every key once, with how it is read and written.
#include "files/chart_options.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/log.h"

namespace zvr {

namespace {

constexpr const char* kSection = "Graphs";

// An index outside its list is drawn as its first entry (solid, 1 pixel, black, no
// marker), so it is read as that.
int IndexIn(int value, int count) { return value >= 0 && value < count ? value : 0; }

int Divisions(int value, int belowOne) {
  if (value < 1) return belowOne;
  return std::min(value, kMaxDivisions);
}

double Margin(const TIniFile& ini, const std::string& key) {
  const std::string text = ReadIniString(ini, kSection, key, "0.0");
  double value = 0;
  if (!TryStrToReal(text, value))
    throw ZvrError("'" + text + "' is not a valid floating point value (" + key + ")");
  return std::clamp(value, 0.0, kMaxPageMargin);
}

int Integer(const TIniFile& ini, const std::string& key, int present) {
  return ReadIniInteger(ini, kSection, key, present);
}

// One key of the section: how it is read into the options (nothing: written only) and
// how it is written from them.
struct TOptionKey {
  std::string key;
  std::function<void(const TIniFile&, const std::string&, TChartOptions&)> read;
  std::function<void(TIniFile&, const std::string&, const TChartOptions&)> write;
};

TOptionKey MarginKey(std::string key, double TChartOptions::*member) {
  return {std::move(key),
          [member](const TIniFile& ini, const std::string& k, TChartOptions& o) {
            o.*member = Margin(ini, k);
          },
          [member](TIniFile& ini, const std::string& k, const TChartOptions& o) {
            WriteIniString(ini, kSection, k, FormatMargin(o.*member));
          }};
}

// Titles follow the columns' legends when read; they are written for other readers.
TOptionKey TitleKey(std::string key, std::string TChartOptions::*member) {
  return {std::move(key), nullptr,
          [member](TIniFile& ini, const std::string& k, const TChartOptions& o) {
            WriteIniString(ini, kSection, k, o.*member);
          }};
}

TOptionKey BoolKey(std::string key, bool TChartOptions::*member) {
  return {std::move(key),
          [member](const TIniFile& ini, const std::string& k, TChartOptions& o) {
            o.*member = ReadIniBool(ini, kSection, k, o.*member);
          },
          [member](TIniFile& ini, const std::string& k, const TChartOptions& o) {
            WriteIniBool(ini, kSection, k, o.*member);
          }};
}

// An integer: what read makes of the key (given the present value).
TOptionKey IntKey(std::string key, int TChartOptions::*member,
                  std::function<int(const TIniFile&, const std::string&, int present)> read) {
  return {std::move(key),
          [member, read](const TIniFile& ini, const std::string& k, TChartOptions& o) {
            o.*member = read(ini, k, o.*member);
          },
          [member](TIniFile& ini, const std::string& k, const TChartOptions& o) {
            WriteIniInteger(ini, kSection, k, o.*member);
          }};
}

// Divisions: a missing key gives missing (the present value when none), below 1 belowOne.
TOptionKey DivisionsKey(std::string key, int TChartOptions::*member, std::optional<int> missing,
                        int belowOne) {
  return IntKey(std::move(key), member,
                [missing, belowOne](const TIniFile& ini, const std::string& k, int present) {
                  return Divisions(Integer(ini, k, missing.value_or(present)), belowOne);
                });
}

TOptionKey IndexKey(std::string key, int TChartOptions::*member, int count) {
  return IntKey(std::move(key), member,
                [count](const TIniFile& ini, const std::string& k, int present) {
                  return IndexIn(Integer(ini, k, present), count);
                });
}

// A column outside the table keeps the present one.
TOptionKey ColumnKey(std::string key, int TChartOptions::*member) {
  return IntKey(std::move(key), member, [](const TIniFile& ini, const std::string& k, int present) {
    const int c = Integer(ini, k, present);
    return c >= 0 && c < kTableColumns ? c : present;
  });
}

// Legend i's attribute, kept as the file gives it (ReadChartOptions checks legend 0).
TOptionKey LegendKey(int i, const char* what, int TLegend::*member) {
  const auto legend = static_cast<std::size_t>(i);
  return {"Legend" + std::to_string(i) + what,
          [legend, member](const TIniFile& ini, const std::string& k, TChartOptions& o) {
            o.Legends[legend].*member = Integer(ini, k, o.Legends[legend].*member);
          },
          [legend, member](TIniFile& ini, const std::string& k, const TChartOptions& o) {
            WriteIniInteger(ini, kSection, k, o.Legends[legend].*member);
          }};
}

TOptionKey BorderKey(int i, const char* what, int TBorder::*member, int count) {
  const auto border = static_cast<std::size_t>(i);
  return {"Border" + std::to_string(i) + what,
          [border, member, count](const TIniFile& ini, const std::string& k, TChartOptions& o) {
            o.Borders[border].*member = IndexIn(Integer(ini, k, o.Borders[border].*member), count);
          },
          [border, member](TIniFile& ini, const std::string& k, const TChartOptions& o) {
            WriteIniInteger(ini, kSection, k, o.Borders[border].*member);
          }};
}

// Every key of the section, in the order it is written and read.
const std::vector<TOptionKey>& OptionKeys() {
  static const std::vector<TOptionKey> keys = [] {
    using O = TChartOptions;
    std::vector<TOptionKey> k{
        MarginKey("PageMargins.Top", &O::PageMarginTop),
        MarginKey("PageMargins.Bottom", &O::PageMarginBottom),
        MarginKey("PageMargins.Left", &O::PageMarginLeft),
        MarginKey("PageMargins.Right", &O::PageMarginRight),
        TitleKey("Labels.MainTitle", &O::MainTitle),
        TitleKey("Labels.XAxisTitle", &O::XAxisTitle),
        TitleKey("Labels.YAxisTitle", &O::YAxisTitle),
        {"Labels.Font",
         [](const TIniFile& ini, const std::string& key, O& o) {
           TextToFont(ReadIniString(ini, kSection, key, FontToText(o.LabelFont)), o.LabelFont);
           o.LabelFont.Size = std::clamp(o.LabelFont.Size, kMinFontSize, kMaxFontSize);
         },
         [](TIniFile& ini, const std::string& key, const O& o) {
           WriteIniString(ini, kSection, key, FontToText(o.LabelFont));
         }},
        BoolKey("Labels.AutoAdjust", &O::AutoAdjustFont),
        DivisionsKey("TicksGrids.XMajorDivision", &O::XMajorDivision, 5, 5),
        DivisionsKey("TicksGrids.XMinorDivision", &O::XMinorDivision, 1, 1),
        DivisionsKey("TicksGrids.YMajorDivision", &O::YMajorDivision, 5, 5),
        DivisionsKey("TicksGrids.YMinorDivision", &O::YMinorDivision, std::nullopt, 1),
        BoolKey("TicksGrids.ShowMajorGrid", &O::ShowMajorGrid),
        IndexKey("TicksGrids.MajorGridsStyle", &O::MajorGridStyle, kLineStyles),
        BoolKey("TicksGrids.ShowMinorGrid", &O::ShowMinorGrid),
        IndexKey("TicksGrids.MinorGridsStyle", &O::MinorGridStyle, kLineStyles),
        ColumnKey("Data.XAxis", &O::XAxisColumn),
        ColumnKey("Data.YAxis", &O::YAxisColumn),
    };
    for (int i = 0; i < kTableColumns; ++i) {
      k.push_back(LegendKey(i, ".LineStyle", &TLegend::LineStyle));
      k.push_back(LegendKey(i, ".LineWidth", &TLegend::LineWidth));
      k.push_back(LegendKey(i, ".LineColor", &TLegend::LineColor));
      k.push_back(LegendKey(i, ".LineMarker", &TLegend::LineMarker));
    }
    k.push_back({"Printer.Orientation",
                 [](const TIniFile& ini, const std::string& key, O& o) {
                   const int orientation = Integer(ini, key, static_cast<int>(o.Orientation));
                   if (orientation == 0 || orientation == 1)
                     o.Orientation = static_cast<TOrientation>(orientation);
                 },
                 [](TIniFile& ini, const std::string& key, const O& o) {
                   WriteIniInteger(ini, kSection, key, static_cast<int>(o.Orientation));
                 }});
    for (int i : {kPageBorder, kPlotFrame}) {
      k.push_back(BorderKey(i, ".Width", &TBorder::Width, kLineWidths));
      k.push_back(BorderKey(i, ".Color", &TBorder::Color, kColors));
    }
    // The preview is a developer's option: read only with debugging on.
    k.push_back({"Printer.Preview",
                 [](const TIniFile& ini, const std::string& key, O& o) {
                   if (LogSettings().DebugEnabled)
                     o.PrintPreview = ReadIniBool(ini, kSection, key, o.PrintPreview);
                 },
                 [](TIniFile& ini, const std::string& key, const O& o) {
                   WriteIniBool(ini, kSection, key, o.PrintPreview);
                 }});
    return k;
  }();
  return keys;
}

}  // namespace

TGraph NewGraph(const TGraphData& data, const TFontDesc& windowFont) {
  TGraph graph;
  graph.Data = data;
  graph.Options.MainTitle = data.StructureName + " - " + data.PageName;
  graph.Options.XAxisColumn = IndexIn(data.XAxisColumn, kTableColumns);
  graph.Options.YAxisColumn = IndexIn(data.YAxisColumn, kTableColumns);
  ResetChartOptions(graph, windowFont);
  return graph;
}

void ResetChartOptions(TGraph& graph, const TFontDesc& windowFont) {
  TChartOptions& o = graph.Options;
  TChartOptions defaults;
  defaults.MainTitle = o.MainTitle;
  defaults.XAxisColumn = o.XAxisColumn;
  defaults.YAxisColumn = o.YAxisColumn;
  defaults.Orientation = o.Orientation;
  defaults.LabelFont = windowFont;
  for (std::size_t i = 0; i < defaults.Legends.size(); ++i) {
    defaults.Legends[i].Name = graph.Data.Legends[i];
    defaults.Legends[i].LineColor = static_cast<int>(i);
  }
  defaults.XAxisTitle = defaults.Legends[static_cast<std::size_t>(o.XAxisColumn)].Name;
  defaults.YAxisTitle = defaults.Legends[static_cast<std::size_t>(o.YAxisColumn)].Name;
  o = defaults;
  FindDataExtents(graph);
}

void FindDataExtents(TGraph& graph) {
  const TChartOptions& o = graph.Options;
  FindDataExtents(graph.View, graph.Data, o.XAxisColumn, o.YAxisColumn, o.XMajorDivision,
                  o.YMajorDivision);
}

void ZoomOut(TGraph& graph) {
  ZoomOut(graph.View, graph.Options.XMajorDivision, graph.Options.YMajorDivision,
          graph.Data.MaxDecimals);
}

bool ReadChartOptions(const std::string& path, TGraph& graph) {
  if (!IsPlainExistingFile(path)) return true;
  TChartOptions& o = graph.Options;
  try {
    const TIniFile ini = LoadIniFile(path);
    for (const TOptionKey& key : OptionKeys())
      if (key.read) key.read(ini, key.key, o);
    o.XAxisTitle = o.Legends[static_cast<std::size_t>(o.XAxisColumn)].Name;
    o.YAxisTitle = o.Legends[static_cast<std::size_t>(o.YAxisColumn)].Name;
    FindDataExtents(graph);
    // Only legend 0 is drawn and offered; the others go back to the file as they came.
    TLegend& drawn = o.Legends[0];
    drawn.LineStyle = IndexIn(drawn.LineStyle, kLineStyles);
    drawn.LineWidth = IndexIn(drawn.LineWidth, kLineWidths);
    drawn.LineColor = IndexIn(drawn.LineColor, kColors);
    drawn.LineMarker = IndexIn(drawn.LineMarker, kMarkers);
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "ReadProjectData", "Read Project Data", true);
    return false;
  }
  return true;
}

bool WriteChartOptions(const std::string& path, const TChartOptions& o) {
  if (!IsPlainExistingFile(path)) return true;
  try {
    TIniFile ini = LoadIniFile(path);
    for (const TOptionKey& key : OptionKeys()) key.write(ini, key.key, o);
    SaveIniFile(ini, path);
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "WriteProjectData", "Write Project Data", true);
    return false;
  }
  return true;
}

std::string FormatMargin(double inches) { return FormatTrimmed(inches, 2); }

}  // namespace zvr
