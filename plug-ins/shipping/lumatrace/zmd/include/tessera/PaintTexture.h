// Paint-texture files: a colour image with any number of alpha channels in a
// ZMD stream of its own ident, every row of every channel run-length packed.
// The pixels live in the caller's image, reached through PaintBitmapAccess.
#pragma once

#include <cstdint>

#include "tessera/BaseContainer.h"
#include "tessera/HyperFile.h"

namespace Tessera {

class FilePath;

// The caller's image: made and filled when a file is read, asked for its
// rows when one is written.
// Its operations keep their slot numbers, 0 to 9 with 2 unused, and the
// destructor comes after them.
class PaintBitmapAccess {
 public:
  virtual bool Create(int32_t width, int32_t height, int32_t mode) = 0;
  virtual bool AddAlpha(int32_t index, int32_t width, int32_t height, int32_t mode) = 0;
  virtual void Unused() {}
  virtual void SetAlphaRow(int32_t index, int32_t x, int32_t y, int32_t width, const uint8_t* bytes) = 0;
  virtual int32_t GetWidth() = 0;
  virtual int32_t GetHeight() = 0;
  virtual int32_t GetMode() = 0;
  virtual void GetRow(int32_t x, int32_t y, int32_t width, uint8_t* buffer) = 0;
  virtual int32_t GetAlphaCount() = 0;
  virtual void GetAlphaRow(int32_t index, int32_t x, int32_t y, int32_t width, uint8_t* buffer) = 0;
  virtual ~PaintBitmapAccess() = default;
};

namespace PaintIds {
constexpr int32_t FourCC(char a, char b, char c, char d) {
  return int32_t((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
                 uint32_t(uint8_t(d)));
}
constexpr int32_t kIdent = FourCC('K', 'p', 'n', 't');
constexpr int32_t kTexture = 502;
constexpr int32_t kAlpha = 599;
constexpr int32_t kLayer = 501;
constexpr int32_t kList = 110100;
constexpr int32_t kTextureHeader = FourCC('K', 'p', 'T', 'x');
constexpr int32_t kRows = FourCC('K', 'p', 'V', 'x');
constexpr int32_t kLayerRecord = FourCC('K', 'p', 'L', 'y');
}  // namespace PaintIds

// PackBits: the packed length, 0 when it would not fit in `capacity`.
int32_t PackRow(const uint8_t* bytes, int32_t length, uint8_t* output, int32_t capacity);
// True only when the whole packed input was used once the output is full.
bool UnpackRow(const uint8_t* packed, int32_t packedLength, uint8_t* output, int32_t length);

class K3DImageFilter;

// The four channel operations, slots 11 to 14 after the chunk's own, which
// a layer and the alpha record both answer: a layer's owner is whichever of
// them answers for it. Only the slots are declared here, no fields.
class K3DChannelChunk : public PrivateChunk {
 public:
  virtual bool AddChannel(HyperFile* hf, int32_t width, int32_t height, int32_t mode) = 0;
  virtual bool SetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* bytes) = 0;
  virtual int32_t GetChannelMode(HyperFile* hf) = 0;
  virtual void GetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* buffer) = 0;
};

// One alpha channel; its channel operations go to its owner.
class K3DPaintLayer : public K3DChannelChunk {
 public:
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool AddChannel(HyperFile* hf, int32_t width, int32_t height, int32_t mode) override;
  bool SetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* bytes) override;
  int32_t GetChannelMode(HyperFile* hf) override;
  void GetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* buffer) override;

  int32_t mode = 0;
  uint8_t colour[5] = {};
  K3DChannelChunk* owner = nullptr;
};

// The list of alpha channels; it answers its layer's channel operations
// with the image's alpha channels.
class K3DAlpha : public K3DChannelChunk {
 public:
  K3DAlpha() { layer.owner = this; }
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool AddChannel(HyperFile* hf, int32_t width, int32_t height, int32_t mode) override;
  bool SetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* bytes) override;
  int32_t GetChannelMode(HyperFile* hf) override;
  void GetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* buffer) override;

  K3DPaintLayer layer;
  int32_t current = 0;
  int32_t mode = 0;
};

class K3DTexture : public PrivateChunk {
 public:
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  K3DAlpha alpha;
};

class K3DImageFilter : public PrivateChunk {
 public:
  K3DImageFilter() = default;
  K3DImageFilter(const K3DImageFilter&) = delete;
  K3DImageFilter& operator=(const K3DImageFilter&) = delete;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;

  // Both leave the stream open until the filter is destroyed.
  bool Load(const FilePath& path, PaintBitmapAccess* image);
  bool Save(const FilePath& path, PaintBitmapAccess* image);

  HyperFile file;
  PaintBitmapAccess* image = nullptr;
  K3DTexture texture;
  int32_t width = 0;
  int32_t height = 0;
  int32_t mode = 0;
};

}  // namespace Tessera
