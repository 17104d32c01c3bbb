// The JPEG preview block of the host's documents: header fields, plain and
// snappy-chunked bodies, and the stream wrapper over a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Win32Com.h"

namespace thumbpreview {

struct PreviewHeader {
  int32_t lengthAt0 = 0;
  int32_t lengthAt8 = 0;
  int16_t version = 0;
  int32_t previewOffset = 0;
  int32_t previewLength = 0;
  bool compressed = false;
};

// Bounds on sizes taken from untrusted files. Allocated as stated, a
// document of a few bytes from outside makes the reader take up to 2 GiB for
// the preview and 4 GiB for each chunk; where memory is overcommitted the
// allocation does not fail, so instead of ending with no preview the reader
// exhausts memory (input handled unsafely). No preview is anywhere near
// either bound.
inline constexpr int32_t kMaxPreviewLength = 64 << 20;
inline constexpr uint64_t kMaxChunkLength = 64u << 20;

// IStream's slot layout over a file: only Read and Seek do anything.
class IStreamWrapper : public IStream {
 public:
  explicit IStreamWrapper(FILE* file) : file_(file) {}
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  ULONG AddRef() override { return ULONG(E_NOTIMPL); }
  ULONG Release() override { return ULONG(E_NOTIMPL); }
  HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
  HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT Seek(int64_t offset, uint32_t origin, uint64_t* newPosition) override;
  HRESULT SetSize(uint64_t) override { return E_NOTIMPL; }
  HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return E_NOTIMPL; }
  HRESULT Commit(uint32_t) override { return E_NOTIMPL; }
  HRESULT Revert() override { return E_NOTIMPL; }
  HRESULT LockRegion(uint64_t, uint64_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(uint64_t, uint64_t, uint32_t) override { return E_NOTIMPL; }
  HRESULT Stat(void*, uint32_t) override { return E_NOTIMPL; }
  HRESULT Clone(IStream**) override { return E_NOTIMPL; }

 private:
  FILE* file_;
};

bool ReadPreviewHeader(IStream* stream, PreviewHeader& header);
// A new buffer of previewLength bytes (free()), or null.
uint8_t* ReadPreviewBlock(IStream* stream, const PreviewHeader& header);
bool ReadPreviewBytes(IStream* stream, uint8_t* buffer, const PreviewHeader& header);
// A new buffer (malloc) with the JPEG data, or null; *length its size.
uint8_t* ExtractJpegPreview(IStream* stream, int32_t* length);

// JPEG decoding in place of the imaging library: size, and ARGB pixels
// composed on an opaque background.
bool JpegSize(const uint8_t* data, size_t size, int* width, int* height);
bool DecodeJpeg(const uint8_t* data, size_t size, uint32_t background, int* width, int* height,
                std::vector<uint32_t>* argb);

}  // namespace thumbpreview
