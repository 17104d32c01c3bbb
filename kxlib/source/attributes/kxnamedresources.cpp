// The named resources of a compact tag. A class, texture, fill or line type
// that an attribute names is stored in the tag by its index in the writing
// document; the same index goes into the table's named-object list, whose
// entries travel with the object as small dummy objects carrying exactly
// these resources. Reading the dummies back answers, for every stored
// index, the index the resource has now, and so its name now: a resource
// renamed, or one that came with the object into another document, is
// found again; one that is gone resets the attribute.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxklassenkram.h"
#include "kx/kxnametable.h"
#include "kx/kxobjattr14.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

namespace {

constexpr uint8_t kFillEntry = 0, kLineTypeEntry = 1, kClassEntry = 3, kTextureEntry = 4;
constexpr int16_t kLineTypeNode = 96;
constexpr int32_t kAccessoryGroupTag = ('K' << 24) | ('X' << 16) | ('z' << 8) | '=';

int32_t IndexOf(const TXString& name) {
  int32_t index = 0;
  if (name.IsEmpty() || !gSDK || !gSDK->GetIndexByName(name, index)) return 0;
  return index;
}

// The name the resource of a stored index bears now: the entry's second
// value is the index read back from its dummy object.
bool CurrentName(const kx_named_objects& list, uint8_t kind, int32_t stored, TXString& name, int32_t* current) {
  name = TXString();
  if (stored <= 0) return false;
  const int32_t at = list.find_entry(kind, stored);
  if (at < 0) return false;
  const int32_t now = list.m_wert_aktuell[at];
  if (current) *current = now;
  if (gSDK) gSDK->GetNameByIndex(now, name);
  return !name.IsEmpty();
}

}  // namespace

bool ft12::tag_resources_enabled(const kxerror& result) const {
  return m_named_resources && m_owner && result.is_ok();
}

bool ft12::is_named_fill_position(const musterkram14& pattern) {
  const int16_t position = pattern.get_menu_position();
  return position >= 4 && position <= 7;
}

bool ft12::is_named_line_type(const linienkram14& line) {
  return line.is_used() && !line.is_type_by_class() && !line.is_solid() && !line.is_placeholder();
}

void ft12::record_entry(uint8_t kind, int32_t index, kxerror& result) {
  if (index <= 0) return;
  m_named_objects.add_entry(kind, index, index, result);
}

// ---- record (writing) ----
void ft12::record_class(const klassenkram14& value, kxerror& result) {
  if (!tag_resources_enabled(result) || !value.is_named_class()) return;
  record_entry(kClassEntry, value.class_index_for(gHostCallBack, false), result);
}
void ft12::record_texture(const texturekram14& value, kxerror& result) {
  if (!tag_resources_enabled(result) || !value.is_used() || value.by_class() || value.is_none()) return;
  record_entry(kTextureEntry, IndexOf(value.get_name()), result);
}
void ft12::record_pattern(const musterkram14& value, kxerror& result) {
  if (!tag_resources_enabled(result) || !value.is_used() || value.by_class() || !is_named_fill_position(value)) return;
  record_entry(kFillEntry, IndexOf(value.schraffurname), result);
}
void ft12::record_line_type(const linienkram14& value, kxerror& result) {
  if (!tag_resources_enabled(result) || !is_named_line_type(value)) return;
  record_entry(kLineTypeEntry, IndexOf(value.get_name()), result);
}

// ---- restore (reading) ----
void ft12::restore_class(klassenkram14& value, int32_t stored, kxerror& result) {
  if (!tag_resources_enabled(result) || !value.is_named_class()) return;
  TXString name;
  if (CurrentName(m_named_objects, kClassEntry, stored, name, nullptr)) {
    if (name != value.get_name()) value.set_class_name(name);
    return;
  }
  value.set_none_class();
}
void ft12::restore_texture(texturekram14& value, int32_t stored, kxerror& result) {
  if (!tag_resources_enabled(result) || !value.is_used() || value.by_class() || value.is_none()) return;
  TXString name;
  if (CurrentName(m_named_objects, kTextureEntry, stored, name, nullptr)) {
    if (name != value.get_name()) {
      value.set_name(name);
      value.resolve(gHostCallBack, false);
    }
    return;
  }
  value.set_none();
}
void ft12::restore_pattern(musterkram14& value, int32_t stored, kxerror& result) {
  if (!tag_resources_enabled(result) || !value.is_used() || value.by_class() || !is_named_fill_position(value))
    return;
  TXString name;
  if (CurrentName(m_named_objects, kFillEntry, stored, name, nullptr)) {
    if (name != value.schraffurname) {
      value.set_name(name);
      value.resolve(gHostCallBack, false);
    }
    return;
  }
  value.set_none();
}
void ft12::restore_line_type(linienkram14& value, int32_t stored, kxerror& result) {
  if (!tag_resources_enabled(result) || !is_named_line_type(value)) return;
  TXString name;
  int32_t current = 0;
  if (CurrentName(m_named_objects, kLineTypeEntry, stored, name, &current) && current > 0 && gSDK) {
    KDObjectHandle h = gSDK->GetNamedObject(name);
    if (h && gSDK->GetObjectType(h) == kLineTypeNode) {
      value.set_index(current);
      return;
    }
  }
  value.reset_to_solid();
}

// ---- storing and collecting the list with the object ----
void ft12::remove_accessory_group(KDObjectHandle owner) {
  KDObjectHandle profile = owner ? JD_GetCustomObjectProfileGroup(gHostCallBack, owner) : nullptr;
  if (!profile || !gSDK) return;
  for (KDObjectHandle h = JD_FirstMemberObject(gHostCallBack, profile); h; h = JD_NextObject(gHostCallBack, h)) {
    if (gSDK->FindAttachedData(h, kAccessoryGroupTag)) {
      gSDK->DeleteObject(h, false);
      return;
    }
  }
}

void ft12::store_named_objects(kxerror& result, KDObjectHandle owner, bool context) {
  if (!m_accessory_group) remove_accessory_group(owner);
  if (!m_named_resources || !owner) return;
  m_named_objects.m_zaehler = m_tag;
  m_named_objects.create_objects(owner, context, result);
}

void ft12::collect_named_objects(kxerror& result, KDObjectHandle owner) {
  if (!m_named_resources || !owner) return;
  m_named_objects.m_zaehler = m_tag;
  m_named_objects.reset_entries();
  KDObjectHandle other = nullptr;
  if (KDObjectHandle group = m_named_objects.find_data_group(owner, other))
    m_named_objects.collect_from_group(group, result);
}
