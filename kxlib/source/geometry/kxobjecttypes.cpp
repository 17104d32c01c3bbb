// Names of object types from the host's and the KX library's string lists.
#include "kx/kxobjecttypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxerror.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxpio.h"
#include "kx/kxpiotable.h"
#include "kx/kxstringfiles.h"
#include "kx/kxunit.h"

namespace {

// The traversal option of a walk over every object of the document, hidden
// ones included.

constexpr const char* kHostObjectNames = "Yardlow/Strings/4501 Localized Object Names.ydstrings";

// Object variable 172 as a short; -9876 when the host gives none.
int16_t Kind71Subtype(CallBackBlock* ctx, KDObjectHandle object) {
  TaggedValueRecord record;
  int16_t value = int16_t(kx_missing_value);
  // Record and type are filled before the call, and the result is used only if the call succeeds
  // and the record is still marked as a short.
  std::memcpy(record.value, &value, sizeof(value));
  record.type = kTaggedShort;
  if (!JD_GetObjectVariable(ctx, object, 172, &record) || record.type != kTaggedShort) return int16_t(kx_missing_value);
  std::memcpy(&value, record.value, sizeof(value));
  return value;
}

}  // namespace

void kx_get_object_type_name(CallBackBlock* ctx, int16_t type, TXString& out) {
  out.Clear();
  // The unsigned cast also catches negative types: -1 becomes 65535 and is unknown, as is
  // everything above 128.
  bool unknown = uint16_t(type) > 128;
  // The list entries lie one above the type number, so type 5 is looked up under "6".
  TXString key = unknown ? TXString("k_type_unknown") : TXString::FromInt64(int32_t(type) + 1);
  if (!unknown) {
    kx_get_string(ctx, out, TXString(kHostObjectNames), key);
    // An empty text or a bare "()" does not count as a name; the KX list is then asked with the
    // same key.
    if (!out.IsEmpty() && !out.Equal(TXString("()"))) return;
  }
  kx_get_string(ctx, out, TXString(kKXObjectTypeStrings), key);
  // An unknown type shows its number behind the text, so 200 ends in " (200)".
  if (unknown) {
    CFormatString format(TXString(" (%d)"));
    format << int32_t(type);
    out += format.Format();
  }
}

void kx_get_type_name(CallBackBlock* ctx, int16_t type, TXString& out) { kx_get_object_type_name(ctx, type, out); }

void kx_get_kind71_subtype_name(CallBackBlock* ctx, int16_t subtype, TXString& out) {
  // Every value but 1, 2 and 3 ends at the unknown text, among them the -9876 that Kind71Subtype
  // gives for a missing variable.
  const char* key = subtype == 1   ? "k_kx_subtype_slab_index"
                    : subtype == 2 ? "k_kx_subtype_floor_index"
                    : subtype == 3 ? "k_kx_subtype_column_index"
                                   : "k_type_unknown";
  kx_get_string(ctx, out, TXString(kKXObjectTypeStrings), TXString(key));
}

void kx_get_object_type_name_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out) {
  out.Clear();
  if (!object || !gSDK) return;
  int16_t type = gSDK->GetObjectType(object);
  // Objects of type 71 are named by their subtype, all others by the type number alone.
  if (type == 71)
    kx_get_kind71_subtype_name(ctx, Kind71Subtype(ctx, object), out);
  else
    kx_get_object_type_name(ctx, type, out);
}

void kx_object_type_name(CallBackBlock* ctx, KDObjectHandle object, TXString& out) {
  kx_get_object_type_name_of_object(ctx, object, out);
}

void kx_type_names_joined(const std::vector<int16_t>* types, TXString& out) {
  out.Clear();
  if (!types) return;
  for (size_t i = 0; i < types->size(); ++i) {
    TXString name;
    kx_get_object_type_name(gHostCallBack, (*types)[i], name);
    // The separator goes before each name but the first, so the text has none at its end.
    if (i > 0) out += ", ";
    out += name;
  }
}

bool kx_type_list_contains(int16_t value, const std::vector<int16_t>* types) {
  // A null list contains nothing.
  return types && std::find(types->begin(), types->end(), value) != types->end();
}

