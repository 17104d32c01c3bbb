// datamark.so loaded by the host stand-in: registration, and the
// data-parameter service asked as the host asks it, on a small drawing.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#define YD_DEFINE_FAILING_ALLOCATIONS
#include "FailingAllocations.h"
#include "IDataParamsHelper.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace {

using Yardlow::DataParamValue;
using Yardlow::IDataParamsHelper;

std::string Utf8(const TXString& t) { return ydhost::ToUtf8(std::u16string(t.GetData(), t.GetLength())); }

class DataParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host->Load(std::string(YD_PLUGIN_DIR) + "/datamark.so", &error);
    ASSERT_NE(module, nullptr) << error;
    for (const char* line : {"rect room 0 0 4000 2500", "record room Room Name text Kitchen",
                             "record room Room Seats integer 6", "record room Room Height length 2600",
                             "record room IfcSpace Name text K-01", "record room IfcSpace LongName text Big kitchen",
                             "record room Pset_SpaceCommon Reference text R-117",
                             "record room Pset_SpaceCommon GrossPlannedArea real 10.5", "rect other 0 0 10 20",
                             "record other Room Name text Hall", "rect bare 0 0 1 1"})
      Run(line);
    void* out = nullptr;
    ASSERT_EQ(host->Query(IID_IDataParamsHelper, &out), 0);
    service = static_cast<IDataParamsHelper*>(out);
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
  }
  void TearDown() override {
    if (service) service->Release();
    scope.reset();
    host->UnloadAll();
    host.reset();
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
  }
  void Run(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, YD_PLUGIN_DIR, ".");
    ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
  }
  KDObjectHandle Object(const std::string& label) { return ydhost::Extensions::Of(*host).named[label]; }
  bool Choose(const char* a, const char* b = "", const char* c = "") {
    return service->ChooseParameter(TXString(a), TXString(b), TXString(c));
  }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  IDataParamsHelper* service = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
};

TEST_F(DataParamsTest, RegistersItsEightClassesInOrderWithTheirKinds) {
  // The tool, the tag object, the script functions and the update support
  // are extensions of their kinds; the four services are providers.
  const struct {
    YDIID id;
    bool provider;
    const char* kind;
  } expected[] = {
      {YDIID::FromString("{95AF9142-6FA6-4F73-BEC5-250607BD044C}"), false, "{A90DECBC-4893-48EE-A1B2-CE20E371972C}"},
      {YDIID::FromString("{2C6C9317-686B-4E91-8F2E-DDCA18BD1E8D}"), false, "{E522A21B-4351-4E67-8858-3689F443A92F}"},
      {YDIID::FromString("{AA4DCFC0-3005-4A66-85A6-C37702CF28E8}"), false, "{698FD687-E472-4ECE-9581-7ABB73E85A4A}"},
      {IID_IDatamarkSupport, true, nullptr},
      {YDIID::FromString("{75EFC006-F38B-4647-97B5-6E65807C9BD8}"), false, "{6340A3C4-F7A7-4A42-9050-E4964F41E6F9}"},
      {YDIID::FromString("{B78547E0-FB92-4C2A-AEAF-4FC86825281D}"), true, nullptr},
      {YDIID::FromString("{B2A71D23-27B8-47F0-9CD0-4DF346C7654E}"), true, nullptr},
      {IID_IDataParamsHelper, true, nullptr},
  };
  ASSERT_EQ(module->registrations.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(module->registrations[i].classID, expected[i].id) << i;
    EXPECT_EQ(module->registrations[i].provider, expected[i].provider) << i;
    if (expected[i].kind) EXPECT_EQ(module->registrations[i].kind, YDIID::FromString(expected[i].kind)) << i;
  }
}

// The entry called as the host calls it.
int Entry(ydhost::Module* m, int action, const YDIID& id, IYDUnknown*& slot) {
  return m->main(action, nullptr, id, slot, &m->block);
}

