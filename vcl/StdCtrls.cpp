/*
 * The label and list box controls, each drawn by a Qt widget. TLabel keeps its whole caption but
 * shows, measures and tells the desktop only the start of it (FShown); it paints itself in Paint
 * and resizes in AdjustBounds when AutoSize is on. TListBox sets a TModel of 8-bit items under a
 * TView, and TListBoxStrings changes that model. Every change the program makes sets FProgrammatic
 * around it, so the view's selection handler raises no OnClick for it. OnClick and OnDblClick are
 * passed to ::Dispatch rather than called directly in Qt's handlers.
 */
#include "vcl/StdCtrls.h"

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <unordered_map>

#include "vcl/ControlWidget.h"
#include "vcl/Exception.h"
#include "vcl/QtBridge.h"

// ---- TLabel -----------------------------------------------------------------------------

namespace {

// The text as drawn: with accelerator characters, a single '&' is not drawn, "&&" draws one.
QString DrawnText(const QString& Caption, bool ShowAccelChar) {
  // Without accelerator characters, every '&' is drawn as it stands.
  if (!ShowAccelChar) return Caption;
  QString text;
  for (qsizetype i = 0; i < Caption.size(); ++i) {
    // A '&' with a character after it is skipped and that character is kept; a '&' at the very end
    // is dropped. For example, "a&&b&c&" becomes "a&bc".
    if (Caption[i] == '&' && i + 1 < Caption.size())
      ++i;
    else if (Caption[i] == '&')
      continue;
    text += Caption[i];
  }
  return text;
}

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetWidget(std::make_unique<TPaintedWidgetOf<QLabel>>(*this));
  SetParentColor(true);
}

int TLabel::TextFlags() const {
  int flags = FShowAccelChar ? Qt::TextShowMnemonic : 0;
  switch (FAlignment) {
    case TAlignment::taLeftJustify:
      flags |= Qt::AlignLeft;
      break;
    case TAlignment::taRightJustify:
      flags |= Qt::AlignRight;
      break;
    case TAlignment::taCenter:
      flags |= Qt::AlignHCenter;
      break;
  }
  switch (FLayout) {
    case TTextLayout::tlTop:
      flags |= Qt::AlignTop;
      break;
    case TTextLayout::tlCenter:
      flags |= Qt::AlignVCenter;
      break;
    case TTextLayout::tlBottom:
      flags |= Qt::AlignBottom;
      break;
  }
  return flags;
}

void TLabel::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  // ToQString is given MAX_SHOWN_CHARS, so FShown holds only the part of the caption that is
  // shown, not the whole caption.
  const QString shown = ToQString(Value, MAX_SHOWN_CHARS);
  FShown = FromQString(shown);
  // The QLabel's own text serves the desktop's accessibility; the label draws itself.
  static_cast<QLabel*>(Widget())->setText(DrawnText(shown, FShowAccelChar));
  // Setting the focus control again hands the new text on as that control's accessible name.
  if (FFocusControl) SetFocusControl(FFocusControl);
  AdjustBounds();
  Invalidate();
}

void TLabel::SetFocusControl(TWinControl* Value) {
  FFocusControl = Value;
  // The name is the QLabel's text, which is the shown caption with its accelerator '&'s already
  // taken out.
  if (Value) Value->SetAccessibleName(FromQString(static_cast<QLabel*>(Widget())->text()));
}

void TLabel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
  FLayout = Value;
  Invalidate();
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool Value) {
  FTransparent = Value;
  Invalidate();
}

void TLabel::SetEllipsisPosition(TEllipsisPosition Value) {
  if (Value == FEllipsisPosition) return;
  FEllipsisPosition = Value;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
  FShowAccelChar = Value;
  // Removing or keeping the '&'s changes how wide the drawn text is, so an AutoSize label measures
  // again.
  AdjustBounds();
  Invalidate();
}

void TLabel::ApplyFont() {
  TGraphicControl::ApplyFont();
  // A new font changes the text's size, so the bounds are worked out again after the base class
  // applies it.
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  if (!FAutoSize) return;
  // An empty caption measures as one blank, so the label keeps the height of a line.
  QString text = DrawnText(QString::fromStdString(FShown), FShowAccelChar);
  if (text.isEmpty()) text = " ";
  const QFontMetrics metrics(ToQFont(Font()));
  // Each '\n' starts a line. The width is that of the widest line, and the height is one line
  // height times the number of lines.
  const QStringList lines = text.split('\n');
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const int height = metrics.height() * static_cast<int>(lines.size());
  int left = Left();
  // A right-justified label keeps its right edge instead. For example, Left 100 and Width 80 with
  // a new width of 50 give a left of 130.
  if (FAlignment == TAlignment::taRightJustify) left = Left() + Width() - width;
  SetBounds(left, Top(), width, height);
}

