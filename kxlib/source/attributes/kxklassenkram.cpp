// The class attribute.
#include "kx/kxklassenkram.h"

#include <cstring>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/tools/AutoClass.h"
#include "kx/kxattrwalk.h"
#include "kx/kxclasspopup.h"
#include "kx/kxfileid.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxvaluetable.h"

namespace {

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

// A negative index is rejected before the SDK is asked, so the -1 of a failed lookup can be passed
// straight in. Without gSDK no class counts as valid.
bool Valid(CallBackBlock*, int32_t index) { return index >= 0 && gSDK && gSDK->IsValidClass(index); }
int32_t NoneClass(CallBackBlock*) { return gSDK ? gSDK->GetNoneClass() : -1; }
// The lookup's 0 counts as not found and is turned into -1 here, because Valid() by itself would
// still put 0 to the SDK.
int32_t IndexByName(CallBackBlock*, const TXString& name) {
  if (name.IsEmpty() || !gSDK) return -1;
  const int32_t i = gSDK->GetClassIndexByName(name);
  return i > 0 ? i : -1;
}
// A valid class of the name through the document's index of names (-1
// when it names nothing).
int32_t ClassByName(CallBackBlock*, const TXString& name) {
  int32_t index = -1;
  if (name.IsEmpty() || !gSDK || !gSDK->GetIndexByName(name, index)) return -1;
  return index > 0 ? index : -1;
}
int32_t DimensionClass(CallBackBlock*) { return gSDK ? gSDK->GetDimensionClass() : -1; }
int32_t ActiveClass() { return gSDK ? gSDK->GetActiveClass() : 0; }
// A null handle gives 0, the same value as a missing gSDK; callers that need a usable class check
// the result with Valid().
int32_t ObjectClass(KDObjectHandle h) { return gSDK && h ? gSDK->GetObjectClass(h) : 0; }

constexpr const char* kDialogStrings = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";

kxerror NullRecord(const char* routine) {
  kxerror e;
  e.set(kKXFileErrors, 55);
  e.add_param(TXString(routine));
  e.add_param(TXString("a"));
  e.add_param(TXString("NULL"));
  return e;
}

}  // namespace

// Kind 1 is the none class, 2 the dimension class, 3 a class known by m_name. In m_flags bit 0
// switches the attribute on, bits 1 and 2 together mean the active class, bits 3 and 4 together
// the class as the object, and bit 5 lets a missing class be created. After init() the attribute
// is therefore switched off and stands at the none class.
void klassenkram14::init() {
  m_name = TXString();
  m_flags = m_flags2 = m_flags3 = 0;
  std::memset(m_reserved, 0, sizeof m_reserved);
  m_kind = 1;
}
// 0x27 sets bits 0, 1, 2 and 5: in use, active_mode() true, creation allowed. Bits 3 and 4 stay
// clear, so as_object_mode() is false.
void klassenkram14::init_use_class() {
  init();
  m_flags = 0x27;
}
// 0x3D sets bits 0, 2, 3, 4 and 5. Bit 2 is on but bit 1 is not, so active_mode() is false while
// as_object_mode() holds.
void klassenkram14::init_as_object() {
  init();
  m_flags = 0x3D;
}
void klassenkram14::reset(CallBackBlock* cb) {
  init();
  normalise(cb);
}

bool klassenkram14::active_mode() const { return kx_test_bit(m_flags, 1) && kx_test_bit(m_flags, 2); }
bool klassenkram14::as_object_mode() const { return kx_test_bit(m_flags, 3) && kx_test_bit(m_flags, 4); }
// Bits 1 and 4 are tested alone here, without their partners 2 and 3: a chosen mode bit is enough
// to make this no named class.
bool klassenkram14::is_named_class() const {
  return kx_test_bit(m_flags, 0) && !kx_test_bit(m_flags, 1) && !kx_test_bit(m_flags, 4) && m_kind == 3;
}

