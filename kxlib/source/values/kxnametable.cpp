// Name tables and the dummy objects that carry their resources.
#include "kx/kxnametable.h"

#include <algorithm>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"

namespace {

constexpr OSType kTableTag = MakeOSType("KXtl");
constexpr OSType kGroupTag = MakeOSType("KXnk");
constexpr OSType kCounterTag = MakeOSType("KX7c");
constexpr int32_t kIntegers = 8;  // tagged data of 32-bit integers
constexpr int32_t kTableId = 1;
constexpr int32_t kCounterId = 2;
constexpr int32_t kTableValues = 13;
constexpr int32_t kCounterValues = 10;
constexpr size_t kGroupRecordSize = 84;
constexpr int16_t kTexturePart = 3;
constexpr int16_t kVariable1100 = 1100;
constexpr int32_t kPassGuard = 15000;

enum Kind : int32_t { kHatch = 0, kLineType = 1, kText = 2, kClass = 3, kTexture = 4, kVariable = 5, kLastKind = 11 };

CallBackBlock* Cb() { return gHostCallBack; }

bool ReadInteger(KDObjectHandle object, OSType tag, int32_t id, int32_t position, int32_t& out) {
  void* storage = nullptr;
  if (!JD_GetTaggedDataValue(Cb(), object, tag, kIntegers, id, &position, &storage) || !storage) return false;
  out = *static_cast<const int32_t*>(storage);
  return true;
}

bool WriteInteger(KDObjectHandle object, OSType tag, int32_t id, int32_t position, int32_t value) {
  return JD_SetTaggedDataValue(Cb(), object, tag, kIntegers, id, &position, &value);
}

void DeleteWithUndo(KDObjectHandle object, bool undo) {
  if (!object || !gSDK) return;
  if (undo) gSDK->RecordObjectBeforeDelete(object);
  gSDK->DeleteObject(object, undo);
}

void RecordNew(KDObjectHandle object, bool undo) {
  if (object && undo && gSDK) gSDK->RecordNewObjectForUndo(object);
}

// Value 0 of the counter tag of an object, 0 when it has none.
int32_t CounterOf(KDObjectHandle object) {
  int32_t v = 0;
  return object && ReadInteger(object, kCounterTag, kCounterId, 0, v) ? v : 0;
}

// The 'KXnk' record of a data group as the document object that carries
// the record's own tagged data (the counter).
KDObjectHandle GroupRecord(KDObjectHandle group) {
  return group && gSDK ? gSDK->FindAttachedData(group, int32_t(kGroupTag)) : nullptr;
}

}  // namespace

// --- name_table_info -----------------------------------------------------------

bool name_table_info::has_kind(int32_t kind) const {
  if (kind < 0 || kind > kLastKind || words[0] < 0) return false;
  return (words[0] & (1 << kind)) != 0;
}

void name_table_info::set_kind(int32_t kind, bool on) {
  if (kind < 0 || kind > kLastKind) return;
  kx_set_flags(words[0], 1 << kind, on);
}

bool name_table_info::can_add(int32_t kind) const {
  switch (kind) {
    case kHatch:
      return !has_kind(kHatch) && !has_kind(kClass) && !has_kind(kTexture);
    case kLineType:
    case kText:
      return !has_kind(kLineType) && !has_kind(kText) && !has_kind(kClass) && !has_kind(kTexture);
    case kClass:
    case kTexture:
      for (int32_t k = kHatch; k <= kTexture; ++k)
        if (has_kind(k)) return false;
      return true;
    default:
      return false;
  }
}

bool name_table_info::has_room() const {
  for (int32_t k = kHatch; k <= kVariable; ++k)
    if (can_add(k)) return true;
  return false;
}

