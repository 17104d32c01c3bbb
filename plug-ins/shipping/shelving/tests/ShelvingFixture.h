// A fresh host stand-in for every test, in strict mode, with this test
// program attached as the furniture module, and the trace read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace Shelving {
class FurnitureModel;
}

class ShelvingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ydhost::Host& host() { return *fHost; }
  ydhost::Document& doc() { return fHost->Doc(); }
  // A new object of the document (a 2D locus) to own records.
  KDObjectHandle NewOwner();
  // A new object of a host type, linked at the end of a container (null:
  // the active layer).
  KDObjectHandle NewObjectOfType(int16_t type, KDObjectHandle container = nullptr);
  // Queues the scripted user's steps (the host's step language) for the next
  // dialog run.
  void ScriptDialog(const std::string& steps);
  // The tags of the owner's attached list, in order.
  std::vector<uint32_t> AuxTags(KDObjectHandle owner);
  // The stream bytes of a record (after the header).
  std::vector<uint8_t> StreamOf(KDObjectHandle record);
  // The cabinet's parametric record: width 600, height 720, depth 560 and
  // the 3D details flag off.
  void DefineCabinetRecord();
  // A cabinet object at the origin on the active layer, the model stored on
  // it (a model is not copied: the caller's own is stored).
  KDObjectHandle PlaceCabinetObject(Shelving::FurnitureModel& model);

  std::vector<std::string> trace;  // every text sent to the debugger output
  std::vector<std::string> violations;
  bool failOnViolation = true;

 private:
  std::unique_ptr<ydhost::Host> fHost;
};

std::vector<uint8_t> Bytes(std::initializer_list<int> values);
