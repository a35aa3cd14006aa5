// The graph window.
#include "graphs/graph_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/scope_guard.h"
#include "foundation/settings.h"
#include "graphs/options_form.h"
#include "windows/dialogs.h"
#include "windows/qt_text.h"

namespace zvr {

namespace {

const QSize kDefaultImageSize(1200, 800);

}  // namespace

TChartCanvas::TChartCanvas(TGraphForm& form) : QWidget(&form), form_(form) {
  setObjectName("ChartCanvas");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(50, 50);
}

void TChartCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  form_.PaintCanvas(painter);
}

void TChartCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!form_.ready_) return;
  form_.CancelMouseMode();
  form_.Replot();
}

void TChartCanvas::mousePressEvent(QMouseEvent* event) { form_.MouseDown(event); }
void TChartCanvas::mouseMoveEvent(QMouseEvent* event) { form_.MouseMove(event); }
void TChartCanvas::mouseReleaseEvent(QMouseEvent* event) { form_.MouseUp(event); }

void TChartCanvas::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && form_.mouseMode_ == TMouseMode::Zoom) {
    form_.CancelMouseMode();
    return;
  }
  QWidget::keyPressEvent(event);
}

TGraphForm::TGraphForm(const TGraphData& graphData, const TWindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName("GraphForm");
  setWindowTitle(QStringLiteral("Graph"));
  SetHelpContext(this, kGraphHelpContext);
  setAttribute(Qt::WA_DeleteOnClose);
  ExecPrintDialog = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
  };
  ExecConfigure = [](TGOptionsForm& dialog) { return dialog.exec(); };
  AskImageExport = [this](const QString& path) {
    return AskImageExportDialog(this, QStringLiteral("Export Image"), path,
                                canvas_->size().isValid() ? canvas_->size() : kDefaultImageSize);
  };

  ready_ = false;
  graph_ = NewGraph(graphData, WindowFont());
  graph_.Options.PrintPreview = false;
  if (host_.Printer != nullptr)
    graph_.Options.Orientation = host_.Printer->pageLayout().orientation() == QPageLayout::Landscape
                                     ? TOrientation::Landscape
                                     : TOrientation::Portrait;
  {
    Busy(true);
    const TScopeGuard busy([this] { Busy(false); });
    ReadChartOptions(host_.Program->WorkingProjectFile, graph_);
  }
  stored_ = graph_.Options;
  if (host_.Printer != nullptr)
    host_.Printer->setPageOrientation(graph_.Options.Orientation == TOrientation::Landscape
                                          ? QPageLayout::Landscape
                                          : QPageLayout::Portrait);
  ZoomOut(graph_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolBar();
  canvas_ = new TChartCanvas(*this);
  layout->addWidget(toolBar_);
  layout->addWidget(canvas_, 1);
  BuildMenus();
  previewAction_->setChecked(graph_.Options.PrintPreview);
  ready_ = true;
}

TGraphForm::~TGraphForm() {
  ready_ = false;
  options_.reset();
  WriteOptions();
}

void TGraphForm::WriteOptions() {
  try {
    if (host_.Printer != nullptr)
      graph_.Options.Orientation = host_.Printer->pageLayout().orientation() == QPageLayout::Landscape
                                       ? TOrientation::Landscape
                                       : TOrientation::Portrait;
    if (graph_.Options == stored_) return;
    Busy(true);
    const TScopeGuard busy([this] { Busy(false); });
    if (WriteChartOptions(host_.Program->WorkingProjectFile, graph_.Options))
      stored_ = graph_.Options;
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "FormDestroy", "Graph", false);
  }
}

