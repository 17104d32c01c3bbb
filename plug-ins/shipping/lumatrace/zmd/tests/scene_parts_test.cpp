// Cameras, render settings, views, view panels and scene hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "DocumentSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/CustomData.h"
#include "DebugStopCount.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/ParamPath.h"
#include "tessera/PluginNode.h"
#include "tessera/RenderData.h"
#include "tessera/SceneHook.h"
#include "tessera/Sky.h"
#include "tessera/Variation.h"
#include "tessera/Material.h"
#include "tessera/View.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

// Reads through GetParameter and not from the container, so a value the node data derives, such as
// the field of view, is seen as a caller would see it. Tests that want the stored number ask the
// container themselves.
double GetF(BaseList2D* e, int32_t id) {
  GeData v;
  e->GetParameter(ParamPath(id), &v);
  return v.GetFloat();
}
// The integer twin of GetF. Presets and the target flag are worked out at the moment of reading,
// so this call may also change the container, as the target flag test shows.
int32_t GetI(BaseList2D* e, int32_t id) {
  GeData v;
  e->GetParameter(ParamPath(id), &v);
  return v.GetIntValue();
}

// Reads one element from a stream holding it as a member chunk.
template <typename T>
bool WriteAndRead(T& source, T& dest, int32_t version = 0) {
  // Write stores the element's member chunks without an end of their own. The extra chunk end is
  // the mark at which ReadChunks stops.
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    source.Write(&hf);
    hf.WriteChunkEnd();
  });
  // The file version is a big-endian number at byte 8 of the stream. Overwriting it makes the same
  // bytes read as a file of another version; 0 keeps the version that WriteStream put there.
  if (version) WriteBE32(bytes, 8, version);
  ReadStream rs(bytes);
  // The order counts: the chunks are read only if the stream opened, and the error state is asked
  // for last, since it tells about the whole read.
  return rs.opened && dest.ReadChunks(&rs.hf, true) && rs.hf.GetError() == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Camera

TEST(TesseraVideoPost, OnlyGlobalIlluminationGetsNodeDataWhenRead) {
  // 1023342 has node data when AllocVideoPost makes it new, but this call, which serves reading,
  // must not know it. The test of that effect's quality levels shows the same from the file's
  // side.
  struct Case {
    int32_t id;
    bool known;
  } cases[] = {{1021096, true}, {5, false}, {1023342, false}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
    // fails the check.
    bool known = !c.known;
    NodeData* data = AllocVideoPostData(c.id, &known);
    EXPECT_EQ(known, c.known) << c.id;
    EXPECT_EQ(dynamic_cast<GIData*>(data) != nullptr, c.known) << c.id;
    DeleteObj(data);
  }
}

// The expected angle is 2 * atan(aperture / (2 * focal length)). With 36 for both, that is 2 *
// atan(36 / 72) = 2 * atan(0.5).
TEST(TesseraCamera, NewCameraDefaultsAndFieldOfView) {
  BaseObject* cam = AllocListElementByType(CameraIds::kType);
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(dynamic_cast<CameraObjectData*>(cam->GetNodeData()), nullptr);
  const BaseContainer* c = cam->GetDataContainer();
  // The container keeps the defaults in their order: 1001, 1160, 500, 1006.
  const int32_t order[] = {1001, 1160, 500, 1006};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(c->GetIndexId(i), order[i]) << i;
  EXPECT_EQ(c->GetFloat(500), 36);
  EXPECT_EQ(c->GetFloat(1211), 1.0 / 30);
  EXPECT_EQ(c->GetFloat(4206), 1200);
  // An index of -1 means that 4208 is not stored at all, which reading the value could not tell
  // from a stored 0. The depth limits test sets it before it expects any limits.
  EXPECT_EQ(c->FindIndex(4208), -1);
  EXPECT_DOUBLE_EQ(GetF(cam, CameraIds::kFieldOfView), 2 * std::atan(0.5));
  // Without a document the vertical field equals the horizontal one.
  EXPECT_DOUBLE_EQ(GetF(cam, CameraIds::kVerticalFieldOfView), 2 * std::atan(0.5));
  // Writing the field of view moves the focal length; 0 or below does not.
  cam->SetParameter(ParamPath(CameraIds::kFieldOfView), GeData(2 * std::atan(0.25)));
  // Half the aperture over the tangent of half the angle: 18 / 0.25 = 72. The comparison leaves
  // room for rounding because tan and atan do not cancel exactly.
  EXPECT_NEAR(c->GetFloat(500), 72, 1e-9);
  // Zero and a negative angle would give no usable focal length, so both writes must leave the 72
  // from before in place.
  for (double bad : {0.0, -1.0}) {
    cam->SetParameter(ParamPath(CameraIds::kFieldOfView), GeData(bad));
    EXPECT_NEAR(c->GetFloat(500), 72, 1e-9);
  }
  GeData text;
  cam->GetParameter(ParamPath(CameraIds::kEquivalentText), &text);
  // EncodeCopy hands out a buffer of its own that the caller releases with FreeMem. The expected
  // text begins with a space before the two digits.
  char* s = text.GetString().EncodeCopy(Utf8);
  EXPECT_STREQ(s, " 72 mm");
  FreeMem(s);
  BaseObject::Free(cam);
}

// A preset is not stored. Reading one searches a table for the camera's present value and answers
// the entry's number, or 0 when none matches; writing one puts the entry's value into the
// container.
TEST(TesseraCamera, PresetsReadAndWrite) {
  BaseObject* cam = AllocListElementByType(CameraIds::kType);
  auto* data = static_cast<CameraObjectData*>(cam->GetNodeData());
  BaseContainer* c = cam->GetDataContainer();
  EXPECT_EQ(GetI(cam, CameraIds::kFNumberPreset), 19);  // f/8
  EXPECT_EQ(GetI(cam, CameraIds::kShutterPreset), 6);   // 1/30
  EXPECT_EQ(GetI(cam, CameraIds::kIsoPreset), 3);       // 200
  EXPECT_EQ(GetI(cam, CameraIds::kWhiteBalancePreset), 5);
  EXPECT_EQ(GetI(cam, CameraIds::kSensorPreset), 3);  // 36 mm
  c->SetFloat(CameraIds::kShutterTime, 0.5);
  EXPECT_EQ(GetI(cam, CameraIds::kShutterPreset), 0);
  // The match has a tolerance of about 0.0001. At 0.00009 above a quarter second entry 9 is still
  // found; at 0.00011 above, the answer falls to 0.
  c->SetFloat(CameraIds::kShutterTime, 0.25 + 0.00009);
  EXPECT_EQ(GetI(cam, CameraIds::kShutterPreset), 9);
  c->SetFloat(CameraIds::kShutterTime, 0.25 + 0.00011);
  EXPECT_EQ(GetI(cam, CameraIds::kShutterPreset), 0);
  // True means that the camera has dealt with the id, not that something changed: the shutter time
  // stays at 0.25011. Entry 16 below is accepted in the same way and does store its 30.
  EXPECT_TRUE(data->SetParameter(ParamPath(CameraIds::kShutterPreset), GeData(10)));
  EXPECT_DOUBLE_EQ(c->GetFloat(CameraIds::kShutterTime), 0.25 + 0.00011);
  EXPECT_TRUE(data->SetParameter(ParamPath(CameraIds::kShutterPreset), GeData(16)));
  EXPECT_EQ(c->GetFloat(CameraIds::kShutterTime), 30);
  // Here a number the camera does not take answers false, unlike the shutter preset 10 above and
  // the ISO preset 9 below, which answer true and change nothing. Callers cannot read the result
  // alike for all presets.
  EXPECT_FALSE(data->SetParameter(ParamPath(CameraIds::kWhiteBalancePreset), GeData(8)));
  EXPECT_TRUE(data->SetParameter(ParamPath(CameraIds::kWhiteBalancePreset), GeData(1)));
  EXPECT_EQ(c->GetFloat(CameraIds::kWhiteBalance), 2000);
  EXPECT_TRUE(data->SetParameter(ParamPath(CameraIds::kIsoPreset), GeData(9)));
  EXPECT_EQ(c->GetFloat(CameraIds::kIso), 200);
  EXPECT_TRUE(data->SetParameter(ParamPath(CameraIds::kFocalPreset), GeData(7)));
  EXPECT_EQ(c->GetFloat(CameraIds::kFocalLength), 300);
  // Ids it does not derive go to the container.
  EXPECT_FALSE(data->SetParameter(ParamPath(1010), GeData(5.0)));
  BaseObject::Free(cam);
}

TEST(TesseraCamera, DepthLimitsFollowTheFocusInPerspectiveOnly) {
  BaseObject* cam = AllocListElementByType(CameraIds::kType);
  BaseContainer* c = cam->GetDataContainer();
  // k = 36/36 = 1, F = 1000, G = 6.5, L = 30 for 4208 = 1.
  cam->SetParameter(ParamPath(4208), GeData(1));
  // By the values above this is 30 * 6.5 = 195, multiplied and divided by the focus of 1000. With
  // 4202 off, both limits come out as 195.
  EXPECT_DOUBLE_EQ(c->GetFloat(4204), 30 * 6.5 * 1000 / 1000);
  EXPECT_DOUBLE_EQ(c->GetFloat(4206), 30 * 6.5);
  // This write goes straight to the container and moves no limit by itself. The limits are worked
  // out anew by the SetParameter call on 4208 that follows.
  c->SetInt32(4202, 1);
  cam->SetParameter(ParamPath(4208), GeData(2));  // L = 23
  // 46 is twice L. The divisor is (1000 / 299 + 1) * 299 = 1299, so x is about 769.8 and the
  // limits lie at about 230.2 and 1769.8, the same distance before and behind the focus.
  const double x = 1000.0 * 1000 / ((1000.0 / 46 / 6.5 + 1) * 46 * 6.5);
  EXPECT_NEAR(c->GetFloat(4204), 1000 - x, 1e-9);
  EXPECT_NEAR(c->GetFloat(4206), 1000 + x, 1e-9);
  // With projection 1 the new focus of 500 is stored, but the limits keep the numbers worked out
  // for 1000.
  c->SetInt32(CameraIds::kProjection, 1);
  cam->SetParameter(ParamPath(4205), GeData(500.0));
  EXPECT_EQ(c->GetFloat(4205), 500);
  EXPECT_NEAR(c->GetFloat(4204), 1000 - x, 1e-9);
  BaseObject::Free(cam);
}

