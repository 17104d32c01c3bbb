// Finding and reading the preview block. Every size comes from the file, so
// each is bounded before it is allocated and positions are summed in 64 bits.
#include "PreviewReader.h"

#include <snappy.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace thumbpreview {

HRESULT IStreamWrapper::Read(void* buffer, ULONG count, ULONG* read) {
  size_t n = std::fread(buffer, 1, count, file_);
  if (read) *read = ULONG(n);
  if (n < count) return std::feof(file_) ? S_FALSE : STG_E_ACCESSDENIED;
  return S_OK;
}

HRESULT IStreamWrapper::Seek(int64_t offset, uint32_t origin, uint64_t* newPosition) {
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  std::clearerr(file_);
  fseeko(file_, off_t(offset), whence);
  if (newPosition) *newPosition = uint64_t(ftello(file_));
  return S_OK;
}

namespace {

bool ReadAt(IStream* s, int64_t offset, void* buffer, ULONG count) {
  if (FAILED(s->Seek(offset, STREAM_SEEK_SET, nullptr))) return false;
  ULONG got = 0;
  return s->Read(buffer, count, &got) == S_OK && got == count;
}

bool ReadNext(IStream* s, void* buffer, ULONG count) {
  ULONG got = 0;
  return s->Read(buffer, count, &got) == S_OK && got == count;
}

int32_t Big32(const uint8_t* b) { return int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]); }
uint32_t Little32(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }

// Summed in 64 bits: in 32, two lengths whose sum passes 2^31 overflow (the
// language leaves it undefined) and wrap to a negative start, which lies
// below every preview offset: the check would pass for an offset before the
// body the preview must follow, and bytes that are no preview would be taken
// for one (a plainly wrong result).
int64_t BodyStart(const PreviewHeader& h) { return int64_t(h.lengthAt0) + int64_t(h.lengthAt8); }

}  // namespace

bool ReadPreviewHeader(IStream* s, PreviewHeader& h) {
  uint8_t b[4];
  if (!ReadAt(s, 0, b, 4)) return false;
  h.lengthAt0 = Big32(b);
  if (!ReadAt(s, 8, b, 4)) return false;
  h.lengthAt8 = Big32(b);
  if (!ReadAt(s, 54, b, 2)) return false;
  h.version = int16_t(uint16_t(b[0]) << 8 | b[1]);
  if (h.version < 146 || h.lengthAt8 <= 0 || h.lengthAt0 <= 0) return false;
  if (!ReadAt(s, 88, b, 4)) return false;
  h.previewOffset = Big32(b);
  if (h.previewOffset <= 0) return false;
  if (!ReadNext(s, b, 4)) return false;
  h.previewLength = Big32(b);
  if (h.version <= 182) {
    h.compressed = false;
    return true;
  }
  if (!ReadAt(s, 144, b, 2)) return false;
  h.compressed = (b[1] & 1) != 0;
  return true;
}

bool ReadPreviewBytes(IStream* s, uint8_t* buffer, const PreviewHeader& h) {
  if (!h.compressed) return ReadAt(s, h.previewOffset, buffer, ULONG(h.previewLength));
  int64_t start = BodyStart(h);
  if (FAILED(s->Seek(start, STREAM_SEEK_SET, nullptr))) return false;
  uint64_t position = uint64_t(start);
  uint64_t offset = uint64_t(h.previewOffset), length = uint64_t(h.previewLength), copied = 0;
  std::string compressed, plain;
  while (copied < length) {
    uint8_t nb[4];
    if (!ReadNext(s, nb, 4)) return false;
    uint32_t n = Little32(nb);
    if (n > kMaxChunkLength) return false;
    compressed.resize(n);
    if (n && !ReadNext(s, compressed.data(), n)) return false;
    size_t u = 0;
    if (!snappy::GetUncompressedLength(compressed.data(), n, &u) || u == 0 || u > kMaxChunkLength) return false;
    // A damaged chunk keeps what could be decompressed of it and zeros
    // beyond (snappy never writes past the length it announced).
    plain.assign(u, '\0');
    snappy::RawUncompress(compressed.data(), n, plain.data());
    if (offset < position + u) {
      uint64_t from = offset >= position ? offset - position : 0;
      uint64_t take = std::min<uint64_t>(u - from, length - copied);
      std::memcpy(buffer + copied, plain.data() + from, size_t(take));
      copied += take;
    }
    position += u;
  }
  return true;
}

uint8_t* ReadPreviewBlock(IStream* s, const PreviewHeader& h) {
  if (h.previewLength <= 0 || h.previewOffset <= 0 || !(BodyStart(h) < int64_t(h.previewOffset))) return nullptr;
  if (h.previewLength > kMaxPreviewLength) return nullptr;
  auto* buffer = static_cast<uint8_t*>(std::malloc(size_t(h.previewLength)));
  if (!buffer) return nullptr;
  bool ok = false;
  try {
    ok = ReadPreviewBytes(s, buffer, h);
  } catch (const std::bad_alloc&) {
  }
  if (!ok) {
    std::free(buffer);
    return nullptr;
  }
  return buffer;
}

uint8_t* ExtractJpegPreview(IStream* s, int32_t* length) {
  if (length) *length = 0;
  PreviewHeader h;
  if (!ReadPreviewHeader(s, h)) return nullptr;
  uint8_t* block = ReadPreviewBlock(s, h);
  if (!block) return nullptr;
  uint8_t* out = nullptr;
  if (h.previewLength >= 8 && Little32(block) == 1 && Little32(block + 4) == 0x6A706567) {
    size_t n = size_t(h.previewLength - 8);
    out = static_cast<uint8_t*>(std::malloc(n ? n : 1));
    if (out) {
      std::memcpy(out, block + 8, n);
      if (length) *length = int32_t(n);
    }
  }
  std::free(block);
  return out;
}

}  // namespace thumbpreview
