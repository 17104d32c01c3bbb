// The parameters of a host slab (object type 71: a sloped planar slab given
// by a bearing line, an upslope point, rise and run), read through its
// numbered object variables: the slope, the horizontal thickness and its
// upper and lower parts, the two bounding planes, heights on them, and the
// sloped area, the true outline length and the volume. The extended set adds
// up to five member polygons of the slab.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;

// One bounding plane: origin and two directions, each with its height.
struct kx_slab_plane {
  double ox, oy, oz;
  double ux, uy, uz;
  double vx, vy, vz;
};

class kx_slab_type {
 public:
  enum : int16_t { kSlabType = 71 };
  enum : int16_t {
    kThickness = 170, kAxisHeight = 171, kKind = 172, kBearingStart = 175, kBearingEnd = 176, kUpslope = 177,
    kRise = 178, kRun = 179, kMiter = 180, kVEdge = 181
  };

  kx_slab_type();
  virtual ~kx_slab_type() = default;
  virtual void reset();
  virtual void read_from_object(CallBackBlock* cb, KDObjectHandle object);
  virtual void unused_slot() {}

  void write_to_object(CallBackBlock* cb, KDObjectHandle object) const;
  bool is_sloped() const { return slab_kind == 1; }
  void update_parts();
  void update_planes(CallBackBlock* cb, KDObjectHandle object);
  double height_at(CallBackBlock* cb, KDObjectHandle object, const WorldPt& pt, int16_t side) const;
  double plane_height_at(const WorldPt& pt, int16_t plane) const;
  void compute_measures(CallBackBlock* cb);

  // ---- one-call forms that read a set from the object ----
  static double slab_height_at(CallBackBlock* cb, KDObjectHandle object, const WorldPt& pt, int16_t side = 1);
  // Side 1 with the module's call-back.
  static double slab_height_at(KDObjectHandle object, const WorldPt& pt);
  static double thickness_part(CallBackBlock* cb, KDObjectHandle object, int16_t which);
  static void slab_measures(CallBackBlock* cb, KDObjectHandle object, double& area, double& edgeLength,
                            double& volume);
  static bool is_sloped_slab(CallBackBlock* cb, KDObjectHandle object);
  static double polygon_length_on_slope(CallBackBlock* cb, KDObjectHandle polygon, const double& factor, WorldPt p1,
                                        WorldPt p2);

  WorldPt p1, p2, upsl;
  double thickness;
  double axis_height;
  int16_t slab_kind;
  double rise, run;
  int16_t miter_type;
  double v_edge_copy;
  double angle;
  double horizontal_thickness;
  double lower_part, upper_part;
  double v_edge;
  kx_slab_plane planes[2];  // 0 the upper plane (side 2), 1 the lower (side 1)
  double bearing_angle;
  double sloped_area;
  double volume;
  double edge_length;
  KDObjectHandle object;
};

// A list of at most 20 points; (1e100, 1e100) answers outside it.
struct kx_point_list20 {
  enum : int16_t { kCapacity = 20 };
  WorldPt points[kCapacity];
  int16_t count;

  kx_point_list20() { reset(); }
  void reset();
  bool append(const WorldPt& p);
  WorldPt at(int16_t i) const;
};

class kx_slab_type_ext : public kx_slab_type {
 public:
  enum : int16_t { kMaxMembers = 5 };

  kx_slab_type_ext();
  void reset() override;
  void read_from_object(CallBackBlock* cb, KDObjectHandle object) override;

  int16_t member_count() const;
  KDObjectHandle member_object(int16_t index) const;
  void add_member(KDObjectHandle member);
  void add_member_point(int16_t member, const WorldPt& p);
  WorldPt member_point(int16_t member, int16_t index) const;
  int16_t member_point_count(int16_t member) const;
  bool member_has_nested_aux(CallBackBlock* cb, int16_t member) const;
  // The member edge nearest to p: -1 for both without members.
  void nearest_member_edge(const WorldPt& p, int16_t& member, int16_t& edge) const;
  // Member i's polygon rewritten to the n given points (at least 3); its
  // shape on the auxiliary list is put back when the rewrite lost it.
  bool set_member_polygon(CallBackBlock* cb, int16_t member, const WorldPt* points, int16_t n);

  struct member_entry {
    KDObjectHandle handle;
    kx_point_list20 points;
  };
  int16_t m_member_count;
  member_entry m_members[kMaxMembers];
  KDObjectHandle m_slab;
};

// The members of a slab into the extended set's table (at most five); true
// when at least one was added.
bool kx_collect_slab_members(CallBackBlock* doc, KDObjectHandle object, kx_slab_type_ext* slab, void* unused);
