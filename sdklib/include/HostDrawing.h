// The host services a self-drawn dialog control paints with: the drawing
// interface (a context bound to a window's device context or to an offscreen
// image), the cursor interface, and the host image objects. Positions count
// the interface's operations from the three of IYDUnknown (position 3 is the
// first operation here); the positions a caller does not use are reserved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace YDFC::YDUI {
// An RGB colour of drawing, each component 0-255 in a 16-bit field.
struct YDCustomCtrlRGB {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  bool operator==(const YDCustomCtrlRGB&) const = default;
};
}  // namespace YDFC::YDUI

// The two rectangles of an image copy: four 32-bit values, top first.
struct SImageCopyRect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;
};

// The host's font record.
struct SHostFontRecord {
  TXString faceName;
  int32_t value = 0;
  int32_t pixelSize = 0;
  // bit 0 style flag 2, bit 1 style flag 1, bits 2-4 style flag 3.
  uint32_t styleBits = 0;
};

class YD_EXPORT_TYPE IDrawCanvas : public IYDUnknown {
 public:
  using RGB = YDFC::YDUI::YDCustomCtrlRGB;
  virtual int32_t BindToWindow(void* window, void* deviceContext) = 0;           // 3
  virtual int32_t CreateOffscreen(const ShortRect& bounds, int32_t flags) = 0;    // 4
  // Empties an offscreen surface (what was drawn into it is forgotten).
  virtual int32_t Clear() = 0;                                                   // 5
  virtual int32_t Reserved6() = 0;                                               // 6
  virtual int32_t Reserved7() = 0;                                               // 7
  virtual int32_t Reserved8() = 0;                                               // 8
  virtual int32_t FillRect(const ShortRect& rect) = 0;                           // 9
  virtual int32_t FrameRect(const ShortRect& rect) = 0;                          // 10
  virtual int32_t SetClipRect(const ShortRect& rect) = 0;                        // 11
  virtual int32_t Reserved12() = 0;                                              // 12
  virtual int32_t MeasureText(const TXString& text, int32_t& width) = 0;         // 13
  virtual int32_t Reserved14() = 0;                                              // 14
  virtual int32_t DrawText(const TXString& text) = 0;                            // 15
  virtual int32_t MoveTo(int32_t x, int32_t y) = 0;                              // 16
  virtual int32_t LineTo(int32_t x, int32_t y) = 0;                              // 17
  virtual int32_t Reserved18() = 0;                                              // 18
  // Copies the source rectangle of this context into another one.
  virtual int32_t CopyImage(const SImageCopyRect& source, IDrawCanvas* destination,
                            const SImageCopyRect& destinationRect, int32_t mode) = 0;  // 19
  virtual int32_t Reserved20() = 0;                                                  // 20
  virtual int32_t DrawImageObject(const ShortRect& destination, IYDUnknown* image) = 0;  // 21
  virtual int32_t Reserved22() = 0;                                                  // 22
  virtual int32_t Reserved23() = 0;                                                  // 23
  // 0 on success.
  virtual int32_t BeginPolygon(void*& polygon) = 0;                        // 24
  virtual int32_t AddPolygonVertex(void* polygon, const ShortPoint& vertex) = 0;  // 25
  virtual int32_t EndPolygon(void* polygon) = 0;                           // 26
  virtual int32_t PaintPolygon(void* polygon) = 0;                         // 27
  virtual int32_t Reserved28() = 0;                                        // 28
  virtual int32_t Reserved29() = 0;                                        // 29
  virtual int32_t SetFont(const SHostFontRecord& font) = 0;                // 30
  virtual int32_t SetTextValues(double real, uint8_t mode) = 0;            // 31
  virtual int32_t GetFont(SHostFontRecord& font) = 0;                      // 32
  virtual int32_t GetTextValues(double& real, int32_t& mode) = 0;          // 33
  virtual int32_t Reserved34() = 0;                                        // 34
  virtual int32_t Reserved35() = 0;                                        // 35
  virtual void* GetNativeDC() = 0;                                         // 36
  virtual int32_t MeasureText2(const TXString& text, int32_t& width) = 0;  // 37
  virtual int32_t DrawText2(const TXString& text) = 0;                     // 38
  virtual int32_t Reserved39() = 0;                                        // 39
  // Pen and brush in one: width, fore and back colours, pattern.
  virtual int32_t SetState(double width, const RGB& fore, const RGB& back, int16_t pattern, int16_t extra) = 0;  // 40

