#pragma once
// Labels and list boxes. A label is a QLabel that draws as the class library's label does;
// a list box is a QListView over a list of 8-bit texts. GUI thread only.

#include <memory>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/StringList.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TEllipsisPosition { epNone, epEndEllipsis };

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  // On: the label takes the width and height of its text, keeping its left edge.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // On: only the text is drawn, whatever lies behind shows around it.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  // On: a single '&' is not drawn and underlines the next character; "&&" draws one '&'.
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  // epEndEllipsis: text wider than the part of the label its parent shows ends in "...".
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition Value);

  // A label shows, measures and tells the desktop at most this many characters of its
  // caption: no screen is wide enough for more, and a huge caption stays cheap.
  static constexpr int MAX_SHOWN_CHARS = 4096;

  // The control this label is the heading of: a screen reader reads the label's text as that
  // control's name. Not owned, and it must outlive the label; null for none.
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);

 protected:
  void Paint() override;
  void ApplyFont() override;

 private:
  void AdjustBounds();
  int TextFlags() const;

  std::string FCaption;
  std::string FShown;  // the start of the caption that is shown, as UTF-8
  TAlignment FAlignment = TAlignment::taLeftJustify;
  TTextLayout FLayout = TTextLayout::tlTop;
  bool FAutoSize = true;
  bool FTransparent = false;
  bool FShowAccelChar = true;
  TEllipsisPosition FEllipsisPosition = TEllipsisPosition::epNone;

  TWinControl* FFocusControl = nullptr;
};

class TListBox;

// The items of a list box. Reading an item it does not hold raises EStringListError.
class TListBoxStrings {
 public:
  explicit TListBoxStrings(TListBox& AListBox) : FListBox(AListBox) {}
  int Count() const;
  const std::string& Strings(int Index) const;
  const std::string& operator[](int Index) const { return Strings(Index); }
  int Add(const std::string& S);
  void AddStrings(const TStringList& Strings);
  void AddStrings(const std::vector<std::string_view>& Strings);
  void Clear();

 private:
  TListBox& FListBox;
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;

  TListBoxStrings& Items() { return FItems; }
  // The selected item, or -1. Setting it selects without raising OnClick.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  void Clear() { FItems.Clear(); }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);

  // Raised when the user selects an item, with the mouse or the keyboard; also when the user
  // clicks the item that is already selected. Never for a selection made by the program. Once
  // an item is selected, only the program or a pick of another item changes that.
  TNotifyEvent OnClick;
  // Raised by a double-click on an item, after the click of its first press.
  TNotifyEvent OnDblClick;

 protected:
  void ApplyColor() override;

 private:
  friend class TListBoxStrings;
  struct TModel;
  class TView;
  std::unique_ptr<TModel> FModel;
  TListBoxStrings FItems{*this};
  int FItemHeight = 16;
  bool FProgrammatic = false;  // a change the program makes raises no click
};
