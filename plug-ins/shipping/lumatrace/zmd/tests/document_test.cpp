// Documents and scene files: defaults, parameters, insertion, the file's
// write order, load flags, merge, copies of a whole scene.
#include <gtest/gtest.h>

#include <cmath>

#include "DocumentSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseBitmap.h"
#include "tessera/BaseFile.h"
#include "tessera/FilePath.h"
#include "tessera/Animation.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Layer.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"
#include "tessera/PluginNode.h"
#include "tessera/PolygonObject.h"
#include "tessera/RenderData.h"
#include "tessera/SceneHook.h"
#include "tessera/TextureTag.h"
#include "tessera/View.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

// The empty fixture takes its set-up from FixedClock. The tests below depend on the time standing
// still: one expects the exact text "2026/03/14 15:09:26", and others compare two saves of a scene
// byte for byte.
class Document : public FixedClock {};

// With sub 0 the path has one level and addresses the whole parameter; otherwise a second level
// picks a component, as in Get(doc, 2112, 1001). The result of GetParameter is not looked at, so a
// parameter that is refused shows up as whatever v holds afterwards, and the caller's comparison
// has to catch it.
GeData Get(BaseList2D* e, int32_t id, int32_t sub = 0) {
  GeData v;
  if (sub)
    e->GetParameter(ParamPath(ParamLevel{id, 0, 0}, ParamLevel{sub, 0, 0}), &v);
  else
    e->GetParameter(ParamPath(id), &v);
  return v;
}

// EncodeCopy hands over a buffer that has to be released with FreeMem, so the text is moved into a
// std::string first. A null buffer becomes "", which means a caller cannot tell it from an empty
// text.
std::string Text(const GeData& v) {
  char* s = v.GetString().EncodeCopy(Utf8);
  std::string r = s ? s : "";
  FreeMem(s);
  return r;
}

// A missing list counts as -1, so a comparison with 0 fails for a null list and passes just for a
// list that exists and is empty.
int32_t Count(RootList2D* list) { return list ? list->GetMemberCount() : -1; }

// A scene with a polygon object (child of a null), a camera, a light, a
// material on a texture tag, a layer and the camera as scene camera.
BaseDocument* BuildScene() {
  // The caller owns the returned document and frees it with BaseDocument::Free. The elements made
  // here are handed to the document by the insert calls and are not freed one by one.
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* group = AllocListElementByType(ObjectIds::kTypeNullObject);
  group->SetName(String("Group"));
  // InsertObject takes the element, its parent and the element it follows. The calls below use
  // this to give the top level Group, Shot, Key, with Quad under Group. That is why tests on this
  // scene expect three objects in the list and not four: the list's count leaves out children.
  doc->InsertObject(group, nullptr, nullptr);
  PolygonObject* box = AllocPolygonObject(4, 1);
  box->SetName(String("Quad"));
  Vector* p = box->GetPointsWritable();
  p[0] = Vector(0, 0, 0);
  p[1] = Vector(100, 0, 0);
  p[2] = Vector(100, 100, 0);
  p[3] = Vector(0, 100, 0);
  box->SetRelativePosition(Vector(10, 20, 30));
  doc->InsertObject(box, group, nullptr);
  BaseObject* camera = AllocListElementByType(CameraIds::kType);
  camera->SetName(String("Shot"));
  camera->SetParameter(ParamPath(CameraIds::kFocalLength), GeData(50.0));
  camera->SetRelativePosition(Vector(0, 50, -500));
  doc->InsertObject(camera, nullptr, group);
  BaseObject* light = AllocListElementByType(5102);
  light->SetName(String("Key"));
  doc->InsertObject(light, nullptr, camera);
  BaseMaterial* mat = AllocMaterialByType(MaterialIds::kTypeMaterial);
  mat->SetName(String("Red"));
  doc->InsertMaterial(mat, nullptr);
  auto* tag = static_cast<TextureTag*>(box->CreateTag(TextureTagIds::kType));
  // The material is already in the document when the tag links to it. The clone and load tests
  // depend on this, since they expect the link to lead to the first material of the new document.
  tag->SetMaterial(mat);
  auto* layer = LayerObject::Alloc();
  layer->SetName(String("Layer"));
  doc->InsertLayer(layer, nullptr, nullptr);
  // The camera is inserted before it becomes the scene camera, so this link also stays within the
  // document and can be followed again after a load or a clone.
  doc->SetSceneCamera(camera);
  doc->GetActiveRenderData()->SetOutputSize(320, 240, 1, 4.0 / 3.0);
  return doc;
}

}  // namespace

TEST_F(Document, NewDocumentHasItsDefaultListsAndActiveRenderSetting) {
  BaseDocument* doc = BaseDocument::Alloc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Count(doc->GetRenderDataList()), 1);
  EXPECT_EQ(Count(doc->GetViewPanelList()), 1);
  ASSERT_EQ(Count(doc->GetSceneHookList()), 2);
  EXPECT_EQ(doc->GetFirstSceneHook()->GetType(), SceneHookIds::kSettingsHook);
  EXPECT_EQ(doc->GetFirstSceneHook()->GetNext()->GetType(), SceneHookIds::kTakeHook);
  EXPECT_EQ(Count(doc->GetObjectList()), 0);
  EXPECT_EQ(Count(doc->GetMaterialList()), 0);
  EXPECT_EQ(Count(doc->GetLayerList()), 0);
  RenderData* rd = doc->GetFirstRenderData();
  // This has to come before the next check. No setting is marked in a new document;
  // GetActiveRenderData below finds none, settles on the first one and marks it, so asking for the
  // active setting changes the document.
  EXPECT_EQ(rd->GetAllFlags() & 0x10000000, 0);
  EXPECT_EQ(doc->GetActiveRenderData(), rd);
  // The mark lives in the element's flag word (stored with the element),
  // not in its list-node state bits.
  EXPECT_EQ(rd->GetAllFlags() & 0x10000000, 0x10000000);
  // 0x10000000 is 1 << 28, so the same bit number is tested in both words: set in the flag word
  // above, clear in the state bits here. Code that used GetBit to look for the active setting
  // would not find it.
  EXPECT_FALSE(rd->GetBit(28));
  for (int32_t bit : {18, 19, 20, 21}) EXPECT_TRUE(doc->GetBit(bit)) << bit;
  EXPECT_FALSE(doc->GetBit(22));
  EXPECT_EQ(doc->GetModeA(), 11);
  EXPECT_EQ(doc->GetModeB(), 200000088);
  EXPECT_EQ(doc->GetRate(), 30);
  EXPECT_EQ(doc->GetDataContainer()->GetInt32(2114), 1);
  EXPECT_EQ(doc->GetSettingsContainer(0)->GetInt32(10037), 0 - 1);
  EXPECT_TRUE(doc->GetSettingsContainer(0)->GetBool(10052));
  // The settings hook carries its four object-manager and timeline nodes.
  auto* data = static_cast<BaseSceneHookData*>(doc->GetFirstSceneHook()->GetNodeData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetList(10)->GetMemberCount(), 4);
  EXPECT_EQ(data->GetList(11)->GetMemberCount(), 4);
  BaseDocument::Free(doc);
  // Free takes the pointer by reference and sets it to null, so the caller's variable cannot be
  // used for the freed document by mistake.
  EXPECT_EQ(doc, nullptr);
}

