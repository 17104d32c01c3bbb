// Names of object types from the host's and the KX library's string lists.
#include "kx/kxobjecttypes.h"

#include <algorithm>
#include <cstring>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxerror.h"
#include "kx/kxstringfiles.h"

namespace {

constexpr const char* kHostObjectNames = "Yardlow/Strings/4501 Localized Object Names.ydstrings";

// Object variable 172 as a short; -9876 when the host gives none.
int16_t Kind71Subtype(CallBackBlock* ctx, KDObjectHandle object) {
  TaggedValueRecord record;
  int16_t value = int16_t(kx_missing_value);
  std::memcpy(record.value, &value, sizeof(value));
  record.type = kTaggedShort;
  if (!JD_GetObjectVariable(ctx, object, 172, &record) || record.type != kTaggedShort) return int16_t(kx_missing_value);
  std::memcpy(&value, record.value, sizeof(value));
  return value;
}

}  // namespace

void kx_get_object_type_name(CallBackBlock* ctx, int16_t type, TXString& out) {
  out.Clear();
  bool unknown = uint16_t(type) > 128;
  TXString key = unknown ? TXString("k_type_unknown") : TXString::FromInt64(int32_t(type) + 1);
  if (!unknown) {
    kx_get_string(ctx, out, TXString(kHostObjectNames), key);
    if (!out.IsEmpty() && !out.Equal(TXString("()"))) return;
  }
  kx_get_string(ctx, out, TXString(kKXObjectTypeStrings), key);
  if (unknown) {
    CFormatString format(TXString(" (%d)"));
    format << int32_t(type);
    out += format.Format();
  }
}

void kx_get_type_name(CallBackBlock* ctx, int16_t type, TXString& out) { kx_get_object_type_name(ctx, type, out); }

void kx_get_kind71_subtype_name(CallBackBlock* ctx, int16_t subtype, TXString& out) {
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
  if (type == 71)
    kx_get_kind71_subtype_name(ctx, Kind71Subtype(ctx, object), out);
  else
    kx_get_object_type_name(ctx, type, out);
}

void kx_type_names_joined(const std::vector<int16_t>* types, TXString& out) {
  out.Clear();
  if (!types) return;
  for (size_t i = 0; i < types->size(); ++i) {
    TXString name;
    kx_get_object_type_name(gHostCallBack, (*types)[i], name);
    if (i > 0) out += ", ";
    out += name;
  }
}

bool kx_type_list_contains(int16_t value, const std::vector<int16_t>* types) {
  return types && std::find(types->begin(), types->end(), value) != types->end();
}

void kx_get_object_subtype_name(CallBackBlock* ctx, int16_t type, int16_t subtype, TXString& out) {
  out.Clear();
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
  if (out.IsEmpty()) kx_get_object_type_name(ctx, type, out);
}

void kx_get_kind71_subtype_name_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out) {
  kx_get_kind71_subtype_name(ctx, object ? Kind71Subtype(ctx, object) : int16_t(-1), out);
}

int16_t kx_get_object_type_and_subtype(CallBackBlock* ctx, KDObjectHandle object, int16_t& subtype) {
  subtype = -9876;
  if (!object || !gSDK) return -9876;
  int16_t type = gSDK->GetObjectType(object);
  if (type == 6) {
    double start = 0, sweep = 0, rx = 0, ry = 0;
    WorldPt centre;
    JD_GetArcInfo(ctx ? ctx : gHostCallBack, object, &start, &sweep, &centre, &rx, &ry);
    subtype = (sweep >= 359.999 && sweep <= 360.001) ? 2 : 1;
  } else if (type == 71) {
    subtype = Kind71Subtype(ctx, object);
  }
  return type;
}

uint32_t kx_type_traits(int16_t type) { return gSDK ? gSDK->GetObjectTypeTraits(type) : 0; }
bool kx_type_has_trait_2(int16_t type) { return (kx_type_traits(type) & 2) != 0; }
bool kx_type_is_container(int16_t type) { return (kx_type_traits(type) & 4) != 0; }
bool kx_type_is_polygon_convertible(int16_t type) { return (kx_type_traits(type) & 8) != 0; }
bool kx_type_has_trait_16(int16_t type) { return (kx_type_traits(type) & 16) != 0; }
bool kx_type_has_traits_0xa8(int16_t type) { return (kx_type_traits(type) & 0xA8) == 0xA8; }
bool kx_type_has_traits_0x180(int16_t type) { return (kx_type_traits(type) & 0x180) != 0; }
bool kx_object_has_traits_0x180(KDObjectHandle object) {
  return object && gSDK && kx_type_has_traits_0x180(gSDK->GetObjectType(object));
}
bool kx_is_wall_type(int16_t type) { return type == 68 || type == 89; }
bool kx_object_is_wall(KDObjectHandle object) { return object && gSDK && kx_is_wall_type(gSDK->GetObjectType(object)); }

namespace {
bool DeepTest(CallBackBlock* ctx, KDObjectHandle object, bool polygon) {
  if (!object || !gSDK) return false;
  CallBackBlock* c = ctx ? ctx : gHostCallBack;
  if (gSDK->GetObjectType(object) == 15) {
    object = JD_GetDefinition(c, object);
    if (!object) return false;
  }
  int16_t type = gSDK->GetObjectType(object);
  if (polygon && kx_type_has_trait_16(type)) return false;
  if (kx_type_is_container(type)) {
    for (KDObjectHandle m = JD_FirstMemberObject(c, object); m; m = JD_NextObject(c, m))
      if (DeepTest(c, m, polygon)) return true;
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
  return trait16;
}

void kx_get_object_name(CallBackBlock*, KDObjectHandle object, TXString& out) {
  out.Clear();
  if (object && gSDK) gSDK->GetObjectName(object, out);
}