// Turns an index into kind and name. Kinds 1 and 2 hold an empty name because the kind alone
// identifies the class; its name is fetched again in get_class_name(). The index is not checked
// for validity here, and the mode bits are left to the caller.
void klassenkram14::set_class_index(CallBackBlock* cb, int32_t index) {
  if (index == NoneClass(cb)) {
    m_kind = 1, m_name = TXString();
  } else if (index == DimensionClass(cb)) {
    m_kind = 2, m_name = TXString();
  } else {
    m_kind = 3;
    gSDK->GetClassName(index, m_name);
  }
}
// Takes a snapshot: the class active now is stored as a fixed class. With bit 1 cleared,
// active_mode() is false, so a later change of the active class no longer affects this attribute.
void klassenkram14::set_active_class(CallBackBlock* cb) {
  kx_set_bit(m_flags, 0, true);
  set_class_index(cb, ActiveClass());
  kx_set_bit(m_flags, 1, false);
  kx_set_bit(m_flags, 4, false);
}
void klassenkram14::read_from_object(CallBackBlock* cb, KDObjectHandle h) {
  // With an object given, an attribute that is switched off stays as it is. Without an object the
  // call goes on, switches the attribute on and takes the active class.
  if (h && !kx_test_bit(m_flags, 0)) return;
  if (h) {
    set_class_index(cb, ObjectClass(h));
  } else {
    kx_set_bit(m_flags, 0, true);
    set_class_index(cb, ActiveClass());
  }
  kx_set_bit(m_flags, 1, false);
  kx_set_bit(m_flags, 4, false);
}
void klassenkram14::set_class_name(const TXString& name) {
  if (name.IsEmpty()) return;
  // The mode bits have to go before resolve() runs, since it returns at once in either mode and
  // would leave the new name unchecked.
  kx_set_bit(m_flags, 1, false);
  kx_set_bit(m_flags, 4, false);
  kx_set_bit(m_flags, 0, true);
  // The kind follows from resolving: a name the document lacks (and is not
  // to create) leaves a dimension class a dimension class.
  m_name = name;
  resolve(gHostCallBack);
}
void klassenkram14::set_none_class() {
  m_kind = 1;
  use_fixed_class();
}
void klassenkram14::set_dimension_class() {
  m_kind = 2;
  use_fixed_class();
}
// Expects m_kind to be 1 or 2 already; normalise() then drops whatever name was left from an
// earlier class.
void klassenkram14::use_fixed_class() {
  kx_set_bit(m_flags, 1, false);
  kx_set_bit(m_flags, 4, false);
  kx_set_bit(m_flags, 0, true);
  normalise(gHostCallBack);
}
void klassenkram14::normalise(CallBackBlock* cb) {
  // For kinds 1 and 2 the name is dropped without a lookup. Code that has just filled in m_name
  // from outside must set kind 3 first, or the name is lost here.
  if (m_kind == 1 || m_kind == 2)
    m_name = TXString();
  else
    resolve(cb);
}

// Brings kind and name into line with the document. A class that exists is taken over by its
// index; a missing one is kept as a name when bit 5 allows creating it; otherwise the attribute
// falls back to the none class, or stays the dimension class.
void klassenkram14::resolve(CallBackBlock* cb) {
  if (active_mode() || as_object_mode()) return;
  const int32_t index = IndexByName(cb, m_name);
  if (Valid(cb, index)) {
    // Going through the index replaces m_name with the document's own spelling and corrects the
    // kind if the name belongs to the none or dimension class.
    set_class_index(cb, index);
    return;
  }
  // The class is missing but may be created, so the name has to survive until make_class_exist().
  if (kx_test_bit(m_flags, 5) && !m_name.IsEmpty()) {
    m_kind = 3;
    // Exact names, case included (TXString's == ignores case).
    for (const char* none : {"Keine", "None", "Nessuna"})
      if (m_name.Equal(TXString(none))) m_kind = 1;
    // For example "Quote" becomes kind 2 with an empty name, while "quote" stays kind 3 and is
    // kept as a class to create.
    for (const char* dimension : {"Dimension", "Quote"})
      if (m_name.Equal(TXString(dimension))) m_kind = 2;
    if (m_kind != 3) m_name = TXString();
    return;
  }
  // Without bit 5 a missing or empty name cannot be kept: kind 3 turns into 1, and only kind 2
  // survives.
  if (m_kind != 2) m_kind = 1;
  m_name = TXString();
}

