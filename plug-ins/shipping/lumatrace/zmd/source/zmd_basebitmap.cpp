// The library's image, its channels, and the BMP and JPEG coders it loads
// and saves files through (JPEG over libjpeg, on memory).
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "tessera/BaseBitmap.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseFile.h"
#include "tessera/DebugStop.h"
#include "tessera/DrawPort.h"
#include "tessera/FilePath.h"
#include "tessera/Memory.h"

namespace Tessera {
namespace {

// Holds a picture as a pixel store with up to four grey bitmaps beside it as channels, or as a
// block of raw bytes; Init and SetRawData both empty the bitmap first, so the two forms replace
// each other. Pixel access goes through range checks here and then to the store. Load and Save
// create a coder by format number: the loaders read the whole file into memory and fill the bitmap
// through Init, SetLine and channel runs, while the savers pull rows out with GetPixelRun and
// write one finished block. Failures come back as result codes, and libjpeg's fatal errors are
// turned into such codes by a long jump.
const char kSource[] = "source/zmd_basebitmap";
// Largest width or height Init accepts; the BMP loader tests it too before narrowing its 64-bit
// sides to 32 bits.
constexpr int32_t kMaxSide = 128000;

// Derives the mode from what the store reports after creation, not from the depth asked for.
// Colour stores of 24 and 32 bits share mode 4. A combination outside the table triggers the debug
// stop and is then treated as mode 4 as well.
int32_t ColorModeFor(const DrawPort& store) {
  if (store.IsGrey()) {
    if (store.bits == 8) return 2;
    if (store.bits == 16) return 18;
    if (store.bits == 32) return 34;
  } else {
    if (store.bits == 24 || store.bits == 32) return 4;
    if (store.bits == 48) return 20;
    if (store.bits == 96) return 36;
  }
  DebugStop(__LINE__, kSource);
  return 4;
}

// libjpeg reports fatal errors through a callback that must not return.
struct JpegError {
  // Must stay the first member: OnJpegError casts the jpeg_error_mgr pointer that libjpeg hands
  // back to a JpegError pointer.
  jpeg_error_mgr mgr;
  // Has to be filled by setjmp before the first libjpeg call that can fail, and the function that
  // filled it must still be running when the jump is taken.
  std::jmp_buf jump;
};

// The jump value 1 makes setjmp return a second time with a nonzero result, which sends the coder
// into its cleanup branch.
void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Replaces libjpeg's default output, which prints to stderr; warnings are dropped and coding goes
// on.
void OnJpegMessage(j_common_ptr) {}

// Pixels a stored image of `size` bytes may claim: JPEG spends some bits on
// every block even of a flat picture, so a header that promises far more
// pixels than its data can carry is not decoded into a huge allocation.
int64_t MaxPixelsFor(int64_t size) {
  // A block of 1,000 bytes gives 512,000 and is lifted to the floor of 4,194,304 pixels; from
  // 8,192 bytes on the data decides, so 10,000 bytes allow 5,120,000. DecodeJpeg limits the size
  // to 31 bits first, so the product fits.
  const int64_t byData = size * 512;
  return byData > (int64_t(1) << 22) ? byData : (int64_t(1) << 22);
}

// Encodes the bitmap as a baseline JPEG of the given quality (float DCT),
// one component when grey, into a block the caller frees with FreeMem.
// Colour rows are dithered to 8 bits; grey rows are converted plainly.
int32_t EncodeJpegBlock(const BaseBitmap& bitmap, int32_t quality, bool grey, uint8_t** bytes, int64_t* size) {
  *bytes = nullptr;
  *size = 0;
  const int32_t width = bitmap.GetWidth(), height = bitmap.GetHeight();
  if (!bitmap.HasStore() || width < 1 || height < 1) return BitmapResult::kNoSource;
  quality = std::clamp(quality, 0, 100);
  const int32_t components = grey ? 1 : 3;
  jpeg_compress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.output_message = OnJpegMessage;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // Allocated before setjmp, so the pointer does not change after it and the error branch can free
  // it.
  uint8_t* row = static_cast<uint8_t*>(AllocMem(int64_t(width) * components));
  if (!row) return BitmapResult::kMemoryOrFormat;
  // Fatal libjpeg errors from here to the end of compression land in this branch, which releases
  // the coder, its output buffer and the row.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(out);
    FreeMem(row);
    return BitmapResult::kMemoryOrFormat;
  }
  jpeg_create_compress(&info);
  // With a null pointer passed in, libjpeg allocates the output itself and enlarges it as needed;
  // pointer and size are final once jpeg_finish_compress has run.
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // Picks its defaults from in_color_space, so that must be set before; quality and DCT method
  // must come after, or this call would overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.dct_method = JDCT_FLOAT;
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
  while (info.next_scanline < info.image_height) {
    const int32_t y = static_cast<int32_t>(info.next_scanline);
    if (grey) bitmap.GetPixelRun(0, y, width, row, 1, ColorMode::kGrey, 0);
    else bitmap.GetPixelRun(0, y, width, row, 3, ColorMode::kRgb, ColorMode::kDither);
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  FreeMem(row);
  // The coder's buffer comes from the C heap; hand out one of ours.
  uint8_t* block = static_cast<uint8_t*>(AllocMem(static_cast<int64_t>(outSize)));
  if (!block) {
    std::free(out);
    return BitmapResult::kMemoryOrFormat;
  }
  std::memcpy(block, out, outSize);
  std::free(out);
  *bytes = block;
  *size = static_cast<int64_t>(outSize);
  return BitmapResult::kOk;
}

// A whole file (or memory file) in one block the caller frees with FreeMem;
// -1 when it cannot be opened, -4 when it cannot be read.
int32_t ReadWholeFile(const FilePath& path, uint8_t** bytes, int64_t* size) {
  *bytes = nullptr;
  *size = 0;
  BaseFile file;
  if (!file.Open(path, kFileRead, kLittleEndian)) return BitmapResult::kCannotOpen;
  const int64_t n = file.GetLength();
  // An empty file counts as unreadable, so on success the caller has at least one byte.
  if (n <= 0) return BitmapResult::kUnreadableOrUnwritable;
  uint8_t* block = static_cast<uint8_t*>(AllocMem(n));
  if (!block) return BitmapResult::kMemoryOrFormat;
  // A short read is a failure as a whole; no partial block is handed out.
  if (file.ReadBytes(block, n, false) != n) {
    FreeMem(block);
    return BitmapResult::kUnreadableOrUnwritable;
  }
  file.Close();
  *bytes = block;
  *size = n;
  return BitmapResult::kOk;
}

int32_t WriteWholeFile(const FilePath& path, const uint8_t* bytes, int64_t size) {
  BaseFile file;
  if (!file.Open(path, kFileWrite, kLittleEndian)) return BitmapResult::kUnreadableOrUnwritable;
  bool ok = file.WriteBytes(bytes, size);
  // Close stands first in the expression so that it runs after a failed write too, and a failing
  // close also makes the save fail.
  ok = file.Close() && ok;
  return ok ? BitmapResult::kOk : BitmapResult::kUnreadableOrUnwritable;
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Built from single bytes, so neither the host's byte order nor the pointer's alignment matters;
// 28 00 00 00 gives 40. The shifts are done unsigned so that a high top byte does not overflow a
// signed value.
int32_t Le32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)); }
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}


}  // namespace

