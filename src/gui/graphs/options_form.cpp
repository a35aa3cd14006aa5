// The chart configuration dialog.
#include "graphs/options_form.h"

#include <QDoubleValidator>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "foundation/errors.h"
#include "foundation/text.h"
#include "graphs/chart_drawing.h"
#include "windows/help_context.h"
#include "windows/qt_text.h"

namespace zvr {

namespace {

void Hint(QWidget* widget, const QString& hint) {
  const auto bar = hint.indexOf(QLatin1Char('|'));
  const QString shortPart = bar < 0 ? hint : hint.left(bar);
  const QString longPart = bar < 0 ? hint : hint.mid(bar + 1);
  if (!shortPart.isEmpty()) widget->setToolTip(shortPart);
  widget->setStatusTip(longPart);
}

constexpr QSize kSampleSize(60, 14);

QComboBox* SampleList(QWidget* parent, const char* name, TSampleKind kind, int count,
                      int markerSize) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setIconSize(kSampleSize);
  for (int i = 0; i < count; ++i) {
    const QString text = kind == TSampleKind::Color ? ChartColorName(i) : QString();
    list->addItem(QIcon(AttributeSample(kind, i, kSampleSize, markerSize)), text, i);
  }
  return list;
}

QLineEdit* CountField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setMaxLength(3);
  field->setValidator(new QIntValidator(1, kMaxDivisions, field));
  return field;
}

QLineEdit* MarginField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setMaxLength(5);
  auto* validator = new QDoubleValidator(0, kMaxPageMargin, 2, field);
  validator->setNotation(QDoubleValidator::StandardNotation);
  validator->setLocale(QLocale::c());
  field->setValidator(validator);
  return field;
}

// The field's whole number when it validates, else fallback.
int CountOf(const QLineEdit* field, int fallback) {
  bool ok = false;
  const int value = field->text().trimmed().toInt(&ok);
  return ok && value >= 1 && value <= kMaxDivisions ? value : fallback;
}

double MarginOf(const QLineEdit* field) {
  double value = 0;
  if (!TryStrToReal(field->text().toStdString(), value)) return 0;
  return value >= 0 && value <= kMaxPageMargin ? value : 0;
}

}  // namespace

QPixmap AttributeSample(TSampleKind kind, int index, QSize size, int markerSize) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  const int mid = size.height() / 2;
  switch (kind) {
    case TSampleKind::Style:
      p.setPen(QPen(Qt::black, 1, ChartLineStyle(index)));
      p.drawLine(2, mid, size.width() - 3, mid);
      break;
    case TSampleKind::Width:
      p.setPen(QPen(Qt::black, ChartLineWidth(index), Qt::SolidLine, Qt::FlatCap));
      p.drawLine(2, mid, size.width() - 3, mid);
      break;
    case TSampleKind::Color:
      p.fillRect(QRect(2, 2, size.width() - 4, size.height() - 4), ChartColor(index));
      p.setPen(Qt::black);
      p.drawRect(QRect(2, 2, size.width() - 5, size.height() - 5));
      break;
    case TSampleKind::Marker:
      DrawMarker(p, index, QPoint(size.width() / 2, mid), markerSize);
      break;
  }
  return pixmap;
}

