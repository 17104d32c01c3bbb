// The object builder's texts, loci and the error placeholder object.
#include <cfloat>

#include "ISDK.h"
#include "KXBuilderSupport.h"
#include "kx/kxattr14.h"
#include "kx/kxgeom2d.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"

using namespace kxbuilder;

KDObjectHandle pio_erzeugen_par::add_text(CallBackBlock* cb, KDObjectHandle container, const WorldPt& p,
                                          int32_t anchor, const TXString& text, kxerror& err) {
  return add_text(cb, container, p.x, p.y, anchor, text, err);
}

// Returns nullptr without touching err for a null container, an empty text or an err that has
// already failed. That lets a caller chain several calls on one err and look at it once at the
// end, but a null handle alone does not mean that something went wrong.
KDObjectHandle pio_erzeugen_par::add_text(CallBackBlock* cb, KDObjectHandle container, double x, double y,
                                          int32_t anchor, const TXString& text, kxerror& err) {
  if (!container || err.failed() || text.GetLength() == 0) return nullptr;
  KDObjectHandle h = kx_create_text(cb, text, to_host_point(x, y), anchor, container);
  if (!h) Refused(err, "pio_erzeugen_par::add_text", "g");
  return h;
}

// The value of fit selects the treatment: 1 leaves the text as created, 2 hands width to the host
// as the text width, 3 cuts characters off the end until the text is narrower than width. Here err
// is read but not written, so a creation that fails shows up as nullptr alone.
KDObjectHandle pio_erzeugen_par::add_fitted_text(CallBackBlock* cb, KDObjectHandle container, const WorldPt& p,
                                                 int32_t anchor, int32_t fit, double width, const TXString& text,
                                                 kxerror& err) {
  if (!container || err.failed() || text.GetLength() == 0 || !gSDK) return nullptr;
  WorldPt at = to_host_point(p);
  CallBackBlock* c = Cb(cb);
  KDObjectHandle h = nullptr;
  if (fit == 1 || fit == 2) {
    h = gSDK->CreateText(text, at, int32_t(0), int32_t(0));
    if (h && fit == 2) gSDK->SetTextWidth(h, width);
  } else if (fit == 3) {
    TXString shown = text;
    h = gSDK->CreateText(shown, at, int32_t(0), int32_t(0));
    double measured = 0;
    // The comma expression measures the current object before each comparison, so measured belongs
    // to the string just created. A text exactly as wide as width still counts as too wide. If
    // ABCD, ABC and AB measure 40, 30 and 20 and width is 30, the loop stops at AB. It also stops
    // once the string is empty, whatever the measurement says.
    while (h && (gSDK->GetTextWidth(h, measured), !(measured < width)) && shown.GetLength() > 0) {
      // Each trial is a real object in the document, so the old one has to go before the shorter
      // one is created, or the rejected trials would stay behind on top of each other.
      gSDK->DeleteObject(h, true);
      shown.Truncate(shown.GetLength() - 1);
      h = gSDK->CreateText(shown, at, int32_t(0), int32_t(0));
    }
  } else {
    // Any other fit value creates nothing and reports no error.
    return nullptr;
  }
  if (!h) return nullptr;
  int16_t justification = 1, alignment = 1;
  kx_text_anchor(anchor, justification, alignment);
  gSDK->SetTextJustification(h, justification);
  gSDK->SetTextVerticalAlignment(h, alignment);
  // The text enters the container last, after fitting and justification, so rejected trials never
  // get there.
  gSDK->AddObjectToContainer(h, container);
  return h;
}

// The point is converted with to_host_point here, so callers and the x, y overload pass
// unconverted builder coordinates. Converting earlier would apply the conversion twice.
KDObjectHandle pio_erzeugen_par::add_locus(CallBackBlock* cb, KDObjectHandle container, const WorldPt& p,
                                           kxerror& err) {
  if (err.failed() || !container) return nullptr;
  KDObjectHandle h = JD_CreateLocus(Cb(cb), to_host_point(p));
  if (!h) {
    Refused(err, "pio_erzeugen_par::add_locus", "g");
    return nullptr;
  }
  JD_AddObjectToContainer(Cb(cb), h, container);
  return h;
}
KDObjectHandle pio_erzeugen_par::add_locus(CallBackBlock* cb, KDObjectHandle container, double x, double y,
                                           kxerror& err) {
  return add_locus(cb, container, kx_point(x, y), err);
}
// An undefined coordinate or a null container is skipped quietly: the returned error is the same
// default one that a successful call gives back, so the caller cannot tell from it whether a locus
// was made.
kxerror pio_erzeugen_par::add_locus(CallBackBlock* cb, KDObjectHandle container, double x, double y, bool flag) {
  kxerror result;
  if (kx_is_undefined(x) || kx_is_undefined(y) || !container) return result;
  KDObjectHandle h = add_locus(cb, container, x, y, result);
  if (h && result.is_ok()) {
    // Variable 1400 is set to true on every locus made here, while 1401 carries the caller's flag.
    // The 3D counterpart uses 1402 and 1403 in the same way.
    kx_set_object_variable_bool(Cb(cb), h, 1400, true);
    kx_set_object_variable_bool(Cb(cb), h, 1401, flag);
  }
  return result;
}

