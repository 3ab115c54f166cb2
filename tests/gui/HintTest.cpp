// The status bar shows the hint of the control under the mouse pointer, found when the
// application falls idle.

#include <QCursor>
#include <QEventLoop>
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
      {"e-mail button", window->hvEmail, "Wil je een e-mail versturen?"},
      {"homepage button", window->hvHome, "Wil je naar mijn Homepage?"},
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

TEST(Hints, LongPartAfterTheBarAndNoPopups) {
  TMenuWindow window("CDTITEL=Hints\n");
  window.Show();
  window->lbSoort->Hint = "kort|De lange uitleg";
  PointAt(window->lbSoort, 20, 20);
  EXPECT_EQ(window->StatusBar->SimpleText(), "De lange uitleg");
  for (const TControl* c : {static_cast<TControl*>(window->lbSoort), static_cast<TControl*>(window->hvInstall)})
    EXPECT_TRUE(c->Widget()->toolTip().isEmpty());
}

}  // namespace
