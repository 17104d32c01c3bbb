/*
 * Adds two menu commands for grade objects: one sets a 3D locus at grade height points, the other
 * builds a solid between two to four grades. The host gets an event sink from a menu object, and
 * the sink's DoInterface brackets a static Run with one undo event. Both Runs collect handles
 * through Visit, read the grade records and carry the ends through the object's matrix into world
 * coordinates. The volume command goes on to add closing edges, chain them into a ring, and cut an
 * extrusion with the resulting 3D polygon. Nothing is kept from one run to the next.
 */
#include "HBMenus.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "HBGrade.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxgeom3d.h"
#include "kx/kxheightref.h"
#include "kx/kxlines.h"
#include "kx/kxstringfiles.h"
#include "kx/kxlocale.h"
#include "kx/kxgeom2d.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

using namespace YDFC::ExtensionSupport;

namespace {

const MenuDefinitionByName kLociMenu{1, 0, "13000 CHp_auf_GG_Menu", "1", "13000 CHp_auf_GG_Menu", "2",
                                     "Balloon Help Menue", "kBallonHelpMenue", 16, 0, 0, nullptr};
const MenuDefinitionByName kVolumeMenu{1, 0, "14000 Volume_from_Grade_Menu", "1", "14000 Volume_from_Grade_Menu", "2",
                                       "Balloon Help Menue Create Volume", "kBallonHelpMenueVolumeFromGrade", 21, 0, 0,
                                       nullptr};

// Both texts come from the same string list: Alert(14004, 7, 8) shows string 7 as the message and
// string 8 as the advice.
void Alert(int16_t list, int16_t text, int16_t advice) {
  TXString t, a;
  kx_get_string_ids(gHostCallBack, t, list, text);
  kx_get_string_ids(gHostCallBack, a, list, advice);
  gSDK->ShowAlert(t, a, false, TXString(), TXString(), TXString());
}

// Opens the undo event and names it with string 1 of the list. The caller must close it with
// EndUndoEvent.
void BeginUndo(int16_t list) {
  gSDK->BeginUndoEvent(21);
  TXString name;
  kx_get_string_ids(gHostCallBack, name, list, 1);
  kx_name_undo_event(name);
}

WorldPt3 Through(const TransformMatrix& m, double x, double y, double z) {
  WorldPt3 out{};
  YDFC::Math::HostMatrixTransformPoint(WorldPt3{x, y, z}, m, out);
  return out;
}

// The objects of a traversal (only the grades when asked), in its order.
void Visit(int16_t options, bool gradesOnly, handles_in_zeichnung_array& out) {
  // The callback captures nothing, so the list and the filter reach it through the void pointer.
  // This struct lives on the stack and must outlast the traversal, which it does because
  // ForEachObject is called from this same function.
  struct Env {
    handles_in_zeichnung_array& out;
    bool gradesOnly;
  } env{out, gradesOnly};
  gSDK->ForEachObject(options, [](KDObjectHandle h, CallBackBlock*, void* e) {
    auto* env = static_cast<Env*>(e);
    if (!env->gradesOnly || is_grade_object(h)) env->out.add_item(&h);
  }, &env);
}

class HP_AUF_GG_Globals_MenuSink : public YDMenu_EventSink {
 public:
  explicit HP_AUF_GG_Globals_MenuSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  // The work sits in Run so that its early returns still come back here and the undo event is
  // closed on each of them.
  void DoInterface() override {
    BeginUndo(13003);
    Run();
    gSDK->EndUndoEvent();
  }

