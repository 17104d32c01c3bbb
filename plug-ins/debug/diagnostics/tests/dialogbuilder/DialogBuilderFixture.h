// The Dialog Builder tests' host: this program attached as the module, a
// session that drives the tools, and helpers that place, link and read controls.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include "DiagnosticsTest.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/DBUpdateSupport.h"
#include "dialogbuilder/ExtToolsDB.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/controls/DBControlObj.h"
#include "dialogbuilder/controls/LayoutData.h"
#include "dialogbuilder/library/ControlArranger.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/LegacyImport.h"
#include "dialogbuilder/library/NameTools.h"
#include "dialogbuilder/library/serializator/XMLSerializator.h"
#include "dialogbuilder/ui/AlertTestDialog.h"
#include "dialogbuilder/ui/LayoutPropertiesDlg.h"
#include "dialogbuilder/ui/ListPresentation.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydhost/Document.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/ParameterStates.h"
#include "ydhost/Session.h"

namespace diagnosticstest {
namespace {

using namespace DialogBuilder;
using namespace DialogBuilder::Controls;
using DialogBuilder::Library::CControlArranger;
using DialogBuilder::Library::CLayerTraverser;
using DialogBuilder::Library::CNameTools;
using DialogBuilder::Library::Serializator::CXMLSerializator;
using YDFC::Math::YDPoint2D;
using YDFC::YDObjects::YDParametricObj;

TXString T(const char* s) { return TXString(s); }
std::string S(const TXString& t) { return t.GetStdString(); }

class DialogBuilderTest : public DiagnosticsTest {
 protected:
  // The session is built on the host and folder of the base class, so the base set-up has to run
  // first.
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, folder.string());
  }
  void TearDown() override {
    // The session goes first, while the host it was built on still stands.
    session.reset();
    DiagnosticsTest::TearDown();
  }
  // A failing ASSERT returns from Say only: the test is marked failed, but its body runs on with
  // the next statement.
  void Say(const std::string& line) { ASSERT_EQ(session->RunLine(line), 0) << session->lastError << "\n" << out.str(); }
  KDObjectHandle Labelled(const std::string& label) { return ydhost::LabelledObject(*session, label); }
  // A click with a placement tool, the new control labelled.
  KDObjectHandle Place(const char* tool, double x, double y, const std::string& label) {
    std::ostringstream line;
    line << "tool-click " << x << " " << y;
    Say(std::string("tool ") + tool);
    Say(line.str());
    // The label given here is the one Labelled looks up at the end.
    Say("tool-complete as " + label);
    Say("tool-end");
    return Labelled(label);
  }
  static KDObjectHandle Layer() { return JD_GetActiveLayer(gHostCallBack); }
  // A control made as the tools make it.
  static KDObjectHandle NewControl(const char* kind, double x, double y) {
    YDParametricObj p(T(kControlObjectName), YDPoint2D(x, y), 0);
    p.SetParamTextValue(T("type"), T(kind));
    // The reset comes after the type is set, so the control is regenerated as the kind asked for.
    p.ResetObject();
    return p.GetHandle();
  }
  // Not a pure read: loading snaps the control to whole units towards zero and drops its rotation,
  // so a control at (10.7, -3.2) stands at (10, -3) afterwards.
  static CControlData Data(KDObjectHandle h) {
    CControlData d;
    d.LoadFromObject(h);
    return d;
  }
  // Searches the active layer only, so a test that switches layers gets the links of the new one.
  // The walk ends at the first null handle.
  static std::vector<KDObjectHandle> Links() {
    std::vector<KDObjectHandle> out;
    for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(Layer()).GetMemberIterator();
         KDObjectHandle h = it.GetHandle(); it.Next())
      if (IsLinkObject(h)) out.push_back(h);
    return out;
  }
  // Takes the position from the object's matrix without loading a record, so unlike Data it does
  // not move the control.
  static YDPoint2D At(KDObjectHandle h) {
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
    return YDPoint2D(m.GetOffset().x, m.GetOffset().y);
  }
  // Drags a handle (relative to the control) and lets the host recalculate.
  static void DragHandle(KDObjectHandle h, bool right, const YDPoint2D& to) {
    YDParametricObj p(h);
    // Control point 00 is the right handle and 01 the bottom one.
    p.SetParamReal(T(right ? "ControlPoint00X" : "ControlPoint01X"), to.x);
    p.SetParamReal(T(right ? "ControlPoint00Y" : "ControlPoint01Y"), to.y);
    p.ResetObject();
  }
  // Drops the handle one unit inside the target's top left corner, y growing upwards. Handles are
  // relative to their own control, hence the subtraction: from (100, -40) to a target at (400,
  // -40) the handle is set to (301, -1).
  static void Link(KDObjectHandle from, bool right, KDObjectHandle to) {
    const CControlData t = Data(to);
    const CControlData f = Data(from);
    DragHandle(from, right, YDPoint2D(t.position.x + 1, t.position.y - 1) - f.position);
  }
  std::string ExportToFile(const std::string& name) {
    TXString xml;
    // A failed export is recorded without stopping, and the file is written all the same.
    EXPECT_TRUE(CXMLSerializator().LayoutToString(xml));
    return Write(name, S(xml));
  }

  // Collects what the session prints; tests empty it before a command whose output they check.
  // Declared before the session that writes to it, so it is destroyed after it.
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
};

}  // namespace
}  // namespace diagnosticstest
