// The georeferencing record: its defaults and parameters, the stored record
// on layers and the drawing header, and the GeoRef XML form.
#include <cmath>
#include <limits>

#include "GISTest.h"
#include "Data/GeoRefData.h"
#include "Data/GeoRefDataTranslate.h"
#include "ydfc/tools/DataSerializerSimple.h"

namespace gistest {
namespace {

using Data::CGeoRefData;

// The empty subclass gives these tests a suite name of their own and keeps the base SetUp, which
// attaches the module before each body. TearDown nulls gSDK and gHostCallBack, so no record or
// handle made here may outlive its test.
class GeoRefDataTest : public GISTest {};

KDObjectHandle NewLayer(const char* name) { return JD_CreateLayer(gHostCallBack, TXString(name), 1); }

size_t RecordCount(KDObjectHandle owner) {
  size_t n = 0;
  // Each search resumes at the object after the last hit, not at the hit itself, so a record is
  // counted once and the walk moves on. An owner without a record gives 0.
  for (KDObjectHandle r = gSDK->FindAttachedData(owner, CGeoRefData::kRecordTag); r;
       r = gSDK->FindAttachedDataFrom(gSDK->GetNextObject(r), CGeoRefData::kRecordTag))
    ++n;
  return n;
}

TEST_F(GeoRefDataTest, DefaultsWithNothingStored) {
  CGeoRefData record(KDObjectHandle(nullptr));
  // The reset leaves no projection name and no parameters. That differs from a default-constructed
  // record, which the next test finds already named PlateCarree.
  record.ResetToDefaults();
  EXPECT_EQ(record.GetUseDoc(), 1);
  EXPECT_EQ(record.GetOrgLat(), 0);
  EXPECT_EQ(record.GetTransferMode(), 1u);
  EXPECT_TRUE(record.GetProjectionName().IsEmpty());
  EXPECT_TRUE(record.GetParams().empty());
  EXPECT_TRUE(record.GetUseOrigin());
  EXPECT_TRUE(record.GetTransfImage());
}

TEST_F(GeoRefDataTest, TheDocumentStartsFromTheDefaultsFile) {
  // The shipped GeoRefSettings.xml names the plate carree.
  CGeoRefData document;
  EXPECT_EQ(document.GetProjectionName().GetStdString(), "PlateCarree");
  EXPECT_EQ(document.GetParam(TXString("Function")).GetStdString(), "Default_PlateCarree");
}

TEST_F(GeoRefDataTest, ParametersIgnoreCaseAndKeepTheFirstSpelling) {
  CGeoRefData record(KDObjectHandle(nullptr));
  record.ResetToDefaults();
  record.SetParam(TXString("CenterLat"), TXString("10"));
  // The second spelling finds the entry made by the first and replaces only its value: one
  // parameter remains, with the key CenterLat and the value 20.
  record.SetParam(TXString("centerlat"), TXString("20"));
  ASSERT_EQ(record.GetParams().size(), 1u);
  EXPECT_EQ(record.GetParams().begin()->first.GetStdString(), "CenterLat");
  EXPECT_EQ(record.GetParam(TXString("CENTERLAT")).GetStdString(), "20");
  // The text set beforehand would show a write on a miss: FindParam has to answer false and leave
  // the output as it was.
  TXString out("untouched");
  EXPECT_FALSE(record.FindParam(TXString("Scale"), out));
  EXPECT_EQ(out.GetStdString(), "untouched");
}

TEST_F(GeoRefDataTest, ProjectionNameTakesTheCatalogueDefaultsOnlyWhenItChanges) {
  CGeoRefData record(KDObjectHandle(nullptr));
  record.ResetToDefaults();
  record.SetProjectionName(TXString("UTM"));
  EXPECT_EQ(record.GetParam(TXString("Function")).GetStdString(), "Default_UTM");
  // This value marks the current parameter set. Loading the UTM defaults again would replace the
  // set, so finding 5 afterwards shows that a name differing only in case counts as no change.
  record.SetParam(TXString("Zone"), TXString("5"));
  record.SetProjectionName(TXString("utm"));  // the same name in other letters
  EXPECT_EQ(record.GetParam(TXString("Zone")).GetStdString(), "5");
  // A name the catalogue lacks still counts as a change: the old parameters go, Zone included, and
  // nothing takes their place.
  record.SetProjectionName(TXString("NoSuchProjection"));
  EXPECT_TRUE(record.GetParams().empty());
}

TEST_F(GeoRefDataTest, DiffersComparesEveryFieldAndNaNNeverEquals) {
  CGeoRefData a(KDObjectHandle(nullptr));
  a.ResetToDefaults();
  CGeoRefData b(a);
  EXPECT_FALSE(a.Differs(b));
  b.SetParam(TXString("Zone"), TXString("1"));
  EXPECT_TRUE(a.Differs(b));
  // The records now hold the keys zone and Zone with the same value 1 and compare equal, so
  // Differs ignores the case of keys just as the lookup does.
  a.SetParam(TXString("zone"), TXString("1"));
  EXPECT_FALSE(a.Differs(b));
  b.SetTransfImage(false);
  EXPECT_TRUE(a.Differs(b));
  // NaN is unequal to itself, so a record holding one differs even from itself.
  a.SetOrgLat(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(a.Differs(a));
}

TEST_F(GeoRefDataTest, SetLayerKeepsOnlyLayersAndAssignmentKeepsTheLayer) {
  KDObjectHandle one = NewLayer("One"), two = NewLayer("Two");
  CGeoRefData a(one), b(two);
  WorldPt at{0, 0};
  KDObjectHandle locus = JD_CreateLocus(gHostCallBack, at);
  // A locus is a valid object but not a layer, so SetLayer stores null instead of keeping the
  // handle.
  a.SetLayer(locus);
  EXPECT_EQ(a.GetLayer(), nullptr);
  a.SetLayer(one);
  b.SetOrgLat(12);
  // Assignment copies the values but not the place they are saved to: a takes the latitude 12 from
  // b and still belongs to layer One.
  a = b;
  EXPECT_EQ(a.GetLayer(), one);
  EXPECT_EQ(a.GetOrgLat(), 12);
}

TEST_F(GeoRefDataTest, SaveAndLoadRoundTripOnALayerAndTheHeader) {
  KDObjectHandle layer = NewLayer("Parcels");
  EXPECT_FALSE(CGeoRefData::IsLayerGeoreferenced(layer));
  EXPECT_FALSE(CGeoRefData::IsLayerGeoreferenced(nullptr));
  CGeoRefData record(layer);
  // The numbers 51.5, -0.125 and 3.25 are exact in binary, so a difference after loading points to
  // the storage and not to rounding.
  record.SetOrgLat(51.5);
  record.SetOrgLon(-0.125);
  record.SetAngNorth(3.25);
  record.SetTransferMode(2);
  record.SetUseOrigin(false);
  record.SetUseDoc(false);
  record.SetProjectionName(TXString("UTM"));
  record.SetParam(TXString("Zone"), TXString("29"));
  ASSERT_TRUE(record.Save());
  ASSERT_TRUE(record.Save());
  EXPECT_EQ(RecordCount(layer), 1u);  // saving twice leaves one record
  EXPECT_TRUE(CGeoRefData::IsLayerGeoreferenced(layer));
  CGeoRefData back(layer);
  // Both XML forms are written only to show the two records side by side if the comparison fails.
  TXString a, b;
  back.WriteXML(a);
  record.WriteXML(b);
  EXPECT_FALSE(back.Differs(record)) << a.GetStdString() << "\n" << b.GetStdString();
  // For a null handle this asks about the drawing header, which is still empty although the layer
  // has its record.
  EXPECT_FALSE(CGeoRefData::HasStoredGeoRef(nullptr));
  CGeoRefData header(KDObjectHandle(nullptr));
  header = record;
  // With a null layer, Save writes to the drawing header. The layer's record is a separate one,
  // which is why it survives the removal below.
  header.SetLayer(nullptr);
  ASSERT_TRUE(header.Save());
  EXPECT_TRUE(CGeoRefData::HasStoredGeoRef(nullptr));
  CGeoRefData::RemoveStoredGeoRef(nullptr);
  EXPECT_FALSE(CGeoRefData::HasStoredGeoRef(nullptr));
  EXPECT_TRUE(CGeoRefData::IsLayerGeoreferenced(layer));
  // A transfer mode without a name is stored as its number and read back.
  record.SetTransferMode(5);
  ASSERT_TRUE(record.Save());
  EXPECT_EQ(CGeoRefData(layer).GetTransferMode(), 5u);
}

TEST_F(GeoRefDataTest, AHeaderOnlyOrGarbledRecordCountsAsAbsent) {
  KDObjectHandle layer = NewLayer("Broken");
  // The block is exactly the size of the header, so the tag is found but no content follows it.
  KDObjectHandle bare = gSDK->CreateAttachedData(layer, CGeoRefData::kRecordTag, CGeoRefData::kRecordHeader);
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(CGeoRefData::IsLayerGeoreferenced(layer));
  // The bare record has to go first, or the layer would carry two records under the tag and the
  // check below might not be about the garbled one.
  gSDK->DeleteAttachedData(bare, layer);
  KDObjectHandle garbled = gSDK->CreateAttachedData(layer, CGeoRefData::kRecordTag, CGeoRefData::kRecordHeader + 12);
  // A handle points to the pointer to its data, so one dereference gives the bytes. Only the 12
  // after the header are overwritten, so the content is unreadable while the header stays as it
  // was created.
  uint8_t* bytes = *reinterpret_cast<uint8_t**>(garbled);
  for (size_t i = CGeoRefData::kRecordHeader; i < CGeoRefData::kRecordHeader + 12; ++i) bytes[i] = 0xFF;
  EXPECT_FALSE(CGeoRefData::IsLayerGeoreferenced(layer));
  // A layer without a readable record of its own starts with the document's values.
  CGeoRefData record(layer);
  EXPECT_EQ(record.GetProjectionName().GetStdString(), "PlateCarree");
}

TEST_F(GeoRefDataTest, XMLRoundTripKeepsEveryParameterWithNumberedGroups) {
  CGeoRefData record(KDObjectHandle(nullptr));
  record.ResetToDefaults();
  record.SetProjectionName(TXString("TransverseMercator"));
  // The characters < and & are markup in XML, so this value survives the round trip only if
  // writing escapes them and reading restores them.
  record.SetParam(TXString("Extra"), TXString("a < b & c"));
  // The checks for Param1 and Param2 below need at least two groups to be written.
  ASSERT_GE(record.GetParams().size(), 3u);
  record.SetOrgLat(48.137);
  TXString xml;
  ASSERT_TRUE(record.WriteXML(xml));
  std::string text = xml.GetStdString();
  EXPECT_NE(text.find("<Param1>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Param2>"), std::string::npos) << text;
  EXPECT_NE(text.find("<TransferMode>All_</TransferMode>"), std::string::npos) << text;
  // Only the document numbers them: the stored tree names every group Param.
  record.WriteTree();
  const auto* params = record.GetSerializer().FindGroup(0x1301, "Params");
  ASSERT_NE(params, nullptr);
  ASSERT_EQ(params->GetGroupCount(), record.GetParams().size());
  for (size_t i = 0; i < params->GetGroupCount(); ++i) EXPECT_EQ(params->GetGroupAt(i)->GetName(), "Param") << i;
  CGeoRefData back(KDObjectHandle(nullptr));
  back.ReadXML(xml);
  EXPECT_FALSE(back.Differs(record)) << text;
}

TEST_F(GeoRefDataTest, XMLReadingRules) {
  struct Case {
    const char* what;
    const char* xml;
    uint32_t mode;
    bool useDoc;
    bool useOrigin;
  };
  // Mode 1 and both flags true are what a record holds when nothing is read, as the last case
  // shows. An unknown mode name gives 0 instead of keeping 1. A missing UseDoc turns false only if
  // Ref is present, while a missing UseOrigin stays true.
  const Case cases[] = {
      {"lower-case move", "<GeoRef><Ref><UseDoc>true</UseDoc></Ref><Options><TransferMode>move</TransferMode></Options></GeoRef>",
       2, true, true},
      {"an unknown mode", "<GeoRef><Options><TransferMode>Copy</TransferMode></Options></GeoRef>", 0, true, true},
      {"no UseDoc in Ref reads false", "<GeoRef><Ref><OrgLat>1</OrgLat></Ref></GeoRef>", 1, false, true},
      {"UseOrigin false", "<GeoRef><Ref><UseDoc>TRUE</UseDoc><UseOrigin>false</UseOrigin></Ref></GeoRef>", 1, true, false},
      {"another root is not read", "<Other><Options><TransferMode>None</TransferMode></Options></Other>", 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh record, so no value read in one case can pass for a default in the
    // next.
    CGeoRefData record(KDObjectHandle(nullptr));
    record.ReadXML(TXString(c.xml));
    EXPECT_EQ(record.GetTransferMode(), c.mode);
    EXPECT_EQ(record.GetUseDoc() != 0, c.useDoc);
    EXPECT_EQ(record.GetUseOrigin(), c.useOrigin);
  }
}

TEST_F(GeoRefDataTest, TheTranslatorMarksTextsAndLeavesTheNumbers) {
  Data::CGeoRefDataTranslate translate(nullptr);
  // A plain count from 0 without an owner: its last release tells the host
  // nothing (the host deletes the object it made when it gives it back).
  EXPECT_EQ(translate.GetRefCount(), 0);
  EXPECT_EQ(translate.GetOwner(), nullptr);
  EXPECT_EQ(translate.AddRef(), 1u);
  // The translator lives on the stack, so reaching 0 here must not delete it.
  EXPECT_EQ(translate.Release(), 0u);
  // This also empties the list of violations, so the check in TearDown covers only what follows.
  ExpectNoViolations();
  std::vector<int32_t> tags;
  translate.GetTranslatedTags(tags);
  ASSERT_EQ(tags, std::vector<int32_t>{0x47526566});
  // The host parses the records as trees and hands them over.
  EXPECT_EQ(translate.GetTranslationMode(0x47526566), 0);
  KDObjectHandle layer = NewLayer("Translated");
  CGeoRefData record(layer);
  record.SetParam(TXString("Zone"), TXString("7"));
  record.SetOrgLat(5);
  ASSERT_TRUE(record.Save());
  // The tree is loaded from the layer, not taken from the record in memory. Loading succeeds only
  // if Save stored the record under this same number.
  YDFC::Tools::YDDataSerializerSimple data(layer, 0x47526566);
  ASSERT_TRUE(data.Load());
  translate.TranslateTree(nullptr, data.GetSerializer());
  auto* ref = data.GetSerializer().GetRoot()->FindGroup(0x1100, "Ref");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->FindValue(0, "UseDoc")->GetType(), YDFC::Tools::YDDataSerializer::CValue::kText);
  // Both the type and the value are checked: the latitude must still be a number and still be 5
  // after the translator has passed over the tree.
  EXPECT_NE(ref->FindValue(1, "OrgLat")->GetType(), YDFC::Tools::YDDataSerializer::CValue::kText);
  EXPECT_DOUBLE_EQ(ref->FindValue(1, "OrgLat")->GetDouble(), 5);
}

}  // namespace
}  // namespace gistest
