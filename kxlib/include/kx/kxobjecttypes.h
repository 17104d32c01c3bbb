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

// The subtype's name where the type has one (arc: circle; 71: slab, floor,
// column; a KX plug-in object's number), else the type's name.
void kx_get_object_subtype_name(CallBackBlock* ctx, int16_t type, int16_t subtype, TXString& out);
void kx_get_kind71_subtype_name_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out);
// The type code; subtype -9876 except arcs (2 a full circle, else 1) and
// type 71 (object variable 172). A null handle answers -9876.
int16_t kx_get_object_type_and_subtype(CallBackBlock* ctx, KDObjectHandle object, int16_t& subtype);

// Traits of host types (the host's bit set).
uint32_t kx_type_traits(int16_t type);
bool kx_type_has_trait_2(int16_t type);
bool kx_type_is_container(int16_t type);
bool kx_type_is_polygon_convertible(int16_t type);
bool kx_type_has_trait_16(int16_t type);
bool kx_type_has_traits_0xa8(int16_t type);
bool kx_type_has_traits_0x180(int16_t type);
bool kx_object_has_traits_0x180(KDObjectHandle object);
bool kx_is_wall_type(int16_t type);
bool kx_object_is_wall(KDObjectHandle object);
// Through symbols to their definitions and into containers.
bool kx_object_is_polygon_convertible_deep(CallBackBlock* ctx, KDObjectHandle object);
bool kx_object_has_trait_16_deep(CallBackBlock* ctx, KDObjectHandle object);
bool kx_object_traits_deep(CallBackBlock* ctx, KDObjectHandle object, bool& convertible, bool& trait16);
// Empty, then the host's name of the object.
void kx_get_object_name(CallBackBlock* ctx, KDObjectHandle object, TXString& out);
