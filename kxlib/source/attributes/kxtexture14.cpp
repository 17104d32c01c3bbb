// The texture attribute of KX objects and their parts.
#include "kx/kxtexture14.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxattrsections.h"
#include "kx/kxfileid.h"
#include "kx/kxhoststate.h"
#include "kx/kxhostvars.h"
#include "kx/kxklassenkram.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxvaluetable.h"
#include "ydfc/objects/YDParametricObj.h"

namespace {
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
constexpr int16_t kTextureNode = 97, kClassNode = 94, kPluginNode = 86, kGroupNode = 11, kExtrudeNode = 24;
constexpr int16_t kPartsVariable = 501;
const char* const kMiscStrings = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }
// Reduces any negative by-class code to -1 and everything else to 0.
int16_t Sign(int32_t v) { return v < 0 ? -1 : 0; }
TXString NoneText(CallBackBlock* cb) {
  TXString t;
  kx_get_string_nr(Cb(cb), t, TXString(kMiscStrings), 15);
  return t;
}
// Besides the text from the string file, the German and the English word are accepted, so a stored
// name is recognised whichever of these it was written in.
bool IsNoneName(CallBackBlock* cb, const TXString& name) {
  return name == NoneText(cb) || name == TXString("Keines") || name == TXString("None");
}
// The index of a named document object and its type (0 when not found).
int32_t NamedIndex(const TXString& name, int16_t& type) {
  // Set first so that the caller has a defined type on the early returns as well.
  type = 0;
  if (name.IsEmpty() || !gSDK) return 0;
  int32_t index = 0;
  KDObjectHandle h = gSDK->GetNamedObject(name);
  if (!h || !gSDK->GetIndexByName(name, index)) return 0;
  type = TypeOf(h);
  return index;
}
bool NamesTexture(const TXString& name) {
  int16_t type = 0;
  return NamedIndex(name, type) != 0 && type == kTextureNode;
}
// The limit n counts bytes of the std::string, not characters.
std::string Cut(const TXString& s, size_t n) {
  std::string t = s.GetStdString();
  if (t.size() > n) t.resize(n);
  return t;
}
// The field must have 90 bytes. It is cleared first so that no old bytes remain behind a shorter
// name, and at most 88 bytes are copied, so the name is always terminated.
void PutName(char* field, const TXString& name) {
  std::memset(field, 0, 90);
  const std::string s = Cut(name, 88);
  std::memcpy(field, s.data(), s.size());
}
// The length is bounded by the field, so a name that fills all 90 bytes without a terminator is
// still read correctly.
TXString GetName(const char* field) { return TXString(std::string(field, strnlen(field, 90))); }
bool WithParts(KDObjectHandle h) { return kx_get_object_variable_bool(gHostCallBack, h, kPartsVariable); }
// Tells how many textures an object of this type carries, which read stores in anzahl. Types 68
// and 89 have three and type 83 has two when variable 501 is set, otherwise one; a type not listed
// has none.
int16_t PartsOf(KDObjectHandle h, int16_t type) {
  switch (type) {
    case 24: case 25: case 34: case 38: case 40: case 71: case 84: case 95:
      return 1;
    case 68: case 89:
      return WithParts(h) ? 3 : 1;
    case 83:
      return WithParts(h) ? 2 : 1;
    case 86:
      // A plug-in object counts as textured just when its property 1165 is one of these codes. For
      // the others read takes over no part names.
      for (int16_t code : {61, 68, 81, 134, 218, 242, 357, 407, 549})
        if (YDFC::YDObjects::YDParametricObj::GetObjectProperty1165(h) == code) return 1;
      return 0;
    default:
      return 0;
  }
}
}  // namespace

// Zero and negative values are not indexes but markers, such as a by-class code or kFromName, and
// give an empty name.
TXString kx_resource_name(CallBackBlock* cb, int32_t index) {
  TXString name;
  if (index > 0 && gSDK) gSDK->GetNameByIndex(index, name);
  return name;
}

