// The railing's drawing: its plan (handrail band, posts, wall attachments,
// their projecting arms, the bare path) and its model (handrail body,
// posts, wall brackets, infill frame members, bars and panes), each part in
// its own group, or the red placeholder when anything fails.
#pragma once

#include "GZPositions.h"
#include "GZSettings.h"
#include "kx/kxbuilder.h"
#include "kx/kxregen.h"

// The groups of one drawn railing, slots 1 to 13 after the object.
struct railing_group_set {
  KDObjectHandle object = nullptr;
  KDObjectHandle plan = nullptr, plan_handrail = nullptr, plan_posts = nullptr, plan_ends = nullptr,
                 plan_attachments = nullptr, plan_path = nullptr, plan_infill = nullptr;
  KDObjectHandle model = nullptr, model_handrail = nullptr, model_posts = nullptr, model_brackets = nullptr,
                 frame = nullptr, infill = nullptr;

  void clear() { *this = railing_group_set(); }
  void delete_all();
  void remove_empty_plan_groups();
};

// The settings check: the unit length of one paper millimetre, and (with
// the context's run-check flag) the checks of the settings.
kxerror& gz_check(const gelaender_zaun& s, kxerror& out, const regen_context* context, regen_check_record* record);
kxerror gz_check_settings(const gelaender_zaun& s, kxerror_list& list);

// The request a recalculation hands to the drawing: the railing's parent,
// the scale of the layer (or symbol or viewport) that holds the railing, 1
// without one, and the settings check switched on.
regen_context gz_regen_context(KDObjectHandle object);

// Draws the railing into the object; on failure the object holds the
// placeholder and the result the error.
kxerror& gz_regenerate(gelaender_zaun& s, kxerror& result, regen_context& context, KDObjectHandle object);

// The handrail band of the plan: the path offset by half the band width to
// both sides, closed (a ring of two polygons on a closed path).
std::vector<std::vector<WorldPt>> gz_band_outline(const gz_path& path, double width);
// The path a plan band follows: on an open path the handrail's (or with
// false the infill's) band ends at the outer faces of the first and the last
// post when the settings say so; a handrail drawn as a line otherwise takes
// its start and end extensions beyond the first and the last edge.
gz_path gz_band_path(const gelaender_zaun& s, const gz_path& path, tag_positionen_class* posts, bool handrail);

// A point d beyond from, on the line from towards through from.
WorldPt gz_point_beyond(const WorldPt& from, const WorldPt& towards, double d);
// An open path lengthened by the handrail's start and end extensions of a
// sloped railing (horizontal or oblique, as chosen).
void gz_extend_by_handrail(const gelaender_zaun& s, std::vector<WorldPt>& pts);

// The infill's bays: the posts ordered along the path (pseudo-posts added at
// the free ends of an open path unless the infill ends at the posts), and
// one segment path per kept piece between one record's face after and the
// next one's face before (on a closed path the last across the start to the
// first), in bay order.
struct gz_infill_bays {
  std::vector<position_pfosten> posts;
  std::vector<gz_path> pieces;
  bool free_start = false, free_end = false;
};
// The path the infill's bays are laid along: a path with arcs as the points
// of its curve, only its own corner vertices marked as corners (kind 0).
gz_path gz_infill_path(KDObjectHandle object, const gz_path& path);
gz_infill_bays gz_lay_out_infill(const gelaender_zaun& s, const gz_path& path, tag_positionen_class& posts);
