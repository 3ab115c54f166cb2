#include "vcl/ComCtrls.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThreadPool>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "vcl/Accessibility.h"
#include "vcl/ControlWidget.h"
#include "vcl/Exception.h"
#include "vcl/Files.h"
#include "vcl/QtBridge.h"
#include "vcl/RichTextDocument.h"
#include "vcl/RtfReader.h"
#include "vcl/TextDecoding.h"
#include "vcl/Thread.h"

// ---- TStatusBar -------------------------------------------------------------------------

namespace {

class TStatusBarWidget : public TControlWidget<QStatusBar> {
 public:
  explicit TStatusBarWidget(TControl& Control) : TControlWidget(Control), FText(new QLabel(this)) {
    FText->setTextFormat(Qt::PlainText);
    addWidget(FText, 1);  // the status bar takes the label as its child
  }
  void SetText(const QString& Text) {
    FText->setText(Text);
    setAccessibleName(Text);  // a screen reader reads the bar as one field named by its text
  }

 private:
  QLabel* FText;
};

}  // namespace

namespace {
// The status bars that exist, for the application's hint. GUI thread only.
std::vector<TStatusBar*>& StatusBars() {
  static std::vector<TStatusBar*> bars;
  return bars;
}
}  // namespace

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetWidget(std::make_unique<TStatusBarWidget>(*this));
  SetAlign(TAlign::alBottom);
  SetBounds(0, 0, 185, 19);
  StatusBars().push_back(this);
}

TStatusBar::~TStatusBar() {
  std::erase(StatusBars(), this);
}

std::string LongHint(const std::string& Hint) {
  const auto bar = Hint.find('|');
  return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

void ShowHintInStatusBars(const std::string& Hint) {
  for (TStatusBar* bar : StatusBars())
    if (bar->AutoHint) bar->SetSimpleText(Hint);
}

void TStatusBar::SetSimpleText(const std::string& Value) {
  if (Value == FSimpleText) return;
  FSimpleText = Value;
  static_cast<TStatusBarWidget*>(Widget())->SetText(ToQString(Value));
}

// ---- TRichEdit --------------------------------------------------------------------------

namespace {

QTextEdit* Editor(const TRichEdit& RichEdit) {
  return static_cast<QTextEdit*>(RichEdit.Widget());
}

// The pane hides its selection while it has no focus, and shows it again when the focus comes
// back, unless the text has changed meanwhile. A context menu keeps it, for its Copy.
class TRichEditWidget : public TControlWidget<QTextEdit> {
 public:
  explicit TRichEditWidget(TControl& Control) : TControlWidget(Control) {
    connect(this, &QTextEdit::textChanged, this, [this] { FHidden = QTextCursor(); });
  }

 protected:
  void focusOutEvent(QFocusEvent* Event) override {
    if (Event->reason() != Qt::PopupFocusReason && textCursor().hasSelection()) {
      FHidden = textCursor();
      QTextCursor bare = FHidden;
      bare.clearSelection();
      setTextCursor(bare);
    }
    TControlWidget::focusOutEvent(Event);
  }
  void focusInEvent(QFocusEvent* Event) override {
    if (!FHidden.isNull()) setTextCursor(FHidden);
    FHidden = QTextCursor();
    TControlWidget::focusInEvent(Event);
  }

 private:
  QTextCursor FHidden;  // the selection while it is hidden
};

// While it lives, the pane's caret follows a new text without telling a screen reader that it
// moved: the program, not the user, replaced the text. Orca takes a caret event from the
// focused pane for the focus arriving there, without a word, and then says nothing for the
// focus event itself, which comes after it in Orca's queue: a Tab from the titles into the
// pane soon after a pick replaced its text, before Orca caught up, left the pane unread. Qt
// tells of the caret through a private slot of QTextEdit; where that is gone, it tells as
// before.
class TQuietCaret {
 public:
  explicit TQuietCaret(QTextEdit& AEditor) : FEditor(AEditor) {
    for (QObject* child : FEditor.children())
      if (child->metaObject()->className() == QLatin1String("QWidgetTextControl")) FControl = child;
    FQuiet = FControl && FEditor.metaObject()->indexOfSlot("_q_cursorPositionChanged()") >= 0 &&
             QObject::disconnect(FControl, SIGNAL(cursorPositionChanged()), &FEditor,
                                 SLOT(_q_cursorPositionChanged()));
  }
  ~TQuietCaret() {
    if (FQuiet)
      QObject::connect(FControl, SIGNAL(cursorPositionChanged()), &FEditor,
                       SLOT(_q_cursorPositionChanged()));
  }
  TQuietCaret(const TQuietCaret&) = delete;
  TQuietCaret& operator=(const TQuietCaret&) = delete;

 private:
  QTextEdit& FEditor;
  QObject* FControl = nullptr;
  bool FQuiet = false;
};

}  // namespace

TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetWidget(std::make_unique<TRichEditWidget>(*this));
  QTextEdit* editor = Editor(*this);
  editor->setAcceptRichText(false);
  editor->setTabChangesFocus(true);
  editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetTabStop(true);
  SetColor(clWindow);
}

void TRichEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  QTextEdit* editor = Editor(*this);
  editor->setReadOnly(Value);
  // Read-only text can still be selected and copied, with the mouse and the keyboard.
  if (Value)
    editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TRichEdit::SetScrollBars(TScrollStyle Value) {
  FScrollBars = Value;
  const bool vertical = Value == TScrollStyle::ssVertical || Value == TScrollStyle::ssBoth;
  const bool horizontal = Value == TScrollStyle::ssHorizontal || Value == TScrollStyle::ssBoth;
  Editor(*this)->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
  Editor(*this)->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
}

void TRichEdit::SetWordWrap(bool Value) {
  FWordWrap = Value;
  Editor(*this)->setLineWrapMode(Value ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TRichEdit::TextChanged() {
  // A screen reader reads the description when the pane gets the focus, and when it changes
  // while the pane has it.
  Widget()->setAccessibleDescription(PaneDescription(*Editor(*this)->document()));
}

std::string TRichEdit::Text() const {
  return FromQString(Editor(*this)->toPlainText());
}

void TRichEdit::ApplyColor() {
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, ToQColor(Color()));
  Widget()->setPalette(palette);
}

namespace {

// A description is read up to these bounds, so that a huge file shows its beginning and the
// window goes on answering: bytes of the file; bytes of rich text (pictures count), characters
// of plain text. Real descriptions are far smaller.
constexpr std::size_t kMaxFileBytes = 16 << 20;
constexpr std::size_t kMaxText = 1 << 20;

// The bytes without a character that the read bound cut in two, which would make the whole
// text read as Windows-1252 instead of UTF-8.
std::string_view WithoutCutCharacter(std::string_view Bytes) {
  for (std::size_t back = 1; back <= std::min<std::size_t>(4, Bytes.size()); ++back) {
    const auto b = static_cast<unsigned char>(Bytes[Bytes.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return length > back ? Bytes.substr(0, Bytes.size() - back) : Bytes;
  }
  return Bytes;
}

// Plain text as the pane shows it: valid UTF-8 as UTF-8, else Windows-1252; any line end.
QString PlainText(std::string_view Bytes, bool Cut) {
  QString text = ToQString(Cut ? WithoutCutCharacter(Bytes) : Bytes);
  if (static_cast<std::size_t>(text.size()) > kMaxText) text.truncate(kMaxText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return DisplayablePlainText(text);
}

// The width the text has once a scroll bar shows, as a long description's will.
int TextWidth(const QTextEdit& Editor) {
  int width = Editor.viewport()->width();
  if (Editor.verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
      !Editor.verticalScrollBar()->isVisible())
    width -= Editor.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &Editor);
  return width;
}

}  // namespace

// What a load and its pane share: the pane lets go when it starts another load, is cleared or
// is destroyed. Pane is read and written on the GUI thread only.
struct TRichEditLoad {
  std::atomic<bool> Cancelled{false};
  TRichEdit* Pane = nullptr;
};

namespace {

// Reads a description and makes its document off the GUI thread, then hands the document to
// the GUI thread through Synchronize, whether the load still counts or not: the document is a
// Qt object, moved to the GUI thread and destroyed there, never on this thread, which has no
// event loop. Frees itself.
class TDescriptionLoader : public TThread {
 public:
  TDescriptionLoader(std::shared_ptr<TRichEditLoad> ALoad, std::string AFileName, int APaneWidth)
      : TThread(false),
        FLoad(std::move(ALoad)),
        FFileName(std::move(AFileName)),
        FPaneWidth(APaneWidth) {
    FreeOnTerminate = true;
  }

 protected:
  void Execute() override {
    auto document = std::make_unique<QTextDocument>();
    try {
      Make(*document);
    } catch (const std::exception&) {
      // The file went away or failed after it was opened: the pane ends up empty.
      document->clear();
    }
    document->moveToThread(QCoreApplication::instance()->thread());
    QTextDocument* handed = document.release();
    Synchronize([&] {
      std::unique_ptr<QTextDocument> owned(handed);
      if (FLoad->Pane && !FLoad->Cancelled) FLoad->Pane->Lines().Accept(std::move(owned));
    });
  }

 private:
  void Make(QTextDocument& Document) {
    const std::string bytes = ReadWholeFile(FFileName, kMaxFileBytes);
    if (FLoad->Cancelled) return;
    if (const std::optional<TRtfDocument> rich = ReadRtf(bytes, kMaxText)) {
      if (!FLoad->Cancelled) FillTextDocument(Document, *rich, FPaneWidth, FLoad->Cancelled);
    } else {
      Document.setUndoRedoEnabled(false);
      Document.setPlainText(PlainText(bytes, bytes.size() == kMaxFileBytes));
    }
  }

  std::shared_ptr<TRichEditLoad> FLoad;
  std::string FFileName;
  int FPaneWidth;
};

}  // namespace

TRichEdit::~TRichEdit() {
  FLines.Cancel();
}

void TRichEditStrings::Cancel() {
  if (!FLoad) return;
  FLoad->Cancelled = true;
  FLoad->Pane = nullptr;
  FLoad.reset();
}

void TRichEditStrings::LoadFromFile(const std::string& FileName) {
  // Opened here, so that a missing file fails at once; read and made into a document on a
  // worker, so that the window goes on painting and answering meanwhile.
  const std::string local = LocalPath(FileName);
  ReadWholeFile(local, 0);
  Cancel();
  FLoad = std::make_shared<TRichEditLoad>();
  FLoad->Pane = &FRichEdit;
  const int width = TextWidth(*Editor(FRichEdit));
  // Qt converts and scales large pictures on its global thread pool: made here, the pool
  // belongs to the GUI thread rather than to the first worker that scales one.
  QThreadPool::globalInstance();
  TThread::NewFreeOnTerminate<TDescriptionLoader>(FLoad, local, width);
}

void TRichEditStrings::Accept(std::unique_ptr<QTextDocument> Document) {
  FLoad.reset();
  QTextEdit* editor = Editor(FRichEdit);
  // The font is set here, on the GUI thread: the worker uses none.
  Document->setDefaultFont(editor->document()->defaultFont());
  FitWordsToWidth(*Document, TextWidth(*editor));
  Document->setParent(editor);  // the editor deletes the document it had, its own child
  const TQuietCaret quiet(*editor);
  editor->setDocument(Document.release());
  editor->moveCursor(QTextCursor::Start);
  FEmpty = editor->document()->isEmpty();
  FRichEdit.TextChanged();
}

void TRichEditStrings::Add(const std::string& S) {
  QTextEdit* editor = Editor(FRichEdit);
  const TQuietCaret quiet(*editor);
  QTextCursor cursor(editor->document());
  cursor.movePosition(QTextCursor::End);
  if (!FEmpty) cursor.insertBlock();
  cursor.insertText(ToQString(S));  // always plain: a line that looks like markup stays text
  FEmpty = false;
  FRichEdit.TextChanged();
}

void TRichEditStrings::Clear() {
  Cancel();
  const TQuietCaret quiet(*Editor(FRichEdit));
  Editor(FRichEdit)->clear();
  FEmpty = true;
  FRichEdit.TextChanged();
}

int TRichEditStrings::Count() const {
  return FEmpty ? 0 : Editor(FRichEdit)->document()->blockCount();
}

std::string TRichEditStrings::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
  return FromQString(Editor(FRichEdit)->document()->findBlockByNumber(Index).text());
}
