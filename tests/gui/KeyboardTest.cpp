// Keyboard use of the window: the first focus, and Tab through the three stops.

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "MenuWindow.h"

namespace {

TEST(Keyboard, TabWalksListsAndPane) {
  TMenuWindow window("CDTITEL=Toetsen\n[p]\nSOORT=Spellen\nTITEL=Dammen\nDIRC=dam\nEXEC=x\n");
  window.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
  EXPECT_TRUE(window->lbSoort->Focused());
  const TWinControl* expected[] = {window->lbTitel, window->RichEdit, window->lbSoort, window->lbTitel};
  for (const TWinControl* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(next->Focused()) << next->Name << " should have the focus";
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(window->lbSoort->Focused());
}

TEST(Keyboard, DescriptionPaneIsReadOnly) {
  TMenuWindow window("CDTITEL=Toetsen\n");
  window.Show();
  window->RichEdit->Lines().Add("Vaste tekst");
  window->RichEdit->SetFocus();
  QTest::keyClicks(window->RichEdit->Widget(), "xyz");
  QTest::keyClick(window->RichEdit->Widget(), Qt::Key_Backspace);
  EXPECT_EQ(window->RichEdit->Text(), "Vaste tekst");
}

}  // namespace