// ---------------------------------------------------------------------------
// The bitmap

BaseBitmap* BaseBitmap::Alloc() {
  // The object is constructed inside a cleared library block, so it has to be released through
  // Free and not with delete.
  void* p = AllocMemClear(sizeof(BaseBitmap));
  return p ? new (p) BaseBitmap() : nullptr;
}

// Runs the destructor by hand to match the placement new in Alloc, then returns the block. A null
// pointer is accepted, which the failure paths use.
void BaseBitmap::Free(BaseBitmap*& bitmap) {
  if (!bitmap) return;
  bitmap->~BaseBitmap();
  FreeMem(bitmap);
}

// Empties one slot without moving the others; the internal mark is reset too, so code that wants
// to keep it must set it again afterwards.
void BaseBitmap::DestroySlot(int32_t i) {
  Free(slots_[i].channel);
  slots_[i].internal = false;
}

// Brings the bitmap back to its empty state. Channel pointers handed out earlier become invalid
// here, and so after every Init or SetRawData.
void BaseBitmap::FreeContents() {
  for (int32_t i = 0; i < 4; ++i) DestroySlot(i);
  DeleteObj(store_);
  if (raw_) FreeMem(raw_);
  rawSize_ = 0;
  colorMode_ = 0;
}

int32_t BaseBitmap::GetWidth() const { return store_ ? store_->width : 0; }
int32_t BaseBitmap::GetHeight() const { return store_ ? store_->height : 0; }
int32_t BaseBitmap::GetDepth() const { return store_ ? store_->bits : 0; }

// Also false without a store, so callers may use store_ as soon as this has returned true.
bool BaseBitmap::InRange(int32_t x, int32_t y) const {
  return store_ && x >= 0 && y >= 0 && x < store_->width && y < store_->height;
}

// A run that does not fit is refused whole, not clipped: at width 100 and x 90, a count of 10 ends
// at 99 and passes, 11 ends at 100 and fails. The sum is 64-bit so that a huge count cannot wrap
// round.
bool BaseBitmap::RunInRange(int32_t x, int32_t y, int32_t count) const {
  return count > 0 && InRange(x, y) && int64_t(x) + count - 1 < store_->width;
}

// Flag 2 wins over flag 1: flags 0 give mode 2, 1 gives mode 1, and 2 or 3 give mode 3.
int32_t BaseBitmap::InitWithFlags(int32_t width, int32_t height, int32_t depth, int32_t flags) {
  const int32_t mode = (flags & 2) ? 3 : (flags & 1) ? 1 : 2;
  return Init(width, height, depth, mode, 0);
}