// Reading the target flag has a side effect: without a target tag that leads to an object, the
// answer is 0 and the stored flag is switched off too. The second half needs a document, since the
// film aspect is taken from its active render settings.
TEST(TesseraCamera, TargetFlagNeedsALiveTargetAndAspectComesFromRenderSettings) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* cam = AllocListElementByType(CameraIds::kType);
  doc->InsertObject(cam, nullptr, nullptr);
  cam->GetDataContainer()->SetBool(CameraIds::kTargetFlag, true);
  EXPECT_EQ(GetI(cam, CameraIds::kTargetFlag), 0);
  // The default of true makes a missing entry fail as well: the flag must be present and false.
  EXPECT_FALSE(cam->GetDataContainer()->GetBool(CameraIds::kTargetFlag, true));
  BaseTag* target = cam->CreateTag(CameraIds::kTargetTag);
  BaseObject* aim = AllocListElementByType(ObjectIds::kTypeNullObject);
  doc->InsertObject(aim, nullptr, nullptr);
  target->GetDataContainer()->SetLink(1001, aim);
  // The flag has to be set again, because the read above cleared it. Now the tag's link 1001 leads
  // to an object, and the flag holds.
  cam->GetDataContainer()->SetBool(CameraIds::kTargetFlag, true);
  EXPECT_EQ(GetI(cam, CameraIds::kTargetFlag), 1);
  // Film aspect 16/9 of the default render settings.
  EXPECT_DOUBLE_EQ(GetF(cam, CameraIds::kVerticalFieldOfView), 2 * std::atan(0.5 * 9.0 / 16.0));
  // Writing the vertical field moves the focal length by the same aspect:
  // 36 / 2 / tan(h) for the horizontal field, times 9/16.
  cam->SetParameter(ParamPath(CameraIds::kVerticalFieldOfView), GeData(2 * std::atan(0.25)));
  // With tan(h) = 0.25 the horizontal case gives 18 / 0.25 = 72, and times 9/16 that is 40.5.
  // Reading the vertical field back must then return the angle that was written.
  EXPECT_NEAR(cam->GetDataContainer()->GetFloat(500), 72 * 9.0 / 16.0, 1e-9);
  EXPECT_NEAR(GetF(cam, CameraIds::kVerticalFieldOfView), 2 * std::atan(0.25), 1e-12);
  // Puts the focal length back to 36 so that the last check does not depend on the 40.5. With 5033
  // at 1150 the vertical field equals the horizontal one, as it would for an aspect of 1.
  cam->GetDataContainer()->SetFloat(500, 36);
  doc->GetActiveRenderData()->GetDataContainer()->SetInt32(5033, 1150);
  EXPECT_DOUBLE_EQ(GetF(cam, CameraIds::kVerticalFieldOfView), GetF(cam, CameraIds::kFieldOfView));
  BaseDocument::Free(doc);
}

// ---------------------------------------------------------------------------
// Render settings

TEST(TesseraRenderData, FrameRateRoundingAndRequiredVideoPosts) {
  RenderData rd;
  struct Case {
    double in, out;
  } cases[] = {{24.0, 24}, {23.976, 23.976}, {29.97, 29.97}, {25.5, 25}, {59.94, 60}, {24.0009, 24.0009}};
  for (const Case& c : cases) {
    rd.SetParameter(ParamPath(RenderDataIds::kFrameRate), GeData(c.in));
    EXPECT_DOUBLE_EQ(rd.GetDataContainer()->GetFloat(RenderDataIds::kFrameRate), c.out) << c.in;
  }
  // An id for which no effect can be required adds nothing to the list. The write of 1021096 that
  // follows makes the effect.
  rd.SetParameter(ParamPath(RenderDataIds::kRequiredVideoPost), GeData(1));
  EXPECT_EQ(rd.GetFirstVideoPost(), nullptr);
  rd.SetParameter(ParamPath(RenderDataIds::kRequiredVideoPost), GeData(1021096));
  ASSERT_NE(rd.GetFirstVideoPost(), nullptr);
  EXPECT_EQ(rd.GetFirstVideoPost()->GetType(), 1021096);
  // Bit 4 is set by hand to see what a second request does. The effect is already in the list, so
  // none is added, but its bit 4 is cleared again.
  rd.GetFirstVideoPost()->ChangeBit(4, 1);
  rd.SetParameter(ParamPath(RenderDataIds::kRequiredVideoPost), GeData(1021096));
  EXPECT_EQ(rd.GetVideoPostList()->GetMemberCount(), 1);
  EXPECT_FALSE(rd.GetFirstVideoPost()->GetBit(4));
  EXPECT_EQ(rd.GetDataContainer()->GetInt32(RenderDataIds::kRequiredVideoPost), 1021096);
  // This effect is in no list, so it cannot serve as a predecessor. The insertion does not fail;
  // it puts the new effect at the end.
  BaseVideoPost outside(5);
  BaseVideoPost* appended = AllocVideoPost(77);
  rd.InsertVideoPost(appended, &outside);
  EXPECT_EQ(rd.GetFirstVideoPost()->GetNext(), appended);
}

// Each switch is checked twice: FindIndex shows that the entry is really stored, and the read uses
// the opposite value as its default, so a missing entry could not pass as the right one.
TEST(TesseraRenderData, NewSettingsHoldTheirSwitchDefaults) {
  RenderData rd;
  const BaseContainer* c = rd.GetDataContainer();
  struct Case {
    int32_t id;
    bool value;
  } cases[] = {{5022, true}, {6019, true}, {6024, true}, {10015, true}, {5021, false},
               {6021, false}, {6023, false}, {7004, false}, {28510, false}};
  for (const Case& k : cases) {
    EXPECT_GE(c->FindIndex(k.id), 0) << k.id;
    EXPECT_EQ(c->GetBool(k.id, !k.value), k.value) << k.id;
  }
}

TEST(TesseraRenderData, FixUpAndOutputSize) {
  // The last two rows show the ends of the range for 5128: 0 is raised to 1 and 100000 is cut to
  // 10000. Whatever 5129 held, here 3, is 0 afterwards.
  struct Case {
    int32_t samples, expected;
  } cases[] = {{100, 171}, {0, 1}, {100000, 10000}};
  for (const Case& c : cases) {
    RenderData rd;
    BaseContainer* bc = rd.GetDataContainer();
    bc->SetBool(5100, true);
    bc->SetBool(5126, true);
    bc->SetInt32(5128, c.samples);
    bc->SetFloat(5129, 3);
    rd.FixUpSettings(true);
    EXPECT_EQ(bc->GetInt32(5128), c.expected) << c.samples;
    EXPECT_EQ(bc->GetFloat(5129), 0);
    EXPECT_EQ(bc->GetInt32(5131), 1);
  }
  RenderData rd;
  // The other way into 5131: with 5124 on instead of 5100 and 5126, the value becomes 2 where the
  // loop above got 1.
  rd.GetDataContainer()->SetBool(5124, true);
  rd.FixUpSettings(false);
  EXPECT_EQ(rd.GetDataContainer()->GetInt32(5131), 2);
  // Neither a width of 0 nor a negative height is kept; both are raised to 1, so whoever divides
  // by the output size does not meet a zero.
  rd.SetOutputSize(0, -5, 1, 1);
  double w = 0, h = 0, e = 0, a = 0;
  rd.GetOutputSize(&w, &h, &e, &a);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);

  // The frame settings: each value under its own id, both ways.
  BaseContainer* bc = rd.GetDataContainer();
  bc->SetInt32(5016, 3);
  bc->SetTime(5017, BaseTime(12, 25));
  bc->SetTime(5018, BaseTime(90, 25));
  bc->SetInt32(5019, 4);
  int32_t first = 0, last = 0;
  double rate = 0;
  BaseTime from, to;
  rd.GetFrameSettings(&first, &rate, &from, &to, &last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 4);
  EXPECT_TRUE(from == BaseTime(12, 25));
  EXPECT_TRUE(to == BaseTime(90, 25));
  // These values differ from the ones stored just before, so a setter that left one out, or mixed
  // up the two frame numbers or the two times, would show.
  rd.SetFrameSettings(7, 30, BaseTime(5, 30), BaseTime(60, 30), 8);
  EXPECT_EQ(bc->GetInt32(5016), 7);
  EXPECT_DOUBLE_EQ(bc->GetFloat(RenderDataIds::kFrameRate), 30);
  EXPECT_TRUE(bc->GetTime(5017) == BaseTime(5, 30));
  EXPECT_TRUE(bc->GetTime(5018) == BaseTime(60, 30));
  EXPECT_EQ(bc->GetInt32(5019), 8);
}

// Empty lists leave no chunk of their own in the file, while the extra chunk is written even for
// plain settings. A reader must therefore take a missing list chunk as an empty list and not as an
// error.
TEST(TesseraRenderData, StoredFormAndClones) {
  RenderData rd;
  rd.GetDataContainer()->SetFloat(RenderDataIds::kWidth, 640);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) { rd.Write(&hf); });
  EXPECT_FALSE(HasChunk(bytes, 110100, 0));
  EXPECT_FALSE(HasChunk(bytes, RenderDataIds::kChunkVideoPosts, 0));
  EXPECT_FALSE(HasChunk(bytes, RenderDataIds::kChunkMultipasses, 0));
  EXPECT_TRUE(HasChunk(bytes, RenderDataIds::kChunkExtra, 0));
  RenderData back;
  // The target starts with another width, so the containers can be equal only if the read replaced
  // its value of 1 by 640.
  back.GetDataContainer()->SetFloat(RenderDataIds::kWidth, 1);
  ASSERT_TRUE(WriteAndRead(rd, back));
  EXPECT_TRUE(back.GetDataContainer()->IsEqual(*rd.GetDataContainer()));
  // Children, video posts and multipasses come back.
  rd.GetChildList()->InsertLast(RenderData::Alloc());
  rd.GetChildList()->InsertLast(RenderData::Alloc());
  // Names just the last child. Finding the name on the last child of the deep copy shows that the
  // order and the content of the children are both kept.
  static_cast<RenderData*>(rd.GetChildList()->GetLast())->SetName(String("second"));
  rd.InsertVideoPost(AllocVideoPost(1001009));
  rd.GetFirstVideoPost()->GetSecondContainer()->SetInt32(4, 4);
  rd.InsertMultipass(new MultipassObject(), nullptr);
  RenderData full;
  ASSERT_TRUE(WriteAndRead(rd, full));
  EXPECT_EQ(full.GetChildList()->GetMemberCount(), 2);
  ASSERT_NE(full.GetFirstVideoPost(), nullptr);
  EXPECT_EQ(full.GetFirstVideoPost()->GetType(), 1001009);
  EXPECT_EQ(full.GetFirstVideoPost()->GetSecondContainer()->GetInt32(4), 4);
  ASSERT_NE(full.GetFirstMultipass(), nullptr);
  EXPECT_EQ(full.GetFirstMultipass()->GetDataContainer()->GetInt32(1002), 1);
  // The flag leaves out child settings only. Video posts belong to the setting itself and are
  // copied all the same.
  auto* shallow = static_cast<RenderData*>(rd.GetClone(kCopyNoChildren, nullptr));
  ASSERT_NE(shallow, nullptr);
  EXPECT_EQ(shallow->GetFirstChild(), nullptr);
  EXPECT_NE(shallow->GetFirstVideoPost(), nullptr);
  DeleteObj(shallow);
  auto* deep = static_cast<RenderData*>(rd.GetClone(0, nullptr));
  ASSERT_NE(deep, nullptr);
  ASSERT_NE(deep->GetFirstChild(), nullptr);
  EXPECT_EQ(deep->GetChildList()->GetMemberCount(), 2);
  char* s = deep->GetLastChild()->GetName().EncodeCopy(Utf8);
  EXPECT_STREQ(s, "second");
  FreeMem(s);
  DeleteObj(deep);
}