TEST_F(Document, WriterTextNamesTheLibraryAndTheApplication) {
  // The current hooks are copied and just writerInfo is replaced, so the other hooks stay in force
  // when the set is installed again.
  AppHooks h = GetAppHooks();
  h.writerInfo = [](int32_t& id, String& name) {
    id = 310003000;
    name = String("Yardlow 2018");
  };
  SetAppHooks(h);
  BaseDocument* doc = BaseDocument::Alloc();
  // The text is put together from the library's own name, the application's name after a dash and
  // the id in brackets. The second half of this test leaves out one part after another.
  EXPECT_EQ(Text(Get(doc, 2002)), "TESSERA Saver 20.004 - Yardlow 2018 (#310003000)");
  // Saving names the writer of the file in 2003 and 2004, read together as 2005.
  SaveFrom(doc);
  // The save writes these entries into the document that is being saved, not into a temporary
  // copy, so they can be read from doc right after SaveFrom.
  EXPECT_EQ(doc->GetDataContainer()->GetInt32(2004), 310003000);
  EXPECT_EQ(Text(Get(doc, 2005)), "TESSERA Saver 20.004 - Yardlow 2018 (#310003000)");
  BaseDocument::Free(doc);
  // No application name and id 0: the unknown writer id.
  ResetAppHooks();
  doc = BaseDocument::Alloc();
  EXPECT_EQ(Text(Get(doc, 2002)), "TESSERA Saver 20.004 (#200000219)");
  // With an empty library name and no application name nothing stands before the id, and the
  // brackets go as well: "#200000219" in place of "(#200000219)".
  doc->GetDataContainer()->SetString(2000, String());
  EXPECT_EQ(Text(Get(doc, 2002)), "#200000219");
  BaseDocument::Free(doc);
}

TEST_F(Document, ParametersAddressRecordsPreferencesAndUnitRanges) {
  BaseDocument* doc = BaseDocument::Alloc();
  struct Case {
    int32_t modeB;
    int32_t record;
  } cases[] = {{200000088, 0}, {200000089, 1}, {200000090, 2}, {7, 3}};
  // Mode B selects the record that parameter 1014 writes to: 200000088 to 200000090 go to records
  // 0 to 2, and another value, here 7, goes to record 3. The entries start at 1, so writing 0
  // shows which record was hit. The reset to 1 at the end of the pass gives the next case the same
  // starting state.
  for (const Case& c : cases) {
    doc->SetModeB(c.modeB);
    doc->SetParameter(ParamPath(1014), GeData(0));
    EXPECT_EQ(doc->GetRecord(c.record)[0], 0) << c.modeB;
    for (int32_t r = 0; r < 4; ++r) {
      if (r != c.record) {
        EXPECT_EQ(doc->GetRecord(r)[0], 1) << c.modeB << " touched record " << r;
      }
    }
    doc->SetParameter(ParamPath(1014), GeData(1));
  }
  // 1022 stores its negation and nothing else.
  const int32_t before = doc->GetDataContainer()->GetEntryCount();
  doc->SetParameter(ParamPath(1022), GeData(1));
  // The default passed to GetBool is true, so a false answer proves that an entry was really
  // stored. Setting 1022 to 1 stores false under 100004828, and reading 1022 turns it back into 1.
  // The entry count grows by exactly one, so nothing is kept under 1022 itself.
  EXPECT_FALSE(doc->GetDataContainer()->GetBool(100004828, true));
  EXPECT_EQ(doc->GetDataContainer()->GetEntryCount(), before + 1);
  EXPECT_EQ(Get(doc, 1022).GetIntValue(), 1);
  // Unit ranges.
  double lo = 0, hi = 0;
  GeData five(5);
  doc->GetDataContainer()->SetFloat(2115, 0);
  doc->GetDataContainer()->SetFloat(2116, 0);
  doc->GetUnitRange(&five, &lo, &hi);
  // For unit 5 the range comes from the stored limits 2115 and 2116. Both are 0 here, yet the
  // answer is 0.0001 to 1.0001: the lower limit stays above zero and the upper one stays apart
  // from it, so the range is never empty in this case.
  EXPECT_DOUBLE_EQ(lo, 0.0001);
  EXPECT_DOUBLE_EQ(hi, 1.0001);
  GeData three(3);
  doc->GetUnitRange(&three, &lo, &hi);
  // Unit 3 has a fixed range, 0.01 to 1000, and does not look at the two stored limits, which are
  // still 0 at this point.
  EXPECT_DOUBLE_EQ(lo, 0.01);
  EXPECT_DOUBLE_EQ(hi, 1000);
  doc->SetParameter(ParamPath(2114), GeData(4));
  // Choosing a unit through parameter 2114 also writes that unit's range into 2115 and 2116.
  // Writing 2114 straight into the container would be a plain store, so the path taken matters.
  EXPECT_DOUBLE_EQ(doc->GetDataContainer()->GetFloat(2115), 100);
  EXPECT_DOUBLE_EQ(doc->GetDataContainer()->GetFloat(2116), 10000000);
  // The background colour by mode, component by component.
  EXPECT_DOUBLE_EQ(Get(doc, 2112, 1001).GetFloat(), 0.38);
  // The mode is written directly to the container, and the next read of 2112 already follows it.
  // The colour is therefore worked out when it is asked for and not kept from the read before.
  doc->GetDataContainer()->SetInt32(2113, 0);
  EXPECT_DOUBLE_EQ(Get(doc, 2112, 1002).GetFloat(), 0.8);
  // Preferences through the document: the rate is clamped.
  doc->SetParameter(ParamPath(1001), GeData(5000));
  EXPECT_EQ(Get(doc, 1001).GetIntValue(), 1000);
  EXPECT_EQ(Text(Get(doc, 2009)), "ZENMOTION (*.zmd)");
  // The file version text is empty because this document did not come from a file. After a load it
  // is filled in, for example "20.021".
  EXPECT_EQ(Text(Get(doc, 2010)), "");
  EXPECT_EQ(Text(Get(doc, 2021)), "2026/03/14 15:09:26");
  BaseDocument::Free(doc);
}

TEST_F(Document, InsertionPlacesElementsAndLayersSetTheDocumentBit) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* a = AllocListElementByType(ObjectIds::kTypeNullObject);
  BaseObject* b = AllocListElementByType(ObjectIds::kTypeNullObject);
  BaseObject* c = AllocListElementByType(ObjectIds::kTypeNullObject);
  // A null element is refused with false and leaves the list alone, so the insertions that follow
  // start from an empty list.
  EXPECT_FALSE(doc->InsertObject(nullptr, nullptr, nullptr));
  EXPECT_TRUE(doc->InsertObject(a, nullptr, nullptr));
  EXPECT_TRUE(doc->InsertObject(b, a, nullptr));
  // A null parent with a given predecessor places c beside a on the same level, whereas b above
  // went below a.
  EXPECT_TRUE(doc->InsertObject(c, nullptr, a));
  EXPECT_EQ(doc->GetFirstObject(), a);
  EXPECT_EQ(a->GetNext(), c);
  EXPECT_EQ(a->GetDown(), b);
  EXPECT_EQ(b->GetUp(), a);
  EXPECT_EQ(b->GetDocument(), doc);
  // A child setting goes first under its parent.
  RenderData* parent = doc->GetFirstRenderData();
  RenderData* first = RenderData::Alloc();
  RenderData* second = RenderData::Alloc();
  // Neither call names a predecessor, so the later one goes in front of the earlier one. To keep
  // the order of several children, pass the previous child as the third argument.
  doc->InsertRenderData(first, parent, nullptr);
  doc->InsertRenderData(second, parent, nullptr);
  EXPECT_EQ(parent->GetFirstChild(), second);
  EXPECT_EQ(second->GetNext(), first);
  // The document's bit 32 follows an inserted layer whose first switch is on.
  auto* quiet = LayerObject::Alloc();
  doc->InsertLayer(quiet, nullptr, nullptr);
  // The first switch of a new layer is off, so inserting quiet leaves the document's bit clear.
  // The switch of loud is turned on before insertion, so there the insertion itself has to set the
  // bit.
  EXPECT_FALSE(doc->GetBit(32));
  auto* loud = LayerObject::Alloc();
  loud->SetParameter(ParamPath(1000), GeData(1));
  doc->InsertLayer(loud, nullptr, nullptr);
  EXPECT_TRUE(doc->GetBit(32));
  // Switching the first switch of a layer in the document moves the bit
  // with it, either way.
  loud->SetParameter(ParamPath(1000), GeData(0));
  // The switch of quiet is off too at this point, so no layer in the document has its first switch
  // on when the bit goes down.
  EXPECT_FALSE(doc->GetBit(32));
  quiet->SetParameter(ParamPath(1000), GeData(1));
  EXPECT_TRUE(doc->GetBit(32));
  // Another switch leaves it alone.
  quiet->SetParameter(ParamPath(1001), GeData(0));
  EXPECT_TRUE(doc->GetBit(32));
  // Only one setting is active.
  doc->SetActiveRenderData(nullptr);
  // Passing null takes the mark off the current setting without putting it on another one.
  EXPECT_FALSE(parent->TestFlags(DocumentIds::kActiveRenderDataFlag));
  RenderData* extra = RenderData::Alloc();
  doc->AppendRenderData(extra);
  doc->SetActiveRenderData(extra);
  // The setting extra was appended, so it is not the first in the list. The answer therefore comes
  // from the mark and not from the fallback to the first setting seen in a new document.
  EXPECT_EQ(doc->GetActiveRenderData(), extra);
  EXPECT_FALSE(parent->TestFlags(DocumentIds::kActiveRenderDataFlag));
  BaseDocument::Free(doc);
}

