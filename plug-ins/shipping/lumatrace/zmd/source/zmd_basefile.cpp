// The buffered byte file: disk files through an own 16 KiB buffer, memory
// files through a memory descriptor, numbers in either byte order.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "tessera/BaseFile.h"
#include "tessera/DebugStop.h"
#include "tessera/Threads.h"

namespace Tessera {
namespace {

// Moves bytes and typed values between a caller and an stdio stream or a memory block. Typed
// values pass through ReadNumber and WriteNumber to ReadBytes and WriteBytes, which ask FillBuffer
// whether the window in buffer_ can serve the request and use the stream directly when it answers
// 0. That window holds read-ahead bytes in read mode and unwritten bytes in the write modes, while
// position_ is the caller's logical place in the file. A failure reported through SetError is
// sticky and closes the file at once, so nothing may touch the stream or buffer_ after it.
const char kSource[] = "source/zmd_basefile";
constexpr int64_t kBufferSize = 16384;

// Tests for an exponent of all ones, which covers infinity (0x7F800000) and NaN (such as
// 0x7FC00000); the largest finite value, 0x7F7FFFFF, passes. Working on the bits keeps the test
// valid under compiler options that assume finite maths.
bool IsNonFinite32(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return (bits & 0x7F800000u) == 0x7F800000u;
}
bool IsNonFinite64(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}
// Applied on both reading and writing, so infinities and NaNs turn into 0 without an error being
// raised.
float Finite32(float f) { return IsNonFinite32(f) ? 0.0f : f; }
double Finite64(double d) { return IsNonFinite64(d) ? 0.0 : d; }

}  // namespace

BaseFile* BaseFile::Alloc() { return new BaseFile(); }

// Close comes first so that buffered bytes are still written. Its result is dropped here, so a
// caller who needs to know whether the last bytes arrived calls Close before this.
void BaseFile::Free(BaseFile*& file) {
  if (!file) return;
  file->Close();
  DeleteObj(file);
}

void BaseFile::Init() {
  // Holds one of three things once open: the FILE* of a disk file, the data pointer of a memory
  // file being read, or the descriptor of one being written. memory_ and mode_ tell which.
  handle_ = nullptr;
  memory_ = false;
  error_ = 0;
  byteOrder_ = kBigEndian;
  memSize_ = 0;
  mode_ = kFileRead;
  // -1 means not asked yet; GetLength fills it in.
  length_ = -1;
  position_ = 0;
  buffer_ = nullptr;
  capacity_ = -1;
  EmptyWindow();
  descriptor_ = nullptr;
}

bool BaseFile::OpenSystemFile(const FilePath& name, int32_t mode) {
  if (mode > 5 || mode < 0) {
    DebugStop(__LINE__, kSource);
    SetError(kFileErrState);
    return false;
  }
  char* path = name.ToSystemPath();
  if (!path) return false;
  int flags = O_CLOEXEC;
  int lockOp = LOCK_EX;
  const char* streamMode = "rb";
  switch (mode) {
    case kFileAppend:
      // No O_TRUNC and no O_APPEND: existing content stays, and Open moves to the end itself. The
      // "wb" below does not truncate either, because fdopen leaves an open descriptor's content
      // alone.
      flags |= O_WRONLY | O_CREAT;
      streamMode = "wb";
      break;
    case kFileRead:
    case kFileRead4:
      flags |= O_RDONLY;
      lockOp = LOCK_SH;
      break;
    case kFileWrite:
      flags |= O_WRONLY | O_CREAT;  // truncated once the lock is held
      streamMode = "wb";
      break;
    case kFileReadWrite:
      flags |= O_RDWR | O_CREAT;
      streamMode = "w+b";
      break;
    default:  // shared read: as read, but others may also write
      flags |= O_RDONLY;
      // Every writer of this library shares nothing, so a shared reader
      // keeps them out and waits for them like any reader does.
      lockOp = LOCK_SH;
      break;
  }
  int fd = ::open(path, flags, 0666);
  FreeMem(path);
  if (fd < 0) return false;
  // The sharing rules of the open modes, as advisory locks: readers (shared
  // readers too) keep writers out, writers keep everyone out.
  if (lockOp && ::flock(fd, lockOp | LOCK_NB) != 0) {
    ::close(fd);
    // LOCK_NB makes a conflicting lock fail the open at once instead of waiting. The lock belongs
    // to this open, so a second open of the same file within the process can conflict too; it ends
    // when Close closes the stream.
    return false;
  }
  // O_TRUNC at open would empty a file that somebody else still holds locked, hence the separate
  // step after the lock.
  if (mode == kFileWrite && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  // "w+b" would truncate through the stream; the descriptor is already open,
  // so the stream only attaches to it.
  FILE* stream = ::fdopen(fd, mode == kFileReadWrite ? "r+b" : streamMode);
  // A failed fdopen does not close the descriptor, so it is closed by hand here.
  if (!stream) {
    ::close(fd);
    return false;
  }
  handle_ = stream;
  return true;
}

bool BaseFile::Open(const FilePath& name, int32_t mode, int32_t byteOrder) {
  // A file still open is closed first: left open, its buffered writes would
  // never reach the disk and its handle would be lost.
  if (IsOpen()) Close();
  byteOrder_ = byteOrder;
  int32_t systemMode = mode;
  // The special read modes matter just for opening and locking; from here on the other methods
  // test mode_ against plain kFileRead.
  mode_ = (mode == kFileRead4 || mode == kFileSharedRead) ? kFileRead : mode;
  error_ = 0;
  position_ = 0;
  length_ = -1;
  EmptyWindow();
  memory_ = false;
  descriptor_ = nullptr;
  memSize_ = 0;

  MemoryFile* d = name.GetMemoryDescriptor();
  // Reading accepts a descriptor with attached data or one that was written to; the other modes
  // need a write target. If the flags do not fit, the name is opened as a disk file.
  if (d && ((mode_ == kFileRead && (d->flags & (MemoryFile::kReadAttached | MemoryFile::kWriteTarget))) ||
            (mode_ != kFileRead && (d->flags & MemoryFile::kWriteTarget)))) {
    memory_ = true;
    descriptor_ = d;
    // The handle is the data read from, or the descriptor written to.
    if (mode_ == kFileRead) {
      // The pointer is taken once, so the descriptor's data must neither move nor be freed while
      // this file is open.
      handle_ = const_cast<uint8_t*>(d->data);
      memSize_ = d->size;
    } else {
      // Each mode other than read starts from an empty descriptor, append included.
      d->ResetMemory();
      d->flags |= MemoryFile::kOwnsData;
      memSize_ = 0;
      handle_ = d;
    }
  } else if (OpenSystemFile(name, systemMode)) {
    if (mode_ == kFileReadWrite) {
      // Read-write files get no buffer of their own; stdio does the buffering, and FillBuffer
      // answers 0 for them.
      std::setvbuf(Stream(), nullptr, _IOFBF, 32768);
    } else {
      // With a window of its own the stream must not buffer as well. setvbuf has to run before
      // other operations on the stream.
      std::setvbuf(Stream(), nullptr, _IONBF, 0);
      int64_t size = kBufferSize;
      if (mode_ == kFileRead) {
        int64_t len = GetLength();
        // A short file gets a buffer just above its size: 100 bytes give a capacity of 102, so one
        // fill loads it whole. An empty file still gets 2 bytes, never a zero-sized allocation.
        if (len >= 0 && len < kBufferSize) size = len + 2;
      }
      buffer_ = static_cast<uint8_t*>(AllocMem(size));
      if (!buffer_) {
        SetError(kFileErrMemory);
        return false;
      }
      capacity_ = size;
    }
    if (mode_ == kFileAppend) {
      if (fseeko(Stream(), 0, SEEK_END) != 0) {
        SetError(kFileErrSeek);
        return false;
      }
      // Makes positions count from the start of the file, not from where appending began.
      position_ = ftello(Stream());
    }
  }
  if (!IsOpen()) {
    if (error_ == 0) error_ = kFileErrOpen;
    Close();
    return false;
  }
  return error_ == 0;
}

bool BaseFile::FlushBuffer() {
  // The bytes from winCursor_ to winFill_ are the ones not yet written. Moving the cursor up to
  // the fill afterwards keeps Close from writing them twice.
  if (!buffer_ || winFill_ < 0 || winCursor_ < 0 || winFill_ <= winCursor_) return true;
  int64_t n = winFill_ - winCursor_;
  size_t w = std::fwrite(buffer_ + winCursor_, 1, static_cast<size_t>(n), Stream());
  if (static_cast<int64_t>(w) != n) {
    SetError(kFileErrWrite);
    return false;
  }
  winCursor_ = winFill_;
  return true;
}

bool BaseFile::Close() {
  // A file that is already closed, also one closed by SetError, answers true; earlier failures
  // have to be looked up in error_.
  if (!IsOpen()) return true;
  if (memory_) {
    handle_ = nullptr;
    descriptor_ = nullptr;
    memory_ = false;
    return error_ == 0;
  }
  int32_t firstError = 0;
  // Pending bytes are written only if no error has occurred; after a failure they are dropped.
  if (buffer_ && error_ == 0 && mode_ != kFileRead && winFill_ > winCursor_ && winCursor_ >= 0) {
    int64_t n = winFill_ - winCursor_;
    if (static_cast<int64_t>(std::fwrite(buffer_ + winCursor_, 1, static_cast<size_t>(n), Stream())) != n)
      firstError = kFileErrWrite;
  }
  if (buffer_) FreeMem(buffer_);
  capacity_ = -1;
  EmptyWindow();
  FILE* f = Stream();
  // Cleared before fclose, since the stream is gone whether or not fclose succeeds.
  handle_ = nullptr;
  if (f && std::fclose(f) != 0 && firstError == 0) firstError = kFileErrClose;
  // Set directly, because SetError would call Close again.
  if (firstError && error_ == 0) error_ = firstError;
  return error_ == 0;
}

void BaseFile::SetError(int32_t code) {
  // The first error wins; later ones are mostly consequences of it.
  if (error_ != 0) return;
  error_ = code;
  // A failed memory write leaves no partial data behind. This must precede Close, which clears
  // memory_ and descriptor_.
  if (memory_ && mode_ != kFileRead && descriptor_) descriptor_->ResetMemory();
  Close();
}

// The stream's real offset, which differs from position_ while the window is in use: after reading
// 4 bytes of a 100000-byte file, position_ is 4 but the stream stands at 16384.
int64_t BaseFile::SystemPosition() { return ftello(Stream()); }

// For reading, returns how many of the count bytes are ready at buffer_ + winCursor_, fewer near
// the end of the file. For writing, returns count if there is room at winFill_. 0 tells the caller
// to use the stream itself, or that an error was set, so error_ must be checked first.
int64_t BaseFile::FillBuffer(int64_t count) {
  if (!buffer_) return 0;
  if (mode_ == kFileRead) {
    // Larger than the whole buffer: the window is discarded and the stream placed at position_, so
    // the caller can read straight into its own memory.
    if (count > capacity_) {
      EmptyWindow();
      if (SystemPosition() != position_) {
        if (fseeko(Stream(), position_, SEEK_SET) != 0) {
          SetError(kFileErrSeek);
          return 0;
        }
      }
      return 0;
    }
    int64_t available = 0;
    if (winOffset_ >= 0 && winOffset_ <= position_ && position_ < winOffset_ + winFill_) {
      available = winOffset_ + winFill_ - position_;
      winCursor_ = position_ - winOffset_;
    }
    if (available >= count) return count;
    // Keeps the unread tail and refills behind it. With a full 16384-byte window at offset 0,
    // position 16380 and count 8, 4 bytes move to the front, reading resumes at 16384 and
    // winOffset_ becomes 16380. The ranges may overlap, hence memmove.
    if (available > 0) std::memmove(buffer_, buffer_ + winCursor_, static_cast<size_t>(available));
    int64_t want = position_ + available;
    if (SystemPosition() != want) {
      if (fseeko(Stream(), want, SEEK_SET) != 0) {
        SetError(kFileErrSeek);
        return 0;
      }
    }
    winOffset_ = position_;
    winCursor_ = 0;
    winFill_ = available;
    int64_t toRead = capacity_ - available;
    size_t r = std::fread(buffer_ + available, 1, static_cast<size_t>(toRead), Stream());
    // A short read alone just means the end of the file; ferror tells a real failure apart.
    if (static_cast<int64_t>(r) < toRead && std::ferror(Stream())) {
      SetError(kFileErrRead);
      return static_cast<int64_t>(r);
    }
    winFill_ += static_cast<int64_t>(r);
    return winFill_ < count ? winFill_ : count;
  }
  // Write modes.
  if (winFill_ < 0) {
    winOffset_ = 0;
    winCursor_ = 0;
    winFill_ = 0;
  }
  if (count > capacity_) {
    // Earlier bytes must reach the stream before the caller writes the large block directly, or
    // the two would land in the wrong order.
    if (!FlushBuffer()) return 0;
    EmptyWindow();
    return 0;
  }
  if (capacity_ - winFill_ >= count) return count;
  if (!FlushBuffer()) return 0;
  winCursor_ = winFill_ = 0;
  return count;
}

int64_t BaseFile::ReadBytes(void* dst, int64_t count, bool justTry) {
  if (!IsOpen() || (mode_ != kFileRead && mode_ != kFileReadWrite) || count < 0) {
    DebugStop(__LINE__, kSource);
    SetError(kFileErrState);
    return 0;
  }
  // For a count of zero the result is a success flag, not a byte count, so a caller comparing it
  // with count handles zero beforehand, as ReadString does.
  if (count == 0) return (error_ == 0 && !justTry) ? 1 : 0;
  int64_t got = 0, expected = count;
  if (memory_) {
    int64_t left = memSize_ - position_;
    got = count < left ? count : (left > 0 ? left : 0);
    if (got > 0) std::memcpy(dst, static_cast<const uint8_t*>(handle_) + position_, static_cast<size_t>(got));
  } else {
    int64_t n = FillBuffer(count);
    // SetError has closed the file by now, so buffer_ must not be read.
    if (error_) return 0;
    if (n > 0) {
      std::memcpy(dst, buffer_ + winCursor_, static_cast<size_t>(n));
      winCursor_ += n;
      got = n;
    } else {
      // Only a read too large for the buffer may stop short at the end of
      // the file without an error; one the buffer could not serve found the
      // end already, and cutting it would hand back half a value as read.
      if (mode_ == kFileRead && count > capacity_) {
        int64_t len = GetLength();
        int64_t left = len - position_;
        if (left < 0) left = 0;
        // With 60 bytes left and a capacity of 102, asking for 200 returns 60 without an error.
        if (expected > left) expected = left;
      }
      if (SystemPosition() != position_) {
        if (fseeko(Stream(), position_, SEEK_SET) != 0) {
          SetError(kFileErrSeek);
          return 0;
        }
      }
      size_t r = expected > 0 ? std::fread(dst, 1, static_cast<size_t>(expected), Stream()) : 0;
      got = static_cast<int64_t>(r);
      // C requires a positioning call between reading and writing on the same stream; moving by 0
      // meets that without changing the place.
      if (mode_ == kFileReadWrite) std::fseek(Stream(), 0, SEEK_CUR);  // allow a following write
    }
  }
  position_ += got;
  // With justTry a short count is simply returned and the file stays open; otherwise falling short
  // is an error that closes it.
  if (got < expected && !justTry) {
    SetError(kFileErrRead);
    return 0;
  }
  return got;
}

bool BaseFile::WriteBytes(const void* src, int64_t count) {
  if (!IsOpen() || mode_ == kFileRead || count < 0) {
    SetError(kFileErrState);
    return false;
  }
  if (count == 0) return error_ == 0;
  if (memory_) {
    if (!descriptor_ || !descriptor_->Append(src, count)) {
      SetError(kFileErrMemory);
      return false;
    }
    position_ += count;
    if (position_ > memSize_) memSize_ = position_;
    return true;
  }
  int64_t n = FillBuffer(count);
  if (error_) return false;
  // In the write modes n is either count or 0, so a block is never split between buffer and
  // stream.
  if (n > 0) {
    std::memcpy(buffer_ + winFill_, src, static_cast<size_t>(n));
    winFill_ += n;
    position_ += n;
    return true;
  }
  // Buffered write modes need no seek: the window has just been flushed, so the stream already
  // stands where this block belongs.
  if (!buffer_ && SystemPosition() != position_) {
    if (fseeko(Stream(), position_, SEEK_SET) != 0) {
      SetError(kFileErrSeek);
      return false;
    }
  }
  size_t w = std::fwrite(src, 1, static_cast<size_t>(count), Stream());
  position_ += static_cast<int64_t>(w);
  if (mode_ == kFileReadWrite) std::fseek(Stream(), 0, SEEK_CUR);  // allow a following read
  if (static_cast<int64_t>(w) != count) {
    SetError(kFileErrWrite);
    return false;
  }
  return true;
}

bool BaseFile::Seek(int64_t offset, int32_t origin) {
  if (!IsOpen()) {
    SetError(kFileErrState);
    return false;
  }
  // Origin 0 is absolute and 2 is relative to the current position. These are not the stdio
  // constants: SEEK_END is 2 there, and SEEK_CUR, 1, is refused here. A refused seek also closes
  // the file.
  int64_t target;
  if (origin == 0) {
    target = offset;
  } else if (origin == 2) {
    if (offset == 0) return error_ == 0;
    target = position_ + offset;
  } else {
    DebugStop(__LINE__, kSource);
    SetError(kFileErrState);
    return false;
  }
  if (target < 0) {
    DebugStop(__LINE__, kSource);
    SetError(kFileErrState);
    return false;
  }
  if (memory_) {
    // The end itself is a valid target; beyond it is not.
    if (target > memSize_) {
      DebugStop(__LINE__, kSource);
      SetError(kFileErrState);
      return false;
    }
    position_ = target;
    return true;
  }
  if (mode_ == kFileRead && buffer_) {
    // Reading seeks leave the stream alone; the next FillBuffer moves it if needed. A target
    // inside the window, or exactly at its end, keeps the loaded bytes.
    if (winOffset_ >= 0 && winOffset_ <= target && target <= winOffset_ + winFill_)
      winCursor_ = target - winOffset_;
    else
      EmptyWindow();
    position_ = target;
    return true;
  }
  // Pending bytes belong at the old place and must go out before the stream moves.
  if (buffer_ && !FlushBuffer()) return false;
  EmptyWindow();
  if (fseeko(Stream(), target, SEEK_SET) != 0) {
    SetError(kFileErrSeek);
    return false;
  }
  position_ = target;
  return true;
}

int64_t BaseFile::GetPosition() {
  if (!IsOpen()) {
    SetError(kFileErrState);
    return 0;
  }
  return position_;
}

int64_t BaseFile::GetLength() {
  if (!IsOpen() || (mode_ != kFileRead && mode_ != kFileReadWrite)) {
    DebugStop(__LINE__, kSource);
    SetError(kFileErrState);
    return 0;
  }
  // Must come before the stream is used, as handle_ is no FILE* for a memory file.
  if (memory_) return memSize_;
  if (length_ >= 0) return length_;
  // fstat does not see bytes still held in the stdio buffer.
  if (mode_ == kFileReadWrite) std::fflush(Stream());
  struct stat st {};
  if (::fstat(fileno(Stream()), &st) != 0) {
    SetError(kFileErrSeek);
    return 0;
  }
  // A file open for writing as well changes its length as it is written: a
  // kept length would soon be wrong.
  if (mode_ == kFileReadWrite) return static_cast<int64_t>(st.st_size);
  length_ = static_cast<int64_t>(st.st_size);
  return length_;
}

// ---------------------------------------------------------------------------

bool BaseFile::ReadNumber(void* v, int32_t size) {
  // On failure *v may hold part of the value, unswapped, so it must not be used.
  if (ReadBytes(v, size, false) != size) return false;
  // Swapping for big-endian files presumes a little-endian host: the bytes 00 00 01 02 then read
  // as 258. Single bytes pass through unchanged.
  if (byteOrder_ == kBigEndian) {
    if (size == 2) SwapBytes16(v, 1);
    if (size == 4) SwapBytes32(v, 1);
    if (size == 8) SwapBytes64(v, 1);
  }
  return true;
}

bool BaseFile::WriteNumber(const void* v, int32_t size) {
  // The swap works on a copy, leaving the caller's value intact. Its 8 bytes are the upper limit
  // for size.
  uint8_t tmp[8];
  std::memcpy(tmp, v, static_cast<size_t>(size));
  if (byteOrder_ == kBigEndian) {
    if (size == 2) SwapBytes16(tmp, 1);
    if (size == 4) SwapBytes32(tmp, 1);
    if (size == 8) SwapBytes64(tmp, 1);
  }
  return WriteBytes(tmp, size);
}

bool BaseFile::ReadChar(int8_t* v) { return ReadNumber(v, 1); }
bool BaseFile::WriteChar(int8_t v) { return WriteNumber(&v, 1); }
bool BaseFile::ReadUChar(uint8_t* v) { return ReadNumber(v, 1); }
bool BaseFile::WriteUChar(uint8_t v) { return WriteNumber(&v, 1); }
// Any nonzero byte counts as true; a failed read gives false.
bool BaseFile::ReadBool(bool* v) {
  uint8_t b = 0;
  bool ok = ReadNumber(&b, 1);
  *v = ok && b != 0;
  return ok;
}
bool BaseFile::WriteBool(bool v) {
  uint8_t b = v ? 1 : 0;
  return WriteNumber(&b, 1);
}
bool BaseFile::ReadInt16(int16_t* v) { return ReadNumber(v, 2); }
bool BaseFile::WriteInt16(int16_t v) { return WriteNumber(&v, 2); }
bool BaseFile::ReadUInt16(uint16_t* v) { return ReadNumber(v, 2); }
bool BaseFile::WriteUInt16(uint16_t v) { return WriteNumber(&v, 2); }
bool BaseFile::ReadInt32(int32_t* v) { return ReadNumber(v, 4); }
bool BaseFile::WriteInt32(int32_t v) { return WriteNumber(&v, 4); }
bool BaseFile::ReadUInt32(uint32_t* v) { return ReadNumber(v, 4); }
bool BaseFile::WriteUInt32(uint32_t v) { return WriteNumber(&v, 4); }
bool BaseFile::ReadInt64(int64_t* v) { return ReadNumber(v, 8); }
bool BaseFile::WriteInt64(int64_t v) { return WriteNumber(&v, 8); }
bool BaseFile::ReadUInt64(uint64_t* v) { return ReadNumber(v, 8); }
bool BaseFile::WriteUInt64(uint64_t v) { return WriteNumber(&v, 8); }

// The finite test has to follow the byte swap in ReadNumber, since it looks at the exponent bits.
bool BaseFile::ReadFloat32(float* v) {
  bool ok = ReadNumber(v, 4);
  *v = ok ? Finite32(*v) : 0.0f;
  return ok;
}
bool BaseFile::WriteFloat32(float v) {
  v = Finite32(v);
  return WriteNumber(&v, 4);
}
bool BaseFile::ReadFloat64(double* v) {
  bool ok = ReadNumber(v, 8);
  *v = ok ? Finite64(*v) : 0.0;
  return ok;
}
bool BaseFile::WriteFloat64(double v) {
  v = Finite64(v);
  return WriteNumber(&v, 8);
}

// The order x, y, z is the file layout. Reading stops at the first failure and leaves the later
// components untouched.
bool BaseFile::ReadVector32(Vector32* v) { return ReadFloat32(&v->x) && ReadFloat32(&v->y) && ReadFloat32(&v->z); }
bool BaseFile::WriteVector32(const Vector32& v) { return WriteFloat32(v.x) && WriteFloat32(v.y) && WriteFloat32(v.z); }
bool BaseFile::ReadVector64(Vector* v) { return ReadFloat64(&v->x) && ReadFloat64(&v->y) && ReadFloat64(&v->z); }
bool BaseFile::WriteVector64(const Vector& v) { return WriteFloat64(v.x) && WriteFloat64(v.y) && WriteFloat64(v.z); }
// Stored as off, v1, v2, v3: 12 floats, 48 bytes. Writer and reader must keep the same order.
bool BaseFile::ReadMatrix32(Matrix32* m) {
  return ReadVector32(&m->off) && ReadVector32(&m->v1) && ReadVector32(&m->v2) && ReadVector32(&m->v3);
}
bool BaseFile::WriteMatrix32(const Matrix32& m) {
  return WriteVector32(m.off) && WriteVector32(m.v1) && WriteVector32(m.v2) && WriteVector32(m.v3);
}
bool BaseFile::ReadMatrix64(Matrix* m) {
  return ReadVector64(&m->off) && ReadVector64(&m->v1) && ReadVector64(&m->v2) && ReadVector64(&m->v3);
}
bool BaseFile::WriteMatrix64(const Matrix& m) {
  return WriteVector64(m.off) && WriteVector64(m.v1) && WriteVector64(m.v2) && WriteVector64(m.v3);
}

bool BaseFile::ReadString(String* s) {
  int32_t n = 0;
  if (!ReadInt32(&n)) return false;
  // From here on, a failure leaves the string empty; if the count itself cannot be read, the old
  // text stays.
  s->Free();
  if (n == 0) return true;
  // A count that is negative or larger than what is left cannot be a string
  // of this file.
  if (n < 0 || (mode_ == kFileRead && n > GetLength() - position_)) {
    SetError(kFileErrRead);
    return false;
  }
  // The extra cleared byte ends the text even if the stored bytes lack a terminator, as SetCString
  // is not given n. The 64-bit sum cannot overflow at the largest count.
  auto* bytes = static_cast<char*>(AllocMemClear(static_cast<int64_t>(n) + 1));
  if (!bytes) {
    SetError(kFileErrMemory);
    return false;
  }
  bool ok = ReadBytes(bytes, n, false) == n;
  if (ok) s->SetCString(bytes, -1, CodePage);
  FreeMem(bytes);
  return ok;
}

bool BaseFile::WriteString(const String& s) {
  int32_t len = s.GetEncodedLength(CodePage);
  if (len == 0) return WriteInt32(0);
  char* bytes = s.EncodeCopy(CodePage);
  if (!bytes) {
    SetError(kFileErrMemory);
    return false;
  }
  // The stored count includes one byte beyond the encoded length: a length of 3 goes out as the
  // count 4 and 4 bytes. An empty string is just the count 0.
  bool ok = WriteInt32(len + 1) && WriteBytes(bytes, len + 1);
  FreeMem(bytes);
  return ok;
}

bool BaseFile::ReadFilename(FilePath* f) {
  String s;
  // On failure the path keeps its former text.
  if (!ReadString(&s)) return false;
  f->SetText(s);
  return true;
}

bool BaseFile::WriteFilename(const FilePath& f) { return WriteString(f.Text()); }

}  // namespace Tessera
