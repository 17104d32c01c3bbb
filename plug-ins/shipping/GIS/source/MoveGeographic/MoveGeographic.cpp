// The move by geographic coordinates.
#include "MoveGeographic/MoveGeographic.h"

#include <new>
#include <vector>

#include "HostQuery.h"
#include "HostServices.h"
#include "IGISSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/ui/YDControls.h"

namespace MoveGeographic {

using Yardlow::Extension::IGISSupport;
using YDFC::Math::YDPoint2D;

namespace {
// Shifts the selection by one common vector as a menu command. It checks the selection and the
// active layer's georeferencing before it shows the dialog, whose two radio buttons decide which
// pair of numbers GetResult hands back. The command turns that pair into a drawing point through
// the GIS service and moves the collected objects by the difference between that point and the
// centre of their united bounds. The work after the dialog runs between BeginUndoEvent and
// EndUndoEvent with no return in between, so the undo event is closed on every path.
constexpr int16_t kLayout = 11142;
constexpr int16_t kListMenu = 11140;
constexpr int16_t kListAlerts = 11141;
constexpr int16_t kUndoMode = 21;

const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{1, 0, kListMenu, 1, kListMenu, 2, 17, 22, 0, 0, nullptr};
}  // namespace

bool CMoveGeographicDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(kLayout); }

void CMoveGeographicDlg::OnDDXInitialize() {
  AddDDX_RadioButton(4, &fByCoordinates);
  AddDDX_RadioButton(9, &fByBearing);
  AddDDX_EditReal(6, &fLatitude, YDFC::YDUI::YDEditRealCtrl::kEditControlAngle);
  AddDDX_EditReal(8, &fLongitude, YDFC::YDUI::YDEditRealCtrl::kEditControlAngle);
  AddDDX_EditReal(11, &fBearing, YDFC::YDUI::YDEditRealCtrl::kEditControlAngle);
  AddDDX_EditReal(13, &fDistance, YDFC::YDUI::YDEditRealCtrl::kEditControlDimension);
}

void CMoveGeographicDlg::OnUpdateUI() {
  for (TControlID id : {5, 6, 7, 8}) EnableControl(id, fByCoordinates);
  for (TControlID id : {10, 11, 12, 13}) EnableControl(id, fByBearing);
}

// The coordinates are tested first. With neither button set the default target comes back, which
// is mode 0 with both values 0.
SMoveTarget CMoveGeographicDlg::GetResult() const {
  if (fByCoordinates) return {0, fLatitude, fLongitude};
  if (fByBearing) return {1, fBearing, fDistance};
  return {};
}

void CMenuMoveGeogr_EventSink::DoInterface() {
  if (!gSDK) return;
  const int32_t selected = gSDK->GetSelectionCount();
  if (selected == 0) {
    gSDK->ShowAlert(::Data::ResourceText(kListAlerts, 1), TXString(), false, TXString(), TXString(), TXString());
    return;
  }
  YCOMPtr<IGISSupport> service = QueryHostInterface<IGISSupport>(IID_IGISSupport);
  if (!service) return;
  const KDObjectHandle layer = gSDK->GetActiveLayer();
  // The service must be given the layer before the question below and before the later
  // conversions, which carry no layer argument of their own.
  service->SetGISLayer(layer);
  bool georeferenced = false;
  service->IsGeoreferenced(georeferenced);
  if (!georeferenced) {
    gSDK->ShowAlert(::Data::ResourceText(kListAlerts, 2), TXString(), false, TXString(), TXString(), TXString());
    return;
  }
  CMoveGeographicDlg dialog;
  if (dialog.RunDialogLayout(TXString("MoveGeographic")) != 1) return;
  const SMoveTarget target = dialog.GetResult();
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->NameUndoEvent(::Data::ResourceText(::Data::kListUndo, 4));
  // One selected object is moved wherever it is; of several, those directly
  // in the active layer.
  std::vector<KDObjectHandle> objects;
  if (selected == 1) {
    if (KDObjectHandle only = gSDK->GetFirstSelectedObject()) objects.push_back(only);
  } else {
    for (KDObjectHandle h = JD_FirstMemberObject(gHostCallBack, layer); h; h = JD_NextObject(gHostCallBack, h))
      if (JD_IsObjectSelected(gHostCallBack, h)) objects.push_back(h);
  }
  YDFC::Math::YDRectangle2D bounds;
  for (KDObjectHandle h : objects) bounds.Unite(YDFC::YDObjects::YDObject(h).GetObjectBounds());
  const YDPoint2D c = bounds.GetCenter();
  // The answer starts as nonzero, so nothing moves unless one of the service calls reports 0.
  WorldPt t{1e100, 1e100};
  int32_t answer = 2;
  if (target.mode == 0) {
    answer = service->GeogCoordToYD(Yardlow::Extension::SGeoPosition{target.a, target.b}, t, false);
  } else if (target.mode == 1) {
    // WorldPt is filled with y before x, the reverse of YDPoint2D. The point goes in as the centre
    // and comes back as the destination.
    t = WorldPt{c.y, c.x};
    answer = service->GetPointAtBearing(t, target.a, target.b, false);
  }
  if (answer == 0 && !objects.empty()) {
    // A centre at (1000, 500) and a destination at (1500, 200) give the offset (500, -300). It is
    // computed once from the bounds of all objects, so their positions relative to one another do
    // not change.
    const YDPoint2D d(t.x - c.x, t.y - c.y);
    for (KDObjectHandle h : objects) {
      gSDK->RecordObjectBeforeChange(h);
      YDFC::YDObjects::YDObject(h).MoveObject(d);
    }
  }
  gSDK->EndUndoEvent();
}

CExtMenuMoveGeogr::CExtMenuMoveGeogr(CallBackBlock* block) : YDExtensionMenu(block, kMenu) {}

const TXString& CExtMenuMoveGeogr::GetUniversalName() {
  fUniversalName = TXString("MoveGeographic");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuMoveGeogr::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuMoveGeogr_EventSink(owner);
}

}  // namespace MoveGeographic
