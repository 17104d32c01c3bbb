// Container scales and the scale threshold, fill kinds, marker records and
// the invisible class, annotation owners, the member and auxiliary-list
// walks with colour indices, style settings and member snapshots, and the
// small formatting and conversion forms beside them.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbuilder.h"
#include "kx/kxconversions.h"
#include "kx/kxformat.h"
#include "kx/kxheightref.h"
#include "kx/kxhostsignals.h"
#include "kx/kxhostvars.h"
#include "kx/kxlayerscale.h"
#include "kx/kxmembers.h"
#include "kx/kxnames.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxpiostyles.h"
#include "kx/kxpiotable.h"
#include "kx/kxstrings.h"
#include "kx/kxtextobjects.h"
#include "kx/kxunit.h"
#include "kx/kxvalueformat.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

using ydhost::Document;
using ydhost::Object;
using ydhost::ObjectId;

// Reads gHostCallBack anew at every call instead of keeping a copy, so a test uses whatever
// callback block is current at that moment.
CallBackBlock* cb() { return gHostCallBack; }

// Fixture for the tests below. It reaches the host in two ways: directly, through the document and
// the kx_, JD_ and gSDK calls, and through script lines run by a session that is built only when a
// test first needs it. Both work on the same host object, so a handle made one way can be used the
// other way.
class KXContainerServicesTest : public KXTest {
 protected:
  // The session was built on host and out, so it goes first, while both still exist.
  ~KXContainerServicesTest() override { session.reset(); }

  // Makes an object by bare type number, directly in the document. Without a container the object
  // lands on the active layer, so the default argument does not mean an object without a parent.
  KDObjectHandle New(int16_t type, KDObjectHandle container = nullptr) {
    ObjectId c = container ? Document::IdOf(container) : host.Doc().State().activeLayer;
    return Document::HandleOf(host.Doc().NewObject(type, c).id);
  }
  KDObjectHandle ActiveLayer() { return Document::HandleOf(host.Doc().State().activeLayer); }
  // Gathers the handles before returning them, so a caller may delete members while looping over
  // the result without losing its way in the host's chain. The order is the container's own, which
  // lets tests rely on the first, second and last index.
  std::vector<KDObjectHandle> Members(KDObjectHandle c) {
    std::vector<KDObjectHandle> out;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(c); m; m = gSDK->GetNextObject(m)) out.push_back(m);
    return out;
  }
  // Does for the auxiliary list what Members does for contained objects. The list order is kept,
  // since one test below checks which object stands in front.
  std::vector<KDObjectHandle> Aux(KDObjectHandle o) {
    std::vector<KDObjectHandle> out;
    for (KDObjectHandle a = JD_FirstAuxObject(cb(), o); a; a = JD_NextObject(cb(), a)) out.push_back(a);
    return out;
  }
  // Writes the scale straight into the layer's record with no setter in between, so a test can
  // store values such as 0 or -3.
  void SetScale(KDObjectHandle layer, double scale) {
    ydhost::Own(host.Doc().Change(Document::IdOf(layer)).layer).scale = scale;
  }
  // The ASSERT ends only this helper when it fails. The calling test is marked as failed but runs
  // on.
  void SetShortPreference(int16_t number, int16_t value) { ASSERT_TRUE(JD_SetPreference(cb(), number, &value)); }
  // Builds the session on first use and keeps it, so labels and loaded libraries carry over from
  // line to line. RunLine answers 0 on success. A failure is recorded with EXPECT, because ASSERT
  // cannot be used in a function that returns a value.
  ydhost::Session& Run(const std::string& line) {
    if (!session) session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    EXPECT_EQ(session->RunLine(line), 0) << line << ": " << session->lastError;
    return *session;
  }
  // Looks the label up with at, so a misspelt label fails here instead of quietly adding an empty
  // entry.
  KDObjectHandle Named(const std::string& label) { return ydhost::Extensions::Of(host).named.at(label); }
  // Gives an object made through the API a label, so that script lines such as "annotate note vp"
  // can refer to it.
  void Label(const std::string& label, KDObjectHandle h) { ydhost::Extensions::Of(host).named[label] = h; }
  // A viewport on the active layer with its annotation group.
  KDObjectHandle Viewport(const std::string& label, double scale) {
    // std::to_string writes six decimals, so a scale of 25 becomes "viewport vp 0 0 25.000000".
    Run("viewport " + label + " 0 0 " + std::to_string(scale));
    return Named(label);
  }
  // The core library's calls since the last look.
  std::string Calls() {
    // The output gathered so far is dropped first, so the result holds only what this command
    // prints. The command also clears the log, which makes the next call report only later calls.
    // The session is used without a check, so Run must have been called before.
    out.str("");
    EXPECT_EQ(session->RunLine("kxcore-calls clear"), 0);
    return out.str();
  }

  // The session writes here. Declared before the session so that it is destroyed after it.
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
};

// ---- container scales and the scale threshold ----

// The owning layer's scale passes over the viewport an annotation belongs
// to, where the owning container's scale stops at it.
TEST_F(KXContainerServicesTest, TheOwningLayersScaleIsTheLayersPastViewportsAndGroups) {
  KDObjectHandle layer = ActiveLayer();
  SetScale(layer, 50);
  // The locus sits one level down, so an answer of 50 shows that the walk went through the group
  // up to the layer.
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{1, 1});
  JD_AddObjectToContainer(cb(), locus, group);
  EXPECT_DOUBLE_EQ(kx_owning_layer_scale(cb(), locus), 50);
  EXPECT_DOUBLE_EQ(kx_layer_scale(cb(), layer), 50);
  EXPECT_DOUBLE_EQ(kx_layer_scale(cb(), locus), 1);  // not a layer
  // The viewport gets 25 on a layer of 50, so the two ways of finding a scale give different
  // answers for the same note.
  KDObjectHandle vp = Viewport("vp", 25);
  KDObjectHandle note = JD_CreateLocus(cb(), WorldPt{2, 2});
  Label("note", note);
  Run("annotate note vp");
  ASSERT_EQ(kx_find_owning_container(cb(), note), vp);
  EXPECT_DOUBLE_EQ(kx_object_layer_scale(cb(), note), 25);
  EXPECT_DOUBLE_EQ(kx_owning_layer_scale(cb(), note), 50);
  // A stored scale of 0 is answered as 1, so callers can divide by the result. The null object and
  // the symbol member below end at the same 1.
  SetScale(layer, 0);
  EXPECT_DOUBLE_EQ(kx_owning_layer_scale(cb(), locus), 1);
  EXPECT_DOUBLE_EQ(kx_layer_scale(cb(), layer), 1);
  EXPECT_DOUBLE_EQ(kx_owning_layer_scale(cb(), nullptr), 1);
  // A member of a symbol definition has no layer above it, so there is no scale to find and the
  // answer is 1.
  KDObjectHandle def = JD_CreateSymbolDefinition(cb(), TXString("Mark"));
  KDObjectHandle member = JD_CreateLocus(cb(), WorldPt{0, 0});
  JD_AddObjectToContainer(cb(), member, def);
  EXPECT_DOUBLE_EQ(kx_owning_layer_scale(cb(), member), 1);
}

