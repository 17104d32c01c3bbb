// The point list of the KX library: a growable list of plane points that
// refuses undefined points, appends other lists and arrays either way,
// approximates arcs by chords, cleans an outline of redundant points, thins
// it, lays it into a horizontal or a vertical plane as 3D points and cuts
// it with a horizontal line. Equality is the 1e-10 rule per coordinate.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "kx/kxwp3array.h"

class wp_liste {
 public:
  wp_liste() = default;

  void clear();
  int size() const { return int(m_punkte.size()); }
  const WorldPt* data() const { return m_punkte.data(); }
  WorldPt* data() { return m_punkte.data(); }
  bool mark() const { return m_merker != 0; }

  void add(const WorldPt& p);
  void add_xy(double x, double y);
  void add_if_new(const WorldPt& p);
  void remove_last();
  WorldPt pop();
  void erase(int index);
  WorldPt get(int index) const;
  double get_x(int index) const;
  double get_y(int index) const;
  WorldPt last() const;
  void set(int index, const WorldPt& p);
  void set_xy(int index, double x, double y);
  void set_last(const WorldPt& p);
  bool append(const wp_liste* other, bool clean);
  bool append_reversed(const wp_liste* other, bool clean);
  bool append_array(const WorldPt* points, int count, bool clean);
  bool append_array_reversed(const WorldPt* points, int count, bool clean);
  void copy_range(const wp_liste* other, int first, int last);
  // Chords of at most about maxStepDegrees counter-clockwise from start to
  // end about the centre; end itself closes the arc.
  void add_arc(const WorldPt& centre, const WorldPt& start, const WorldPt& end, double maxStepDegrees,
               bool reversed);
  void clamp_y_min(double y0);

  void remove_duplicates();
  void remove_redundant();
  void strip_leading_horizontal();
  void remove_returns();
  void remove_collinear();
  void thin_out(double fraction);

  void append_to(wp_liste* target, bool reversed) const;
  void append_to_forward(wp_liste* target) const { append_to(target, false); }
  void append_to_array(int capacity, WorldPt* array, int& count, bool reversed) const;
  void append_to_array_forward(int capacity, WorldPt* array, int& count) const {
    append_to_array(capacity, array, count, false);
  }
  void to_3d_plan(double z, wp3_array& target, bool reversed) const;
  // The list in the vertical plane at y3: (x, y3, y).
  void to_3d_section(double y3, wp3_array& target, bool reversed) const;
  void to_3d_plan_array(int capacity, double z, WorldPt3* array, int& count, bool reversed) const;
  void to_3d_plan_array(int capacity, double z, WorldPt3* array, int& count) const {
    to_3d_plan_array(capacity, z, array, count, false);
  }
  void to_3d_section_array(int capacity, double y3, WorldPt3* array, int& count, bool reversed) const;
  void to_3d_section_array(int capacity, double y3, WorldPt3* array, int& count) const {
    to_3d_section_array(capacity, y3, array, count, false);
  }
  // True only when a horizontal segment lies on the cut.
  bool horizontal_cut(double h, double& xFrom, double& xTo) const;

 private:
  void to_3d(bool section, double value, wp3_array& target, bool reversed) const;
  void to_3d_array(bool section, int capacity, double value, WorldPt3* array, int& count, bool reversed) const;

  std::vector<WorldPt> m_punkte;
  uint8_t m_merker = 0;
};

// A crossing of two lists: the segment index in each (-1 none), the point
// and a value.
struct wp_schnittpunkt {
  int16_t index[2] = {-1, -1};
  WorldPt point;
  int32_t value = 0;
  wp_schnittpunkt() { reset(); }
  void reset();
};

struct wp_schnittpunkt_liste {
  std::vector<wp_schnittpunkt> records;
  int32_t count = 0;
  void reset() { count = 0; }
};

// a before b along list k (0 or 1): by segment index, then by distance from
// that segment's start.
bool wp_schnittpunkt_vor(int16_t k, const wp_liste& list0, const wp_liste& list1, const wp_schnittpunkt& a,
                         const wp_schnittpunkt& b);
