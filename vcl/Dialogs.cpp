#include "vcl/Dialogs.h"

#include <QMessageBox>

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

namespace {
TDialogHook& Hook() {
  static TDialogHook hook;
  return hook;
}
}  // namespace

void SetDialogHook(TDialogHook AHook) {
  Hook() = std::move(AHook);
}

void ShowDialog(TDialogKind Kind, const std::string& Text) {
  // A control that holds the mouse (a picture button, pressed) would keep the pointer from
  // the box's button; it sees the pointer leave instead, as on a system that takes the capture
  // back for a modal box.
  Mouse->CancelCapture();
  if (Hook()) return Hook()(Kind, Text);
  const std::string title = Application ? Application->Title() : std::string();
  QMessageBox box(Kind == TDialogKind::dkError ? QMessageBox::Critical : QMessageBox::NoIcon,
                  ToQString(title), ToQString(Text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  // Whatever lies under the pointer now learns it without waiting for the pointer to move.
  Mouse->PostMoveAtPointer();
}

void ShowMessage(const std::string& Msg) {
  ShowDialog(TDialogKind::dkMessage, Msg);
}