void TGraphForm::BuildMenus() {
  auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                    void (TGraphForm::*slot)()) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
      action->setShortcut(key);
      // Only while the graph has the focus: the main window's own shortcuts stay apart.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    addAction(action);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  fileMenu_ = new QMenu(QStringLiteral("&File"), this);
  fileMenu_->setObjectName("GraphFileMenu");
  SetHelpContext(fileMenu_, kGraphFileHelpContext);
  SetHelpContext(fileMenu_->menuAction(), kGraphFileHelpContext);
  add(fileMenu_, "PrintSetup", QStringLiteral("P&rint Setup..."), {}, &TGraphForm::PrintSetupClick);
  add(fileMenu_, "Print", QStringLiteral("&Print..."), QKeySequence(Qt::CTRL | Qt::Key_P),
      &TGraphForm::PrintClick);
  previewAction_ = add(fileMenu_, "PrintPreview", QStringLiteral("Print Pre&view"),
                       QKeySequence(Qt::CTRL | Qt::Key_V), &TGraphForm::PrintPreviewClick);
  previewAction_->setCheckable(true);
  add(fileMenu_, "ExportImage", QStringLiteral("&Export Image..."), {}, &TGraphForm::ExportImageClick);
  fileMenu_->addSeparator();
  add(fileMenu_, "Close", QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4),
      &TGraphForm::CloseClick);

  optionsMenu_ = new QMenu(QStringLiteral("&Options"), this);
  optionsMenu_->setObjectName("GraphOptionsMenu");
  SetHelpContext(optionsMenu_, kGraphOptionsHelpContext);
  SetHelpContext(optionsMenu_->menuAction(), kGraphOptionsHelpContext);
  add(optionsMenu_, "ZoomOut", QStringLiteral("Zoom &Out"), QKeySequence(Qt::CTRL | Qt::Key_O),
      &TGraphForm::ZoomOutClick);
  add(optionsMenu_, "Configure", QStringLiteral("&Configure..."), QKeySequence(Qt::CTRL | Qt::Key_C),
      &TGraphForm::ConfigureClick);
  add(optionsMenu_, "Reset", QStringLiteral("&Reset"), QKeySequence(Qt::CTRL | Qt::Key_R),
      &TGraphForm::ResetClick);
  const std::vector<TCurveSet>& sets = graph_.Data.CurveSets;
  if (!sets.empty()) optionsMenu_->addSeparator();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    QAction* action = optionsMenu_->addAction(Q(sets[i].Caption));
    action->setObjectName(QStringLiteral("CurveSet%1").arg(i));
    action->setCheckable(true);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, i] { CurveSetClick(i); });
    curveSetActions_.push_back(action);
  }
  UpdateCurveSetChecks();
}

void TGraphForm::UpdateCurveSetChecks() {
  std::vector<int> shown;
  for (const TCurve& curve : ChartCurves(graph_.Options)) shown.push_back(curve.Column);
  for (std::size_t i = 0; i < curveSetActions_.size(); ++i)
    curveSetActions_[i]->setChecked(graph_.Data.CurveSets[i].Columns == shown);
}

void TGraphForm::CurveSetClick(std::size_t set) {
  if (set >= graph_.Data.CurveSets.size()) return;
  const std::vector<int>& columns = graph_.Data.CurveSets[set].Columns;
  std::vector<int> shown;
  for (const TCurve& curve : ChartCurves(graph_.Options)) shown.push_back(curve.Column);
  ShowCurves(graph_, shown == columns ? std::vector<int>(columns.begin(), columns.begin() + 1) : columns);
  UpdateCurveSetChecks();
  if (options_) options_->SetupDataFields();
  Replot();
}

void TGraphForm::BuildToolBar() {
  toolBar_ = new QToolBar(host_.ToolBarCaption.isEmpty() ? QStringLiteral("Tools") : host_.ToolBarCaption,
                          this);
  toolBar_->setObjectName("GraphToolBar");
  auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip,
                       const QString& status, void (TGraphForm::*slot)()) {
    QAction* action = toolBar_->addAction(style()->standardIcon(icon), tip);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(tip);
    action->setStatusTip(status);
    connect(action, &QAction::triggered, this, slot);
  };
  button("PrintButton", QStyle::SP_FileDialogDetailedView, QStringLiteral("Print"),
         QStringLiteral("Print Graph"), &TGraphForm::PrintClick);
  button("CloseButton", QStyle::SP_DialogCloseButton, QStringLiteral("Close"),
         QStringLiteral("Close Graph"), &TGraphForm::CloseClick);
}

