// Text objects: replacement, anchored placement and composite texts.
#include "kx/kxtextobjects.h"

#include <algorithm>
#include <cfloat>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "kx/kxbounds.h"
#include "kx/kxdebug.h"
#include "kx/kxdiagnostics.h"
#include "kx/kxhostvars.h"
#include "kx/kxobjects.h"

namespace {

constexpr int16_t kTextType = 10;
// Style bytes are bit sets, so this flag is tested with & and joined to other style bits with |.
constexpr uint8_t kSuperscriptStyle = 0x20;

// Public routines pass their callback through here, so a null cb falls back to the host's global
// one.
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
bool IsText(KDObjectHandle h) { return h && gSDK && gSDK->GetObjectType(h) == kTextType; }
WorldRect Bounds(KDObjectHandle h) {
  WorldRect r{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
  if (h && gSDK) gSDK->GetObjectBounds(h, r);
  return r;
}
// The KX box of the object, with its own path while the host asks for
// computed boxes (preference 92).
WorldRect KXBounds(CallBackBlock* c, KDObjectHandle h) {
  WorldRect r{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
  if (h) kx_get_object_bounds(c, h, r, true);
  return r;
}
bool Empty(const WorldRect& r) { return r.left > r.right || r.bottom > r.top; }

// Every superscript character of a text object with a size above 0 grows to
// its size * percent * 0.015.
void ScaleSuperscriptSizes(KDObjectHandle t, double percent) {
  // Written as !(percent > 0) so that a NaN is turned away along with zero and negative values.
  if (!(percent > 0) || !IsText(t)) return;
  // The extra 1.5 means 100 percent does not keep the size: a 12 point character becomes 18 at 100
  // percent and 9 at 50 percent. ScaleAll below has no such factor.
  double f = percent * 0.01 * 1.5;
  for (int32_t i = 0, n = gSDK->GetTextLength(t); i < n; ++i) {
    uint8_t style = 0;
    double size = 0;
    // Style and size are read per character, so superscripts of different sizes keep their ratio
    // to each other.
    gSDK->GetTextStyle(t, i, style);
    gSDK->GetTextSize(t, i, size);
    if ((style & kSuperscriptStyle) && size > 0) gSDK->SetTextSize(t, i, 1, size * f);
  }
}

// Superscript flags of the composite text styled into the object, sizes
// scaled as above.
void StyleSuperscript(KDObjectHandle t, const se_complex_string& text, double percent) {
  // Flags are looked up by character index, so the object must already hold exactly the joined
  // text of the composite. At most the first 2000 characters are flagged.
  int32_t n = std::min(gSDK->GetTextLength(t), int32_t(2000));
  for (int32_t i = 0; i < n; ++i) {
    if (text.flag_at(i) != 1) continue;
    uint8_t style = 0;
    gSDK->GetTextStyle(t, i, style);
    // The old style is read first, then cleared, then written back with the superscript bit, so
    // bold or other bits the character had survive the clearing.
    gSDK->SetTextStyle(t, i, 1, 0);
    gSDK->SetTextStyle(t, i, 1, uint8_t(style | kSuperscriptStyle));
  }
  // This must follow the loop, because the scaling picks its characters by the superscript bit
  // just set. Characters that carried that bit before are scaled too.
  ScaleSuperscriptSizes(t, percent);
}

// Every character takes the size of character 0 times percent / 100 and the
// object is reset; with onlyWhenChanged nothing happens while that size is
// the one character 0 already has.
void ScaleAll(KDObjectHandle t, double percent, bool onlyWhenChanged) {
  YDFC::YDObjects::YDTextBlockObj text(t);
  // Character 0 stands for the whole object, so a text with mixed sizes comes out uniform. With
  // size 12 and percent 50 all of it becomes 6.
  const double s0 = text.GetCharSize(0);
  const double s1 = s0 * percent / 100;
  if (onlyWhenChanged && s1 == s0) return;
  text.SetTextSize(s1);
  text.ResetObject();
}

}  // namespace

// The new text goes in behind the old one and the old characters are deleted afterwards: "abc"
// replaced by "xy" passes through "abcxy" and ends as "xy". If the append fails, nothing has been
// deleted yet. The unnamed integer parameter has no effect.
kxerror& text_durch_cs_ersetzen(kxerror& err, CallBackBlock* cb, KDObjectHandle& h, const TXString& text, int32_t,
                                bool redraw) {
  err.clear();
  CallBackBlock* c = Cb(cb);
  if (!h) {
    err.set_kx_error_55(TXString("text_durch_cs_ersetzen"), TXString("h"));
    return err;
  }
  // A missing gSDK also ends here with error 56, since IsText is false without it.
  if (!IsText(h)) {
    err.set(kKXErrors, 56);
    return err;
  }
  YDFC::YDObjects::YDTextBlockObj object(h);
  // The old length must be taken before the append; it is the number of leading characters to
  // delete later.
  const int32_t n = object.GetCharCount();
  // An empty text is written as one blank, so the object does not end up without characters.
  TXString replacement = text.IsEmpty() ? TXString(" ") : text;
  // The wrapper makes a text without characters anew, under a new handle;
  // the replacement keeps the object itself (its identity, place and
  // attributes), so an empty one gets its characters directly.
  const bool appended = n > 0 ? object.AddText(replacement) : JD_InsertTextCharacters(c, h, 0, replacement, 0);
  if (!appended) {
    err.set(kKXErrors, 57);
    return err;
  }
  if (n > 0) object.DeleteChars(0, n);
  JD_ResetObject(c, h);
  // The selection state is written back with the value it already has, so the selection itself
  // stays as it was.
  if (redraw && gSDK) gSDK->SetObjectSelectionState(h, gSDK->IsObjectSelected(h));
  return err;
}

// The null check is made here as well so that the error names this routine. All else, including
// the rejection of objects that are not text, is left to text_durch_cs_ersetzen, which ignores x.
kxerror& text_durch_ps_ersetzen(kxerror& err, CallBackBlock* cb, KDObjectHandle& h, const TXString& text, int32_t x,
                                bool redraw) {
  if (!h) {
    err.clear();
    err.set_kx_error_55(TXString("text_durch_ps_ersetzen"), TXString("h"));
    return err;
  }
  return text_durch_cs_ersetzen(err, cb, h, text, x, redraw);
}

kxerror& text_durch_handle_ersetzen(kxerror& err, CallBackBlock* cb, KDObjectHandle& h, JDHandle chars, int32_t count) {
  err.clear();
  CallBackBlock* c = Cb(cb);
  if (!h) {
    err.set_kx_error_55(TXString("text_durch_handle_ersetzen"), TXString("h"));
    return err;
  }
  if (!chars) {
    err.set_kx_error_55(TXString("text_durch_handle_ersetzen"), TXString("paus"));
    return err;
  }
  JD_ResetObject(c, h);
  int32_t old = JD_GetTextLength(c, h);
  // A count below 1 means the whole old text. This n is both the position given to the host and
  // the upper limit for the deletion at the end.
  int32_t n = count < 1 ? old : count;
  // The handle stays locked while the host reads it, and is unlocked on
  // every way out.
  JD_LockHandle(c, chars);
  // Declared after the lock, so its destructor runs for the failing return as well as for the
  // normal one.
  struct Unlock {
    CallBackBlock* c;
    JDHandle chars;
    ~Unlock() { JD_UnlockHandle(c, chars); }
  } unlock{c, chars};
  // The number of characters the handle holds (up to a zero unit).
  size_t bytes = 0;
  // The size is in bytes and a character unit has two, hence bytes / 2 as the limit below. A
  // handle without a closing zero unit is thus still not read past its end.
  JD_GetHandleSize(c, chars, &bytes);
  // A handle points to a master pointer, so it is dereferenced once to reach the characters. The
  // pointer is used while the lock holds.
  const auto* units = static_cast<const char16_t*>(*reinterpret_cast<void**>(chars));
  int32_t added = 0;
  while (units && size_t(added) < bytes / 2 && units[added] != 0) ++added;
  if (!JD_SetTextFromHandle(c, h, n, chars)) {
    err.set(kKXErrors, 58);
    return err;
  }
  JD_ResetObject(c, h);
  // Routine 250 replaces the whole text by the handle's characters. Only
  // what is left beside the new characters is deleted: a host that inserts
  // them at n instead leaves the old text in front, which goes; a host that
  // replaced the text keeps the new text whole, which deleting n characters
  // regardless would cut.
  int32_t now = JD_GetTextLength(c, h);
  // With 5 old and 3 new characters and n = 5, an inserting host leaves 8, and min(5, 8 - 3)
  // removes the 5 old ones. A replacing host leaves 3, which is not more than added, so nothing is
  // deleted.
  if (now > added) JD_DeleteTextCharacters(c, h, 0, std::min(n, now - added));
  JD_ResetObject(c, h);
  return err;
}

void text_ausgeben(CallBackBlock*, KDObjectHandle h, const char* context) {
  if (!IsText(h)) return;
  TXString text;
  gSDK->GetTextString(text, h);
  kx_trace_text(text, 0, 0);
  // A null context counts as an empty label, so only the text is put out.
  kx_debug_output(TXString(context ? context : "") + text);
}

// Sets the text's own justification and alignment to fit the anchor, then measures the box and
// moves the object so that the matching box point lands on the given point.
void text_an_punkt_setzen(CallBackBlock* cb, KDObjectHandle h, int16_t anchor, const WorldPt& point) {
  if (!IsText(h)) return;
  CallBackBlock* c = Cb(cb);
  // Anchors run from 1 to 9; other values are treated as 1.
  if (anchor < 1 || anchor > 9) anchor = 1;
  int16_t justification = 1, alignment = 1;
  kx_text_anchor(anchor, justification, alignment);
  JD_SetTextJustification(c, h, justification);
  JD_ResetObject(c, h);
  JD_SetTextVerticalAlignment(c, h, alignment);
  // The object is reset after each of the two settings, and the box is read only afterwards,
  // because both change where the text lies around its origin.
  JD_ResetObject(c, h);
  WorldRect b = KXBounds(c, h);
  // Justification 1 takes the left edge, 2 the centre and other values the right edge. For the
  // vertical, 1 is the top, 3 the middle and other values the bottom.
  double x = justification == 1 ? b.left : (justification == 2 ? (b.left + b.right) / 2 : b.right);
  double y = alignment == 1 ? b.top : (alignment == 3 ? (b.top + b.bottom) / 2 : b.bottom);
  // The move is relative: a box with left 10 and top 20, anchored at its top left to the point (0,
  // 0), moves by (-10, -20).
  JD_MoveObject(c, h, point.x - x, point.y - y);
}

textobjekt_parameter::textobjekt_parameter(KDObjectHandle container, KDObjectHandle superscriptContainer,
                                           const WorldPt& position, int32_t kind) {
  // reset comes first in both constructors, since it would wipe position, containers and handles
  // assigned before it.
  reset();
  m_position = position;
  m_ausrichtung = kind;
  m_container = container;
  m_container_hochgestellt = superscriptContainer;
}
textobjekt_parameter::textobjekt_parameter(KDObjectHandle masstext, KDObjectHandle superscriptContainer) {
  reset();
  m_obj_masstext = masstext;
  m_container_hochgestellt = superscriptContainer;
}
// Puts the record back to its defaults: anchor 1, superscripts kept inside the text, 100 percent,
// no block alignment. Handles are merely dropped; no object is deleted.
void textobjekt_parameter::reset() {
  m_position = WorldPt{};
  m_ausrichtung = 1;
  m_text_vorne.Clear();
  m_text_hinten.Clear();
  m_praeferenz_beachten = false;
  m_hochgestellt_im_text = true;
  m_container = m_container_hochgestellt = nullptr;
  m_prozent_hochgestellt = 100.0;
  m_attribute.reset();
  m_obj_masstext = m_obj_hochgestellt = m_obj_nachgestellt = nullptr;
  clear_objects();
  m_block_ausrichten = false;
}
void textobjekt_parameter::apply_attribute_to(CallBackBlock* cb, KDObjectHandle h) const {
  if (!h) return;
  attribute_apply_options options;
  options.text_objects = 1;
  m_attribute.apply_to(cb, h, &options);
}
// toList chooses between the created objects in the list and the three named handles. Null handles
// are passed over by apply_attribute_to.
void textobjekt_parameter::apply_attribute(CallBackBlock* cb, bool toList) const {
  if (toList) {
    for (int32_t i = 0; i < m_anzahl_objekte; ++i) apply_attribute_to(cb, m_objekte[i]);
    return;
  }
  for (KDObjectHandle h : {m_obj_masstext, m_obj_hochgestellt, m_obj_nachgestellt}) apply_attribute_to(cb, h);
}
void textobjekt_parameter::forget_extra_objects() { m_obj_hochgestellt = m_obj_nachgestellt = nullptr; }
void textobjekt_parameter::clear_objects() {
  m_anzahl_objekte = 0;
  std::fill(std::begin(m_objekte), std::end(m_objekte), nullptr);
}
void textobjekt_parameter::get_texts(TXString& prefix, TXString& suffix) const {
  prefix = m_text_vorne;
  suffix = m_text_hinten;
}
void textobjekt_parameter::set_texts(const TXString& prefix, const TXString& suffix) {
  m_text_vorne = prefix;
  m_text_hinten = suffix;
}
// An index outside the filled part of the list gives nullptr, so callers can ask without checking
// the count.
KDObjectHandle textobjekt_parameter::get_objekt(int32_t index) const {
  return index >= 0 && index < m_anzahl_objekte ? m_objekte[index] : nullptr;
}
void textobjekt_parameter::add_objekt(KDObjectHandle h) {
  // A full list drops the handle silently. textobjekte_erzeugen therefore checks the count before
  // it creates another object.
  if (m_anzahl_objekte < kMaxObjects) m_objekte[m_anzahl_objekte++] = h;
}
void textobjekt_parameter::scale_superscript(CallBackBlock*, KDObjectHandle text) const {
  ScaleSuperscriptSizes(text, m_prozent_hochgestellt);
}
// Moves all objects together so that the anchor point of their common box lands on m_position. It
// does nothing unless block alignment is on and the list holds at least two objects.
void textobjekt_parameter::align_block(CallBackBlock* cb) {
  if (!m_block_ausrichten || m_anzahl_objekte <= 1) return;
  WorldRect b{};
  bool any = false;
  auto take = [&](KDObjectHandle h) {
    if (!h) return;
    WorldRect r = Bounds(h);
    if (Empty(r)) return;
    // The first box that is not empty starts the union; otherwise the zero box in b would pull the
    // origin into the result.
    if (!any) {
      b = r;
      any = true;
      return;
    }
    b.left = std::min(b.left, r.left), b.right = std::max(b.right, r.right);
    b.bottom = std::min(b.bottom, r.bottom), b.top = std::max(b.top, r.top);
  };
  for (int32_t i = 0; i < m_anzahl_objekte; ++i) take(m_objekte[i]);
  take(m_obj_masstext), take(m_obj_hochgestellt), take(m_obj_nachgestellt);
  if (!any) b = WorldRect{0, 0, 0, 0};
  double mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
  double xs[3] = {b.left, mx, b.right}, ys[3] = {b.top, my, b.bottom};
  double dx = 0, dy = 0;
  if (m_ausrichtung >= 1 && m_ausrichtung <= 9) {
    // Anchors count row by row from the top left, so column and row follow from anchor - 1. Anchor
    // 6 gives 5 % 3 = 2, the right edge, and 5 / 3 = 1, the middle. Anchors outside 1 to 9 leave
    // the shift at zero.
    dx = m_position.x - xs[(m_ausrichtung - 1) % 3];
    dy = m_position.y - ys[(m_ausrichtung - 1) / 3];
  }
  for (int32_t i = 0; i < m_anzahl_objekte; ++i) gSDK->MoveObject(m_objekte[i], dx, dy);
  // The named handles are moved in addition to the list, so an object must not stand in both, or
  // it would move twice.
  for (KDObjectHandle h : {m_obj_masstext, m_obj_hochgestellt, m_obj_nachgestellt})
    if (h) gSDK->MoveObject(h, dx, dy);
}

// Creates either one text object with styled superscripts or a row of objects, one per run, and
// lists them in par. A prefix or suffix is first joined with this text into a new composite, which
// then calls the routine again.
kxerror se_complex_string::textobjekte_erzeugen(CallBackBlock* cb, textobjekt_parameter& par) const {
  const se_complex_string& text = *this;
  if (!par.m_text_vorne.IsEmpty() || !par.m_text_hinten.IsEmpty()) {
    se_complex_string whole;
    kxerror e = whole.append_text(par.m_text_vorne);
    if (e.is_ok()) e = whole.append_complex(&text);
    if (e.is_ok()) e = whole.append_text(par.m_text_hinten);
    if (e.failed()) return e;
    TXString prefix = par.m_text_vorne, suffix = par.m_text_hinten;
    // Both texts must be empty for the nested call, or it would take this branch again without
    // end. They are restored afterwards even when that call failed.
    par.m_text_vorne.Clear();
    par.m_text_hinten.Clear();
    e = whole.textobjekte_erzeugen(cb, par);
    par.m_text_vorne = prefix;
    par.m_text_hinten = suffix;
    return e;
  }
  const char* routine = "se_complex_string::textobjekte_erzeugen";
  kxerror err;
  CallBackBlock* c = Cb(cb);
  par.clear_objects();
  int32_t runs = text.run_count();
  // A line break forces a single object, because the row below sets runs side by side and knows no
  // second line.
  bool single = par.m_hochgestellt_im_text || (par.m_praeferenz_beachten && kx_get_preference_bool(c, 13) != 0) ||
                text.has_line_break();
  if (single) {
    TXString joined;
    text.joined_text(joined);
    KDObjectHandle t = kx_create_text(c, joined, par.m_position, par.m_ausrichtung, par.m_container);
    if (!t) {
      err.set_kx_error_54(TXString(routine), TXString("hilf"));
      return err;
    }
    // Attributes come before the superscript styling, which derives its sizes from those the
    // characters have at that moment.
    par.apply_attribute_to(c, t);
    StyleSuperscript(t, text, par.m_prozent_hochgestellt);
    par.add_objekt(t);
  } else {
    WorldRect first{}, last{};
    for (int32_t r = 0; r < runs && err.is_ok(); ++r) {
      TXString run;
      bool superscript = false;
      text.get_run(r, run, superscript);
      // Runs without characters create nothing, and once the list is full further runs are skipped
      // without an error.
      if (run.IsEmpty() || par.m_anzahl_objekte >= textobjekt_parameter::kMaxObjects) continue;
      KDObjectHandle into =
          superscript && par.m_container_hochgestellt ? par.m_container_hochgestellt : par.m_container;
      KDObjectHandle t = kx_create_text(c, run, par.m_position, par.m_ausrichtung, into);
      if (!t) {
        // Objects made for earlier runs stay in the drawing and in par's list, where the caller
        // can still reach them.
        err.set_kx_error_54(TXString(routine), TXString("hilf"));
        break;
      }
      par.apply_attribute_to(c, t);
      // The run is scaled before it is measured, as its box decides where it and the next run go.
      if (superscript && par.m_prozent_hochgestellt > 0) ScaleAll(t, par.m_prozent_hochgestellt, true);
      if (par.m_anzahl_objekte > 0) {
        WorldRect p = Bounds(par.m_objekte[par.m_anzahl_objekte - 1]), n = Bounds(t);
        // Normal runs share the bottom of the first run, so text after a superscript returns to
        // the line. A superscript sits at half the height of its predecessor: with bottom 0 and
        // top 10 its own bottom goes to 5.
        double h = first.bottom;
        if (superscript) h = Empty(p) ? p.bottom : p.bottom + (p.top - p.bottom) / 2;
        gSDK->MoveObject(t, p.right - n.left, h - n.bottom);
      }
      // Measured again after the move, since first and last must hold final places for the width
      // of the row.
      WorldRect now = Bounds(t);
      if (par.m_anzahl_objekte == 0) first = now;
      last = now;
      par.add_objekt(t);
    }
    // Each run was created with the anchor applied to it alone, so a row of several is now shifted
    // as a whole. Its width runs from the first left to the last right edge; its height is that of
    // the first run.
    if (err.is_ok() && par.m_anzahl_objekte > 1) {
      bool empty = first.left > last.right || first.bottom > first.top;
      double w = empty ? 0 : last.right - first.left, h = empty ? 0 : first.top - first.bottom;
      const WorldPt& at = par.m_position;
      double tx = first.left, ty = first.top;
      switch (par.m_ausrichtung) {
        case 2: tx = at.x - w / 2, ty = at.y; break;
        case 3: tx = at.x - w, ty = at.y; break;
        // With w = 30, h = 4 and the point (100, 50), the row's left edge goes to 70 and its top
        // to 52.
        case 5: tx = at.x - w / 2, ty = at.y + h / 2; break;
        case 6: tx = at.x - w, ty = at.y + h / 2; break;
        case 8: tx = at.x - w / 2, ty = at.y + h; break;
        case 9: tx = at.x - w, ty = at.y + h; break;
        // Anchors 1, 4 and 7 keep the row where its first run was placed, as the shift comes out
        // as zero.
        default: break;
      }
      for (int32_t i = 0; i < par.m_anzahl_objekte; ++i)
        gSDK->MoveObject(par.m_objekte[i], tx - first.left, ty - first.top);
    }
  }
  if (err.is_ok()) par.align_block(c);
  return err;
}

kxerror se_complex_string::textobjekt_ersetzen(CallBackBlock* cb, textobjekt_parameter& par) const {
  const se_complex_string& text = *this;
  kxerror err;
  if (!par.m_obj_masstext) {
    err.set_kx_error_6_7(TXString("se_complex_string::textobjekt_ersetzen"), TXString("par->m_obj_masstext"));
    return err;
  }
  if (par.m_text_vorne.IsEmpty() && par.m_text_hinten.IsEmpty()) {
    // The result is one object, so handles of a former superscript or suffix object are dropped,
    // not deleted.
    par.forget_extra_objects();
    TXString joined;
    text.joined_text(joined);
    text_durch_ps_ersetzen(err, cb, par.m_obj_masstext, joined, 0);
    if (err.is_ok()) {
      // Attributes first, then superscripts, for the same reason as when creating a single object.
      par.apply_attribute_to(Cb(cb), par.m_obj_masstext);
      StyleSuperscript(par.m_obj_masstext, text, par.m_prozent_hochgestellt);
    }
    return err;
  }
  // The nested call finds both texts empty in the copy and so takes the branch above, which ends
  // the recursion.
  textobjekt_parameter inner = par;
  inner.m_text_vorne.Clear();
  inner.m_text_hinten.Clear();
  se_complex_string whole(par.m_text_vorne);
  whole.append_complex(&text);
  whole.append_text(par.m_text_hinten);
  // The inner call works on the copy: the caller's record keeps its own two
  // extra handles.
  return whole.textobjekt_ersetzen(cb, inner);
}

// Depending on m_hochgestellt_im_text, writes everything into the one text object or keeps the
// main text there and puts superscript and suffix into duplicates beside it.
kxerror se_string::textobjekt_ersetzen(CallBackBlock* cb, textobjekt_parameter* par) const {
  const se_string& s = *this;
  const char* routine = "se_string::textobjekt_ersetzen";
  kxerror err;
  if (!par) {
    err.set_kx_error_6_7(TXString(routine), TXString("par"));
    return err;
  }
  // Cleared before any check, so handles from an earlier call do not remain after an error.
  par->m_obj_nachgestellt = par->m_obj_hochgestellt = nullptr;
  if (!par->m_obj_masstext) {
    err.set_kx_error_6_7(TXString(routine), TXString("text object"));
    return err;
  }
  CallBackBlock* c = Cb(cb);
  // A reference into par, so a handle changed by the replacing routines would show in the caller's
  // record.
  KDObjectHandle& m = par->m_obj_masstext;
  const TXString& prefix = par->m_text_vorne;
  const TXString& suffix = par->m_text_hinten;
  if (par->m_hochgestellt_im_text) {
    text_durch_ps_ersetzen(err, c, m, prefix + s.m_text + s.m_hochgestellt + suffix, 0);
    if (err.failed() || s.m_hochgestellt.IsEmpty()) return err;
    // The superscript begins behind prefix and main text: with "A=" and "m" it starts at index 3.
    auto from = int32_t((prefix + s.m_text).GetLength());
    double f = par->m_prozent_hochgestellt * 0.01 * 1.5;
    for (int32_t i = from; i < from + int32_t(s.m_hochgestellt.GetLength()); ++i) {
      uint8_t style = 0;
      double size = 0;
      gSDK->GetTextStyle(m, i, style);
      gSDK->SetTextStyle(m, i, 1, uint8_t(style | kSuperscriptStyle));
      gSDK->GetTextSize(m, i, size);
      if (f > 0 && size > 0) gSDK->SetTextSize(m, i, 1, size * f);
    }
    return err;
  }
  if (s.m_hochgestellt.IsEmpty()) {
    text_durch_ps_ersetzen(err, c, m, prefix + s.m_text + suffix, 0);
    return err;
  }
  // The suffix is left out here because it gets its own object behind the superscript.
  text_durch_ps_ersetzen(err, c, m, prefix + s.m_text, 0);
  if (err.failed()) return err;
  // Duplicated after the replacement, so the copy starts from the main object's present state; its
  // text is exchanged below.
  KDObjectHandle sup = gSDK->DuplicateObject(m);
  if (!sup) {
    err.set_kx_error_54(TXString(routine), TXString("par->m_obj_hochgestellt"));
    return err;
  }
  // Stored at once, so the caller can reach the new object even if a later step fails.
  par->m_obj_hochgestellt = sup;
  if (par->m_container_hochgestellt)
    gSDK->AddObjectToContainer(sup, par->m_container_hochgestellt);
  else
    gSDK->InsertObjectAt(sup, m);
  text_durch_ps_ersetzen(err, c, sup, s.m_hochgestellt, 0, true);
  // Passing false makes ScaleAll set the size and reset the object even at 100 percent.
  if (par->m_prozent_hochgestellt > 0) ScaleAll(sup, par->m_prozent_hochgestellt, false);
  WorldRect mb = Bounds(m), sb = Bounds(sup);
  double half = Empty(mb) ? 0 : (mb.top - mb.bottom) / 2;
  // The superscript's left edge meets the main text's right edge and its bottom goes to half the
  // main text's height, for example to 5 for a main box from 0 to 10.
  gSDK->MoveObject(sup, mb.right - sb.left, mb.bottom + half - sb.bottom);
  if (!suffix.IsEmpty()) {
    KDObjectHandle after = gSDK->DuplicateObject(m);
    if (!after) {
      err.set_kx_error_54(TXString(routine), TXString("par->m_obj_nachgestellt"));
      return err;
    }
    par->m_obj_nachgestellt = after;
    gSDK->InsertObjectAt(after, par->m_container_hochgestellt ? m : sup);
    text_durch_ps_ersetzen(err, c, after, suffix, 0, true);
    WorldRect nb = Bounds(after);
    // The superscript has moved since it was last measured, so its box is read again; the main
    // text has not, so mb still holds.
    sb = Bounds(sup);
    gSDK->MoveObject(after, sb.right - nb.left, mb.bottom - nb.bottom);
  }
  return err;
}

kxerror textobjekte_aus_se_string(CallBackBlock* cb, const se_string* text, textobjekt_parameter& par) {
  se_complex_string complex(text);
  return complex.textobjekte_erzeugen(cb, par);
}

kxerror kx_text_objects_from_text(CallBackBlock* cb, const TXString& text, textobjekt_parameter& par) {
  se_complex_string complex;
  kxerror e = complex.append_text(text);
  if (e.failed()) return e;
  return complex.textobjekte_erzeugen(cb, par);
}

kxerror se_string_in_textobjekt(CallBackBlock* cb, KDObjectHandle text, const se_string* s, const TXString& prefix,
                                const TXString& suffix, double percent, KDObjectHandle& superscript,
                                KDObjectHandle& suffixObject) {
  // Both outputs are cleared first, so a null string, which counts as success, and a failure leave
  // them null.
  superscript = suffixObject = nullptr;
  if (!s) return kxerror();
  textobjekt_parameter par(text, nullptr);
  par.m_position = WorldPt{0, 0};
  par.m_ausrichtung = 1;
  par.set_texts(prefix, suffix);
  par.set_prozent_hochgestellt(percent);
  par.m_praeferenz_beachten = false;
  // With superscripts kept in the text, the call fills one object and makes no duplicates, so both
  // output handles also come back null on success.
  par.set_hochgestellt_im_text(true);
  kxerror err = s->textobjekt_ersetzen(cb, &par);
  if (err.failed()) return err;
  superscript = par.get_obj_hochgestellt();
  suffixObject = par.get_obj_nachgestellt();
  return err;
}
