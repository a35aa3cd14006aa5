// The graph window's response times on the offscreen platform: a repaint of a 101-row
// curve (layout and drawing into a 1200 × 800 image), and opening the graph window from
// the Graph command until it has painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "foundation/settings.h"
#include "graphs/chart_drawing.h"
#include "graphs/graph_form.h"
#include "shell/main_window.h"
#include "windows/channel_form.h"
#include "ui_driver.h"

namespace {

QTemporaryDir* home = nullptr;  // the program path's folder: the benchmark's own

// Closes the graph, if one is open, and waits until the structure window is back.
void CloseGraph(zvr::THydraulicsForm& main) {
  if (zvr::TGraphForm* graph = main.Graph()) graph->CloseClick();
  while (main.Graph() != nullptr) QApplication::processEvents();
  QApplication::processEvents();
}

void BM_Repaint101Rows(benchmark::State& state) {
  zvr::TGraphData data;
  data.RowCount = 101;
  data.MaxDecimals = 3;
  for (int r = 1; r <= 101; ++r) {
    const double depth = 0.1 * r;  // a rating curve's shape: flow grows as depth^(5/3)
    data.Table[1][static_cast<std::size_t>(r)] = depth;
    data.Table[2][static_cast<std::size_t>(r)] = 30 * std::pow(depth, 5.0 / 3.0);
  }
  data.Legends = {"Flow Depth (ft)", "Flow Rate (cfs)", "", "", "", "", "", ""};
  data.StructureName = "Trapezoidal Channel";
  data.PageName = "Rating Curve";
  zvr::TGraph graph = zvr::NewGraph(data, {"Arial", 8});
  graph.Options.Legends[0].LineMarker = 1;
  graph.Options.ShowMinorGrid = true;
  QImage image(1200, 800, QImage::Format_RGB32);
  const QRect client(0, 0, 1200, 800);
  for (auto _ : state) {
    image.fill(Qt::white);
    const zvr::TChartLayout layout = zvr::LayoutChart(graph, zvr::ScreenSetup(image, client));
    QPainter painter(&image);
    zvr::DrawChart(painter, graph, layout);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}

// From the Graph command until the graph window has painted, a 101-row rating curve.
void BM_OpenGraph(benchmark::State& state) {
  auto main = zvr::bench::StartMain(*home);
  const bool active = zvr::bench::Activate(*main);
  main->ChangeForm(zvr::TStructureKind::Trapezoidal);
  auto* form = static_cast<zvr::TChannelForm*>(main->Form(zvr::TStructureKind::Trapezoidal));
  form->TabSet().setCurrentIndex(zvr::kRatingPage);
  QApplication::processEvents();
  zvr::TEntryField* count = form->Field(zvr::kRatingPage, zvr::trap::kIncrements);
  // The set-up checked once, the first graph opened and closed outside the timing.
  const char* failed = nullptr;
  if (!active) {
    failed = "main window not active";
  } else if (count == nullptr || !zvr::bench::TypeAndTab(*count, QStringLiteral("100"))) {
    failed = "the number of increments was not typed in";
  } else {
    main->GraphClick();
    zvr::TGraphForm* first = main->Graph();
    if (first == nullptr)
      failed = "no graph opened";
    else if (first->Graph().Data.RowCount != 101)
      failed = "not the 101-row curve";
    CloseGraph(*main);
  }
  if (failed != nullptr) {
    state.SkipWithError(failed);
    zvr::bench::StopMain(main);
    return;
  }
  for (auto _ : state) {
    main->GraphClick();
    zvr::TGraphForm* graph = main->Graph();
    if (graph == nullptr) {
      state.SkipWithError("no graph opened");
      break;
    }
    graph->Canvas().repaint();
    state.PauseTiming();
    CloseGraph(*main);
    state.ResumeTiming();
  }
  zvr::bench::StopMain(main);
}

BENCHMARK(BM_Repaint101Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGraph)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir runtime;
  // The user's settings and recovery files are neither read nor written here.
  zvr::bench::UsePrivateFolders(runtime.path());
  QApplication app(argc, argv);
  QTemporaryDir settings;
  home = &settings;
  zvr::bench::LogMessageBoxes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
