// Walks over an object and its members that set variables and classes,
// reversing vertex order, the 'KX9D' tagged block of objects, moving
// auxiliary objects, measuring polygons by their vertices and small value
// helpers of the object operations.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

struct CallBackBlock;

kxerror& kx_ok_result(kxerror& e);
int32_t kx_store_int(int32_t& out, int32_t v);
void kx_index_none(int32_t& out);
bool kx_index_valid(const int32_t& v);
bool kx_is_near_zero(double x);
void kx_clamp_unit_interval(double& x);
// Sets target to code when x is not acceptable: positive always, 0 with flag
// bit 0, negative with bit 1, the undefined marker never; nothing while
// inactive or when target is above 0.
void kx_flag_invalid_value(double x, bool active, int32_t flags, int32_t code, int16_t& target);
bool kx_is_null_object(CallBackBlock* doc, KDObjectHandle object);
bool kx_set_object_real(CallBackBlock* doc, KDObjectHandle object, int16_t variable, double v);

// Over the object and all its members (objects of type 0 skipped).
void kx_set_flags_701_on(CallBackBlock* doc, KDObjectHandle object);
void kx_set_flags_705_on(CallBackBlock* doc, KDObjectHandle object);
void kx_set_flag_702_tree(CallBackBlock* doc, KDObjectHandle object);
// Variables 752 = a, 751 = b, 750 = c.
void kx_set_level_flags(KDObjectHandle object, bool a, bool b, bool c);
void kx_set_class_tree(KDObjectHandle object, int32_t classIndex);
// Members hidden at the level (variable 750, 752, 751 for levels 0, 1, 2)
// deleted; a negative level keeps every member and descends.
void kx_delete_hidden_members(const int32_t& level, CallBackBlock* doc, KDObjectHandle& holder);
void kx_delete_object_with_undo(KDObjectHandle object);

void kx_reverse_poly3d(CallBackBlock* doc, KDObjectHandle poly);
// Polygons and polylines, each vertex keeping its type and radius.
void kx_reverse_poly(CallBackBlock* doc, KDObjectHandle object);
void kx_reverse_point_array(WorldPt* points, int32_t n);
void kx_swap_point_arrays(WorldPt* a, int32_t& na, WorldPt* b, int32_t& nb);

// A small data record that lives on a host object as the tagged block of
// its tag. The size is the byte size of the record object, the 8-byte
// header in front of the size field (its table of virtual operations)
// counted; the subclass's fields follow the tag. A subclass's init sets
// size and tag; a record whose fields are stored in another byte order
// converts them in its byte-order hook, which is applied before the record
// is stored and again afterwards (and after it is loaded).
class kx_tag {
 public:
  kx_tag() = default;
  virtual ~kx_tag() = default;
  kx_tag(const kx_tag&) = default;
  kx_tag& operator=(const kx_tag&) = default;
  virtual void init() {}
  virtual void hook() {}
  virtual void call_hook() { hook(); }
  virtual void swap_byte_order() {}

  int32_t size = 0;
  int32_t tag = 0;
};
static_assert(sizeof(kx_tag) == 16, "the record header, size and tag");

// The cleanup-lock tag that keeps a definition from the host's clean-up of
// unused resources: size 16, tag 'KXas', no fields of its own.
class aufraeumen_sperren_tag : public kx_tag {
 public:
  aufraeumen_sperren_tag() { aufraeumen_sperren_tag::init(); }
  void init() override;
};
static_assert(sizeof(aufraeumen_sperren_tag) == 16, "the cleanup-lock tag has no fields");

// (8, 'KX9D').
void kx_tag_init(kx_tag& r);
void kx_tag_set(kx_tag& r, int32_t tag);
bool kx_tag_refresh(kx_tag& r, CallBackBlock* doc, KDObjectHandle object);
bool kx_tag_ensure(kx_tag& r, CallBackBlock* doc, KDObjectHandle object);
// Stores the cleanup-lock tag on the object (tag_setzen): an existing block
// is reused.
bool kx_set_cleanup_lock(CallBackBlock* doc, KDObjectHandle object);
bool kx_has_kx9d_data(CallBackBlock* doc, KDObjectHandle object);
KDObjectHandle kx_find_kx9d_aux_object(CallBackBlock* doc, KDObjectHandle object);
bool kx_move_aux_objects(CallBackBlock* doc, KDObjectHandle from, KDObjectHandle to);
void kx_remove_aux_objects(CallBackBlock* doc, KDObjectHandle object);

// Polygons (type 5, or a polygon-capable type through a temporary polygon)
// measured by their vertices; -9876 for other types or fewer than two
// vertices. The length leaves out the closing edge, and for closed objects
// of types 6 and 12 the last edge too.
double kx_vertex_perimeter(CallBackBlock* doc, KDObjectHandle object);
double kx_vertex_length(CallBackBlock* doc, KDObjectHandle object);
// The shoelace area of the vertices (each coordinate through the routine-82
// length factor), answered as the host's own area scaled by the power of
// ten that comes closest to it when that is nearer than the host's area;
// -9876 for types that give no polygon.
double kx_vertex_area(CallBackBlock* doc, KDObjectHandle object);
// The vertices of a polygon, or of a polygon-capable object through a
// temporary polygon; false for other types.
bool kx_polygon_vertices(CallBackBlock* doc, KDObjectHandle object, std::vector<WorldPt>& out);
// The vertices of a polygon (type 5), or of the temporary polygon the host
// converts any other object to (deleted again); false when the host converts
// nothing.
bool kx_converted_polygon_vertices(CallBackBlock* doc, KDObjectHandle object, std::vector<WorldPt>& out);
// The object's own vertices as the host's polygon routines read them.
void kx_object_vertices(CallBackBlock* doc, KDObjectHandle object, std::vector<WorldPt>& out);
// out = the host's length of the object (0 for a null object); true when it
// is not 0 within 1e-10.
bool kx_host_length_nonzero(KDObjectHandle object, double& out, bool flag);

