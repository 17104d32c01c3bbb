// The plant record's stored form, its versions, the parameter bridge, the
// plant-object test and the plant errors.
#include <functional>
#include <string>

#define YD_DEFINE_FAILING_ALLOCATIONS
#include "FailingAllocations.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "PlantTestHost.h"
#include "kx/kxklassenkram.h"
#include "kx/kxregen.h"
#include "kx/kxvaluetable.h"
#include "ydhost/Document.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace {

pflanzen_3d_fr SampleRecord() {
  pflanzen_3d_fr r;
  r.flags = 0x15;
  r.m_sym_name = "Rose_1m_high_summer_1_1_1";
  r.m_name = "Rose";
  r.m_hoehe = "1m";
  r.m_aufloesung = "high";
  r.m_jahreszeit = "summer";
  r.m_tx_file_name = "Roses.ydx";
  r.kk.set_class_name(TXString("Plants-Shrubs"));
  r.position_x = 12;
  r.m_x = 3;
  pflanze_3d_fr_set_error(r.fehler, 7);
  return r;
}

// A 'KXFR' table of a given version; version 1 tables carry no file name.
void WriteVersion(KDObjectHandle o, pflanzen_3d_fr& r, int16_t version) {
  ft12 t(o);
  ASSERT_TRUE(r.prepare_table(t).is_ok());
  ft12_io io;
  io.set_write_mode();
  kxerror e;
  io.transfer_version(version, t, e);
  const TXString k("k");
  io.transfer_si32(r.flags, t, k, e);
  io.transfer_error(r.fehler, t, k, e);
  r.kk.transfer(t, io, k, e);
  for (TXString* s : {&r.m_sym_name, &r.m_name, &r.m_hoehe, &r.m_aufloesung, &r.m_jahreszeit})
    io.transfer_string(*s, t, k, kTXEncodingUTF8, e);
  if (version >= 2) io.transfer_cs(r.m_tx_file_name, t, k, e);
  io.apply_counts(&t);
  ASSERT_TRUE(e.is_ok());
  ASSERT_TRUE(t.write_tag(o, kPFTag).is_ok());
}

class RecordTest : public PlantTest {
 protected:
  KDObjectHandle Plant(double x = 0, double y = 0) {
    LoadPlugin();
    Session("place \"Fronda Plant KX\" " + std::to_string(x) + " " + std::to_string(y) + " as p");
    return Labelled("p");
  }
};

TEST_F(RecordTest, WrittenRecordReadsBackWithEveryStoredFieldAndClearedTransients) {
  KDObjectHandle o = Plant();
  ASSERT_NE(o, nullptr);
  pflanzen_3d_fr written = SampleRecord();
  ASSERT_TRUE(written.write_to_object(o, false).is_ok());
  pflanzen_3d_fr read;
  read.m_x = 99;
  ASSERT_TRUE(read.read_from_object(o).is_ok());
  EXPECT_EQ(read.flags, 0x15);
  EXPECT_TRUE(read.fehler.is_error(TXString(kPFAlertListCode), 7));
  EXPECT_EQ(read.kk.get_name().GetStdString(), "Plants-Shrubs");
  EXPECT_EQ(read.m_sym_name.GetStdString(), "Rose_1m_high_summer_1_1_1");
  EXPECT_EQ(read.m_name.GetStdString(), "Rose");
  EXPECT_EQ(read.m_hoehe.GetStdString(), "1m");
  EXPECT_EQ(read.m_aufloesung.GetStdString(), "high");
  EXPECT_EQ(read.m_jahreszeit.GetStdString(), "summer");
  EXPECT_EQ(read.m_tx_file_name.GetStdString(), "Roses.ydx");
  EXPECT_EQ(read.position_x, 0);
  EXPECT_EQ(read.m_x, 0);
  EXPECT_EQ(read.version, 2);
}

