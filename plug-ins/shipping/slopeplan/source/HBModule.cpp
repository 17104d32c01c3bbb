// The slope plan's entry: the grade tool "KXGrade", the grade object
// "Grade KX" with its site-modifier provider, and the site-model listener.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "HBDialogs.h"
#include "HBGrade.h"
#include "HBMenus.h"
#include "HBNetwork.h"
#include "HBRecord.h"
#include "HostRoutines.h"
#include "IDTMExtensions.h"
#include "IExtendedProps.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "kx/kxalerts.h"
#include "ydfc/math/YDLine2D.h"
#include "kx/kxhostsignals.h"
#include "kx/kxlines.h"
#include "kx/kxobjecttree.h"
#include "kx/kxconversions.h"
#include "kx/kxdebug.h"
#include "kx/kxlocale.h"
#include "kx/kxfilecalls.h"
#include "kx/kxhostvars.h"
#include "kx/kxlayerscale.h"
#include "kx/kxparameterstates.h"
#include "kx/kxpiotable.h"
#include "kx/kxrecords.h"
#include "kx/kxstringfiles.h"
#include "kx/kxxmlsettings.h"
#include "kx/kxutilities.h"
#include "kx/kxmembers.h"
#include "kx/kxwaitcursor.h"
#include "kx/kxgeom2d.h"
#include "kx/kxwallfeedback.h"
#include "TXGenericArray.h"
#include "kx/kxnumeric.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/tools/WidgetsProvider.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

namespace {

constexpr YDIID kToolClass = YDIID::FromString("{DD185AFB-EBD8-48D8-A25F-FA0BBE711F57}");
constexpr YDIID kObjectClass = kHBObjectClass;
constexpr YDIID kListenerClass = YDIID::FromString("{352D084B-1410-43BC-9DB6-325553662C3F}");
constexpr const char* kToolNames = "11993 kGradeToolNameAndCategoryStrings";
// The names of the tool's undo steps.
constexpr int32_t kToolUndoStrings = 11001;

// Pick and update; the 2D cursor, constrained, with screen hints; no
// planar context (the inverted fields store 0 for true).
const ToolDefinitionByName kToolDefinition = {
    0, "", {1, 0, 0, 0, 0, 0, 0, 1}, kToolNames, "1", 0, 0, 1, 0, kToolNames, "1", kToolNames, "2",
    "Balloon Help Tool", "kBallonHelpTool", 16, 0, 0, "", "slopeplan/Images/Hoehenpunkte be KX.png",
    "Yardlow/Cursors/WinArrow.png"};
const ParametricDefinitionByName kObjectDefinition = {kHBObjectNames, "1", 0, true, true, true, true, false, false};

// The world point of an object-relative grade point.
hb_point World(KDObjectHandle o, const hb_point& p) {
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, o, &m);
  return hb_point{p.x + m.mat[3][0], p.y + m.mat[3][1]};
}

// A grade's point taken through its whole transformation (turned as well as
// moved), and a world point back into the grade's own coordinates.
hb_point Placed(KDObjectHandle o, const hb_point& p) {
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, o, &m);
  return hb_point{p.x * m.mat[0][0] + p.y * m.mat[1][0] + m.mat[3][0],
                  p.x * m.mat[0][1] + p.y * m.mat[1][1] + m.mat[3][1]};
}
hb_point Unplaced(KDObjectHandle o, const hb_point& p) {
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, o, &m);
  const double x = p.x - m.mat[3][0], y = p.y - m.mat[3][1];
  const double det = m.mat[0][0] * m.mat[1][1] - m.mat[0][1] * m.mat[1][0];
  if (std::fabs(det) < 1e-12) return hb_point{x, y};
  return hb_point{(x * m.mat[1][1] - y * m.mat[1][0]) / det, (y * m.mat[0][0] - x * m.mat[0][1]) / det};
}

// The network records each grade it writes for undo; the site model's
// notification writes without.
void Rewrite(KDObjectHandle o, hoehenpunkte& r, bool forUndo = true) {
  if (forUndo) gSDK->RecordObjectBeforeChange(o);
  r.in_objekt_schreiben(o, true);
  YDFC::YDObjects::YDObject::ResetObject(o);
  r.set(2048, true);
  r.in_objekt_schreiben(o, false);
}

void CopyHandles(const handles_in_zeichnung_array& from, handles_in_zeichnung_array& to) {
  to.clear();
  for (int k = 0; k < from.size(); ++k) to.add_item(from.item_at(k));
}

bool HasHandle(const handles_in_zeichnung_array& list, KDObjectHandle h) {
  for (int k = 0; k < list.size(); ++k)
    if (*list.item_at(k) == h) return true;
  return false;
}

// Two world points are one point when they agree within 1e-8 in document
// units.
bool Same(const hb_point& a, const hb_point& b) {
  return std::fabs(kx_mm_to_document_units(a.x) - kx_mm_to_document_units(b.x)) < 1e-8 &&
         std::fabs(kx_mm_to_document_units(a.y) - kx_mm_to_document_units(b.y)) < 1e-8;
}

// The tool's test of two points: the KX library's, within 1e-8 in x and in
// y (drawing units).
bool SamePoint(const hb_point& a, const hb_point& b) {
  WorldPt p{}, q{};
  p.x = a.x, p.y = a.y, q.x = b.x, q.y = b.y;
  return kx_points_equal_2d(p, q);
}

// The distance of p along a to b when p lies on the segment within 1e-4
// (the SDK's 2D line test); -1 otherwise. The tool's height pick takes only
// points clear of both ends (interiorOnly); the network's join and split
// tests take every point the line test accepts.
double Along(const hb_point& a, const hb_point& b, const hb_point& p, bool interiorOnly = true) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len < 1e-8) return -1;
  if (!YDFC::Math::YDLine2D(a.x, a.y, b.x, b.y).IsPointOnSegment(YDFC::Math::YDPoint2D(p.x, p.y), 1e-4)) return -1;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
  if (!interiorOnly) return std::clamp(t, 0.0, len);
  return t > 1e-4 && t < len - 1e-4 ? t : -1;
}

// Whether the grade (or the object the host answers for a non-grade) lies
// in a group carrying site-modifier data ('srfm').
bool grade_in_modifier_group(KDObjectHandle object) {
  KDObjectHandle h = is_grade_object(object) ? object : gSDK->GetGradeReferenceObject(object);
  for (; h; h = JD_GetParentObject(gHostCallBack, h))
    if (YDFC::YDObjects::YDObject(h).GetType() == 11 && gSDK->FindAttachedData(h, 1936877165)) return true;
  return false;
}

// Sides equal within a tolerance relative to their size.
bool NotAbove(double a, double b) { return a <= b + 1e-13 * std::max(std::fabs(a), std::fabs(b)); }

// Appends to out the grades on W's layer whose boxes touch or overlap W's
// box, W among them, in the order of the document; none when W does not
// lie on a layer.
void grade_collect_neighbours(handles_in_zeichnung_array& out, KDObjectHandle w) {
  // The grade network's neighbour rule looks for W's layer in W's
  // grandparent, while the host's object lists, which say where an object
  // lives, make the container that holds an object on a layer that layer
  // itself (its parent): taken from the grandparent, no grade would ever
  // have a neighbour. The object lists define the containers, so the
  // layer is W's parent.
  KDObjectHandle layer = JD_GetParentObject(gHostCallBack, w);
  if (!layer || YDFC::YDObjects::YDObject(layer).GetType() != 31) return;
  WorldRect wb;
  gSDK->GetObjectBounds(w, wb);
  handles_in_zeichnung_array grades;
  grade_collect_all(326, grades);
  for (int k = 0; k < grades.size(); ++k) {
    const KDObjectHandle o = *grades.item_at(k);
    if (JD_GetParentObject(gHostCallBack, o) != layer) continue;
    WorldRect ob;
    gSDK->GetObjectBounds(o, ob);
    if (NotAbove(ob.left, wb.right) && NotAbove(wb.left, ob.right) && NotAbove(ob.bottom, wb.top) &&
        NotAbove(wb.bottom, ob.top))
      out.add_item(&o);
  }
}

WorldPt WP(const hb_point& p) {
  WorldPt q;
  q.x = p.x, q.y = p.y;
  return q;
}

