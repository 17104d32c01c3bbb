// Style settings of plug-in object parameters and member snapshots.
#include "kx/kxpiostyles.h"

#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxmembers.h"
#include "kx/kxobjecttree.h"

namespace {

constexpr size_t kSnapshotBlockSize = 88;

bool SettingIs(const kx_style_support* style, const TXString& name, int16_t wanted) {
  int16_t setting = 0;
  return style && style->GetParamSetting(name, setting) && setting == wanted;
}

template <class T>
void Take(const kx_style_support* style, const TXString& name, const T& value, T& out) {
  if (SettingIs(style, name, 1)) out = value;
}

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

void DeleteTypedMembers(KDObjectHandle group) {
  std::vector<KDObjectHandle> members;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) members.push_back(m);
  for (KDObjectHandle m : members)
    if (gSDK->GetObjectType(m) != 0) gSDK->DeleteObject(m, false);
}

}  // namespace

bool kx_style_param_is_1(const kx_style_support* style, const TXString& name) { return SettingIs(style, name, 1); }
bool kx_style_param_is_0(const kx_style_support* style, const TXString& name) { return SettingIs(style, name, 0); }
void kx_set_style_param(kx_style_support* style, const TXString& name, bool on) {
  if (style) style->SetParamSetting(name, on ? 1 : 0);
}
void kx_set_style_param_inverted(kx_style_support* style, const TXString& name, bool on) {
  if (style) style->SetParamSetting(name, on ? 0 : 1);
}

void kx_take_style_text(const kx_style_support* style, const TXString& name, const TXString& value, TXString& out) {
  Take(style, name, value, out);
}
void kx_take_style_real(const kx_style_support* style, const TXString& name, double value, double& out) {
  Take(style, name, value, out);
}
void kx_take_style_short(const kx_style_support* style, const TXString& name, int16_t value, int16_t& out) {
  Take(style, name, value, out);
}
void kx_take_style_byte(const kx_style_support* style, const TXString& name, uint8_t value, uint8_t& out) {
  Take(style, name, value, out);
}

int16_t kx_style_params_state(const kx_style_support* style, const TXStringArray* names) {
  if (!style || !names) return 0;
  int32_t zeros = 0, ones = 0;
  for (size_t i = 0; i < names->GetSize(); ++i) {
    int16_t setting = 0;
    if (!style->GetParamSetting(names->GetAt(i), setting)) continue;
    if (setting == 0) ++zeros;
    if (setting == 1) ++ones;
    if (zeros > 0 && ones > 0) return 2;
  }
  return ones > 0 ? 1 : 0;
}

void kx_set_style_params(kx_style_support* style, const TXStringArray* names, int16_t setting) {
  if (!style || !names || setting == 2) return;
  for (size_t i = 0; i < names->GetSize(); ++i) {
    const TXString& name = names->GetAt(i);
    if (!name.IsEmpty() && style->HasParam(name)) style->SetParamSetting(name, setting);
  }
}

void kx_copy_style_params(const TXStringArray* names, const kx_style_support* from, kx_style_support* to) {
  if (!names || !from || !to) return;
  for (size_t i = 0; i < names->GetSize(); ++i) {
    const TXString& name = names->GetAt(i);
    int16_t setting = 0;
    if (name.IsEmpty() || !from->GetParamSetting(name, setting)) continue;
    if (!to->SetParamSetting(name, setting)) to->AddParam(name, setting);
  }
}

void kx_save_style_params(const kx_style_support* style, KDObjectHandle styleObject) {
  if (!style || !styleObject) return;
  kx_style_support target;
  target.LoadFromStyle(styleObject);
  for (const auto& [name, entry] : style->GetParams())
    if (!target.SetParamSetting(entry.name, entry.setting)) target.AddParam(entry.name, entry.setting);
  target.SaveToStyle();
}

KDObjectHandle kx_find_members_snapshot(CallBackBlock* cb, KDObjectHandle object) {
  return kx_find_kx9d_aux_object(cb, object);
}

void kx_save_members_to_snapshot(CallBackBlock* cb, KDObjectHandle object) {
  if (!object || !gSDK) return;
  CallBackBlock* c = Cb(cb);
  KDObjectHandle group = kx_find_members_snapshot(cb, object);
  if (group) {
    DeleteTypedMembers(group);
  } else {
    group = gSDK->CreateGroup();
    if (!group) return;
    const OSType tag = MakeOSType("KX9D");
    if (!JD_FindTaggedAuxData(c, group, tag)) JD_NewTaggedAuxData(c, group, tag, kSnapshotBlockSize);
    JD_AttachAuxObject(c, group, object);
  }
  kx_duplicate_members(object, group);
}

bool kx_restore_members_from_snapshot(CallBackBlock* cb, KDObjectHandle object) {
  KDObjectHandle group = object ? kx_find_members_snapshot(cb, object) : nullptr;
  if (!group) return false;
  kx_duplicate_members(group, object);
  return true;
}
