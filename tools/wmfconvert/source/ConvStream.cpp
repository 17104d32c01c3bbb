#include "ConvStream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wmfconv {
namespace {

struct Page {
  int64_t fileOffset = 0;
  uint32_t dirtyStart = 0;
  uint32_t dirtyLength = 0;
  uint64_t stamp = 0;
  uint8_t* buffer = nullptr;
  bool loaded = false;
};

uint64_t gUseStamp = 0;  // library-wide, never reset

}  // namespace

struct ConvStream {
  bool memory = false;
  bool keepFile = false;
  bool canRead = false;
  bool canWrite = false;
  bool append = false;
  int fd = -1;
  uint32_t pageSize = kPageSize;
  int64_t dataLength = 0;
  int64_t position = 0;
  int64_t base = 0;
  ConvMemoryRef* ref = nullptr;
  std::string name;
  std::vector<Page> pages;
  // memory stream
  HGLOBAL block = nullptr;
  uint8_t* data = nullptr;
  size_t capacity = 0;
  int64_t failWriteAt = -1;  // a write starting here fails once
};

namespace {

bool ParseMode(const char* mode, ConvStream* s) {
  if (!mode) return false;
  size_t n = strnlen(mode, 5);
  if (n < 1 || n > 4) return false;
  bool any = false, plus = false;
  for (size_t i = 0; i < n; ++i) {
    switch (mode[i]) {
      case 'a': case 'w': case 'r': case 't': case 'b': any = true; break;
      case '+': any = plus = true; break;
      case 'm': any = true; s->memory = true; break;
      case 'p': s->keepFile = true; break;
      default: break;
    }
  }
  if (!any) return false;
  switch (mode[0]) {
    case 'r': s->canRead = true; s->canWrite = plus; break;
    case 'w': s->canWrite = true; s->canRead = plus; break;
    case 'a': s->canWrite = true; s->append = true; s->canRead = plus; break;
    default: return false;
  }
  return true;
}

bool WriteBack(ConvStream* s, Page& p) {
  if (p.dirtyLength == 0 || !p.buffer) return true;
  uint32_t start = p.dirtyStart, len = p.dirtyLength;
  p.dirtyStart = p.dirtyLength = 0;  // clean whether or not the write succeeds
  ssize_t w = pwrite(s->fd, p.buffer + start, len, off_t(s->base + p.fileOffset + start));
  return w == ssize_t(len);
}

// The buffer of page index, loaded; null when it cannot be had.
uint8_t* PageBuffer(ConvStream* s, size_t index) {
  while (s->pages.size() <= index) {
    Page p;
    p.fileOffset = int64_t(s->pages.size()) * s->pageSize;
    p.stamp = ++gUseStamp;
    s->pages.push_back(p);
  }
  Page& p = s->pages[index];
  if (!p.buffer) {
    p.buffer = static_cast<uint8_t*>(std::calloc(s->pageSize, 1));
    if (!p.buffer) {
      Page* victim = nullptr;
      for (Page& q : s->pages)
        if (q.buffer && (!victim || q.stamp < victim->stamp)) victim = &q;
      if (!victim || s->pages.size() < 2) return nullptr;
      if (!WriteBack(s, *victim)) return nullptr;
      p.buffer = victim->buffer;
      victim->buffer = nullptr;
      victim->loaded = false;
      std::memset(p.buffer, 0, s->pageSize);
    }
    p.loaded = false;
  }
  if (!p.loaded) {
    if (p.fileOffset < s->dataLength) {
      size_t want = size_t(std::min<int64_t>(s->pageSize, s->dataLength - p.fileOffset));
      ssize_t got = pread(s->fd, p.buffer, want, off_t(s->base + p.fileOffset));
      if (got != ssize_t(want)) return nullptr;
    }
    p.loaded = true;
  }
  p.stamp = ++gUseStamp;
  return p.buffer;
}

bool GrowMemory(ConvStream* s, size_t needed) {
  if (needed <= s->capacity) return true;
  size_t size = (needed / 32768) * 32768 + 32767;
  if (!s->block) {
    s->block = GlobalAlloc(GHND, size);
    if (!s->block) return false;
  } else {
    GlobalUnlock(s->block);
    if (!GlobalReAlloc(s->block, size, GMEM_ZEROINIT)) {
      s->data = static_cast<uint8_t*>(GlobalLock(s->block));
      return false;
    }
  }
  s->data = static_cast<uint8_t*>(GlobalLock(s->block));
  s->capacity = size;
  return s->data != nullptr;
}

}  // namespace

