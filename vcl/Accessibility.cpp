#include "vcl/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ControlWidget.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"
#include "vcl/QtBridge.h"

namespace {

TControl* ControlOf(const QWidget* Widget) {
  const auto* link = dynamic_cast<const TWidgetLink*>(Widget);
  return link ? link->Control() : nullptr;
}

// ---- Reading order ----------------------------------------------------------------------

// A control that draws itself and is a tab stop inside a panel of its window: read among the
// window's tab stops, in the Tab order, not where the panel happens to hold it. Only those:
// Qt's own interfaces (lists, editors) keep the parent their widget has.
bool Lifted(const QWidget* Widget) {
  const auto* control = dynamic_cast<const TWinControl*>(ControlOf(Widget));
  return control && control->TabStop() && Widget->parentWidget() &&
         !Widget->parentWidget()->isWindow() &&
         dynamic_cast<const TForm*>(ControlOf(Widget->window())) &&
         Widget->metaObject()->className() == QLatin1String("QWidget");
}

// The widgets a screen reader finds below Widget, in the order it reads them. A form reads as
// the user tabs through it: first what lies outside the Tab order (the title, the headings),
// then the tab stops in the Tab order, last what is aligned to the window's foot (the status
// bar). Elsewhere the widget's own children, less the lifted ones.
std::vector<QWidget*> ReadingOrder(const QWidget* Widget) {
  std::vector<QWidget*> children;
  for (QObject* object : Widget->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && !child->isWindow() && !Lifted(child)) children.push_back(child);
  }
  const auto* form = dynamic_cast<const TForm*>(ControlOf(Widget));
  if (!form || !Widget->isWindow()) return children;
  std::vector<TWinControl*> stops;
  form->GetTabOrderList(stops);
  const auto isStop = [&](const QWidget* Child) {
    return std::any_of(stops.begin(), stops.end(),
                       [&](const TWinControl* stop) { return stop->Widget() == Child; });
  };
  const auto atFoot = [](const QWidget* Child) {
    const TControl* control = ControlOf(Child);
    return control && control->Align() == TAlign::alBottom;
  };
  std::vector<QWidget*> order;
  for (QWidget* child : children)
    if (!isStop(child) && !atFoot(child)) order.push_back(child);
  for (TWinControl* stop : stops)
    if (stop->Widget()->parentWidget() == Widget || Lifted(stop->Widget()))
      order.push_back(stop->Widget());
  for (QWidget* child : children)
    if (!isStop(child) && atFoot(child)) order.push_back(child);
  return order;
}

// ---- Forms and the controls that draw themselves -----------------------------------------

// A form's or a self-drawn control's widget, with its children in reading order. The role is
// asked each time, not when the interface is made: Qt may make it while the control is still
// being built.
class TControlAccessible : public QAccessibleWidget {
 public:
  explicit TControlAccessible(QWidget* Widget) : QAccessibleWidget(Widget) {}

