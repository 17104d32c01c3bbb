// The object-update support's reactions by change kind, driven directly with
// a registration and change contexts of the test's own: a reversal swaps a
// pipe's ends; other kinds and unwatched types leave the lists alone.
#include <vector>

#include "CalcFixture.h"
#include "calc/UpdateSupport.h"
#include "data/ObjConnected.h"

namespace {

using sprinkler_tests::CalcTest;
using namespace Irrigation;
using Yardlow::Extension::IObjUpdateChangeContext;
using Yardlow::Extension::IObjUpdateRegistration;
using Yardlow::Extension::ObjUpdateChange;

// Hands out type codes 1 to 6 in the order the support watches its kinds.
class FakeRegistration : public IObjUpdateRegistration {
 public:
  int32_t Slot0() override { return 0; }
  int16_t WatchObjectType(const TXString& name) override {
    names.push_back(name);
    return int16_t(names.size());
  }
  int32_t Slot2() override { return 0; }
  int16_t GetObjectTypeCode(const TXString&) override { return 0; }
  int32_t Slot4() override { return 0; }
  int32_t Slot5() override { return 0; }
  int32_t Slot6() override { return 0; }
  void SubscribeNotification(uint32_t) override {}
  int32_t Slot8() override { return 0; }
  int32_t Slot9() override { return 0; }
  int32_t Slot10() override { return 0; }
  int32_t Slot11() override { return 0; }
  int32_t Slot12() override { return 0; }
  int32_t Slot13() override { return 0; }
  int32_t Slot14() override { return 0; }
  int32_t Slot15() override { return 0; }
  int32_t Slot16() override { return 0; }
  int32_t Slot17() override { return 0; }
  int32_t Slot18() override { return 0; }
  int32_t Slot19() override { return 0; }
  int32_t Slot20() override { return 0; }
  int32_t Slot21() override { return 0; }
  int32_t Slot22() override { return 0; }
  int32_t EndRegistration() override { return 0; }
  std::vector<TXString> names;
};

class FakeChange : public IObjUpdateChangeContext {
 public:
  FakeChange(KDObjectHandle h, int16_t type) : fObject(h), fType(type) {}
  int32_t Slot0() override { return 0; }
  int32_t Slot1() override { return 0; }
  int32_t Slot2() override { return 0; }
  int32_t Slot3() override { return 0; }
  int32_t Slot4() override { return 0; }
  int32_t Slot5() override { return 0; }
  int32_t Slot6() override { return 0; }
  int32_t Slot7() override { return 0; }
  int32_t Slot8() override { return 0; }
  int32_t Slot9() override { return 0; }
  int32_t Slot10() override { return 0; }
  KDObjectHandle GetObject() override { return fObject; }
  int16_t GetObjectType() override { return fType; }

 private:
  KDObjectHandle fObject;
  int16_t fType;
};

class UpdateSupportTest : public CalcTest {};

TEST_F(UpdateSupportTest, ReversalSwapsAPipesEndsOnlyForItsKind) {
  SLateral n = PlaceLateral();
  auto lists = [&](KDObjectHandle h) {
    return AsModule([&] {
      Data::CObjConnected o(h);
      return std::pair{o.GetConnections(true), o.GetConnections(false)};
    });
  };
  const auto before = lists(n.main);
  ASSERT_FALSE(before.first.empty());
  ASSERT_FALSE(before.second.empty());
  ASSERT_NE(before.first, before.second);
  AsModule([&] {
    Extensions::CUpdateSupportIrrigation support;
    FakeRegistration registration;
    support.Init(&registration);
    ASSERT_EQ(registration.names.size(), 6u);
    ASSERT_EQ(registration.names[3], TXString("IrrigationPipe"));
    const int32_t other = 2;
    // Kinds and details that do not touch the lists: an unwatched type, a
    // reshape that is no regeneration, an unknown kind.
    struct Case {
      int16_t type;
      int32_t kind;
      const void* data;
    } quiet[] = {{9, 20, nullptr}, {4, 6, &other}, {4, 13, nullptr}};
    const int32_t notRegenerated = 1;
    quiet[1].data = &notRegenerated;
    for (const Case& c : quiet) {
      FakeChange context(n.main, c.type);
      support.OnObjectChange(&context, ObjUpdateChange{c.kind, c.data});
    }
  });
  EXPECT_EQ(lists(n.main), before);
  AsModule([&] {
    Extensions::CUpdateSupportIrrigation support;
    FakeRegistration registration;
    support.Init(&registration);
    FakeChange context(n.main, 4);
    support.OnObjectChange(&context, ObjUpdateChange{20, nullptr});
  });
  const auto after = lists(n.main);
  EXPECT_EQ(after.first, before.second);
  EXPECT_EQ(after.second, before.first);
}

}  // namespace
