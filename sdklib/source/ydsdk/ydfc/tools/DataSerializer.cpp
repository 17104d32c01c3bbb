// The serializer's values, groups and binary form.
#include "ydfc/tools/DataSerializer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CFormatString.h"

namespace YDFC::Tools {

using CValue = YDDataSerializer::CValue;
using CGroup = YDDataSerializer::CGroup;

// --- byte order -------------------------------------------------------------

namespace ByteOrderValue {

// The shifted halves are computed as int, so the cast cuts off the bits that v << 8 pushes past
// 16: 0x1234 gives 0x3412.
uint16_t Reverse16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }
uint32_t Reverse32(uint32_t v) {
  // Moves each byte to its mirrored place with masks: 0x11223344 gives 0x44332211.
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}
// Swaps bytes 0 and 7, 1 and 6, 2 and 5, 3 and 4. Applying it twice restores the number.
double ReverseDouble(double value) {
  uint8_t b[8];
  std::memcpy(b, &value, 8);
  for (int i = 0; i < 4; ++i) std::swap(b[i], b[7 - i]);
  std::memcpy(&value, b, 8);
  return value;
}

namespace {
// Copies through memcpy because fields in the byte form follow each other without padding. A
// group's 32-bit total, for one, starts at offset 2, so a direct pointer cast could read a
// misaligned address.
template <class T>
T Load(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// The two overloads let the Read template reverse either width by the type alone.
uint16_t Swap(uint16_t v) { return Reverse16(v); }
uint32_t Swap(uint32_t v) { return Reverse32(v); }

// The stored field, or its reverse, as the state says; an unknown state is
// settled by the reading with the smaller value (compared as Compare).
template <class Unsigned, class Compare>
Unsigned Read(YDDataSerializerContext* context, const void* stored) {
  // The state is 1 for bytes as stored, 0 for reversed and -1 for not yet known. Without a context
  // the bytes are taken as stored.
  Unsigned s = Load<Unsigned>(stored);
  int32_t state = context ? context->byteOrder : 1;
  if (state == 1) return s;
  Unsigned r = Swap(s);
  // A field that reads the same both ways, such as 0, tells nothing about the order, so an unknown
  // state stays unknown for the next field.
  if (r == s) return s;
  if (state == -1) {
    // The choice is kept in the shared context, so the first telling field fixes the order for the
    // later integer readings. With s = 256 and r = 1 the reversed reading is smaller, the state
    // becomes 0 and 1 is returned.
    state = Compare(r) >= Compare(s) ? 1 : 0;
    if (context) context->byteOrder = state;
  }
  return state == 0 ? r : s;
}
}  // namespace

uint8_t ReadU8(const void* stored) { return Load<uint8_t>(stored); }
int8_t ReadI8(const void* stored) { return Load<int8_t>(stored); }
uint16_t ReadU16(YDDataSerializerContext* c, const void* p) { return Read<uint16_t, uint16_t>(c, p); }
int16_t ReadI16(YDDataSerializerContext* c, const void* p) { return int16_t(Read<uint16_t, int16_t>(c, p)); }
uint32_t ReadU32(YDDataSerializerContext* c, const void* p) { return Read<uint32_t, uint32_t>(c, p); }
int32_t ReadI32(YDDataSerializerContext* c, const void* p) { return int32_t(Read<uint32_t, int32_t>(c, p)); }

// Two accounts of the byte form disagree on its order: the georeferencing's
// account of the writer says multi-byte numbers go most significant byte
// first; the serializer's own account makes every header field, length and
// integer little-endian (reversed only to write a reversed-order source back
// as it came), spells out the bytes of a written tree, and has a fresh
// serializer read little-endian data without detecting the order. The
// serializer's own form holds: it is the one every stored record (the
// georeference records among them) was written in and is read back in.
uint16_t WriteU16(const YDDataSerializerContext* c, uint16_t v) {
  return c && c->preserveByteOrder && c->byteOrder == 0 ? Reverse16(v) : v;
}
uint32_t WriteU32(const YDDataSerializerContext* c, uint32_t v) {
  return c && c->preserveByteOrder && c->byteOrder == 0 ? Reverse32(v) : v;
}

}  // namespace ByteOrderValue

void FormatOneNumber(TXString& out, const char* format, uint16_t value) {
  CFormatString f(format);
  f << value;
  out = f.Format();
}
void FormatOneNumber(TXString& out, const char* format, uint64_t value) {
  CFormatString f(format);
  f << value;
  out = f.Format();
}

// --- values -----------------------------------------------------------------

namespace {
constexpr char16_t kByteOrderMark = 0xFEFF;

// The C conversions of the UTF-8 text.
int32_t CAtoi(const TXString& t) { return int32_t(std::atoi(t.GetStdString(kTXEncodingUTF8).c_str())); }
double CAtof(const TXString& t) { return std::atof(t.GetStdString(kTXEncodingUTF8).c_str()); }

TXString FormatInt(int32_t v) {
  CFormatString f("%d");
  f << v;
  return f.Format();
}
TXString FormatReal(double v) {
  CFormatString f("%f");
  f << v;
  return f.Format();
}
}  // namespace

CValue::CValue(YDDataSerializerContext* context) : fContext(context) {}
CValue::CValue(YDDataSerializerContext* context, int8_t value) : fContext(context) { SetInt8(value); }
CValue::CValue(YDDataSerializerContext* context, bool value) : fContext(context) { SetUInt8(value ? 1 : 0); }
CValue::CValue(YDDataSerializerContext* context, int16_t value) : fContext(context) { SetInt16(value); }
CValue::CValue(YDDataSerializerContext* context, uint16_t value) : fContext(context) { SetUInt16(value); }
CValue::CValue(YDDataSerializerContext* context, int32_t value) : fContext(context) { SetInt32(value); }
CValue::CValue(YDDataSerializerContext* context, uint32_t value) : fContext(context) { SetUInt32(value); }
CValue::CValue(YDDataSerializerContext* context, double value) : fContext(context) { SetDouble(value); }
CValue::CValue(YDDataSerializerContext* context, const void* bytes, size_t count) : fContext(context) {
  SetBytes(bytes, count);
}
CValue::CValue(YDDataSerializerContext* context, const TXString& text) : fContext(context) { SetText(text); }
// The labels are a variadic list that must end with a null const char*. An index within the list
// stores that label's text, one past it stores the number itself: with labels "A" and "B", index 1
// stores "B" and index 5 stores the integer 5.
CValue::CValue(YDDataSerializerContext* context, uint32_t index, const char* firstLabel, ...) : fContext(context) {
  va_list args;
  va_start(args, firstLabel);
  for (const char* label = firstLabel; label; label = va_arg(args, const char*)) AddLabel(label);
  va_end(args);
  if (index < fLabels.size()) {
    TXString label = fLabels[index];
    SetText(label);
  } else {
    SetUInt32(index);
  }
}
// Name and labels are not copied. CGroup::AddValue sets the name of its copy afterwards, and
// GetEnumIndex needs a copy without labels.
CValue::CValue(const CValue& other)
    : fContext(other.fContext),
      fFromText(other.fFromText),
      fData(other.fData),
      fType(other.fType),
      fInteger(other.fInteger),
      fReal(other.fReal) {}
CValue::~CValue() = default;

// Takes over the content only. The target keeps its own context, name and labels, so a value
// filled by CGroup::GetValue goes on using the context it was built with.
CValue& CValue::operator=(const CValue& other) {
  if (this != &other) {
    fData = other.fData;
    fType = other.fType;
    fInteger = other.fInteger;
    fReal = other.fReal;
  }
  return *this;
}

// A null pointer or a zero count leaves the value with no bytes.
void CValue::SetRawData(const void* bytes, size_t count) {
  if (bytes && count)
    fData.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
  else
    fData.clear();
}

void CValue::SetInt8(int8_t v) {
  SetRawData(&v, 1);
  fType = kInteger, fInteger = v, fFromText = false;
}
void CValue::SetUInt8(uint8_t v) {
  SetRawData(&v, 1);
  fType = kInteger, fInteger = v, fFromText = false;
}
void CValue::SetInt16(int16_t v) {
  // The bytes hold the serialized form, which WriteU16 may reverse, while fInteger keeps the plain
  // number that ToText prints.
  uint16_t stored = ByteOrderValue::WriteU16(fContext, uint16_t(v));
  SetRawData(&stored, 2);
  fType = kInteger, fInteger = v, fFromText = false;
}
void CValue::SetUInt16(uint16_t v) {
  uint16_t stored = ByteOrderValue::WriteU16(fContext, v);
  SetRawData(&stored, 2);
  fType = kInteger, fInteger = v, fFromText = false;
}
void CValue::SetInt32(int32_t v) {
  uint32_t stored = ByteOrderValue::WriteU32(fContext, uint32_t(v));
  SetRawData(&stored, 4);
  fType = kInteger, fInteger = v, fFromText = false;
}
void CValue::SetUInt32(uint32_t v) {
  uint32_t stored = ByteOrderValue::WriteU32(fContext, v);
  SetRawData(&stored, 4);
  // fInteger is signed, so values from 0x80000000 up turn negative there: 0xFFFFFFFF prints as -1
  // in ToText, while GetUInt reads the four bytes.
  fType = kInteger, fInteger = int32_t(v), fFromText = false;
}
void CValue::SetDouble(double v) {
  SetRawData(&v, 8);
  fType = kReal, fReal = v, fInteger = 0, fFromText = false;
}
void CValue::SetBytes(const void* bytes, size_t count) {
  SetRawData(bytes, count);
  fType = kRaw, fInteger = 0, fReal = 0, fFromText = false;
}
// Narrow text is Mac-encoded bytes with one closing zero. Otherwise the value holds a byte order
// mark, the UTF-16 units and a closing zero unit, so "AB" takes 2 + 4 + 2 = 8 bytes. DecodeText
// tells the two apart by the mark.
void CValue::SetText(const TXString& text) {
  if (fContext && fContext->narrowText) {
    std::string bytes = text.GetStdString(kTXEncodingMac);
    fData.assign(bytes.begin(), bytes.end());
    fData.push_back(0);
  } else {
    fData.resize(2 * text.GetLength() + 4);
    char16_t mark = kByteOrderMark;
    std::memcpy(fData.data(), &mark, 2);
    if (text.GetLength()) std::memcpy(fData.data() + 2, text.GetData(), 2 * text.GetLength());
    std::memset(fData.data() + 2 + 2 * text.GetLength(), 0, 2);
  }
  fType = kText, fInteger = 0, fReal = 0, fFromText = false;
}
// Changes the bytes alone; the kind, the cached numbers and the text flag stay as the last setter
// left them.
void CValue::ReplaceData(const void* bytes, size_t count) { SetRawData(bytes, count); }

void CValue::AddLabel(const char* label) { fLabels.emplace_back(label, kTXEncodingUTF8); }
// The list must end with a null const char*, since the loop has no other way to find its end.
void CValue::AddLabels(const char* firstLabel, ...) {
  va_list args;
  va_start(args, firstLabel);
  for (const char* label = firstLabel; label; label = va_arg(args, const char*)) AddLabel(label);
  va_end(args);
}
// The context is shared, so this makes the order unknown again for every value and group that uses
// it, not just for this value.
void CValue::ResetByteOrder() {
  if (fContext) fContext->byteOrder = -1;
}
// Copies all or nothing: a target that is too small is left untouched. A value shorter than the
// capacity leaves the rest of the target as it was.
bool CValue::CopyData(void* target, size_t capacity) const {
  if (!target || fData.size() > capacity) return false;
  if (!fData.empty()) std::memcpy(target, fData.data(), fData.size());
  return true;
}

// Picks the kind from the spelling: "0x0AFF" becomes the raw bytes 0A FF, "-5" an int32, "1.5" a
// double, and "Layer" or "1e5" stays text. This undoes ToText, which writes raw bytes with the 0x
// prefix and reals with a point.
void CValue::ParseText(const TXString& text) {
  std::string s = text.GetStdString(kTXEncodingUTF8);
  if (s.size() >= 2 && s[0] == '0' && s[1] == 'x') {
    auto nibble = [](char c) -> uint8_t {
      // Only the upper-case digits that ToText writes are known; other characters count as 0.
      if (c >= '0' && c <= '9') return uint8_t(c - '0');
      if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
      return 0;
    };
    std::vector<uint8_t> bytes;
    // Two digits make one byte, the first being the high half. A last digit without a partner is
    // dropped.
    for (size_t i = 2; i + 1 < s.size(); i += 2) bytes.push_back(uint8_t((nibble(s[i]) << 4) | nibble(s[i + 1])));
    SetBytes(bytes.data(), bytes.size());
    return;
  }
  // A number must begin with a digit or a sign; the loop below then allows only digits and points
  // after the first character.
  bool numeric = !s.empty() && ((s[0] >= '0' && s[0] <= '9') || s[0] == '+' || s[0] == '-');
  bool point = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '.') point = true;
    if (i > 0 && !((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) numeric = false;
  }
  if (!numeric)
    SetText(text);
  else if (point)
    SetDouble(std::atof(s.c_str()));
  else
    SetInt32(int32_t(std::atoi(s.c_str())));
}
void CValue::SetFromText(const TXString& text) {
  // The flag has to be set after the parse, because each setter that ParseText ends in clears it.
  ParseText(text);
  fFromText = true;
}

TXString CValue::DecodeText() const {
  size_t size = fData.size();
  // No bytes or a leading zero byte means empty text. This also covers the single zero byte that
  // WriteGroup puts in place of an empty value.
  if (size == 0 || fData[0] == 0) return TXString();
  char16_t first = 0;
  if (size > 1) std::memcpy(&first, fData.data(), 2);
  if (size > 1 && first == kByteOrderMark) {
    std::u16string units;
    // Starts after the mark and stops at the first zero unit or when fewer than two bytes remain,
    // so text without a closing zero is still read within its bounds.
    for (size_t i = 2; i + 1 < size; i += 2) {
      char16_t u;
      std::memcpy(&u, fData.data() + i, 2);
      if (u == 0) break;
      units += u;
    }
    return TXString(units);
  }
  // Without the mark the bytes are Mac text, and the last byte is left out as the closing zero.
  return TXString(reinterpret_cast<const char*>(fData.data()), size - 1, kTXEncodingMac);
}

TXString CValue::ToText() const {
  switch (fType) {
    case kInteger:
      return FormatInt(fInteger);
    case kReal:
      // Values this close to zero get a fixed spelling. The point in it matters: ParseText would
      // turn a plain "0" into an integer, but reads "0.0" as a double.
      return std::fabs(fReal) <= 1e-13 ? TXString("0.0") : FormatReal(fReal);
    case kText:
      return DecodeText();
    default: {
      // Raw values without bytes print as "0", which ParseText reads back as the integer 0.
      if (fData.empty()) return TXString("0");
      static const char* digits = "0123456789ABCDEF";
      std::string s = "0x";
      for (uint8_t b : fData) {
        s += digits[b >> 4];
        s += digits[b & 15];
      }
      return TXString(s);
    }
  }
}

// A value set from text may hold number bytes: "12" is stored as a four-byte integer, which
// DecodeText would take for characters. Such values are therefore printed from their kind, others
// decoded from their bytes.
TXString CValue::GetText() const { return fFromText ? ToText() : DecodeText(); }

// Tries three sources in turn: the printed form of a value set from text, the position of the
// matching label, and the bytes read by their count. Values read from the binary form carry no
// integer kind, so the byte count alone decides the width there.
int32_t CValue::GetInt() const {
  if (fFromText) return CAtoi(ToText());
  if (!fLabels.empty()) {
    TXString text = GetText();
    for (size_t i = 0; i < fLabels.size(); ++i)
      if (fLabels[i] == text) return int32_t(i);
    // Text that matches no label gives 0, the same as the first label.
    return 0;
  }
  switch (fData.size()) {
    case 1:
      return ByteOrderValue::ReadI8(fData.data());
    case 2:
      return ByteOrderValue::ReadI16(fContext, fData.data());
    case 4:
      return ByteOrderValue::ReadI32(fContext, fData.data());
    default:
      // Other sizes go through the printed form: a double 3.7 gives 3, while raw bytes print as
      // "0x..." and give 0, since atoi stops at the x.
      return CAtoi(ToText());
  }
}

// Same order of sources as GetInt, but one, two and four bytes are widened without sign: a byte FF
// gives 255 here and -1 there.
uint32_t CValue::GetUInt() const {
  if (fFromText) return uint32_t(CAtoi(ToText()));
  if (!fLabels.empty()) return uint32_t(GetInt());
  switch (fData.size()) {
    case 1:
      return ByteOrderValue::ReadU8(fData.data());
    case 2:
      return ByteOrderValue::ReadU16(fContext, fData.data());
    case 4:
      return ByteOrderValue::ReadU32(fContext, fData.data());
    default:
      return uint32_t(CAtoi(ToText()));
  }
}

// Finds the index whether the value was stored as a number or as a label's text. Four raw bytes
// count as a number, because a uint32 read from the binary form arrives as raw bytes.
uint32_t CValue::GetEnumIndex() const {
  const bool number = fType == kInteger || fType == kReal || (fType == kRaw && fData.size() == sizeof(uint32_t));
  if (!number) {
    const TXString text = GetText();
    for (size_t i = 0; i < fLabels.size(); ++i)
      if (fLabels[i] == text) return uint32_t(i);
    return 0;
  }
  if (fType == kReal) return uint32_t(GetDouble());
  // GetUInt on a value with labels would compare texts instead of reading the number, so the
  // reading is done on a copy without them.
  CValue plain(*this);
  plain.fLabels.clear();
  return plain.GetUInt();
}

double CValue::GetDouble() const {
  // Only eight bytes are read as a stored double. Other sizes are parsed from the printed form, so
  // an int32 5 goes through "5" to 5.0.
  if (fFromText || fData.size() != 8) return CAtof(ToText());
  double stored;
  std::memcpy(&stored, fData.data(), 8);
  // The state is only consulted here. Unlike the integer readings, a guess made for a double is
  // not written back to the context.
  int32_t state = fContext ? fContext->byteOrder : 1;
  if (state == 1) return stored;
  double reversed = ByteOrderValue::ReverseDouble(stored);
  if (state == 0) return reversed;
  // Unknown order: the reading that gives the smaller whole number.
  return std::fabs(std::trunc(reversed)) < std::fabs(std::trunc(stored)) ? reversed : stored;
}

// --- groups -----------------------------------------------------------------

CGroup::CGroup(YDDataSerializerContext* context, uint16_t id, const char* name) : fContext(context), fID(id) {
  if (name) {
    fName = TXString(name, kTXEncodingUTF8);
  } else {
    // A group without a name is named after its id in hexadecimal: id 26 gives "Gr1A". Groups read
    // from the binary form get their names this way, since that form stores ids only.
    CFormatString f("Gr%X");
    f << id;
    fName = f.Format();
  }
}
CGroup::~CGroup() { Clear(); }

// Destroys the values and the sub-groups with all below them, so pointers got from AddGroup,
// FindGroup or FindValue end here. The group keeps its id and name.
void CGroup::Clear() {
  fValues.clear();
  fGroups.clear();
}
void CGroup::ResetByteOrder() {
  if (fContext) fContext->byteOrder = -1;
}

// Adds without looking for an equal id or name, so duplicates can exist. The group owns the new
// one; the returned pointer survives further additions because the list holds pointers, not the
// groups themselves.
CGroup* CGroup::AddGroup(uint16_t id, const char* name) {
  fGroups.push_back(std::make_unique<CGroup>(fContext, id, name));
  return fGroups.back().get();
}

// Either a matching id or a matching name is enough, and the first hit in order wins. With a null
// name only the id counts.
CGroup* CGroup::FindGroup(uint16_t id, const char* name) const {
  TXString wanted = name ? TXString(name, kTXEncodingUTF8) : TXString();
  for (const auto& g : fGroups)
    if (g->fID == id || (name && g->fName == wanted)) return g.get();
  return nullptr;
}

void CGroup::FindGroups(std::vector<CGroup*>& out, uint16_t id, const char* name) const {
  // Earlier content of the list is dropped, so no match leaves it empty. The matches stay owned by
  // this group.
  out.clear();
  TXString wanted = name ? TXString(name, kTXEncodingUTF8) : TXString();
  for (const auto& g : fGroups)
    if (g->fID == id || (name && g->fName == wanted)) out.push_back(g.get());
}

// Stores a copy bound to this group's context. kAppend adds at the end, an index in use replaces
// that value, and one past the end grows the list.
void CGroup::AddValue(const CValue& value, size_t index, const char* name) {
  auto copy = std::make_unique<CValue>(value);
  copy->fContext = fContext;
  copy->fName = name ? TXString(name, kTXEncodingUTF8) : TXString();
  if (index == kAppend) {
    fValues.push_back(std::move(copy));
    return;
  }
  // The slots in between become null: storing at index 4 in a group of two values leaves slots 2
  // and 3 null. Code that walks the values must expect this.
  if (index >= fValues.size()) fValues.resize(index + 1);
  fValues[index] = std::move(copy);
}

// The name goes first; when it is null or not found, the index decides. The result is null for an
// index past the end and for an unfilled slot.
CValue* CGroup::FindValue(size_t index, const char* name) const {
  if (name) {
    TXString wanted(name, kTXEncodingUTF8);
    for (const auto& v : fValues)
      if (v && !v->fName.IsEmpty() && v->fName == wanted) return v.get();
  }
  return index < fValues.size() ? fValues[index].get() : nullptr;
}

void CGroup::GetValue(CValue& out, size_t index, const char* name) const {
  if (CValue* found = FindValue(index, name))
    out = *found;
  else
    out.SetInt32(0);
}

// The text has to be taken before SetText replaces the bytes. Raw bytes from the binary form
// thereby become a text value, which ToText prints as characters instead of hexadecimal.
bool CGroup::ConvertValueToText(size_t index, const char* name) {
  CValue* found = FindValue(index, name);
  if (!found) return false;
  TXString text = found->GetText();
  found->SetText(text);
  return true;
}

// --- memory contexts ----------------------------------------------------------

CWriteFromMemoryContext::CWriteFromMemoryContext(const CGroup* group) { fGroups.push_back(group); }
// A successful call must be matched by LeaveGroup, since the other methods work on the group on
// top of the stack.
bool CWriteFromMemoryContext::EnterGroup(unsigned index) {
  const CGroup* g = fGroups.back()->GetGroupAt(index);
  if (!g) return false;
  fGroups.push_back(g);
  return true;
}
void CWriteFromMemoryContext::LeaveGroup() {
  // The starting group is never popped, so fGroups.back() stays valid.
  if (fGroups.size() > 1) fGroups.pop_back();
}
uint16_t CWriteFromMemoryContext::GetGroupID() { return fGroups.back()->GetID(); }
bool CWriteFromMemoryContext::EnterValue(unsigned index) {
  // Tests the range and not the pointer. An unfilled slot is entered as null and reported with
  // size 0, so it does not end the value loop in WriteGroup early and the later values keep their
  // positions.
  if (index >= fGroups.back()->GetValueCount()) return false;
  fValues.push_back(fGroups.back()->GetValueAt(index));
  return true;
}
void CWriteFromMemoryContext::LeaveValue() {
  if (!fValues.empty()) fValues.pop_back();
}
uint32_t CWriteFromMemoryContext::GetValueSize() {
  return fValues.empty() || !fValues.back() ? 0 : uint32_t(fValues.back()->GetSize());
}
void CWriteFromMemoryContext::CopyValueData(void* target, size_t count) {
  if (!fValues.empty() && fValues.back() && count <= fValues.back()->GetSize() && count)
    std::memcpy(target, fValues.back()->GetData(), count);
}

CReadFromMemoryContext::CReadFromMemoryContext(CGroup* root) : fRoot(root) {}
// The first group of the data becomes the existing root, which keeps its own id and name. Later
// ones are added below the group on top of the stack.
void CReadFromMemoryContext::BeginGroup(uint16_t id, const char*) {
  if (fStack.empty())
    fStack.push_back(fRoot);
  else
    fStack.push_back(fStack.back()->AddGroup(id, nullptr));
}
void CReadFromMemoryContext::EndGroup(uint16_t, const char*) {
  if (!fStack.empty()) fStack.pop_back();
}
bool CReadFromMemoryContext::AddValue(YDDataSerializerContext* context, const void* data, size_t size, size_t index,
                                      const char* name) {
  if (fStack.empty()) return true;
  CValue value(context);
  // The binary form stores no kinds, so each value arrives as raw bytes and gets its meaning from
  // the getter that reads it.
  value.SetBytes(data, size);
  fStack.back()->AddValue(value, index, name);
  return true;
}

// --- the serializer and its binary form ------------------------------------------

YDDataSerializer::YDDataSerializer(const char* rootName)
    : fRoot(std::make_unique<CGroup>(&fContext, kRootID, rootName ? rootName : "MainGroup")) {}
YDDataSerializer::~YDDataSerializer() {
  if (fRoot) fRoot->Clear();
}

// Writes one group record and returns its length; with a null target it only measures. Both uses
// share the same walk, so the measured size matches what is written. The layout is a 2-byte id, a
// 4-byte total, the values each after a 4-byte length, a zero length, then the sub-groups as
// records of the same form.
size_t YDDataSerializer::WriteGroup(IWriteContext& context, uint8_t* target,
                                    const YDDataSerializerContext& settings) {
  auto put32 = [&](size_t at, uint32_t v) {
    if (!target) return;
    v = ByteOrderValue::WriteU32(&settings, v);
    std::memcpy(target + at, &v, 4);
  };
  // Leaves room for the id and the total. A group with nothing in it takes 6 + 4 = 10 bytes, one
  // with a single int32 takes 6 + 4 + 4 + 4 = 18.
  size_t at = 6;
  for (unsigned i = 0; context.EnterValue(i); ++i) {
    uint32_t n = context.GetValueSize();
    if (n == 0) {
      // A length of 0 ends the value list, so an empty value is written as one zero byte with
      // length 1. That keeps the positions of the values after it.
      put32(at, 1);
      if (target) target[at + 4] = 0;
      at += 5;
    } else {
      put32(at, n);
      if (target) context.CopyValueData(target + at + 4, n);
      at += 4 + size_t(n);
    }
    context.LeaveValue();
  }
  put32(at, 0);
  at += 4;
  for (unsigned i = 0; context.EnterGroup(i); ++i) {
    at += WriteGroup(context, target ? target + at : nullptr, settings);
    context.LeaveGroup();
  }
  // The header comes last because the total is known only after the sub-groups. By then each
  // EnterGroup has been matched by LeaveGroup, so GetGroupID refers to this group again.
  if (target) {
    uint16_t id = ByteOrderValue::WriteU16(&settings, context.GetGroupID());
    std::memcpy(target, &id, 2);
    put32(2, uint32_t(at));
  }
  return at;
}

// Reads one record and reports it to the context as it goes. A false return may come from
// malformed data or from a context that wants no more, and in both cases EndGroup is not called
// for the groups still open. The depth limit bounds the recursion that nested data can cause.
bool YDDataSerializer::ReadGroup(IReadContext& context, YDDataSerializerContext* settings, const uint8_t* data,
                                 size_t available, size_t depth) {
  if (!data || available < 6 || depth >= kMaxDepth) return false;
  uint16_t id = ByteOrderValue::ReadU16(settings, data);
  // With an unknown order and an id of 0, this field settles it: the bytes 12 00 00 00 mean 18 or
  // 0x12000000, and the smaller one is taken.
  size_t total = ByteOrderValue::ReadU32(settings, data + 2);
  context.BeginGroup(id, nullptr);
  size_t at = 6;
  for (size_t position = 0;; ++position) {
    // at never passes available here, so the subtraction cannot wrap.
    if (available - at < 4) return false;
    size_t length = ByteOrderValue::ReadU32(settings, data + at);
    at += 4;
    if (length == 0) break;
    if (length > available - at) return false;
    if (!context.AddValue(settings, data + at, length, position, nullptr)) return false;
    at += length;
  }
  // The total must cover the header, the values and the closing zero length already read; a total
  // of 8 fails, as these take at least 10 bytes.
  if (at > total) return false;
  while (at < total) {
    size_t rest = total - at;
    if (available < at || available - at < 6) return false;
    // Looks ahead at the sub-group's total, which follows its 2-byte id, so the recursive call is
    // confined to that record. A total below 6 is refused there, hence each round moves forward.
    size_t sub = ByteOrderValue::ReadU32(settings, data + at + 2);
    if (sub > rest || sub > available - at) return false;
    if (!ReadGroup(context, settings, data + at, sub, depth + 1)) return false;
    at += sub;
  }
  context.EndGroup(id, nullptr);
  return true;
}

size_t YDDataSerializer::GetSerializedSize() const {
  CWriteFromMemoryContext context(fRoot.get());
  return GetSerializedSize(context);
}
// The buffer must hold at least GetSerializedSize() bytes, as no size is passed along to check
// against.
void YDDataSerializer::WriteTo(void* buffer) const {
  CWriteFromMemoryContext context(fRoot.get());
  WriteTo(context, buffer);
}
bool YDDataSerializer::ReadFrom(const void* data, size_t size) {
  // The tree is emptied before the read and again after a failed one, so a partly read tree never
  // remains. The byte order found stays in the context for the next read until it is reset.
  fRoot->Clear();
  CReadFromMemoryContext context(fRoot.get());
  if (ReadFrom(context, data, size)) return true;
  fRoot->Clear();
  return false;
}
size_t YDDataSerializer::GetSerializedSize(IWriteContext& context) const {
  return WriteGroup(context, nullptr, fContext);
}
void YDDataSerializer::WriteTo(IWriteContext& context, void* buffer) const {
  if (buffer) WriteGroup(context, static_cast<uint8_t*>(buffer), fContext);
}
bool YDDataSerializer::ReadFrom(IReadContext& context, const void* data, size_t size) {
  return ReadGroup(context, &fContext, static_cast<const uint8_t*>(data), size);
}

}  // namespace YDFC::Tools
