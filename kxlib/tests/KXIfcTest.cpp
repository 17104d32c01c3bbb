// The IFC module: the vocabulary tables, an entity and its property sets
// written through the host's IFC service and read back, the write rules
// (unset values, unchanged values, the mullion retry) against a recording
// service, and the clean-up of IFC data without custom sets.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "IIFCSupport.h"
#include "IKXDataCache.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "kx/kxchecks.h"
#include "kx/kxifc.h"
#include "kx/kxstringfiles.h"
#include "ydhost/Document.h"
#include "ydhost/ResourcePopups.h"

namespace kxtest {
namespace {

using ydhost::Document;

// Every interface pointer that a test gets from Service() is noted in held and released when the
// fixture dies. A test therefore never calls Release on it, not even when an assertion ends it
// early.
class KXIfcTest : public KXTest {
 protected:
  KDObjectHandle Line() { return gSDK->CreateLine(WorldPt{0, 0}, WorldPt{0, 10}); }
  // Each call asks the host anew and adds one entry to held, so the number of Release calls in the
  // destructor matches the number of queries even if the host hands out the same pointer twice.
  IIFCSupport* Service() {
    void* ifc = nullptr;
    EXPECT_EQ(JD_YDQueryInterface(IID_IIFCSupport, &ifc), 0);
    held.push_back(static_cast<IIFCSupport*>(ifc));
    return static_cast<IIFCSupport*>(ifc);
  }
  ~KXIfcTest() override {
    for (IIFCSupport* s : held) s->Release();
  }
  static std::string Prop(IIFCSupport* ifc, KDObjectHandle obj, const char* pset, const char* prop) {
    TXString value;
    int16_t type = -1;
    if (ifc->IFC_GetPsetProp(obj, TXString(pset), TXString(prop), value, type) != 0) return "<none>";
    return Utf8(value);
  }
  static std::string Attr(IIFCSupport* ifc, KDObjectHandle obj, const char* name) {
    TXString value;
    int16_t type = -1;
    if (ifc->IFC_GetEntityProp(obj, TXString(name), value, type) != 0) return "<none>";
    return Utf8(value);
  }
  std::vector<IIFCSupport*> held;
};

// Works on the code and text tables without any object. It fixes the exact codes and spellings,
// including what unknown texts and codes out of range give, because the tables do not share one
// fallback.
TEST_F(KXIfcTest, Vocabulary) {
  kx_ifc_enum_list status(kx_ifc_enum_list::kStatus);
  EXPECT_EQ(status.count(), 7);
  // Three entries that must be refused: code 3 is already taken, the text "NEW" is already listed,
  // and the last text is empty. The count stays at 7.
  status.add(3, TXString("FRESH"));
  status.add(9, TXString("NEW"));
  status.add(9, TXString(""));
  EXPECT_EQ(status.count(), 7);
  // Texts are compared with regard to case, so "New" does not clash with "NEW" and becomes the
  // eighth entry under the free code 9.
  status.add(9, TXString("New"));
  EXPECT_EQ(status.count(), 8);
  EXPECT_EQ(status.code_of(TXString("NEW")), 0);
  // An unknown text gives 0, which is also the code of "NEW". A caller that must tell the two
  // apart cannot do it by the code alone.
  EXPECT_EQ(status.code_of(TXString("nothing")), 0);
  EXPECT_EQ(status.code_of(TXString("UNSET")), 6);
  // With eight entries the valid positions are 0 to 7. Position 8 is the first one outside and
  // gives an empty text and the code -1 instead of failing.
  EXPECT_EQ(Utf8(status.text_at(8)), "");
  EXPECT_EQ(status.code_at(8), -1);
  kx_ifc_enum_list assembly(kx_ifc_enum_list::kAssemblyPlace);
  // append takes no code; the list picks one itself, here 6.
  assembly.append(TXString("ELSEWHERE"));
  EXPECT_EQ(assembly.code_of(TXString("ELSEWHERE")), 6);
  // The first argument picks the table and the second the code within it. Code 0 of table 3 gives
  // an empty text, while code 7 of table 2 has a word.
  EXPECT_EQ(Utf8(ifc_enum_text(3, 0)), "");
  EXPECT_EQ(Utf8(ifc_enum_text(2, 7)), "NOTDEFINED");
  TXString out;
  ifc_status_text(2, out);
  EXPECT_EQ(Utf8(out), "DEMOLISH");
  EXPECT_EQ(ifc_assembly_place_code(TXString("SITE")), 2);

  // Code 9 gives a display phrase, not the vocabulary word "NOTDEFINED", which has code 8 in the
  // table below. The write rules treat this phrase as an unset value whatever its case.
  ifc_door_construction_text(9, out);
  EXPECT_EQ(Utf8(out), "<Not Defined>");
  ifc_door_construction_text(3, out);
  EXPECT_EQ(Utf8(out), "WOOD");
  // Each row is a lookup function, a text and the expected code. The fallbacks differ: an unknown
  // construction gives -1, as "notdefined" shows since case counts, while an unknown door
  // operation gives 17, the same as "NOTDEFINED". The empty text is a real entry of the door
  // operations with code 4.
  const std::tuple<int16_t (*)(const TXString&), const char*, int16_t> reverse[] = {
      {ifc_door_construction_code, "NOTDEFINED", 8},  {ifc_door_construction_code, "notdefined", -1},
      {ifc_door_operation_code, "NOTDEFINED", 17},    {ifc_door_operation_code, "nothing", 17},
      {ifc_door_operation_code, "", 4},               {ifc_door_operation_code, "ROLLINGUP", 15},
      {ifc_window_construction_code, "USERDEFINED", -1}, {ifc_window_panels_code, "NOTDEFINED", 10},
      {ifc_door_panel_position_code, "BOTTOM", 3},    {ifc_window_panel_position_code, "BOTTOM", 3},
      {ifc_window_panel_operation_code, "FIXEDCASEMENT", 11}, {ifc_door_panel_operation_code, "SLIDING", 2},
  };
  for (const auto& [fn, text, code] : reverse) EXPECT_EQ(fn(TXString(text)), code) << text;
  // The other direction of the row with the empty text: code 4 of the door operations really
  // stands for an empty text and is not a failed lookup.
  ifc_door_operation_text(4, out);
  EXPECT_EQ(Utf8(out), "");
  EXPECT_EQ(Utf8(ifc_window_panels_name(1)), "DOUBLE_PANEL_VERTICAL");
  EXPECT_EQ(Utf8(ifc_version_text(3)), "???");
  EXPECT_EQ(Utf8(ifc_version_text(0)), "2x2");
  // The stored form of a three-state boolean is a number as text. Only the value 2 and the value 1
  // are checked here: 2, the undecided state, is written as "-1".
  EXPECT_EQ(Utf8(ifc_bool_text(2)), "-1");
  EXPECT_EQ(Utf8(ifc_bool_text(1)), "1");
  // The words shown for a three-state boolean are texts 97 (true), 98 (false)
  // and 99 (anything else) of the IFC data dialog's host strings; where the
  // host has none, the not-found text names the one asked for.
  {
    const TXString dialog("IFCLibrary/Strings/11020 IFCDataDlg.ydstrings");
    // Builds the expected text by the same steps, lookup first and not-found text second, so the
    // checks hold with any host language and also where the host has no such strings.
    auto hostText = [&](const char* key) {
      TXString t;
      kx_load_string(gHostCallBack, t, dialog, TXString(key));
      if (t.IsEmpty()) kx_string_not_found_text(dialog, TXString(key), t);
      return Utf8(t);
    };
    // Both 2 and -1 count as undecided and must lead to the same key, 99.
    const std::vector<std::pair<int16_t, const char*>> shown = {{1, "97"}, {0, "98"}, {2, "99"}, {-1, "99"}};
    for (const auto& [value, key] : shown) EXPECT_EQ(Utf8(ifc_bool_display_text(value)), hostText(key)) << value;
    TXString yes, no, unknown;
    ifc_bool_display_texts(yes, no, unknown);
    EXPECT_EQ(Utf8(yes), hostText("97"));
    EXPECT_EQ(Utf8(no), hostText("98"));
    EXPECT_EQ(Utf8(unknown), hostText("99"));
    // Guards against all lookups ending in one common text. It holds without host strings too,
    // because the not-found text contains the key.
    EXPECT_NE(Utf8(yes), Utf8(no));
  }
  // Lengths are multiplied by 1000 and written with fifteen decimals, so 0.25 becomes 250. The
  // value -9876.0 marks "no value" and gives an empty text, not -9876000.
  ifc_length_text(0.25, out);
  EXPECT_EQ(Utf8(out), "250.000000000000000");
  ifc_length_text(-9876.0, out);
  EXPECT_EQ(Utf8(out), "");
  // Plain reals are not scaled and carry thirty decimals: the 5 and 29 zeros after it.
  EXPECT_EQ(Utf8(ifc_real_text(1.5)), "1.5" + std::string(29, '0'));
  // The host's service reports IFC 4.
  EXPECT_TRUE(ifc_version_is_4());
  EXPECT_FALSE(ifc_version_is_2x());
  EXPECT_EQ(Utf8(ifc_current_version_text()), "4");
}

// Runs the library against the host's own IFC service. Values go in through the library's writers
// and are read back through the service, so an error common to the library's writing and reading
// cannot hide.
TEST_F(KXIfcTest, EntityAndPsetThroughTheHost) {
  IIFCSupport* ifc = Service();
  KDObjectHandle slab = Line();
  // One call gives the object both the entity and its common property set; the checks below rely
  // on the two being there.
  EXPECT_TRUE(ifc_make_slab(ifc, slab).is_ok());
  EXPECT_TRUE(ifc_object_has_entity(ifc, slab, TXString("IfcSlab")));
  EXPECT_FALSE(ifc_object_has_entity(ifc, slab, TXString("IfcWall")));
  EXPECT_TRUE(ifc_object_has_pset(ifc, slab, TXString("Pset_SlabCommon")));
  EXPECT_FALSE(ifc_object_has_pset(ifc, slab, TXString("Pset_WallCommon")));
  kxerror err;
  // The four writes share one kxerror. A writer does nothing once the error is set, so the single
  // check after the last write covers them all, and the description names the first failure.
  kx_set_pset_prop(ifc, slab, TXString("Pset_SlabCommon"), TXString("Reference"), TXString("S-1"), err);
  // The length writer uses the same form as ifc_length_text, which is why 0.25 is read back below
  // as 250 with fifteen decimals, whatever the property's name suggests.
  kx_set_pset_prop_length(ifc, slab, TXString("Pset_SlabCommon"), TXString("PitchAngle"), 0.25, err);
  kx_set_pset_prop_int(ifc, slab, TXString("Pset_SlabCommon"), TXString("Count"), 12, err);
  kx_set_ifc_entity_prop(ifc, slab, TXString("Name"), TXString("Floor"), err);
  ASSERT_TRUE(err.is_ok()) << Describe(err);
  EXPECT_EQ(Prop(ifc, slab, "Pset_SlabCommon", "Reference"), "S-1");
  EXPECT_EQ(Prop(ifc, slab, "Pset_SlabCommon", "PitchAngle"), "250.000000000000000");
  EXPECT_EQ(Prop(ifc, slab, "Pset_SlabCommon", "Count"), "12");
  EXPECT_EQ(Attr(ifc, slab, "Name"), "Floor");

  // A changed entity keeps the root attributes that are asked to stay.
  kx_set_ifc_entity_prop(ifc, slab, TXString("Description"), TXString("ground"), err);
  // The third argument decides whether the texts of the root attributes survive the change of
  // entity. It is true here, and "Name" and "Description" stay; the call with false further down
  // loses them.
  EXPECT_TRUE(ifc_set_object_entity(ifc, slab, true, true, TXString("IfcCovering")).is_ok());
  EXPECT_TRUE(ifc_object_has_entity(ifc, slab, TXString("IfcCovering")));
  EXPECT_EQ(Attr(ifc, slab, "Name"), "Floor");
  EXPECT_EQ(Attr(ifc, slab, "Description"), "ground");
  EXPECT_TRUE(ifc_set_object_entity(ifc, slab, false, true, TXString("IfcSlab")).is_ok());
  // After a change that keeps no texts the owner reference reads "0" while "Name" is empty:
  // references and texts are reset to different values.
  EXPECT_EQ(Attr(ifc, slab, "OwnerHistory"), "0");
  EXPECT_EQ(Attr(ifc, slab, "Name"), "");  // the texts are not carried over

  // Detaching; without a service or object nothing happens.
  EXPECT_TRUE(kx_detach_pset(ifc, slab, TXString("Pset_SlabCommon")).is_ok());
  // The slab still has its entity here; only the set was detached.
  EXPECT_FALSE(ifc_object_has_pset(ifc, slab, TXString("Pset_SlabCommon")));
  // The make functions treat a missing service as nothing to do and report success. The definition
  // of the door set below differs: it reports error 7.
  EXPECT_TRUE(ifc_make_stair(nullptr, slab).is_ok());
  EXPECT_TRUE(ifc_create_attach_database_to_object(Line(), TXString("IfcAnnotation")).is_ok());
  // A custom pset definition.
  EXPECT_TRUE(ifc_create_doors_pset_common_2016(ifc).is_ok());
  TXStringArray names;
  // Asks for the definition by name, not through an object: the set exists in the service without
  // being attached to anything. The names come back in the order in which they were added.
  ASSERT_EQ(ifc->IFC_GetPsetPropNames(TXString("Pset_DoorCommon"), names), 0);
  ASSERT_EQ(names.GetSize(), 12u);
  EXPECT_EQ(Utf8(names.GetAt(0)), "Reference");
  EXPECT_EQ(Utf8(names.GetAt(11)), "SmokeStop");
  EXPECT_TRUE(ifc_create_doors_pset_common_2016(nullptr).is_error(TXString(kKXErrors), 7));
}

// A service that records the writes and fails the ones it is told to.
class RecordingIfc final : public IIFCSupport {
 public:
  // One text for each write that reached the service: "pset|property|value",
  // "entity|property|value" or "custom|property". Refused writes are listed as well, since they
  // are recorded before the result is chosen.
  std::vector<std::string> writes;
  // What the two read calls answer, by property name alone; the object and the property set play
  // no part. Writes do not change it, so a test sets by hand what the library is to find.
  std::map<std::string, std::string> current;
  // Property names whose writes return 5. The match is exact, so "FirstMullionOffset" in this list
  // does not stop a write to the same name with a trailing blank.
  std::vector<std::string> failing;
  // Tests create the recorder on the stack, so the counts are constants and Release never deletes
  // it.
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  // Calls the write rules do not depend on answer with a plain failure, a count of 0 or an index
  // of -1. Code that starts to use one of them gets no data from it.
  int32_t GetFormatKind(const TXString&, int32_t&) override { return 1; }
  int32_t GetFormatIFCName(KDObjectHandle, TXString&) override { return 1; }
  void GetFormatDisplayName(KDObjectHandle, TXString&, int32_t) override {}
  int32_t GetFieldCount(KDObjectHandle, int32_t) override { return 0; }
  int32_t GetFieldIndex(KDObjectHandle, const TXString&, int32_t) override { return -1; }
  void GetFieldName(KDObjectHandle, int32_t, TXString&, int32_t) override {}
  int16_t GetFieldType(KDObjectHandle, int32_t, int32_t) override { return 0; }
  int32_t GetFieldValueText(KDObjectHandle, int32_t, TXString&, int32_t) override { return 1; }
  int32_t MapFieldIndex(KDObjectHandle, int32_t, int32_t&, int32_t) override { return 1; }
  int32_t IFC_GetIFCEntity(KDObjectHandle, TXString&) override { return 1; }
  int32_t IFC_GetEntityProp(KDObjectHandle, const TXString& name, TXString& value, int16_t&) override {
    // The index operator of the map gives an empty text for a name not set before. Reading an
    // unknown property therefore succeeds with an empty value instead of failing.
    value = TXString(current[Utf8(name)]);
    return 0;
  }
  int32_t IFC_GetNumAttachedPsets(KDObjectHandle, int16_t&) override { return 1; }
  int32_t IFC_GetAttachedPsetName(KDObjectHandle, int16_t, TXString&) override { return 1; }
  int32_t IFC_GetPsetProp(KDObjectHandle, const TXString&, const TXString& prop, TXString& value,
                          int16_t&) override {
    value = TXString(current[Utf8(prop)]);
    return 0;
  }
  int32_t IFC_GetEntryCount(const TXString&, int32_t&) override { return 1; }
  int32_t IFC_GetEntryName(const TXString&, int32_t, TXString&) override { return 1; }
  int32_t IFC_GetEntryFieldCount(const TXString&, int32_t&) override { return 1; }
  int32_t IFC_GetEntryFieldName(const TXString&, int32_t, TXString&) override { return 1; }
  int32_t IFC_GetPsetPropNames(const TXString&, TXStringArray&) override { return 1; }
  int32_t IFC_IsCustomPset(const TXString&, bool&) override { return 1; }
  int32_t IFC_GetAltEntity(KDObjectHandle, TXString&) override { return 1; }
  int32_t IFC_SetPsetProp(KDObjectHandle, const TXString& pset, const TXString& prop,
                          const TXString& value) override {
    // Recorded ahead of the check for failure, so that a test can see both the refused attempt and
    // the retry after it.
    writes.push_back(Utf8(pset) + "|" + Utf8(prop) + "|" + Utf8(value));
    return Fails(Utf8(prop)) ? 5 : 0;
  }
  int32_t IFC_SetEntityProp(KDObjectHandle, const TXString& prop, const TXString& value) override {
    writes.push_back("entity|" + Utf8(prop) + "|" + Utf8(value));
    return Fails(Utf8(prop)) ? 5 : 0;
  }
  // Refuses each custom set. The definition of the door set has to stop after this call, which
  // shows as an empty list of "custom|" entries.
  int32_t IFC_CreateCustomPset(const TXString&) override { return 1; }
  void IFC_AddCustomPsetProp(const TXString&, const TXString& prop, const TXString&) override {
    writes.push_back("custom|" + Utf8(prop));
  }
  bool Fails(const std::string& prop) const {
    return std::find(failing.begin(), failing.end(), prop) != failing.end();
  }
};

// Uses the recorder in place of the host's service, because what matters is which calls are made
// at all. A value that was skipped and one that was written again look alike when read back.
TEST_F(KXIfcTest, WriteRules) {
  RecordingIfc ifc;
  KDObjectHandle obj = Line();
  const TXString pset("Pset_WindowCommon");
  // Four ways of being unset: the text "-1", the empty text, the display phrase in any case, and
  // for "Infiltration" a number so close to zero as 1e-13. The 0.5 after the loop is the
  // counterexample.
  const std::pair<const char*, const char*> unset[] = {
      {"Reference", "-1"}, {"Reference", ""}, {"constructiontype", "<not defined>"}, {"Infiltration", "1e-13"}};
  for (const auto& [prop, value] : unset) {
    EXPECT_TRUE(ifc_value_is_unset(TXString(prop), TXString(value))) << prop;
    // A fresh error for each row, so that a failure in one row does not silence the writers in the
    // next.
    kxerror err;
    kx_set_pset_prop(&ifc, obj, pset, TXString(prop), TXString(value), err);
    EXPECT_TRUE(ifc.writes.empty()) << prop;
    // The last argument asks for the write even though the value is unset.
    kx_set_pset_prop(&ifc, obj, pset, TXString(prop), TXString(value), err, true);
    // The empty text is left out of this check. The recorder's current value for the property is
    // empty as well, so the rule about unchanged values also bears on that row.
    if (*value) {
      ASSERT_EQ(ifc.writes.size(), 1u) << prop;
      EXPECT_EQ(ifc.writes[0], std::string("Pset_WindowCommon|") + prop + "|" + value);
    }
    ifc.writes.clear();
  }
  EXPECT_FALSE(ifc_value_is_unset(TXString("Infiltration"), TXString("0.5")));
  // An unchanged value is not written, one that differs in case is.
  ifc.current["Reference"] = "A";
  kxerror err;
  // The recorder reports "A" as the current value, so the writer reads before it writes and drops
  // the call.
  kx_set_pset_prop(&ifc, obj, pset, TXString("Reference"), TXString("A"), err);
  EXPECT_TRUE(ifc.writes.empty());
  kx_set_pset_prop(&ifc, obj, pset, TXString("Reference"), TXString("a"), err);
  EXPECT_EQ(ifc.writes.size(), 1u);
  // The mullion offsets are retried with a trailing blank, nothing else.
  ifc.writes.clear();
  // Both names are refused on the first try. Only the first one has the retry, so the two writes
  // that follow differ in the number of calls and in the final error.
  ifc.failing = {"FirstMullionOffset", "FireRating"};
  // The first try with the plain name returns 5, the second with a blank after the name returns 0.
  // The refusal of the first try must not be left in err.
  kx_set_pset_prop(&ifc, obj, pset, TXString("FirstMullionOffset"), TXString("12"), err);
  EXPECT_TRUE(err.is_ok()) << Describe(err);
  ASSERT_EQ(ifc.writes.size(), 2u);
  EXPECT_EQ(ifc.writes[1], "Pset_WindowCommon|FirstMullionOffset |12");
  ifc.writes.clear();
  kx_set_pset_prop(&ifc, obj, pset, TXString("FireRating"), TXString("F30"), err);
  EXPECT_EQ(ifc.writes.size(), 1u);
  ASSERT_TRUE(err.failed());
  TXString p1;
  // Parameter 1 of the error holds the failed call with its arguments, which is what a user or a
  // log gets to see.
  err.params().get_string(1, p1);
  EXPECT_EQ(Utf8(p1), "IFC_SetPsetProp (Pset_WindowCommon,FireRating,F30)");
  // A chain stops at its first failure.
  kx_set_pset_prop(&ifc, obj, pset, TXString("Other"), TXString("x"), err);
  // err still holds the failure for "FireRating" and the list was not cleared, so the count of 1
  // means that "Other" never reached the service.
  EXPECT_EQ(ifc.writes.size(), 1u);
  // Entity attributes: the failure names the call without a blank.
  kxerror e2;
  ifc.failing = {"Name"};
  kx_set_ifc_entity_prop(&ifc, obj, TXString("Name"), TXString("W"), e2);
  ASSERT_TRUE(e2.is_error(TXString(kKXFileErrors), 62));
  e2.params().get_string(1, p1);
  EXPECT_EQ(Utf8(p1), "IFC_SetEntityProp (Name,W)");
  // Once: a GlobalId of 22 characters stays.
  ifc.writes.clear();
  // The length of the current value decides, not its content. With 22 characters the attribute
  // counts as set; with 10, as below, it does not and is written.
  ifc.current["GlobalId"] = std::string(22, 'x');
  kxerror e3;
  kx_set_ifc_entity_prop_once(&ifc, obj, TXString("GlobalId"), TXString("new"), e3);
  EXPECT_TRUE(ifc.writes.empty());
  ifc.current["GlobalId"] = std::string(10, 'x');
  kx_set_ifc_entity_prop_once(&ifc, obj, TXString("GlobalId"), TXString("new"), e3);
  EXPECT_EQ(ifc.writes.size(), 1u);
  // A custom pset the service refuses gets no properties.
  ifc.writes.clear();
  // The refusal by the service is not passed on as an error, unlike a missing service, which gives
  // error 7.
  EXPECT_TRUE(ifc_create_doors_pset_common_2016(&ifc).is_ok());
  EXPECT_TRUE(ifc.writes.empty());
}

// The clean-up has three outcomes that depend on the attached sets: standard sets removed,
// everything removed, or nothing to do. One error object runs through all the calls and has to
// stay clean up to the null object at the end.
TEST_F(KXIfcTest, CleanUpKeepsCustomSets) {
  IIFCSupport* ifc = Service();
  // Custom and standard: only the standard set goes.
  KDObjectHandle mixed = Line();
  // Gives the object the entity and the standard set "Pset_RailingCommon". The custom set is then
  // defined, given a property and attached, so both kinds hang on one object.
  ifc_make_railing(ifc, mixed);
  ASSERT_EQ(ifc->IFC_CreateCustomPset(TXString("MyRailingData")), 0);
  ifc->IFC_AddCustomPsetProp(TXString("MyRailingData"), TXString("Owner"), TXString("IfcLabel"));
  ASSERT_EQ(ifc->IFC_AttachPset(mixed, TXString("MyRailingData")), 0);
  kxerror e;
  // Starts as true so that the later check proves that the function itself clears the flag.
  bool failed = true;
  delete_ifc_data_if_object_has_no_custom_psets(e, mixed, failed, false);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(ifc_object_has_entity(ifc, mixed, TXString("IfcRailing")));
  EXPECT_TRUE(ifc_object_has_pset(ifc, mixed, TXString("MyRailingData")));
  EXPECT_FALSE(ifc_object_has_pset(ifc, mixed, TXString("Pset_RailingCommon")));
  // Only standard sets, or none: all IFC data go.
  KDObjectHandle standard = Line();
  ifc_make_stair(ifc, standard);
  delete_ifc_data_if_object_has_no_custom_psets(e, standard, failed, false);
  EXPECT_TRUE(e.is_ok());
  EXPECT_FALSE(ifc_object_has_entity(ifc, standard, TXString("IfcStair")));
  EXPECT_FALSE(ifc_object_has_pset(ifc, standard, TXString("Pset_StairCommon")));
  KDObjectHandle bare = Line();
  // Sets an entity without attaching a property set, which is the case of no sets at all.
  ifc_set_entity_if_different(ifc, bare, TXString("IfcWall"));
  delete_ifc_data_if_object_has_no_custom_psets(e, bare, failed, false);
  EXPECT_FALSE(ifc_object_has_entity(ifc, bare, TXString("IfcWall")));
  // No entity: nothing to do; a null object is error 55.
  delete_ifc_data_if_object_has_no_custom_psets(e, Line(), failed, false);
  EXPECT_TRUE(e.is_ok());
  delete_ifc_data_if_object_has_no_custom_psets(e, nullptr, failed, false);
  EXPECT_TRUE(e.is_error(TXString(kKXErrors), 55));
}

// The session's data cache keeps a copy of each block with its size.
TEST_F(KXIfcTest, DataCacheKeepsCopiesBySize) {
  // Key 5 is unknown at first, then stored, read and removed, so the test needs a cache without an
  // entry for it.
  void* p = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IKXDataCache, &p), 0);
  auto* cache = static_cast<IKXDataCache*>(p);
  const void* block = nullptr;
  int32_t size = -1;
  EXPECT_FALSE(cache->GetData(5, &block, &size));
  // Five letters and the closing zero. Storing all six bytes is what allows the block to be read
  // back as a C string below.
  char bytes[6] = "abcde";
  cache->SetData(5, bytes, 6);
  bytes[0] = 'z';  // the cache holds its own copy
  ASSERT_TRUE(cache->GetData(5, &block, &size));
  EXPECT_EQ(size, 6);
  EXPECT_EQ(std::string(static_cast<const char*>(block)), "abcde");
  // The neighbouring key stays unknown, so an entry is found by its own key only.
  EXPECT_FALSE(cache->GetData(6, &block, &size));
  // A null block of size 0 removes the entry; it is not kept as an empty block, since the next
  // read fails.
  cache->SetData(5, nullptr, 0);
  EXPECT_FALSE(cache->GetData(5, &block, &size));
  // The fixture releases only the IFC service pointers in held, so the reference to the cache is
  // given back here.
  cache->Release();
}

