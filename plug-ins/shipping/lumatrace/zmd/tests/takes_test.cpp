// Takes and overrides: the take tree and its names, take data and folders,
// the stored forms, switching takes with the nearest take winning, editing
// overrides and override groups.
#include <gtest/gtest.h>

#include <string>

#include "DocumentSupport.h"
#include "tessera/Animation.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/LinkList.h"
#include "tessera/PluginNode.h"
#include "tessera/RenderData.h"
#include "tessera/SceneHook.h"
#include "tessera/Takes.h"
#include "tessera/Threads.h"
#include "tessera/View.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

// Fixture with one document, its take access and a null object whose parameter kSize is 1.0. That
// 1.0 is the main take's value; the tests override with other numbers, so the size read back tells
// which take the scene is showing. The clock is fixed before the document is made and released
// after the document is freed.
class Takes : public FixedClock {
 protected:
  void SetUp() override {
    FixedClock::SetUp();
    InitThreading();
    doc = BaseDocument::Alloc();
    access = doc->GetTakeData();
    cube = AllocListElementByType(ObjectIds::kTypeNullObject);
    cube->SetName(String("Cube"));
    doc->InsertObject(cube, nullptr, nullptr);
    cube->SetParameter(ParamPath(kSize), GeData(1.0));
  }
  void TearDown() override {
    BaseDocument::Free(doc);
    FixedClock::TearDown();
  }
  // Reads the cube unless an element is given. Passing an override reads the value stored in it,
  // which lets a test look at a take that is not current without switching to it.
  double Size(BaseList2D* e = nullptr) {
    GeData v;
    (e ? e : cube)->GetParameter(ParamPath(kSize), &v);
    return v.GetFloat();
  }
  // Returns null when the parameter is refused. This member function shares its name with
  // Tessera's Override, but a name before :: is looked up without regard to functions, so
  // Override(take, 2.0) and Override::GetTake(ov) work side by side in the tests.
  BaseList2D* Override(BaseList2D* take, double value, BaseList2D* element = nullptr) {
    return OverrideElementParameter(take, access, element ? element : cube, ParamPath(kSize), GeData(value), GeData(),
                                    false);
  }

  // Goes through TakeAccess with a filled request instead of the free function, and takes a whole
  // path, so a test can address one component of a vector. The element is the cube in each call.
  BaseList2D* Store(BaseList2D* take, const ParamPath& path, const GeData& value) {
    OverrideRequest r;
    r.document = doc;
    r.element = cube;
    r.take = take;
    r.path = path;
    r.value = value;
    return access->OverrideParameter(r);
  }

  static constexpr int32_t kSize = 7000;
  BaseDocument* doc = nullptr;
  TakeAccess* access = nullptr;
  BaseObject* cube = nullptr;
};

std::string Name(const BaseList2D* e) {
  // EncodeCopy hands over memory that the caller must release, so the text is copied into the
  // string before FreeMem. A null result becomes an empty string.
  char* s = e->GetName().EncodeCopy(Utf8);
  std::string r = s ? s : "";
  FreeMem(s);
  return r;
}

// Lists direct children in list order, not deeper descendants, so comparing the result checks
// order and count at once.
std::vector<std::string> ChildNames(const GeListNode* parent) {
  std::vector<std::string> out;
  for (GeListNode* c = parent->GetFirstChild(); c; c = c->GetNext()) out.push_back(Name(static_cast<BaseList2D*>(c)));
  return out;
}

// Null if the take has no such list: the cast passes a null through, and the default folder test
// checks for it before counting.
LinkListData* OverrideList(BaseList2D* take) {
  return static_cast<LinkListData*>(take->GetDataContainer()->GetCustomData(TakeIds::kOverrides, LinkListData::kTypeId));
}

TEST_F(Takes, NewDocumentHasOnlyTheCurrentMainTake) {
  BaseList2D* main = access->GetMainTake();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Name(main), "Main");
  EXPECT_EQ(access->GetCurrentTake(), main);
  EXPECT_EQ(main->GetNext(), nullptr);
  EXPECT_EQ(main->GetFirstChild(), nullptr);
  ASSERT_NE(GetTakeData(main), nullptr);
  EXPECT_TRUE(GetTakeData(main)->IsMain());
  // 4095 is 0xFFF, the low twelve bits. 0x40 is one of them and 0x1000 is the first bit above,
  // hence the two answers below.
  EXPECT_EQ(access->GetTakeFlags(), 4095);
  EXPECT_TRUE(access->TestTakeFlags(0x40));
  EXPECT_FALSE(access->TestTakeFlags(0x1000));
  TakeSystemHook* ts = GetTakeSystem(doc);
  ASSERT_NE(ts, nullptr);
  EXPECT_EQ(Name(ts->GetNode()), "");
  // The fallback of -1 tells a stored counter of 0 from a missing one.
  EXPECT_EQ(ts->GetNode()->GetDataContainer()->GetInt32(TakeIds::kTakeCounter, -1), 0);
  EXPECT_TRUE(ts->GetNode()->GetDataContainer()->GetBool(5001));
  EXPECT_EQ(main->GetDocument(), doc);
  EXPECT_EQ(GetTakeSystem(nullptr), nullptr);
}

TEST_F(Takes, NewTakeHasTheDefaultFoldersAndAnEmptyOverrideList) {
  BaseList2D* take = access->AddTake(String(), nullptr);
  BaseTakeData* data = GetTakeData(take);
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->IsMain());
  RootPluginNode* folders = data->GetFolderList();
  // The list holds a single top-level folder, and the six named ones are its children. That
  // nesting is what the FindFolder checks below depend on.
  ASSERT_EQ(folders->GetMemberCount(), 1);
  BaseList2D* none = static_cast<BaseList2D*>(folders->GetFirst());
  EXPECT_EQ(Name(none), "None");
  EXPECT_EQ(ChildNames(none), (std::vector<std::string>{"Other", "Layer", "Material", "Shader", "Tag", "Object"}));
  // Runs parallel to the names above: -1 belongs to Other and 5155 to Object. A change in the
  // folder order must be made in both lists.
  const int32_t types[] = {-1, 100004801, 5702, 5707, 5694, 5155};
  int i = 0;
  for (GeListNode* f = none->GetFirstChild(); f; f = f->GetNext(), ++i)
    EXPECT_EQ(static_cast<BaseList2D*>(f)->GetDataContainer()->GetInt32(10001), types[i]);
  ASSERT_NE(OverrideList(take), nullptr);
  EXPECT_EQ(OverrideList(take)->GetCount(), 0);
  EXPECT_EQ(Name(data->GetFolderList()->GetOwner()), Name(take));
  // Only top-level folders are found: any other kind makes a new folder.
  EXPECT_EQ(data->FindFolder(0), none);
  EXPECT_EQ(data->FindFolder(1), nullptr);
  // The new folder goes below None beside the six default ones, not to the top level, which gives
  // seven children.
  BaseList2D* made = data->GetOrCreateFolder(1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetParent(), none);
  EXPECT_EQ(ChildNames(none).size(), 7u);
}

