// The main window's status bar: the resource panel (allowed range of the focused field,
// date and time, or memory and resource figures), the busy light, and the status line
// with its hidden progress meter. TBZStatus is the nested busy state.
#pragma once

#include <QColor>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <array>
#include <functional>

namespace zvr {

// What the resource panel shows, the settings file's "Resource" value.
enum TResourceDisplay : int {
  kMemory = 0, kBaseMemory = 1, kSystem = 2, kUser = 3, kGdi = 4, kDateTime = 5, kDataRange = 6
};

// Refresh interval of a display, in milliseconds.
int ResourceInterval(int display);
// The text a display shows now; dataRange is the data-range display's.
QString ResourceText(int display, const QString& dataRange);

// The platform's stand-ins for the old free-resource percentages (see the .cpp).
int FreeSystemPercent();
int FreeUserPercent();
int FreeGdiPercent();

class TBZStatus : public QObject {
  Q_OBJECT
 public:
  // Builds the three parts into bar. dataRange gives the range of the input being edited
  // (or of a page margin) whenever the data-range display is shown.
  TBZStatus(QStatusBar& bar, std::function<QString()> dataRange);

  bool Busy = false;
  int BusyCount = 0;
  QColor SavedLineColor;

  void SetBusy(bool on);
  void SetStatusLine(const QString& text);
  QString StatusLine() const { return line_->text(); }

  int ResourceDisplay() const { return display_; }
  void SetResourceDisplay(int display);  // the popup item's action
  void StartResourceTimer();
  void StopResourceTimer();
  void ShowResource();
  QString ResourceShown() const { return resource_->text(); }
  void SetResourceText(const QString& text);
  QString DataRange() const { return dataRange_ ? dataRange_() : QString(); }
  bool TimerActive() const { return timer_.isActive(); }
  int TimerInterval() const { return timer_.interval(); }

  QLabel& ResourcePanel() { return *resource_; }
  QLabel& BusyLight() { return *light_; }
  QMenu& ResourceMenu() { return menu_; }
  QProgressBar& ProgressMeter() { return *meter_; }

  std::function<void()> OnLightClicked;  // the About box

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DrawLight();
  void WidenFor(const QString& text);  // the resource panel never cuts its text

  QLabel* resource_;
  QLabel* light_;
  QLabel* line_;
  QProgressBar* meter_;
  QMenu menu_;
  std::array<QAction*, 7> items_{};
  QTimer timer_;
  bool timerHasAction_ = false;
  int display_ = kDataRange;
  std::function<QString()> dataRange_;
};

}  // namespace zvr
