// Object-tree walks, vertex order, tagged blocks, auxiliary objects and
// vertex measures.
#include "kx/kxobjecttree.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxconversions.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlayerlists.h"
#include "kx/kxlines.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxprofilesymbols.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxplanes.h"
#include "ydfc/tools/AutoClass.h"

namespace {

CallBackBlock* Cb(CallBackBlock* doc) { return doc ? doc : gHostCallBack; }
constexpr int32_t kKX9D = int32_t(MakeOSType("KX9D"));

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }

// The object and, depth first, its members; objects of type 0 are skipped,
// their members visited unless the walk stops below them.
void Walk(KDObjectHandle object, const std::function<void(KDObjectHandle)>& visit, bool stopAtTypeZero = false) {
  if (!object) return;
  const bool skipped = TypeOf(object) == 0;
  if (skipped && stopAtTypeZero) return;
  if (!skipped) visit(object);
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, object); m; m = JD_NextObject(gHostCallBack, m))
    Walk(m, visit, stopAtTypeZero);
}

int16_t LevelVariable(int32_t level) {
  switch (level) {
    case 0:
      return 750;
    case 1:
      return 752;
    case 2:
      return 751;
    default:
      return 0;
  }
}

std::vector<WorldPt> Vertices(CallBackBlock* doc, KDObjectHandle poly) {
  std::vector<WorldPt> out;
  const int16_t n = JD_GetPolyVertexCount(Cb(doc), poly);
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p;
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(Cb(doc), poly, i, &p, &type, &radius);
    out.push_back(p);
  }
  return out;
}

bool IsShapeType(int16_t type) {
  switch (type) {
    case 3: case 4: case 5: case 6: case 8: case 13: case 21:
      return true;
    default:
      return false;
  }
}

// The vertices of a polygon, or of the temporary polygon a polygon-capable
// object converts to (deleted again); false for any other type. The
// temporary polygon was never recorded for undo, so it is deleted without
// undo: inside a caller's undo event it must not become a deletion that an
// undo would bring back into the drawing.
bool PolygonVertices(CallBackBlock* doc, KDObjectHandle object, std::vector<WorldPt>& out) {
  out.clear();
  const int16_t type = TypeOf(object);
  if (type == 5) {
    out = Vertices(doc, object);
    return true;
  }
  if (!kx_is_polygon_capable(type)) return false;
  KDObjectHandle poly = JD_ConvertToPolygon(Cb(doc), object, true);
  if (!poly) return true;
  out = Vertices(doc, poly);
  JD_DeleteObject(Cb(doc), poly, false);
  return true;
}

double EdgeSum(const std::vector<WorldPt>& v, bool closing) {
  double sum = 0;
  for (size_t i = 0; i + 1 < v.size(); ++i) sum += kx_distance_2d(v[i], v[i + 1]);
  if (closing) sum += kx_distance_2d(v.back(), v.front());
  return sum;
}

}  // namespace

bool kx_polygon_vertices(CallBackBlock* doc, KDObjectHandle object, std::vector<WorldPt>& out) {
  return PolygonVertices(doc, object, out);
}

bool kx_converted_polygon_vertices(CallBackBlock* doc, KDObjectHandle object, std::vector<WorldPt>& out) {
  out.clear();
  if (!object) return false;
  if (TypeOf(object) == 5) {
    out = Vertices(doc, object);
    return true;
  }
  KDObjectHandle poly = JD_ConvertToPolygon(Cb(doc), object, true);
  if (!poly) return false;
  out = Vertices(doc, poly);
  // Never recorded for undo, so deleted without undo (see PolygonVertices).
  JD_DeleteObject(Cb(doc), poly, false);
  return true;
}

void kx_object_vertices(CallBackBlock* doc, KDObjectHandle object, std::vector<WorldPt>& out) {
  out = object ? Vertices(doc, object) : std::vector<WorldPt>();
}

kxerror& kx_ok_result(kxerror& e) {
  e.clear();
  return e;
}
int32_t kx_store_int(int32_t& out, int32_t v) { return out = v; }
void kx_index_none(int32_t& out) { out = -1; }
bool kx_index_valid(const int32_t& v) { return v >= 0; }
bool kx_is_near_zero(double x) { return x > -1e-10 && x < 1e-10; }
void kx_clamp_unit_interval(double& x) {
  if (x > 1) x = 1;
  if (x < 0) x = 0;
}