TEST_F(Takes, NamesAreMadeUniqueAmongSiblings) {
  // existing lists the siblings' names separated by bars, asked is passed to AddTake, and a null
  // existing leaves the main take without children.
  struct Row {
    const char* existing;
    const char* asked;
    // A taken name loses its suffix when that is a dot followed by digits or by nothing, and the
    // first free number is tried if the rest is taken too: with Shot.7 and Shot present, Shot.7
    // becomes Shot.1. Mix.2b does not end in plain digits, so it is kept whole and gets .1. A.01
    // is free because it differs from A.1 as text.
    const char* expected;
  } rows[] = {
      {nullptr, "", "New Take"}, {"New Take", "", "New Take.1"}, {"Shot.7", "Shot.7", "Shot"},
      {"Shot.7|Shot", "Shot.7", "Shot.1"}, {"Shot.", "Shot.", "Shot"}, {"Mix.2b", "Mix.2b", "Mix.2b.1"},
      {"A.1|A", "A.01", "A.01"}, {"A|A.1|A.2", "A", "A.3"}, {"Take.", "Take.x", "Take.x"},
  };
  for (const Row& r : rows) {
    // A document for each row, since names compete among siblings and rows would otherwise disturb
    // each other.
    BaseDocument* d = BaseDocument::Alloc();
    TakeAccess* a = d->GetTakeData();
    if (r.existing) {
      std::string all = r.existing;
      size_t at = 0;
      // The last piece ends at the end of the string. For Shot.7|Shot, 11 characters long, the
      // starts are 0 and 7; at then becomes 12 and the loop ends.
      while (at <= all.size()) {
        size_t bar = all.find('|', at);
        if (bar == std::string::npos) bar = all.size();
        BaseList2D* t = a->AddTake(String(all.substr(at, bar - at).c_str()), nullptr);
        // AddTake may alter the name it is given, so SetName puts the listed name in place
        // exactly.
        t->SetName(String(all.substr(at, bar - at).c_str()));
        at = bar + 1;
      }
    }
    BaseList2D* t = a->AddTake(String(r.asked), nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Name(t), r.expected) << r.asked;
    BaseDocument::Free(d);
  }
  BaseList2D* n1 = access->AddTake(String(), nullptr);
  BaseList2D* n2 = access->AddTake(String(), nullptr);
  BaseList2D* n3 = access->AddTake(String(), nullptr);
  EXPECT_EQ(Name(n1), "New Take");
  EXPECT_EQ(Name(n2), "New Take.1");
  EXPECT_EQ(Name(n3), "New Take.2");
  // Names need only differ among siblings.
  BaseList2D* main = access->GetMainTake();
  // Without a parent, takes are appended below the main take, so the first one added stays the
  // first child. Naming the main take as the parent puts the new take in front instead, as the
  // next test shows.
  EXPECT_EQ(main->GetFirstChild(), n1);
}

TEST_F(Takes, NumbersCountUpAndAreNotReused) {
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  EXPECT_EQ(a->GetDataContainer()->GetInt32(TakeIds::kNumber), 1);
  EXPECT_EQ(b->GetDataContainer()->GetInt32(TakeIds::kNumber), 2);
  // B held number 2. The next take gets 3, so the number comes from a running counter and not from
  // the takes that remain.
  access->DeleteTake(b);
  BaseList2D* c = access->AddTake(String("C"), nullptr);
  EXPECT_EQ(c->GetDataContainer()->GetInt32(TakeIds::kNumber), 3);
  EXPECT_TRUE(access->GetMainTake()->TestFlags(64));
  // With a parent a take becomes its first child; the parent must be a
  // take of the root list.
  BaseList2D* first = access->AddTake(String("First"), access->GetMainTake());
  EXPECT_EQ(access->GetMainTake()->GetFirstChild(), first);
  // A is a child of the main take and so not in the root list: the call answers null and adds
  // nothing. Deeper nesting is made with InsertTake.
  EXPECT_EQ(access->AddTake(String("Deep"), a), nullptr);
  EXPECT_EQ(ChildNames(a).size(), 0u);
}

TEST_F(Takes, CurrentTakeDeleteAndMove) {
  BaseList2D* main = access->GetMainTake();
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  EXPECT_TRUE(access->SetCurrentTake(a));
  EXPECT_EQ(access->GetCurrentTake(), a);
  // Choosing the take that is already current succeeds and changes nothing; null stands for the
  // main take.
  EXPECT_TRUE(access->SetCurrentTake(a));
  EXPECT_EQ(access->GetCurrentTake(), a);
  EXPECT_TRUE(access->SetCurrentTake(nullptr));
  EXPECT_EQ(access->GetCurrentTake(), main);
  // The main take and takes of other documents are not deleted.
  access->DeleteTake(main);
  EXPECT_EQ(access->GetMainTake(), main);
  BaseDocument* other = BaseDocument::Alloc();
  BaseList2D* foreign = other->GetTakeData()->AddTake(String("X"), nullptr);
  access->DeleteTake(foreign);
  EXPECT_EQ(other->GetTakeData()->GetMainTake()->GetFirstChild(), foreign);
  // Nor is one of them made current here.
  EXPECT_FALSE(GetTakeSystem(doc)->SetCurrentTake(doc, foreign));
  EXPECT_TRUE(access->SetCurrentTake(foreign));
  EXPECT_EQ(access->GetCurrentTake(), main);
  BaseDocument::Free(other);
  // Moving: b under a; moving the current branch switches to main and back.
  access->InsertTake(b, a, 4);
  EXPECT_EQ(b->GetParent(), a);
  // The current take is the child of the one being moved, so this covers a move of the current
  // take's ancestor. b must be current again afterwards.
  access->SetCurrentTake(b);
  access->InsertTake(a, nullptr, 0);
  EXPECT_EQ(access->GetCurrentTake(), b);
  EXPECT_EQ(a->GetParent(), main);
  // A take cannot move into its own subtree, and the main take stays put.
  access->InsertTake(a, b, 4);
  EXPECT_EQ(a->GetParent(), main);
  access->InsertTake(main, a, 4);
  EXPECT_EQ(main->GetParent(), nullptr);
  EXPECT_EQ(access->GetMainTake(), main);
  // The main take keeps its place as root: b lands below it as its first child, ahead of A.
  access->InsertTake(b, main, 1);
  EXPECT_EQ(access->GetMainTake(), main);
  EXPECT_EQ(main->GetFirstChild(), b);
  // Deleting the current take makes the main take current.
  access->DeleteTake(b);
  EXPECT_EQ(access->GetCurrentTake(), main);
  EXPECT_EQ(ChildNames(main), std::vector<std::string>{"A"});
}

TEST_F(Takes, DeletingATakeWhoseListNamesOtherElements) {
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  // Besides A's override this makes a backup of the cube's own value in the main take, which is
  // the one override still counted at the end.
  Override(a, 2.0);
  // A list read from a file may name the take itself, another take or a
  // scene object: only overrides are destroyed with the take.
  OverrideList(a)->AddLink(a, 0);
  OverrideList(a)->AddLink(b, 0);
  OverrideList(a)->AddLink(cube, 0);
  access->DeleteTake(a);
  EXPECT_EQ(ChildNames(access->GetMainTake()), std::vector<std::string>{"B"});
  EXPECT_EQ(doc->GetFirstObject(), cube);
  EXPECT_EQ(access->FindOverride(b, cube), nullptr);
  // The main take's backup stays; the deleted take's override went.
  int32_t overrides = 0;
  for (GeListNode* n = cube->GetPluginNodeList()->GetFirst(); n; n = n->GetNext()) ++overrides;
  EXPECT_EQ(overrides, 1);
}

