// The symbol list: allocation of records, owned blocks, and freeing a list.
// The conversion state that every reader and writer shares lives here too.
#pragma once

#include <cstdint>
#include <string>

#include "ConvTypes.h"

namespace wmfconv {

// State of the one conversion that runs (callers run one at a time).
struct Conversion {
  ConvOptions* options = nullptr;
  ConvSymbol* head = nullptr;
  ConvSymbol* tail = nullptr;
  ImageDecoder decoder = nullptr;
  // Bounds of the list for the WMF writer: frame left, top, right + 1, bottom + 1.
  int32_t boundsLeft = 0, boundsTop = 0, boundsRight = 0, boundsBottom = 0;
};
extern Conversion gConv;

// A zero-filled record appended at the tail of the list being built; null
// when memory ran out.
ConvSymbol* AppendSymbol();
// Takes first and every symbol after it off the list and frees them: what
// an opcode appended before it failed, so that no half-made symbol stays.
void DropSymbolsFrom(ConvSymbol* first);
void ResetList();

// A zero-filled movable block; null when it cannot be had.
HGLOBAL AllocBlock(size_t size);
// Frees a block when it is a live block (non-zero size and lockable).
void FreeBlock(HGLOBAL block);
// A block holding a copy of text (zero-terminated).
HGLOBAL CopyTextBlock(const char* text, size_t length);
// The text of a text block (empty when none).
std::string BlockText(HGLOBAL block);

// Locks a block for the life of the object.
class Locked {
 public:
  explicit Locked(HGLOBAL b) : block_(b), data_(b ? static_cast<uint8_t*>(GlobalLock(b)) : nullptr),
                               size_(data_ ? GlobalSize(b) : 0) {}
  ~Locked() {
    if (data_) GlobalUnlock(block_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  HGLOBAL block_;
  uint8_t* data_;
  size_t size_;
};

// Frees a list and every block it owns; bitmap temporary files are deleted.
void FreeSymbols(ConvSymbol* list);

// The kind's name in the library's kind table.
const char* KindName(uint8_t kind);

// Progress through the options' hook: reports value when it differs from
// *last; answers the hook's status (0 to go on).
int16_t ReportProgress(int32_t value, int32_t* last);

}  // namespace wmfconv