TEST_F(DataParamsTest, TheEntryCreatesEachClassByItsIdentifierAndFailsForUnknownOnes) {
  ydhost::ModuleScope inModule(*host, module);
  EXPECT_EQ(module->version(), 2500);
  // Every class, the last rows too: a service made by a later row is no
  // failure because earlier rows saw an empty slot.
  for (const auto& r : module->registrations) {
    IYDUnknown* slot = nullptr;
    EXPECT_EQ(Entry(module, -4, r.classID, slot), 0) << ydhost::GuidText(r.classID);
    ASSERT_NE(slot, nullptr) << ydhost::GuidText(r.classID);
    EXPECT_EQ(Entry(module, -5, r.classID, slot), 0) << ydhost::GuidText(r.classID);
  }
  // An unknown class: 12 with an empty slot, which stays empty; 0 when the
  // host handed a filled slot, which is left as it was.
  const YDIID unknown = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  IYDUnknown* slot = nullptr;
  EXPECT_EQ(Entry(module, -4, unknown, slot), 12);
  EXPECT_EQ(slot, nullptr);
  IYDUnknown* made = nullptr;
  ASSERT_EQ(Entry(module, -4, IID_IDatamarkSupport, made), 0);
  IYDUnknown* kept = made;
  EXPECT_EQ(Entry(module, -4, unknown, kept), 0);
  EXPECT_EQ(kept, made);
  // Deleting an unknown class deletes nothing and answers 0.
  EXPECT_EQ(Entry(module, -5, unknown, kept), 0);
  EXPECT_EQ(kept, made);
  // Other actions only initialise.
  IYDUnknown* none = nullptr;
  EXPECT_EQ(Entry(module, -1, unknown, none), 0);
  EXPECT_EQ(Entry(module, -2, unknown, none), 0);
  EXPECT_EQ(Entry(module, -5, IID_IDatamarkSupport, made), 0);
}

TEST_F(DataParamsTest, TheEntryDeletesOnlyAnObjectOfTheClassItsIdentifierNames) {
  ydhost::ModuleScope inModule(*host, module);
  const YDIID update = YDIID::FromString("{75EFC006-F38B-4647-97B5-6E65807C9BD8}");
  IYDUnknown* service = nullptr;
  ASSERT_EQ(Entry(module, -4, IID_IDatamarkSupport, service), 0);
  // The support service handed back as the update support: refused, kept.
  IYDUnknown* wrong = service;
  EXPECT_EQ(Entry(module, -5, update, wrong), 12);
  EXPECT_EQ(wrong, service);
  // A null object is refused too.
  IYDUnknown* null = nullptr;
  EXPECT_EQ(Entry(module, -5, update, null), 12);
  // The service is still whole: its own identifier deletes it.
  service->AddRef();
  service->Release();
  // The object is deleted; the host's slot is left as it was handed in.
  IYDUnknown* const handed = service;
  EXPECT_EQ(Entry(module, -5, IID_IDatamarkSupport, service), 0);
  EXPECT_EQ(service, handed);
}

// Memory that runs out while the tag object builds its parameter tables,
// at any allocation of the call, fails the creation with an empty slot; the
// exception stays inside. (The object is made from its own tables alone; a
// class that calls the host on the way would meet the host's own failure
// handling instead.)
TEST_F(DataParamsTest, AClassWhoseConstructionThrowsIsNotCreatedAndTheEntryAnswersTheFailure) {
  if (!ydtest::ThrowingAllocation::kAvailable) GTEST_SKIP() << "the sanitizers' allocator";
  ydhost::ModuleScope inModule(*host, module);
  const YDIID tagObject = YDIID::FromString("{2C6C9317-686B-4E91-8F2E-DDCA18BD1E8D}");
  int failed = 0;
  for (int nth = 1; nth < 10000; ++nth) {
    IYDUnknown* slot = reinterpret_cast<IYDUnknown*>(&failed);  // a filled slot is emptied too
    int result = -1;
    bool escaped = false, reached = false;
    {
      ydtest::ThrowingAllocation failing(nth);
      try {
        result = Entry(module, -4, tagObject, slot);
      } catch (...) {
        escaped = true;
      }
      reached = failing.Thrown();
    }
    ASSERT_FALSE(escaped) << "at allocation " << nth;
    if (result == 0) {
      ASSERT_NE(slot, nullptr) << "at allocation " << nth;
      ASSERT_NE(slot, reinterpret_cast<IYDUnknown*>(&failed)) << "at allocation " << nth;
      EXPECT_EQ(Entry(module, -5, tagObject, slot), 0);
    } else {
      ++failed;
      EXPECT_EQ(result, 12) << "at allocation " << nth;
      EXPECT_EQ(slot, nullptr) << "at allocation " << nth;
    }
    if (!reached) break;
  }
  EXPECT_GT(failed, 0);
  // What the host itself met while its allocations failed (a string file it
  // could not read) is the host's own handling, not the module's.
  violations.clear();
}

