/*
 * Serves the object-info palette for a geo-image object. InitWidgets lays out the rows under fixed
 * widget IDs, and the other methods meet through those IDs. Activate copies the object's service,
 * resolution and coordinate-system texts into members; UpdateWidgets sets the widgets' flags from
 * them and OnWidgetEvent answers the host's queries from them. Buttons arrive in OnWidgetChange,
 * where a new service is stored in the object in one undo step. The object handle is valid only
 * between Activate and Deactivate, so the methods in between test it for null.
 */
#include "ESRI/ImageServicePane.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HostQuery.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/WidgetsProvider.h"
#include "ESRI/MapTools.h"
#include "ESRI/SelServiceDlg.h"
#include "ESRI/WebContext.h"

namespace ESRI {

using YDFC::ExtensionSupport::CWidgetsEditProvider;

namespace {

TXString Text(const char* key) { return TXModuleStringResource("ESRIExtension", key, 0); }

// The geo-image objects: parametric objects whose property 1165 is 618.
void ResetGeoImage(KDObjectHandle h) {
  // Update All hands in objects of other kinds too; without this test they would be reset along
  // with the geo-images.
  if (YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(h, 618)) gSDK->ResetObject(h);
}

}  // namespace

CObjImageService_ShapePane::CObjImageService_ShapePane(IYDUnknown* extension)
    : YCOMImpl<Yardlow::Extension::IProviderShapePane>(extension) {
  // Stays null when the host offers no GIS support, which is why Activate and the georeferencing
  // button test it before use.
  fGISSupport = QueryHostInterface<Yardlow::Extension::IGISSupport>(IID_IGISSupport);
}

CObjImageService_ShapePane::~CObjImageService_ShapePane() = default;

void CObjImageService_ShapePane::InitWidgets(int32_t objectType, IExtendedProps* props) {
  if (props) props->SetObjectTypePropertyChar(objectType, 81, 2);
  // The first number is the ID that UpdateWidgets, OnWidgetChange and OnWidgetEvent switch on, so
  // a renumbered row has to change there too. The order of the calls is separate from the IDs: 5
  // and 6 come first. Widgets 3, 15 and 19 are tied to a parameter by name; texts such as 8 to 12
  // get their content through OnWidgetEvent.
  CWidgetsEditProvider provider(props, objectType, -1);
  provider.AddWidget(5, 12, Text("ObjOIP_Update"));
  provider.AddWidget(6, 12, Text("ObjOIP_UpdateAll"));
  provider.AddWidget(0, 100, Text("ObjOIP_ServiceSep"));
  provider.AddWidget(1, 14, Text("ObjOIP_ServiceServer")).SetIndent(1);
  provider.AddWidget(2, 14, Text("ObjOIP_ServiceName")).SetIndent(1);
  provider.AddWidget(3, TXString("ServiceRenderFunc"), Text("ObjOIP_ServiceRenderFunc")).SetIndent(1);
  provider.AddWidget(4, 12, Text("ObjOIP_ServiceEditBtn")).SetIndent(1);
  provider.AddWidget(7, 100, Text("ObjOIP_InfoSep"));
  provider.AddWidget(8, 14, Text("ObjOIP_InfoEPSG")).SetIndent(1);
  provider.AddWidget(9, 14, Text("ObjOIP_InfoDescription")).SetIndent(1);
  provider.AddWidget(10, 14, Text("ObjOIP_InfoGeoDatum")).SetIndent(1);
  provider.AddWidget(11, 14, Text("ObjOIP_InfoVertDatum")).SetIndent(1);
  provider.AddWidget(12, 14, Text("ObjOIP_InfoUnit")).SetIndent(1);
  provider.AddWidget(13, 12, Text("ObjOIP_InfoEditBtn")).SetIndent(1);
  provider.AddWidget(14, 100, Text("ObjOIP_ImageQualitySep"));
  provider.AddWidget(15, TXString("AutoResolution"), Text("ObjOIP_ImageAutoResolution")).SetIndent(1);
  provider.AddWidget(16, 1, Text("ObjOIP_ImageResolution")).SetIndent(1);
  provider.AddWidget(18, 100, Text("ObjOIP_ImageQualitySep"));
  provider.AddWidget(19, TXString("ShowBounds")).SetIndent(1);
}

void CObjImageService_ShapePane::Activate(KDObjectHandle object, const uint8_t*) {
  fObject = object;
  int64_t code = 0;
  // An answer of 0 means success here, and even then only a code above 0 counts as an EPSG number;
  // otherwise the row shows the error text instead of a misleading 0.
  if (fGISSupport &&
      fGISSupport->GetCoordinateSystemInfo(YDFC::YDObjects::YDObject(object).GetParentLayer(), code, fCRSDescription, fGeodeticDatum, fVerticalDatum,
                              fUnitName) == 0 &&
      code > 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(code));
    fEPSGText = TXString(text);
  } else {
    fEPSGText = Text("ObjOIP_InfoEPSG_ErrValue");
  }
  YDFC::Tools::CGenericParamProvider params(object);
  // A copy of the object's service: the rows, the flags and the service dialog all start from it,
  // and OnWidgetChange updates it together with the object.
  fService.Set(params.GetParamString(TXString("ServerURL")), params.GetParamString(TXString("ServiceName")),
               params.GetParamString(TXString("ServiceType")));
  fAutoResolution = params.GetParamBool(TXString("AutoResolution"));
  fResolution = params.GetParamLong(TXString("Resolution"));
  // The render-function pop-up offers the functions of this object's service.
  CWidgetsEditProvider provider(object, -1);
  CWidgetsEditProvider::FillPopupFromParamChoices(provider, 3, object, TXString("ServiceRenderFunc"));
}

