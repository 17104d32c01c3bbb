// Creation helpers of host objects.
#include "kx/kxobjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxconversions.h"
#include "kx/kxerror.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "kx/kxattr14.h"
#include "kx/kxobjattr14.h"

namespace {

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
bool gMark3D = false;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

}  // namespace

void kx_scale_object(CallBackBlock*, KDObjectHandle h, WorldPt& centre, double scale) {
  if (!h || !gSDK) return;
  gSDK->ScaleObject(h, centre, scale, scale);
}

void kx_reset_object(CallBackBlock*, KDObjectHandle h) {
  if (!h || !gSDK) return;
  // A reset can re-enter this module (a plug-in object regenerates), which
  // leaves the interface pointer of the inner call behind.
  ISDK* sdk = gSDK;
  sdk->ResetObject(h);
  gSDK = sdk;
}

KDObjectHandle kx_create_rect_polygon(CallBackBlock*, const WorldRect& r, bool reset) {
  if (!gSDK) return nullptr;
  KDObjectHandle poly = gSDK->CreatePolygon();
  if (!poly) return nullptr;
  gSDK->SetPolyClosed(poly, true);
  for (const WorldPt& p : {Pt(r.left, r.top), Pt(r.right, r.top), Pt(r.right, r.bottom), Pt(r.left, r.bottom)})
    gSDK->AddPolylineVertex(poly, p, 0, 0, true);
  gSDK->SetPolyClosed(poly, true);
  if (reset) gSDK->ResetObject(poly);
  return poly;
}

KDObjectHandle kx_create_arc(CallBackBlock* cb, const WorldPt& centre, double radius, double start, double sweep) {
  WorldRect box{centre.y + radius, centre.x - radius, centre.y - radius, centre.x + radius};
  return gSDK ? gSDK->CreateArcInRect(box, start, sweep) : nullptr;
}

void kx_text_anchor(int32_t kind, int16_t& justification, int16_t& alignment) {
  if (kind < 1 || kind > 9) {
    justification = 1;
    alignment = 1;
    return;
  }
  justification = int16_t((kind - 1) % 3 + 1);
  static const int16_t kRows[3] = {1, 3, 5};
  alignment = kRows[(kind - 1) / 3];
}

KDObjectHandle kx_create_text(CallBackBlock* cb, const TXString& text, const WorldPt& location, int32_t anchor,
                              KDObjectHandle container) {
  CallBackBlock* c = Cb(cb);
  int16_t justification = 1, alignment = 1;
  kx_text_anchor(anchor, justification, alignment);
  // The host's defaults for new texts follow the wanted anchor while the
  // text is made, and come back afterwards.
  int16_t oldJustification = kx_get_preference_short(c, 82), oldAlignment = kx_get_preference_short(c, 83);
  bool setJustification = oldJustification != justification, setAlignment = oldAlignment != alignment;
  if (setJustification) kx_set_preference_short(c, 82, justification, true);
  if (setAlignment) kx_set_preference_short(c, 83, alignment, true);
  KDObjectHandle h = gSDK ? gSDK->CreateText(text, location, false, 0.0) : nullptr;
  if (h) {
    JD_SetTextJustification(c, h, justification);
    JD_SetTextVerticalAlignment(c, h, alignment);
    if (container) JD_AddObjectToContainer(c, h, container);
  }
  if (setJustification) kx_set_preference_short(c, 82, oldJustification, true);
  if (setAlignment) kx_set_preference_short(c, 83, oldAlignment, true);
  return h;
}

int16_t kx_rgb_to_color_index(CallBackBlock* cb, uint16_t red, uint16_t green, uint16_t blue) {
  RGBColor rgb;
  rgb.red = red, rgb.green = green, rgb.blue = blue;
  int16_t index = 0;
  JD_RGBToColorIndex(Cb(cb), rgb, &index);
  return index;
}

