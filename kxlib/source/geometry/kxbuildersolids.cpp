// The object builder's extrudes, bodies and solid operations.
#include <algorithm>
#include <cfloat>
#include <vector>

#include "ISDK.h"
#include "KXBuilderSupport.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/objects/YDExtrudeObj.h"

using namespace kxbuilder;
using YDFC::Math::HostMatrixMultiply;
using YDFC::Math::HostMatrixRotateAroundPoint;

namespace {

constexpr int16_t kGroupType = 11, kExtrudeType = 24, kSolidType = 84, kParametricType = 86;

// Type 0 stands for a null handle or a missing SDK, so callers can compare types without testing
// first.
int16_t TypeOf(KDObjectHandle h) { return gSDK && h ? gSDK->GetObjectType(h) : int16_t(0); }

// The object's matrix followed by a rotation about a host axis through a
// centre.
void Rotate(KDObjectHandle h, int axis, double degrees, const WorldPt3& centre) {
  if (!gSDK) return;
  TransformMatrix m, r, product;
  gSDK->GetObjectMatrix(h, m);
  HostMatrixRotateAroundPoint(axis, degrees, centre, r);
  HostMatrixMultiply(product, m, r);
  gSDK->SetObjectMatrix(h, product);
}

}  // namespace

// Creates an extrude that still has no profile and puts it into the container; the caller adds the
// profile to the returned handle. The two heights may come in either order, since the smaller one
// becomes the bottom.
KDObjectHandle pio_erzeugen_par::add_extrude(CallBackBlock* cb, KDObjectHandle container, double h1, double h2,
                                             kxerror& err) {
  if (err.failed() || !container) return nullptr;
  double bottom = to_host_point_3d(WorldPt3{0, 0, std::min(h1, h2)}).z;
  double top = to_host_point_3d(WorldPt3{0, 0, std::max(h1, h2)}).z;
  KDObjectHandle e = JD_CreateExtrude(Cb(cb), bottom, top);
  if (!e) {
    Refused(err, "pio_erzeugen_par::add_extrude", "g");
    return nullptr;
  }
  mark_3d(e);
  JD_AddObjectToContainer(Cb(cb), e, container);
  return e;
}

// Too few points or an outline without area give null without an error. Both are tested before the
// extrude is made, so no extrude without a profile is left in the container. If adding the outline
// fails, err tells, while the handle is still returned.
KDObjectHandle pio_erzeugen_par::add_prism(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points,
                                           int32_t count, double h1, double h2, bool closed, kxerror& err) {
  if (err.failed() || count <= 2 || !points || !container) return nullptr;
  if (!polygon_has_area(points, count)) return nullptr;
  KDObjectHandle e = add_extrude(cb, container, h1, h2, err);
  if (!e) return nullptr;
  add_polygon(cb, e, points, count, closed, err);
  return e;
}

KDObjectHandle pio_erzeugen_par::add_cylinder(CallBackBlock* cb, KDObjectHandle container, const WorldPt& centre,
                                              double radius, double h1, double h2, kxerror& err) {
  // Written as a negation so that a NaN radius is refused together with zero and negative ones.
  if (err.failed() || !kx_point_is_defined(centre) || !(radius > 0)) return nullptr;
  KDObjectHandle e = add_extrude(cb, container, h1, h2, err);
  if (!e) return nullptr;
  add_circle(cb, e, centre, radius, err);
  return bodies_to_solids ? convert_to_solid(cb, e, err) : e;
}