void TLabel::Paint() {
  QPainter& painter = *Canvas().Painter();
  const QRect area(0, 0, Width(), Height());
  if (!FTransparent) painter.fillRect(area, ToQColor(Color()));
  painter.setFont(ToQFont(Font()));
  painter.setPen(ToQColor(Font().Color));
  QString text = QString::fromStdString(FShown);
  QRect textArea = area;
  if (FEllipsisPosition == TEllipsisPosition::epEndEllipsis) {
    // Elided to the part of the label that its parent shows, and centred in that part.
    if (Parent())
      textArea = area.intersected(
          QRect(-Left(), -Top(), Parent()->ClientWidth(), Parent()->ClientHeight()));
    const QFontMetrics metrics(painter.font());
    const QString whole = text;
    // The mnemonic flag is passed on so that the '&'s, which are not drawn, do not count towards
    // the width.
    text = metrics.elidedText(whole, Qt::ElideRight, textArea.width(),
                              TextFlags() & Qt::TextShowMnemonic);
    // When nothing was cut off, the text is aligned against the whole label rather than the
    // visible part of it.
    if (text == whole) textArea = area;
  }
  painter.drawText(textArea, TextFlags(), text);
}

// ---- TListBox ---------------------------------------------------------------------------

struct TListBox::TModel : QAbstractListModel {
  // A longer item shows its beginning and "…", as much as a label shows: no list is that
  // wide, and laying out a text of megabytes would hold the window up for minutes. The item
  // itself stays whole.
  static constexpr int kShownCharacters = TLabel::MAX_SHOWN_CHARS;

  std::vector<std::string> Items;
  int ItemHeight = 16;
  // Only items longer than kShownCharacters are cached here, keyed by row. RemoveAll empties the
  // cache, because the rows it is keyed by no longer hold the same items.
  mutable std::unordered_map<int, QString> LongShown;  // by row, made when first shown

  int rowCount(const QModelIndex& Parent) const override {
    return Parent.isValid() ? 0 : static_cast<int>(Items.size());
  }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid() || Index.row() >= static_cast<int>(Items.size())) return {};
    if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole) return Shown(Index.row());
    // Every row asks for the same height; SetItemHeight changes it for all rows at once.
    if (Role == Qt::SizeHintRole) return QSize(0, ItemHeight);
    return {};
  }
  void Append(const std::string& S) {
    const int row = static_cast<int>(Items.size());
    beginInsertRows(QModelIndex(), row, row);
    Items.push_back(S);
    endInsertRows();
  }
  void AppendAll(const std::vector<std::string_view>& Strings) {
    // An empty list would give a last row before the first, so it inserts nothing and notifies
    // nothing.
    if (Strings.empty()) return;
    const int row = static_cast<int>(Items.size());
    beginInsertRows(QModelIndex(), row, row + static_cast<int>(Strings.size()) - 1);
    Items.insert(Items.end(), Strings.begin(), Strings.end());
    endInsertRows();
  }
  void RemoveAll() {
    beginResetModel();
    Items.clear();
    LongShown.clear();
    endResetModel();
  }
  QString Shown(int Row) const {
    const std::string& item = Items[static_cast<std::size_t>(Row)];
    // An item of no more bytes than kShownCharacters cannot have more characters than that, so it
    // is converted in full every time.
    if (item.size() <= static_cast<std::size_t>(kShownCharacters)) return ToQString(item);
    auto shown = LongShown.find(Row);
    if (shown == LongShown.end()) {
      // One character more than is shown is converted, which is enough to tell whether the item is
      // too long.
      QString text = ToQString(item, kShownCharacters + 1);
      if (text.size() > kShownCharacters) {
        // If the last kept character is the first half of a surrogate pair, the cut is made one
        // character earlier so that no half pair is shown. The ellipsis is then added.
        text.truncate(text[kShownCharacters - 1].isHighSurrogate() ? kShownCharacters - 1
                                                                   : kShownCharacters);
        text += QChar(0x2026);
      }
      shown = LongShown.emplace(Row, std::move(text)).first;
    }
    return shown->second;
  }
};

