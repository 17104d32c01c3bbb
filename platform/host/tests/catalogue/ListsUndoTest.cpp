// Walking the document's lists, and undo events that revert what they hold.
#include <vector>

#include "Fixture.h"
#include "ISDK.h"
#include "IEditPermission.h"
#include "ydhost/DocDump.h"
#include "ydhost/LibraryFiles.h"

namespace {

std::vector<KDObjectHandle> Walk(CallBackBlock* cb, KDObjectHandle container) {
  std::vector<KDObjectHandle> out;
  for (KDObjectHandle h = JD_FirstMemberObject(cb, container); h; h = JD_NextObject(cb, h)) out.push_back(h);
  return out;
}

TEST_F(CatalogueTest, ListsWalkBothWaysAndObjectsMoveBetweenContainers) {
  KDObjectHandle layer = JD_GetActiveLayer(cb);
  KDObjectHandle a = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle b = JD_CreateLocus(cb, P(1, 0));
  KDObjectHandle g = JD_CreateGroup(cb);
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{a, b, g}));
  EXPECT_EQ(JD_LastMemberObject(cb, layer), g);
  EXPECT_EQ(JD_PrevObject(cb, g), b);
  JD_AddObjectToContainer(cb, a, g);
  EXPECT_EQ(JD_GetParentObject(cb, a), g);
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{b, g}));
  JD_AddObjectToContainer(cb, g, g);  // never into itself
  EXPECT_EQ(JD_GetParentObject(cb, g), layer);
  // The drawing's header holds its layers and is the top.
  EXPECT_EQ(JD_GetParentObject(cb, layer), JD_GetDocumentHeader(cb));
  EXPECT_EQ(JD_GetParentObject(cb, JD_GetDocumentHeader(cb)), nullptr);
  // 110 and its twin 111 both put the object right behind the reference.
  JD_Routine110(cb, b, g);
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{g, b}));
  JD_Routine111(cb, g, b);
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{b, g}));
  KDObjectHandle copy = JD_DuplicateObject(cb, g);
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{b, g, copy}));
  EXPECT_EQ(Walk(cb, copy).size(), 1u);
  EXPECT_NE(Walk(cb, copy)[0], a);
}

// A new object put at a reference's stacking place stands directly in front
// of it, also at either end of the list and in an auxiliary list; one put
// beside a reference stands directly before it.
TEST_F(CatalogueTest, ObjectPutAtAStackingPlaceStandsInFrontOfItsReference) {
  KDObjectHandle layer = JD_GetActiveLayer(cb);
  KDObjectHandle a = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle b = JD_CreateLocus(cb, P(1, 0));
  KDObjectHandle c = JD_CreateLocus(cb, P(2, 0));
  const auto& at = Wide<YDFC::SDKOps::InsertObjectAt>(host);
  at(c, a);
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{a, c, b}));
  at(a, b);
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{c, b, a}));
  EXPECT_EQ(JD_LastMemberObject(cb, layer), a);
  at(b, b);  // never beside itself
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{c, b, a}));
  Wide<YDFC::SDKOps::InsertObjectBeside>(host)(a, c);
  EXPECT_EQ(Walk(cb, layer), (std::vector<KDObjectHandle>{a, c, b}));

  KDObjectHandle owner = JD_CreateLocus(cb, P(5, 5));
  KDObjectHandle first = JD_CreateLocus(cb, P(6, 5));
  KDObjectHandle second = JD_CreateLocus(cb, P(7, 5));
  JD_AttachAuxObject(cb, first, owner);
  at(second, first);
  EXPECT_EQ(JD_FirstAuxObject(cb, owner), first);
  EXPECT_EQ(JD_NextObject(cb, first), second);
  EXPECT_EQ(JD_GetAuxOwner(cb, second), owner);
}

struct Visit {
  std::vector<KDObjectHandle> seen;
};
void Collect(KDObjectHandle h, CallBackBlock*, void* env) { static_cast<Visit*>(env)->seen.push_back(h); }