void kx_flag_invalid_value(double x, bool active, int32_t flags, int32_t code, int16_t& target) {
  if (!active || target > 0) return;
  bool acceptable;
  if (kx_is_undefined(x))
    acceptable = false;
  else if (x > 0)
    acceptable = true;
  else if (x == 0)
    acceptable = (flags & 1) != 0;
  else
    acceptable = (flags & 2) != 0;
  if (!acceptable) target = int16_t(code);
}

bool kx_is_null_object(CallBackBlock*, KDObjectHandle object) { return object == nullptr; }

bool kx_set_object_real(CallBackBlock* doc, KDObjectHandle object, int16_t variable, double v) {
  return kx_set_object_variable_real(Cb(doc), object, variable, v);
}

void kx_set_flags_701_on(CallBackBlock* doc, KDObjectHandle object) {
  Walk(object, [doc](KDObjectHandle h) {
    kx_set_object_variable_bool(Cb(doc), h, 701, true);
    kx_set_object_variable_bool(Cb(doc), h, 705, false);
  });
}

void kx_set_flags_705_on(CallBackBlock* doc, KDObjectHandle object) {
  Walk(object, [doc](KDObjectHandle h) {
    kx_set_object_variable_bool(Cb(doc), h, 701, false);
    kx_set_object_variable_bool(Cb(doc), h, 705, true);
  });
}

void kx_set_flag_702_tree(CallBackBlock* doc, KDObjectHandle object) {
  Walk(object, [doc](KDObjectHandle h) { kx_set_object_variable_bool(Cb(doc), h, 702, true); });
}

void kx_set_level_flags(KDObjectHandle object, bool a, bool b, bool c) {
  Walk(object, [=](KDObjectHandle h) {
    kx_set_object_variable_bool(gHostCallBack, h, 752, a);
    kx_set_object_variable_bool(gHostCallBack, h, 751, b);
    kx_set_object_variable_bool(gHostCallBack, h, 750, c);
  });
}

void kx_set_class_tree(KDObjectHandle object, int32_t classIndex) {
  if (!gSDK) return;
  Walk(object, [classIndex](KDObjectHandle h) { gSDK->SetObjectClass(h, classIndex); }, true);
}

void kx_delete_hidden_members(const int32_t& level, CallBackBlock* doc, KDObjectHandle& holder) {
  if (!holder || !gSDK) return;
  KDObjectHandle m = JD_FirstMemberObject(Cb(doc), holder);
  while (m) {
    KDObjectHandle next = JD_NextObject(Cb(doc), m);  // taken before m may go
    if (TypeOf(m) != 0) {
      // The three detail flags of the member, each false when it cannot be
      // read; a level above 2 has none.
      bool flags[3] = {false, false, false};
      for (int32_t l = 0; l < 3; ++l) {
        bool ok = false;
        flags[l] = kx_get_object_variable_bool_ok(Cb(doc), m, LevelVariable(l), ok) && ok;
      }
      const bool shown = level >= 0 && level < 3 && flags[level];
      if (level < 0 || shown)
        kx_delete_hidden_members(level, doc, m);
      else
        gSDK->DeleteObject(m, true);
    }
    m = next;
  }
}

void kx_delete_object_with_undo(KDObjectHandle object) {
  if (!object || !gSDK) return;
  gSDK->RecordObjectBeforeDelete(object);
  gSDK->DeleteObject(object, true);
}

void kx_reverse_poly3d(CallBackBlock* doc, KDObjectHandle poly) {
  if (!poly || !gSDK) return;
  int16_t j = JD_GetPolyVertexCount(Cb(doc), poly);
  for (int16_t i = 1; i < j; ++i, --j) {
    WorldPt3 a, b;
    JD_Get3DPolyVertex(Cb(doc), poly, i, &a);
    JD_Get3DPolyVertex(Cb(doc), poly, j, &b);
    JD_Set3DPolyVertex(Cb(doc), poly, i, b, true);
    JD_Set3DPolyVertex(Cb(doc), poly, j, a, true);
  }
  gSDK->ResetObject(poly);
}