  int childCount() const override { return static_cast<int>(ReadingOrder(widget()).size()); }
  QAccessibleInterface* child(int Index) const override {
    const std::vector<QWidget*> order = ReadingOrder(widget());
    if (Index < 0 || Index >= static_cast<int>(order.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(order[static_cast<std::size_t>(Index)]);
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    if (!Child) return -1;
    const std::vector<QWidget*> order = ReadingOrder(widget());
    const auto found = std::find(order.begin(), order.end(), Child->object());
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
  }
  QAccessibleInterface* parent() const override {
    if (Lifted(widget())) return QAccessible::queryAccessibleInterface(widget()->window());
    return QAccessibleWidget::parent();
  }

  QAccessible::Role role() const override {
    const TControl* control = ControlOf(widget());
    if (dynamic_cast<const TForm*>(control) && widget()->isWindow()) return QAccessible::Window;
    if (IsPushButton()) return QAccessible::PushButton;
    return QAccessibleWidget::role();
  }

  QString text(QAccessible::Text Kind) const override {
    if (Kind == QAccessible::Description && IsPushButton())
      return ToQString(LongHint(ControlOf(widget())->Hint));
    return QAccessibleWidget::text(Kind);
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (IsPushButton()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& Name) override {
    if (Name != pressAction() || !IsPushButton()) return QAccessibleWidget::doAction(Name);
    // Later, from the event loop: the press may open a modal box, which must not hold up the
    // screen reader's call.
    QPointer<QWidget> target = widget();
    QMetaObject::invokeMethod(
        qApp,
        [target] {
          TControl* control = target ? ControlOf(target) : nullptr;
          if (!control) return;
          // Held like the user's own input: while the program is busy or a box is open.
          const QWidget* modal = QApplication::activeModalWidget();
          if (TScreen::Cursor() == TCursor::crHourGlass || (modal && modal != target->window()))
            return;
          Dispatch([control] { control->AccessiblePress(); });
        },
        Qt::QueuedConnection);
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  bool IsPushButton() const {
    const TControl* control = ControlOf(widget());
    return control && control->AccessibleRole() == TAccessibleRole::arPushButton;
  }
};

// ---- The status bar ---------------------------------------------------------------------

// One text field the width of the bar, as its simple panel is: named by what it shows (the
// bar keeps its name in step), without the parts Qt builds it of (a label, a size grip).
class TStatusBarAccessible : public QAccessibleWidget {
 public:
  explicit TStatusBarAccessible(QWidget* Bar) : QAccessibleWidget(Bar, QAccessible::StatusBar) {}
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

// ---- The description pane ---------------------------------------------------------------

// Text as a screen reader should get it: Qt's marks for the start and end of a table or cell
// (noncharacters, U+FDD0 and U+FDD1) and its paragraph and line separators become line
// feeds, one for one, so that every offset still names the same character.
QString Readable(QString Text) {
  for (QChar& c : Text)
    if (c == QChar(0xFDD0) || c == QChar(0xFDD1) || c == QChar::ParagraphSeparator ||
        c == QChar::LineSeparator)
      c = QLatin1Char('\n');
  return Text;
}

// The read-only description pane: its text with its lines as the pane shows them, its caret
// and selection, where each character is on the screen. Described by its text (see
// PaneDescription), which a screen reader reads when the pane gets the focus and, while it has
// it, when a new description arrives.
class TRichEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TRichEditAccessible(QWidget* Pane)
      : QAccessibleWidget(Pane, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType Type) override {
    if (Type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Editor()->isReadOnly();
    state.editable = !state.readOnly;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  // Selection and caret.
  void selection(int Index, int* Start, int* End) const override {
    const QTextCursor cursor = Editor()->textCursor();
    *Start = *End = 0;
    if (Index == 0 && cursor.hasSelection()) {
      *Start = cursor.selectionStart();
      *End = cursor.selectionEnd();
    }
  }
  int selectionCount() const override { return Editor()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int Start, int End) override { setSelection(0, Start, End); }
  void removeSelection(int Index) override {
    if (Index != 0) return;
    QTextCursor cursor = Editor()->textCursor();
    cursor.clearSelection();
    Editor()->setTextCursor(cursor);
  }
  void setSelection(int Index, int Start, int End) override {
    if (Index != 0) return;
    Editor()->setTextCursor(Cursor(Start, End));
  }
  int cursorPosition() const override { return Editor()->textCursor().position(); }
  void setCursorPosition(int Position) override { Editor()->setTextCursor(Cursor(Position)); }

  // Text.
  using QAccessibleWidget::text;  // the name and description, beside the text's characters
  QString text(int Start, int End) const override {
    return Readable(Cursor(Start, End).selectedText());
  }
  int characterCount() const override { return Document()->characterCount() - 1; }
  QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                       int* End) const override {
    if (Boundary == QAccessible::LineBoundary && Line(Offset, Start, End))
      return text(*Start, *End);
    return QAccessibleTextInterface::textAtOffset(Offset, Boundary, Start, End);
  }
  QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                           int* End) const override {
    int lineStart = 0, lineEnd = 0;
    if (Boundary == QAccessible::LineBoundary && Line(Offset, &lineStart, &lineEnd)) {
      if (lineStart == 0 || !Line(lineStart - 1, Start, End)) {
        *Start = *End = -1;
        return {};
      }
      return text(*Start, *End);
    }
    return QAccessibleTextInterface::textBeforeOffset(Offset, Boundary, Start, End);
  }
  QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start,
                          int* End) const override {
    int lineStart = 0, lineEnd = 0;
    if (Boundary == QAccessible::LineBoundary && Line(Offset, &lineStart, &lineEnd)) {
      if (lineEnd >= characterCount() || !Line(lineEnd, Start, End)) {
        *Start = *End = -1;
        return {};
      }
      return text(*Start, *End);
    }
    return QAccessibleTextInterface::textAfterOffset(Offset, Boundary, Start, End);
  }

  // Where the text is on the screen.
  QRect characterRect(int Offset) const override {
    const QTextCursor at = Cursor(Offset);
    QRect rect = Editor()->cursorRect(at);
    QTextCursor next = at;
    if (next.movePosition(QTextCursor::NextCharacter) && next.block() == at.block()) {
      const QRect after = Editor()->cursorRect(next);
      if (after.top() == rect.top()) rect.setRight(std::max(rect.left(), after.left() - 1));
    }
    return rect.translated(Editor()->viewport()->mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& Point) const override {
    const QPoint inside = Editor()->viewport()->mapFromGlobal(Point);
    if (!Editor()->viewport()->rect().contains(inside)) return -1;
    return Editor()->cursorForPosition(inside).position();
  }
  void scrollToSubstring(int Start, int End) override {
    Editor()->setTextCursor(Cursor(Start, End));
    Editor()->ensureCursorVisible();
  }

  // The run of one format that holds Offset: its face, size and style.
  QString attributes(int Offset, int* Start, int* End) const override {
    *Start = *End = Offset;
    const QTextBlock block = Document()->findBlock(Offset);
    if (!block.isValid()) return {};
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (Offset < fragment.position() || Offset >= fragment.position() + fragment.length())
        continue;
      *Start = fragment.position();
      *End = fragment.position() + fragment.length();
      const QFont font = fragment.charFormat().font().resolve(Document()->defaultFont());
      QString family = font.families().value(0, font.family());
      family.remove(QLatin1Char(';')).remove(QLatin1Char(':')).remove(QLatin1Char('"'));
      QString attributes = QStringLiteral("font-family:\"%1\";").arg(family);
      const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
      attributes += QStringLiteral("font-size:%1pt;").arg(points);
      attributes +=
          font.bold() ? QStringLiteral("font-weight:bold;") : QStringLiteral("font-weight:normal;");
      attributes += font.italic() ? QStringLiteral("font-style:italic;")
                                  : QStringLiteral("font-style:normal;");
      if (font.underline()) attributes += QStringLiteral("text-underline-style:solid;");
      if (font.strikeOut()) attributes += QStringLiteral("text-line-through-type:single;");
      return attributes;
    }
    return {};
  }

 private:
  QTextEdit* Editor() const { return static_cast<QTextEdit*>(widget()); }
  QTextDocument* Document() const { return Editor()->document(); }

  QTextCursor Cursor(int Position) const {
    QTextCursor cursor(Document());
    cursor.setPosition(std::clamp(Position, 0, characterCount()));
    return cursor;
  }
  QTextCursor Cursor(int Start, int End) const {
    QTextCursor cursor = Cursor(Start);
    cursor.setPosition(std::clamp(End, 0, characterCount()), QTextCursor::KeepAnchor);
    return cursor;
  }

  // The line that holds Offset as the pane shows it, its line feed included; false where the
  // pane has laid out no line there (the marks of a table), so that the text's own line feeds
  // decide.
  bool Line(int Offset, int* Start, int* End) const {
    if (Offset < 0 || Offset >= characterCount()) return false;
    const QTextBlock block = Document()->findBlock(Offset);
    const QTextLayout* layout = block.layout();
    if (!block.isValid() || !layout || layout->lineCount() == 0) return false;
    const QTextLine line = layout->lineForTextPosition(Offset - block.position());
    if (!line.isValid()) return false;
    *Start = block.position() + line.textStart();
    *End = line.lineNumber() == layout->lineCount() - 1 ? block.position() + block.length()
                                                        : *Start + line.textLength();
    *End = std::min(*End, characterCount());
    return *Start <= Offset && Offset < *End;
  }
};

// ---- Message boxes ----------------------------------------------------------------------

// A message box reads as an alert: the caption as its name, the text as its description.
class TAlertAccessible : public QAccessibleWidget {
 public:
  explicit TAlertAccessible(QWidget* Box) : QAccessibleWidget(Box, QAccessible::AlertMessage) {}

  QString text(QAccessible::Text Kind) const override {
    if (Kind == QAccessible::Description) return static_cast<QMessageBox*>(widget())->text();
    return QAccessibleWidget::text(Kind);
  }
};

QAccessibleInterface* Factory(const QString& ClassName, QObject* Object) {
  if (!Object || !Object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(Object);
  if (ClassName == QLatin1String("QMessageBox")) return new TAlertAccessible(widget);
  const TControl* control = ControlOf(widget);
  if (!control) return nullptr;
  if (ClassName == QLatin1String("QTextEdit") && dynamic_cast<const TRichEdit*>(control))
    return new TRichEditAccessible(widget);
  if (ClassName == QLatin1String("QStatusBar") && dynamic_cast<const TStatusBar*>(control))
    return new TStatusBarAccessible(widget);
  // Only plain widgets: a list or a label of ours is what Qt makes it.
  if (ClassName == QLatin1String("QWidget")) return new TControlAccessible(widget);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(Factory);
}

QString PaneDescription(const QTextDocument& Document) {
  // A screen reader reads it whole at once; a longer description goes on in the pane.
  constexpr qsizetype kMaxCharacters = 4000;
  QString text;
  for (QTextBlock block = Document.begin(); block.isValid() && text.size() < kMaxCharacters;
       block = block.next()) {
    // A picture's place (U+FFFC) and the breaks put into long words (U+200B) read as nothing.
    QString line = Readable(block.text());
    line.remove(QChar::ObjectReplacementCharacter).remove(QChar(0x200B));
    line = line.simplified();
    if (line.isEmpty()) continue;
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += line;
  }
  if (text.size() > kMaxCharacters) {
    const qsizetype cut = text.lastIndexOf(QLatin1Char(' '), kMaxCharacters);
    text = text.left(cut > 0 ? cut : kMaxCharacters) + QChar(0x2026);
  }
  return text;
}
