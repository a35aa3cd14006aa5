// The channel windows: four computation pages (critical depth, normal depth, rating
// curve, water-surface profile) chosen by a tab selector along the bottom. Built from
// the channel's description on the shared structure-window machinery; TMDITrapForm and
// TMDICircForm differ only in their exit rules and how they report an entry error.
#pragma once

#include "windows/structure_window.h"

namespace zvr {

class TChannelForm : public TStructureWindow {
  Q_OBJECT
 public:
  void TabSet1Click(int page);  // the page switch
  TResultTable& RatingTable() { return *Table(2); }
  TResultTable& ProfileTable() { return *Table(3); }

 protected:
  TChannelForm(TStructureKind kind, TSession& session, const TWindowHost& host, QWidget* parent);

  // The window sees Esc before its fields and tables do; on the trapezoidal window a
  // click on an output panel brings the results up to date.
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class TMDITrapForm : public TChannelForm {
  Q_OBJECT
 public:
  TMDITrapForm(TSession& session, const TWindowHost& host, QWidget* parent = nullptr);
  ~TMDITrapForm() override;

 protected:
  void ShowEntryError(TEntryField& field, TEntryError error) override;
};

class TMDICircForm : public TChannelForm {
  Q_OBJECT
 public:
  TMDICircForm(TSession& session, const TWindowHost& host, QWidget* parent = nullptr);
  ~TMDICircForm() override;

 protected:
  void ShowEntryError(TEntryField& field, TEntryError error) override;
};

}  // namespace zvr