QAction* TGraphForm::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

TFontDesc TGraphForm::WindowFont() const {
  TFontDesc font;
  font.Name = "Arial";
  font.Size = std::clamp(QWidget::font().pointSize() > 0 ? QWidget::font().pointSize() : 8,
                         kMinFontSize, kMaxFontSize);
  return font;
}

void TGraphForm::Status(const QString& text) const {
  if (host_.SetStatusLine) host_.SetStatusLine(text);
}
void TGraphForm::Resource(const QString& text) const {
  if (host_.SetResourceText) host_.SetResourceText(text);
}
void TGraphForm::Busy(bool on) const {
  if (host_.SetBusy) host_.SetBusy(on);
}

TPrinterFacts TGraphForm::PrinterFacts() const {
  TPrinterFacts f;
  if (host_.Printer == nullptr) return f;
  QPrinter& p = *host_.Printer;
  f.DpiX = std::max(p.logicalDpiX(), 1);
  f.DpiY = std::max(p.logicalDpiY(), 1);
  f.PrintableWidth = p.width();
  f.PrintableHeight = p.height();
  const QRect full = p.pageLayout().fullRectPixels(p.resolution());
  if (full.width() > 0 && full.height() > 0) {
    f.PageWidthInches = full.width() / f.DpiX;
    f.PageHeightInches = full.height() / f.DpiY;
  }
  f.Landscape = p.pageLayout().orientation() == QPageLayout::Landscape;
  f.Name = p.printerName();
  return f;
}

TDeviceSetup TGraphForm::WindowSetup() const {
  const QRect client(QPoint(0, 0), canvas_->size());
  TDeviceSetup s = ScreenSetup(cache_, client);
  if (graph_.Options.PrintPreview) {
    s.Kind = TChartDevice::Preview;
    s.Printer = PrinterFacts();
  }
  return s;
}

void TGraphForm::Replot() {
  cacheValid_ = false;
  Render();
  canvas_->update();
}

void TGraphForm::Render() {
  const QSize size = canvas_->size().expandedTo(QSize(1, 1));
  if (cache_.size() != size) cache_ = QImage(size, QImage::Format_RGB32);
  cache_.fill(Qt::white);
  try {
    layout_ = LayoutChart(graph_, WindowSetup());
    QPainter painter(&cache_);
    DrawChart(painter, graph_, layout_);
    cacheValid_ = true;
    errorPending_ = false;
  } catch (const std::exception& e) {
    // Never a message box from inside painting: the report follows once painting is over.
    ReportDrawError(e.what());
  }
}

void TGraphForm::ReportDrawError(const std::string& message) {
  cacheValid_ = true;  // the same failure is not drawn and reported again on every paint
  if (errorPending_) return;
  errorPending_ = true;
  QTimer::singleShot(0, this, [message] {
    ReportError(message, TMsgType::Error, "Replot", "Plot Routine", true);
  });
}

void TGraphForm::PaintCanvas(QPainter& painter) {
  if (!ready_ || printing_) {
    painter.fillRect(canvas_->rect(), Qt::white);
    return;
  }
  if (!cacheValid_ || cache_.size() != canvas_->size()) Render();
  painter.drawImage(0, 0, cache_);
  if (mouseMode_ == TMouseMode::None) return;
  try {
    // The rubber band is drawn over the finished chart, so moving it erases exactly.
    const TPixelRect& plot = graph_.View.Plot;
    painter.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(plot.Left, dragCurrent_.y(), plot.Right, dragCurrent_.y());
    painter.drawLine(dragCurrent_.x(), plot.Top, dragCurrent_.x(), plot.Bottom);
    if (mouseMode_ == TMouseMode::Zoom) {
      const QRect band = QRect(dragStart_, dragCurrent_).normalized();
      painter.drawRect(band.adjusted(1, 1, 0, 0));
    }
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "DrawShape", "Draw Shape", false);
  }
}