// Modus 7 is the value that parts_for_mode takes as all parts. With flags 0, is_none goes by
// mat[0] until the none state is marked.
void texturekram14::init() {
  mat[0] = mat[1] = mat[2] = 0;
  anzahl = 0, letztes_objekt = 0, modus = 7;
  verwenden = 1, klasse_moeglich = 1, enabled = 1;
  use_class_code = 0;
  cs2 = cs_prim = cs_sec = cs_tert = TXString();
  use_class_prim_code = use_class_sec_code = use_class_tert_code = 0;
  std::memset(klassen_paare, 0, sizeof klassen_paare);
  flags = 0;
}
// The overall code and the three part codes change together. A negative code means by class, and
// -1 is its plain form.
void texturekram14::set_by_class(bool on) {
  const int16_t c = on ? -1 : 0;
  use_class_code = use_class_prim_code = use_class_sec_code = use_class_tert_code = c;
}
void texturekram14::set_none_known(bool on) { flags = on ? (flags | kNoneKnown) : (flags & ~kNoneKnown); }
void texturekram14::set_marked_none(bool on) { flags = on ? (flags | kNone) : (flags & ~kNone); }
// A value by class is not none, whatever its index. Otherwise the kNone mark decides once
// kNoneKnown is set, and mat[0] is the fallback. This keeps a texture that was not found, with
// mat[0] 0 and no mark, apart from a deliberate none.
bool texturekram14::is_none() const {
  if (use_class_code < 0) return false;
  if (none_known()) return is_marked_none();
  return mat[0] == 0;
}
void texturekram14::set_name(const TXString& name) {
  cs2 = name;
  // The marker says that the index has yet to be looked up from cs2. An empty name leaves the
  // index as it was.
  if (!name.IsEmpty()) mat[0] = kFromName;
}
void texturekram14::get_all_names(TXString& name, TXString& prim, TXString& sec, TXString& tert) const {
  name = cs2, prim = cs_prim, sec = cs_sec, tert = cs_tert;
}
void texturekram14::set_all_names(const TXString& name, const TXString& prim, const TXString& sec,
                                  const TXString& tert) {
  cs2 = name, cs_prim = prim, cs_sec = sec, cs_tert = tert;
}
// Parts beyond anzahl come back empty, even if a name is still stored for them. For the others the
// stored name goes before the name that belongs to the index.
void texturekram14::get_part_names(CallBackBlock* cb, TXString& prim, TXString& sec, TXString& tert) const {
  TXString* out[3] = {&prim, &sec, &tert};
  const TXString* names[3] = {&cs_prim, &cs_sec, &cs_tert};
  for (int i = 0; i < 3; ++i) {
    *out[i] = TXString();
    if (i >= anzahl) continue;
    *out[i] = *names[i];
    if (out[i]->IsEmpty() && mat[i] > 0) *out[i] = kx_resource_name(cb, mat[i]);
  }
}
void texturekram14::get_display_name(CallBackBlock* cb, TXString& out) const {
  if ((mat[0] == 0 && cs2.IsEmpty()) || (!by_class() && is_none())) {
    out = NoneText(cb);
    return;
  }
  // A name that is not a texture of this document is put between question marks: "Oak" is shown as
  // "? Oak ?".
  out = NamesTexture(cs2) ? cs2 : TXString("? ") + cs2 + TXString(" ?");
}
// The by-class codes have to be cleared along with the index, since is_none returns false as long
// as use_class_code is negative. The part names and the other two indexes are left alone.
void texturekram14::set_none() {
  mat[0] = 0;
  cs2 = TXString();
  use_class_code = use_class_prim_code = use_class_sec_code = use_class_tert_code = 0;
  flags |= kNoneKnown | kNone;
}

// Compares in stages: two unused values are equal whatever they hold, and two values by class need
// no look at their textures if classes are possible. After that the parts are compared by code and
// name. The indexes in mat are not compared with each other.
bool texturekram14::is_equal(const texturekram14* o) const {
  if (!o || (verwenden != 0) != (o->verwenden != 0)) return false;
  if (!verwenden) return true;
  if (by_class() != o->by_class()) return false;
  if ((klasse_moeglich != 0) != (o->klasse_moeglich != 0)) return false;
  if (by_class() && klasse_moeglich) return true;
  if (is_none() != o->is_none()) return false;
  if (anzahl != o->anzahl) return false;
  const int16_t codes[3] = {use_class_prim_code, use_class_sec_code, use_class_tert_code};
  const int16_t others[3] = {o->use_class_prim_code, o->use_class_sec_code, o->use_class_tert_code};
  const TXString* names[3] = {&cs_prim, &cs_sec, &cs_tert};
  const TXString* otherNames[3] = {&o->cs_prim, &o->cs_sec, &o->cs_tert};
  for (int i = 0; i < 3 && i < anzahl; ++i) {
    if (codes[i] != others[i]) return false;
    // The stored name of a part by class does not matter, since its texture comes from the class.
    if (codes[i] >= 0 && !names[i]->Equal(*otherNames[i])) return false;
  }
  return true;
}
// Not const, because a value whose name is the none text is turned into a real none on the way.
// For anything else the texture must exist in the document.
bool texturekram14::is_valid(CallBackBlock* cb) {
  if (!verwenden || by_class()) return true;
  if (mat[0] == 0) {
    if (is_none()) return true;
    if (cs2 == NoneText(cb)) {
      set_none();
      return true;
    }
  }
  return NamesTexture(cs2);
}
// Turns cs2 into an index of this document in mat[0]. With import_missing a texture that is not
// found may be brought into the document, so the call can change the document as well as the
// value.
void texturekram14::resolve(CallBackBlock* cb, bool import_missing) {
  TXString name = cs2;
  // For a none the name is emptied, so the lookup finds nothing and the block at the end sets the
  // none state afresh.
  if (!by_class() && is_none()) {
    name = TXString();
    mat[0] = 0;
  }
  int16_t type = 0;
  const int32_t index = NamedIndex(name, type);
  // The lookup comes before the test for a none name, so a texture that is really called "None" is
  // found and kept. A class of that name does not count.
  if (index != 0 && type != kClassNode) {
    mat[0] = index;
  } else if (by_class() || !is_none()) {
    if (IsNoneName(cb, name)) {
      set_none();
      mat[0] = 0;
    } else if (import_missing && !by_class()) {
      // The replacement texture under the wanted name, when one comes in
      // (the host-state services' name of that import, kxhoststate.cpp).
      int16_t importedType = 0;
      // After a successful import the index is looked up again by name. If the import fails, the 0
      // leads to set_none below and the name is lost.
      mat[0] = kx_import_resource_97(name) ? NamedIndex(name, importedType) : 0;
    } else {
      mat[0] = 0;
      anzahl = 0;
      flags |= kNoneKnown;
      // The early return keeps cs2 and the by-class codes, which set_none below would clear. The
      // missing name can thus still be shown or resolved later.
      return;
    }
  }
  if (mat[0] == 0) {
    set_none();
    cs2 = TXString();
  }
  // With the count at 0, get_part_names returns empty names until the parts are read again.
  anzahl = 0;
  flags |= kNoneKnown;
}
void texturekram14::check_name(CallBackBlock* cb) {
  if ((!by_class() && is_none()) || by_class()) return;
  int16_t type = 0;
  // An existing object of that name wins over the none words, in the same order as in resolve.
  if (NamedIndex(cs2, type) != 0 && type != kClassNode) return;
  if (IsNoneName(cb, cs2)) set_none();
}

