#include "vcl/Forms.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "vcl/Accessibility.h"
#include "vcl/ComCtrls.h"
#include "vcl/ControlWidget.h"
#include "vcl/Dialogs.h"
#include "vcl/Dispatch.h"
#include "vcl/Exception.h"
#include "vcl/OwnFonts.h"
#include "vcl/PictureFiles.h"
#include "vcl/QtBridge.h"
#include "vcl/StdCtrls.h"
#include "vcl/Thread.h"
#include "winapi/Windows.h"

TApplication* Application = nullptr;

void HandleException(std::exception_ptr Error) noexcept {
  if (Application) return Application->HandleException(Error);
  PrintException(Error);
}

namespace {

class TFormWidget : public TControlWidget<QWidget> {
 public:
  explicit TFormWidget(TControl& Form) : TControlWidget(Form) {
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose, false);
  }

 protected:
  void closeEvent(QCloseEvent* Event) override {
    QWidget::closeEvent(Event);
    if (FControl && Application && Application->MainForm() == FControl)
      Dispatch([] { Application->Terminate(); });
  }
};

// Qt ends the process when it cannot reach a display; say why in words a user can act on.
void StartupMessages(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
  if (Type == QtFatalMsg) {
    std::fprintf(stderr,
                 "Lumacrest: er is geen beeldscherm om het menu op te tonen "
                 "(start het vanaf het bureaublad, of zet DISPLAY).\n");
    std::_Exit(1);
  }
}

int gArgc = 1;
char gArg0[] = "lumacrest";
char* gArgv[] = {gArg0, nullptr};

}  // namespace

// ---- TForm ------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  SetWidget(std::make_unique<TFormWidget>(*this));
  SetColor(clBtnFace);
}

void TForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  Widget()->setWindowTitle(ToQString(Value));
}

void TForm::SetAccessibleDescription(const std::string& Value) {
  const QString shown = ToQString(Value, TLabel::MAX_SHOWN_CHARS);
  FAccessibleDescription = FromQString(shown);
  Widget()->setAccessibleDescription(shown);
}

void TForm::SetIconCaption(const std::string& Value) {
  const QString shown = ToQString(Value, TLabel::MAX_SHOWN_CHARS);
  FIconCaption = FromQString(shown);
  // An empty icon name would leave the task bar button blank.
  Widget()->setWindowIconText(shown.isEmpty() ? Widget()->windowTitle() : shown);
}

int TForm::FrameWidth() const {
  return std::max(0, Widget()->frameGeometry().width() - Widget()->width());
}
int TForm::FrameHeight() const {
  return std::max(0, Widget()->frameGeometry().height() - Widget()->height());
}

int TForm::Left() const {
  return Widget()->frameGeometry().x();
}
int TForm::Top() const {
  return Widget()->frameGeometry().y();
}
int TForm::Width() const {
  return Widget()->width() + FrameWidth();
}
int TForm::Height() const {
  return Widget()->height() + FrameHeight();
}
int TForm::ClientWidth() const {
  return Widget()->width();
}
int TForm::ClientHeight() const {
  return Widget()->height();
}

void TForm::SetClientWidth(int Value) {
  Widget()->resize(std::max(0, Value), ClientHeight());
  SizeMaybeChanged();
}

void TForm::SetClientHeight(int Value) {
  Widget()->resize(ClientWidth(), std::max(0, Value));
  SizeMaybeChanged();
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  Widget()->move(ALeft, ATop);
  Widget()->resize(std::max(0, AWidth - FrameWidth()), std::max(0, AHeight - FrameHeight()));
  SizeMaybeChanged();
}

void TForm::SetConstraints(const TSizeConstraints& Value) {
  FConstraints = Value;
  ApplyConstraints();
}

void TForm::ApplyConstraints() {
  Widget()->setMinimumSize(std::max(0, FConstraints.MinWidth - FrameWidth()),
                           std::max(0, FConstraints.MinHeight - FrameHeight()));
  SizeMaybeChanged();
}

// Centred in the work area, so that no panel covers the window where it fits.
void TForm::CenterOnScreen() {
  Widget()->move(TScreen::WorkAreaLeft() + std::max(0, (TScreen::WorkAreaWidth() - Width()) / 2),
                 TScreen::WorkAreaTop() + std::max(0, (TScreen::WorkAreaHeight() - Height()) / 2));
}

void TForm::Show() {
  const bool first = !FShown;
  FShown = true;
  // The platform window, made now, tells its frame where the desktop knows it before
  // mapping, so that outer sizes and the minimum size count it from the start.
  (void)Widget()->winId();
  ApplyConstraints();
  // The desktop finds the window by its name among the program's windows.
  Widget()->setWindowRole(QString::fromStdString(Name));
  if (const QImage* own = FIcon->Image()) {
    QIcon icon(QPixmap::fromImage(*own));
    const QIcon program = QApplication::windowIcon();
    for (const QSize& size : program.availableSizes())
      if (size != own->size()) icon.addPixmap(program.pixmap(size));
    Widget()->setWindowIcon(icon);
  }
  if (OnShow) ::Dispatch([this] { OnShow(this); });
  if (first && Position == TPosition::poScreenCenter) CenterOnScreen();
  Widget()->show();
  Widget()->activateWindow();
  // The desktop reports its frame once the window is mapped; the outer minimum counts it.
  ApplyConstraints();
  if (first && ActiveControl) ActiveControl->SetFocus();
}

void TForm::Hide() {
  Widget()->hide();
}

void TForm::AfterConstruction() {
  TWinControl::AfterConstruction();
  if (OnCreate) ::Dispatch([this] { OnCreate(this); });
}