TGOptionsForm::TGOptionsForm(TGraph& graph, QWidget* parent) : QDialog(parent), graph_(graph) {
  setObjectName("GOptionsForm");
  setWindowTitle(QStringLiteral("Chart Configuration"));
  SetHelpContext(this, kOptionsHelpContext);
  ExecFontDialog = [this](const QFont& font) -> std::optional<QFont> {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this);
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
  };
  const QFontMetrics fm(font());
  const int markerSize = std::max((fm.height() + fm.horizontalAdvance(QLatin1Char('B'))) / 6, 2);

  notebook_ = new QStackedWidget(this);
  notebook_->setObjectName("Notebook");
  tabs_ = new QTabBar(this);
  tabs_->setObjectName("TabSet");
  tabs_->setShape(QTabBar::RoundedSouth);

  // Data
  auto* dataPage = new QWidget(notebook_);
  SetHelpContext(dataPage, kDataPageHelpContext);
  {
    auto* layout = new QVBoxLayout(dataPage);
    auto* axes = new QGroupBox(QStringLiteral("Axis Data"), dataPage);
    auto* g = new QGridLayout(axes);
    xAxis_ = new QComboBox(axes);
    xAxis_->setObjectName("XAxisList");
    yAxis_ = new QComboBox(axes);
    yAxis_->setObjectName("YAxisList");
    Hint(xAxis_, QStringLiteral("|Select a legend to display"));
    Hint(yAxis_, QStringLiteral("|Select a legend to display"));
    g->addWidget(new QLabel(QStringLiteral("X-Axis:"), axes), 0, 0);
    g->addWidget(xAxis_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Y-Axis:"), axes), 1, 0);
    g->addWidget(yAxis_, 1, 1);
    auto* line = new QGroupBox(QStringLiteral("Line Attributes"), dataPage);
    auto* h = new QGridLayout(line);
    style_ = SampleList(line, "StyleList", TSampleKind::Style, kLineStyles, markerSize);
    color_ = SampleList(line, "ColorList", TSampleKind::Color, kColors, markerSize);
    width_ = SampleList(line, "WidthList", TSampleKind::Width, kLineWidths, markerSize);
    marker_ = SampleList(line, "MarkerList", TSampleKind::Marker, kMarkers, markerSize);
    Hint(style_, QStringLiteral("|Select the style for the above legend"));
    Hint(color_, QStringLiteral("|Select the color for the above legend"));
    Hint(width_, QStringLiteral("|Select the width of the above legend"));
    Hint(marker_, QStringLiteral("|Select the type of markers for the above legend"));
    h->addWidget(new QLabel(QStringLiteral("Style:"), line), 0, 0);
    h->addWidget(style_, 0, 1);
    h->addWidget(new QLabel(QStringLiteral("Color:"), line), 1, 0);
    h->addWidget(color_, 1, 1);
    h->addWidget(new QLabel(QStringLiteral("Width:"), line), 2, 0);
    h->addWidget(width_, 2, 1);
    h->addWidget(new QLabel(QStringLiteral("Marker:"), line), 3, 0);
    h->addWidget(marker_, 3, 1);
    layout->addWidget(axes);
    layout->addWidget(line);
  }
  // Titles/Font
  auto* titles = new QWidget(notebook_);
  {
    auto* layout = new QVBoxLayout(titles);
    auto* box = new QGroupBox(QStringLiteral("Axis Titles"), titles);
    auto* g = new QGridLayout(box);
    topTitle_ = new QLineEdit(box);
    topTitle_->setObjectName("TopTitle");
    xTitle_ = new QLineEdit(box);
    xTitle_->setObjectName("XTitle");
    yTitle_ = new QLineEdit(box);
    yTitle_->setObjectName("YTitle");
    Hint(topTitle_, QStringLiteral("Main Title|Enter the main title which is located on the top of the chart"));
    Hint(xTitle_, QStringLiteral("|Enter the x-axis title on the bottom of the chart"));
    Hint(yTitle_, QStringLiteral("|Enter the y-axis title on the left side of the chart"));
    g->addWidget(new QLabel(QStringLiteral("Top:"), box), 0, 0);
    g->addWidget(topTitle_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("X-Axis:"), box), 1, 0);
    g->addWidget(xTitle_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Y-Axis:"), box), 2, 0);
    g->addWidget(yTitle_, 2, 1);
    auto* fontBox = new QGroupBox(QStringLiteral("Font"), titles);
    auto* f = new QVBoxLayout(fontBox);
    autoAdjust_ = new QCheckBox(QStringLiteral("Auto-adjust"), fontBox);
    autoAdjust_->setObjectName("AutoAdjust");
    SetHelpContext(autoAdjust_, kFontHelpContext);
    Hint(autoAdjust_, QStringLiteral("|Allows program to auto-scale font base on page size"));
    sample_ = new QLabel(fontBox);
    sample_->setObjectName("FontSample");
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setFrameShape(QFrame::Panel);
    sample_->setFrameShadow(QFrame::Sunken);
    sample_->setMinimumHeight(48);
    Hint(sample_, QStringLiteral("Double-click to change font|Font sample"));
    sample_->installEventFilter(this);
    f->addWidget(autoAdjust_);
    f->addWidget(sample_);
    layout->addWidget(box);
    layout->addWidget(fontBox);
  }
  // Ticks/Grids/Borders
  auto* ticks = new QWidget(notebook_);
  SetHelpContext(ticks, kTicksPageHelpContext);
  {
    auto* layout = new QGridLayout(ticks);
    auto divisions = [&](const QString& title, QLineEdit*& major, QLineEdit*& minor,
                         const char* majorName, const char* minorName) {
      auto* box = new QGroupBox(title, ticks);
      auto* g = new QGridLayout(box);
      major = CountField(box, majorName);
      minor = CountField(box, minorName);
      g->addWidget(new QLabel(QStringLiteral("Major divisions:"), box), 0, 0);
      g->addWidget(major, 0, 1);
      g->addWidget(new QLabel(QStringLiteral("Minor divisions:"), box), 1, 0);
      g->addWidget(minor, 1, 1);
      return box;
    };
    layout->addWidget(divisions(QStringLiteral("X-Axis Divisions"), xMajor_, xMinor_, "XMajor", "XMinor"), 0, 0);
    layout->addWidget(divisions(QStringLiteral("Y-Axis Divisions"), yMajor_, yMinor_, "YMajor", "YMinor"), 0, 1);
    auto* grids = new QGroupBox(QStringLiteral("Grids"), ticks);
    auto* g = new QGridLayout(grids);
    majorGrid_ = new QCheckBox(QStringLiteral("Major grids"), grids);
    majorGrid_->setObjectName("MajorGrids");
    minorGrid_ = new QCheckBox(QStringLiteral("Minor grids"), grids);
    minorGrid_->setObjectName("MinorGrids");
    majorStyle_ = SampleList(grids, "MajorGridStyle", TSampleKind::Style, kLineStyles, markerSize);
    minorStyle_ = SampleList(grids, "MinorGridStyle", TSampleKind::Style, kLineStyles, markerSize);
    g->addWidget(majorGrid_, 0, 0);
    g->addWidget(majorStyle_, 0, 1);
    g->addWidget(minorGrid_, 1, 0);
    g->addWidget(minorStyle_, 1, 1);
    auto* borderBox = new QGroupBox(QStringLiteral("Borders"), ticks);
    auto* b = new QGridLayout(borderBox);
    borders_ = new QListWidget(borderBox);
    borders_->setObjectName("BorderList");
    borders_->addItems({QStringLiteral("Page Border"), QStringLiteral("Plot Frame")});
    borders_->setMaximumHeight(4 * fontMetrics().height());
    borderWidth_ = SampleList(borderBox, "BorderWidth", TSampleKind::Width, kLineWidths, markerSize);
    borderColor_ = SampleList(borderBox, "BorderColor", TSampleKind::Color, kColors, markerSize);
    b->addWidget(borders_, 0, 0, 2, 1);
    b->addWidget(new QLabel(QStringLiteral("Width:"), borderBox), 0, 1);
    b->addWidget(borderWidth_, 0, 2);
    b->addWidget(new QLabel(QStringLiteral("Color:"), borderBox), 1, 1);
    b->addWidget(borderColor_, 1, 2);
    layout->addWidget(grids, 1, 0);
    layout->addWidget(borderBox, 1, 1);
  }
  // Page margins
  auto* margins = new QWidget(notebook_);
  SetHelpContext(margins, kMarginsHelpContext);
  {
    auto* layout = new QHBoxLayout(margins);
    auto* box = new QGroupBox(QStringLiteral("Page Margins"), margins);
    auto* g = new QGridLayout(box);
    marginTop_ = MarginField(box, "MarginTop");
    marginBottom_ = MarginField(box, "MarginBottom");
    marginLeft_ = MarginField(box, "MarginLeft");
    marginRight_ = MarginField(box, "MarginRight");
    int row = 0;
    for (auto [caption, field] : {std::pair{"Top:", marginTop_}, std::pair{"Bottom:", marginBottom_},
                                  std::pair{"Left:", marginLeft_}, std::pair{"Right:", marginRight_}}) {
      g->addWidget(new QLabel(QString::fromLatin1(caption), box), row, 0);
      g->addWidget(field, row, 1);
      g->addWidget(new QLabel(QStringLiteral("inches"), box), row, 2);
      ++row;
    }
    auto* note = new QGroupBox(QStringLiteral("Note"), margins);
    auto* n = new QVBoxLayout(note);
    for (const char* line : {"Page margins will not be shown on the", "screen output.",
                             "To view the effect of the page margins ", "on the printer output, enable the File|",
                             "Print Preview command."})
      n->addWidget(new QLabel(QString::fromLatin1(line), note));
    layout->addWidget(box);
    layout->addWidget(note);
  }
  for (auto [page, caption] : {std::pair{dataPage, "Data"}, std::pair{titles, "Titles/Font"},
                               std::pair{ticks, "Ticks/Grids/Borders"}, std::pair{margins, "Page margins"}}) {
    notebook_->addWidget(page);
    tabs_->addTab(QString::fromLatin1(caption));
  }
  connect(tabs_, &QTabBar::currentChanged, this, [this](int page) { ShowPage(page); });

  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    SetHelpContext(b, kOptionsHelpContext);
    return b;
  };
  QPushButton* ok = button("OKButton", QStringLiteral("&OK"));
  QPushButton* cancel = button("CancelButton", QStringLiteral("&Cancel"));
  QPushButton* previous = button("PreviousButton", QStringLiteral("&Previous"));
  QPushButton* next = button("NextButton", QStringLiteral("&Next"));
  connect(ok, &QPushButton::clicked, this, [this] {
    try {
      SaveData();
      accept();
    } catch (const std::exception& e) {
      ReportError(e, TMsgType::Error, "GOptionU.SaveData", "Save Graphics Data", true);
    }
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(previous, &QPushButton::clicked, this, &TGOptionsForm::PreviousPage);
  connect(next, &QPushButton::clicked, this, &TGOptionsForm::NextPage);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ok, cancel, previous, next}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(notebook_);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);

  // Changes that take effect at once, also when the dialog is cancelled.
  auto legend0 = [this](QComboBox* list, int TLegend::*attribute) {
    connect(list, &QComboBox::activated, this, [this, list, attribute](int index) {
      graph_.Options.Legends[0].*attribute = list->itemData(index).toInt();
    });
  };
  legend0(style_, &TLegend::LineStyle);
  legend0(color_, &TLegend::LineColor);
  legend0(width_, &TLegend::LineWidth);
  legend0(marker_, &TLegend::LineMarker);
  connect(borders_, &QListWidget::currentRowChanged, this, [this] { ShowBorder(); });
  connect(borderWidth_, &QComboBox::activated, this, [this](int index) {
    if (borders_->currentRow() >= 0)
      graph_.Options.Borders[static_cast<std::size_t>(borders_->currentRow())].Width = index;
  });
  connect(borderColor_, &QComboBox::activated, this, [this](int index) {
    if (borders_->currentRow() >= 0)
      graph_.Options.Borders[static_cast<std::size_t>(borders_->currentRow())].Color = index;
  });
  connect(xAxis_, &QComboBox::activated, this, [this] { ColumnChosen(true); });
  connect(yAxis_, &QComboBox::activated, this, [this] { ColumnChosen(false); });
  ShowPage(0);
}