void name_table_info::read_current_values(KDObjectHandle object) {
  if (!object || !gSDK) return;
  for (int32_t k = kHatch; k <= kVariable; ++k) {
    if (!has_kind(k)) continue;
    int32_t v = 0;
    switch (k) {
      case kHatch:
        v = -gSDK->GetFillPattern(object);
        break;
      case kLineType:
        v = -gSDK->GetLineStyle(object);
        break;
      case kClass:
        v = gSDK->GetObjectClass(object);
        break;
      case kTexture:
        v = gSDK->GetTextureRef(object, kTexturePart, false);
        break;
      case kVariable:
        v = kx_get_object_variable_long(Cb(), object, kVariable1100);
        break;
      default:
        break;
    }
    words[13 + k] = v;
  }
}

void name_table_info::read_from_object(KDObjectHandle object, kxerror& out) {
  *this = name_table_info();
  if (!object) return;
  int32_t count = 0;
  if (JD_GetTaggedDataCount(Cb(), object, kTableTag, kIntegers, kTableId, &count)) {
    for (int32_t i = 0; i < count && i < kTableValues; ++i) {
      int32_t v = 0;
      if (ReadInteger(object, kTableTag, kTableId, i, v)) words[i] = v;
    }
  }
  if (out.is_ok()) read_current_values(object);
}

void name_table_info::set_to_object(KDObjectHandle object, kxerror& out) {
  if (!object) return;
  JD_RemoveTaggedData(Cb(), object, int32_t(kTableTag));
  if (!JD_PrepareTaggedData(Cb(), object, kTableTag, kIntegers, kTableId, kTableValues)) {
    out.set_kx_error_54(TXString("name_table_info::set_to_object"), TXString("TaggedData"));
    return;
  }
  for (int32_t i = 0; i < kTableValues; ++i) WriteInteger(object, kTableTag, kTableId, i, words[i]);
  if (out.is_ok()) apply_to_object(object);
}

void name_table_info::apply_to_object(KDObjectHandle object) const {
  if (!object || !gSDK) return;
  if (has_kind(kHatch)) gSDK->SetFillPattern(object, -words[1 + kHatch]);
  if (has_kind(kLineType)) gSDK->SetLineStyle(object, -words[1 + kLineType]);
  gSDK->SetObjectClass(object, has_kind(kClass) ? words[1 + kClass] : gSDK->GetPresetClassA());
  if (has_kind(kTexture)) {
    gSDK->PrepareTexturePart(object, kTexturePart);
    if (gSDK->GetFillPattern(object) == 0) gSDK->SetFillPattern(object, 1);
    gSDK->SetTextureRef(object, kTexturePart, words[1 + kTexture]);
    // The host settles the part's texture with the class resolved.
    gSDK->GetTextureRef(object, kTexturePart, true);
  }
  if (has_kind(kVariable)) kx_set_object_variable_long(Cb(), object, kVariable1100, words[1 + kVariable]);
}

// --- kx_named_objects ------------------------------------------------------------

void kx_named_objects::reset() {
  reset_entries();
  m_zaehler = 0;
}

void kx_named_objects::reset_entries() {
  m_anzahl = 0;
  std::fill(std::begin(m_art), std::end(m_art), uint8_t(255));
  std::fill(std::begin(m_wert), std::end(m_wert), 0);
  std::fill(std::begin(m_wert_aktuell), std::end(m_wert_aktuell), 0);
}

int32_t kx_named_objects::find_entry(uint8_t kind, int32_t value) const {
  for (int32_t i = 0; i < m_anzahl; ++i)
    if (m_art[i] == kind && m_wert[i] == value) return i;
  return -1;
}

void kx_named_objects::add_entry(uint8_t kind, int32_t value, int32_t current, kxerror& out) {
  if (kind > kLastKind || find_entry(kind, value) >= 0) return;
  if (m_anzahl >= kKXNameTableCapacity) {
    out.set(kKXErrors, 69);
    out.add_param(kKXNameTableCapacity);
    return;
  }
  m_art[m_anzahl] = kind;
  m_wert[m_anzahl] = value;
  m_wert_aktuell[m_anzahl] = current;
  ++m_anzahl;
}