TEST_F(Takes, DeletingALastChildLeavesTheTakesAfterItsParentAlone) {
  // main > A > T > T2 and main > B: T is the last child of A, so the walk
  // past T's subtree reaches B, which is not T's to reset.
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  BaseList2D* t = access->AddTake(String("T"), nullptr);
  BaseList2D* t2 = access->AddTake(String("T2"), nullptr);
  // All four takes start as children of the main take, so T goes below A first and T2 below T
  // after that.
  access->InsertTake(t, a, 4);
  access->InsertTake(t2, t, 4);
  ASSERT_EQ(t->GetParent(), a);
  ASSERT_EQ(t2->GetParent(), t);
  // B is the take a walk running too far would reach and A is the parent, so both carry an
  // override that must outlive T.
  ASSERT_NE(Override(b, 2.0), nullptr);
  ASSERT_NE(Override(a, 3.0), nullptr);
  access->DeleteTake(t);
  EXPECT_EQ(a->GetFirstChild(), nullptr);
  EXPECT_NE(access->FindOverride(b, cube), nullptr);
  EXPECT_NE(access->FindOverride(a, cube), nullptr);
  // Finding the override is not enough: switching to B shows that its value is still applied to
  // the scene.
  ASSERT_TRUE(access->SetCurrentTake(b));
  EXPECT_DOUBLE_EQ(Size(), 2.0);
}

TEST_F(Takes, SwitchingRestoresOverriddenValues) {
  BaseList2D* child = access->AddTake(String("Child"), nullptr);
  BaseList2D* ov = Override(child, 2.0);
  ASSERT_NE(ov, nullptr);
  // An override is tied to both sides: the element whose parameter it holds and the take it
  // belongs to.
  EXPECT_EQ(Override::GetOverriddenElement(ov), cube);
  EXPECT_EQ(Override::GetTake(ov), child);
  EXPECT_DOUBLE_EQ(Size(), 1.0);  // the main take is current: the scene keeps its value
  ASSERT_TRUE(access->SetCurrentTake(child));
  EXPECT_DOUBLE_EQ(Size(), 2.0);
  // A change made while the child is current stays with the child.
  cube->SetParameter(ParamPath(kSize), GeData(3.0));
  ASSERT_TRUE(access->SetCurrentTake(nullptr));
  EXPECT_DOUBLE_EQ(Size(), 1.0);
  EXPECT_DOUBLE_EQ(Size(ov), 3.0);
  ASSERT_TRUE(access->SetCurrentTake(child));
  EXPECT_DOUBLE_EQ(Size(), 3.0);
  // The main take holds the backup of the value from before the change.
  BaseList2D* backup = access->FindOverride(access->GetMainTake(), cube);
  ASSERT_NE(backup, nullptr);
  EXPECT_TRUE(Override::IsOverridden(backup, ParamPath(kSize)));
}

TEST_F(Takes, NearestTakeWins) {
  BaseList2D* parent = access->AddTake(String("Parent"), nullptr);
  BaseList2D* child = access->AddTake(String("Child"), nullptr);
  access->InsertTake(child, parent, 4);
  ASSERT_EQ(child->GetParent(), parent);
  // The parent is current when its override is made, so the scene shows 5.0 at once. With the main
  // take current the value would only be stored, as in the test before.
  ASSERT_TRUE(access->SetCurrentTake(parent));
  BaseList2D* pov = Override(parent, 5.0);
  EXPECT_DOUBLE_EQ(Size(), 5.0);
  ASSERT_TRUE(access->SetCurrentTake(child));
  // The child has no override yet and inherits the parent's 5.0.
  EXPECT_DOUBLE_EQ(Size(), 5.0);
  BaseList2D* cov = Override(child, 7.0);
  ASSERT_TRUE(access->SetCurrentTake(nullptr));
  EXPECT_DOUBLE_EQ(Size(), 1.0);
  ASSERT_NE(pov, nullptr);
  ASSERT_NE(cov, nullptr);
  ASSERT_TRUE(access->SetCurrentTake(child));
  EXPECT_DOUBLE_EQ(Size(), 7.0);
  // The edit belongs to the nearest take that overrides the parameter. On leaving, 8.0 goes into
  // the child's override and the parent's stays at 5.0.
  cube->SetParameter(ParamPath(kSize), GeData(8.0));
  ASSERT_TRUE(access->SetCurrentTake(parent));
  EXPECT_DOUBLE_EQ(Size(), 5.0);
  EXPECT_DOUBLE_EQ(Size(cov), 8.0);
  EXPECT_DOUBLE_EQ(Size(pov), 5.0);
  ASSERT_TRUE(access->SetCurrentTake(nullptr));
  EXPECT_DOUBLE_EQ(Size(), 1.0);
  // Redirection: below the child, the parent's override is hidden by the
  // child's.
  BaseList2D* grandchild = access->AddTake(String("Grandchild"), nullptr);
  access->InsertTake(grandchild, child, 4);
  ASSERT_TRUE(access->SetCurrentTake(grandchild));
  // The grandchild has no override of its own; going up, the child's 8.0 is met before the
  // parent's 5.0.
  EXPECT_DOUBLE_EQ(Size(), 8.0);
  // The output pointers may be null when only the answer matters. The parent's override is in the
  // current branch but does not supply the value, so it does not redirect.
  EXPECT_FALSE(Override::RedirectParameter(pov, doc, ParamPath(kSize), nullptr, nullptr));
  EXPECT_TRUE(Override::RedirectParameter(cov, doc, ParamPath(kSize), nullptr, nullptr));
}

TEST_F(Takes, OverridingAnotherTakeLeavesTheBackupAlone) {
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  ASSERT_TRUE(access->SetCurrentTake(a));
  Override(a, 2.0);
  EXPECT_DOUBLE_EQ(Size(), 2.0);
  // The scene shows A's value now: it is no value of the main take's.
  Override(b, 3.0);
  ASSERT_TRUE(access->SetCurrentTake(b));
  EXPECT_DOUBLE_EQ(Size(), 3.0);
  ASSERT_TRUE(access->SetCurrentTake(nullptr));
  EXPECT_DOUBLE_EQ(Size(), 1.0);
  ASSERT_TRUE(access->SetCurrentTake(a));
  EXPECT_DOUBLE_EQ(Size(), 2.0);
}

