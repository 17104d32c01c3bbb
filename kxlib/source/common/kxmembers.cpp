// Walks over the members of containers.
#include "kx/kxmembers.h"

#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "kx/kxhostvars.h"
#include "kx/kxfont14.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttypes.h"

namespace {

constexpr int16_t kGroup = 11, kSymbolInstance = 15, kSymbolDefinition = 16, kKept90 = 90;
constexpr int16_t kUserData = 76, kCounted81 = 81, kPlugin = 86;
// Solids are host type 84. The merge of a container's solids and the union
// of a group's solids (kx_unite_solids) call the solids "type 25"; the
// object tree's list of the host types the library uses gives 84 as the
// solid, and the mirror's kinds give 25 as the 3D polygon. The type lists
// are where the types are defined, so 84 holds: counting 25 would start a
// union of solids that are not there and leave two solids apart.
constexpr int16_t kSolid = 84;
constexpr int16_t kClearUndoMode = 21;
// Far outside any drawing.
constexpr double kFarAway = 2e7;

int16_t TypeOf(KDObjectHandle h) { return gSDK ? gSDK->GetObjectType(h) : 0; }

// The members in order, read before any is changed.
std::vector<KDObjectHandle> Members(KDObjectHandle container) {
  std::vector<KDObjectHandle> out;
  if (!container || !gSDK) return out;
  YDFC::YDObjects::YDObjectIterator member(gSDK->GetFirstMemberObject(container));
  for (KDObjectHandle h = member.GetHandle(); h; h = member.Next()) out.push_back(h);
  return out;
}

void Delete(KDObjectHandle h, bool withUndo, bool record) {
  if (record && withUndo) gSDK->RecordObjectBeforeDelete(h);
  gSDK->DeleteObject(h, withUndo);
}

std::vector<KDObjectHandle> AuxObjects(KDObjectHandle owner) {
  std::vector<KDObjectHandle> out;
  if (!owner) return out;
  for (KDObjectHandle h = JD_FirstAuxObject(gHostCallBack, owner); h; h = JD_NextObject(gHostCallBack, h)) out.push_back(h);
  return out;
}

// The colour table is asked only with a document open and the look-up not
// suspended.
bool TableReady() { return gSDK && !kx_color_lookup_suspended() && gSDK->GetDrawingHeader() != nullptr; }

uint16_t Component(double v) { return uint16_t(int32_t(v)); }

}  // namespace

bool kx_group_is_empty(KDObjectHandle group) {
  if (!group || TypeOf(group) != kGroup) return false;
  for (KDObjectHandle m : Members(group)) {
    int16_t type = TypeOf(m);
    if (type == 0 || type == kKept90) continue;
    if (type == kGroup && kx_group_is_empty(m)) continue;
    return false;
  }
  return true;
}

void kx_delete_empty_groups(KDObjectHandle& object, bool withUndo) {
  if (!object || TypeOf(object) != kGroup) return;
  for (KDObjectHandle m : Members(object)) kx_delete_empty_groups(m, withUndo);
  if (kx_group_is_empty(object)) {
    gSDK->DeleteObject(object, withUndo);
    object = nullptr;
  }
}

void kx_delete_empty_groups(KDObjectHandle& object) { kx_delete_empty_groups(object, true); }

void kx_delete_group_members(KDObjectHandle container, bool withUndo) {
  for (KDObjectHandle m : Members(container)) {
    int16_t type = TypeOf(m);
    if (type == 0 || type == kSymbolDefinition || type == kKept90) continue;
    Delete(m, withUndo, true);
  }
}
void kx_delete_group_members(CallBackBlock*, KDObjectHandle container, bool withUndo) {
  kx_delete_group_members(container, withUndo);
}

void kx_delete_members_keep(KDObjectHandle& container, KDObjectHandle keep, bool withUndo) {
  for (KDObjectHandle m : Members(container)) {
    int16_t type = TypeOf(m);
    if (type == 0 || type == kGroup || m == keep) continue;
    Delete(m, withUndo, false);
  }
  kx_delete_empty_groups(container, withUndo);
}