// A duplicate of the first shape object (types 3, 4, 5, 6, 8, 13, 21) on the
// auxiliary list after its first entry; null when there is none.
KDObjectHandle kx_copy_first_shape_aux(CallBackBlock* doc, KDObjectHandle object);
// A duplicate of the saved shape placed after the first auxiliary object,
// unless the list already holds a shape after its first entry; nothing
// without both handles or without an auxiliary list.
void kx_restore_shape_aux(CallBackBlock* doc, KDObjectHandle saved, KDObjectHandle object);

// Over the object and all its members: a part-3 texture mapping whose first
// flag is set is marked (value 0, the short at 148 = 1) and written back.
void kx_mark_texture_mappings(KDObjectHandle object);

// Auto-classing by the document's class-name standard: whether it is on;
// one object put into the standard class of the universal name when it is
// not already there; a tree (members first with the flag) after the
// standard class is made where missing or unusable. The universal name is
// the key of the standard's first column, as the KX objects take it from
// kKXStandardClassNames; the document's standard maps it to its class.
// Also called kx_auto_classing_on where the railing's, grade's and plant's
// account speaks of it; the two texts differ, and the object-tree routines
// name it kx_is_auto_classing_on, which holds.
bool kx_is_auto_classing_on();
void kx_auto_class_object(KDObjectHandle object, const TXString& universalName);
void kx_auto_class_tree(KDObjectHandle object, const TXString& universalName, bool members);
double kx_distance_weighted(const WorldPt& a, const WorldPt& b, const double& w);
void kx_replace_if_equal(TXString& text, const TXString& a, const TXString& b, bool& done);
// Climbs from the object itself to a wall (found, true); symbol definitions and plug-in objects met
// on the way are the owner; a layer or the top ends with false.
bool kx_find_wall_or_owner(KDObjectHandle object, KDObjectHandle& found, KDObjectHandle& owner);

// Unites the solids (type 84, at most 500, in member order) of the
// container, groups first, into one: each union's result code becomes the
// error (KX errors 44 to 52) and stops the work; each result goes into the
// container with variable 630 off. One solid changes nothing.
void kx_union_container_solids(kxerror& error, KDObjectHandle container);
// The index of the class of the name (-9876 for an empty name or none);
// the name of a class index.
void kx_class_index_by_name(CallBackBlock* doc, const TXString& name, int16_t& out);
void kx_class_name_by_index(int16_t index, TXString& out);

bool kx_true();
void kx_no_op();
// Over the object and all its members: working planes cleared, or set to
// the ground (0).
void kx_clear_planar_refs(KDObjectHandle object);
void kx_set_planar_refs_zero(KDObjectHandle object);
// Over the object and all its members: the host is told each is about to
// change (marked for update), before it is converted, swept or moved.
void kx_update_object_tree(KDObjectHandle object);
// Members first, then the object itself (not a group, a plug-in object or
// type 0) turned about the centre and reset; with the flag each keeps its
// selection state, set again so the host redraws it.
void kx_rotate_tree(CallBackBlock* doc, KDObjectHandle& object, const WorldPt& centre, double degrees,
                    bool refreshSelection);
void kx_reset_and_select(KDObjectHandle& object);
void kx_reset_select_refresh(KDObjectHandle& object);
// The auxiliary objects of a duplicate of the object moved to the target
// (the duplicate stays); false without both.
bool kx_move_aux_of_duplicate(CallBackBlock* doc, KDObjectHandle object, KDObjectHandle target);
// The auxiliary objects of a duplicate moved onto a new locus far outside
// the drawing; the duplicate is deleted and the locus answered.
KDObjectHandle kx_aux_objects_to_locus(CallBackBlock* doc, KDObjectHandle object);
// P becomes (along, across) relative to the line A-B: across the signed
// distance from the line, along the distance from A to the foot, negative
// before A; the answer is the point-between flag of the foot.
bool kx_point_to_line_coords(const WorldPt& a, const WorldPt& b, WorldPt& p);
// The object itself when its label ('KXip' text of a symbol instance)
// equals the label, else the first match among its members, depth first.
KDObjectHandle kx_find_symbol_by_label(KDObjectHandle object, const TXString& label);
// A type other than the polygon that the host converts to one for vertex
// measures: its traits masked with 0x8D are 0x89.
bool kx_is_polygon_capable(int16_t type);
// An arc of the circle about the centre through the host's arc in a box
// (top y + r, left x - r, bottom y - r, right x + r).
KDObjectHandle kx_create_circle_arc(CallBackBlock* doc, const WorldPt& centre, double r, double start, double sweep);