// Looks up m_name as stored, without the class-name standard that class_index_for() applies.
// Either mode bit gives -1, as does a named class the document lacks. Bit 0 is not consulted.
int32_t klassenkram14::class_index(CallBackBlock* cb) const {
  if (kx_test_bit(m_flags, 4) || kx_test_bit(m_flags, 1)) return -1;
  if (m_kind == 1) return NoneClass(cb);
  if (m_kind == 2) return DimensionClass(cb);
  return IndexByName(cb, m_name);
}

// Finds the class to use now. Only active mode is handled specially; as-object mode goes by its
// kind. If the attribute is off or its class is not valid, fallback decides: true gives the active
// class, false gives 0.
int32_t klassenkram14::class_index_for(CallBackBlock* cb, bool fallback) const {
  if (!cb) return 0;
  if (kx_test_bit(m_flags, 0)) {
    int32_t index;
    if (active_mode())
      index = ActiveClass();
    else if (m_kind == 1)
      index = NoneClass(cb);
    else if (m_kind == 2)
      index = DimensionClass(cb);
    else {
      TXString name;
      // The lookup uses the name after the standard has been applied, the same name under which
      // make_class_exist() creates the class.
      get_class_name(cb, name);
      index = IndexByName(cb, name);
    }
    if (Valid(cb, index)) return index;
  }
  return fallback ? ActiveClass() : 0;
}

// Builds the name for display and lookup in out only; m_name keeps the stored name. The names of
// the none and dimension classes pass through the standard too.
void klassenkram14::get_class_name(CallBackBlock* cb, TXString& out) const {
  out = TXString();
  if (active_mode()) {
    gSDK->GetClassName(ActiveClass(), out);
    return;
  }
  if (m_kind == 1)
    gSDK->GetClassName(NoneClass(cb), out);
  else if (m_kind == 2)
    gSDK->GetClassName(DimensionClass(cb), out);
  else
    out = m_name;
  // The name the document's class-name standard gives it (unchanged
  // without a standard).
  out = YDFC::Tools::GetStandardClassName(out);
}

// Does nothing unless creation is allowed and a named class is set. Must run before apply_class(),
// whose lookup would otherwise miss the new class and fall back to the active one.
void klassenkram14::make_class_exist(CallBackBlock* cb) const {
  if (!kx_test_bit(m_flags, 5) || m_kind != 3 || m_name.IsEmpty()) return;
  TXString name;
  get_class_name(cb, name);
  if (Valid(cb, ClassByName(cb, name))) return;
  // From the standard's row for the name first, else a plain class.
  YDFC::Tools::CreateStandardClass(name);
  // Checked again because the standard may have no row for this name; the plain class is created
  // only if the first attempt left none.
  if (!Valid(cb, ClassByName(cb, name))) gSDK->CreateClass(name);
}

// Not const, because normalise() may change kind and name. In the two modes the text comes from
// the string file: 17 for the active class, 16 for the class as the object.
void klassenkram14::get_display_text(CallBackBlock* cb, TXString& out) {
  out = TXString();
  if (active_mode() || as_object_mode()) {
    kx_get_string_nr(Cb(cb), out, TXString(kDialogStrings), active_mode() ? 17 : 16);
    return;
  }
  normalise(cb);
  get_class_name(cb, out);
}