TEST_F(CatalogueTest, ForEachObjectChoosesByOptions) {
  KDObjectHandle a = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle g = JD_CreateGroup(cb);
  KDObjectHandle inside = JD_CreateLocus(cb, P(1, 1));
  JD_AddObjectToContainer(cb, inside, g);
  JD_SetObjectSelected(cb, a, true);
  JD_SetObjectLocked(cb, g, true);
  struct Case {
    int16_t options;
    std::vector<KDObjectHandle> expected;
  };
  // 2: the whole document, else the selection; 1: editable only (a locked
  // group locks its members); 4: hidden objects too; 32: into groups. 35 is a
  // value of its own: every object, locked ones too, into groups.
  const Case cases[] = {{0, {a}},  {6, {a, g}}, {38, {a, g, inside}}, {32, {a}},
                        {5, {a}},  {3, {a}},    {35, {a, g, inside}}, {34, {a, g, inside}},
                        {39, {a}}};
  for (const auto& c : cases) {
    Visit v;
    JD_ForEachObject(cb, c.options, &Collect, &v);
    EXPECT_EQ(v.seen, c.expected) << "options " << c.options;
  }
  EXPECT_EQ(JD_GetSelectionCount(cb), 1);
  EXPECT_EQ(JD_FirstSelectedObject(cb), a);
  Visit layers;
  JD_ForEachLayer(cb, &Collect, &layers);
  EXPECT_EQ(layers.seen, std::vector<KDObjectHandle>{JD_GetActiveLayer(cb)});
}

// A walk of the selection finds every selected object in document order,
// layer by layer, groups' members where asked, whichever way each became
// selected; walking it again finds the same, and clearing the selection
// still reaches each one.
TEST_F(CatalogueTest, WalkOfTheSelectionFollowsTheDocumentOrder) {
  KDObjectHandle first = JD_GetActiveLayer(cb);
  KDObjectHandle a = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle g = JD_CreateGroup(cb);
  KDObjectHandle in = JD_CreateLocus(cb, P(1, 1));
  KDObjectHandle out = JD_CreateLocus(cb, P(2, 2));
  JD_AddObjectToContainer(cb, in, g);
  JD_AddObjectToContainer(cb, out, g);
  KDObjectHandle h = JD_CreateGroup(cb);
  KDObjectHandle deep = JD_CreateLocus(cb, P(3, 3));
  JD_AddObjectToContainer(cb, deep, h);
  KDObjectHandle later = JD_CreateLayer(cb, TXString("Later"), 1);
  ASSERT_TRUE(later);
  KDObjectHandle b = JD_CreateLocus(cb, P(4, 4));
  KDObjectHandle c = JD_CreateLocus(cb, P(5, 5));
  JD_AddObjectToContainer(cb, b, later);
  JD_AddObjectToContainer(cb, c, later);
  KDObjectHandle z = JD_CreateLocus(cb, P(6, 6));
  JD_AddObjectToContainer(cb, z, first);
  JD_Routine111(cb, a, z);  // the first made, now the last of its layer
  // Selected out of document order; one set without a change and noted.
  (void)doc().TakeMaybeSelected();
  doc().Get(a)->selected = true;
  doc().NoteMaybeSelected(ydhost::Document::IdOf(a));
  for (KDObjectHandle s : {c, z, h, in}) JD_SetObjectSelected(cb, s, true);
  const struct {
    int16_t options;
    std::vector<KDObjectHandle> expected;
  } cases[] = {{0, {h, z, a, c}}, {32, {in, h, deep, z, a, c}}, {32, {in, h, deep, z, a, c}}, {0, {h, z, a, c}}};
  for (const auto& k : cases) {
    Visit v;
    JD_ForEachObject(cb, k.options, &Collect, &v);
    EXPECT_EQ(v.seen, k.expected) << "options " << k.options;
  }
  (*host.SDK().Get<YDFC::SDKOps::DeselectAllObjects>())();
  for (KDObjectHandle s : {a, in, h, z, c}) EXPECT_FALSE(doc().Get(s)->selected);
  Visit none;
  JD_ForEachObject(cb, 32, &Collect, &none);
  EXPECT_TRUE(none.seen.empty());
}