TEST_F(KXContainerServicesTest, ObjectsTakeTheScaleOfTheirLayerOrViewport) {
  KDObjectHandle layer = ActiveLayer();
  SetScale(layer, 50);
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{1, 1});
  JD_AddObjectToContainer(cb(), locus, group);
  // The group is skipped on the way to the layer.
  EXPECT_EQ(kx_find_owning_container(cb(), locus), layer);
  EXPECT_DOUBLE_EQ(kx_object_layer_scale(cb(), locus), 50);
  EXPECT_DOUBLE_EQ(kx_object_scale_for_view(cb(), locus), 50);
  EXPECT_DOUBLE_EQ(kx_layer_scale_of(cb(), layer), 50);
  EXPECT_DOUBLE_EQ(kx_active_layer_scale(cb()), 50);
  EXPECT_DOUBLE_EQ(kx_object_layer_scale(cb(), nullptr), 1);
  EXPECT_DOUBLE_EQ(kx_drawing_scale(cb(), locus), 1);  // not a container
  // The counter shows that the drawing scale is read from the host with exactly one call, even
  // when the stored value is 0 and the answer falls back to 1.
  const size_t scales = host.Log().Count("ISDK::GetLayerScale");
  SetScale(layer, 0);
  EXPECT_DOUBLE_EQ(kx_drawing_scale(cb(), layer), 1);
  EXPECT_EQ(host.Log().Count("ISDK::GetLayerScale"), scales + 1);
  // A negative scale is treated like 0: the answer is 1, not -3 or 3.
  SetScale(layer, -3);
  EXPECT_DOUBLE_EQ(kx_drawing_scale(cb(), layer), 1);

  // What is drawn over a viewport takes the viewport's scale; a sheet layer
  // takes the scale of its first viewport.
  KDObjectHandle vp = Viewport("vp", 25);
  // The second viewport has another scale, so the 25 expected further down can only come from the
  // first one.
  Viewport("second", 200);
  KDObjectHandle note = JD_CreateLocus(cb(), WorldPt{2, 2});
  Label("note", note);
  Run("annotate note vp");
  EXPECT_EQ(kx_find_owning_container(cb(), note), vp);
  EXPECT_DOUBLE_EQ(kx_object_layer_scale(cb(), note), 25);
  // The layer already holds two viewports, but they do not count yet. Its own scale is still -3,
  // so the answer is 1 until variable 154 is set to 2.
  EXPECT_DOUBLE_EQ(kx_drawing_scale(cb(), layer), 1);
  ASSERT_TRUE(kx_set_object_variable_short(cb(), layer, 154, 2));
  EXPECT_DOUBLE_EQ(kx_drawing_scale(cb(), layer), 25);
  // Lengths at the active layer take its drawing scale, read through the
  // wide interface.
  const size_t actives = host.Log().Count("ISDK::GetActiveLayer");
  // The active layer now answers 25, the scale of its first viewport. The converted length is
  // therefore the plain conversion divided by 1000 and then by 25.
  EXPECT_NEAR(kx_mm_to_host553_at_active_layer(cb(), 1000), kx_divide_by_1000(kx_mm_to_host553(cb(), 1000)) / 25,
              1e-12);
  EXPECT_EQ(host.Log().Count("ISDK::GetActiveLayer"), actives + 1);
  // A sheet layer without a viewport.
  KDObjectHandle sheet = Document::HandleOf(host.Doc().NewLayer(u"Sheet-2").id);
  // The sheet gets a scale of its own, 80, so that the 1 expected below shows this value is
  // ignored once variable 154 is 2.
  SetScale(sheet, 80);
  ASSERT_TRUE(kx_set_object_variable_short(cb(), sheet, 154, 2));
  EXPECT_DOUBLE_EQ(kx_drawing_scale(cb(), sheet), 1);
}

TEST_F(KXContainerServicesTest, TheThresholdCountsFromOneAndComparesStrictly) {
  // The host's default: no threshold.
  EXPECT_EQ(kx_scale_threshold(), 0);
  EXPECT_FALSE(kx_scale_exceeds_threshold(5000));
  // With no threshold the neighbour above is 0 + 1 = 1.
  EXPECT_EQ(kx_threshold_neighbour(0), 1);

  // Preference 540 holds the threshold. Every threshold function in this test reads it at the time
  // of the call, so changing it takes effect at once.
  SetShortPreference(540, 100);
  EXPECT_EQ(kx_scale_threshold(), 100);
  // Equality does not count as exceeding: 100 against 100 is false, 100.5 against 100 is true.
  EXPECT_FALSE(kx_scale_exceeds_threshold(100));
  EXPECT_TRUE(kx_scale_exceeds_threshold(100.5));
  // An argument of 0 or below asks for the neighbour above, 100 + 1 = 101. An argument of 1 asks
  // for the one below, 100 - 1 = 99.
  EXPECT_EQ(kx_threshold_neighbour(0), 101);
  EXPECT_EQ(kx_threshold_neighbour(-4), 101);
  EXPECT_EQ(kx_threshold_neighbour(1), 99);

  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{1, 1});
  // The object is judged by the scale of the layer it lies on, so changing the layer from 150 to
  // 100 changes the answer for the same locus.
  SetScale(ActiveLayer(), 150);
  EXPECT_TRUE(kx_object_scale_exceeds_threshold(cb(), locus));
  SetScale(ActiveLayer(), 100);
  EXPECT_FALSE(kx_object_scale_exceeds_threshold(cb(), locus));
  // A null object counts with scale 1, which is not above 100.
  EXPECT_FALSE(kx_object_scale_exceeds_threshold(cb(), nullptr));

  // The lowest threshold shows the floor: the neighbour below would be 1 - 1 = 0 but stays at 1.
  SetShortPreference(540, 1);
  EXPECT_EQ(kx_threshold_neighbour(0), 2);
  EXPECT_EQ(kx_threshold_neighbour(1), 1);
  EXPECT_TRUE(kx_scale_exceeds_threshold(1.5));
  // A threshold of 0 switches the comparison off. Taken as a plain number, 1.5 would exceed it.
  SetShortPreference(540, 0);
  EXPECT_FALSE(kx_scale_exceeds_threshold(1.5));
}

TEST_F(KXContainerServicesTest, TheCurrentContainerAndTheLayerValue) {
  KDObjectHandle here = JD_CreateLocus(cb(), WorldPt{0, 0});
  // Making a second layer does not make it the current one, so an object placed there lies outside
  // the current container.
  KDObjectHandle otherLayer = Document::HandleOf(host.Doc().NewLayer(u"Other").id);
  KDObjectHandle there = New(ydhost::kLocusNode, otherLayer);
  EXPECT_TRUE(kx_is_in_current_container(cb(), here));
  EXPECT_FALSE(kx_is_in_current_container(cb(), there));
  EXPECT_FALSE(kx_is_in_current_container(cb(), nullptr));
  // With preference 506 set to 5, an object on another layer counts as being in the current
  // container too.
  SetShortPreference(506, 5);
  EXPECT_TRUE(kx_is_in_current_container(cb(), there));
  // Only a group is asked for its kind; a layer is none.
  const size_t kinds = host.Log().Count("ISDK::IsGroupOfKind");
  EXPECT_FALSE(kx_current_container_is_group_kind2());
  EXPECT_EQ(host.Log().Count("ISDK::IsGroupOfKind"), kinds);
  {
    KDObjectHandle group = JD_CreateGroup(cb());
    // Copies the handler now in place, because On replaces it. The copy is put back at the end of
    // the block, so that what follows no longer gets the captured group as current container.
    auto current = *host.SDK().Get<YDFC::SDKOps::GetCurrentContainer>();
    host.SDK().On<YDFC::SDKOps::GetCurrentContainer>([group] { return group; });
    EXPECT_FALSE(kx_current_container_is_group_kind2());  // a group of the drawing: kind 1
    // Now the current container is a group, so its kind is asked for once. The answer is still
    // false, because the kind is not 2.
    EXPECT_EQ(host.Log().Count("ISDK::IsGroupOfKind"), kinds + 1);
    host.SDK().On<YDFC::SDKOps::GetCurrentContainer>(current);
  }

  double elevation = 1200;
  // Request 1002 stores the value on the layer, and kx_layer_request_value reads it back. An
  // object that is not a layer and a null handle both give 0, so 0 alone does not tell a missing
  // value from a stored zero.
  ASSERT_TRUE(JD_HostRequest(cb(), 1002, ActiveLayer(), &elevation));
  EXPECT_DOUBLE_EQ(kx_layer_request_value(ActiveLayer()), 1200);
  EXPECT_DOUBLE_EQ(kx_layer_request_value(here), 0);
  EXPECT_DOUBLE_EQ(kx_layer_request_value(nullptr), 0);
}