void kx_get_object_subtype_name(CallBackBlock* ctx, int16_t type, int16_t subtype, TXString& out) {
  out.Clear();
  // A negative subtype, such as the -9876 for "none", skips the special names and gets the type's
  // name at the end.
  if (subtype >= 0) {
    if (type == 6 && subtype == 1)
      kx_get_object_type_name(ctx, 6, out);
    else if (type == 6 && subtype == 2)
      kx_get_string(ctx, out, TXString(kKXObjectTypeStrings), TXString("k_kx_subtype_circle_index"));
    else if (type == 71)
      kx_get_kind71_subtype_name(ctx, subtype, out);
    else if (type == 86 && subtype > 0)
      kx_get_string_nr(ctx, out, TXString("RUZovededIzedodizu1/Strings/14546 kKXLocalizedNamesOfPIOs.ydstrings"),
                       subtype);
  }
  // Serves pairs without a special name and also lookups that came back empty, so a type and
  // subtype pair still gets the plain type name.
  if (out.IsEmpty()) kx_get_object_type_name(ctx, type, out);
}

void kx_get_kind71_subtype_name_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out) {
  // A null object is passed on as -1 and so gets the unknown text instead of an empty one.
  kx_get_kind71_subtype_name(ctx, object ? Kind71Subtype(ctx, object) : int16_t(-1), out);
}

int16_t kx_get_object_type_and_subtype(CallBackBlock* ctx, KDObjectHandle object, int16_t& subtype) {
  // Stays -9876 unless the type is 6 or 71, or when there is no object to ask.
  subtype = -9876;
  if (!object || !gSDK) return -9876;
  int16_t type = gSDK->GetObjectType(object);
  if (type == 6) {
    double start = 0, sweep = 0, rx = 0, ry = 0;
    WorldPt centre;
    JD_GetArcInfo(ctx ? ctx : gHostCallBack, object, &start, &sweep, &centre, &rx, &ry);
    // A sweep within 0.001 degrees of 360 makes the arc a circle, subtype 2; 359.9995 qualifies
    // and 359.9 does not. kx_get_object_subtype_name reads the two numbers the same way.
    subtype = (sweep >= 359.999 && sweep <= 360.001) ? 2 : 1;
  } else if (type == 71) {
    subtype = Kind71Subtype(ctx, object);
  }
  return type;
}

// Without an SDK there are no traits, so each of the bit tests built on this answers false.
uint32_t kx_type_traits(int16_t type) { return gSDK ? gSDK->GetObjectTypeTraits(type) : 0; }
bool kx_type_has_trait_2(int16_t type) { return (kx_type_traits(type) & 2) != 0; }
bool kx_type_is_container(int16_t type) { return (kx_type_traits(type) & 4) != 0; }
bool kx_type_is_polygon_convertible(int16_t type) { return (kx_type_traits(type) & 8) != 0; }
bool kx_type_has_trait_16(int16_t type) { return (kx_type_traits(type) & 16) != 0; }
bool kx_type_has_class(int16_t type) { return gSDK && (gSDK->GetObjectTypeProperties(type) & 1) != 0; }
bool kx_type_has_marker_bits(int16_t type) {
  return gSDK && (gSDK->GetObjectTypeProperties(type) & 0xA8) == 0xA8;
}
// The comparison with the mask asks for all three bits 0x80, 0x20 and 0x08; the test for 0x180
// below is content with one of its two.
bool kx_type_has_traits_0xa8(int16_t type) { return (kx_type_traits(type) & 0xA8) == 0xA8; }
bool kx_type_has_traits_0x180(int16_t type) { return (kx_type_traits(type) & 0x180) != 0; }
bool kx_object_has_traits_0x180(KDObjectHandle object) {
  return object && gSDK && kx_type_has_traits_0x180(gSDK->GetObjectType(object));
}
bool kx_is_wall_type(int16_t type) { return type == 68 || type == 89; }
bool kx_object_is_wall(KDObjectHandle object) { return object && gSDK && kx_is_wall_type(gSDK->GetObjectType(object)); }

namespace {
// One walk for two questions: polygon looks for something convertible to a polygon, otherwise for
// trait 16. A symbol is first replaced by its definition, which is then judged in its stead.
bool DeepTest(CallBackBlock* ctx, KDObjectHandle object, bool polygon) {
  if (!object || !gSDK) return false;
  CallBackBlock* c = ctx ? ctx : gHostCallBack;
  if (gSDK->GetObjectType(object) == 15) {
    object = JD_GetDefinition(c, object);
    if (!object) return false;
  }
  int16_t type = gSDK->GetObjectType(object);
  // Trait 16 rules out the polygon answer, and for a container it does so before any member is
  // looked at.
  if (polygon && kx_type_has_trait_16(type)) return false;
  if (kx_type_is_container(type)) {
    for (KDObjectHandle m = JD_FirstMemberObject(c, object); m; m = JD_NextObject(c, m))
      if (DeepTest(c, m, polygon)) return true;
    // A container is judged by its members alone; its own traits do not count, and an empty one
    // gives false.
    return false;
  }
  return polygon ? kx_type_is_polygon_convertible(type) : kx_type_has_trait_16(type);
}
}  // namespace

