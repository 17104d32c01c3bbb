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

}  // namespace