// With cube_as_faces set the cube consists of six separate polygons and the result is null even on
// success, so callers must look at err to recognise a failure.
KDObjectHandle pio_erzeugen_par::add_cube(CallBackBlock* cb, KDObjectHandle container, const WorldPt3& c1,
                                          const WorldPt3& c2, const kx_axis_rotation* placement, kxerror& err) {
  if (err.failed() || !container) return nullptr;
  if (cube_as_faces) {
    add_box_faces(cb, container, c1, c2, placement, err);
    return nullptr;
  }
  WorldPt3 a = to_host_point_3d(c1), b = to_host_point_3d(c2);
  // The corners may be any two opposite ones; sorting the host coordinates gives top, left, bottom
  // and right in the order WorldRect expects.
  WorldRect r{std::max(a.y, b.y), std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x)};
  CallBackBlock* c = Cb(cb);
  KDObjectHandle rect = kx_create_rect_polygon(cb, r, reset_new_rects);
  if (!rect) {
    Refused(err, "pio_erzeugen_par::add_cube", "g");
    return nullptr;
  }
  KDObjectHandle e = JD_CreateExtrude(c, std::min(a.z, b.z), std::max(a.z, b.z));
  if (!e) {
    Refused(err, "pio_erzeugen_par::add_cube", "xt");
    // The rectangle was made for the refused extrude only: left as it is it
    // would lie in the document as a stray object the user never asked for,
    // so it goes again before the error is reported.
    if (gSDK) gSDK->DeleteObject(rect, false);
    return nullptr;
  }
  mark_3d(e);
  // The rectangle has to be inside the extrude before the reset, so that the reset works with the
  // profile in place. Only then does the finished extrude go into its container.
  JD_AddObjectToContainer(c, rect, e);
  JD_ResetObject(c, e);
  JD_AddObjectToContainer(c, e, container);
  return e;
}

// Takes any two opposite corners and draws the faces in pairs across x, y and z.
void pio_erzeugen_par::add_box_faces(CallBackBlock* cb, KDObjectHandle container, const WorldPt3& c1,
                                     const WorldPt3& c2, const kx_axis_rotation* placement, kxerror& err) {
  if (err.failed() || !container) return;
  double x1 = std::min(c1.x, c2.x), x2 = std::max(c1.x, c2.x);
  double y1 = std::min(c1.y, c2.y), y2 = std::max(c1.y, c2.y);
  double z1 = std::min(c1.z, c2.z), z2 = std::max(c1.z, c2.z);
  const WorldPt3 faces[6][4] = {
      {{x1, y1, z1}, {x1, y2, z1}, {x1, y2, z2}, {x1, y1, z2}}, {{x2, y1, z1}, {x2, y2, z1}, {x2, y2, z2}, {x2, y1, z2}},
      {{x1, y1, z1}, {x2, y1, z1}, {x2, y2, z1}, {x1, y2, z1}}, {{x1, y1, z2}, {x2, y1, z2}, {x2, y2, z2}, {x1, y2, z2}},
      {{x1, y1, z1}, {x1, y1, z2}, {x2, y1, z2}, {x2, y1, z1}}, {{x1, y2, z1}, {x1, y2, z2}, {x2, y2, z2}, {x2, y2, z1}}};
  // The first failure stops the loop; faces drawn up to then remain in the container.
  for (const auto& face : faces)
    if (err.is_ok()) add_polygon3d(cb, container, face, 4, true, placement, err);
}

// The a values bound the outline on the low x side and the b values on the high side, with index 1
// at y1 and index 2 at y2. The slanting sides run from xa1 to xa2 and from xb1 to xb2.
void pio_erzeugen_par::add_trapezoid_prism_faces(CallBackBlock* cb, KDObjectHandle container, double xa1,
                                                 double xa2, double y1, double z1, double xb1, double xb2, double y2,
                                                 double z2, const kx_axis_rotation* placement, kxerror& err) {
  // If neither side slants, the shape is a plain box and the box function draws it.
  if (Zero(xa1 - xa2) && Zero(xb1 - xb2)) {
    add_box_faces(cb, container, WorldPt3{xa1, y1, z1}, WorldPt3{xb1, y2, z2}, placement, err);
    return;
  }
  if (err.failed() || !container) return;
  if (y1 > y2) std::swap(y1, y2);
  if (z1 > z2) std::swap(z1, z2);
  // The sides are ordered at each y on its own, so a values given larger than their b values only
  // change places.
  if (xa1 > xb1) std::swap(xa1, xb1);
  if (xa2 > xb2) std::swap(xa2, xb2);
  const WorldPt3 faces[6][4] = {
      {{xa1, y1, z1}, {xa2, y2, z1}, {xa2, y2, z2}, {xa1, y1, z2}},
      {{xb1, y1, z1}, {xb2, y2, z1}, {xb2, y2, z2}, {xb1, y1, z2}},
      {{xa1, y1, z1}, {xb1, y1, z1}, {xb2, y2, z1}, {xa2, y2, z1}},
      {{xa1, y1, z2}, {xb1, y1, z2}, {xb2, y2, z2}, {xa2, y2, z2}},
      {{xa1, y1, z1}, {xa1, y1, z2}, {xb1, y1, z2}, {xb1, y1, z1}},
      {{xa2, y2, z1}, {xa2, y2, z2}, {xb2, y2, z2}, {xb2, y2, z1}}};
  for (const auto& face : faces)
    if (err.is_ok()) add_polygon3d(cb, container, face, 4, true, placement, err);
}