KDObjectHandle pio_erzeugen_par::add_locus3d(CallBackBlock* cb, KDObjectHandle container, const WorldPt3& p,
                                             kxerror& err) {
  if (err.failed() || !container) return nullptr;
  KDObjectHandle h = JD_CreateLocus3D(Cb(cb), to_host_point_3d(p));
  if (!h) {
    Refused(err, "pio_erzeugen_par::add_locus3d", "g");
    return nullptr;
  }
  JD_AddObjectToContainer(Cb(cb), h, container);
  return h;
}
KDObjectHandle pio_erzeugen_par::add_locus3d(CallBackBlock* cb, KDObjectHandle container, double x, double y,
                                             double z, kxerror& err) {
  return add_locus3d(cb, container, WorldPt3{x, y, z}, err);
}
// Works like the flagged 2D add_locus, with z also required to be defined. The creation error
// collected in result is handed back by value.
kxerror pio_erzeugen_par::add_locus3d_marked(CallBackBlock* cb, KDObjectHandle container, double x, double y,
                                             double z, bool flag) {
  kxerror result;
  if (kx_is_undefined(x) || kx_is_undefined(y) || kx_is_undefined(z) || !container) return result;
  KDObjectHandle h = add_locus3d(cb, container, x, y, z, result);
  if (h && result.is_ok()) {
    kx_set_object_variable_bool(Cb(cb), h, 1402, true);
    kx_set_object_variable_bool(Cb(cb), h, 1403, flag);
  }
  return result;
}

// The builder's coordinate conversion is passed on through the record: its position is replaced by
// the converted one for the duration of the call and then put back. On failure err is overwritten
// and nullptr returned; on success err is left as it was.
KDObjectHandle pio_erzeugen_par::add_complex_text_objects(CallBackBlock* cb, const se_complex_string* text,
                                                          textobjekt_parameter* par, kxerror& err) {
  if (!text || !par || err.failed()) return nullptr;
  WorldPt saved = par->m_position;
  par->m_position = to_host_point(saved);
  kxerror e = text->textobjekte_erzeugen(cb, *par);
  // Restored before the error check so that both exits leave the record as the caller filled it.
  // Otherwise a second call with the same record would convert an already converted position.
  par->m_position = saved;
  if (e.failed()) {
    err = e;
    return nullptr;
  }
  // The builder would answer the record's group first; the text-output
  // record, as its own rules define it, keeps no group (only the text
  // objects it made), so its first text object is the answer.
  return par->get_objekt(0);
}

// Follows the same convert, create and restore sequence as add_complex_text_objects, but takes a
// plain string.
KDObjectHandle pio_erzeugen_par::add_text_objects(CallBackBlock* cb, const TXString* text, textobjekt_parameter* par,
                                                  kxerror& err) {
  if (!text || !par || err.failed()) return nullptr;
  WorldPt saved = par->m_position;
  par->m_position = to_host_point(saved);
  kxerror e = kx_text_objects_from_text(cb, *text, *par);
  par->m_position = saved;
  if (e.failed()) {
    err = e;
    return nullptr;
  }
  return par->get_objekt(0);
}

// Here shown is the error to display, not a channel for reporting trouble. An ok error has nothing
// to display and gives nullptr, as do undefined coordinates and a null container.
KDObjectHandle pio_erzeugen_par::add_error_text(CallBackBlock* cb, KDObjectHandle container, double x, double y,
                                                kxerror shown) {
  if (!container || kx_is_undefined(x) || kx_is_undefined(y) || shown.is_ok()) return nullptr;
  KDObjectHandle h = nullptr;
  kx_create_error_text(shown, to_host_point(x, y), container, h);
  return h;
}