// Two attributes that are switched off are equal whatever else they hold, and so are two in the
// same mode. Otherwise everything counts: the same class name with bit 5 set in only one of them
// gives false.
bool klassenkram14::equals(const klassenkram14* o) const {
  if (!o || kx_test_bit(m_flags, 0) != kx_test_bit(o->m_flags, 0)) return false;
  if (!kx_test_bit(m_flags, 0)) return true;
  if ((active_mode() && o->active_mode()) || (as_object_mode() && o->as_object_mode())) return true;
  return m_kind == o->m_kind && m_name.Equal(o->m_name) && m_flags == o->m_flags && m_flags2 == o->m_flags2 &&
         m_flags3 == o->m_flags3 && std::memcmp(m_reserved, o->m_reserved, sizeof m_reserved) == 0;
}

// ---- application ----
void klassenkram14::apply_to_object(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params* params) const {
  // An attribute that is switched off does not assign its own class; it only moves an object whose
  // class is not valid to the active class.
  if (!kx_test_bit(m_flags, 0)) {
    if (h && !Valid(cb, ObjectClass(h))) gSDK->SetObjectClass(h, ActiveClass());
    return;
  }
  // With no object the attribute applies to the document itself and becomes its active class.
  if (!h) {
    make_active(cb);
    return;
  }
  // Objects that params lists are left alone, including the validity check at the end.
  if (params && params->has_object(h)) return;
  // One chosen mode bit is enough to take this path, even if its partner bit is clear;
  // apply_mode_class() then finds no target and changes nothing.
  if (kx_test_bit(m_flags, 1) || kx_test_bit(m_flags, 4)) {
    apply_mode_class(cb, h, params);
  } else {
    make_class_exist(cb);
    apply_class(cb, h, params);
  }
  // Runs after both paths, so an object that got no target still does not keep an invalid class.
  if (!Valid(cb, ObjectClass(h))) gSDK->SetObjectClass(h, ActiveClass());
}

void klassenkram14::apply_mode_class(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params* params) const {
  // The mode class comes from the caller; without it nothing happens.
  if (!params) return;
  // The active-class mode wins when both modes are on; with neither in force
  // (a chosen bit alone) there is no target.
  const int32_t target = active_mode() ? params->klasse_aktiv : as_object_mode() ? params->klasse_wie_objekt : -1;
  if (target < 0) return;
  const bool alsoMembers = params->auch_uos != 0;
  // An object already in the target class still needs work when its members are to follow.
  if (ObjectClass(h) == target && !alsoMembers) return;
  if (alsoMembers) {
    // The excluded classes must be collected before SetObjectClass() and restored after it;
    // collected later, they would already show the new class.
    klasse_ausschluss excluded;
    excluded.collect(cb, h, params);
    gSDK->SetObjectClass(h, target);
    excluded.restore(cb, params);
    return;
  }
  kx_class_list keep;
  if (kx_object_type(h) == 11) kx_collect_changed_classes(h, keep, target, 0);
  gSDK->SetObjectClass(h, target);
  kx_restore_classes(keep, h);
}

namespace {
// The target on everything below h: symbol definitions and type 29 always,
// other objects when their type carries a class; a member of type 0 ends
// the walk of its list.
// Walked with a stack of its own (the member to visit next in each open
// list) rather than by recursion: every depth is reached, and a deeply
// nested document does not exhaust the call stack.
void SetClassBelow(KDObjectHandle h, int32_t target) {
  // With members A (holding A1) and B the stack runs: A; then B, A1; then B, null, null; after two
  // pops B is visited. The walk ends when all the lists are popped.
  std::vector<KDObjectHandle> next{kx_first_member(h)};
  while (!next.empty()) {
    const KDObjectHandle m = next.back();
    if (!m || kx_object_type(m) == 0) {
      next.pop_back();
      continue;
    }
    // The sibling is stored before the push below, because after it back() is the entry of the
    // child list and this list's place could no longer be advanced.
    next.back() = kx_next_object(m);
    const int16_t type = kx_object_type(m);
    if (type == 16 || type == 29 || kx_type_has_class(type)) gSDK->SetObjectClass(m, target);
    // The members are visited even if m itself has a type that carries no class.
    next.push_back(kx_first_member(m));
  }
}
}  // namespace