// The table holds pointers to member functions, called on one and the same setting. Each call must
// therefore replace the profile of the call before it, under a single id.
TEST(TesseraRenderData, TheOutputProfileSettersStoreTheirBuiltInProfile) {
  RenderData rd;
  struct Case {
    void (RenderData::*set)();
    const char* name;
    int64_t size;
  } cases[] = {{&RenderData::SetColorProfileLinear, "Linear Color Space", 620},
               {&RenderData::SetColorProfileLinearGray, "Linear Color Space (Gray)", 376},
               {&RenderData::SetColorProfileGrayGamma, "Grey Gamma 2.2", 372},
               {&RenderData::SetColorProfileSRGB, "sRGB IEC61966-2.1", 664}};
  for (const Case& k : cases) {
    (rd.*k.set)();
    const GeData& value = rd.GetDataContainer()->GetData(RenderDataIds::kColorProfile);
    // The type has to be checked first, because the static_cast below checks nothing: with another
    // custom type stored here, the name and size would be read from a foreign structure.
    ASSERT_EQ(value.GetType(), ColorProfileData::kTypeId) << k.name;
    const auto* profile = static_cast<const ColorProfileData*>(value.GetCustomData());
    ASSERT_NE(profile, nullptr) << k.name;
    char* name = profile->name.EncodeCopy(Utf8);
    EXPECT_STREQ(name, k.name);
    FreeMem(name);
    EXPECT_EQ(profile->size, k.size) << k.name;
  }
}

// A child setting finds its parent through the list that holds it. The ends of an empty list and
// the neighbours beyond the first and last child are null.
TEST(TesseraRenderData, ChildSettingsReachTheirParentAndEnds) {
  RenderData top;
  EXPECT_EQ(top.GetParent(), nullptr);
  EXPECT_EQ(top.GetFirstChild(), nullptr);
  EXPECT_EQ(top.GetLastChild(), nullptr);
  RenderData* first = RenderData::Alloc();
  RenderData* second = RenderData::Alloc();
  top.GetChildList()->InsertLast(first);
  top.GetChildList()->InsertLast(second);
  EXPECT_EQ(top.GetFirstChild(), first);
  EXPECT_EQ(top.GetLastChild(), second);
  EXPECT_EQ(first->GetParent(), &top);
  EXPECT_EQ(second->GetParent(), &top);
  EXPECT_EQ(first->GetNext(), second);
  EXPECT_EQ(second->GetNext(), nullptr);
  EXPECT_EQ(second->GetPrevious(), first);
  EXPECT_EQ(first->GetPrevious(), nullptr);
  // A document's own settings have the document as the list's owner, not a setting.
  BaseDocument* doc = BaseDocument::Alloc();
  RenderData* own = RenderData::Alloc();
  ASSERT_TRUE(doc->InsertRenderData(own, nullptr, nullptr));
  // GetParent must look at what the owner is. A document owns this list, and handing it out as a
  // render setting would be a wrong cast, so the answer is null.
  EXPECT_EQ(own->GetParent(), nullptr);
  BaseDocument::Free(doc);
}

// A pass has two containers, its normal one and the pass data, and both must survive writing,
// reading and cloning. The object buffer id is 1002, but it is reported for pass type 110: a new
// pass holds 1 there and still answers -1.
TEST(TesseraRenderData, APassKeepsItsOwnSettingsThroughFilesAndCopies) {
  MultipassObject* fresh = MultipassObject::Alloc();
  ASSERT_NE(fresh, nullptr);
  // A pass is an element with child lists, like the render setting itself.
  EXPECT_TRUE((std::is_base_of_v<BaseList4D, MultipassObject>));
  EXPECT_EQ(fresh->GetDataContainer()->GetInt32(1002), 1);
  EXPECT_EQ(fresh->GetPassData()->GetEntryCount(), 0);
  EXPECT_EQ(MultipassObject::GetPassType(fresh), 0);
  EXPECT_EQ(MultipassObject::GetObjectBufferId(fresh), -1);
  fresh->GetDataContainer()->SetInt32(1000, 110);
  fresh->GetDataContainer()->SetInt32(1002, 7);
  EXPECT_EQ(MultipassObject::GetPassType(fresh), 110);
  EXPECT_EQ(MultipassObject::GetObjectBufferId(fresh), 7);
  fresh->GetPassData()->SetInt32(5, 55);
  fresh->GetPassData()->SetFloat(6, 0.25);

  RenderData rd;
  rd.InsertMultipass(fresh, nullptr);
  auto* second = MultipassObject::Alloc();
  second->GetPassData()->SetInt32(5, 2);
  // The second argument names the pass to insert after. That fixes the order the file is expected
  // to give back.
  rd.InsertMultipass(second, fresh);
  RenderData back;
  ASSERT_TRUE(WriteAndRead(rd, back));
  auto* first = static_cast<MultipassObject*>(back.GetFirstMultipass());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPassData()->GetInt32(5), 55);
  EXPECT_EQ(first->GetPassData()->GetFloat(6), 0.25);
  EXPECT_EQ(MultipassObject::GetObjectBufferId(first), 7);
  // Passes read back in the order written.
  ASSERT_NE(first->GetNext(), nullptr);
  EXPECT_EQ(first->GetNext()->GetPassData()->GetInt32(5), 2);
  EXPECT_EQ(first->GetNext()->GetPrev(), first);

  auto* copy = static_cast<MultipassObject*>(first->GetClone(0, nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPassData()->GetInt32(5), 55);
  EXPECT_EQ(copy->GetDataContainer()->GetInt32(1002), 7);
  // Free takes the pointer by reference and sets it to null, which is what the next line checks.
  MultipassObject::Free(copy);
  EXPECT_EQ(copy, nullptr);
}

// In files before version 8010, a set bit 16 on a video post also turns on bit 4 during the read.
// The rows 8009 and 8010 sit on either side of that limit. A multipass with the same bit is
// written beside the effect to show that the rule is for video posts.
TEST(TesseraRenderData, VideoPostsOfFilesBefore8010SetBit4FromBit16) {
  RenderData rd;
  rd.InsertVideoPost(AllocVideoPost(1001009));
  rd.GetFirstVideoPost()->ChangeBit(16, 1);
  rd.InsertMultipass(new MultipassObject(), nullptr);
  rd.GetFirstMultipass()->ChangeBit(16, 1);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    rd.Write(&hf);
    hf.WriteChunkEnd();
  });
  // Element parts at level 2 hold nothing that files before 11600 laid out
  // differently, so the same bytes read under an older version.
  const Bytes element = ChunkStart(110050, 8);
  // The last byte of the pattern is the low byte of the chunk level, so writing 2 there turns
  // level 8 into level 2 without moving anything else. A patched place no longer matches, and the
  // search goes on one byte further.
  for (size_t at = Find(bytes, element); at != std::string::npos; at = Find(bytes, element, at + 1))
    bytes[at + element.size() - 1] = 2;
  struct Case {
    int32_t version;
    bool bit4;
  } cases[] = {{8000, true}, {8009, true}, {8010, false}, {20021, false}};
  for (const Case& c : cases) {
    // Each round patches a copy, so the version of one row does not reach the next.
    Bytes b = bytes;
    WriteBE32(b, 8, c.version);
    ReadStream rs(b);
    RenderData back;
    ASSERT_TRUE(rs.opened && back.ReadChunks(&rs.hf, true) && rs.hf.GetError() == 0) << c.version;
    ASSERT_NE(back.GetFirstVideoPost(), nullptr) << c.version;
    EXPECT_TRUE(back.GetFirstVideoPost()->GetBit(16)) << c.version;
    EXPECT_EQ(back.GetFirstVideoPost()->GetBit(4), c.bit4) << c.version;
    // Multipasses keep their bits as stored.
    ASSERT_NE(back.GetFirstMultipass(), nullptr) << c.version;
    EXPECT_FALSE(back.GetFirstMultipass()->GetBit(4)) << c.version;
  }
}

TEST(TesseraRenderData, LegacySettingsBecomeVideoPosts) {
  // A settings chunk of a file older than 7500 holds the whole container.
  BaseContainer legacy;
  legacy.SetInt32(5001, 2);
  legacy.SetBool(5030, true);
  legacy.SetBool(5050, false);
  legacy.SetInt32(5002, 7);
  legacy.SetString(5000, String("Old"));
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(RenderDataIds::kType, 0);
    hf.WriteContainer(legacy);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  for (int32_t version : {7000, 7500}) {
    Bytes b = bytes;
    WriteBE32(b, 8, version);
    ReadStream rs(b);
    ASSERT_TRUE(rs.opened);
    RenderData rd;
    // The effect is put in before the read to show what the old chunk does to the list: for
    // version 7000 it is taken out, and an effect of type 1001009 stands in its place.
    rd.InsertVideoPost(AllocVideoPost(1001049));
    ASSERT_TRUE(rd.ReadChunks(&rs.hf, true));
    if (version == 7500) {
      // Newer files do not carry this chunk: it is skipped.
      EXPECT_EQ(rd.GetDataContainer()->GetInt32(5001), 3);
      continue;
    }
    // The old container is converted and not copied over: the chunk holds 7 under 5002, yet the
    // setting ends with 2.
    EXPECT_EQ(rd.GetDataContainer()->GetInt32(5002), 2);
    BaseVideoPost* vp = rd.GetFirstVideoPost();
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->GetType(), 1001009);  // 1001049 was removed
    EXPECT_TRUE(vp->GetDataContainer()->GetBool(1000));
    EXPECT_TRUE(vp->GetDataContainer()->GetBool(1001));
    EXPECT_EQ(vp->GetDataContainer()->GetInt32(1007), 6);
    EXPECT_EQ(vp->GetNext(), nullptr);
    char* s = rd.GetName().EncodeCopy(Utf8);
    EXPECT_STREQ(s, "Old");
    FreeMem(s);
  }
}