TEST_F(KXContainerServicesTest, TheThresholdTipNamesThePluralOfTheKind) {
  // The library has to be loaded and the answer for the dialog set before the tip is shown,
  // because the tip goes out as a KX_Tippdialog call to it.
  Run("load kxcore");
  Run("kxcore-answer KX_Tippdialog yes");
  kx_show_scale_threshold_tip(1, 7);
  const std::string calls = Calls();
  // rfind with position 0 tests for a prefix only, so the dialog must be the first call in the
  // log.
  EXPECT_EQ(calls.rfind("KX_Tippdialog ", 0), 0u) << calls;
  EXPECT_NE(calls.find("text=\"Beyond the scale threshold, railings leave their finer detail out.\""),
            std::string::npos)
      << calls;
  // A 0 in either argument suppresses the tip. The earlier look cleared the log, so the empty
  // result covers just these two calls.
  kx_show_scale_threshold_tip(0, 7);
  kx_show_scale_threshold_tip(1, 0);
  EXPECT_EQ(Calls(), "");
}

// ---- fill kinds, marker records, the invisible class, annotation owners ----

TEST_F(KXContainerServicesTest, FillKindsFollowTheResourceType) {
  Document& doc = host.Doc();
  struct Case {
    int16_t type;
    int16_t kind;
  };
  // The last case is a resource of a type that is no fill. It gives -23, the same answer as an
  // index with no resource behind it.
  const Case cases[] = {{66, 1}, {119, 2}, {120, 3}, {108, 5}, {5, -23}};
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives each resource its own name, Fill-a, Fill-b and so on, so that no two of
    // them clash.
    const ObjectId id = doc.NewResource(c.type, u"Fill-" + std::u16string(1, char16_t(u'a' + n++))).id;
    // A fill index names a resource by its negated id. Zero and positive indices refer to no
    // resource and give kind 4, as the checks after the loop show.
    EXPECT_EQ(kx_get_fill_kind(-int32_t(id)), c.kind) << c.type;
  }
  EXPECT_EQ(kx_get_fill_kind(0), 4);
  EXPECT_EQ(kx_get_fill_kind(7), 4);
  EXPECT_EQ(kx_get_fill_kind(-99999), -23);
}

TEST_F(KXContainerServicesTest, AMarkerRecordIsAttachedOnceAndRemoved) {
  KDObjectHandle o = JD_CreateLocus(cb(), WorldPt{0, 0});
  kx_set_marker_record(o, false);  // nothing to remove
  EXPECT_FALSE(kx_has_marker_record(o));
  kx_set_marker_record(o, true);
  // Setting the marker a second time must find the existing record. The count below would
  // otherwise be 2.
  kx_set_marker_record(o, true);
  EXPECT_TRUE(kx_has_marker_record(o));
  size_t records = 0;
  // The comparison yields 0 or 1, so the sum counts the auxiliary objects that carry the KX5m tag.
  for (KDObjectHandle a : Aux(o)) records += JD_Routine138(cb(), a) == int32_t(MakeOSType("KX5m"));
  EXPECT_EQ(records, 1u);
  auto h = reinterpret_cast<JDHandle>(gSDK->FindAttachedData(o, int32_t(MakeOSType("KX5m"))));
  ASSERT_NE(h, nullptr);
  size_t size = 0;
  JD_GetHandleSize(cb(), h, &size);
  ASSERT_EQ(size, 100u);
  // A handle points to a pointer to the data, hence the double indirection.
  const uint8_t* bytes = *reinterpret_cast<uint8_t**>(h);
  // The 16 bytes from 84 to the end of the 100-byte block are checked one by one. Bytes 84 to 87
  // read 0, 0, 0, 1 and the rest are 0, so a change of width or byte order in the record would
  // show here.
  for (int i = 84; i < 100; ++i) EXPECT_EQ(bytes[i], i == 87 ? 1 : 0) << "byte " << i;
  kx_set_marker_record(o, false);
  EXPECT_FALSE(kx_has_marker_record(o));
  kx_set_marker_record(nullptr, true);
}

TEST_F(KXContainerServicesTest, TheInvisibleClassIsMadeOnceHiddenAndLeavesTheActiveClass) {
  TXString name;
  kx_get_invisible_class_name(name);
  EXPECT_EQ(Utf8(name), "KX-Invisible");
  const int32_t active = JD_GetActiveClass(cb());
  const int32_t before = JD_GetClassCount(cb());
  const size_t restored = host.Log().Count("ISDK::SetActiveClass");
  const size_t hidden = host.Log().Count("ISDK::SetClassVisibility");
  const int32_t index = kx_get_invisible_class();
  // Exactly one SetActiveClass call is expected while the class is made. Together with the check
  // on the active class below, it shows that the user's class is current again afterwards.
  EXPECT_EQ(host.Log().Count("ISDK::SetActiveClass"), restored + 1);
  EXPECT_EQ(host.Log().Count("ISDK::SetClassVisibility"), hidden + 1);
  EXPECT_GT(index, before);
  // The index equals the new class count, so the class was appended and the indices of the older
  // classes have not shifted.
  EXPECT_EQ(JD_GetClassCount(cb()), index) << "the newest class has the highest index";
  EXPECT_EQ(JD_FindClassIndex(cb(), name), index);
  EXPECT_FALSE(JD_GetClassVisibility(cb(), index));
  EXPECT_EQ(JD_GetActiveClass(cb()), active);
  // Once the class exists, both functions find it by name and return the same index, and the count
  // stays as it was.
  EXPECT_EQ(kx_get_invisible_class(), index);
  EXPECT_EQ(kx_ensure_invisible_class(), index);
  EXPECT_EQ(JD_GetClassCount(cb()), index);
}

TEST_F(KXContainerServicesTest, AnnotationsBelongToTheirViewport) {
  KDObjectHandle vp = Viewport("vp", 50);
  KDObjectHandle note = JD_CreateLocus(cb(), WorldPt{2, 2});
  Label("note", note);
  Run("annotate note vp");
  EXPECT_EQ(kx_get_annotation_owner(note), vp);
  // Deeper inside a group of the annotations.
  KDObjectHandle group = JD_CreateGroup(cb());
  Label("g", group);
  Run("annotate g vp");
  KDObjectHandle inner = JD_CreateLocus(cb(), WorldPt{3, 3});
  // The locus joins the group after the group became an annotation, so its owner is found by
  // walking up from the locus and not from anything stored on it.
  JD_AddObjectToContainer(cb(), inner, group);
  EXPECT_EQ(kx_get_annotation_owner(inner), vp);
  // An object of the model and a plain group have no owner.
  KDObjectHandle plain = JD_CreateGroup(cb());
  KDObjectHandle member = JD_CreateLocus(cb(), WorldPt{4, 4});
  JD_AddObjectToContainer(cb(), member, plain);
  // The walk from this locus ends at a plain group on the layer, which no object holds, so the
  // answer is null.
  EXPECT_EQ(kx_get_annotation_owner(member), nullptr);
  EXPECT_EQ(kx_get_annotation_owner(nullptr), nullptr);
  // Any group another object holds is the outermost container of what is in
  // it, and that object is the owner: a rectangle's held group answers the
  // rectangle, a viewport or not.
  KDObjectHandle holder = JD_CreateRectangle(cb(), WorldRect{10, 0, 0, 10});
  KDObjectHandle held = JD_CreateGroup(cb());
  KDObjectHandle inHeld = JD_CreateLocus(cb(), WorldPt{5, 5});
  JD_AddObjectToContainer(cb(), inHeld, held);
  JD_AttachAuxObject(cb(), held, holder);
  EXPECT_EQ(kx_get_annotation_owner(inHeld), holder);
  // The held group itself answers the holder too, not only the objects in it.
  EXPECT_EQ(kx_get_annotation_owner(held), holder);
}

