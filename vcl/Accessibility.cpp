#include "vcl/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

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

// A form's or a self-drawn control's widget. The role is asked each time, not when the
// interface is made: Qt may make it while the control is still being built.
class TControlAccessible : public QAccessibleWidget {
 public:
  explicit TControlAccessible(QWidget* Widget) : QAccessibleWidget(Widget) {}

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
  // Only plain widgets: a list, an editor or a label of ours is what Qt makes it.
  if (ClassName == QLatin1String("QWidget") && ControlOf(widget))
    return new TControlAccessible(widget);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  QAccessible::installFactory(Factory);
}