// A render effect read without a node-data chunk of its own stays a plain
// effect of the element type; one with it takes the stored type.
TEST(TesseraRenderData, ReadEffectsTakeTheirTypeFromTheirOwnChunks) {
  // Builds the list chunk by hand with two effect elements. The first is empty; the second holds a
  // node data chunk with its id, a 0 and its name, and that id becomes the type of the effect.
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(110100, 0);
    hf.WriteChunkStart(RenderDataIds::kTypeVideoPost, 0);
    hf.WriteChunkEnd();
    hf.WriteChunkStart(RenderDataIds::kTypeVideoPost, 0);
    hf.WriteChunkStart(110064, 0);
    hf.WriteInt32(1234567);
    hf.WriteInt32(0);
    hf.WriteString(String("Effect"));
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  ReadStream rs(bytes);
  RootVideoPost effects;
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  // Read expects the chunk header to be consumed already and gets the id and level as arguments.
  // The two calls must come in this order and before Read.
  ASSERT_TRUE(rs.hf.ReadChunkStart(&tag) && rs.hf.ReadChunkIds(&id, &level));
  ASSERT_TRUE(effects.Read(&rs.hf, id, level));
  EXPECT_EQ(rs.hf.GetError(), 0);
  ASSERT_EQ(effects.GetMemberCount(), 2);
  EXPECT_EQ(effects.GetFirst()->GetType(), RenderDataIds::kTypeVideoPost);
  EXPECT_EQ(effects.GetFirst()->GetNext()->GetType(), 1234567);
}

TEST(TesseraRenderData, BadListMarkerIsAFormatError) {
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(RenderDataIds::kChunkVideoPosts, 0);
    // A list chunk must start with a marker the reader knows, and 5 is none. The read has to
    // answer false and also leave the format error on the stream, since callers may look at
    // either.
    hf.WriteInt32(5);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  ReadStream rs(bytes);
  RenderData rd;
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  ASSERT_TRUE(rs.hf.ReadChunkStart(&tag) && rs.hf.ReadChunkIds(&id, &level));
  EXPECT_FALSE(rd.Read(&rs.hf, id, level));
  EXPECT_EQ(rs.hf.GetError(), kHyperErrFormat);
}

// ---------------------------------------------------------------------------
// Views and panels

TEST(TesseraView, DisplayModesAndSettings) {
  EXPECT_EQ(DisplayMode(1, 2), 17);
  EXPECT_EQ(DisplayMode(7, 0), 1100);
  EXPECT_EQ(DisplayMode(9, 0), 2);
  EXPECT_EQ(DisplayMode(4, 9), 11);
  EXPECT_EQ(DisplayMode(6, 3), 6);
  BaseDraw view;
  BaseObject* cam = view.GetDefaultCamera();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->GetRelativePosition(), Vector(600.0001, 300, -600));
  EXPECT_DOUBLE_EQ(cam->GetRelativeRotation().x, 0.7853981633974483);
  EXPECT_EQ(view.GetSceneCamera(nullptr), cam);
  // A direction is kept at length 1, so 2 along z comes back as 1.
  view.SetParameter(ParamPath(1016), GeData(Vector(0, 0, 2)));
  EXPECT_EQ(view.GetSettings().direction1016, Vector(0, 0, 1));
  // Counts the entries to show where 1022 goes: the write is accepted, but the container does not
  // grow, because the value is kept in the view's record.
  const int32_t entries = view.GetDataContainer()->GetEntryCount();
  EXPECT_TRUE(view.SetParameter(ParamPath(1022), GeData(1)));
  EXPECT_EQ(view.GetDataContainer()->GetEntryCount(), entries);
  view.GetDataContainer()->SetInt32(1003, 1);
  view.GetDataContainer()->SetInt32(1042, 2);
  view.GetDataContainer()->SetInt32(1004, 7);
  view.GetDataContainer()->SetInt32(1041, 1);
  // A view of no document rebuilds its record from its container.
  view.GetDataContainer()->SetInt32(1005, 0);
  view.GetDataContainer()->SetInt32(1006, 1);
  // Mode A comes from 1003 and 1042, here DisplayMode(1, 2) = 17. Mode B has the 7 of 1004 to go
  // by, which gives 1100, but only while 1041 is on.
  EXPECT_EQ(view.UpdateSettings().displayModeA, 17);
  EXPECT_EQ(view.GetSettings().displayModeB, 1100);
  // Index 1 stands for id 1006, as the array starts at 1005.
  EXPECT_TRUE(view.GetSettings().flags1005to1010[1]);
  view.GetDataContainer()->SetInt32(1041, 0);
  // With 1041 off, mode B follows mode A and becomes 17, although 1004 still holds 7. The switch
  // 1006 is also still on in the container, but its flag in the record reads false.
  EXPECT_EQ(view.UpdateSettings().displayModeB, 17);
  EXPECT_FALSE(view.GetSettings().flags1005to1010[1]);
  // Every filter switch is on except 3023 to 3025.
  EXPECT_EQ(view.GetSettings().displayFilter, 0x1A3FEFDF);
}

// A view of no document answers from its element; one of a document answers
// its name, camera and record. A view of no document rebuilds its record,
// 1022 and 1107 included, from its container.
TEST(TesseraView, DocumentViewsAnswerFromTheRecordAndCamera) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseDraw view;
  view.SetName(String("Top"));
  // The camera says 3 and the view's container says 9, so the number that 1018 answers tells which
  // of the two was asked.
  view.GetDefaultCamera()->GetDataContainer()->SetInt32(1001, 3);
  view.GetDataContainer()->SetInt32(1018, 9);
  struct Case {
    bool inDocument;
    int32_t projection;
    bool named;
  } cases[] = {{false, 9, false}, {true, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inDocument);
    view.SetDocument(c.inDocument ? doc : nullptr);
    EXPECT_EQ(view.GetParameterValue(1018).GetIntValue(), c.projection);
    EXPECT_EQ(view.GetParameterValue(1040).GetString() == String("Top"), c.named);
    EXPECT_EQ(view.GetParameterValue(ViewIds::kSceneCamera).GetLinkTarget() == view.GetDefaultCamera(), c.inDocument);
  }
  view.SetDocument(nullptr);
  BaseContainer* box = view.GetDataContainer();
  // The two switches get opposite values in both rounds, so a record that mixed them up, or kept
  // the values of the round before, would fail.
  for (bool on : {true, false}) {
    box->SetBool(1022, on);
    box->SetBool(1107, !on);
    EXPECT_EQ(view.UpdateSettings().flag1022, on);
    EXPECT_EQ(view.GetSettings().flag1107, !on);
  }
  // The fields the setter keeps in the record: a view of a document keeps
  // them through the rebuild, a view of no document takes its container's.
  box->SetFloat(1012, 4.0);
  view.SetParameter(ParamPath(1012), GeData(2.5));
  view.SetDocument(doc);
  // The rebuild for a document view leaves 1012 as the setter put it, 2.5. The 4.0 found after the
  // document is taken away shows that the setter had not touched the container.
  EXPECT_EQ(view.UpdateSettings().value1012, 2.5);
  view.SetDocument(nullptr);
  EXPECT_EQ(view.UpdateSettings().value1012, 4.0);
  // The view was detached above, so it holds no pointer to the document when that is freed. The
  // view itself lives until the end of the test.
  BaseDocument::Free(doc);
}

// The panel list of a document is written even when it holds no panel.
TEST(TesseraViewPanel, EmptyPanelListStillWritesItsListChunk) {
  RootViewPanel panels;
  RootMaterial materials;
  EXPECT_TRUE(HasChunk(WriteStream(0, [&](HyperFile& hf) { panels.Write(&hf); }), 110100, 0));
  EXPECT_FALSE(HasChunk(WriteStream(0, [&](HyperFile& hf) { materials.Write(&hf); }), 110100, 0));
}

// The view keeps a camera of its own and may also point to a camera in the scene. Both are checked
// here: the first by its position, scale and focal length, the second as a link.
TEST(TesseraView, StoredFormKeepsCameraAndRecord) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* scene = AllocListElementByType(CameraIds::kType);
  doc->InsertObject(scene, nullptr, nullptr);
  BaseDraw view;
  view.GetDefaultCamera()->SetRelativePosition(Vector(1, 2, 3));
  view.GetDefaultCamera()->SetRelativeScale(Vector(2, 2, 2));
  view.GetDefaultCamera()->GetDataContainer()->SetFloat(500, 80);
  view.SetParameter(ParamPath(1105), GeData(7.5));
  view.SetParameter(ParamPath(1033), GeData(9));
  view.SetParameter(ParamPath(1014), GeData(1024.0));
  view.SetSceneCamera(scene);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    // The objects are written ahead of the view into the same stream and must be read in that
    // order too. The view's link to the scene camera is then joined with the object that was read
    // from this stream.
    doc->GetObjectList()->WriteChunk(&hf, 1);
    view.Write(&hf);
    hf.WriteChunkEnd();
  });
  ReadStream rs(bytes);
  RootObject objects;
  ASSERT_TRUE(objects.ReadNodeChunks(&rs.hf, true));
  BaseDraw back;
  ASSERT_TRUE(back.ReadChunks(&rs.hf, true));
  EXPECT_EQ(rs.hf.GetError(), 0);
  BaseObject* cam = back.GetDefaultCamera();
  EXPECT_EQ(cam->GetRelativePosition(), Vector(1, 2, 3));
  EXPECT_EQ(cam->GetRelativeScale(), Vector(2, 2, 2));
  EXPECT_EQ(cam->GetDataContainer()->GetFloat(500), 80);
  EXPECT_EQ(back.GetSettings().value1105, 7.5);
  EXPECT_EQ(back.GetSettings().value1033, 9);
  EXPECT_EQ(back.GetSettings().value1014, 1024);
  EXPECT_TRUE(back.GetSettings().flag160);
  ASSERT_NE(objects.GetFirst(), nullptr);
  // The target is the newly read object, neither the view's own camera nor the object in the first
  // document.
  EXPECT_EQ(back.GetSceneCamera(nullptr), objects.GetFirst());
  BaseDocument::Free(doc);
}

// The record is stored in groups, and the chunk level says how many of them a file holds. The same
// bytes are read under several levels: level 0 brings in value1012, level 3 the direction as well,
// level 5 value1033 and level 12 flag1106.
TEST(TesseraView, RecordLevelsReadOnlyTheirGroups) {
  BaseDrawPref source;
  source.value1012 = 5;
  source.direction1016 = Vector(1, 0, 0);
  source.value1033 = 8;
  source.flag1106 = false;
  source.flag160 = false;
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) { source.Write(&hf); });
  // A negative level reads no group, not even the first.
  struct Case {
    int32_t level;
    bool first, direction, value1033, flag1106;
  } cases[] = {{-1, false, false, false, false},
               {0, true, false, false, false},
               {3, true, true, false, false},
               {5, true, true, true, false},
               {12, true, true, true, true}};
  for (const Case& c : cases) {
    Bytes b = bytes;
    // The first chunk begins at byte 13. Its start tag takes one byte and its id four, so the
    // level lies at byte 18.
    WriteBE32(b, 13 + 5, c.level);
    ReadStream rs(b);
    uint8_t tag = 0;
    int32_t id = 0, level = 0;
    ASSERT_TRUE(rs.hf.ReadChunkStart(&tag) && rs.hf.ReadChunkIds(&id, &level));
    BaseDrawPref r;
    r.flag1044 = true;  // no stored row: kept
    // The chunk still holds the full record, more than a low level lets the reader take. What is
    // left unread must not turn into an error.
    ASSERT_TRUE(r.Read(&rs.hf, id, level));
    EXPECT_EQ(r.value1012, c.first ? 5 : 0) << c.level;
    EXPECT_EQ(r.direction1016 == Vector(1, 0, 0), c.direction) << c.level;
    EXPECT_EQ(r.value1033 == 8, c.value1033) << c.level;
    EXPECT_EQ(r.flag1106 == false, c.flag1106) << c.level;
    // The flag was written as false and is still true after the read at each of these levels, so
    // the stored value is not what counts.
    EXPECT_TRUE(r.flag160);
    EXPECT_TRUE(r.flag1044);
  }
}