QPoint TGraphForm::ClampToPlot(QPoint p) const {
  const TPixelRect& plot = graph_.View.Plot;
  return {std::clamp(p.x(), plot.Left, std::max(plot.Left, plot.Right)),
          std::clamp(p.y(), plot.Top, std::max(plot.Top, plot.Bottom))};
}

void TGraphForm::MouseDown(QMouseEvent* event) {
  if (!ready_ || mouseMode_ != TMouseMode::None || !layout_.Valid) return;
  if (event->button() == Qt::LeftButton) {
    dragStart_ = dragCurrent_ = ClampToPlot(event->position().toPoint());
    if (graph_.Options.PrintPreview) {
      mouseMode_ = TMouseMode::CrossHair;
    } else {
      mouseMode_ = TMouseMode::Zoom;
      Resource(QStringLiteral("Zoom"));
    }
    canvas_->update();
  } else if (event->button() == Qt::RightButton) {
    ConfigureClick();
  }
}

void TGraphForm::MouseMove(QMouseEvent* event) {
  if (!ready_ || !layout_.Valid) return;
  const QPoint p = ClampToPlot(event->position().toPoint());
  if (mouseMode_ != TMouseMode::None) {
    dragCurrent_ = p;
    canvas_->update();
  }
  const TGraphView& v = graph_.View;
  Status(QStringLiteral("x=") + Q(FormatTickLabel(PixelToDataX(v, p.x()), v.X.Decimals + 2)) +
         QStringLiteral(", y=") + Q(FormatTickLabel(PixelToDataY(v, p.y()), v.Y.Decimals + 2)));
}

void TGraphForm::MouseUp(QMouseEvent* event) {
  if (mouseMode_ == TMouseMode::Zoom) {
    Resource(QString());
    if (event->button() == Qt::LeftButton) {
      mouseMode_ = TMouseMode::None;
      const QRect band = QRect(dragStart_, dragCurrent_).normalized();
      const int left = band.left(), right = band.right(), top = band.top(), bottom = band.bottom();
      if (right - left >= 1 && bottom - top >= 1) {
        const TGraphView& v = graph_.View;
        ZoomTo(graph_.View, PixelToDataX(v, left), PixelToDataY(v, bottom), PixelToDataX(v, right),
               PixelToDataY(v, top), graph_.Options.XMajorDivision, graph_.Options.YMajorDivision,
               graph_.Data.MaxDecimals);
        Replot();
      }
      canvas_->update();
    } else if (event->button() == Qt::RightButton) {
      mouseMode_ = TMouseMode::None;
      canvas_->update();
    }
  } else if (mouseMode_ == TMouseMode::CrossHair && event->button() == Qt::LeftButton) {
    mouseMode_ = TMouseMode::None;
    canvas_->update();
  }
}

void TGraphForm::CancelMouseMode() {
  if (mouseMode_ == TMouseMode::Zoom) Resource(QString());
  mouseMode_ = TMouseMode::None;
  canvas_->update();
}

void TGraphForm::PrintSetupClick() {
  if (host_.PrintSetup) host_.PrintSetup();
  if (graph_.Options.PrintPreview)
    Replot();
  else
    canvas_->update();
}