void CObjImageService_ShapePane::UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) {
  if (!widgets || !fObject) return;
  const int32_t type = fService.GetType();
  // Sets one of a widget's three flags: 0 picks the first, 1 the second and any other number the
  // third. An ID the provider doesn't know is passed over.
  auto set = [&](uint32_t id, int which, bool value) {
    if (YDFC::ExtensionSupport::WidgetRecord* r = widgets->GetWidget(id)) (which == 0 ? r->flag1 : which == 1 ? r->flag2 : r->flag3) = value;
  };
  set(16, 1, !fAutoResolution);
  // The picture-quality rows 14 to 16 go with the three picture services, the outline rows 18 and
  // 19 with feature services. For any other type both sets have their first flag cleared.
  const bool raster = type == kMapServer || type == kImageServer || type == kWMS;
  for (uint32_t id : {14u, 15u, 16u}) set(id, 0, raster);
  for (uint32_t id : {18u, 19u}) set(id, 0, type == kFeatureServer);
  YDFC::Tools::CGenericParamProvider params(fObject);
  set(3, 0, params.GetParamChoiceCount(TXString("ServiceRenderFunc")) > 0);
  // A picture not stored with the document: Update is marked.
  TaggedValueRecord r;  // preset to a 32-bit value: only a yes/no answer counts
  // Both the host's answer and the value's type are checked, so a record left at its preset cannot
  // mark the button. OnRecalculate sets the property to false, which takes the mark away.
  const bool answered = gSDK->GetObjectProperty(fObject, 1223, &r) && r.type == kTaggedBool;
  set(5, 2, answered && r.value[0] != 0);
}

bool CObjImageService_ShapePane::OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change,
                                                bool& regenerate, bool& changed) {
  switch (change.widgetID) {
    case 4: {
      if (!fObject) break;
      UI::CESRIDlgSelService select(fService);
      // Only a result of 1 counts as a change; any other way out of the dialog leaves the object
      // and fService as they were and opens no undo step.
      changed = select.RunDialogLayout(TXString("SelectService")) == 1;
      if (!changed) break;
      select.GetSelectedService(fService);
      SGeoimageToolSettings chosen;
      select.GetRasterFunctions(chosen.renderFunctions, chosen.renderFunction);
      gSDK->BeginUndoEvent(21);
      // Has to come before the first parameter is set, so that undo has the object's old state to
      // return to.
      gSDK->RecordObjectBeforeChange(fObject);
      YDFC::YDObjects::YDParametricObj object(fObject);
      object.SetParamString(TXString("ServerURL"), fService.GetURL());
      object.SetParamString(TXString("ServiceName"), fService.GetName());
      object.SetParamString(TXString("ServiceType"), fService.GetTypeName());
      YDFC::YDObjects::ChoiceList choices;
      // Key and shown text are both the function's name, so the value stored in the parameter is
      // the name itself.
      for (const TXString& name : chosen.renderFunctions) choices.emplace_back(name, name);
      object.SetParamChoices(TXString("ServiceRenderFunc"), choices);
      object.SetParamBool(TXString("StoreGeoimage"), Data::CWebContext().IsSignedIn());
      // When the dialog gave neither a chosen function nor a list, the parameter isn't written and
      // keeps its present value.
      if (!chosen.renderFunction.IsEmpty() || !chosen.renderFunctions.empty())
        object.SetParamString(TXString("ServiceRenderFunc"), EffectiveRenderFunction(chosen));
      gSDK->EndUndoEvent();
      // Set after the undo step is closed; it leaves the regeneration with the new service to the
      // host instead of resetting the object here.
      regenerate = true;
      break;
    }
    case 5:
      if (fObject) gSDK->ResetObject(fObject);
      break;
    case 6: gSDK->ForEachObjectFn(38, &ResetGeoImage); break;
    case 13:
      if (fGISSupport && fObject) {
        // EditGeoreferencing takes no layer, so the object's layer has to be set beforehand.
        fGISSupport->SetCurrentLayer(YDFC::YDObjects::YDObject(fObject).GetParentLayer());
        fGISSupport->EditGeoreferencing();
      }
      break;
    default: break;
  }
  return true;
}

// Runs in two directions: a query is answered from the members, anything else brings in a typed
// value. Only the resolution, widget 16, accepts typing; false tells the host that the event
// wasn't handled.
bool CObjImageService_ShapePane::OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) {
  if (!event.value) return false;
  if (event.query) {
    const TXString* text = nullptr;
    switch (event.widgetID) {
      case 1: text = &fService.GetURL(); break;
      case 2: text = &fService.GetName(); break;
      case 8: text = &fEPSGText; break;
      case 9: text = &fCRSDescription; break;
      case 10: text = &fGeodeticDatum; break;
      case 11: text = &fVerticalDatum; break;
      case 12: text = &fUnitName; break;
      case 16: event.value->SetInteger(fResolution); return true;
      default: return false;
    }
    event.value->SetText(*text);
    return true;
  }
  if (event.widgetID != 16 || !fObject) return false;
  // The member is kept in step with the parameter, so the next query shows the new number without
  // another Activate. No reset is started here.
  fResolution = event.value->GetInteger();
  YDFC::Tools::CGenericParamProvider(fObject).SetParamLong(TXString("Resolution"), fResolution);
  return true;
}

}  // namespace ESRI
