// Drawing a plant object: its plant symbol placed in an inner group with a
// box solid handed to the host as extra geometry, or the red placeholder;
// and applying a record to an object.
#include <limits>
#include <memory>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PFRecord.h"
#include "kx/kxattr14.h"
#include "kx/kxbuilder.h"
#include "kx/kxpreview.h"
#include "kx/kxmembers.h"
#include "kx/kxobjattr14.h"
#include "kx/kxregen.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace {
constexpr double kPlaceholderSize = 2.0;

// A 3D polygon object of the points; null when the host made none.
KDObjectHandle NewPolygon3D(const std::vector<YDFC::Math::YDPoint3D>& points, bool closed) {
  YDFC::Math::YDPolygon3D geometry(points);
  geometry.SetClosed(closed);
  return YDFC::YDObjects::YDPolygon3DObj(geometry).GetHandle();
}
}  // namespace

kxerror pflanzen_3d_fr::generate(kx_regen_request* request, KDObjectHandle object, bool allowImport) {
  fehler.reset_code();
  kxerror result;
  std::unique_ptr<kx_regen_status> status(new (std::nothrow) kx_regen_status);
  if (!status) {
    pflanze_3d_fr_set_error(result, 2);
    return result;
  }
  status->reset();
  pio_erzeugen_par builder;
  kxerror preset;
  pflanze_3d_fr_set_error(preset, 1);
  builder.set_error(preset);
  builder.set_origin(0, 0, 0);
  if (!object) {
    pflanze_3d_fr_set_error(result, 5);
    return result;
  }
  if (!request) {
    pflanze_3d_fr_set_error(result, 11);
    return result;
  }
  status->computed = 1;
  request->failed = false;
  request->error.clear();
  return build(builder, object, *status, allowImport);
}

kxerror pflanzen_3d_fr::build(pio_erzeugen_par& builder, KDObjectHandle object, kx_regen_status& status,
                              bool allowImport) {
  // What the drawing changes of the document's defaults (every use flag
  // on) goes back after.
  kx_attribute_set defaults;
  defaults.set_use_flags(1);
  defaults.read_document_defaults(gHostCallBack);
  const kx_saved_host_variable variable9(9);

  kxerror result;
  pflanze_3d_fr_build_context context;
  context.object = object;
  context.outer = builder.add_group(gHostCallBack, object, result);
  if (context.outer && result.is_ok()) result = place_symbol(builder, context, status, allowImport, object);
  if (result.is_ok() && context.outer) kx_delete_empty_groups(context.outer, false);

  defaults.apply_to_document(gHostCallBack);
  return result;
}

kxerror pflanze_3d_fr_draw_placeholder(pio_erzeugen_par& builder, pflanze_3d_fr_build_context& context) {
  const double s = kPlaceholderSize;
  // Red, made the colour of what the builder adds next.
  farbkram14 red;
  red.init();
  kx_set_color_from_rgb(red, 65535, 16383, 16383);
  red.use_c = 1;
  red.FGC = 1;
  red.BGC = 1;
  red.make_current(gHostCallBack);
  kxerror drawn;
  builder.add_rect(gHostCallBack, context.outer, -s / 2, -s / 16, s / 2, s / 16, drawn);
  builder.add_line(gHostCallBack, context.outer, -s / 2, -s / 16, s / 2, s / 16, drawn);
  builder.add_line(gHostCallBack, context.outer, -s / 2, s / 16, s / 2, -s / 16, drawn);
  kxerror shown;
  pflanze_3d_fr_set_error(shown, 1);
  builder.add_error_text(gHostCallBack, context.outer, 0, 0, shown);
  return shown;
}