namespace {

// An error text inside an opening of a wall is shrunk to the room to the
// nearer end of the wall, so that it does not spill far over it.
void FitIntoWall(KDObjectHandle text, KDObjectHandle container) {
  if (!gSDK || !container) return;
  int16_t type = gSDK->GetObjectType(container);
  if (type == 68 || type == 89) return;  // a wall itself holds no opening
  KDObjectHandle opening = (type == 86 || type == 16) ? container : nullptr;
  KDObjectHandle wall = nullptr;
  for (KDObjectHandle at = gSDK->GetParentObject(container); at; at = gSDK->GetParentObject(at)) {
    int16_t t = gSDK->GetObjectType(at);
    if (t == 68 || t == 89) {
      wall = at;
      break;
    }
    if (t == 31) break;
    if (t == 16 || t == 86) opening = at;
  }
  if (!wall || !opening) return;
  YDFC::YDObjects::YDWallObj w(wall);
  double offset = -9876;
  YDFC::YDObjects::WallSymbolBreaks breaks;
  w.GetBreaks(breaks);
  for (const auto& b : breaks)
    if (b.GetObject() == opening) offset = b.offset;
  double length = 0;
  if (gSDK->GetObjectType(wall) == 89) {
    length = std::fabs(w.GetArc(false).GetArcLength());
  } else {
    WorldPt a, b;
    gSDK->GetLineEndpoints(wall, a, b);
    length = std::hypot(b.x - a.x, b.y - a.y);
  }
  if (!(length > 0) || offset < 0) return;
  double room = std::min(offset, length - offset);
  if (!(room > 0)) room = 5.0;
  room = room * 0.75 * 2;
  WorldRect box;
  gSDK->GetObjectBounds(text, box);
  double width = box.right >= box.left ? box.right - box.left : 0;
  if (width > room && room > 0) {
    WorldPt centre;
    centre.x = (box.left + box.right) / 2, centre.y = (box.top + box.bottom) / 2;
    gSDK->ScaleObject(text, centre, room / width, room / width);
  }
}

}  // namespace

void kx_place_error_text(const kxerror& error, const WorldPt& position, KDObjectHandle container, KDObjectHandle& out) {
  out = nullptr;
  if (!container || error.is_ok() || !kx_point_is_defined(position)) return;
  CallBackBlock* c = gHostCallBack;
  TXString text;
  error.get_message(text);
  objattrkram14 saved;
  saved.read_from_document(c, true);
  objattrkram14 red = saved;
  kx_set_color_from_rgb(red.stift, 65535, 16383, 16383);
  red.write_to_document(c);
  // A text object made with one character, the text put after it and that
  // character taken out again: the object holds exactly the text.
  YDFC::YDObjects::YDTextBlockObj block(TXString("X"), YDFC::Math::YDPoint2D(position));
  if (block.GetHandle()) {
    block.InsertText(text, 1);
    block.DeleteChars(0, 1);
  }
  KDObjectHandle h = block.GetHandle();
  if (h) {
    block.AddToContainer(container);
    // The host's routine table names these two text settings JD_Routine543
    // and JD_Routine541 (the error text's JD_TextRoutine543/541).
    JD_Routine543(c, h, true);
    JD_Routine541(c, h, kx_mm_to_host553(c, 100.0));
    auto length = int32_t(text.GetLength());
    JD_SetTextSize(c, h, 0, length, 12.0);
    JD_SetTextStyle(c, h, 0, length, 0);
    JD_SetTextVerticalAlignment(c, h, 1);
    JD_SetTextJustification(c, h, 1);
    WorldRect box;
    kx_get_object_bounds(c, h, box, false);
    double width = box.right >= box.left ? box.right - box.left : 0;
    double height = box.top >= box.bottom ? box.top - box.bottom : 0;
    JD_MoveObject(c, h, -width / 2, height / 2);
    if (gSDK) gSDK->SetFillPattern(h, 0);
    out = h;
    FitIntoWall(h, container);
  }
  saved.write_to_document(c);
}

void kx_create_error_text(const kxerror& error, const WorldPt& position, KDObjectHandle container,
                          KDObjectHandle& out) {
  kx_place_error_text(error, position, container, out);
}