// The old contents go before any argument is checked, so a failed call leaves an empty bitmap, not
// the previous picture. Sides below 1 are raised to 1, while sides above the limit are refused.
int32_t BaseBitmap::Init(int32_t width, int32_t height, int32_t depth, int32_t mode, int32_t storeFlags) {
  FreeContents();
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (width > kMaxSide || height > kMaxSide) return BitmapResult::kSizeOrContent;
  // Depths other than 1 to 32, 48 and 96 trigger the debug stop and continue as 16 instead of
  // failing.
  if (!((depth >= 1 && depth <= 32) || depth == 48 || depth == 96)) {
    DebugStop(__LINE__, kSource);
    depth = 16;
  }
  store_ = DrawPort::Create(mode, depth, storeFlags);
  if (!store_) return BitmapResult::kMemoryOrFormat;
  store_->owner = this;
  if (store_->Init(width, height) != 1) {
    DeleteObj(store_);
    return BitmapResult::kMemoryOrFormat;
  }
  // Comes after the store's own Init succeeded; until then the mode stays 0 from FreeContents.
  colorMode_ = ColorModeFor(*store_);
  return BitmapResult::kOk;
}

// Takes a private copy of the bytes. They must not lie inside this bitmap's own raw block, since
// that is freed before the copy is made.
int32_t BaseBitmap::SetRawData(const void* bytes, int64_t size) {
  FreeContents();
  if (!bytes) return BitmapResult::kNoSource;
  // Nothing to keep is no shortage of memory: an empty copy answers 1 and
  // leaves no stored data (a negative size would otherwise reach the copy).
  if (size <= 0) return BitmapResult::kOk;
  raw_ = static_cast<uint8_t*>(AllocMem(size));
  if (!raw_) return BitmapResult::kMemoryOrFormat;
  std::memcpy(raw_, bytes, static_cast<size_t>(size));
  rawSize_ = size;
  return BitmapResult::kOk;
}

bool BaseBitmap::SetPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  if (!InRange(x, y)) return false;
  store_->SetPixel(x, y, r, g, b, r);
  return true;
}

// Outside the picture the three outputs are left untouched, so callers should preset them;
// GetAlphaPixel writes 0 in that case.
void BaseBitmap::GetPixel(int32_t x, int32_t y, uint16_t* r, uint16_t* g, uint16_t* b) const {
  if (!InRange(x, y)) return;
  int16_t sr = 0, sg = 0, sb = 0;
  store_->GetPixel(x, y, &sr, &sg, &sb);
  *r = uint16_t(sr);
  *g = uint16_t(sg);
  *b = uint16_t(sb);
}

// Scales the store's 0 to 255 range to 0 to 1, so 255 becomes 1.0; outside the picture the result
// is black.
Vector BaseBitmap::GetPixelVector(int32_t x, int32_t y) const {
  if (!InRange(x, y)) return Vector(0, 0, 0);
  const Vector32 v = store_->GetPixelVector(x, y);
  return Vector(v.x / 255.0, v.y / 255.0, v.z / 255.0);
}

bool BaseBitmap::SetPixelRun(int32_t x, int32_t y, int32_t count, const void* buffer, int32_t increment,
                             int32_t sourceMode, int32_t flags) {
  if (!RunInRange(x, y, count)) return false;
  return store_->SetPixelRun(x, y, count, buffer, increment, sourceMode, flags);
}

// A refused run leaves the buffer as it was and reports nothing, so the caller must know that the
// run fits or fill the buffer beforehand.
void BaseBitmap::GetPixelRun(int32_t x, int32_t y, int32_t count, void* buffer, int32_t increment, int32_t destMode,
                             int32_t flags) const {
  if (!RunInRange(x, y, count)) return;
  store_->GetPixelRun(x, y, count, buffer, increment, destMode, flags);
}

// Takes no count: the buffer must hold a full row of the store's width at the given depth.
bool BaseBitmap::SetLine(int32_t y, const void* buffer, int32_t depth) {
  if (!store_ || store_->width < 1 || y < 0 || y >= store_->height) return false;
  return store_->SetLine(y, buffer, depth);
}

// Channels follow the main image's component size.
int32_t BaseBitmap::ChannelDepth() const {
  if (!store_) return 8;
  // The grey test separates equal totals: 32 bits grey is one 32-bit component, while a 32-bit
  // colour store gets 8-bit channels. Likewise 48-bit colour and 16-bit grey both give 16.
  const int32_t bits = store_->bits;
  if (bits == 48 || (store_->IsGrey() && bits == 16)) return 16;
  if (bits == 96 || (store_->IsGrey() && bits == 32)) return 32;
  return 8;
}

// The coordinates are checked against the channel's own size, and the value goes into all
// components alike.
bool BaseBitmap::SetAlphaPixel(BaseBitmap* channel, int32_t x, int32_t y, int32_t value) {
  if (!channel || !store_ || !channel->InRange(x, y)) return false;
  channel->store_->SetPixel(x, y, value, value, value, value);
  return true;
}

void BaseBitmap::GetAlphaPixel(const BaseBitmap* channel, int32_t x, int32_t y, uint16_t* value) const {
  if (!channel) return;
  if (!channel->InRange(x, y)) {
    *value = 0;
    return;
  }
  int16_t r = 0, g = 0, b = 0;
  channel->store_->GetPixel(x, y, &r, &g, &b);
  *value = uint16_t(r);
}

