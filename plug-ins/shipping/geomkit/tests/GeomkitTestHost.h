// The module's code in a test program that attaches itself to the host
// stand-in as the module, with helpers to call routines as the host calls
// them and to read back what they drew.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Host.h"

struct PolyVertex {
  double x, y;
  int16_t kind;
  double radius;
};

class GeomkitHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One line of a host session, run as the host (not credited to the module).
  void Session(const std::string& line);
  KDObjectHandle Labelled(const std::string& label);
  // A routine called through the extension's sink, as the host calls it.
  bool Call(const char* name, YDFC::ExtensionSupport::YDPluginLibraryArgTable& table);
  // Document units per inch of the active document.
  void SetUnitsPerInch(double upi);
  // A polygon of corners (and an optional vertex kind and radius per point).
  KDObjectHandle MakePolygon(const std::vector<PolyVertex>& pts, bool closed = true);
  std::vector<PolyVertex> Vertices(KDObjectHandle h);
  bool IsClosed(KDObjectHandle h);
  // The objects of the active layer, in stacking order.
  std::vector<KDObjectHandle> LayerObjects();
  // The members of a group, in stacking order.
  std::vector<KDObjectHandle> Members(KDObjectHandle group);

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  std::string sessionOutput;
};

// Record helpers over a table's raw block.
YDFC::ExtensionSupport::PluginLibraryValueRecord& Rec(YDFC::ExtensionSupport::YDPluginLibraryArgTable& t, int i);
void SetPoint(YDFC::ExtensionSupport::YDPluginLibraryArgTable& t, int i, double x, double y, double z = 0);
WorldPt3 GetPoint(YDFC::ExtensionSupport::YDPluginLibraryArgTable& t, int i);
// A routine's arguments by kind, and its answer in the result record 11.
inline void Real(YDFC::ExtensionSupport::YDPluginLibraryArgTable& t, int i, double v) {
  Rec(t, i).type = YDFC::ExtensionSupport::kArgReal;
  Rec(t, i).value.real = v;
}
inline void Short(YDFC::ExtensionSupport::YDPluginLibraryArgTable& t, int i, int16_t v) {
  Rec(t, i).type = YDFC::ExtensionSupport::kArgShort;
  Rec(t, i).value.shortValue = v;
}
inline void Handle(YDFC::ExtensionSupport::YDPluginLibraryArgTable& t, int i, KDObjectHandle h) {
  Rec(t, i).type = YDFC::ExtensionSupport::kArgHandle;
  Rec(t, i).value.handle = h;
}
inline void Bool(YDFC::ExtensionSupport::YDPluginLibraryArgTable& t, int i, bool v) {
  Rec(t, i).type = YDFC::ExtensionSupport::kArgBool;
  Rec(t, i).value.boolean = v;
}
inline bool Result(YDFC::ExtensionSupport::YDPluginLibraryArgTable& t) { return Rec(t, 11).value.boolean; }
