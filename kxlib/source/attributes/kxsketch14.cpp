// Sketch style and line-thickness table.
#include "kx/kxsketch14.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"

namespace {
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
constexpr int16_t kSketchVariable = 1100;
}  // namespace

// ---- sketch style ----
void kxsketchstyle14::init() {
  name = TXString();
  flags = 0;
  for (int32_t& v : values) v = 0;
  reset_flags();
}
void kxsketchstyle14::reset_flags() {
  kx_set_flags(flags, kUsed, true);
  kx_set_flags(flags, kDocumentStyle, true);
  kx_set_flags(flags, kNone, false);
}
bool kxsketchstyle14::equals(const kxsketchstyle14* o) const {
  return o && name.Equal(o->name) && flags == o->flags && std::memcmp(values, o->values, sizeof values) == 0;
}
void kxsketchstyle14::set_from_index(CallBackBlock* cb, int32_t index) {
  if (index == -2) {
    name = TXString();
    kx_set_flags(flags, kNone, true);
    kx_set_flags(flags, kDocumentStyle, false);
    return;
  }
  kx_set_flags(flags, kNone, false);
  if (index != 0) {
    kx_set_flags(flags, kDocumentStyle, false);
    name = TXString();
    if (gSDK) gSDK->GetNameByIndex(index, name);
    if (name.IsEmpty()) kx_set_flags(flags, kNone, true);
    return;
  }
  name = TXString();
  kx_set_flags(flags, kDocumentStyle, true);
}
int32_t kxsketchstyle14::get_index(CallBackBlock*) const {
  if (kx_has_flag(flags, kNone)) return -2;
  if (kx_has_flag(flags, kDocumentStyle)) return 0;
  int32_t index = 0;
  if (name.IsEmpty() || !gSDK || !gSDK->GetIndexByName(name, index)) return 0;
  return index;
}
void kxsketchstyle14::read_from_document(CallBackBlock* cb) {
  if (kx_has_flag(flags, kUsed)) set_from_index(cb, JD_Routine976(Cb(cb)));
}
void kxsketchstyle14::write_to_document(CallBackBlock* cb) const {
  if (!kx_has_flag(flags, kUsed) || !gSDK) return;
  const int32_t index = get_index(cb);
  if (index != 0) gSDK->SetDocumentSketchStyle(index);
}
void kxsketchstyle14::get_display_text(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  const char* file = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";
  if (kx_has_flag(flags, kDocumentStyle))
    kx_get_string(Cb(cb), out, TXString(file), TXString("24"));
  else if (kx_has_flag(flags, kNone))
    kx_get_string(Cb(cb), out, TXString(file), TXString("25"));
  else
    out = name;
}
void kxsketchstyle14::dump(char* out, size_t size) const {
  if (!out || !size) return;
  if (kx_has_flag(flags, kDocumentStyle)) {
    std::snprintf(out, size, "Dokumentskizzenstil");
  } else if (kx_has_flag(flags, kNone)) {
    std::snprintf(out, size, "None");
  } else {
    std::string n = name.GetStdString();
    if (n.size() > 99) n.resize(99);
    std::snprintf(out, size, "Name: <%s>", n.c_str());
  }
}
void kxsketchstyle14::read_from_object(CallBackBlock* cb, KDObjectHandle h) {
  if (!h || !kx_has_flag(flags, kUsed)) return;
  int32_t index = kx_get_object_variable_long(Cb(cb), h, kSketchVariable);
  if (index == -9876) index = kx_get_object_variable_short(Cb(cb), h, kSketchVariable);
  set_from_index(cb, index);
}
void kxsketchstyle14::read_from_object(CallBackBlock* cb, KDObjectHandle h, bool flag) {
  if (flag) read_from_object(cb, h);
}
bool kxsketchstyle14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, bool applyFlag) const {
  kx_walk_params fresh;
  fresh.apply_flag = applyFlag;
  return apply_to_object(cb, h, &fresh);
}
bool kxsketchstyle14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!kx_has_flag(flags, kUsed) || !h) return false;
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (!p.go_on()) return false;
  if (kx_object_type(h) == 86 && !(walk && walk->include_parametric)) return false;
  return kx_set_object_variable_long(Cb(cb), h, kSketchVariable, get_index(cb));
}
void kxsketchstyle14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!h) return;
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (walk && !walk->go_on()) return;
  if (p.may_descend(kx_object_type(h)))
    for (KDObjectHandle m = JD_FirstMemberObject(Cb(cb), h); m; m = JD_NextObject(Cb(cb), m)) apply_to_tree(cb, m, &p);
  if (kx_object_type(h) == 0) return;
  kx_walk_params self = p;
  self.no_descent = 1;
  apply_to_object(cb, h, &self);
}
kxerror kxsketchstyle14::import_tag(const skizzenstilkram* r) {
  init();
  if (!r) return kx_attribute_null_record("kxsketchstyle14::import_tag");
  r->to_kxsketchstyle14(this);
  return kxerror();
}