bool BaseBitmap::SetAlphaPixelRun(int32_t x, int32_t y, int32_t count, const void* buffer, int32_t increment,
                                  BaseBitmap* channel) {
  // The bounds check is left to the channel's SetPixelRun, so the run is measured against the
  // channel and not against the main image.
  if (!store_ || !channel || !channel->store_) return false;
  return channel->SetPixelRun(x, y, count, buffer, increment, ColorMode::kGrey, 0);
}

void BaseBitmap::GetAlphaPixelRun(int32_t x, int32_t y, int32_t count, void* buffer, int32_t increment,
                                  const BaseBitmap* channel) const {
  if (!store_ || !channel) return;
  channel->GetPixelRun(x, y, count, buffer, increment, ColorMode::kGrey, 0);
}

// Fills the first empty slot and keeps ownership; the returned pointer lives until the channel is
// removed or the bitmap is emptied. Null means that all four slots are taken or memory ran out.
BaseBitmap* BaseBitmap::AddChannel(bool internal) {
  for (int32_t i = 0; i < 4; ++i) {
    if (slots_[i].channel) continue;
    BaseBitmap* channel = Alloc();
    if (!channel) return nullptr;
    // Without a main image the sizes are 0 and Init raises them, giving a channel of 1 by 1 pixels
    // at 8 bits.
    if (channel->Init(GetWidth(), GetHeight(), ChannelDepth(), 1, 0) != BitmapResult::kOk) {
      Free(channel);
      return nullptr;
    }
    slots_[i].channel = channel;
    slots_[i].internal = internal;
    return channel;
  }
  return nullptr;
}

// Matches by pointer, so a bitmap that is not one of this image's channels is left alone. Later
// channels keep their slots but move down in GetChannelByIndex's numbering.
void BaseBitmap::RemoveChannel(BaseBitmap* channel) {
  if (!channel) return;
  for (int32_t i = 0; i < 4; ++i)
    if (slots_[i].channel == channel) DestroySlot(i);
}

// Prefers the first channel marked internal and falls back to the first channel of any kind, so
// the result alone does not prove the mark.
BaseBitmap* BaseBitmap::GetInternalChannel() const {
  for (const ChannelSlot& s : slots_)
    if (s.channel && s.internal) return s.channel;
  for (const ChannelSlot& s : slots_)
    if (s.channel) return s.channel;
  return nullptr;
}

int32_t BaseBitmap::GetChannelCount() const {
  int32_t n = 0;
  for (const ChannelSlot& s : slots_) n += s.channel ? 1 : 0;
  return n;
}

// Counts occupied slots only: with slots 0 and 2 filled, n = 1 gives slot 2. A negative n, or one
// past the last channel, gives null.
BaseBitmap* BaseBitmap::GetChannelByIndex(int32_t n) const {
  for (const ChannelSlot& s : slots_) {
    if (!s.channel) continue;
    if (n-- == 0) return s.channel;
  }
  return nullptr;
}

// Copies whichever form the source has; an empty source empties the destination. A failure midway
// leaves the destination partly filled, so its contents should then not be used.
bool BaseBitmap::CopyTo(BaseBitmap* dest) const {
  if (!dest) return false;
  // Onto itself the copy is already made: initialising the destination
  // first would free the very pixels it was to copy.
  if (dest == this) return true;
  if (raw_ && rawSize_ > 0) return dest->SetRawData(raw_, rawSize_) == BitmapResult::kOk;
  if (store_) {
    // Init also drops the destination's old channels, so the loop below starts from empty slots.
    if (dest->Init(store_->width, store_->height, store_->bits, store_->type, 0) != BitmapResult::kOk) return false;
    if (!store_->CopyTo(dest->store_)) return false;
  } else {
    dest->FreeContents();
    return true;
  }
  for (int32_t i = 0; i < 4; ++i) {
    dest->slots_[i].internal = slots_[i].internal;
    if (!slots_[i].channel) continue;
    if (!dest->slots_[i].channel) dest->slots_[i].channel = Alloc();
    if (!dest->slots_[i].channel || !slots_[i].channel->CopyTo(dest->slots_[i].channel)) return false;
  }
  return true;
}

BaseBitmap* BaseBitmap::GetClone() const {
  BaseBitmap* b = Alloc();
  if (!b) return nullptr;
  // The pointer is returned after this call, so a failed copy yields null only because Free takes
  // it by reference and clears it.
  if (!CopyTo(b)) Free(b);
  return b;
}

