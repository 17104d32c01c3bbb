#include "datamark/interfaces/DatamarkUpdateSupport.h"

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/extensions/ExtObjDatamark.h"
#include "datamark/interfaces/DatamarkSupport.h"
#include "datamark/tool/ExtToolDatamark.h"
#include "datamark/utilities/FeedbackDrawing.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/PlanesAndScales.h"
#include "datamark/utilities/Sequences.h"
#include "datamark/utilities/TagStyles.h"
#include "datamark/utilities/WallPlacement.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/tools/StyleSupport.h"

namespace Datamark::Interfaces {

using namespace Yardlow::Extension;
using Data::CObjDatamark;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kUndoModeTag = 21;
constexpr int16_t kKeepViewVariable = 94;
constexpr int16_t kLayoutViewVariable = 6786;
constexpr int16_t kSelectionNoticeRequest = 5573;

bool HasMarker(KDObjectHandle tag, uint32_t code) {
  void* storage = nullptr;
  return gSDK->GetTaggedDataValue(tag, code, 1, 1, 0, &storage);
}

// The marker's own entry (data type 1, index 1), through the host routine
// that removes one entry.
void RemoveMarker(KDObjectHandle tag, uint32_t code) {
  JD_RemoveTaggedDataValue(gHostCallBack, tag, int32_t(code), 1, 1);
}

KDObjectHandle TaggedObjectOf(KDObjectHandle tag) { return CObjDatamark(tag).GetAssociatedObject(nullptr, false, true); }

// A style changed: an active tool gathers its eligible objects again for it.
void NoteStyleChanged() {
  if (CToolDatamark_EventSink::IsToolActive()) CToolDatamark_EventSink::InvalidateStyle();
}

// A style's definition regenerated after its layout changed; the host is
// told its resource changed.
void RegenerateStyle(KDObjectHandle style) {
  YDObject::ResetObject(style);
  gSDK->TouchResourceIndex(gSDK->GetObjectInternalIndex(style));
  NoteStyleChanged();
}

int32_t DefaultStyleIndex() {
  int32_t index = 0;
  return gSDK->GetPluginDefaultStyle(TXString(Data::kDatamarkName), index) ? index : 0;
}

}  // namespace

void ScaleGroupTexts(KDObjectHandle group, double factor) {
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (type == Data::kTextType) {
      const YDFC::Math::YDPoint2D origin = YDFC::YDObjects::YDTextBlockObj(m).GetTextOrigin();
      WorldPt center;
      center.x = origin.x;
      center.y = origin.y;
      gSDK->ScaleObject(m, center, factor, factor);
    } else if (type == Data::kGroupType) {
      ScaleGroupTexts(m, factor);
    }
  }
}

bool RunDatamarkSettings(KDObjectHandle tag) {
  if (tag) {
    gSDK->RecordObjectBeforeChange(tag);
    const TXString mode(Utilities::IsInDatamarkStyle(tag) ? "DatamarkStyle" : "DatamarkSettings");
    if (!EditDatamarkSettings(tag, mode)) return false;
    YDObject::ResetObject(tag);
    return true;
  }
  KDObjectHandle format = YDObject::GetDefinitionHandle(TXString(Data::kDatamarkName));
  if (!format) return false;
  gSDK->RecordObjectBeforeChange(format);
  return EditDatamarkSettings(format, TXString("DatamarkPreferences"));
}

int32_t CDatamarkUpdateSupport::Init(IObjUpdateSupportInit* context) {
  if (!context) return 0;
  const TXString name(Data::kDatamarkName);
  context->WatchParametric(name);
  fTagType = context->WatchParametricChanges(name);
  for (uint32_t code : {kNotifyDocChange, kNotifyDocClosed, kNotifyAfterEvent, kNotifySelection, kNotifyLayerActive})
    context->WatchNotification(code);
  return context->EndRegistration();
}

void CDatamarkUpdateSupport::OnMoved(KDObjectHandle tag) {
  Utilities::ClearFeedbackObjects();
  CObjDatamark d(tag);
  // The module's cached reference to the service (released at unload).
  IDatamarkSupport* service = TaggedObjectOf(tag) ? QueryCachedInterface_94FEF6A6(&gDatamarkSupport) : nullptr;
  if (service && !service->IsMultipleMoveIdle()) {
    auto* own = dynamic_cast<CDatamarkSupport*>(service);
    if (own && own->IsEnding()) {
      YDObject::ResetObject(tag);
      d.SetParamBool("__Was Moved", true);
    } else {
      d.SetParamBool("__Is For Updating", true);
      if (own) own->NoteMoved();
      d.SetParamBool("__Was Moved", true);
    }
    return;
  }
  YDObject::ResetObject(tag);
}

