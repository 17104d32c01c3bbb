// Planes with their heights, normals and intersections; mirroring of objects
// and angles about vertical and horizontal axes; deletion of marked objects;
// the texture mapping record handed to the host; and a temporary override of
// host preferences 82 and 83, undone when it ends.
#pragma once

#include "kx/kxmirror.h"

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;
class kxerror;

struct kx_ebene {
  WorldPt3 m_origin{-9876.0, -9876.0, -9876.0};
  WorldPt3 m_u{-9876.0, -9876.0, -9876.0};
  WorldPt3 m_v{-9876.0, -9876.0, -9876.0};

  // z of the vertical line through (x, y) on the plane; -9876 when the plane
  // is vertical.
  double height_at(double x, double y) const;
  // The unit normal; -9876 components when the spanning vectors give none.
  WorldPt3 normal() const;
  // Signed along the normal; -9876 when it cannot be computed.
  double distance(const WorldPt3& point) const;
  bool contains(const WorldPt3& point) const;
  // false without another plane or for parallel planes; flag set when both
  // are the same plane.
  bool intersect(const kx_ebene* other, WorldPt3& a, WorldPt3& b, bool& same) const;
};

// Mirrors the box of an object about the vertical line at x and/or the
// horizontal line at y (undefined values leave that axis); the entity-matrix
// and angle mirrors are in kx/kxmirror.h.
void kx_mirror_box(kxerror& error, CallBackBlock* cb, KDObjectHandle object, double x, double y);
// Deletes every object inside the container whose object variable 701 reads
// true, looking into the members of the others.
void kx_delete_marked(CallBackBlock* cb, KDObjectHandle container);

struct kx_texture_mapping {
  double m_matrix[12];
  uint8_t m_flag;
  int32_t m_value;
  double m_d104;
  double m_d112;
  double m_scale;
  double m_d128;
  double m_d136;
  uint8_t m_flags[4];
  int16_t m_s148;

  kx_texture_mapping() { reset(true); }
  void reset(bool matrixToo);
  void mark();
  // To part 3 of the object.
  void apply(KDObjectHandle object) const;
};

// Sets the object's primary-part (part 3) texture mapping from the record;
// nothing for a null object.
void kx_apply_texture_mapping(const kx_texture_mapping& mapping, KDObjectHandle object);

class kx_pref_override {
 public:
  kx_pref_override(int16_t a, int16_t b);
  ~kx_pref_override();
  kx_pref_override(const kx_pref_override&) = delete;
  kx_pref_override& operator=(const kx_pref_override&) = delete;

 private:
  int16_t m_saved82, m_saved83;
  bool m_changed82 = false, m_changed83 = false;
};
