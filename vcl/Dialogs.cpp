#include "vcl/Dialogs.h"

#include <QMessageBox>

#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

namespace {
TDialogHook& Hook() {
  static TDialogHook hook;
  return hook;
}
}  // namespace

void SetDialogHook(TDialogHook AHook) { Hook() = std::move(AHook); }

void ShowDialog(TDialogKind Kind, const std::string& Text) {
  if (Hook()) return Hook()(Kind, Text);
  const std::string title = Application ? Application->Title() : std::string();
  QMessageBox box(Kind == TDialogKind::dkError ? QMessageBox::Critical : QMessageBox::NoIcon,
                  ToQString(title), ToQString(Text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void ShowMessage(const std::string& Msg) { ShowDialog(TDialogKind::dkMessage, Msg); }
