/*
 * Loads, normalises, links, draws and saves the controls laid out on a layer. CDBControl has
 * CControlFactory make the definition that fits the object's type and works on the record this
 * definition supplies. CDBControlObj adds what depends on the other controls of the layer: a
 * distinct identity, name and id, and the links of the right and bottom handles. LoadControl has
 * to run first, since it sets up the definition, the record and the lists of neighbours and links
 * the other methods use. Changes to the record reach the object through SaveControl.
 */
#include "dialogbuilder/controls/DBControlObj.h"

#include <cmath>

#include "HostArgumentTable.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/controls/definition/ControlDefinitions.h"
#include "dialogbuilder/ui/CommonSettingsDialog.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/StringConv.h"

namespace DialogBuilder::Controls {

using namespace Definition;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDRectangle2D;
using YDFC::YDObjects::YDGroupObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDObjectIterator;
using YDFC::YDObjects::YDParametricObj;

namespace {

TXString T(const char* s) { return TXString(s); }

// Each axis has a slack of 1e-7, so a rounding difference does not count as a moved handle: 10 and
// 10.00000005 are the same, 10 and 10.001 are not.
bool SamePoint(const YDPoint2D& a, const YDPoint2D& b) {
  return std::fabs(a.x - b.x) <= 1e-7 && std::fabs(a.y - b.y) <= 1e-7;
}

// Deleted for undo: the right handle's links through the wide interface,
// the bottom handle's through the host routine. Both are recorded first:
// the control's rules delete the bottom links with the routine's undo flag
// alone, taking the flag to record the object itself, while the routine's
// own definition says the flag is for an object recorded before, and the
// host holds a deletion with undo of an unrecorded object a misuse. The
// routine's own definition holds.
void DeleteLinks(std::vector<KDObjectHandle>& links, bool right) {
  for (KDObjectHandle link : links) {
    gSDK->RecordObjectBeforeDelete(link);
    if (right)
      gSDK->DeleteObject(link, true);
    else
      JD_DeleteObject(gHostCallBack, link, true);
  }
  // The handles are no longer valid after the loop. Emptying the list keeps ResetLinks away from
  // them and leaves room for the new link UpdateHandle may add.
  links.clear();
}

}  // namespace

bool IsControlObject(KDObjectHandle h) {
  // A null handle or an object that is not parametric is turned down before its record is looked
  // up by name.
  return h && YDParametricObj::IsParametricObject(h) &&
         YDParametricObj::GetParametricRecordFormat(h, T(kControlObjectName));
}
bool IsLinkObject(KDObjectHandle h) {
  return h && YDParametricObj::IsParametricObject(h) &&
         YDParametricObj::GetParametricRecordFormat(h, T(kLinkObjectName));
}

// The middle of the target's left side, where a right handle docks. The box hangs down from the
// location, so a target at (100, 50) with a height of 20 gives (100, 40).
YDPoint2D RightAttachPoint(KDObjectHandle target) {
  YDParametricObj t(target);
  YDPoint2D at = t.GetLocation();
  return YDPoint2D(at.x, at.y - t.GetParamReal(T("__fVisControlHeight")) * 0.5);
}
// The middle of the target's top side, where a bottom handle docks: at (100, 50) with a width of
// 60 it is (130, 50).
YDPoint2D BottomAttachPoint(KDObjectHandle target) {
  YDParametricObj t(target);
  YDPoint2D at = t.GetLocation();
  return YDPoint2D(at.x + t.GetParamReal(T("__fVisControlWidth")) * 0.5, at.y);
}

// ---------------------------------------------------------------- CCommonControl

CCommonControl::CCommonControl(CDBControl* owner) : fOwner(owner) {
  // The layout settings are held by the layer, not by the control; without an owner nothing is
  // loaded.
  if (owner) fLayoutData.LoadFromLayer(owner->GetParentLayer());
}

void CCommonControl::Validate() {
  if (CControlData* data = GetData()) data->Normalize();
}

// Sets the common starting state by hiding the parameters that only some kinds use. A kind has to
// switch its own on after this call, since whatever was shown before is hidden again.
void CCommonControl::UpdateParamVisibility(CDBControl& object) {
  for (const char* name : {"value", "ctrlWidth", "ctrlHeight", "ctrlLinesCnt", "realEditType", "multiSelect",
                           "sizeToText", "bValue", "hasFrame", "imagePICT", "margin", "renderMode", "viewMode",
                           "staticStyleType", "staticTextStyle", "staticTextColor", "popupResourceType"})
    object.SetParamVisible(name, false);
  // Widget 2 belongs to the group kinds, which show it again.
  object.SetWidgetVisible(2, false);
  // The sizes the kinds switch off while a control is sized to its text are
  // switched on first: the palette keeps a parameter's state, so a control
  // that changed kind would otherwise keep a width nobody can edit.
  object.SetParamEnabled("ctrlWidth", true);
  object.SetParamEnabled("ctrlHeight", true);
}

void CCommonControl::StyleDrawnPart(KDObjectHandle object, bool fill) {
  YDFC::YDObjects::YDObjectAttr attr(object);
  if (fill) {
    attr.SetFillSolid();
    attr.SetFillBackColor(YDFC::Tools::CRGBColor(200, 200, 200));
  } else {
    attr.SetFillNone();
  }
  attr.SetLineStyle2();
  attr.SetPenForeColor(YDFC::Tools::CRGBColor(0, 0, 0));
  // Objects of type 10 also get both text alignments, with the same values DrawIdLabel uses.
  if (YDObject(object).GetType() == 10) {
    JD_SetTextJustification(gHostCallBack, object, 1);
    JD_SetTextVerticalAlignment(gHostCallBack, object, 1);
  }
}

void CCommonControl::DrawIdLabel() {
  // Cleared first, so an early return leaves no handle from an earlier drawing.
  fIdLabel = nullptr;
  CControlData* data = GetData();
  if (!data || !fLayoutData.GetShowControlIDs()) return;
  TXString text;
  text << int64_t(data->id);
  KDObjectHandle h = JD_CreateText(gHostCallBack, text, WorldPt{}, false, 0);
  if (!h) return;
  JD_SetTextJustification(gHostCallBack, h, 1);
  JD_SetTextVerticalAlignment(gHostCallBack, h, 1);
  WorldRect bounds;
  double height = 0;
  if (JD_GetObjectBounds(gHostCallBack, h, &bounds) && bounds.top > bounds.bottom) height = bounds.top - bounds.bottom;
  // The text was created at the origin and is shifted left and up by half its height: a height of
  // 12 gives (-6, 6). Without usable bounds the height is 0 and the label stays put.
  YDObject(h).MoveObject(-height / 2, height / 2);
  YDFC::YDObjects::YDObjectAttr attr(h);
  attr.SetLineStyle2();
  attr.SetFillNone();
  attr.SetPenForeColor(YDFC::Tools::CRGBColor(255, 0, 0));
  fIdLabel = h;
}

bool CCommonControl::SaveLayoutData() { return fOwner && fLayoutData.SaveToLayer(fOwner->GetParentLayer()); }

// ---------------------------------------------------------------- CControlFactory

CControlFactory& CControlFactory::GetControlFactory() {
  // Made on the first call and not deleted, so it stays usable while other static objects are
  // destroyed at exit.
  static CControlFactory* factory = new CControlFactory();
  return *factory;
}

// Maps the kind names onto fifteen definition classes, many of them shared by related kinds. The
// tests cover all 47 names of ControlKinds; a new kind has to be added here too, or its controls
// load without a definition.
std::unique_ptr<CCommonControl> CControlFactory::CreateControl(CDBControl& object) {
  TXString kind = object.GetParamTextValue(T("type"));
  auto is = [&kind](std::initializer_list<const char*> kinds) {
    for (const char* k : kinds)
      if (kind == k) return true;
    return false;
  };
  CDBControl* o = &object;
  if (is({"kSeparator"})) return std::make_unique<CSeparatorControl>(o);
  if (is({"kStaticText", "kCenteredStaticText", "kRightStaticText", "kStyledStaticText"}))
    return std::make_unique<CStaticTextControl>(o);
  if (is({"kPushButton", "kPushButtonIcon", "kColorButton"})) return std::make_unique<CPushButtonControl>(o);
  if (is({"kCheckBox", "kThreeStateCheckBox"})) return std::make_unique<CCheckButtonControl>(o);
  if (is({"kRadioButton"})) return std::make_unique<CRadioButtonControl>(o);
  if (is({"kEditIntegerBox", "kEditRealBox", "kEditTextBox", "kEditPasswordBox", "kEditSearchBox"}))
    return std::make_unique<CEditControl>(o);
  if (is({"kListBox", "kListBrowser"})) return std::make_unique<CListControl>(o);
  if (is({"kTextPopup", "kTextEnhancedPopup", "kMarkerPopup", "kPatternPopup", "kLWPopup", "kLSPopup",
          "kLineAttrPopup", "kColorPopup", "kClassPopup", "kDesignLayerPopup", "kSheetLayerPopup",
          "kSearchablePopup"}))
    return std::make_unique<CPopupControl>(o);
  if (is({"kImagePopup"})) return std::make_unique<CImagePopupControl>(o);
  if (is({"kSlider", "kGradientSlider"})) return std::make_unique<CSliderControl>(o);
  if (is({"kStaticTextGroup", "kCheckGroup", "kRadioGroup", "kPullDownMenuGroup", "kTabControl", "kTabPane",
          "kSwapControl", "kSwapPane"}))
    return std::make_unique<CGroupControl>(o);
  if (is({"kStandardIconControl", "kImagePanel", "kImageControlPath"}))
    return std::make_unique<CImagePanelControl>(o);
  if (is({"kSymbolDisplayControl"})) return std::make_unique<CSymbolDisplayControl>(o);
  if (is({"kCustomControl"})) return std::make_unique<CCustomControl>(o);
  if (is({"kTreeControl"})) return std::make_unique<CTreeControl>(o);
  return nullptr;
}

// ---------------------------------------------------------------- CDBControl

CDBControl::CDBControl(KDObjectHandle object) : YDParametricObj(object) {}
CDBControl::CDBControl(const YDPoint2D& location) : YDParametricObj(T(kControlObjectName), location, 0) {}

bool CDBControl::LoadControl() {
  fDefinition = CControlFactory::GetControlFactory().CreateControl(*this);
  // The record belongs with the definition just replaced, so the old pointer must not outlive it.
  fData = nullptr;
  // An unknown type counts as loaded too, which is why later steps test fDefinition and fData for
  // null.
  if (!fDefinition) return true;
  fData = fDefinition->GetData();
  if (fData) fData->LoadFromObject(GetHandle());
  // Runs after the read, so that it corrects the object's own values and not the defaults.
  NormalizeControl();
  return true;
}

void CDBControl::NormalizeControl() {
  if (fDefinition) fDefinition->Validate();
}

bool CDBControl::SaveControl() {
  if (fData) fData->SaveToObject(GetHandle());
  HideControlParameters();
  // The answer tells of the layout data alone; a control without a definition answers false.
  return fDefinition ? fDefinition->SaveLayoutData() : false;
}

void CDBControl::SetParamVisible(const char* name, bool visible) {
  const int64_t index = GetParamIndexUncached(T(name));
  // A negative index is passed over silently, so a misspelt name has no effect and gives no error.
  if (index >= 0) YDParametricObj::SetParamVisible(index, visible);
}

void CDBControl::SetParamEnabled(const char* name, bool enabled) {
  const int64_t index = GetParamIndexUncached(T(name));
  if (index >= 0) YDParametricObj::SetParamEnabled(index, enabled);
}

void CDBControl::SetWidgetVisible(int16_t index, bool visible) {
  if (GetHandle() && index >= 0) YDParametricObj::SetWidgetVisible(index, visible);
}

void CDBControl::HideControlParameters() {
  if (fDefinition) fDefinition->UpdateParamVisibility(*this);
  // Hidden after the definition has had its turn, so these six coordinates stay out of sight
  // whatever the kind switches on.
  for (const char* name :
       {"ControlPoint00X", "ControlPoint00Y", "ControlPoint01X", "ControlPoint01Y", "ControlPoint02X", "ControlPoint02Y"})
    SetParamVisible(name, false);
}

void CDBControl::GetControlRect(YDRectangle2D& out) const {
  // Without a record the caller's rectangle is left as it was.
  if (!fData) return;
  // The height is negated because the box extends downwards: a top at 50 and a height of 20 put
  // the bottom at 30.
  out = YDRectangle2D(fData->position, fData->visWidth, -double(fData->visHeight));
}

void CDBControl::ShowCommonSettings() {
  if (!fDefinition || !fData) return;
  // The run answers 0 when the dialog's layout cannot be made.
  UI::CCommonSettingsDialog dialog(*fDefinition, *fData);
  // Only a result of 1 copies the dialog's values, and only into the record; the object still has
  // to be saved.
  if (dialog.RunDialogLayout(T("DBShowCommonSettings")) == 1) dialog.CopyInto(*fData);
}

void CDBControl::ShowPresentation() {
  bool first = false, second = false;
  if (fDefinition) fDefinition->GetButtonFlags(first, second);
  // The second flag alone decides here. A kind without it, or an object without a definition, gets
  // the alert below.
  if (fDefinition && second) {
    fDefinition->EditPresentation();
    return;
  }
  if (gSDK)
    gSDK->ShowAlert(TXIndexedResourceString(13100, 23, 0).GetText(), TXString(), false, TXString(), TXString(),
                    TXString());
}

// ---------------------------------------------------------------- CDBControlObj

bool CDBControlObj::LoadControl() {
  // A repeated load starts from empty lists; otherwise neighbours and links would be entered
  // twice.
  fOthers.clear();
  fRightLinks.clear();
  fBottomLinks.clear();
  fRelatedLinks.clear();
  TXString uuid = GetParamTextValueByIndex(kParamUUID);
  KDObjectHandle layer = GetParentLayer();
  if (layer) {
    for (YDObjectIterator it = YDGroupObj(layer).GetMemberIterator(); KDObjectHandle h = it.GetHandle(); it.Next()) {
      if (h == GetHandle() || !IsControlObject(h)) continue;
      YDParametricObj other(h);
      if (other.GetParamTextValueByIndex(kParamUUID) == uuid) {
        // This control is a copy of that one: it takes a new identity and no relations.
        uuid = NewUUIDText();
        // Written to the object at once, because the record is read from it at the end of this
        // method. The remaining neighbours are compared with the new identity.
        SetParamTextValueByIndex(kParamUUID, uuid);
        SetParamTextValue(T("__RightUUID"), TXString());
        SetParamTextValue(T("__BottomUUID"), TXString());
      }
      fOthers.push_back(h);
    }
    // A second walk, because the identity can change up to the last neighbour of the first. A copy
    // compares its new identity here and so does not claim the links of the original.
    for (YDObjectIterator it = YDGroupObj(layer).GetMemberIterator(); KDObjectHandle h = it.GetHandle(); it.Next()) {
      if (!IsLinkObject(h)) continue;
      YDParametricObj link(h);
      TXString parent = link.GetParamTextValueByIndex(kLinkParentObj);
      TXString related = link.GetParamTextValueByIndex(kLinkRelatedObj);
      const int32_t mode = link.GetParamLongByIndex(kLinkParentMode);
      // An empty identity is no identity: a control that has none yet (it
      // gets one when normalised, after this walk) would otherwise own every
      // link whose ends are empty and delete it with its handles.
      if (!uuid.IsEmpty() && parent == uuid)
        (mode != 0 ? fBottomLinks : fRightLinks).push_back(h);
      else if (!uuid.IsEmpty() && related == uuid)
        fRelatedLinks.push_back(h);
    }
  }
  // Comes last, since it reads parameters that may just have been rewritten.
  return CDBControl::LoadControl();
}

void CDBControlObj::NormalizeControl() {
  if (!fData) {
    CDBControl::NormalizeControl();
    return;
  }
  // Taken before the base step, which may alter the record; 0 means the object came without an id.
  const int64_t readID = fData->id;
  CDBControl::NormalizeControl();
  // Each numbered attempt starts from this name, so the second gives Unnamed2 and not Unnamed12.
  TXString base = fData->constName;
  int n = 1;
  int64_t largest = 0;
  bool clash = false;
  for (size_t i = 0; i < fOthers.size(); ++i) {
    CControlData other;
    other.LoadFromObject(fOthers[i]);
    if (other.id == fData->id) clash = true;
    // With neighbours Unnamed and Unnamed1, the name Unnamed becomes Unnamed1 and, after the
    // restart, Unnamed2. The restart is needed because a new name may equal that of a neighbour
    // already passed.
    if (other.constName == fData->constName) {
      fData->constName = base;
      fData->constName << n;
      ++n;
      largest = std::max(largest, other.id);
      i = size_t(-1);  // the walk starts again at the first control
      continue;
    }
    largest = std::max(largest, other.id);
    if (other.uuid == fData->uuid) fData->uuid = TXString();
  }
  // Covers a control that came without an identity as well as one whose shared identity was
  // dropped in the loop.
  if (fData->uuid.IsEmpty()) fData->uuid = NewUUIDText();
  if (readID == 0) {
    // New ids start at 4: a largest neighbouring id of 2 gives 4, and one of 9 gives 10.
    fData->id = largest > 3 ? largest + 1 : 4;
  } else if (clash) {
    // This control keeps its id and the others make room. With id 5 here, neighbours 3, 5, 6 and 9
    // become 3, 6, 7 and 10. The change goes straight into the neighbours' parameters, not through
    // their records.
    for (KDObjectHandle h : fOthers) {
      YDParametricObj other(h);
      int32_t id = other.GetParamLong(T("id"));
      if (id >= fData->id) other.SetParamLong(T("id"), id + 1);
    }
  }
}

bool CDBControlObj::Regenerate() {
  if (!fDefinition) return false;  // a definition always brings its data
  SetObjectName(fData->uuid);
  fDefinition->Draw();
  return true;
}

// Takes in the links that start at this control and those from other controls that end at it. The
// lists are the ones LoadControl gathered, as changed since by UpdateRelations.
void CDBControlObj::ResetLinks() {
  for (auto* list : {&fRightLinks, &fBottomLinks, &fRelatedLinks})
    for (KDObjectHandle link : *list) YDObject::ResetObject(link);
}

// Finds up to two controls for each handle: the one under its present position, and the one its
// stored target names. UpdateHandle chooses between them. The record must be loaded, as it is used
// here without a test.
CDBControlObj::Targets CDBControlObj::FindHandleTargets() const {
  Targets t;
  YDRectangle2D box;
  GetControlRect(box);
  // Control points are kept relative to the control's position, while the neighbours' boxes are in
  // layer coordinates.
  YDPoint2D rightPoint = fData->position + fData->controlPoint00;
  YDPoint2D bottomPoint = fData->position + fData->controlPoint01;
  for (KDObjectHandle c : fOthers) {
    YDParametricObj other(c);
    // The other control's box from its location, its entity matrix's offset.
    YDRectangle2D otherBox(other.GetLocation(), other.GetParamReal(T("__fVisControlWidth")),
                           -other.GetParamReal(T("__fVisControlHeight")));
    TXString uuid = other.GetParamTextValue(T("__UUID"));
    // A neighbour that overlaps this control cannot be hit by a handle, but it can still be the
    // current target. Where several boxes hold the point, the first in the list wins.
    bool apart = !otherBox.Overlaps(box);
    if (!t.rightHit && apart && otherBox.IsPointInside(rightPoint)) t.rightHit = c;
    if (!t.bottomHit && apart && otherBox.IsPointInside(bottomPoint)) t.bottomHit = c;
    // An unlinked handle's empty target names no control: matched against a
    // control without an identity it would tie the handle to that control.
    if (!fData->rightUUID.IsEmpty() && uuid == fData->rightUUID) t.rightCurrent = c;
    if (!fData->bottomUUID.IsEmpty() && uuid == fData->bottomUUID) t.bottomCurrent = c;
    if (t.rightHit && t.bottomHit && t.rightCurrent && t.bottomCurrent) break;
  }
  return t;
}

// The host told of the link the control starts (request 3463; its answer is not used).
void CDBControlObj::RegisterLink(KDObjectHandle link, int16_t subKind, bool flag) {
  HostArgumentTable table;
  table.operation = subKind;
  table.cells[0].SetHandle(GetHandle());
  table.cells[1].value = int16_t(4 + (flag ? 1 : 0));
  table.cells[2].SetHandle(link);
  JD_HostRequest(gHostCallBack, kTagAssociationRequest, &table, nullptr);
  JD_ResetObject(gHostCallBack, link);
}

KDObjectHandle CDBControlObj::CreateLink(const YDPoint2D& rest, const YDPoint2D& handle, const TXString& target,
                                         int32_t mode) {
  YDParametricObj link(T(kLinkObjectName), YDPoint2D(0, 0), 0);
  // When no link object could be made, the caller's list stays empty, and a later pass with the
  // handle unmoved tries again.
  if (!link.GetHandle()) return nullptr;
  // Both ends relative to this control.
  link.SetEndPoints(rest, handle);
  // LoadControl finds the link again by these three values: the identities at both ends, and the
  // mode that tells a right handle's link (0) from a bottom handle's (1).
  link.SetParamTextValueByIndex(kLinkParentObj, fData->uuid);
  link.SetParamTextValueByIndex(kLinkRelatedObj, target);
  link.SetParamLongByIndex(kLinkParentMode, mode);
  // The link goes into the layer.
  if (KDObjectHandle layer = GetParentLayer()) YDObject(layer).AddObject(link.GetHandle());
  RegisterLink(link.GetHandle(), 20, false);
  RegisterLink(link.GetHandle(), 19, false);
  JD_SetObjectSelected(gHostCallBack, link.GetHandle(), false);
  return link.GetHandle();
}

// Brings one handle, its stored target and its links into agreement. The references pick the right
// or bottom set of fields, so both handles follow the same rules.
void CDBControlObj::UpdateHandle(bool right, KDObjectHandle hit, KDObjectHandle current) {
  YDPoint2D& handle = right ? fData->controlPoint00 : fData->controlPoint01;
  const YDPoint2D& saved = right ? fData->savedHandleRight : fData->savedHandleBottom;
  TXString& target = right ? fData->rightUUID : fData->bottomUUID;
  std::vector<KDObjectHandle>& links = right ? fRightLinks : fBottomLinks;
  const YDPoint2D rest = right ? fData->GetRightHandleRestPoint() : fData->GetBottomHandleRestPoint();
  auto attach = [&](KDObjectHandle c) { return (right ? RightAttachPoint(c) : BottomAttachPoint(c)) - fData->position; };
  const int32_t mode = right ? 0 : 1;
  // An unmoved handle keeps its target and follows it if the target has moved. A link that exists
  // is kept, and only a missing one is created.
  if (SamePoint(handle, saved)) {
    if (current) {
      handle = attach(current);
      if (links.empty())
        if (KDObjectHandle l = CreateLink(rest, handle, target, mode)) links.push_back(l);
    } else {
      // No control bears the target's identity, or none was set, so the handle returns to its rest
      // point.
      DeleteLinks(links, right);
      target = TXString();
      handle = rest;
    }
  } else {
    // A moved handle starts afresh: its old links go first, whether it now lies on a control or on
    // empty space.
    DeleteLinks(links, right);
    if (hit) {
      target = YDParametricObj(hit).GetParamTextValue(T("__UUID"));
      handle = attach(hit);
      if (KDObjectHandle l = CreateLink(rest, handle, target, mode)) links.push_back(l);
    } else {
      target = TXString();
      handle = rest;
    }
  }
}

void CDBControlObj::UpdateRelations() {
  if (!fData || !GetParentLayer()) return;
  // Both handles' targets are looked up before either handle is changed.
  Targets t = FindHandleTargets();
  UpdateHandle(true, t.rightHit, t.rightCurrent);
  UpdateHandle(false, t.bottomHit, t.bottomCurrent);
  // One control is never both targets.
  if (!fData->rightUUID.IsEmpty() && fData->rightUUID == fData->bottomUUID) fData->bottomUUID = TXString();
  // Recorded after the handles were placed. Taken earlier, the shift made by UpdateHandle itself
  // would look like a moved handle on the next pass and cost the link.
  fData->savedHandleRight = fData->controlPoint00;
  fData->savedHandleBottom = fData->controlPoint01;
}

}  // namespace DialogBuilder::Controls