// Each case changes the document inside an event; undo must bring back the
// state before it.
struct UndoCase {
  const char* what;
  void (*change)(CallBackBlock* cb, KDObjectHandle poly, KDObjectHandle group);
};
const UndoCase kUndo[] = {
    {"create", [](CallBackBlock* cb, KDObjectHandle, KDObjectHandle) { JD_CreateLine(cb, P(0, 0), P(1, 1)); }},
    {"vertex edits",
     [](CallBackBlock* cb, KDObjectHandle p, KDObjectHandle) {
       JD_RecordObjectBeforeChange(cb, p);
       JD_AddPolyVertex(cb, p, P(9, 9), 0, 0, true);
       JD_DeletePolyVertex(cb, p, 1);
       JD_SetPolyClosed(cb, p, false);
     }},
    {"delete",
     [](CallBackBlock* cb, KDObjectHandle, KDObjectHandle g) {
       JD_RecordObjectBeforeDelete(cb, g);
       JD_DeleteObject(cb, g, true);
     }},
    {"move into group and attributes",
     [](CallBackBlock* cb, KDObjectHandle p, KDObjectHandle g) {
       JD_AddObjectToContainer(cb, p, g);
       JD_SetLineWeight(cb, p, 77);
       JD_MoveObject(cb, g, 3, 4);
     }},
    {"document state",
     [](CallBackBlock* cb, KDObjectHandle, KDObjectHandle) {
       JD_SetDefaultLineWeight(cb, 99);
       JD_SetViewRect(cb, WorldRect{1, 2, 3, 4});
     }},
    {"duplicate and aux data",
     [](CallBackBlock* cb, KDObjectHandle p, KDObjectHandle g) {
       JD_DuplicateObject(cb, g);
       KDObjectHandle d = JD_NewTaggedAuxData(cb, p, MakeOSType("test"), 8);
       JD_AttachAuxObject(cb, JD_CreateLocus(cb, P(2, 2)), d);
     }},
};

// The whole document as its dump shows it.
std::string Snapshot(ydhost::Document& doc) { return ydhost::DumpJson(doc); }

