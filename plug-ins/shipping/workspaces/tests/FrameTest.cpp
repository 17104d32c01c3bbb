// The operation frame, outside any host: the object's call-back is current
// during the work and the previous one is back afterwards, also after an
// exception.
#include <gtest/gtest.h>

#include <stdexcept>

#include "WorkspaceBase.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "workspaces_tests"; }

namespace {
class Probe final : public CWorkspaceBase<IWorkspaceMenuBar> {
 public:
  using CWorkspaceBase::CWorkspaceBase;
  WSResult AddMenu(IWorkspaceMenu*) override { return 0; }
  WSResult GetMenuCount(int16_t&) override { return 0; }
  WSResult GetMenu(int16_t, IWorkspaceMenu**) override { return 0; }
  template <class Work>
  WSResult Run(Work&& work) {
    return Frame(work);
  }
};
}  // namespace

TEST(WorkspaceFrame, CallBackIsSwappedAndRestoredOnEveryWayOut) {
  CallBackBlock own{}, before{};
  gHostCallBack = &before;
  Probe probe(&own);
  CallBackBlock* seen = nullptr;
  EXPECT_EQ(probe.Run([&] {
    seen = gHostCallBack;
    return WSResult(0);
  }), 4u);  // no reference: no work
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(gHostCallBack, &before);
  probe.AddRef();
  EXPECT_EQ(probe.Run([&] {
    seen = gHostCallBack;
    return WSResult(7);
  }), 7u);
  EXPECT_EQ(seen, &own);
  EXPECT_EQ(gHostCallBack, &before);
  EXPECT_EQ(probe.Run([&]() -> WSResult { throw std::runtime_error("work failed"); }), 1u);
  EXPECT_EQ(gHostCallBack, &before);
  gHostCallBack = nullptr;
}
