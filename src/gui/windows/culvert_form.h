// The culvert windows: the "Culvert Performance Curve" page with the culvert's inputs and
// the performance table, and the "Design Check" page with the design inputs and the design
// table. Built from the culvert's description on the shared structure-window machinery;
// TMDIPipeForm and TMDIBoxForm differ in their fields and in the pipe's busy light while
// the window is resized.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <memory>

#include "windows/design_page.h"
#include "windows/sizing_dialogs.h"
#include "windows/structure_window.h"

namespace zvr {

class TCulvertForm : public TStructureWindow {
  Q_OBJECT
 public:
  ~TCulvertForm() override;

  // The page switch: page made current in the session and computed. A click on the tab
  // of the page shown gives the title again and computes nothing.
  void TabSet1Click(int page);
  TResultTable& PerformanceTable() { return *Table(kPerformancePage); }
  TResultTable& DesignTable() { return design_->Table(); }
  const TDesignControls& Design() const { return *design_; }

  // The design page's "Capacity..." and "Size Culvert..." buttons open their dialogs
  // (window-modal, closed when done); the dialog open, or nullptr.
  QPushButton& CapacityButton() const { return *capacityButton_; }
  QPushButton& SizeButton() const { return *sizeButton_; }
  TCapacityDialog* CapacityDialog() const { return capacity_; }
  TSizingDialog* SizingDialog() const { return sizing_; }

  void ReadProjectData(const std::string& path) override;
  void ChangeUnits() override;
  void UpdateDecimalPlaces() override;

 protected:
  TCulvertForm(TStructureKind kind, TSession& session, const TWindowHost& host, QWidget* parent);

  // The chart and downstream-invert rules; the count's rows are the machinery's.
  void ShowEntryError(TEntryField& field, TEntryError error) override;
  void ComputePage(int page) override;
  void ShowResults(int page) override;
  // On the design page the barrel with the selected design row's water, the road crest
  // and the allowable headwater.
  std::optional<TSketch> PageSketch(int page) const override;
  void ShowChange(const TSessionChange& change) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitDesignInputs();
  void DesignFieldExit(const TDesignControls::TControl& control);
  // The text given to the design input through the session, computed (AutoCompute) in
  // the window's frame; false when the session refused it.
  bool StoreDesignInput(TDesignInput input, const std::string& text);
  void AddSizingButtons();
  // A dialog's Export: the host's file dialog, proposing "<project> - <structure> - <dialog>.csv".
  TTableExport TableExport(std::string_view dialog) const;
  void OpenCapacity();
  void OpenSizing();
  // "Use this size": the size stored through the session, computed (AutoCompute) in the
  // window's frame; the performance page's fields show it when that page is shown.
  void UseChosenSize(const TSizeCandidate& size);

  std::unique_ptr<TDesignControls> design_;
  QPushButton* capacityButton_ = nullptr;
  QPushButton* sizeButton_ = nullptr;
  QPointer<TCapacityDialog> capacity_;
  QPointer<TSizingDialog> sizing_;
};

class TMDIPipeForm : public TCulvertForm {
  Q_OBJECT
 public:
  TMDIPipeForm(TSession& session, const TWindowHost& host, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class TMDIBoxForm : public TCulvertForm {
  Q_OBJECT
 public:
  TMDIBoxForm(TSession& session, const TWindowHost& host, QWidget* parent = nullptr);
};

}  // namespace zvr