TEST_F(CatalogueTest, UndoRevertsEverythingTheEventDid) {
  for (const auto& c : kUndo) {
    SCOPED_TRACE(c.what);
    KDObjectHandle p = JD_CreatePolygon(cb);
    for (WorldPt pt : {P(0, 0), P(4, 0), P(4, 4)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
    JD_SetPolyClosed(cb, p, true);
    KDObjectHandle g = JD_CreateGroup(cb);
    JD_AddObjectToContainer(cb, JD_CreateLocus(cb, P(1, 1)), g);
    std::string before = Snapshot(doc());
    size_t count = doc().Size();

    JD_EndPreviousUndoEvent(cb);
    JD_BeginUndoEvent(cb, 21);
    c.change(cb, p, g);
    EXPECT_TRUE(JD_EndUndoEvent(cb));
    EXPECT_NE(Snapshot(doc()), before);
    ASSERT_TRUE(doc().Undo());
    EXPECT_EQ(Snapshot(doc()), before);
    EXPECT_EQ(doc().Size(), count);
    EXPECT_TRUE(doc().IsValid(p));
    EXPECT_TRUE(doc().IsValid(g));
  }
}

// An event begun while one is open nests in it: its end leaves the open
// event open, and one undo reverts everything both did, under the outer
// event's name.
TEST_F(CatalogueTest, AnEventBegunInsideAnotherIsPartOfIt) {
  const std::string before = Snapshot(doc());
  const size_t depth = doc().UndoDepth();
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  JD_NameUndoEvent(cb, TXString("Outer"));
  JD_CreateLocus(cb, P(1, 1));
  JD_BeginUndoEvent(cb, 21);
  JD_NameUndoEvent(cb, TXString("Inner"));
  JD_CreateLocus(cb, P(2, 2));
  EXPECT_TRUE(JD_EndUndoEvent(cb));
  JD_CreateLocus(cb, P(3, 3));
  EXPECT_TRUE(JD_EndUndoEvent(cb));
  EXPECT_FALSE(JD_EndUndoEvent(cb));
  ASSERT_EQ(doc().UndoDepth(), depth + 1);
  EXPECT_EQ(doc().LastEvent()->name, u"Outer");
  ASSERT_TRUE(doc().Undo());
  EXPECT_EQ(Snapshot(doc()), before);
}

// Names follow a revert: a renamed object takes its old name back, a named
// object the event made leaves its name free, a deleted one takes its name
// back, and a name the event did not touch is still found.
// An import between the import scope's Begin and End is one undo event,
// also when the scope is begun again inside; an End without a Begin
// changes nothing.
TEST_F(CatalogueTest, AnImportScopeIsUndoneAsOneEvent) {
  IEditPermission* scope = nullptr;
  ASSERT_EQ(host.Query(IID_IEditPermission, reinterpret_cast<void**>(&scope)), 0);
  ASSERT_NE(scope, nullptr);
  KDObjectHandle kept = JD_CreateLocus(cb, P(0, 0));
  JD_EndPreviousUndoEvent(cb);
  const size_t depth = doc().UndoDepth();
  scope->End();
  EXPECT_FALSE(doc().EventOpen());
  ASSERT_TRUE(scope->MayStart(94, true));
  scope->Begin();
  KDObjectHandle a = JD_CreateLocus(cb, P(1, 0));
  JD_SetObjectSelected(cb, kept, true);
  scope->Begin();
  KDObjectHandle b = JD_CreateLocus(cb, P(2, 0));
  scope->End();
  EXPECT_TRUE(doc().EventOpen());
  KDObjectHandle c = JD_CreateLocus(cb, P(3, 0));
  scope->End();
  EXPECT_FALSE(doc().EventOpen());
  ASSERT_EQ(doc().UndoDepth(), depth + 1);
  ASSERT_TRUE(doc().Undo());
  for (KDObjectHandle h : {a, b, c}) EXPECT_FALSE(doc().IsValid(h));
  EXPECT_TRUE(doc().IsValid(kept));
  EXPECT_FALSE(JD_IsObjectSelected(cb, kept));
  EXPECT_EQ(doc().UndoDepth(), depth);
  scope->Release();
}

TEST_F(CatalogueTest, UndoGivesBackTheNamesTheEventChanged) {
  KDObjectHandle kept = JD_CreateLine(cb, P(0, 0), P(1, 0));
  KDObjectHandle renamed = JD_CreateLine(cb, P(0, 1), P(1, 1));
  KDObjectHandle deleted = JD_CreateLocus(cb, P(2, 2));
  ASSERT_EQ(JD_SetObjectName(cb, kept, TXString("Kept")), 0);
  ASSERT_EQ(JD_SetObjectName(cb, renamed, TXString("Before")), 0);
  ASSERT_EQ(JD_SetObjectName(cb, deleted, TXString("Gone")), 0);
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  JD_RecordObjectBeforeChange(cb, renamed);
  ASSERT_EQ(JD_SetObjectName(cb, renamed, TXString("After")), 0);
  KDObjectHandle made = JD_CreateLocus(cb, P(3, 3));
  ASSERT_EQ(JD_SetObjectName(cb, made, TXString("Made")), 0);
  JD_RecordObjectBeforeDelete(cb, deleted);
  JD_DeleteObject(cb, deleted, true);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("gone")), nullptr);
  EXPECT_TRUE(JD_EndUndoEvent(cb));
  ASSERT_TRUE(doc().Undo());
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("before")), renamed);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("After")), nullptr);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("Made")), nullptr);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("GONE")), deleted);
  EXPECT_EQ(JD_GetNamedObject(cb, TXString("kept")), kept);
  // The freed names can be given again, the taken ones cannot.
  KDObjectHandle other = JD_CreateLocus(cb, P(4, 4));
  EXPECT_EQ(JD_SetObjectName(cb, other, TXString("After")), 0);
  EXPECT_NE(JD_SetObjectName(cb, other, TXString("Before")), 0);
}

TEST_F(CatalogueTest, UndoAndDiscardRevertsTheOpenEvent) {
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 0));
  JD_BeginUndoEvent(cb, 17);
  JD_RecordObjectBeforeChange(cb, line);
  JD_SetEndPoints(cb, line, P(5, 5), P(6, 6));
  KDObjectHandle extra = JD_CreateLocus(cb, P(0, 0));
  JD_UndoAndDiscardEvent(cb);
  WorldPt a, b;
  JD_GetEndPoints(cb, line, &a, &b);
  EXPECT_EQ(a.x, 0);
  EXPECT_FALSE(doc().IsValid(extra));
  EXPECT_FALSE(JD_EndUndoEvent(cb));
  EXPECT_FALSE(doc().Undo());
}

