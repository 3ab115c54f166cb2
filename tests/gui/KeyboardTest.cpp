// Keyboard use of the window: the first focus, Tab through the lists, the pane and the three
// picture buttons; Return and a double-click on a title install it; Alt+E and Alt+H press the
// e-mail and homepage buttons; Space and Return on a focused button press it.

#include <QApplication>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Browsing.h"
#include "MenuWindow.h"

namespace {

// The shared menu holds one section with two entries of the same category. Its title list
// therefore shows Dammen at index 0 and Schaak at index 1, which the cases pick by index and
// expect as ".\dam\setup.sh" and ".\schaak\setup.sh".
const char kMenu[] =
    "CDTITEL=Toetsen\nEMAIL=mailto:cd@tarnwick.nl\nHOMEPAGE=https://www.tarnwick.nl/\n[p]\n"
    "SOORT=Spellen\nTITEL=Dammen\nDIRC=dam\nEXEC=setup.sh\n"
    "SOORT=Spellen\nTITEL=Schaak\nDIRC=schaak\nEXEC=setup.sh\n";

TEST(Keyboard, TabWalksListsPaneAndButtons) {
  TMenuWindow window(kMenu);
  window.Show();
  // Tab is sent to QApplication::focusWidget(), so the window must be active first or there is no
  // focus widget to receive the key.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
  // The category list holds the first focus when the window opens.
  EXPECT_TRUE(window->lbSoort->Focused());
  // The last stop is lbSoort again, so six Tabs must go all the way round the cycle and back to
  // the start.
  const TWinControl* expected[] = {window->lbTitel, window->RichEdit, window->hvInstall,
                                   window->hvEmail, window->hvHome,   window->lbSoort};
  for (const TWinControl* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(next->Focused()) << next->Name << " should have the focus";
  }
  // From lbSoort, Backtab steps back to the last button.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_TRUE(window->hvHome->Focused());
}

// No wait for activation is needed here, because every key is sent straight to the pane's widget
// rather than to the focus widget.
TEST(Keyboard, DescriptionPaneIsReadOnly) {
  TMenuWindow window("CDTITEL=Toetsen\n");
  window.Show();
  // The text is set through Lines(), not typed, so the pane has content that typing or Backspace
  // could change if it were editable.
  window->RichEdit->Lines().Add("Vaste tekst");
  window->RichEdit->SetFocus();
  QTest::keyClicks(window->RichEdit->Widget(), "xyz");
  QTest::keyClick(window->RichEdit->Widget(), Qt::Key_Backspace);
  EXPECT_EQ(window->RichEdit->Text(), "Vaste tekst");
}

// Each way of the keyboard (and of a double-click on a title) to the three actions: what the
// shell is asked to open and which boxes show.
TEST(Keyboard, WaysToTheButtons) {
  // Each case gets its own window and recorder. Opened lists the targets handed to the shell, in
  // order. Boxes lists the texts of the message boxes shown.
  struct {
    const char* Name;
    std::function<void(TMenuWindow&)> Do;
    std::vector<std::string> Opened;
    std::vector<std::string> Boxes;
  } cases[] = {
      {"Return on a picked title installs it",
       [](TMenuWindow& w) {
         // Picking index 1 (Schaak) makes Return install from the folder schaak.
         ClickItem(w->lbTitel, 1);
         QTest::keyClick(w->lbTitel->Widget(), Qt::Key_Return);
       },
       {".\\schaak\\setup.sh"},
       {}},
      {"a double-click on a title installs it",
       [](TMenuWindow& w) {
         // A list view takes mouse input on its viewport, so the double-click goes there, at the
         // centre of the first row.
         auto* view = static_cast<QListView*>(w->lbTitel->Widget());
         const QRect item = view->visualRect(view->model()->index(0, 0));
         QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, item.center());
       },
       {".\\dam\\setup.sh"},
       {}},
      {"a double-click below the titles does nothing",
       [](TMenuWindow& w) {
         auto* view = static_cast<QListView*>(w->lbTitel->Widget());
         // The case relies on (20,150) lying below both rows, so the double-click hits no item.
         QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 150));
       },
       {},
       {}},
      {"Return with no title picked asks for one",
       [](TMenuWindow& w) {
         // The list has focus but nothing is picked, so Return shows the "pick a title first" box
         // instead of asking the shell.
         w->lbTitel->SetFocus();
         QTest::keyClick(w->lbTitel->Widget(), Qt::Key_Return);
       },
       {},
       {"Kies eerst een Titel..."}},
      {"Return on the category list installs nothing",
       [](TMenuWindow& w) {
         // A title is picked, yet Return on the category list must still not install it.
         ClickItem(w->lbTitel, 0);
         w->lbSoort->SetFocus();
         QTest::keyClick(w->lbSoort->Widget(), Qt::Key_Return);
       },
       {},
       {}},
      {"Alt+E anywhere opens the e-mail address",
       [](TMenuWindow& w) {
         // Sending Alt+E to the pane shows that the shortcut does not depend on a button having
         // focus.
         w->RichEdit->SetFocus();
         QTest::keyClick(w->RichEdit->Widget(), Qt::Key_E, Qt::AltModifier);
       },
       {"mailto:cd@tarnwick.nl"},
       {}},
      {"Alt+H anywhere opens the homepage",
       [](TMenuWindow& w) { QTest::keyClick(w->lbSoort->Widget(), Qt::Key_H, Qt::AltModifier); },
       {"https://www.tarnwick.nl/"},
       {}},
      {"Space on the focused install button",
       [](TMenuWindow& w) {
         ClickItem(w->lbTitel, 0);
         w->hvInstall->SetFocus();
         QTest::keyClick(w->hvInstall->Widget(), Qt::Key_Space);
       },
       {".\\dam\\setup.sh"},
       {}},
      {"Return on the focused homepage button",
       [](TMenuWindow& w) {
         w->hvHome->SetFocus();
         QTest::keyClick(w->hvHome->Widget(), Qt::Key_Return);
       },
       {"https://www.tarnwick.nl/"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh window per case keeps one case's selection or button state out of the next.
    TMenuWindow window(kMenu);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    TRecordedShell shell;
    c.Do(window);
    EXPECT_EQ(shell.Files(), c.Opened);
    EXPECT_EQ(window.Dialogs.Texts(), c.Boxes);
  }
}

// Return held down on a title repeats its down: one install; a new press after its up installs
// again.
TEST(Keyboard, ReturnHeldOnATitleInstallsOnce) {
  TMenuWindow window(kMenu);
  window.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
  ClickItem(window->lbTitel, 0);
  TRecordedShell shell;
  // Four presses with no release act like auto-repeat: only the first one installs.
  for (int i = 0; i < 4; ++i) QTest::keyPress(window->lbTitel->Widget(), Qt::Key_Return);
  EXPECT_EQ(shell.Files(), std::vector<std::string>{".\\dam\\setup.sh"});
  // The release re-arms Return, so the next press installs a second time.
  QTest::keyRelease(window->lbTitel->Widget(), Qt::Key_Return);
  QTest::keyPress(window->lbTitel->Widget(), Qt::Key_Return);
  EXPECT_EQ(shell.Files(), (std::vector<std::string>{".\\dam\\setup.sh", ".\\dam\\setup.sh"}));
}

}  // namespace