// Versions as stored: 1 has no file name, 2 is today's, 3 and later are
// read but marked as newer.
TEST_F(RecordTest, StoredVersionsReadAsTheirVersionSays) {
  KDObjectHandle o = Plant();
  ASSERT_NE(o, nullptr);
  struct Case {
    int16_t version;
    bool ok;
    int index;
    bool marked;
    const char* file;
    const char* name;
  } cases[] = {
      {1, true, 0, false, "", "Rose"},
      {2, true, 0, false, "Roses.ydx", "Rose"},
      {3, false, 3, true, "Roses.ydx", "Rose"},
      {7, false, 3, true, "Roses.ydx", "Rose"},
      {0, false, 4, false, "", ""},
      {-5, false, 4, false, "", ""},
  };
  for (const Case& c : cases) {
    pflanzen_3d_fr r = SampleRecord();
    r.fehler.clear();
    WriteVersion(o, r, c.version);
    pflanzen_3d_fr read;
    const kxerror e = read.read_from_object(o);
    SCOPED_TRACE("version " + std::to_string(c.version));
    EXPECT_EQ(e.is_ok(), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(e.is_error(TXString(kPFAlertListCode), c.index));
    }
    EXPECT_EQ(e.is_marked(), c.marked);
    EXPECT_EQ(read.m_tx_file_name.GetStdString(), c.file);
    EXPECT_EQ(read.m_name.GetStdString(), c.name);
    EXPECT_EQ(read.version, 2);
  }
}

TEST_F(RecordTest, FileNameIsCutToTheFixedLength) {
  KDObjectHandle o = Plant();
  pflanzen_3d_fr r = SampleRecord();
  r.m_tx_file_name = TXString(std::string(200, 'f').c_str());
  ASSERT_TRUE(r.write_to_object(o, false).is_ok());
  pflanzen_3d_fr read;
  ASSERT_TRUE(read.read_from_object(o).is_ok());
  EXPECT_EQ(read.m_tx_file_name.GetStdString(), std::string(150, 'f'));
}

// A stored record too short for its version leaves the record cleared with
// the cursor's error.
TEST_F(RecordTest, TruncatedRecordLeavesItClearedWithError6) {
  KDObjectHandle o = Plant();
  ft12 t(o);
  pflanzen_3d_fr r = SampleRecord();
  ASSERT_TRUE(r.prepare_table(t).is_ok());
  ft12_io io;
  io.set_write_mode();
  kxerror e;
  int16_t v = 2;
  io.transfer_version(v, t, e);
  io.transfer_si32(r.flags, t, TXString("flags"), e);
  io.apply_counts(&t);
  ASSERT_TRUE(t.write_tag(o, kPFTag).is_ok());
  pflanzen_3d_fr read = SampleRecord();
  const kxerror got = read.read_from_object(o);
  EXPECT_TRUE(got.is_error(TXString(kPFAlertListCode), 6));
  EXPECT_TRUE(read.m_sym_name.IsEmpty());
  EXPECT_EQ(read.flags, 0);
}