ConvStream* StreamOpen(const ConvFileRef* ref, const char* mode) {
  if (!ref) return nullptr;
  auto* s = new (std::nothrow) ConvStream;
  if (!s) return nullptr;
  if (!ParseMode(mode, s)) {
    delete s;
    return nullptr;
  }
  if (s->memory) {
    s->ref = reinterpret_cast<ConvMemoryRef*>(const_cast<ConvFileRef*>(ref));
    HGLOBAL block = s->ref->block;
    s->ref->block = nullptr;
    if (block) {
      s->block = block;
      s->data = static_cast<uint8_t*>(GlobalLock(block));
      if (!s->data) {
        s->ref->block = block;
        delete s;
        return nullptr;
      }
      s->capacity = GlobalSize(block);
      s->dataLength = std::min<int64_t>(s->ref->size, int64_t(s->capacity));
      s->pageSize = uint32_t(std::max<size_t>(kPageSize, s->ref->size));
    }
    return s;
  }
  if (s->keepFile) {
    // The embedded record starts at offset 2: its offset 4 is the base and
    // its offset 8 the descriptor of the file the caller holds open.
    uint32_t base;
    int64_t fd;
    std::memcpy(&base, ref->bytes + 2 + 4, 4);
    std::memcpy(&fd, ref->bytes + 2 + 8, 8);
    struct stat st;
    if (fd < 0 || fd > 0x7FFFFFFF || fstat(int(fd), &st) != 0) {
      delete s;
      return nullptr;
    }
    s->fd = int(fd);
    s->base = base;
    s->dataLength = std::max<int64_t>(0, int64_t(st.st_size) - base);
    return s;
  }
  const char* name = reinterpret_cast<const char*>(ref->bytes);
  size_t n = strnlen(name, kNameBuffer);
  if (n == 0 || n >= kNameBuffer) {
    delete s;
    return nullptr;
  }
  s->name.assign(name, n);
  int flags = s->canRead && s->canWrite ? O_RDWR : s->canWrite ? O_WRONLY : O_RDONLY;
  if (s->append) flags |= O_CREAT;
  // The data length is read back below; pwrite needs no O_APPEND.
  s->fd = open(s->name.c_str(), flags | O_CLOEXEC, 0644);
  if (s->fd < 0 && s->canWrite && !s->canRead) {
    // Pages of a write-only stream are still loaded before a partial write.
    s->fd = open(s->name.c_str(), (flags & ~O_WRONLY) | O_RDWR | O_CLOEXEC, 0644);
  } else if (s->fd >= 0 && s->canWrite && !s->canRead) {
    close(s->fd);
    s->fd = open(s->name.c_str(), (flags & ~O_WRONLY) | O_RDWR | O_CLOEXEC, 0644);
  }
  if (s->fd < 0) {
    delete s;
    return nullptr;
  }
  struct stat st;
  if (fstat(s->fd, &st) != 0) {
    close(s->fd);
    delete s;
    return nullptr;
  }
  s->dataLength = st.st_size;
  return s;
}

long StreamRead(void* buffer, size_t itemSize, size_t count, ConvStream* s) {
  if (!s) return 0;
  if (!s->canRead) return -1;
  if (itemSize == 0 || count == 0) return 0;
  if (count > size_t(INT64_MAX) / itemSize) return 0;
  int64_t want = int64_t(itemSize * count);
  int64_t avail = std::max<int64_t>(0, s->dataLength - s->position);
  int64_t todo = std::min(want, avail);
  uint8_t* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  if (s->memory) {
    if (todo > 0) std::memcpy(out, s->data + s->position, size_t(todo));
    done = todo;
  } else {
    while (done < todo) {
      size_t index = size_t((s->position + done) / s->pageSize);
      uint32_t inPage = uint32_t((s->position + done) % s->pageSize);
      uint8_t* page = PageBuffer(s, index);
      if (!page) break;
      size_t n = size_t(std::min<int64_t>(todo - done, s->pageSize - inPage));
      std::memcpy(out + done, page + inPage, n);
      done += int64_t(n);
    }
  }
  s->position += done;
  return long(done / int64_t(itemSize));
}

void StreamFailWriteAt(ConvStream* s, int64_t position) {
  if (s) s->failWriteAt = position;
}