// The limit lies between seven and eight open documents. The flag starts as true so that the first
// call has to clear it.
TEST_F(KXIfcTest, OpenDocumentLimit) {
  bool refused = true;
  kx_check_open_documents(refused);
  EXPECT_FALSE(refused);
  std::vector<ydhost::OpenDocument> docs(7);
  ydhost::ResourcePopups::Of(host).SetOpenDocuments(docs);
  kx_check_open_documents(refused);
  EXPECT_FALSE(refused);
  // Eight default entries are enough to be refused: the entries carry no names or other data, so
  // the number decides.
  docs.resize(8);
  ydhost::ResourcePopups::Of(host).SetOpenDocuments(docs);
  // Compared as a difference, so alerts from earlier steps do not matter; the refusal must show
  // exactly one.
  const size_t alerts = Alerts().size();
  kx_check_open_documents(refused);
  EXPECT_TRUE(refused);
  EXPECT_EQ(Alerts().size(), alerts + 1);
}

TEST_F(KXIfcTest, TheSixFileProblemFormsFixTheirYesNoArguments) {
  // Each form shows what the general report shows with its two arguments.
  auto shown = [&](const std::function<bool()>& report) {
    const size_t before = Alerts().size();
    EXPECT_FALSE(report());
    EXPECT_EQ(Alerts().size(), before + 1);
    return Alerts().empty() || Alerts().back().texts.empty() ? std::string() : ydhost::ToUtf8(Alerts().back().texts[0]);
  };
  const TXString name("Post.xml");
  // A form and the two arguments, second and variant, that the general report needs in order to
  // show the same text.
  struct Form {
    std::function<bool()> fixed;
    bool second, variant;
  } forms[] = {
      {[&] { return kx_report_file_problem_first(1, name, true); }, false, true},
      {[&] { return kx_report_file_problem_first_plain(1, name); }, false, false},
      {[&] { return kx_report_file_problem_first_variant(2, name); }, false, true},
      {[&] { return kx_report_file_problem_second(2, name, false); }, true, false},
      {[&] { return kx_report_file_problem_second_plain(1, name); }, true, false},
      {[&] { return kx_report_file_problem_second_variant(1, name); }, true, true},
  };
  // Counts the forms from 1 so that a failure names the row. It also picks the problem number: the
  // third and fourth rows pass 2 and the others 1. A new or moved row needs the same change in k.
  int kind = 0;
  for (const Form& f : forms) {
    ++kind;
    const int k = kind == 3 || kind == 4 ? 2 : 1;
    const std::string general = shown([&] { return kx_report_file_problem(f.second, k, name, f.variant); });
    // Without this check two empty texts would count as equal and the comparison below would prove
    // nothing.
    EXPECT_FALSE(general.empty());
    EXPECT_EQ(shown(f.fixed), general) << "form " << kind;
  }
  // Another kind shows nothing and answers true.
  const size_t before = Alerts().size();
  // With 3 the answer is true and no alert appears, so true means that there was nothing to
  // report.
  EXPECT_TRUE(kx_report_file_problem_second_variant(3, name));
  EXPECT_EQ(Alerts().size(), before);
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

class KXNumberSlotsTest : public KXTest {};

// Integers and reals lie in separate blocks of one object, so slot 3 can hold 77 in one and -1e300
// in the other. A slot that cannot be read gives -9876 in both.
TEST_F(KXNumberSlotsTest, RoundTripAndShortBlocks) {
  KDObjectHandle obj = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{5, 0});
  EXPECT_EQ(kx_get_object_int_slot(obj, 3), -9876);
  EXPECT_EQ(kx_get_object_real_slot(obj, 3), -9876.0);
  EXPECT_EQ(kx_get_object_int_slot(nullptr, 0), -9876);
  // A write to a null object is dropped without an error, just as the read above gives the "no
  // value" number.
  kx_set_object_int_slot(nullptr, 0, 5);
  kx_set_object_int_slot(obj, 3, 77);
  kx_set_object_int_slot(obj, 19, -5);
  kx_set_object_real_slot(obj, 0, 2.5);
  kx_set_object_real_slot(obj, 3, -1e300);
  EXPECT_EQ(kx_get_object_int_slot(obj, 3), 77);
  EXPECT_EQ(kx_get_object_int_slot(obj, 19), -5);
  // Slot 0 was never written but reads 0 and not -9876: the first write creates the whole block
  // with zeros. From then on "no value" appears only for slots outside it.
  EXPECT_EQ(kx_get_object_int_slot(obj, 0), 0);
  EXPECT_EQ(kx_get_object_real_slot(obj, 0), 2.5);
  EXPECT_EQ(kx_get_object_real_slot(obj, 3), -1e300);
  EXPECT_EQ(kx_get_object_int_slot(obj, 20), -9876);  // beyond the block
  // Four characters packed into one number with the first in the highest byte. The test needs the
  // tag to look at the blocks directly, past the slot functions.
  const OSType tag = OSType('K') << 24 | OSType('X') << 16 | OSType('q') << 8 | OSType('2');
  int32_t count = 0;
  // Two slots were written in each block, yet the count is 20: blocks are made in full size and do
  // not grow with the highest slot used.
  ASSERT_TRUE(JD_GetTaggedDataCount(gHostCallBack, obj, tag, 8, 1, &count));
  EXPECT_EQ(count, 20);
  ASSERT_TRUE(JD_GetTaggedDataCount(gHostCallBack, obj, tag, 6, 2, &count));
  EXPECT_EQ(count, 20);
  // A block of another version with five entries is replaced.
  KDObjectHandle old = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{5, 5});
  // Prepares a short block directly through the host, with the value 11 in slot 2. The slot
  // functions themselves make blocks of 20.
  ASSERT_TRUE(gSDK->PrepareTaggedData(old, tag, 8, 1, 5));
  const int32_t kept = 11;
  gSDK->SetTaggedDataValue(old, tag, 8, 1, 2, &kept);
  // Reading a short block works and leaves it as it is. The replacement comes with the first write
  // that does not fit.
  EXPECT_EQ(kx_get_object_int_slot(old, 2), 11);
  // Slot 7 lies outside the five entries, so a full block takes the place of the old one. Its
  // contents are not carried over: slot 2 falls from 11 to 0.
  kx_set_object_int_slot(old, 7, 1);
  EXPECT_EQ(kx_get_object_int_slot(old, 2), 0);
  EXPECT_EQ(kx_get_object_int_slot(old, 7), 1);
}

}  // namespace
}  // namespace kxtest