void TGOptionsForm::SetupDataFields() {
  try {
    const TChartOptions& o = graph_.Options;
    auto margin = [](QLineEdit* field, double value) {
      field->setText(QString::fromStdString(FormatFixed(value, 2)));
    };
    margin(marginTop_, o.PageMarginTop);
    margin(marginBottom_, o.PageMarginBottom);
    margin(marginLeft_, o.PageMarginLeft);
    margin(marginRight_, o.PageMarginRight);
    autoAdjust_->setChecked(o.AutoAdjustFont);
    sampleFont_ = ToQFont(o.LabelFont);
    ShowSample();
    topTitle_->setText(Q(o.MainTitle));
    xTitle_->setText(Q(o.XAxisTitle));
    yTitle_->setText(Q(o.YAxisTitle));
    xMajor_->setText(QString::number(o.XMajorDivision));
    xMinor_->setText(QString::number(o.XMinorDivision));
    yMajor_->setText(QString::number(o.YMajorDivision));
    yMinor_->setText(QString::number(o.YMinorDivision));
    majorGrid_->setChecked(o.ShowMajorGrid);
    minorGrid_->setChecked(o.ShowMinorGrid);
    majorStyle_->setCurrentIndex(o.MajorGridStyle);
    minorStyle_->setCurrentIndex(o.MinorGridStyle);
    xAxis_->clear();
    yAxis_->clear();
    for (const TLegend& legend : o.Legends) {
      xAxis_->addItem(Q(legend.Name));
      yAxis_->addItem(Q(legend.Name));
    }
    xAxis_->setCurrentIndex(o.XAxisColumn);
    yAxis_->setCurrentIndex(o.YAxisColumn);
    const TLegend& l = o.Legends[0];
    style_->setCurrentIndex(l.LineStyle);
    width_->setCurrentIndex(l.LineWidth);
    color_->setCurrentIndex(l.LineColor);
    marker_->setCurrentIndex(l.LineMarker);
    borders_->setCurrentRow(kPageBorder);
    ShowBorder();
    columnsChanged_ = false;
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "GOptionU.SetupDataFields", "Init Graphics Data", true);
  }
}