// Assigns a fixed class while keeping the classes that must not change: collect, assign, restore,
// in this order. apply_to_object() calls it only with bit 0 set, so the defaults_verwenden branch
// matters only for a direct call.
void klassenkram14::apply_class(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params* params) const {
  int32_t target;
  if (kx_test_bit(m_flags, 0))
    target = class_index_for(cb, true);
  else if (params && params->defaults_verwenden)
    target = ActiveClass();
  else
    return;
  if (target < 0) return;
  const bool alsoMembers = params && params->auch_uos;
  const int32_t current = ObjectClass(h);
  if (current == target && !alsoMembers) return;
  kx_class_list keep;
  klasse_ausschluss excluded;
  // Exactly one of the two stores is filled: excluded when the members follow, keep when they do
  // not. The restore at the end uses the same test and must stay matched to this one.
  if (alsoMembers) {
    excluded.collect(cb, h, params);
  } else {
    const int16_t type = kx_object_type(h);
    if (type == 11 || type == 16) {
      kx_collect_changed_classes(h, keep, target, 0);
    } else if (type == 86 && params && params->keep_plugin_members) {
      // The tree walk keeps out of parametric objects, this one too; with
      // the switch its members keep their classes, so they are collected
      // one by one.
      for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) kx_collect_changed_classes(m, keep, target, 0);
    }
  }
  // When h already has the target class, the return above has let only the alsoMembers case
  // through, so the members are walked directly.
  if (target != current)
    gSDK->SetObjectClass(h, target);
  else if (alsoMembers)
    SetClassBelow(h, target);
  if (alsoMembers)
    excluded.restore(cb, params);
  else
    kx_restore_classes(keep, h);
}

// Position of the active-class entry: the as-object entry, if offered, comes first at 0 and pushes
// this one to 1. With flags 0x3D the two indices are 1 and 0.
int32_t klassenkram14::active_entry_index() const {
  return !kx_test_bit(m_flags, 2) ? -1 : kx_test_bit(m_flags, 3) ? 1 : 0;
}
int32_t klassenkram14::as_object_entry_index() const { return kx_test_bit(m_flags, 3) ? 0 : -1; }

// Replaces the active-class mode by the class of other; its flags are not taken over. Bits 1 and 2
// go in any case, so 0x27 becomes 0x21: in use, creation allowed, no mode.
void klassenkram14::take_active_from(const klassenkram14* other) {
  if (!other || !kx_test_bit(m_flags, 0)) return;
  if (kx_test_bit(m_flags, 1) && kx_test_bit(m_flags, 2)) {
    m_kind = other->m_kind;
    m_name = other->m_name;
  }
  kx_set_bit(m_flags, 1, false);
  kx_set_bit(m_flags, 2, false);
}

void klassenkram14::make_active(CallBackBlock* cb) const {
  if (!kx_test_bit(m_flags, 0)) return;
  // With fallback on, an unresolved class leaves the present active class selected.
  const int32_t index = class_index_for(cb, true);
  if (index >= 0 && gSDK) gSDK->SetActiveClass(index);
}