// Whether two segments meet inside both (an end on the other counts).
bool SegmentsMeet(const hb_point& a, const hb_point& b, const hb_point& c, const hb_point& d) {
  if (a.x >= 1e99 || c.x >= 1e99) return false;
  bool parallel = false, within = false;
  WorldPt p;
  kx_line_intersection_2d(WP(a), WP(b), WP(c), WP(d), parallel, within, p);
  return !parallel && within && kx_point_in_segment_box(p, WP(a), WP(b)) && kx_point_in_segment_box(p, WP(c), WP(d));
}

// Keeping W's slope (global bit 128) when one of its ends moved: with one
// end joined to another grade the free end's height follows the slope W had
// before the move; with neither joined the moved end's height follows; with
// both joined nothing changes.
void KeepSlope(hoehenpunkte& wr, const hoehenpunkte& before, bool startJoined, bool endJoined) {
  kxerror calc;
  if (wr.m_start_pkt_alt_2.x >= 1e99 || wr.m_end_pkt_alt_2.x >= 1e99) return;
  const bool startMoved = !Same(wr.m_start_pkt, wr.m_start_pkt_alt_2), endMoved = !Same(wr.m_end_pkt, wr.m_end_pkt_alt_2);
  if ((!startMoved && !endMoved) || (startJoined && endJoined)) return;
  // The slope before the move: a moved end at its previous point with the
  // height it had at the start of this update; an end that did not move
  // keeps its current height, which a joined neighbour may have given it.
  hoehenpunkte old = wr;
  if (startMoved) {
    old.m_start_pkt = wr.m_start_pkt_alt_2;
    old.m_pkt_1 = before.m_pkt_1;
  }
  if (endMoved) {
    old.m_end_pkt = wr.m_end_pkt_alt_2;
    old.m_pkt_2 = before.m_pkt_2;
  }
  if (grade_heights_and_slope(old, calc, gHostCallBack, false, false, false).failed()) return;
  if (std::hypot(old.m_end_pkt.x - old.m_start_pkt.x, old.m_end_pkt.y - old.m_start_pkt.y) < 1e-8) return;
  bool startFollows;
  if (startJoined || endJoined)
    startFollows = endJoined;  // the free end follows
  else
    startFollows = startMoved && !endMoved;
  wr.m_neigung_in_proz = old.m_neigung_in_proz;
  wr.m_neigung_in_cm = old.m_neigung_in_cm;
  // W's own kinds stay; the follows switch gives the free end's height for
  // this calculation only.
  grade_heights_and_slope(wr, calc, gHostCallBack, false, startFollows, !startFollows);
}

// After W's heights or points changed: grades sharing an end point with W
// take W's height there (W's heights set by the user, bit 8192) or give W
// theirs; one grade draws the height point of a shared corner; a grade W
// ends on the middle of is split there; then the critical grades are marked
// under W's global limits. After a change of the site model (siteModel) or
// inside a site-modifier group every grade is W's neighbour, otherwise the
// grades of W's layer whose boxes touch W's.
void grade_network_update(KDObjectHandle w, std::unique_ptr<hoehenpunkte> record, std::unique_ptr<hoehenpunkte> copy,
                          bool siteModel) {
  kxerror calc;  // the slope calculations answer no error
  if (!record || !copy) return;
  hoehenpunkte& wr = *record;
  // The copy keeps W's heights as they were at the start of this update.
  hoehenpunkte& before = *copy;
  handles_in_zeichnung_array grades, working, neighbours;
  grade_collect_all(326, grades);
  CopyHandles(grades, working);
  // The ends of every grade as the update found them.
  punkte_in_zeichnung_zwischen_array points;
  for (int k = 0; k < grades.size(); ++k) {
    const KDObjectHandle o = *grades.item_at(k);
    hoehenpunkte r;
    if (o == w)
      r = wr;
    else if (r.aus_objekt_lesen(o).failed())
      continue;
    const punkte_in_zeichnung_zwischen ends{o, World(o, r.m_start_pkt), World(o, r.m_end_pkt), r.has(1), r.has(2)};
    points.add_item(&ends);
  }
  const hb_point ws = World(w, wr.m_start_pkt), we = World(w, wr.m_end_pkt);
  // W where it lies, turned grades included: what the next update compares
  // with, and the ends that may split another grade.
  const hb_point ps = Placed(w, wr.m_start_pkt), pe = Placed(w, wr.m_end_pkt);
  if (siteModel || grade_in_modifier_group(w)) {
    CopyHandles(grades, neighbours);
  } else {
    grade_collect_neighbours(neighbours, w);
    const hb_point oldS = wr.m_start_pkt_pkte_vergl_stuff, oldE = wr.m_end_pkt_pkte_vergl_stuff;
    for (hoehenpunkte* c : {&wr, &before}) {
      c->m_start_pkt_pkte_vergl_stuff = ps;
      c->m_end_pkt_pkte_vergl_stuff = pe;
    }
    // Only grades crossing W's new or old segment stay in the working list.
    working.clear();
    for (int k = 0; k < points.size(); ++k) {
      const punkte_in_zeichnung_zwischen& g = *points.item_at(k);
      if (g.h == w || SegmentsMeet(g.s, g.e, ps, pe) || SegmentsMeet(g.s, g.e, oldS, oldE)) working.add_item(&g.h);
    }
  }
  const bool giver = wr.has(8192);
  // Shared end points, in the order of the neighbours, W among them. A
  // giver's marks start afresh at every neighbour, so that each one sharing
  // a point receives W's values; a taker takes them from the first.
  // After a change of the site model W's start counts as matched from the
  // outset: the switch, kept there, is the start's mark.
  wr.set(0x4000, false);
  bool matched[2] = {siteModel, false};
  bool atLast = false;
  for (int k = 0; k < neighbours.size(); ++k) {
    const KDObjectHandle o = *neighbours.item_at(k);
    hoehenpunkte read;
    if (o != w && read.aus_objekt_lesen(o).failed()) continue;
    hoehenpunkte& r = o == w ? wr : read;
    atLast = k == neighbours.size() - 1;
    grade_heights_and_slope(wr, calc, gHostCallBack, false, false, false);
    if (o != w) grade_heights_and_slope(r, calc, gHostCallBack, false, false, false);
    const hb_point os = World(o, r.m_start_pkt), oe = World(o, r.m_end_pkt);
    for (int end = 0; o != w && end < 2; ++end) {
      if (matched[end]) continue;
      const hb_point& p = end == 0 ? ws : we;
      const int oend = Same(p, os) ? 0 : Same(p, oe) ? 1 : -1;
      // Without a shared point W draws the height point of its end; with
      // one the other grade does.
      wr.set(end == 0 ? 1 : 2, oend < 0);
      if (oend < 0) continue;
      matched[end] = true;
      double& wh = end == 0 ? wr.m_pkt_1 : wr.m_pkt_2;
      double& oh = oend == 0 ? r.m_pkt_1 : r.m_pkt_2;
      hoehenpunkte& from = giver ? wr : r;
      hoehenpunkte& to = giver ? r : wr;
      if (giver)
        oh = wh;
      else
        wh = oh;
      to.m_neigung_in_proz = from.m_neigung_in_proz;
      to.m_neigung_in_cm = from.m_neigung_in_cm;
      to.m_verh_1 = from.m_verh_1;
      to.m_verh_2 = from.m_verh_2;
    }
    if (giver) {
      r.set(2048 | 8192, false);
      Rewrite(o, r);
      matched[0] = matched[1] = false;
    }
  }
  if (atLast && !giver) {
    if (wr.has_global(128)) {
      // Joined: an end of W on a grade of the working list.
      auto joined = [&](const hb_point& p) {
        for (int k = 0; k < points.size(); ++k) {
          const punkte_in_zeichnung_zwischen& g = *points.item_at(k);
          if (g.h != w && HasHandle(working, g.h) &&
              (Same(p, g.s) || Same(p, g.e) || Along(g.s, g.e, p, false) >= 0))
            return true;
        }
        return false;
      };
      KeepSlope(wr, before, joined(ws), joined(we));
    }
    wr.m_start_pkt_alt_2 = wr.m_start_pkt;
    wr.m_end_pkt_alt_2 = wr.m_end_pkt;
    wr.set(2048 | 8192, false);
    Rewrite(w, wr);
  }
  // Height points of shared corners: a grade of the working list without
  // one at an end draws it unless another grade drew one there when the
  // point list was filled.
  for (int k = 0; k < working.size(); ++k) {
    const KDObjectHandle o = *working.item_at(k);
    hoehenpunkte r;
    if (o == w)
      r = wr;
    else if (r.aus_objekt_lesen(o).failed())
      continue;
    if (r.has(1) && r.has(2)) continue;
    // W's slope and o's are worked out from their own heights again: W may
    // still carry what it took from a neighbour, and a split below writes W.
    grade_heights_and_slope(wr, calc, gHostCallBack, false, false, false);
    if (o == w)
      r = wr;
    else
      grade_heights_and_slope(r, calc, gHostCallBack, false, false, false);
    const hb_point os = World(o, r.m_start_pkt), oe = World(o, r.m_end_pkt);
    auto drawnElsewhere = [&](const hb_point& p) {
      for (int k = 0; k < points.size(); ++k) {
        const punkte_in_zeichnung_zwischen& g = *points.item_at(k);
        if (g.h != o && ((g.drawsStart && Same(g.s, p)) || (g.drawsEnd && Same(g.e, p)))) return true;
      }
      return false;
    };
    const bool setStart = !r.has(1) && !drawnElsewhere(os), setEnd = !r.has(2) && !drawnElsewhere(oe);
    if (!setStart && !setEnd) continue;
    if (setStart) r.set(1, true);
    if (setEnd) r.set(2, true);
    r.set(2048, false);
    Rewrite(o, r);
    if (o == w) wr = r;
  }
  // Splitting: W's end on the middle of another grade divides it there,
  // the height interpolated along it.
  // The copies a split adds join the list; they are not visited again.
  for (int k = 0, n = neighbours.size(); k < n; ++k) {
    const KDObjectHandle o = *neighbours.item_at(k);
    if (o == w) continue;
    hoehenpunkte r;
    if (r.aus_objekt_lesen(o).failed()) continue;
    // o where it lies: both ends through o's whole transformation, as W's
    // ends are. Taking o's start as its stored start plus the translation,
    // and turning only the end about it (and only for a positive angle),
    // puts the segment where o is not drawn whenever o's start is off its
    // own origin (the second half of an earlier split, say) or o is turned
    // the other way: W would then split o at a point o does not pass
    // through, and miss the point where it does.
    const hb_point os = Placed(o, r.m_start_pkt), oe = Placed(o, r.m_end_pkt);
    if (Same(os, ps) || Same(os, pe) || Same(oe, ps) || Same(oe, pe)) continue;
    for (int end = 0; end < 2; ++end) {
      const hb_point& p = end == 0 ? ps : pe;
      const double a = Along(os, oe, p, false);
      if (a < 0) continue;
      const double L = std::hypot(oe.x - os.x, oe.y - os.y);
      if (L < 1e-8) continue;
      const double h = r.m_pkt_1 - a * (r.m_pkt_1 - r.m_pkt_2) / L;
      KDObjectHandle copy = gSDK->DuplicateObject(o);
      if (!copy) break;
      gSDK->InsertDuplicate(copy, o);
      JD_RecordNewObjectForUndo(gHostCallBack, copy);
      neighbours.add_item(&copy);
      const hb_point local = Unplaced(o, p);
      hoehenpunkte second = r;
      r.set(2, false);
      r.m_end_pkt = local;
      r.m_pkt_2 = h;
      r.set(2048, false);
      Rewrite(o, r);
      second.set(1, true);
      second.m_start_pkt = local;
      second.m_pkt_1 = h;
      second.set(2048, false);
      Rewrite(copy, second);
      (end == 0 ? wr.m_pkt_1 : wr.m_pkt_2) = h;
      wr.set(end == 0 ? 1 : 2, false);
      wr.set(2048, false);
      Rewrite(w, wr);
      break;
    }
  }
  // Critical grades under W's limits; without bit 8 every mark goes.
  grade_checks checks;
  grade_read_for_checks(326, checks);
  for (int i = 0; i < checks.grades.size(); ++i) {
    if (!checks.readable[size_t(i)]) continue;
    const KDObjectHandle o = *checks.grades.item_at(i);
    hoehenpunkte& r = checks.records[size_t(i)];
    const bool critical = grade_is_critical(wr, r, checks.crossing[size_t(i)]);
    // A critical grade is marked and written every time; one no longer
    // critical loses its mark the same way.
    if (critical || r.has(1024)) {
      r.set(1024, critical);
      r.set(2048 | 4096, false);
      Rewrite(o, r);
    }
    // Every grade is re-marked: updated, no longer waiting.
    r.set(4096, false);
    r.set(2048, true);
    r.in_objekt_schreiben(o, false);
  }
}