void CDatamarkUpdateSupport::OnTransformed(KDObjectHandle tag, const TransformMatrix* applied) {
  CObjDatamark d(tag);
  if (!applied) {
    YDObject::ResetObject(tag);
    return;
  }
  TransformMatrix placed;
  if (gSDK) gSDK->GetObjectMatrix(tag, placed);
  const YDTransformMatrix c(*applied), t(placed);
  const bool rotatedFromPalette = d.GetParamBool("__Was Rotated From OIP");
  if (Utilities::IsObjectOnHorizontalPlane(tag, false) && d.GetParamBool("Align to Walls") && rotatedFromPalette) {
    // The palette's turn is taken back; the tag keeps its place.
    YDTransformMatrix back = t * c.GetInverse();
    back.SetOffset(t.GetOffset());
    if (gSDK) gSDK->SetObjectMatrix(tag, *back.GetHostMatrix());
    return;
  }
  if (!TaggedObjectOf(tag) && rotatedFromPalette) Utilities::RemapLeaderEnd(tag, t * c.GetInverse(), t);
  YDObject::ResetObject(tag);
}

void CDatamarkUpdateSupport::OnLayoutEntered(KDObjectHandle tag) {
  bool on = false;
  if (gSDK->GetHostVariable(kLayoutViewVariable, &on) && on) {
    on = false;
    gSDK->SetHostVariable(kLayoutViewVariable, &on);
  }
  if (HasMarker(tag, kKeepViewTag)) {
    const bool keep = true;
    gSDK->SetHostVariable(kKeepViewVariable, &keep);
    RemoveMarker(tag, kKeepViewTag);
  }
  const bool fromDialog = HasMarker(tag, kLayoutFromDialogTag);
  if (fromDialog) RemoveMarker(tag, kLayoutFromDialogTag);
  YDObject::ResetObject(tag);
  if (Utilities::IsInDatamarkStyle(tag)) {
    KDObjectHandle style = gSDK->GetParentObject(tag);
    for (KDObjectHandle other : Utilities::FindTagsOfStyle(gSDK->GetObjectInternalIndex(style))) {
      Utilities::ApplyStyleProfileGroup(other, style);
      YDObject::ResetObject(other);
    }
  }
  fEditedTag = tag;
  fReopenArmed = false;
  fEnteredDirectly = !fromDialog;
  // A layout whose fields need data of several object types can tag nothing.
  // The layout edit's own rule has the profile-group checker report that
  // case, but the checker knows no such case; the field-reference scan is
  // where it is settled which references cannot stand together and how they
  // are shown, so that scan decides here.
  if (KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(tag)) {
    Utilities::CFieldReferences refs;
    Utilities::CollectReferencesInGroup(refs, group, false);
    if (Utilities::HasIncompatibleReferences(refs))
      Utilities::ShowIncompatibleReferences(
          refs, TXString(TXModuleStringResource(Data::kToolStrings, "EditLayout_ManyObjectAssociationsAlert", 1)));
  }
}

