// Painting the picture controls, each against the least a paint of the same area does: one
// QPainter on the target and one QPainter::drawImage of an image of that size.
//   BM_HoverButtonPaint       the install button (253 x 82) painting itself into an image
//   BM_BackgroundPanelPaint   a 1920 x 1080 background panel tiling the JPEG, erase included
//   BM_DrawImageReference     the reference, for the same two areas
//   BM_QWidgetPaintReference  a bare QWidget whose paint is that one drawImage, painted the
//                             same way as the controls: what Qt's widget painting adds
//   BM_*OwnPaint              the control's own paint (erase message and Paint) on a painter,
//                             without Qt's widget painting around it

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <string_view>

#include "common/Embedded.h"
#include "controls/BackgroundPanel.h"
#include "controls/HoverButton.h"
#include "vcl/ControlWidget.h"
#include "vcl/Forms.h"
#include "vcl/Jpeg.h"
#include "winapi/Resources.h"

namespace {

// The format the desktop's backing store paints into.
QImage Target(int Width, int Height) {
  QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  return image;
}

void BM_DrawImageReference(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  QImage source(w, h, QImage::Format_RGB32);
  source.fill(Qt::gray);
  QImage target = Target(w, h);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.drawImage(0, 0, source);
  }
  benchmark::DoNotOptimize(target.bits());
}

class TDrawImageWidget : public QWidget {
 public:
  QImage Source;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, Source);
  }
};

void BM_QWidgetPaintReference(benchmark::State& state) {
  TDrawImageWidget widget;
  widget.resize(253, 82);
  widget.Source = QImage(253, 82, QImage::Format_RGB32);
  widget.Source.fill(Qt::gray);
  QImage target = Target(253, 82);
  for (auto _ : state) widget.render(&target);
  benchmark::DoNotOptimize(target.bits());
}

void BM_HoverButtonPaint(benchmark::State& state) {
  TOwned<TForm> form = New<TForm>(nullptr);
  auto* button = Create<THoverButton>(form.get());
  button->SetParent(form.get());
  button->GetNormalPicture()->LoadGraphic<TBitmap>(Embedded("HVINSTALL_NORMALPICTURE"));
  button->SetBounds(0, 0, 253, 82);
  QImage target = Target(253, 82);
  for (auto _ : state) button->Widget()->render(&target);
  benchmark::DoNotOptimize(target.bits());
}

void BM_BackgroundPanelPaint(benchmark::State& state) {
  TOwned<TForm> form = New<TForm>(nullptr);
  auto* panel = Create<TBackgroundPanel>(form.get());
  panel->SetParent(form.get());
  panel->Picture()->LoadGraphic<TJPEGImage>(Embedded("BACKGROUNDPANEL_PICTURE"));
  panel->SetBounds(0, 0, 1920, 1080);
  QImage target = Target(1920, 1080);
  for (auto _ : state) panel->Widget()->render(&target);
  benchmark::DoNotOptimize(target.bits());
}

// The control's own paint of the whole control into an image of its size.
void OwnPaint(benchmark::State& state, TControl& Control) {
  QImage target = Target(Control.Width(), Control.Height());
  for (auto _ : state) {
    QPainter painter(&target);
    TWidgetEvents::Paint(Control, painter);
  }
  benchmark::DoNotOptimize(target.bits());
}

void BM_HoverButtonOwnPaint(benchmark::State& state) {
  TOwned<TForm> form = New<TForm>(nullptr);
  auto* button = Create<THoverButton>(form.get());
  button->SetParent(form.get());
  button->GetNormalPicture()->LoadGraphic<TBitmap>(Embedded("HVINSTALL_NORMALPICTURE"));
  button->SetBounds(0, 0, 253, 82);
  OwnPaint(state, *button);
}

void BM_BackgroundPanelOwnPaint(benchmark::State& state) {
  TOwned<TForm> form = New<TForm>(nullptr);
  auto* panel = Create<TBackgroundPanel>(form.get());
  panel->SetParent(form.get());
  panel->Picture()->LoadGraphic<TJPEGImage>(Embedded("BACKGROUNDPANEL_PICTURE"));
  panel->SetBounds(0, 0, 1920, 1080);
  OwnPaint(state, *panel);
}

}  // namespace

BENCHMARK(BM_HoverButtonOwnPaint);
BENCHMARK(BM_BackgroundPanelOwnPaint);
BENCHMARK(BM_DrawImageReference)->Args({253, 82})->Args({1920, 1080});
BENCHMARK(BM_QWidgetPaintReference);
BENCHMARK(BM_HoverButtonPaint);
BENCHMARK(BM_BackgroundPanelPaint);
