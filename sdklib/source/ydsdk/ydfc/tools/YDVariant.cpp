// The typed variant: stores, readings, text conversions and arrays. Byte
// buffers and element blocks come from the wide interface's allocator, the
// element list from the numbered memory routines.
#include "ydfc/tools/YDVariant.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace {

// Asking for 0 bytes gives null just as a failure does, so Grow has to tell the two apart.
void* HostAllocate(uint64_t bytes) { return gSDK && bytes ? gSDK->AllocateMemory(size_t(bytes)) : nullptr; }
void HostFree(void* block) {
  if (block && gSDK) gSDK->FreeMemory(block);
}
// Blocks from here must go back through ListFree and those from HostAllocate through HostFree, as
// the two pairs use different host allocators.
void* ListAllocate(size_t bytes) { return gHostCallBack ? JD_AllocateMemory(gHostCallBack, bytes) : nullptr; }
void ListFree(void* block) {
  if (block && gHostCallBack) JD_FreeMemory(gHostCallBack, block);
}

// The cast picks the signed or unsigned insertion into the format string, to go with the
// conversion the caller chose.
TXString Format(const char* format, uint32_t v, bool isSigned) {
  CFormatString f{TXString(format)};
  if (isSigned)
    f << int32_t(v);
  else
    f << v;
  return f.Format();
}
TXString FormatReal(double v) {
  CFormatString f{TXString("%f")};
  f << v;
  return f.Format();
}

}  // namespace

// The ordered list of element pointers of an array variant.
struct YDVariant::ElementList {
  YDVariant** items = nullptr;
  size_t count = 0;
  size_t capacity = 0;
};

// One shared empty variant, so that GetElement can return a reference for a bad index. It lasts
// until the program ends.
const YDVariant& YDVariant::Empty() {
  static const YDVariant empty;
  return empty;
}

YDVariant::YDVariant() = default;
// Sets a kind without a value: fSize stays 0, and the first store through StoreKeepingWidth then
// takes the value's own width.
YDVariant::YDVariant(EKind kind) : fType(kind) {}
YDVariant::YDVariant(int8_t v) { StoreFixed(kSigned, &v, 1); }
YDVariant::YDVariant(int16_t v) { StoreFixed(kSigned, &v, 2); }
YDVariant::YDVariant(int32_t v) { StoreFixed(kSigned, &v, 4); }
YDVariant::YDVariant(uint8_t v) { StoreFixed(kUnsigned, &v, 1); }
YDVariant::YDVariant(uint16_t v) { StoreFixed(kUnsigned, &v, 2); }
YDVariant::YDVariant(uint32_t v) { StoreFixed(kUnsigned, &v, 4); }
YDVariant::YDVariant(double v) { StoreFixed(kReal, &v, 8); }
YDVariant::YDVariant(float v) { StoreFixed(kFloat, &v, 4); }
// The bool is turned into a byte of exactly 0 or 1 first, so the stored form does not depend on
// how the compiler represents bool.
YDVariant::YDVariant(bool v) {
  uint8_t b = v ? 1 : 0;
  StoreFixed(kBool, &b, 1);
}
YDVariant::YDVariant(const void* bytes, size_t length) {
  fType = kText;
  StoreText(static_cast<const char*>(bytes), bytes ? length : 0);
}
// The first byte holds the length and the text follows it, so the text has at most 255 bytes and
// needs no terminator.
YDVariant::YDVariant(const unsigned char* lengthPrefixed) {
  fType = kText;
  if (lengthPrefixed) StoreText(reinterpret_cast<const char*>(lengthPrefixed + 1), lengthPrefixed[0]);
}
YDVariant::YDVariant(const TXString& text) {
  std::string bytes = text.GetStdString();
  fType = kText;
  StoreText(bytes.data(), bytes.size());
}
// The buffer holds the 4 tag bytes and then the data, but fSize counts the data only. Ten bytes of
// data thus need a buffer of 14 and give fSize 10.
YDVariant::YDVariant(const void* bytes, size_t length, uint32_t tag) {
  fType = kTagged;
  if (!bytes) length = 0;
  if (!Grow(uint64_t(length) + 4)) return;
  std::memcpy(fData, &tag, 4);
  if (length) std::memcpy(static_cast<char*>(fData) + 4, bytes, length);
  fSize = length;
}
YDVariant::YDVariant(uint64_t v) { StoreFixed(kUInt64, &v, 8); }
YDVariant::YDVariant(const YDVariant& other) { CopyFrom(other); }