 private:
  static void Run() {
    if (gSDK->GetSelectionCount() <= 0) {
      Alert(13004, 1, 2);
      return;
    }
    bool found = false;
    handles_in_zeichnung_array objects;
    // The handles are gathered before the first locus is created, so new objects cannot turn up in
    // the traversal. The filter is off here; the attached data and the record read below pick out
    // the grades.
    Visit(0, false, objects);
    for (int k = 0; k < objects.size(); ++k) {
      KDObjectHandle o = *objects.item_at(k);
      if (!gSDK->FindAttachedData(o, kHBTag)) continue;
      hoehenpunkte r;
      grade_record_reset(r, false);
      if (r.aus_objekt_lesen(o).failed()) continue;
      // Set as soon as one grade can be read: a grade with neither height point switched on makes
      // no locus, yet still suppresses the "nothing found" alert.
      found = true;
      TransformMatrix m;
      JD_GetEntityMatrix(gHostCallBack, o, &m);
      // Bits 1 and 2 say whether this grade draws the height point of its start and end. Where
      // grades share a corner and one of them draws it, the corner gets one locus rather than
      // several on top of each other.
      if (r.has(1)) Locus(Through(m, r.m_start_pkt.x, r.m_start_pkt.y, hb_mm(r.m_pkt_1)));
      if (r.has(2)) Locus(Through(m, r.m_end_pkt.x, r.m_end_pkt.y, hb_mm(r.m_pkt_2)));
    }
    if (!found) Alert(13004, 3, 4);
  }
  static void Locus(const WorldPt3& p) {
    if (KDObjectHandle l = gSDK->CreateLocus3D(p)) JD_RecordNewObjectForUndo(gHostCallBack, l);
  }
};

bool Same(const WorldPt3& a, const WorldPt3& b) { return kx_points_equal_1e10(a, b); }
WorldPt Plan(const WorldPt3& p) {
  WorldPt q;
  q.x = p.x;
  q.y = p.y;
  return q;
}
// Tests in plan only, with heights dropped, so edges passing over one another at different heights
// still count as crossing. Parallel lines never do.
bool Cross(const WorldPt3& a, const WorldPt3& b, const WorldPt3& c, const WorldPt3& d) {
  bool parallel = false, within = false;
  WorldPt p;
  kx_line_intersection_2d(Plan(a), Plan(b), Plan(c), Plan(d), parallel, within, p);
  return !parallel && within;
}

class Volume_From_Grade_Globals_MenuSink : public YDMenu_EventSink {
 public:
  explicit Volume_From_Grade_Globals_MenuSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override {
    BeginUndo(14003);
    Run();
    gSDK->EndUndoEvent();
  }

