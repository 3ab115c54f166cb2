// The GUI suite: one application object for all tests, on Qt's offscreen platform.

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "QtMessages.h"
#include "vcl/Forms.h"

namespace {

QtMessageHandler gQtMessages = nullptr;

std::mutex gExpectedMutex;
QString gExpected;  // guarded by gExpectedMutex, as is gSeen
int gSeen = 0;

bool Expected(const QString& Message) {
  std::lock_guard lock(gExpectedMutex);
  if (gExpected.isEmpty() || !Message.contains(gExpected)) return false;
  ++gSeen;
  return true;
}

// What Qt says when an object of it is made, used or destroyed on the wrong thread: a fault of
// ours that works by chance, so the run stops at once, on the thread that did it.
bool WrongThread(const QString& Message) {
  return Message.contains(QLatin1String("can only be used with threads started with QThread"),
                          Qt::CaseInsensitive) ||
         Message.contains(QLatin1String("cannot be stopped from another thread")) ||
         Message.contains(
             QLatin1String("Cannot create children for a parent that is in a different thread")) ||
         Message.contains(
             QLatin1String("Cannot send events to objects owned by a different thread")) ||
         Message.contains(
             QLatin1String("QPixmap: It is not safe to use pixmaps outside the GUI thread"));
}

void Messages(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  // The offscreen platform has no pointer to grab and says so at every mouse capture; Qt's own
  // grab of the widget, which the tests rely on, works all the same.
  if (Message == QLatin1String("This plugin does not support grabbing the mouse")) return;
  gQtMessages(Type, Context, Message);
  if (WrongThread(Message) && !Expected(Message)) {
    std::fprintf(stderr, "Qt object used on the wrong thread; stopping the run\n");
    std::abort();
  }
}

}  // namespace

TExpectedQtWarning::TExpectedQtWarning(const QString& Text) {
  std::lock_guard lock(gExpectedMutex);
  gExpected = Text;
  gSeen = 0;
}

TExpectedQtWarning::~TExpectedQtWarning() {
  std::lock_guard lock(gExpectedMutex);
  gExpected.clear();
}

int TExpectedQtWarning::Seen() const {
  std::lock_guard lock(gExpectedMutex);
  return gSeen;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TApplication application;
  Application->Initialize();
  Application->SetTitle("Lumacrest");
  gQtMessages = qInstallMessageHandler(Messages);
  return RUN_ALL_TESTS();
}