KDObjectHandle pio_erzeugen_par::add_box_body_y(CallBackBlock* cb, KDObjectHandle container, const WorldPt& c1,
                                                const WorldPt& c2, double h1, double h2,
                                                const kx_axis_rotation* placement, kxerror& err) {
  // Walks round the rectangle: c1 = (0, 0) and c2 = (4, 3) give (0,0), (4,0), (4,3), (0,3). Taking
  // the corners in another order could make the outline cross itself.
  const WorldPt corners[4] = {c1, kx_point(c2.x, c1.y), c2, kx_point(c1.x, c2.y)};
  return add_prism_body_y(cb, container, corners, 4, h1, h2, placement, err);
}

// The placement is applied to the extrude before it is turned into a solid. A null body from
// add_prism passes through apply_placement without effect and is returned as null.
KDObjectHandle pio_erzeugen_par::add_prism_body(CallBackBlock* cb, KDObjectHandle container, const WorldPt* points,
                                                int32_t count, double h1, double h2,
                                                const kx_axis_rotation* placement, kxerror& err) {
  KDObjectHandle body = add_prism(cb, container, points, count, h1, h2, true, err);
  apply_placement(cb, body, placement, err);
  return bodies_to_solids && body ? convert_to_solid(cb, body, err) : body;
}

KDObjectHandle pio_erzeugen_par::add_box_body(CallBackBlock* cb, KDObjectHandle container, const WorldPt& c1,
                                              const WorldPt& c2, double h1, double h2,
                                              const kx_axis_rotation* placement, kxerror& err) {
  const WorldPt corners[4] = {c1, kx_point(c2.x, c1.y), c2, kx_point(c1.x, c2.y)};
  return add_prism_body(cb, container, corners, 4, h1, h2, placement, err);
}

KDObjectHandle pio_erzeugen_par::add_cylinder_body(CallBackBlock* cb, KDObjectHandle container,
                                                   const WorldPt& centre, double radius, double h1, double h2,
                                                   const kx_axis_rotation* placement, kxerror& err) {
  KDObjectHandle body = add_cylinder(cb, container, centre, radius, h1, h2, err);
  apply_placement(cb, body, placement, err);
  return bodies_to_solids && body ? convert_to_solid(cb, body, err) : body;
}

// Builds a body whose profile stands in the x-z plane and which extends along y. The order
// matters: the tilt turns about the host origin, so it has to come before the placement moves the
// body.
KDObjectHandle pio_erzeugen_par::add_prism_body_y(CallBackBlock* cb, KDObjectHandle container,
                                                  const WorldPt* points, int32_t count, double h1, double h2,
                                                  const kx_axis_rotation* placement, kxerror& err) {
  // The tilt takes the profile's y to z and the extrude's height to minus y. The heights are
  // negated beforehand so that the body ends up between h1 and h2 along y.
  KDObjectHandle body = add_prism(cb, container, points, count, -h1, -h2, true, err);
  if (!body) return nullptr;
  tilt_upright(cb, body);
  apply_placement(cb, body, placement, err);
  return bodies_to_solids ? convert_to_solid(cb, body, err) : body;
}

