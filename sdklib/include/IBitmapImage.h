// The host's bitmap image {B5976537-B449-42FE-B26A-2489E920661D}: pixels a
// plug-in hands over (the host copies them), which the image-object builder
// of {F1620FEA-3AA4-4E0F-A7FF-715958BE72BD} turns into an image object. The
// same object is the host's image processor: it takes a host image, runs
// the host's conversion steps on it and hands the result to another host
// image (its `SetImage` with format 2).
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"

// The pixels' descriptor: members not set by the caller stay zero. Rows run
// from the top; 24 bits per pixel are red, green, blue.
struct BitmapImageDescriptor {
  int32_t width = 0;
  int32_t height = 0;
  int32_t planes = 0;
  int32_t bitsPerPixel = 0;
  int32_t rowBytes = 0;
  int32_t reserved1 = 0;
  double xResolution = 0;
  double yResolution = 0;
  int64_t reserved2[4] = {};
  uint64_t byteCount = 0;
  const void* pixels = nullptr;
};
static_assert(offsetof(BitmapImageDescriptor, xResolution) == 24 && offsetof(BitmapImageDescriptor, byteCount) == 72 &&
              offsetof(BitmapImageDescriptor, pixels) == 80);

class YD_EXPORT_TYPE IBitmapImage : public IYDUnknown {
 public:
  virtual bool GetSize(int32_t& width, int32_t& height) = 0;              // 3
  virtual int32_t SetPixels(const BitmapImageDescriptor& descriptor) = 0;  // 4: 0 when copied
};

class IHostImage;

class YD_EXPORT_TYPE IImageProcessor : public IBitmapImage {
 public:
  // Operations in the host's slot order; the slots the host keeps for
  // operations not offered here answer 1.
  // The same object as the bitmap builder: the pixels of a drawing surface
  // (an offscreen of the drawing interface, with what was drawn into it)
  // become a new image object, or the picture of an existing one.
  virtual int32_t SetSource(IYDUnknown* canvas) = 0;                      // 5
  virtual int32_t CreateObject(KDObjectHandle& out, int32_t flags) = 0;  // 6: 0 when made
  // The image to work on (its pixels are copied); 0 when taken.
  virtual int32_t TakeImage(IHostImage* image) = 0;                        // 7
  virtual int32_t UpdateObject(KDObjectHandle object, int32_t flags) = 0;  // 8: 0 when replaced
#define YD_IMAGE_PROCESSOR_UNUSED(n) \
  virtual int32_t Unused##n() { return 1; }
  YD_IMAGE_PROCESSOR_UNUSED(9) YD_IMAGE_PROCESSOR_UNUSED(10) YD_IMAGE_PROCESSOR_UNUSED(11)
  YD_IMAGE_PROCESSOR_UNUSED(12) YD_IMAGE_PROCESSOR_UNUSED(13) YD_IMAGE_PROCESSOR_UNUSED(14)
  YD_IMAGE_PROCESSOR_UNUSED(15) YD_IMAGE_PROCESSOR_UNUSED(16) YD_IMAGE_PROCESSOR_UNUSED(17)
  YD_IMAGE_PROCESSOR_UNUSED(18) YD_IMAGE_PROCESSOR_UNUSED(19) YD_IMAGE_PROCESSOR_UNUSED(20)
  YD_IMAGE_PROCESSOR_UNUSED(21) YD_IMAGE_PROCESSOR_UNUSED(22) YD_IMAGE_PROCESSOR_UNUSED(23)
  YD_IMAGE_PROCESSOR_UNUSED(24) YD_IMAGE_PROCESSOR_UNUSED(25) YD_IMAGE_PROCESSOR_UNUSED(26)
  YD_IMAGE_PROCESSOR_UNUSED(27) YD_IMAGE_PROCESSOR_UNUSED(28) YD_IMAGE_PROCESSOR_UNUSED(29)
  YD_IMAGE_PROCESSOR_UNUSED(30) YD_IMAGE_PROCESSOR_UNUSED(31) YD_IMAGE_PROCESSOR_UNUSED(32)
#undef YD_IMAGE_PROCESSOR_UNUSED
  // The host's conversion steps by their numbers; each answers 0 when it
  // ran. What they do to the pixels is the host's.
  virtual int32_t RunStep33() = 0;  // 33
  virtual int32_t RunStep34() = 0;  // 34
  virtual int32_t RunStep35() = 0;  // 35
};
// The builder's side of the same object under the name the base-map tools
// know it by.
using IBitmapBuilder = IImageProcessor;
inline constexpr YDIID IID_IBitmapBuilder = IID_IImageProcessor;
