/*
 * Decodes a JPEG file into the decoded image, and makes the empty JPEG that Clone fills.
 */
#include "vcl/Jpeg.h"

#include <QImage>

#include "vcl/PictureFiles.h"
#include "vcl/QtBridge.h"

void TJPEGImage::LoadFromBytes(std::string_view Bytes) {
  *FImage = ToQImage(ReadJpegFile(Bytes), false);
}

TOwned<TDecodedImage> TJPEGImage::NewEmpty() const {
  return New<TJPEGImage>();
}