// Clear returns early for a variant without a buffer and leaves its kind, so the kind is set here.
YDVariant::~YDVariant() {
  Clear(true);
  fType = kEmpty;
}

// Without the self test, Clear would wipe the value before it could be copied.
YDVariant& YDVariant::operator=(const YDVariant& other) {
  if (this != &other) {
    Clear(false);
    CopyFrom(other);
  }
  return *this;
}

// Clear(false) destroys the elements of an array but keeps the buffer, which StoreFixed can reuse
// when it is large enough.
#define YD_VARIANT_ASSIGN(T, kind, width) \
  YDVariant& YDVariant::operator=(T v) {  \
    Clear(false);                         \
    StoreFixed(kind, &v, width);          \
    return *this;                         \
  }
YD_VARIANT_ASSIGN(int8_t, kSigned, 1)
YD_VARIANT_ASSIGN(int16_t, kSigned, 2)
YD_VARIANT_ASSIGN(int32_t, kSigned, 4)
YD_VARIANT_ASSIGN(uint8_t, kUnsigned, 1)
YD_VARIANT_ASSIGN(uint16_t, kUnsigned, 2)
YD_VARIANT_ASSIGN(uint32_t, kUnsigned, 4)
YD_VARIANT_ASSIGN(double, kReal, 8)
YD_VARIANT_ASSIGN(float, kFloat, 4)
YD_VARIANT_ASSIGN(uint64_t, kUInt64, 8)
#undef YD_VARIANT_ASSIGN

YDVariant& YDVariant::operator=(bool v) {
  Clear(false);
  uint8_t b = v ? 1 : 0;
  StoreFixed(kBool, &b, 1);
  return *this;
}
YDVariant& YDVariant::operator=(const TXString& text) {
  Clear(false);
  std::string bytes = text.GetStdString();
  fType = kText;
  StoreText(bytes.data(), bytes.size());
  return *this;
}
YDVariant& YDVariant::operator=(const char* text) {
  Clear(false);
  fType = kText;
  if (text) StoreText(text, std::strlen(text));
  return *this;
}
YDVariant& YDVariant::operator=(const unsigned char* lengthPrefixed) {
  Clear(false);
  fType = kText;
  if (lengthPrefixed) StoreText(reinterpret_cast<const char*>(lengthPrefixed + 1), lengthPrefixed[0]);
  return *this;
}

// ---- buffers ----

// A new buffer of exactly the needed size when the bytes reach the capacity;
// the old bytes move over. False (nothing changed) when the host gives none.
bool YDVariant::Grow(uint64_t bytes) {
  // A capacity equal to the need is not enough: with fCapacity 4, a request for 3 bytes keeps the
  // buffer and one for 4 gets a new block.
  if (bytes < fCapacity) return true;
  void* block = HostAllocate(bytes);
  if (!block) return bytes == 0;
  // An element list has capacity 0, so it is not copied as bytes here; ReleaseBuffer then frees it
  // as a list. The old bytes fit, as the new block is never smaller.
  if (fData && fCapacity) std::memcpy(block, fData, size_t(fCapacity));
  ReleaseBuffer();
  fData = block;
  fCapacity = bytes;
  return true;
}

// The kind is set even when no memory can be had. The variant then has the new kind and no value.
void YDVariant::StoreFixed(int32_t kind, const void* bytes, uint64_t width) {
  fType = kind;
  if (!Grow(width)) {
    fSize = 0;
    return;
  }
  fSize = width;
  std::memcpy(fData, bytes, size_t(width));
}

void YDVariant::StoreText(const char* bytes, uint64_t length) {
  fSize = 0;
  if (length == 0) return;
  if (!Grow(length)) return;
  std::memcpy(fData, bytes, size_t(length));
  fSize = length;
}