namespace {

WorldRect EmptyBounds() { return WorldRect{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX}; }
// Equal edges pass, so a rectangle of zero width or height still counts as valid.
bool Valid(const WorldRect& r) { return r.left <= r.right && r.bottom <= r.top; }

}  // namespace

// Draws a frame with two crossing lines and, if shown has failed, its error text. The two errors
// have different roles: shown is what gets displayed, result gathers what goes wrong while
// drawing. The final step fits the frame to the text when the text does not fit inside.
kxerror fehlerobjekt_2d_erzeugen(CallBackBlock* cb, pio_erzeugen_par& b, double width, double height,
                                 double centreX, KDObjectHandle container, const kxerror& shown, bool plus) {
  kxerror result;
  if (!container) {
    result.set_kx_error_6_7(TXString("fehlerobjekt_2d_erzeugen"), TXString("parent"));
    return result;
  }
  CallBackBlock* c = Cb(cb);
  // The pen colour of the objects made next: red.
  farbkram14 red;
  red.init();
  red.en_c = 1, red.FGC = red.BGC = 1, red.is_pen = 1;
  kx_set_color_from_rgb(red, 65535, 16383, 16383);
  red.apply(cb, nullptr, nullptr);

  // The frame is centred on centreX horizontally and on zero vertically: width 40, height 20 and
  // centreX 100 give 80 to 120 by -10 to 10.
  double hw = width / 2, hh = height / 2;
  KDObjectHandle frame = b.add_rect(cb, container, centreX - hw, -hh, centreX + hw, hh, result);
  KDObjectHandle lineA, lineB;
  if (plus) {
    lineA = b.add_line(cb, container, centreX, -hh, centreX, hh, result);
    lineB = b.add_line(cb, container, centreX - hw, 0, centreX + hw, 0, result);
  } else {
    lineA = b.add_line(cb, container, centreX - hw, -hh, centreX + hw, hh, result);
    lineB = b.add_line(cb, container, centreX - hw, hh, centreX + hw, -hh, result);
  }
  KDObjectHandle text = nullptr;
  if (shown.failed()) kx_create_error_text(shown, b.to_host_point(0, 0), container, text);
  if (text && frame && gSDK) {
    WorldRect tb = EmptyBounds(), fb = EmptyBounds();
    gSDK->GetObjectBounds(text, tb);
    gSDK->GetObjectBounds(frame, fb);
    // One side sticking out is enough to replace the frame, and the new one follows the text
    // bounds alone, not the union with the old frame. With a frame of 80 to 120 by -10 to 10 and a
    // text of 70 to 130 by -6 to 6, the margins are 1.2 and 0.24, giving 68.8 to 131.2 by -6.24 to
    // 6.24.
    if (tb.left < fb.left || tb.right > fb.right || tb.bottom < fb.bottom || tb.top > fb.top) {
      WorldRect nb = tb;
      if (Valid(nb)) {
        double dx = (nb.right - nb.left) * 0.02, dy = (nb.top - nb.bottom) * 0.02;
        nb.left -= dx, nb.right += dx, nb.bottom -= dy, nb.top += dy;
      }
      KDObjectHandle replacement = gSDK->CreateRectangleFromBounds(nb);
      if (replacement) {
        // The new frame takes the old one's stacking place.
        gSDK->InsertObjectAt(replacement, frame);
        // The old frame may be deleted only after the insertion, because it serves as the
        // reference for the position.
        gSDK->DeleteObject(frame, false);
        frame = replacement;
      }
      WorldPt tl = kx_point(0, 0), tr = tl, bl = tl, br = tl;
      // The corners come from the widened bounds, so the lines end exactly on the new frame. With
      // invalid bounds the four corners stay at the origin.
      if (Valid(nb)) {
        tl = kx_point(nb.left, nb.top), tr = kx_point(nb.right, nb.top);
        bl = kx_point(nb.left, nb.bottom), br = kx_point(nb.right, nb.bottom);
      }
      if (lineB) gSDK->SetLineEndpoints(lineB, tl, br);
      if (lineA) gSDK->SetLineEndpoints(lineA, tr, bl);
    }
  }
  return result;
}

// Shorthand for the variant whose lines run along the diagonals.
kxerror fehlerobjekt_2d_erzeugen(CallBackBlock* cb, pio_erzeugen_par& b, double width, double height,
                                 double centreX, KDObjectHandle container, const kxerror& shown) {
  return fehlerobjekt_2d_erzeugen(cb, b, width, height, centreX, container, shown, false);
}