TEST(TesseraView, Value1105IsTakenFromTheSecondOfItsSixCopies) {
  // 7.5 and -7.5 differ only in the sign byte: the first difference of the
  // two streams lies in the first copy.
  BaseDrawPref plus, minus;
  plus.value1105 = 7.5;
  minus.value1105 = -7.5;
  const Bytes a = WriteStream(0, [&](HyperFile& hf) { plus.Write(&hf); });
  const Bytes b = WriteStream(0, [&](HyperFile& hf) { minus.Write(&hf); });
  ASSERT_EQ(a.size(), b.size());
  Bytes patched = a;
  const size_t first = FirstDifference(a, b);
  // Also catches two equal streams, since npos is not below the size.
  ASSERT_LT(first, a.size());
  // Only one byte changes, so the first copy now says -7.5 and the others still say 7.5. The read
  // must not take its value from the first.
  patched[first] = b[first];
  ReadStream rs(patched);
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  ASSERT_TRUE(rs.hf.ReadChunkStart(&tag) && rs.hf.ReadChunkIds(&id, &level));
  BaseDrawPref r;
  ASSERT_TRUE(r.Read(&rs.hf, id, level));
  EXPECT_EQ(r.value1105, 7.5);
}

// Views are made on demand. GetView with a usable index fills the list up to four, while
// GetViewList only shows what is there, so the tests count through the list to avoid making views
// by looking.
TEST(TesseraViewPanel, DefaultViewsAndStoredForm) {
  ViewPanel empty;
  EXPECT_EQ(empty.GetView(-1), nullptr);
  EXPECT_EQ(empty.GetViewList()->GetMemberCount(), 0);
  BaseDraw* third = empty.GetView(2);
  ASSERT_EQ(empty.GetViewList()->GetMemberCount(), 4);
  // D, C, B, A: the third is B, a camera of projection 3.
  EXPECT_EQ(third->GetDefaultCamera()->GetDataContainer()->GetInt32(1001), 3);
  EXPECT_EQ(empty.GetView(0)->GetDefaultCamera()->GetDataContainer()->GetInt32(1001), 0);
  EXPECT_EQ(empty.GetView(0)->GetDataContainer()->GetInt32(1003), 0);
  // An index beyond the end answers the last view. In list order the four default cameras have the
  // projections 0, 6, 3 and 4.
  EXPECT_EQ(empty.GetView(7)->GetDefaultCamera()->GetDataContainer()->GetInt32(1001), 4);
  EXPECT_EQ(empty.GetView(2), third);
  EXPECT_EQ(empty.GetViewList()->GetMemberCount(), 4);
  // One existing view gets C, B, A before it.
  ViewPanel one;
  BaseDraw* mine = BaseDraw::Alloc();
  one.GetViewList()->InsertLast(mine);
  BaseDraw* c = one.GetView(0);
  EXPECT_EQ(c->GetDefaultCamera()->GetDataContainer()->GetInt32(1001), 6);
  // The view that was there first ends up last, at index 3, since the missing ones are put before
  // it. Its index therefore changes from 0 to 3 with the first GetView call.
  EXPECT_EQ(one.GetView(3), mine);
  // A panel without views writes no view chunk and reads back empty.
  ViewPanel bare;
  bare.GetPanelData()->SetInt32(3, 3);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) { bare.Write(&hf); hf.WriteChunkEnd(); });
  EXPECT_FALSE(HasChunk(bytes, ViewIds::kChunkPanelViews, 0));
  ViewPanel back;
  ReadStream rs(bytes);
  ASSERT_TRUE(back.ReadChunks(&rs.hf, true));
  EXPECT_EQ(back.GetViewList()->GetMemberCount(), 0);
  EXPECT_EQ(back.GetPanelData()->GetInt32(3), 3);
  ViewPanel full;
  // The views made on demand above are now real members of the list, so they are written and come
  // back as four.
  ASSERT_TRUE(WriteAndRead(empty, full));
  EXPECT_EQ(full.GetViewList()->GetMemberCount(), 4);
}

// ---------------------------------------------------------------------------
// Scene hooks

TEST(TesseraSceneHook, UnknownHooksKeepTheirBytesAndOldFilesDropThem) {
  BaseSceneHook hook(0);
  EXPECT_EQ(hook.GetType(), SceneHookIds::kClass);
  // A hook of another id as a file would hold it: id, 0, name, then data.
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    // A hand-made chunk at level 6. The fields after the name, 77 and the text, belong to the hook
    // itself, and the reader has to keep them without knowing their meaning.
    hf.WriteChunkStart(110064, 6);
    hf.WriteInt32(123456);
    hf.WriteInt32(0);
    hf.WriteString(String("Other"));
    hf.WriteInt32(77);
    hf.WriteString(String("payload"));
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  for (int32_t version : {13000, 11500}) {
    Bytes b = bytes;
    WriteBE32(b, 8, version);
    ReadStream rs(b);
    BaseSceneHook read(0);
    ASSERT_TRUE(read.ReadChunks(&rs.hf, true));
    EXPECT_EQ(read.GetType(), 123456);
    Bytes again = WriteStream(0, [&](HyperFile& hf) { read.Write(&hf); });
    // The level shows what happened to the data. A hook from version 13000 is written back at its
    // level 6; one from 11500 has lost its data and is written at level 0.
    const size_t at = Find(again, ChunkStart(110064, version == 13000 ? 6 : 0));
    ASSERT_NE(at, std::string::npos) << version;
    const Bytes payload = Body(bytes);
    const size_t original = Find(bytes, ChunkStart(110064, 6));
    if (version == 13000) {
      // The same bytes after the chunk header.
      Bytes tail(again.begin() + static_cast<long>(at), again.end());
      // The last byte is left out because it is the end mark of the enclosing element, which the
      // handmade stream adds and a plain Write does not.
      Bytes expect(bytes.begin() + static_cast<long>(original), bytes.end() - 1);
      EXPECT_EQ(tail, expect);
    } else {
      EXPECT_EQ(Find(again, {kTagInt32, 0, 0, 0, 77}), std::string::npos);
    }
    auto* clone = static_cast<BaseSceneHook*>(read.GetClone(kCopyKeepGuid, nullptr));
    ASSERT_NE(clone, nullptr);
    // The clone is judged by the bytes it writes, so a payload lost in copying would show in the
    // round for version 13000.
    EXPECT_EQ(WriteStream(0, [&](HyperFile& hf) { clone->Write(&hf); }), again);
    DeleteObj(clone);
  }
}

TEST(TesseraSceneHook, CloneOfAHookWithoutAnId) {
  BaseSceneHook hook;
  EXPECT_EQ(hook.GetType(), SceneHookIds::kClass);
  // The clone is made with the class type as its id; the copy reports the
  // differing id and gives it the source's.
  const int64_t stops = DebugStopCount();
  auto* clone = static_cast<BaseSceneHook*>(hook.GetClone(0, nullptr));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetHookId(), 0);
  // The counter runs on through the whole program, so its earlier value is kept and a difference
  // of exactly one is expected: one report for the clone and no more.
  EXPECT_EQ(DebugStopCount(), stops + 1);
  DeleteObj(clone);
}

TEST(TesseraSceneHook, SettingsHookDataNeedsItsListsAndReplacesDefaults) {
  BaseSceneHookData bare;
  // Data without its lists refuses to be written, and refuses to be read below. The stream still
  // serves as something to open for that read.
  Bytes refused = WriteStream(0, [&](HyperFile& hf) { EXPECT_FALSE(bare.Write(&hf)); });
  ReadStream rs(refused);
  EXPECT_FALSE(bare.ReadData(&rs.hf, 110064, 2));
  // A chunk of negative level holds no list: the lists are emptied and
  // nothing is read.
  {
    BaseDocument* fresh = BaseDocument::Alloc();
    auto* lists = static_cast<BaseSceneHookData*>(fresh->GetFirstSceneHook()->GetNodeData());
    ASSERT_EQ(lists->GetList(10)->GetMemberCount(), 4);
    const Bytes nothing = WriteStream(0, [](HyperFile&) {});
    ReadStream none(nothing);
    // An empty read is a success, not a failure. The lists held four default nodes before, so
    // finding 0 shows that they are emptied even though the chunk brings nothing to replace them.
    EXPECT_TRUE(lists->ReadData(&none.hf, 110064, -1));
    EXPECT_EQ(none.hf.GetError(), 0);
    EXPECT_EQ(lists->GetList(10)->GetMemberCount(), 0);
    EXPECT_EQ(lists->GetList(11)->GetMemberCount(), 0);
    BaseDocument::Free(fresh);
  }
  // A document read from a file has the file's four and four nodes, not
  // the defaults beside them.
  BaseDocument* doc = BaseDocument::Alloc();
  auto* data = static_cast<BaseSceneHookData*>(doc->GetFirstSceneHook()->GetNodeData());
  auto* node = static_cast<PluginNode*>(data->GetList(10)->GetFirst());
  node->SetName(String("first"));
  auto* timeline = static_cast<TLSettings*>(static_cast<PluginNode*>(data->GetList(11)->GetFirst())->GetNodeData());
  ASSERT_NE(timeline, nullptr);
  // A value unlike the default marks this object, so that the timeline settings found after
  // loading can be told from newly made ones.
  timeline->f20009 = 2.5;
  Bytes file = SaveToBytes(doc);
  BaseDocument* back = LoadFromBytes(file);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetSceneHookList()->GetMemberCount(), 2);
  BaseSceneHook* settings = back->FindSceneHook(SceneHookIds::kSettingsHook);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings, back->GetFirstSceneHook());
  auto* backData = static_cast<BaseSceneHookData*>(settings->GetNodeData());
  ASSERT_NE(backData, nullptr);
  // A new document already has four nodes in each list. Four here, and not eight, shows that the
  // nodes from the file took the place of the defaults.
  EXPECT_EQ(backData->GetList(10)->GetMemberCount(), 4);
  EXPECT_EQ(backData->GetList(11)->GetMemberCount(), 4);
  char* s = static_cast<PluginNode*>(backData->GetList(10)->GetFirst())->GetName().EncodeCopy(Utf8);
  EXPECT_STREQ(s, "first");
  FreeMem(s);
  // The timeline settings travel only inside a document: its file carries
  // them, and a read gives them back marked as read.
  auto* tl = dynamic_cast<TLSettings*>(
      static_cast<PluginNode*>(backData->GetList(11)->GetFirst())->GetEntry(0)
          ? static_cast<PluginNode*>(backData->GetList(11)->GetFirst())->GetEntry(0)->data
          : nullptr);
  ASSERT_NE(tl, nullptr);
  EXPECT_TRUE(tl->wasRead);
  EXPECT_EQ(tl->f20009, 2.5);
  EXPECT_NE(back->FindSceneHook(SceneHookIds::kTakeHook), nullptr);
  // A copy needs the lists on both sides and settings-hook data as its target.
  EXPECT_FALSE(bare.CopyTo(data, 0, nullptr));
  EXPECT_FALSE(data->CopyTo(&bare, 0, nullptr));
  EXPECT_FALSE(data->CopyTo(timeline, 0, nullptr));
  EXPECT_TRUE(data->CopyTo(backData, 0, nullptr));
  BaseDocument::Free(back);
  BaseDocument::Free(doc);
}