bool kx_object_is_polygon_convertible_deep(CallBackBlock* ctx, KDObjectHandle object) {
  return DeepTest(ctx, object, true);
}
bool kx_object_has_trait_16_deep(CallBackBlock* ctx, KDObjectHandle object) { return DeepTest(ctx, object, false); }
bool kx_object_traits_deep(CallBackBlock* ctx, KDObjectHandle object, bool& convertible, bool& trait16) {
  convertible = kx_object_is_polygon_convertible_deep(ctx, object);
  trait16 = kx_object_has_trait_16_deep(ctx, object);
  // The return value repeats trait16; whether the object is convertible is told by the reference
  // alone.
  return trait16;
}

void kx_get_object_name(CallBackBlock*, KDObjectHandle object, TXString& out) {
  out.Clear();
  if (object && gSDK) gSDK->GetObjectName(object, out);
}

namespace {

constexpr const char* kLayerTexts = "RUZovededIzedodizu1/Strings/14504 kKXLayerRelatedMiscStrings.ydstrings";
CallBackBlock* Ctx(CallBackBlock* ctx) { return ctx ? ctx : gHostCallBack; }

// Climbs from the object itself through its parents until it meets a layer (type 31). With symbols
// set, a symbol definition (type 16) ends the climb as well and is handed out through definition,
// with a null return. Callers must therefore look at both results.
KDObjectHandle LayerOf(CallBackBlock* ctx, KDObjectHandle object, bool symbols, KDObjectHandle* definition) {
  for (KDObjectHandle at = object; at && gSDK; at = gSDK->GetParentObject(at)) {
    int16_t type = gSDK->GetObjectType(at);
    if (type == 31) return at;
    if (symbols && type == 16 && definition) {
      *definition = at;
      return nullptr;
    }
  }
  return nullptr;
}

void CaptionOfLayer(CallBackBlock* ctx, KDObjectHandle layer, TXString& out) {
  // Only a layer whose variable 154 is 2 has a text of its own in property 159; the others share
  // entry 4 of the layer texts.
  if (kx_get_object_variable_short(Ctx(ctx), layer, 154) == 2)
    kx_get_object_property_text(Ctx(ctx), layer, 159, out);
  else
    kx_get_string_nr(ctx, out, TXString(kLayerTexts), 4);
}

// Carries a walk's question and answer through the host's untyped pointer. The name searches use
// name and found; kx_find_selected_object uses selected and leaves name null, which its callback
// does not read.
struct NameSearch {
  const TXString* name;
  bool found = false;
  KDObjectHandle selected = nullptr;
};

}  // namespace

void kx_get_layer_name_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out, bool symbols) {
  out.Clear();
  if (!object) return;
  KDObjectHandle definition = nullptr;
  KDObjectHandle layer = LayerOf(ctx, object, symbols, &definition);
  // A symbol definition found on the way gives the name; with neither a definition nor a layer,
  // entry 1 of the layer texts is used.
  if (definition || layer)
    gSDK->GetObjectName(definition ? definition : layer, out);
  else
    kx_get_string_nr(ctx, out, TXString(kLayerTexts), 1);
}

void kx_get_layer_caption_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out) {
  out.Clear();
  // Symbol definitions are not a stopping point here, so the definition pointer can be null.
  KDObjectHandle layer = object ? LayerOf(ctx, object, false, nullptr) : nullptr;
  if (!layer)
    kx_get_string_nr(ctx, out, TXString(kLayerTexts), 1);
  else
    CaptionOfLayer(ctx, layer, out);
}

void kx_get_layer_caption(CallBackBlock* ctx, KDObjectHandle layer, TXString& out) {
  out.Clear();
  // A handle that is not a layer leaves the text empty, unlike the variant for objects, which then
  // gives entry 1.
  if (layer && gSDK && gSDK->GetObjectType(layer) == 31) CaptionOfLayer(ctx, layer, out);
}

void kx_get_layer_related_text_2(CallBackBlock* ctx, TXString& out) {
  kx_get_string_or_empty_nr(ctx, out, TXString(kLayerTexts), 2);
}
void kx_get_layer_related_text_3(CallBackBlock* ctx, TXString& out) {
  kx_get_string_or_empty_nr(ctx, out, TXString(kLayerTexts), 3);
}