namespace {
bool IsThreeDType(int16_t type) {
  switch (type) {
    case 24:
    case 34:
    case 38:
    case 40:
    case 84:
    case 95:
    case 113:
      return true;
    default:
      return false;
  }
}
}  // namespace

void kx_mark_3d(KDObjectHandle h, bool value) {
  if (!h) {
    gMark3D = true;
    return;
  }
  if (!gMark3D || !gSDK) return;
  if (IsThreeDType(gSDK->GetObjectType(h))) kx_set_object_variable_bool(gHostCallBack, h, 702, value);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) kx_mark_3d(m, value);
}

bool kx_mark_3d_enabled() { return gMark3D; }


KDObjectHandle kx_find_text_object(KDObjectHandle h) {
  if (!h || !gSDK) return nullptr;
  if (gSDK->GetObjectType(h) == 10) return h;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m))
    if (KDObjectHandle t = kx_find_text_object(m)) return t;
  return nullptr;
}

void kx_set_flag_702_deep(KDObjectHandle h, bool value) {
  if (!h || !gSDK) return;
  if (IsThreeDType(gSDK->GetObjectType(h)) && kx_get_object_variable_bool(gHostCallBack, h, 702) != value)
    kx_set_object_variable_bool(gHostCallBack, h, 702, value);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) kx_set_flag_702_deep(m, value);
}

void kx_swap_colors_256_257(KDObjectHandle h) {
  if (!h || !gSDK) return;
  // Only objects on a plane carry the black and white of the plan.
  const int16_t type = gSDK->GetObjectType(h);
  if (!kx_type_has_traits_0x180(type) || type == 11 || type == 16 || type == 86) return;
  kx_swap_object_colors_256_257(h);
}

void kx_swap_object_colors_256_257(KDObjectHandle h) {
  if (!h || !gSDK) return;
  ColorRecord c;
  gSDK->GetObjectColors(h, c);
  bool changed = false;
  for (uint16_t* v : {&c.fillFore, &c.fillBack, &c.penFore, &c.penBack}) {
    if (*v == 256 || *v == 257) {
      *v = *v == 256 ? 257 : 256;
      changed = true;
    }
  }
  if (changed) gSDK->SetObjectColors(h, c);
}

KDObjectHandle kx_unite_solids(CallBackBlock* cb, KDObjectHandle group, int32_t depth) {
  if (!group || !gSDK) return nullptr;
  CallBackBlock* c = Cb(cb);
  std::vector<KDObjectHandle> solids;
  // Solids are host type 84. This union and the merge of a container's
  // solids (kx_merge_solids) call the solids "type 25"; the object tree's
  // list of the host types the library uses gives 84 as the solid, and the
  // mirror's kinds give 25 as the 3D polygon. The type lists are where the
  // types are defined, so 84 holds: counting 25 would hand 3D polygons to
  // JD_AddSolid, which does not unite them, and leave the solids apart.
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m))
    if (gSDK->GetObjectType(m) == 84) solids.push_back(m);
  if (solids.size() < 2) return nullptr;
  KDObjectHandle result = nullptr;
  if (solids.size() <= 3) {
    if (JD_AddSolid(c, solids[0], solids[1], &result) != 0) return nullptr;
    if (solids.size() == 3) {
      KDObjectHandle both = result;
      result = nullptr;
      if (JD_AddSolid(c, both, solids[2], &result) != 0) return nullptr;
    }
    return result;
  }
  KDObjectHandle first = JD_CreateGroup(c), second = JD_CreateGroup(c);
  size_t half = solids.size() / 2;
  for (size_t i = 0; i < solids.size(); ++i) JD_AddObjectToContainer(c, solids[i], i < half ? first : second);
  KDObjectHandle a = kx_unite_solids(cb, first, depth + 1), b = kx_unite_solids(cb, second, depth + 1);
  if (a && b && JD_AddSolid(c, a, b, &result) != 0) result = nullptr;
  JD_DeleteObject(c, first, true);
  JD_DeleteObject(c, second, true);
  return result;
}