TEST_F(Takes, AnAncestorsCameraDoesNotReplaceTheCurrentTakesOwn) {
  BaseObject* own = AllocListElementByType(CameraIds::kType);
  BaseObject* inherited = AllocListElementByType(CameraIds::kType);
  doc->InsertObject(own, nullptr, nullptr);
  doc->InsertObject(inherited, nullptr, nullptr);
  RenderData* ownRender = RenderData::Alloc();
  RenderData* parentRender = RenderData::Alloc();
  doc->AppendRenderData(ownRender);
  doc->AppendRenderData(parentRender);
  BaseList2D* parent = access->AddTake(String("P"), nullptr);
  BaseList2D* child = access->AddTake(String("C"), nullptr);
  access->InsertTake(child, parent, 4);
  ASSERT_EQ(child->GetParent(), parent);
  // The child gets its own camera and render settings before it becomes current; the switch is
  // what applies them to the document.
  GetTakeData(child)->SetCamera(access, own);
  GetTakeData(child)->SetRenderData(access, ownRender);
  ASSERT_TRUE(access->SetCurrentTake(child));
  EXPECT_EQ(doc->GetSceneCamera(), own);
  // The parent is in the current branch, so its camera could reach the scene at once. It must not,
  // because the child, which is nearer, has its own.
  GetTakeData(parent)->SetCamera(access, inherited);
  GetTakeData(parent)->SetRenderData(access, parentRender);
  EXPECT_EQ(doc->GetSceneCamera(), own);
  EXPECT_EQ(doc->GetActiveRenderData(), ownRender);
  // Without a camera of its own the child shows its parent's.
  GetTakeData(child)->SetCamera(access, nullptr);
  EXPECT_EQ(doc->GetSceneCamera(), inherited);
}

TEST_F(Takes, LeavingTheMainTakeStoresCameraAndRenderSettings) {
  BaseObject* camera = AllocListElementByType(CameraIds::kType);
  doc->InsertObject(camera, nullptr, nullptr);
  doc->SetSceneCamera(camera);
  RenderData* second = RenderData::Alloc();
  doc->AppendRenderData(second);
  doc->SetActiveRenderData(second);
  BaseList2D* take = access->AddTake(String("Cam"), nullptr);
  // The camera and the render settings were chosen in the document while the main take was
  // current. Leaving it is the moment they are stored there, so that a return can bring them back.
  ASSERT_TRUE(access->SetCurrentTake(take));
  BaseTakeData* main = GetTakeData(access->GetMainTake());
  EXPECT_EQ(main->GetCamera(), camera);
  EXPECT_EQ(main->GetRenderData(), second);
  // A take without overrides inherits both; setting its own changes the view.
  doc->SetActiveRenderData(doc->GetFirstRenderData());
  GetTakeData(take)->SetRenderData(access, second);
  EXPECT_EQ(doc->GetActiveRenderData(), second);
  // The view's default camera is a choice of its own: the document then reports no scene camera,
  // and the choice parameter reads 1, distinct from 0 for a take without a camera.
  GetTakeData(take)->SetCamera(access, doc->GetActiveView()->GetDefaultCamera());
  EXPECT_EQ(doc->GetSceneCamera(), nullptr);
  GeData choice;
  ASSERT_TRUE(GetTakeData(take)->GetParameter(ParamPath(TakeIds::kCameraChoice), &choice));
  EXPECT_EQ(choice.GetIntValue(), 1);
  // Outside the current branch only the link is stored.
  BaseList2D* other = access->AddTake(String("Other"), nullptr);
  GetTakeData(other)->SetCamera(access, camera);
  EXPECT_EQ(doc->GetSceneCamera(), nullptr);
  ASSERT_TRUE(access->SetCurrentTake(other));
  EXPECT_EQ(doc->GetSceneCamera(), camera);
  // Started at 99 so that the 0 read below must have been written by GetParameter and is not a
  // leftover.
  GeData none(int32_t(99));
  ASSERT_TRUE(GetTakeData(take)->SetParameter(ParamPath(TakeIds::kCameraChoice), GeData(int32_t(0))));
  ASSERT_TRUE(GetTakeData(take)->GetParameter(ParamPath(TakeIds::kCameraChoice), &none));
  EXPECT_EQ(none.GetIntValue(), 0);
  // A camera linked but in no list leaves the answer unchanged.
  GeData kept(int32_t(42));
  // The call answers true even though it writes nothing, so a caller has to fill the value
  // beforehand to notice; 42 serves for that here.
  ASSERT_TRUE(GetTakeData(other)->GetParameter(ParamPath(TakeIds::kCameraChoice), &kept));
  EXPECT_EQ(kept.GetIntValue(), 42);
  // Choices that name no entry, negative ones included, change nothing.
  GetTakeData(other)->SetRenderData(access, second);
  // The camera list has entries 0 and 1 here, so 2 and 7 lie past its end. SetParameter still
  // answers true, and the unchanged link is the sign that nothing was done.
  for (int32_t n : {-1, -3, 2, 7}) {
    EXPECT_TRUE(GetTakeData(other)->SetParameter(ParamPath(TakeIds::kCameraChoice), GeData(n)));
    EXPECT_EQ(GetTakeData(other)->GetCamera(), camera) << n;
  }
  // The render settings list is a different one: 1 names no entry in it, although it does in the
  // camera list.
  for (int32_t n : {-1, -2, 1, 5}) {
    EXPECT_TRUE(GetTakeData(other)->SetParameter(ParamPath(TakeIds::kRenderChoice), GeData(n)));
    EXPECT_EQ(GetTakeData(other)->GetRenderData(), second) << n;
  }
}

TEST_F(Takes, OverrideEditing) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseList2D* ov = Override(take, 2.0);
  ASSERT_NE(ov, nullptr);
  // Twice: the value changes, the entry is not duplicated.
  EXPECT_EQ(Store(take, ParamPath(kSize), GeData(4.0)), ov);
  EXPECT_EQ(Override::GetGroupCount(ov), 1);
  EXPECT_EQ(GetOverrideData(ov)->GetGroups().At(0)->entries.GetCount(), 1);
  EXPECT_DOUBLE_EQ(Size(ov), 4.0);
  EXPECT_EQ(OverrideList(take)->GetCount(), 1);
  // Bit 4 of the state marks a parameter that a take overrides; the removal test finds it cleared
  // again.
  EXPECT_TRUE(cube->GetParamState(ParamPath(kSize), 0) & 4);
  // Parameters of some data types are never overridden.
  for (int32_t type : {14, 12, 8, 1, 11})
    EXPECT_EQ(OverrideElementParameter(take, access, cube, ParamPath(ParamLevel{7001, type, 0}), GeData(int32_t(1)),
                                       GeData(), false),
              nullptr)
        << type;
  // This entry stays in the override and turns up as the second path in the list of all
  // parameters.
  EXPECT_NE(OverrideElementParameter(take, access, cube, ParamPath(ParamLevel{7001, 15, 0}), GeData(int32_t(1)),
                                     GeData(), false),
            nullptr);
  // Vector components share one group keyed by the vector.
  const ParamPath x(ParamLevel{7100, 23, 0}, ParamLevel{1000, 19, 0});
  const ParamPath y(ParamLevel{7100, 23, 0}, ParamLevel{1001, 19, 0});
  cube->SetParameter(ParamPath(ParamLevel{7100, 23, 0}), GeData(Vector(1, 2, 3)));
  Store(take, x, GeData(5.0));
  Store(take, y, GeData(6.0));
  OverrideParamGroup* g = FindGroup(GetOverrideData(ov)->GetGroups(), ParamPath(ParamLevel{7100, 23, 0}));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->entries.GetCount(), 2);
  EXPECT_TRUE(Override::IsOverridden(ov, x));
  // A group for the vector does not make the vector overridden as a whole: the third component has
  // no entry and answers false.
  EXPECT_FALSE(Override::IsOverridden(ov, ParamPath(ParamLevel{7100, 23, 0}, ParamLevel{1002, 19, 0})));
  // Every entry's path, group by group.
  OverridePathArray all;
  ASSERT_TRUE(Override::GetAllParams(ov, &all));
  // Groups come in the order they were made and entries likewise within a group, so four paths
  // come out of three groups.
  const ParamPath expected[] = {ParamPath(kSize), ParamPath(ParamLevel{7001, 15, 0}), x, y};
  ASSERT_EQ(all.GetCount(), 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(all.At(i)->path.IsEqual(expected[i])) << i;
  // The cube is not an override, so the call answers false.
  EXPECT_FALSE(Override::GetAllParams(cube, &all));
  // The group is answered only when the override belongs to one.
  BaseList2D* group = nullptr;
  EXPECT_FALSE(Override::GetGroupIfSet(ov, access, &group));
  // A take stands in for the group here, since the test is about the link being set and handed
  // back.
  Override::SetGroup(ov, take);
  EXPECT_TRUE(Override::GetGroupIfSet(ov, access, &group));
  EXPECT_EQ(group, take);
}