void kx_reverse_poly(CallBackBlock* doc, KDObjectHandle object) {
  const int16_t type = TypeOf(object);
  if (type != 5 && type != 21) return;
  int16_t j = JD_GetPolyVertexCount(Cb(doc), object);
  for (int16_t i = 1; i < j; ++i, --j) {
    WorldPt a, b;
    int16_t ta = 0, tb = 0;
    double ra = 0, rb = 0;
    JD_GetPolyVertex(Cb(doc), object, i, &a, &ta, &ra);
    JD_GetPolyVertex(Cb(doc), object, j, &b, &tb, &rb);
    JD_SetPolyVertex(Cb(doc), object, i, b, tb, rb, true);
    JD_SetPolyVertex(Cb(doc), object, j, a, ta, ra, true);
  }
  gSDK->ResetObject(object);
}

void kx_reverse_point_array(WorldPt* points, int32_t n) {
  if (!points) return;
  for (int32_t i = 0, j = n - 1; i < j; ++i, --j) std::swap(points[i], points[j]);
}

void kx_swap_point_arrays(WorldPt* a, int32_t& na, WorldPt* b, int32_t& nb) {
  if (!a || !b) return;
  // Each array takes the other's points, so each holds at least the larger
  // count: that many points are exchanged.
  const int32_t n = std::max({na, nb, int32_t(0)});
  for (int32_t i = 0; i < n; ++i) std::swap(a[i], b[i]);
  std::swap(na, nb);
}

void aufraeumen_sperren_tag::init() {
  size = 16;
  tag = int32_t(MakeOSType("KXas"));
}

void kx_tag_init(kx_tag& r) {
  r.size = 8;
  r.tag = kKX9D;
}
void kx_tag_set(kx_tag& r, int32_t tag) { r.tag = tag; }

bool kx_tag_refresh(kx_tag& r, CallBackBlock* doc, KDObjectHandle object) {
  if (r.size < 1 || !JD_FindTaggedAuxData(Cb(doc), object, OSType(r.tag))) return false;
  kx_tag_init(r);
  return true;
}

bool kx_tag_ensure(kx_tag& r, CallBackBlock* doc, KDObjectHandle object) {
  if (r.size < 1) return false;
  if (JD_FindTaggedAuxData(Cb(doc), object, OSType(r.tag))) return true;
  return JD_NewTaggedAuxData(Cb(doc), object, OSType(r.tag), size_t(r.size) + 80) != nullptr;
}

bool kx_set_cleanup_lock(CallBackBlock* doc, KDObjectHandle object) {
  aufraeumen_sperren_tag lock;
  return object && tag_setzen(doc, object, lock);
}

bool kx_has_kx9d_data(CallBackBlock* doc, KDObjectHandle object) {
  return object && JD_FindTaggedAuxData(Cb(doc), object, OSType(kKX9D)) != nullptr;
}

KDObjectHandle kx_find_kx9d_aux_object(CallBackBlock* doc, KDObjectHandle object) {
  if (!object) return nullptr;
  for (KDObjectHandle a = JD_FirstAuxObject(Cb(doc), object); a; a = JD_NextObject(Cb(doc), a))
    if (kx_has_kx9d_data(doc, a)) return a;
  return nullptr;
}

bool kx_move_aux_objects(CallBackBlock* doc, KDObjectHandle from, KDObjectHandle to) {
  if (!from || !to) return true;
  std::vector<KDObjectHandle> aux;
  for (KDObjectHandle a = JD_FirstAuxObject(Cb(doc), from); a; a = JD_NextObject(Cb(doc), a)) aux.push_back(a);
  for (KDObjectHandle a : aux) {
    JD_DetachAuxObject(Cb(doc), a, from);
    JD_AttachAuxObject(Cb(doc), a, to);
  }
  return true;
}

void kx_remove_aux_objects(CallBackBlock* doc, KDObjectHandle object) {
  if (!object) return;
  std::vector<KDObjectHandle> aux;
  for (KDObjectHandle a = JD_FirstAuxObject(Cb(doc), object); a; a = JD_NextObject(Cb(doc), a)) aux.push_back(a);
  for (KDObjectHandle a : aux) JD_RemoveAuxObject(Cb(doc), a, object);
}

// The vertices to measure: false (-9876) for an object of no polygon kind
// and for a converted object of at most one vertex; a polygon of its own with
// so few vertices measures 0.
bool MeasuredVertices(CallBackBlock* doc, KDObjectHandle object, std::vector<WorldPt>& v) {
  if (!PolygonVertices(doc, object, v)) return false;
  return TypeOf(object) == 5 || v.size() > 1;
}

