#pragma once
// TBackgroundPanel: a panel that tiles a picture over its client area in place of its face.
// Without a picture it is a plain panel. GUI thread only.

#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"

class TBackgroundPanel : public TPanel {
 public:
  explicit TBackgroundPanel(TComponent* AOwner);
  ~TBackgroundPanel() override;

  // The panel's own picture, which the window definition fills in place; a change made
  // through it shows at the next paint that comes anyway.
  TPicture* Picture() const { return FPicture.get(); }
  // Copies Value, whatever graphic it holds (none, or no Value, empties the picture), and
  // repaints at the next paint.
  void SetPicture(const TPicture* Value);

 protected:
  // Tiles from the top-left corner, cut off at the right and bottom; the plain panel when the
  // picture has no width or no height.
  void Paint() override;
  // Opaque tiles cover every pixel: erasing beneath them first would only cost time.
  void Dispatch(TMessage& Message) override;

 private:
  TOwned<TPicture> FPicture;
};