TEST_F(Takes, AnActiveOverrideRedirectsToTheElementItOverrides) {
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  BaseList2D* ovA = Override(a, 2.0);
  ASSERT_NE(ovA, nullptr);
  // While A is not current its override stays an element of its own.
  ParamPath out;
  BaseList2D* to = nullptr;
  // Neither direction redirects while the main take is current: the override does not lead to the
  // cube, nor the cube to the override.
  EXPECT_FALSE(ovA->RedirectParameter(ParamPath(kSize), &out, &to));
  EXPECT_FALSE(cube->RedirectParameter(ParamPath(kSize), &out, &to));
  ASSERT_TRUE(access->SetCurrentTake(a));
  ASSERT_TRUE(ovA->RedirectParameter(ParamPath(kSize), &out, &to));
  EXPECT_EQ(to, cube);
  // Overriding through A's override makes B's override of the cube.
  BaseList2D* ovB = Override(b, 5.0, ovA);
  ASSERT_NE(ovB, nullptr);
  EXPECT_EQ(access->FindOverride(b, cube), ovB);
  EXPECT_EQ(Override::GetOverriddenElement(ovB), cube);
  EXPECT_EQ(access->FindOverride(b, ovA), nullptr);
  // Removing through it reaches the cube's override too.
  RemoveElementOverride(b, access, ovA, ParamPath(kSize));
  EXPECT_EQ(access->FindOverride(b, cube), nullptr);
}

TEST_F(Takes, RemovingTheLastParameterDestroysTheOverrideAndTheBackup) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  ASSERT_NE(Override(take, 2.0), nullptr);
  BaseList2D* main = access->GetMainTake();
  ASSERT_NE(access->FindOverride(main, cube), nullptr);
  // The take is made current so that the removal also has to repair the scene: the cube shows 2.0
  // and must return to the backed-up 1.0 before the backup goes.
  ASSERT_TRUE(access->SetCurrentTake(take));
  EXPECT_DOUBLE_EQ(Size(), 2.0);
  RemoveElementOverride(take, access, cube, ParamPath(kSize));
  EXPECT_EQ(access->FindOverride(take, cube), nullptr);
  EXPECT_EQ(access->FindOverride(main, cube), nullptr);
  EXPECT_DOUBLE_EQ(Size(), 1.0);  // the backup was put back into the scene
  EXPECT_FALSE(cube->GetParamState(ParamPath(kSize), 0) & 4);
  // No nodes left in the element's list means both the take's override and the main take's backup
  // were destroyed.
  EXPECT_EQ(cube->GetPluginNodeList()->GetMemberCount(), 0);
}

TEST_F(Takes, BackupStaysWhileAnotherTakeOverrides) {
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  Override(a, 2.0);
  Override(b, 3.0);
  // B still overrides the same parameter, so the main take must keep the value 1.0 to return to.
  // The backup is dropped with the last take that needs it.
  RemoveElementOverride(a, access, cube, ParamPath(kSize));
  EXPECT_EQ(access->FindOverride(a, cube), nullptr);
  EXPECT_NE(access->FindOverride(access->GetMainTake(), cube), nullptr);
  EXPECT_TRUE(access->IsOverriddenBelow(doc, access->GetMainTake(), cube, ParamPath(kSize)));
}

// The override mirrors the element's user parameters; the ones it does not
// override are shown, and its own tracks of them take their names.
TEST_F(Takes, SyncedUserParametersNameTheOverridesTracks) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseList2D* ov = Override(take, 2.0);
  ASSERT_NE(ov, nullptr);
  BaseContainer d;
  UserParams::InitDescription(&d, 19, String("Width"));
  ParamPath width;
  // The user parameter is added after the override was made, so the override knows nothing of it
  // until SyncUserParameters runs. Add also fills in the path used for the track.
  ASSERT_TRUE(UserParams::Add(cube->GetUserParameters(), &width, d));
  // The track starts with a different name, so that finding Width afterwards proves the sync
  // renamed it.
  ov->AppendTrack(CTrack::CreateForParam(ov, width, String("old")));
  ASSERT_TRUE(Override::SyncUserParameters(ov));
  BaseContainer* mirrored = UserParams::Get(ov->GetUserParameters(), width);
  ASSERT_NE(mirrored, nullptr);
  EXPECT_TRUE(mirrored->GetBool(15));
  EXPECT_EQ(mirrored->GetString(1), String("Width"));
  ASSERT_NE(ov->GetFirstTrack(), nullptr);
  EXPECT_EQ(ov->GetFirstTrack()->GetName(), String("Width"));
  // The element's own description is left as it was.
  EXPECT_FALSE(UserParams::Get(cube->GetUserParameters(), width)->GetBool(15));
}

TEST_F(Takes, DerivedOverrideKeepsItsSource) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseList2D* source = Override(take, 2.0);
  BaseObject* other = AllocListElementByType(ObjectIds::kTypeNullObject);
  doc->InsertObject(other, nullptr, nullptr);
  OverrideRequest r;
  r.document = doc;
  r.element = other;
  r.take = take;
  r.path = ParamPath(kSize);
  r.value = GeData(9.0);
  // The source link ties this override of another object to the cube's override; both ends are
  // checked, the derived one through GetSource and the source through HasDerived.
  r.source = source;
  BaseList2D* derived = access->OverrideParameter(r);
  ASSERT_NE(derived, nullptr);
  EXPECT_TRUE(derived->TestFlags(512));
  EXPECT_EQ(Override::GetSource(derived), source);
  EXPECT_TRUE(Override::HasDerived(source));
  // The source outlives its last parameter while a derived override exists.
  RemoveElementOverride(take, access, cube, ParamPath(kSize));
  EXPECT_EQ(access->FindOverride(take, cube), source);
  EXPECT_EQ(Override::GetGroupCount(source), 0);
}