void TGraphForm::PrintClick() {
  if (host_.Printer == nullptr) return;
  QPrinter& printer = *host_.Printer;
  if (!ExecPrintDialog(printer)) return;
  Busy(true);
  const bool preview = graph_.Options.PrintPreview;
  graph_.Options.PrintPreview = false;
  printing_ = true;
  const TScopeGuard restore([this, preview] {
    printing_ = false;
    graph_.Options.PrintPreview = preview;
    Replot();
    if (host_.SetMeter) host_.SetMeter(100);
    if (host_.ShowMeter) host_.ShowMeter(false);
    Resource(QString());
    Busy(false);
  });
  try {
    TDeviceSetup setup;
    setup.Kind = TChartDevice::Printer;
    setup.Device = &printer;
    setup.Printer = PrinterFacts();
    TGraph paper = graph_;  // the window keeps its own plot area
    const TChartLayout layout = LayoutChart(paper, setup);
    if (!layout.Valid) {
      QApplication::beep();
      ShowMessage(this, TBoxKind::Warning, QStringLiteral("Print"),
                  QStringLiteral("Plotting area is too small.\nPrinting is aborted."));
      return;
    }
    if (host_.ShowMeter) host_.ShowMeter(true);
    if (host_.SetMeter) host_.SetMeter(20);
    Resource(QStringLiteral("Printing"));
    printer.setDocName(QStringLiteral("ZVR"));
    if (LogSettings().DebugLevel >= 5) return;  // a dry run: layout and meter, no document
    QPainter painter;
    if (!painter.begin(&printer)) throw ZvrError("The printer could not start the document");
    DrawChart(painter, paper, layout, host_.SetMeter, 20);
    if (!painter.end()) throw ZvrError("The printer could not finish the document");
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "Replot", "Plot Routine", true);
  }
}

void TGraphForm::PrintPreviewClick() {
  graph_.Options.PrintPreview = !graph_.Options.PrintPreview;
  previewAction_->setChecked(graph_.Options.PrintPreview);
  CancelMouseMode();
  Replot();
}

void TGraphForm::CloseClick() {
  ready_ = false;
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (frame != nullptr)
    frame->close();
  else
    close();
}

void TGraphForm::ZoomOutClick() {
  ZoomOut(graph_);
  Replot();
}

void TGraphForm::ConfigureClick() {
  try {
    if (!options_) {
      try {
        options_ = std::make_unique<TGOptionsForm>(graph_, this);
      } catch (const std::exception& e) {
        ReportError(e, TMsgType::Error, "CreateForm", "Configure Graph", true);
        return;
      }
    }
    const int xDivisions = graph_.Options.XMajorDivision, yDivisions = graph_.Options.YMajorDivision;
    options_->SetupDataFields();
    const TScopeGuard checks([this] { UpdateCurveSetChecks(); });
    if (ExecConfigure(*options_) != QDialog::Accepted) {
      Replot();  // line attributes and borders change at once, also on Cancel
      return;
    }
    // New columns, or new division counts that the present steps were not fitted for.
    if (options_->ColumnsChanged() || xDivisions != graph_.Options.XMajorDivision ||
        yDivisions != graph_.Options.YMajorDivision)
      FindDataExtents(graph_);
    Replot();
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "PageSetup1Click", "Graph", true);
  }
}

void TGraphForm::ResetClick() {
  ResetChartOptions(graph_, WindowFont());
  UpdateCurveSetChecks();
  if (options_) options_->SetupDataFields();
  previewAction_->setChecked(graph_.Options.PrintPreview);
  Replot();
}

void TGraphForm::ExportImageClick() {
  if (!AskImageExport) return;
  if (const auto request =
          AskImageFile(host_, graph_.Data.StructureName, graph_.Data.PageName, AskImageExport))
    ExportImage(*request);
}

bool TGraphForm::ExportImage(const TImageExport& request) {
  try {
    const QSize size = BoundedImageSize(request.Size);
    const QRect client(QPoint(0, 0), size);
    TGraph picture = graph_;
    picture.Options.PrintPreview = false;
    auto draw = [&](QPaintDevice& device) {
      TDeviceSetup setup = ScreenSetup(device, client);
      setup.ScreenWidth = size.width();  // the picture is its own screen
      setup.ScreenHeight = size.height();
      const TChartLayout layout = LayoutChart(picture, setup);
      if (!layout.Valid) throw ZvrError("Plotting area is too small.");
      QPainter painter(&device);
      painter.fillRect(client, Qt::white);
      DrawChart(painter, picture, layout);
      if (!painter.end()) throw ZvrError("Unable to write " + request.Path.toStdString());
    };
    WriteImage(request.Path, size, Q(graph_.Options.MainTitle), draw);
    return true;
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "ExportImage", "Export Image", true);
    return false;
  }
}

}  // namespace zvr
