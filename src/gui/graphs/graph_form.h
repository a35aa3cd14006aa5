// The graph window: curves of a structure's result table with their legend, its own
// menus and toolbar, zoom by dragging a rectangle, the coordinate read-out,
// configuration, the page's sets of curves, print preview, printing and image export.
#pragma once

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/chart_options.h"
#include "files/dialog_files.h"
#include "graphs/chart_drawing.h"
#include "windows/help_context.h"
#include "windows/image_export.h"
#include "windows/window_host.h"

namespace zvr {

class TGOptionsForm;
class TGraphForm;

// Help contexts of the graph window and its menus.
inline constexpr int kGraphHelpContext = 300, kGraphFileHelpContext = 301,
                     kGraphOptionsHelpContext = 302;

// The drawing area below the toolbar.
class TChartCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit TChartCanvas(TGraphForm& form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TGraphForm& form_;
};

enum class TMouseMode { None = 0, Zoom = 1, CrossHair = 2 };

class TGraphForm : public QWidget {
  Q_OBJECT
 public:
  // OpenGraph: the graph of data, with the options of the working copy. Throws on failure.
  TGraphForm(const TGraphData& data, const TWindowHost& host, QWidget* parent = nullptr);
  ~TGraphForm() override;

  // Commands.
  void PrintSetupClick();
  void PrintClick();
  void PrintPreviewClick();
  void CloseClick();
  void ZoomOutClick();
  void ConfigureClick();
  void ResetClick();
  void ExportImageClick();
  // The page's curve set (TGraphData::CurveSets) on, or back to its main curve alone.
  void CurveSetClick(std::size_t set);

  // The options into the working copy's "Graphs" section when they differ from those
  // read (also done when the window closes): a graph only looked at changes no project.
  void WriteOptions();
  // Lays the chart out again for the window and repaints.
  void Replot();
  // Writes the chart as PNG or SVG at the given size; false after a reported failure.
  bool ExportImage(const TImageExport& request);

  // Dialogs that tests answer instead of a person.
  std::function<bool(QPrinter&)> ExecPrintDialog;
  std::function<int(TGOptionsForm&)> ExecConfigure;
  // The export dialogs, opened on path: the folder and the proposed name.
  std::function<std::optional<TImageExport>(const QString& path)> AskImageExport;

  TGraph& Graph() { return graph_; }
  const TChartLayout& Layout() const { return layout_; }
  TChartCanvas& Canvas() { return *canvas_; }
  QMenu& FileMenu() { return *fileMenu_; }
  QMenu& OptionsMenu() { return *optionsMenu_; }
  QToolBar& ToolBar() { return *toolBar_; }
  QAction* Action(const QString& objectName) const;
  TGOptionsForm* OptionsForm() const { return options_.get(); }
  TMouseMode MouseMode() const { return mouseMode_; }
  bool Ready() const { return ready_; }
  bool PrintPreview() const { return graph_.Options.PrintPreview; }

 private:
  friend class TChartCanvas;
  void BuildMenus();
  void BuildToolBar();
  void UpdateCurveSetChecks();
  TDeviceSetup WindowSetup() const;
  TPrinterFacts PrinterFacts() const;
  void Render();
  void PaintCanvas(QPainter& painter);
  void MouseDown(QMouseEvent* event);
  void MouseMove(QMouseEvent* event);
  void MouseUp(QMouseEvent* event);
  void CancelMouseMode();
  QPoint ClampToPlot(QPoint p) const;
  void ReportDrawError(const std::string& message);
  void Status(const QString& text) const;
  void Resource(const QString& text) const;
  void Busy(bool on) const;
  TFontDesc WindowFont() const;

  TGraph graph_;
  TChartOptions stored_;  // as read from the working copy, or as last written to it
  TWindowHost host_;
  TChartLayout layout_;
  TChartCanvas* canvas_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* optionsMenu_ = nullptr;
  QAction* previewAction_ = nullptr;
  std::vector<QAction*> curveSetActions_;  // "CurveSet0", ... in the Options menu
  std::unique_ptr<TGOptionsForm> options_;
  QImage cache_;
  bool cacheValid_ = false;
  bool ready_ = false;
  bool printing_ = false;
  bool errorPending_ = false;
  TMouseMode mouseMode_ = TMouseMode::None;
  QPoint dragStart_, dragCurrent_;
};

}  // namespace zvr
