// Names of document resources KX code makes for itself: free names for new
// resources, generated placeholder names and placeholder symbol
// definitions; the names of fill kinds; and the marker records attached to
// objects; the invisible class.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

inline constexpr const char* kKXPlaceholderName = "__kx_fake__";

// "Schraffur", "Image", "Gradient", "Pattern", "Tile", "Error" (-23), else
// "??(<kind>)??".
void kx_get_fill_kind_name(int16_t kind, TXString& out);
// A name no document object has: the name itself, or its base (a trailing
// "-<digits>" removed) with "-1", "-2", ... ; false after 3000 candidates.
bool kx_make_unique_name(TXString& name);
// "__kx_fake__", a letter, "X<ticks>X" and a counter; false after 3000.
bool kx_make_placeholder_name(TXString& out);
// A symbol definition of the name (or "<name>_<k>" when taken; the
// placeholder name when empty) holding one locus at the origin.
KDObjectHandle kx_create_placeholder_symbol(TXString& name);
bool kx_is_symbol_definition_name(const TXString& name);
// A 'KX5m' record attached to the object.
bool kx_has_marker_record(KDObjectHandle object);
// Kind 2: no 'KXsd' or 'KX59' record attached; kind 3: no 'KXrS' record.
bool kx_marker_allows(KDObjectHandle object, int32_t kind);

// The kind of a fill index: 4 (pattern) for 0 and above; for a negative
// index the kind of the fill resource -index (1 hatch, 2 image, 3 gradient,
// 5 tile); -23 when it cannot be classified.
int16_t kx_get_fill_kind(int32_t fillIndex);
// On: a 'KX5m' record of 100 bytes attached unless one is there, its bytes
// 84 to 99 all 0 but byte 87, which is 1. Off: the record removed.
void kx_set_marker_record(KDObjectHandle object, bool on);

// The class KX objects put what nobody sees into (string file 14501, read
// once per plug-in).
void kx_load_invisible_class_name();
void kx_get_invisible_class_name(TXString& out);
// The index of the invisible class, made (and hidden) when missing; the
// active class stays as it was.
int32_t kx_get_invisible_class();
// The same, hiding a new class before the active class is restored; when it
// had to make the class its answer carries no meaning.
int32_t kx_ensure_invisible_class();
// The viewport an annotation belongs to: the owner of the outermost group
// around the object when that group is a viewport's annotation group; null
// otherwise.
KDObjectHandle kx_get_annotation_owner(KDObjectHandle object);
// Hides the invisible class (made when missing) within the viewport an
// annotation belongs to; nothing for an object that is no annotation.
void kx_hide_invisible_class_in_owner(KDObjectHandle object);
