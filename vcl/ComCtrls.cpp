#include "vcl/ComCtrls.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <vector>

#include "vcl/ControlWidget.h"
#include "vcl/Exception.h"
#include "vcl/Files.h"
#include "vcl/QtBridge.h"

// ---- TStatusBar -------------------------------------------------------------------------

namespace {

class TStatusBarWidget : public TControlWidget<QStatusBar> {
 public:
  explicit TStatusBarWidget(TControl& Control) : TControlWidget(Control), FText(new QLabel(this)) {
    FText->setTextFormat(Qt::PlainText);
    addWidget(FText, 1);  // the status bar takes the label as its child
  }
  void SetText(const QString& Text) { FText->setText(Text); }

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

TStatusBar::~TStatusBar() { std::erase(StatusBars(), this); }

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
QTextEdit* Editor(const TRichEdit& RichEdit) { return static_cast<QTextEdit*>(RichEdit.Widget()); }
}  // namespace

TRichEdit::TRichEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetWidget(std::make_unique<TControlWidget<QTextEdit>>(*this));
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
  Editor(*this)->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  Editor(*this)->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
}

void TRichEdit::SetWordWrap(bool Value) {
  FWordWrap = Value;
  Editor(*this)->setLineWrapMode(Value ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

std::string TRichEdit::Text() const { return FromQString(Editor(*this)->toPlainText()); }

void TRichEdit::ApplyColor() {
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, ToQColor(Color()));
  Widget()->setPalette(palette);
}

void TRichEditStrings::LoadFromFile(const std::string& FileName) {
  const std::string bytes = ReadWholeFile(FileName);
  Editor(FRichEdit)->setPlainText(ToQString(bytes));
  FEmpty = false;
}

void TRichEditStrings::Add(const std::string& S) {
  QTextEdit* editor = Editor(FRichEdit);
  QTextCursor cursor(editor->document());
  cursor.movePosition(QTextCursor::End);
  if (!FEmpty) cursor.insertBlock();
  cursor.insertText(ToQString(S));  // always plain: a line that looks like markup stays text
  FEmpty = false;
}

void TRichEditStrings::Clear() {
  Editor(FRichEdit)->clear();
  FEmpty = true;
}

int TRichEditStrings::Count() const {
  return FEmpty ? 0 : Editor(FRichEdit)->document()->blockCount();
}

std::string TRichEditStrings::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
  return FromQString(Editor(FRichEdit)->document()->findBlockByNumber(Index).text());
}