TEST_F(KXContainerServicesTest, TheInvisibleClassIsHiddenOnlyInTheAnnotatedViewport) {
  KDObjectHandle vp = Viewport("vp", 50);
  KDObjectHandle other = Viewport("other", 20);
  KDObjectHandle note = JD_CreateLocus(cb(), WorldPt{2, 2});
  Label("note", note);
  Run("annotate note vp");
  TXString name;
  kx_get_invisible_class_name(name);
  // The lookup must fail first, with -1. Otherwise the test could not show that hiding the class
  // also creates it.
  ASSERT_EQ(JD_FindClassIndex(cb(), name), -1) << "the class is made on demand";
  kx_hide_invisible_class_in_owner(note);
  const int32_t index = JD_FindClassIndex(cb(), name);
  ASSERT_GT(index, 0);
  // Starts at a value that is not expected, so an output the host leaves unwritten would show up.
  int16_t visibility = 99;
  ASSERT_TRUE(gSDK->GetViewportClassVisibility(vp, index, visibility));
  // -1 is hidden and 0 is the untouched state. The second viewport stays at 0, so the change is
  // made per viewport and not on the class in the whole drawing.
  EXPECT_EQ(visibility, -1);
  ASSERT_TRUE(gSDK->GetViewportClassVisibility(other, index, visibility));
  EXPECT_EQ(visibility, 0);
  // Hiding again makes no second class.
  const int32_t classes = JD_GetClassCount(cb());
  kx_hide_invisible_class_in_owner(note);
  EXPECT_EQ(JD_GetClassCount(cb()), classes);
  // An object of the model has no owner: no viewport changes.
  KDObjectHandle model = JD_CreateLocus(cb(), WorldPt{5, 5});
  kx_hide_invisible_class_in_owner(model);
  kx_hide_invisible_class_in_owner(nullptr);
  ASSERT_TRUE(gSDK->GetViewportClassVisibility(other, index, visibility));
  EXPECT_EQ(visibility, 0);
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXContainerServicesTest, TheViewportClassSetterRefusesWhatIsNoViewportOrClass) {
  KDObjectHandle vp = Viewport("vp", 50);
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{1, 1});
  // Takes a valid class index by name, so that the first refusal below can only be due to the
  // object and the second only to the index 9999.
  const int32_t none = JD_FindClassIndex(cb(), TXString("None"));
  ASSERT_GT(none, 0);
  EXPECT_FALSE(gSDK->SetViewportClassVisibility(locus, none, -1));
  EXPECT_FALSE(gSDK->SetViewportClassVisibility(vp, 9999, -1));
  ASSERT_TRUE(gSDK->SetViewportClassVisibility(vp, none, 2));
  int16_t visibility = 0;
  ASSERT_TRUE(gSDK->GetViewportClassVisibility(vp, none, visibility));
  EXPECT_EQ(visibility, 2);
}

// ---- members and auxiliary lists ----

TEST_F(KXContainerServicesTest, ClearingAPluginObjectKeepsItsProfileGroup) {
  KDObjectHandle pio = New(ydhost::kParametricNode);
  KDObjectHandle profile = JD_CreateGroup(cb());
  ASSERT_TRUE(JD_SetCustomObjectProfileGroup(cb(), pio, profile));
  // Two loci are added beside the profile group, so the clearing has something to delete and
  // something to keep.
  New(ydhost::kLocusNode, pio);
  New(ydhost::kLocusNode, pio);
  ASSERT_EQ(JD_GetCustomObjectProfileGroup(cb(), pio), profile);
  // Afterwards the member walk finds nothing while the profile group is still answered, so an
  // empty walk does not mean that the plug-in object has lost its profile. The clearing must also
  // leave no undo event open.
  kx_clear_plugin_object(pio, true);
  EXPECT_TRUE(Members(pio).empty());
  EXPECT_EQ(JD_GetCustomObjectProfileGroup(cb(), pio), profile);
  EXPECT_FALSE(gSDK->IsUndoEventOpen());
}

TEST_F(KXContainerServicesTest, OffsetCopiesLieMovedAndTheSourceStays) {
  KDObjectHandle source = JD_CreateGroup(cb());
  KDObjectHandle target = JD_CreateGroup(cb());
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{10, 10});
  JD_AddObjectToContainer(cb(), locus, source);
  // The first flag turns the offset on and the last one hides the copies. The copy lands at 10 + 5
  // = 15 and 10 - 2 = 8.
  kx_copy_members_offset(source, 5, -2, true, target, true);
  ASSERT_EQ(Members(target).size(), 1u);
  const Object* copy = host.Doc().Find(Document::IdOf(Members(target)[0]));
  const Object* original = host.Doc().Find(Document::IdOf(locus));
  EXPECT_DOUBLE_EQ(copy->location.x, 15);
  EXPECT_DOUBLE_EQ(copy->location.y, 8);
  EXPECT_FALSE(JD_IsObjectVisible(cb(), Members(target)[0]));
  EXPECT_DOUBLE_EQ(original->location.x, 10);
  EXPECT_DOUBLE_EQ(original->location.y, 10);
  EXPECT_TRUE(JD_IsObjectVisible(cb(), locus));
  // Without the offset and the hiding the copy is the member as it is.
  kx_copy_members_offset(source, 5, -2, false, target, false);
  // The target is not emptied first. The second run adds to it, so the new copy has index 1.
  ASSERT_EQ(Members(target).size(), 2u);
  EXPECT_DOUBLE_EQ(host.Doc().Find(Document::IdOf(Members(target)[1]))->location.x, 10);
  EXPECT_TRUE(JD_IsObjectVisible(cb(), Members(target)[1]));
}

TEST_F(KXContainerServicesTest, ScalingMembersAndTextSizes) {
  KDObjectHandle group = JD_CreateGroup(cb());
  // The fields are set by name because the braces of WorldPt take y first and x second.
  // WorldPt{10, 4} would put the locus at x 4, y 10 and swap the expected results.
  WorldPt at;
  at.x = 10, at.y = 4;
  KDObjectHandle locus = JD_CreateLocus(cb(), at);
  JD_AddObjectToContainer(cb(), locus, group);
  const size_t scaled = host.Log().Count("JD_Routine158");
  // Scaling is about the given point, here the origin: x becomes 10 * 2 = 20 and y becomes 4 * 3 =
  // 12.
  kx_scale_members(group, WorldPt{0, 0}, 2, 3);
  EXPECT_EQ(host.Log().Count("JD_Routine158"), scaled + 1);  // the host's scaling routine
  const Object* o = host.Doc().Find(Document::IdOf(locus));
  EXPECT_DOUBLE_EQ(o->location.x, 20);
  EXPECT_DOUBLE_EQ(o->location.y, 12);

  KDObjectHandle text = JD_CreateText(cb(), TXString("ab"), WorldPt{0, 0}, false, 0);
  JD_SetTextSize(cb(), text, 0, 2, 10.0);
  // Text has one size for both directions, so the mean of the two factors is used: 10 * (1 + 2) /
  // 2 = 15. With -1 and -1 the result would be -15, and the text keeps 15.
  kx_scale_text_size(text, 1, 2);
  double size = 0;
  JD_GetTextSize(cb(), text, 1, &size);
  EXPECT_DOUBLE_EQ(size, 15);
  kx_scale_text_size(text, -1, -1);  // a size not above 0 is not written
  JD_GetTextSize(cb(), text, 0, &size);
  EXPECT_DOUBLE_EQ(size, 15);
}

