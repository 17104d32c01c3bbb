// The GIS module's object-update support.
#include "Interface/GISUpdateSupport.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GISConstants.h"
#include "Data/GeoRefData.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "UI/SingleErrorDlg.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectIterator.h"

namespace Interface {

using Data::CGeoRefData;
using Data::CYDSpatialReference;
using YDFC::Math::MathUtils;

// Offers to reproject objects that are pasted into a georeferenced layer from another layer. Init
// subscribes to the copy and paste notifications; a copy remembers the parent layer of the first
// selected object, and a paste into a different layer collects the pasted objects and hands them
// to Transfer. Transfer asks the user, rebuilds the source system from the GeoRef XML in a host
// variable and converts the objects inside one undo event. The remembered layer serves to
// recognise a paste into the same layer; the source system comes from the XML.
CGISUpdateSupport::CGISUpdateSupport(CallBackBlock*)
    : fQuestion(TXIndexedResourceString(Data::kListMessages, 7, 0)),
      fAdvice(TXIndexedResourceString(Data::kListMessages, 8, 0)),
      fFirstButton(TXIndexedResourceString(Data::kListMessages, 9, 0)),
      fSecondButton(TXIndexedResourceString(Data::kListMessages, 10, 0)),
      fOverride(TXModuleStringResource("11112 *", "overrideText", 0)) {}

int32_t CGISUpdateSupport::Init(Yardlow::Extension::IObjUpdateSupportInit* context) {
  if (context) {
    context->WatchNotification(kCopied);
    context->WatchNotification(kPasted);
  }
  return 0;
}

void CGISUpdateSupport::OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) {
  if (!notification || !gSDK) return;
  uint32_t code = 0;
  intptr_t data = 0;
  notification->GetNotification(code, data);
  if (code == kCopied) {
    KDObjectHandle first = gSDK->GetFirstSelectedObject();
    // Null when nothing is selected at the copy; a paste into a real layer then counts as coming
    // from elsewhere.
    fCopySourceLayer = first ? YDFC::YDObjects::YDObject(first).GetParentLayer() : nullptr;
  } else if (code == kPasted) {
    OnPasted(reinterpret_cast<KDObjectHandle>(data));
  }
}

void CGISUpdateSupport::OnPasted(KDObjectHandle handle) {
  KDObjectHandle first = handle ? handle : gSDK->GetFirstSelectedObject();
  if (!first) return;
  KDObjectHandle target = YDFC::YDObjects::YDObject(first).GetParentLayer();
  if (target == fCopySourceLayer) return;
  std::vector<KDObjectHandle> pasted;
  if (handle) {
    // A handle from the notification heads a run of siblings, which ends at a null handle or an
    // object of type 0.
    for (KDObjectHandle h = handle; h && gSDK->GetObjectType(h) != 0; h = gSDK->GetNextObject(h)) pasted.push_back(h);
  } else {
    YDFC::YDObjects::YDObjectIterator walk(first);
    for (KDObjectHandle h = first; h; h = walk.NextVisible()) pasted.push_back(h);
  }
  Transfer(pasted);
}

void CGISUpdateSupport::Transfer(const std::vector<KDObjectHandle>& pasted) {
  if (pasted.empty()) return;
  KDObjectHandle layer = YDFC::YDObjects::YDObject(pasted.front()).GetParentLayer();
  if (!CGeoRefData::IsLayerGeoreferenced(layer)) return;
  TXString none;
  // Any answer but 1 leaves the objects as they were pasted.
  if (gSDK->ShowAlertQuestion(fQuestion, fAdvice, 1, fFirstButton, fSecondButton, none, none, TXString("GIS"),
                              TXString("transformOnPaste"), fOverride) != 1)
    return;
  TXString xml;
  gSDK->GetHostVariable(kCopiedGeoRefVariable, &xml);
  // Text that is no GeoRef XML leaves the defaults.
  CGeoRefData copied(KDObjectHandle(nullptr));
  copied.ResetToDefaults();
  copied.ReadXML(xml);
  CYDSpatialReference source(copied), target(layer);
  const CGeoRefData& targetRecord = target;
  // All four tests must hold to skip the work: a shared coordinate system with a different origin
  // or north angle still needs a transformation.
  bool same = source.IsSame(target) &&
              MathUtils::IsNearlyEqual(copied.GetAngNorth(), targetRecord.GetAngNorth(), 0.001745329252) &&
              MathUtils::IsNearlyEqual(copied.GetOrgLat(), targetRecord.GetOrgLat(), 0.0001) &&
              MathUtils::IsNearlyEqual(copied.GetOrgLon(), targetRecord.GetOrgLon(), 0.0001);
  if (same) return;
  // The transformation gets an undo event of its own, begun after the comparison so that a paste
  // needing no change opens none.
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(21);
  Data::CYDObjectTransformer transformer(&source, &target);
  for (KDObjectHandle h : pasted) transformer.AddObject(h);
  if (transformer.TransformObjects(1)) {
    gSDK->EndUndoEvent();
    return;
  }
  ::UI::CSingleErrorDlg error(::UI::CSingleErrorDlg::kTransfer, TXString(), TXString());
  error.RunDialogLayout(TXString("GISSupportEditWithUILayersError"));
  // Takes back whatever the failed transformation had already changed.
  if (gSDK) gSDK->UndoAndDiscardEvent();
}

}  // namespace Interface