void YDVariant::CopyFrom(const YDVariant& other) {
  fType = other.fType;
  if (other.fType == kArray) {
    // An array copies without its elements. A byte buffer kept from an
    // earlier value is not a list and must not be read as one.
    ReleaseBuffer();
    fSize = 0;
    return;
  }
  // The whole capacity is copied and not just fSize bytes, because the tag of tagged data is not
  // counted in fSize. A list left behind in the other variant has capacity 0 and is skipped.
  if (other.fCapacity && other.fData) {
    if (!Grow(other.fCapacity)) return;
    std::memcpy(fData, other.fData, size_t(other.fCapacity));
  }
  fSize = other.fSize;
}

// An array is refused, because its fData is a list and not a byte buffer. An elementSize of 0
// means that count is already in bytes. The value and fSize do not change.
void YDVariant::Reserve(uint64_t count, uint64_t elementSize) {
  if (fType == kArray || count < fCapacity) return;
  Grow(elementSize ? count * elementSize : count);
}

void YDVariant::Clear(bool freeBuffer) {
  fSize = 0;
  if (!fData) return;
  // An array's elements go now; its emptied list stays as the buffer.
  if (fType == kArray) RemoveAllElements();
  fType = kEmpty;
  if (freeBuffer) ReleaseBuffer();
}

// A byte buffer always has a capacity; an element list has none, lives in
// the other allocator and stays behind an emptied array whatever kind is set
// next: it is freed as a list, never read or copied as bytes.
bool YDVariant::HoldsList() const { return fData && fCapacity == 0; }

void YDVariant::ReleaseBuffer() {
  // Both branches end with a null fData and a capacity of 0, so the next store starts afresh.
  if (HoldsList()) {
    FreeList();
    return;
  }
  HostFree(fData);
  fData = nullptr;
  fCapacity = 0;
}

// ---- readings ----

uint32_t YDVariant::LowBytes32() const {
  uint32_t v = 0;
  // Bytes that are not stored stay 0: the two bytes 34 12 (hex) read as 0x1234. More than four
  // stored bytes give 0.
  if (fSize <= 4 && fData) std::memcpy(&v, fData, size_t(fSize));
  return v;
}

namespace {
bool IsInteger(int32_t kind) { return kind == YDVariant::kSigned || kind == YDVariant::kUnsigned; }
}  // namespace

int8_t YDVariant::GetAsInt8() const { return int8_t(GetAsUInt8()); }
// A value of at most one byte is read directly; the rest goes through its text and is cut. A
// stored 300 in four bytes becomes "300" and then 300 - 256 = 44.
uint8_t YDVariant::GetAsUInt8() const {
  if (IsInteger(fType) && fSize <= 1) return uint8_t(LowBytes32());
  return uint8_t(GetAsString().atoi());
}
int16_t YDVariant::GetAsInt16() const { return int16_t(GetAsUInt16()); }
uint16_t YDVariant::GetAsUInt16() const {
  if (IsInteger(fType) && fSize <= 2) return uint16_t(LowBytes32());
  return uint16_t(GetAsString().atoi());
}
int32_t YDVariant::GetAsInteger() const { return int32_t(GetAsUInt32()); }
uint32_t YDVariant::GetAsUInt32() const {
  if (IsInteger(fType) && fSize <= 4) return LowBytes32();
  return uint32_t(GetAsString().atoi());
}
// The flag decides how the byte is widened: 0xFF gives -1 when signed and 255 when unsigned.
int32_t YDVariant::GetAsInt8(bool isSigned) const { return isSigned ? int32_t(GetAsInt8()) : int32_t(GetAsUInt8()); }
int32_t YDVariant::GetAsInt16(bool isSigned) const {
  return isSigned ? int32_t(GetAsInt16()) : int32_t(GetAsUInt16());
}
// The result has 64 bits so that both readings fit: 0xFFFFFFFF gives -1 or 4294967295.
int64_t YDVariant::GetAsInteger(bool isSigned) const {
  return isSigned ? int64_t(GetAsInteger()) : int64_t(GetAsUInt32());
}
// Just a signed value of four bytes is read directly; other kinds and widths go through their
// text.
int32_t YDVariant::GetAsExactInt32() const {
  if (fType == kSigned && fSize == 4) return int32_t(LowBytes32());
  return GetAsString().atoi();
}
double YDVariant::GetAsReal() const {
  if (fType == kReal && fSize == 8) {
    double d;
    std::memcpy(&d, fData, 8);
    return d;
  }
  if (fType == kFloat && fSize == 4) {
    float f;
    std::memcpy(&f, fData, 4);
    return f;
  }
  // Other kinds are converted through their text. GetAsString calls back into this method only
  // when the size is right, so the two cannot call each other without end.
  return GetAsString().atof();
}
float YDVariant::GetAsFloat() const {
  if (fType == kFloat && fSize == 4) {
    float f;
    std::memcpy(&f, fData, 4);
    return f;
  }
  return float(GetAsReal());
}
bool YDVariant::GetAsBool() const {
  if (fType == kBool && fSize == 1) return static_cast<const uint8_t*>(fData)[0] != 0;
  return GetAsString().atoi() != 0;
}
int64_t YDVariant::GetAsInt64() const {
  if (fType == kUInt64 && fSize == 8) {
    uint64_t v;
    std::memcpy(&v, fData, 8);
    return int64_t(v);
  }
  return GetAsString().atol();
}