 private:
  static void Run() {
    const int32_t count = gSDK->GetSelectionCount();
    // The limit counts selected objects of any kind, not only grades.
    if (count < 2 || count > 4) {
      Alert(14004, 1, 2);
      return;
    }
    // One edge a grade, start then end, in world coordinates.
    std::vector<WorldPt3> pts;
    handles_in_zeichnung_array collected;
    Visit(32, true, collected);
    for (int k = 0; k < collected.size(); ++k) {
      KDObjectHandle o = *collected.item_at(k);
      TransformMatrix m;
      JD_GetEntityMatrix(gHostCallBack, o, &m);
      hoehenpunkte r;
      grade_record_reset(r, false);
      // Unreadable grades are skipped, and eight points, that is four grades, are the most the
      // list takes.
      if (r.aus_objekt_lesen(o).failed() || pts.size() >= 8) continue;
      pts.push_back(Through(m, r.m_start_pkt.x, r.m_start_pkt.y, hb_mm(r.m_pkt_1)));
      pts.push_back(Through(m, r.m_end_pkt.x, r.m_end_pkt.y, hb_mm(r.m_pkt_2)));
    }
    // The closing edges follow the selection count; a selected object that
    // is no readable grade leaves its pair out of the list.
    const size_t grades = pts.size() / 2;
    if (count == 2 && grades >= 2) {
      // Indices 0 and 1 are the ends of the first grade, 2 and 3 those of the second. For a shared
      // corner, 1 - p[0] and 5 - p[1] give the opposite ends: with {1, 2} matching, the closing
      // edge runs from point 0 to point 3 and completes a triangle.
      const int pairs[4][2] = {{0, 2}, {0, 3}, {1, 2}, {1, 3}};
      bool shared = false;
      for (const auto& p : pairs)
        if (!shared && Same(pts[size_t(p[0])], pts[size_t(p[1])])) {
          shared = true;
          pts.push_back(pts[size_t(1 - p[0])]);
          pts.push_back(pts[size_t(5 - p[1])]);
        }
      if (!shared) {
        const WorldPt3 s1 = pts[0], e1 = pts[1], s2 = pts[2], e2 = pts[3];
        if (Cross(s1, e1, s2, e2)) {
          pts.insert(pts.end(), {e1, s2, s1, e2});
        } else {
          pts.insert(pts.end(), {s1, s2, e1, e2});
        }
      }
    } else if (count == 3) {
      // An end is free when no other grade has an end there; j / 2 != i / 2 keeps a grade from
      // matching itself. For a chain where point 1 equals 2 and 3 equals 4, points 0 and 5 remain
      // and form the closing edge. Three grades that already form a triangle add none.
      const size_t ends = pts.size();
      std::vector<WorldPt3> free;
      for (size_t i = 0; i < ends; ++i) {
        bool joined = false;
        for (size_t j = 0; j < ends; ++j)
          if (j / 2 != i / 2 && Same(pts[i], pts[j])) joined = true;
        if (!joined) free.push_back(pts[i]);
      }
      for (size_t i = 0; i + 1 < free.size(); i += 2) pts.insert(pts.end(), {free[i], free[i + 1]});
    }
    const size_t edges = pts.size() / 2;
    for (size_t i = 0; i < edges; ++i)
      for (size_t j = i + 1; j < edges; ++j) {
        const WorldPt3 &a = pts[2 * i], &b = pts[2 * i + 1], &c = pts[2 * j], &d = pts[2 * j + 1];
        // Edges with a common corner naturally meet there, so they are exempt; any other crossing
        // would make the outline cut itself, and the command stops.
        if (Cross(a, b, c, d) && !Same(a, c) && !Same(a, d) && !Same(b, c) && !Same(b, d)) {
          Alert(14004, 5, 6);
          return;
        }
      }
    // Chain the edges into an outline from the first grade.
    if (edges < 2) {
      Alert(14004, 7, 8);
      return;
    }
    std::vector<WorldPt3> outline{pts[0], pts[1]};
    std::vector<bool> taken(edges, false);
    taken[0] = true;
    bool closed = false;
    // The list holds at most eight edges, so seven remain after the first, and a pass that takes
    // none means no later one will. Edges AB, CD, BC, DA need two passes: the first adds only C,
    // the second adds D and closes with DA.
    for (int pass = 0; pass < 7 && !closed; ++pass) {
      for (size_t i = 1; i < edges && !closed; ++i) {
        if (taken[i]) continue;
        const WorldPt3 &a = pts[2 * i], &b = pts[2 * i + 1];
        const WorldPt3& last = outline.back();
        const bool forward = Same(a, last), backward = Same(b, last);
        if (!forward && !backward) continue;
        taken[i] = true;
        const WorldPt3& next = forward ? b : a;
        // Returning to the first point closes the ring only once every edge is used, so a stray
        // edge ends in the alert below. The closing point is not appended, which leaves each
        // corner of a plain ring in the outline once.
        if (Same(next, outline.front()) && std::count(taken.begin(), taken.end(), false) == 0)
          closed = true;
        else
          outline.push_back(next);
      }
    }
    if (!closed) {
      Alert(14004, 7, 8);
      return;
    }
    // The outline in a work array of 10000 points, the rest undefined, and
    // checked for one plane (three or fewer points always pass). The
    // command's routines call the check kx_is_planar_3d; the KX library's
    // routine is wp3_array_is_planar.
    std::vector<WorldPt3> work(10000, WorldPt3{1e100, 1e100, 1e100});
    std::copy(outline.begin(), outline.end(), work.begin());
    if (!wp3_array_is_planar(work.data(), int32_t(outline.size()))) {
      Alert(14004, 9, 10);
      return;
    }
    YDFC::Math::YDPolygon3D ring;
    for (const WorldPt3& p : outline) ring.AddVertex(p.x, p.y, p.z);
    ring.SetClosed(true);
    if (!ring.IsClockwise()) {
      ring.Reverse();
      // Turned along with the ring so that the plan polyline built from it below runs in the same
      // direction.
      std::reverse(outline.begin(), outline.end());
    }
    YDFC::YDObjects::YDPolygon3DObj polygonObject(ring);
    KDObjectHandle polygon = polygonObject.GetHandle();
    // The outline's heights are the grades' own: above the layer's plane,
    // not its elevation.
    if (polygon) {
      gSDK->MoveObject3D(polygon, 0, 0, -kx_layer_elevation(polygon));
      JD_SetObjectVisible(gHostCallBack, polygon, true);
    }
    KDObjectHandle plan = gSDK->CreatePolyline();
    // Starting values beyond any real height, so the first point replaces both. Heights 2000, 5000
    // and 3000 give an extrusion from 2000 to 5000.
    double low = 1e300, high = -1e300;
    for (const WorldPt3& p : outline) {
      gSDK->AddPolylineVertex(plan, Plan(p), 0, 0, true);
      low = std::min(low, p.z);
      high = std::max(high, p.z);
    }
    gSDK->SetPolyClosed(plan, true);
    KDObjectHandle extrude = gSDK->CreateExtrude(low, high);
    gSDK->AddObjectToContainer(plan, extrude);
    KDObjectHandle solid = nullptr;
    // A result below 1 is taken as success: the selection is cleared and the new solid, if there
    // is one, is selected and recorded for undo. From 1 upwards the alert appears, and the
    // extrusion and any solid handed back are deleted.
    if (gSDK->CreateVolumeFromPolygon(polygon, extrude, solid) < 1) {
      gSDK->DeselectAllObjects();
      if (solid) {
        JD_SetObjectSelected(gHostCallBack, solid, true);
        JD_RecordNewObjectForUndo(gHostCallBack, solid);
      }
    } else {
      Alert(14004, 11, 12);
      YDFC::YDObjects::YDObject::DeleteObject(extrude, false);
      if (solid) YDFC::YDObjects::YDObject::DeleteObject(solid, false);
    }
  }
};

class CHp_auf_GG_Menu : public YDExtensionMenu {
 public:
  explicit CHp_auf_GG_Menu(CallBackBlock* block) : YDExtensionMenu(block, kLociMenu, nullptr, 0) {}
  // Returns a reference, so the text is held in a member; a local string would be gone when the
  // caller reads it.
  const TXString& GetUniversalName() override {
    fName = TXString("KX3DPolysTo3DLoci");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    // Gives null instead of throwing when memory runs out.
    return new (std::nothrow) HP_AUF_GG_Globals_MenuSink(owner);
  }

 private:
  TXString fName;
};

class CVolume_from_Grade_Menu : public YDExtensionMenu {
 public:
  explicit CVolume_from_Grade_Menu(CallBackBlock* block) : YDExtensionMenu(block, kVolumeMenu, nullptr, 0) {}
  const TXString& GetUniversalName() override {
    fName = TXString("KXCreateVolumeFromGrade");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) Volume_From_Grade_Globals_MenuSink(owner);
  }

 private:
  TXString fName;
};

}  // namespace

IYDUnknown* grade_make_loci_menu(CallBackBlock* block) { return new (std::nothrow) CHp_auf_GG_Menu(block); }
IYDUnknown* grade_make_volume_menu(CallBackBlock* block) { return new (std::nothrow) CVolume_from_Grade_Menu(block); }
// Must name the same class that grade_make_loci_menu creates, since the object arrives only as an
// IYDUnknown pointer.
bool grade_destroy_loci_menu(IYDUnknown* object) { return DestroyModuleObjectAs<CHp_auf_GG_Menu>(object); }
bool grade_destroy_volume_menu(IYDUnknown* object) { return DestroyModuleObjectAs<CVolume_from_Grade_Menu>(object); }