// ---- older records ----
kxerror klassenkram14::import_tag(const kk* r) {
  // Reset before the null check, so a failed import leaves a fresh attribute and not the old
  // values.
  init();
  if (!r) return NullRecord("klassenkram14::import_tag");
  r->to_klassenkram14(this);
  // The record carries no kind. Starting from a named class, resolve() turns it into none or
  // dimension if the name says so.
  m_kind = 3;
  resolve(gHostCallBack);
  return kxerror();
}
kxerror klassenkram14::import_tag(const kk9* r) {
  init();
  if (!r) return NullRecord("klassenkram14::import_tag");
  r->to_klassenkram14_reset(this);
  m_kind = 3;
  resolve(gHostCallBack);
  return kxerror();
}
kxerror klassenkram14::export_tag(kk* r) {
  if (!r) return NullRecord("klassenkram14::export_tag");
  // Exporting may change this attribute: kind and name are first brought into line with the
  // document.
  normalise(gHostCallBack);
  r->init();
  r->flags = m_flags, r->value1 = m_flags2, r->value2 = m_flags3;
  // A name of 254 bytes or more is left out entirely, not cut; the record then keeps what init()
  // gave it.
  if (m_name.GetStdString().size() < 254) r->set_name(m_name);
  return kxerror();
}
kxerror klassenkram14::export_tag(kk9* r) {
  if (!r) return NullRecord("klassenkram14::export_tag");
  r->from_klassenkram14(gHostCallBack, this);
  return kxerror();
}

// Only the use switch and the name come from this record. Bit 5 stays clear, so a name the
// document lacks ends as the none class and is not kept for creation.
void klassenkram14::import_old_record(CallBackBlock* cb, const kk_alt* r) {
  init();
  if (!r) return;
  kx_set_bit(m_flags, 0, r->use != 0);
  // The name is read as the class record reads its own.
  kk named;
  named.init();
  std::memcpy(named.name, r->name, sizeof named.name);
  named.get_name(m_name);
  for (int bit = 1; bit <= 4; ++bit) kx_set_bit(m_flags, bit, false);
  // The record has no kind: normalised as the fresh none class, the stored
  // name would be dropped whatever the document holds. As with the newer
  // records it is a named class, resolved against the document.
  m_kind = 3;
  normalise(cb);
}

// ---- the records' side ----
void kk::to_klassenkram14(klassenkram14* out) const {
  if (!out) return;
  out->init();
  get_name(out->m_name);
  out->m_flags = flags, out->m_flags2 = value1, out->m_flags3 = value2;
  std::memcpy(out->m_reserved, pairs, sizeof out->m_reserved);
}
bool kk9::from_klassenkram14(CallBackBlock* cb, klassenkram14* attribute) {
  init();
  if (!attribute) return false;
  attribute->normalise(cb);
  kk wide;
  wide.init();
  wide.flags = attribute->m_flags, wide.value1 = attribute->m_flags2, wide.value2 = attribute->m_flags3;
  if (attribute->m_name.GetStdString().size() < 254) wide.set_name(attribute->m_name);
  return from_kk(wide);
}
// Overwrites without a reset: the kind and any reserved values beyond the first two stay as they
// were, unlike in to_klassenkram14_reset(), which clears them.
bool kk9::to_klassenkram14(klassenkram14* out) const {
  if (!out) return false;
  // strnlen() bounds the read, since a name that fills the whole array has no terminating zero.
  out->m_name = TXString(std::string(name, strnlen(name, sizeof name)));
  out->m_flags = flags, out->m_flags2 = value1, out->m_flags3 = value2;
  out->m_reserved[0] = pair[0], out->m_reserved[1] = pair[1];
  return true;
}
bool kk9::to_klassenkram14_reset(klassenkram14* out) const {
  if (!out) return false;
  out->init();
  out->m_name = TXString(std::string(name, strnlen(name, sizeof name)));
  out->m_flags = flags, out->m_flags2 = value1, out->m_flags3 = value2;
  return true;
}

