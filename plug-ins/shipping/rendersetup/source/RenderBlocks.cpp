// The three preference blocks: finding, upgrading and making them. Every
// field is read or written only after the block's size has been checked
// against the field, so a short block from a document is left alone.
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Rendersetup.h"

namespace Rendersetup {

BlockView View(KDObjectHandle block) {
  BlockView v;
  if (!block) return v;
  JDHandle h = reinterpret_cast<JDHandle>(block);
  size_t size = 0;
  JD_GetHandleSize(gHostCallBack, h, &size);
  v.bytes = *reinterpret_cast<uint8_t**>(h);
  v.size = v.bytes ? size : 0;
  return v;
}

uint16_t GetBE16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
void SetBE16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}
double GetReversedDouble(const uint8_t* p) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = p[7 - i];
  double v;
  std::memcpy(&v, b, sizeof v);
  return v;
}
void SetReversedDouble(uint8_t* p, double v) {
  uint8_t b[8];
  std::memcpy(b, &v, sizeof v);
  for (int i = 0; i < 8; ++i) p[i] = b[7 - i];
}

int16_t ChoiceOfValue(int32_t stored) { return stored >= 1 && stored <= 4 ? int16_t(stored - 1) : int16_t(0); }
uint16_t ValueOfChoice(int32_t choice) { return choice >= 1 && choice <= 3 ? uint16_t(choice + 1) : uint16_t(1); }

namespace {

void FillOpenGL(uint8_t* b) {
  SetBE16(b + kVersionOffset, kOpenGLVersion);
  b[86] = 1;
  SetBE16(b + 88, 1);
  b[90] = 1;
  b[91] = 0;
  b[92] = 0;
  SetBE16(b + 94, 1);
  b[96] = 1;
  const uint16_t crease = 70;
  std::memcpy(b + 98, &crease, 2);
  const uint32_t samples = 1;
  std::memcpy(b + 100, &samples, 4);
}

void FillLumatrace(uint8_t* b) {
  SetBE16(b + kVersionOffset, kLumatraceVersion);
  for (int i = 86; i <= 90; ++i) b[i] = 1;
  b[91] = 0;
  SetBE16(b + 92, 3);
  SetBE16(b + 94, 2);
  SetBE16(b + 96, 64);
  SetBE16(b + 98, 3);
  SetBE16(b + 100, 3);
  b[102] = 1;
  b[103] = 0;
}

uint8_t BytePreference(int16_t number, uint8_t fallback) {
  uint8_t v = fallback;
  return JD_GetPreference(gHostCallBack, number, &v) ? v : fallback;
}

void FillHiddenLine(uint8_t* b) {
  SetBE16(b + kVersionOffset, kHiddenLineVersion);
  double smoothing = 0;
  JD_GetPreference(gHostCallBack, 72, &smoothing);
  SetReversedDouble(b + 86, smoothing);
  int32_t linePreference = 0;
  int16_t lineStyle = 0;
  if (!JD_GetPreference(gHostCallBack, 197, &linePreference) ||
      !gSDK->LineStyleFromPreference(linePreference, lineStyle))
    lineStyle = 0;
  SetBE16(b + 94, uint16_t(lineStyle));
  int16_t shade = 0;
  JD_GetPreference(gHostCallBack, 67, &shade);
  SetBE16(b + 96, uint16_t(shade));
  b[98] = BytePreference(47, 0);
  b[99] = BytePreference(144, 1);
  b[100] = BytePreference(280, 1);
  b[101] = BytePreference(281, 1);
}

// A new zeroed memory block with the defaults.
KDObjectHandle NewFree(size_t size, void (*fill)(uint8_t*)) {
  JDHandle h = JD_NewHandle(gHostCallBack, size);
  if (!h) return nullptr;
  auto* bytes = *reinterpret_cast<uint8_t**>(h);
  std::memset(bytes, 0, size);
  fill(bytes);
  return reinterpret_cast<KDObjectHandle>(h);
}

// A new tagged block, made in no list and filled, then attached to the
// document header when there is one.
KDObjectHandle NewAttached(KDObjectHandle header, int32_t tag, size_t size, void (*fill)(uint8_t*)) {
  KDObjectHandle block = JD_NewTaggedAuxData(gHostCallBack, nullptr, OSType(tag), size);
  BlockView v = View(block);
  if (!v.Holds(size)) {
    if (block) JD_DeleteObject(gHostCallBack, block, false);
    return nullptr;
  }
  std::memset(v.bytes + kHeaderBytes, 0, size - kHeaderBytes);
  fill(v.bytes);
  if (header) JD_AttachAuxObject(gHostCallBack, block, header);
  return block;
}

// An old block that is not upgraded goes before its replacement is made.
void Replace(KDObjectHandle old) { JD_DeleteObject(gHostCallBack, old, false); }

// Grows a block to `size` bytes (unlocked for the move, locked again); the
// new bytes start as zero. False when the host could not grow it.
bool Grow(KDObjectHandle block, size_t size) {
  JDHandle h = reinterpret_cast<JDHandle>(block);
  const size_t before = View(block).size;
  JD_UnlockHandle(gHostCallBack, h);
  const bool grown = before >= size || JD_SetHandleSize(gHostCallBack, h, size);
  JD_LockHandle(gHostCallBack, h);
  if (!grown) return false;
  BlockView v = View(block);
  if (!v.Holds(size)) return false;
  if (before < size) std::memset(v.bytes + before, 0, size - before);
  return true;
}

// The header's block of a tag. `usable` is false when there is a block too
// short to hold its version: that one is left alone.
struct Found {
  KDObjectHandle header = nullptr, block = nullptr;
  BlockView view;
  int16_t version = 0;
  bool usable = true;
};
Found FindBlock(int32_t tag) {
  Found f;
  f.header = JD_GetDocumentHeader(gHostCallBack);
  f.block = f.header ? JD_FindTaggedAuxData(gHostCallBack, f.header, OSType(tag)) : nullptr;
  if (!f.block) return f;
  f.view = View(f.block);
  f.usable = f.view.Holds(kVersionOffset + 2);
  if (f.usable) f.version = int16_t(GetBE16(f.view.bytes + kVersionOffset));
  return f;
}

}  // namespace