// Builds a body that extends along x, with the profile's x counted along y and its y along z.
// lay_along_x does the turning, and the placement follows when the body lies in its final
// direction.
KDObjectHandle pio_erzeugen_par::add_prism_body_x(CallBackBlock* cb, KDObjectHandle container,
                                                  const WorldPt* points, int32_t count, double h1, double h2,
                                                  const kx_axis_rotation* placement, kxerror& err) {
  KDObjectHandle body = add_prism(cb, container, points, count, -h1, -h2, true, err);
  if (!body) return nullptr;
  // points and count can be used without a test here, because add_prism returns null for a null
  // list or fewer than three points.
  double minX = points[0].x, minY = points[0].y;
  for (int32_t i = 1; i < count; ++i) minX = std::min(minX, points[i].x), minY = std::min(minY, points[i].y);
  lay_along_x(cb, body, h1, h2, minX, minY);
  apply_placement(cb, body, placement, err);
  return bodies_to_solids ? convert_to_solid(cb, body, err) : body;
}

KDObjectHandle pio_erzeugen_par::add_box_body_x(CallBackBlock* cb, KDObjectHandle container, const WorldPt& c1,
                                                const WorldPt& c2, double h1, double h2,
                                                const kx_axis_rotation* placement, kxerror& err) {
  const WorldPt corners[4] = {c1, kx_point(c2.x, c1.y), c2, kx_point(c1.x, c2.y)};
  return add_prism_body_x(cb, container, corners, 4, h1, h2, placement, err);
}

KDObjectHandle pio_erzeugen_par::add_cylinder_body_x(CallBackBlock* cb, KDObjectHandle container,
                                                     const WorldPt& centre, double radius, double h1, double h2,
                                                     const kx_axis_rotation* placement, kxerror& err) {
  KDObjectHandle body = add_cylinder(cb, container, centre, radius, -h1, -h2, err);
  if (!body) return nullptr;
  // The centre takes the place of the least profile coordinates used for prisms, so the cylinder
  // turns about its own centre.
  lay_along_x(cb, body, h1, h2, centre.x, centre.y);
  apply_placement(cb, body, placement, err);
  return bodies_to_solids ? convert_to_solid(cb, body, err) : body;
}