TEST_F(RecordTest, ParametersCarryTheSixTextsInTableOrder) {
  KDObjectHandle o = Plant();
  pflanzen_3d_fr r = SampleRecord();
  ASSERT_TRUE(r.write_to_object(o, true).is_ok());
  YDFC::YDObjects::YDParametricObj p(o);
  EXPECT_EQ(p.GetParamTextValue(TXString("Original Name")).GetStdString(), "Rose_1m_high_summer_1_1_1");
  EXPECT_EQ(p.GetParamTextValue(TXString("Name")).GetStdString(), "Rose");
  EXPECT_EQ(p.GetParamTextValue(TXString("Height")).GetStdString(), "1m");
  EXPECT_EQ(p.GetParamTextValue(TXString("Resolution")).GetStdString(), "high");
  EXPECT_EQ(p.GetParamTextValue(TXString("Season")).GetStdString(), "summer");
  EXPECT_EQ(p.GetParamTextValue(TXString("File Name")).GetStdString(), "Roses.ydx");
  pflanze_3d_fr_texts back;
  ASSERT_TRUE(pflanze_3d_fr_read_parameters(o, back));
  const char* expected[6] = {"Rose_1m_high_summer_1_1_1", "Roses.ydx", "Rose", "1m", "high", "summer"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back.t[i].GetStdString(), expected[i]) << i;
  // An object without a parameter record takes nothing.
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  EXPECT_FALSE(pflanze_3d_fr_write_parameters(back, group));
  EXPECT_FALSE(pflanze_3d_fr_read_parameters(group, back));
  // The six texts come into a record whole, the file name too.
  pflanze_3d_fr_texts longer = back;
  longer.t[1] = TXString(std::string(200, 'f'));
  pflanzen_3d_fr taken;
  taken.set_texts(longer);
  EXPECT_EQ(taken.m_tx_file_name.GetLength(), 200u);
  // The defaults are written to the format of the name; the answer is true
  // whether or not the document has it.
  back.t[2] = TXString("Birch");
  EXPECT_TRUE(pflanze_3d_fr_set_parameter_defaults(back, TXString("Fronda Plant KX")));
  YDFC::YDObjects::YDRecordFormatObj format(gSDK->GetNamedObject(TXString("Fronda Plant KX")),
                                            YDFC::YDObjects::kRecordKindOrdinary);
  EXPECT_EQ(format.GetFieldTextValue(TXString("Name")).GetStdString(), "Birch");
  EXPECT_EQ(format.GetFieldTextValue(TXString("File Name")).GetStdString(), "Roses.ydx");
  EXPECT_TRUE(pflanze_3d_fr_set_parameter_defaults(back, TXString("No Such Plant KX")));
}

TEST_F(RecordTest, PlantObjectTestNeedsAPlugInObjectWithItsRecord) {
  KDObjectHandle o = Plant();
  EXPECT_FALSE(pflanze_3d_fr_is_plant_object(nullptr));
  EXPECT_FALSE(pflanze_3d_fr_is_plant_object(JD_CreateGroup(gHostCallBack)));
  EXPECT_FALSE(pflanze_3d_fr_is_plant_object(MakeSymbol("S", 10, 10)));
  // A placed plant without its record is none yet.
  EXPECT_FALSE(pflanze_3d_fr_is_plant_object(o));
  pflanzen_3d_fr r = SampleRecord();
  ASSERT_TRUE(r.write_to_object(o, false).is_ok());
  EXPECT_TRUE(pflanze_3d_fr_is_plant_object(o));
  gSDK->DeleteObject(gSDK->FindAttachedData(o, kPFTag), false);
  EXPECT_FALSE(pflanze_3d_fr_is_plant_object(o));
}

TEST_F(RecordTest, SetErrorKeepsTheFirstAndMapsLargeIndexesOutOfTheList) {
  kxerror e;
  pflanze_3d_fr_set_error(e, 0);
  EXPECT_TRUE(e.is_ok());
  pflanze_3d_fr_set_error(e, 255);
  EXPECT_TRUE(e.is_error(TXString(kPFAlertListCode), 255));
  pflanze_3d_fr_set_error(e, 4);
  EXPECT_TRUE(e.is_error(TXString(kPFAlertListCode), 255));
  kxerror big;
  pflanze_3d_fr_set_error(big, 256);
  EXPECT_FALSE(big.is_file(TXString(kPFAlertListCode)));
  EXPECT_EQ(big.get_index(), 256);
}

TEST(PlantFileNames, OnlyPlainNamesOfThePlantFolderAreFiles) {
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"Roses.ydx", true}, {"", false},          {".", false},        {"..", false},
               {"../x.ydx", false}, {"a/b.ydx", false},   {"a\\b.ydx", false}, {"/etc/passwd", false},
               {"C:x.ydx", false},  {"..x.ydx", true}};
  for (const Case& c : cases) EXPECT_EQ(pflanze_3d_fr_is_plain_file_name(TXString(c.name)), c.plain) << c.name;
}

}  // namespace

