// A plug-in whose parametric object builds one of every object-builder
// primitive into itself on recalculation: groups, lines, rectangles, arcs,
// polygons, polylines, 3D polygons, a patch, faces, a column, texts, loci,
// an extrude, a cube, a union, a subtraction and the error placeholder.
// ydhost places it; the tests and the demo compare its dumps.
#include <cstring>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "kx/kxbuilder.h"
#include "kx/kxobjects.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

namespace {

constexpr YDIID kBuilderClass = YDIID::FromString("{5A1D0021-7E57-4F1C-9A01-0000000000D1}");

const ParametricDefinitionByName kDefinition{"KXBuilderFixture", "ObjectName", kParametricSubType_Point,
                                             true,                false,        false,
                                             false,               false,        false};

const ParamEntryByName* Params() {
  static const ParamEntryByName params[] = {
      {"Size", "KXBuilderFixture", "ParamSize", "1", "1", Yardlow::Extension::kFieldReal, 0},
      {"", nullptr, nullptr, "", "", 0, 0},
  };
  return params;
}

WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// Everything in metres; the builder turns them into the document's
// millimetres.
void Build(CallBackBlock* cb, KDObjectHandle object) {
  pio_erzeugen_par b;
  b.reset();
  b.set_align_start_edge(true);
  b.set_origin(0, 0, 0);
  kxerror err;

  KDObjectHandle plan = b.add_group(cb, object, err);
  b.add_line(cb, plan, 0, 0, 1, 0.5, err);
  b.add_rect(cb, plan, 1.5, 0, 2.5, 1, err);
  b.add_arc(cb, plan, P(3.5, 0.5), 0.5, 0, 180, err);
  b.add_circle(cb, plan, P(4.75, 0.5), 0.25, err);
  const WorldPt tri[3] = {P(5.5, 0), P(6.5, 0), P(6, 1)};
  b.add_polygon(cb, plan, tri, 3, true, err);
  const polyline_vertex bend[3] = {{P(7, 0), 0, 0, 0}, {P(7.5, 1), 3, 0.2, 0}, {P(8, 0), 0, 0, 0}};
  b.add_polyline(cb, plan, bend, 3, false, err);
  b.add_text(cb, plan, P(0, -0.5), 1, TXString("KX builder"), err);
  b.add_locus(cb, plan, 9, 0.5, err);

  KDObjectHandle solids = b.add_group(cb, object, err);
  b.add_polygon3d(cb, solids, wp3_array{{0, 2, 0}, {1, 2, 0.5}, {1, 3, 1}, {0, 3, 0.5}}, true, nullptr, err);
  b.add_nurbs_flaeche(cb, solids, wp3_array{{1.5, 2, 0}, {2.5, 2, 0}, {2.5, 3, 1}, {1.5, 3, 0}}, false, nullptr, err);
  b.add_face_3d(cb, solids, wp3_array{{3, 2, 0}, {4, 2, 0}, {4, 3, 1}, {3, 3, 0}}, true, nullptr, err);
  const WorldPt column[4] = {P(5, 2), P(5.5, 2), P(5.5, 2.5), P(5, 2.5)};
  b.add_polygon_saeule_3d(cb, solids, column, 4, 0, 1, 0, err);
  const WorldPt plate[4] = {P(6, 2), P(7, 2), P(7, 3), P(6, 3)};
  b.add_prism(cb, solids, plate, 4, 0, 0.2, true, err);
  b.add_cube(cb, solids, WorldPt3{7.5, 2, 0}, WorldPt3{8, 2.5, 0.5}, nullptr, err);
  b.add_locus3d(cb, solids, 9, 2.5, 1, err);

  // A union and a subtraction of boxes, kept as extrudes until combined.
  b.bodies_to_solids = false;
  KDObjectHandle booleans = b.add_group(cb, object, err);
  KDObjectHandle a = b.add_box_body(cb, booleans, P(0, 4), P(1, 5), 0, 1, nullptr, err);
  KDObjectHandle c = b.add_box_body(cb, booleans, P(0.5, 4.5), P(1.5, 5.5), 0, 1, nullptr, err);
  // The host keeps the operands of a solid operation: the caller that wants
  // only the result removes them.
  auto combined = [cb](KDObjectHandle result, KDObjectHandle first, KDObjectHandle second) {
    if (!result) return;
    for (KDObjectHandle operand : {first, second})
      if (operand && operand != result) JD_DeleteObject(cb, operand, false);
  };
  combined(b.unite_solids(cb, booleans, a, c, err), a, c);
  KDObjectHandle d = b.add_box_body(cb, booleans, P(3, 4), P(4, 5), 0, 1, nullptr, err);
  KDObjectHandle e = b.add_box_body(cb, booleans, P(3.5, 4.5), P(4.5, 5.5), 0, 1, nullptr, err);
  combined(b.subtract_solids(cb, booleans, d, e, err), d, e);

  // The placeholder a failed recalculation shows, with the error it reports.
  KDObjectHandle failed = b.add_group(cb, object, err);
  kxerror shown;
  shown.set(kKXErrors, 78);
  b.set_origin(0, -3, 0);
  fehlerobjekt_2d_erzeugen(cb, b, 4, 1, 2, failed, shown);
}

class CBuilderSink : public YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override {
    Build(gHostCallBack, GetCurrentObject());
    return 0;
  }
};

class CExtBuilder : public YDExtensionParametric {
 public:
  explicit CExtBuilder(CallBackBlock* block)
      : YDExtensionParametric(block, kDefinition, Params(), nullptr), fName("KXBuilderFixture") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return new CBuilderSink(owner); }

 private:
  TXString fName;
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "kxbuilderfixture"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  static const ModuleClassRow kRows[] = {
      {&kBuilderClass, &IID_ExtensionKindParametric, [](CallBackBlock* block) -> IYDUnknown* { return new CExtBuilder(block); }},
  };
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows);
}