// The document pass reaches every object, its children and its cache; it
// changes nothing and answers true.
TEST_F(Document, TheDocumentPassReachesEveryObject) {
  // Counts the calls of kind 7 through the data pointer. The cast to int is valid for that kind
  // alone, since the test passes its own counter with it; other kinds may carry something else.
  // The answer is false on purpose: the pass must go on to the next object and still answer true
  // in the end.
  struct Counter : NodeData {
    bool NodeCheck(int32_t kind, void* data, void* extra) override {
      if (kind == 7) ++*static_cast<int*>(data);
      return false;
    }
  };
  int seen = 0;
  BaseDocument* doc = BaseDocument::Alloc();
  // Each object gets a Counter of its own, but all of them add to the one integer that is passed
  // in as data.
  auto counted = [] {
    auto* o = new BaseObject(5140);
    o->SetNodeData(new Counter());
    return o;
  };
  BaseObject* parent = counted();
  doc->InsertObject(parent, nullptr, nullptr);
  doc->InsertObject(counted(), parent, nullptr);
  doc->InsertObject(counted(), nullptr, parent);
  auto* cache = new RootObject(parent);
  cache->InsertLast(counted());
  parent->SetDeformCache(cache);
  doc->InsertLayer(new LayerObject(), nullptr, nullptr);
  EXPECT_TRUE(doc->NodeDataCheck(7, &seen, nullptr));
  // The four are the parent, its child, its next sibling and the object in the parent's deform
  // cache. A cached object is not in the document's object list, so it is reached just by way of
  // the object that holds the cache.
  EXPECT_EQ(seen, 4);
  EXPECT_TRUE(doc->GetFirstLayer()->NodeDataCheck(7, &seen, nullptr));
  BaseDocument::Free(doc);
}

TEST_F(Document, ViewsAndSceneCamera) {
  BaseDocument* doc = BaseDocument::Alloc();
  // One view panel holds four views, so indices 0 to 3 are valid here, and index 5 would lie in a
  // second panel.
  EXPECT_EQ(doc->GetViewCount(), 4);
  EXPECT_EQ(doc->GetView(5), nullptr);  // a second panel does not exist
  BaseDraw* v0 = doc->GetView(0);
  ASSERT_NE(v0, nullptr);
  // No view carries the flag yet, so the first one counts as active. Setting flag 2 on another
  // view, as in the next step, moves the answer to that view.
  EXPECT_EQ(doc->GetActiveView(), v0);
  doc->GetView(2)->SetFlags(2);
  EXPECT_EQ(doc->GetActiveView(), doc->GetView(2));
  doc->GetDataContainer()->SetInt32(10001, 3);
  // Entry 10001 holds the index of the render view. It is independent of the active view, which is
  // still view 2 here.
  EXPECT_EQ(doc->GetRenderView(), doc->GetView(3));
  EXPECT_EQ(doc->GetSceneCamera(), nullptr);
  BaseObject notCamera(ObjectIds::kTypeNullObject);
  // The object is refused for its type. It lives on the stack and never enters the document, so a
  // link to it must not be left behind.
  EXPECT_FALSE(doc->SetSceneCamera(&notCamera));
  BaseObject* cam = AllocListElementByType(CameraIds::kType);
  doc->InsertObject(cam, nullptr, nullptr);
  EXPECT_TRUE(doc->SetSceneCamera(cam));
  EXPECT_EQ(doc->GetSceneCamera(), cam);
  // The view gets its scene camera through the document it is given, so setting the camera once on
  // the document is enough for view 0.
  EXPECT_EQ(v0->GetSceneCamera(doc), cam);
  BaseDocument::Free(doc);
}

TEST_F(Document, InfoVersionFollowsTheTargetRelease) {
  BaseDocument* doc = BaseDocument::Alloc();
  struct Case {
    int32_t release;
    int32_t version;
  } cases[] = {{0, 20021}, {1, 14034}, {3, 16025}, {6, 19039}, {9, 20021}};
  // One document is written for several target releases, and just the number set on the HyperFile
  // differs. It has to be set before Write, because the version goes into the info chunk while
  // writing. Release 1 gives 14034, for example, while 0 and 9 both give the current 20021.
  for (const Case& c : cases) {
    Bytes file = WriteStream(kIdentDocument, [&](HyperFile& hf) {
      hf.SetTargetRelease(c.release);
      doc->Write(&hf);
    });
    const size_t at = Find(file, ChunkStart(DocumentIds::kChunkInfo, 2));
    ASSERT_NE(at, std::string::npos);
    // A chunk start takes nine bytes: one tag byte, four for the id and four for the level. The
    // first value's tag therefore stands at +9 and its big-endian number begins at +10.
    EXPECT_EQ(file[at + 9], kTagInt32);
    EXPECT_EQ(ReadBE32(file, at + 10), c.version) << c.release;
  }
  BaseDocument::Free(doc);
}

TEST_F(Document, EmptyListsWriteNoChunksAndTheFileOrderHolds) {
  BaseDocument* doc = BaseDocument::Alloc();
  Bytes file = SaveFrom(doc);
  // The file header is 13 bytes long, so a larger size means that at least something follows the
  // header.
  ASSERT_GT(file.size(), 13u);
  EXPECT_FALSE(HasChunk(file, DocumentIds::kChunkMaterials, 0));
  EXPECT_FALSE(HasChunk(file, DocumentIds::kChunkObjects, 0));
  EXPECT_FALSE(HasChunk(file, DocumentIds::kChunkLayers, 0));
  const size_t rd = Find(file, ChunkStart(DocumentIds::kChunkRenderData, 0));
  const size_t vp = Find(file, ChunkStart(DocumentIds::kChunkViewPanels, 0));
  const size_t sh = Find(file, ChunkStart(DocumentIds::kChunkSceneHooks, 0));
  const size_t pref = Find(file, ChunkStart(DocumentIds::kChunkPreferences, 4));
  const size_t settings = Find(file, ChunkStart(DocumentIds::kType, DocumentIds::kSettingsLevel));
  // This one check covers all the comparisons below. npos is the largest size_t, so a missing
  // chunk could not be less than the one after it; the chain ends at the settings chunk, which is
  // known to be present from here on.
  ASSERT_NE(settings, std::string::npos);
  EXPECT_LT(Find(file, ChunkStart(DocumentIds::kChunkInfo, 2)), rd);
  EXPECT_LT(rd, vp);
  EXPECT_LT(vp, sh);
  EXPECT_LT(sh, pref);
  EXPECT_LT(pref, settings);
  // The same document saved twice gives the same bytes (fixed clock).
  const Bytes again = SaveFrom(doc);
  // gtest builds the message just when the check fails, so the offsets around the first difference
  // are not computed when the files are equal and the position is npos.
  EXPECT_EQ(FirstDifference(again, file), std::string::npos) << Hex(Bytes(file.begin() + long(FirstDifference(again, file)) - 8, file.begin() + long(FirstDifference(again, file)) + 24));
  BaseDocument::Free(doc);
}

