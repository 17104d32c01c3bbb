// The buffered byte file of the scene-file library: a disk file or a memory
// block named by a FilePath, in either byte order.
#pragma once

#include <cstdint>
#include <cstdio>

#include "tessera/FilePath.h"
#include "tessera/Math.h"
#include "tessera/String.h"

namespace Tessera {

// Gives disk files and memory blocks one interface of typed reads and writes. A file is set up by
// its constructor, bound to a FilePath, mode and byte order through Open, and closed by its
// destructor at the latest. The last error, the byte order and the buffer window are state of the
// object, so calls on one file affect each other and their order matters.
enum FileMode : int32_t { kFileAppend = 0, kFileRead = 1, kFileWrite = 2, kFileReadWrite = 3, kFileRead4 = 4, kFileSharedRead = 5 };
// The 32-bit value 1 is the bytes 00 00 00 01 in big-endian order and 01 00 00 00 in little-endian
// order.
enum ByteOrder : int32_t { kBigEndian = 1, kLittleEndian = 2 };

// Zero is success and each failure is negative, so a test against 0 is enough to detect an error.
enum FileError : int32_t {
  kFileOk = 0,
  kFileErrOpen = -1,
  kFileErrClose = -2,
  kFileErrRead = -3,
  kFileErrWrite = -4,
  kFileErrSeek = -5,
  kFileErrState = -6,
  kFileErrMemory = -7,
};

class BaseFile : public LibraryObject {
 public:
  BaseFile() { Init(); }
  // Not copyable: two objects holding the same raw handle and buffer would both close them on
  // destruction.
  BaseFile(const BaseFile&) = delete;
  BaseFile& operator=(const BaseFile&) = delete;
  // The result of Close is lost here; call Close directly when a failure has to be noticed.
  ~BaseFile() { Close(); }

  static BaseFile* Alloc();
  static void Free(BaseFile*& file);

  void Init();
  bool Open(const FilePath& name, int32_t mode, int32_t byteOrder);
  bool Close();
  int64_t ReadBytes(void* dst, int64_t count, bool justTry);
  bool WriteBytes(const void* src, int64_t count);
  bool Seek(int64_t offset, int32_t origin);
  int64_t GetPosition();
  int64_t GetLength();
  int32_t GetError() const { return error_; }
  void SetError(int32_t code);
  void SetByteOrder(int32_t order) { byteOrder_ = order; }
  int32_t GetByteOrder() const { return byteOrder_; }
  int32_t GetMode() const { return mode_; }
  bool IsOpen() const { return handle_ != nullptr; }
  bool IsMemory() const { return memory_; }

  bool ReadChar(int8_t* v);
  bool WriteChar(int8_t v);
  bool ReadUChar(uint8_t* v);
  bool WriteUChar(uint8_t v);
  bool ReadBool(bool* v);
  bool WriteBool(bool v);
  bool ReadInt16(int16_t* v);
  bool WriteInt16(int16_t v);
  bool ReadUInt16(uint16_t* v);
  bool WriteUInt16(uint16_t v);
  bool ReadInt32(int32_t* v);
  bool WriteInt32(int32_t v);
  bool ReadUInt32(uint32_t* v);
  bool WriteUInt32(uint32_t v);
  bool ReadInt64(int64_t* v);
  bool WriteInt64(int64_t v);
  bool ReadUInt64(uint64_t* v);
  bool WriteUInt64(uint64_t v);
  bool ReadFloat32(float* v);
  bool WriteFloat32(float v);
  bool ReadFloat64(double* v);
  bool WriteFloat64(double v);
  bool ReadVector32(Vector32* v);
  bool WriteVector32(const Vector32& v);
  bool ReadVector64(Vector* v);
  bool WriteVector64(const Vector& v);
  bool ReadMatrix32(Matrix32* m);
  bool WriteMatrix32(const Matrix32& m);
  bool ReadMatrix64(Matrix* m);
  bool WriteMatrix64(const Matrix& m);
  bool ReadString(String* s);
  bool WriteString(const String& s);
  bool ReadFilename(FilePath* f);
  bool WriteFilename(const FilePath& f);

 private:
  bool OpenSystemFile(const FilePath& name, int32_t mode);
  int64_t FillBuffer(int64_t count);
  bool FlushBuffer();
  // Uses -1 because 0 is a valid offset, the start of the file.
  void EmptyWindow() { winOffset_ = winCursor_ = winFill_ = -1; }
  // The value is passed untyped, so size must match the width of the variable behind v.
  bool ReadNumber(void* v, int32_t size);
  bool WriteNumber(const void* v, int32_t size);

  // Where the system stream stands (a disk file only).
  int64_t SystemPosition();
  // Valid only while memory_ is false, since in memory mode handle_ does not point to a FILE.
  FILE* Stream() const { return static_cast<FILE*>(handle_); }

  // The open handle: the system stream of a disk file; in memory mode the
  // data read from or the memory descriptor written to; null when closed.
  void* handle_ = nullptr;
  bool memory_ = false;
  int32_t error_ = 0;
  int32_t byteOrder_ = kBigEndian;
  int64_t memSize_ = 0;
  int32_t mode_ = kFileRead;
  // Starts at -1, which differs from 0, the length of an empty file.
  int64_t length_ = -1;
  int64_t position_ = 0;
  uint8_t* buffer_ = nullptr;
  int64_t capacity_ = -1;
  int64_t winOffset_ = -1, winCursor_ = -1, winFill_ = -1;
  MemoryFile* descriptor_ = nullptr;
};

}  // namespace Tessera