void texturekram14::read(CallBackBlock* cb, KDObjectHandle h, const char* own_only) {
  // The counts are cleared before the tests, so they do not describe an earlier object when the
  // method returns early.
  anzahl = 0, letztes_objekt = 0;
  if (!verwenden || !own_only) return;
  if (!h || !gSDK) {
    init();
    return;
  }
  use_class_prim_code = use_class_sec_code = use_class_tert_code = 0;
  cs2 = TXString();
  use_class_code = 0;
  klasse_moeglich = 1;
  // The pointer and its content say different things: a null pointer stops the read, while the
  // char it points to chooses whether references are fetched with the third argument true or
  // false.
  const bool own = *own_only != 0;
  // A negative reference is the by-class code of the part. It is taken over just when own is
  // false; otherwise the code stays 0.
  const int32_t prim = gSDK->GetTextureRef(h, kPrimary, own);
  if (prim < 0 && !own) use_class_prim_code = int16_t(prim);
  const int32_t sec = gSDK->GetTextureRef(h, kSecondary, own);
  if (sec < 0 && !own) use_class_sec_code = int16_t(sec);
  const int32_t tert = gSDK->GetTextureRef(h, kTertiary, own);
  if (tert < 0 && !own) use_class_tert_code = int16_t(tert);
  const int32_t primResolved = gSDK->GetTextureRef(h, kPrimary, true);

  letztes_objekt = TypeOf(h);
  gSDK->GetObjectTextures(h, mat[0], mat[1], mat[2]);
  anzahl = PartsOf(h, letztes_objekt);

  TXString* names[3] = {&cs_prim, &cs_sec, &cs_tert};
  // A part the object does not have keeps the name it had.
  for (int i = 0; i < anzahl && i < 3; ++i) *names[i] = kx_resource_name(cb, mat[i]);
  // A primary texture that does not come from the class is kept by name, and its index is replaced
  // by the marker. A primary by class leaves cs2 empty.
  if (anzahl >= 1 && use_class_prim_code >= 0) {
    cs2 = cs_prim;
    if (!cs2.IsEmpty()) mat[0] = kFromName;
  }
  // The whole value counts as by class when the primary part has a negative code but the resolved
  // reference is not negative. With prim -1 and primResolved 12, use_class_code becomes -1.
  if (prim < 0 && anzahl >= 1 && primResolved >= 0 && !own) use_class_code = int16_t(prim);
}
// A class has one texture, so it fills all three parts. The by-class codes are not changed here
// unless the class has no texture, when set_none clears them.
void texturekram14::read_from_class(CallBackBlock* cb, int32_t class_index) {
  const int32_t t = gSDK ? gSDK->GetClassTexture(class_index) : 0;
  if (t == 0) {
    set_none();
    return;
  }
  mat[0] = mat[1] = mat[2] = t;
  cs_prim = cs_sec = cs_tert = kx_resource_name(cb, t);
  cs2 = cs_prim;
  // Removes an old none mark, which would otherwise still win over the new index in is_none.
  flags &= ~kNone;
}
void texturekram14::set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context,
                                      bool on) {
  const int16_t c = on ? -1 : 0;
  use_class_code = use_class_prim_code = use_class_sec_code = use_class_tert_code = c;
  // When by class is switched off, the value takes over the texture of the class, so it does not
  // fall back to what was stored before. Without a class or a context just the codes change.
  if (!on && klasse && context) read_from_class(cb, context->class_for(cb, klasse));
}

