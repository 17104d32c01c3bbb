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