double kx_vertex_perimeter(CallBackBlock* doc, KDObjectHandle object) {
  std::vector<WorldPt> v;
  if (!MeasuredVertices(doc, object, v)) return -9876.0;
  return v.size() <= 1 ? 0.0 : EdgeSum(v, true);
}

double kx_vertex_length(CallBackBlock* doc, KDObjectHandle object) {
  std::vector<WorldPt> v;
  if (!MeasuredVertices(doc, object, v)) return -9876.0;
  if (v.size() <= 1) return 0.0;
  const int16_t type = TypeOf(object);
  // A closed arc or type-12 object repeats its first point as its last.
  if ((type == 6 || type == 12) && JD_GetPolyClosed(Cb(doc), object)) v.pop_back();
  return EdgeSum(v, false);
}

double kx_vertex_area(CallBackBlock* doc, KDObjectHandle object) {
  const int16_t type = TypeOf(object);
  std::vector<WorldPt> v;
  if (type == 5) {
    v = Vertices(doc, object);
  } else if (kx_is_polygon_capable(type)) {
    // The conversion's resolution: preference 55 at least 64 while it runs.
    constexpr int16_t kResolution = 55, kLeast = 64;
    const int16_t saved = kx_get_preference_short(Cb(doc), kResolution);
    if (saved < kLeast) JD_SetPreference(Cb(doc), kResolution, &kLeast);
    PolygonVertices(doc, object, v);
    if (saved < kLeast) JD_SetPreference(Cb(doc), kResolution, &saved);
  } else {
    return -9876.0;
  }
  for (WorldPt& p : v) {
    p.x = kx_length_by_host82_factor(doc, p.x);
    p.y = kx_length_by_host82_factor(doc, p.y);
  }
  double twice = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const WorldPt& a = v[i == 0 ? v.size() - 1 : i - 1];
    const WorldPt& b = v[i];
    twice += a.x * b.y - b.x * a.y;
  }
  const double d = std::fabs(twice) / 2;
  double host = 0;
  // The host's area of the object: this kit's steps call it
  // `JD_GetObjectArea`; the host's routine catalogue, which defines the
  // routine, names row 282 `JD_Routine282`, and the catalogue holds.
  JD_Routine282(Cb(doc), object, &host);
  if (kx_is_near_zero(host)) return d;
  // The host's area may be in other units: the power of ten that brings it
  // nearest to the computed one, when that is nearer than the area itself.
  double best = host, bestGap = std::fabs(host - d);
  double scaled = host;
  for (int k = 1; k <= 32; ++k) {
    scaled /= 10;
    const double gap = std::fabs(scaled - d);
    if (gap < bestGap) {
      best = scaled;
      bestGap = gap;
    }
  }
  return best == host ? d : best;
}

bool kx_host_length_nonzero(KDObjectHandle object, double& out, bool flag) {
  out = 0;
  if (object && gSDK) gSDK->GetHostLength(object, out, flag);
  return !kx_is_near_zero(out);
}

KDObjectHandle kx_copy_first_shape_aux(CallBackBlock* doc, KDObjectHandle object) {
  if (!object) return nullptr;
  KDObjectHandle first = JD_FirstAuxObject(Cb(doc), object);
  for (KDObjectHandle a = first ? JD_NextObject(Cb(doc), first) : nullptr; a; a = JD_NextObject(Cb(doc), a))
    if (IsShapeType(TypeOf(a))) return JD_DuplicateObject(Cb(doc), a);
  return nullptr;
}

void kx_restore_shape_aux(CallBackBlock* doc, KDObjectHandle saved, KDObjectHandle object) {
  if (!saved || !object) return;
  KDObjectHandle first = JD_FirstAuxObject(Cb(doc), object);
  if (!first) return;
  for (KDObjectHandle a = JD_NextObject(Cb(doc), first); a; a = JD_NextObject(Cb(doc), a))
    if (IsShapeType(TypeOf(a))) return;
  KDObjectHandle copy = JD_DuplicateObject(Cb(doc), saved);
  // Inserted after the first auxiliary object: this kit's steps call the
  // routine `JD_InsertAfter`; the host's routine catalogue, which defines
  // it, names row 111 `JD_Routine111`, and the catalogue holds.
  if (copy) JD_Routine111(Cb(doc), copy, first);
}

