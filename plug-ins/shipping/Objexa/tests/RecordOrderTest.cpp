// The catalogue's records on a placed object, driven through the host
// stand-in in this process (the test program is the module).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjexaProvider.h"
#include "TXString.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Objexa"; }

namespace {

using namespace YDFC::YDObjects;
using Objexa::CObjexaProvider;

int ModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

class RecordOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    module = host.Attach("objexatest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    // A host that attaches at the front of the auxiliary list: the new
    // record only ends behind the others when the catalogue moves it there.
    host.Routines().Set<YDFC::Routines::Info::AttachAuxObject>(+[](KDObjectHandle aux, KDObjectHandle owner) {
      ydhost::Document& d = ydhost::Host::Current()->Doc();
      ydhost::ObjectId a = ydhost::Document::IdOf(aux), o = ydhost::Document::IdOf(owner);
      if (!d.Find(a) || !d.Find(o) || a == o) return;
      std::vector<ydhost::ObjectId> rest = d.ListOf(o, ydhost::ListKind::Aux);
      d.LinkAtEnd(a, o, ydhost::ListKind::Aux);
      for (ydhost::ObjectId id : rest)
        if (id != a) d.LinkAtEnd(id, o, ydhost::ListKind::Aux);
    });
  }
  void TearDown() override {
    EXPECT_TRUE(violations.empty()) << (violations.empty() ? std::string() : violations.front());
    scope.reset();
    host.UnloadAll();
    gSDK = nullptr;
    gHostCallBack = nullptr;
    gYCOMOps = nullptr;
  }
  // The format names of the object's records, front to back.
  std::vector<std::string> RecordsOf(KDObjectHandle object) {
    std::vector<std::string> names;
    for (KDObjectHandle r = JD_FindAuxObject(gHostCallBack, object, kTypeRecord); r;
         r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, r), kTypeRecord))
      names.push_back(YDRecordObj(r, kRecordKindOrdinary).GetFormatName().GetStdString());
    return names;
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
};

TEST_F(RecordOrderTest, ACatalogueRecordStandsBehindEveryOtherRecordOfTheObject) {
  struct Case {
    const char* format;
    void (CObjexaProvider::*attach)(KDObjectHandle, const TXString&);
  };
  const Case cases[] = {
      {"__HRX_Hidden_BIM_Data", &CObjexaProvider::AttachHiddenRecord},
      {"BIM_Data", &CObjexaProvider::AttachConfigurationRecord},
  };
  CObjexaProvider provider;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    KDObjectHandle object = YDLine2DObj(0, 0, 10, 0).GetHandle();
    ASSERT_NE(object, nullptr);
    // Two records the object already carries; one alone would not show the
    // new record landing in front of the last one.
    for (const char* other : {"Owner Data", "Door Data"}) {
      YDRecordFormatObj f(TXString(other), kRecordKindOrdinary);
      f.AddFieldInteger(TXString("N"), 1);
      ASSERT_NE(YDRecordObj(f.GetHandle(), object, true, kRecordKindOrdinary).GetHandle(), nullptr);
    }
    std::vector<std::string> before = RecordsOf(object);
    ASSERT_EQ(before.size(), 2u);
    (provider.*c.attach)(object, TXString(c.format));
    std::vector<std::string> after = RecordsOf(object);
    before.push_back(c.format);
    EXPECT_EQ(after, before);
  }
}

}  // namespace