// The nodes hang in a list of the document's settings hook, made as they are needed. A null
// document answers null for both calls, and a new document has no first node.
TEST(TesseraSceneHook, TimedHookNodes) {
  EXPECT_EQ(BaseDocument::GetFirstHookNode(nullptr), nullptr);
  EXPECT_EQ(BaseDocument::AddHookNode(nullptr, nullptr, BaseTime(), String("x")), nullptr);
  BaseDocument* doc = BaseDocument::Alloc();
  EXPECT_EQ(BaseDocument::GetFirstHookNode(doc), nullptr);
  BaseList2D* a = BaseDocument::AddHookNode(doc, nullptr, BaseTime::FromSeconds(1), String("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetType(), SceneHookIds::kKeyPresetNode);
  EXPECT_EQ(a->GetDataContainer()->GetTime(1000), BaseTime::FromSeconds(1));
  EXPECT_EQ(a->GetDataContainer()->GetTime(1008), BaseTime::FromSeconds(0));
  BaseList2D* c = BaseDocument::AddHookNode(doc, nullptr, BaseTime::FromSeconds(3), String("c"));
  // The node b is added last of the three but names a as its reference, so it goes between a and
  // c. Without a reference a node goes to the end, as c did.
  BaseList2D* b = BaseDocument::AddHookNode(doc, a, BaseTime::FromSeconds(2), String("b"));
  EXPECT_EQ(BaseDocument::GetFirstHookNode(doc), a);
  EXPECT_EQ(a->GetNext(), b);
  EXPECT_EQ(b->GetNext(), c);
  // A reference of another type appends.
  BaseList2D other(5100);
  BaseList2D* d = BaseDocument::AddHookNode(doc, &other, BaseTime(), String("d"));
  EXPECT_EQ(c->GetNext(), d);
  // The nodes are stored with the settings hook.
  Bytes file = SaveToBytes(doc);
  BaseDocument* back = LoadFromBytes(file);
  ASSERT_NE(back, nullptr);
  BaseList2D* first = BaseDocument::GetFirstHookNode(back);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetDataContainer()->GetTime(1000), BaseTime::FromSeconds(1));
  // Counts to 4, so the node that was appended after the foreign reference has been stored too.
  int n = 0;
  for (GeListNode* x = first; x; x = x->GetNext()) ++n;
  EXPECT_EQ(n, 4);
  BaseDocument::Free(back);
  BaseDocument::Free(doc);
}

// ---------------------------------------------------------------------------
// Render-effect node data

TEST(TesseraVideoPostData, GlobalIlluminationPresetsAndSideEffects) {
  BaseVideoPost* gi = AllocVideoPost(GIData::kId);
  ASSERT_NE(dynamic_cast<GIData*>(gi->GetNodeData()), nullptr);
  BaseContainer* c = gi->GetDataContainer();
  EXPECT_EQ(c->GetInt32(1180), 6201);
  EXPECT_EQ(c->GetInt32(8192), 4120);
  EXPECT_EQ(c->GetInt32(1205), 6047);
  EXPECT_EQ(c->GetFloat(2020), 0.75);
  EXPECT_EQ(c->GetInt32(5301), -3);
  // The switches a new effect starts with.
  const struct {
    int32_t id;
    bool on;
  } switches[] = {{3816, false}, {3802, false}, {3803, false}, {3804, true},  {3817, true},  {3902, false},
                  {3903, false}, {3904, true},  {4102, false}, {4103, true},  {4104, true},  {3809, false}};
  for (const auto& s : switches) {
    EXPECT_EQ(c->GetBool(s.id, !s.on), s.on) << s.id;
  }
  gi->SetParameter(ParamPath(1180), GeData(6210));
  EXPECT_EQ(c->GetInt32(1205), 6045);
  EXPECT_EQ(c->GetInt32(2010), 6062);
  EXPECT_EQ(c->GetFloat(2020), 0.5);  // the 2010 rule
  EXPECT_EQ(c->GetInt32(5302), -1);   // the 5300 table for 6071
  EXPECT_EQ(c->GetFloat(5303), 0.3);
  EXPECT_EQ(c->GetInt32(2661), 32);
  EXPECT_EQ(GetI(gi, 1200), 2);  // 1205 of 6045 reads the method as 2
  // 6200 is the user's own: nothing else moves.
  BaseContainer before(*c);
  gi->SetParameter(ParamPath(1180), GeData(6200));
  EXPECT_EQ(c->GetInt32(1205), 6045);
  EXPECT_EQ(c->GetEntryCount(), before.GetEntryCount());
  // A preset id not in the table stores the base values only.
  gi->SetParameter(ParamPath(1180), GeData(6299));
  EXPECT_EQ(c->GetInt32(1205), 6047);
  EXPECT_EQ(c->GetInt32(2661), 64);
  // Writing 3204 above 3205 moves 3205 along and marks the settings custom.
  c->SetInt32(3205, 0);
  // The pair must stay in order. 2 is above the 0 just stored in 3205, so 3205 is raised to 2,
  // while 3200 and 1180 change to their custom values.
  gi->SetParameter(ParamPath(3204), GeData(2));
  EXPECT_EQ(c->GetInt32(3204), 2);
  EXPECT_EQ(c->GetInt32(3205), 2);
  EXPECT_EQ(c->GetInt32(3200), 6070);
  EXPECT_EQ(c->GetInt32(1180), 6200);
  // The same rule from the other end: 5301 may not stay above 5302, so lowering 5302 to -9 pulls
  // 5301 down to -9.
  gi->SetParameter(ParamPath(5302), GeData(-9));
  EXPECT_EQ(c->GetInt32(5301), -9);
  EXPECT_EQ(c->GetInt32(5300), 6070);
  // Back to a named preset first. After the writes above 1180 already stood at 6200, and a switch
  // to custom caused by 3806 could not have been seen. 3806 itself is not stored.
  c->SetInt32(1180, 6201);
  gi->SetParameter(ParamPath(3806), GeData(1));
  EXPECT_EQ(c->FindIndex(3806), -1);
  EXPECT_EQ(c->GetInt32(1180), 6201);
  DeleteObj(gi);
}

TEST(TesseraVideoPostData, GlobalIlluminationOfOlderFiles) {
  // Program version 13000, method 6016: the steps of every version below
  // 14921 apply in order, the legacy method table last.
  RenderData rd;
  BaseVideoPost* gi = AllocVideoPost(GIData::kId);
  rd.InsertVideoPost(gi);
  // Sets the old method number, which both versions keep as it is. What differs is what the read
  // derives from it.
  gi->GetDataContainer()->SetInt32(1100, 6016);
  // This container and the second effect are written after the data's own chunk. Finding them
  // again shows that the read left the stream at the right place.
  gi->GetSecondContainer()->SetInt32(5, 77);
  rd.InsertVideoPost(AllocVideoPost(1023342));
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    rd.Write(&hf);
    hf.WriteChunkEnd();
  });
  // The same bytes under two versions. Below 14921 the old method 6016 is turned into 6040, 6040
  // and 6060; at 20000 the values come back as they were stored.
  struct Case {
    int32_t version, i1202, i1205, i2010;
  } cases[] = {{13000, 6040, 6040, 6060}, {20000, 6043, 6047, 6063}};
  for (const Case& k : cases) {
    Bytes b = bytes;
    WriteBE32(b, 8, k.version);
    ReadStream rs(b);
    RenderData back;
    ASSERT_TRUE(back.ReadChunks(&rs.hf, true));
    BaseVideoPost* read = back.GetFirstVideoPost();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(dynamic_cast<GIData*>(read->GetNodeData()), nullptr) << k.version;
    const BaseContainer* c = read->GetDataContainer();
    EXPECT_EQ(c->GetInt32(1100), 6016);
    EXPECT_EQ(c->GetInt32(1202), k.i1202) << k.version;
    EXPECT_EQ(c->GetInt32(1205), k.i1205) << k.version;
    EXPECT_EQ(c->GetInt32(2010), k.i2010) << k.version;
    // What follows the data's chunk is read too.
    EXPECT_EQ(read->GetSecondContainer()->GetInt32(5), 77) << k.version;
    ASSERT_NE(read->GetNext(), nullptr) << k.version;
    EXPECT_EQ(static_cast<BaseVideoPost*>(read->GetNext())->GetType(), 1023342) << k.version;
  }
  // The data's chunk itself answers what the data's read answers: false
  // for global illumination, which reads nothing of its own.
  Bytes one = WriteStream(0, [&](HyperFile& hf) { gi->Write(&hf); });
  ReadStream rs(one);
  BaseVideoPost* fresh = AllocVideoPost(GIData::kId);
  bool seen = false;
  // Walks the element's chunks by hand until the node data turns up. Other chunks have to be
  // skipped as a whole, or the next tag would be read from the middle of one.
  for (uint8_t tag = 0; rs.hf.ReadChunkStart(&tag) && tag == kTagChunkStart;) {
    int32_t id = 0, level = 0;
    ASSERT_TRUE(rs.hf.ReadChunkIds(&id, &level));
    if (id != kChunkNodeData) {
      rs.hf.SkipChunk();
      continue;
    }
    seen = true;
    EXPECT_FALSE(fresh->Read(&rs.hf, id, level));
    EXPECT_NE(dynamic_cast<GIData*>(fresh->GetNodeData()), nullptr);
    break;
  }
  // Without this check, a stream that held no node data chunk would end the loop and pass
  // unnoticed.
  EXPECT_TRUE(seen);
  DeleteObj(fresh);
}