// Sets the textures of this one object; members are the business of apply_to_tree. The walk is
// optional, but without one a plug-in object is skipped.
void texturekram14::apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!verwenden || !h || !gSDK) return;
  if (walk && !walk->go_on()) return;
  const int16_t type = TypeOf(h);
  if (type == 0) return;
  if (type == kGroupNode) {
    KDObjectHandle first = gSDK->GetFirstMemberObject(h);
    // A group without members is left untouched.
    if (!first || TypeOf(first) == 0) return;
  }
  if (type == kPluginNode && !(walk && walk->include_parametric)) return;
  // An attribute read from an object holds its first texture by name
  // (-9876); setting that as the object's reference would corrupt the
  // object, so the name is looked up here.
  const int32_t primary = primary_index_to_apply();
  if (primary != 0) {
    gSDK->InitTexturePart(h, kPrimary);
    // Pattern 0 is replaced by 1 when a texture is set, unless the pattern comes from the class.
    // Groups are left out of this.
    if (type != kGroupNode && JD_GetFillPattern(Cb(cb), h) == 0 && !JD_GetFillPatternByClass(Cb(cb), h))
      gSDK->SetFillPattern(h, 1);
  }
  gSDK->SetTextureRef(h, kPrimary, primary);
  // The by-class code has to follow the plain index: both go to the same reference, and the later
  // call wins.
  if (use_class_prim_code < 0) gSDK->SetTextureRef(h, kPrimary, use_class_prim_code);
  // The second and third parts are touched just for types and settings for which PartsOf gives
  // three parts. Here too the by-class codes are set after the indexes.
  if ((type == 68 || type == 89) && WithParts(h)) {
    if (mat[1] != 0) gSDK->InitTexturePart(h, kSecondary);
    if (mat[2] != 0) gSDK->InitTexturePart(h, kTertiary);
    gSDK->SetTextureRef(h, kTertiary, mat[2]);
    gSDK->SetTextureRef(h, kSecondary, mat[1]);
    if (use_class_sec_code < 0) gSDK->SetTextureRef(h, kSecondary, use_class_sec_code);
    if (use_class_tert_code < 0) gSDK->SetTextureRef(h, kTertiary, use_class_tert_code);
  } else if (type == 83 && WithParts(h)) {
    // Type 83 has no third part, so the tertiary reference is left alone.
    if (mat[1] != 0) gSDK->InitTexturePart(h, kSecondary);
    gSDK->SetTextureRef(h, kSecondary, mat[1]);
    if (use_class_sec_code < 0) gSDK->SetTextureRef(h, kSecondary, use_class_sec_code);
  }
  if (walk && walk->marked) kx_apply_texture_mapping(walk->mapping, h);
  gSDK->GetTextureRef(h, kPrimary, true);
}
void texturekram14::apply_to_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!h || !verwenden || !gSDK) return;
  const int16_t type = TypeOf(h);
  if (type == 0) return;
  if (walk && !walk->go_on()) return;
  // Plug-in objects are not entered. Extrudes are entered unless a walk is given that does not ask
  // for it, so a null walk goes further down than a default one might.
  const bool descend = type != kPluginNode && !(walk && (walk->no_descent ||
                                                         (type == kExtrudeNode && !walk->descend_into_extrudes)));
  if (descend)
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) apply_to_tree(cb, m, walk);
  // The object itself is applied with a copy of the parameters, so no_descent does not reach the
  // caller's walk and stop the descent for the objects that follow.
  kx_walk_params self = walk ? *walk : kx_walk_params();
  self.no_descent = 1;
  apply(cb, h, &self);
  // timed_out is the one field carried back from the copy, so that the caller learns of a timeout
  // met in apply.
  if (walk) walk->timed_out = self.timed_out;
}
void texturekram14::clear_if_used() {
  anzahl = 0, letztes_objekt = 0;
  // An unused value loses its counts but keeps its names and codes.
  if (verwenden) init();
}