void kx_delete_members(KDObjectHandle container, bool withUndo) {
  for (KDObjectHandle m : Members(container))
    if (TypeOf(m) != 0) Delete(m, withUndo, false);
}

void kx_delete_container_members(CallBackBlock*, KDObjectHandle container, bool withUndo) {
  kx_delete_members(container, withUndo);
}

void kx_duplicate_members(KDObjectHandle source, KDObjectHandle target) {
  if (!target) return;
  for (KDObjectHandle m : Members(source)) {
    if (TypeOf(m) == 0) continue;
    if (KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, m)) JD_AddObjectToContainer(gHostCallBack, copy, target);
  }
}

void kx_move_members(KDObjectHandle container, double dx, double dy, bool skip) {
  if (skip) return;
  for (KDObjectHandle m : Members(container)) {
    if (TypeOf(m) == 0) continue;
    JD_MoveObject(gHostCallBack, m, dx, dy);
    gSDK->ResetObject(m);
  }
}

void kx_mark_tree(KDObjectHandle object) {
  if (!object) return;
  if (TypeOf(object) != 0) kx_set_object_variable_bool(gHostCallBack, object, 704, true);
  for (KDObjectHandle m : Members(object)) kx_mark_tree(m);
}

void kx_set_object_name_parts(KDObjectHandle object, const TXString& first, const TXString& second) {
  if (!object) return;
  TXString name = first;
  name += second;
  if (gSDK) gSDK->SetObjectName(object, name);
}

void kx_rgb16_to_rgb8(RGBColor& color) {
  kx_color_16_to_8(color.red);
  kx_color_16_to_8(color.green);
  kx_color_16_to_8(color.blue);
}

int16_t kx_swap_black_white(int16_t* index) {
  if (!index) return 256;
  if (*index == 257) {
    *index = 256;
    return 257;
  }
  if (*index == 256) {
    *index = 257;
    return 257;
  }
  return 256;
}

void kx_clear_plugin_object(KDObjectHandle container, bool withUndo) {
  if (!container || !gSDK) return;
  KDObjectHandle profile =
      TypeOf(container) == kPlugin ? YDFC::YDObjects::YDParametricObj(container).GetProfileGroup() : nullptr;
  const bool ownEvent = withUndo && !gSDK->IsUndoEventOpen();
  if (ownEvent) gSDK->BeginUndoEvent(kClearUndoMode);
  for (KDObjectHandle m : Members(container)) {
    if (m == profile) continue;
    const int16_t type = TypeOf(m);
    if (withUndo && type != 0 && type != kKept90) gSDK->RecordObjectBeforeDelete(m);
    gSDK->DeleteObject(m, withUndo);
  }
  if (ownEvent) gSDK->EndUndoEvent();
}

void kx_copy_members_offset(KDObjectHandle source, double dx, double dy, bool offset, KDObjectHandle target,
                            bool hidden) {
  if (!target) return;
  CallBackBlock* c = gHostCallBack;
  for (KDObjectHandle m : Members(source)) {
    if (TypeOf(m) == 0) continue;
    if (offset) JD_MoveObject(c, m, dx, dy);
    const bool visible = JD_IsObjectVisible(c, m);
    if (hidden) JD_SetObjectVisible(c, m, false);
    KDObjectHandle copy = JD_DuplicateObject(c, m);
    JD_SetObjectVisible(c, m, visible);
    if (offset) JD_MoveObject(c, m, -dx, -dy);
    if (copy) JD_AddObjectToContainer(c, copy, target);
  }
}