#include <uuid/uuid.h>

#include "kx/kxrecords.h"
#include "RecordHandlers.h"

namespace kxtest {
namespace {

using ydhost::FieldDef;
using ydhost::FormatData;
using ydhost::Object;

// Holds one service reference for the length of a scope. If the query fails the pointer stays null
// and nothing is released. It must not be copied, since each copy would release the same
// reference.
struct KXIfcTestService {
  IIFCSupport* ifc = nullptr;
  KXIfcTestService() {
    void* p = nullptr;
    if (JD_YDQueryInterface(IID_IIFCSupport, &p) == 0) ifc = static_cast<IIFCSupport*>(p);
  }
  ~KXIfcTestService() {
    if (ifc) ifc->Release();
  }
};

// Fixture for record tests on a format built by hand. Its fields are known exactly and do not
// depend on the library's own way of making formats.
class KXIfcRecordsTest : public KXTest {
 protected:
  // "HRX_IfcWindow" with the identity fields and three attribute triples:
  // GlobalId, OwnerHistory, Name.
  void MakeFormat() {
    // Creates the format directly in the document. The field order matters: two identity fields
    // come first, then three fields for each attribute, so attribute i begins at field 2 + 3 * i.
    Object& f = host.Doc().NewResource(ydhost::kFormatNode, u"HRX_IfcWindow");
    FormatData& d = ydhost::Own(f.format);
    // All fields are made as type 4, whose default is a text; even the instance number is the text
    // "0" here.
    auto add = [&](const std::u16string& name, const std::u16string& value) {
      FieldDef def;
      def.name = name;
      def.defaultValue.type = 4;
      def.defaultValue.text = value;
      d.fields.push_back(def);
    };
    add(u"IFC_UUID", u"");
    add(u"instanceID", u"0");
    const char16_t* names[] = {u"GlobalId", u"OwnerHistory", u"Name"};
    for (int i = 0; i < 3; ++i) {
      // Adds the index as a single character, giving "prm0" to "prm2". This works for indices 0 to
      // 9 only.
      const std::u16string n = std::u16string(u"prm") + char16_t(u'0' + i);
      add(n + u"_name", names[i]);
      add(n + u"_type", u"IfcLabel");
      add(n + u"_value", u"");
    }
  }
  std::string Field(KDObjectHandle obj, const char* field) {
    TXString t;
    if (!kx_get_object_record_field_text(gHostCallBack, obj, TXString("HRX_IfcWindow"), TXString(field), t))
      return "<none>";
    return Utf8(t);
  }
};

// Follows the identity of a record through its rules: when it is created, what protects it, and
// what still gets past that protection. The steps build on each other, as first is compared again
// at the end.
TEST_F(KXIfcRecordsTest, IdentityRuleAndAttributes) {
  MakeFormat();
  const TXString rec("HRX_IfcWindow");
  KDObjectHandle obj = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{1, 1});
  // Nothing is written into a record the object does not carry.
  ifc_set_record_text(obj, rec, TXString("IFC_UUID"), TXString("x"));
  EXPECT_EQ(Field(obj, "IFC_UUID"), "<none>");
  ASSERT_TRUE(ifc_link_record(obj, rec).is_ok());
  EXPECT_TRUE(ifc_record_format_exists(rec));