void kx_mark_texture_mappings(KDObjectHandle object) {
  if (!gSDK) return;
  Walk(object, [](KDObjectHandle o) {
    kx_texture_mapping mapping;
    if (!gSDK->GetTextureMapping(o, 3, &mapping) || !mapping.m_flag) return;
    mapping.mark();
    gSDK->SetTextureMapping(o, 3, &mapping);
  });
}

bool kx_is_auto_classing_on() { return YDFC::Tools::IsAutoClassingEnabled(); }

void kx_auto_class_object(KDObjectHandle object, const TXString& universalName) {
  if (!object || !gSDK || !kx_is_auto_classing_on()) return;
  TXString standard;
  YDFC::Tools::LookupStandardClassName(universalName, standard);
  int32_t known = -1;
  if (!gSDK->GetIndexByName(standard, known) || known < 0 || gSDK->GetObjectClass(object) != known)
    YDFC::Tools::AutoClassObject(object, universalName);
}

void kx_auto_class_tree(KDObjectHandle object, const TXString& universalName, bool members) {
  if (!gSDK || !kx_is_auto_classing_on()) return;
  TXString standard;
  YDFC::Tools::LookupStandardClassName(universalName, standard);
  int32_t index = gSDK->GetClassIndexByName(standard);
  if (index < 0 || !gSDK->IsClassUsable(index)) {
    YDFC::Tools::CreateStandardClass(standard);
    index = gSDK->GetClassIndexByName(standard);
  }
  if (index < 0 || !object) return;
  if (members)
    for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, object); m; m = JD_NextObject(gHostCallBack, m))
      if (TypeOf(m) != 0) kx_auto_class_tree(m, universalName, true);
  YDFC::Tools::AutoClassObjectChecked(object, universalName);
}

double kx_distance_weighted(const WorldPt& a, const WorldPt& b, const double& w) {
  // The first and the second stored coordinate: y, then x.
  const double d0 = a.y - b.y, d1 = a.x - b.x;
  return std::sqrt(d0 * d0 + d1 * d1 + d1 * d1 * w);
}

void kx_replace_if_equal(TXString& text, const TXString& a, const TXString& b, bool& done) {
  if (done || !text.Equal(a)) return;
  text = b;
  done = true;
}

bool kx_find_wall_or_owner(KDObjectHandle object, KDObjectHandle& found, KDObjectHandle& owner) {
  for (KDObjectHandle h = object; h && gSDK; h = gSDK->GetParentObject(h)) {
    const int16_t type = TypeOf(h);
    if (type == 68 || type == 89) {
      found = h;
      return true;
    }
    if (type == 16 || type == 86) owner = h;
    if (type == 31) return false;
  }
  return false;
}