TEST_F(Document, WholeSceneRoundTripsThroughAFile) {
  BaseDocument* doc = BuildScene();
  // The four containers get different numbers, so the checks after the load show both which ones
  // were stored and that none was swapped with another.
  doc->GetSettingsContainer(0)->SetInt32(1, 11);
  doc->GetSettingsContainer(3)->SetInt32(1, 33);
  doc->GetSettingsContainer(4)->SetInt32(1, 44);
  doc->GetSettingsContainer(5)->SetInt32(1, 55);
  doc->SetTime(BaseTime(5, 2));
  // One entry of each array in the record is changed, so that both arrays have to pass through the
  // file.
  doc->GetKeyDefaultsRecordA().values[2] = 7;
  doc->GetKeyDefaultsRecordA().bytes[14] = 1;
  Bytes file = SaveFrom(doc);
  ASSERT_GT(file.size(), 13u);
  BaseDocument* back = LoadFromBytes(file);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetFileVersion(), 20021);
  // The text is made from the file version 20021: thousands before the point and the rest after
  // it.
  EXPECT_EQ(Text(Get(back, 2010)), "20.021");
  BaseObject* group = back->GetFirstObject();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(Text(GeData(group->GetName())), "Group");
  auto* quad = PolygonObject::ToPolygonObject(group->GetDown());
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->GetPointCount(), 4);
  EXPECT_EQ(quad->GetPoints()[2], Vector(100, 100, 0));
  EXPECT_EQ(quad->GetRelativePosition(), Vector(10, 20, 30));
  BaseObject* camera = group->GetNext();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetType(), CameraIds::kType);
  ASSERT_NE(camera->GetNodeData(), nullptr);
  EXPECT_DOUBLE_EQ(camera->GetDataContainer()->GetFloat(CameraIds::kFocalLength), 50);
  // The angle is derived from the stored focal length with an aperture of 36: 2 * atan(18 / 50),
  // about 0.691 radians. It follows the focal length and would show a wrong one at once.
  EXPECT_DOUBLE_EQ(Get(camera, CameraIds::kFieldOfView).GetFloat(), 2 * std::atan(36 * 0.5 / 50));
  BaseObject* light = camera->GetNext();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->GetType(), 5102);
  EXPECT_EQ(camera->GetDocument(), back);
  // Links are joined after the read: the scene camera and the material.
  EXPECT_EQ(back->GetSceneCamera(), camera);
  auto* tag = static_cast<TextureTag*>(quad->FindTag(TextureTagIds::kType));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->GetMaterial(), back->GetFirstMaterial());
  ASSERT_NE(back->GetFirstLayer(), nullptr);
  EXPECT_EQ(Count(back->GetLayerList()), 1);
  // Objects read from the file know their document; layers, like materials,
  // are given one only when inserted again.
  EXPECT_EQ(back->GetFirstLayer()->GetDocument(), nullptr);
  EXPECT_EQ(back->GetFirstMaterial()->GetDocument(), nullptr);
  // A new document already has two scene hooks and the file brings two as well. The count stays 2,
  // so those read from the file do not pile up on the defaults.
  EXPECT_EQ(Count(back->GetSceneHookList()), 2);
  // The active setting is read back from its stored flag word.
  EXPECT_TRUE(back->GetFirstRenderData()->TestFlags(DocumentIds::kActiveRenderDataFlag));
  double w = 0, h = 0, extra = 0, aspect = 0;
  back->GetActiveRenderData()->GetOutputSize(&w, &h, &extra, &aspect);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  // Containers 0 to 3 are not stored; 4 and 5 are.
  EXPECT_EQ(back->GetSettingsContainer(0)->GetEntryCount(), 0);
  EXPECT_EQ(back->GetSettingsContainer(3)->GetEntryCount(), 0);
  EXPECT_EQ(back->GetSettingsContainer(4)->GetInt32(1), 44);
  EXPECT_EQ(back->GetSettingsContainer(5)->GetInt32(1), 55);
  EXPECT_EQ(back->GetTime(), BaseTime(5, 2));
  EXPECT_EQ(back->GetKeyDefaultsRecordA().values[2], 7);
  EXPECT_EQ(back->GetKeyDefaultsRecordA().bytes[14], 1);
  EXPECT_EQ(back->GetModeB(), 200000088);
  // Written again, the loaded scene gives the same file.
  {
    // A read names the texture tag after its kind: from then on the file
    // stays the same through further loads and saves.
    const Bytes reread = SaveFrom(back);
    // The baseline is the second save and not the first, because the names given on reading make
    // the first file differ. From there, loading and saving once more must give the same bytes.
    BaseDocument* third = LoadFromBytes(reread);
    ASSERT_NE(third, nullptr);
    const Bytes second = SaveFrom(third);
    BaseDocument::Free(third);
    file = reread;
    const size_t d = FirstDifference(second, file);
    EXPECT_EQ(d, std::string::npos) << (d == std::string::npos ? std::string() : Hex(Bytes(file.begin() + long(d) - 40, file.begin() + long(d) + 24)) + "\n" + Hex(Bytes(second.begin() + long(d) - 40, second.begin() + long(d) + 24)));
  }
  BaseDocument::Free(back);
  BaseDocument::Free(doc);
}

TEST_F(Document, LoadFlagsSelectTheLists) {
  BaseDocument* doc = BuildScene();
  Bytes file = SaveToBytes(doc);
  BaseDocument* objectsOnly = LoadFromBytes(file, DocumentIds::kLoadObjects);
  ASSERT_NE(objectsOnly, nullptr);
  // Each selective load is checked on both sides: the wanted list is filled and the other one is
  // empty. An empty list alone could also come from a load that went wrong.
  EXPECT_EQ(Count(objectsOnly->GetMaterialList()), 0);
  EXPECT_EQ(Count(objectsOnly->GetObjectList()), 3);
  // The texture tag's material did not come: its link is empty.
  BaseDocument::Free(objectsOnly);
  BaseDocument* materialsOnly = LoadFromBytes(file, DocumentIds::kLoadMaterials);
  ASSERT_NE(materialsOnly, nullptr);
  EXPECT_EQ(Count(materialsOnly->GetMaterialList()), 1);
  EXPECT_EQ(Count(materialsOnly->GetObjectList()), 0);
  BaseDocument::Free(materialsOnly);
  BaseDocument* info = LoadFromBytes(file, 3 | DocumentIds::kLoadInfoOnly);
  ASSERT_NE(info, nullptr);
  // The 3 asks for objects and materials, as in the merge test, but the info-only flag overrides
  // it: the version is known and both lists stay empty.
  EXPECT_EQ(info->GetFileVersion(), 20021);
  EXPECT_EQ(Count(info->GetObjectList()), 0);
  EXPECT_EQ(Count(info->GetMaterialList()), 0);
  BaseDocument::Free(info);
  // A file of an old version is refused when new ones are required.
  Bytes old = file;
  // The version is a big-endian 32-bit number at byte 8 of the header. Just the header is patched,
  // so the result depends on this number alone: 12599 is the last one refused and 12600 the first
  // one accepted.
  WriteBE32(old, 8, 12599);
  EXPECT_EQ(LoadFromBytes(old, 3 | DocumentIds::kLoadRequireNewFile), nullptr);
  WriteBE32(old, 8, 12600);
  BaseDocument* fresh = LoadFromBytes(old, 3 | DocumentIds::kLoadRequireNewFile);
  EXPECT_NE(fresh, nullptr);
  BaseDocument::Free(fresh);
  BaseDocument::Free(doc);
}

