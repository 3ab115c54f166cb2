// The GUI suite: one application object for all tests, on Qt's offscreen platform.

#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "vcl/Forms.h"

namespace {

QtMessageHandler gQtMessages = nullptr;

// The offscreen platform has no pointer to grab and says so at every mouse capture; Qt's own
// grab of the widget, which the tests rely on, works all the same.
void QuietGrabs(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
  if (Message == QLatin1String("This plugin does not support grabbing the mouse")) return;
  gQtMessages(Type, Context, Message);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TApplication application;
  Application->Initialize();
  Application->SetTitle("Lumacrest");
  gQtMessages = qInstallMessageHandler(QuietGrabs);
  return RUN_ALL_TESTS();
}
