#include "ydfc/pluginsupport/YDExtensionParametric.h"

#include <cstring>
#include <set>
#include <vector>

#include "ModuleLink.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydsdk/ydfc/pluginsupport/ResourceText.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

namespace YDFC::ExtensionSupport {

using Yardlow::Extension::IEventSink;
using Yardlow::Extension::IParametricEventSink;
using Yardlow::Extension::IParametricParamsProvider;

bool IIDHalvesLess::operator()(const YDIID& a, const YDIID& b) const {
  uint64_t ha[2], hb[2];
  std::memcpy(ha, &a, sizeof ha);
  std::memcpy(hb, &b, sizeof hb);
  if (ha[0] != hb[0]) return ha[0] < hb[0];
  return ha[1] < hb[1];
}

namespace {

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// The two layouts of the definition tables: how an entry refers to its
// display text, and how such a text is loaded.
struct NamedLayout {
  using Ref = std::pair<std::string, std::string>;
  template <class Entry>
  static Ref Of(const Entry& e) {
    return {Text(e.file), Text(e.key)};
  }
  static TXString Load(const Ref& r, int32_t kind) { return Detail::NamedResourceText(r.first.c_str(), r.second.c_str(), kind); }
};
struct IndexLayout {
  using Ref = std::pair<int16_t, int16_t>;
  template <class Entry>
  static Ref Of(const Entry& e) {
    return {e.list, e.index};
  }
  static TXString Load(const Ref& r, int32_t kind) { return Detail::IndexedResourceText(r.first, r.second, kind); }
};
template <class Entry>
struct LayoutOf;
template <>
struct LayoutOf<ParamEntryByName> {
  using type = NamedLayout;
};
template <>
struct LayoutOf<ChoiceEntryByName> {
  using type = NamedLayout;
};
template <>
struct LayoutOf<ParamEntryByIndex> {
  using type = IndexLayout;
};
template <>
struct LayoutOf<ChoiceEntryByIndex> {
  using type = IndexLayout;
};

// Parameter tables end at an empty universal name, choice tables at list 0.
bool AtEnd(const ParamEntryByName& p) { return p.universalName.IsEmpty(); }
bool AtEnd(const ParamEntryByIndex& p) { return p.universalName.IsEmpty(); }
bool AtEnd(const ChoiceEntryByName& c) { return c.choiceListID == 0; }
bool AtEnd(const ChoiceEntryByIndex& c) { return c.choiceListID == 0; }

// Loads every distinct display reference of a table once, with the kind.
template <class Entry, class Strings>
size_t LoadDisplayTexts(const Entry* table, int32_t kind, Strings& strings) {
  using L = typename LayoutOf<Entry>::type;
  std::vector<typename L::Ref> refs;
  std::set<typename L::Ref> seen;
  size_t count = 0;
  for (const Entry* e = table; e && !AtEnd(*e); ++e, ++count)
    if (seen.insert(L::Of(*e)).second) refs.push_back(L::Of(*e));
  for (const auto& ref : refs) strings[ref] = L::Load(ref, kind);
  return count;
}

template <class Entry, class Strings>
const TXString* DisplayText(const Entry& e, const Strings& strings) {
  auto it = strings.find(LayoutOf<Entry>::type::Of(e));
  return it == strings.end() ? nullptr : &it->second;
}

// The display text of the first entry whose universal name is `name`.
template <class Entry, class Strings>
bool ReplaceByName(const Entry* table, const TXString& name, const TXString& text, Strings& strings) {
  for (const Entry* e = table; e && !AtEnd(*e); ++e) {
    if (!e->universalName.EqualNoCase(name)) continue;
    auto it = strings.find(LayoutOf<Entry>::type::Of(*e));
    if (it == strings.end()) return false;
    it->second = text;
    return true;
  }
  return false;
}

// The texts of list `listID` at the entries' own indexes, where not empty.
template <class Entry, class Strings>
void ReloadFromList(const Entry* table, int16_t listID, Strings& strings) {
  for (const Entry* e = table; e && !AtEnd(*e); ++e) {
    TXString text = Detail::IndexedResourceText(listID, e->index, 2);
    if (text.IsEmpty()) continue;
    auto it = strings.find(IndexLayout::Of(*e));
    if (it != strings.end()) it->second = text;
  }
}

template <class Choice>
void FirstChoices(const Choice* table, std::map<int16_t, const Choice*>& first) {
  for (const Choice* c = table; c && !AtEnd(*c); ++c) first.emplace(c->choiceListID, c);
}

}  // namespace

// The parameters provider the host reads the object's parameters through; it
// has no owner and points back at its extension without counting it.
// Two accounts name its operations: the georeferencing's calls them
// GetParamCount, GetParam, GetParamChoices, GetParamDisplayName,
// GetParamDefaultText and GetParamSecondText; the parametric extension's,
// which owns the provider and the host interface it implements, names them
// GetParameterCount, GetParameterInfo, GetParameterChoices,
// GetParameterLocalizedName, GetParameterDefaultImperial and
// GetParameterDefaultMetric. The irrigation objects' account and the
// extension properties dialog's call the imperial default
// GetParameterDefault, beside GetParameterDefaultMetric. The owner's names
// hold; what each answers is the same in all of them.
class YDExtensionParametric::CParametersProvider : public YCOMImpl<IParametricParamsProvider> {
 public:
  explicit CParametersProvider(YDExtensionParametric* extension) : YCOMImpl(nullptr), fExtension(extension) {}