TEST_F(Document, SettingsChunkLevelsSelectWhatIsRead) {
  BaseDocument* doc = BaseDocument::Alloc();
  doc->SetModeB(200000090);
  doc->SetModeA(2);
  doc->GetSettingsContainer(5)->SetInt32(9, 9);
  Bytes file = SaveToBytes(doc);
  const size_t at = Find(file, ChunkStart(DocumentIds::kType, DocumentIds::kSettingsLevel));
  ASSERT_NE(at, std::string::npos);
  // Group c follows the time and mode A: patch its 12574 to an old mode.
  const size_t c = Find(file, {kTagInt32, 0x00, 0x00, 0x31, 0x1E}, at);
  // The pattern is an integer tag followed by 0x0000311E, which is 12574. The search starts at the
  // settings chunk, so an equal value in an earlier chunk is not taken, and c + 1 steps over the
  // tag to the number itself.
  ASSERT_NE(c, std::string::npos);
  WriteBE32(file, c + 1, 12152);
  struct Case {
    int32_t level;
    int32_t modeB;
    int32_t container5;
  } cases[] = {{7, 200000088, 9}, {6, 200000088, 0}, {8, 200000090, 9}, {15, 200000090, 9}};
  // The level says how far the reader goes into the chunk. At 6 it stops before container 5, so
  // entry 9 reads as 0; at 7 the container arrives, but mode B is still 200000088; from 8 on the
  // saved 200000090 is read. Level 15 behaves like 8, so a higher level than 8 is read and not
  // refused.
  for (const Case& k : cases) {
    Bytes patched = file;
    // The level stands five bytes into the chunk start, after the tag byte and the four bytes of
    // the id. The contents stay as written for the full level, so a lower level leaves values in
    // the chunk that the reader has to pass over.
    WriteBE32(patched, at + 5, k.level);
    BaseDocument* back = LoadFromBytes(patched);
    ASSERT_NE(back, nullptr) << k.level;
    EXPECT_EQ(back->GetModeB(), k.modeB) << k.level;
    EXPECT_EQ(back->GetSettingsContainer(5)->GetInt32(9), k.container5) << k.level;
    // Mode A 2 reads as 11 and marks the document.
    EXPECT_EQ(back->GetModeA(), 11);
    EXPECT_TRUE(back->GetDataContainer()->GetBool(50016));
    BaseDocument::Free(back);
  }
  BaseDocument::Free(doc);
}

TEST_F(Document, ModeAIsCorrectedOnReading) {
  struct Case {
    int32_t stored, read;
    bool marked;
  } cases[] = {{0, 0, false},  {2, 11, true},   {7, 7, false},   {8, 11, false}, {9, 9, false},
               {10, 11, false}, {14, 14, false}, {15, 11, false}, {40, 11, false}};
  // The setter keeps the number as given, and the correction happens on reading. 0, 7, 9 and 14
  // come back unchanged, while 2, 8, 10, 15 and 40 turn into 11. Just 2 also sets entry 50016, so
  // the mark cannot be used as a general sign that the mode was corrected.
  for (const Case& k : cases) {
    BaseDocument* doc = BaseDocument::Alloc();
    doc->SetModeA(k.stored);
    BaseDocument* back = LoadFromBytes(SaveToBytes(doc));
    ASSERT_NE(back, nullptr) << k.stored;
    EXPECT_EQ(back->GetModeA(), k.read) << k.stored;
    EXPECT_EQ(back->GetDataContainer()->GetBool(50016), k.marked) << k.stored;
    BaseDocument::Free(back);
    BaseDocument::Free(doc);
  }
}

TEST_F(Document, MergeAppendsRenderSettingsInOrderAndMovesContents) {
  BaseDocument* source = BuildScene();
  RenderData* first = source->GetFirstRenderData();
  first->SetName(String("A"));
  RenderData* b = RenderData::Alloc();
  b->SetName(String("B"));
  RenderData* c = RenderData::Alloc();
  c->SetName(String("C"));
  source->AppendRenderData(b);
  source->AppendRenderData(c);
  Bytes file = SaveToBytes(source);
  BaseDocument* target = BaseDocument::Alloc();
  FilePath path;
  path.AttachReadMemory(file.data(), static_cast<int64_t>(file.size()));
  // A null target is refused before the real merge is tried with the same path, which still works
  // afterwards.
  EXPECT_FALSE(MergeDocument(nullptr, path, 3));
  ASSERT_TRUE(MergeDocument(target, path, 3));
  std::vector<std::string> names;
  for (RenderData* rd = target->GetFirstRenderData(); rd; rd = rd->GetNext()) names.push_back(Text(GeData(rd->GetName())));
  // The target's own unnamed setting stays in front, and the settings from the file follow in
  // their stored order. A merge adds to this list and does not replace it.
  EXPECT_EQ(names, (std::vector<std::string>{"", "A", "B", "C"}));
  EXPECT_EQ(Count(target->GetObjectList()), 3);
  EXPECT_EQ(Count(target->GetMaterialList()), 1);
  EXPECT_EQ(target->GetFirstObject()->GetDocument(), target);
  // The merged material has a new identifier.
  BaseDocument* again = LoadFromBytes(file);
  EXPECT_FALSE(ElementGuid::IsEqual(again->GetFirstMaterial()->GetGUID(), target->GetFirstMaterial()->GetGUID()));
  BaseDocument::Free(again);
  // A damaged file merges nothing.
  Bytes bad(file.begin(), file.begin() + 40);
  // Forty bytes hold the 13-byte header and the beginning of the chunks, so the damage shows up
  // after the header has been accepted.
  FilePath badPath;
  badPath.AttachReadMemory(bad.data(), static_cast<int64_t>(bad.size()));
  EXPECT_FALSE(MergeDocument(target, badPath, 3));
  // The count is still the 3 objects from the good merge. A failed merge leaves the target as it
  // was, so the caller can go on using the document.
  EXPECT_EQ(Count(target->GetObjectList()), 3);
  BaseDocument::Free(target);
  BaseDocument::Free(source);
}