// Turns an upright extrude in two quarter turns so that it lies along x, then shifts it into
// place. The second turn acts on the result of the first, so they cannot be exchanged.
void pio_erzeugen_par::lay_along_x(CallBackBlock* cb, KDObjectHandle body, double h1, double h2, double minX,
                                   double minY) const {
  if (!body || !gSDK) return;
  // The profile's x is paired with origin_y and its y with origin_z, because those are the
  // directions they take once the body lies down.
  double g = convert(minX + origin_y), l = convert(minY + origin_z);
  double o = convert(h1 + origin_x), w = convert(h2 + origin_x);
  Rotate(body, 2, 90, WorldPt3{g, 0, w});
  Rotate(body, 1, 90, WorldPt3{0, l, w});
  gSDK->ResetObject(body);
  // An empty cube (plus and minus the largest double) before the host fills it.
  WorldCube cube{-DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
  // The position along x is read from the turned body, not calculated: the move brings its least x
  // to o. The reset comes first so that the cube belongs to the turned shape.
  gSDK->GetObjectCube(body, cube);
  gSDK->MoveObject3D(body, o - cube.minX, g - l, l - w);
}

// A quarter turn about the host's x axis through the origin; add_prism_body_y chooses the signs of
// its heights to suit.
void pio_erzeugen_par::tilt_upright(CallBackBlock*, KDObjectHandle body) const {
  if (body) Rotate(body, 1, 90, WorldPt3{0, 0, 0});
}

// Does for a whole object what kx_axis_rotation::apply does for one point, with the pivots
// converted to host coordinates. Without an active placement, or after an error, the object stays
// where it is.
void pio_erzeugen_par::apply_placement(CallBackBlock* cb, KDObjectHandle h, const kx_axis_rotation* placement,
                                       const kxerror& err) const {
  if (!h || !placement || !placement->is_active() || err.failed()) return;
  // The move comes before the turns, as in the version for points, so that the pivots mean the
  // same thing in both.
  if (placement->has_offset) {
    WorldPt3 d = to_host_point_3d(placement->offset);
    if (gSDK) gSDK->MoveObject3D(h, d.x, d.y, d.z);
  }
  auto aboutZ = [&] {
    if (!placement->rotates_about_z()) return;
    WorldPt p = to_host_point(placement->pivot_xy);
    Rotate(h, 3, placement->angle_z, WorldPt3{p.x, p.y, 0});
  };
  auto aboutY = [&] {
    if (!placement->rotates_about_y()) return;
    // The second coordinate of this pivot is a z value, so p.y goes into the z place; for the turn
    // about x, the pair holds y and z.
    WorldPt p = to_host_point(placement->pivot_xz);
    Rotate(h, 2, placement->angle_y, WorldPt3{p.x, 0, p.y});
  };
  auto aboutX = [&] {
    if (!placement->rotates_about_x()) return;
    WorldPt p = to_host_point(placement->pivot_yz);
    Rotate(h, 1, placement->angle_x, WorldPt3{0, p.x, p.y});
  };
  switch (placement->order) {
    case 1: aboutY(), aboutX(), aboutZ(); break;
    case 2: aboutZ(), aboutX(), aboutY(); break;
    case 3: aboutZ(), aboutY(), aboutX(); break;
    case 4: aboutX(), aboutY(), aboutZ(); break;
    case 5: aboutX(), aboutZ(), aboutY(); break;
    case 0: aboutY(), aboutZ(), aboutX(); break;
    default: break;
  }
}

// Climbs from the container through its parents, at most 20 levels, until it meets a parametric
// object. The answer is false if the path came through that object's own subgroup, and true if it
// came from elsewhere or met no parametric object. During nested work it is false at once.
bool pio_erzeugen_par::in_free_container(CallBackBlock*, KDObjectHandle container) const {
  if (nesting_depth >= 1) return false;
  if (!container || !gSDK) return true;
  std::vector<KDObjectHandle> passed;
  KDObjectHandle at = container;
  for (int level = 0; at && level < 20; ++level) {
    if (TypeOf(at) == kParametricType) {
      KDObjectHandle sub = gSDK->GetParametricSubgroup(at);
      return !(sub && std::find(passed.begin(), passed.end(), sub) != passed.end());
    }
    // Recorded before climbing on, so that the subgroup can be recognised when its owner is
    // reached: starting at a group inside the subgroup, passed holds the group and then the
    // subgroup.
    passed.push_back(at);
    at = gSDK->GetParentObject(at);
  }
  return true;
}

// Replaces an object by a generic solid in the same parent, and callers must go on with the
// returned handle. During nested work the object comes back unconverted. An object without a
// parent gives null without an error.
KDObjectHandle pio_erzeugen_par::convert_to_solid(CallBackBlock* cb, KDObjectHandle h, kxerror& err) {
  if (!h || err.failed()) return nullptr;
  if (nesting_depth > 0) return h;
  CallBackBlock* c = Cb(cb);
  KDObjectHandle parent = gSDK ? gSDK->GetParentObject(h) : nullptr;
  if (!parent) return nullptr;
  // The tag is read before the conversion and set again on the solid, since
  // merge_with_tagged_solid finds its partners by tag.
  int32_t tag = gSDK->GetObjectTag(h);
  KDObjectHandle solid = gSDK->ConvertToGenericSolid(h);
  if (!solid) {
    Refused(err, "pio_erzeugen_par::convert_to_solid", "resultat");
    return nullptr;
  }
  mark_3d(solid);
  gSDK->SetObjectTag(solid, tag);
  if (in_free_container(cb, parent)) kx_set_object_variable_bool(c, solid, 630, false);
  JD_AddObjectToContainer(c, solid, parent);
  return solid;
}

// Puts the result of a solid operation where its first operand stood, next to that operand's
// neighbour. If the neighbour was itself an operand it cannot mark the place, and the result goes
// into the container the ordinary way. Without a container the result is returned where it is.
KDObjectHandle pio_erzeugen_par::place_solid(CallBackBlock* cb, KDObjectHandle container, KDObjectHandle result,
                                             KDObjectHandle neighbour, KDObjectHandle a, KDObjectHandle b) {
  if (in_free_container(cb, container)) kx_set_object_variable_bool(Cb(cb), result, 630, false);
  if (!container) return result;
  if (neighbour && neighbour != a && neighbour != b)
    gSDK->InsertObjectAt(result, neighbour);
  else
    JD_AddObjectToContainer(Cb(cb), result, container);
  return result;
}

// The neighbour is looked up before the solids are united, while a still has its place among the
// other objects. Success needs both a result and code 0; otherwise the answer is null and err has
// been given the code.
KDObjectHandle pio_erzeugen_par::unite_solids(CallBackBlock* cb, KDObjectHandle container, KDObjectHandle a,
                                              KDObjectHandle b, kxerror& err) {
  if (err.failed() || !gSDK) return nullptr;
  KDObjectHandle neighbour = a ? gSDK->GetNeighbourObject(a) : nullptr;
  KDObjectHandle result = nullptr;
  int16_t code = gSDK->UniteSolids(a, b, result);
  err.set_kx_error_44_52(code);
  if (!result || code != 0) return nullptr;
  return place_solid(cb, container, result, neighbour, a, b);
}

KDObjectHandle pio_erzeugen_par::subtract_solids(CallBackBlock* cb, KDObjectHandle container, KDObjectHandle a,
                                                 KDObjectHandle b, kxerror& err) {
  if (err.failed() || !gSDK || !a) return nullptr;
  // With nothing to subtract, the first solid is the answer as it stands, and that is no error.
  if (!b) return a;
  KDObjectHandle neighbour = gSDK->GetNeighbourObject(a);
  KDObjectHandle result = nullptr;
  int16_t code = gSDK->SubtractSolids(a, b, result);
  err.set_kx_error_44_52(code);
  if (!result || code != 0) return nullptr;
  return place_solid(cb, container, result, neighbour, a, b);
}

// Makes a body along y from a profile whose x is x and whose y is height. It is built at the
// origin, turned, moved into place and, if merging is on, united with a solid of the same tag.
KDObjectHandle pio_erzeugen_par::add_horizontal_extrude(CallBackBlock* cb, KDObjectHandle container,
                                                        const WorldPt* profile, int32_t count, double yStart,
                                                        double yEnd, int32_t tag, kxerror& err) {
  if (err.failed()) return nullptr;
  if (!profile || count < 3) {
    Fail(err, 92);
    return nullptr;
  }
  // Has to be matched by end_nested below, so a return added between the two must close the
  // nesting as well. The checks above leave before it is opened.
  begin_nested();
  // The start value takes it for granted that profile heights lie below 1e10.
  double zmin = 1e10;
  for (int32_t i = 0; i < count; ++i) zmin = std::min(zmin, profile[i].y);
  // Only the length is used here: from 2 to 5 the extrude reaches from 0 to 3, and the later move
  // adds the 2.
  KDObjectHandle e = add_extrude(cb, container, yEnd - yStart, 0, err);
  std::vector<WorldPt> turned;
  // Heights are mirrored and counted from the lowest point, which the turn by -90 degrees undoes:
  // 10 and 14 become 0 and -4, after the turn 0 and 4, and the move lifts them back by 10.
  for (int32_t i = 0; i < count; ++i) turned.push_back(kx_point(profile[i].x, zmin - profile[i].y));
  KDObjectHandle poly = e ? add_polygon(cb, e, turned.data(), count, true, err) : nullptr;
  KDObjectHandle result = e;
  if (poly && gSDK) {
    TransformMatrix r;
    HostMatrixRotateAroundPoint(1, -90, WorldPt3{0, 0, 0}, r);
    gSDK->SetObjectMatrix(e, r);
    gSDK->ResetObject(e);
    // Moved only after the turn; the turn goes about the origin and would swing an already shifted
    // body away.
    gSDK->MoveObject3D(e, convert(origin_x), convert(yStart + origin_y), convert(zmin + origin_z));
    gSDK->SetObjectTag(e, tag);
    result = merge_with_tagged_solid(cb, e, container, tag, err);
  }
  end_nested();
  return result;
}

// Unites the body with the first extrude or solid in the container that has the same tag, and with
// that one only. If merging is off or no partner exists, the body comes back unchanged.
KDObjectHandle pio_erzeugen_par::merge_with_tagged_solid(CallBackBlock* cb, KDObjectHandle body,
                                                         KDObjectHandle container, int32_t tag, kxerror& err) {
  if (err.failed() || !merge_same_tag || !gSDK) return body;
  KDObjectHandle partner = nullptr;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(container); m; m = gSDK->GetNextObject(m)) {
    int16_t type = TypeOf(m);
    if (m == body || type == 0 || type == kGroupType || gSDK->GetObjectTag(m) != tag) continue;
    if (type == kExtrudeType || type == kSolidType) {
      partner = m;
      break;
    }
  }
  if (!partner) return body;
  // Both conversions share this error: if the first fails, the second returns null at once, and
  // err is overwritten only in case of failure.
  kxerror local;
  KDObjectHandle a = convert_to_solid(cb, body, local);
  KDObjectHandle b = convert_to_solid(cb, partner, local);
  if (local.failed()) {
    err = local;
    return body;
  }
  // Asked for after the conversions, because a is the converted handle and its place in the
  // drawing is the one that counts.
  KDObjectHandle neighbour = gSDK->GetNeighbourObject(a);
  KDObjectHandle result = nullptr;
  int16_t code = gSDK->UniteSolids(a, b, result);
  err.set_kx_error_44_52(code);
  if (!result || code != 0) return body;
  place_solid(cb, container, result, neighbour, a, b);
  mark_3d(result);
  // With the tag set on the united solid, a later body of the same tag can find it as its partner
  // in turn.
  gSDK->SetObjectTag(result, tag);
  return result;
}

