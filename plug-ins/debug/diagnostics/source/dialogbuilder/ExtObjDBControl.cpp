#include "dialogbuilder/ExtObjDBControl.h"
#include "TaggedValueRecord.h"

#include <new>
#include <vector>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/controls/DBControlObj.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/tools/WidgetsProvider.h"

namespace DialogBuilder {

using Controls::CControlData;
using Controls::CDBControlObj;
using YDFC::Math::YDPoint2D;
using YDFC::YDObjects::YDParametricObj;

namespace {

TXString T(const char* s) { return TXString(s); }

// The red square with both diagonals of a control whose kind has no definition.
void DrawPlaceholder() {
  YDFC::YDObjects::YDPolygon2DObj poly;
  for (const YDPoint2D& p : {YDPoint2D(100, 100), YDPoint2D(100, -100), YDPoint2D(-100, -100), YDPoint2D(-100, 100),
                             YDPoint2D(-100, -100), YDPoint2D(100, 100), YDPoint2D(100, -100), YDPoint2D(-100, 100)})
    poly.AddVertex(p);
  poly.SetClosed(true);
  YDFC::YDObjects::YDObjectAttr attr(poly.GetHandle());
  attr.SetFillNone();
  attr.SetPenForeColor(YDFC::Tools::CRGBColor(255, 0, 0));
  // Dashed: a dash of 0.12 and a gap of 0.03.
  const std::vector<double> dashes{0.12, 0.15 - 0.12};
  if (gSDK) attr.SetLineStyle(gSDK->CreateDashedLineType(true, dashes));
}

void WriteHandles(KDObjectHandle object, const CControlData& data) {
  YDParametricObj p(object);
  p.SetParamReal(T("ControlPoint00X"), data.controlPoint00.x);
  p.SetParamReal(T("ControlPoint00Y"), data.controlPoint00.y);
  p.SetParamReal(T("__savedHandleRightX"), data.controlPoint00.x);
  p.SetParamReal(T("__savedHandleRightY"), data.controlPoint00.y);
  p.SetParamReal(T("ControlPoint01X"), data.controlPoint01.x);
  p.SetParamReal(T("ControlPoint01Y"), data.controlPoint01.y);
  p.SetParamReal(T("__savedHandleBottomX"), data.controlPoint01.x);
  p.SetParamReal(T("__savedHandleBottomY"), data.controlPoint01.y);
}

}  // namespace

// ---------------------------------------------------------------- control object

int32_t CObjDBControl_EventSink::OnRecalculate() {
  KDObjectHandle object = GetCurrentObject();
  if (!object || !gSDK) return 0;
  // The host reads a variable's value as a tagged value record.
  TaggedValueRecord on;
  on.type = kTaggedBool;
  on.value[0] = 1;
  JD_SetObjectVariable(gHostCallBack, object, 800, &on);
  Controls::SetScreenUpdates(false);
  CDBControlObj control(object);
  control.LoadControl();
  if (!control.Regenerate()) DrawPlaceholder();
  control.SaveControl();
  Controls::SetScreenUpdates(true);
  if (const CControlData* data = control.GetControlData()) WriteHandles(object, *data);
  // The links are regenerated last, not inside Regenerate: a link draws
  // from this control's stored size and handles, which SaveControl and the
  // handle parameters write only now. Regenerated before, the link of a
  // control that grew would start at its old edge until the next change.
  control.ResetLinks();
  return 0;
}

int32_t CObjDBControl_EventSink::OnInitProperties(int32_t objectTypeID) {
  int32_t answer = -2;
  if (JD_SetObjectTypePropertyChar(gHostCallBack, objectTypeID, 1, 1))
    answer = JD_SetObjectTypePropertyChar(gHostCallBack, objectTypeID, 3, 1) ? 0 : -2;
  if (JD_SetObjectTypeProperty(gHostCallBack, objectTypeID, 8, true)) {
    JD_Routine896(gHostCallBack, objectTypeID);  // the type's widgets set up, before its buttons
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IExtendedProps, &out) == 0 && out) {
      auto* props = static_cast<IExtendedProps*>(out);
      {
        YDFC::ExtensionSupport::CWidgetsEditProvider widgets(props, objectTypeID, 0);
        widgets.AddWidget(1, 12, TXIndexedResourceString(13100, 1, 0).GetText()).SetFlag1(true).SetFlag2(true);
        widgets.AddWidget(2, 12, TXIndexedResourceString(13100, 3, 0).GetText()).SetFlag1(true).SetFlag2(true);
      }
      props->Release();
    }
  }
  return answer;
}

