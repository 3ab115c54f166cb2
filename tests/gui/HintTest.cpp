// The status bar shows the hint of the control under the mouse pointer, found when the
// application falls idle.

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "MenuWindow.h"

namespace {

// Lets the event loop run and fall idle, as it does between a user's movements.
void LetTheLoopIdle() {
  QEventLoop loop;
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
}

void PointAt(const TControl* Control, int X, int Y) {
  QCursor::setPos(Control->Widget()->mapToGlobal(QPoint(X, Y)));
  LetTheLoopIdle();
}

TEST(Hints, StatusBarFollowsThePointer) {
  TMenuWindow window("CDTITEL=Hints\n[p]\nSOORT=Spellen\nTITEL=Dammen\nDIRC=dam\nEXEC=x\n");
  window.Show();
  window->SetClientWidth(670);
  window->SetClientHeight(459);
  struct {
    const char* Name;
    const TControl* Control;
    const char* Hint;
  } cases[] = {
      {"category list", window->lbSoort, "Kies het soort programma dat u wilt installeren..."},
      {"title list", window->lbTitel, "Kies een programma dat u wilt installeren..."},
      {"install button", window->hvInstall, "Klik om het gekozen programma te installeren..."},
      {"e-mail button", window->hvEmail, "Wil je een e-mail versturen? (Alt+E)"},
      {"homepage button", window->hvHome, "Wil je naar mijn Homepage? (Alt+H)"},
      {"description pane", window->RichEdit, ""},
      {"title", window->lCdtitel, ""},
      {"heading", window->lTitel, ""},
      {"bare background", window->BackgroundPanel, ""},
      {"back on a list", window->lbSoort, "Kies het soort programma dat u wilt installeren..."},
      {"status bar", window->StatusBar, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int x = c.Control == window->BackgroundPanel ? 3 : c.Control->Width() / 2;
    PointAt(c.Control, x, c.Control == window->BackgroundPanel ? 300 : c.Control->Height() / 2);
    EXPECT_EQ(Application->Hint(), c.Hint);
    EXPECT_EQ(window->StatusBar->SimpleText(), c.Hint);
  }
}

// The status bar shows the hint of the control that receives the keyboard focus, until the
// pointer comes onto another control, whose hint then shows.
TEST(Hints, StatusBarFollowsTheFocus) {
  TMenuWindow window("CDTITEL=Hints\n[p]\nSOORT=Spellen\nTITEL=Dammen\nDIRC=dam\nEXEC=x\n");
  window.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
  PointAt(window->BackgroundPanel, 3, 300);
  EXPECT_EQ(window->StatusBar->SimpleText(), "");
  struct {
    TWinControl* Control;
    const char* Hint;
  } stops[] = {
      {window->lbTitel, "Kies een programma dat u wilt installeren..."},
      {window->RichEdit, ""},
      {window->hvInstall, "Klik om het gekozen programma te installeren..."},
      {window->hvEmail, "Wil je een e-mail versturen? (Alt+E)"},
      {window->hvHome, "Wil je naar mijn Homepage? (Alt+H)"},
      {window->lbSoort, "Kies het soort programma dat u wilt installeren..."},
  };
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.Control->Name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(stop.Control->Focused());
    LetTheLoopIdle();  // the pointer has not moved: the focus's hint stays
    EXPECT_EQ(window->StatusBar->SimpleText(), stop.Hint);
  }
  PointAt(window->hvEmail, 5, 5);
  EXPECT_EQ(window->StatusBar->SimpleText(), "Wil je een e-mail versturen? (Alt+E)");
}

TEST(Hints, LongPartAfterTheBarAndNoPopups) {
  TMenuWindow window("CDTITEL=Hints\n");
  window.Show();
  window->lbSoort->Hint = "kort|De lange uitleg";
  PointAt(window->lbSoort, 20, 20);
  EXPECT_EQ(window->StatusBar->SimpleText(), "De lange uitleg");
  for (const TControl* c :
       {static_cast<TControl*>(window->lbSoort), static_cast<TControl*>(window->hvInstall)})
    EXPECT_TRUE(c->Widget()->toolTip().isEmpty());
}

}  // namespace