// Reduces a value with three parts to one by moving the third part into the first place. Values
// with another count are left alone, so a second call does nothing.
void texturekram14::keep_tertiary() {
  if (anzahl != 3) return;
  use_class_prim_code = Sign(use_class_tert_code);
  mat[0] = mat[2];
  cs_prim = cs_tert;
  // Replaces the -1 from Sign by -5, which still tells that the by-class code came from the third
  // part. keep_secondary uses -4 and keep_primary -3 in the same way.
  if (use_class_tert_code < 0) use_class_prim_code = use_class_code = -5;
  anzahl = 1;
}
void texturekram14::keep_secondary() {
  if (anzahl != 3) return;
  use_class_prim_code = Sign(use_class_sec_code);
  mat[0] = mat[1];
  cs_prim = cs_sec;
  if (use_class_sec_code < 0) use_class_prim_code = use_class_code = -4;
  anzahl = 1;
}
// The first part is already in place, so just the code and the count change.
void texturekram14::keep_primary() {
  if (anzahl != 3) return;
  if (use_class_prim_code < 0) use_class_prim_code = use_class_code = -3;
  anzahl = 1;
}
// Translates a mode into the parts it touches, by the last object read. For a wall with three
// parts, mode 1 is the first, 2 the third and 3 the second; for type 83 with two parts, 4 and 5
// are the first and second; otherwise 6 is the single one. Mode 7 takes all, and a mode of another
// group takes none. Each output pointer may be null.
void texturekram14::parts_for_mode(bool active, int16_t mode, bool* first, bool* second, bool* third) const {
  bool a = false, b = false, c = false;
  if (active && anzahl >= 1) {
    if (last_is_wall() && anzahl == 3) {
      a = mode == 1 || mode == 7;
      c = mode == 2 || mode == 7;
      b = mode == 3 || mode == 7;
    } else if (last_is_83() && anzahl == 2) {
      a = mode == 4 || mode == 7;
      b = mode == 5 || mode == 7;
    } else {
      a = mode == 6 || mode == 7;
    }
  }
  if (first) *first = a;
  if (second) *second = b;
  if (third) *third = c;
}

// Appends to out and does not clear it. A value fresh from init gives "XeE"; e and E are different
// switches, so case matters.
void texturekram14::get_flag_letters(TXString& out) const {
  std::string s;
  if (verwenden) s += 'X';
  if (by_class()) s += 'u';
  if (klasse_moeglich) s += 'e';
  if (enabled) s += 'E';
  if (prim_by_class()) s += '1';
  if (sec_by_class()) s += '2';
  if (tert_by_class()) s += '3';
  out += TXString(s);
}
// Sets all seven switches, as a letter that is absent means off. The letters hold just yes or no,
// so a code such as -4 comes back as -1.
void texturekram14::set_flag_letters(const TXString& letters) {
  const std::string s = letters.GetStdString();
  auto has = [&](char c) { return s.find(c) != std::string::npos; };
  verwenden = has('X'), klasse_moeglich = has('e'), enabled = has('E');
  use_class_code = has('u') ? -1 : 0;
  use_class_prim_code = has('1') ? -1 : 0;
  use_class_sec_code = has('2') ? -1 : 0;
  use_class_tert_code = has('3') ? -1 : 0;
}

// The two stored forms share their field names; the 885-byte form also
// carries the class pairs and one by-class byte for all four codes.
namespace {
// Leaves use_class_code, flags and klassen_paare alone; the callers have to see to them. The bytes
// for the switches are reduced to 0 or 1, the part codes to 0 or -1.
template <class R>
void texturekram14_from_record(texturekram14& t, const R& c) {
  for (int i = 0; i < 3; ++i) t.mat[i] = c.index[i];
  t.anzahl = c.count, t.letztes_objekt = c.TOLO, t.modus = c.Modus;
  t.verwenden = c.CH != 0;
  t.klasse_moeglich = c.ENAC != 0;
  t.enabled = c.E != 0;
  t.cs2 = GetName(c.cs2);
  t.cs_prim = GetName(c.names[0]), t.cs_sec = GetName(c.names[1]), t.cs_tert = GetName(c.names[2]);
  t.use_class_prim_code = c.part_use[0] ? -1 : 0;
  t.use_class_sec_code = c.part_use[1] ? -1 : 0;
  t.use_class_tert_code = c.part_use[2] ? -1 : 0;
}
template <class R>
void texturekram14_to_record(const texturekram14& t, R& c) {
  // Clearing first gives padding and fields that are not set below a defined content, as the whole
  // record is later copied out byte by byte.
  std::memset(&c, 0, sizeof c);
  for (int i = 0; i < 3; ++i) c.index[i] = t.mat[i];
  c.count = t.anzahl, c.TOLO = t.letztes_objekt, c.Modus = t.modus;
  c.CH = t.verwenden ? 1 : 0;
  c.UseC = t.by_class() ? 1 : 0;
  c.ENAC = t.klasse_moeglich ? 1 : 0;
  c.E = t.enabled ? 1 : 0;
  PutName(c.cs2, t.cs2);
  PutName(c.names[0], t.cs_prim), PutName(c.names[1], t.cs_sec), PutName(c.names[2], t.cs_tert);
  c.part_use[0] = t.prim_by_class(), c.part_use[1] = t.sec_by_class(), c.part_use[2] = t.tert_by_class();
}
}  // namespace