// Taking back an event that loaded a resource from another file takes the
// loading back; a copy made from inside the resource and moved out of it
// without an undo record stays, with what it holds. A copy recorded as new,
// a copy left inside the resource, a copy of the document's own object and
// everything else the event made go.
TEST_F(CatalogueTest, UndoAndDiscardLeavesAnUnrecordedCopyOfALoadedResource) {
  ydhost::Document library;
  const ydhost::ObjectId stored = library.NewResource(ydhost::kSymDefNode, u"Stored").id;
  library.NewObject(ydhost::kLocusNode, stored);
  library.NewObject(ydhost::kGroupNode, stored);
  KDObjectHandle own = JD_CreateLocus(cb, P(5, 5));
  KDObjectHandle layer = JD_GetActiveLayer(cb);
  JD_EndPreviousUndoEvent(cb);
  const size_t depth = doc().UndoDepth();
  JD_BeginUndoEvent(cb, 21);
  const ydhost::ObjectId loaded = ydhost::CopyResource(library, stored, doc());
  ASSERT_NE(loaded, 0u);
  const std::vector<ydhost::ObjectId> inside = doc().ListOf(loaded, ydhost::ListKind::Members);
  ASSERT_EQ(inside.size(), 2u);
  KDObjectHandle kept = JD_DuplicateObject(cb, ydhost::Document::HandleOf(inside[1]));
  JD_AddObjectToContainer(cb, kept, layer);
  JD_AddObjectToContainer(cb, JD_CreateLocus(cb, P(1, 1)), kept);
  JD_SetObjectSelected(cb, kept, false);
  KDObjectHandle recorded = JD_DuplicateObject(cb, ydhost::Document::HandleOf(inside[0]));
  JD_AddObjectToContainer(cb, recorded, layer);
  JD_RecordNewObjectForUndo(cb, recorded);
  KDObjectHandle leftInside = JD_DuplicateObject(cb, ydhost::Document::HandleOf(inside[0]));
  KDObjectHandle ownCopy = JD_DuplicateObject(cb, own);
  KDObjectHandle made = JD_CreateLocus(cb, P(2, 2));
  JD_UndoAndDiscardEvent(cb);
  EXPECT_EQ(doc().Find(loaded), nullptr);
  EXPECT_EQ(doc().FindNamed(u"Stored"), 0u);
  for (KDObjectHandle h : {recorded, leftInside, ownCopy, made}) EXPECT_FALSE(doc().IsValid(h));
  ASSERT_TRUE(doc().IsValid(kept));
  EXPECT_EQ(JD_GetParentObject(cb, kept), layer);
  EXPECT_EQ(Walk(cb, kept).size(), 1u);
  EXPECT_TRUE(doc().IsValid(own));
  EXPECT_EQ(doc().UndoDepth(), depth);
  // A closed event is undone whole, its copies too.
  JD_BeginUndoEvent(cb, 21);
  const ydhost::ObjectId again = ydhost::CopyResource(library, stored, doc());
  KDObjectHandle copy = JD_DuplicateObject(cb, ydhost::Document::HandleOf(doc().ListOf(again, ydhost::ListKind::Members)[1]));
  JD_AddObjectToContainer(cb, copy, layer);
  JD_EndUndoEvent(cb);
  ASSERT_TRUE(doc().Undo());
  EXPECT_FALSE(doc().IsValid(copy));
  EXPECT_TRUE(doc().IsValid(kept));
}

// An event keeps the content of an object from before its first change
// only: later changes of it, and changes of objects the event made, add no
// snapshot, however many objects were made in between.
TEST_F(CatalogueTest, AnEventSnapshotsAnObjectOnceAndWhatItMadeNever) {
  KDObjectHandle old = JD_CreateLocus(cb, P(0, 0));
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, 21);
  JD_RecordObjectBeforeChange(cb, old);
  JD_SetLocusPosition(cb, old, P(1, 1));
  std::vector<KDObjectHandle> made;
  for (int i = 0; i < 6; ++i) {
    made.push_back(JD_CreateLocus(cb, P(i, 0)));
    JD_RecordObjectBeforeChange(cb, made.back());
    JD_SetLocusPosition(cb, made.back(), P(i, 1));
    JD_SetLocusPosition(cb, made.back(), P(i, 2));
  }
  for (KDObjectHandle h : made) JD_SetLocusPosition(cb, h, P(9, 9));
  JD_RecordObjectBeforeChange(cb, old);
  JD_SetLocusPosition(cb, old, P(2, 2));
  ASSERT_TRUE(JD_EndUndoEvent(cb));
  ASSERT_NE(doc().LastEvent(), nullptr);
  std::vector<ydhost::ObjectId> changed;
  for (const ydhost::UndoStep& step : doc().LastEvent()->steps)
    if (step.kind == ydhost::UndoStep::Changed) changed.push_back(step.id);
  EXPECT_EQ(changed, std::vector<ydhost::ObjectId>{ydhost::Document::IdOf(old)});
  ASSERT_TRUE(doc().Undo());
  WorldPt at{};
  JD_GetLocusPosition(cb, old, &at);
  EXPECT_EQ(at.x, 0);
  EXPECT_EQ(at.y, 0);
  for (KDObjectHandle h : made) EXPECT_FALSE(doc().IsValid(h));
}