  size_t GetParameterCount() override { return fExtension->fParamCount; }

  void GetParameterInfo(size_t index, TXString& universalName, int32_t& fieldType) override {
    if (fExtension->fParamsByName) {
      universalName = fExtension->fParamsByName[index].universalName;
      fieldType = fExtension->fParamsByName[index].fieldType;
    } else if (fExtension->fParamsByIndex) {
      universalName = fExtension->fParamsByIndex[index].universalName;
      fieldType = fExtension->fParamsByIndex[index].fieldType;
    }
  }

  const TXString& GetParameterLocalizedName(size_t index) override { return fExtension->ParamDisplayText(index); }

  void GetParameterDefaultImperial(size_t index, TXString& out) override { Default(index, false, out); }
  void GetParameterDefaultMetric(size_t index, TXString& out) override { Default(index, true, out); }

  void GetParameterChoices(size_t index, TXStringArray& universalNames, TXStringArray& displayNames) override {
    universalNames.Clear();
    displayNames.Clear();
    if (fExtension->fParamsByName) {
      Walk(fExtension->fParamsByName[index].choiceListID, fExtension->fFirstChoiceByName, universalNames, displayNames);
    } else if (fExtension->fParamsByIndex) {
      Walk(fExtension->fParamsByIndex[index].choiceListID, fExtension->fFirstChoiceByIndex, universalNames,
           displayNames);
    }
  }

 private:
  void Default(size_t index, bool metric, TXString& out) {
    const void* entry = nullptr;
    const TXString* text = nullptr;
    if (fExtension->fParamsByName) {
      entry = &fExtension->fParamsByName[index];
      text = metric ? &fExtension->fParamsByName[index].defaultMetric : &fExtension->fParamsByName[index].defaultImperial;
    } else if (fExtension->fParamsByIndex) {
      entry = &fExtension->fParamsByIndex[index];
      text =
          metric ? &fExtension->fParamsByIndex[index].defaultMetric : &fExtension->fParamsByIndex[index].defaultImperial;
    }
    if (!entry) return;
    if (fExtension->OverrideParamDefault(metric, entry, out)) return;
    fExtension->ResolveDefault(*text, out);
  }

  template <class Choice>
  void Walk(int16_t listID, const std::map<int16_t, const Choice*>& first, TXStringArray& universalNames,
            TXStringArray& displayNames) {
    if (listID <= 0) return;
    auto it = first.find(listID);
    if (it == first.end()) return;
    for (const Choice* c = it->second; c->choiceListID == listID && !c->universalName.IsEmpty(); ++c) {
      universalNames.Append(c->universalName);
      displayNames.Append(fExtension->ChoiceDisplayText(c));
    }
  }