// A plug-in object whose record format is the grade's ("Grade KX").
bool IsGradeKX(KDObjectHandle o) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!o || YDFC::YDObjects::YDObject(o).GetType() != 86 || !kx_find_parametric_record(gHostCallBack, o, record, format))
    return false;
  TXString name;
  gSDK->GetObjectName(format, name);
  return name.Equal(TXString(kHBObjectName));
}

// The grades' site heights refreshed object by object through the whole
// document.
void grade_refresh_site_heights(const std::function<void(KDObjectHandle)>& visit) { grade_walk_document(visit); }

// ---- the site-modifier provider ----

class CProviderSiteModifiers : public YCOMImpl<IDTMModifiersProvider> {
 public:
  // The base keeps a reference to the owner until the last release.
  explicit CProviderSiteModifiers(IYDUnknown* owner) : YCOMImpl(owner) {}
  bool Prepare(KDObjectHandle object) override {
    if (!IsGradeKX(object)) return false;
    // Each grade starts from the factory defaults, so that nothing of the
    // grade prepared before survives a read that fails; a grade whose record
    // cannot be read shapes nothing.
    grade_record_reset(fRecord, true);
    const bool read = fRecord.aus_objekt_lesen(object).is_ok();
    if (!read) grade_record_reset(fRecord, true);
    fInGroup = read && grade_in_modifier_group(object);
    // Nothing of the grade prepared before describes this one.
    fKind = 2;
    fPoints = grade_modifier_points{};
    if (fRecord.m_radio_obj_mode == kHBModifier || fInGroup) {
      fKind = fRecord.m_radio_ex_pro_dtm == kHBProposedModel ? 2 : 1;
      const hb_point s = Placed(object, fRecord.m_start_pkt), e = Placed(object, fRecord.m_end_pkt);
      fPoints = grade_modifier_points{s.x, s.y, hb_mm(fRecord.m_pkt_1), e.x, e.y, hb_mm(fRecord.m_pkt_2)};
    }
    return true;
  }
  int32_t IsAvailable() override { return 1; }
  int32_t GetModelKind() override { return fKind; }
  void AddGeometry(void*, IDTMModifierCollector* collector, int32_t extra) override {
    if (!collector || (fRecord.m_radio_obj_mode != kHBModifier && !fInGroup)) return;
    collector->AddPoint(WorldPt3{fPoints.x1, fPoints.y1, fPoints.z1}, extra);
    collector->AddPoint(WorldPt3{fPoints.x2, fPoints.y2, fPoints.z2}, extra);
  }
  // Inside a group carrying 'srfm' data the grade shapes the model.

 private:
  int32_t fKind = 2;
  bool fInGroup = false;
  grade_modifier_points fPoints;
  hoehenpunkte fRecord;
};

// ---- the site-model listener ----

