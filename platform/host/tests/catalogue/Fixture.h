// A host stand-in with its document, in strict mode, and the host's own
// call-back block for calling the stubs.
#pragma once

#include <gtest/gtest.h>

#include "HostRoutines.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest();
  ydhost::Host host;
  CallBackBlock* cb;
  ydhost::Document& doc() { return host.Doc(); }
  ydhost::Object* obj(KDObjectHandle h) { return doc().Get(h); }
};

WorldPt P(double x, double y);