TXString YDVariant::GetAsString() const {
  switch (fType) {
    case kSigned:
    case kUnsigned:
      if (fSize > 4) return TXString("0");
      // An unsigned value prints unsigned: "%d" would turn the upper half negative.
      return fType == kSigned ? Format("%d", LowBytes32(), true) : Format("%u", LowBytes32(), false);
    case kReal:
      // The size test stops a recursion: GetAsReal asks for the text again when the size is not 8.
      return FormatReal(fSize == 8 ? GetAsReal() : 0.0);
    case kFloat:
      return FormatReal(fSize == 4 ? double(GetAsFloat()) : 0.0);
    case kBool:
      return Format("%d", fSize == 1 && static_cast<const uint8_t*>(fData)[0] != 0 ? 1 : 0, true);
    case kText:
    case kText2:
      // The stored text has no terminating zero, so its length has to be passed along.
      return fSize ? TXString(static_cast<const char*>(fData), size_t(fSize), kTXEncodingUTF8) : TXString();
    case kUInt64: {
      // The whole 64-bit value, so that the text form reads back.
      uint64_t v = 0;
      if (fSize == 8) std::memcpy(&v, fData, 8);
      CFormatString f{TXString("%llu")};
      f << v;
      return f.Format();
    }
    case kInt16: {
      uint16_t v = 0;
      if (fSize == 2) std::memcpy(&v, fData, 2);
      return Format("%d", v, false);
    }
    // Tagged data, arrays and empty variants have no text form; the numeric readings therefore
    // work from an empty string for them.
    default:
      return TXString();
  }
}

TXString YDVariant::GetText(bool* secondKind) const {
  if (secondKind) *secondKind = fType == kText2;
  return GetAsString();
}

uint64_t YDVariant::GetTaggedData(void* destination, uint64_t maximum) const {
  // The sum checks that the buffer really holds the 4 tag bytes and the data behind them.
  if (fType != kTagged || !fData || fSize + 4 > fCapacity) return 0;
  // A null destination asks for the size, so a caller can allocate and call again.
  if (!destination) return fSize;
  uint64_t n = fSize < maximum ? fSize : maximum;
  if (n) std::memcpy(destination, static_cast<const char*>(fData) + 4, size_t(n));
  return n;
}

uint64_t YDVariant::GetTaggedDataAndTag(void* destination, uint64_t maximum, int64_t* tag) const {
  uint64_t n = GetTaggedData(destination, maximum);
  // The tag is given also when there is no data behind it. For another kind, the caller's variable
  // stays as it was.
  if (tag && fType == kTagged && fData && fCapacity >= 4) {
    uint32_t t;
    std::memcpy(&t, fData, 4);
    *tag = int64_t(t);
  }
  return n;
}

// The kinds must be the same, so a signed 5 and an unsigned 5 differ. Tags are not compared.
bool YDVariant::IsEqual(const YDVariant& other) const {
  if (fType != other.fType || fSize != other.fSize) return false;
  if (fSize == 0) return true;
  if (!fData || !other.fData) return false;
  // Tagged data counts its data only, which follows the tag.
  size_t skip = fType == kTagged ? 4 : 0;
  if (fSize + skip > fCapacity || fSize + skip > other.fCapacity) return false;
  return std::memcmp(static_cast<const char*>(fData) + skip, static_cast<const char*>(other.fData) + skip,
                     size_t(fSize)) == 0;
}