class CDTMNotifListener : public YCOMImpl<IDTMNotificationListener> {
 public:
  CDTMNotifListener() : YCOMImpl(nullptr) {}
  // The listener's own slot list gives it the base's plain release of its
  // owner; the module entry's lifecycle of the extension objects it makes
  // says that every one of them, at its last release, releases its owner
  // and tells the host, which then has the entry delete it. The entry's
  // lifecycle is the rule that defines how an object made by the entry
  // ends, so it holds: the listener tells the host too (without it the host
  // counts the listener as still held when the module is unloaded).
  void ReleaseOwner() override {
    YCOMImpl::ReleaseOwner();
    NotifyReleased(this);
  }
  void OnNotify(KDObjectHandle, int32_t code, IDTMData* existing, IDTMData* proposed) override {
    if (code != kDTMChanged) return;
    KDObjectHandle last = nullptr;
    grade_refresh_site_heights([&](KDObjectHandle o) {
      if (!IsGradeKX(o)) return;
      hoehenpunkte r;
      if (r.aus_objekt_lesen(o).failed() || r.m_radio_obj_mode != kHBSiteHeights) return;
      IDTMData* data = r.m_radio_ex_pro_dtm == kHBProposedModel ? proposed : existing;
      if (!data) return;
      // The ends where they lie in the world, a turn of the grade included.
      const hb_point s = Placed(o, r.m_start_pkt), e = Placed(o, r.m_end_pkt);
      double h1 = kHBUndefined, h2 = kHBUndefined;
      void* service = nullptr;
      if (JD_YDQueryInterface(IID_IDTMSupport, &service) != 0) service = nullptr;
      const bool answered =
          data->GetHeightAt(WorldPt3{s.x, s.y, 0}, h1) && data->GetHeightAt(WorldPt3{e.x, e.y, 0}, h2);
      if (service) static_cast<IYDUnknown*>(service)->Release();
      if (!answered) return;
      h1 = hb_m(h1), h2 = hb_m(h2);
      if (std::fabs(h1 - r.m_pkt_1) < 1e-8 && std::fabs(h2 - r.m_pkt_2) < 1e-8) return;
      r.m_pkt_1 = h1, r.m_pkt_2 = h2;
      r.set(0x8000 | 0x20000 | 2048 | 8192, false);
      Rewrite(o, r, false);
      last = o;
    });
    if (!last || !IsGradeKX(last)) return;
    auto r = std::make_unique<hoehenpunkte>();
    if (r->aus_objekt_lesen(last).failed()) return;
    r->set(2048 | 0x8000 | 0x20000, false);
    r->in_objekt_schreiben(last, true);
    auto copy = std::make_unique<hoehenpunkte>(*r);
    grade_network_update(last, std::move(r), std::move(copy), true);
    // The grade that started the update is marked as updated, its heights
    // no longer the user's. The mark goes onto the record as the network
    // update left it, read back from the grade, not onto the record held
    // from before the update: the update rewrites this grade (its slope
    // worked out again from the model's heights, heights taken over from
    // joined grades), and writing the older record over it would put the
    // stale slope and heights back.
    hoehenpunkte after;
    if (after.aus_objekt_lesen(last).failed()) return;
    after.set(2048, true);
    after.set(8192, false);
    after.in_objekt_schreiben(last, true);
  }
};

// ---- the grade object ----

// A grade that a newer version stored: the KX notice naming the grade.
void ShowNewerGradeMessage() {
  kx_pio_message message;
  message.set_index(kHBPluginObjectNumber);
  kx_show_newer_object_message(gHostCallBack, message);
}

IExtendedProps* QueryProps() {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0) return nullptr;
  return static_cast<IExtendedProps*>(out);
}

constexpr uint32_t kSettingsButton = 3777;
constexpr uint32_t kParameterWidgets = 30;

class THBRegenSink : public YDParametric_EventSink {
 public:
  explicit THBRegenSink(IYDUnknown* owner) : YDParametric_EventSink(owner), fWork(new (std::nothrow) Work) {
    if (!fWork) return;
    grade_record_reset(fWork->current, false);
    grade_record_reset(fWork->previous, false);
    fWork->values.init();
  }
  ~THBRegenSink() override { delete fWork; }
  THBRegenSink(const THBRegenSink&) = delete;
  THBRegenSink& operator=(const THBRegenSink&) = delete;
  int32_t OnRecalculate() override {
    if (!fWork) return -2;
    KDObjectHandle o = GetCurrentObject();
    if (!fSkip) THBRegen(gHostCallBack, o, o ? gSDK->GetParentObject(o) : nullptr);
    // The host's real value goes back to the document's own setting after
    // every recalculation, whether or not the grade was rebuilt.
    gSDK->SetRealValue(kx_get_preference_real(gHostCallBack, 500));
    fSkip = false;
    fModifierGroupPending = false;
    return 0;
  }
  int32_t OnPreferences() override { return -3; }
  int32_t OnInitProperties(int32_t type) override {
    kxerror ignored;
    kx_set_object_property_boolean20(ignored, type, true);
    const int16_t variable590 = 3;
    gSDK->SetHostVariable(590, &variable590);
    IExtendedProps* props = QueryProps();
    if (props) {
      props->SetObjectTypeProperty(type, 18, true);
      props->SetObjectTypeProperty(type, 19, true);
    }
    // The properties of the grade's object kind, set for its type id.
    gSDK->SetObjectProperty(type, 12, true);
    const bool eight = gSDK->SetObjectProperty(type, 8, true);
    const bool three = gSDK->SetObjectProperty(type, 3, true);
    if (!eight || !three) {
      if (props) props->Release();
      return -2;
    }
    TXString text;
    kx_get_string_ids(gHostCallBack, text, kHBUndoStrings, 1);
    gSDK->AddObjectWidget(type, int32_t(kSettingsButton), 12, text);
    if (gSDK->GetNamedObject(TXString(kHBObjectName))) gSDK->CompleteObjectWidgets(type);
    gSDK->SetObjectProperty(type, 7, true);
    if (props) props->Release();
    return 0;
  }
  bool OnWidgetPrep(void* provider) override {
    KDObjectHandle o = GetCurrentObject();
    hoehenpunkte r;
    const kxerror read = o ? r.aus_objekt_lesen(o) : kxerror();
    IExtendedProps* props = QueryProps();
    if (!props) return true;
    {
      CWidgetsEditProvider widgets(props, provider);
      auto widget = [&](uint32_t id) { return widgets.GetWidget(id); };
      if (read.failed() && read.is_marked()) {
        for (uint32_t id = 1; id <= kParameterWidgets; ++id) widget(id).SetVisible(false);
        widget(kSettingsButton).SetVisible(true);
      } else {
        const bool siteHeights = r.m_radio_obj_mode == kHBSiteHeights;
        widget(1).SetVisible(!siteHeights);
        widget(2).SetVisible(!siteHeights);
        widget(5).SetVisible(r.m_neigung_in_cm < 0);
        widget(6).SetVisible(r.m_neigung_in_cm >= 0);
        for (uint32_t id : {7u, 8u, 9u, 10u, 13u, 14u, kSettingsButton}) widget(id).SetVisible(true);
        widget(12).SetEnabled(r.has(0x200) || r.has(0x80000));
        for (uint32_t id = 15; id <= kParameterWidgets; ++id) widget(id).SetVisible(false);
        // Inside a site-modifier group the mode shows instead of the
        // settings, and the next regeneration makes the grade own its
        // heights.
        const bool inGroup = o && grade_in_modifier_group(o);
        widget(3).SetVisible(!inGroup);
        widget(4).SetVisible(inGroup);
        if (inGroup) fModifierGroupPending = true;
      }
    }
    props->Release();
    return true;
  }
  // The settings dialog: this grade from the special edit, every selected
  // grade from the object's button.
  int32_t OnSpecialEditDefault() override {
    KDObjectHandle o = GetCurrentObject();
    hoehenpunkte probe;
    if (!o || probe.aus_objekt_lesen(o).failed()) return 0;
    kx_begin_undo(kHBUndoStrings, 1);
    const bool confirmed = EditSettings(o, false);
    kx_end_undo();
    return confirmed ? 0 : -2;
  }
  // The button's whole work, the read included, is one undo step.
  int32_t OnButtonHit(int32_t button) override {
    KDObjectHandle o = GetCurrentObject();
    if (button != int32_t(kSettingsButton) || !o) return 0;
    kx_begin_undo(kHBUndoStrings, 1);
    hoehenpunkte probe;
    kxerror read = probe.aus_objekt_lesen(o);
    if (read.failed() && read.is_marked()) {
      ShowNewerGradeMessage();
      kx_disable_all_parameters(o);
      kx_end_undo();
      return 0;
    }
    const bool confirmed = EditSettings(o, true);
    kx_end_undo();
    return confirmed ? 0 : -2;
  }
  int32_t OnObjectStateChanged(ObjectState* state) override {
    if (!state) return 0;
    if (state->fState == 0) {
      fSkip = true;
      return 0;
    }
    KDObjectHandle o = GetCurrentObject();
    if (!o || (state->fState != 1 && state->fState != 3)) return 0;
    hoehenpunkte r;
    const kxerror read = r.aus_objekt_lesen(o);
    const bool newer = read.failed() && read.is_marked();
    if (state->fState == 1) {
      // The grade moved or changed as a whole: its network follows at the
      // next regeneration.
      if (newer) {
        kx_disable_all_parameters(o);
      } else {
        r.set(0x40000, true);
        r.in_objekt_schreiben(o, false);
      }
      return 0;
    }
    if (newer) {
      // A record this version cannot write: the change is undone.
      fWork->values.in_objekt_schreiben(o);
      return -2;
    }
    const int32_t number = state->fData ? *static_cast<const int32_t*>(state->fData) : 0;
    if (number >= 1 && number <= 5)
      r.set(0x40000 | 0x2000, true);
    else
      r.set(0x8000, number >= 6 && number <= 8);
    r.in_objekt_schreiben(o, false);
    if (number == -1) {
      r.set(0x40000, true);
      r.in_objekt_schreiben(o, false);
    }
    return 0;
  }
  TXString GetToolName() override { return TXString("KXGrade"); }
  // Two slots after the base's, kept for the kinds that follow.
  virtual int32_t GradeSlot1() { return 0; }
  virtual int32_t GradeSlot2() { return 0; }