void TGOptionsForm::SaveData() {
  TChartOptions& o = graph_.Options;
  o.PageMarginTop = MarginOf(marginTop_);
  o.PageMarginBottom = MarginOf(marginBottom_);
  o.PageMarginLeft = MarginOf(marginLeft_);
  o.PageMarginRight = MarginOf(marginRight_);
  o.LabelFont = ToFontDesc(sampleFont_);
  o.AutoAdjustFont = autoAdjust_->isChecked();
  o.MainTitle = topTitle_->text().toStdString();
  o.XAxisTitle = xTitle_->text().toStdString();
  o.YAxisTitle = yTitle_->text().toStdString();
  o.XAxisColumn = std::max(xAxis_->currentIndex(), 0);
  o.YAxisColumn = std::max(yAxis_->currentIndex(), 0);
  o.XMajorDivision = CountOf(xMajor_, 5);
  o.XMinorDivision = CountOf(xMinor_, 1);
  o.YMajorDivision = CountOf(yMajor_, 5);
  o.YMinorDivision = CountOf(yMinor_, 1);
  o.ShowMajorGrid = majorGrid_->isChecked();
  o.MajorGridStyle = std::max(majorStyle_->currentIndex(), 0);
  o.ShowMinorGrid = minorGrid_->isChecked();
  o.MinorGridStyle = std::max(minorStyle_->currentIndex(), 0);
}