// ---- stores by the current kind ----

void YDVariant::StoreKeepingWidth(const void* value, uint64_t width) {
  // A variant without a value yet takes the value's own width.
  uint64_t n = fSize == 0 ? width : fSize;
  // A narrower stored value keeps its width and takes the low bytes: 300 is 0x012C, so one byte
  // keeps 0x2C, which is 44. No more than width bytes are read from value.
  if (n > width) n = width;
  if (!Grow(n)) return;
  std::memcpy(fData, value, size_t(n));  // little-endian: the low-order bytes
  fSize = n;
}

// The text is converted to the kind the variant already has. An empty variant, an array and tagged
// data are left unchanged.
void YDVariant::SetFromString(const TXString& text) {
  switch (fType) {
    case kSigned: {
      int32_t v = text.atoi();
      StoreKeepingWidth(&v, 4);
      break;
    }
    case kUnsigned: {
      int64_t v = text.atoi();
      uint32_t a = uint32_t(v < 0 ? -v : v);  // in 64 bits: the lowest integer has an absolute value too
      StoreKeepingWidth(&a, 4);
      break;
    }
    case kReal: {
      double d = text.atof();
      StoreKeepingWidth(&d, 8);
      break;
    }
    case kFloat: {
      float f = float(text.atof());
      StoreKeepingWidth(&f, 4);
      break;
    }
    case kBool: {
      uint8_t b = (text == "true" || text.atoi() != 0) ? 1 : 0;
      StoreFixed(kBool, &b, 1);
      break;
    }
    case kText: {
      const char* bytes = text.GetCharPtr();
      fSize = 0;
      StoreText(bytes, std::strlen(bytes));
      break;
    }
    case kUInt64: {
      // Unsigned decimal, saturating; a text that is not a number gives 0.
      std::string s = text.GetStdString();
      const char* p = s.c_str();
      while (*p == ' ' || *p == '\t') ++p;
      uint64_t v = 0;
      if (*p != '-') {
        errno = 0;
        char* end = nullptr;
        v = std::strtoull(p, &end, 10);
        // When strtoull uses no character at all, end still equals p; that is how a text without a
        // number is told from a real one.
        if (end == p) v = 0;
      }
      StoreFixed(kUInt64, &v, 8);
      break;
    }
    case kInt16: {
      // The kind's own width is two bytes; one without a value yet takes it.
      int32_t v = text.atoi();
      StoreKeepingWidth(&v, fSize == 0 ? 2 : 4);
      break;
    }
    case kText2: {
      std::string bytes = text.GetStdString();
      fType = kText;
      StoreText(bytes.data(), bytes.size());
      break;
    }
    default:
      break;
  }
}

// An empty variant takes the requested kind. A stored value wider than the new one goes through
// text to keep its width: SetInt8(-1) on a four-byte signed value stores a four-byte -1, whereas
// the direct way would shrink it to one byte. Another kind is kept too, so a double given the
// integer 3 becomes 3.0.
void YDVariant::SetKeepingWidth(int32_t requested, const void* value, uint64_t width, const YDVariant& asText) {
  if (fType == kEmpty) fType = requested;
  if (fType == requested && fSize <= width) {
    StoreKeepingWidth(value, width);
    return;
  }
  SetFromString(asText.GetAsString());
}

// The value's text comes from a full-width temporary, so that a negative
// short or byte converts as itself and not as its bit pattern.
void YDVariant::SetInt8(int8_t v) { SetKeepingWidth(kSigned, &v, 1, YDVariant(int32_t(v))); }
void YDVariant::SetUInt8(uint8_t v) { SetKeepingWidth(kUnsigned, &v, 1, YDVariant(uint32_t(v))); }
void YDVariant::SetInt16(int16_t v) { SetKeepingWidth(kSigned, &v, 2, YDVariant(int32_t(v))); }
void YDVariant::SetUInt16(uint16_t v) { SetKeepingWidth(kSigned, &v, 2, YDVariant(uint32_t(v))); }
void YDVariant::SetInt32(int32_t v) { SetKeepingWidth(kSigned, &v, 4, YDVariant(v)); }
void YDVariant::SetUInt32(uint32_t v) { SetKeepingWidth(kSigned, &v, 4, YDVariant(v)); }
void YDVariant::SetReal(double v) { SetKeepingWidth(kReal, &v, 8, YDVariant(v)); }
void YDVariant::SetFloat(float v) { SetKeepingWidth(kFloat, &v, 4, YDVariant(v)); }
void YDVariant::SetBool(bool v) {
  uint8_t b = v ? 1 : 0;
  SetKeepingWidth(kBool, &b, 1, YDVariant(uint32_t(b)));
}