// The parameter catalogue is filled once, with the types the host knows
// then; shutting the module down empties it, so a library that stays mapped
// and is started again answers the types of the host it meets then.
TEST_F(DataParamsTest, ShutDownEmptiesTheParameterCatalogue) {
  ASSERT_TRUE(service->SetRecordField(TXString("Data Tag"), TXString("Shoulder Length")));
  const int32_t tagType = service->GetValueType();
  EXPECT_EQ(tagType, 3);
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/datamarkfixture.so", &error), nullptr) << error;
  service->SetRecordField(TXString("Fixture Kit"), TXString("Size"));
  EXPECT_EQ(service->GetValueType(), 0);
  IYDUnknown* none = nullptr;
  ASSERT_EQ(Entry(module, -2, YDIID{}, none), 0);
  ASSERT_TRUE(service->SetRecordField(TXString("Fixture Kit"), TXString("Size")));
  EXPECT_EQ(service->GetValueType(), 3);
}

TEST_F(DataParamsTest, ReadsRecordFieldsFromEachObject) {
  ASSERT_TRUE(Choose("Room", "Name"));
  EXPECT_EQ(service->GetValueType(), 1);
  DataParamValue v = service->GetValue(Object("room"));
  EXPECT_EQ(v.type, 1);
  EXPECT_EQ(Utf8(v.text), "Kitchen");
  std::vector<DataParamValue> values{DataParamValue{}};
  service->GetValues({Object("room"), Object("other")}, values);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(Utf8(values[1].text), "Hall");

  ASSERT_TRUE(service->SetRecordField(TXString("Room"), TXString("Seats")));
  EXPECT_EQ(service->GetValueType(), 2);
  DataParamValue seats = service->GetValue(Object("room"));
  EXPECT_EQ(seats.type, 2);
  EXPECT_EQ(seats.integer, 6);
  // A record the object does not carry: the default record.
  DataParamValue none = service->GetValue(Object("bare"));
  EXPECT_EQ(none.type, 0);
  EXPECT_TRUE(none.text.IsEmpty());

  ASSERT_TRUE(Choose("Room", "Height"));
  EXPECT_EQ(service->GetValueType(), 3);
  DataParamValue h = service->GetValue(Object("room"));
  EXPECT_EQ(h.type, 3);
  EXPECT_DOUBLE_EQ(h.real, 2600);
  EXPECT_DOUBLE_EQ(h.displayedReal, 2600);
  // A text read as the field's raw value.
  DataParamValue typed = service->GetValueOfText(TXString("3 m"));
  EXPECT_EQ(typed.type, 3);
  EXPECT_DOUBLE_EQ(typed.real, 3000);
  // The override is gone afterwards.
  EXPECT_DOUBLE_EQ(service->GetValue(Object("room")).real, 2600);
  DataParamValue asText{3, TXString(), 0, 1250.0};
  EXPECT_EQ(Utf8(service->GetValueText(asText)), "1250");
  EXPECT_DOUBLE_EQ(asText.displayedReal, 1250);
}