TEST_F(Document, CloneCopiesTheSceneWithLinksIntoTheCopy) {
  BaseDocument* doc = BuildScene();
  auto* copy = static_cast<BaseDocument*>(doc->GetClone(kCopyKeepGuid, nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Count(copy->GetObjectList()), 3);
  EXPECT_EQ(Count(copy->GetMaterialList()), 1);
  EXPECT_EQ(Count(copy->GetLayerList()), 1);
  EXPECT_EQ(Count(copy->GetSceneHookList()), 2);
  BaseObject* camera = copy->GetFirstObject()->GetNext();
  // The pointer must differ from the source's camera. Without this check, the next one would also
  // pass if the copy shared the source's objects.
  EXPECT_NE(camera, doc->GetFirstObject()->GetNext());
  EXPECT_EQ(copy->GetSceneCamera(), camera);
  auto* quad = copy->GetFirstObject()->GetDown();
  auto* tag = static_cast<TextureTag*>(quad->FindTag(TextureTagIds::kType));
  EXPECT_EQ(tag->GetMaterial(), copy->GetFirstMaterial());
  // A link to an element outside the copied document becomes null.
  {
    BaseDocument* other = BuildScene();
    auto* source = static_cast<TextureTag*>(doc->GetFirstObject()->GetDown()->FindTag(TextureTagIds::kType));
    // The source tag now points to a material of another document, which has no counterpart in the
    // copy that the link could be moved to.
    source->SetMaterial(other->GetFirstMaterial());
    auto* second = static_cast<BaseDocument*>(doc->GetClone(kCopyKeepGuid, nullptr));
    ASSERT_NE(second, nullptr);
    auto* copied = static_cast<TextureTag*>(second->GetFirstObject()->GetDown()->FindTag(TextureTagIds::kType));
    EXPECT_EQ(copied->GetMaterial(), nullptr);
    EXPECT_EQ(source->GetMaterial(), other->GetFirstMaterial());
    // The link is put back before other is freed, so the source tag does not keep pointing at a
    // material that is gone.
    source->SetMaterial(doc->GetFirstMaterial());
    BaseDocument::Free(second);
    BaseDocument::Free(other);
  }
  // The settings hook of a copy gets fresh settings nodes; the scene itself
  // saves and loads as the source's does.
  const Bytes a = SaveFrom(copy);
  BaseDocument* back = LoadFromBytes(a);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Count(back->GetObjectList()), 3);
  // After copy, save and load, the scene camera is again the object after the first one, so the
  // link was written from the copy and joined anew.
  EXPECT_EQ(back->GetSceneCamera(), back->GetFirstObject()->GetNext());
  BaseDocument::Free(back);
  BaseDocument::Free(copy);
  BaseDocument::Free(doc);
}

TEST_F(Document, AnUndecodablePreviewIsDroppedAndTheSceneLoads) {
  BaseDocument* doc = BuildScene();
  ASSERT_EQ(doc->GetPreview()->Init(16, 16, 24, 2, 0), 1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) doc->GetPreview()->SetPixel(x, y, 200, 40, 10);
  Bytes file = SaveToBytes(doc);
  // The untouched file is loaded first. This proves that the preview was stored, so its absence
  // further down is due to the damage.
  BaseDocument* good = LoadFromBytes(file);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->GetPreview()->GetWidth(), 16);
  BaseDocument::Free(good);
  // FF D8 FF is how a JPEG stream begins: the start-of-image marker and the first byte of the next
  // marker. It leads to the picture without knowing the layout of the preview chunk.
  const size_t soi = Find(file, {0xFF, 0xD8, 0xFF});
  ASSERT_NE(soi, std::string::npos);
  // The bytes are overwritten in place, so the length of the file and of its chunks does not
  // change. Just the picture is unreadable, and the reader can still find what comes after it.
  for (size_t i = soi; i < soi + 40; ++i) file[i] = 0x5A;
  BaseDocument* back = LoadFromBytes(file);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->GetPreview()->HasStore());
  EXPECT_EQ(Count(back->GetObjectList()), 3);
  BaseDocument::Free(back);
  BaseDocument::Free(doc);
}

// Each list kind makes new members of its own kind by type.
TEST_F(Document, ListKindsMakeTheirMembers) {
  BaseDocument* doc = BaseDocument::Alloc();
  // AllocMember makes an element without putting it into the list, as the IsEmpty check at the end
  // confirms. The casts are needed because the list getters return the common RootList2D type.
  BaseList2D* cube = static_cast<RootObject*>(doc->GetObjectList())->AllocMember(5159);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->GetType(), 5159);
  BaseList2D* mesh = static_cast<RootObject*>(doc->GetObjectList())->AllocMember(5100);
  EXPECT_NE(dynamic_cast<PolygonObject*>(mesh), nullptr);
  BaseList2D* material = static_cast<RootMaterial*>(doc->GetMaterialList())->AllocMember(MaterialIds::kTypeMaterial);
  EXPECT_NE(dynamic_cast<Material*>(material), nullptr);
  BaseList2D* layer = static_cast<RootLayer*>(doc->GetLayerList())->AllocMember(LayerIds::kType);
  EXPECT_NE(dynamic_cast<LayerObject*>(layer), nullptr);
  // 5159 is a valid type for the object list above, but the layer list answers null to it, as does
  // the render data list further down. A caller therefore has to be ready for null from
  // AllocMember.
  EXPECT_EQ(static_cast<RootLayer*>(doc->GetLayerList())->AllocMember(5159), nullptr);
  BaseList2D* settings = static_cast<RootRenderData*>(doc->GetRenderDataList())->AllocMember(RenderDataIds::kType);
  EXPECT_NE(dynamic_cast<RenderData*>(settings), nullptr);
  EXPECT_EQ(static_cast<RootRenderData*>(doc->GetRenderDataList())->AllocMember(5159), nullptr);
  // The new members were not inserted, so the document does not delete them and the test has to.
  for (BaseList2D* e : {cube, mesh, material, layer, settings}) DeleteObj(e);
  // A member that could not be made is not reported as inserted.
  RootList2D* list = doc->GetObjectList();
  EXPECT_FALSE(list->InsertFirst(nullptr));
  EXPECT_FALSE(list->InsertLast(nullptr));
  EXPECT_FALSE(list->InsertBefore(nullptr, nullptr));
  EXPECT_FALSE(list->InsertAfter(nullptr, nullptr));
  // After four refused insertions the list is still empty, so a null member left nothing behind.
  EXPECT_TRUE(list->IsEmpty());
  BaseDocument::Free(doc);
}

// A unit-scale value made directly is in unit 3; one the value type makes
// without a source is in unit 2; a copy takes its source's.
TEST_F(Document, UnitScaleValuesWithAndWithoutASource) {
  UnitScaleData direct;
  EXPECT_EQ(direct.scale, 1.0);
  EXPECT_EQ(direct.unit, 3);
  GeData made;
  ASSERT_TRUE(made.InitCustom(UnitScaleData::kTypeId, nullptr));
  auto* u = static_cast<const UnitScaleData*>(made.GetCustomData());
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->scale, 1.0);
  EXPECT_EQ(u->unit, 2);
  GeData copied;
  ASSERT_TRUE(copied.InitCustom(UnitScaleData::kTypeId, &direct));
  // The source is in unit 3 and the type's own default is 2, so a 3 here can just come from
  // copying the source.
  EXPECT_EQ(static_cast<const UnitScaleData*>(copied.GetCustomData())->unit, 3);
}

// A preview that holds only its stored JPEG bytes is written as a preview.
TEST_F(Document, APreviewOfStoredBytesIsWritten) {
  BaseBitmap picture;
  ASSERT_EQ(picture.Init(16, 8, 24, 2, 0), 1);
  MemoryFile memory;
  FilePath target;
  target.AttachWriteMemory(&memory);
  ASSERT_EQ(picture.Save(target, BitmapFormat::kJpeg, nullptr, 0), 1);
  const uint8_t* jpeg = nullptr;
  int64_t size = 0;
  // JoinBlocks gives the written picture as one run of bytes with its size, which is the form that
  // SetRawData takes.
  ASSERT_TRUE(memory.JoinBlocks(&jpeg, &size));
  BaseDocument* doc = BuildScene();
  ASSERT_EQ(doc->GetPreview()->SetRawData(jpeg, size), 1);
  // The preview now has the encoded bytes but no pixel store. Saving must therefore not use
  // HasStore to decide whether there is a preview to write.
  ASSERT_FALSE(doc->GetPreview()->HasStore());
  BaseDocument* back = LoadFromBytes(SaveToBytes(doc));
  ASSERT_NE(back, nullptr);
  // Width and height differ, 16 and 8, so the check would also notice if they were exchanged.
  EXPECT_EQ(back->GetPreview()->GetWidth(), 16);
  EXPECT_EQ(back->GetPreview()->GetHeight(), 8);
  BaseDocument::Free(back);
  BaseDocument::Free(doc);
}

