// The coefficient dialog.
#include "windows/coefficient_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "foundation/settings.h"

namespace zvr {

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QComboBox* AddList(QWidget* panel, QVBoxLayout* layout, const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), panel);
  auto* list = new QComboBox(panel);
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  label->setBuddy(list);
  layout->addWidget(label);
  layout->addWidget(list);
  return list;
}

// Wide enough for every text a refill can bring, so that none is cut off and the dialog
// keeps its size.
void FitWidth(QComboBox* list, const std::vector<std::string_view>& texts) {
  int widest = 0;
  for (std::string_view text : texts)
    widest = std::max(widest, list->fontMetrics().horizontalAdvance(Text(text)));
  // What the frame and the arrow take of the list's width; the style draws the text one
  // pixel inside its field on either side; and a little room before the arrow.
  QStyleOptionComboBox option;
  option.initFrom(list);
  option.frame = list->hasFrame();
  option.rect = QRect(0, 0, 1000, list->sizeHint().height());
  const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, list);
  list->setMinimumWidth(widest + 2 + option.rect.width() - field.width() +
                        list->fontMetrics().averageCharWidth());
}

template <typename Names>
void Fill(QComboBox* list, const Names& names, int index) {
  const QSignalBlocker block(list);
  list->clear();
  for (const auto& name : names) list->addItem(Text(name));
  list->setCurrentIndex(index);
}

void Select(QComboBox* list, int index) {
  const QSignalBlocker block(list);
  list->setCurrentIndex(index);
}

}  // namespace

TCoefficientFormRunner& CoefficientFormRunner() {
  static TCoefficientFormRunner runner = [](TCoefficientForm& form) { return form.exec(); };
  return runner;
}

TCoefficientForm::TCoefficientForm(TSelectKind request, TStructureKind caller,
                                   const std::string& workingCopy, QWidget* parent)
    : QDialog(parent), request_(request), caller_(caller), workingCopy_(workingCopy) {
  setObjectName("CoefficientForm");
  setWindowTitle(QStringLiteral("Coefficients Table"));  // no request: no panel
  auto* layout = new QVBoxLayout(this);
  QWidget* panels[] = {BuildManningPanel(), BuildChartPanel(), BuildEntrancePanel()};
  for (QWidget* panel : panels) layout->addWidget(panel);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("&OK"), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  QWidget* shown = nullptr;
  switch (request_) {
    case TSelectKind::ManningN:
      setWindowTitle(QStringLiteral("Manning's Roughness Coefficients"));
      manning_ = ReadManningChoice(caller_, workingCopy);
      ShowManning();
      shown = panels[0];
      break;
    case TSelectKind::ChartScale:
      setWindowTitle(QStringLiteral("FHWA Chart and Scale Numbers"));
      chart_ = ReadChartChoice(caller_, workingCopy);
      Fill(chartList_, ChartList(caller_), chart_.Chart);
      ShowChart();
      shown = panels[1];
      break;
    case TSelectKind::EntranceLoss:
      setWindowTitle(QStringLiteral("Entrance Loss Coefficients"));
      entrance_ = ReadEntranceChoice(caller_, workingCopy);
      FillStructures();
      ShowEntrance();
      shown = panels[2];
      break;
    case TSelectKind::None: break;
  }
  for (QWidget* panel : panels) panel->setVisible(panel == shown);
  // The height fitted to the one panel shown.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
}

QWidget* TCoefficientForm::BuildManningPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("ManningPanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  table_ = AddList(panel, layout, "Structure Type:");
  type_ = AddList(panel, layout, "Structure Composition:");
  description_ = AddList(panel, layout, "Structure Description:");
  auto* group = new QGroupBox(QStringLiteral("Coefficients"), panel);
  auto* buttons = new QVBoxLayout(group);
  valueGroup_ = new QButtonGroup(this);
  for (int c = 0; c < 3; ++c) {
    auto* button = new QRadioButton(group);
    button->setObjectName(QStringLiteral("RadioButton%1").arg(c + 1));
    valueGroup_->addButton(button, c);
    buttons->addWidget(button);
    values_[static_cast<std::size_t>(c)] = button;
  }
  layout->addWidget(group);
  table_->setObjectName("ComboBoxTable");
  type_->setObjectName("ComboBoxType");
  description_->setObjectName("ComboBoxDescription");
  std::vector<std::string_view> names, types, descriptions;
  for (const auto& table : ManningTables()) {
    names.push_back(table.Name);
    for (const auto& type : table.Types) {
      types.push_back(type.Name);
      for (const auto& d : type.Descriptions) descriptions.push_back(d.Name);
    }
  }
  Fill(table_, names, 0);
  FitWidth(table_, names);
  FitWidth(type_, types);
  FitWidth(description_, descriptions);
  connect(table_, &QComboBox::currentIndexChanged, this, [this](int index) {
    manning_.Table = index;
    ShowManning();
  });
  connect(type_, &QComboBox::currentIndexChanged, this, [this](int index) {
    manning_.Type = index;
    ShowManning();
  });
  connect(description_, &QComboBox::currentIndexChanged, this, [this](int index) {
    manning_.Description = index;
    ShowManning();
  });
  connect(valueGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) manning_.Coefficient = id;
  });
  return panel;
}

