/*
 * Refills a tag's layout group with copies of the members of a source layout. Update finds the
 * source group, saves the user's values from the old layout, empties it and then rebuilds it
 * recursively. Old and new texts are matched by a link number: the index of the style's text,
 * stored on its copy, is the key under which the next update finds the saved value. Saving must
 * therefore come before emptying, and links must be set on the new copies.
 */
#include "datamark/utilities/ProfileGroupUpdater.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/Sequences.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/tools/StyleSupport.h"

namespace Datamark::Utilities {

namespace {

using Interfaces::CDatamarkText;
using YDFC::YDObjects::YDGroupObj;
using YDFC::YDObjects::YDObject;

// Stands for a null handle; RebuildGroup passes over it.
constexpr int16_t kNoType = 0;
// Members of this type are not carried into the rebuilt layout.
constexpr int16_t kSkippedType = 90;
constexpr int16_t kCopyPreparedType = 14;

int16_t TypeOf(KDObjectHandle h) { return h ? YDObject(h).GetType() : kNoType; }

bool IsTag(KDObjectHandle h) {
  return h && YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(h, Data::kDatamarkTypeID);
}

// Whether a value saved from the old layout still suits the style's text.
bool Fits(const SavedFieldValue& saved, const CDatamarkText& text) {
  // A real number saved with accuracy 2 is dropped when the style's text now has accuracy 3. A
  // popup value must still be among the style's choices, ignoring case.
  if (saved.dataType != text.GetDataType()) return false;
  if (saved.dataType == Interfaces::eRealField)
    return saved.fieldStyle == text.GetFieldStyle() && saved.fieldAccuracy == text.GetFieldAccuracy();
  if (saved.dataType == Interfaces::ePopupField) {
    for (const TXString& choice : text.GetChoices())
      if (choice.EqualNoCase(saved.value)) return true;
    return false;
  }
  return true;
}

}  // namespace

CProfileGroupUpdater::CProfileGroupUpdater(KDObjectHandle source, KDObjectHandle target, bool keep, bool userValues,
                                           bool increment)
    : fSource(source), fTarget(target), fKeep(keep), fUserValues(userValues), fIncrement(increment) {}

// With setting 1 a style gives its layout in both modes, with 2 only when perInstanceToo is set,
// and with 0 in neither. A source that is no style must itself be a tag.
KDObjectHandle CProfileGroupUpdater::SourceGroupOf(KDObjectHandle source, bool perInstanceToo) {
  if (!source) return nullptr;
  if (YDFC::YDObjects::YDSymbolDefObj::IsSymbolDefObject(source)) {
    YDFC::Tools::YDStyleSupport style;
    int16_t setting = 0;
    if (perInstanceToo) {
      // A style whose layout may also be edited per tag: only a plug-in
      // style counts, and its layout is the profile group of its first member.
      if (!YDFC::YDObjects::YDSymbolDefObj(source).IsPluginStyle() || !style.LoadFromStyle(source) ||
          !style.GetParamSetting(TXString("__Edit Tag Layout"), setting) || setting == 0)
        return nullptr;
      KDObjectHandle first = gSDK->GetFirstMemberObject(source);
      return first ? gSDK->GetCustomObjectProfileGroup(first) : nullptr;
    }
    if (!style.LoadFromStyle(source) || !style.GetParamSetting(TXString("__Edit Tag Layout"), setting) ||
        setting != 1)
      return nullptr;
    // The style object may not be known after loading, so it is searched for once and then read
    // again.
    if (!style.GetStyleObject()) style.FindStyleObject();
    KDObjectHandle object = style.GetStyleObject();
    return object ? gSDK->GetCustomObjectProfileGroup(object) : nullptr;
  }
  return IsTag(source) ? gSDK->GetCustomObjectProfileGroup(source) : nullptr;
}

bool CProfileGroupUpdater::Update() {
  if (!gSDK || !fSource || !IsTag(fTarget)) return false;
  KDObjectHandle source = SourceGroupOf(fSource);
  if (!source) return false;
  KDObjectHandle target = gSDK->GetCustomObjectProfileGroup(fTarget);
  bool made = false;
  if (!target) {
    target = YDGroupObj().GetHandle();
    if (!target) return true;
    made = true;
  }
  SavedValues saved;
  // Without user values the map stays empty, so each lookup in the rebuild misses and the copies
  // keep what the source holds.
  if (fUserValues) CollectSavedValues(target, saved);
  YDGroupObj(target).DeleteAllMembers(true);
  RebuildGroup(source, target, saved);
  // A new group is attached once it is filled; an existing one was refilled in place and already
  // belongs to the tag.
  if (made) gSDK->SetCustomObjectProfileGroup(fTarget, target);
  return true;
}

void CProfileGroupUpdater::CollectSavedValues(KDObjectHandle group, SavedValues& map) const {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    const int16_t type = TypeOf(m);
    if (type == Data::kGroupType) {
      // Nested groups share one map, so a text is found again even if the style has moved it to
      // another group.
      CollectSavedValues(m, map);
      continue;
    }
    if (type != Data::kTextType) continue;
    const int32_t link = GetStyleLink(m);
    CDatamarkText text(m);
    // Link -1 marks a text with no counterpart in the style. When two texts carry the same link,
    // the first one met is kept.
    if (link == -1 || !text.IsEnabled() || map.count(link)) continue;
    SavedFieldValue v;
    v.link = link;
    v.calculated = text.IsCalculated();
    v.formula = text.GetFormula();
    v.dataType = text.GetDataType();
    v.fieldStyle = text.GetFieldStyle();
    v.fieldAccuracy = text.GetFieldAccuracy();
    v.choices = text.GetChoices();
    v.value = text.GetValue();
    map.emplace(link, v);
  }
}