// An extrude receives the outline as a profile and keeps its handle; h1, h2 and placement play no
// part there. From other objects a prism along y is subtracted, which gives a new handle, so
// callers must continue with the return value. Unusable input returns the object itself, but a
// failed subtraction returns null.
KDObjectHandle pio_erzeugen_par::cut_profile(CallBackBlock* cb, KDObjectHandle object, const WorldPt* points,
                                             int32_t count, double h1, double h2, const kx_axis_rotation* placement,
                                             kxerror& err) {
  if (!object || !points || count <= 0 || err.failed() || !gSDK) return object;
  KDObjectHandle parent = gSDK->GetParentObject(object);
  if (!parent) return object;
  if (TypeOf(object) == kExtrudeType) {
    // The profile polygon is made in the object's own parent, and the extrude is left as it was if
    // that fails.
    KDObjectHandle profile = add_polygon(cb, parent, points, count, true, err);
    if (!profile) return object;
    YDFC::YDObjects::YDExtrudeObj(object).SetProfile(profile);
    return object;
  }
  KDObjectHandle body = add_prism_body_y(cb, parent, points, count, h1, h2, placement, err);
  if (!body) return object;
  // Looked up before the subtraction, so that place_solid can put the result where the object
  // stood.
  KDObjectHandle neighbour = gSDK->GetNeighbourObject(object);
  KDObjectHandle result = nullptr;
  int16_t code = gSDK->SubtractSolids(object, body, result);
  err.set_kx_error_44_52(code);
  if (!result || code != 0) return nullptr;
  return place_solid(cb, parent, result, neighbour, object, body);
}