kxerror texturekram14::import_tag(const texturekram_b* r) {
  init();
  if (!r) return kx_attribute_null_record("texturekram14::import_tag");
  texturekram_b c;
  std::memcpy(&c, r, sizeof c);
  use_class_code = c.UseC != 0 ? -1 : 0;
  texturekram14_from_record(*this, c);  // the part codes follow their own bytes
  std::memcpy(klassen_paare, c.pairs, sizeof klassen_paare);
  // An index stored in the record need not fit this document, so mat[0] is found anew from cs2. A
  // texture that is missing may be imported, and the import still returns no error if that fails.
  resolve(gHostCallBack, true);
  return kxerror();
}
kxerror texturekram14::import_tag(const txtk* r) {
  init();
  if (!r) return kx_attribute_null_record("texturekram14::import_tag");
  txtk c;
  std::memcpy(&c, r, sizeof c);
  use_class_code = c.UseC != 0 ? -1 : 0;
  texturekram14_from_record(*this, c);
  resolve(gHostCallBack, true);
  return kxerror();
}
// The record's side of the two conversions.
void texturekram_b::to_texturekram14(texturekram14* out) const {
  if (out) out->import_tag(this);
}
// Unlike import_tag this neither resets the target nor resolves the name: out keeps its flags and
// class pairs, and the document is not touched.
bool txtk::to_texturekram14(texturekram14* out) const {
  if (!out) return false;
  txtk c;
  std::memcpy(&c, this, sizeof c);
  out->use_class_code = c.UseC != 0 ? -1 : 0;
  texturekram14_from_record(*out, c);
  return true;
}
// There is no reset and no resolve here, so after a null record the value is unchanged, and fields
// the short record lacks keep their contents.
kxerror texturekram14::from_short_record(const texturekram_k* r) {
  if (!r) return kx_attribute_null_record("texturekram14::import_tag");
  texturekram_k c;
  std::memcpy(&c, r, sizeof c);
  // The names here are 40 bytes long, so GetName with its bound of 90 would read past the field.
  auto name = [](const char(&field)[40]) { return TXString(std::string(field, strnlen(field, sizeof field))); };
  for (int i = 0; i < 3; ++i) mat[i] = c.index[i];
  anzahl = c.count, letztes_objekt = c.TOLO, modus = c.Modus;
  verwenden = c.CH;
  if (c.UseC != 0) use_class_code = -1;
  klasse_moeglich = c.ENAC;
  enabled = c.E;
  use_class_prim_code = c.part_use[0] ? -1 : 0;
  use_class_sec_code = c.part_use[1] ? -1 : 0;
  use_class_tert_code = c.part_use[2] ? -1 : 0;
  cs2 = name(c.cs2), cs_prim = name(c.names[0]), cs_sec = name(c.names[1]), cs_tert = name(c.names[2]);
  std::memcpy(klassen_paare, c.pairs, sizeof c.pairs);
  return kxerror();
}
kxerror texturekram14::export_tag(texturekram_b* r) {
  if (!r) return kx_attribute_null_record("texturekram14::export_tag");
  // Resolving changes the value itself and may import a texture, so an export is not a pure read.
  // A caller that needs its value unchanged has to export a copy, as kx_transfer does.
  resolve(gHostCallBack, true);
  texturekram_b c;
  texturekram14_to_record(*this, c);  // the class pairs are not written: the bytes stay zero
  std::memcpy(r, &c, sizeof c);
  return kxerror();
}
kxerror texturekram14::export_tag(txtk* r) {
  if (!r) return kx_attribute_null_record("texturekram14::export_tag");
  resolve(gHostCallBack, true);
  txtk c;
  texturekram14_to_record(*this, c);
  std::memcpy(r, &c, sizeof c);
  return kxerror();
}

void texturekram14::dump(char* out, size_t size) const {
  if (!out || !size) return;
  // The strings from Cut are temporaries that live until the call ends, so their c_str pointers
  // hold for its duration. snprintf cuts the text to size and terminates it.
  std::snprintf(out, size,
                "CH = %c, flags = %d, cs2 = <%s>, (%d <%s>, %d <%s>, %d <%s>), TOLO = %d, #Textures = %d, Modus = %d, "
                "ENAC = %d, UseC = %d (%d,%d,%d); Keines = %c",
                verwenden ? 'J' : 'N', flags, Cut(cs2, 254).c_str(), mat[0], Cut(cs_prim, 254).c_str(), mat[1],
                Cut(cs_sec, 254).c_str(), mat[2], Cut(cs_tert, 254).c_str(), letztes_objekt, anzahl, modus,
                klasse_moeglich, use_class_code, use_class_prim_code, use_class_sec_code, use_class_tert_code,
                is_none() ? 'J' : 'N');
}

