/*
 * Tiles a picture over a panel: SetPicture copies into the panel's own picture and asks for a
 * repaint, Paint repeats the graphic across the client area, and Dispatch skips erasing the
 * background when an opaque tile that is not empty will cover it.
 */
#include "controls/BackgroundPanel.h"

TBackgroundPanel::TBackgroundPanel(TComponent* AOwner)
    : TPanel(AOwner), FPicture(New<TPicture>()) {}

TBackgroundPanel::~TBackgroundPanel() = default;

void TBackgroundPanel::SetPicture(const TPicture* Value) {
  FPicture->Assign(Value);
  Invalidate();
}

void TBackgroundPanel::Paint() {
  const int w = FPicture->Width();
  const int h = FPicture->Height();
  if (w == 0 || h == 0) {
    TPanel::Paint();
    return;
  }
  // A 100 x 40 client area with a 30 x 30 tile draws at x 0, 30, 60, 90 and y 0, 30: eight draws,
  // the last column and row cut off.
  for (int y = 0; y < ClientHeight(); y += h)
    for (int x = 0; x < ClientWidth(); x += w) Canvas().Draw(x, y, FPicture->Graphic());
}

void TBackgroundPanel::Dispatch(TMessage& Message) {
  const TGraphic* tile = FPicture->Graphic();
  // An empty or transparent tile lets the background through, so the normal erase must happen; a
  // Result of 1 reports the background as erased.
  if (Message.Msg == WM_ERASEBKGND && tile && !tile->Empty() && !tile->Transparent()) {
    Message.Result = 1;
    return;
  }
  TPanel::Dispatch(Message);
}