TEST_F(Takes, TracksMoveIntoOverrides) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  CTrack* track = CTrack::CreateForParam(cube, ParamPath(kSize), String("Size"));
  ASSERT_NE(track, nullptr);
  cube->InsertTrackSorted(track);
  CCurve* curve = track->GetCurve(0, true);
  ASSERT_NE(curve, nullptr);
  curve->AddKey(BaseTime(0, 1), nullptr);
  // With the track flag off, the override receives a track for the parameter and the cube keeps
  // its own as well.
  BaseList2D* ov = Override(take, 2.0);
  ASSERT_NE(ov, nullptr);
  EXPECT_NE(ov->FindTrack(ParamPath(kSize)), nullptr);
  EXPECT_TRUE(Override::HasTrack(ov, ParamPath(kSize)));
  EXPECT_NE(cube->FindTrack(ParamPath(kSize)), nullptr);
  // With the track flag the value is stored and the element's track goes.
  BaseList2D* t2 = access->AddTake(String("T2"), nullptr);
  BaseList2D* ov2 =
      OverrideElementParameter(t2, access, cube, ParamPath(kSize), GeData(6.0), GeData(), /*moveTrack=*/true);
  ASSERT_NE(ov2, nullptr);
  EXPECT_EQ(cube->FindTrack(ParamPath(kSize)), nullptr);
  EXPECT_FALSE(Override::HasTrack(ov2, ParamPath(kSize)));
  EXPECT_DOUBLE_EQ(Size(ov2), 6.0);
  // Switching to the first take puts its track back on the element.
  ASSERT_TRUE(access->SetCurrentTake(take));
  EXPECT_NE(cube->FindTrack(ParamPath(kSize)), nullptr);
}

TEST_F(Takes, OverrideStoredFormByLevel) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseList2D* ov = Override(take, 2.0);
  BaseOverrideData* d = GetOverrideData(ov);
  // 17 and 44 are marks to recognise after reading: the first sits in the entry's value, the
  // second in its second path.
  d->GetGroups().At(0)->entries.At(0)->value = 17;
  d->GetGroups().At(0)->entries.At(0)->second = ParamPath(44);
  // A derived link whose target is gone is not written.
  BaseList2D* gone = NewOverrideElement();
  // The derived element is deleted while the link to it remains, so at level 3 the real writer has
  // a dead link to leave out, and 0 derived links are expected back.
  Override::AddDerived(ov, gone);
  DeleteObj(gone);
  for (int32_t level : {3, 2, 1, 0}) {
    Bytes s = WriteStream(0, [&](HyperFile& hf) {
      if (level >= 3) {
        EXPECT_TRUE(d->Write(&hf));  // a complete write answers true
        return;
      }
      // The older layouts: keys and second paths as single ids.
      hf.WriteInt32(1);
      hf.WriteInt32(kSize);
      hf.WriteInt32(1);
      ParamPath(kSize).Write(&hf);
      hf.WriteInt32(17);
      if (level >= 1) hf.WriteInt32(44);
      BaseLink().Write(&hf);
      BaseLink().Write(&hf);
      if (level >= 1) hf.WriteInt32(0);
      if (level >= 2) {
        BaseLink().Write(&hf);
        hf.WriteInt32(0);
      }
    });
    ReadStream in(s);
    ASSERT_TRUE(in.opened);
    BaseOverrideData back;
    // A node data's read answers false; its owner skips the rest.
    EXPECT_FALSE(back.ReadData(&in.hf, kChunkNodeData, level)) << level;
    EXPECT_EQ(in.hf.GetError(), 0) << level;
    ASSERT_EQ(back.GetGroups().GetCount(), 1) << level;
    const OverrideParamEntry* e = back.GetGroups().At(0)->entries.At(0);
    EXPECT_EQ(e->path.GetLevel(0).id, kSize);
    EXPECT_EQ(e->value, 17);
    // Level 0 has no field for the second path, so its id reads 0 instead of 44.
    EXPECT_EQ(e->second.GetLevel(0).id, level == 0 ? 0 : 44) << level;
    EXPECT_EQ(back.GetDerivedLinks().GetCount(), 0) << level;
  }
  // Counts the stream cannot hold are refused before anything is made.
  Bytes bad = WriteStream(0, [](HyperFile& hf) { hf.WriteInt32(0x7FFFFFF0); });
  ReadStream in(bad);
  BaseOverrideData back;
  EXPECT_FALSE(back.ReadData(&in.hf, kChunkNodeData, 3));
  EXPECT_EQ(in.hf.GetError(), kFileErrMemory);
}

TEST_F(Takes, SceneWithTakesRoundTripsByteForByte) {
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseList2D* b = access->AddTake(String("B"), nullptr);
  access->InsertTake(b, a, 4);
  Override(a, 2.0);
  Override(b, 3.0);
  BaseObject* group = GetTakeData(a)->AddOverrideGroup();
  ASSERT_NE(group, nullptr);
  // The main take keeps the scene camera when it is left (a link to the
  // view's own camera could not be stored: that camera is no element of
  // the file).
  BaseObject* camera = AllocListElementByType(CameraIds::kType);
  doc->InsertObject(camera, nullptr, nullptr);
  doc->SetSceneCamera(camera);
  // Leaving the main take stores the camera in it, and B being current puts the current take
  // itself to the test in the file.
  access->SetCurrentTake(b);
  const Bytes file = SaveFrom(doc);
  BaseDocument* back = LoadFromBytes(file);
  ASSERT_NE(back, nullptr);
  TakeAccess* ba = back->GetTakeData();
  BaseList2D* bmain = ba->GetMainTake();
  ASSERT_NE(bmain, nullptr);
  EXPECT_TRUE(GetTakeData(bmain)->IsMain());
  ASSERT_NE(ba->GetCurrentTake(), nullptr);
  EXPECT_EQ(Name(ba->GetCurrentTake()), "B");
  BaseList2D* ba_ = static_cast<BaseList2D*>(bmain->GetFirstChild());
  ASSERT_NE(ba_, nullptr);
  EXPECT_EQ(Name(ba_), "A");
  EXPECT_EQ(ba_->GetDataContainer()->GetInt32(TakeIds::kNumber), 1);
  BaseObject* bcube = back->GetFirstObject();
  while (bcube && Name(bcube) != "Cube") bcube = static_cast<BaseObject*>(bcube->GetNext());
  ASSERT_NE(bcube, nullptr);
  // Looked up with the loaded take and the loaded cube, so finding it means the stored links were
  // resolved to elements of the new document.
  BaseList2D* bov = ba->FindOverride(ba_, bcube);
  ASSERT_NE(bov, nullptr);
  EXPECT_DOUBLE_EQ(Size(bov), 2.0);
  EXPECT_EQ(Override::GetOverriddenElement(bov), bcube);
  ASSERT_NE(GetTakeData(ba_)->GetFirstOverrideGroup(), nullptr);
  EXPECT_NE(GetOverrideGroupData(GetTakeData(ba_)->GetFirstOverrideGroup()), nullptr);
  EXPECT_EQ(ChildNames(GetTakeData(ba_)->GetFolderList()->GetFirst()).size(), 6u);
  // Switching in the loaded scene works on its elements.
  ASSERT_TRUE(ba->SetCurrentTake(nullptr));
  EXPECT_DOUBLE_EQ(Size(bcube), 1.0);
  // The main take is current after the previous step, so the condition picks A's child B, and the
  // cube must show B's 3.0.
  ASSERT_TRUE(ba->SetCurrentTake(ba->GetCurrentTake() == bmain ? static_cast<BaseList2D*>(ba_->GetFirstChild()) : nullptr));
  EXPECT_DOUBLE_EQ(Size(bcube), 3.0);
  BaseDocument::Free(back);

  // Loaded afresh, because the first copy was freed and had its takes switched, which might change
  // what it would save.
  BaseDocument* again = LoadFromBytes(file);
  const Bytes second = SaveFrom(again);
  const size_t diff = FirstDifference(file, second);
  // The streamed dumps are evaluated only when the comparison fails, so a result of npos does not
  // reach the iterator arithmetic. They show 40 bytes before the first difference and 24 from it
  // onwards.
  EXPECT_EQ(diff, std::string::npos) << Hex(Bytes(file.begin() + long(diff) - 40, file.begin() + long(diff) + 24)) << "\n"
                                     << Hex(Bytes(second.begin() + long(diff) - 40, second.begin() + long(diff) + 24));
  BaseDocument::Free(again);
}

