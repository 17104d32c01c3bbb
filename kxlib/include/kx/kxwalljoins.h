// KX wall joins: two walls opened against each other where they cross (the
// X join), and the half break that opens one side of a wall between two
// distances along it. A half break beyond a wall's end needs the end's cap
// break and moves the end; it is not added where it would overlap a symbol
// inserted in the wall. The T join ends the first wall (straight or round)
// at a face of the second; the L join makes a corner of two walls, straight
// or round; the X join may split the first wall instead of opening it.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;
struct wand_info;
class wsi;

struct kx_wall_join_options {
  WorldPt first_click, second_click;  // undefined by default
  bool change_first = true, change_second = true;
  int16_t selection_mode[2] = {7, 7};
  bool keep_second = true;
  bool second_is_right = true;
  bool split_first = false;  // X join: split the first wall instead of opening it

  kx_wall_join_options();
};

inline constexpr int16_t kx_join_done = -9876;

// What one L join has decided so far: the clicks, the chosen axis crossing
// (-1 for none), whether the joined ends followed from the round-wall flags
// for want of a usable click, which end of each wall is joined, the chosen
// crossings of each wall (left side, axis, right side; -9876 for none) and
// whether the two walls are joined at different ends.
struct kx_wall_join_state {
  WorldPt first_click, second_click;
  int16_t axis = -1;
  bool automatic = false;
  bool joined_at_end[2] = {false, false};
  int16_t chosen[2][3] = {{kx_join_done, kx_join_done, kx_join_done}, {kx_join_done, kx_join_done, kx_join_done}};
  bool ends_differ = false;

  kx_wall_join_state();
  // Exchanges the two walls' parts.
  void swap_roles();
};

// Opens side `right` of the wall (the outer side of a round wall) between
// the distances b and c along it; the new break's index, or -9876 when
// nothing was added. The record is read again afterwards. `partner` is the
// wall's place in the join (1 first, 2 second, 0 a wall the join made); a
// cap the half break rewrites keeps its own flags whichever it is.
int16_t kx_half_break(CallBackBlock* cb, wand_info& wall, bool right, double b, double c, int16_t partner);

// Where the faces of a wall lie at a point: a straight wall's faces (the
// axis moved half the thickness to either side) where the line through the
// point square to the wall meets them, the position the left face point's
// distance along the wall from the left face's start (negative before it),
// `inner` set when the point is nearer the left face; a round wall's faces
// on the ray from the centre through the point, half the thickness inside
// and outside the mean radius, the position that of their midpoint along
// the axis, `inner` set when the point is nearer the centre than the mean
// radius.
void kx_wall_face_points(CallBackBlock* cb, const wand_info& wall, const WorldPt& p, WorldPt& leftFace,
                         WorldPt& rightFace, double& along, bool& inner);
// The same for a wall given by its handle, read into a record of its own;
// false, with the outputs unchanged, when it cannot be read.
bool kx_wall_face_points(CallBackBlock* cb, KDObjectHandle wall, const WorldPt& p, WorldPt& leftFace,
                         WorldPt& rightFace, double& along, bool& inner);

// Opens the wall on its inner (left) or outer (right) side between two
// distances along it: the opening's width is their difference (on a round
// wall scaled to the face opened), its centre their mean, at least half the
// width from both ends of the face (a straight wall's face as long as the
// two points given, a round wall's its scaled axis length). -9876 and
// nothing changed when the face is shorter than the width; else the new
// break's index.
int16_t kx_half_break_between(CallBackBlock* cb, KDObjectHandle wall, const WorldPt& from, const WorldPt& to,
                              double b, double c, bool inner);

// A half break between two points of a wall: their distances along it (a
// round wall's positions along its axis, a straight wall's distances from
// that side's corner at the start, negative before it), each snapped to 0
// or the length within thickness x 1e-5, then as kx_half_break.
int16_t kx_half_break_at_points(CallBackBlock* cb, wand_info& wall, bool right, const WorldPt& p, const WorldPt& q);

// The X join: 1 the walls do not cross (or no axis crossing near the
// clicks), 2 the side crossings do not all lie within both walls, -1 after the walls were
// opened or the first split in two (or for a null handle or a wall that
// cannot be read).
int16_t kx_x_join(CallBackBlock* cb, KDObjectHandle first, KDObjectHandle second, const kx_wall_join_options& options);

// Writes the wall's cap break at its start (-1) or end (1e100) with the two
// face offsets, replacing the one there.
void kx_write_cap(CallBackBlock* cb, wand_info& wall, double end, double left, double right, uint8_t flag);

// The T join: the first wall (straight) ends at a face of the second,
// which is opened there unless kept. -9876 done, 1 the walls do not meet,
// 2 the first wall's sides do not meet the second within its length, 5 a
// null handle, 6 a wall that cannot be read; with a round wall also 7, 8,
// 9 no crossing of the first wall's left side, right side or axis, 10 those
// crossings on different faces, 11 no axis crossing near the second click.
// A round first wall takes the face its axis meets nearest its moving end.
int16_t kx_t_join(CallBackBlock* cb, KDObjectHandle first, KDObjectHandle second, kx_wall_join_options& options);

// Moves one end of a wall: its axis to the new end point (a round wall's
// end to the angle of that point about its centre), its cap to the two face
// points (their offsets along the axis from the new end); breaks past a
// shortened end go, and when the start moves the others keep their place
// in the drawing. The cap's first flag is the options' keep second for the
// join's first or second wall (`partner` 1 or 2), 0 for a wall the join
// made (0).
void kx_move_wall_end(CallBackBlock* cb, wand_info& wall, const WorldPt& axisEnd, const WorldPt& leftFace,
                      const WorldPt& rightFace, bool atEnd, const kx_wall_join_options& options, int16_t partner);

// Reads the wall again and deletes its breaks, other than the caps, whose
// place no longer lies between its axis start and end, from the highest
// index down; the wall is regenerated afterwards, whether or not one went.
void kx_delete_breaks_outside_caps(CallBackBlock* cb, wand_info& wall);

// The L join: both walls end at the corner where their axes meet (with a
// round wall and a click the axis crossing nearest the second click, and
// nothing changes without one; without clicks each line's wanted crossing
// nearest its joined end), their faces at the side crossings that make the
// corner. Two straight walls always meet in the mitre. Selection mode 5 or
// 6 of a wall joined with a round wall
// takes the best-ranked or runner-up crossings of each of its lines with
// the other wall's faces along that wall instead (5: the near face, the
// wall butts against the other; 6: the far face, it runs through); mode 7
// makes the mitre, both walls' faces ending at the same two crossings. With
// a round wall the mitre's pair must lie on one line with the axis
// crossing within 10; of the pairs that do, the nearest (see MitrePair).
void kx_l_join(CallBackBlock* cb, wand_info& first, wand_info& second, const wsi& set,
               const kx_wall_join_options& options);
// The L join from two clicks, both walls changed, with selection mode 7 or
// the two modes given.
void kx_l_join(CallBackBlock* cb, wand_info& first, wand_info& second, const wsi& set, const WorldPt& firstClick,
               const WorldPt& secondClick);
void kx_l_join(CallBackBlock* cb, wand_info& first, wand_info& second, const wsi& set, const WorldPt& firstClick,
               const WorldPt& secondClick, int16_t firstMode, int16_t secondMode);