namespace {

// Plant data a newer version wrote: the KX notice names the plant object by
// its entry in the localized object names; the object keeps its members,
// and the special edit stops too.
TEST_F(RecordTest, NewerStoredDataShowsTheObjectMessageAndKeepsTheObject) {
  KDObjectHandle o = Plant();
  ASSERT_NE(o, nullptr);
  pflanzen_3d_fr r = SampleRecord();
  WriteVersion(o, r, 7);
  RecalculateAsHost(o);
  Session("special-edit p 0");
  sessionOutput.clear();
  Session("alerts");
  const std::string notice = "The object \"fronda plant\" was made by a newer version";
  size_t shown = 0;
  for (size_t at = Output().find(notice); at != std::string::npos; at = Output().find(notice, at + 1)) ++shown;
  EXPECT_EQ(shown, 2u) << Output();
  pflanzen_3d_fr read;
  EXPECT_TRUE(read.read_from_object(o).is_marked());
}

}  // namespace

namespace {

// Applying a record: one without a class of its own still leaves the plant
// in a valid class (the active one), and its texts reach the parameters.
TEST_F(RecordTest, ApplyingARecordWithoutItsOwnClassLeavesTheObjectInTheActiveClass) {
  KDObjectHandle o = Plant();
  ASSERT_NE(o, nullptr);
  ydhost::Object* object = host->Doc().Find(ydhost::Document::IdOf(o));
  ASSERT_NE(object, nullptr);
  object->classIndex = 9999;  // a class the document does not have
  ASSERT_FALSE(JD_IsValidClassIndex(gHostCallBack, object->classIndex));
  pflanzen_3d_fr r = SampleRecord();
  r.kk.set_flags(r.kk.flags() & ~klassenkram14::kUse);
  EXPECT_TRUE(r.apply_to_object(o).is_ok());
  EXPECT_EQ(host->Doc().Find(ydhost::Document::IdOf(o))->classIndex, JD_GetActiveClass(gHostCallBack));
  EXPECT_EQ(YDFC::YDObjects::YDParametricObj(o).GetParamTextValue(TXString("Name")).GetStdString(), "Rose");
}

// Without memory for a step's block the step gives plant error 2: the value
// table of a read or a write, the generation status, the working copy of
// an apply (the record itself then takes the class, and nothing is
// written). Without an object a write is the tag writer's refusal.
TEST_F(RecordTest, WithoutMemoryEachStepGivesError2) {
  if (!ydtest::FailingAllocations::kAvailable) GTEST_SKIP() << "the sanitizers' allocator";
  KDObjectHandle o = Plant();
  ASSERT_NE(o, nullptr);
  pflanzen_3d_fr stored = SampleRecord();
  ASSERT_TRUE(stored.write_to_object(o, false).is_ok());
  const struct {
    const char* step;
    size_t size;
    std::function<kxerror(pflanzen_3d_fr&)> run;
  } cases[] = {
      {"read", sizeof(ft12), [&](pflanzen_3d_fr& r) { return r.read_from_object(o); }},
      {"write", sizeof(ft12), [&](pflanzen_3d_fr& r) { return r.write_to_object(o, false); }},
      {"generate", sizeof(kx_regen_status),
       [&](pflanzen_3d_fr& r) {
         kx_regen_request request;
         return r.generate(&request, o, false);
       }},
      {"apply", sizeof(pflanzen_3d_fr), [&](pflanzen_3d_fr& r) { return r.apply_to_object(o); }},
  };
  for (const auto& c : cases) {
    pflanzen_3d_fr r = SampleRecord();
    r.m_name = "Oak";
    kxerror e;
    {
      ydtest::FailingAllocations failing(c.size);
      e = c.run(r);
      EXPECT_EQ(failing.Failed(), 1) << c.step;
    }
    EXPECT_TRUE(pflanze_3d_fr_is_plant_error(e)) << c.step;
    EXPECT_EQ(e.get_index(), 2) << c.step;
    // Nothing of the record reached the object.
    pflanzen_3d_fr back;
    ASSERT_TRUE(back.read_from_object(o).is_ok()) << c.step;
    EXPECT_NE(back.m_name.GetStdString(), "Oak") << c.step;
  }
  const kxerror refused = SampleRecord().write_to_object(nullptr, false);
  EXPECT_TRUE(refused.failed());
  EXPECT_FALSE(pflanze_3d_fr_is_plant_error(refused));
}

}  // namespace