namespace {

constexpr int32_t kMaxUnitedSolids = 500;

void UniteIn(kxerror& error, KDObjectHandle container) {
  if (!container || !gSDK) return;
  CallBackBlock* cb = gHostCallBack;
  std::vector<KDObjectHandle> solids;
  std::vector<KDObjectHandle> groups;
  for (KDObjectHandle m = JD_FirstMemberObject(cb, container); m; m = JD_NextObject(cb, m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (type == 11) groups.push_back(m);
    if (type == 84 && solids.size() < size_t(kMaxUnitedSolids)) solids.push_back(m);
  }
  for (KDObjectHandle g : groups)
    if (error.is_ok()) UniteIn(error, g);
  if (solids.size() < 2) return;
  KDObjectHandle r = solids.front();
  for (size_t i = 1; i < solids.size(); ++i) {
    KDObjectHandle result = nullptr;
    error.set_kx_error_44_52(gSDK->AddSolids(r, solids[i], result));
    if (!error.is_ok() || !result) return;
    kx_set_object_variable_bool(cb, result, 630, false);
    JD_AddObjectToContainer(cb, result, container);
    r = result;
  }
}

}  // namespace

void kx_union_container_solids(kxerror& error, KDObjectHandle container) {
  error.clear();
  UniteIn(error, container);
}

void kx_class_index_by_name(CallBackBlock* doc, const TXString& name, int16_t& out) {
  out = -9876;
  if (name.IsEmpty()) return;
  if (!gSDK) return;
  const int32_t index = gSDK->GetClassIndexByName(name);
  if (index >= 0) out = int16_t(index);
}

void kx_class_name_by_index(int16_t index, TXString& out) {
  out.Clear();
  if (gSDK) gSDK->GetClassNameByIndex(index, out, true);
}

bool kx_true() { return true; }
void kx_no_op() {}

void kx_clear_planar_refs(KDObjectHandle object) {
  if (gSDK) Walk(object, [](KDObjectHandle o) { gSDK->ClearPlanarRef(o); });
}
void kx_set_planar_refs_zero(KDObjectHandle object) {
  if (gSDK) Walk(object, [](KDObjectHandle o) { gSDK->SetPlanarRef(o, 0); });
}
void kx_update_object_tree(KDObjectHandle object) {
  // Recursion goes only through members of a non-zero type.
  if (gSDK) Walk(object, [](KDObjectHandle o) { gSDK->MarkObjectForUpdate(o, false); }, true);
}

void kx_rotate_tree(CallBackBlock* doc, KDObjectHandle& object, const WorldPt& centre, double degrees,
                    bool refreshSelection) {
  if (!object || !gSDK) return;
  for (KDObjectHandle m = JD_FirstMemberObject(Cb(doc), object); m;) {
    KDObjectHandle next = JD_NextObject(Cb(doc), m);
    kx_rotate_tree(doc, m, centre, degrees, refreshSelection);
    m = next;
  }
  const int16_t type = TypeOf(object);
  if (type != 0 && type != 11 && type != 86) {
    gSDK->RotateObject(object, centre, degrees);
    kx_reset_object(Cb(doc), object);
  }
  if (refreshSelection) gSDK->SetObjectSelectionState(object, gSDK->IsObjectSelected(object));
}

void kx_reset_and_select(KDObjectHandle& object) {
  if (!gSDK) return;
  if (object) gSDK->ResetObject(object);
  gSDK->SetObjectSelected(object, true);
}
void kx_reset_select_refresh(KDObjectHandle& object) {
  kx_reset_and_select(object);
  if (gSDK) gSDK->SetObjectSelectionState(object, true);
}

bool kx_move_aux_of_duplicate(CallBackBlock* doc, KDObjectHandle object, KDObjectHandle target) {
  if (!object || !target) return false;
  KDObjectHandle copy = JD_DuplicateObject(Cb(doc), object);
  if (!copy) return false;
  return kx_move_aux_objects(doc, copy, target);
}

KDObjectHandle kx_aux_objects_to_locus(CallBackBlock* doc, KDObjectHandle object) {
  if (!object) return nullptr;
  KDObjectHandle copy = JD_DuplicateObject(Cb(doc), object);
  if (!copy) return nullptr;
  KDObjectHandle locus = JD_CreateLocus(Cb(doc), WorldPt{9999999990.0, 9999999990.0});
  if (locus) kx_move_aux_objects(doc, copy, locus);
  JD_DeleteObject(Cb(doc), copy, true);
  return locus;
}

bool kx_point_to_line_coords(const WorldPt& a, const WorldPt& b, WorldPt& p) {
  WorldPt foot;
  bool leftOrOn = false;
  const double distance = kx_distance_to_line(p, a, b, foot, leftOrOn);
  bool nearA = false;
  const bool before = kx_point_between(foot, a, b, nearA);
  const double along = kx_distance_2d(a, foot);
  p.y = before ? -along : along;
  p.x = leftOrOn ? -distance : distance;
  return before;
}

KDObjectHandle kx_find_symbol_by_label(KDObjectHandle object, const TXString& label) {
  if (!object || !gSDK) return nullptr;
  // A symbol instance's label is its "KXip" text; other objects have an
  // empty one, so an empty label finds them as well.
  TXString own;
  if (TypeOf(object) == 15) kx_get_profile_symbol_label(object, own);
  if (own.Equal(label)) return object;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(object); m; m = gSDK->GetNextObject(m))
    if (KDObjectHandle found = kx_find_symbol_by_label(m, label)) return found;
  return nullptr;
}

bool kx_is_polygon_capable(int16_t type) {
  const uint32_t traits = gSDK ? gSDK->GetTypeTraits(type) : 0;
  return type != 5 && (traits & 0x8D) == 0x89;
}

KDObjectHandle kx_create_circle_arc(CallBackBlock* doc, const WorldPt& centre, double r, double start, double sweep) {
  const WorldRect box{centre.y + r, centre.x - r, centre.y - r, centre.x + r};
  return gSDK ? gSDK->CreateArcInBox(box, start, sweep) : nullptr;
}