void TGOptionsForm::ColumnChosen(bool x) {
  QComboBox* list = x ? xAxis_ : yAxis_;
  const int c = list->currentIndex();
  if (c < 0) return;
  const std::string& name = graph_.Options.Legends[static_cast<std::size_t>(c)].Name;
  (x ? graph_.Options.XAxisTitle : graph_.Options.YAxisTitle) = name;
  (x ? xTitle_ : yTitle_)->setText(Q(name));
  columnsChanged_ = true;
}

void TGOptionsForm::ShowBorder() {
  const int row = borders_->currentRow();
  if (row < 0) return;
  const TBorder& b = graph_.Options.Borders[static_cast<std::size_t>(row)];
  borderWidth_->setCurrentIndex(b.Width);
  borderColor_->setCurrentIndex(b.Color);
}

void TGOptionsForm::ShowSample() {
  sample_->setFont(sampleFont_);
  sample_->setText(sampleFont_.family());
}

void TGOptionsForm::ChangeFont() {
  if (!ExecFontDialog) return;
  if (const auto chosen = ExecFontDialog(sampleFont_)) {
    sampleFont_ = *chosen;
    ShowSample();
  }
}

int TGOptionsForm::Page() const { return notebook_->currentIndex(); }

void TGOptionsForm::ShowPage(int page) {
  notebook_->setCurrentIndex(page);
  if (tabs_->currentIndex() != page) tabs_->setCurrentIndex(page);
}

void TGOptionsForm::NextPage() { ShowPage((Page() + 1) % notebook_->count()); }

void TGOptionsForm::PreviousPage() {
  ShowPage((Page() + notebook_->count() - 1) % notebook_->count());
}

void TGOptionsForm::showEvent(QShowEvent* event) {
  SetupDataFields();
  QDialog::showEvent(event);
}

void TGOptionsForm::keyPressEvent(QKeyEvent* event) {
  // Enter moves on to the next control; OK and Cancel are pressed, never defaulted to.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TGOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == sample_ && event->type() == QEvent::MouseButtonDblClick) {
    ChangeFont();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zvr