KDObjectHandle kx_get_layer_by_name(CallBackBlock* ctx, const TXString& name) {
  return name.IsEmpty() ? nullptr : (gSDK ? gSDK->GetLayerByName(name) : nullptr);
}

namespace {
// A walk's visit: the object's name equals the searched one exactly.
void MatchName(KDObjectHandle h, CallBackBlock*, void* env) {
  auto* s = static_cast<NameSearch*>(env);
  TXString own;
  gSDK->GetObjectName(h, own);
  // The result is only ever set, not cleared, so objects visited after a match cannot undo it.
  if (own.Equal(*s->name)) s->found = true;
}
}  // namespace

bool kx_layer_exists(CallBackBlock* ctx, const TXString& name) {
  if (name.IsEmpty() || !gSDK) return false;
  // Holds a pointer to the caller's name; both stay alive because the walk ends before this
  // function returns.
  NameSearch search{&name};
  gSDK->ForEachLayer(&MatchName, &search);
  return search.found;
}

bool kx_object_name_exists(CallBackBlock*, const TXString& name) {
  if (name.IsEmpty() || !gSDK) return false;
  NameSearch search{&name};
  gSDK->ForEachDocumentObject(
      [](KDObjectHandle h, void* env) {
        MatchName(h, nullptr, env);
        return true;
      },
      &search);
  return search.found;
}

KDObjectHandle kx_find_selected_object(CallBackBlock*) {
  NameSearch search{nullptr};
  if (!gSDK) return nullptr;
  gSDK->ForEachDocumentObject(
      [](KDObjectHandle h, void* env) {
        if (!gSDK->IsObjectSelected(h)) return false;
        static_cast<NameSearch*>(env)->selected = h;
        return true;
      },
      &search);
  return search.selected;
}

bool kx_object_variable_800(KDObjectHandle object) {
  // Variable 800 is read from plug-in objects only; for every other type the answer is false.
  if (!object || !gSDK || gSDK->GetObjectType(object) != 86) return false;
  return kx_get_object_variable_bool(gHostCallBack, object, 800);
}

void kx_layer_units_scope::activate_layer(CallBackBlock* ctx, KDObjectHandle layer) {
  // Asking for the same layer again must not touch previous_, which would then name the layer
  // switched to instead of the one to return to.
  if (layer == layer_) return;
  layer_ = layer;
  // Read before the switch, since afterwards the layer to restore is no longer the active one.
  previous_ = JD_GetActiveLayer(ctx);
  if (!layer) return;
  if (previous_ != layer) JD_SetActiveLayer(ctx, layer);
  // Runs after the switch, so the factors are taken with the new layer active.
  update_factors(ctx);
}

void kx_layer_units_scope::update_factors(CallBackBlock* ctx) {
  scale_ = kx_scale_by_1000(1.0);
  // Protects the division below; unitsPerMm_ then keeps its former value.
  if (std::fabs(scale_) < 1e-10) return;
  kxunit units;
  units.load_document_units(ctx);
  // With 1 unit per inch and a scale_ of 1000 this gives 1 / 0.0254 / 1000 = 0.03937, the inches
  // in one millimetre.
  unitsPerMm_ = units.get_units_per_inch() / 0.0254 * (1 / scale_);
}

void kx_layer_units_scope::restore_layer(CallBackBlock* ctx) {
  // Does nothing when no layer was recorded or the recorded one is active already.
  if (previous_ && previous_ != JD_GetActiveLayer(ctx)) JD_SetActiveLayer(ctx, previous_);
}

int16_t kx_get_object_type_and_subtype_ex(CallBackBlock* ctx, KDObjectHandle object, int16_t& subtype, bool kxId) {
  const int16_t type = kx_get_object_type_and_subtype(ctx, object, subtype);
  // The search below is only for plug-in objects, and only when the caller wants the KX number as
  // subtype.
  if (type != 86 || !kxId) return type;
  TXString name;
  if (!kx_get_pio_name(gHostCallBack, object, name)) return type;
  for (int32_t id = 1; id <= kKXPioIdCount; ++id) {
    TXString universal;
    kx_get_kx_pio_universal_name(gHostCallBack, id, universal);
    if (universal.Equal(name)) {
      // The position in the KX list becomes the subtype. Without a match it stays at the -9876 set
      // by kx_get_object_type_and_subtype.
      subtype = int16_t(id);
      break;
    }
  }
  return type;
}