// Copies the rectangle as 8-bit RGB, with one channel at most, the one GetInternalChannel picks.
// The rectangle must lie wholly inside the source; nothing is clipped.
bool BaseBitmap::CopyRegionTo(BaseBitmap* dest, int32_t x, int32_t y, int32_t width, int32_t height,
                              bool destReady) const {
  // Not onto itself: preparing the destination would free the source rows.
  if (!dest || dest == this || !store_ || store_->bits < 24 || x < 0 || y < 0 || width < 1 || height < 1 ||
      int64_t(store_->width) < int64_t(x) + width || int64_t(store_->height) < int64_t(y) + height)
    return false;
  // A prepared destination is written in place and must match the requested size exactly;
  // otherwise the destination is rebuilt at 24 bits and loses what it held.
  if (destReady) {
    if (!dest->store_ || dest->store_->bits < 24 || dest->store_->width != width || dest->store_->height != height)
      return false;
  } else if (dest->InitWithFlags(width, height, 24, 0) != BitmapResult::kOk) {
    return false;
  }
  uint8_t* row = static_cast<uint8_t*>(AllocMem(int64_t(width) * 3));
  if (!row) return false;
  for (int32_t i = 0; i < height; ++i) {
    GetPixelRun(x, y + i, width, row, 3, ColorMode::kRgb, 0);
    dest->SetPixelRun(0, i, width, row, 3, ColorMode::kRgb, 0);
  }
  // A prepared destination must already have a channel if the source has one, or the call fails
  // here with the colour rows already written. A rebuilt one gets a new 8-bit channel in slot 0,
  // which InitWithFlags has just emptied.
  if (const BaseBitmap* alpha = GetInternalChannel()) {
    BaseBitmap* target = nullptr;
    if (destReady) {
      target = dest->GetInternalChannel();
    } else {
      dest->slots_[0].internal = true;
      target = Alloc();
      if (target && target->Init(width, height, 8, 1, 0) != BitmapResult::kOk) Free(target);
      dest->slots_[0].channel = target;
    }
    if (!target) {
      FreeMem(row);
      return false;
    }
    // Reuses the RGB row buffer with a step of one byte, so a third of it is enough.
    for (int32_t i = 0; i < height; ++i) {
      GetAlphaPixelRun(x, y + i, width, row, 1, alpha);
      dest->SetAlphaPixelRun(0, i, width, row, 1, target);
    }
  }
  FreeMem(row);
  return true;
}

void BaseBitmap::ScaleInto(BaseBitmap* dest, int32_t intensity, bool smooth, bool fit, bool channelPass) const {
  // Not onto itself: the store would be read while it is rewritten.
  if (!store_ || !dest || dest == this) return;
  // With equal sizes and intensity 256 this becomes a full copy, which also gives the destination
  // the source's depth and channels.
  if (dest->GetWidth() == store_->width && dest->GetHeight() == store_->height && intensity == 256) {
    CopyTo(dest);
    return;
  }
  // A destination without a store has nothing to scale into.
  if (!dest->store_) return;
  // channelPass is false for the image itself and true for the recursive calls on its channels;
  // the store receives it inverted.
  store_->ScaleTo(dest->store_, intensity, smooth, fit, !channelPass);
  for (int32_t i = 0; i < 4; ++i) {
    dest->slots_[i].internal = slots_[i].internal;
    if (!slots_[i].channel) {
      dest->DestroySlot(i);
      // DestroySlot has just reset the mark, so it is copied once more to keep the empty slot
      // equal to the source's.
      dest->slots_[i].internal = slots_[i].internal;
      continue;
    }
    if (!dest->slots_[i].channel) {
      BaseBitmap* fresh = Alloc();
      if (!fresh || fresh->Init(dest->GetWidth(), dest->GetHeight(), 8, 1, 0) != BitmapResult::kOk) {
        Free(fresh);
        return;
      }
      dest->slots_[i].channel = fresh;
    }
    // The recursion applies the shortcut above separately to each channel, so one that already has
    // the target size is copied when the intensity is 256.
    slots_[i].channel->ScaleInto(dest->slots_[i].channel, intensity, smooth, fit, true);
  }
}

// The caller names the format; the file's content is not probed with Identify here. An unknown
// format and a failed allocation give the same result code.
int32_t BaseBitmap::Load(const FilePath& path, int32_t format, int32_t frame) {
  BitmapLoaderData* loader = nullptr;
  if (format == BitmapFormat::kBmp) loader = HeapNew<BmpLoader>();
  else if (format == BitmapFormat::kJpeg) loader = HeapNew<JpgLoader>();
  if (!loader) return BitmapResult::kMemoryOrFormat;
  const int32_t result = loader->Load(path, this, frame);
  HeapDelete(loader);
  return result;
}

int32_t BaseBitmap::Save(const FilePath& path, int32_t format, const BaseContainer* settings, int32_t flags) const {
  BitmapSaverData* saver = nullptr;
  if (format == BitmapFormat::kBmp) saver = HeapNew<BmpSaver>();
  else if (format == BitmapFormat::kJpeg) saver = HeapNew<JpgSaver>();
  if (!saver) return BitmapResult::kMemoryOrFormat;
  const int32_t result = saver->Save(path, this, settings, flags);
  HeapDelete(saver);
  return result;
}

// ---------------------------------------------------------------------------
// JPEG