// ---- line-thickness table ----
void liniendickentabelle14::init() {
  version = 10, flags = 0, count = 0;
  for (int32_t& r : reserved) r = 0;
  std::memset(entries, 0, sizeof entries);
}
void liniendickentabelle14::read_from_document(CallBackBlock* cb) {
  init();
  read_table(cb);
}
void liniendickentabelle14::read_table(CallBackBlock* cb) {
  int32_t n = kx_table_weight_preference(cb);
  if (n < 1) return;
  if (n >= 100) n = 100;
  std::vector<uint8_t> buffer(1000, 0);
  if (n < 100 && !JD_GetPreference(Cb(cb), 51, buffer.data())) std::fill(buffer.begin(), buffer.end(), 0);
  count = int16_t(n);
  for (int32_t i = 0; i < n; ++i) entries[i] = n < 100 ? buffer[size_t(i)] : 0;
}
bool liniendickentabelle14::equals(const liniendickentabelle14* o) const {
  return o && version == o->version && flags == o->flags && count == o->count &&
         std::memcmp(entries, o->entries, sizeof entries) == 0;
}
uint16_t liniendickentabelle14::get_entry(int32_t index) const {
  return index >= 1 && index <= count && index <= 100 ? entries[index - 1] : 0;
}
void liniendickentabelle14::dump(char* out, size_t size) const {
  if (!out || !size) return;
  std::string text = "Version = " + std::to_string(version) + ", Flags = " + std::to_string(flags) +
                     ", #LD = " + std::to_string(count);
  for (int32_t i = 1; i <= count && i <= 100; ++i) {
    char part[64];
    std::snprintf(part, sizeof part, "%d (%.5f) / ", entries[i - 1], kx_mils_to_mm(entries[i - 1]));
    if (text.size() + std::strlen(part) >= 254) break;
    text += part;
  }
  std::snprintf(out, size, "%s", text.c_str());
}
kxerror liniendickentabelle14::import_tag(CallBackBlock* cb, const liniendickentabelle* r) {
  init();
  if (!r) return kx_attribute_null_record("liniendickentabelle14::import_tag");
  r->to_liniendickentabelle14(this);
  read_table(cb);
  return kxerror();
}

// ---- the records ----
namespace {
constexpr const char* kMiscTexts = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";
}  // namespace