  // Besides writing the identity this resets the attributes that are references, which is why
  // "OwnerHistory" reads "0" below.
  EXPECT_TRUE(ifc_new_record_uuid(obj, rec, false).is_ok());
  const std::string first = Field(obj, "IFC_UUID");
  // 36 characters of the UUID and two braces.
  ASSERT_EQ(first.size(), 38u);
  EXPECT_EQ(first.front(), '{');
  EXPECT_EQ(first.back(), '}');
  // The text is libuuid's upper-case form of a time-based (version 1)
  // UUID of the RFC 4122 variant.
  uuid_t parsed;
  // Parses the part between the braces and writes it out again. Only a text already in upper case
  // with the dashes in place comes back unchanged.
  ASSERT_EQ(uuid_parse(first.substr(1, 36).c_str(), parsed), 0);
  char upper[37];
  uuid_unparse_upper(parsed, upper);
  EXPECT_EQ(first.substr(1, 36), upper);
  EXPECT_EQ(uuid_type(parsed), UUID_TYPE_DCE_TIME);
  EXPECT_EQ(uuid_variant(parsed), UUID_VARIANT_DCE);
  EXPECT_EQ(Field(obj, "prm1_value"), "0");  // OwnerHistory
  EXPECT_EQ(Field(obj, "prm0_value"), "");   // GlobalId is no reference

