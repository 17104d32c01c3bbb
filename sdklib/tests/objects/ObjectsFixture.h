// A fresh host stand-in for every test, in strict mode, with this test
// program attached as the module whose SDK code runs against it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ydhost::Host& host() { return *fHost; }
  ydhost::Document& doc() { return fHost->Doc(); }
  ydhost::Object* obj(KDObjectHandle h) { return doc().Get(h); }
  CallBackBlock* cb() { return gHostCallBack; }
  // Violations are failures unless a test expects them.
  std::vector<std::string> violations;
  bool failOnViolation = true;

 private:
  std::unique_ptr<ydhost::Host> fHost;
};

WorldPt Pt(double x, double y);