TEST_F(Document, TruncatedFilesFailCleanly) {
  BaseDocument* doc = BuildScene();
  Bytes file = SaveToBytes(doc);
  // The cuts fall right after the 13-byte header, early in the chunks, at a third, at half and two
  // bytes before the end. The last one matters most: nearly the whole scene has been read by then,
  // and the answer must still be null and not a partial document.
  for (size_t cut : {size_t(13), size_t(30), file.size() / 3, file.size() / 2, file.size() - 2}) {
    Bytes part(file.begin(), file.begin() + static_cast<long>(cut));
    EXPECT_EQ(LoadFromBytes(part), nullptr) << cut;
  }
  EXPECT_FALSE(SaveDocument(nullptr, FilePath()));
  BaseDocument::Free(doc);
}

TEST(TesseraDocumentPref, SettersKeepTheRangesConsistent) {
  DocumentPref p;
  // The setter clamps the rate to 1 to 1000, so 0 becomes 1 and 5000 becomes 1000. The lower limit
  // keeps a zero rate from getting in this way.
  p.SetFrameRate(0);
  EXPECT_EQ(p.GetFrameRate(), 1);
  p.SetFrameRate(5000);
  EXPECT_EQ(p.GetFrameRate(), 1000);
  p.SetMinTime(BaseTime::FromSeconds(-700));
  EXPECT_EQ(p.GetMinTime(), BaseTime::FromSeconds(-600));
  p.SetMinTime(BaseTime::FromSeconds(1));
  p.SetLoopStart(BaseTime::FromSeconds(2));
  // The maximum may not fall below the minimum, so 0.5 s is raised to 1 s. The loop must lie
  // within the range, which pulls its start back from 2 s to 1 s, and its end to 1 s as well.
  p.SetMaxTime(BaseTime::FromSeconds(0.5));
  EXPECT_EQ(p.GetMaxTime(), BaseTime::FromSeconds(1));
  EXPECT_EQ(p.GetLoopStart(), BaseTime::FromSeconds(1));
  EXPECT_EQ(p.GetLoopEnd(), BaseTime::FromSeconds(1));
  p.SetMaxTime(BaseTime::FromSeconds(10));
  p.SetLoopEnd(BaseTime::FromSeconds(4));
  // With the loop end at 4 s, a start of 6 s is cut to 4 s. The end is limited the other way round
  // below: 2 s is raised to the start at 3 s. The value being set gives way, and the other one
  // stays.
  p.SetLoopStart(BaseTime::FromSeconds(6));
  EXPECT_EQ(p.GetLoopStart(), BaseTime::FromSeconds(4));
  p.SetLoopStart(BaseTime::FromSeconds(3));
  p.SetLoopEnd(BaseTime::FromSeconds(2));
  EXPECT_EQ(p.GetLoopEnd(), BaseTime::FromSeconds(3));
}

TEST(TesseraDocumentPref, StoredFormKeepsRateAsReadAndRaisesTheMinimum) {
  DocumentPref p;
  p.SetFactor(2.5);
  p.SetFlagA(true);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) { p.Write(&hf); });
  // Frame rate 0 and a minimum of -700 s in the stored form.
  const size_t rate = Find(bytes, {kTagInt32, 0, 0, 0, 30});
  // The pattern is the integer tag and the default frame rate of 30. The number after the tag is
  // set to 0, which SetFrameRate would not let through, to see what the reader does with it.
  ASSERT_NE(rate, std::string::npos);
  WriteBE32(bytes, rate + 1, 0);
  // A chunk of negative level holds nothing the reader takes: the
  // preferences keep what they had.
  struct Case {
    int32_t level;
    int32_t rate;
    double factor;
    bool flagA;
  } cases[] = {{0, 0, 1.0, false}, {1, 0, 2.5, false}, {4, 0, 2.5, true}, {-1, 30, 1.0, false}};
  // A higher level takes more of the chunk: 0 reads the rate but not the factor, 1 adds the factor
  // and 4 adds flag A. At -1 nothing is taken and the rate stays at 30. The 0 is kept as read and
  // not raised to 1 as in the setter, so code that divides by the rate cannot count on the
  // setter's limit.
  for (const Case& k : cases) {
    Bytes patched = bytes;
    // The file header takes 13 bytes, and the level stands five bytes into the chunk start, after
    // the tag and the id.
    WriteBE32(patched, 13 + 5, k.level);
    ReadStream rs(patched);
    ASSERT_TRUE(rs.opened);
    DocumentPref q;
    q.SetMinTime(BaseTime::FromSeconds(-700));
    ASSERT_TRUE(rs.hf.GetError() == 0);
    uint8_t tag = 0;
    int32_t id = 0, level = 0;
    // The chunk start and its ids are read here because DocumentPref::Read begins behind them and
    // receives the id and level as arguments.
    ASSERT_TRUE(rs.hf.ReadChunkStart(&tag));
    ASSERT_TRUE(rs.hf.ReadChunkIds(&id, &level));
    EXPECT_TRUE(q.Read(&rs.hf, id, level));
    // Stopping early because of a low or negative level is not an error for the stream, even
    // though values are left unread in the chunk.
    EXPECT_EQ(rs.hf.GetError(), 0);
    EXPECT_EQ(q.GetFrameRate(), k.rate) << k.level;
    EXPECT_EQ(q.GetMaxTime(), BaseTime::FromSeconds(3)) << k.level;
    EXPECT_EQ(q.GetFactor(), k.factor) << k.level;
    EXPECT_EQ(q.GetFlagA(), k.flagA) << k.level;
  }
}

TEST_F(Document, KeysKeepTheirOwnTangentSettingsInTheDocument) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* o = AllocListElementByType(ObjectIds::kTypeNullObject);
  doc->InsertObject(o, nullptr, nullptr);
  auto* track = new CTrack();
  ASSERT_TRUE(track->InitForParam(o, ParamPath(903)));
  o->AppendTrack(track);
  CCurve* curve = track->GetCurve(0, true);
  ASSERT_NE(curve, nullptr);
  CKey* key = curve->AddKey(BaseTime::FromSeconds(1), nullptr);
  ASSERT_NE(key, nullptr);
  // The user's own settings: preset 4.
  key->SetAutoTangentMode(curve, 0);
  key->SetInterpolation(curve, 2);
  key->ChangeBit(kKeyBitBroken, 1);
  // The preset is not set directly here; it follows from the mode, the interpolation and the
  // broken bit, which match none of the fixed presets.
  ASSERT_EQ(key->GetTangentPreset(), 4);
  // Leaving preset 4 is the moment when the key's own settings are saved, because the fixed preset
  // then overwrites them, as the cleared broken bit shows. Saving later, on the step from 1 to 3,
  // would store the values of the preset in their place.
  key->SetTangentPreset(curve, 1);
  EXPECT_EQ(key->GetTangentPreset(), 1);
  EXPECT_FALSE(key->GetBit(kKeyBitBroken));
  key->SetTangentPreset(curve, 3);  // from one fixed preset to another: nothing saved
  key->SetTangentPreset(curve, 4);
  EXPECT_EQ(key->GetAutoTangentMode(), 0);
  EXPECT_EQ(key->GetInterpolation(), 2);
  EXPECT_TRUE(key->GetBit(kKeyBitBroken));
  EXPECT_EQ(key->GetTangentPreset(), 4);
  // Without a document preset 4 has nothing to give back.
  CCurve loose;
  CKey* alone = loose.AddKey(BaseTime::FromSeconds(1), nullptr);
  alone->SetInterpolation(&loose, 2);
  alone->SetTangentPreset(&loose, 2);
  alone->SetTangentPreset(&loose, 4);
  // The request for preset 4 changes nothing: this curve belongs to no document, so nothing could
  // be saved, and the key stays on preset 2.
  EXPECT_EQ(alone->GetTangentPreset(), 2);
  BaseDocument::Free(doc);
}