TEST_F(CatalogueTest, RecordNewOfAnEarlierObjectMakesUndoRemoveIt) {
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 0));
  JD_BeginUndoEvent(cb, 21);
  EXPECT_TRUE(JD_RecordNewObjectForUndo(cb, line));
  JD_EndUndoEvent(cb);
  doc().Undo();
  EXPECT_FALSE(doc().IsValid(line));
}

TEST_F(CatalogueTest, DeletingWithUndoUnrecordedIsAViolation) {
  std::vector<std::string> seen;
  host.SetViolationHandler([&](const std::string& v) { seen.push_back(v); });
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 0));
  JD_BeginUndoEvent(cb, 21);
  JD_DeleteObject(cb, line, true);
  JD_EndUndoEvent(cb);
  EXPECT_EQ(seen.size(), 1u);
  // A stale handle is reported, not followed.
  EXPECT_EQ(JD_NextObject(cb, line), nullptr);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace

namespace {

size_t SelectedCount(ydhost::Document& doc) {
  size_t n = 0;
  for (ydhost::ObjectId id = 1; id < doc.SlotCount(); ++id)
    if (const ydhost::Object* o = doc.Find(id); o && o->selected) ++n;
  return n;
}

}  // namespace

// Clearing the selection looks only at what was made, changed or restored
// since the last clearing: every way an object becomes selected must be
// among them. Selected by the routine, made selected as a copy of a
// selected object, restored selected by undo, and set on the object
// directly and noted: each is cleared, whatever was cleared before.
TEST_F(CatalogueTest, ClearingTheSelectionFindsEveryWayAnObjectBecameSelected) {
  const auto* clear = host.SDK().Get<YDFC::SDKOps::DeselectAllObjects>();
  ASSERT_TRUE(clear);
  std::vector<KDObjectHandle> many;
  for (int i = 0; i < 50; ++i) many.push_back(JD_CreateLocus(cb, P(i, 0)));
  auto cleared = [&] {
    (*clear)();
    return SelectedCount(doc()) == 0;
  };
  JD_SetObjectSelected(cb, many[3], true);
  JD_SetObjectSelected(cb, many[40], true);
  EXPECT_EQ(SelectedCount(doc()), 2u);
  EXPECT_TRUE(cleared());

  // A copy of a selected object is selected and new.
  JD_SetObjectSelected(cb, many[7], true);
  KDObjectHandle copy = JD_DuplicateObject(cb, many[7]);
  ASSERT_TRUE(obj(copy) && obj(copy)->selected);
  EXPECT_TRUE(cleared());

  // Undo brings back an object as it was, selected; and it deselects in
  // the order of the ids, each change recorded.
  JD_SetObjectSelected(cb, many[9], true);
  JD_SetObjectSelected(cb, many[2], true);
  JD_BeginUndoEvent(cb, 1);
  (*clear)();
  EXPECT_TRUE(JD_EndUndoEvent(cb));
  EXPECT_EQ(SelectedCount(doc()), 0u);
  (void)doc().TakeMaybeSelected();  // forget everything before the undo
  EXPECT_TRUE(doc().Undo());
  EXPECT_TRUE(obj(many[9])->selected && obj(many[2])->selected);
  EXPECT_TRUE(cleared());

  // Deleted selected and brought back by undo.
  JD_SetObjectSelected(cb, many[11], true);
  JD_BeginUndoEvent(cb, 1);
  JD_RecordObjectBeforeDelete(cb, many[11]);
  JD_DeleteObject(cb, many[11], true);
  EXPECT_TRUE(JD_EndUndoEvent(cb));
  (void)doc().TakeMaybeSelected();
  EXPECT_TRUE(doc().Undo());
  ASSERT_TRUE(obj(many[11]) && obj(many[11])->selected);
  EXPECT_TRUE(cleared());

  // Set without a change and noted, as the session's select command does.
  ydhost::Object* direct = obj(many[20]);
  (void)doc().TakeMaybeSelected();
  direct->selected = true;
  doc().NoteMaybeSelected(direct->id);
  EXPECT_TRUE(cleared());
  // Nothing selected: clearing again changes nothing.
  EXPECT_TRUE(cleared());
}