TEST_F(DataParamsTest, ChoosesIfcPropertiesDirectOrInAPropertySet) {
  ASSERT_TRUE(Choose("IfcSpace", "IfcSpace", "LongName"));
  EXPECT_EQ(Utf8(service->GetValue(Object("room")).text), "Big kitchen");
  ASSERT_TRUE(Choose("IfcSpace", "Pset_SpaceCommon", "Reference"));
  EXPECT_EQ(Utf8(service->GetValue(Object("room")).text), "R-117");
  ASSERT_TRUE(service->SetIFCPropertySetProperty(TXString("IfcSpace"), TXString("Pset_SpaceCommon"),
                                                 TXString("GrossPlannedArea")));
  EXPECT_EQ(service->GetValueType(), 3);
  DataParamValue area = service->GetValue(Object("room"));
  EXPECT_EQ(area.type, 3);
  EXPECT_DOUBLE_EQ(area.real, 10.5);
  ASSERT_TRUE(service->SetIFCProperty(TXString("IfcSpace"), TXString("Name")));
  EXPECT_EQ(Utf8(service->GetValue(Object("room")).text), "K-01");
  // Entity and property set swapped: no such datum in the schema.
  EXPECT_FALSE(Choose("Pset_SpaceCommon", "IfcSpace", "Reference"));
}

TEST_F(DataParamsTest, ChoosesFunctionCodes) {
  ASSERT_TRUE(Choose("AREA"));
  EXPECT_EQ(service->GetValueType(), 3);
  DataParamValue area = service->GetValue(Object("room"));
  EXPECT_EQ(area.type, 3);
  EXPECT_DOUBLE_EQ(area.real, 4000.0 * 2500.0);
  ASSERT_TRUE(service->SetFunction(TXString("L")));
  EXPECT_EQ(service->GetFunctionIndex(), 1);
  EXPECT_EQ(Utf8(service->GetValue(Object("room")).text), "Layer-1");
  ASSERT_TRUE(service->SetFunction(TXString("XCTR")));
  EXPECT_EQ(service->GetFunctionIndex(), 10);
  EXPECT_DOUBLE_EQ(service->GetValue(Object("room")).real, 2000);
  ASSERT_TRUE(service->SetFunction(TXString("DATELONG")));
  EXPECT_EQ(service->GetFunctionIndex(), 13);
  ASSERT_TRUE(service->SetFunction(TXString("zctr")));
  EXPECT_EQ(service->GetFunctionIndex(), 13);  // the table is looked up by exact text
  EXPECT_FALSE(Choose("NOSUCHCODE"));
}

TEST_F(DataParamsTest, AFailedChoiceLeavesNoDatum) {
  ASSERT_TRUE(Choose("Room", "Name"));
  EXPECT_FALSE(Choose("Room", "NoSuchField"));
  EXPECT_EQ(service->GetValueType(), 0);
  DataParamValue v = service->GetValue(Object("room"));
  EXPECT_EQ(v.type, 0);
  EXPECT_TRUE(v.text.IsEmpty());
  EXPECT_EQ(v.displayedReal, 1.7976931348623157e308);
  EXPECT_EQ(service->GetFunctionIndex(), 0);
  DataParamValue in{2, TXString("7"), 7, 0};
  EXPECT_TRUE(service->GetValueText(in).IsEmpty());
  EXPECT_EQ(service->GetValueOfText(TXString("7")).type, 0);
  ASSERT_TRUE(Choose("Room", "Name"));
  service->Clear();
  EXPECT_EQ(service->GetValueType(), 0);
}

TEST_F(DataParamsTest, ValueTextOfAnEmptyRecordAsksNoResolver) {
  ASSERT_TRUE(Choose("Room", "Seats"));
  size_t before = host->Log().Records().size();
  DataParamValue empty;
  EXPECT_TRUE(service->GetValueText(empty).IsEmpty());
  EXPECT_EQ(host->Log().Records().size(), before);
  DataParamValue seven{2, TXString("7"), 7, 0};
  EXPECT_EQ(Utf8(service->GetValueText(seven)), "7");
  EXPECT_GT(host->Log().Records().size(), before);
}

}  // namespace