// Set A of the key settings: taken from one key, put on another, stored in
// the file, and what a curve gives a key it sets up (without bit 43).
TEST_F(Document, KeySettingsAAreTakenFromAKeyAndGivenToOthers) {
  BaseDocument* doc = BaseDocument::Alloc();
  CCurve curve;
  for (double t : {0.0, 1.0, 2.0}) ASSERT_NE(curve.AddKey(BaseTime::FromSeconds(t), nullptr), nullptr);
  // The values 0, 4 and 6 rise on both sides of the middle key. Its soft tangent must therefore
  // rise too, which the checks on the right handle use at the end.
  curve.GetKey(0)->SetValue(&curve, 0);
  curve.GetKey(1)->SetValue(&curve, 4);
  curve.GetKey(2)->SetValue(&curve, 6);
  CKey* model = curve.GetKey(0);
  model->SetInterpolation(&curve, 3);
  model->SetAutoTangentMode(&curve, 2);
  // ChangeBit with 1 sets a bit and with 2 clears it. All eleven bits of the set are given a known
  // state, so the expected table does not depend on what a new key starts with.
  for (int32_t bit : {38, 43, 46, 85}) model->ChangeBit(bit, 1);
  for (int32_t bit : {39, 40, 41, 42, 44, 45, 84}) model->ChangeBit(bit, 2);
  doc->SetKeyDefaultsA(model);
  const KeyDefaultsA& a = doc->GetKeyDefaultsRecordA();
  EXPECT_EQ(a.values[0], 3);
  EXPECT_EQ(a.values[1], 2);
  const uint8_t expected[11] = {1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};  // bits 38 to 46, 84, 85
  // Byte i belongs to bit kBits[i] and not to bit i: bit 43 is in byte 5, and bit 85 in byte 10.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(a.bytes[i], expected[i]) << "bit " << KeyDefaultsA::kBits[i];

  // The settings survive a file.
  BaseDocument* back = LoadFromBytes(SaveFrom(doc));
  ASSERT_NE(back, nullptr);
  CKey* other = curve.GetKey(2);
  // Bits 41 and 84 are 0 in the saved set and are turned on here first. The loop below then shows
  // that applying the set also clears bits and does not just add them.
  other->ChangeBit(41, 1);
  other->ChangeBit(84, 1);
  back->GetKeyDefaultsA(other);
  EXPECT_EQ(other->GetInterpolation(), 3);
  EXPECT_EQ(other->GetAutoTangentMode(), 2);
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(other->GetBit(KeyDefaultsA::kBits[i]), expected[i] != 0) << "bit " << KeyDefaultsA::kBits[i];

  // A key a curve sets up takes the same settings but bit 43, and soft
  // tangents of its neighbours (a rising curve: a rising handle).
  CKey* middle = curve.GetKey(1);
  // Bit 43 is 1 in the set and is cleared on this key, so it would come on if the curve applied
  // it. Bit 84 is the opposite case: 0 in the set, turned on here, and expected to go off.
  middle->ChangeBit(43, 2);
  middle->ChangeBit(84, 1);
  curve.ApplyKeyDefaults(back->GetKeyDefaultsRecordA(), 1);
  EXPECT_EQ(middle->GetInterpolation(), 3);
  EXPECT_EQ(middle->GetAutoTangentMode(), 2);
  EXPECT_TRUE(middle->GetBit(38));
  EXPECT_FALSE(middle->GetBit(43));
  EXPECT_FALSE(middle->GetBit(84));
  EXPECT_TRUE(middle->GetBit(85));
  EXPECT_GT(middle->GetValueRight(), 0);
  EXPECT_GT(middle->GetTimeRight().ToSeconds(), 0);
  // The keys have the indices 0 to 2, so 3 is just past the end and must be ignored.
  curve.ApplyKeyDefaults(back->GetKeyDefaultsRecordA(), 3);  // no such key: nothing
  // Both calls accept a null key, so a caller without a key at hand does not have to check first.
  doc->GetKeyDefaultsA(nullptr);
  doc->SetKeyDefaultsA(nullptr);
  BaseDocument::Free(back);
  BaseDocument::Free(doc);
}

// The take data is bound to its document by each call, also in a document
// that ran out of memory before its take system was made.
TEST(TesseraDocumentTakes, TheTakeDataAnswersItsDocumentAtEveryAllocationBudget) {
  int withoutTakes = 0;
  // Each pass allows a different number of allocations, from 0 to 399, so construction is broken
  // off at many different points. The limit covers the constructor alone and is removed before the
  // checks, so GetTakeData runs with normal memory.
  for (int64_t budget = 0; budget < 400; ++budget) {
    FailingAllocator::Install(budget);
    auto* doc = new BaseDocument();
    FailingAllocator::Remove();
    // With a very small budget the document itself may not come into being, and there is nothing
    // to check.
    if (!doc) continue;
    if (!doc->FindSceneHook(SceneHookIds::kTakeHook)) ++withoutTakes;
    TakeAccess* takes = doc->GetTakeData();
    ASSERT_NE(takes, nullptr);
    EXPECT_EQ(takes->GetDocument(), doc) << budget;
    // Without the take hook there is no main take, but the take data still exists and knows its
    // document. Callers have to check the main take for null, not the take data.
    if (!doc->FindSceneHook(SceneHookIds::kTakeHook)) EXPECT_EQ(takes->GetMainTake(), nullptr) << budget;
    delete doc;
  }
  // This guards the test itself: if no budget had produced a document without its take hook, the
  // loop would have proved nothing about that case.
  EXPECT_GT(withoutTakes, 0);
}

TEST_F(Document, TheDocumentsTimeTrackSwitch) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* o = AllocListElementByType(ObjectIds::kTypeNullObject);
  doc->InsertObject(o, nullptr, nullptr);
  auto* track = new CTrack();
  ASSERT_TRUE(track->InitForParam(o, ParamPath(903)));
  o->AppendTrack(track);
  CTrack timeTrack;
  const BaseTime first = BaseTime::FromSeconds(0), last = BaseTime::FromSeconds(10);
  // With bit 31 clear a time track maps the time (its empty curve to the
  // start); with it set only a preferred time track does.
  EXPECT_EQ(track->MapThroughTimeTrack(&timeTrack, first, last, 5, doc, nullptr), 0);
  // The time track is not a preferred one yet, so with the bit set time 5 comes back unchanged and
  // is no longer mapped to the start of the 0 to 10 s span.
  doc->ChangeBit(31, 1);
  EXPECT_EQ(track->MapThroughTimeTrack(&timeTrack, first, last, 5, doc, nullptr), 5);
  timeTrack.SetParameter(ParamPath(905), GeData(1));  // no document: refused, flag still set
  EXPECT_EQ(track->MapThroughTimeTrack(&timeTrack, first, last, 5, doc, nullptr), 0);
  // Parameter 905 on a track of the document clears the bit.
  EXPECT_TRUE(track->SetParameter(ParamPath(905), GeData(1)));
  // A single track's parameter changes the switch for the whole document, so other tracks are then
  // also mapped as they were before the bit was set.
  EXPECT_FALSE(doc->GetBit(31));
  EXPECT_EQ(track->TrackDocument(), doc);
  BaseDocument::Free(doc);
}
