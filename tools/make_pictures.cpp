// Writes the window's pictures and the program's icon into a folder:
//   backgroundpanel.jpg                   214 x 171 baseline JPEG, grey paper, tiles seamlessly
//   hvinstall_{normal,glow,pressed}.bmp   253 x 82, 24 bits: "Installeer" in red, rainbow, yellow
//   hvemail_normal.bmp                    32 x 32, 8 bits: an open envelope, letter and pencil
//   hvemail_glow.bmp                      32 x 31, 4 bits: a letter above a mailbox with a flag
//   hvemail_pressed.bmp                   32 x 32, 8 bits: an in-tray holding letters
//   hvhome_normal.bmp                     33 x 33, 8 bits: a globe
//   hvhome_glow.bmp                       32 x 32, 8 bits: a globe with a waving flag
//   hvhome_pressed.bmp                    33 x 30, 8 bits: a globe with "WWW" across it
//   mainicon.ico                          32 x 32, 8 bits and a 1-bit mask: a disc on a sleeve
//   icons/NxN.png                         the icon again at 16 to 256 pixels, for the desktop's
//                                         icon theme (icons/lumacrest.svg is the same drawing)
// The same files every run on the same Qt and fonts: all noise comes from a hash of our own,
// and the letters from Liberation Sans (fonts-liberation2). Usage: make_pictures OUT_DIR

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

// ---- Noise ------------------------------------------------------------------------------

// A hash of a lattice point to 0..1.
double Hash(int X, int Y, std::uint32_t Seed) {
  std::uint32_t h = static_cast<std::uint32_t>(X) * 374761393u +
                    static_cast<std::uint32_t>(Y) * 668265263u + Seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0;
}