void kx_named_objects::add_info(const name_table_info* info, kxerror& out) {
  if (!info) return;
  for (int32_t k = 0; k <= kLastKind && out.is_ok(); ++k)
    if (info->has_kind(k)) add_entry(uint8_t(k), info->words[1 + k], info->words[13 + k], out);
}

void kx_named_objects::collect_from_object(KDObjectHandle object, kxerror& out) {
  name_table_info info;
  info.read_from_object(object, out);
  if (out.is_ok()) add_info(&info, out);
}

void kx_named_objects::collect_from_group(KDObjectHandle group, kxerror& out) {
  if (!group) {
    out.set_kx_error_55(TXString("kx_named_objects::collect_from_group"), TXString("grp"));
    return;
  }
  for (KDObjectHandle h = JD_FirstMemberObject(Cb(), group); h && out.is_ok(); h = JD_NextObject(Cb(), h))
    collect_from_object(h, out);
}

void kx_named_objects::collect(KDObjectHandle container, kxerror& out) {
  reset_entries();
  if (!container) {
    out.set_kx_error_55(TXString("kx_named_objects::collect"), TXString("container"));
    return;
  }
  KDObjectHandle other = nullptr;
  collect_from_group(find_data_group(container, other), out);
}

KDObjectHandle kx_named_objects::find_data_group(KDObjectHandle container, KDObjectHandle& other) const {
  other = nullptr;
  if (!container || !gSDK) return nullptr;
  KDObjectHandle match = nullptr;
  for (KDObjectHandle o = gSDK->GetFirstAuxObject(container); o; o = gSDK->GetNextObject(o)) {
    KDObjectHandle record = GroupRecord(o);
    if (!record) continue;
    const int32_t number = m_zaehler != 0 ? CounterOf(record) : 0;
    if (number != 0) {
      if (number == m_zaehler) {
        match = o;
        break;
      }
      continue;  // another table's group
    }
    other = o;
  }
  if (match) return match;
  KDObjectHandle answer = other;
  other = nullptr;
  return answer;
}

void kx_named_objects::write_zaehler(KDObjectHandle object) const {
  if (!object || m_zaehler == 0) return;
  if (JD_PrepareTaggedData(Cb(), object, kCounterTag, kIntegers, kCounterId, kCounterValues))
    WriteInteger(object, kCounterTag, kCounterId, 0, m_zaehler);
}

void kx_named_objects::compare_zaehler(KDObjectHandle object, bool& same, bool& other, bool& missing) const {
  same = other = false;
  missing = true;
  if (!object || m_zaehler == 0) return;
  const int32_t number = CounterOf(object);
  if (number == 0) return;
  missing = false;
  same = number == m_zaehler;
  other = !same;
}

void kx_named_objects::create_objects(KDObjectHandle container, bool undo, kxerror& out) {
  if (!container || !gSDK) return;
  KDObjectHandle other = nullptr;
  KDObjectHandle old = find_data_group(container, other);
  if (other && other != old) DeleteWithUndo(other, undo);
  DeleteWithUndo(old, undo);
  if (m_anzahl <= 0) return;
  KDObjectHandle group = gSDK->CreateGroup();
  if (!group) {
    out.set_kx_error_54(TXString("kx_name_table_ft12::create_objects"), TXString("container for dummy objects"));
    return;
  }
  RecordNew(group, undo);
  gSDK->AttachAuxObject(group, container);
  KDObjectHandle record = gSDK->CreateAttachedData(group, int32_t(kGroupTag), kGroupRecordSize);
  if (!record) {
    out.set_kx_error_54(TXString("kx_name_table_ft12::create_objects"), TXString("data object"));
    DeleteWithUndo(group, undo);
    return;
  }
  write_zaehler(record);
  gSDK->SetObjectClass(group, gSDK->GetPresetClassA());
  create_objects_in_group(group, undo, out);
}