  YDExtensionParametric* fExtension;
};

YDExtensionParametric::YDExtensionParametric(CallBackBlock* callBack, const ParametricDefinitionByName& definition,
                                             const ParamEntryByName* params, const ChoiceEntryByName* choices)
    : fCallBack(callBack),
      fObjectKind(definition.objectKind),
      fFlags{definition.resetOnMove,         definition.resetOnRotate,      definition.wallInsertFirst,
             definition.wallInsertNoBreak,   definition.wallInsertHalfBreak, definition.wallInsertHideCaps},
      fParamsByName(params),
      fChoicesByName(choices) {
  gHostCallBack = callBack;
  fLocalizedName = Detail::NamedResourceText(definition.file, definition.key, 2);
  // Parameters' texts load with kind 1, choices' with kind 2.
  fParamCount = LoadDisplayTexts(params, 1, fNamedStrings);
  LoadDisplayTexts(choices, 2, fNamedStrings);
  FirstChoices(choices, fFirstChoiceByName);
}

YDExtensionParametric::YDExtensionParametric(CallBackBlock* callBack, const ParametricDefinitionByIndex& definition,
                                             const ParamEntryByIndex* params, const ChoiceEntryByIndex* choices)
    : fCallBack(callBack),
      fObjectKind(definition.objectKind),
      fFlags{definition.resetOnMove,         definition.resetOnRotate,      definition.wallInsertFirst,
             definition.wallInsertNoBreak,   definition.wallInsertHalfBreak, definition.wallInsertHideCaps},
      fParamsByIndex(params),
      fChoicesByIndex(choices) {
  gHostCallBack = callBack;
  fLocalizedName = Detail::IndexedResourceText(definition.list, definition.index, 2);
  fParamCount = LoadDisplayTexts(params, 1, fIndexedStrings);
  LoadDisplayTexts(choices, 2, fIndexedStrings);
  FirstChoices(choices, fFirstChoiceByIndex);
}

// The sinks and providers go at the final release (ReleaseSinks); one the host
// still holds is left alone.
YDExtensionParametric::~YDExtensionParametric() = default;

void YDExtensionParametric::GetResetFlags(bool& onMove, bool& onRotate) {
  onMove = fFlags[0];
  onRotate = fFlags[1];
}

void YDExtensionParametric::GetWallInsertFlags(bool& first, bool& noBreak, bool& halfBreak, bool& hideCaps) {
  first = fFlags[2];
  noBreak = fFlags[3];
  halfBreak = fFlags[4];
  hideCaps = fFlags[5];
}

// Two accounts differ: the parametric frame's has the extension ask itself
// once, at the first request, for an optional second provider's GUID; this
// base's own account has no such step and no operation to ask with. The
// base's own account holds, so the requests go straight to the providers
// below (the plug-ins built on it have no second provider).
IEventSink* YDExtensionParametric::GetEventSink(const YDIID& iid) {
  if (iid == IID_IParametricParamsProvider) {
    if (!fParamsProvider) fParamsProvider = new CParametersProvider(this);
    fParamsProvider->AddRef();
    return fParamsProvider;
  }
  if (iid == IID_IParametricEventSink) {
    // A cached sink is handed out without a new reference. The railing
    // module's entry asks for a new reference at every hand-out; the SDK's
    // parametric extension base, which defines how an object's sink is
    // handed out, takes one reference when it creates the sink (through the
    // derived class's CreateEventSink, which the railing's entry calls
    // CreateParametricEventSink) and none later, and that holds.
    if (fEventSink) return fEventSink;
    IParametricEventSink* sink = CreateEventSink(this);
    if (!sink) return nullptr;
    fEventSink = sink;
    sink->AddRef();
    if (auto* base = dynamic_cast<YDParametric_EventSink*>(sink)) base->SetUniversalName(GetUniversalName());
    return sink;
  }
  auto found = fProviders.find(iid);
  if (found == fProviders.end()) {
    fRequestedID = iid;
    fProducedProvider = nullptr;
    CreateProvider();
    if (!fProducedProvider) return nullptr;
    found = fProviders.emplace(iid, fProducedProvider).first;
    fProducedProvider = nullptr;
  }
  found->second->AddRef();
  return found->second;
}

void YDExtensionParametric::ReleaseSinks() {
  delete fEventSink;
  fEventSink = nullptr;
  delete fParamsProvider;
  fParamsProvider = nullptr;
  for (auto& [id, provider] : fProviders) delete provider;
  fProviders.clear();
}

bool YDExtensionParametric::SetParamDisplayNameByName(const TXString& universalName, const TXString& displayName) {
  if (displayName.IsEmpty()) return true;
  return fParamsByName && ReplaceByName(fParamsByName, universalName, displayName, fNamedStrings);
}

void YDExtensionParametric::SetParamDisplayName(size_t index, const TXString& displayName) {
  if (!fParamsByIndex || index >= fParamCount) return;
  auto it = fIndexedStrings.find(IndexLayout::Of(fParamsByIndex[index]));
  if (it != fIndexedStrings.end()) it->second = displayName;
}

void YDExtensionParametric::LoadParamStrings(int16_t listID) { ReloadFromList(fParamsByIndex, listID, fIndexedStrings); }

bool YDExtensionParametric::SetChoiceDisplayNameByName(const TXString& universalName, const TXString& displayName) {
  if (displayName.IsEmpty()) return true;
  return fChoicesByName && ReplaceByName(fChoicesByName, universalName, displayName, fNamedStrings);
}

void YDExtensionParametric::LoadChoiceStrings(int16_t listID) {
  ReloadFromList(fChoicesByIndex, listID, fIndexedStrings);
}

bool YDExtensionParametric::SetLocalizedName(const TXString& name) {
  if (!name.IsEmpty()) fLocalizedName = name;
  return true;
}

const TXString& YDExtensionParametric::ParamDisplayText(size_t index) const {
  const TXString* text = fParamsByName    ? DisplayText(fParamsByName[index], fNamedStrings)
                         : fParamsByIndex ? DisplayText(fParamsByIndex[index], fIndexedStrings)
                                          : nullptr;
  return text ? *text : fEmptyText;
}

const TXString& YDExtensionParametric::ChoiceDisplayText(const void* choice) const {
  const TXString* text = fChoicesByName    ? DisplayText(*static_cast<const ChoiceEntryByName*>(choice), fNamedStrings)
                         : fChoicesByIndex ? DisplayText(*static_cast<const ChoiceEntryByIndex*>(choice), fIndexedStrings)
                                           : nullptr;
  return text ? *text : fEmptyText;
}

// A default text that starts with the unit 2 names a string file and a key, one
// that starts with 1 a string list and an index, both after a second, non-zero
// unit and separated by a comma. Anything else is the default itself.
void YDExtensionParametric::ResolveDefault(const TXString& text, TXString& out) const {
  char16_t code = text.GetAt(0);
  if (code != 1 && code != 2) {
    out = text;
    return;
  }
  if (text.GetAt(1) == 0) return;
  TXString rest = text.Mid(2);
  ptrdiff_t comma = rest.Find(char16_t(','), 0, false);
  if (comma < 0) return;
  TXString first = rest.Left(size_t(comma));
  TXString second = rest.Mid(size_t(comma) + 1);
  if (code == 2) {
    std::string file = first.GetCharPtr();
    std::string key = second.GetCharPtr();
    out = Detail::NamedResourceText(file.c_str(), key.c_str(), 2);
  } else {
    out = Detail::IndexedResourceText(int16_t(first.atoi()), int16_t(second.atoi()), 1);
  }
}

}  // namespace YDFC::ExtensionSupport