 private:
  // The regeneration of one grade: its record reconciled with its
  // parameters, drawn, written back, and its network updated.
  int32_t THBRegen(CallBackBlock* cb, KDObjectHandle o, KDObjectHandle parent) {
    fWork->values.init();
    if (!o) {
      kx_debug_output(TXString("THBRegen: parmHand NULL???\n"));
      return 0;
    }
    hoehenpunkte& r = fWork->current;
    const kxerror read = r.aus_objekt_lesen(o);
    if (read.failed() && read.is_marked()) {
      ShowNewerGradeMessage();
      kx_disable_all_parameters(o);
      return 0;
    }
    // Members of types 0, 16 and 90 stay. The grade's routines call this
    // kx_delete_members; in the KX library that name deletes every member
    // of a non-zero type, and this behaviour is kx_delete_group_members,
    // which therefore is the call.
    kx_delete_group_members(o, true);
    if (read.is_ok()) fWork->previous = r;
    // A record that failed with one of this plug-in's own alerts, or with
    // another kind's error other than index 3, starts again from the
    // defaults; one read in part (another kind's index 3) keeps what was
    // read. A record read in part or with a warning (index 3 or 4) of
    // another kind is drawn but neither takes the parameters nor is written
    // back.
    bool pending = false;
    if (read.failed()) {
      if (grade_is_grade_error(read)) {
        grade_record_reset(r, false);
      } else {
        const int32_t index = read.get_index();
        if (index != 3) grade_record_reset(r, false);
        pending = index == 3 || index == 4;
      }
    }
    // Without its parameter record the grade stays empty.
    KDObjectHandle parameters = nullptr, format = nullptr;
    if (!kx_find_parametric_record(cb, o, parameters, format)) return 0;
    const double layerScale = kx_owning_layer_scale(cb, o);
    // The parameters are the grade's; a new grade, whose heights still
    // hold the kind's "7202000.0m", gets its heights, length and two label
    // switches from its record first.
    if (!pending) {
      gefaelle_parameter& v = fWork->values;
      v.aus_objekt_lesen(gHostCallBack, o);
      const double notSet = kx_scale_by_1000(7202000.0);
      if (std::fabs(v.hoehe_1 - notSet) < 1e-8 && std::fabs(v.hoehe_2 - notSet) < 1e-8) {
        v.hoehe_1 = hb_mm(r.m_pkt_1);
        v.hoehe_2 = hb_mm(r.m_pkt_2);
        v.laenge = r.m_laenge_in_cm;
        v.laenge_beschr = r.has(0x200);
        v.hoehen_beschr = r.has(0x10000);
      }
      grade_values_to_record(r, gHostCallBack, v);
    }
    if (kx_is_auto_classing_on()) {
      TXString standard;
      kx_get_string(cb, standard, TXString("RUZovededIzedodizu1/Strings/14575 kKXStandardClassNames.ydstrings"),
                    TXString("k_standard_class_gradient"));
      kx_auto_class_object(o, standard);
    }
    kx_regen_request request;
    request.init();
    request.set(parent, layerScale);
    kxerror drawn;
    grade_regenerate(r, drawn, cb, &request, o, layerScale);
    // The grade lies in its layer's plane; its heights are its own.
    TransformMatrix m;
    gSDK->GetObjectMatrix(o, m);
    m.mat[3][2] = 0;
    gSDK->SetObjectMatrix(o, m);
    r.fehler = drawn.failed() ? drawn : kxerror();
    // A record read in part or with a warning is neither written nor
    // carried on into the network.
    if (pending) return 0;
    if (fModifierGroupPending) {
      r.m_radio_obj_mode = kHBOwnHeights;
      fModifierGroupPending = false;
    }
    if (r.in_objekt_schreiben(o, true).failed() && read.is_ok()) {
      // The object keeps the record it had, readable.
      hoehenpunkte& back = fWork->previous;
      back.fehler = r.fehler;
      back.in_objekt_schreiben(o, false);
      grade_record_reset(back, false);
    }
    grade_clear_error(r);
    // A grade stored for the first time, or after a change of its slope
    // or length fields, is only stored; its network follows at a later
    // regeneration.
    if (!r.has(0x800) || r.has(0x8000)) {
      r.set(0x800, true);
      r.set(0x8000, false);
      r.in_objekt_schreiben(o, false);
    } else if (r.has(0x40000)) {
      r.set(0x40000, false);
      r.in_objekt_schreiben(o, false);
      grade_network_update(o, std::make_unique<hoehenpunkte>(r), std::make_unique<hoehenpunkte>(r), false);
    }
    return 0;
  }
  // The grade's settings; inside a site-modifier group (as the palette last
  // found it) the dialog opens in its modifier context.
  bool EditSettings(KDObjectHandle o, bool all) {
    std::unique_ptr<hoehenpunkte> r(new (std::nothrow) hoehenpunkte);
    if (!r) {
      grade_show_alert(gHostCallBack, 2);
      return false;
    }
    grade_edit_result result;
    grade_edit_result_clear(result);
    return grade_edit_selected(gHostCallBack, o, *r, result, all, fModifierGroupPending);
  }
  // The records and values of the regeneration running: the record read,
  // the last one read whole, and the parameter values the last regeneration
  // without a pending error read.
  struct Work {
    hoehenpunkte current, previous;
    gefaelle_parameter values;
  };
  Work* fWork = nullptr;
  bool fSkip = false;
  bool fModifierGroupPending = false;
};