  // A second identity does not replace the first; nor does a direct write.
  ifc_new_record_uuid(obj, rec, true);
  ifc_set_record_text(obj, rec, TXString("IFC_UUID"), TXString("{short}"));
  EXPECT_EQ(Field(obj, "IFC_UUID"), first);

  // Short identities are replaced.
  KDObjectHandle other = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{2, 2});
  ifc_link_record(other, rec);
  // The field is still empty, so this write goes through. Its eleven characters are the shortest
  // text shown here to be protected, and the next write has no effect.
  ifc_set_record_text(other, rec, TXString("IFC_UUID"), TXString("0123456789A"));
  ifc_set_record_text(other, rec, TXString("IFC_UUID"), TXString("{kept?}"));
  EXPECT_EQ(Field(other, "IFC_UUID"), "0123456789A");  // eleven characters stay
  ifc_link_record(other, rec);
  db_wert ten;
  // Ten characters no longer protect the field. The value has to go in through the general record
  // writer, because ifc_set_record_text would keep the eleven characters already there.
  ten.set_text(TXString("0123456789"));
  kx_set_object_record_field_value(gHostCallBack, other, rec, TXString("IFC_UUID"), ten, false);
  ifc_set_record_text(other, rec, TXString("IFC_UUID"), TXString("{later than the first identity}"));
  EXPECT_EQ(Field(other, "IFC_UUID"), "{later than the first identity}");
  // The rule holds for the exact name only: the host finds fields without
  // regard to case, so a lower-case name writes the field unprotected.
  ifc_set_record_text(other, rec, TXString("ifc_uuid"), TXString("y"));
  EXPECT_EQ(Field(other, "IFC_UUID"), "y");

