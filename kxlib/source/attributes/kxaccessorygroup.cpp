// The carrier group of a compact tag's accessories: a second way for the
// resources a table's attributes name to travel with a plug-in object,
// beside the named-object list. It is switched off (m_accessory_group is
// never set by the library), so a table only builds it when its owner turns
// it on: the resources are noted by index while the tag is written, the
// index table goes with the object as tagged data and a group of one tiny
// object per resource, each using it, goes into the object's profile group.
#include <algorithm>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxvaluetable.h"

namespace {

constexpr OSType kIndexTag = ('K' << 24) | ('X' << 16) | ('3' << 8) | 'k';
constexpr int32_t kGroupTag = ('K' << 24) | ('X' << 16) | ('z' << 8) | '=';
constexpr int32_t kIntegerArray = 15;
constexpr int32_t kIndexId = 3;
constexpr size_t kGroupDataBytes = 100;
constexpr int16_t kPluginObjectType = 86;
constexpr int16_t kTexturePart = 3;
enum Kind : int16_t { kTexture = 1, kClass = 2, kFill = 3, kLineType = 4 };
const char* const kCopyRoutine = "gruppe_ft12_in_profile_group_kopieren";

CallBackBlock* Cb() { return gHostCallBack; }

// The object that carries one resource; null when none could be made.
KDObjectHandle Carrier(const ft12::accessory_entry& e) {
  if (e.kind == kTexture) {
    KDObjectHandle h = JD_CreatePolygon(Cb());
    if (!h) return nullptr;
    for (WorldPt p : {WorldPt{0, 0}, WorldPt{0, 5}, WorldPt{5, 5}}) JD_AddPolyVertex(Cb(), h, p, 0, 0, true);
    gSDK->SetTextureRef(h, kTexturePart, e.index);
    return h;
  }
  KDObjectHandle h = JD_CreateOval(Cb(), WorldRect{5, -5, -5, 5});
  if (!h) return nullptr;
  if (e.kind == kClass) gSDK->SetObjectClass(h, e.index);
  if (e.kind == kFill) gSDK->SetFillPattern(h, -e.index);
  if (e.kind == kLineType) gSDK->SetLineStyle(h, -e.index);
  return h;
}

KDObjectHandle AccessoryGroupOf(KDObjectHandle profile) {
  for (KDObjectHandle h = profile ? JD_FirstMemberObject(Cb(), profile) : nullptr; h; h = JD_NextObject(Cb(), h))
    if (gSDK->FindAttachedData(h, kGroupTag)) return h;
  return nullptr;
}

}  // namespace

void ft12::reset_accessory_index() {
  for (int32_t i = 0; i < kMaxAccessoryEntries; ++i) m_accessory_values[i] = 0, m_accessory_kinds[i] = -1;
  m_accessory_count = 0;
}

std::vector<ft12::accessory_entry> ft12::accessory_index() const {
  std::vector<accessory_entry> out;
  for (int32_t i = 0; i < m_accessory_count && i < kMaxAccessoryEntries; ++i)
    out.push_back(accessory_entry{m_accessory_values[i], m_accessory_kinds[i]});
  return out;
}

void ft12::register_accessory(kxerror&, const TXString& name, int16_t kind) {
  if (!m_tag_write || !m_accessory_group || name.IsEmpty() || !gSDK) return;
  if (m_accessory_count >= kMaxAccessoryEntries) return;
  int32_t index = 0;
  if (!gSDK->GetIndexByName(name, index) || index == 0) return;
  for (int32_t i = 0; i < m_accessory_count; ++i)
    if (m_accessory_values[i] == index && m_accessory_kinds[i] == kind) return;
  m_accessory_values[m_accessory_count] = index;
  m_accessory_kinds[m_accessory_count] = kind;
  ++m_accessory_count;
}

void ft12::write_accessory_index(kxerror&) {
  if (!m_accessory_group || !m_owner) return;
  JD_RemoveTaggedData(Cb(), m_owner, int32_t(kIndexTag));
  const int32_t count = m_accessory_count;
  if (!JD_PrepareTaggedData(Cb(), m_owner, kIndexTag, kIntegerArray, kIndexId, count)) return;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t value = m_accessory_values[i];
    JD_SetTaggedDataValue(Cb(), m_owner, kIndexTag, kIntegerArray, kIndexId, &i, &value);
  }
}

void ft12::store_accessory_group(kxerror& result, KDObjectHandle owner) {
  if (!m_accessory_group || !owner || !gSDK) return;
  KDObjectHandle group = JD_CreateGroup(Cb());
  if (!group) return;
  if (!gSDK->CreateAttachedData(group, kGroupTag, kGroupDataBytes)) {
    gSDK->DeleteObject(group, false);
    return;
  }
  for (const accessory_entry& e : accessory_index())
    if (KDObjectHandle h = Carrier(e)) JD_AddObjectToContainer(Cb(), h, group);
  bool done = false;
  gruppe_ft12_in_profile_group_kopieren(*this, result, owner, group, &done);
}

void gruppe_ft12_in_profile_group_kopieren(ft12&, kxerror& result, KDObjectHandle pio, KDObjectHandle group,
                                           bool* done) {
  if (done) *done = false;
  auto failed = [&]() {
    if (group && gSDK) gSDK->DeleteObject(group, false);
  };
  if (!pio || !gSDK) {
    result.set(TXString(kKXErrors), int16_t(7));
    result.add_param(kCopyRoutine);
    result.add_param("pio");
    return failed();
  }
  if (const int16_t type = gSDK->GetObjectType(pio); type != kPluginObjectType) {
    result.set(TXString(kKXErrors), int16_t(28));
    result.add_param(kCopyRoutine);
    result.add_param("<Type of PIO>");
    result.add_param(int32_t(type));
    return failed();
  }
  if (!group) return;
  KDObjectHandle profile = JD_GetCustomObjectProfileGroup(Cb(), pio);
  if (profile) {
    if (KDObjectHandle old = AccessoryGroupOf(profile)) gSDK->DeleteObject(old, false);
    JD_AddObjectToContainer(Cb(), group, profile);
  } else if (!gSDK->SetCustomObjectProfileGroup(pio, group)) {
    result.set(TXString(kKXErrors), int16_t(28));
    result.add_param(kCopyRoutine);
    result.add_param("<Return value of SetCustomObjectProfileGroup>");
    result.add_param("false");
    return failed();
  }
  if (done) *done = true;
}
