// Names of document resources KX code makes for itself: free names for new
// resources, generated placeholder names and placeholder symbol
// definitions; the names of fill kinds; and the marker records attached to
// objects.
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
