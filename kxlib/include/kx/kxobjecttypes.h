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
// The same, under the name the KX diagnostics and errors call it by.
void kx_object_type_name(CallBackBlock* ctx, KDObjectHandle object, TXString& out);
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
// The same; with the flag a plug-in object's subtype becomes the first KX
// object id (1 to 45) whose universal name equals its name exactly.
int16_t kx_get_object_type_and_subtype_ex(CallBackBlock* ctx, KDObjectHandle object, int16_t& subtype, bool kxId);

// Traits of host types (the host's bit set).
uint32_t kx_type_traits(int16_t type);
bool kx_type_has_trait_2(int16_t type);
bool kx_type_is_container(int16_t type);
bool kx_type_is_polygon_convertible(int16_t type);
bool kx_type_has_trait_16(int16_t type);
// Objects of the type carry a class (trait bit 0).
bool kx_type_has_class(int16_t type);
// The type's property bits 8, 32 and 128 are all set: its ends carry
// markers. The arrowhead reader asks the type properties, not the traits.
bool kx_type_has_marker_bits(int16_t type);
// All of the trait bits 0x08, 0x20 and 0x80.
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

// The layer an object lies on (climbing its containers); with symbols, a
// symbol definition met first names it instead; text 1 of the layer texts
// when there is none. Empty for a null handle.
void kx_get_layer_name_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out, bool symbols);
// "no layer" without a layer, else the layer's caption: its text property
// 159 for a layer of kind 2 (object variable 154), else "design layer".
void kx_get_layer_caption_of_object(CallBackBlock* ctx, KDObjectHandle object, TXString& out);
void kx_get_layer_caption(CallBackBlock* ctx, KDObjectHandle layer, TXString& out);
void kx_get_layer_related_text_2(CallBackBlock* ctx, TXString& out);
void kx_get_layer_related_text_3(CallBackBlock* ctx, TXString& out);
KDObjectHandle kx_get_layer_by_name(CallBackBlock* ctx, const TXString& name);
// A layer of exactly that name (case counts) exists; never for an empty name.
bool kx_layer_exists(CallBackBlock* ctx, const TXString& name);
// Some object of the document has exactly that name.
bool kx_object_name_exists(CallBackBlock* ctx, const TXString& name);
// The last selected object met walking the document, or null.
KDObjectHandle kx_find_selected_object(CallBackBlock* ctx);

// For a plug-in object (86) its object variable 800 read as a boolean;
// false for every other object.
bool kx_object_variable_800(KDObjectHandle object);

// An index with the handle it belongs to.
struct kx_indexed_handle {
  int32_t index = -1;
  KDObjectHandle handle = nullptr;
  void set(KDObjectHandle h, int32_t i) {
    handle = h;
    index = i;
  }
  void reset() {
    index = -1;
    handle = nullptr;
  }
};

// Makes a layer active for a while, with the scale and document units per
// millimetre of work on it; restore_layer makes the previous layer active
// again.
class kx_layer_units_scope {
 public:
  void activate_layer(CallBackBlock* ctx, KDObjectHandle layer);
  void update_factors(CallBackBlock* ctx);
  void restore_layer(CallBackBlock* ctx);
  void reset() { *this = kx_layer_units_scope(); }

  KDObjectHandle layer() const { return layer_; }
  KDObjectHandle previous_layer() const { return previous_; }
  double scale() const { return scale_; }
  double units_per_mm() const { return unitsPerMm_; }

 private:
  KDObjectHandle layer_ = nullptr;
  KDObjectHandle previous_ = nullptr;
  double scale_ = 1.0;
  double unitsPerMm_ = 1.0;
};
