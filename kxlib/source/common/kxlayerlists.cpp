// Layer and saved-view lists and tagged records on objects.
#include "kx/kxlayerlists.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxcompare.h"
#include "kx/kxhostvars.h"

namespace {

CallBackBlock* Cb(CallBackBlock* doc) { return doc ? doc : gHostCallBack; }

constexpr int16_t kLayerType = 31;
constexpr int16_t kDesignLayer = 1, kSheetLayer = 2;
constexpr int16_t kLayerTypeVariable = 154, kTitleProperty = 162;
constexpr size_t kBlockHeader = 80, kRecordOffset = 84, kRecordHeader = 8;

}  // namespace

void layer_array::reset_flags() {
  m_design_layers = true;
  m_sheet_layers = true;
  m_sheet_titles = false;
  m_excluded_layers = false;
}

void layer_array::reset() {
  kx_ps_array::reset();
  reset_flags();
}

void layer_array::fill(CallBackBlock* doc) {
  std::vector<KDObjectHandle> layers;
  JD_ForEachLayer(
      Cb(doc), [](KDObjectHandle h, CallBackBlock*, void* env) { static_cast<std::vector<KDObjectHandle>*>(env)->push_back(h); },
      &layers);
  for (KDObjectHandle layer : layers) {
    if (gSDK->GetObjectType(layer) != kLayerType) continue;
    bool ok = false;
    const int16_t type = kx_get_object_variable_short_ok(Cb(doc), layer, kLayerTypeVariable, ok);
    if (!ok || (type == kDesignLayer && !m_design_layers) || (type == kSheetLayer && !m_sheet_layers) ||
        (type != kDesignLayer && type != kSheetLayer))
      continue;
    if (!m_excluded_layers && gSDK->IsLayerExcludedFromLists(layer)) continue;
    m_work = kx_ps();
    TXString name;
    // With sheet layers named by their titles every entry takes its title,
    // a design layer taken into the same list too.
    if (m_sheet_layers && m_sheet_titles) {
      TaggedValueRecord v;
      v.type = kTaggedText;
      if (gSDK->GetObjectProperty(layer, kTitleProperty, &v)) v.GetText(name);
    } else {
      gSDK->GetObjectName(layer, name);
    }
    m_work.m_name = name;
    m_work.m_extra = int64_t(reinterpret_cast<intptr_t>(layer));
    add_item(&m_work);
  }
  // The whole list, entries from before this fill included.
  if (m_design_layers)
    for (int a = 0, b = size() - 1; a < b; ++a, --b) swap_items(a, b);
}

KDObjectHandle layer_array::get_layer(int index) {
  const kx_ps* entry = item_at(index);
  return entry ? reinterpret_cast<KDObjectHandle>(intptr_t(entry->m_extra)) : nullptr;
}

int view_ps_array::compare(const kx_ps* a, const kx_ps* b) {
  if (!a || !b) return 0;
  return kx_compare_strings(a->m_name, b->m_name, true);
}

bool tag_setzen(CallBackBlock* doc, KDObjectHandle object, kx_tag& record) {
  if (record.size < 1 || !object) return false;
  if (!kx_tag_ensure(record, doc, object)) return false;
  KDObjectHandle block = gSDK->FindAttachedData(object, record.tag);
  size_t bytes = 0;
  if (block) gSDK->GetObjectMemorySize(block, bytes);
  auto* data = block ? *reinterpret_cast<uint8_t**>(block) : nullptr;
  // A record of fewer than its own header's bytes has only part of them.
  const size_t length = size_t(record.size) > kRecordHeader ? size_t(record.size) - kRecordHeader : 0;
  if (!data || bytes < kRecordOffset + length || bytes < kBlockHeader) return false;
  // The record's bytes from its size field on, in the stored byte order;
  // the hook then gives the record back its own.
  record.swap_byte_order();
  std::memcpy(data + kRecordOffset, &record.size, length);
  record.swap_byte_order();
  return true;
}