  // Attributes by name.
  ifc_set_parameter_int(obj, rec, TXString("OwnerHistory"), 42);
  // The attribute name is looked up in the "_name" fields and the value goes to the "_value" field
  // of the same index: "OwnerHistory" is at index 1.
  EXPECT_EQ(Field(obj, "prm1_value"), "42");
  // Reals in records carry ten decimals and are not scaled, while the lengths below are multiplied
  // by 1000 and carry fifteen.
  ifc_set_parameter_real(obj, rec, TXString("Name"), 1.5);
  EXPECT_EQ(Field(obj, "prm2_value"), "1.5000000000");
  // The "no value" number empties the field, which held 1.5 before; it does not leave the old text
  // in place.
  ifc_set_parameter_length(obj, rec, TXString("Name"), -9876.0);
  EXPECT_EQ(Field(obj, "prm2_value"), "");
  ifc_set_parameter_length(obj, rec, TXString("Name"), 0.25);
  EXPECT_EQ(Field(obj, "prm2_value"), "250.000000000000000");
  TXString field;
  EXPECT_FALSE(ifc_find_parameter_field(obj, rec, TXString("Tag"), field));
  EXPECT_TRUE(field.IsEmpty());
  // Source and target may be the same record. The copy goes by attribute name, from index 2 to
  // index 0.
  ifc_copy_parameter(obj, rec, TXString("Name"), rec, TXString("GlobalId"));
  EXPECT_EQ(Field(obj, "prm0_value"), "250.000000000000000");

  // Identity set up without a copy: the given text, instance 1, references 0.
  KDObjectHandle third = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{3, 3});
  ifc_link_record(third, rec);
  // The second argument asks for a copy and the third limits the call to the identity. Here the
  // given text is written and the instance keeps its default of 0.
  ifc_copy_or_init_identity(third, false, true, rec, rec, TXString("{ABC}"));
  EXPECT_EQ(Field(third, "IFC_UUID"), "{ABC}");
  EXPECT_EQ(Field(third, "instanceID"), "0");
  // With the limit gone, the instance and the references are set as well. The earlier "{ABC}" has
  // five characters, too few to be protected.
  ifc_copy_or_init_identity(third, false, false, rec, rec, TXString("{DEF}"));
  EXPECT_EQ(Field(third, "IFC_UUID"), "{DEF}");
  EXPECT_EQ(Field(third, "instanceID"), "1");
  EXPECT_EQ(Field(third, "prm1_value"), "0");

  // The record's identity read by entity name.
  KXIfcTestService s;
  // Filled beforehand so that an empty result shows that the function clears its output when it
  // finds nothing.
  TXString out("x");
  // The entity name without the prefix leads to the record "HRX_IfcWindow" on the object.
  ifc_get_record_uuid(s.ifc, obj, TXString("IfcWindow"), out);
  EXPECT_EQ(Utf8(out), first);
  ifc_get_record_uuid(s.ifc, obj, TXString("IfcDoor"), out);
  EXPECT_EQ(Utf8(out), "");
  // The record is there, but without a service the answer is empty all the same.
  ifc_get_record_uuid(nullptr, obj, TXString("IfcWindow"), out);
  EXPECT_EQ(Utf8(out), "");
}

// The formats as this library makes them, read back through the value
// writers: fields, types, defaults and where each record hangs.
class KXIfcFormatsTest : public KXIfcRecordsTest {
 protected:
  // Null both when the document has no such format and when the node found carries no format data.
  // The pointer refers to the document's own data, so it shows later changes.
  const FormatData* Format(const char16_t* name) {
    Object* f = host.Doc().Find(host.Doc().FindNamed(name));
    return f && f->format ? f->format.get() : nullptr;
  }
  // "name:type=default" of every field, in order.
  std::vector<std::string> Fields(const char16_t* name) {
    // A missing format gives an empty list, so tests check the size before they use an index.
    std::vector<std::string> out;
    const FormatData* d = Format(name);
    if (!d) return out;
    for (const FieldDef& f : d->fields) {
      // Type 1 keeps its default as a number; the other types used here are read from the text.
      const std::string v = f.defaultValue.type == 1 ? std::to_string(f.defaultValue.integer)
                                                     : Utf8(TXString(f.defaultValue.text.c_str()));
      out.push_back(Utf8(TXString(f.name.c_str())) + ":" + std::to_string(f.defaultValue.type) + "=" + v);
    }
    return out;
  }
  // Looks for a record hanging on this owner. A record can be an owner too, which is how the tests
  // tell a set on the object from one on its entity record.
  static KDObjectHandle RecordOn(KDObjectHandle owner, const char* format) {
    return kx_find_object_record(gHostCallBack, owner, TXString(format));
  }
};

// Starts from a document without the format, so attaching has to make the format first and then
// the record.
TEST_F(KXIfcFormatsTest, WindowFormatMadeHiddenAndReadBack) {
  KDObjectHandle window = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{1, 0});
  EXPECT_TRUE(ifc_attach_window_records(window).is_ok());
  const FormatData* d = Format(u"HRX_IfcWindow");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->hidden);
  const std::vector<std::string> fields = Fields(u"HRX_IfcWindow");
  // Two identity fields and ten attributes of three fields each: 2 + 3 * 10.
  ASSERT_EQ(fields.size(), 32u);
  const std::vector<std::string> head = {"IFC_UUID:4=", "instanceID:1=0", "prm0_name:4=GlobalId", "prm0_type:1=7",
                                         "prm0_value:4=", "prm1_name:4=OwnerHistory", "prm1_type:1=1"};
  EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.begin() + 7), head);
  // Attribute i has its name at field 2 + 3 * i, its type one further and its value two further.
  // For "Tag", index 7, that is field 23.
  EXPECT_EQ(fields[2 + 3 * 7], "prm7_name:4=Tag");
  EXPECT_EQ(fields[2 + 3 * 8], "prm8_name:4=OverallHeight");
  EXPECT_EQ(fields[2 + 3 * 8 + 1], "prm8_type:1=2");
  EXPECT_EQ(fields[31], "prm9_value:4=");
  // No glazing record without its format in the document.
  KDObjectHandle entity = RecordOn(window, "HRX_IfcWindow");
  // The entity record is itself the owner of further records, so the glazing record is looked for
  // there and not on the window.
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(RecordOn(entity, "HRX_Pset_DoorWindowGlazingType"), nullptr);

  // The writers find the attributes where the format keeps them.
  const TXString rec("HRX_IfcWindow");
  ifc_set_parameter_int(window, rec, TXString("OwnerHistory"), 42);
  EXPECT_EQ(Field(window, "prm1_value"), "42");
  ifc_set_parameter_length(window, rec, TXString("OverallWidth"), 1.25);
  // 1.25 times 1000 in the value field of index 9, the last attribute of the format.
  EXPECT_EQ(Field(window, "prm9_value"), "1250.000000000000000");
  ifc_new_record_uuid(window, rec, false);
  EXPECT_EQ(Field(window, "IFC_UUID").size(), 38u);
  EXPECT_EQ(Field(window, "prm5_value"), "0");  // ObjectPlacement
  ifc_copy_or_init_identity(window, false, false, rec, rec, TXString("{X}"));
  EXPECT_EQ(Field(window, "instanceID"), "1");

  // A second attach neither adds a record nor changes the format.
  EXPECT_TRUE(ifc_attach_window_records(window).is_ok());
  EXPECT_EQ(Fields(u"HRX_IfcWindow").size(), 32u);
  int records = 0;
  // Walks the objects attached to the window and counts the records among them; other kinds of
  // attached objects may lie in between.
  for (KDObjectHandle h = JD_FindAuxObject(gHostCallBack, window, kKXRecordType); h; h = gSDK->GetNextObject(h))
    records += h && gSDK->GetObjectType(h) == kKXRecordType;
  EXPECT_EQ(records, 1);

  // A null object makes nothing.
  EXPECT_TRUE(ifc_attach_opening_record(nullptr).is_ok());
  // The call reports success for a null object, so the proof that it did nothing is that no format
  // was made.
  EXPECT_EQ(Format(u"HRX_IfcOpeningElement"), nullptr);
  KDObjectHandle opening = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{0, 1});
  EXPECT_TRUE(ifc_attach_opening_record(opening).is_ok());
  // Two identity fields and eight attributes: 2 + 3 * 8, without the two sizes that a window has.
  EXPECT_EQ(Fields(u"HRX_IfcOpeningElement").size(), 26u);
  EXPECT_NE(RecordOn(opening, "HRX_IfcOpeningElement"), nullptr);
}