void kx_scale_members(KDObjectHandle container, const WorldPt& centre, double scaleX, double scaleY) {
  for (KDObjectHandle m : Members(container)) {
    if (TypeOf(m) == 0) continue;
    // Routine 158 scales an object about a centre by its two factors. The
    // host's routine table, where the routine is defined, names it
    // JD_Routine158 (and 305, 138 below JD_Routine305, JD_Routine138); the
    // member services call them JD_ScaleObject, JD_CheckObject and
    // JD_GetDataObjectTag.
    JD_Routine158(gHostCallBack, m, centre, scaleX, scaleY);
    JD_ResetObject(gHostCallBack, m);
  }
}

void kx_scale_text_size(KDObjectHandle text, double scaleX, double scaleY) {
  if (!text) return;
  CallBackBlock* c = gHostCallBack;
  const int32_t n = JD_GetTextLength(c, text);
  for (int32_t i = 0; i < n; ++i) {
    double size = 0;
    JD_GetTextSize(c, text, i, &size);
    const double scaled = size * (scaleX + scaleY) * 0.5;
    if (scaled > 0) JD_SetTextSize(c, text, i, 1, scaled);
  }
}

bool kx_merge_solids(KDObjectHandle container) {
  if (!container) return true;
  int32_t solids = 0;
  for (KDObjectHandle m : Members(container))
    if (TypeOf(m) == kSolid) ++solids;
  if (solids < 2) return true;
  KDObjectHandle merged = kx_unite_solids(gHostCallBack, container, 0);
  if (!merged) return false;
  JD_AddObjectToContainer(gHostCallBack, merged, container);
  return true;
}

bool kx_check_non_empty_object(KDObjectHandle object) {
  if (!object) return false;
  // A group that holds nothing but empty groups is as empty as one without members.
  if (kx_group_is_empty(object)) return false;
  return JD_Routine305(gHostCallBack, object) == 0;  // the host's object check
}

bool kx_group_starts_with_annm(KDObjectHandle object) {
  if (!object || TypeOf(object) != kGroup) return false;
  KDObjectHandle first = gSDK->GetFirstMemberObject(object);
  return first && TypeOf(first) == kUserData && JD_Routine138(gHostCallBack, first) == int32_t(MakeOSType("annm"));
}

void kx_count_type81(KDObjectHandle object, CallBackBlock*, void* count) {
  if (object && count && TypeOf(object) == kCounted81) ++*static_cast<int32_t*>(count);
}
int32_t kx_count_type81_objects() {
  int32_t count = 0;
  if (gSDK) gSDK->ForEachObject(6, &kx_count_type81, &count);
  return count;
}

void kx_remove_aux_symbols(KDObjectHandle owner) {
  for (KDObjectHandle a : AuxObjects(owner))
    if (TypeOf(a) == kSymbolInstance && gSDK) gSDK->RemoveAuxObject(a, owner);
}

void kx_attach_aux_symbol(KDObjectHandle owner, KDObjectHandle definition) {
  if (!owner || !definition || !gSDK) return;
  const std::vector<KDObjectHandle> aux = AuxObjects(owner);
  for (KDObjectHandle a : aux)
    if (TypeOf(a) == kSymbolInstance && gSDK->GetObjectDefinition(a) == definition) return;
  TXString name;
  gSDK->GetObjectName(definition, name);
  KDObjectHandle instance = JD_PlaceSymbolByName(gHostCallBack, name, WorldPt{kFarAway, kFarAway}, 0);
  if (!instance) return;
  if (aux.empty())
    gSDK->AttachAuxObject(instance, owner);
  else
    gSDK->InsertObjectAt(instance, aux.front());
}
void kx_attach_aux_symbol_by_name(KDObjectHandle owner, const TXString& name) {
  if (!owner || !gSDK) return;
  kx_attach_aux_symbol(owner, gSDK->GetNamedObject(name));
}

void kx_copy_aux_objects(KDObjectHandle source, KDObjectHandle target, bool clearFirst) {
  if (!source || !target) return;
  if (clearFirst)
    for (KDObjectHandle a : AuxObjects(target))
      if (TypeOf(a) != 0) gSDK->DeleteObject(a, true);
  for (KDObjectHandle a : AuxObjects(source)) {
    if (TypeOf(a) == 0) continue;
    if (KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, a)) JD_AttachAuxObject(gHostCallBack, copy, target);
  }
}

