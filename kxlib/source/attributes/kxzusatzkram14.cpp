// The extra host attribute and the small routines of the attribute classes.
#include "kx/kxzusatz14.h"

#include <cstring>
#include <string>
#include <utility>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxnumeric.h"

// Clears the whole object bytewise before init() sets the starting values. This holds only while
// the class has no virtual methods and no members that need construction.
zusatzkram14::zusatzkram14() {
  std::memset(this, 0, sizeof *this);
  init();
}

void zusatzkram14::init() {
  std::memset(daten, 0, sizeof daten);
  daten[34] = 100;
  const int16_t one = 1;
  std::memcpy(daten + 40, &one, 2);
  nach_klasse = 0;
  aktiv = 0;
}

// Stores 1 for any non-zero flag, because equals compares the stored values directly: flags 4 and
// 1 must count as the same.
bool zusatzkram14::set_on(uint8_t flag) {
  aktiv = flag ? 1 : 0;
  return is_on();
}

bool zusatzkram14::set_by_class(uint8_t flag) {
  nach_klasse = flag ? 1 : 0;
  return is_by_class();
}

// Two switched-off values are equal whatever else they hold, and two by-class values are equal
// whatever their records hold. Only after that does the host compare the records, and without a
// host this last step gives false.
bool zusatzkram14::equals(const zusatzkram14* other) const {
  if (!other || aktiv != other->aktiv) return false;
  if (!aktiv) return true;
  if (nach_klasse != other->nach_klasse) return false;
  if (nach_klasse) return true;
  return gSDK && gSDK->ExtraAttributesEqual(this, other);
}

bool zusatzkram14::read_from_document(CallBackBlock*) {
  init();
  if (!gSDK) return false;
  aktiv = gSDK->IsExtraAttributeEnabled() ? 1 : 0;
  nach_klasse = gSDK->GetExtraAttributeByClass(nullptr) ? 1 : 0;
  return gSDK->GetDefaultExtraAttribute(this);
}

// By class, only the switch is written and the default record is not sent.
void zusatzkram14::write_to_document(CallBackBlock*) const {
  if (!gSDK || !gSDK->IsExtraAttributeEnabled()) return;
  gSDK->SetDefaultExtraAttributeByClass(nach_klasse != 0);
  if (nach_klasse == 0) gSDK->SetDefaultExtraAttribute(this);
}

void zusatzkram14::read_from_object(CallBackBlock*, KDObjectHandle h) {
  init();
  if (!h || !gSDK) return;
  aktiv = gSDK->GetObjectExtraAttributeOn(h) ? 1 : 0;
  nach_klasse = gSDK->GetExtraAttributeByClass(h) ? 1 : 0;
  gSDK->GetObjectExtraAttribute(h, this);
}

void zusatzkram14::apply_to_object(CallBackBlock*, KDObjectHandle h, const void*) const {
  if (!h || !gSDK || !gSDK->IsExtraAttributeEnabled()) return;
  gSDK->SetObjectExtraAttributeOn(h, aktiv != 0);
  gSDK->SetObjectExtraAttributeByClass(h, nach_klasse != 0);
  if (nach_klasse == 0) gSDK->SetObjectExtraAttribute(h, this);
}

// The type is taken before the members are walked, and the members are handled before the object
// itself. Type 0 is only walked through.
void zusatzkram14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h, const void* walk) const {
  if (!h || !gSDK || !gSDK->IsExtraAttributeEnabled()) return;
  const int16_t type = gSDK->GetObjectType(h);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) apply_to_tree(cb, m, walk);
  if (type != 0 && gSDK->IsExtraAttributeEnabled()) apply_to_object(cb, h, walk);
}

// ---- small routines ----

bool kx_bool_to_flag16(uint8_t flag, int16_t& out) {
  out = flag ? 1 : 0;
  return out != 0;
}

bool kx_flag16_to_bool(int16_t value, uint8_t& out) {
  out = value ? 1 : 0;
  return out != 0;
}

bool kx_test_flags_into(int32_t word, int32_t mask, uint8_t& out) {
  out = kx_has_flag(word, mask) ? 1 : 0;
  return out != 0;
}

bool kx_is_vtab_or_quote(char16_t c) { return c == 11 || c == u'"'; }

// With n = 10 a text of up to 8 bytes is copied with its zero; from 9 bytes on, target becomes
// empty and is not cut short. target needs room for one byte even when n is 0.
void kx_copy_if_shorter(char* target, const char* source, int32_t n) {
  if (!target) return;
  if (source && int32_t(std::strlen(source)) < n - 1)
    std::memcpy(target, source, std::strlen(source) + 1);
  else
    target[0] = 0;
}

void kx_assign_text(TXString& target, const TXString& source) { target = source; }

void kx_append_char_if(uint8_t flag, char16_t c, TXString& text) {
  if (flag) text += c;
}

// A negative first means that no index was seen yet. Starting from -1 and 0, the indices 4, 5, 6
// give first 4 and count 3.
void kx_count_index(int32_t index, int32_t& first, int32_t& count) {
  if (first < 0) first = index;
  ++count;
}

// Fits the pair from kx_count_index for a run without gaps: 4 and 3 give 6. A negative first or
// count leaves last as it was.
void kx_last_index(int32_t first, int32_t count, int32_t& last) {
  if (first >= 0 && count >= 0) last = first + count - 1;
}

void kx_clear_three_flags(uint8_t* flags) {
  if (flags) flags[0] = flags[1] = flags[2] = 0;
}

// field must hold 90 bytes: strncpy writes exactly 89, padding with zeros, and the closing zero is
// set separately because a long source would leave none.
void kx_copy_name_field(const char* source, char* field) {
  if (!field) return;
  std::strncpy(field, source ? source : "", 89);
  field[89] = 0;
}

void kx_text_to_name_field(const TXString& text, char* field) {
  if (!field) return;
  const std::string utf8 = text.GetStdString();
  const size_t n = utf8.size() < 88 ? utf8.size() : 88;
  std::memset(field, 0, 90);
  std::memcpy(field, utf8.data(), n);
}

void kx_name_field_to_text(const char* source, TXString& out) { out = TXString(source ? source : ""); }

// Swapping twice restores the record, so the same call serves both directions. The highest byte
// touched is 71, so record needs at least 72 bytes.
void kx_swap_record76(uint8_t* record) {
  if (!record) return;
  for (int offset : {0, 2, 10, 12, 22, 68, 70}) std::swap(record[offset], record[offset + 1]);
}
