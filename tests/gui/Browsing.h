#pragma once
// Reading and driving the menu window as a user does: the items of its lists, real mouse
// clicks and keys on them, the lines of the description pane, and the shell requests made.

#include <QListView>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "Waiting.h"
#include "app/MainForm.h"
#include "winapi/ShellApi.h"

inline std::vector<std::string> Items(TListBox* List) {
  std::vector<std::string> items;
  for (int i = 0; i < List->Items().Count(); ++i) items.push_back(List->Items()[i]);
  return items;
}

// A click of the left mouse button on item Row, as the user makes it.
inline void ClickItem(TListBox* List, int Row) {
  auto* view = static_cast<QListView*>(List->Widget());
  const QModelIndex index = view->model()->index(Row, 0);
  view->scrollTo(index);
  const QRect item = view->visualRect(index);
  ASSERT_TRUE(item.isValid()) << "no item " << Row << " on screen";
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
}

// Waits until the pane's description has loaded (a worker reads it); the deadline only
// catches a hang.
inline void WaitForPane(TRichEdit* Pane) {
  EXPECT_TRUE(WaitUntil([&] { return !Pane->Lines().Loading(); }, 60000))
      << "the description did not load";
}

// The lines of the pane once its description has loaded.
inline std::vector<std::string> PaneLines(TRichEdit* Pane) {
  WaitForPane(Pane);
  std::vector<std::string> lines;
  for (int i = 0; i < Pane->Lines().Count(); ++i) lines.push_back(Pane->Lines().Strings(i));
  return lines;
}

// Takes the shell's requests in its place, answering each with Answer.
class TRecordedShell {
 public:
  struct TRequest {
    DWORD Size = 0;
    ULONG Mask = 0;
    HWND Window = nullptr;
    std::optional<std::string> Verb, File, Parameters, Directory;
    int Show = 0;
  };

  explicit TRecordedShell(BOOL AAnswer = TRUE) : Answer(AAnswer) {
    SetShellExecuteHook([this](const SHELLEXECUTEINFOA& r) {
      auto text = [](LPCSTR s) { return s ? std::optional<std::string>(s) : std::nullopt; };
      Requests.push_back({r.cbSize, r.fMask, r.hwnd, text(r.lpVerb), text(r.lpFile),
                          text(r.lpParameters), text(r.lpDirectory), r.nShow});
      return Answer;
    });
  }
  ~TRecordedShell() { SetShellExecuteHook(nullptr); }
  TRecordedShell(const TRecordedShell&) = delete;
  TRecordedShell& operator=(const TRecordedShell&) = delete;

  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const TRequest& r : Requests) files.push_back(r.File.value_or("(null)"));
    return files;
  }

  BOOL Answer;
  std::vector<TRequest> Requests;
};