kxerror pflanzen_3d_fr::place_symbol(pio_erzeugen_par& builder, pflanze_3d_fr_build_context& context,
                                     kx_regen_status&, bool allowImport, KDObjectHandle object) {
  kxerror result;
  if (m_sym_name.IsEmpty()) return result;
  context.inner = builder.add_group(gHostCallBack, context.outer, result);
  if (!context.inner || result.failed()) return result;
  const WorldPt at{position_y, position_x};
  KDObjectHandle instance = gSDK->CreateSymbolInstanceByName(m_sym_name, at, 0);
  if (!instance) {
    if (!allowImport || !import_symbol(m_sym_name, m_tx_file_name)) {
      // The placeholder shows the missing plant; it is no failure of the
      // drawing.
      pflanze_3d_fr_draw_placeholder(builder, context);
      return result;
    }
    instance = gSDK->CreateSymbolInstanceByName(m_sym_name, at, 0);
    if (!instance) return result;
  }
  WorldCube cube{};
  cube.maxX = cube.maxY = cube.maxZ = -std::numeric_limits<double>::max();
  cube.minX = cube.minY = cube.minZ = std::numeric_limits<double>::max();
  gSDK->GetObjectCube(instance, cube);
  using YDFC::Math::YDPoint3D;
  KDObjectHandle footprint = NewPolygon3D({YDPoint3D(cube.minX, cube.maxY, 0), YDPoint3D(cube.minX, cube.minY, 0),
                                           YDPoint3D(cube.maxX, cube.minY, 0), YDPoint3D(cube.maxX, cube.maxY, 0)},
                                          true);
  KDObjectHandle upright = NewPolygon3D({YDPoint3D(0, 0, 0), YDPoint3D(0, 0, cube.maxZ)}, false);
  KDObjectHandle profile = footprint ? gSDK->ConvertToNURBS(footprint, false) : nullptr;
  KDObjectHandle path = upright ? gSDK->ConvertToNURBS(upright, false) : nullptr;
  // The host's conversion leaves the polygons in place beside their
  // curves: kept, they would stay in the plant as a stray footprint and
  // a stray upright, so they go as soon as their curves stand.
  // Every construction object is deleted as a scratch object (flag false):
  // the plant's drawing steps ask for the undo flag, but the host's delete
  // routine takes that flag only for an object recorded for undo before,
  // and false for scratch objects; the delete routine's rule holds.
  if (footprint) gSDK->DeleteObject(footprint, false);
  if (upright) gSDK->DeleteObject(upright, false);
  KDObjectHandle solid = path && profile ? gSDK->CreateExtrudeAlongPath(path, profile, false, 1.0, false, true) : nullptr;
  if (path) gSDK->DeleteObject(path, false);
  if (profile) gSDK->DeleteObject(profile, false);
  if (solid) gSDK->AttachCustomObjectGeometry(object, solid);
  gSDK->AddObjectToContainer(instance, context.inner);
  return result;
}

kxerror pflanzen_3d_fr::apply_to_object(KDObjectHandle object) {
  kxerror result;
  gSDK->MarkObjectForChange(object, false);
  gSDK->RecordObjectBeforeChange(object);
  // Without memory for the working copy the record itself takes the class,
  // and nothing is assigned or written.
  std::unique_ptr<pflanzen_3d_fr> working(new (std::nothrow) pflanzen_3d_fr(*this));
  if (!working) pflanze_3d_fr_set_error(result, 2);
  pflanzen_3d_fr& copy = working ? *working : *this;
  klassenkram14 active;
  active.init();
  active.set_flags(active.flags() | klassenkram14::kUse);
  active.set_active_class(gHostCallBack);
  copy.adopt_class(active);
  // Without a class of its own the object still ends in a valid class.
  if (result.is_ok()) copy.kk.apply_to_object(gHostCallBack, object, nullptr);
  if (result.is_ok()) result = copy.write_to_object(object, true);
  working.reset();
  gSDK->ResetObject(object);
  gSDK->CompleteObjectChanges();
  return result;
}

bool pflanzen_3d_fr::refresh_object(KDObjectHandle object, pflanze_3d_fr_refresh* refreshed) {
  if (!object || !refreshed) return false;
  const kxerror read = read_from_object(object);
  if (read.failed()) refreshed->error = read;
  if (read.is_ok() || pflanze_3d_fr_is_plant_object(object)) {
    fehler.show(gHostCallBack);
    fehler.reset_code();
    refreshed->error = apply_to_object(object);
  }
  return false;
}
