// The status bar and busy light.
#include "shell/status_bar.h"

#include <sys/resource.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <fstream>
#include <string>
#include <utility>

#include "foundation/files.h"
#include "foundation/settings.h"
#include "windows/structure_form.h"

namespace zvr {

namespace {

constexpr int kResourceWidth = 130;  // pixels
constexpr int kLightSize = 19;

struct TDisplayDef {
  const char* item;
  const char* hint;
  int interval;  // ms
};
constexpr std::array<TDisplayDef, 7> kDisplays{{
    {"&Memory", "Total memory available", 5000},
    {"&Base Memory", "Available memory in the first megabyte", 5000},
    {"&System", "Free system resources", 5000},
    {"&User", "Free user resources", 5000},
    {"&GDI", "Free GDI resources", 5000},
    {"&Date/Time", "Current date", 45000},
    {"Data &Range", "", 10000},
}};

// A value of /proc/meminfo in kB, or -1.
long long MemInfo(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  std::string name;
  long long value = 0;
  std::string unit;
  while (in >> name >> value) {
    std::getline(in, unit);
    if (name == key + ":") return value;
  }
  return -1;
}

int Percent(double part, double whole) {
  if (whole <= 0) return 0;
  return std::clamp(static_cast<int>(100.0 * part / whole + 0.5), 0, 100);
}

// Room a label's frame and margins take beside its text, in pixels.
int FrameRoom(const QLabel& label) { return 2 * label.frameWidth() + 2 * label.margin() + 6; }

// The longest texts the displays show: the memory figure with as many digits as all of
// the memory has, the date with its widest month, a range between the extreme bounds.
int LongestResourceWidth(const QFontMetrics& metrics) {
  const long long total = std::max(MemInfo("MemTotal"), 99999999LL);
  const QString digits(QString::number(total).size(), QLatin1Char('0'));
  QStringList texts{QStringLiteral("Memory: %1 Kb").arg(digits), QStringLiteral("System: 100%"),
                    QStringLiteral("User: 100%"), QStringLiteral("GDI: 100%"),
                    QStringLiteral("-1000000.000 to 1000000.000")};
  for (int month = 1; month <= 12; ++month)
    for (const char* half : {"AM", "PM"})
      texts << QLocale::c().monthName(month, QLocale::ShortFormat) +
                   QStringLiteral("-30-00 00:00:00 ") + QLatin1String(half);
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  return widest;
}

}  // namespace

// System: available physical memory as a share of all physical memory.
int FreeSystemPercent() {
  return Percent(static_cast<double>(MemInfo("MemAvailable")),
                 static_cast<double>(MemInfo("MemTotal")));
}

// User: the share of this process's open-file limit still free (the per-process handle
// limit is what the old user heap ran out of).
int FreeUserPercent() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 100;
  const auto open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
  return Percent(static_cast<double>(limit.rlim_cur) - static_cast<double>(open),
                 static_cast<double>(limit.rlim_cur));
}

// GDI: the share of the kernel's per-process limit of memory mappings still free; the
// graphics heap of old was likewise a per-process object limit.
int FreeGdiPercent() {
  std::ifstream max("/proc/sys/vm/max_map_count");
  double limit = 0;
  if (!(max >> limit) || limit <= 0) return 100;
  std::ifstream maps("/proc/self/maps");
  double used = 0;
  for (std::string line; std::getline(maps, line);) ++used;
  return Percent(limit - used, limit);
}

int ResourceInterval(int display) {
  return kDisplays[static_cast<std::size_t>(std::clamp(display, 0, 6))].interval;
}

QString ResourceText(int display, const QString& dataRange) {
  switch (display) {
    case kMemory:
      return QStringLiteral("Memory: %1 Kb").arg(AvailablePhysicalMemory() / 1024);
    case kSystem: return QStringLiteral("System: %1%").arg(FreeSystemPercent());
    case kUser: return QStringLiteral("User: %1%").arg(FreeUserPercent());
    case kGdi: return QStringLiteral("GDI: %1%").arg(FreeGdiPercent());
    case kDateTime:
      return QLocale::c().toString(QDateTime::currentDateTime(),
                                   QStringLiteral("MMM-d-yy hh:mm:ss AP"));
    case kDataRange: return dataRange;
    default: return {};
  }
}

