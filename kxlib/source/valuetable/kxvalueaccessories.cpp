// The accessory lists of the typed value table: the names of the resources
// that the attributes passing through the cursor use, collected while a
// table is written so that they can travel with it.
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpsarray.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

namespace {
// Collects resource names in lists by kind, each name once per list: 0 for textures, 1 to 4 for
// fills, 5 for line types, 6 to 8 for symbols, classes and resources. The note methods bring a
// value into its final state first and then pass it to the add methods, which decide whether it
// names a resource. Patterns, lines and textures are also registered under an accessory kind. The
// m_keep_attributes flag decides how much a value is resolved beforehand.
constexpr int16_t kTextureNode = 97;
// Kinds of the carrier group's index table.
constexpr int16_t kTextureAccessory = 1, kFillAccessory = 3, kLineTypeAccessory = 4;
}  // namespace

void ft12::export_zubehoer_ps(kxerror& result, int32_t kind, const TXString& name) {
  // Lists 6 to 8 are out of range here; they are filled through AddTo, which skips a missing list
  // without reporting an error.
  if (name.IsEmpty() || kind < 0 || kind > 5) return;
  kx_ps_array* list = name_list(kind, true);
  if (!list) {
    // An error already in result is kept, so the caller sees the earliest one.
    if (result.is_ok()) result.set_kx_error_5("export_zubehoer_ps", "m_zubehoer_strings[ind_zubehoer]");
    return;
  }
  if (list->find(name) < 0) list->add_name(name);
}
namespace {
void AddTo(kx_ps_array* list, const TXString& name) {
  if (list && !name.IsEmpty() && list->find(name) < 0) list->add_name(name);
}
}  // namespace
void ft12::add_symbol_name(const TXString& name) {
  if (!name.IsEmpty()) AddTo(name_list(6, true), name);
}
void ft12::add_class_name(const TXString& name) {
  if (!name.IsEmpty()) AddTo(name_list(7, true), name);
}
void ft12::add_resource_name(const TXString& name) {
  if (!name.IsEmpty()) AddTo(name_list(8, true), name);
}

void ft12::add_pattern_accessory(const musterkram14& pattern, kxerror& result) {
  // A pattern taken from the class adds no name of its own.
  if (pattern.by_class()) return;
  // Fill kinds 1, 2, 3 and 5 go to lists 1 to 4.
  int32_t list = 0;
  switch (pattern.fuellart) {
    case musterkram14::kHatch: list = 1; break;
    case musterkram14::kImage: list = 2; break;
    case musterkram14::kGradient: list = 3; break;
    case musterkram14::kTile: list = 4; break;
    // Any other fill kind leaves before both the list and the registration.
    default: return;
  }
  export_zubehoer_ps(result, list, pattern.schraffurname);
  register_accessory(result, pattern.schraffurname, kFillAccessory);
}
void ft12::add_line_accessory(const linienkram14& line, kxerror& result) {
  // A placeholder is recorded whatever its other state; any other line only if it is neither solid
  // nor typed by its class.
  if (line.is_placeholder() || (!line.is_solid() && !line.is_type_by_class())) {
    export_zubehoer_ps(result, 5, line.get_name());
    register_accessory(result, line.get_name(), kLineTypeAccessory);
  }
}
void ft12::add_texture_accessory(const texturekram14& texture, kxerror& result) {
  if (!texture.is_used() || texture.by_class() || texture.is_none() || !gSDK) return;
  KDObjectHandle h = gSDK->GetNamedObject(texture.get_name());
  // The lookup goes by name alone, so the type test keeps out an object of another type that bears
  // the texture's name.
  if (h && gSDK->GetObjectType(h) == kTextureNode) {
    export_zubehoer_ps(result, 0, texture.get_name());
    register_accessory(result, texture.get_name(), kTextureAccessory);
  }
}
void ft12::add_attribute_accessory(const attrkram14& set, kxerror& result) { add_pattern_accessory(set.muster, result); }

// ---- the bookkeeping after the cursor ----
void ft12::note_pattern(CallBackBlock* cb, musterkram14& pattern, kxerror& result) {
  // Resolving comes before collecting, so the name recorded is the one the pattern holds
  // afterwards. With kept attributes the pattern is collected as it stands.
  if (!m_keep_attributes) pattern.resolve(cb, import_missing() != 0);
  add_pattern_accessory(pattern, result);
}
void ft12::note_texture(CallBackBlock* cb, texturekram14& texture, kxerror& result) {
  // Kept textures only have their name checked; others are resolved under the table's import
  // setting.
  if (m_keep_attributes)
    texture.check_name(cb);
  else
    texture.resolve(cb, import_missing() != 0);
  add_texture_accessory(texture, result);
}
// A thickness names no resource, so it is converted and nothing is collected.
void ft12::note_ldkram(ldkram14& thickness) { thickness.ensure_converted(); }
void ft12::note_line(linienkram14& line, kxerror& result) {
  // Conversion must come first, because add_line_accessory judges the line by its state and reads
  // its name.
  line.ensure_converted();
  add_line_accessory(line, result);
}
void ft12::note_class(CallBackBlock* cb, klassenkram14& value, kxerror& result) {
  // Kinds 1 and 2 (none and dimension class) lose their name, a named class
  // is resolved.
  value.normalise(cb);
  add_class_accessory(cb, value, result);
}
void ft12::note_attribute(CallBackBlock* cb, attrkram14& set, kxerror& result) {
  // With kept attributes only the line is converted. Either way, just the set's pattern is
  // collected here.
  if (m_keep_attributes)
    set.linie.ensure_converted();
  else
    set.resolve(cb, import_missing() != 0);
  add_pattern_accessory(set.muster, result);
}