// The attribute's fields as they are, with its own by-class codes; the
// marker lines are written also when an error is held (the value lines
// then write nothing).
void texturekram14::write_text(CallBackBlock*, kx_file_id* file, kxerror& error) {
  kx_datei_schreiben(file, TXString("##Texturekram##"));
  kx_write_key_char(file, verwenden != 0, TXString("Verwenden"), error);
  // Written as a number, so codes such as -3 or -5 survive, which the flag letters and the records
  // cannot hold.
  kx_write_key_long(file, use_class_code, TXString("use_class_code"), error);
  kx_write_key_char(file, klasse_moeglich != 0, TXString("Klassenattribute moeglich"), error);
  kx_write_key_char(file, enabled != 0, TXString("Enabled"), error);
  kx_write_key_long(file, use_class_prim_code, TXString("use_class_prim_code"), error);
  kx_write_key_long(file, use_class_sec_code, TXString("use_class_sec_code"), error);
  kx_write_key_long(file, use_class_tert_code, TXString("use_class_tert_code"), error);
  kx_write_key_int32(file, mat[0], TXString("Mat 1"), error);
  kx_write_key_int32(file, mat[1], TXString("Mat 2"), error);
  kx_write_key_int32(file, mat[2], TXString("Mat 3"), error);
  kx_write_key_int32(file, flags, TXString("Flags"), error);
  kx_write_key_long(file, anzahl, TXString("#Mat"), error);
  kx_write_key_long(file, letztes_objekt, TXString("Letztes Objekt"), error);
  kx_write_key_long(file, modus, TXString("Modus"), error);
  // read_text works line by line, so each name has to stay on a single line.
  kx_write_key_string_one_line(file, cs2, TXString("CS2"), error);
  kx_write_key_string_one_line(file, cs_prim, TXString("CS Prim"), error);
  kx_write_key_string_one_line(file, cs_sec, TXString("CS Sec"), error);
  kx_write_key_string_one_line(file, cs_tert, TXString("CS Tert"), error);
  kx_datei_schreiben(file, TXString("##Texturekram Ende##"));
}
// Returns true when the line was used. Without "=" it sets error 69, with an unknown key error 70;
// an error already held is left as it is and nothing is read.
bool texturekram14::read_text_line(CallBackBlock*, const TXString& line, kxerror& error) {
  if (error.failed()) return false;
  if (line == "##Texturekram##") return true;
  TXString k, v;
  if (!kx_split_key_value(line, u'=', k, v)) {
    error.set_file_error_69(line);
    return false;
  }
  uint8_t f = 0;
  // Turns a yes or no into a by-class code, -1 or 0, and yields true so that the result can be
  // returned directly.
  auto code = [&f](int16_t& target) { return target = f ? -1 : 0, true; };
  if (kx_read_key_bool(k, TXString("Verwenden"), v, verwenden)) return true;
  // The by-class state can come under two keys: this one holds yes or no, the next one the code
  // itself. If a section has both, the later line wins. The three parts work the same way below.
  if (kx_read_key_bool(k, TXString("Klassenattribute verwenden"), v, f)) return code(use_class_code);
  if (kx_read_key_int(k, TXString("use_class_code"), v, use_class_code)) return true;
  if (kx_read_key_bool(k, TXString("Klassenattribute moeglich"), v, klasse_moeglich) ||
      kx_read_key_bool(k, TXString("Enabled"), v, enabled))
    return true;
  int16_t* parts[3] = {&use_class_prim_code, &use_class_sec_code, &use_class_tert_code};
  static const char* partFlags[3] = {"Erstes Mat. Klassenmat", "Zweite Mat. Klassenmat", "Dritte Mat. Klassenmat"};
  static const char* partCodes[3] = {"use_class_prim_code", "use_class_sec_code", "use_class_tert_code"};
  for (int i = 0; i < 3; ++i)
    if (kx_read_key_bool(k, TXString(partFlags[i]), v, f)) return code(*parts[i]);
  for (int i = 0; i < 3; ++i)
    if (kx_read_key_int(k, TXString(partCodes[i]), v, *parts[i])) return true;
  static const char* mats[3] = {"Mat 1", "Mat 2", "Mat 3"};
  for (int i = 0; i < 3; ++i)
    if (kx_read_key_ulong(k, TXString(mats[i]), v, mat[i])) return true;
  if (kx_read_key_ulong(k, TXString("Flags"), v, flags) || kx_read_key_int(k, TXString("#Mat"), v, anzahl) ||
      kx_read_key_int(k, TXString("Letztes Objekt"), v, letztes_objekt) ||
      kx_read_key_int(k, TXString("Modus"), v, modus))
    return true;
  // The order of the targets must match that of nameKeys, as both are reached through the same i.
  TXString* names[4] = {&cs2, &cs_prim, &cs_sec, &cs_tert};
  static const char* nameKeys[4] = {"CS2", "CS Prim", "CS Sec", "CS Tert"};
  for (int i = 0; i < 4; ++i)
    if (kx_read_key_string(k, TXString(nameKeys[i]), v, *names[i])) return true;
  error.set_file_error_70(line);
  return false;
}
// The lines go to the attribute's fields one by one: a key the section
// lacks keeps the attribute's value, and nothing is resolved.
void texturekram14::read_text(CallBackBlock* cb, kx_file_id* file, kxerror& error) {
  if (error.failed()) return;
  bool atEnd = false;
  while (!atEnd && error.is_ok()) {
    TXString line;
    if (kx_read_line(file, line, atEnd).failed()) return;  // a read failure ends the section silently
    kx_trim_blanks(line);
    if (line == "##Texturekram Ende##") break;
    // A blank line that comes with the end of the file is no line of the
    // section: taken, it would report an intact file as damaged (error 69).
    if (atEnd && line.IsEmpty()) break;
    // The lines read before a faulty one stay in the value; there is no going back to the former
    // state.
    if (!read_text_line(cb, line, error)) return;
  }
}

