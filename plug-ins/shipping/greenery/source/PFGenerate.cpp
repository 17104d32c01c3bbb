// Drawing a plant object: its plant symbol placed in an inner group with a
// box solid handed to the host as extra geometry, or the red placeholder;
// and applying a record to an object.
#include <limits>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PFRecord.h"
#include "kx/kxbuilder.h"
#include "kx/kxmembers.h"
#include "kx/kxobjattr14.h"
#include "kx/kxregen.h"

namespace {
constexpr double kPlaceholderSize = 2.0;
}

kxerror pflanzen_3d_fr::generate(kx_regen_request* request, KDObjectHandle object, bool allowImport) {
  fehler.reset_code();
  kx_regen_status status;
  status.reset();
  pio_erzeugen_par builder;
  kxerror preset;
  pflanze_3d_fr_set_error(preset, 1);
  builder.set_error(preset);
  builder.set_origin(0, 0, 0);
  kxerror result;
  if (!object) {
    pflanze_3d_fr_set_error(result, 5);
    return result;
  }
  if (!request) {
    pflanze_3d_fr_set_error(result, 11);
    return result;
  }
  status.computed = 1;
  request->failed = false;
  request->error.clear();
  return build(builder, object, allowImport);
}

kxerror pflanzen_3d_fr::build(pio_erzeugen_par& builder, KDObjectHandle object, bool allowImport) {
  // What the drawing changes of the document's defaults goes back after.
  const kx_saved_default_attributes defaults;
  const kx_saved_host_variable variable9(9);

  kxerror result;
  KDObjectHandle outer = builder.add_group(gHostCallBack, object, result);
  if (outer && result.is_ok()) result = place_symbol(builder, outer, allowImport, object);
  if (result.is_ok() && outer) kx_delete_empty_groups(outer, false);

  return result;
}

kxerror pflanze_3d_fr_draw_placeholder(pio_erzeugen_par& builder, KDObjectHandle outer) {
  kxerror shown;
  pflanze_3d_fr_set_error(shown, 1);
  // Red frame 2.0 by 0.25 about the origin with both diagonals, and the
  // error's marker.
  fehlerobjekt_2d_erzeugen(gHostCallBack, builder, kPlaceholderSize, kPlaceholderSize / 8, 0, outer, shown);
  return shown;
}

kxerror pflanzen_3d_fr::place_symbol(pio_erzeugen_par& builder, KDObjectHandle outer, bool allowImport,
                                     KDObjectHandle object) {
  kxerror result;
  if (m_sym_name.IsEmpty()) return result;
  KDObjectHandle inner = builder.add_group(gHostCallBack, outer, result);
  if (!inner || result.failed()) return result;
  const WorldPt at{position_y, position_x};
  KDObjectHandle instance = gSDK->CreateSymbolInstanceByName(m_sym_name, at, 0);
  if (!instance) {
    if (!allowImport || !import_symbol(m_sym_name, m_tx_file_name)) {
      // The placeholder shows the missing plant; it is no failure of the
      // drawing.
      pflanze_3d_fr_draw_placeholder(builder, outer);
      return result;
    }
    instance = gSDK->CreateSymbolInstanceByName(m_sym_name, at, 0);
    if (!instance) return result;
  }
  WorldCube cube{};
  cube.maxX = cube.maxY = cube.maxZ = -std::numeric_limits<double>::max();
  cube.minX = cube.minY = cube.minZ = std::numeric_limits<double>::max();
  gSDK->GetObjectCube(instance, cube);
  if (cube.maxX >= cube.minX && cube.maxY >= cube.minY) {
    KDObjectHandle footprint = JD_Create3DPolygon(gHostCallBack);
    for (const WorldPt3& p : {WorldPt3{cube.minX, cube.maxY, 0}, WorldPt3{cube.minX, cube.minY, 0},
                              WorldPt3{cube.maxX, cube.minY, 0}, WorldPt3{cube.maxX, cube.maxY, 0}})
      gSDK->Add3DVertex(footprint, p, true);
    gSDK->SetPolyClosed(footprint, true);
    KDObjectHandle upright = JD_Create3DPolygon(gHostCallBack);
    gSDK->Add3DVertex(upright, WorldPt3{0, 0, 0}, true);
    gSDK->Add3DVertex(upright, WorldPt3{0, 0, cube.maxZ}, true);
    KDObjectHandle profile = footprint ? gSDK->ConvertToNURBS(footprint, false) : nullptr;
    KDObjectHandle path = upright ? gSDK->ConvertToNURBS(upright, false) : nullptr;
    // The construction objects are made and gone within this drawing:
    // nothing of them is for undo.
    if (footprint) gSDK->DeleteObject(footprint, false);
    if (upright) gSDK->DeleteObject(upright, false);
    KDObjectHandle solid = path && profile ? gSDK->ExtrudeAlongPath(path, profile, false, 1.0, false, true) : nullptr;
    if (path) gSDK->DeleteObject(path, false);
    if (profile) gSDK->DeleteObject(profile, false);
    if (solid) gSDK->AttachCustomObjectGeometry(object, solid);
  }
  gSDK->AddObjectToContainer(instance, inner);
  return result;
}

kxerror pflanzen_3d_fr::apply_to_object(KDObjectHandle object) {
  kxerror result;
  gSDK->MarkObjectForChange(object, false);
  gSDK->RecordObjectBeforeChange(object);
  pflanzen_3d_fr copy = *this;
  klassenkram14 active;
  active.init();
  active.set_flags(active.flags() | klassenkram14::kUse);
  active.set_active_class(gHostCallBack);
  copy.adopt_class(active);
  // Without a class of its own the object still ends in a valid class.
  copy.kk.apply_to_object(gHostCallBack, object, nullptr);
  result = copy.write_to_object(object, true);
  gSDK->ResetObject(object);
  gSDK->CompleteObjectChanges();
  return result;
}

bool pflanzen_3d_fr::refresh_object(KDObjectHandle object, pflanze_3d_fr_refresh* refreshed) {
  if (!object || !refreshed) return false;
  const kxerror read = read_from_object(object);
  if (read.failed()) refreshed->error = read;
  if (read.is_ok() || pflanze_3d_fr_is_plant_object(object)) {
    pflanze_3d_fr_show_error(fehler);
    fehler.reset_code();
    refreshed->error = apply_to_object(object);
  }
  return false;
}
