// Parameter settings of a plug-in object style, stored on the style symbol.
#include "ydfc/tools/StyleSupport.h"

#include "HostQuery.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/tools/CatalogSupport.h"
#include "ydfc/tools/DataSerializerSimple.h"

namespace YDFC::Tools {

using YDObjects::YDParametricObj;
using Path = YDDataSerializerSimple::Path;

namespace {

// A usable style symbol holds exactly one member of type 86; members of type 90 may stand beside
// it, and another type rules the symbol out.
constexpr int16_t kParametricType = 86;
constexpr int16_t kAllowedStyleMember = 90;

Path Group(size_t n) { return Path{int16_t(n), -1}; }

int16_t TypeOf(KDObjectHandle h) { return gSDK ? gSDK->GetObjectType(h) : 0; }

}  // namespace

// fStyleObject stays set only if the whole member list passes. A second parametric member makes
// the symbol invalid and clears the handle, but a third would set it again, so the test after the
// loop clears it once more.
bool YDStyleSupport::FindStyleObject() {
  fStyleObject = nullptr;
  if (!fStyle) return false;
  bool valid = true;
  YDObjects::YDSymbolDefObj symbol(fStyle);
  for (YDObjects::YDObjectIterator it = symbol.GetMemberIterator(); *it; ++it) {
    int16_t type = TypeOf(*it);
    if (type == kParametricType) {
      if (fStyleObject) valid = false;
      fStyleObject = fStyleObject ? nullptr : *it;
    } else if (type != kAllowedStyleMember) {
      valid = false;
    }
  }
  if (!valid) fStyleObject = nullptr;
  return valid && fStyleObject;
}

// fParams is emptied first, so a failed load leaves no parameters of an earlier style. fStyle is
// assigned before FindStyleObject, which searches the members of that symbol.
bool YDStyleSupport::LoadFromStyle(KDObjectHandle style) {
  fParams.clear();
  if (!YDObjects::YDSymbolDefObj::IsSymbolDefObject(style)) return false;
  fStyle = style;
  if (!FindStyleObject()) return false;
  YDParametricObj object(fStyleObject);
  YDDataSerializerSimple stored(fStyle, kStyleParamsTag);
  stored.Load();
  size_t groups = stored.GetGroupCount();
  if (groups > 0) {
    // Group numbers start at 1. Groups without a name are skipped, and of two with the same name
    // the first wins.
    for (size_t n = 1; n <= groups; ++n) {
      TXString name;
      if (!stored.GetText(Group(n), 0, name) || fParams.count(name)) continue;
      // The position is looked up by name at each load, as only the name and the setting are
      // stored.
      int64_t position = object.GetParamIndexUncached(name);
      SParamEntry entry{name, position < 0 ? 0 : position, stored.GetInt16(Group(n), 1, int16_t(0)), false};
      fParams.emplace(name, entry);
    }
  } else {
    // A style with no stored groups takes the parameters of its object with setting 0 and saves
    // them, so that the next load can read them back.
    for (size_t i = 0; i < object.GetParamCount(); ++i) {
      TXString name = object.GetParamName(int64_t(i));
      fParams.emplace(name, SParamEntry{name, int64_t(i), 0, false});
    }
    SaveToStyle();
  }
  // Both come last: they need fStyleObject, and the catalogue marks go into entries that must
  // already be in fParams.
  LoadLinkedParams();
  LoadCatalogMarks();
  return true;
}

// With no style behind them the entries live in memory only: settings can be read and set by name,
// but SaveToStyle, AddParam and the calls by position return false.
bool YDStyleSupport::LoadFromObject(KDObjectHandle object) {
  fParams.clear();
  fStyle = nullptr;
  fStyleObject = nullptr;
  if (!object) return false;
  YDParametricObj parametric(object);
  for (size_t i = 0; i < parametric.GetParamCount(); ++i) {
    TXString name = parametric.GetParamName(int64_t(i));
    fParams.emplace(name, SParamEntry{name, int64_t(i), 0, false});
  }
  return true;
}

// Both records are written anew from the maps, and Clear drops the groups of removed names. The
// ++n in each first call opens a group, counted from 1; the calls after it must use the same n.
bool YDStyleSupport::SaveToStyle() {
  if (!fStyle) return false;
  YDDataSerializerSimple params(fStyle, kStyleParamsTag);
  params.Clear();
  size_t n = 0;
  for (const auto& [key, entry] : fParams) {
    params.SetText(Group(++n), 0, entry.name);
    params.SetInt16(Group(n), 1, entry.setting);
  }
  bool saved = params.Save(false);
  YDDataSerializerSimple linked(fStyle, kStyleLinkedTag);
  linked.Clear();
  n = 0;
  for (const auto& [key, entry] : fLinked) {
    linked.SetText(Group(++n), 0, entry.name);
    linked.SetInt16(Group(n), 1, entry.setting);
    linked.SetText(Group(n), 2, entry.linked);
  }
  linked.Save(false);
  return saved;
}

// Lets go of the style but keeps the parameter names and positions, with setting and mark set
// back; Clear empties the maps as well.
void YDStyleSupport::Reset() {
  fStyle = nullptr;
  fStyleObject = nullptr;
  for (auto& [key, entry] : fParams) {
    entry.setting = 0;
    entry.mark = false;
  }
}

void YDStyleSupport::Clear() {
  fStyle = nullptr;
  fStyleObject = nullptr;
  fCatalogLoaded = false;
  fCatalogOption = 0;
  fParams.clear();
  fLinked.clear();
}

TXString YDStyleSupport::GetStyleName() const {
  TXString name;
  if (fStyle && gSDK) gSDK->GetObjectName(fStyle, name);
  return name;
}

bool YDStyleSupport::SetStyleName(const TXString& name) {
  if (!fStyle || !gSDK) return false;
  return gSDK->SetObjectName(fStyle, name);
}

int32_t YDStyleSupport::QueryStyleValue() const {
  if (!fStyle || !gSDK) return 0;
  int32_t index = 0;
  gSDK->GetIndexByName(GetStyleName(), index);
  return index;
}

bool YDStyleSupport::AddParam(const TXString& name, int16_t setting) {
  if (!fStyle || fParams.count(name)) return false;
  // The stored record is loaded and extended, not rebuilt from fParams: with three groups present
  // the new one becomes group 4. Settings changed in memory by SetParamSetting are not written
  // here; they wait for SaveToStyle.
  YDDataSerializerSimple stored(fStyle, kStyleParamsTag);
  stored.Load();
  fParams.emplace(name, SParamEntry{name, 0, setting, false});
  size_t n = stored.GetGroupCount() + 1;
  stored.SetText(Group(n), 0, name);
  stored.SetInt16(Group(n), 1, setting);
  return stored.Save(false);
}

// Rewrites the whole record, which closes the gap in the group numbers and also stores settings
// still pending in memory.
bool YDStyleSupport::RemoveParam(const TXString& name) {
  if (!fStyle || !fParams.erase(name)) return false;
  return SaveToStyle();
}

bool YDStyleSupport::HasParam(const TXString& name) const { return !name.IsEmpty() && fParams.count(name) != 0; }

bool YDStyleSupport::GetParamSetting(const TXString& name, int16_t& setting) const {
  setting = 0;
  auto it = name.IsEmpty() ? fParams.end() : fParams.find(name);
  if (it == fParams.end()) return false;
  setting = it->second.setting;
  return true;
}

// Changes the entry in memory only; SaveToStyle makes it last.
bool YDStyleSupport::SetParamSetting(const TXString& name, int16_t setting) {
  auto it = name.IsEmpty() ? fParams.end() : fParams.find(name);
  if (it == fParams.end()) return false;
  it->second.setting = setting;
  return true;
}

bool YDStyleSupport::SetAllSettings(int16_t setting) {
  if (!fStyle) return false;
  for (auto& [key, entry] : fParams) entry.setting = setting;
  return true;
}

bool YDStyleSupport::IsParamMarked(const TXString& name) const {
  auto it = name.IsEmpty() ? fParams.end() : fParams.find(name);
  return it != fParams.end() && it->second.mark;
}

// Positions count from 1 for callers and from 0 in the object, so 1 asks for parameter 0. An empty
// name means that nothing was found, and the calls by position take it as failure.
TXString YDStyleSupport::NameAt(int64_t position) const {
  if (position <= 0 || !fStyleObject) return TXString();
  return YDParametricObj(fStyleObject).GetParamName(position - 1);
}

bool YDStyleSupport::GetParamSettingByIndex(int64_t position, int16_t& setting) const {
  setting = 0;
  TXString name = NameAt(position);
  return !name.IsEmpty() && GetParamSetting(name, setting);
}

bool YDStyleSupport::SetParamSettingByIndex(int64_t position, int16_t setting) {
  TXString name = NameAt(position);
  return !name.IsEmpty() && SetParamSetting(name, setting);
}

bool YDStyleSupport::IsParamMarkedByIndex(int64_t position) const {
  TXString name = NameAt(position);
  return !name.IsEmpty() && IsParamMarked(name);
}

// ---- linked parameters ----

bool YDStyleSupport::AddLinkedParam(const TXString& name, int16_t setting, const TXString& linked) {
  if (!fStyle || fLinked.count(name)) return false;
  // Without a linked text the parameter is linked to its own name; LoadLinkedParams falls back the
  // same way.
  TXString text = linked.IsEmpty() ? name : linked;
  int64_t position = fStyleObject ? YDParametricObj(fStyleObject).GetParamIndexUncached(name) : -1;
  YDDataSerializerSimple stored(fStyle, kStyleLinkedTag);
  stored.Load();
  fLinked.emplace(name, SLinkedEntry{name, position, setting, text});
  size_t n = stored.GetGroupCount() + 1;
  stored.SetText(Group(n), 0, name);
  stored.SetInt16(Group(n), 1, setting);
  stored.SetText(Group(n), 2, text);
  return stored.Save(false);
}

bool YDStyleSupport::GetLinkedParam(const TXString& name, int16_t& setting, TXString& linked) const {
  setting = 0;
  linked.Clear();
  if (!fStyle || !fStyleObject || name.IsEmpty()) return false;
  auto it = fLinked.find(name);
  if (it == fLinked.end()) return false;
  setting = it->second.setting;
  linked = it->second.linked;
  return true;
}

bool YDStyleSupport::GetLinkedParamByIndex(int64_t position, int16_t& setting, TXString& linked) const {
  setting = 0;
  linked.Clear();
  TXString name = NameAt(position);
  return !name.IsEmpty() && GetLinkedParam(name, setting, linked);
}

bool YDStyleSupport::RemoveLinkedParam(const TXString& name) {
  fLinked.erase(name);
  return SaveToStyle();
}

bool YDStyleSupport::HasLinkedParam(const TXString& name) const { return !name.IsEmpty() && fLinked.count(name); }

void YDStyleSupport::LoadLinkedParams() {
  if (!fStyle || !fStyleObject) return;
  fLinked.clear();
  YDParametricObj object(fStyleObject);
  YDDataSerializerSimple stored(fStyle, kStyleLinkedTag);
  stored.Load();
  for (size_t n = 1; n <= stored.GetGroupCount(); ++n) {
    TXString name;
    if (!stored.GetText(Group(n), 0, name)) continue;
    // The cast to const picks the GetText that takes a default and returns the text; a plain name
    // would pick the one used above, which writes into its argument and returns whether it did.
    TXString linked = stored.GetText(Group(n), 2, static_cast<const TXString&>(name));
    fLinked.emplace(name, SLinkedEntry{name, object.GetParamIndexUncached(name), stored.GetInt16(Group(n), 1, int16_t(0)),
                                       linked});
  }
}

void YDStyleSupport::LoadCatalogMarks() {
  YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps);
  if (!props) return;
  // driven starts at 0, so a property the host does not deliver counts as not driven by a
  // catalogue, and the marks stay as they were.
  int8_t driven = 0;
  props->GetObjectProperty(fStyleObject, kCatalogDrivenProperty, driven);
  if (driven == 0) return;
  YDCatalogSupport catalogue;
  catalogue.Load(fStyle);
  for (auto& [key, entry] : fParams) entry.mark = catalogue.ControlsParam(entry.name);
  fCatalogOption = catalogue.GetOptionFlag();
  fCatalogLoaded = true;
}

}  // namespace YDFC::Tools
