#pragma once
// Qt's warnings in the GUI suite. One that says a Qt object was made, used or destroyed on the
// wrong thread stops the run (tests/gui/main.cpp), unless a test provokes it on purpose and says
// so with TExpectedQtWarning while it does.

#include <QString>

// While it lives, warnings that contain Text are expected: counted, not fatal.
class TExpectedQtWarning {
 public:
  explicit TExpectedQtWarning(const QString& Text);
  ~TExpectedQtWarning();
  TExpectedQtWarning(const TExpectedQtWarning&) = delete;
  TExpectedQtWarning& operator=(const TExpectedQtWarning&) = delete;

  // How many came meanwhile.
  int Seen() const;
};