// Smooth value noise whose lattice repeats every PeriodX x PeriodY cells.
double ValueNoise(double X, double Y, int PeriodX, int PeriodY, std::uint32_t Seed) {
  const int x0 = static_cast<int>(std::floor(X)), y0 = static_cast<int>(std::floor(Y));
  const double fx = X - x0, fy = Y - y0;
  auto wrap = [](int v, int p) { return ((v % p) + p) % p; };
  auto at = [&](int x, int y) { return Hash(wrap(x, PeriodX), wrap(y, PeriodY), Seed); };
  auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double sx = smooth(fx), sy = smooth(fy);
  const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Rough stucco: octaves of noise that repeat exactly over W x H, so the picture tiles.
double Stucco(double X, double Y, int W, int H, std::uint32_t Seed) {
  double sum = 0, weight = 0, amplitude = 1;
  for (int cells : {3, 7, 15, 31, 61}) {
    const int cx = std::max(1, W * cells / 64), cy = std::max(1, H * cells / 64);
    sum += amplitude *
           ValueNoise(X * cx / W, Y * cy / H, cx, cy, Seed + static_cast<std::uint32_t>(cells));
    weight += amplitude;
    amplitude *= 0.62;
  }
  return sum / weight;
}

// Light grey paper with a stucco relief lit from the top left.
QImage Paper(int W, int H, std::uint32_t Seed) {
  std::vector<double> height(static_cast<std::size_t>(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      height[static_cast<std::size_t>(y) * W + x] = Stucco(x, y, W, H, Seed);
  auto h = [&](int x, int y) {
    return height[static_cast<std::size_t>((y + H) % H) * W + (x + W) % W];
  };
  QImage image(W, H, QImage::Format_RGB32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const double slope = (h(x - 1, y - 1) - h(x + 1, y + 1)) * 9.0;
      const double grain = Hash(x, y, Seed ^ 0x5A5A) - 0.5;
      const int v = std::clamp(static_cast<int>(std::lround(216 + 24 * slope + 6 * grain)), 0, 255);
      image.setPixel(x, y, qRgb(v, v, std::min(255, v + 2)));
    }
  return image;
}

// ---- The install button -------------------------------------------------------------------

QFont LetterFont(int Pixels) {
  QFont font("Liberation Sans");
  font.setPixelSize(Pixels);
  font.setBold(true);
  if (QFontInfo(font).family() != "Liberation Sans") {
    std::fprintf(stderr,
                 "make_pictures: the font Liberation Sans is missing (fonts-liberation2)\n");
    std::exit(1);
  }
  return font;
}

// Text as a path, centred in Box and scaled to fill its width.
QPainterPath CentredText(const QString& Text, const QFont& Font, const QRectF& Box) {
  QPainterPath path;
  path.addText(0, 0, Font, Text);
  const QRectF r = path.boundingRect();
  const double scale = std::min(Box.width() / r.width(), Box.height() / r.height());
  QTransform t;
  t.translate(Box.center().x(), Box.center().y());
  t.scale(scale, scale);
  t.translate(-r.center().x(), -r.center().y());
  return t.map(path);
}

// Blurs an image's alpha in place with three box passes (close to a Gaussian).
void Blur(QImage& Image, int Radius) {
  const int w = Image.width(), h = Image.height();
  std::vector<int> a(static_cast<std::size_t>(w) * h), t(a.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a[static_cast<std::size_t>(y) * w + x] = qAlpha(Image.pixel(x, y));
  for (int pass = 0; pass < 3; ++pass) {
    for (int horizontal = 0; horizontal < 2; ++horizontal) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int sum = 0, n = 0;
          for (int d = -Radius; d <= Radius; ++d) {
            const int xx = horizontal ? x + d : x, yy = horizontal ? y : y + d;
            if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
            sum += a[static_cast<std::size_t>(yy) * w + xx];
            ++n;
          }
          t[static_cast<std::size_t>(y) * w + x] = sum / n;
        }
      a.swap(t);
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      Image.setPixel(x, y, qRgba(0, 0, 0, a[static_cast<std::size_t>(y) * w + x]));
}

enum class TLetters { Red, Rainbow, Yellow };

QImage InstallButton(TLetters Letters) {
  constexpr int W = 253, H = 82;
  QImage image = Paper(W, H, 0x1A57A11u);
  const QPainterPath text =
      CentredText("Installeer", LetterFont(48), QRectF(14, 10, W - 28, H - 24));

  // The soft shadow, down and to the right.
  QImage shadow(W, H, QImage::Format_ARGB32);
  shadow.fill(Qt::transparent);
  {
    QPainter p(&shadow);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(3, 4);
    p.setPen(QPen(QColor(0, 0, 0, 150), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawPath(text);
  }
  Blur(shadow, 2);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.drawImage(0, 0, shadow);
  QBrush fill;
  QColor edge;
  switch (Letters) {
    case TLetters::Red: {
      QLinearGradient g(0, 14, 0, H - 14);
      g.setColorAt(0, QColor(255, 92, 80));
      g.setColorAt(1, QColor(170, 0, 0));
      fill = g;
      edge = QColor(150, 0, 0);
      break;
    }
    case TLetters::Rainbow: {
      const QRectF r = text.boundingRect();
      QLinearGradient g(r.left(), 0, r.right(), 0);
      const QColor stops[] = {QColor(230, 0, 0),  QColor(255, 140, 0), QColor(250, 220, 0),
                              QColor(0, 170, 40), QColor(0, 90, 230),  QColor(130, 0, 200)};
      for (int i = 0; i < 6; ++i) g.setColorAt(i / 5.0, stops[i]);
      fill = g;
      edge = QColor(60, 60, 60);
      break;
    }
    case TLetters::Yellow: {
      QLinearGradient g(0, 14, 0, H - 14);
      g.setColorAt(0, QColor(255, 250, 140));
      g.setColorAt(1, QColor(235, 190, 0));
      fill = g;
      edge = QColor(170, 130, 0);
      break;
    }
  }
  // The letters grown by a round-joined stroke: every corner comes out rounded.
  QPainterPathStroker stroker(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPainterPath rounded = text.united(stroker.createStroke(text)).simplified();
  p.setPen(QPen(edge, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(rounded);
  // A gloss along the upper half of the letters.
  p.setClipPath(rounded);
  QLinearGradient gloss(0, 10, 0, H / 2.0);
  gloss.setColorAt(0, QColor(255, 255, 255, 110));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(0, 0, W, H / 2, gloss);
  return image;
}

// ---- Small pictures ------------------------------------------------------------------------

QImage Blank(int W, int H, QColor Background) {
  QImage image(W, H, QImage::Format_RGB32);
  image.fill(Background);
  return image;
}

QImage Envelope() {
  QImage image = Blank(32, 32, QColor(228, 255, 255));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor outline(120, 90, 0), yellow(255, 222, 60), dark(230, 180, 20);
  // The open flap behind the letter.
  p.setPen(QPen(outline, 1));
  p.setBrush(dark);
  p.drawPolygon(QPolygonF({QPointF(3, 15), QPointF(15.5, 5), QPointF(28, 15)}));
  // The letter, lined.
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(110, 110, 110), 1));
  p.drawRect(QRectF(7.5, 6.5, 17, 16));
  p.setPen(QPen(QColor(70, 110, 220), 1));
  for (int y = 10; y <= 19; y += 3) p.drawLine(QPointF(10, y + 0.5), QPointF(22, y + 0.5));
  // The envelope's front.
  p.setPen(QPen(outline, 1));
  p.setBrush(yellow);
  p.drawPolygon(QPolygonF(
      {QPointF(3, 15), QPointF(15.5, 23), QPointF(28, 15), QPointF(28, 27.5), QPointF(3, 27.5)}));
  p.drawLine(QPointF(3, 27.5), QPointF(13, 20.5));
  p.drawLine(QPointF(28, 27.5), QPointF(18, 20.5));
  // The pencil, across the right-hand corner.
  p.translate(24, 18);
  p.rotate(-50);
  p.setPen(QPen(QColor(60, 40, 0), 0.8));
  p.setBrush(QColor(255, 170, 0));
  p.drawRect(QRectF(-2, -11, 4, 15));
  p.setBrush(QColor(240, 120, 160));
  p.drawRect(QRectF(-2, -13, 4, 2));
  p.setBrush(QColor(245, 215, 160));
  p.drawPolygon(QPolygonF({QPointF(-2, 4), QPointF(2, 4), QPointF(0, 8)}));
  return image;
}

// The 16 colours of the standard VGA palette, which the 4-bit picture keeps to.
const QRgb kVga16[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

QImage Mailbox() {
  QImage image = Blank(32, 31, QColor(kVga16[7]));
  QPainter p(&image);  // no antialiasing: only palette colours
  const QColor black(kVga16[0]), white(kVga16[15]), grey(kVga16[8]), red(kVga16[9]),
      maroon(kVga16[1]);
  // The letter, tilted, above the slot.
  p.setPen(black);
  p.setBrush(white);
  p.drawPolygon(QPolygon({QPoint(9, 2), QPoint(23, 0), QPoint(24, 9), QPoint(10, 11)}));
  p.drawLine(QPoint(9, 2), QPoint(16, 7));
  p.drawLine(QPoint(23, 0), QPoint(16, 7));
  // The mailbox: a round-topped body on a post.
  p.setBrush(grey);
  p.drawRect(QRect(14, 24, 3, 6));
  p.drawChord(QRect(5, 12, 20, 10), 0, 180 * 16);
  p.drawRect(QRect(5, 17, 20, 8));
  p.setPen(grey);
  p.drawLine(QPoint(6, 17), QPoint(24, 17));
  p.setPen(black);
  p.drawLine(QPoint(9, 17), QPoint(21, 17));  // the slot
  // The red flag, raised.
  p.setBrush(red);
  p.setPen(maroon);
  p.drawRect(QRect(26, 11, 2, 12));
  p.drawRect(QRect(26, 11, 5, 4));
  return image;
}

QImage InTray() {
  QImage image = Blank(32, 32, QColor(0, 255, 255));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Letters, stacked and a little askew.
  const QColor edge(90, 90, 90);
  p.setPen(QPen(edge, 1));
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(16, 15 - 2 * i);
    p.rotate(-6 + 6 * i);
    p.setBrush(i == 2 ? QColor(255, 255, 255) : QColor(235, 235, 225));
    p.drawRect(QRectF(-10, -6, 20, 12));
    if (i == 2) {
      p.setPen(QPen(QColor(200, 40, 40), 1));
      p.drawRect(QRectF(5, -4.5, 3, 3));  // a stamp
      p.setPen(QPen(QColor(80, 80, 160), 1));
      p.drawLine(QPointF(-6, 1), QPointF(3, 1));
      p.drawLine(QPointF(-6, 3.5), QPointF(1, 3.5));
    }
    p.restore();
  }
  // The tray in front of them.
  QLinearGradient g(0, 18, 0, 29);
  g.setColorAt(0, QColor(200, 200, 200));
  g.setColorAt(1, QColor(110, 110, 110));
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(g);
  p.drawPolygon(QPolygonF(
      {QPointF(2.5, 18.5), QPointF(29.5, 18.5), QPointF(26.5, 28.5), QPointF(5.5, 28.5)}));
  p.setPen(QPen(QColor(235, 235, 235), 1));
  p.drawLine(QPointF(4, 19.5), QPointF(28, 19.5));
  return image;
}

// A globe in a W x H picture: an ocean disc shaded from the top left, with land made of noise.
void Globe(QPainter& P, const QRectF& Disc, QColor Ocean, QColor Land, std::uint32_t Seed) {
  QRadialGradient sea(Disc.left() + Disc.width() * 0.35, Disc.top() + Disc.height() * 0.3,
                      Disc.width() * 0.75);
  sea.setColorAt(0, Ocean.lighter(160));
  sea.setColorAt(1, Ocean.darker(140));
  P.setPen(QPen(Ocean.darker(220), 1));
  P.setBrush(sea);
  P.drawEllipse(Disc);
  const QPointF c = Disc.center();
  const double r = Disc.width() / 2;
  for (int y = static_cast<int>(Disc.top()); y < Disc.bottom(); ++y)
    for (int x = static_cast<int>(Disc.left()); x < Disc.right(); ++x) {
      const double dx = (x + 0.5 - c.x()) / r, dy = (y + 0.5 - c.y()) / r;
      if (dx * dx + dy * dy > 0.8) continue;
      // Land on a sphere: noise of the point on the sphere's surface, so coasts curve.
      const double z = std::sqrt(1 - dx * dx - dy * dy);
      const double n = ValueNoise(2.2 * dx / z + 5, 2.2 * dy + 5, 64, 64, Seed);
      if (n > 0.56) {
        const double light = 0.75 + 0.35 * (0.6 - dx * 0.5 - dy * 0.5);
        P.fillRect(x, y, 1, 1,
                   QColor::fromRgbF(std::min(1.0, Land.redF() * light),
                                    std::min(1.0, Land.greenF() * light),
                                    std::min(1.0, Land.blueF() * light)));
      }
    }
}

QImage HomeNormal() {
  QImage image = Blank(33, 33, QColor(192, 192, 192));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Globe(p, QRectF(2.5, 2.5, 28, 28), QColor(20, 70, 210), QColor(30, 160, 40), 11);
  return image;
}

QImage HomeGlow() {
  QImage image = Blank(32, 32, Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Globe(p, QRectF(5.5, 1.5, 25, 25), QColor(0, 140, 200), QColor(40, 190, 60), 23);
  // A small flag on a pole in front, waving: four coloured quarters.
  p.setPen(QPen(QColor(90, 60, 30), 1.4));
  p.drawLine(QPointF(4, 30.5), QPointF(4, 14));
  const QColor quarters[4] = {QColor(230, 30, 30), QColor(30, 90, 230), QColor(250, 210, 0),
                              QColor(30, 170, 60)};
  for (int qy = 0; qy < 2; ++qy)
    for (int qx = 0; qx < 2; ++qx) {
      QPainterPath piece;
      auto wave = [](double x) { return 1.5 * std::sin(x / 3.0); };
      const double x0 = 4.5 + 5 * qx, x1 = x0 + 5, y0 = 14.5 + 3.5 * qy, y1 = y0 + 3.5;
      piece.moveTo(x0, y0 + wave(x0 - 4.5));
      for (double x = x0; x <= x1; x += 0.5) piece.lineTo(x, y0 + wave(x - 4.5));
      for (double x = x1; x >= x0; x -= 0.5) piece.lineTo(x, y1 + wave(x - 4.5));
      piece.closeSubpath();
      p.fillPath(piece, quarters[qy * 2 + qx]);
    }
  return image;
}

QImage HomePressed() {
  QImage image = Blank(33, 30, QColor(192, 192, 192));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Globe(p, QRectF(3, 1.5, 27, 27), QColor(20, 60, 200), QColor(40, 150, 50), 37);
  const QPainterPath www = CentredText("WWW", LetterFont(20), QRectF(3, 9, 27, 11));
  p.setPen(QPen(QColor(0, 0, 90), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(www);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(www);
  return image;
}

// The icon: a disc lying on a yellow sleeve, seen at a slant; the rest is transparent. Drawn
// on 32 units, whatever the size.
QImage Icon(int Size = 32) {
  QImage image(Size, Size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(Size / 32.0, Size / 32.0);
  // The sleeve, a square seen at a slant, with its shadow edge.
  p.setPen(QPen(QColor(120, 90, 0), 1));
  p.setBrush(QColor(170, 130, 0));
  p.drawPolygon(
      QPolygonF({QPointF(1.5, 19.5), QPointF(17.5, 29.5), QPointF(17.5, 31), QPointF(1.5, 21)}));
  p.setBrush(QColor(255, 215, 0));
  p.drawPolygon(QPolygonF(
      {QPointF(1.5, 19.5), QPointF(13.5, 8.5), QPointF(30.5, 17.5), QPointF(17.5, 29.5)}));
  // The disc: a slanted ellipse with a rainbow sheen and its hole.
  p.translate(17, 14);
  p.rotate(-18);
  QLinearGradient sheen(-13, -7, 13, 7);
  sheen.setColorAt(0.0, QColor(200, 200, 215));
  sheen.setColorAt(0.35, QColor(255, 170, 200));
  sheen.setColorAt(0.5, QColor(170, 230, 255));
  sheen.setColorAt(0.65, QColor(220, 255, 170));
  sheen.setColorAt(1.0, QColor(180, 180, 200));
  p.setPen(QPen(QColor(90, 90, 110), 1));
  p.setBrush(sheen);
  p.drawEllipse(QPointF(0, 0), 13.5, 8);
  p.setBrush(QColor(235, 235, 240));
  p.drawEllipse(QPointF(0, 0), 4, 2.4);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(0, 0), 1.6, 1);
  return image;
}

// ---- Palettes ------------------------------------------------------------------------------

int Distance(QRgb A, QRgb B) {
  const int r = qRed(A) - qRed(B), g = qGreen(A) - qGreen(B), b = qBlue(A) - qBlue(B);
  return 2 * r * r + 4 * g * g + b * b;
}

// Up to Most colours for Image: all of them when they fit, else the most frequent ones.
std::vector<QRgb> MakePalette(const QImage& Image, std::size_t Most) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) ++counts[Image.pixel(x, y) | 0xFF000000u];
  std::vector<std::pair<int, QRgb>> byCount;
  for (const auto& [rgb, n] : counts) byCount.emplace_back(-n, rgb);
  std::sort(byCount.begin(), byCount.end());
  std::vector<QRgb> palette;
  for (std::size_t i = 0; i < byCount.size() && i < Most; ++i) palette.push_back(byCount[i].second);
  return palette;
}

std::vector<std::uint8_t> Indices(const QImage& Image, const std::vector<QRgb>& Palette) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QRgb c = Image.pixel(x, y);
      std::size_t best = 0;
      for (std::size_t i = 1; i < Palette.size(); ++i)
        if (Distance(c, Palette[i]) < Distance(c, Palette[best])) best = i;
      out.push_back(static_cast<std::uint8_t>(best));
    }
  return out;
}

// ---- Files ---------------------------------------------------------------------------------

class TBytes {
 public:
  void U8(unsigned v) { FData.push_back(static_cast<char>(v & 0xFF)); }
  void U16(unsigned v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Text(const char* s) {
    while (*s) U8(static_cast<unsigned char>(*s++));
  }
  std::size_t Size() const { return FData.size(); }
  std::string& Data() { return FData; }

 private:
  std::string FData;
};

// BITMAPINFOHEADER; an icon's counts its mask's rows in its height.
void InfoHeader(TBytes& B, int W, int H, int BitCount, std::uint32_t Colours,
                std::uint32_t ImageBytes) {
  B.U32(40);
  B.U32(static_cast<std::uint32_t>(W));
  B.U32(static_cast<std::uint32_t>(H));
  B.U16(1);
  B.U16(static_cast<unsigned>(BitCount));
  B.U32(0);  // BI_RGB
  B.U32(ImageBytes);
  B.U32(3780);  // 96 pixels per inch
  B.U32(3780);
  B.U32(Colours);
  B.U32(0);
}

int Stride(int W, int BitCount) {
  return (W * BitCount + 31) / 32 * 4;
}

// The colour rows, bottom-up, at BitCount bits per pixel (24: BGR; else palette indices).
void Rows(TBytes& B, const QImage& Image, int BitCount, const std::vector<std::uint8_t>& Index) {
  const int w = Image.width(), h = Image.height();
  for (int y = h - 1; y >= 0; --y) {
    const std::size_t start = B.Size();
    if (BitCount == 24) {
      for (int x = 0; x < w; ++x) {
        const QRgb c = Image.pixel(x, y);
        B.U8(qBlue(c));
        B.U8(qGreen(c));
        B.U8(qRed(c));
      }
    } else {
      const int perByte = 8 / BitCount;
      for (int x = 0; x < w; x += perByte) {
        unsigned byte = 0;
        for (int k = 0; k < perByte; ++k)
          if (x + k < w)
            byte |= static_cast<unsigned>(Index[static_cast<std::size_t>(y) * w + x + k])
                    << (8 - BitCount * (k + 1));
        B.U8(byte);
      }
    }
    while (B.Size() - start < static_cast<std::size_t>(Stride(w, BitCount))) B.U8(0);
  }
}

void Palette(TBytes& B, const std::vector<QRgb>& Colours, std::size_t Entries) {
  for (std::size_t i = 0; i < Entries; ++i) {
    const QRgb c = i < Colours.size() ? Colours[i] : qRgb(0, 0, 0);
    B.U8(qBlue(c));
    B.U8(qGreen(c));
    B.U8(qRed(c));
    B.U8(0);
  }
}

std::string Bmp(const QImage& Image, int BitCount, const std::vector<QRgb>& Colours = {}) {
  const int w = Image.width(), h = Image.height();
  const std::size_t entries = BitCount == 24 ? 0 : std::size_t{1} << BitCount;
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(Stride(w, BitCount) * h);
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + 40 + 4 * entries);
  TBytes b;
  b.Text("BM");
  b.U32(offset + imageBytes);
  b.U32(0);
  b.U32(offset);
  InfoHeader(b, w, h, BitCount, static_cast<std::uint32_t>(entries), imageBytes);
  Palette(b, Colours, entries);
  Rows(b, Image, BitCount, BitCount == 24 ? std::vector<std::uint8_t>() : Indices(Image, Colours));
  return b.Data();
}

std::string Ico(const QImage& Image) {
  const int w = Image.width(), h = Image.height();
  QImage opaque(w, h, QImage::Format_RGB32);
  opaque.fill(Qt::black);  // the colour under transparent pixels
  QImage mask(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb c = Image.pixel(x, y);
      const bool shown = qAlpha(c) >= 128;
      if (shown) opaque.setPixel(x, y, qRgb(qRed(c), qGreen(c), qBlue(c)));
      mask.setPixel(x, y, shown ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  const std::vector<QRgb> colours = MakePalette(opaque, 256);
  const std::uint32_t colourBytes = static_cast<std::uint32_t>(Stride(w, 8) * h);
  const std::uint32_t maskBytes = static_cast<std::uint32_t>(Stride(w, 1) * h);
  const std::uint32_t imageSize = 40 + 256 * 4 + colourBytes + maskBytes;
  TBytes b;
  b.U16(0);
  b.U16(1);  // an icon
  b.U16(1);  // one image
  b.U8(static_cast<unsigned>(w));
  b.U8(static_cast<unsigned>(h));
  b.U8(0);  // 256 colours
  b.U8(0);
  b.U16(1);
  b.U16(8);
  b.U32(imageSize);
  b.U32(22);
  InfoHeader(b, w, 2 * h, 8, 256, colourBytes + maskBytes);
  Palette(b, colours, 256);
  Rows(b, opaque, 8, Indices(opaque, colours));
  std::vector<std::uint8_t> maskIndex;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) maskIndex.push_back(qRed(mask.pixel(x, y)) ? 1 : 0);
  Rows(b, mask, 1, maskIndex);
  return b.Data();
}

std::string Jpeg(const QImage& Image) {
  std::vector<unsigned char> rgb;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x) {
      const QRgb c = Image.pixel(x, y);
      rgb.insert(rgb.end(),
                 {static_cast<unsigned char>(qRed(c)), static_cast<unsigned char>(qGreen(c)),
                  static_cast<unsigned char>(qBlue(c))});
    }
  tjhandle handle = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Baseline (no progressive flag), full-resolution colour.
  if (!handle || tjCompress2(handle, rgb.data(), Image.width(), 0, Image.height(), TJPF_RGB, &out,
                             &size, TJSAMP_444, 90, TJFLAG_ACCURATEDCT) != 0) {
    std::fprintf(stderr, "make_pictures: %s\n", tjGetErrorStr2(handle));
    std::exit(1);
  }
  std::string bytes(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  tjDestroy(handle);
  return bytes;
}

void Write(const std::string& Folder, const char* Name, const std::string& Bytes) {
  const std::string path = Folder + "/" + Name;
  std::ofstream out(path, std::ios::binary);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const std::string folder = argv[1];

  Write(folder, "backgroundpanel.jpg", Jpeg(Paper(214, 171, 0x9A9E4u)));
  Write(folder, "hvinstall_normal.bmp", Bmp(InstallButton(TLetters::Red), 24));
  Write(folder, "hvinstall_glow.bmp", Bmp(InstallButton(TLetters::Rainbow), 24));
  Write(folder, "hvinstall_pressed.bmp", Bmp(InstallButton(TLetters::Yellow), 24));

  auto eightBit = [](const QImage& image) { return Bmp(image, 8, MakePalette(image, 256)); };
  Write(folder, "hvemail_normal.bmp", eightBit(Envelope()));
  Write(folder, "hvemail_glow.bmp",
        Bmp(Mailbox(), 4, std::vector<QRgb>(std::begin(kVga16), std::end(kVga16))));
  Write(folder, "hvemail_pressed.bmp", eightBit(InTray()));
  Write(folder, "hvhome_normal.bmp", eightBit(HomeNormal()));
  Write(folder, "hvhome_glow.bmp", eightBit(HomeGlow()));
  Write(folder, "hvhome_pressed.bmp", eightBit(HomePressed()));
  Write(folder, "mainicon.ico", Ico(Icon()));
  // The same picture for the desktop's icon theme, which takes PNG rather than ICO.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    if (!Icon(size).save(QString::fromStdString(folder + "/icons/" + name), "PNG")) return 1;
  }
  return 0;
}