TEST(TesseraVideoPostData, GlobalIlluminationMethodOneOfOlderFiles) {
  // Before 14921 a stored method 1 becomes method 2 with secondary 6047 (after
  // the 2600 rule); the 2600 switch alone gives 6045. Later files keep both.
  struct Case {
    int32_t version, i1200;
    bool b2600;
    int32_t i1200After, i1205After;
  } cases[] = {{14000, 1, false, 2, 6047},
               {14000, 1, true, 2, 6047},
               {14000, 0, true, 0, 6045},
               {20000, 1, false, 1, 6047}};
  // In the second row both rules meet: the switch first gives 6045, then the method rule changes 1
  // to 2 and sets 6047 over it. In the other order the result would be 6045.
  for (const Case& k : cases) {
    RenderData rd;
    BaseVideoPost* gi = AllocVideoPost(GIData::kId);
    rd.InsertVideoPost(gi);
    gi->GetDataContainer()->SetInt32(1200, k.i1200);
    gi->GetDataContainer()->SetBool(2600, k.b2600);
    Bytes b = WriteStream(0, [&](HyperFile& hf) {
      rd.Write(&hf);
      hf.WriteChunkEnd();
    });
    WriteBE32(b, 8, k.version);
    ReadStream rs(b);
    RenderData back;
    ASSERT_TRUE(back.ReadChunks(&rs.hf, true));
    BaseVideoPost* read = back.GetFirstVideoPost();
    ASSERT_NE(read, nullptr);
    const BaseContainer* c = read->GetDataContainer();
    EXPECT_EQ(c->GetInt32(1200), k.i1200After) << k.version << " " << k.i1200 << " " << k.b2600;
    EXPECT_EQ(c->GetInt32(1205), k.i1205After) << k.version << " " << k.i1200 << " " << k.b2600;
  }
}

TEST(TesseraVideoPostData, QualityLevelsOfTheEffect1023342) {
  BaseVideoPost* mb = AllocVideoPost(VPXMBData::kId);
  ASSERT_NE(dynamic_cast<VPXMBData*>(mb->GetNodeData()), nullptr);
  BaseContainer* c = mb->GetDataContainer();
  EXPECT_EQ(c->GetFloat(9015), 10000);
  // Level 2 stores four values together. In this and the later rows 3124 lies two below 3126 and
  // 3125 one above it: 6 gives 4 and 7.
  mb->SetParameter(ParamPath(3180), GeData(2));
  EXPECT_EQ(c->GetFloat(3126), 6);
  EXPECT_EQ(c->GetFloat(3124), 4);
  EXPECT_EQ(c->GetFloat(3125), 7);
  EXPECT_EQ(c->GetFloat(3123), 0.01);
  EXPECT_EQ(c->GetInt32(3180), 2);
  // Level 3 is set first, and the writes of 3123 in the loop then derive the other three. A finer
  // threshold gives higher numbers: 0.2 leads to 2, 0 and 3, and 0.0001 to 9, 7 and 10.
  mb->SetParameter(ParamPath(3180), GeData(3));
  struct Case {
    double x, a126, a124, a125;
  } cases[] = {{0.2, 2, 0, 3}, {0.0001, 9, 7, 10}};
  for (const Case& k : cases) {
    mb->SetParameter(ParamPath(3123), GeData(k.x));
    EXPECT_EQ(c->GetFloat(3126), k.a126) << k.x;
    EXPECT_EQ(c->GetFloat(3124), k.a124) << k.x;
    EXPECT_EQ(c->GetFloat(3125), k.a125) << k.x;
  }
  // Writing 3124 by hand sets the level to 4. As 12 is above the 10 left in 3125, that value is
  // raised to 12 too.
  mb->SetParameter(ParamPath(3124), GeData(12.0));
  EXPECT_EQ(c->GetInt32(3180), 4);
  EXPECT_EQ(c->GetFloat(3125), 12);
  // Read from a file it comes back without node data.
  RenderData rd;
  rd.InsertVideoPost(mb);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    rd.Write(&hf);
    hf.WriteChunkEnd();
  });
  ReadStream rs(bytes);
  RenderData back;
  ASSERT_TRUE(back.ReadChunks(&rs.hf, true));
  ASSERT_NE(back.GetFirstVideoPost(), nullptr);
  // The type number is kept without its class, and the container still holds the 12. A file with
  // this effect thus loses no settings when it is read.
  EXPECT_EQ(back.GetFirstVideoPost()->GetNodeData(), nullptr);
  EXPECT_EQ(back.GetFirstVideoPost()->GetDataContainer()->GetFloat(3125), 12);
}

// ---------------------------------------------------------------------------
// Sky

TEST(TesseraSky, TheDocumentsSkyAndItsMaterial) {
  BaseDocument* doc = BaseDocument::Alloc();
  // One call makes two things, the sky object and its material. They point at each other: the
  // material's 3001 leads to the sky, and the sky's forward link leads to the material.
  BaseObject* sky = doc->CreateSkyObject();
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->GetType(), SkyIds::kObjectType);
  EXPECT_EQ(sky->GetName(), String("Sky"));
  auto* data = dynamic_cast<SkyShaderObjectData*>(sky->GetNodeData());
  ASSERT_NE(data, nullptr);
  BaseMaterial* material = doc->GetFirstMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetType(), SkyIds::kMaterialType);
  EXPECT_EQ(material->GetDataContainer()->GetLinkTarget(3001), sky);
  EXPECT_EQ(data->GetForwardLink()->GetTarget(), material);
  EXPECT_TRUE(material->GetBit(63));
  EXPECT_TRUE(material->GetDataContainer()->GetBool(501));
  EXPECT_EQ(material->GetDataContainer()->GetFloat(1112), 1.0);
  // Defaults in the container.
  const BaseContainer* c = sky->GetDataContainer();
  EXPECT_EQ(c->GetIndexId(0), 10000);
  const auto* date = static_cast<const DateTime*>(c->GetCustomData(10000, 1009398));
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->hour, 12);
  EXPECT_EQ(c->GetInt32(11000), 12);
  EXPECT_EQ(c->GetInt32(15000), 32);
  EXPECT_FALSE(c->GetBool(16005, true));
  EXPECT_EQ(c->GetFloat(13004), 732);
  // The default comes from a single-precision constant, so the comparison needs the same rounding;
  // the double 2.53 is a different number.
  EXPECT_EQ(c->GetFloat(11001), double(2.53f));
  // Looks at the sign bit because a negative zero compares equal to 0. The default of 1 makes a
  // missing entry fail.
  EXPECT_TRUE(std::signbit(c->GetFloat(10532, 1)));
  EXPECT_NE(c->GetCustomData(SkyIds::kCurve, 1009060), nullptr);
  EXPECT_NE(c->GetCustomData(10502, 1000481), nullptr);
  // The sky's two ramps: their knots keep the indexes 0, 1, 2 they are given.
  struct KnotCase {
    int32_t ramp;
    int32_t knot;
    Vector colour;
    double brightness;
    double position;
  };
  const KnotCase knots[] = {
      {10502, 0, Vector(138 / 255.0, 197 / 255.0, 250 / 255.0), 1, 0},
      {10502, 1, Vector(14 / 255.0, 33 / 255.0, 163 / 255.0), 1, 0.5},
      {16100, 0, Vector(1, 1, 1), 0, 0},
      {16100, 1, Vector(1, 1, 1), 0, double(0.9844f)},
      {16100, 2, Vector(1, 1, 1), 1, 1},
  };
  for (const KnotCase& k : knots) {
    const auto* ramp = static_cast<const GradientData*>(c->GetCustomData(k.ramp, GradientData::kTypeId));
    ASSERT_NE(ramp, nullptr);
    // The two ramps differ in size and kind: 10502 has two knots that carry colour, 16100 has
    // three and is in alpha mode.
    EXPECT_EQ(ramp->GetKnotCount(), k.ramp == 10502 ? 2 : 3);
    EXPECT_EQ(ramp->IsAlphaMode(), k.ramp == 16100);
    const GradientKnot got = ramp->GetKnot(k.knot);
    EXPECT_EQ(got.index, k.knot) << k.ramp;
    EXPECT_EQ(got.colour, k.colour) << k.ramp << " " << k.knot;
    EXPECT_EQ(got.brightness, k.brightness) << k.ramp << " " << k.knot;
    EXPECT_EQ(got.position, k.position) << k.ramp << " " << k.knot;
    EXPECT_EQ(got.bias, 0.5);
    EXPECT_EQ(got.interpolation, 2);
  }
  EXPECT_EQ(c->GetString(10206), String("-----custom-----"));
  // Forwarded parameters reach the material; the copy lands in 4170.
  sky->SetParameter(ParamPath(9004), GeData(0));
  // One write ends up in three places: the sky's own 9004, the material's 501, and a copy inside
  // the sky that is filed under the material's id 501.
  EXPECT_EQ(material->GetDataContainer()->GetInt32(501), 0);
  EXPECT_EQ(c->GetInt32(9004), 0);
  ASSERT_NE(c->GetContainerInstance(SkyIds::kForwardedPresets), nullptr);
  // The default of 7 tells a stored 0 from a missing entry.
  EXPECT_EQ(c->GetContainerInstance(SkyIds::kForwardedPresets)->GetInt32(501, 7), 0);
  sky->SetParameter(ParamPath(1109), GeData(1));
  GeData v;
  ASSERT_TRUE(GetSkyParameter(sky, 1109, &v));
  EXPECT_EQ(v.GetIntValue(), 1);
  // A component of a forwarded vector is read and written as that component.
  material->GetDataContainer()->SetVector(1110, Vector(0.2, 0.4, 0.6));
  // The second path level picks the component: 1001 reads the middle number, 0.4, as a float, and
  // 1002 below replaces the last one and leaves the other two alone.
  const ParamLevel vector1110{1110, kDataVector, 0};
  GeData component;
  ASSERT_TRUE(sky->GetParameter(ParamPath(vector1110, ParamLevel{1001, 0, 0}), &component));
  EXPECT_EQ(component.GetType(), kDataFloat);
  EXPECT_EQ(component.GetFloat(), 0.4);
  sky->SetParameter(ParamPath(vector1110, ParamLevel{1002, 0, 0}), GeData(0.9));
  EXPECT_EQ(material->GetDataContainer()->GetVector(1110), Vector(0.2, 0.4, 0.9));
  // The sun's position written by hand makes the preset custom.
  sky->GetDataContainer()->SetInt32(10202, 4);
  sky->SetParameter(ParamPath(10200), GeData(0.5));
  EXPECT_EQ(c->GetInt32(10202), -1);
  EXPECT_EQ(c->GetFloat(10200), 0.5);
  // 10536 needs the effect 1001049 in the active render settings.
  sky->SetParameter(ParamPath(10536), GeData(1));
  ASSERT_NE(doc->GetActiveRenderData()->GetFirstVideoPost(), nullptr);
  EXPECT_EQ(doc->GetActiveRenderData()->GetFirstVideoPost()->GetType(), 1001049);
  // The effect is there already, so asking again must not add a second one.
  sky->SetParameter(ParamPath(10536), GeData(1));
  EXPECT_EQ(doc->GetActiveRenderData()->GetVideoPostList()->GetMemberCount(), 1);
  // Through a file: the links are joined again.
  Bytes file = SaveToBytes(doc);
  BaseDocument* back = LoadFromBytes(file);
  ASSERT_NE(back, nullptr);
  BaseObject* readSky = back->GetFirstObject();
  ASSERT_NE(readSky, nullptr);
  auto* readData = dynamic_cast<SkyShaderObjectData*>(readSky->GetNodeData());
  ASSERT_NE(readData, nullptr);
  // The target has to be the loaded document's own material. The first document is still alive
  // here, so a link that led back to it would show as a different pointer.
  EXPECT_EQ(readData->GetForwardLink()->GetTarget(), back->GetFirstMaterial());
  EXPECT_EQ(readSky->GetDataContainer()->GetFloat(10535), double(0.1f));
  BaseDocument::Free(back);
  BaseDocument::Free(doc);
}