KDObjectHandle NewOpenGLBlock() { return NewFree(kOpenGLSize, &FillOpenGL); }
KDObjectHandle NewLumatraceBlock() { return NewFree(kLumatraceSize, &FillLumatrace); }
KDObjectHandle NewHiddenLineBlock() { return NewFree(kHiddenLineSize, &FillHiddenLine); }

KDObjectHandle GetOpenGLBlock() {
  Found f = FindBlock(kOpenGLTag);
  KDObjectHandle header = f.header, block = f.block;
  if (block) {
    if (!f.usable) return nullptr;
    BlockView v = f.view;
    const int16_t version = f.version;
    if (version >= kOpenGLVersion) return v.Holds(kOpenGLSize) ? block : nullptr;
    if (version >= 2) {
      if (!Grow(block, kOpenGLSize)) return nullptr;
      v = View(block);
      uint8_t* b = v.bytes;
      const uint32_t samples = 1;
      std::memcpy(b + 100, &samples, 4);
      b[96] = 1;
      const uint16_t crease = 70;
      std::memcpy(b + 98, &crease, 2);
      if (version < 4) {
        b[90] = 1;
        b[91] = b[92] = b[93] = 0;
        SetBE16(b + 94, 1);
      }
      SetBE16(b + kVersionOffset, kOpenGLVersion);
      return block;
    }
    Replace(block);
  }
  return NewAttached(header, kOpenGLTag, kOpenGLSize, &FillOpenGL);
}

KDObjectHandle GetLumatraceBlock() {
  Found f = FindBlock(kLumatraceTag);
  KDObjectHandle header = f.header, block = f.block;
  if (block) {
    if (!f.usable) return nullptr;
    BlockView v = f.view;
    const int16_t version = f.version;
    if (version > 3) return v.Holds(kLumatraceSize) ? block : nullptr;
    if (version == 2) {
      // The fields of version 2 end with the detail at 92.
      if (!v.Holds(94) || !Grow(block, kLumatraceSize)) return nullptr;
      uint8_t* b = View(block).bytes;
      SetBE16(b + kVersionOffset, kLumatraceVersion);
      std::memcpy(b + 98, b + 92, 2);
      std::memcpy(b + 100, b + 92, 2);
      b[102] = b[87];
      b[103] = 0;
      return block;
    }
    Replace(block);
  }
  return NewAttached(header, kLumatraceTag, kLumatraceSize, &FillLumatrace);
}

KDObjectHandle GetHiddenLineBlock() {
  Found f = FindBlock(kHiddenLineTag);
  KDObjectHandle header = f.header, block = f.block;
  if (block) {
    if (!f.usable) return nullptr;
    BlockView v = f.view;
    const int16_t version = f.version;
    if (version == kHiddenLineVersion) return v.Holds(kHiddenLineSize) ? block : nullptr;
    if (version >= 1 && version <= 3) {
      // Older layouts keep the angle, the line style and the shade factor
      // (through byte 97); the version number stays as stored.
      if (!v.Holds(98) || !Grow(block, kHiddenLineSize)) return nullptr;
      uint8_t* b = View(block).bytes;
      if (version == 1) b[98] = 0;
      if (version <= 2) b[99] = 1;
      b[100] = 1;
      b[101] = 1;
      return block;
    }
    Replace(block);
  }
  return NewAttached(header, kHiddenLineTag, kHiddenLineSize, &FillHiddenLine);
}

}  // namespace Rendersetup