long StreamWrite(const void* buffer, size_t itemSize, size_t count, ConvStream* s) {
  if (!s) return 0;
  if (!s->canWrite) return -1;
  if (itemSize == 0 || count == 0) return 0;
  if (count > size_t(INT32_MAX) / itemSize) return 0;
  if (s->append) s->position = s->dataLength;
  if (s->failWriteAt >= 0 && s->position == s->failWriteAt) {
    s->failWriteAt = -1;
    return 0;
  }
  int64_t want = int64_t(itemSize * count);
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  if (s->memory) {
    if (!GrowMemory(s, size_t(s->position + want))) return 0;
    std::memcpy(s->data + s->position, in, size_t(want));
    done = want;
  } else {
    while (done < want) {
      size_t index = size_t((s->position + done) / s->pageSize);
      uint32_t inPage = uint32_t((s->position + done) % s->pageSize);
      uint8_t* page = PageBuffer(s, index);
      if (!page) break;
      size_t n = size_t(std::min<int64_t>(want - done, s->pageSize - inPage));
      std::memcpy(page + inPage, in + done, n);
      Page& p = s->pages[index];
      if (p.dirtyLength == 0) {
        p.dirtyStart = inPage;
        p.dirtyLength = uint32_t(n);
      } else {
        uint32_t end = std::max(p.dirtyStart + p.dirtyLength, uint32_t(inPage + n));
        p.dirtyStart = std::min(p.dirtyStart, inPage);
        p.dirtyLength = end - p.dirtyStart;
      }
      done += int64_t(n);
    }
  }
  s->position += done;
  s->dataLength = std::max(s->dataLength, s->position);
  return long(done / int64_t(itemSize));
}

int StreamSeek(ConvStream* s, long offset, int origin) {
  if (!s) return -1;
  int64_t p;
  switch (origin) {
    case 0: p = int64_t(offset); break;
    case 1: p = s->position + offset; break;
    case 2: p = s->dataLength + offset; break;
    default: return -1;
  }
  if (p < 0) return -1;
  s->position = p;
  if (!s->memory && !s->canWrite && p > s->dataLength) return -1;
  return 0;
}

long StreamTell(const ConvStream* s) { return s ? long(s->position) : -1; }

int StreamClose(ConvStream* s) {
  if (!s) return -1;
  int result = 0;
  if (s->memory) {
    if (s->ref && s->ref->block == nullptr) {
      s->ref->block = s->data ? reinterpret_cast<HGLOBAL>(s->data) : nullptr;
      s->ref->size = uint32_t(s->dataLength);
      if (s->ref->release && s->block) {
        GlobalUnlock(s->block);
        GlobalFree(s->block);
      }
    } else if (s->block) {
      GlobalUnlock(s->block);
      GlobalFree(s->block);
    }
  } else {
    for (Page& p : s->pages) {
      if (p.buffer) {
        if (result == 0 && !WriteBack(s, p)) result = -1;
        std::free(p.buffer);
        p.buffer = nullptr;
      }
    }
    if (!s->keepFile && s->fd >= 0 && close(s->fd) != 0) result = -1;
  }
  delete s;
  return result;
}

void StreamRelease(ConvStream* s, bool handBlockBack) {
  if (!s) return;
  if (handBlockBack && s->memory && s->ref && s->block) {
    GlobalUnlock(s->block);
    if (s->ref->block == nullptr) s->ref->block = s->block;
  }
  if (!s->memory) {
    for (Page& p : s->pages) std::free(p.buffer);
    if (!s->keepFile && s->fd >= 0) close(s->fd);
  }
  delete s;
}

bool ReadBytes(ConvStream* s, void* out, size_t n) {
  if (n == 0) return true;
  return StreamRead(out, 1, n, s) == long(n);
}
bool ReadU8(ConvStream* s, uint8_t* v) { return ReadBytes(s, v, 1); }
bool ReadBE16(ConvStream* s, uint16_t* v) {
  uint8_t b[2];
  if (!ReadBytes(s, b, 2)) return false;
  *v = uint16_t(b[0] << 8 | b[1]);
  return true;
}
bool ReadBE32(ConvStream* s, uint32_t* v) {
  uint8_t b[4];
  if (!ReadBytes(s, b, 4)) return false;
  *v = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
  return true;
}
bool ReadLE16(ConvStream* s, uint16_t* v) {
  uint8_t b[2];
  if (!ReadBytes(s, b, 2)) return false;
  *v = uint16_t(b[1] << 8 | b[0]);
  return true;
}
bool ReadLE32(ConvStream* s, uint32_t* v) {
  uint8_t b[4];
  if (!ReadBytes(s, b, 4)) return false;
  *v = uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
  return true;
}
bool WriteBytes(ConvStream* s, const void* data, size_t n) {
  if (n == 0) return true;
  return StreamWrite(data, 1, n, s) == long(n);
}
bool WriteBE16(ConvStream* s, uint16_t v) {
  uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
  return WriteBytes(s, b, 2);
}
bool WriteBE32(ConvStream* s, uint32_t v) {
  uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  return WriteBytes(s, b, 4);
}
bool WriteLE16(ConvStream* s, uint16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  return WriteBytes(s, b, 2);
}
bool WriteLE32(ConvStream* s, uint32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  return WriteBytes(s, b, 4);
}
bool Skip(ConvStream* s, long n) {
  if (n < 0 || Remaining(s) < n) return false;
  return StreamSeek(s, n, 1) == 0;
}
long Remaining(const ConvStream* s) { return s ? long(std::max<int64_t>(0, s->dataLength - s->position)) : 0; }

}  // namespace wmfconv
