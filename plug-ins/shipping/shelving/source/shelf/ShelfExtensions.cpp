#include "ShelfExtensions.h"

#include <exception>
#include <new>
#include <string>

#include "FurnitureModel.h"
#include "FurniturePluginObject.h"
#include "FurnitureRecalculation.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "KindParameters.h"
#include "ModuleLink.h"
#include "Reshape3D.h"
#include "SettingsDialogStarter.h"
#include "ShapePanes.h"
#include "ToolDefaults.h"
#include "Trace.h"
#include "ydfc/objects/YDObject.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

namespace {

// {8C0DDE97-6E63-4F23-B5BB-901E757E8D64}
constexpr YDIID kShelfClassID = YDIID::FromString("{8C0DDE97-6E63-4F23-B5BB-901E757E8D64}");
// {B62CE255-6798-49E9-84B8-7BE1AD879F08}
constexpr YDIID kShelfToolClassID = YDIID::FromString("{B62CE255-6798-49E9-84B8-7BE1AD879F08}");

const ParametricDefinitionByIndex kShelfDefinition{11000, 1, 0, false, false, false, false, false, false};


// Pick and update; the 2D cursor, constrained, with screen hints and the
// planar context; no screen plane, 3D projection or perspective (the
// inverted fields, 2D cursor to planar context but perspective, store 0 for
// true).
const ToolDefinitionByName kShelfToolDefinition{
    0,
    "",
    {1, 0, 0, 0, 0, 0, 0, 0},
    "11002 Shelf Tool",
    "3",
    0,
    0,
    1,
    900,
    "11002 Shelf Tool",
    "2",
    "11002 Shelf Tool",
    "1",
    "12000 ShelfTool_help",
    "1",
    22,
    22,
    0,
    "",
    "shelving/Images/shelf.png",
    "",
};

constexpr int16_t kPrepareUndoMode = 21;

}  // namespace

namespace Shelf {

CExtShelf::CExtShelf(CallBackBlock* callBack)
    : YDExtensionParametric(callBack, kShelfDefinition, Shelving::ShelfParameters(), nullptr) {}

const TXString& CExtShelf::GetUniversalName() {
  fUniversalName = TXString("RJ KX Shelf");
  return fUniversalName;
}

IParametricEventSink* CExtShelf::CreateEventSink(IYDUnknown* owner) { return new CShelf_EventSink(owner); }

// The shape pane and the 3D reshape, each made once and kept by the
// extension; any other provider the host asks for is none.
void CExtShelf::CreateProvider() {
  if (GetProducedProvider()) return;
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(new (std::nothrow) Shelving::CProviderShelfShapePane(this));
  else if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderReshape3D)
    SetProducedProvider(new (std::nothrow) Shelving::CProviderShelfReshape3D(this));
}

const YDIID* CExtShelf::ClassID() { return &kShelfClassID; }

// No exception may reach the host: a failed regeneration answers -2 and
// stores nothing.
int32_t CShelf_EventSink::OnRecalculate() {
  try {
    Shelving::ShelfPluginObject<Shelving::ShelfUniversalName> object(GetCurrentObject());
    Shelving::ShelfRecalculator recalculator(object);
    return recalculator.Recalculate();
  } catch (const std::exception& e) {
    Shelving::TraceLine((std::string("Shelf regeneration failed: ") + e.what()).c_str());
  } catch (...) {
    Shelving::TraceLine("Shelf regeneration failed");
  }
  return -2;
}

// The shelf tool's defaults in the settings dialog: -4 after OK, -5 after
// Cancel (also when the dialog failed).
int32_t CShelf_EventSink::OnPreferences() {
  try {
    Shelving::ShelfSettingsDialogStarter starter;
    return starter.RunForDefaults();
  } catch (...) {
    Shelving::TraceLine("The shelf's default settings dialog failed");
  }
  return -5;
}

// A placed shelf in the settings dialog; the host hears 0 either way.
int32_t CShelf_EventSink::OnSpecialEditDefault() {
  try {
    Shelving::ShelfSettingsDialogStarter starter;
    starter.RunForObject(GetCurrentObject());
  } catch (...) {
    Shelving::TraceLine("The shelf's settings dialog failed");
  }
  return 0;
}

int32_t CShelf_EventSink::OnInitProperties(int32_t objectType) {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0 || !out) return 0;
  auto* props = static_cast<IExtendedProps*>(out);
  props->SetObjectTypePropertyChar(objectType, 3, 1);
  props->SetObjectTypeProperty(objectType, 7, false);
  props->SetObjectTypeProperty(objectType, 53, true);
  props->SetObjectTypeProperty(objectType, 54, true);
  props->SetObjectTypeProperty(objectType, 55, true);
  props->Release();
  return 0;
}

}  // namespace Shelf

CExtFurnitureTool_EventSink::CExtFurnitureTool_EventSink(IYDUnknown* owner, const char* universalName)
    : YDToolDefaultPoint_EventSink(owner, TXString(universalName)) {}

bool CExtFurnitureTool_EventSink::OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) {
  return YDToolDefaultPoint_EventSink::OnSetup(restore, provider);
}

void CExtFurnitureTool_EventSink::OnInitByObject(KDObjectHandle object, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) {
  // The object's data is outside input: a failure to read it must not cross
  // the tool's entry.
  try {
    Shelving::PrepareFurnitureDefinition(object, ObjectName(), provider);
  } catch (...) {
    Shelving::TraceLine("Preparing the furniture definition failed");
  }
  YDToolDefaultPoint_EventSink::OnInitByObject(object, provider);
}

void CExtFurnitureTool_EventSink::EnsureDefinition() {
  if (YDFC::YDObjects::YDObject::GetNamedObject(ObjectName())) return;
  gSDK->BeginUndoEvent(kPrepareUndoMode);
  gSDK->PrepareObjectKind(ObjectName(), false);
  gSDK->EndUndoEvent();
}

void CExtFurnitureTool_EventSink::OnComplete() {
  EnsureDefinition();
  YDToolDefaultPoint_EventSink::OnComplete();
}

namespace ShelfTool {

void CExtShelfTool_EventSink::OnInitByObject(KDObjectHandle object,
                                             YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) {
  try {
    Shelving::StoreToolDefaults(object, ObjectName());
  } catch (...) {
    Shelving::TraceLine("Storing the tool defaults failed");
  }
  YDToolDefaultPoint_EventSink::OnInitByObject(object, provider);
}

void CExtShelfTool_EventSink::OnGetCursor(TXString& cursorSpec) {
  YDToolDefaultPoint_EventSink::OnGetCursor(cursorSpec);
  cursorSpec = TXString("Yardlow/Cursors/SmallCrosshair.png");
}

CExtShelfTool::CExtShelfTool(CallBackBlock* callBack) : YDExtensionTool(callBack, kShelfToolDefinition) {}

const TXString& CExtShelfTool::GetUniversalName() {
  fUniversalName = TXString("RJ KX Shelf Tool");
  return fUniversalName;
}

IToolEventSink* CExtShelfTool::CreateEventSink(IYDUnknown* owner) { return new CExtShelfTool_EventSink(owner); }

const YDIID* CExtShelfTool::ClassID() { return &kShelfToolClassID; }

}  // namespace ShelfTool