// Answers null, with nothing added to the group, when the duplicate cannot be made.
KDObjectHandle CProfileGroupUpdater::CopyTextWithLink(KDObjectHandle group, KDObjectHandle text, int32_t link) const {
  KDObjectHandle copy = gSDK->DuplicateObject(text);
  if (!copy) return nullptr;
  SetStyleLink(copy, link);
  YDGroupObj(group).AddObject(copy);
  return copy;
}

void CProfileGroupUpdater::RebuildGroup(KDObjectHandle source, KDObjectHandle target, const SavedValues& map) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(source); m; m = gSDK->GetNextObject(m)) {
    const int16_t type = TypeOf(m);
    if (type == kNoType || type == kSkippedType) continue;
    if (type == Data::kGroupType) {
      YDGroupObj nested;
      // If no group can be made, the nested members are left out and the walk goes on with the
      // next sibling.
      if (!nested.GetHandle()) continue;
      RebuildGroup(m, nested.GetHandle(), map);
      YDGroupObj(target).AddObject(nested.GetHandle());
      continue;
    }
    CDatamarkText style(m);
    // Texts the user fills in and texts with incrementing values are linked. Other calculated
    // texts follow from their formula, so they take the plain copy path below.
    if (type == Data::kTextType && style.IsEnabled() && (!style.IsCalculated() || style.HasIncrementingValue())) {
      // If the style's text has index 41, its copy gets link 41, and the next update looks up
      // saved value 41 here.
      const int32_t link = RequestObjectUpdate21010(m);
      auto saved = map.find(link);
      KDObjectHandle copy = CopyTextWithLink(target, m, link);
      if (!copy) continue;
      if (!style.IsCalculated()) {
        // With no saved value, or one that no longer fits, the copy keeps the style's value.
        if (saved != map.end() && Fits(saved->second, style)) {
          CDatamarkText own(copy);
          own.SetValue(saved->second.value);
          own.Save();
        }
      } else if (fIncrement) {
        // The copy took the style's current values; the style moves on to
        // the next ones, recorded for undo once per update.
        if (!fStyleRecorded) {
          gSDK->RecordObjectBeforeChange(fSource);
          fStyleRecorded = true;
        }
        style.SetFormula(AdvanceIncrementCodes(style.GetFormula()));
        style.Save();
      } else if (saved != map.end()) {
        TXString merged;
        // Reached when the update is not handing out new increments: the tag's earlier codes are
        // merged into the style's present formula. If the merge fails, the copy keeps the style's
        // formula.
        if (MergeIncrementCodes(style.GetFormula(), saved->second.formula, merged)) {
          CDatamarkText own(copy);
          own.SetFormula(merged);
          own.Save();
        }
      }
      continue;
    }
    KDObjectHandle copy = gSDK->DuplicateObject(m);
    // The duplicate may bring along a link of the source text; left in place, the next update
    // would save this text as a linked field.
    if (!copy) continue;
    // A text that is no linked field goes in without a link.
    if (type == Data::kTextType) ClearStyleLink(copy);
    YDGroupObj(target).AddObject(copy);
    // Sent after the copy has been added to its group; the returned index is not needed.
    if (TypeOf(copy) == kCopyPreparedType) RequestObjectUpdate21010(copy);
  }
}

}  // namespace Datamark::Utilities