TBZStatus::TBZStatus(QStatusBar& bar, std::function<QString()> dataRange)
    : QObject(&bar), dataRange_(std::move(dataRange)) {
  resource_ = new QLabel(&bar);
  resource_->setObjectName("ResourcePanel");
  resource_->setFixedWidth(std::max(
      kResourceWidth, LongestResourceWidth(resource_->fontMetrics()) + FrameRoom(*resource_)));
  resource_->setFrameShape(QFrame::Panel);
  resource_->setFrameShadow(QFrame::Sunken);
  SetHint(resource_, "|Allowable data range / system resources. Right-click to select displayed info");
  resource_->installEventFilter(this);
  light_ = new QLabel(&bar);
  light_->setObjectName("BusyLight");
  light_->setFixedSize(kLightSize, kLightSize);
  SetHint(light_, "Displays current running status by changing color; red indicates program is busy.");
  light_->installEventFilter(this);
  line_ = new QLabel(&bar);
  line_->setObjectName("StatusLine");
  meter_ = new QProgressBar(&bar);
  meter_->setRange(0, 100);
  meter_->setMaximumWidth(150);
  meter_->hide();
  bar.addWidget(resource_);
  bar.addWidget(light_);
  bar.addWidget(line_, 1);
  bar.addWidget(meter_);
  SavedLineColor = line_->palette().color(QPalette::WindowText);

  for (std::size_t i = 0; i < kDisplays.size(); ++i) {
    QAction* item = menu_.addAction(QString::fromLatin1(kDisplays[i].item));
    item->setCheckable(true);
    if (kDisplays[i].hint[0] != '\0') item->setStatusTip(QString::fromLatin1(kDisplays[i].hint));
    const int value = static_cast<int>(i);
    connect(item, &QAction::triggered, this, [this, value] { SetResourceDisplay(value); });
    items_[i] = item;
  }
  // The popup belongs to no window, so its items' hints would reach no status line by
  // themselves.
  connect(&menu_, &QMenu::hovered, this, [this](QAction* item) { SetStatusLine(item->statusTip()); });
  connect(&menu_, &QMenu::aboutToHide, this, [this] { SetStatusLine(QString()); });
  items_[kBaseMemory]->setVisible(false);
  items_[static_cast<std::size_t>(display_)]->setChecked(true);
  DrawLight();
}

void TBZStatus::SetBusy(bool on) {
  if (on) {
    ++BusyCount;
    if (Busy) return;
    Busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SavedLineColor = line_->palette().color(QPalette::WindowText);
    QPalette p = line_->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    line_->setPalette(p);
    timer_.stop();
    DrawLight();
    return;
  }
  BusyCount = std::max(0, BusyCount - 1);
  if (!Busy || BusyCount > 0) return;
  Busy = false;
  QApplication::restoreOverrideCursor();
  QPalette p = line_->palette();
  p.setColor(QPalette::WindowText, SavedLineColor);
  line_->setPalette(p);
  if (timerHasAction_) timer_.start();  // a timer stopped by its owner stays stopped
  DrawLight();
}

// The line and the light are painted on the next pass of the event loop, which long
// loops run after each step; painting them at once would cost more than a computation.
void TBZStatus::SetStatusLine(const QString& text) {
  line_->setText(text);
  line_->update();
}

void TBZStatus::SetResourceDisplay(int display) {
  display = std::clamp(display, 0, 6);
  items_[static_cast<std::size_t>(display_)]->setChecked(false);
  display_ = display;
  items_[static_cast<std::size_t>(display_)]->setChecked(true);
  timer_.setInterval(ResourceInterval(display_));
  ShowResource();
}

void TBZStatus::StartResourceTimer() {
  timer_.stop();
  if (!timerHasAction_) {
    connect(&timer_, &QTimer::timeout, this, &TBZStatus::ShowResource);
    timerHasAction_ = true;
  }
  timer_.setInterval(ResourceInterval(display_));
  timer_.start();
}

void TBZStatus::StopResourceTimer() {
  timer_.stop();
  disconnect(&timer_, &QTimer::timeout, this, &TBZStatus::ShowResource);
  timerHasAction_ = false;
}

void TBZStatus::ShowResource() { SetResourceText(ResourceText(display_, DataRange())); }

void TBZStatus::SetResourceText(const QString& text) {
  WidenFor(text);
  resource_->setText(text);
}

void TBZStatus::WidenFor(const QString& text) {
  const int needed = resource_->fontMetrics().horizontalAdvance(text) + FrameRoom(*resource_);
  if (needed > resource_->width()) resource_->setFixedWidth(needed);
}

void TBZStatus::DrawLight() {
  // Drawn at the screen's pixel density, so that the light stays crisp when scaled.
  const qreal ratio = light_->devicePixelRatioF();
  QPixmap picture(static_cast<int>(kLightSize * ratio), static_cast<int>(kLightSize * ratio));
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::darkGray, 1));
  painter.setBrush(Busy ? QColor(220, 0, 0) : QColor(0, 170, 0));
  painter.drawEllipse(QRectF(2.5, 2.5, kLightSize - 5, kLightSize - 5));
  painter.end();
  light_->setPixmap(picture);
  light_->update();
}

bool TBZStatus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == resource_ && event->type() == QEvent::ContextMenu) {
    menu_.popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  if (watched == light_ && event->type() == QEvent::MouseButtonRelease) {
    if (OnLightClicked) OnLightClicked();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zvr