void TForm::BeforeDestruction() {
  Hide();
  if (OnDestroy) ::Dispatch([this] { OnDestroy(this); });
  TWinControl::BeforeDestruction();
}

void TForm::Loaded() {
  TWinControl::Loaded();
}

void TForm::Resize() {
  TWinControl::Resize();
  if (IsLoaded() && OnResize) ::Dispatch([this] { OnResize(this); });
}

// ---- TApplication -----------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {
  Application = this;
}

TApplication::~TApplication() {
  // The forms' widgets must go while the toolkit is still there.
  DestroyComponents();
  // A worker that asks for the GUI thread from now on waits for good; the process ends
  // without it.
  SetWakeMainThread(nullptr);
  SetApplicationHandleException(nullptr);
  SetMessagePump(nullptr);
  FQtApplication.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  if (FQtApplication) return;
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
  FQtApplication = std::make_unique<QApplication>(gArgc, gArgv);
  qInstallMessageHandler(previous);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName("lumacrest");
  // The desktop entry (lumacrest.desktop): on Wayland the windows' application id, by which
  // the desktop shows the program's name and its icon theme's icon.
  QGuiApplication::setDesktopFileName("lumacrest");
  // Fonts in no environment variable: what the program starts sees the system's fonts only.
  RegisterOwnFonts(OwnFontsFolder());
  // Workers' synchronised calls run on the GUI thread as queued events of the loop.
  QCoreApplication* qt = FQtApplication.get();
  SetWakeMainThread([qt] {
    QMetaObject::invokeMethod(
        qt, [] { CheckSynchronize(); }, Qt::QueuedConnection);
  });
  SetApplicationHandleException([this](std::exception_ptr Error) { HandleException(Error); });
  // A wait for another process (the shell's open) keeps the windows painting; while the
  // program shows itself busy, what the user does waits until it is done.
  SetMessagePump([] {
    QCoreApplication::processEvents(TScreen::Cursor() == TCursor::crHourGlass
                                        ? QEventLoop::ExcludeUserInputEvents
                                        : QEventLoop::AllEvents);
  });
  // The status bar follows the keyboard focus too.
  QObject::connect(FQtApplication.get(), &QApplication::focusChanged, FQtApplication.get(),
                   [this](QWidget*, QWidget* Now) {
                     if (TControl* control = TControl::FromWidget(Now))
                       Dispatch([this, control] { HintFocusChanged(control); });
                   });
  InstallAccessibility();
  // "Idle" is the moment the event loop is about to wait for the next event.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   FQtApplication.get(), [this] { Dispatch([this] { HintMouseIdle(); }); });
}

namespace {

// The first non-empty hint from the control up through its parents.
std::string HintOf(const TControl* Control) {
  std::string hint;
  for (; Control && hint.empty(); Control = Control->Parent()) hint = Control->Hint;
  return hint;
}

}  // namespace

void TApplication::HintMouseIdle() {
  const TControl* control = TControl::FromWidget(QApplication::widgetAt(QCursor::pos()));
  std::string hint = HintOf(control);
  // Only a change under the pointer counts, so that the focus's hint stays until the pointer
  // moves onto something else.
  if (control == FPointerControl && hint == FPointerHint) return;
  FPointerControl = control;
  FPointerHint = hint;
  SetHint(hint);
}

void TApplication::HintFocusChanged(TControl* Focused) {
  SetHint(HintOf(Focused));
}

void TApplication::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  if (OnHint)
    OnHint(this);
  else
    ShowHintInStatusBars(LongHint(FHint));
}

void TApplication::SetTitle(const std::string& Value) {
  FTitle = Value;
}

void TApplication::SetIconImages(const std::vector<std::string_view>& PngFiles) {
  QIcon icon;
  for (const std::string_view file : PngFiles) {
    QPixmap image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(file.data()),
                            static_cast<uint>(file.size()), "PNG"))
      throw EInvalidGraphic("The program's icon is not a PNG image");
    icon.addPixmap(image);
  }
  QApplication::setWindowIcon(icon);
}

void TApplication::Run() {
  if (!FMainForm) return;
  FMainForm->Show();
  QApplication::exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  if (FQtApplication)
    QMetaObject::invokeMethod(FQtApplication.get(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void TApplication::ShowException(const Exception& E) {
  std::string text = E.Message();
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  ShowDialog(TDialogKind::dkError, text);
}

void TApplication::HandleException(std::exception_ptr Error) noexcept {
  try {
    try {
      std::rethrow_exception(Error);
    } catch (const Exception& e) {
      ShowException(e);
    } catch (const std::exception& e) {
      ShowException(Exception(e.what()));
    } catch (...) {
      ShowException(Exception("Unknown exception"));
    }
  } catch (...) {
    std::fprintf(stderr, "Lumacrest: an error could not be shown\n");
  }
}

bool TApplication::Active() const {
  if (FActiveHook) return FActiveHook();
  return FQtApplication && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

namespace {
TCursor gCursor = TCursor::crDefault;
}

TCursor TScreen::Cursor() {
  return gCursor;
}

void TScreen::SetCursor(TCursor Value) {
  if (Value == gCursor) return;
  gCursor = Value;
  if (!qApp) return;
  if (Value == TCursor::crHourGlass)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

int TScreen::Width() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

namespace {
QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}
}  // namespace

int TScreen::WorkAreaLeft() {
  return WorkArea().x();
}
int TScreen::WorkAreaTop() {
  return WorkArea().y();
}
int TScreen::WorkAreaWidth() {
  return WorkArea().width();
}
int TScreen::WorkAreaHeight() {
  return WorkArea().height();
}