TEST_F(KXContainerServicesTest, SolidsOfAContainerMergeIntoOne) {
  pio_erzeugen_par b;
  b.reset();
  // Set after reset so that reset cannot undo it. The bodies then stay bodies until the lambda
  // below converts them.
  b.bodies_to_solids = false;
  kxerror err;
  KDObjectHandle g = JD_CreateGroup(cb());
  // Adds a box one unit wide to the group, starting at x, and turns it into a solid. The points
  // are written y first, so x is the second value in the braces.
  auto box = [&](double x) {
    KDObjectHandle body = b.add_box_body(cb(), g, WorldPt{0, x}, WorldPt{1, x + 1}, 0, 1, nullptr, err);
    return b.convert_to_solid(cb(), body, err);
  };
  // Counts only objects of type 84. The group also holds the two polygons, so its member count
  // alone would not tell how many solids there are.
  auto solids = [&]() {
    size_t n = 0;
    for (KDObjectHandle m : Members(g)) n += gSDK->GetObjectType(m) == 84;
    return n;
  };
  // Nothing to merge counts as success, for a null container as well as for one with no solid or
  // only one.
  EXPECT_TRUE(kx_merge_solids(nullptr));
  // Two 3D polygons are no solids: nothing is united for them.
  New(ydhost::kPoly3DNode, g);
  New(ydhost::kPoly3DNode, g);
  const size_t polygons = Members(g).size();
  EXPECT_TRUE(kx_merge_solids(g));
  EXPECT_EQ(Members(g).size(), polygons);
  ASSERT_NE(box(0), nullptr);
  const size_t one = Members(g).size();
  EXPECT_TRUE(kx_merge_solids(g));  // a single solid stays as it is
  EXPECT_EQ(Members(g).size(), one);
  // The second box runs from 0.5 to 1.5 and overlaps the first, which runs from 0 to 1.
  ASSERT_NE(box(0.5), nullptr);
  EXPECT_EQ(solids(), 2u);
  EXPECT_TRUE(kx_merge_solids(g));
  // The host's union leaves its operands; the union is added last and
  // spans both boxes.
  EXPECT_EQ(solids(), 3u);
  KDObjectHandle last = Members(g).back();
  EXPECT_EQ(gSDK->GetObjectType(last), 84);
  WorldCube cube;
  JD_GetObjectCube(cb(), last, &cube);
  // The union spans 0 to 1.5 in the builder's units, which the cube reports as 1500. Either box
  // alone would give 1000.
  EXPECT_NEAR(cube.maxX - cube.minX, 1500, 1e-6);
}

TEST_F(KXContainerServicesTest, NonEmptyObjectsPassTheHostCheck) {
  KDObjectHandle group = JD_CreateGroup(cb());
  EXPECT_FALSE(kx_check_non_empty_object(nullptr));
  EXPECT_FALSE(kx_check_non_empty_object(group));  // empty group
  KDObjectHandle inner = JD_CreateGroup(cb());
  JD_AddObjectToContainer(cb(), inner, group);
  // The check looks into nested groups: a group whose only content is an empty group still counts
  // as empty.
  EXPECT_FALSE(kx_check_non_empty_object(group));  // only an empty group inside
  KDObjectHandle rect = JD_CreateRectangle(cb(), WorldRect{0, 10, 10, 0});
  EXPECT_TRUE(kx_check_non_empty_object(rect));
  New(ydhost::kLocusNode, group);
  EXPECT_TRUE(kx_check_non_empty_object(group));
  // An object the host's check refuses.
  static KDObjectHandle refused;
  refused = rect;
  // A negative answer from the host's check means refused and 0 means accepted. Only the rectangle
  // is refused, so the group next to it still passes.
  host.Routines().Set<YDFC::Routines::Info::Routine305>(
      +[](KDObjectHandle h) -> int16_t { return h == refused ? int16_t(-1) : int16_t(0); });
  EXPECT_FALSE(kx_check_non_empty_object(rect));
  EXPECT_TRUE(kx_check_non_empty_object(group));
}

TEST_F(KXContainerServicesTest, AnnotationMarkedGroupsAndCountedObjects) {
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle data = New(ydhost::kUserDataNode, group);
  // The tag is written directly into the document. The group qualifies only while its first member
  // is a user data object tagged annm: another tag, a locus in first place, or the data object
  // asked on its own all give false.
  host.Doc().Change(Document::IdOf(data)).tag = MakeOSType("annm");
  EXPECT_TRUE(kx_group_starts_with_annm(group));
  host.Doc().Change(Document::IdOf(data)).tag = MakeOSType("annx");
  EXPECT_FALSE(kx_group_starts_with_annm(group));
  EXPECT_FALSE(kx_group_starts_with_annm(data));
  KDObjectHandle locusFirst = JD_CreateGroup(cb());
  New(ydhost::kLocusNode, locusFirst);
  EXPECT_FALSE(kx_group_starts_with_annm(locusFirst));

  // The count is compared before and after, and a locus is added beside the two objects to show
  // that other types are left out.
  EXPECT_EQ(kx_count_type81_objects(), 0);
  New(81);
  New(81);
  New(ydhost::kLocusNode);
  EXPECT_EQ(kx_count_type81_objects(), 2);
}

TEST_F(KXContainerServicesTest, AuxiliarySymbolsAreAttachedOnceInFrontOfTheFirst) {
  KDObjectHandle definition = JD_CreateSymbolDefinition(cb(), TXString("Mark"));
  ASSERT_NE(definition, nullptr);
  KDObjectHandle owner = JD_CreateLocus(cb(), WorldPt{0, 0});
  kx_attach_aux_symbol(owner, definition);
  ASSERT_EQ(Aux(owner).size(), 1u);
  EXPECT_EQ(gSDK->GetObjectType(Aux(owner)[0]), 15);
  // The symbol is placed 2e7 away in x, far from the owner at the origin.
  EXPECT_DOUBLE_EQ(host.Doc().Find(Document::IdOf(Aux(owner)[0]))->location.x, 2e7);
  // The name leads to the definition already attached, so no second symbol is added.
  kx_attach_aux_symbol_by_name(owner, TXString("Mark"));
  EXPECT_EQ(Aux(owner).size(), 1u);
  // In front of the first object the list already holds: right after it.
  JD_RemoveAuxObject(cb(), Aux(owner)[0], owner);
  kx_set_marker_record(owner, true);
  kx_attach_aux_symbol(owner, definition);
  ASSERT_EQ(Aux(owner).size(), 2u);
  EXPECT_NE(gSDK->GetObjectType(Aux(owner)[0]), 15);
  EXPECT_EQ(gSDK->GetObjectType(Aux(owner)[1]), 15);
  kx_attach_aux_symbol_by_name(owner, TXString("Missing"));
  EXPECT_EQ(Aux(owner).size(), 2u);

  // Copies of the auxiliary objects, the target's own cleared first.
  KDObjectHandle target = JD_CreateLocus(cb(), WorldPt{1, 1});
  kx_set_marker_record(target, true);
  kx_copy_aux_objects(owner, target, false);
  // The target's own marker record stays when the flag is false: 1 + 2 copies = 3. With true its
  // list is cleared first, leaving the 2 new copies.
  EXPECT_EQ(Aux(target).size(), 3u);
  kx_copy_aux_objects(owner, target, true);
  EXPECT_EQ(Aux(target).size(), 2u);
  EXPECT_EQ(Aux(owner).size(), 2u);

  const size_t removals = host.Log().Count("ISDK::RemoveAuxObject");
  kx_remove_aux_symbols(owner);
  ASSERT_EQ(Aux(owner).size(), 1u);
  // One call for one symbol: the marker record in the same list is not touched, and removing it
  // takes the separate call below, by its tag.
  EXPECT_EQ(host.Log().Count("ISDK::RemoveAuxObject"), removals + 1);
  EXPECT_TRUE(kx_has_marker_record(owner));
  kx_remove_attached_data(owner, int32_t(MakeOSType("KX5m")));
  EXPECT_FALSE(kx_has_marker_record(owner));
  EXPECT_TRUE(Aux(owner).empty());
  EXPECT_EQ(host.Log().Count("ISDK::RemoveAuxObject"), removals + 2);

  // Data of the document as a whole hangs on the drawing header, so kx_remove_document_data needs
  // no object.
  KDObjectHandle header = gSDK->GetDrawingHeader();
  ASSERT_NE(JD_NewTaggedAuxData(cb(), header, MakeOSType("KXdd"), 100), nullptr);
  kx_remove_document_data(int32_t(MakeOSType("KXdd")));
  EXPECT_EQ(JD_FindTaggedAuxData(cb(), header, MakeOSType("KXdd")), nullptr);
}