QWidget* TCoefficientForm::BuildChartPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("ChartPanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  chartList_ = AddList(panel, layout, "Chart Number:");
  scaleList_ = AddList(panel, layout, "Scale Number:");
  chartList_->setObjectName("ComboBoxChart");
  scaleList_->setObjectName("ComboBoxScale");
  const auto charts = ChartList(caller_);
  std::vector<std::string_view> scales;
  for (std::size_t c = 0; c < charts.size(); ++c)
    for (std::string_view scale : ScaleList(FirstChart(caller_) + static_cast<int>(c)))
      scales.push_back(scale);
  FitWidth(chartList_, {charts.begin(), charts.end()});
  FitWidth(scaleList_, scales);
  connect(chartList_, &QComboBox::currentIndexChanged, this, [this](int index) {
    chart_.Chart = index;
    ShowChart();
  });
  connect(scaleList_, &QComboBox::currentIndexChanged, this,
          [this](int index) { chart_.Scale = index; });
  return panel;
}

QWidget* TCoefficientForm::BuildEntrancePanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("EntranceLossPanel");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  structure_ = AddList(panel, layout, "Structure Type:");
  design_ = AddList(panel, layout, "Design of Entrance:");
  structure_->setObjectName("ComboBoxStructure");
  design_->setObjectName("ComboBoxDesign");
  std::vector<std::string_view> structures, designs;
  for (const auto& entry : EntranceLossTable(caller_)) {
    structures.push_back(entry.Name);
    for (const auto& d : entry.Designs) designs.push_back(d.Name);
  }
  FitWidth(structure_, structures);
  FitWidth(design_, designs);
  auto* group = new QGroupBox(QStringLiteral("Coefficient"), panel);
  auto* buttons = new QVBoxLayout(group);
  coefficient_ = new QRadioButton(group);
  coefficient_->setObjectName("RadioButtonELoss");
  coefficient_->setChecked(true);
  buttons->addWidget(coefficient_);
  layout->addWidget(group);
  connect(structure_, &QComboBox::currentIndexChanged, this, [this](int index) {
    entrance_.Structure = index;
    ShowEntrance();
  });
  connect(design_, &QComboBox::currentIndexChanged, this, [this](int index) {
    entrance_.Design = index;
    ShowEntrance();
  });
  return panel;
}

void TCoefficientForm::ShowManning() {
  manning_ = FitManningChoice(manning_);
  Select(table_, manning_.Table);
  const TManningTable& table = ManningTables()[static_cast<std::size_t>(manning_.Table)];
  std::vector<std::string_view> names;
  for (const auto& type : table.Types) names.push_back(type.Name);
  Fill(type_, names, manning_.Type);
  names.clear();
  for (const auto& d : table.Types[static_cast<std::size_t>(manning_.Type)].Descriptions)
    names.push_back(d.Name);
  Fill(description_, names, manning_.Description);
  const QSignalBlocker block(valueGroup_);
  for (int c = 0; c < 3; ++c) {
    QRadioButton* button = values_[static_cast<std::size_t>(c)];
    button->setText(QString::fromStdString(ManningButtonCaption(manning_, c)));
    button->setEnabled(ManningValueExists(manning_, c));
  }
  values_[static_cast<std::size_t>(manning_.Coefficient)]->setChecked(true);
}

void TCoefficientForm::ShowChart() {
  chart_ = FitChartChoice(caller_, chart_);
  Select(chartList_, chart_.Chart);
  Fill(scaleList_, ScaleList(ChosenChart(caller_, chart_)), chart_.Scale);
}

void TCoefficientForm::FillStructures() {
  std::vector<std::string_view> names;
  for (const auto& s : EntranceLossTable(caller_)) names.push_back(s.Name);
  Fill(structure_, names, entrance_.Structure);
}

void TCoefficientForm::ShowEntrance() {
  entrance_ = FitEntranceChoice(caller_, entrance_);
  const auto table = EntranceLossTable(caller_);
  Select(structure_, entrance_.Structure);
  std::vector<std::string_view> names;
  for (const auto& d : table[static_cast<std::size_t>(entrance_.Structure)].Designs)
    names.push_back(d.Name);
  Fill(design_, names, entrance_.Design);
  coefficient_->setText(Text(EntranceCoefficientText(caller_, entrance_)));
}

int TCoefficientForm::Execute() {
  const int result = CoefficientFormRunner()(*this);
  const std::string& workingCopy = workingCopy_;
  switch (request_) {
    case TSelectKind::ManningN: WriteManningChoice(manning_, workingCopy); break;
    case TSelectKind::ChartScale: WriteChartChoice(chart_, workingCopy); break;
    case TSelectKind::EntranceLoss: WriteEntranceChoice(entrance_, workingCopy); break;
    case TSelectKind::None: break;
  }
  return result;
}

std::optional<double> TCoefficientForm::SelectedManningN() const {
  return zvr::SelectedManningN(
      values_[static_cast<std::size_t>(manning_.Coefficient)]->text().toStdString());
}

std::optional<double> TCoefficientForm::SelectedEntranceLoss() const {
  return zvr::SelectedEntranceLoss(coefficient_->text().toStdString());
}

}  // namespace zvr
