// The coefficient dialog behind the Select buttons: one panel per request (Manning's n,
// FHWA chart and scale, entrance loss) with the lists of the calling window, starting
// from the choice remembered in the working copy and remembering the new one on closing.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "coefficients/coefficient_choice.h"

namespace zvr {

class TCoefficientForm : public QDialog {
  Q_OBJECT
 public:
  // Reads the remembered choice of the request from the working copy (workingCopy, kept
  // for Execute). Throws ZvrError when that file cannot be read.
  TCoefficientForm(TSelectKind request, TStructureKind caller, const std::string& workingCopy,
                   QWidget* parent = nullptr);

  // Shows the dialog modally (through CoefficientFormRunner), then writes the choice to
  // the working copy, after OK and Cancel alike. The modal result.
  int Execute();

  TSelectKind Request() const { return request_; }
  TStructureKind Caller() const { return caller_; }
  const TManningChoice& Manning() const { return manning_; }
  const TChartChoice& Chart() const { return chart_; }
  const TEntranceChoice& Entrance() const { return entrance_; }

  // The values of the choice; nothing when the table's text is no number (reported).
  std::optional<double> SelectedManningN() const;
  double SelectedChart(int base) const { return zvr::SelectedChart(chart_, base); }
  double SelectedScale(int base) const { return zvr::SelectedScale(chart_, base); }
  std::optional<double> SelectedEntranceLoss() const;

  // The controls, for the tests that work the dialog as a person does.
  QComboBox& TableList() { return *table_; }
  QComboBox& TypeList() { return *type_; }
  QComboBox& DescriptionList() { return *description_; }
  QRadioButton& ValueButton(int coefficient) { return *values_[static_cast<std::size_t>(coefficient)]; }
  QComboBox& ChartNumberList() { return *chartList_; }
  QComboBox& ScaleNumberList() { return *scaleList_; }
  QComboBox& StructureList() { return *structure_; }
  QComboBox& DesignList() { return *design_; }
  QRadioButton& CoefficientButton() { return *coefficient_; }
  QPushButton& OkButton() { return *ok_; }
  QPushButton& CancelButton() { return *cancel_; }

 private:
  QWidget* BuildManningPanel();
  QWidget* BuildChartPanel();
  QWidget* BuildEntrancePanel();
  // Each list and button shown from the (fitted) choice, without echoes of the lists' signals.
  void ShowManning();
  void ShowChart();
  void ShowEntrance();
  void FillStructures();

  TSelectKind request_;
  TStructureKind caller_;
  std::string workingCopy_;
  TManningChoice manning_;
  TChartChoice chart_;
  TEntranceChoice entrance_;

  QComboBox* table_ = nullptr;
  QComboBox* type_ = nullptr;
  QComboBox* description_ = nullptr;
  QButtonGroup* valueGroup_ = nullptr;
  std::array<QRadioButton*, 3> values_{};
  QComboBox* chartList_ = nullptr;
  QComboBox* scaleList_ = nullptr;
  QComboBox* structure_ = nullptr;
  QComboBox* design_ = nullptr;
  QRadioButton* coefficient_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// How a coefficient dialog is run: exec() until a test answers it instead, by working the
// dialog's controls and returning QDialog::Accepted or QDialog::Rejected.
using TCoefficientFormRunner = std::function<int(TCoefficientForm& form)>;
TCoefficientFormRunner& CoefficientFormRunner();

}  // namespace zvr
