// Image objects: pixels a module hands to the host's bitmap image, turned
// into objects by the image-object builder, kept by the document and written
// as PNG files beside the dumps; and the host's resource folders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Document.h"
#include "Meshes.h"
#include "HostTypes.h"
#include "TXString.h"

class IBitmapImage;

namespace ydhost {

class Host;

// Pixels as the host keeps them: rows from the top, 3 bytes (RGB) each pixel.
// Image objects are image nodes (kImageNode, as imported image files are):
// their size as ImageOf reads it, the format "bitmap", the pixels beside.
struct BitmapPixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;
};

// The pixels of one of the host's bitmap images; null for an image of
// another kind or without pixels.
YDHOST_API std::shared_ptr<const BitmapPixels> PixelsOfBitmapImage(IBitmapImage* image);
// The pixels a host image (the image service's object) holds; null when it
// holds none.
YDHOST_API std::shared_ptr<const BitmapPixels> PixelsOfHostImage(IYDUnknown* image);
// The picture last drawn into an offscreen of the drawing interface since
// it was made or cleared; null for anything else.
YDHOST_API std::shared_ptr<const BitmapPixels> DrawnPixelsOf(IYDUnknown* canvas);
// The conversion steps the image processors ran, in order ("34 64x32" per
// step: its number and the image's size).
YDHOST_API const std::vector<std::string>& ImageProcessorSteps(Host& host);
// The pixels of an image the host imported from a PNG or JPEG file (small
// ones only); null when it kept none.
YDHOST_API std::shared_ptr<const BitmapPixels> ImportedImagePixels(Host& host, ObjectId image);
// A new image object of the pixels, not yet in a list.
YDHOST_API KDObjectHandle CreateImageObject(Host& host, std::shared_ptr<const BitmapPixels> pixels);
// The pixels of an image object, null for any other object.
YDHOST_API std::shared_ptr<const BitmapPixels> ImagePixelsOf(Host& host, ObjectId object);
// Gives an image node these pixels (recorded for undo); false for any other
// object or empty pixels.
YDHOST_API bool SetImagePixels(Host& host, ObjectId object, const BitmapPixels& pixels);

// An image's placement in its container, numbered as its object variables
// and properties: 536 width, 537 height, 538 left, 539 top (its box).
YDHOST_API bool IsImagePlacement(int16_t number);
YDHOST_API double ImagePlacement(const Object& image, int16_t number);
// Moves the box's left or top, or sets its width or height (greater than 0,
// else false); the box keeps its other sides' measures.
YDHOST_API bool SetImagePlacement(Object& image, int16_t number, double value);

// The absolute path of a folder relative to the host's resources; false when
// it does not exist.
YDHOST_API bool HostResourceFolderPath(int32_t kind, int32_t flags, const TXString& relative, TXString& out);

}  // namespace ydhost