class TListBox::TView : public TControlWidget<QListView> {
 public:
  explicit TView(TListBox& ListBox) : TControlWidget(ListBox), FListBox(ListBox) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row has the same height, so the view can lay out many rows without measuring each one.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
  }

  // Must be called after setModel, because Qt makes the view's selection model only when a model
  // is set.
  void Connect() {
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& Selected, const QItemSelection&) {
              // An empty Selected means the change only removed a selection, and that raises no
              // click.
              if (FListBox.FProgrammatic || Selected.isEmpty()) return;
              // Tells mousePressEvent that this press has already raised its click.
              FSelectedByPress = true;
              Click();
            });
  }

 protected:
  // The list's own mouse input arrives at its viewport.
  bool viewportEvent(QEvent* Event) override {
    const TInputTime time(Event);
    return QListView::viewportEvent(Event);
  }

  void mousePressEvent(QMouseEvent* Event) override {
    FSelectedByPress = false;
    QListView::mousePressEvent(Event);
    // A click on the item that is already selected is a pick too.
    const QModelIndex hit = indexAt(Event->position().toPoint());
    // For example, with row 3 selected, a click on row 3 changes no selection and raises no
    // signal, so the click is raised here.
    if (!FSelectedByPress && hit.isValid() && hit.row() == FListBox.ItemIndex()) Click();
  }

  void mouseDoubleClickEvent(QMouseEvent* Event) override {
    QListView::mouseDoubleClickEvent(Event);
    const QModelIndex hit = indexAt(Event->position().toPoint());
    if (FControl && hit.isValid() && FListBox.OnDblClick)
      ::Dispatch([this] { FListBox.OnDblClick(&FListBox); });
  }

  // One item stays picked: a click on blank space, Ctrl+click or Ctrl+Space on the picked item,
  // or a drag off the items, which Qt's single selection takes to clear it, change nothing.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& Index,
                                                       const QEvent* Event) const override {
    const QItemSelectionModel::SelectionFlags flags = QListView::selectionCommand(Index, Event);
    // A press or drag that is not on an item changes nothing.
    if (!Index.isValid()) return QItemSelectionModel::NoUpdate;
    const bool unpicks =
        (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) ||
        ((flags & QItemSelectionModel::Clear) && !(flags & QItemSelectionModel::Select));
    // An item that is already picked stays picked. Any other item replaces the current pick, so
    // the list keeps exactly one selected row.
    if (unpicks)
      return selectionModel()->isSelected(Index)
                 ? QItemSelectionModel::NoUpdate
                 : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return flags;
  }

  void focusInEvent(QFocusEvent* Event) override {
    TControlWidget::focusInEvent(Event);
    // Coming into the list selects nothing and leaves no item current: the first arrow key
    // then picks the first item.
    if (FListBox.ItemIndex() < 0 && selectionModel()) {
      // Clearing the current index is a change made by the program, so it must not be counted as a
      // pick.
      FListBox.FProgrammatic = true;
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      FListBox.FProgrammatic = false;
    }
  }

 private:
  void Click() {
    if (FControl && FListBox.OnClick) ::Dispatch([this] { FListBox.OnClick(&FListBox); });
  }

  TListBox& FListBox;
  bool FSelectedByPress = false;
};

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), FModel(std::make_unique<TModel>()) {
  auto view = std::make_unique<TView>(*this);
  // The raw pointer is kept because SetWidget takes ownership of the view.
  TView* raw = view.get();
  SetWidget(std::move(view));
  // The model is set before Connect, because Connect needs the selection model that setModel
  // creates.
  raw->setModel(FModel.get());
  raw->Connect();
  SetTabStop(true);
  SetColor(clWindow);
}

TListBox::~TListBox() {
  // The view lets go of the model before the model goes.
  static_cast<QListView*>(Widget())->setModel(nullptr);
}

int TListBox::ItemIndex() const {
  const auto* view = static_cast<const QListView*>(Widget());
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  // Single selection allows at most one selected row.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TListBox::SetItemIndex(int Value) {
  auto* view = static_cast<QListView*>(Widget());
  FProgrammatic = true;
  // Any index outside the items clears the selection.
  if (Value < 0 || Value >= FItems.Count()) {
    view->selectionModel()->clear();
  } else {
    const QModelIndex index = FModel->index(Value);
    // The item becomes both current and selected, and the view scrolls so that it can be seen.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
  }
  FProgrammatic = false;
}

void TListBox::SetItemHeight(int Value) {
  // The height is never less than 1.
  FItemHeight = std::max(1, Value);
  FModel->ItemHeight = FItemHeight;
  // A reset makes the view ask the model for its row sizes again.
  static_cast<QListView*>(Widget())->reset();
}

void TListBox::ApplyColor() {
  QPalette palette = Widget()->palette();
  // Base is the palette colour Qt uses for the list's background.
  palette.setColor(QPalette::Base, ToQColor(Color()));
  Widget()->setPalette(palette);
}

int TListBoxStrings::Count() const {
  return static_cast<int>(FListBox.FModel->Items.size());
}

const std::string& TListBoxStrings::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
  return FListBox.FModel->Items[static_cast<std::size_t>(Index)];
}

int TListBoxStrings::Add(const std::string& S) {
  FListBox.FProgrammatic = true;
  FListBox.FModel->Append(S);
  FListBox.FProgrammatic = false;
  // Add always appends, so the new item's index is the last one.
  return Count() - 1;
}

void TListBoxStrings::AddStrings(const TStringList& Strings) {
  // The views point into Strings, and AppendAll copies each of them into Items.
  AddStrings(std::vector<std::string_view>(Strings.begin(), Strings.end()));
}

void TListBoxStrings::AddStrings(const std::vector<std::string_view>& Strings) {
  FListBox.FProgrammatic = true;
  FListBox.FModel->AppendAll(Strings);
  FListBox.FProgrammatic = false;
}

void TListBoxStrings::Clear() {
  FListBox.FProgrammatic = true;
  FListBox.FModel->RemoveAll();
  FListBox.FProgrammatic = false;
}