TEST_F(Takes, CopiedDocumentHasItsOwnTakes) {
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  Override(a, 2.0);
  // Cloning with A current means the copy must point at its own A; a link still leading to the
  // original take would pass the name check but not the pointer check.
  access->SetCurrentTake(a);
  auto* copy = static_cast<BaseDocument*>(doc->GetClone(0, nullptr));
  ASSERT_NE(copy, nullptr);
  TakeAccess* ca = copy->GetTakeData();
  ASSERT_NE(ca->GetCurrentTake(), nullptr);
  EXPECT_NE(ca->GetCurrentTake(), a);
  EXPECT_EQ(Name(ca->GetCurrentTake()), "A");
  BaseObject* ccube = copy->GetFirstObject();
  BaseList2D* cov = ca->FindOverride(ca->GetCurrentTake(), ccube);
  ASSERT_NE(cov, nullptr);
  EXPECT_EQ(Override::GetTake(cov), ca->GetCurrentTake());
  // Switching in the copy restores 1.0 on its cube alone. The original document still has A
  // current and shows 2.0.
  ASSERT_TRUE(ca->SetCurrentTake(nullptr));
  EXPECT_DOUBLE_EQ(Size(ccube), 1.0);
  EXPECT_DOUBLE_EQ(Size(), 2.0);
  BaseDocument::Free(copy);
}

TEST_F(Takes, TakeSystemReadBelowLevelThreeKeepsOnlyTheTree) {
  TakeSystemHook* ts = GetTakeSystem(doc);
  access->AddTake(String("A"), nullptr);
  // Flags of 7 differ from the default 4095, so it can be told whether they were read or left at
  // their default.
  ts->SetFlags(7);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { ts->Write(&hf); });
  BaseDocument* other = BaseDocument::Alloc();
  TakeSystemHook* ots = GetTakeSystem(other);
  ReadStream in(s);
  // The bytes are the same for both reads and only the level passed in differs. At level 2 the
  // tree is taken while flags and current take are not; false is the normal answer here, so the
  // stream's error tells whether the read worked.
  EXPECT_FALSE(ots->ReadData(&in.hf, kChunkNodeData, 2));
  EXPECT_EQ(in.hf.GetError(), 0);
  EXPECT_EQ(ots->GetCurrentTake(), nullptr);
  EXPECT_EQ(ots->GetFlags(), 4095);
  ASSERT_NE(ots->GetMainTake(), nullptr);
  EXPECT_EQ(ChildNames(ots->GetMainTake()), std::vector<std::string>{"A"});
  // A new stream over the same bytes, since the first one has been read from. Level 3 brings the
  // flags as well, 7 instead of 4095.
  ReadStream in3(s);
  EXPECT_FALSE(ots->ReadData(&in3.hf, kChunkNodeData, 3));
  EXPECT_EQ(in3.hf.GetError(), 0);
  EXPECT_EQ(ots->GetFlags(), 7);
  BaseDocument::Free(other);
}

TEST_F(Takes, TakeDataReadAtLevelZeroRestoresOnlyTheMainFlag) {
  BaseList2D* a = access->AddTake(String("A"), nullptr);
  BaseTakeData* d = GetTakeData(a);
  // An ordinary take is marked as main so that the flag differs from what a new take data holds.
  d->SetMain(true);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { d->Write(&hf); });
  BaseList2D* fresh = NewTakeElement();
  BaseTakeData* fd = GetTakeData(fresh);
  ReadStream in(s);
  EXPECT_FALSE(fd->ReadData(&in.hf, kChunkNodeData, 0));
  EXPECT_EQ(in.hf.GetError(), 0);
  EXPECT_TRUE(fd->IsMain());
  EXPECT_EQ(fd->GetFolderList()->GetMemberCount(), 1);
  // This element was put in no document, so the test must destroy it itself. The address is passed
  // so that the pointer can be cleared.
  DestroyElement(&fresh);
  EXPECT_EQ(fresh, nullptr);
}

// Adds a helper for a group that has the cube as its one member and the given modes. As group
// modes, 0 and 1 are imposed on the member, while 2 leaves the member's own mode alone.
class Groups : public Takes {
 protected:
  BaseObject* MakeGroup(BaseList2D* take, int32_t editor, int32_t render) {
    BaseObject* g = GetTakeData(take)->AddOverrideGroup();
    g->SetEditorMode(editor);
    g->SetRenderMode(render);
    static_cast<LinkListData*>(g->GetDataContainer()->GetCustomData(1000, LinkListData::kTypeId))->AddLink(cube, 0);
    return g;
  }
};

TEST_F(Groups, KeepModeMarksMembersOnly) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseObject* g = MakeGroup(take, 2, 2);
  cube->SetEditorMode(1);
  EXPECT_TRUE(GroupContains(g, access, cube));
  ASSERT_TRUE(access->SetCurrentTake(take));
  // Membership and imposed modes have separate bits: the cube is marked as grouped, but with keep
  // mode on both sides neither mode bit is set and its own mode 1 stays.
  EXPECT_TRUE(cube->GetBit(TakeIds::kBitGrouped));
  EXPECT_FALSE(cube->GetBit(TakeIds::kBitEditorMode));
  EXPECT_FALSE(cube->GetBit(TakeIds::kBitRenderMode));
  EXPECT_EQ(cube->GetEditorMode(), 1);
  // While the take is current, the group has a holder child that keeps what is needed to undo its
  // effect on the member. It goes again when the take is left.
  ASSERT_NE(g->GetFirstChild(), nullptr);
  EXPECT_EQ(static_cast<BaseList2D*>(g->GetFirstChild())->GetType(), TakeIds::kHolder);
  ASSERT_TRUE(access->SetCurrentTake(nullptr));
  EXPECT_FALSE(cube->GetBit(TakeIds::kBitGrouped));
  EXPECT_EQ(g->GetFirstChild(), nullptr);
}