  // The same operations under the names the base-map tools give them. The
  // surface's own rectangle is the one it was made with.
  int32_t Create(const ShortRect& bounds, int32_t flags) { return CreateOffscreen(bounds, flags); }
  int32_t DrawImage(const ShortRect& /*canvas*/, const ShortRect& target, IYDUnknown* image) {
    return DrawImageObject(target, image);
  }
};

// The cursor shown over a control, and the cursor image a tool asks for.
class YD_EXPORT_TYPE IHostCursor : public IYDUnknown {
 public:
  virtual int32_t SetCursorFromImage(const TXString& imagePath) = 0;  // 3
  virtual int32_t SetCursorImage(const TXString& imageSpec) = 0;      // 4
};

// An image the host hands a plug-in (an icon, a resource image).
class YD_EXPORT_TYPE IHostImageObject : public IYDUnknown {
 public:
  virtual int32_t HasImage(bool& out) = 0;                     // 3
  virtual int32_t GetSize(int32_t& width, int32_t& height) = 0;  // 4
  virtual int32_t Reserved5() = 0;                             // 5
  virtual int32_t Reserved6() = 0;                             // 6
  // With null buffers: the two sizes; with buffers of those sizes: the data.
  // 0 on success.
  virtual int32_t GetPixelData(void* buffer1, size_t& size1, void* buffer2, size_t& size2) = 0;  // 7
  // A native icon handle; 0 on success.
  virtual int32_t GetIconHandle(void*& icon) = 0;  // 8
};

// The record a host image is loaded from.
struct SHostImageData {
  const void* buffer1 = nullptr;
  size_t size1 = 0;
  const void* buffer2 = nullptr;
  size_t size2 = 0;
  int32_t format = 0;
};

// An image's pixels as the host hands them over: block 1 the rows from the
// top, three bytes (red, green, blue) a pixel; block 2 the alpha, one byte a
// pixel. Both blocks come from the host's memory manager (AllocateMemory):
// the caller frees them there (FreeMemory).
struct SHostPixelBuffer {
  int32_t width = 0;
  int32_t height = 0;
  void* block1 = nullptr;
  size_t size1 = 0;
  void* block2 = nullptr;
  size_t size2 = 0;
};

// An image the host loads from a file, drawable by the drawing interface.
// The image preview control knows it as IHostImage, a name the host's image
// services give to the pixel-image service below (the one that takes pixel
// data and encoded bytes); one name cannot stand for both, so this image
// file service keeps a name of its own and the pixel-image service keeps
// IHostImage.
class YD_EXPORT_TYPE IImageData : public IYDUnknown {
 public:
  virtual int32_t LoadFromFile(const TXString& path) = 0;                // 3: 0 on success
  virtual int32_t GetImageSize(int16_t& width, int16_t& height) = 0;  // 4: 0 on success
  // An image of the application's resources by its resource name, e.g.
  // "Yardlow/Tools/DefaultToolIcon.png".
  virtual int32_t LoadFromResource(const TXString& name) = 0;  // 5: 0 on success
  // The image file's bytes in the standard (form 0) or high-resolution
  // (form 1) form: with a null buffer only size is set; otherwise at most
  // size bytes are copied and size becomes the count copied.
  virtual int32_t GetImageData(int32_t form, void* buffer, size_t& size) = 0;  // 6: 0 on success
  // The loaded image file's bytes copied into the caller's buffer: count
  // holds the buffer's capacity on entry and the number of bytes written on
  // success. An image larger than the capacity is not copied (non-zero,
  // count unchanged). The further number is 0 and the scratch pointer is
  // not used.
  virtual int32_t CopyImageBytes(void* buffer, int64_t* count, int32_t, void* scratch = nullptr) {  // 7
    (void)buffer, (void)count, (void)scratch;
    return 1;
  }
  // The loaded image decoded into pixels (the record is filled only on
  // success); 0 on success.
  virtual int32_t GetPixels(SHostPixelBuffer&) { return 1; }  // 8
  // The object inspector's callers number "holds an image" 3 and the icon
  // handle 8, the slots where the image file service has its load from a file
  // and its pixels; the one interface holds both sets: the file service's
  // operations keep their slots and these two follow them.
  // Whether the object holds an image; 0 on success.
  virtual int32_t HasImage(bool& out) {  // 9
    out = false;
    return 1;
  }
  // A resource image by its resource path with the two further numbers the
  // callers pass (0 and 0), which reach the host as given.
  virtual int32_t Load(const TXString& name, int32_t, int32_t) { return LoadFromResource(name); }  // 10
  // The held image's native icon handle; 0 on success.
  virtual int32_t GetIconHandle(void*& icon) {  // 11
    icon = nullptr;
    return 1;
  }
  // An encoded image (PNG or JPEG) in memory; the bytes are copied. The two
  // further numbers are reserved (0). Its callers give it no slot; it
  // follows the others, so that slot 7 is the copy of the file's bytes.
  virtual int32_t LoadFromMemory(const void* bytes, size_t count, int32_t, int32_t) = 0;  // 12: 0 on success
};