// ---- through the cursor ----
void kx_transfer(texturekram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  // There are two stored forms: one whole record, or the fields one by one. The table's switch
  // decides, and it must be the same for writing and reading.
  if (!t.m_no_txtk) {
    texturekram_b r;
    r.init_enabled();
    if (!io.reading()) {
      // export_tag resolves the value it is called on, so a copy is exported and v stays as it is.
      texturekram14 copy = v;
      copy.export_tag(&r);
    }
    io.transfer_txtk(r, t, e);
    // v is replaced just after the record has been read without error.
    if (io.reading() && e.is_ok()) {
      v.import_tag(&r);
      t.note_texture(gHostCallBack, v, e);
    }
    return;
  }
  if (!io.reading()) {
    // The texture as it stands in this document is what is written and
    // what the table notes as its resource.
    t.note_texture(gHostCallBack, v, e);
    t.record_texture(v, e);
  }
  // The fields pass through a copy that starts from v, so on reading a field that is not
  // transferred, such as flags without m_texture_extra, keeps its value.
  texturekram14 w = v;
  // -1 says that there is no texture to refer to. On writing, the index is filled in just for a
  // value not by class whose name is a texture of this document.
  int32_t reference = -1;
  if (!io.reading() && !w.by_class() && !w.cs2.IsEmpty() && NamesTexture(w.cs2)) {
    int32_t i = 0;
    // NamesTexture returns false without gSDK, so it can be used here without a further test.
    if (gSDK->GetIndexByName(w.cs2, i) && i > 0) reference = i;
  }
  // The sequence of transfers from here on is the stored format, shared by writing and reading.
  // Moving, adding or dropping a call makes data already written unreadable.
  if (t.m_named_resources) io.transfer_si32(reference, t, key, e);
  for (int32_t& m : w.mat) io.transfer_si32(m, t, key, e);
  io.transfer_si16(w.anzahl, t, key, e);
  io.transfer_si16(w.letztes_objekt, t, key, e);
  io.transfer_si16(w.modus, t, key, e);
  TXString letters;
  if (!io.reading()) w.get_flag_letters(letters);
  TXString names[4] = {w.cs2, w.cs_prim, w.cs_sec, w.cs_tert};
  // Text goes either as a string of any length or through a buffer of 256 bytes. There at most 255
  // bytes are copied, so the last byte stays zero and a longer name is cut.
  auto text = [&](TXString& s) {
    if (t.m_long_names) {
      io.transfer_cs(s, t, key, e);
      return;
    }
    char buffer[256] = {};
    const std::string n = Cut(s, 255);
    std::memcpy(buffer, n.data(), n.size());
    io.transfer_cstring(buffer, t, key, e);
    if (io.reading()) s = TXString(std::string(buffer, strnlen(buffer, sizeof buffer)));
  };
  text(letters);
  // Noted before the names are transferred, because an error in one of them would make good
  // letters look unread.
  const bool lettersRead = e.is_ok();
  for (TXString& n : names) text(n);
  if (t.m_texture_extra) io.transfer_si32(w.flags, t, key, e);
  if (!io.reading()) return;
  // Members read before a failure stay in the value; the switches only
  // when their letters were read.
  if (lettersRead) w.set_flag_letters(letters);
  w.set_all_names(names[0], names[1], names[2], names[3]);
  v = w;
  if (e.is_ok()) {
    // Restoring comes before noting, so the table notes the value as it stands after
    // restore_texture.
    t.restore_texture(v, reference, e);
    t.note_texture(gHostCallBack, v, e);
  }
}
