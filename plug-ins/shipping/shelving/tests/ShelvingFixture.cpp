/*
 * Gives each test a new simulated host with this program attached as the plug-in module, plus
 * helpers that build objects and read results back. SetUp creates the host and makes it strict
 * before attaching the module, so complaints from the attach are recorded too. The debug sink and
 * the violation handler both write into the running fixture's members. TearDown undoes this in
 * reverse and clears the global host pointers, so nothing from one test reaches the next.
 */
#include "ShelvingFixture.h"

#include "CabinetPluginObject.h"
#include "DataObject.h"
#include "FurnitureModel.h"
#include "Objects.h"
#include "StringResLoader.h"
#include "Trace.h"
#include "Win32Debug.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/UI.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "shelving"; }

namespace {
int TestModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}
}  // namespace

void ShelvingTest::SetUp() {
  fHost = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  fHost->SetStrict(true);
  fHost->SetViolationHandler([this](const std::string& what) {
    violations.push_back(what);
    // The complaint is stored either way; a test that provokes one on purpose clears the flag and
    // inspects the list.
    if (failOnViolation) ADD_FAILURE() << "host violation: " << what;
  });
  fHost->Attach("shelving", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
  YDWin32::SetDebugOutputSink([this](const char* text) { trace.emplace_back(text); });
  Shelving::SetTraceLevel(Shelving::kDefaultTraceLevel);
}

void ShelvingTest::TearDown() {
  // The sink captured this fixture, so it goes first; string resources are released while the host
  // still exists.
  YDWin32::SetDebugOutputSink({});
  Shelving::StringResLoaderFactory::Release();
  fHost->UnloadAll();
  fHost.reset();
  gSDK = nullptr;
  gHostCallBack = nullptr;
  gYCOMOps = nullptr;
}

KDObjectHandle ShelvingTest::NewOwner() {
  WorldPt p;
  return JD_CreateLocus(gHostCallBack, p);
}

KDObjectHandle ShelvingTest::NewObjectOfType(int16_t type, KDObjectHandle container) {
  ydhost::Object& o = doc().NewObject(type, container ? ydhost::Document::IdOf(container) : 0);
  return ydhost::Document::HandleOf(o.id);
}

void ShelvingTest::ScriptDialog(const std::string& steps) {
  ydhost::UIDialogScript script;
  std::string error;
  // A parse error returns from this helper only: the script is not queued, but the calling test
  // runs on.
  ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
  ydhost::UIModel::Of(host()).QueueScript(std::move(script));
}

std::vector<uint32_t> ShelvingTest::AuxTags(KDObjectHandle owner) {
  std::vector<uint32_t> tags;
  ydhost::Object* o = doc().Get(owner);
  if (!o) return tags;
  for (ydhost::ObjectId id : doc().ListOf(o->id, ydhost::ListKind::Aux)) tags.push_back(doc().Find(id)->tag);
  return tags;
}

std::vector<uint8_t> ShelvingTest::StreamOf(KDObjectHandle record) {
  uint8_t* bytes = Shelving::RecordBytes(record);
  size_t size = Shelving::RecordSize(record);
  // A null record or one shorter than its header gives an empty stream; without this check the
  // start pointer would lie past the end.
  if (!bytes || size < Shelving::kRecordHeaderSize) return {};
  return std::vector<uint8_t>(bytes + Shelving::kRecordHeaderSize, bytes + size);
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

void ShelvingTest::DefineCabinetRecord() {
  using YDFC::YDObjects::YDParametricObj;
  YDFC::YDObjects::YDRecordFormatObj format(YDParametricObj::DefineParametric(TXString(Shelving::kCabinetName), 0),
                                            YDFC::YDObjects::kRecordKindOrdinary);
  format.AddFieldReal(TXString("Width"), 600);
  format.AddFieldReal(TXString("Height"), 720);
  format.AddFieldReal(TXString("Depth"), 560);
  format.AddFieldBoolean(TXString("Show3DDetails"), false);
}

KDObjectHandle ShelvingTest::PlaceCabinetObject(Shelving::FurnitureModel& model) {
  KDObjectHandle h =
      YDFC::YDObjects::YDParametricObj(TXString(Shelving::kCabinetName), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  JD_AddObjectToContainer(gHostCallBack, h, gSDK->GetActiveLayer());
  Shelving::CabinetPluginObject object(h);
  model.SaveToObject(object);
  return h;
}