// ---- the cursor ----
void klassenkram14::transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (!t.m_no_kk9) {
    kk r;
    if (!io.reading()) export_tag(&r);
    io.transfer_kk9(r, t, e);
    // The record is taken over only after a successful read; on an error the attribute keeps its
    // previous values.
    if (io.reading() && e.is_ok()) import_tag(&r);
    return;
  }
  int32_t reference = 0;
  if (!io.reading()) {
    t.note_class(gHostCallBack, *this, e);
    // A named class the document lacks but is to create is marked, so the
    // reader does not look it up by its reference.
    if (kx_test_bit(m_flags, 0) && kx_test_bit(m_flags, 5) && m_kind == 3 && IndexByName(gHostCallBack, m_name) < 0)
      kx_set_bit(m_flags, 6, true);
    else
      t.record_class(*this, e);
    // Without fallback a missing class gives 0, and the writer stores 0 as no reference instead of
    // pointing to the unrelated active class.
    const int32_t index = class_index_for(gHostCallBack, false);
    reference = Valid(gHostCallBack, index) ? index : 0;
  }
  // A class name is no named resource of the tag: classes travel through
  // the named objects and the reference.
  io.transfer_string(m_name, t, key, kTXEncodingUTF8, e);
  // Without this field in the stream, reference is still 0 on reading, and restore_class() gets
  // that.
  if (t.m_named_resources) io.transfer_si32(reference, t, key, e);
  io.transfer_si32(m_flags, t, key, e);
  io.transfer_si32(m_flags2, t, key, e);
  io.transfer_si32(m_flags3, t, key, e);
  // Streams without the kind are read as a named class, as with the older records.
  if (t.m_class_kind)
    io.transfer_si16(m_kind, t, key, e);
  else if (io.reading())
    m_kind = 3;
  if (io.reading() && e.is_ok()) {
    // Bit 6 says that the writer's document lacked the class, so there is no reference to follow.
    // It only serves the transfer and is cleared before the attribute is used.
    if (!kx_test_bit(m_flags, 6)) t.restore_class(*this, reference, e);
    kx_set_bit(m_flags, 6, false);
    t.note_class(gHostCallBack, *this, e);
  }
}

// ---- the settings-text section ----
void klassenkram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& e) const {
  if (e.failed()) return;
  kx_datei_schreiben(file, TXString("##Klasse##"));
  kx_write_key_string_one_line(file, m_name, TXString("Klasse"), e);
  kx_write_key_int32(file, m_flags, TXString("Flag 1"), e);
  kx_write_key_int32(file, m_flags2, TXString("Flag 2"), e);
  kx_write_key_int32(file, m_flags3, TXString("Flag 3"), e);
  kx_write_key_long(file, m_kind, TXString("Klassentyp"), e);
  kx_datei_schreiben(file, TXString("##Klasse Ende##"));
}

// Takes one line of the section. A line without "=" reports error 69, an unknown key error 70; the
// start marker is skipped.
void klassenkram14::read_text_line(CallBackBlock*, const TXString& line, kxerror& e) {
  if (e.failed() || line == "##Klasse##") return;
  TXString k, v;
  if (!kx_split_key_value(line, u'=', k, v)) {
    e.set_file_error_69(line);
    return;
  }
  uint8_t use = 0;
  // The chain stops at the first reader that recognises the key, so each line sets at most one
  // field.
  if (kx_read_key_ulong(k, TXString("Flag 1"), v, m_flags) || kx_read_key_ulong(k, TXString("Flag 2"), v, m_flags2) ||
      kx_read_key_ulong(k, TXString("Flag 3"), v, m_flags3) || kx_read_key_int(k, TXString("Klassentyp"), v, m_kind) ||
      kx_read_key_string(k, TXString("Klasse"), v, m_name))
    return;
  // This key changes bit 0 alone, while "Flag 1" replaces all the flags; if both occur, the later
  // line decides.
  if (kx_read_key_bool(k, TXString("Klasse verwenden"), v, use)) {
    kx_set_bit(m_flags, 0, use != 0);
    return;
  }
  e.set_file_error_70(line);
}

