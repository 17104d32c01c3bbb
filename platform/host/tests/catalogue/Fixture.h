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
// A closed square polygon with its lower left corner at (x, y).
KDObjectHandle Square(CallBackBlock* cb, double x, double y, double side);

// The host's answer to a wide-interface row; a row without one fails the
// test and answers nothing.
template <class Row>
const ydhost::SDKHandlers::Handler<Row>& Wide(ydhost::Host& host) {
  const auto* handler = host.SDK().Get<Row>();
  if (!handler) ADD_FAILURE() << Row::opName << " has no handler";
  static const ydhost::SDKHandlers::Handler<Row> none;
  return handler ? *handler : none;
}