int32_t CObjDBControl_EventSink::OnButtonHit(int32_t buttonID) {
  KDObjectHandle object = GetCurrentObject();
  if (!object) return 0;
  CDBControlObj control(object);
  control.LoadControl();
  if (buttonID == 1) control.ShowCommonSettings();
  if (buttonID == 2) control.ShowPresentation();
  control.SaveControl();
  JD_ResetObject(gHostCallBack, object);
  return 0;
}

CExtObjDBControl::CExtObjDBControl(CallBackBlock* block)
    : YDExtensionParametric(block, Controls::ControlObjectDefinition(), Controls::ControlObjectParams(),
                            Controls::ControlObjectChoices()),
      fUniversalName(Controls::kControlObjectName) {}

Yardlow::Extension::IParametricEventSink* CExtObjDBControl::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CObjDBControl_EventSink(owner);
}

// ---------------------------------------------------------------- link object

int32_t CObjLink_EventSink::OnRecalculate() {
  KDObjectHandle object = GetCurrentObject();
  if (!object || !gSDK) return 0;
  YDParametricObj link(object);
  KDObjectHandle parentHandle = gSDK->GetNamedObject(link.GetParamTextValueByIndex(Controls::kLinkParentObj));
  KDObjectHandle relatedHandle = gSDK->GetNamedObject(link.GetParamTextValueByIndex(Controls::kLinkRelatedObj));
  if (!YDParametricObj::IsParametricObject(parentHandle) || !YDParametricObj::IsParametricObject(relatedHandle))
    return 0;
  YDParametricObj parent(parentHandle), related(relatedHandle);
  YDFC::Math::YDTransformMatrix pm, rm, lm;
  parent.GetEntityMatrix(pm);
  related.GetEntityMatrix(rm);
  link.GetEntityMatrix(lm);
  const double wp = parent.GetParamReal(T("__fVisControlWidth")), hp = parent.GetParamReal(T("__fVisControlHeight"));
  const double wr = related.GetParamReal(T("__fVisControlWidth")), hr = related.GetParamReal(T("__fVisControlHeight"));
  const YDFC::Math::YDPoint3D r = rm.GetOffset();
  const bool right = link.GetParamLongByIndex(Controls::kLinkParentMode) == 0;
  YDPoint2D A, B;
  if (right) {
    A = pm.TransformPoint2D(YDPoint2D(wp, -hp / 2));
    B = YDPoint2D(r.x, r.y - hr / 2);
  } else {
    A = pm.TransformPoint2D(YDPoint2D(wp / 2, -hp));
    B = YDPoint2D(r.x + wr / 2, r.y);
  }
  const YDPoint2D local = pm.InverseTransformPoint2D(B);
  const char* names[] = {"ControlPoint00X", "ControlPoint00Y", "__savedHandleRightX", "__savedHandleRightY"};
  const char* below[] = {"ControlPoint01X", "ControlPoint01Y", "__savedHandleBottomX", "__savedHandleBottomY"};
  const char* const* n = right ? names : below;
  parent.SetParamReal(T(n[0]), local.x);
  parent.SetParamReal(T(n[1]), local.y);
  parent.SetParamReal(T(n[2]), local.x);
  parent.SetParamReal(T(n[3]), local.y);
  // The corners are taken in the document, so that the connector stays
  // orthogonal there when the link itself stands turned (its end points set
  // its rotation when it was made): taken in the turned frame they would
  // slant every segment of the connector in the drawing. For a link that is
  // not turned this is the same as taking them in the link's own frame.
  std::vector<YDPoint2D> path;
  if (right) {
    const double m = (A.x + B.x) / 2;
    path = {A, YDPoint2D(m, A.y), YDPoint2D(m, B.y), B};
  } else {
    const double m = (A.y + B.y) / 2;
    path = {A, YDPoint2D(A.x, m), YDPoint2D(B.x, m), B};
  }
  for (YDPoint2D& p : path) p = lm.InverseTransformPoint2D(p);
  for (size_t i = 0; i + 1 < path.size(); ++i) YDFC::YDObjects::YDLine2DObj line(path[i], path[i + 1]);
  return 0;
}

CExtObjLink::CExtObjLink(CallBackBlock* block)
    : YDExtensionParametric(block, Controls::LinkObjectDefinition(), Controls::LinkObjectParams(), nullptr),
      fUniversalName(Controls::kLinkObjectName) {}

Yardlow::Extension::IParametricEventSink* CExtObjLink::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CObjLink_EventSink(owner);
}

}  // namespace DialogBuilder
