// A byte stream over a named file (in large pages loaded on demand and written
// back when evicted or at close), over a movable global memory block, or over
// a file the caller holds open. The calls mirror the usual byte-stream ones.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ConvTypes.h"

namespace wmfconv {

struct ConvStream;

inline constexpr uint32_t kPageSize = 32767;
inline constexpr size_t kNameBuffer = 80;

// ref is the reference record: for a file stream its bytes are the file
// name (zero-terminated, fewer than 80 bytes); for a memory stream (mode with
// 'm') a ConvMemoryRef; for an attached stream (mode with 'p') a ConvMemoryRef
// whose embedded record at offset 2 names the open file (offset 4 of it the
// base offset, offset 8 the file descriptor). Null on failure.
ConvStream* StreamOpen(const ConvFileRef* ref, const char* mode);
// Items read; 0 for item size 0; -1 when the stream is write-only.
long StreamRead(void* buffer, size_t itemSize, size_t count, ConvStream* s);
// Items written; 0 for item size 0; -1 when the stream is read-only.
long StreamWrite(const void* buffer, size_t itemSize, size_t count, ConvStream* s);
// origin 0 base, 1 current, 2 end. 0, or -1 when the position would be negative
// (or, for a read-only file stream, lies beyond the data).
int StreamSeek(ConvStream* s, long offset, int origin);
long StreamTell(const ConvStream* s);
// Writes back and frees the stream; -1 when writing back a page failed.
int StreamClose(ConvStream* s);
// A test double's failure: the next write that starts at `position` writes
// nothing, once.
void StreamFailWriteAt(ConvStream* s, int64_t position);
// Frees a memory stream's record without taking its block. Handed back, the
// block is unlocked and its handle written back into the reference it came
// from; otherwise the block stays locked and the reference's field as the
// open left it, for a caller that holds the handle itself.
void StreamRelease(ConvStream* s, bool handBlockBack = true);

// Little and big-endian reads and writes; each answers false on a short transfer.
bool ReadBytes(ConvStream* s, void* out, size_t n);
bool ReadU8(ConvStream* s, uint8_t* v);
bool ReadBE16(ConvStream* s, uint16_t* v);
bool ReadBE32(ConvStream* s, uint32_t* v);
bool ReadLE16(ConvStream* s, uint16_t* v);
bool ReadLE32(ConvStream* s, uint32_t* v);
bool WriteBytes(ConvStream* s, const void* data, size_t n);
bool WriteBE16(ConvStream* s, uint16_t v);
bool WriteBE32(ConvStream* s, uint32_t v);
bool WriteLE16(ConvStream* s, uint16_t v);
bool WriteLE32(ConvStream* s, uint32_t v);
// Skips n bytes forward; false when fewer remain.
bool Skip(ConvStream* s, long n);
// Bytes from the position to the end of the data.
long Remaining(const ConvStream* s);

}  // namespace wmfconv