class CGefaelleRegen : public YDExtensionParametric {
 public:
  explicit CGefaelleRegen(CallBackBlock* block)
      : YDExtensionParametric(block, kObjectDefinition, grade_parameter_table(), grade_choice_table()) {}
  const TXString& GetUniversalName() override {
    fName = TXString(kHBObjectName);
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  IParametricEventSink* CreateEventSink(IYDUnknown* owner) override { return new THBRegenSink(owner); }
  void CreateProvider() override {
    if (GetRequestedProviderID() == IID_IDTMModifiersProvider) SetProducedProvider(new CProviderSiteModifiers(this));
  }

 private:
  TXString fName;
};

// ---- the grade tool ----

class THBGlobals_ToolSink : public YDTool_EventSink {
 public:
  explicit THBGlobals_ToolSink(IYDUnknown* owner)
      : YDTool_EventSink(owner), fState(new (std::nothrow) hb_tool_state) {
    if (!fState) return;
    grade_record_reset(fState->record, true);
    // The slope plan's own folder among the user's settings; whether it
    // could be made does not matter here. The grade tool's routines call
    // this kx_make_settings_folder (a name and five sub-folders); the KX
    // library's routine is kx_create_user_folders (six names, an empty one
    // skipped).
    TXString folder;
    kx_get_string_ids(gHostCallBack, folder, 12010, 1);
    kx_create_user_folders(gHostCallBack, folder, TXString(), TXString(), TXString(), TXString(), TXString());
  }
  ~THBGlobals_ToolSink() override { delete fState; }
  THBGlobals_ToolSink(const THBGlobals_ToolSink&) = delete;
  THBGlobals_ToolSink& operator=(const THBGlobals_ToolSink&) = delete;
  // Without a tool state the set-up answers true and does nothing; every
  // other handler returns.
  bool OnSetup(bool restore, IToolModeBarInitProvider* provider) override {
    if (!fState) return true;
    gSDK->DefaultToolGetCursor(restore);
    kx_begin_undo(kToolUndoStrings, 3);
    BuildModeBar();
    if (!fState->defaultsRead && !restore) {
      kxerror settingsError;
      if (grade_settings_read(fState->record, settingsError, gHostCallBack, true).failed()) {
        grade_record_reset(fState->record, true);
        grade_settings_write(fState->record, settingsError, gHostCallBack);
      }
      grade_clear_error(fState->record);
      fState->defaultsRead = true;
    }
    StoreObjectDefaults();
    kx_end_undo();
    return true;
  }
  // The host's default cursor step with the set-down's flag; its answer is
  // the event's.
  void OnSetDown(bool restore, IToolModeBarInitProvider*) override {
    if (!fState) return;
    SetResult(gSDK->DefaultToolGetCursor(restore));
  }
  // The one operation the grade tool's sink adds after the base's.
  virtual TXString GetSinkText() { return TXString(); }
  void OnModeChanged(size_t group, size_t low, size_t) override {
    if (!fState) return;
    if (group == 0) {
      fState->mode = int32_t(low);
      ShowHelp();
    } else if (group == 1) {
      kx_begin_undo(kToolUndoStrings, 1);
      RefreshAllGrades();
      kx_end_undo();
    } else if (group == 2) {
      EditDefaults(false);
    }
  }
  // The options of the tool menu: the defaults, taking only the global part
  // of the defaults file.
  void OnEvent8() override {
    if (fState) EditDefaults(true);
  }
  // A picked grade's display settings become the tool's; its points, the
  // mode and the global part stay.
  void OnInitByObject(KDObjectHandle object, IToolModeBarInitProvider*) override {
    hoehenpunkte g;
    if (!fState || !object || g.aus_objekt_lesen(object).failed()) return;
    kx_begin_undo(kToolUndoStrings, 3);
    hoehenpunkte& r = fState->record;
    r.m_pop_ausw_1 = g.m_pop_ausw_1, r.m_pop_ausw_2 = g.m_pop_ausw_2;
    r.m_pkt_1 = g.m_pkt_1, r.m_pkt_2 = g.m_pkt_2;
    r.m_neigung_in_proz = g.m_neigung_in_proz, r.m_neigung_in_cm = g.m_neigung_in_cm;
    r.m_verh_1 = g.m_verh_1, r.m_verh_2 = g.m_verh_2;
    r.m_sym_darst_pkte_name = g.m_sym_darst_pkte_name;
    for (int32_t bit : {0x4, 0x100000, 0x8, 0x200, 0x80000}) r.set(bit, g.has(bit));
    r.m_skalieren = g.m_skalieren;
    r.set(0x100, g.has(0x100));
    r.m_prefix_proj_len = g.m_prefix_proj_len, r.m_prefix_surf_len = g.m_prefix_surf_len;
    for (int k = 0; k < 4; ++k) r.m_pfeil_laenge[k] = g.m_pfeil_laenge[k];
    r.attr_farbe = g.attr_farbe, r.attr_linie = g.attr_linie, r.attr_klasse = g.attr_klasse;
    r.m_opa_gefaelle = g.m_opa_gefaelle;
    r.pf_kram = g.pf_kram;
    r.m_format_neigung = g.m_format_neigung;
    fState->mode = 0;
    gSDK->SetModeBarValue(1, fState->mode + 1);
    gSDK->RefreshToolStatus();
    ShowHelp();
    kx_end_undo();
  }
  // The draw mode's cross; in the height mode the grades whose end points
  // lie under the cursor are highlighted and the cursor shows a hit.
  void OnGetCursor(TXString& cursor) override {
    if (!fState) return;
    gSDK->DefaultToolGetCursor();
    if (fState->mode != 1) {
      cursor = TXString("RUZovededIzedodizu1/Images/cross_cursor.png");
      fState->pointHit = false;
      return;
    }
    WorldPt at{};
    gSDK->GetCursorPoint(at);
    fState->pointHit = false;
    // Highlighted only while preselection highlighting (preference 1007)
    // is on. The grade tool's routines call this kx_highlight_object; the
    // KX library's routine is kx_feedback_object (a highlight under the
    // same switch, a square for a locus).
    for (const GradeEnd& g : GradeEndsAt(hb_point{at.x, at.y})) {
      kx_feedback_object(g.grade);
      fState->pointHit = true;
    }
    cursor = TXString(fState->pointHit ? "Yardlow/Cursors/BullsEye.png" : "Yardlow/Cursors/WinArrow.png");
  }
  int32_t OnGetStatus(IToolStatusProvider* provider) override {
    if (!fState) return 0;
    if (fState->mode == 1) return 6;
    if (fState->mode != 0) return 8;
    return gSDK->RefreshToolStatus();
  }
  void OnEvent100() override {
    if (!fState) return;
    if (fState->mode == 1) {
      NewHeightAtClick();
      return;
    }
    if (fState->mode != 0) return;
    // The first click takes tool point 0 as the start and its z as height
    // 1, the second tool point 1 as the end and its z as height 2, and
    // starts the count again.
    ++fState->clicks;
    if (fState->clicks == 1) {
      const YDFC::Math::YDPoint3D p = GetToolPoint3D(0, false);
      fState->record.m_start_pkt = hb_point{p.x, p.y};
      fState->record.m_pkt_1 = hb_m(p.z);
    } else {
      const YDFC::Math::YDPoint3D p = GetToolPoint3D(1, false);
      fState->record.m_end_pkt = hb_point{p.x, p.y};
      fState->record.m_pkt_2 = hb_m(p.z);
      fState->clicks = 0;
    }
  }
  // The rubber band from the clicked start, at its height, to the cursor.
  void OnDraw(IToolDrawProvider* provider) override {
    if (!fState || fState->mode != 0 || !provider || fState->clicks != 1) return;
    YDFC::Math::YDPoint3D current;
    if (!GetCurrentToolPoint3D(current)) return;
    const YDFC::Math::YDPoint3D start(fState->record.m_start_pkt.x, fState->record.m_start_pkt.y, hb_mm(fState->record.m_pkt_1));
    provider->DrawLine3D(YDFC::Math::YDLine3D(start, current));
  }
  // A point taken back starts the grade again.
  void OnPointRemoved(bool) override {
    if (fState) fState->clicks = 0;
  }
  void OnComplete() override {
    if (!fState || fState->mode != 0) return;
    hoehenpunkte& r = fState->record;
    if (std::fabs(r.m_start_pkt.x - r.m_end_pkt.x) < 1e-8 && std::fabs(r.m_start_pkt.y - r.m_end_pkt.y) < 1e-8) return;
    kx_begin_undo(kToolUndoStrings, 1);
    // The shared part of the grade defaults; the clicked points and
    // heights stay.
    hoehenpunkte defaults;
    kxerror settingsError;
    grade_settings_read(defaults, settingsError, gHostCallBack, true);
    grade_copy_globals(r, defaults);
    grade_ensure_point_symbol(gHostCallBack, r);
    // Heights from the site model where one covers the point.
    // The start and then the end go to the site model through the host's
    // point object.
    double h = 0;
    void* rawPoint = nullptr;
    IPolygonDefinition* point = JD_YDQueryInterface(IID_IPolygonDefinition, &rawPoint) == 0 && rawPoint
                                    ? static_cast<IPolygonDefinition*>(static_cast<IYDUnknown*>(rawPoint))
                                    : nullptr;
    const bool startFromSite = grade_site_height(r.m_start_pkt, r.m_radio_ex_pro_dtm, h, nullptr, point);
    if (startFromSite) {
      r.m_pkt_1 = h;
      r.m_pop_ausw_1 = r.m_pop_ausw_1_orig = 0;
    }
    const bool endFromSite = grade_site_height(r.m_end_pkt, r.m_radio_ex_pro_dtm, h, nullptr, point);
    if (point) point->Release();
    if (endFromSite) {
      r.m_pkt_2 = h;
      r.m_pop_ausw_2 = r.m_pop_ausw_2_orig = 1;
    }
    Found found;
    found.site[0] = startFromSite, found.site[1] = endFromSite;
    TakeHeightsOfObjects(r, found);
    // The dialog opens on the record as it stands: only the site model's
    // heights chose the input kinds above.
    const bool confirmed = grade_settings_dialog(gHostCallBack, r, false, false, 0, true, nullptr, false,
                                                 grade_in_modifier_group(gSDK->GetCurrentContainer()));
    if (r.has_global(64)) {
      r.m_flags_globals &= ~64;
      grade_select_critical(gHostCallBack, hoehenpunkte(r));
    }
    if (!confirmed) {
      kx_end_undo();
      return;
    }
    grade_settings_write(r, settingsError, gHostCallBack);
    StoreObjectDefaults();
    KDObjectHandle path = gSDK->CreatePolyline();
    if (path) gSDK->RecordNewObjectForUndo(path);
    WorldPt a{}, b{};
    a.x = r.m_start_pkt.x, a.y = r.m_start_pkt.y, b.x = r.m_end_pkt.x, b.y = r.m_end_pkt.y;
    JD_AddPolyVertex(gHostCallBack, path, a, 0, 0, true);
    JD_AddPolyVertex(gHostCallBack, path, b, 0, 0, true);
    JD_SetPolyClosed(gHostCallBack, path, false);
    // The grade around the polyline.
    const KDObjectHandle grade = gSDK->CreateCustomObjectPath(fState->kindName, path);
    if (grade) kx_set_object_variable_bool(gHostCallBack, grade, 800, true);
    kxerror e;
    if (!grade) {
      grade_set_error(e, 1);
    } else {
      hoehenpunkte copy = r;
      copy.set(0x4000 | 0x40000, true);
      e = copy.in_objekt_schreiben(grade, true);
      if (e.is_ok()) {
        gSDK->RecordObjectBeforeChange(grade);
        YDFC::YDObjects::YDObject::ResetObject(grade);
        gSDK->DeselectAllObjects();
        JD_SetObjectSelected(gHostCallBack, grade, true);
      }
    }
    if (e.failed()) grade_show_error(gHostCallBack, e);
    kx_end_undo();
  }