void skizzenstilkram::display_text(CallBackBlock* cb, TXString& out) const {
  int32_t f;
  std::memcpy(&f, &flags, sizeof f);
  if (kx_has_flag(f, 2))
    kx_get_string(Cb(cb), out, TXString(kMiscTexts), TXString("24"));
  else if (kx_has_flag(f, 4))
    kx_get_string(Cb(cb), out, TXString(kMiscTexts), TXString("25"));
  else
    out = TXString(std::string(name, strnlen(name, sizeof name)));
}
bool skizzenstilkram::equal(const skizzenstilkram& o) const {
  return std::strncmp(name, o.name, sizeof name) == 0 && flags == o.flags &&
         std::memcmp(values, o.values, sizeof values) == 0;
}
void skizzenstilkram::set_from_index(CallBackBlock*, int32_t i) {
  int32_t f;
  std::memcpy(&f, &flags, sizeof f);
  std::memset(name, 0, sizeof name);
  if (i == -2) {
    kx_set_flags(f, 4, true);
    kx_set_flags(f, 2, false);
  } else if (i == 0) {
    kx_set_flags(f, 2, true);
    kx_set_flags(f, 4, false);
  } else {
    kx_set_flags(f, 2, false);
    kx_set_flags(f, 4, false);
    TXString n;
    if (gSDK) gSDK->GetNameByIndex(i, n);
    std::string narrow = n.GetStdString();
    if (narrow.size() > 255) narrow.resize(255);
    std::memcpy(name, narrow.data(), narrow.size());
    if (narrow.empty()) kx_set_flags(f, 4, true);
  }
  std::memcpy(&flags, &f, sizeof f);
}
int32_t skizzenstilkram::index(CallBackBlock* cb) const {
  if (kx_has_flag(flags, 4)) return -2;
  if (kx_has_flag(flags, 2)) return 0;
  int32_t found = 0;
  const TXString n(std::string(name, strnlen(name, sizeof name)));
  if (!JD_FindClass(Cb(cb), n, &found)) return 0;
  return found;
}

// The stored table reads the thicknesses whatever the count: a count of
// 100 or more keeps the first 100 entries of the document's table (the
// attribute's own table leaves them at 0 then).
void liniendickentabelle::read_table(CallBackBlock* cb) {
  int32_t n = kx_table_weight_preference(cb);
  if (n > 100) n = 100;
  count = int16_t(n);
  if (n < 1) return;
  std::vector<uint8_t> buffer(1000, 0);
  if (!JD_GetPreference(Cb(cb), 51, buffer.data())) std::fill(buffer.begin(), buffer.end(), 0);
  for (int32_t i = 0; i < n; ++i) mils[i] = int16_t(buffer[size_t(i)]);
}
void liniendickentabelle::read_from_document(CallBackBlock* cb) {
  init();
  read_table(cb);
}
bool liniendickentabelle::equal(const liniendickentabelle& o) const {
  return version == o.version && flags == o.flags && count == o.count && std::memcmp(mils, o.mils, sizeof mils) == 0;
}
uint16_t liniendickentabelle::entry(int32_t i) const {
  return i >= 1 && i <= count && i <= 100 ? uint16_t(mils[i - 1]) : uint16_t(0);
}

void skizzenstilkram::to_kxsketchstyle14(kxsketchstyle14* out) const {
  if (!out) return;
  out->init();
  out->name = TXString(std::string(name, strnlen(name, sizeof name)));
  std::memcpy(&out->flags, &flags, sizeof flags);
  std::memcpy(out->values, values, sizeof out->values);
}
void skizzenstilkram::dump(char* buffer, size_t size) const {
  if (!buffer || !size) return;
  if (flags & 2)
    std::snprintf(buffer, size, "Dokumentskizzenstil");
  else if (flags & 4)
    std::snprintf(buffer, size, "None");
  else
    std::snprintf(buffer, size, "Name: <%s>", std::string(name, strnlen(name, sizeof name)).c_str());
}
void liniendickentabelle::to_liniendickentabelle14(liniendickentabelle14* out) const {
  if (!out) return;
  out->init();
  liniendickentabelle c;
  std::memcpy(&c, this, sizeof c);
  out->version = c.version, out->flags = c.flags, out->count = c.count;
  std::memcpy(out->reserved, c.reserved, sizeof out->reserved);
  for (int i = 0; i < 100; ++i) out->entries[i] = uint16_t(c.mils[i]);
}
void liniendickentabelle::dump(char* buffer, size_t size) const {
  liniendickentabelle14 table;
  to_liniendickentabelle14(&table);
  table.dump(buffer, size);
}
