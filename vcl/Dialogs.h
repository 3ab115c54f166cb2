#pragma once
// Modal message boxes, captioned with the application's title. Qt's QMessageBox underneath.

#include <functional>
#include <string>

// A box with the text, no icon and one OK button; returns when the user has closed it.
void ShowMessage(const std::string& Msg);

enum class TDialogKind { dkMessage, dkError };
// Shows a box of the given kind: dkMessage as ShowMessage, dkError with the error icon.
void ShowDialog(TDialogKind Kind, const std::string& Text);

// Takes every box in place of the user, who then sees none; an empty hook restores the boxes.
// For tests, and for runs without anyone to press OK.
using TDialogHook = std::function<void(TDialogKind Kind, const std::string& Text)>;
void SetDialogHook(TDialogHook Hook);