void kx_named_objects::take_entry(name_table_info* info, int32_t index, bool& used, bool& full, bool& added) const {
  if (!info || used || index < 0 || index >= m_anzahl || index >= kKXNameTableCapacity) return;
  const uint8_t kind = m_art[index];
  if (kind == 255 || kind > 127 || info->has_kind(kind) || !info->can_add(kind)) return;
  info->set_kind(kind, true);
  info->words[1 + kind] = m_wert[index];
  added = used = true;
  if (!info->has_room()) full = true;
}

void kx_named_objects::create_objects_in_group(KDObjectHandle group, bool undo, kxerror& out) {
  bool used[kKXNameTableCapacity];
  for (int32_t i = 0; i < kKXNameTableCapacity; ++i) used[i] = false;
  for (int32_t pass = 1;; ++pass) {
    if (pass > kPassGuard) {
      out.set(kKXErrors, 28);
      out.add_param("kx_name_table_ft12::create_objects_in_group");
      out.add_param("counter");
      out.add_param("infinity");
      return;
    }
    if (m_anzahl <= 0) return;
    name_table_info info;
    bool any = false;
    for (int32_t i = 0; i < m_anzahl; ++i) {
      bool full = false, added = false;
      take_entry(&info, i, used[i], full, added);
      any = any || added;
      if (full) break;
    }
    if (!any) return;
    create_object_from_name_table_info(info, group, undo, out);
    if (out.failed()) return;
  }
}

void kx_named_objects::create_object_from_name_table_info(name_table_info& info, KDObjectHandle group, bool undo,
                                                          kxerror& out) {
  if (!gSDK) return;
  KDObjectHandle dummy = nullptr;
  if (info.has_kind(kTexture)) {
    dummy = gSDK->Create3DPolygon();
    if (dummy) {
      JD_Add3DPolyVertex(Cb(), dummy, WorldPt3{0, 0, 0}, false);
      JD_Add3DPolyVertex(Cb(), dummy, WorldPt3{1, 0, 0}, false);
      JD_Add3DPolyVertex(Cb(), dummy, WorldPt3{0, 1, 0}, true);
      gSDK->SetPolyClosed(dummy, false);
    }
  } else if (info.has_kind(kText)) {
    dummy = gSDK->CreateText(TXString("A"), WorldPt{0, 0}, false, 0.0);
  } else if (info.has_kind(kClass)) {
    dummy = gSDK->CreateLocus(WorldPt{0, 0});
  } else if (info.has_kind(kLineType) || info.has_kind(kHatch)) {
    dummy = gSDK->CreatePolygon();
    if (!dummy) {
      out.set_kx_error_54(TXString("kx_name_table_ft12::create_object_from_name_table_info"), TXString("neues_objekt"));
      return;
    }
    // (0, 0), (1, 0), (0, 1); points hold y first.
    gSDK->AddPolylineVertex(dummy, WorldPt{0, 0}, 0, 0, false);
    gSDK->AddPolylineVertex(dummy, WorldPt{0, 1}, 0, 0, false);
    gSDK->AddPolylineVertex(dummy, WorldPt{1, 0}, 0, 0, true);
    gSDK->SetPolyClosed(dummy, false);
  } else {
    out.set(kKXErrors, 28);
    out.add_param("kx_name_table_ft12::create_object_from_name_table_info");
    out.add_param("bActuallyCreateObject");
    out.add_param("false");
    return;
  }
  // A 3D polygon, text or locus the host did not make is reported like the
  // polygon: going on would place nothing and still answer success.
  if (!dummy) {
    out.set_kx_error_54(TXString("kx_name_table_ft12::create_object_from_name_table_info"), TXString("neues_objekt"));
    return;
  }
  RecordNew(dummy, undo);
  gSDK->AddObjectToContainer(dummy, group);
  info.set_to_object(dummy, out);
}