 private:
  // Heights of what lies at the two points (millimetres to metres), each
  // only while the end's found bytes allow it: a slab's elevation, a
  // stake's at its insertion point, a 3D locus, a point on an edge of a 3D
  // polygon, another grade's end point or segment.
  struct Found {
    bool set[2] = {false, false}, site[2] = {false, false}, stake[2] = {false, false};
  };
  static void TakeHeightsOfObjects(hoehenpunkte& r, Found& found) {
    struct Env {
      hoehenpunkte* r;
      Found* found;
    } env{&r, &found};
    gSDK->ForEachObject(34, [](KDObjectHandle h, CallBackBlock*, void* e) {
      hoehenpunkte& r = *static_cast<Env*>(e)->r;
      Found& f = *static_cast<Env*>(e)->found;
      const hb_point at[2] = {r.m_start_pkt, r.m_end_pkt};
      double* height[2] = {&r.m_pkt_1, &r.m_pkt_2};
      const int16_t type = YDFC::YDObjects::YDObject(h).GetType();
      auto same = [](const hb_point& a, double x, double y) { return std::fabs(a.x - x) < 1e-8 && std::fabs(a.y - y) < 1e-8; };
      const bool grade = type == 86 && is_grade_object(h);
      const TXString name = type == 86 && !grade ? YDFC::YDObjects::YDParametricObj(h).GetParametricName() : TXString();
      if (name == TXString("Slab")) {
        const double z = gSDK->GetObjectElevation(h);
        for (int i = 0; i < 2; ++i)
          if (!f.set[i] && z != kHBUndefined) *height[i] = hb_m(z);
        return;
      }
      if (grade) {
        if (f.set[0] && f.set[1]) return;
        hoehenpunkte o;
        if (o.aus_objekt_lesen(h).failed()) return;
        const hb_point os = World(h, o.m_start_pkt), oe = World(h, o.m_end_pkt);
        for (int i = 0; i < 2; ++i) {
          if (f.set[i]) continue;
          if (SamePoint(os, at[i]) || SamePoint(oe, at[i])) {
            *height[i] = SamePoint(os, at[i]) ? o.m_pkt_1 : o.m_pkt_2;
            f.set[i] = true;
          } else if (const double t = Along(os, oe, at[i]); t >= 0) {
            *height[i] = o.m_pkt_1 + t * (o.m_pkt_2 - o.m_pkt_1) / std::hypot(oe.x - os.x, oe.y - os.y);
          }
        }
        return;
      }
      for (int i = 0; i < 2; ++i) {
        if (f.set[i]) continue;
        if (name == TXString("Stake Object")) {
          if (f.stake[i]) continue;
          TransformMatrix m;
          JD_GetEntityMatrix(gHostCallBack, h, &m);
          const double z = gSDK->GetObjectElevation(h);
          if (z != kHBUndefined && same(at[i], m.mat[3][0], m.mat[3][1])) {
            *height[i] = hb_m(z);
            f.stake[i] = true;
          }
          continue;
        }
        if (f.site[i] || f.stake[i]) continue;
        if (type == 9) {
          WorldPt3 p{};
          JD_GetLocus3DPosition(gHostCallBack, h, &p);
          if (same(at[i], p.x, p.y)) *height[i] = hb_m(p.z);
        } else if (type == 25) {
          std::vector<WorldPt3> v;
          for (int16_t k = 1; k < 10000; ++k) {
            WorldPt3 p{1e100, 1e100, 1e100};
            JD_Get3DPolyVertex(gHostCallBack, h, k, &p);
            if (p.x == 1e100) break;
            v.push_back(p);
          }
          for (size_t k = 0; k + 1 < v.size(); ++k) {
            const double dx = v[k + 1].x - v[k].x, dy = v[k + 1].y - v[k].y, len = std::hypot(dx, dy);
            if (len < 1e-8) continue;
            const double t = ((at[i].x - v[k].x) * dx + (at[i].y - v[k].y) * dy) / len;
            const double off = std::fabs((at[i].x - v[k].x) * dy - (at[i].y - v[k].y) * dx) / len;
            if (off > 1e-4 || t < -1e-4 || t > len + 1e-4) continue;
            // Every edge through the point sets the height: the last one
            // stands.
            *height[i] = hb_m(v[k].z - t * (v[k].z - v[k + 1].z) / len);
          }
        }
      }
    }, &env);
  }

  // The tool's defaults in the settings dialog: the defaults file read
  // into the tool's record (with `globalsOnly` only its global part), and
  // written back when the dialog is confirmed.
  void EditDefaults(bool globalsOnly) {
    kx_begin_undo(kToolUndoStrings, 3);
    if (globalsOnly) {
      hoehenpunkte scratch;
      kxerror settingsError;
      grade_settings_read(scratch, settingsError, gHostCallBack, true);
      grade_copy_globals(fState->record, scratch);
    } else {
      kxerror settingsError;
      grade_settings_read(fState->record, settingsError, gHostCallBack, true);
    }
    fState->record.fehler = kxerror();
    KDObjectHandle format = gSDK->GetParametricFormat(TXString(kHBObjectName));
    const bool confirmed = format && grade_settings_dialog(gHostCallBack, fState->record, false, false, 0, false, nullptr, false, false);
    if (fState->record.has_global(64)) {
      fState->record.m_flags_globals &= ~64;
      grade_select_critical(gHostCallBack, hoehenpunkte(fState->record));
    }
    if (confirmed) {
      kxerror settingsError;
      grade_settings_write(fState->record, settingsError, gHostCallBack);
      // The grades that share points follow the kind's new defaults.
      grade_network_update(format, std::make_unique<hoehenpunkte>(fState->record), std::make_unique<hoehenpunkte>(fState->record),
                           false);
      StoreObjectDefaults();
    }
    fState->mode = 0;
    gSDK->SetModeBarValue(1, fState->mode + 1);
    ShowHelp();
    kx_end_undo();
  }

  // The tool's settings become the defaults of the grade kind's parameters,
  // once the document knows the kind; again whenever no grade exists yet.
  void StoreObjectDefaults() {
    if (fState->defaultsStored && gSDK->GetNamedObject(fState->kindName)) return;
    KDObjectHandle format = gSDK->GetParametricFormat(fState->kindName);
    if (!format) return;
    gefaelle_parameter values;
    values.init();
    grade_record_to_values(fState->record, gHostCallBack, values);
    values.als_vorgabe_schreiben(gHostCallBack, format);
    fState->defaultsStored = true;
  }

  void BuildModeBar() {
    TXStringArray images;
    images.Append(TXString("Yardlow/Images/ModeViewBar/SymbolsObjectPlugIn_Mode6.png"));
    images.Append(TXString("slopeplan/Images/hb_KX_hoehe.png"));
    gSDK->AddModeBarRadioGroup(int16_t(fState->mode + 1), images, 0);
    gSDK->AddModeBarButton(TXString("RUZovededIzedodizu1/Images/aktualisieren.png"), TXString(), 0);
    gSDK->AddModeBarButton(TXString("Yardlow/Images/Standard Images/5010_Options_ModeBarButton.png"), TXString(), 0);
    TXGenericArray<Yardlow::SModeBarButtonHelp> help(0, 10);
    const char* keys[4] = {"kBallonHelpMode1", "kBallonHelpMode2", "kBallonHelpMode3", "kBallonHelpMode4"};
    const int32_t groups[4] = {0, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
      Yardlow::SModeBarButtonHelp pair;
      pair.name = ToolText(int16_t(3 + i));
      pair.help = TXModuleStringResource("Balloon Help Tool", keys[i], 1);
      pair.kind = groups[i];
      help.Append(pair);
    }
    gSDK->SetModeBarHelpTexts(help.GetData(), int32_t(help.GetSize()));
    ShowHelp();
  }
  void ShowHelp() {
    const bool heights = fState->mode == 1;
    gSDK->SetToolHelpText(ToolText(heights ? 4 : 3), ToolText(heights ? 8 : 7));
  }
  static TXString ToolText(int16_t index) {
    TXString s;
    kx_get_string_ids(gHostCallBack, s, 11993, index);
    return s;
  }

