// Paint-texture files: the colour image's size and rows and its alpha
// channels, every row of every channel PackBits-packed.
#include <cstring>

#include "tessera/FilePath.h"
#include "tessera/Memory.h"
#include "tessera/PaintTexture.h"

namespace Tessera {
namespace {

constexpr int32_t kErrUnsupported = -6;

// Every chunk loop of the format skips a chunk its class does not take and
// reads on. Ending the loop there instead would leave the rest of the
// enclosing chunk and its chunk end unread: the enclosing loops would take
// the chunks that follow as their own, decline them in turn, and the load
// would answer success with every later layer and row of the file lost.
constexpr bool kReadOnAfterDeclined = true;

K3DImageFilter* Filter(HyperFile* hf) { return hf ? static_cast<K3DImageFilter*>(hf->GetOwner()) : nullptr; }

// Bytes per pixel a layer mode's row conversion reads.
int32_t ModeBytes(int32_t mode) {
  switch (mode) {
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 1;
  }
}

// A buffer released on every return.
struct Scratch {
  explicit Scratch(int64_t n) : bytes(n > 0 ? static_cast<uint8_t*>(AllocMemClear(n)) : nullptr), size(n) {}
  ~Scratch() {
    if (bytes) FreeMem(bytes);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  uint8_t* bytes;
  int64_t size;
};

// Writes one row of `channels` interleaved channels, each as a packed or a
// raw block.
bool WriteRowChannels(HyperFile* hf, const uint8_t* row, int32_t width, int32_t channels, uint8_t* plane,
                      uint8_t* packed) {
  for (int32_t j = 0; j < channels; ++j) {
    for (int32_t i = 0; i < width; ++i) plane[i] = row[int64_t(i) * channels + j];
    const int32_t n = PackRow(plane, width, packed, 2 * width);
    const bool pack = n > 0 && n < width;
    if (!hf->WriteUChar(pack ? 1 : 0) || !hf->WriteMemory(pack ? packed : plane, pack ? n : width)) return false;
  }
  return true;
}

// The rows header and every row, fetched by `getRow` into a buffer with room
// for four bytes a pixel whatever the image's own layout.
template <typename GetRow>
bool WriteRows(HyperFile* hf, int32_t width, int32_t height, int32_t channels, GetRow getRow) {
  if (!hf->WriteInt32(0) || !hf->WriteInt32(0) || !hf->WriteInt32(width) || !hf->WriteInt32(height) ||
      !hf->WriteInt32(channels))
    return false;
  if (width <= 0 || height <= 0) return true;
  Scratch row(int64_t(width) * 4), plane(width), packed(2 * int64_t(width));
  if (!row.bytes || !plane.bytes || !packed.bytes) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  for (int32_t y = 0; y < height; ++y) {
    getRow(y, row.bytes);
    if (!WriteRowChannels(hf, row.bytes, width, channels, plane.bytes, packed.bytes)) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Row packing

int32_t PackRow(const uint8_t* bytes, int32_t length, uint8_t* output, int32_t capacity) {
  int32_t out = 0, literal = 0, literalStart = 0;
  auto flush = [&]() -> bool {
    if (literal == 0) return true;
    if (out + 1 + literal > capacity) return false;
    output[out++] = uint8_t(literal - 1);
    std::memcpy(output + out, bytes + literalStart, size_t(literal));
    out += literal;
    literal = 0;
    return true;
  };
  for (int32_t i = 0; i < length;) {
    if (length - i > 2 && bytes[i] == bytes[i + 1] && bytes[i] == bytes[i + 2]) {
      if (!flush()) return 0;
      int32_t run = 3;
      while (i + run < length && run < 128 && bytes[i + run] == bytes[i]) ++run;
      if (out + 2 > capacity) return 0;
      output[out++] = uint8_t(int8_t(1 - run));
      output[out++] = bytes[i];
      i += run;
    } else {
      if (literal == 0) literalStart = i;
      ++literal;
      ++i;
      if (literal == 128 && !flush()) return 0;
    }
  }
  return flush() ? out : 0;
}

bool UnpackRow(const uint8_t* packed, int32_t packedLength, uint8_t* output, int32_t length) {
  int32_t in = 0, out = 0;
  while (out < length) {
    if (in >= packedLength) return false;
    const int32_t h = packed[in++];
    if (h == 128) continue;
    if (h < 128) {
      int32_t n = h + 1;
      if (n > length - out) n = length - out;
      if (n > packedLength - in) n = packedLength - in;
      std::memcpy(output + out, packed + in, size_t(n));
      out += n;
      in += n;
    } else {
      if (in >= packedLength) return false;
      int32_t n = 257 - h;
      if (n > length - out) n = length - out;
      std::memset(output + out, packed[in++], size_t(n));
      out += n;
    }
  }
  return in == packedLength;
}

// ---------------------------------------------------------------------------
// Layer

bool K3DPaintLayer::AddChannel(HyperFile* hf, int32_t width, int32_t height, int32_t m) {
  return owner ? owner->AddChannel(hf, width, height, m) : false;
}
bool K3DPaintLayer::SetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* bytes) {
  return owner ? owner->SetChannelRow(hf, x, y, width, bytes) : false;
}
int32_t K3DPaintLayer::GetChannelMode(HyperFile* hf) { return owner ? owner->GetChannelMode(hf) : 0; }
void K3DPaintLayer::GetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* buffer) {
  if (owner) owner->GetChannelRow(hf, x, y, width, buffer);
}

bool K3DPaintLayer::Read(HyperFile* hf, int32_t id, int32_t level) {
  K3DImageFilter* filter = Filter(hf);
  if (!filter) return false;
  if (id == PaintIds::kLayerRecord) {
    void* block = nullptr;
    int64_t n = 0;
    int32_t i32 = 0;
    double f = 0;
    bool b = false;
    String s;
    if (!hf->ReadInt32(&mode) || !hf->ReadMemory(&block, &n)) return false;
    if (block) {
      std::memcpy(colour, block, size_t(n < 5 ? n : 5));
      FreeMem(block);
    }
    hf->ReadInt32(&i32);
    hf->ReadFloat(&f);
    hf->ReadBool(&b);
    hf->ReadInt32(&i32);
    hf->ReadInt32(&i32);
    hf->ReadString(&s);
    hf->ReadInt32(&i32);
    hf->ReadInt32(&i32);
    hf->ReadBool(&b);
    if (hf->GetError()) return false;
    // A channel the image refuses fails the load: as reading goes on after a
    // declined chunk, the layer's rows would otherwise land in another
    // channel.
    if (!AddChannel(hf, filter->width, filter->height, mode)) {
      hf->SetError(kFileErrMemory);
      return false;
    }
    return hf->SkipChunk();
  }
  if (id != PaintIds::kRows || level < 1) return false;
  int32_t x = 0, y0 = 0, w = 0, rows = 0, channels = 0;
  if (!hf->ReadInt32(&x) || !hf->ReadInt32(&y0) || !hf->ReadInt32(&w) || !hf->ReadInt32(&rows) ||
      !hf->ReadInt32(&channels))
    return false;
  if (w <= 0 || rows <= 0) return hf->SkipChunk();
  // A negative channel count asks for a row buffer no allocation can give.
  if (channels < 0) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  // Every row of every channel is a flag and a block, and a packed block
  // grows at most 64-fold: sizes the stream cannot hold are refused before
  // the row buffers are made.
  const int64_t remaining = hf->GetRemaining();
  const int64_t stored = channels > 0 ? channels : 1;
  if (!hf->CountFits(int64_t(rows) * stored, 2) || stored * int64_t(w) > 64 * (remaining + stored)) {
    hf->SetError(kFileErrRead);
    return false;
  }
  // The row is wide enough for the conversion of any layer mode, whatever
  // the file's channel count; missing bytes stay zero.
  const int64_t perPixel = channels > ModeBytes(mode) ? channels : ModeBytes(mode);
  Scratch row(perPixel * w), unpacked(2 * int64_t(w));
  if (!row.bytes || !unpacked.bytes) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  for (int64_t y = y0; y < int64_t(y0) + rows; ++y) {
    for (int32_t j = 0; j < channels; ++j) {
      uint8_t flag = 0;
      void* block = nullptr;
      int64_t n = 0;
      if (!hf->ReadUChar(&flag) || !hf->ReadMemory(&block, &n)) {
        if (block) FreeMem(block);
        return false;
      }
      const auto* data = static_cast<const uint8_t*>(block);
      if (flag == 0) {
        for (int32_t i = 0; i < w; ++i) row.bytes[int64_t(i) * channels + j] = i < n ? data[i] : 0;
      } else if (flag == 1) {
        const bool ok = n <= 0x7FFFFFFF && UnpackRow(data, int32_t(n), unpacked.bytes, w);
        for (int32_t i = 0; i < w; ++i) row.bytes[int64_t(i) * channels + j] = ok ? unpacked.bytes[i] : 0;
      }
      if (block) FreeMem(block);
    }
    SetChannelRow(hf, x, int32_t(y), w, row.bytes);
  }
  return hf->SkipChunk();
}

bool K3DPaintLayer::Write(HyperFile* hf) {
  K3DImageFilter* filter = Filter(hf);
  if (!filter || !filter->image) return false;
  mode = GetChannelMode(hf);
  const uint8_t zeros[3] = {0, 0, 0};
  if (!hf->WriteChunkStart(PaintIds::kLayerRecord, 0) || !hf->WriteInt32(mode) ||
      !hf->WriteMemory(zeros, mode == 2 ? 1 : 3) || !hf->WriteInt32(0) || !hf->WriteFloat(1.0) ||
      !hf->WriteBool(false) || !hf->WriteInt32(0) || !hf->WriteInt32(0) || !hf->WriteString(String("Alpha")) ||
      !hf->WriteInt32(0) || !hf->WriteInt32(0) || !hf->WriteBool(false) || !hf->WriteChunkEnd())
    return false;
  const int32_t w = filter->image->GetWidth(), h = filter->image->GetHeight();
  const int32_t channels = mode == 2 ? 1 : 3;
  if (!hf->WriteChunkStart(PaintIds::kRows, 1) ||
      !WriteRows(hf, w, h, channels, [&](int32_t y, uint8_t* row) { GetChannelRow(hf, 0, y, w, row); }))
    return false;
  return hf->WriteChunkEnd();
}

// ---------------------------------------------------------------------------
// Alpha record

bool K3DAlpha::AddChannel(HyperFile* hf, int32_t width, int32_t height, int32_t m) {
  K3DImageFilter* filter = Filter(hf);
  if (!filter || !filter->image) return false;
  mode = m;
  return filter->image->AddAlpha(current, width, height, m);
}

bool K3DAlpha::SetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* b) {
  K3DImageFilter* filter = Filter(hf);
  if (!filter || !filter->image) return false;
  switch (mode) {
    case 2:
      break;
    case 3:
      for (int32_t i = 0; i < width; ++i) b[i] = b[2 * i + 1];
      break;
    case 4:
      for (int32_t i = 0; i < width; ++i) b[i] = uint8_t((b[3 * i] + b[3 * i + 1] + b[3 * i + 2]) / 3);
      break;
    case 5:
      for (int32_t i = 0; i < width; ++i) b[i] = uint8_t((b[4 * i + 1] + b[4 * i + 2] + b[4 * i + 3]) / 3);
      break;
    default:
      return true;
  }
  filter->image->SetAlphaRow(current, x, y, width, b);
  return true;
}

int32_t K3DAlpha::GetChannelMode(HyperFile* hf) { return Filter(hf) ? 2 : 0; }

void K3DAlpha::GetChannelRow(HyperFile* hf, int32_t x, int32_t y, int32_t width, uint8_t* buffer) {
  K3DImageFilter* filter = Filter(hf);
  if (filter && filter->image) filter->image->GetAlphaRow(current, x, y, width, buffer);
}

bool K3DAlpha::Read(HyperFile* hf, int32_t id, int32_t) {
  if (!Filter(hf)) return false;
  if (id == PaintIds::kList) return ReadChunks(hf, kReadOnAfterDeclined);
  if (id == PaintIds::kLayer) return layer.ReadChunks(hf, kReadOnAfterDeclined);
  return false;
}

bool K3DAlpha::Write(HyperFile* hf) {
  K3DImageFilter* filter = Filter(hf);
  if (!filter || !filter->image || !hf->WriteChunkStart(PaintIds::kList, 0)) return false;
  const int32_t count = filter->image->GetAlphaCount();
  for (int32_t i = 0; i < count; ++i) {
    current = i;
    if (!layer.WriteChunk(hf, PaintIds::kLayer)) return false;
  }
  return hf->WriteChunkEnd();
}

// ---------------------------------------------------------------------------
// Texture and filter

bool K3DTexture::Read(HyperFile* hf, int32_t id, int32_t level) {
  K3DImageFilter* filter = Filter(hf);
  if (!filter) return false;
  if (id == PaintIds::kTextureHeader) {
    if (level >= 0 && (!hf->ReadInt32(&filter->width) || !hf->ReadInt32(&filter->height))) return false;
    if (level >= 1 && !hf->ReadInt32(&filter->mode)) return false;
    if (!filter->image || !filter->image->Create(filter->width, filter->height, filter->mode)) {
      hf->SetError(kFileErrMemory);
      return false;
    }
    return hf->SkipChunk();
  }
  if (id == PaintIds::kRows) {
    // The colour rows are not read back.
    if (level >= 2) return hf->SkipChunk();
    hf->SetError(kFileErrMemory);
    return false;
  }
  if (id == PaintIds::kAlpha) return alpha.ReadChunks(hf, kReadOnAfterDeclined);
  return false;
}

bool K3DTexture::Write(HyperFile* hf) {
  K3DImageFilter* filter = Filter(hf);
  if (!filter || !filter->image) return false;
  PaintBitmapAccess* image = filter->image;
  const int32_t w = image->GetWidth(), h = image->GetHeight(), m = image->GetMode() & ~1;
  if (m != 2 && m != 4) {
    hf->SetError(kErrUnsupported);
    return false;
  }
  const int32_t channels = m == 2 ? 1 : 3;
  if (!hf->WriteChunkStart(PaintIds::kTextureHeader, 1) || !hf->WriteInt32(w) || !hf->WriteInt32(h) ||
      !hf->WriteInt32(m) || !hf->WriteChunkEnd() || !hf->WriteChunkStart(PaintIds::kRows, 2) ||
      !WriteRows(hf, w, h, channels, [&](int32_t y, uint8_t* row) { image->GetRow(0, y, w, row); }) ||
      !hf->WriteChunkEnd())
    return false;
  if (image->GetAlphaCount() != 0 && !alpha.WriteChunk(hf, PaintIds::kAlpha)) return false;
  return true;
}

bool K3DImageFilter::Read(HyperFile* hf, int32_t id, int32_t) {
  if (!Filter(hf)) return false;
  if (id == PaintIds::kTexture) return texture.ReadChunks(hf, kReadOnAfterDeclined);
  return false;
}

bool K3DImageFilter::Load(const FilePath& path, PaintBitmapAccess* access) {
  image = access;
  file.SetOwner(this);
  if (!file.Open(PaintIds::kIdent, path, kFileRead)) return false;
  ReadChunks(&file, kReadOnAfterDeclined);
  return file.GetError() == 0;
}

bool K3DImageFilter::Save(const FilePath& path, PaintBitmapAccess* access) {
  image = access;
  file.SetOwner(this);
  if (!file.Open(PaintIds::kIdent, path, kFileWrite)) return false;
  texture.WriteChunk(&file, PaintIds::kTexture);
  return file.GetError() == 0;
}

}  // namespace Tessera