// Identity between two records the library made on one object: the copy
// path takes the identity over without the rule that protects it, and
// attributes are found by name wherever each format keeps them.
TEST_F(KXIfcFormatsTest, IdentityCopiedBetweenTheRecordsOfOneObject) {
  KDObjectHandle obj = gSDK->CreateLine(WorldPt{2, 3}, WorldPt{5, 7});
  ASSERT_TRUE(ifc_attach_window_records(obj).is_ok());
  ASSERT_TRUE(ifc_attach_space_records(obj).is_ok());
  const TXString window("HRX_IfcWindow"), space("HRX_IfcSpace");
  // Like Field, but for a record given by name, since this test compares two records on one
  // object.
  auto text = [&](const TXString& record, const char* field) {
    TXString t;
    if (!kx_get_object_record_field_text(gHostCallBack, obj, record, TXString(field), t)) return std::string("<none>");
    return Utf8(t);
  };

  // A new identity twice: the first stays, the references are reset both times.
  ifc_new_record_uuid(obj, window, false);
  const std::string first = text(window, "IFC_UUID");
  ASSERT_EQ(first.size(), 38u);
  // Gives a reference a value other than "0", so that the next call visibly resets it.
  ifc_set_parameter_text(obj, window, TXString("Representation"), TXString("#12"));
  ifc_new_record_uuid(obj, window, false);
  EXPECT_EQ(text(window, "IFC_UUID"), first);
  EXPECT_EQ(text(window, "prm6_value"), "0");
  ifc_set_parameter_text(obj, window, TXString("Representation"), TXString("#12"));
  // With true as the last argument the references are left alone; the identity stays in both cases
  // because it is long enough to be protected.
  ifc_new_record_uuid(obj, window, true);
  EXPECT_EQ(text(window, "prm6_value"), "#12");

  // The space record gets an identity of its own, then takes the window's
  // over: copied, the identity rule does not hold.
  ifc_copy_or_init_identity(obj, false, false, window, space, TXString("{00000000-0000-0000-0000-000000000001}"));
  EXPECT_EQ(text(space, "IFC_UUID"), "{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(text(space, "instanceID"), "1");
  EXPECT_EQ(text(space, "prm1_value"), "0");
  EXPECT_EQ(text(space, "prm5_value"), "0");
  // Values that differ from those in the space record, so each later check shows whether a field
  // was copied.
  ifc_set_record_int(obj, window, TXString("instanceID"), 7);
  ifc_set_parameter_text(obj, window, TXString("Name"), TXString("W-01"));
  ifc_set_parameter_text(obj, window, TXString("Tag"), TXString("T7"));
  // "LongName" has index 7 in the space record, the place of "Tag" in the window record. A copy by
  // position would overwrite this text with "T7".
  ifc_set_parameter_text(obj, space, TXString("LongName"), TXString("kept"));

  // Identity only: neither the instance nor the attributes move.
  ifc_copy_or_init_identity(obj, true, true, window, space, TXString("{ignored}"));
  // The space record already had a full identity of 38 characters, which a plain write would not
  // replace. The text passed along is not used when copying.
  EXPECT_EQ(text(space, "IFC_UUID"), first);
  EXPECT_EQ(text(space, "instanceID"), "1");
  EXPECT_EQ(text(space, "prm2_value"), "");

  // The whole identity: instance and the eight shared attributes by name.
  // The space format has no "Tag", so that one is not copied.
  ifc_copy_or_init_identity(obj, true, false, window, space, TXString());
  EXPECT_EQ(text(space, "instanceID"), "7");
  EXPECT_EQ(text(space, "prm2_value"), "W-01");
  // This value comes from the earlier step that left the references alone; the copy takes
  // references over as they are.
  EXPECT_EQ(text(space, "prm6_value"), "#12");
  EXPECT_EQ(text(space, "prm7_value"), "kept");  // LongName sits where the window keeps Tag
  TXString field;
  EXPECT_FALSE(ifc_find_parameter_field(obj, space, TXString("Tag"), field));

  // Attributes are searched at the indices 0 to 29 only.
  {
    // The inner block ends the life of the format handler before the format is linked to the
    // object.
    TFormatHandler wide{TXString("HRX_Wide")};
    // Index 29 is the last one searched and index 30 the first one beyond it, so the two
    // attributes sit on either side of the limit.
    ifc_add_parameter(29, TXString("Last"), 7, wide, TXString());
    ifc_add_parameter(30, TXString("Beyond"), 7, wide, TXString());
  }
  ASSERT_TRUE(ifc_link_record(obj, TXString("HRX_Wide")).is_ok());
  const TXString wide("HRX_Wide");
  ASSERT_TRUE(ifc_find_parameter_field(obj, wide, TXString("Last"), field));
  EXPECT_EQ(Utf8(field), "prm29_value");
  EXPECT_FALSE(ifc_find_parameter_field(obj, wide, TXString("Beyond"), field));
  // The attribute is not found, so the write is dropped without a report. The field itself exists,
  // as the empty text read below shows.
  ifc_set_parameter_text(obj, wide, TXString("Beyond"), TXString("x"));
  EXPECT_EQ(text(wide, "prm30_value"), "");
  ifc_set_parameter_text(obj, wide, TXString("Last"), TXString("y"));
  EXPECT_EQ(text(wide, "prm29_value"), "y");
}

TEST_F(KXIfcFormatsTest, ExistingFormatsAreUsedAsTheyAre) {
  MakeFormat();  // "HRX_IfcWindow" with three attributes, no sizes
  KDObjectHandle window = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{1, 0});
  EXPECT_TRUE(ifc_attach_window_records(window).is_ok());
  // 2 + 3 * 3 fields: attaching did not complete the hand-made format to the 32 fields of the
  // library's own.
  EXPECT_EQ(Fields(u"HRX_IfcWindow").size(), 11u);
  EXPECT_NE(RecordOn(window, "HRX_IfcWindow"), nullptr);
  TXString field;
  EXPECT_FALSE(ifc_find_parameter_field(window, TXString("HRX_IfcWindow"), TXString("OverallWidth"), field));

  // The building blocks add a field only when its name is free.
  TFormatHandler format{TXString("HRX_IfcWindow")};
  // The field name is taken, so neither the field nor its default changes: it still reads
  // "GlobalId" and not "Other".
  ifc_add_text_field(TXString("prm0_name"), format, TXString("Other"));
  ifc_add_int_field(TXString("Extra"), format, 5);
  const std::vector<std::string> fields = Fields(u"HRX_IfcWindow");
  EXPECT_EQ(fields[2], "prm0_name:4=GlobalId");
  EXPECT_EQ(fields.back(), "Extra:1=5");
  // The counter goes in as the next free attribute index and comes out after the last one used.
  // Eight attributes starting at 3 take the indices 3 to 10, which leaves 11.
  int32_t next = 3;
  ifc_add_root_fields(format, next);
  EXPECT_EQ(next, 11);
  EXPECT_EQ(Fields(u"HRX_IfcWindow").back(), "prm10_value:4=");
}