TEST_F(KXContainerServicesTest, ColourIndicesThroughTheTableOrTheWhiteBlackFallback) {
  RGBColor rgb;
  const size_t asked = host.Log().Count("ISDK::ColorIndexToRGB");
  // The colour of index 0 is looked up and turned back into an index. Each way must ask the host
  // exactly once.
  kx_color_index_to_rgb(0, rgb);
  EXPECT_EQ(host.Log().Count("ISDK::ColorIndexToRGB"), asked + 1);
  int16_t back = -1;
  const size_t looked = host.Log().Count("ISDK::RGBToColorIndex");
  kx_rgb_to_color_index_of(rgb, back);
  EXPECT_EQ(back, 0);
  EXPECT_EQ(host.Log().Count("ISDK::RGBToColorIndex"), looked + 1);
  EXPECT_TRUE(kx_same_color(3, 3));
  EXPECT_EQ(kx_normalise_color_index(300), 300);
  EXPECT_EQ(kx_normalise_color_index(0), 0);

  // From here until the resume call, conversions do not use the host's table. Pure white gives 256
  // and other colours give 257. The state outlasts the single call, so suspend and resume have to
  // come in pairs.
  kx_suspend_color_lookup();
  EXPECT_EQ(kx_rgb_to_color_index(65535, 65535, 65535), 256);
  EXPECT_EQ(kx_rgb_to_color_index(0, 0, 0), 257);
  // Two full channels are not enough: blue is 0, so the colour is not white and gives 257.
  EXPECT_EQ(kx_rgb_to_color_index(65535.9, 65535, 0), 257);
  EXPECT_EQ(kx_normalise_color_index(12), 257);
  // The lookup must be back before the checks below, which compare an index with the one from the
  // host's own table.
  kx_resume_color_lookup();

  kx_set_preference_258(9);
  uint8_t value = 0;
  ASSERT_TRUE(gSDK->GetHostVariable(258, &value));
  EXPECT_EQ(value, 9);
  // Starts at 1 because the setter is expected to clear variable 9871 along with writing 258.
  uint8_t flag = 1;
  ASSERT_TRUE(gSDK->GetHostVariable(9871, &flag));
  EXPECT_EQ(flag, 0);
  kx_set_preference_258_rgb(0, 0, 0);
  ASSERT_TRUE(gSDK->GetHostVariable(258, &value));
  int16_t black = 0;
  RGBColor zero;
  zero.red = zero.green = zero.blue = 0;
  JD_RGBToColorIndex(cb(), zero, &black);
  // Variable 258 is one byte wide, so only the low byte of the index can be compared.
  EXPECT_EQ(value, uint8_t(black));
  EXPECT_FALSE(kx_get_host_flag92());
}

// The modifier keys the host reports together, one state each; the further
// forms answer the second and the first state.
TEST_F(KXContainerServicesTest, ModifierKeysAreBitsOfOneAnswer) {
  // The answer is a sum of bits: 2 for the first key, 4 for the second, 8 for the third. So 14 = 2
  // + 4 + 8 sets all three, while bit 1 belongs to none of them.
  const struct {
    const char* bits;
    bool first, second, third;
  } states[] = {{"0", false, false, false}, {"2", true, false, false}, {"4", false, true, false},
                {"8", false, false, true},  {"1", false, false, false}, {"14", true, true, true}};
  for (const auto& s : states) {
    Run(std::string("modifier-keys ") + s.bits);
    EXPECT_EQ(kx_modifier_key_1(), s.first) << s.bits;
    EXPECT_EQ(kx_modifier_key_2(), s.second) << s.bits;
    EXPECT_EQ(kx_modifier_key_3(), s.third) << s.bits;
    EXPECT_EQ(kx_modifier_key_2a(), s.second) << s.bits;
    EXPECT_EQ(kx_modifier_key_2b(), s.second) << s.bits;
    EXPECT_EQ(kx_modifier_key_1a(), s.first) << s.bits;
    EXPECT_EQ(kx_modifier_key_1b(), s.first) << s.bits;
  }
}

// The deep swap takes the objects whose type has attributes (the type
// table's attribute bit): an extrusion in a group in a group does, a locus
// (which lies on a plane) keeps its colours.
TEST_F(KXContainerServicesTest, BlackAndWhiteSwapOnlyUnderPreference16) {
  KDObjectHandle group = JD_CreateGroup(cb());
  KDObjectHandle inner = JD_CreateGroup(cb());
  JD_AddObjectToContainer(cb(), inner, group);
  KDObjectHandle body = JD_CreateExtrude(cb(), 0, 1);
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{0, 0});
  ASSERT_NE(body, nullptr);
  // Body and locus lie two groups deep, so the swap only reaches them if it descends through
  // nested groups.
  JD_AddObjectToContainer(cb(), body, inner);
  JD_AddObjectToContainer(cb(), locus, inner);
  ASSERT_TRUE(kx_type_has_trait_16(gSDK->GetObjectType(body)));
  ASSERT_FALSE(kx_type_has_trait_16(gSDK->GetObjectType(locus)));
  ColorRecord c;
  // The three values cover each outcome: 257 and 256 trade places, and 4 must stay.
  c.penFore = 257;
  c.fillFore = 256;
  c.fillBack = 4;
  gSDK->SetObjectColors(body, c);
  gSDK->SetObjectColors(locus, c);
  // Preference 16 is not set yet, so the call leaves the colours as they are.
  kx_swap_object_black_white(group);
  ColorRecord read;
  gSDK->GetObjectColors(body, read);
  EXPECT_EQ(read.penFore, 257);
  // The same call now swaps. The extrusion changes here, although kx_swap_colors_256_257 in the
  // next test leaves an extrusion alone: the two functions select their objects by different rules
  // and cannot stand in for each other.
  host.Doc().ChangeState().preferences[16] = {1};
  kx_swap_object_black_white(group);
  gSDK->GetObjectColors(body, read);
  EXPECT_EQ(read.penFore, 256);
  EXPECT_EQ(read.fillFore, 257);
  EXPECT_EQ(read.fillBack, 4);
  gSDK->GetObjectColors(locus, read);
  EXPECT_EQ(read.penFore, 257);
  EXPECT_EQ(read.fillFore, 256);
}

// Black and white trade places only on objects that lie on a plane: a line
// and a text do, an extrusion (a body) keeps its colours.
TEST_F(KXContainerServicesTest, BlackAndWhiteSwapOnlyOnPlanarObjects) {
  struct Case {
    const char* what;
    KDObjectHandle object;
    uint16_t penFore;
  };
  // The last column is the pen colour expected after the swap. 256 means swapped and 257 means
  // left alone.
  const Case cases[] = {
      {"line", JD_CreateLine(cb(), WorldPt{1, 2}, WorldPt{4, -3}), 256},
      {"text", JD_CreateText(cb(), TXString("a"), WorldPt{2, 5}, false, 0), 256},
      {"extrusion", JD_CreateExtrude(cb(), 0, 1), 257},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.object, nullptr);
    ColorRecord colors;
    colors.penFore = 257;
    colors.fillFore = 4;
    colors.fillBack = 4;
    colors.penBack = 4;
    gSDK->SetObjectColors(c.object, colors);
    kx_swap_colors_256_257(c.object);
    ColorRecord read;
    gSDK->GetObjectColors(c.object, read);
    EXPECT_EQ(read.penFore, c.penFore);
    EXPECT_EQ(read.fillFore, 4);
  }
}

// ---- style settings and member snapshots ----