int32_t BaseBitmap::DecodeJpeg(const void* bytes, int64_t size) {
  if (!bytes) return BitmapResult::kNoSource;
  // The upper bound keeps the length within 31 bits, so the cast to unsigned long is exact on
  // every platform.
  if (size <= 0 || size > 0x7fffffff) return BitmapResult::kMemoryOrFormat;
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  err.mgr.output_message = OnJpegMessage;
  // Changed after setjmp, so kept in memory for the error path.
  uint8_t* volatile row = nullptr;
  // Reached by fatal decoder errors. If Init has already run, the bitmap keeps its new size and
  // the rows decoded so far, although the result is an error.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    if (uint8_t* r = row) FreeMem(r);
    return BitmapResult::kMemoryOrFormat;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, static_cast<const unsigned char*>(bytes), static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Works out output size and component count before decompression starts, so they can be checked
  // before any pixel memory is requested.
  jpeg_calc_output_dimensions(&info);
  const int32_t components = info.output_components;
  // Grey and three-component pictures are taken; a four-component CMYK file is refused here,
  // before the bitmap's old contents are touched.
  if (components != 1 && components != 3) {
    jpeg_destroy_decompress(&info);
    return BitmapResult::kSizeOrContent;
  }
  const int32_t w = static_cast<int32_t>(info.output_width), h = static_cast<int32_t>(info.output_height);
  // A header that promises far more pixels than its bytes can carry gets no
  // bitmap of that size.
  if (int64_t(w) * h > MaxPixelsFor(size) || Init(w, h, components * 8, components == 1 ? 1 : 2, 0) != BitmapResult::kOk) {
    jpeg_destroy_decompress(&info);
    return BitmapResult::kMemoryOrFormat;
  }
  row = static_cast<uint8_t*>(AllocMem(int64_t(w) * components));
  uint8_t* line = row;
  if (!line) {
    jpeg_destroy_decompress(&info);
    return BitmapResult::kMemoryOrFormat;
  }
  // A stream cut short is not an error: the decoder ends it and fills the
  // missing rows itself.
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {line};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    // output_scanline has already moved past the row just read, so the first row arrives with 1
    // and is stored at 0.
    SetLine(static_cast<int32_t>(info.output_scanline) - 1, line, components * 8);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Cleared before the buffer is freed, so the error branch would find nothing to free a second
  // time.
  row = nullptr;
  FreeMem(line);
  return BitmapResult::kOk;
}

int32_t BaseBitmap::EncodeJpeg(int32_t quality, uint8_t** bytes, int64_t* size) const {
  // Requests three components even when the bitmap is grey; the grey form is reached through
  // JpgSaver's flag.
  return EncodeJpegBlock(*this, quality, false, bytes, size);
}

