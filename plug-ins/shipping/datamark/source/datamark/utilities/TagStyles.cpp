/*
 * Ties tags to their plug-in style: tells tag styles from other definitions, reads the setting a
 * style holds for each parameter, pushes a style onto tags and carries style values into the
 * defaults of new tags. Settings are read through a YDStyleSupport that must first load the style.
 * UpdateTagsOfStyle runs ApplyStyleProfileGroup on the other tags of a style, and
 * UpdateDefaultsFromStyle guards CopyByStyleValuesToDefaults. Nothing is kept between calls; the
 * results live in the document.
 */
#include "datamark/utilities/TagStyles.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/utilities/ProfileGroupUpdater.h"
#include "datamark/utilities/Sequences.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/StyleSupport.h"

namespace Datamark::Utilities {

namespace {

using YDFC::Tools::YDStyleSupport;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDSymbolDefObj;

constexpr int16_t kPerInstanceSetting = 2;
constexpr OSType kEmptyLayoutMark = 0x746C6463;  // 'tldc'

// MakeHiddenParametersPerInstance looks these names up in the style and adds those it does not
// find, so a changed spelling would add a second parameter instead of reaching the stored one.
// That includes __RefWallCenterOffse, which saved files carry cut at 20 characters.
const char* const kHiddenParameters[] = {
    "__RefOffsetX",        "__RefOffsetY",          "__RefOffsetZ",          "__Bezier Length Factor 1",
    "__Bezier Length Factor 2", "__Bezier Offset1",  "__Bezier Offset2",      "__Was Moved",
    "__Is For Updating",   "__Is For Moving",       "__Was Rotated From OIP", "__MoveOffsetX",
    "__MoveOffsetY",       "__MoveOffsetZ",         "__LeaderEndX",          "__LeaderEndY",
    "__Version",           "__RefCenterX",          "__RefCenterY",          "__RefCenterZ",
    "__RefWallCenterOffse", "__IsRefWallCenterLeftSide", "__RefOffsetFromWall", "__RefWallOffset",
    "__IsRefWallLeftSide", "__RefCenterOffsetFromWall", "__IsCompensateAngleUsed", "__IsBubbleFlipped",
};

}  // namespace

// The type test runs before the definition is asked for its style kind, so null and objects that
// are no symbol definition answer false.
bool IsDatamarkStyle(KDObjectHandle definition) {
  if (!definition || !YDFC::YDObjects::YDSymbolDefObj::IsSymbolDefObject(definition)) return false;
  return YDFC::YDObjects::YDSymbolDefObj(definition).GetPluginStyleKind() == Data::kDatamarkTypeID;
}

void CopyByStyleValuesToDefaults(KDObjectHandle source, KDObjectHandle style) {
  YDStyleSupport support;
  if (!support.LoadFromStyle(style)) return;
  if (!source) source = support.GetStyleObject();
  if (!source) return;
  YDFC::Tools::CGenericParamProvider defaults(nullptr, TXString(Data::kDatamarkName));
  YDParametricObj object(source);
  for (int64_t i = 0; object.IsBound() && i < int64_t(object.GetParamCount()); ++i) {
    const TXString name = object.GetParamName(i);
    int16_t setting = 0;
    // Parameters the style does not know, or holds per instance (2), leave their current default
    // alone. Values travel as strings, whatever the parameter's type.
    if (support.GetParamSetting(name, setting) && setting == 1)
      defaults.SetParamString(name, object.GetParamStringByIndex(i));
  }
}

void UpdateDefaultsFromStyle(KDObjectHandle tag, KDObjectHandle style) {
  int32_t index = 0;
  // Styles are matched by internal index: if the default style has index 12, editing the style
  // with index 15 leaves the defaults untouched.
  if (!gSDK || !style || !gSDK->GetPluginDefaultStyle(TXString(Data::kDatamarkName), index) ||
      index != gSDK->GetObjectInternalIndex(style))
    return;
  // Has to come before the copy, so that the undo record holds the old values. When no object of
  // that name is found, the copy still runs without a record.
  if (KDObjectHandle format = JD_GetNamedObject(gHostCallBack, TXString(Data::kDatamarkName)))
    gSDK->RecordObjectBeforeChange(format);
  CopyByStyleValuesToDefaults(tag, style);
}

bool IsInDatamarkStyle(KDObjectHandle object) { return object && gSDK && IsDatamarkStyle(gSDK->GetParentObject(object)); }

bool IsDatamarkLayoutEditable(KDObjectHandle tag) {
  KDObjectHandle style = tag ? YDParametricObj(tag).GetPluginStyle() : nullptr;
  if (!style || !YDSymbolDefObj(style).IsPluginStyle()) return true;
  YDStyleSupport s;
  int16_t setting = 0;
  // Each failure counts as editable: a style that cannot be loaded, or one that lacks the
  // parameter, does not lock the layout. The setting is read only after both calls succeed.
  return !s.LoadFromStyle(style) || !s.GetParamSetting(TXString("__Edit Tag Layout"), setting) || setting != 1;
}

int16_t GetStyleParamSetting(KDObjectHandle tag, const TXString& name) {
  // None when the tag has no style index above 0. The parametric wrapper's
  // own interface names this operation GetPluginStyle (the object of the
  // style index); the tag module's use of the wrapper calls it
  // GetStyleHandle: the wrapper's name holds.
  KDObjectHandle style = tag ? YDParametricObj(tag).GetPluginStyle() : nullptr;
  // Only a plug-in style's settings count: a plain symbol definition that
  // happens to hold a tag is no style.
  if (!style || !YDSymbolDefObj(style).IsPluginStyle()) return 0;
  YDStyleSupport s;
  int16_t setting = 0;
  // A failed load or an unknown parameter gives 0, the same answer as having no style, so callers
  // cannot tell these cases apart.
  return s.LoadFromStyle(style) && s.GetParamSetting(name, setting) ? setting : int16_t(0);
}

KDObjectHandle GetStyleFolder() {
  if (!gSDK) return nullptr;
  const TXString name(TXModuleStringResource(Data::kObjectStrings, "StyleFolderName", 1));
  if (KDObjectHandle folder = gSDK->GetNamedObject(name)) return folder;
  KDObjectHandle folder = gSDK->CreateSymbolFolder(name);
  if (folder) gSDK->RecordNewObjectForUndo(folder);
  return folder;
}

void MoveStyleToFolder(KDObjectHandle style, KDObjectHandle folder) {
  constexpr int16_t kSymbolDefinition = 16, kSymbolFolder = 92;
  // The parent test makes a repeated call do nothing, so a style already in the folder gets no
  // undo entry. Wrong object types are refused here, which spares callers the check.
  if (!gSDK || !style || !folder || gSDK->GetObjectType(style) != kSymbolDefinition ||
      gSDK->GetObjectType(folder) != kSymbolFolder || gSDK->GetParentObject(style) == folder)
    return;
  // The two record calls must enclose the move, so that undo knows both the old and the new
  // container.
  gSDK->RecordObjectBeforeMove(style);
  gSDK->AddObjectToContainer(style, folder);
  gSDK->RecordObjectAfterMove(style);
}

void UpdateTagsOfStyle(KDObjectHandle tag, KDObjectHandle style) {
  if (!gSDK || !IsDatamarkStyle(style)) return;
  const int32_t index = gSDK->GetObjectInternalIndex(style);
  for (KDObjectHandle other : FindTagsOfStyle(index)) {
    // The tag passed in is skipped, since the update is for the others. Passing null skips none of
    // the style's tags.
    if (other == tag) continue;
    // A tag is regenerated only after the style was applied to it, so the reset works on the new
    // layout.
    if (ApplyStyleProfileGroup(other, style)) YDParametricObj::ResetObject(other);
  }
}

bool ApplyStyleProfileGroup(KDObjectHandle tag, KDObjectHandle style) {
  if (!IsDatamarkStyle(style)) return false;
  // Recorded after the style test and before the updater runs, so a refused style leaves no undo
  // entry.
  gSDK->RecordObjectBeforeChange(tag);
  CProfileGroupUpdater(style, tag, true, true, false).Update();
  return true;
}

bool MakeHiddenParametersPerInstance(KDObjectHandle style) {
  if (!IsDatamarkStyle(style)) return false;
  YDStyleSupport s;
  if (!s.LoadFromStyle(style)) return false;
  for (const char* name : kHiddenParameters) {
    int16_t setting = 0;
    // A failed lookup means the style lacks the parameter, so it is added. A known one is
    // rewritten only if its setting differs: 1 becomes 2, while 2 stays untouched.
    if (!s.GetParamSetting(TXString(name), setting)) s.AddParam(TXString(name), kPerInstanceSetting);
    else if (setting != kPerInstanceSetting) s.SetParamSetting(TXString(name), kPerInstanceSetting);
  }
  // The loop's changes reach the style only through this save, so a failed save also answers
  // false.
  return s.SaveToStyle();
}

void RemoveProfileGroupMarker(KDObjectHandle group) {
  KDObjectHandle first = group && gSDK ? gSDK->GetFirstMemberObject(group) : nullptr;
  // Being a locus is not enough: the tagged data checked below must be there too, so a locus
  // without the mark stays in the layout.
  if (!first || gSDK->GetObjectType(first) != Data::kLocusType) return;
  void* storage = nullptr;
  if (gSDK->GetTaggedDataValue(first, kEmptyLayoutMark, 1, 0, 0, &storage)) gSDK->DeleteObject(first, false);
}

void FitViewToGroup(KDObjectHandle group) {
  if (!group || !gSDK) return;
  // A layout holding something the host can show fits the view to it;
  // one with nothing of the kind fits the window.
  bool shown = false;
  // Stops at the first member that can be tagged, as one is enough. An empty group leaves shown
  // false and fits the window.
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m && !shown; m = gSDK->GetNextObject(m))
    shown = Data::CanObjectBeTagged(m);
  gSDK->RunMenuCommandByName(TXString(shown ? "fitview" : "Fit to Window"), 0);
}

}  // namespace Datamark::Utilities
