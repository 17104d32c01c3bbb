// Viewports: a pick-up asks the host for a copy of the source viewport's
// settings (request 3604), which the state owns; a put-down has the host
// move the chosen parts of that copy onto a viewport or design-layer
// viewport, and reports what it could not move.
#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IDataVisualization.h"
#include "ISDK.h"
#include "TXResourceString.h"
#include "ViewportTransferBlock.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Attrpicker {

namespace {

constexpr int16_t kViewport = 122, kParametric = 86;

bool On(const EyedropperState& s, int byte) { return IsOn(s.current, byte); }

// The object's parametric record decides, whichever of its attached records
// that is; format names compare without regard to case.
bool IsDesignLayerViewport(KDObjectHandle h) {
  return h && YDFC::YDObjects::YDParametricObj::GetParametricRecordFormat(h, TXString("HRX_layerviewport"));
}

IDataVisualization* Visualization() {
  void* out = nullptr;
  return JD_YDQueryInterface(IID_IDataVisualization, &out) == 0 ? static_cast<IDataVisualization*>(out) : nullptr;
}

void Alert(int16_t text) {
  gSDK->ShowAlert(TXIndexedResourceString(11001, text, 1), TXIndexedResourceString(11001, int16_t(text + 1), 1), true,
                  TXString(), TXString(), TXString());
}

}  // namespace

bool PickUpViewport(KDObjectHandle source, const EyedropperState& state, KDObjectHandle& copy) {
  copy = nullptr;
  if (!source || (gSDK->GetObjectType(source) != kViewport && !IsDesignLayerViewport(source))) return false;
  bool any = false;
  for (int byte = kViewportClassVisibilities; byte <= kViewportOtherProperties; ++byte) any = any || On(state, byte);
  if (!any) return false;
  ViewportTransferBlock block;
  block.first = source;
  block.makeCopy = 1;
  gSDK->HostRequest(3604, &block, nullptr);
  if (On(state, kViewportDataVisualizations))
    if (IDataVisualization* v = Visualization()) {
      // The data-visualisation service's operation 11.
      v->PickUpViewportVisualization(source);
      v->Release();
    }
  copy = block.second;
  return copy != nullptr;
}

void ApplyViewport(KDObjectHandle target, EyedropperState& state) {
  const PickedRecord& p = state.picked;
  const int16_t type = gSDK->GetObjectType(target);
  if (!p.viewportPicked || (type != kViewport && type != kParametric)) return;
  ViewportTransferBlock block;
  block.first = p.viewportCopy;
  block.second = target;
  block.otherDocument = gSDK->GetDrawingHeader() != p.viewportDocument;
  block.classVisibility = On(state, 26), block.layerVisibility = On(state, 27);
  block.classOverrides = On(state, 28), block.layerOverrides = On(state, 29);
  block.dataVisualization = On(state, 30);
  block.renderProperties = type == kViewport && On(state, 31);
  block.otherProperties = On(state, kViewportOtherProperties);
  gSDK->HostRequest(3604, &block, nullptr);
  if (type == kViewport && On(state, kViewportDataVisualizations))
    if (IDataVisualization* v = Visualization()) {
      // The data-visualisation service's operation 12.
      v->PutDownViewportVisualization(target);
      v->Release();
    }
  if (type == kParametric && block.resultD) {
    Alert(13);
    return;
  }
  if (!block.otherDocument) return;
  if (block.resultB)
    Alert(7);
  else if (block.resultA)
    Alert(9);
  else if (block.resultC)
    Alert(11);
}

void ReleaseViewport(PickedRecord& p) {
  if (p.viewportCopy) gSDK->DeleteObject(p.viewportCopy, false);
  p.viewportCopy = nullptr;
  p.viewportPicked = 0;
  ViewportTransferBlock block;
  block.release = 1;
  gSDK->HostRequest(3604, &block, nullptr);
}

}  // namespace Attrpicker