// Does not reset first and does not resolve afterwards: keys absent from the section keep their
// present values, and the name is stored as read.
void klassenkram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& e) {
  bool atEnd = false;
  while (e.is_ok() && !atEnd) {
    TXString line;
    // The last line may arrive together with atEnd; it is still handled below before the loop
    // ends.
    if (kx_read_line(file, line, atEnd).failed()) return;
    kx_trim_blanks(line);
    if (line == "##Klasse Ende##") return;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) return;
    read_text_line(cb, line, e);
  }
}

// ---- the class pop-up ----
void klassenkram14::write_to_popup(kx_klassen_popup& popup) const {
  // The offers are set before anything is selected. They mirror bits 2 and 3, and
  // read_from_popup() accepts a mode only if its entry is offered.
  popup.set_offer_active(kx_test_bit(m_flags, 2) ? 1 : 0);
  popup.set_offer_object(kx_test_bit(m_flags, 3) ? 1 : 0);
  if (active_mode()) {
    popup.select_active();
    return;
  }
  if (as_object_mode()) {
    popup.select_object();
    return;
  }
  CallBackBlock* cb = gHostCallBack;
  switch (m_kind) {
    case 1: popup.select_existing_by_index(NoneClass(cb)); break;
    case 2: popup.select_existing_by_index(DimensionClass(cb)); break;
    case 3: {
      // The active class stands in for a missing one only when creation is not allowed; otherwise
      // it would hide the name to be created.
      int32_t index = class_index_for(cb, !kx_test_bit(m_flags, 5));
      if (!Valid(cb, index) && !m_name.IsEmpty())
        index = ClassByName(cb, kx_klassen_popup::standard_class_name(m_name));
      if (Valid(cb, index)) {
        popup.select_existing_by_index(index);
      } else {
        popup.select_new_class(m_name);
        // The pop-up finds the class to be created among its choices by it.
        if (kx_test_bit(m_flags, 5)) popup.set_search_text(m_name);
      }
      break;
    }
    default: break;
  }
}

// Takes over the selection without touching bit 0, so choosing a class does not switch the
// attribute on. Selections of other kinds leave it unchanged.
void klassenkram14::read_from_popup(const kx_klassen_popup& popup) {
  int32_t kind = 0;
  TXString name;
  popup.get_selection(kind, name);
  if (kind == kx_klassen_popup::kActive && popup.get_offer_active()) {
    // Only bit 1 is set; active_mode() also needs bit 2, which must be on already.
    kx_set_bit(m_flags, 1, true);
    kx_set_bit(m_flags, 4, false);
    return;
  }
  if (kind == kx_klassen_popup::kObject && popup.get_offer_object()) {
    kx_set_bit(m_flags, 1, false);
    kx_set_bit(m_flags, 4, true);
    return;
  }
  if (kind != kx_klassen_popup::kNew && kind != kx_klassen_popup::kExisting) return;
  kx_set_bit(m_flags, 1, false);
  kx_set_bit(m_flags, 4, false);
  m_name = name;
  // Must come before resolve(), which would otherwise discard the name of a class that does not
  // exist yet.
  if (kind == kx_klassen_popup::kNew) kx_set_bit(m_flags, 5, true);
  resolve(gHostCallBack);
}

// ---- the class standing for by class ----
void kx_class_context::init(CallBackBlock* cb) {
  has_object_class = 0, object_class = 0;
  // A null cb is replaced by gHostCallBack; only if that is null too does the active class stay 0.
  active_class = Cb(cb) ? ActiveClass() : 0;
}
// As-object mode counts only once has_object_class is set. Without it, flags 0x3D go on to
// class_index(), which gives -1 because bit 4 is set.
int32_t kx_class_context::class_for(CallBackBlock* cb, const klassenkram14* a) const {
  if (!a || !kx_test_bit(a->flags(), 0)) return active_class;
  const int32_t f = a->flags();
  if (kx_test_bit(f, 3) && kx_test_bit(f, 4) && has_object_class) return object_class;
  if (!(kx_test_bit(f, 1) && kx_test_bit(f, 2))) return a->class_index(cb);
  return active_class;
}