TEST_F(KXContainerServicesTest, StyleSettingsOfParameterLists) {
  // A style keeps its settings on its symbol definition.
  KDObjectHandle styleSymbol = JD_CreateSymbolDefinition(cb(), TXString("Style-A"));
  KDObjectHandle saved = JD_CreateSymbolDefinition(cb(), TXString("Style-B"));
  // Both definitions get a parametric object before a style is loaded from them, since the
  // settings belong to a plug-in object kept in the definition.
  New(ydhost::kParametricNode, styleSymbol);
  New(ydhost::kParametricNode, saved);
  kx_style_support style;
  style.LoadFromStyle(styleSymbol);
  style.AddParam(TXString("Width"), 1);
  style.AddParam(TXString("Height"), 1);
  style.AddParam(TXString("Colour"), 0);
  auto names = [](std::initializer_list<const char*> list) {
    TXStringArray a;
    for (const char* n : list) a.Append(TXString(n));
    return a;
  };
  const TXStringArray mixed = names({"Width", "Height", "Colour"});
  const TXStringArray oneAndUnknown = names({"Width", "Depth"});
  const TXStringArray none;
  // The state is 1 when every known parameter is 1, 0 when every one is 0, and 2 when they differ.
  // Depth is unknown and is skipped, so Width alone decides the second case. An empty list or a
  // null style gives 0.
  EXPECT_EQ(kx_style_params_state(&style, &mixed), 2);
  EXPECT_EQ(kx_style_params_state(&style, &oneAndUnknown), 1);
  EXPECT_EQ(kx_style_params_state(&style, &none), 0);
  EXPECT_EQ(kx_style_params_state(nullptr, &mixed), 0);
  EXPECT_TRUE(kx_style_param_is_1(&style, TXString("Width")));
  EXPECT_TRUE(kx_style_param_is_0(&style, TXString("Colour")));
  // An unknown parameter is neither 0 nor 1. A false answer here therefore does not mean that the
  // setting is 1.
  EXPECT_FALSE(kx_style_param_is_0(&style, TXString("Depth")));
  EXPECT_FALSE(kx_style_param_is_1(nullptr, TXString("Width")));

  double width = 3;
  // The take functions overwrite the caller's value only when the parameter's setting is 1. Width
  // is 1, so 3 becomes 7.5. Colour is 0 and Depth is unknown, so those two values stay.
  kx_take_style_real(&style, TXString("Width"), 7.5, width);
  EXPECT_DOUBLE_EQ(width, 7.5);
  int16_t colour = 2;
  kx_take_style_short(&style, TXString("Colour"), 9, colour);
  EXPECT_EQ(colour, 2);
  TXString text("mine");
  kx_take_style_text(&style, TXString("Depth"), TXString("style"), text);
  EXPECT_EQ(Utf8(text), "mine");

  kx_set_style_param_inverted(&style, TXString("Width"), true);
  EXPECT_TRUE(kx_style_param_is_0(&style, TXString("Width")));
  kx_set_style_param(&style, TXString("Width"), true);
  EXPECT_TRUE(kx_style_param_is_1(&style, TXString("Width")));
  kx_set_style_params(&style, &mixed, 2);  // 2 changes nothing
  EXPECT_EQ(kx_style_params_state(&style, &mixed), 2);
  kx_set_style_params(&style, &mixed, 0);
  EXPECT_EQ(kx_style_params_state(&style, &mixed), 0);
  // Asking for Depth in the checks above has not added it to the style.
  EXPECT_FALSE(style.HasParam(TXString("Depth")));

  kx_style_support other;
  other.LoadFromStyle(saved);
  other.AddParam(TXString("Width"), 1);
  // The list covers four cases: Width exists in both and is overwritten, Colour is missing in the
  // target and gets added, Depth is missing in the source and is passed over, and the empty name
  // adds nothing that fails.
  const TXStringArray copyNames = names({"Width", "Colour", "Depth", ""});
  kx_copy_style_params(&copyNames, &style, &other);
  EXPECT_TRUE(kx_style_param_is_0(&other, TXString("Width")));
  EXPECT_TRUE(other.HasParam(TXString("Colour")));
  EXPECT_FALSE(other.HasParam(TXString("Depth")));

  // Saved into the other style object, every parameter set or added.
  kx_set_style_param(&style, TXString("Height"), true);
  kx_save_style_params(&style, saved);
  // A fresh object is loaded from the definition, because the one loaded earlier would only show
  // its own values and not what was stored.
  kx_style_support reread;
  reread.LoadFromStyle(saved);
  EXPECT_TRUE(kx_style_param_is_1(&reread, TXString("Height")));
  EXPECT_TRUE(kx_style_param_is_0(&reread, TXString("Width")));
  EXPECT_TRUE(kx_style_param_is_0(&reread, TXString("Colour")));
  kx_save_style_params(nullptr, saved);
  kx_save_style_params(&style, nullptr);
}

TEST_F(KXContainerServicesTest, ASnapshotKeepsCopiesOfTheLastSavedMembers) {
  KDObjectHandle object = JD_CreateGroup(cb());
  // Without a snapshot the restore answers false and leaves the object's members alone.
  EXPECT_FALSE(kx_restore_members_from_snapshot(cb(), object));
  EXPECT_TRUE(Members(object).empty());
  KDObjectHandle first = JD_CreateLocus(cb(), WorldPt{1, 0});
  JD_AddObjectToContainer(cb(), first, object);
  // The first save makes the snapshot group through the wide interface.
  const size_t groups = host.Log().Count("ISDK::CreateGroup");
  kx_save_members_to_snapshot(cb(), object);
  EXPECT_EQ(host.Log().Count("ISDK::CreateGroup"), groups + 1);
  // Saved again with other members: one snapshot, holding the new ones.
  JD_DeleteObject(cb(), first, false);
  JD_AddObjectToContainer(cb(), JD_CreateLocus(cb(), WorldPt{2, 0}), object);
  JD_AddObjectToContainer(cb(), JD_CreateLocus(cb(), WorldPt{3, 0}), object);
  kx_save_members_to_snapshot(cb(), object);
  size_t snapshots = 0;
  // The snapshot is an auxiliary object that itself carries KX9D data, so the tag is looked for on
  // each auxiliary object and not on the owner.
  for (KDObjectHandle a : Aux(object)) snapshots += JD_FindTaggedAuxData(cb(), a, MakeOSType("KX9D")) != nullptr;
  EXPECT_EQ(snapshots, 1u);
  KDObjectHandle snapshot = kx_find_members_snapshot(cb(), object);
  ASSERT_NE(snapshot, nullptr);
  ASSERT_EQ(Members(snapshot).size(), 2u);
  // The 2 appears in y because the first value in the braces of WorldPt is y.
  EXPECT_DOUBLE_EQ(host.Doc().Find(Document::IdOf(Members(snapshot)[0]))->location.y, 2);

  // Members returns a finished list, so deleting while looping is possible here.
  for (KDObjectHandle m : Members(object)) JD_DeleteObject(cb(), m, false);
  EXPECT_TRUE(kx_restore_members_from_snapshot(cb(), object));
  ASSERT_EQ(Members(object).size(), 2u);
  EXPECT_DOUBLE_EQ(host.Doc().Find(Document::IdOf(Members(object)[1]))->location.y, 3);
  // Restoring puts copies into the object and leaves the snapshot filled, so it can be restored
  // again.
  EXPECT_EQ(Members(snapshot).size(), 2u);
  kx_save_members_to_snapshot(cb(), nullptr);
}

// ---- small forms ----

TEST_F(KXContainerServicesTest, FixedFormatFormsAndPairSwaps) {
  TXString out;
  EXPECT_EQ(Utf8(kx_format_text_cstring(out, TXString("%s/%s"), TXString("a"), "b")), "a/b");
  // A null C string is formatted as empty text.
  EXPECT_EQ(Utf8(kx_format_text_cstring(out, TXString("%s/%s"), TXString("a"), nullptr)), "a/");
  EXPECT_EQ(Utf8(kx_format_text_short(out, TXString("%s=%d"), TXString("n"), int16_t(-7))), "n=-7");
  // 2.25 is exact in binary and lies halfway, so one decimal rounds to the even digit and gives
  // 2.2, not 2.3.
  EXPECT_EQ(Utf8(kx_format_texts_real_char(out, TXString("%s%s %.1f%c"), TXString("x"), TXString("y"), 2.25, 'm')),
            "xy 2.2m");
  // 5000000000 does not fit into 32 bits, so a narrowed argument would show here.
  EXPECT_EQ(Utf8(kx_format_three_int64(out, TXString("%lld %lld %lld"), -1, 5000000000LL, 0)), "-1 5000000000 0");

  int a = 1, b = 2;
  kx_pointer_pair pointers{&a, &b};
  kx_swap_pair_pointers(&pointers);
  EXPECT_EQ(pointers.first, &b);
  EXPECT_EQ(pointers.second, &a);
  kx_short_pair shorts{3, -4};
  kx_swap_pair_shorts(&shorts);
  EXPECT_EQ(shorts.first, -4);
  EXPECT_EQ(shorts.second, 3);
  kx_swap_pair_pointers(nullptr);
  kx_swap_pair_shorts(nullptr);
}

