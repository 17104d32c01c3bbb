// The host's engine object on its own: counting, the mode chosen at
// Initialize, forwarding, and the fixed answers without an inner engine.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "YDGraphicsEngine.h"
#include "common/IGraphicsEngine.h"
#include "console/ScriptConsole.h"
#include "enginecore/GraphicsEngine.h"
#include "syncengine/SyncEngine.h"

namespace {

using namespace Quorv;

// An inner engine that records the operations that reach it.
class Recorder : public GraphicsEngine {
 public:
  // Counts calls and answers 5, so a forwarded call would show both in the counter and in an
  // answer other than the outer object's 0.
  int32_t SyncHorizonColors() override {
    ++horizon;
    return 5;
  }
  // 7 differs from the fallback 1, so the answer proves that the call came through.
  int32_t SyncClipPlanes(const ClipPlaneSet*) override { return 7; }
  std::string Debug(const std::string& line, const std::map<std::string, std::string>*) override {
    return "seen " + line;
  }
  // Accepts null client services, which the base class refuses, so the tests need no host set-up.
  int32_t Initialize(ClientServices*) override { return 0; }
  int32_t Deinitialize() override { return 3; }
  // Keeps one value from each argument, taken at different positions, so that swapped colour
  // pointers or a lost increment would change the record.
  int32_t SetEdgeOverride(int32_t key, const float* line, const float* fill, int32_t increment) override {
    styleKey = key;
    styleValues = {line[3], fill[0], float(increment)};
    return 0;
  }
  int horizon = 0;
  int32_t styleKey = 0;
  std::array<float, 3> styleValues{0, 0, 0};
};

// The slot of a virtual operation (destructor 0): a pointer to a virtual
// member holds one more than its byte offset, and the destructor takes the
// table's first two entries.
template <class F>
int SlotOf(F member) {
  // A pointer to member cannot be cast to an integer, so its first word is copied out as bytes.
  std::ptrdiff_t value = 0;
  std::memcpy(&value, &member, sizeof value);
  // With 8-byte pointers, Initialize sits third in the table at offset 16 and its pointer holds
  // 17: (17 - 1) / 8 is 2, and taking off 1 for the destructor's second entry gives slot 1.
  return int((value - 1) / std::ptrdiff_t(sizeof(void*))) - 1;
}

// The host calls the engine table by position: 57 entries, none added.
TEST(EngineObject, TheEngineTableKeepsTheHostsSlots) {
  using E = IGraphicsEngine;
  // The casts are needed for ExportScene because the name alone does not say which overload's
  // address is meant.
  const std::pair<int, int> rows[] = {
      {SlotOf(&E::Initialize), 1},
      {SlotOf(&E::RenderScene), 5},
      {SlotOf(static_cast<int32_t (E::*)(ISceneExportSink*)>(&E::ExportScene)), 10},
      {SlotOf(static_cast<int32_t (E::*)(IMaterialsHandler*, ISceneHandler*)>(&E::ExportScene)), 11},
      {SlotOf(&E::SetEdgeOverride), 12},
      {SlotOf(&E::RenderDynamicObjects), 13},
      {SlotOf(&E::SyncClipVolume), 36},
      {SlotOf(&E::Debug), 46},
      {SlotOf(&E::Idle), 48},
      {SlotOf(&E::AddEventListener), 53},
      {SlotOf(&E::RemoveEventListener), 54},
      {SlotOf(&E::DefineProxyObject), 55},
      {SlotOf(&E::DeleteProxyObject), 56},
  };
  for (const auto& [slot, expected] : rows) EXPECT_EQ(slot, expected);
  // Nothing after the last: the engine's own operation, out of the host's
  // reach, is slot 57, and a class adding one more puts it in slot 58.
  EXPECT_EQ(SlotOf(&GraphicsEngine::Pick), 57);
  // A class deriving from the engine gets its new virtual member right after the last inherited
  // one. Slot 58 for Extra therefore also shows that nothing follows Pick.
  struct Probe : GraphicsEngine {
    virtual void Extra() {}
  };
  EXPECT_EQ(SlotOf(&Probe::Extra), 58);
}

// Points to the recorder made last. The engine object owns it, so the pointer dangles after that
// object's Deinitialize.
Recorder* gLastRecorder = nullptr;
// Ignores the mode and notes the new recorder before handing it over. It is a plain function
// because the hook is a plain function pointer with no room for captured state.
IGraphicsEngine* MakeRecorder(int32_t) { return gLastRecorder = new Recorder(); }

TEST(EngineObject, CountsNeverGoBelowZero) {
  YDGraphicsEngine engine;
  // The count starts at 0, so this release takes it to -1 for a moment and the reset brings it
  // back.
  EXPECT_EQ(engine.Release(), 0u);
  EXPECT_EQ(engine.GetRefCount(), 0) << "a release at zero stays at zero";
  EXPECT_EQ(engine.AddRef(), 1u);
  EXPECT_EQ(engine.AddRef(), 2u);
  // Stops at one reference, so the branch that releases the owner is not entered for this object
  // on the stack.
  EXPECT_EQ(engine.Release(), 1u);

}

TEST(EngineObject, TheModeChoosesTheInnerEngineAtInitializeAndDeinitializeDestroysIt) {
  YDGraphicsEngine engine;
  EXPECT_EQ(engine.Deinitialize(), 0) << "never initialised";
  engine.SetEngineMode(1);
  EXPECT_EQ(engine.Initialize(nullptr), 0) << "the sync engine keeps whatever it is given";
  EXPECT_NE(dynamic_cast<SyncEngine*>(engine.Inner()), nullptr);
  // The mode is now 0 but the pointer is unchanged, since only a creation reads the mode.
  engine.SetEngineMode(0);
  EXPECT_NE(dynamic_cast<SyncEngine*>(engine.Inner()), nullptr) << "a mode change waits for Deinitialize";
  EXPECT_EQ(engine.Deinitialize(), 0);
  EXPECT_EQ(engine.Inner(), nullptr);
  // Mode 0 without client services: the in-process engine refuses.
  EXPECT_EQ(engine.Initialize(nullptr), 1);
  // The refused engine is still held although Initialize answered 1.
  EXPECT_NE(dynamic_cast<GraphicsEngine*>(engine.Inner()), nullptr);
  // Needed despite the refusal: with the old engine still in place the next Initialize would reuse
  // it and never look at mode 5.
  engine.Deinitialize();
  engine.SetEngineMode(5);
  EXPECT_EQ(engine.Initialize(nullptr), 1) << "no engine for an unknown mode";
  EXPECT_EQ(engine.Inner(), nullptr);
}

TEST(EngineObject, OperationsAreForwardedExceptTheHorizonColours) {
  // The hook is static and so shared by all engine objects in the process; the last line of the
  // test sets it back to null so that later tests get real engines.
  YDGraphicsEngine::gMakeInner = &MakeRecorder;
  YDGraphicsEngine engine;
  EXPECT_EQ(engine.Initialize(nullptr), 0);
  // Usable only up to Deinitialize, so the checks on the record come before it.
  Recorder* inner = gLastRecorder;
  EXPECT_EQ(engine.Debug("ls", nullptr), "seen ls");
  EXPECT_EQ(engine.SyncClipPlanes(nullptr), 7);
  EXPECT_EQ(engine.SyncHorizonColors(), 0);
  EXPECT_EQ(inner->horizon, 0) << "never forwarded";
  // The recorder keeps line[3] = 0.5, fill[0] = 0.25 and the increment 2. All three are exact in
  // binary, so they can be compared without a tolerance.
  const float line[4] = {1, 0, 0, 0.5f}, fill[4] = {0.25f, 1, 0, 1};
  EXPECT_EQ(engine.SetEdgeOverride(0x18, line, fill, 2), 0);
  EXPECT_EQ(inner->styleKey, 0x18);
  EXPECT_EQ(inner->styleValues, (std::array<float, 3>{0.5f, 0.25f, 2}));
  // The 3 survives the deletion of the recorder because the answer is saved first.
  EXPECT_EQ(engine.Deinitialize(), 3) << "the inner engine's answer";
  EXPECT_EQ(engine.Inner(), nullptr);
  YDGraphicsEngine::gMakeInner = nullptr;
}

TEST(EngineObject, WithoutAnInnerEngineEveryOperationGivesItsFixedAnswer) {
  YDGraphicsEngine engine;
  const int32_t viewport[4] = {0, 0, 1, 1};
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0}, distance = 0;
  // Each call runs while the list is built, from top to bottom, and its answer is kept with a name
  // so that a failure tells which operation it was. The null arguments do no harm because without
  // an inner engine nothing reads them.
  const std::vector<std::pair<const char*, int32_t>> ints = {
      {"RenderScene", engine.RenderScene(viewport, 0, 0, 0, nullptr, 1, 1)},
      {"SerializeScene", engine.SerializeScene("x")},
      {"ExportScene", engine.ExportScene(nullptr)},
      {"ExportScene2", engine.ExportScene(nullptr, nullptr)},
      {"SetEdgeOverride", engine.SetEdgeOverride(1, nullptr, nullptr, 0)},
      {"RenderDynamicObjects", engine.RenderDynamicObjects(0, 0, 0, 1)},
      {"DeleteUnusedMaterials", engine.DeleteUnusedMaterials()},
      {"DeleteMaterial", engine.DeleteMaterial(1)},
      {"DeleteMaterialNoChecks", engine.DeleteMaterialNoChecks(1)},
      {"SyncDynamicObject", engine.SyncDynamicObject(nullptr)},
      {"SyncObject", engine.SyncObject(nullptr)},
      {"SyncClipPlanes", engine.SyncClipPlanes(nullptr)},
      {"SyncCamera", engine.SyncCamera(nullptr, 0, 0, false)},
      {"SyncScreenCamera", engine.SyncScreenCamera(nullptr, 0, 0, false)},
      {"SyncBackgroundCamera", engine.SyncBackgroundCamera(0, 1, 0, 1, 0, 1, 0, 0, nullptr, 0)},
      {"SyncBackgroundCamera2", engine.SyncBackgroundCamera(nullptr, nullptr, 0)},
      {"SyncBackground", engine.SyncBackground(nullptr, 0)},
      {"DeleteBackground", engine.DeleteBackground(nullptr)},
      {"SyncOptions", engine.SyncOptions(nullptr)},
      {"InitTileRender", engine.InitTileRender(nullptr, 0, 0, 0, 0, 0, 0, false)},
      {"GetTileRenderData", engine.GetTileRenderData(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)},
      {"SyncDepthOffset", engine.SyncDepthOffset(1, 1)},
      {"SyncClearColor", engine.SyncClearColor({0, 0, 0, 1})},
      {"SyncClearDepth", engine.SyncClearDepth(1)},
      {"SyncClipVolume", engine.SyncClipVolume(nullptr, nullptr, nullptr)},
      {"GetRenderingCapabilities", engine.GetRenderingCapabilities(nullptr)},
      {"GetModelBoundingCube", engine.GetModelBoundingCube(p, q, 1)},
      {"HostSession", engine.HostSession(1)},
      {"JoinSession", engine.JoinSession("127.0.0.1", 1)},
      {"DisconnectSession", engine.DisconnectSession()},
      {"RunDiagnosticsDialog", engine.RunDiagnosticsDialog()},
      {"ReloadShaders", engine.ReloadShaders()},
      {"NewResource", engine.NewResource("a", {})},
      {"LoadResourcesFromDisk", engine.LoadResourcesFromDisk()},
      {"Idle", engine.Idle(nullptr)},
  };
  for (const auto& [name, answer] : ints) EXPECT_EQ(answer, 1) << name;
  // Kept out of the list because its fixed answer is 0, not 1.
  EXPECT_EQ(engine.SyncHorizonColors(), 0);
  EXPECT_FALSE(engine.NewScene(1));
  EXPECT_FALSE(engine.DeleteScene(1));
  EXPECT_TRUE(engine.PreemptiveRenderScene(1, 1));
  EXPECT_FALSE(engine.TestSceneRay(p, q, &distance));
  // True although the file name is made up: with no engine the path is not opened at all.
  EXPECT_TRUE(engine.DeSerializeScene("x", nullptr, nullptr));
  EXPECT_EQ(engine.Debug("help", nullptr), "");

  // By-value arguments are released although nothing is forwarded.
  struct Dir : IConsoleDirectory {};
  auto dir = std::make_shared<Dir>();
  std::weak_ptr<Dir> dirWatch = dir;
  // The move leaves the parameter as the only owner, so the weak pointer expires as soon as the
  // call lets go.
  engine.AddScriptDirectory(std::move(dir));
  EXPECT_TRUE(dirWatch.expired());
  auto held = std::make_shared<int>(2);
  std::weak_ptr<int> listenerWatch = held;
  engine.AddEventListener("x", [held](const void*) {}, 0);
  // The lambda captured a copy, so the test's own reference must go first; after that only a
  // listener still kept somewhere could hold the integer alive.
  held.reset();
  EXPECT_TRUE(listenerWatch.expired()) << "the callable's captures are gone";
  // These operations return nothing, so the test is simply that they come back without an inner
  // engine to call.
  engine.DeleteObject(1);
  engine.ProcessChanges();
  engine.DefineProxyObject("x", 0, {}, {}, nullptr, false);
  engine.DeleteProxyObject("x", 0, {});
}

}  // namespace