class IBitmapImage;
namespace Yardlow::Filing {
class IFileIdentifier;
}
// A host image made from pixel data (loaded, or set from a bitmap image or
// the image processor), drawable by the drawing interface; the same service
// reads PNG and JPEG files into pixels and writes the pixels in the format
// the file's extension names (PNG otherwise), makes image objects of them,
// and lists the image file formats the host reads and writes. Its callers
// know it by the names below for the use they make of it. Slots as the host
// counts them; those marked unused hold operations of the host's own and
// answer 1 here. 0 answers success.
class YD_EXPORT_TYPE IHostImage : public IYDUnknown {
 public:
  virtual bool IsValid() = 0;                                                 // 3
  virtual int32_t Load(const SHostImageData& data) = 0;                       // 4
  // Pixels as an image file's GetPixels hands them (copied); 0 when taken.
  virtual int32_t SetPixels(const SHostPixelBuffer&) { return 1; }  // 5
  virtual int32_t LoadFromFile(Yardlow::Filing::IFileIdentifier* file) = 0;  // 6
  // format 1: a bitmap image; format 2: the image processor's result.
  virtual int32_t SetImage(IBitmapImage* image, int32_t format) = 0;  // 7
  virtual int32_t Unused8() { return 1; }                             // 8
  virtual int32_t Unused9() { return 1; }                             // 9
  virtual int32_t Unused10() { return 1; }                            // 10
  virtual int32_t Unused11() { return 1; }                            // 11
  virtual int32_t Unused12() { return 1; }                            // 12
  virtual int32_t Unused13() { return 1; }                            // 13
  virtual int32_t Unused14() { return 1; }                            // 14
  virtual int32_t Unused15() { return 1; }                            // 15
  virtual int32_t SaveToFile(Yardlow::Filing::IFileIdentifier* file) = 0;  // 16
  // A new image object of the image set (null when none), not yet in a list.
  virtual int32_t CreateObject(KDObjectHandle& out, int32_t options, int32_t format) = 0;  // 17
  // Formats are numbered by the host.
  virtual int32_t GetFormatCount(bool forImport, int32_t& count) = 0;             // 18
  virtual int32_t GetFormat(bool forImport, int32_t index, int32_t& format) = 0;  // 19
  // The file extensions of a format without dots, separated by ';'.
  virtual int32_t GetFormatExtensions(int32_t format, TXString& extensions) = 0;  // 20
  // The image (decoded from what was loaded) becomes the picture of an
  // image object, such as one of the tool overlay's.
  virtual int32_t PutIntoObject(KDObjectHandle object, int32_t flags) = 0;  // 21

  // Encoded bytes (PNG or JPEG) under the name the base-map tools give the
  // load.
  int32_t Decode(const SHostImageData& encoded) { return Load(encoded); }
};
// The list of image file formats.
using IImageFileFormats = IHostImage;
// The builder of image objects: an image is set, then objects are made of it.
using IImageObjectBuilder = IHostImage;
// Images read from and written to files.
using IHostImageFiles = IHostImage;
