// Builders of small pictures and metafiles, and helpers that run the
// library's parts over them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ConvStream.h"
#include "PictReader.h"
#include "Symbols.h"
#include "WmfReader.h"

namespace wmftest {

using Bytes = std::vector<uint8_t>;

// A QuickDraw picture, version 1 or 2, opcode by opcode (big-endian).
struct Pict {
  Bytes b;
  int version;
  // Writes a size word that stays 0, the frame, and the version opcode, so opcodes start at offset
  // 12 in version 1 and, after a 24-byte header opcode, at offset 40 in version 2. Any v other
  // than 1 gets the version 2 layout.
  explicit Pict(int v = 2, int16_t top = 0, int16_t left = 0, int16_t bottom = 100, int16_t right = 100)
      : version(v) {
    W16(0);
    Rect(top, left, bottom, right);
    if (v == 1) {
      U8(0x11);
      U8(0x01);
    } else {
      W16(0x0011);
      W16(0x02FF);
      W16(0x0C00);
      for (int i = 0; i < 24; ++i) U8(0);
    }
  }
  Pict& U8(uint8_t v) { b.push_back(v); return *this; }
  Pict& W16(uint16_t v) { b.push_back(uint8_t(v >> 8)); b.push_back(uint8_t(v)); return *this; }
  Pict& W32(uint32_t v) { W16(uint16_t(v >> 16)); return W16(uint16_t(v)); }
  // Version 1 opcodes are one byte and version 2 opcodes a word, so End gives FF or 00 FF. Nothing
  // is padded here: after data of odd length in version 2, the caller must add the fill byte to
  // keep opcodes on word bounds.
  Pict& Op(uint16_t op) { return version == 1 ? U8(uint8_t(op)) : W16(op); }
  Pict& Rect(int16_t t, int16_t l, int16_t bo, int16_t r) {
    W16(uint16_t(t)); W16(uint16_t(l)); W16(uint16_t(bo)); return W16(uint16_t(r));
  }
  // Vertical comes first, as in QuickDraw's own points.
  Pict& Pt(int16_t v, int16_t h) { W16(uint16_t(v)); return W16(uint16_t(h)); }
  Pict& Raw(const Bytes& x) { b.insert(b.end(), x.begin(), x.end()); return *this; }
  Pict& End() { return Op(0x00FF); }
};

// A metafile record by record (little-endian words).
struct Wmf {
  Bytes b;
  // The optional placeable header takes 22 bytes and the standard one 18, so records start at
  // offset 18 or 40. The size and count fields after the version stay 0 whatever records are
  // added.
  explicit Wmf(bool placeable = false, int16_t l = 0, int16_t t = 0, int16_t r = 1000, int16_t bo = 1000,
               uint16_t upi = 1440, uint16_t type = 1, uint16_t hsize = 9, uint16_t version = 0x0300) {
    if (placeable) {
      uint16_t w[10] = {0xCDD7, 0x9AC6, 0, uint16_t(l), uint16_t(t), uint16_t(r), uint16_t(bo), upi, 0, 0};
      uint16_t sum = 0;
      // The checksum is the XOR of the ten words before it. With the default box and 1440 units
      // the two 1000s cancel, leaving 0xCDD7 ^ 0x9AC6 ^ 0x05A0 = 0x52B1.
      for (uint16_t v : w) { W16(v); sum ^= v; }
      W16(sum);
    }
    W16(type); W16(hsize); W16(version); W32(0); W16(0); W32(0); W16(0);
  }
  Wmf& W16(uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); return *this; }
  Wmf& W32(uint32_t v) { W16(uint16_t(v)); return W16(uint16_t(v >> 16)); }
  Wmf& Rec(uint16_t f, std::vector<uint16_t> params, const Bytes& tail = {}) {
    // The size counts words and includes its own two and the function word. Two parameters and a
    // 3-byte tail give 3 + 2 + 2 = 7 words, the last byte being the padding added below.
    W32(uint32_t(3 + params.size() + (tail.size() + 1) / 2));
    W16(f);
    for (uint16_t p : params) W16(p);
    b.insert(b.end(), tail.begin(), tail.end());
    if (tail.size() & 1) b.push_back(0);
    return *this;
  }
  Wmf& End() { return Rec(0, {}); }
};

// A memory reference over a copy of the bytes (the block belongs to the stream).
inline wmfconv::ConvFileRef MemoryRef(const Bytes& data) {
  wmfconv::ConvFileRef ref{};
  auto* m = reinterpret_cast<wmfconv::ConvMemoryRef*>(&ref);
  m->form = 'm';
  m->block = GlobalAlloc(GHND, data.size());
  // The lock lasts only for the copy, so the stream receives an unlocked block. Empty data has
  // nothing to copy and skips both steps.
  if (!data.empty()) std::memcpy(GlobalLock(m->block), data.data(), data.size());
  if (!data.empty()) GlobalUnlock(m->block);
  m->size = uint32_t(data.size());
  return ref;
}

inline wmfconv::ConvFileRef EmptyMemoryRef() {
  wmfconv::ConvFileRef ref{};
  // Block and size stay zero; a stream opened for writing supplies the block.
  reinterpret_cast<wmfconv::ConvMemoryRef*>(&ref)->form = 'm';
  return ref;
}