// ---- arrays ----

YDVariant::ElementList* YDVariant::List() const {
  // Null also for an array that has not had an element yet, since the list is made by the first
  // AppendElement.
  return fType == kArray ? static_cast<ElementList*>(fData) : nullptr;
}

// The cast does not look at fType, because a kept list may sit behind another kind by now. The
// elements were built with placement new, so each needs its destructor call before its block is
// freed.
void YDVariant::FreeList() {
  ElementList* list = static_cast<ElementList*>(fData);
  if (!list) return;
  for (size_t i = 0; i < list->count; ++i) {
    list->items[i]->~YDVariant();
    HostFree(list->items[i]);
  }
  ListFree(list->items);
  ListFree(list);
  fData = nullptr;
  fCapacity = 0;
}

// Variants that hold another kind of value are left alone. Unlike the byte stores, a failed
// allocation throws here.
void YDVariant::AppendElement(const YDVariant& element) {
  if (fType != kEmpty && fType != kArray) return;
  if (!fData) {
    void* block = ListAllocate(sizeof(ElementList));
    if (!block) throw std::bad_alloc();
    fData = new (block) ElementList();
    fType = kArray;
    fSize = 0;
    fCapacity = 0;
  } else if (fType == kEmpty && HoldsList()) {
    // The list an emptied array kept takes the elements again.
    fType = kArray;
  } else if (fType == kEmpty) {
    // An emptied variant keeps its byte buffer; the list needs its own block.
    HostFree(fData);
    fData = nullptr;
    fCapacity = 0;
    // The second call finds no fData and makes the list, so this goes one level deep.
    AppendElement(element);
    return;
  }
  ElementList* list = List();
  if (list->count == list->capacity) {
    // The table grows by half, by at least one: capacities run 0, 1, 2, 3, 4, 6, 9. Only the
    // pointer table moves, so references to elements stay good. The old table is freed after the
    // new one is there, so a throw leaves the list intact.
    size_t grow = list->capacity / 2;
    size_t capacity = list->capacity + (grow ? grow : 1);
    auto** items = static_cast<YDVariant**>(ListAllocate(capacity * sizeof(YDVariant*)));
    if (!items) throw std::bad_alloc();
    if (list->count) std::memcpy(items, list->items, list->count * sizeof(YDVariant*));
    ListFree(list->items);
    list->items = items;
    list->capacity = capacity;
  }
  void* block = HostAllocate(sizeof(YDVariant));
  if (!block) throw std::bad_alloc();
  list->items[list->count++] = new (block) YDVariant(element);
}

size_t YDVariant::GetElementCount() const {
  ElementList* list = List();
  return list ? list->count : 0;
}

const YDVariant& YDVariant::GetElement(size_t index) const {
  ElementList* list = List();
  if (!list || index >= list->count) return Empty();
  return *list->items[index];
}

// Later elements move down one place, so their indexes drop by one. The table keeps its capacity
// for new elements.
void YDVariant::RemoveElement(size_t index) {
  ElementList* list = List();
  if (!list || index >= list->count) return;
  list->items[index]->~YDVariant();
  HostFree(list->items[index]);
  for (size_t i = index + 1; i < list->count; ++i) list->items[i - 1] = list->items[i];
  --list->count;
}

// Goes from the last element to the first, so nothing has to be moved down.
void YDVariant::RemoveAllElements() {
  ElementList* list = List();
  if (!list) return;
  while (list->count) RemoveElement(list->count - 1);
}

TXString FormatIntText(const TXString& format, uint32_t value) {
  CFormatString f{format};
  f << value;
  return f.Format();
}

// The float is widened to double, so the format needs a conversion for double.
TXString FormatFloatText(const TXString& format, float value) {
  CFormatString f{format};
  f << double(value);
  return f.Format();
}
