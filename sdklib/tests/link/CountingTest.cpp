// The counting templates of extensions, sinks and providers.
#include <gtest/gtest.h>

#include "IYDUnknown.h"
#include "ModuleLink.h"

namespace {

IYDUnknown* gNoticed = nullptr;
int gNotices = 0;
void OnReleased(IYDUnknown* object) {
  gNoticed = object;
  ++gNotices;
}

class Extension : public YCOMImmediateImpl<IYDUnknown> {
 public:
  void ReleaseOwner() override { ++finalReleases; }
  int finalReleases = 0;
};

class Sink : public YCOMImpl<IYDUnknown> {
 public:
  using YCOMImpl::YCOMImpl;
};

TEST(Counting, ExtensionTellsTheHostOnceAtZeroAndIsNotDeleted) {
  YCOMOpsTable table{};
  table.notifyReleased = &OnReleased;
  YCOMOpsTable* saved = gYCOMOps;
  gYCOMOps = &table;
  gNotices = 0;
  Extension ext;
  EXPECT_EQ(ext.AddRef(), 1u);
  EXPECT_EQ(ext.AddRef(), 2u);
  EXPECT_EQ(ext.Release(), 1u);
  EXPECT_EQ(gNotices, 0);
  EXPECT_EQ(ext.Release(), 0u);
  EXPECT_EQ(gNotices, 1);
  EXPECT_EQ(gNoticed, &ext);
  EXPECT_EQ(ext.finalReleases, 1);
  // Below zero: reset to zero, answered 0, no second notice.
  EXPECT_EQ(ext.Release(), 0u);
  EXPECT_EQ(ext.GetRefCount(), 0);
  EXPECT_EQ(gNotices, 1);
  EXPECT_EQ(ext.AddRef(), 1u);
  gYCOMOps = saved;
}

TEST(Counting, SinkHoldsItsOwnerUntilItsCountReachesZero) {
  YCOMOpsTable table{};
  table.notifyReleased = &OnReleased;
  YCOMOpsTable* saved = gYCOMOps;
  gYCOMOps = &table;
  gNotices = 0;
  Extension owner;
  {
    Sink sink(&owner);
    EXPECT_EQ(owner.GetRefCount(), 1);  // the sink counts its owner
    sink.AddRef();
    sink.AddRef();
    sink.Release();
    EXPECT_EQ(owner.GetRefCount(), 1);
    sink.Release();
    EXPECT_EQ(owner.GetRefCount(), 0);
    EXPECT_EQ(sink.GetOwner(), nullptr);
    EXPECT_EQ(gNotices, 1);  // the owner reached zero and told the host
    sink.Release();          // below zero: no second release of the owner
    EXPECT_EQ(gNotices, 1);
  }
  Sink ownerless;
  ownerless.AddRef();
  EXPECT_EQ(ownerless.Release(), 0u);
  gYCOMOps = saved;
}

// An extension object that holds its owner lets it go at zero, once, also
// when its class's own release hook does other work.
TEST(Counting, ExtensionReleasesAndClearsItsOwnerAtZero) {
  YCOMOpsTable table{};
  table.notifyReleased = &OnReleased;
  YCOMOpsTable* saved = gYCOMOps;
  gYCOMOps = &table;
  class Owned : public YCOMImmediateImpl<IYDUnknown> {
   public:
    void Hold(IYDUnknown* owner) {
      owner->AddRef();
      fOwner = owner;
    }
    IYDUnknown* Owner() const { return fOwner; }
  };
  class OwnedWithHook : public Owned {
   public:
    void ReleaseOwner() override { ++hooks; }
    int hooks = 0;
  };
  Extension owner;
  owner.AddRef();  // kept alive by the test
  Owned plain;
  OwnedWithHook hooked;
  for (Owned* ext : {static_cast<Owned*>(&plain), static_cast<Owned*>(&hooked)}) {
    gNotices = 0;
    ext->Hold(&owner);
    EXPECT_EQ(owner.GetRefCount(), 2);
    ext->AddRef();
    EXPECT_EQ(ext->Release(), 0u);
    EXPECT_EQ(ext->Owner(), nullptr);
    EXPECT_EQ(owner.GetRefCount(), 1);
    EXPECT_EQ(gNotices, 1);
    ext->Release();  // below zero: the owner is not released again
    EXPECT_EQ(owner.GetRefCount(), 1);
  }
  EXPECT_EQ(hooked.hooks, 1);
  gYCOMOps = saved;
}

}  // namespace