void CDatamarkUpdateSupport::OnObjectChange(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {
  if (!context || !fTagType || context->GetObjectType() != fTagType) return;
  KDObjectHandle tag = context->GetObject();
  if (!tag) return;
  switch (change.kind) {
    case kObjChangeMoved: OnMoved(tag); break;
    case kObjChangeTransformed: {
      const auto* details = static_cast<const ObjUpdateTransform*>(change.data);
      const TransformMatrix applied = details ? details->Matrix() : TransformMatrix{};
      OnTransformed(tag, details ? &applied : nullptr);
      break;
    }
    case kObjChangeScaled: {
      const auto* scale = static_cast<const ObjUpdateScale*>(change.data);
      // A ratio with a zero divisor is no ratio: its quotient is infinite or
      // not a number, and the texts scaled by it would lose their sizes.
      if (!scale || scale->flag || scale->b == 0) break;
      if (KDObjectHandle group = gSDK->GetCustomObjectProfileGroup(tag))
        ScaleGroupTexts(group, scale->a / scale->b);
      break;
    }
    case kObjChangeReshaped:
      // Two rules meet here. The layout edit's own rule takes this kind as
      // the entry into the tag's layout and fixes only the kind's number,
      // leaving what the host tells under it to the host. The update
      // supports of the irrigation network and of the node wrappers read the
      // same kind with its detail: 1 a rebuild from the object's contents, 2
      // a regeneration, so the host tells it for every regenerated object.
      // What the host tells under a kind is theirs to say; the entry into a
      // layout is the detail of its own. Taking every one as the entry would
      // start the edit cycle on a plain regeneration, and the entry's own
      // regeneration of the tag would enter it again without end.
      if (change.data && *static_cast<const int32_t*>(change.data) == kLayoutEnteredDetail) OnLayoutEntered(tag);
      break;
    case kObjChangeCreated:
      // The update support's rule only marks the candidates for rebuilding
      // here and asks for the viewport check after a restore alone; the
      // tool's own rule has one way to mark them, InvalidateCandidates,
      // which always makes the next rebuild check the viewport too. The tool
      // owns its candidate state, so its one operation serves every case.
      if (CToolDatamark_EventSink::IsToolActive()) CToolDatamark_EventSink::InvalidateCandidates(true);
      break;
    default: break;
  }
}

void CDatamarkUpdateSupport::OnObjectNotice(IObjUpdateSupportContext* context, const ObjUpdateChange& change) {
  if (!context || !fTagType || context->GetObjectType() != fTagType || change.kind != kObjChangeRestored) return;
  if (KDObjectHandle tag = context->GetObject()) ClearMoveParameters(tag);
  if (CToolDatamark_EventSink::IsToolActive()) {
    // Rebuilt candidates are checked against the viewport being edited.
    CToolDatamark_EventSink::InvalidateCandidates(true);
  }
  if (fEditedTag) Forget();
}

void CDatamarkUpdateSupport::Forget() {
  fEditedTag = nullptr;
  fReopenArmed = false;
  fEnteredDirectly = false;
}

void CDatamarkUpdateSupport::OnAfterEvent() {
  if (!fEditedTag) return;
  KDObjectHandle tag = fEditedTag;
  const bool inStyle = Utilities::IsInDatamarkStyle(tag);
  KDObjectHandle style = inStyle ? gSDK->GetParentObject(tag) : nullptr;
  if (fEnteredDirectly) {
    if (style) RegenerateStyle(style);
    Forget();
    return;
  }
  if (!fReopenArmed) {
    // The first notice is the layout's own end: the dialog opens after the
    // host has told the selection (the notice's code, then a zero word).
    uint32_t block[2] = {kNotifySelection, 0};
    gSDK->HostRequest(kSelectionNoticeRequest, block, nullptr);
    fReopenArmed = true;
    return;
  }
  if (style) RegenerateStyle(style);
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoModeTag);
  if (RunDatamarkSettings(tag)) {
    // The default style's values become the defaults of new tags; the host
    // hears that the style's definition changed.
    if (style && gSDK->GetObjectInternalIndex(style) == DefaultStyleIndex()) {
      Utilities::UpdateDefaultsFromStyle(tag, style);
      gSDK->NotifyDefinitionChanged(gSDK->GetObjectInternalIndex(style));
    }
    gSDK->EndUndoEvent();
  } else {
    gSDK->UndoAndDiscardEvent();
  }
  fEditedTag = nullptr;
  fReopenArmed = false;
}

void CDatamarkUpdateSupport::OnNotification(IObjUpdateSupportContext* notification) {
  if (!notification) return;
  uint32_t code = 0;
  intptr_t data = 0;
  notification->GetNotification(code, data);
  switch (code) {
    case kNotifyAfterEvent: OnAfterEvent(); break;
    case kNotifyDocClosed:
    case kNotifyDocChange:
      if (fEditedTag) Forget();
      break;
    case kNotifyLayerActive:
    case kNotifySelection:
      if (CToolDatamark_EventSink::IsToolActive()) CToolDatamark_EventSink::InvalidateCandidates(true);
      break;
    default: break;
  }
}

bool CDatamarkUpdateSupport::PrepareToolForStyle(void* resource, TXString& toolName) {
  KDObjectHandle style = resource ? gSDK->ResolveHostReference(resource) : nullptr;
  if (!style || !Utilities::IsDatamarkStyle(style)) return false;
  Utilities::CopyByStyleValuesToDefaults(nullptr, style);
  gSDK->SetPluginDefaultStyle(TXString(Data::kDatamarkName), gSDK->GetObjectInternalIndex(style));
  NoteStyleChanged();
  toolName = TXString("Data Tag Tool");
  return true;
}

}  // namespace Datamark::Interfaces