  struct GradeEnd {
    KDObjectHandle grade;
    bool start;
  };
  // The grades (traversal 33) with an end point at p, in the order visited.
  static std::vector<GradeEnd> GradeEndsAt(const hb_point& p) {
    std::vector<KDObjectHandle> grades;
    gSDK->ForEachObject(33, [](KDObjectHandle h, CallBackBlock*, void* e) {
      if (is_grade_object(h)) static_cast<std::vector<KDObjectHandle>*>(e)->push_back(h);
    }, &grades);
    std::vector<GradeEnd> out;
    for (KDObjectHandle h : grades) {
      hoehenpunkte r;
      if (r.aus_objekt_lesen(h).failed()) continue;
      if (SamePoint(World(h, r.m_start_pkt), p))
        out.push_back(GradeEnd{h, true});
      else if (SamePoint(World(h, r.m_end_pkt), p))
        out.push_back(GradeEnd{h, false});
    }
    return out;
  }

  // Both heights of every grade of the traversal shifted (undefined heights
  // stay undefined), written with their parameters, then regenerated.
  static void ShiftGrades(int16_t traversal, double shift) {
    std::vector<KDObjectHandle> grades;
    gSDK->ForEachObject(traversal, [](KDObjectHandle h, CallBackBlock*, void* e) {
      if (is_grade_object(h)) static_cast<std::vector<KDObjectHandle>*>(e)->push_back(h);
    }, &grades);
    for (KDObjectHandle h : grades) {
      hoehenpunkte r;
      if (r.aus_objekt_lesen(h).failed()) continue;
      // An undefined height (-9876) stays undefined: shifted it would be
      // taken for a real height and the grade drawn to it.
      if (!hb_undefined(r.m_pkt_1)) r.m_pkt_1 += shift;
      if (!hb_undefined(r.m_pkt_2)) r.m_pkt_2 += shift;
      r.set(0x2000, true);
      gSDK->RecordObjectBeforeChange(h);
      r.in_objekt_schreiben(h, true);
    }
    for (KDObjectHandle h : grades) {
      gSDK->RecordObjectBeforeChange(h);
      YDFC::YDObjects::YDObject::ResetObject(h);
    }
  }

  // The height mode's click: the new-height dialog for the first grade
  // whose end point was hit (and whose global flags allow it); a fixed
  // height goes to that point of that grade, a shift to the current or to
  // all grades.
  void NewHeightAtClick() {
    CallBackBlock* cb = gHostCallBack;
    WorldPt p{};
    gSDK->GetCursorPoint(p);
    const std::vector<GradeEnd> hits = GradeEndsAt(hb_point{p.x, p.y});
    if (hits.empty()) {
      // The KX tip test (kx_should_show_tip to the tool).
      if (kx_show_message_again(cb, 10)) {
        TXString category, key, text, advice;
        kx_dont_show_again_key(10, category, key);
        kx_get_string_ids(cb, text, 12012, 1);
        kx_get_string_ids(cb, advice, 12012, 2);
        JD_AlertInform(cb, text, advice, false, category, key, TXString());
      }
      JD_ClearToolPoints(cb);
      return;
    }
    kx_begin_undo(kToolUndoStrings, 1);
    // The dialog asks once a click; a shift it asks for waits for the end
    // of the visit.
    for (const GradeEnd& g : hits) {
      hoehenpunkte r;
      if (fState->record.asked || r.aus_objekt_lesen(g.grade).failed() || !r.has_global(0x20)) continue;
      double fixed = r.hoehe_festl_glob, current = r.hoehe_versch_akt, all = r.hoehe_versch_alle;
      int16_t choice = r.radio_auswahl;
      const bool confirmed = grade_new_height_dialog(cb, fixed, current, all, choice);
      fState->record.asked = true;
      if (!confirmed) continue;
      if (choice == kHBFixedHeight) {
        r.hoehe_festl_glob = fixed, r.hoehe_versch_akt = current, r.hoehe_versch_alle = all, r.radio_auswahl = choice;
        (g.start ? r.m_pkt_1 : r.m_pkt_2) = fixed;
        r.set(0x2000, true);
        gSDK->RecordObjectBeforeChange(g.grade);
        r.in_objekt_schreiben(g.grade, true);
        // The entered height is the user's: it is passed on to the grades
        // sharing the point, not overwritten by theirs.
        grade_network_update(g.grade, std::make_unique<hoehenpunkte>(r), std::make_unique<hoehenpunkte>(r), true);
        gSDK->DeselectAllObjects();
        JD_SetObjectSelected(cb, g.grade, true);
      } else if (choice == kHBShiftCurrent || choice == kHBShiftAll) {
        fState->record.hoehe_versch_akt = current, fState->record.hoehe_versch_alle = all, fState->record.radio_auswahl = choice;
        fState->record.shift_pending = true;
      }
    }
    fState->record.asked = false;
    if (fState->record.shift_pending) {
      fState->record.shift_pending = false;
      if (fState->record.radio_auswahl == kHBShiftCurrent)
        ShiftGrades(32, fState->record.hoehe_versch_akt);
      else
        ShiftGrades(33, fState->record.hoehe_versch_alle);
    }
    JD_ClearToolPoints(cb);
    kx_end_undo();
  }

  // Every grade regenerated with its selection kept.
  static void RefreshAllGrades() {
    kx_wait_cursor wait;
    wait.start();
    std::vector<KDObjectHandle> grades;
    gSDK->ForEachObject(35, [](KDObjectHandle h, CallBackBlock*, void* e) {
      if (is_grade_object(h)) static_cast<std::vector<KDObjectHandle>*>(e)->push_back(h);
    }, &grades);
    KDObjectHandle container = gSDK->GetCurrentContainer();
    for (KDObjectHandle h : grades) {
      gSDK->BeginSettingsChange(h, 0);
      YDFC::YDObjects::YDObject::ResetObject(h);
      // The selection state applied again. The grade tool's routines call
      // the setter SetSelectionState; the SDK's slot 236 is
      // SetObjectSelected.
      gSDK->SetObjectSelected(h, gSDK->IsObjectSelected(h));
      gSDK->EndSettingsChange();
    }
    if (container) gSDK->SetCurrentContainer(container);
  }

  hb_tool_state* fState;
};

class CGefaelleTool : public YDExtensionTool {
 public:
  explicit CGefaelleTool(CallBackBlock* block) : YDExtensionTool(block, kToolDefinition) {}
  const TXString& GetUniversalName() override {
    fName = TXString("KXGrade");
    return fName;
  }
  int32_t GetFixedValue() override { return 1; }
  IToolEventSink* CreateEventSink(IYDUnknown* owner) override { return new THBGlobals_ToolSink(owner); }

 private:
  TXString fName;
};

IYDUnknown* MakeTool(CallBackBlock* b) { return new (std::nothrow) CGefaelleTool(b); }
IYDUnknown* MakeObject(CallBackBlock* b) { return new (std::nothrow) CGefaelleRegen(b); }
IYDUnknown* MakeListener(CallBackBlock*) { return new (std::nothrow) CDTMNotifListener(); }

const ModuleClassRow kRows[] = {
    {&kToolClass, &IID_ExtensionKindTool, &MakeTool, &DestroyModuleObjectAs<CGefaelleTool>},
    {&kObjectClass, &IID_ExtensionKindParametric, &MakeObject, &DestroyModuleObjectAs<CGefaelleRegen>},
    {&kListenerClass, &IID_ExtensionKindDTMListener, &MakeListener, &DestroyModuleObjectAs<CDTMNotifListener>},
    {&kHBLociMenuClass, &IID_ExtensionKindMenu, &grade_make_loci_menu, &grade_destroy_loci_menu},
    {&kHBVolumeMenuClass, &IID_ExtensionKindMenu, &grade_make_volume_menu, &grade_destroy_volume_menu},
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "slopeplan"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