TEST_F(Groups, MembershipIsAskedOfTheGroupsListOrAGivenOne) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseObject* g = MakeGroup(take, 2, 2);
  BaseObject* other = AllocListElementByType(ObjectIds::kTypeNullObject);
  doc->InsertObject(other, nullptr, nullptr);
  const OverrideGroupData* data = GetOverrideGroupData(g);
  ASSERT_NE(data, nullptr);
  LinkListData given;
  given.AddLink(other, 0);
  struct Case {
    const BaseList2D* element;
    const LinkListData* members;
    bool expected;
  } cases[] = {{cube, nullptr, true}, {other, nullptr, false}, {cube, &given, false}, {other, &given, true},
               {nullptr, nullptr, false}};
  // A given list replaces the group's own instead of adding to it: the cube is in the group but
  // not in the given list, so the third case is false. A null element belongs to no group.
  for (const Case& c : cases) EXPECT_EQ(GroupContains(data, doc, c.element, c.members), c.expected);
  EXPECT_TRUE(GroupContains(g, access, cube));
  EXPECT_FALSE(GroupContains(g, access, other));
  // The element form goes through the group's object data.
  EXPECT_FALSE(GroupContains(cube, access, cube));
}

TEST_F(Groups, ModesAreImposedAndRestored) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseObject* g = MakeGroup(take, 1, 0);
  // The cube's own modes are 2 and 2 and the group imposes 1 and 0, so both modes visibly change
  // and both have to come back.
  cube->SetEditorMode(2);
  cube->SetRenderMode(2);
  ASSERT_TRUE(access->SetCurrentTake(take));
  EXPECT_EQ(cube->GetEditorMode(), 1);
  EXPECT_EQ(cube->GetRenderMode(), 0);
  EXPECT_TRUE(cube->GetBit(TakeIds::kBitEditorMode));
  // Changing the group to keep mode while its take is current gives the cube its own 2 back and
  // clears the bit; the 0 set next is imposed at once.
  SetGroupEditorMode(g, 2);
  EXPECT_EQ(cube->GetEditorMode(), 2);
  EXPECT_FALSE(cube->GetBit(TakeIds::kBitEditorMode));
  SetGroupEditorMode(g, 0);
  EXPECT_EQ(cube->GetEditorMode(), 0);
  ASSERT_TRUE(access->SetCurrentTake(nullptr));
  // The cube's mode from before the take was entered comes back, not one of the values the group
  // imposed in between.
  EXPECT_EQ(cube->GetEditorMode(), 2);
  EXPECT_EQ(cube->GetRenderMode(), 2);
  // Outside the current branch the group's mode changes nothing.
  SetGroupRenderMode(g, 1);
  EXPECT_EQ(cube->GetRenderMode(), 2);
  EXPECT_EQ(GetTakeOfGroup(g), take);
}

TEST_F(Groups, TagsAreBackedUpOrMadeAndUndone) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseObject* g = MakeGroup(take, 2, 2);
  ASSERT_NE(g->CreateTag(5616), nullptr);  // several allowed per object
  ASSERT_NE(g->CreateTag(5613), nullptr);  // one per object
  // The cube has its own 5613 but no 5616, so one group tag meets an existing tag and the other
  // does not.
  BaseTag* own = cube->CreateTag(5613);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(access->SetCurrentTake(take));
  EXPECT_EQ(cube->FindTag(5613), own);
  EXPECT_TRUE(own->GetBit(TakeIds::kBitGroupTag));
  BaseTag* made = cube->FindTag(5616);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->GetBit(TakeIds::kBitGroupTag));
  auto* holder = static_cast<BaseObject*>(g->GetFirstChild());
  ASSERT_NE(holder, nullptr);
  // The holder keeps a copy of the tag whose settings were taken over. The 5616 tag was made new
  // on the cube, so there is nothing to back up and undoing it means deleting it.
  EXPECT_NE(holder->FindTag(5613), nullptr);
  EXPECT_EQ(holder->FindTag(5616), nullptr);
  ASSERT_TRUE(access->SetCurrentTake(nullptr));
  EXPECT_EQ(cube->FindTag(5613), own);
  EXPECT_FALSE(own->GetBit(TakeIds::kBitGroupTag));
  EXPECT_EQ(cube->FindTag(5616), nullptr);
}

TEST_F(Groups, AGivenHolderKeepsTheMembersOwnSingleTag) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseObject* g = MakeGroup(take, 2, 2);
  BaseTag* groupTag = g->CreateTag(5613);
  ASSERT_NE(groupTag, nullptr);
  BaseTag* own = cube->CreateTag(5613);
  ASSERT_NE(own, nullptr);
  // A mark in the cube's own tag, to see that its settings are not overwritten below.
  own->GetDataContainer()->SetInt32(1000, 7);
  BaseObject* holder = AllocListElementByType(TakeIds::kHolder);
  ASSERT_NE(holder, nullptr);
  g->GetChildList()->InsertLast(holder);
  // The holder already carries a backup of this type, as one that was filled earlier would.
  // AddMemberHolder must neither replace it nor take the cube's tag for a new one.
  BaseTag* backup = holder->CreateTag(5613);
  ASSERT_NE(backup, nullptr);
  GeListNodeArray tags;
  ASSERT_TRUE(tags.Append(groupTag));
  ASSERT_TRUE(AddMemberHolder(doc, g, cube, holder, tags, 2, 2, false));
  EXPECT_EQ(cube->FindTag(5613), own);
  EXPECT_EQ(own->GetDataContainer()->GetInt32(1000), 7);
  EXPECT_TRUE(own->GetBit(TakeIds::kBitGroupTag));
  EXPECT_EQ(holder->FindTag(5613), backup);
}

// A holder read from a file may claim any number of tag records: restoring
// walks only the records its container holds, so a claim of two thousand
// million (and an entry far past the records) ends as quickly as the true
// count and restores the same tags.
TEST_F(Groups, RestoringWalksTheRecordsAHolderHolds) {
  BaseList2D* take = access->AddTake(String("T"), nullptr);
  BaseObject* g = MakeGroup(take, 2, 2);
  ASSERT_NE(g->CreateTag(5616), nullptr);
  ASSERT_NE(g->CreateTag(5613), nullptr);
  BaseTag* own = cube->CreateTag(5613);
  ASSERT_TRUE(access->SetCurrentTake(take));
  auto* holder = static_cast<BaseObject*>(g->GetFirstChild());
  ASSERT_NE(holder, nullptr);
  for (int32_t type : {5613, 5616}) {
    // The records for each tag type sit in a container under that type's id, with their count
    // under 10000. One tag of each type gives a count of 1, which is then overstated.
    BaseContainer* records = holder->GetDataContainer()->GetContainerInstance(type);
    ASSERT_NE(records, nullptr) << type;
    ASSERT_EQ(records->GetInt32(10000), 1) << type;
    records->SetInt32(10000, 2147483647);
    // An entry far past the records does not stretch the walk either.
    records->SetInt32(2147480000, 0);
  }
  ASSERT_TRUE(access->SetCurrentTake(nullptr));
  EXPECT_EQ(cube->FindTag(5613), own);
  EXPECT_FALSE(own->GetBit(TakeIds::kBitGroupTag));
  EXPECT_EQ(cube->FindTag(5616), nullptr);
  EXPECT_EQ(g->GetFirstChild(), nullptr);
}

}  // namespace
