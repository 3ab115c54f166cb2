#pragma once
// The application object, forms and the screen. Qt's QApplication and top-level QWidget
// underneath. GUI thread only.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Exception.h"

class QApplication;
class TForm;

struct TSizeConstraints {
  int MinWidth = 0;   // outer width, frame included
  int MinHeight = 0;  // outer height, frame included
};

enum class TPosition { poDesigned, poScreenCenter };

// A top-level window. Its Left, Top, Width and Height are those of the outer window, frame
// included (as far as the desktop tells the frame); ClientWidth and ClientHeight are the
// inside, where the controls are.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  // What the desktop's accessibility (a screen reader) tells of the window besides its
  // caption: the first TLabel::MAX_SHOWN_CHARS characters of Value, as UTF-8.
  const std::string& AccessibleDescription() const { return FAccessibleDescription; }
  void SetAccessibleDescription(const std::string& Value);
  // The short name the desktop may show for the window beside its caption, as on a task bar
  // button (the window's icon name): the first TLabel::MAX_SHOWN_CHARS characters of Value.
  // Empty: the caption is the icon name too.
  const std::string& IconCaption() const { return FIconCaption; }
  void SetIconCaption(const std::string& Value);

  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  // Sets the outer size; the client area is what the frame leaves of it.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  const TSizeConstraints& Constraints() const { return FConstraints; }
  void SetConstraints(const TSizeConstraints& Value);
  TPosition Position = TPosition::poDesigned;
  // The control that holds the keyboard focus when the window is first shown.
  TWinControl* ActiveControl = nullptr;
  // On: every key down goes to the form's OnKeyDown before the control with the focus.
  bool KeyPreview = false;
  // The window's own icon, which the desktop shows from the next Show on, beside the
  // application's icon at other sizes (TApplication::SetIconImages).
  TIcon* Icon() const { return FIcon.get(); }

  // OnShow runs before the first showing, then the window is placed and becomes visible.
  void Show();
  void Hide();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnResize;
  TNotifyEvent OnDestroy;

  void AfterConstruction() override;  // OnCreate
  void BeforeDestruction() override;  // hides the window, then OnDestroy
  void Loaded() override;

 protected:
  void Resize() override;

 private:
  // Frame width and height that the desktop adds around the client area; 0 while unknown.
  int FrameWidth() const;
  int FrameHeight() const;
  void ApplyConstraints();
  void CenterOnScreen();

  std::string FCaption;
  std::string FAccessibleDescription;
  std::string FIconCaption;
  TOwned<TIcon> FIcon = New<TIcon>();
  TSizeConstraints FConstraints;
  bool FShown = false;
};

class TApplication : public TComponent {
 public:
  // Makes this the one application object, reachable as Application.
  TApplication();
  ~TApplication() override;

  // Starts the toolkit. No command line is read. Without a display it says so and ends the
  // process (see Initialize in Forms.cpp).
  void Initialize();

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);

  // The program's icon, one image a size (PNG files), shown by the desktop for every window
  // and box of the program, at the size it needs (the task bar's, the window switcher's).
  // Raises EInvalidGraphic, and keeps the icon it had, when one cannot be read. After
  // Initialize.
  void SetIconImages(const std::vector<std::string_view>& PngFiles);

  // Creates a form owned by the application; the first becomes the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = Create<T>(this);
    if (!FMainForm) FMainForm = Reference;
  }
  TForm* MainForm() const { return FMainForm; }

  // Shows the main form, then handles events until Terminate or the main form closes.
  void Run();
  // Asks the event loop to end; it ends when it reaches the request.
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // The exception display: a box with the message (a full stop added where the message's
  // last character sorts after one), the title as caption and the error icon.
  void ShowException(const Exception& E);
  // Shows any exception that escaped a handler; the program goes on.
  void HandleException(std::exception_ptr Error) noexcept;

  // True while one of this application's windows has the user's attention.
  bool Active() const;
  // Answers Active in the desktop's place, for tests; an empty hook asks the desktop again.
  void SetActiveHook(std::function<bool()> Hook) { FActiveHook = std::move(Hook); }

  // The hint of the control under the mouse pointer, brought up to date whenever the
  // application falls idle: the first non-empty Hint from that control up through its parents,
  // or empty. A change goes to OnHint, or when none is set to the status bars with AutoHint.
  // A hint "short|long" shows its long part.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  TNotifyEvent OnHint;
  // Finds the hint for the control under the pointer now; the idle handler calls it. When
  // that control has changed, its hint shows.
  void HintMouseIdle();
  // The hint of the control that has just received the focus shows, as the pointer's does.
  void HintFocusChanged(TControl* Focused);

 private:
  std::function<bool()> FActiveHook;
  std::unique_ptr<QApplication> FQtApplication;
  std::string FTitle;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::string FHint;
  // What was under the pointer when the idle handler last looked, and its hint; only compared.
  const TControl* FPointerControl = nullptr;
  std::string FPointerHint;
};

extern TApplication* Application;

enum class TCursor { crDefault, crHourGlass };

// The desktop's screen. The work area is what panels and docks leave of it.
struct TScreen {
  static int Width();
  static int Height();
  static int WorkAreaLeft();
  static int WorkAreaTop();
  static int WorkAreaWidth();
  static int WorkAreaHeight();
  // The pointer's shape over every window of the program: crHourGlass while it is busy, when
  // user input to its windows is also held back, to reach them once crDefault is set again.
  static TCursor Cursor();
  static void SetCursor(TCursor Value);
};
