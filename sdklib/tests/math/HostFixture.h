// A host stand-in reached through gHostCallBack, as a module's SDK code
// reaches it during an entry call.
#pragma once

#include <gtest/gtest.h>

#include "HostRoutines.h"
#include "ydhost/Host.h"

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fHost = std::make_unique<ydhost::Host>();
    fHost->SetStrict(true);
    fHost->SetViolationHandler([](const std::string& what) { ADD_FAILURE() << "host violation: " << what; });
    fSaved = gHostCallBack;
    gHostCallBack = &fBlock;
  }
  void TearDown() override {
    gHostCallBack = fSaved;
    fHost.reset();
  }
  CallBackBlock* Block() { return &fBlock; }
  ydhost::Host& Host() { return *fHost; }

 private:
  static void* Lookup(int32_t selector) { return ydhost::Host::Current()->Routines().Find(selector); }

  std::unique_ptr<ydhost::Host> fHost;
  CallBackBlock fBlock{&Lookup};
  CallBackBlock* fSaved = nullptr;
};