// A sky made outside a document has no material to forward to. GetParameter then answers true but
// leaves the value as it was, here 77, whereas GetSkyParameter says false.
TEST(TesseraSky, WithoutAForwardLinkAndFromOldFiles) {
  BaseObject* sky = AllocListElementByType(SkyIds::kObjectType);
  GeData v(77);
  EXPECT_TRUE(sky->GetParameter(ParamPath(1109), &v));
  EXPECT_EQ(v.GetIntValue(), 77);
  EXPECT_FALSE(GetSkyParameter(sky, 1109, &v));
  auto* data = static_cast<SkyShaderObjectData*>(sky->GetNodeData());
  for (int32_t version : {10000, 11000}) {
    Bytes bytes = WriteStream(0, [&](HyperFile& hf) { data->Write(&hf); });
    ReadStream rs(bytes);
    // Sets the version on the open stream instead of patching the bytes. It must come before
    // ReadData, which decides by it whether to adjust the values.
    rs.hf.SetFileVersion(version);
    BaseObject* other = AllocListElementByType(SkyIds::kObjectType);
    ASSERT_TRUE(other->GetNodeData()->ReadData(&rs.hf, 110064, 1));
    // From a file of version 10000 the value is doubled, 0.1 to 0.2, and 25002 becomes 2.5. From
    // 11000 on, both stay as a new sky has them.
    EXPECT_EQ(other->GetDataContainer()->GetFloat(10535), version == 10000 ? 2 * double(0.1f) : double(0.1f));
    EXPECT_EQ(other->GetDataContainer()->GetFloat(25002), version == 10000 ? 2.5 : 1.0);
    BaseObject::Free(other);
  }
  BaseObject::Free(sky);
}

namespace {

// Starts the sky's data while the custom type `type` cannot make its data.
void StartSkyWithoutType(SkyShaderObjectData* data, BaseObject* sky, int32_t type, bool* started) {
  const CustomDataType* row = FindCustomDataType(type);
  ASSERT_NE(row, nullptr);
  // Copied by value, because registering the broken entry replaces the one in the table, and this
  // copy is what gets put back at the end.
  const CustomDataType original = *row;
  CustomDataType broken = original;
  // A lambda without captures turns into the plain function pointer the table needs. It answers
  // null, as a type does that runs out of memory.
  broken.create = []() -> void* { return nullptr; };
  ASSERT_TRUE(RegisterCustomDataType(broken));
  *started = data->Init(sky);
  // The table is shared by the whole program, so without this step later tests would run with the
  // broken type. The result goes out through a pointer since ASSERT macros need a function that
  // returns void.
  ASSERT_TRUE(RegisterCustomDataType(original));
}

}  // namespace

TEST(TesseraSky, WithoutItsDateValueTheSkyFailsToStart) {
  BaseObject* sky = AllocListElementByType(SkyIds::kObjectType);
  ASSERT_NE(sky, nullptr);
  auto* data = static_cast<SkyShaderObjectData*>(sky->GetNodeData());
  ASSERT_NE(data, nullptr);
  // The date type, swapped for one that cannot make its data, makes the
  // sky's start fail; the curve and the other custom value are at hand.
  bool started = true;
  // The flag goes in as true, so if the helper stops at one of its own checks before starting the
  // sky, the next line fails.
  StartSkyWithoutType(data, sky, 1009398, &started);
  EXPECT_FALSE(started);
  // With the type back in the table the same object can be started again. A failed start must not
  // leave it in a state that blocks the next one.
  EXPECT_TRUE(data->Init(sky));
  EXPECT_NE(sky->GetDataContainer()->GetCustomData(10000, 1009398), nullptr);
  BaseObject::Free(sky);
}

TEST(TesseraSky, WithoutItsPairValueTheSkyKeepsNoMoreThanItsDate) {
  BaseObject* sky = AllocListElementByType(SkyIds::kObjectType);
  ASSERT_NE(sky, nullptr);
  auto* data = static_cast<SkyShaderObjectData*>(sky->GetNodeData());
  ASSERT_NE(data, nullptr);
  BaseContainer* c = sky->GetDataContainer();
  // The sky was started when it was allocated, so its container is already full. Without emptying
  // it, the entries of that first start would hide what the failed one leaves out.
  c->FlushAll();
  bool started = true;
  StartSkyWithoutType(data, sky, IntPairFlagData::kTypeId, &started);
  EXPECT_FALSE(started);
  EXPECT_NE(c->GetCustomData(10000, 1009398), nullptr);
  // The start stops at the pair value. The date was stored before it and stays, while these ids
  // belong to the part that is no longer reached.
  for (int32_t id : {9003, 9007, 9004, 9006, 9002}) EXPECT_LT(c->FindIndex(id), 0) << id;
  EXPECT_TRUE(data->Init(sky));
  EXPECT_GE(c->FindIndex(9003), 0);
  EXPECT_NE(c->GetCustomData(9006, IntPairFlagData::kTypeId), nullptr);
  BaseObject::Free(sky);
}

// ---------------------------------------------------------------------------
// Variation shader

TEST(TesseraVariation, AShaderWithoutMemoryForItsNodeDataStaysPlain) {
  // Each budget of allocations lets the shader get a little further: where
  // the node data no longer fits, the shader is still made, without it.
  bool plain = false;
  for (int64_t budget = 0; budget < 64 && !plain; ++budget) {
    // The budget is in force for this one allocation only. It is lifted before anything else runs,
    // since the test itself needs memory too.
    FailingAllocator::Install(budget);
    BaseShader* shader = AllocShaderByType(kVariationShaderType);
    FailingAllocator::Remove();
    // With a very small budget there is no shader at all, and with a large one it has its node
    // data. The loop looks for the budget in between and stops there.
    if (shader && !shader->GetNodeData()) {
      plain = true;
      EXPECT_EQ(shader->GetType(), kVariationShaderType);
    }
    if (shader) BaseShader::Free(shader);
  }
  // Makes sure the case was really met within 64 budgets; otherwise the loop could end without
  // having checked anything.
  EXPECT_TRUE(plain);
}

// The list holds at least one layer: the last one cannot be removed, and clearing leaves a neutral
// layer without a shader, enabled and with weight 1.
TEST(TesseraVariation, LayerList) {
  BaseShader* shader = AllocShaderByType(kVariationShaderType);
  ASSERT_NE(shader, nullptr);
  auto* data = dynamic_cast<VariationShaderData*>(shader->GetNodeData());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(shader->GetDataContainer()->GetInt32(1000), 12345);
  EXPECT_NE(shader->GetDataContainer()->GetCustomData(30005, 1000481), nullptr);
  // The numbers a new variation shader starts with (-7: not stored).
  const BaseContainer* c = shader->GetDataContainer();
  const struct {
    int32_t id;
    bool isFloat;
    double value;
  } defaults[] = {{1002, false, 1},  {1003, false, 0},  {1006, false, 1},  {1004, true, 1},   {30004, true, 1},
                  {30009, false, 28}, {30007, true, 1},  {30011, false, 28}, {10001, true, 0},  {10002, true, 0},
                  {10003, true, 0},  {10004, true, 0},  {10005, true, 0},  {10006, true, 0},  {40003, true, 0},
                  {40006, false, 0}, {30006, true, 0},  {30010, false, 28}, {11050, false, 1}, {10050, true, 1}};
  for (const auto& d : defaults) {
    // -7 is none of the expected defaults, so it shows up when an entry is not stored.
    if (d.isFloat) {
      EXPECT_EQ(c->GetFloat(d.id, -7), d.value) << d.id;
    } else {
      EXPECT_EQ(c->GetInt32(d.id, -7), int32_t(d.value)) << d.id;
    }
  }
  EXPECT_EQ(c->FindIndex(10007), -1);
  ASSERT_EQ(GetVariationLayerCount(data), 1);
  VariationLayer first = GetVariationLayer(data, 0);
  EXPECT_EQ(first.shader, nullptr);
  EXPECT_TRUE(first.enabled);
  EXPECT_EQ(first.weight, 1);
  EXPECT_FALSE(RemoveVariationLayer(data, 0));
  BaseShader* noise = AllocShaderByType(5832);
  // The three parts are the shader, whether it is enabled, and the weight. Adding the layer also
  // hangs the noise shader under the variation shader, as the next line checks.
  ASSERT_TRUE(AddVariationLayer(data, {noise, false, 3}));
  EXPECT_EQ(shader->GetFirstShader(), noise);
  EXPECT_EQ(GetVariationLayer(data, 1).shader, noise);
  EXPECT_FALSE(IsVariationLayerEnabled(data, 1));
  // Weights of 1 and 3 are divided by their sum: 0.25 and 0.75. The second layer is switched off
  // and counts all the same.
  ASSERT_TRUE(NormalizeVariationLayerWeights(data, 0));
  EXPECT_DOUBLE_EQ(GetVariationLayerWeight(data, 0), 0.25);
  EXPECT_DOUBLE_EQ(GetVariationLayerWeight(data, 1), 0.75);
  ASSERT_TRUE(RemoveVariationLayer(data, 0));
  EXPECT_EQ(GetVariationLayerCount(data), 1);
  EXPECT_EQ(GetVariationLayer(data, 0).shader, noise);
  // Removing a layer moves the later ones up but does not scale the weights again, so the single
  // layer left keeps its 0.75.
  EXPECT_DOUBLE_EQ(GetVariationLayerWeight(data, 0), 0.75);
  // Out of range: the neutral layer.
  VariationLayer none = GetVariationLayer(data, 5);
  EXPECT_EQ(none.shader, nullptr);
  EXPECT_TRUE(none.enabled);
  EXPECT_EQ(none.weight, 1);
  // The value in the container decides whether a layer may be added, not the real number of
  // layers, which is 1 here. At 999 the call refuses; at 998 it goes through.
  shader->GetDataContainer()->SetInt32(11050, 999);
  EXPECT_FALSE(AddVariationLayer(data, {nullptr, true, 1}));
  shader->GetDataContainer()->SetInt32(11050, 998);
  EXPECT_TRUE(AddVariationLayer(data, {nullptr, true, 1}));
  ASSERT_TRUE(ClearVariationLayers(data));
  EXPECT_EQ(GetVariationLayerCount(data), 1);
  EXPECT_EQ(GetVariationLayer(data, 0).shader, nullptr);
  BaseShader::Free(shader);
}
