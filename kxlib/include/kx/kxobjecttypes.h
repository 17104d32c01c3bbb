// Localized names of host object types, as KX messages name objects.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

// The host's list "Yardlow/Strings/4501 Localized Object Names.ydstrings" at
// the code plus 1, else the KX list 14503; codes above 128 give the KX
// unknown-type text followed by " (<code>)".
void kx_get_object_type_name(CallBackBlock* ctx, int16_t type, TXString& out);
void kx_get_type_name(CallBackBlock* ctx, int16_t type, TXString& out);
// Empty for a null handle; for type 71 the name of its subtype (object
// variable 172), else the name of its type.
void kx_get_object_type_name_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out);
// 1 slab, 2 floor, 3 column; any other subtype the unknown-type text.
void kx_get_kind71_subtype_name(CallBackBlock* ctx, int16_t subtype, TXString& out);
// The names of the codes in order, joined by ", "; empty for a null list.
void kx_type_names_joined(const std::vector<int16_t>* types, TXString& out);
bool kx_type_list_contains(int16_t value, const std::vector<int16_t>* types);