// The bytes a memory reference holds after its stream was closed.
inline Bytes RefBytes(wmfconv::ConvFileRef& ref, bool free = true) {
  auto* m = reinterpret_cast<wmfconv::ConvMemoryRef*>(&ref);
  // After StreamClose this field holds the locked block's address, not a handle as in MemoryRef.
  auto* p = static_cast<const uint8_t*>(static_cast<void*>(m->block));
  Bytes out(p, p + m->size);
  // With free set to false the block stays allocated and locked, and releasing it falls to the
  // caller.
  if (free && p) {
    HGLOBAL h = GlobalHandle(p);
    GlobalUnlock(h);
    GlobalFree(h);
    m->block = nullptr;
  }
  return out;
}

// The symbols of a picture read without options (no preamble).
inline std::vector<wmfconv::ConvSymbol*> Symbols(wmfconv::ConvSymbol* head) {
  std::vector<wmfconv::ConvSymbol*> v;
  for (auto* s = head; s; s = s->next) v.push_back(s);
  return v;
}

// Runs a whole conversion in its constructor and owns the resulting symbols. Pointers from list or
// Of are valid only while this object lives.
struct ReadPict {
  wmfconv::ConvSymbol* head = nullptr;
  int16_t status = 0;
  std::vector<wmfconv::ConvSymbol*> list;
  explicit ReadPict(const Bytes& data, wmfconv::ConvOptions* options = nullptr) {
    // Starts from default state, so nothing carries over from an earlier conversion.
    wmfconv::gConv = wmfconv::Conversion{};
    wmfconv::gConv.options = options;
    wmfconv::ConvFileRef ref = MemoryRef(data);
    wmfconv::ConvStream* s = wmfconv::StreamOpen(&ref, "rbm");
    status = wmfconv::ConvertPictToSymbols(s, &head);
    // The stream took the block over when it was opened, so it must let go before the block is
    // freed.
    wmfconv::StreamRelease(s);
    GlobalFree(reinterpret_cast<wmfconv::ConvMemoryRef*>(&ref)->block);
    list = Symbols(head);
    // The options belong to the caller and may not outlive this call, so the global pointer is
    // dropped.
    wmfconv::gConv.options = nullptr;
  }
  ~ReadPict() { wmfconv::FreeSymbols(head); }
  // Symbols after the frame symbol, of the given kind.
  std::vector<wmfconv::ConvSymbol*> Of(uint8_t kind) const {
    // Scans the entire list, first symbol included, and keeps its order.
    std::vector<wmfconv::ConvSymbol*> v;
    for (auto* s : list)
      if (s->kind == kind) v.push_back(s);
    return v;
  }
};

// The counterpart of ReadPict for metafiles, with the same ownership. It does not reset gWmf,
// which tests inspect after a read.
struct ReadWmf {
  wmfconv::ConvSymbol* head = nullptr;
  int16_t status = 0;
  std::vector<wmfconv::ConvSymbol*> list;
  explicit ReadWmf(const Bytes& data, wmfconv::ConvOptions* options = nullptr) {
    wmfconv::gConv = wmfconv::Conversion{};
    wmfconv::gConv.options = options;
    wmfconv::ConvFileRef ref = MemoryRef(data);
    wmfconv::ConvStream* s = wmfconv::StreamOpen(&ref, "rbm");
    status = wmfconv::ConvertWmfToSymbols(s, &head);
    wmfconv::StreamRelease(s);
    GlobalFree(reinterpret_cast<wmfconv::ConvMemoryRef*>(&ref)->block);
    list = Symbols(head);
    wmfconv::gConv.options = nullptr;
  }
  ~ReadWmf() { wmfconv::FreeSymbols(head); }
  std::vector<wmfconv::ConvSymbol*> Of(uint8_t kind) const {
    std::vector<wmfconv::ConvSymbol*> v;
    for (auto* s : list)
      if (s->kind == kind) v.push_back(s);
    return v;
  }
};

// There is no bounds check: at + 1 must lie inside the bytes.
inline uint16_t LE16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
inline uint32_t LE32(const Bytes& b, size_t at) { return uint32_t(LE16(b, at)) | uint32_t(LE16(b, at + 2)) << 16; }
inline uint16_t BE16(const Bytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

// The records of a metafile: (function, offset of the record).
struct WmfRecord {
  uint16_t function;
  size_t offset;
  uint32_t words;
};
inline std::vector<WmfRecord> Records(const Bytes& m) {
  std::vector<WmfRecord> out;
  // The placeable key is stored as the words 0xCDD7, 0x9AC6, low word first, which LE32 joins into
  // 0x9AC6CDD7.
  size_t p = LE32(m, 0) == 0x9AC6CDD7u ? 22 : 0;
  p += 18;
  while (p + 6 <= m.size()) {
    uint32_t words = LE32(m, p);
    uint16_t f = LE16(m, p + 4);
    out.push_back({f, p, words});
    // The record is already in the list, so the end record is included. A size below 3 words could
    // not step past its own header, and 0 would loop forever.
    if (f == 0 || words < 3) break;
    p += size_t(words) * 2;
  }
  return out;
}

inline std::string TempPath(const std::string& name) {
  // Only builds the name. Names are fixed, so tests remove their files themselves.
  return std::string(YD_BINARY_DIR) + "/wmfconvert_test_" + name;
}

}  // namespace wmftest