TEST_F(KXContainerServicesTest, ScaledTextsAndAreaConversions) {
  TXString out;
  const int16_t comma = ',';
  // A millimetre document: 1234.5 mm with one decimal.
  kx_format_scaled(1234.5, out, 1, TXString(" mm"), comma);
  EXPECT_EQ(Utf8(out), "1234,5 mm");
  kx_format_scaled(2, out, 0, TXString(), comma);
  EXPECT_EQ(Utf8(out), "2");
  // -9876 is not printed as a number: only the suffix comes out. The two area conversions further
  // down likewise hand it back unchanged.
  kx_format_scaled(-9876, out, 2, TXString(" mm"), comma);
  EXPECT_EQ(Utf8(out), " mm");

  // A value this close to zero must come back exactly as it was, hence the exact comparison.
  double v = 1e-22;
  kx_mm2_to_document_area(cb(), v);
  EXPECT_EQ(v, 1e-22);
  v = 645.16;
  kx_mm2_to_document_area(cb(), v);
  EXPECT_DOUBLE_EQ(v, 645.16);  // square millimetres in a millimetre document
  // Through the units per inch (25.4 here).
  EXPECT_DOUBLE_EQ(kx_document_area_to_mm2(100), 100);
  EXPECT_DOUBLE_EQ(kx_mm2_to_document_area_u(100), 100);
  EXPECT_DOUBLE_EQ(kx_document_area_to_mm2(-9876), -9876);
  EXPECT_DOUBLE_EQ(kx_mm2_to_document_area_u(-9876), -9876);

  SetScale(ActiveLayer(), 20);
  double x = 1, y = 0.5;
  // Both values are converted in place and multiplied by the layer's scale: 1 inch gives 25.4 * 20
  // = 508 and half an inch gives 254.
  kx_inch_to_document_at_layer(cb(), x, y);
  EXPECT_DOUBLE_EQ(x, 25.4 * 20);
  EXPECT_DOUBLE_EQ(y, 12.7 * 20);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// Lengths in a document that counts in feet come out in feet and inches
// with the default precision (2) and read back as the same length.
TEST_F(KXContainerServicesTest, FeetDocumentsFormatInFeetAndInches) {
  {
    kxunit feet;
    // The document's settings are loaded first, so only the units per inch change: an inch is 1/12
    // of a foot. The document sees the change only once set_primary_unit has run.
    feet.load_document_units();
    feet.set_units_per_inch(1.0 / 12);
    feet.set_primary_unit(cb(), true);
  }
  struct Case {
    double millimetres;
    const char* text;
  };
  // 66 inches are 5 feet and 6 inches. 11.999 inches round to 12.00, which must carry over to
  // 1'-0.00" and not print as 0'-12.00". -0.001 mm rounds to zero and must lose its minus sign.
  const Case cases[] = {
      {66 * 25.4, "5'-6.00\""},        {0, "0'-0.00\""},         {11.999 * 25.4, "1'-0.00\""},
      {12.5 * 25.4, "1'-0.50\""},      {3 * 25.4, "0'-3.00\""},  {-0.001, "0'-0.00\""},
  };
  for (const Case& c : cases) {
    TXString out;
    gSDK->FormatDimension(c.millimetres, out);
    EXPECT_EQ(Utf8(out), c.text) << c.millimetres;
  }
  TXString text;
  gSDK->FormatDimension(-(66 * 25.4), text);
  // The sign stands once in front of the whole text and applies to feet and inches together.
  EXPECT_EQ(Utf8(text), "-5'-6.00\"");
  kx_format_length(cb(), 66 * 25.4, text, false);
  EXPECT_EQ(Utf8(text), "5'-6.00\"");
  double back = 0;
  // The text must parse back to 66 * 25.4 = 1676.4, so formatting and reading agree on the sign,
  // the feet and the inches.
  ASSERT_TRUE(kx_parse_dimension_raw(cb(), text, back));
  EXPECT_NEAR(back, 66 * 25.4, 1e-9);  // in the host's length unit
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// The version of a KX plug-in object's format comes from the document's
// parametric format; a format that is not parametric leaves it at -1.
TEST_F(KXContainerServicesTest, ThePioVersionIsTheParametricFormatsVersion) {
  Document& doc = host.Doc();
  // The format is found by its name, and 39 is the number that leads to this one.
  ydhost::Object& format = doc.NewResource(ydhost::kFormatNode, u"balustrade");
  ydhost::Own(format.format).parametric = true;
  ydhost::Own(format.format).version = 7;
  TXString universal, localized;
  int32_t version = 0;
  EXPECT_TRUE(kx_get_pio_localized_name(gHostCallBack, 39, universal, localized, version));
  EXPECT_EQ(version, 7);
  ydhost::Own(doc.Change(doc.FindNamed(u"balustrade")).format).parametric = false;
  // The call still succeeds for a format that is not parametric. The version is set to -1 and does
  // not keep the 7 from the call before, so callers must look at the version and not only at the
  // result.
  EXPECT_TRUE(kx_get_pio_localized_name(gHostCallBack, 39, universal, localized, version));
  EXPECT_EQ(version, -1);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// An se_string into an existing text: prefix, text, superscript and suffix
// in one object, the superscript styled; no extra objects.
TEST_F(KXContainerServicesTest, AnSeStringIntoATextObject) {
  KDObjectHandle text = JD_CreateText(cb(), TXString("old"), WorldPt{0, 0}, false, 0);
  se_string s;
  s.set(TXString("4 m"), TXString("2"));
  // Both outputs start with a real handle, so the null checks below prove that the function has
  // reset them.
  KDObjectHandle superscript = text, suffix = text;
  ASSERT_TRUE(se_string_in_textobjekt(cb(), text, &s, TXString("A = "), TXString(" net"), 50, superscript, suffix)
                  .is_ok());
  // The positions used below come from this text: index 6 is the m and index 7 is the superscript
  // 2.
  EXPECT_EQ(host.Doc().Find(Document::IdOf(text))->text->chars, u"A = 4 m2 net");
  EXPECT_EQ(superscript, nullptr);
  EXPECT_EQ(suffix, nullptr);
  uint8_t style = 0;
  JD_GetTextStyle(cb(), text, 7, &style);
  // Bit 0x20 marks superscript. It is set on the 2 and not on the character before it, so the
  // style covers only its own part of the text.
  EXPECT_TRUE(style & 0x20);
  JD_GetTextStyle(cb(), text, 6, &style);
  EXPECT_FALSE(style & 0x20);

  superscript = suffix = text;
  // A null se_string is accepted as success, and the outputs are still reset.
  EXPECT_TRUE(se_string_in_textobjekt(cb(), text, nullptr, TXString(), TXString(), 50, superscript, suffix).is_ok());
  EXPECT_EQ(superscript, nullptr);
  EXPECT_EQ(suffix, nullptr);
  // A handle that is no text fails and leaves both outputs null.
  superscript = suffix = text;
  KDObjectHandle locus = JD_CreateLocus(cb(), WorldPt{0, 0});
  EXPECT_TRUE(se_string_in_textobjekt(cb(), locus, &s, TXString(), TXString(), 50, superscript, suffix).failed());
  EXPECT_EQ(superscript, nullptr);
  EXPECT_EQ(suffix, nullptr);
}

}  // namespace
}  // namespace kxtest
