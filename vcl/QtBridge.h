#pragma once
// Conversions between the class library's values and Qt's. Used inside vcl/ only.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>

#include "vcl/Graphics.h"

QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);
inline QRect ToQRect(const TRect& R) {
  return QRect(R.Left, R.Top, R.Width(), R.Height());
}
// Outside text for display: valid UTF-8 as UTF-8, anything else as Windows-1252.
QString ToQString(std::string_view Bytes);
// The same, but at most MaxChars characters of it: a huge text costs no more than its start.
QString ToQString(std::string_view Bytes, qsizetype MaxChars);
// Text from Qt, as UTF-8 bytes.
std::string FromQString(const QString& Text);

struct TPixels;
// A decoded picture as an image: opaque (RGB32), or with its transparency (premultiplied).
QImage ToQImage(const TPixels& Pixels, bool Transparent);
