// The railing's drawing: its plan (handrail band, posts, wall attachments,
// their projecting arms, the bare path) and its model (handrail body,
// posts, wall brackets, infill frame members, bars and panes), each part in
// its own group, or the red placeholder when anything fails.
#pragma once

#include "GZPlanCuts.h"
#include "GZPositions.h"
#include "GZSettings.h"
#include "kx/kxbuilder.h"
#include "kx/kxregen.h"

// The groups of one drawn railing, slots 1 to 13 after the object. The
// geometry driver's account calls this group set railing_group_set, with
// clear, delete_all and remove_empty_plan_groups, and lists what each of its
// fourteen handles holds; the settings record's account defines the record
// with its init and the steps of its two deletions, and those names hold.
struct gz_part_groups {
  KDObjectHandle object = nullptr;
  KDObjectHandle plan = nullptr, plan_handrail = nullptr, plan_posts = nullptr, plan_ends = nullptr,
                 plan_attachments = nullptr, plan_path = nullptr, plan_infill = nullptr;
  KDObjectHandle model = nullptr, model_handrail = nullptr, model_posts = nullptr, model_brackets = nullptr,
                 frame = nullptr, infill = nullptr;

  void init() { *this = gz_part_groups(); }
  void delete_groups();
  void prune_empty_groups();
};

// The settings check: the unit length of one paper millimetre, and (with
// the context's run-check flag) the checks of the settings.

// The request a recalculation hands to the drawing: the railing's parent,
// the scale of the layer (or symbol or viewport) that holds the railing, 1
// without one, and the settings check switched on.
regen_context gz_regen_context(KDObjectHandle object);


// A band of the band path: the host's offsets of copies of it (arcs kept)
// by half the width to either side; on an open path the one offset on and
// the other back, closed; on a closed one the outer offset with the inner
// one attached as its auxiliary object, a ring. vertexSetting: the copies'
// vertices get the host's vertex setting. Null when the host makes no
// offsets.
KDObjectHandle gz_band_outline(const gz_path& band, double width, bool vertexSetting = false,
                               bool startVertex = false, bool endVertex = false);
// The path a plan band follows, its vertex kinds kept: on an open path the
// handrail's (or with false the infill's) band ends at the outer faces of
// the first and the last post when the settings say so (a closed infill
// band too); a handrail drawn as a line otherwise takes its start and end
// extensions beyond the first and the last edge.
gz_path gz_band_path(const gelaender_zaun& s, const gz_path& path, tag_positionen_class* posts, bool handrail);
// The width of the infill band in plan (metres).
double gz_infill_band_width(const gelaender_zaun& s);

// The builders of the plan. The two bands: the object's band (null when
// none is drawn) for the first and the last post points (null: no
// trimming), with the band's end points for the cuts (undefined where
// none): the handrail's only where it is cut, the infill's always; the
// infill band of width 0 is its path as a line (isLine).
KDObjectHandle gz_handrail_outline(const gelaender_zaun& s, KDObjectHandle object, const WorldPt* firstPost,
                                   const WorldPt* lastPost, WorldPt& start, WorldPt& end);
KDObjectHandle gz_infill_outline(const gelaender_zaun& s, KDObjectHandle object, const WorldPt* firstPost,
                                 const WorldPt* lastPost, bool& isLine, WorldPt& start, WorldPt& end);
// The plan symbols of the posts (with bit 0x2 or in the position dialogs'
// preview, the chosen entry highlighted) and of the wall attachments, into
// the container, the first and last post (every attachment) cut at the
// angled ends of an open railing through start and end.
void gz_post_symbols(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle container,
                     tag_positionen_class& posts, const WorldPt& start, const WorldPt& end);
void gz_wall_attachment_symbols(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle container,
                                tag_positionen_wandbef_class& walls, const WorldPt& start, const WorldPt& end);
// The projecting arms of posts and of wall attachments, when the settings
// show them in plan or always.
void gz_post_arms(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle container, tag_positionen_class& posts,
                  bool always);
void gz_wall_attachment_arms(const gelaender_zaun& s, KDObjectHandle object, KDObjectHandle container,
                             tag_positionen_wandbef_class& walls, bool always);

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
  std::vector<gz_path> curves;  // the bays' segment paths as cut, arcs kept
  std::vector<gz_path> pieces;  // the same as the host draws them, every point a corner
  bool free_start = false, free_end = false;
};
// The path the infill's bays are laid along: a path with arcs as the points
// of its curve, only its own corner vertices marked as corners (kind 0).
gz_path gz_infill_path(KDObjectHandle object, const gz_path& path);
// The bays laid out along path (the infill path above) and cut from drawn,
// the object's own path, by the host, arcs kept: every piece holds the
// vertices, kinds and radii of its part of the curve.
gz_infill_bays gz_lay_out_infill(const gelaender_zaun& s, const gz_path& path, const gz_path& drawn,
                                 tag_positionen_class& posts);
