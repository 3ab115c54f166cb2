#pragma once
// The real menu window on a sample CD in a temporary folder, with the modal boxes recorded
// instead of shown.

#include <QTest>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainForm.h"
#include "common/Pump.h"
#include "common/TempFolder.h"
#include "vcl/Dialogs.h"

class TRecordedDialogs {
 public:
  TRecordedDialogs() {
    SetDialogHook(
        [this](TDialogKind Kind, const std::string& Text) { Boxes.emplace_back(Kind, Text); });
  }
  ~TRecordedDialogs() { SetDialogHook(nullptr); }
  TRecordedDialogs(const TRecordedDialogs&) = delete;
  TRecordedDialogs& operator=(const TRecordedDialogs&) = delete;

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : Boxes) texts.push_back(box.second);
    return texts;
  }
  std::vector<std::pair<TDialogKind, std::string>> Boxes;
};

using TFiles = std::vector<std::pair<std::string, std::string>>;

// Builds the window in a folder holding Menu as Lumacrest.ini (none when Menu is empty) and
// the other files, with that folder as the current folder while the window lives.
class TMenuWindow {
 public:
  explicit TMenuWindow(std::optional<std::string> Menu, const TFiles& Files = {})
      : FThreadsBefore(TThread::Living()) {
    if (Menu) FFolder.Write("Lumacrest.ini", *Menu);
    for (const auto& [name, bytes] : Files) FFolder.Write(name, bytes);
    FPreviousFolder = std::filesystem::current_path();
    std::filesystem::current_path(FFolder.Path());
    // Each window starts as the program does: no hint yet from an earlier window.
    Application->SetHint("");
    try {
      FForm = New<TfMain>(nullptr);
    } catch (...) {
      std::filesystem::current_path(FPreviousFolder);
      throw;
    }
  }
  ~TMenuWindow() {
    FForm.reset();
    // The player's worker plays what its buttons queued to the end: not into the output of the
    // test that comes next.
    (void)PumpUntil([this] { return TThread::Living() <= FThreadsBefore; });
    std::filesystem::current_path(FPreviousFolder);
  }
  TMenuWindow(const TMenuWindow&) = delete;
  TMenuWindow& operator=(const TMenuWindow&) = delete;

  TfMain& Form() { return *FForm; }
  TfMain* operator->() { return FForm.get(); }
  const TTempFolder& Folder() const { return FFolder; }
  // Shows the window as the event loop first does, and waits until it is on screen.
  void Show() {
    FForm->Show();
    (void)QTest::qWaitForWindowExposed(FForm->Widget());
  }
  // Destroys the window now, as the end of the program does.
  void Destroy() { FForm.reset(); }

  TRecordedDialogs Dialogs;

 private:
  int FThreadsBefore;
  TTempFolder FFolder;
  std::filesystem::path FPreviousFolder;
  TOwned<TfMain> FForm;
};