void kx_remove_attached_data(KDObjectHandle object, int32_t tag) {
  if (!object || !gSDK) return;
  if (KDObjectHandle data = gSDK->FindAttachedData(object, tag)) gSDK->RemoveAuxObject(data, object);
}
void kx_remove_document_data(int32_t tag) {
  if (gSDK) kx_remove_attached_data(gSDK->GetDrawingHeader(), tag);
}

KDObjectHandle kx_find_text_member(KDObjectHandle object) {
  if (!object || TypeOf(object) != kPlugin || !kx_object_variable_800(object)) return object;
  // A text-bearing plug-in object without a text inside stands for itself.
  KDObjectHandle text = kx_find_text_object(object);
  return text ? text : object;
}

void kx_color_index_to_rgb(int16_t index, RGBColor& out) {
  if (gSDK && gSDK->GetDrawingHeader()) {
    gSDK->ColorIndexToRGB(index, out);
    return;
  }
  const uint16_t v = index == 256 ? 0xFFFF : 0;
  out.red = out.green = out.blue = v;
}

int16_t kx_rgb_to_color_index(double red, double green, double blue) {
  RGBColor rgb;
  rgb.red = Component(red), rgb.green = Component(green), rgb.blue = Component(blue);
  int16_t index = 0;
  kx_rgb_to_color_index_of(rgb, index);
  return index;
}
void kx_rgb_to_color_index_of(const RGBColor& rgb, int16_t& out) {
  if (TableReady()) {
    gSDK->RGBToColorIndex(rgb, out);
    return;
  }
  out = rgb.red == 0xFFFF && rgb.green == 0xFFFF && rgb.blue == 0xFFFF ? 256 : 257;
}

int16_t kx_normalise_color_index(int16_t index) {
  if (index > 255) return index;
  RGBColor rgb;
  kx_color_index_to_rgb(index, rgb);
  int16_t back = 0;
  kx_rgb_to_color_index_of(rgb, back);
  return back;
}

bool kx_same_color(int16_t a, int16_t b) {
  if (a == b) return true;
  RGBColor ca, cb;
  kx_color_index_to_rgb(a, ca);
  kx_color_index_to_rgb(b, cb);
  return ca.red == cb.red && ca.green == cb.green && ca.blue == cb.blue;
}

namespace {
// Objects whose type has attributes (the type table's attribute bit), other
// than groups, symbol definitions and plug-in objects, at every depth.
void SwapDeep(KDObjectHandle object) {
  const int16_t type = TypeOf(object);
  if (kx_type_has_trait_16(type) && type != 11 && type != 16 && type != kPlugin)
    kx_swap_object_colors_256_257(object);
  for (KDObjectHandle m : Members(object)) SwapDeep(m);
}
}  // namespace

void kx_swap_object_black_white(KDObjectHandle object) {
  if (!object || !gSDK || !kx_get_preference_bool(gHostCallBack, 16)) return;
  SwapDeep(object);
}

void kx_set_preference_258(uint8_t value) { kx_set_host_variable_byte(gHostCallBack, 258, value, true); }
void kx_set_preference_258_rgb(double red, double green, double blue) {
  kx_set_preference_258(uint8_t(kx_rgb_to_color_index(red, green, blue)));
}

bool kx_get_host_flag92() {
  uint8_t value = 0;
  return gSDK && gSDK->GetHostVariable(92, &value) && value != 0;
}

void kx_delete_group(KDObjectHandle& group) {
  if (!group || TypeOf(group) != kGroup) return;
  for (KDObjectHandle m : Members(group))
    if (TypeOf(m) == kGroup) kx_delete_group(m);
  gSDK->DeleteObject(group, false);
  group = nullptr;
}
