#pragma once
// Status bar and description pane. Qt's QStatusBar and QTextEdit underneath (the pane reads
// rich text with vcl/RtfReader). GUI thread only.

#include <memory>
#include <string>

#include "vcl/Controls.h"

// A bar along the bottom of its window; with SimplePanel its whole width is one text field.
class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;

  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& Value);
  bool SimplePanel = true;
  // On: the bar shows the hint of the control under the mouse pointer.
  bool AutoHint = false;

 private:
  std::string FSimpleText;
};

// The part of a hint the status bar shows: after the first '|', or the whole hint.
std::string LongHint(const std::string& Hint);
// Shows Hint in every status bar whose AutoHint is on.
void ShowHintInStatusBars(const std::string& Hint);

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TRichEdit;
struct TRichEditLoad;
class QTextDocument;

// The lines of a description pane.
class TRichEditStrings {
 public:
  explicit TRichEditStrings(TRichEdit& ARichEdit) : FRichEdit(ARichEdit) {}
  // Replaces the content with the file, read as rich text (RTF) when it is, else as plain
  // text (UTF-8 when valid, else Windows-1252); of a huge file, its beginning. Raises
  // EFOpenError at once when it cannot be opened, leaving the content as it was. Does not
  // block: a worker reads the file and makes its document, and the content is replaced when
  // it is ready (Loading() until then); Clear, Add or another load before then drop it.
  void LoadFromFile(const std::string& FileName);
  bool Loading() const { return FLoad != nullptr; }
  // Takes the document that a load made. GUI thread; for the loader.
  void Accept(std::unique_ptr<QTextDocument> Document);
  // Appends one line.
  void Add(const std::string& S);
  void Clear();
  int Count() const;
  // The text of line Index, as UTF-8; raises EStringListError past the end.
  std::string Strings(int Index) const;

 private:
  friend class TRichEdit;
  void Cancel();  // lets go of a load under way

  TRichEdit& FRichEdit;
  bool FEmpty = true;  // no line yet: the first Add fills the document's one empty block
  std::shared_ptr<TRichEditLoad> FLoad;  // the load under way, if any
};

class TRichEdit : public TWinControl {
 public:
  explicit TRichEdit(TComponent* AOwner);
  ~TRichEdit() override;

  TRichEditStrings& Lines() { return FLines; }
  void Clear() { FLines.Clear(); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // The whole text, as UTF-8.
  std::string Text() const;

 protected:
  void ApplyColor() override;

 private:
  friend class TRichEditStrings;
  void TextChanged();
  TRichEditStrings FLines{*this};
  bool FReadOnly = false;
  TScrollStyle FScrollBars = TScrollStyle::ssNone;
  bool FWordWrap = true;
};