TEST_F(KXIfcFormatsTest, DoorPsetMovesFromTheObjectToItsEntityRecord) {
  // Made by hand, because attaching a door or window links these sets only if their formats are
  // already in the document.
  for (const char16_t* name : {u"HRX_Pset_DoorCommon", u"HRX_Pset_DoorWindowGlazingType"}) {
    Object& f = host.Doc().NewResource(ydhost::kFormatNode, name);
    FieldDef def;
    def.name = u"Reference";
    ydhost::Own(f.format).fields.push_back(def);
  }
  KDObjectHandle door = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{1, 0});
  // Puts the set on the door itself, so that the attach below has something to move.
  ASSERT_TRUE(objekt_mit_datenbank_verknuepfen(gHostCallBack, door, TXString("HRX_Pset_DoorCommon")).is_ok());
  EXPECT_TRUE(ifc_attach_door_records(door).is_ok());
  EXPECT_EQ(Fields(u"HRX_IfcDoor").size(), 32u);
  KDObjectHandle entity = RecordOn(door, "HRX_IfcDoor");
  ASSERT_NE(entity, nullptr);
  // Both places are checked, because a copy would also satisfy the check on the entity record
  // alone.
  EXPECT_EQ(RecordOn(door, "HRX_Pset_DoorCommon"), nullptr);
  EXPECT_NE(RecordOn(entity, "HRX_Pset_DoorCommon"), nullptr);
  // This record was not on the door before; it is newly linked because its format exists.
  EXPECT_NE(RecordOn(entity, "HRX_Pset_DoorWindowGlazingType"), nullptr);
  // A window takes the glazing record only.
  KDObjectHandle window = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{2, 0});
  EXPECT_TRUE(ifc_attach_window_records(window).is_ok());
  KDObjectHandle windowEntity = RecordOn(window, "HRX_IfcWindow");
  ASSERT_NE(windowEntity, nullptr);
  EXPECT_NE(RecordOn(windowEntity, "HRX_Pset_DoorWindowGlazingType"), nullptr);
  EXPECT_EQ(RecordOn(windowEntity, "HRX_Pset_DoorCommon"), nullptr);
  // Linking needs both formats; the entity record must be there.
  KDObjectHandle bare = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{3, 0});
  // The object has no door record to hang the set on. The call still reports success and does not
  // fall back to the object itself.
  EXPECT_TRUE(ifc_link_pset_record(bare, TXString("HRX_IfcDoor"), TXString("HRX_Pset_DoorCommon")).is_ok());
  EXPECT_EQ(RecordOn(bare, "HRX_Pset_DoorCommon"), nullptr);
  EXPECT_TRUE(ifc_link_pset_record(door, TXString("HRX_IfcDoor"), TXString("HRX_Missing")).is_ok());
}

TEST_F(KXIfcFormatsTest, SpaceFormatsAndTheirRecords) {
  KDObjectHandle space = gSDK->CreateLine(WorldPt{0, 0}, WorldPt{1, 0});
  EXPECT_TRUE(ifc_attach_space_records(space).is_ok());
  const std::vector<std::string> spaceFields = Fields(u"HRX_IfcSpace");
  // Two identity fields and eleven attributes; attribute i again begins at 2 + 3 * i.
  ASSERT_EQ(spaceFields.size(), 2u + 3 * 11);
  EXPECT_EQ(spaceFields[2 + 3 * 8], "prm8_name:4=CompositionType");
  EXPECT_EQ(spaceFields[2 + 3 * 8 + 1], "prm8_type:1=8");
  EXPECT_EQ(spaceFields[2 + 3 * 8 + 2], "prm8_value:4=PARTIAL");
  EXPECT_EQ(spaceFields[2 + 3 * 9 + 2], "prm9_value:4=NOTDEFINED");
  const std::vector<std::string> common = Fields(u"HRX_Pset_SpaceCommon");
  // Without identity fields attribute i begins at 3 * i. The offset of 2 used for the entity
  // formats must not be added here.
  ASSERT_EQ(common.size(), 3u * 12);  // no identity fields
  EXPECT_EQ(common[0], "prm0_name:4=Reference");
  EXPECT_EQ(common[3 * 6 + 2], "prm6_value:4=0.000000");
  EXPECT_EQ(common[3 * 11 + 1], "prm11_type:1=3");
  EXPECT_EQ(common[3 * 11 + 2], "prm11_value:4=0");
  EXPECT_EQ(Fields(u"HRX_IfcZone").size(), 2u + 3 * 5);
  EXPECT_EQ(Fields(u"HRX_IfcOccupant").size(), 3u * 6);
  const std::vector<std::string> quantity = Fields(u"HRX_IfcElementQuantity");
  ASSERT_EQ(quantity.size(), 3u * 14);
  EXPECT_EQ(quantity[3 * 5 + 1], "prm5_type:1=4");
  for (const char16_t* f : {u"HRX_IfcSpace", u"HRX_Pset_SpaceCommon", u"HRX_IfcZone", u"HRX_IfcOccupant",
                            u"HRX_IfcElementQuantity"})
    EXPECT_TRUE(Format(f)->hidden);
  // Attaching a space makes five formats; these two are not among them and are made by their own
  // calls at the end.
  EXPECT_EQ(Format(u"HRX_IfcGroup"), nullptr);
  EXPECT_EQ(Format(u"HRX_Pset_SpaceThermalRequirements"), nullptr);

  KDObjectHandle entity = RecordOn(space, "HRX_IfcSpace");
  ASSERT_NE(entity, nullptr);
  // The companions hang on the space record, so each must be found there and must be missing on
  // the object.
  for (const char* companion : {"HRX_Pset_SpaceCommon", "HRX_IfcElementQuantity", "HRX_IfcZone", "HRX_IfcOccupant"}) {
    EXPECT_NE(RecordOn(entity, companion), nullptr) << companion;
    EXPECT_EQ(RecordOn(space, companion), nullptr) << companion;
  }
  // Again: the object keeps its one space record.
  EXPECT_TRUE(ifc_attach_space_records(space).is_ok());
  // Compares the handle and not just the presence of a record: the second call must neither
  // replace the record nor put another in front of it.
  EXPECT_EQ(RecordOn(space, "HRX_IfcSpace"), entity);

  // The two formats nothing attaches.
  EXPECT_TRUE(ifc_define_group_format().is_ok());
  // Five attributes without identity fields, while the zone format above has two identity fields
  // in addition to its five.
  EXPECT_EQ(Fields(u"HRX_IfcGroup").size(), 3u * 5);
  EXPECT_TRUE(ifc_define_space_thermal_format().is_ok());
  const std::vector<std::string> thermal = Fields(u"HRX_Pset_SpaceThermalRequirements");
  ASSERT_EQ(thermal.size(), 3u * 13);
  EXPECT_EQ(thermal[3 * 10 + 2], "prm10_value:4=0.000000");
  EXPECT_EQ(thermal[3 * 11], "prm11_name:4=CeilingRAPlenum");
  EXPECT_EQ(thermal[3 * 11 + 2], "prm11_value:4=0");
  EXPECT_EQ(thermal[3 * 12 + 1], "prm12_type:1=2");
}

}  // namespace
}  // namespace kxtest