// Checks the start marker and then walks the segments by their big-endian lengths. With FF E0 00
// 10 at position 2, the next marker is expected at 2 + 16 + 2 = 20. Three good markers, an end
// marker or running out of supplied bytes accepts the file; a byte other than FF where a marker
// belongs rejects it.
bool JpgLoader::Identify(const FilePath&, const uint8_t* bytes, int32_t count) const {
  if (!bytes || count < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
  int32_t at = 2;
  for (int32_t seen = 0; count - at >= 4;) {
    if (bytes[at] != 0xFF) return false;
    if (bytes[at + 1] == 0xD9) return true;
    if (++seen == 3) return true;
    at += ((bytes[at + 2] << 8) | bytes[at + 3]) + 2;
  }
  return true;
}

int32_t JpgLoader::Load(const FilePath& path, BaseBitmap* bitmap, int32_t) {
  if (!bitmap) return BitmapResult::kMemoryOrFormat;
  uint8_t* bytes = nullptr;
  int64_t size = 0;
  const int32_t read = ReadWholeFile(path, &bytes, &size);
  if (read == BitmapResult::kCannotOpen) return read;
  // An empty or unreadable file is the decoder's empty-input error.
  if (read != BitmapResult::kOk) return BitmapResult::kMemoryOrFormat;
  const int32_t result = bitmap->DecodeJpeg(bytes, size);
  FreeMem(bytes);
  return result;
}

int32_t JpgSaver::Save(const FilePath& path, const BaseBitmap* bitmap, const BaseContainer* settings, int32_t flags) {
  if (!bitmap) return BitmapResult::kMemoryOrFormat;
  // Tested before encoding, so an oversized picture costs no work and leaves the target file
  // untouched.
  if (bitmap->GetWidth() > GetMaxResolution() || bitmap->GetHeight() > GetMaxResolution()) return BitmapResult::kTooLarge;
  // Quality is 95 without settings or without an entry; the encoder clamps other values to 0 to
  // 100.
  const int32_t quality = settings ? settings->GetInt32(BitmapFormat::kJpegQuality, 95) : 95;
  uint8_t* bytes = nullptr;
  int64_t n = 0;
  const int32_t r = EncodeJpegBlock(*bitmap, quality, (flags & BitmapFormat::kSaveGrey) != 0, &bytes, &n);
  if (r != BitmapResult::kOk) return r;
  const int32_t written = WriteWholeFile(path, bytes, n);
  FreeMem(bytes);
  return written;
}

// ---------------------------------------------------------------------------
// BMP

namespace {

constexpr int32_t kBmpHeader = 14;
constexpr int32_t kInfoHeader = 40;

// Reads a file held in memory front to back; a read past its end marks the
// file as failed, as a file's error state does.
struct ByteReader {
  const uint8_t* data;
  int64_t size;
  // BmpLoader also sets this directly to jump to the pixel data, clamped to size so that the bound
  // in Read still holds.
  int64_t at = 0;
  bool failed = false;
  // All or nothing: a read that does not fit leaves the output as it was and moves to the end, so
  // later reads of one byte or more fail too. A length of 0 succeeds.
  bool Read(void* out, int64_t n) {
    if (n < 0 || at + n > size) {
      failed = true;
      at = size;
      return false;
    }
    std::memcpy(out, data + at, size_t(n));
    at += n;
    return true;
  }
  uint32_t U32() {
    // Zeroed beforehand because a failed Read does not write; a header field past the end
    // therefore reads as 0.
    uint8_t b[4] = {0, 0, 0, 0};
    Read(b, 4);
    return Le32u(b);
  }
  uint16_t U16() {
    uint8_t b[2] = {0, 0};
    Read(b, 2);
    return Le16(b);
  }
  static uint32_t Le32u(const uint8_t* p) { return uint32_t(Le32(p)); }
};

}  // namespace

// Needs 18 bytes: the 14-byte file header and the 4-byte length of the info header, which must be
// 40.
bool BmpLoader::Identify(const FilePath&, const uint8_t* bytes, int32_t count) const {
  return bytes && count >= 18 && bytes[0] == 'B' && bytes[1] == 'M' && Le32(bytes + 14) == kInfoHeader;
}

int32_t BmpLoader::Load(const FilePath& path, BaseBitmap* bitmap, int32_t) {
  if (!bitmap) return BitmapResult::kMemoryOrFormat;
  uint8_t* file = nullptr;
  int64_t size = 0;
  const int32_t opened = ReadWholeFile(path, &file, &size);
  if (opened == BitmapResult::kCannotOpen || opened == BitmapResult::kMemoryOrFormat) return opened;
  // An empty or unreadable file continues with size 0, so its signature reads as 0 and it is
  // refused as content, not as a read error.
  ByteReader in{file, opened == BitmapResult::kOk ? size : 0};
  // Exits after this point go through here, so the file block is freed on each of them.
  auto done = [&](int32_t r) {
    if (file) FreeMem(file);
    return r;
  };
  const uint16_t magic = in.U16();
  const uint32_t fileSize = in.U32();
  in.U16();
  in.U16();
  const uint32_t offset = in.U32();
  // A file too short for its headers reads zeros there and is refused as
  // one this loader does not take; a read error surfaces at the end.
  if (magic != 0x4D42) return done(BitmapResult::kSizeOrContent);
  const uint32_t infoSize = in.U32();
  const int32_t width = int32_t(in.U32());
  const int32_t height = int32_t(in.U32());
  in.U16();
  const int32_t bits = in.U16();
  const uint32_t compression = in.U32();
  const uint32_t imageSize = in.U32();
  for (int i = 0; i < 4; ++i) in.U32();
  if (infoSize != uint32_t(kInfoHeader) || (bits != 24 && bits != 32)) return done(BitmapResult::kSizeOrContent);
  // Values 1 and 2 are the run-length forms handled further down; bit-field files, value 3, are
  // refused.
  if (compression > 2) return done(BitmapResult::kSizeOrContent);
  // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
  // bits.
  const int64_t absWidth = width < 0 ? -int64_t(width) : width, absHeight = height < 0 ? -int64_t(height) : height;
  // A header may claim a picture far larger than the file holds: the pixels
  // are bounded by what the data could cover (a cut file still loads).
  const int64_t available = std::max<int64_t>(0, in.size - (offset != 0 ? int64_t(offset) : in.at));
  // Each available byte vouches for 8 pixels, with a floor of 4,194,304: 1,000,000 bytes of data
  // allow 8,000,000 pixels.
  if (absWidth * absHeight > std::max<int64_t>(int64_t(1) << 22, available * 8)) return done(BitmapResult::kMemoryOrFormat);
  if (absWidth > kMaxSide || absHeight > kMaxSide ||
      bitmap->Init(int32_t(absWidth), int32_t(absHeight), 24, 2, 0) != BitmapResult::kOk)
    return done(BitmapResult::kMemoryOrFormat);
  BaseBitmap* alpha = nullptr;
  // The fourth byte of each 32-bit pixel goes to a separate internal channel, since the bitmap
  // itself is created with 24 bits.
  if (bits == 32 && !(alpha = bitmap->AddChannel(true))) return done(BitmapResult::kMemoryOrFormat);
  if (offset != 0) in.at = std::min<int64_t>(offset, in.size);
  const int32_t rows = int32_t(absHeight);
  // A positive height means the rows are stored bottom-up, so with 3 rows the first one read goes
  // to y = 2; a negative height means top-down and keeps the order.
  auto rowY = [&](int32_t i) { return height > 0 ? rows - 1 - i : i; };
  // The row length follows the signed width, as the file states it.
  const int64_t rowLength = ((int64_t(bits) * width + 31) / 32) * 4;
  if (compression == 0) {
    // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, rounded up to 3 words or 12
    // bytes. A width of zero or below yields no row buffer and ends the load with an error.
    uint8_t* row = rowLength > 0 ? static_cast<uint8_t*>(AllocMem(rowLength)) : nullptr;
    uint8_t* alphaRow = bits == 32 ? static_cast<uint8_t*>(AllocMem(std::max<int64_t>(absWidth, 1))) : nullptr;
    if (!row || (bits == 32 && !alphaRow)) {
      if (row) FreeMem(row);
      if (alphaRow) FreeMem(alphaRow);
      return done(BitmapResult::kMemoryOrFormat);
    }
    for (int32_t i = 0; i < rows; ++i) {
      // A cut file keeps the rows read so far; the reader's failed mark then turns the final
      // result into a read error.
      if (!in.Read(row, rowLength)) break;
      if (bits == 24) {
        for (int64_t x = 0; x < absWidth; ++x) std::swap(row[x * 3], row[x * 3 + 2]);
      } else {
        // Packs four bytes into three within the same buffer. This works because x ascends and the
        // pixel is read into locals first: pixel 1 is read from bytes 4 to 7 and written to 3 to
        // 5, behind what is still unread.
        for (int64_t x = 0; x < absWidth; ++x) {
          const uint8_t b = row[x * 4], g = row[x * 4 + 1], r = row[x * 4 + 2], a = row[x * 4 + 3];
          row[x * 3] = r, row[x * 3 + 1] = g, row[x * 3 + 2] = b;
          alphaRow[x] = a;
        }
      }
      bitmap->SetLine(rowY(i), row, 24);
      if (alpha) alpha->SetPixelRun(0, rowY(i), int32_t(absWidth), alphaRow, 1, ColorMode::kGrey, 0);
    }
    FreeMem(row);
    if (alphaRow) FreeMem(alphaRow);
  } else {
    // Run-length compression does not apply to these depths: the block is
    // read but not decoded, and the picture stays black.
    // The header's sizes are claims: a block longer than the bytes the file
    // really has after the data offset cannot be read, and fails before
    // anything of its claimed size is allocated.
    const int64_t block = std::min<int64_t>(int64_t(imageSize), int64_t(fileSize) - int64_t(offset));
    const bool fits = block <= in.size - in.at;
    uint8_t* data = fits && block > 0 ? static_cast<uint8_t*>(AllocMem(block)) : nullptr;
    uint8_t* row = rowLength > 0 ? static_cast<uint8_t*>(AllocMemClear(rowLength)) : nullptr;
    // A block of zero or negative length needs no reading and passes; otherwise the bytes must
    // really be read, although their content is then dropped.
    const bool ok = fits && (block <= 0 || (data && in.Read(data, block))) && row;
    if (data) FreeMem(data);
    if (!ok) {
      if (row) FreeMem(row);
      return done(BitmapResult::kMemoryOrFormat);
    }
    for (int32_t i = 0; i < rows; ++i) bitmap->SetLine(rowY(i), row, bits);
    FreeMem(row);
  }
  // The picture is left in the bitmap even when a read failed, so a caller may still show the part
  // that loaded.
  return done(in.failed ? BitmapResult::kUnreadableOrUnwritable : BitmapResult::kOk);
}

// Writes 24-bit uncompressed rows and no channels. A bitmap without a store has size 0 by 0 and
// gives a file of just the 54 header bytes.
int32_t BmpSaver::Save(const FilePath& path, const BaseBitmap* bitmap, const BaseContainer* settings, int32_t) {
  if (!bitmap) return BitmapResult::kMemoryOrFormat;
  const int32_t width = bitmap->GetWidth(), height = bitmap->GetHeight();
  if (width > GetMaxResolution() || height > GetMaxResolution()) return BitmapResult::kTooLarge;
  // Rounds the row up to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const int64_t rowLength = (int64_t(width) * 3 + 3) / 4 * 4;
  const int64_t imageBytes = rowLength * height;
  const int64_t total = imageBytes + kBmpHeader + kInfoHeader;
  // Cleared memory supplies the row padding and the header fields not set below, among them the
  // compression value 0.
  uint8_t* out = static_cast<uint8_t*>(AllocMemClear(total));
  if (!out) return BitmapResult::kMemoryOrFormat;
  const int32_t dpi = settings ? settings->GetInt32(BitmapFormat::kBmpDpi, 72) : 72;
  // The header wants pixels per metre, and 300 dpi is mapped to 11808; the default 72 gives 2833
  // after integer division. The product is taken in 64 bits so that a large setting cannot
  // overflow it.
  const int32_t resolution = static_cast<int32_t>(int64_t(dpi) * 11808 / 300);
  Put16(out, 0x4D42);
  Put32(out + 2, static_cast<int32_t>(total));
  Put32(out + 10, kBmpHeader + kInfoHeader);
  uint8_t* info = out + kBmpHeader;
  Put32(info, kInfoHeader);
  Put32(info + 4, width);
  Put32(info + 8, height);
  Put16(info + 12, 1);
  Put16(info + 14, 24);
  Put32(info + 20, static_cast<int32_t>(imageBytes));
  Put32(info + 24, resolution);
  Put32(info + 28, resolution);
  for (int32_t r = 0; r < height; ++r) {
    uint8_t* dst = out + kBmpHeader + kInfoHeader + rowLength * r;
    // The positive height in the header promises bottom-up rows, so file row 0 takes the picture's
    // last line.
    bitmap->GetPixelRun(0, height - 1 - r, width, dst, 3, ColorMode::kRgb, ColorMode::kDither);
    // BMP stores blue first, so red and blue change places after the RGB row has been fetched.
    for (int32_t x = 0; x < width; ++x) std::swap(dst[x * 3], dst[x * 3 + 2]);
  }
  const int32_t written = WriteWholeFile(path, out, total);
  FreeMem(out);
  return written;
}

}  // namespace Tessera
