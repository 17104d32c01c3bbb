// The catalogue object: a point object whose geometry its maker puts in once
// (the copied product symbol) and whose recalculation leaves it alone.
#include <new>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjexaExtensions.h"
#include "ObjectProviders.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/WidgetsProvider.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

using namespace YDFC::ExtensionSupport;

namespace Objexa {

namespace {

const char* const kStrings = "ExtObjObjexa";
const ParametricDefinitionByName kDefinition = {kStrings, "LocalizedName", 0, false, false, false, false, false, false};

const ParamEntryByName* Parameters() {
  static const ParamEntryByName table[] = {
      {"__Version", kStrings, nullptr, "", "", 1, 0},
      {"__SymbolName", kStrings, nullptr, "", "", 4, 0},
      {"ProductName", kStrings, "productName", "", "", 14, 0},
      {"Product_SKU", kStrings, "product_SKU", "", "", 14, 0},
      {"ManufacturerName", kStrings, "manufacturerName", "", "", 14, 0},
      {"ProductFamily", kStrings, "productFamily", "", "", 14, 0},
      {"ProductGroup", kStrings, "productGroup", "", "", 14, 0},
      {"NominalWidth", kStrings, "nominalWidth", "", "", 14, 0},
      {"NominalHeight", kStrings, "nominalHeight", "", "", 14, 0},
      {"Depth", kStrings, "depth", "", "", 14, 0},
      {"WeightNet", kStrings, "weightNet", "", "", 14, 0},
      {"TechincalDescription", kStrings, "techDescription", "", "", 14, 0},
      {"MaterialMain", kStrings, "materialMain", "", "", 14, 0},
      {"ObjexaCategory", kStrings, "objCategory", "", "", 14, 0},
      {"IFCClassification", kStrings, "IFC", "", "", 14, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return table;
}

class CObjObjexa_EventSink : public YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  // The object's geometry is put in once by whoever makes it (the tool, the
  // import, the update); its kind keeps that content, so a recalculation
  // has nothing to do.
  int32_t OnRecalculate() override { return 0; }
  int32_t OnInitProperties(int32_t codeRef) override {
    void* raw = nullptr;
    if (JD_YDQueryInterface(IID_IExtendedProps, &raw) != 0 || !raw) return -2;
    auto* props = static_cast<IExtendedProps*>(raw);
    // The kind's type properties: it keeps its content (20), then 3.
    int32_t rc = props->SetObjectTypeProperty(codeRef, 20, true);
    if (rc == 0) rc = props->SetObjectTypePropertyChar(codeRef, 3, 1);
    props->Release();
    return rc == 0 ? 0 : -2;
  }
  // Editing the object opens its product geometry group.
  int32_t OnSpecialEditDefault() override {
    KDObjectHandle first = gSDK->GetFirstSelectedObject();
    KDObjectHandle member = first ? JD_FirstMemberObject(gHostCallBack, first) : nullptr;
    if (member && gSDK->GetObjectType(member) == 11) gSDK->HostRequest(5556, &member, &member);
    return 0;
  }
};

// The object-info pane: the thirteen product texts, widget numbers 2 to 14;
// it handles no change or event itself.
class CExtObjObjexa_ShapePane : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  explicit CExtObjObjexa_ShapePane(IYDUnknown* owner) : YCOMImpl(owner) {}
  void InitWidgets(int32_t objectType, IExtendedProps* props) override {
    CWidgetsEditProvider widgets(props, objectType, -1);
    static const char* const kNames[] = {"ProductName",   "Product_SKU",          "ManufacturerName",
                                         "ProductFamily", "ProductGroup",         "NominalWidth",
                                         "NominalHeight", "Depth",                "WeightNet",
                                         "TechincalDescription", "MaterialMain", "ObjexaCategory",
                                         "IFCClassification"};
    uint32_t id = 2;
    for (const char* name : kNames) widgets.AddParamWidget(id++, TXString(name));
  }
  bool OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange&, bool&, bool&) override { return false; }
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent&) override { return false; }
};

}  // namespace

void CExtObjObjexa::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(new (std::nothrow) CExtObjObjexa_ShapePane(this));
}

CExtObjObjexa::CExtObjObjexa(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, Parameters(), nullptr) {}
CExtObjObjexa::~CExtObjObjexa() = default;

const TXString& CExtObjObjexa::GetUniversalName() {
  fName = TXString("Objexa");
  return fName;
}

Yardlow::Extension::IParametricEventSink* CExtObjObjexa::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CObjObjexa_EventSink(owner);
}

}  // namespace Objexa
