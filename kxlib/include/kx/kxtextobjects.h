// Text objects of the KX library: an existing text object's characters
// replaced (by a text or by a memory handle's characters) or anchored at a
// point, and the text objects made from composite texts, with superscript
// characters either styled inside one object or set as smaller objects
// beside the plain text.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxattributeset.h"
#include "kx/kxcomplexstring.h"

struct CallBackBlock;

// Replaces the text of a text object (an empty text leaves one blank):
// error 55 for a null handle, 56 for another object, 57 when it fails.
kxerror& text_durch_cs_ersetzen(kxerror& err, CallBackBlock* cb, KDObjectHandle& h, const TXString& text, int32_t,
                                bool redraw = false);
kxerror& text_durch_ps_ersetzen(kxerror& err, CallBackBlock* cb, KDObjectHandle& h, const TXString& text, int32_t,
                                bool redraw = false);
// The characters (UTF-16 units) of a memory handle become the object's
// text: 55 for a null handle or object, 58 when the host refuses. The old
// text goes and the new one stays whether the host inserts the characters
// at the position or replaces the whole text with them.
kxerror& text_durch_handle_ersetzen(kxerror& err, CallBackBlock* cb, KDObjectHandle& h, JDHandle chars, int32_t count);
void text_ausgeben(CallBackBlock* cb, KDObjectHandle h, const char* context);
// Anchor 1 to 9 (row by row from the top left; any other value 1): the
// anchor's point of the bounding box moves to the point.
void text_an_punkt_setzen(CallBackBlock* cb, KDObjectHandle h, int16_t anchor, const WorldPt& point);

// The record of the text objects made from a composite text.
class textobjekt_parameter {
 public:
  textobjekt_parameter(KDObjectHandle container, KDObjectHandle superscriptContainer, const WorldPt& position,
                       int32_t kind);
  textobjekt_parameter(KDObjectHandle masstext, KDObjectHandle superscriptContainer);
  void reset();
  void forget_extra_objects();
  void clear_objects();
  void get_texts(TXString& prefix, TXString& suffix) const;
  void set_texts(const TXString& prefix, const TXString& suffix);
  void set_prozent_hochgestellt(double percent) { m_prozent_hochgestellt = percent; }
  void get_position(WorldPt& out) const { out = m_position; }
  void set_hochgestellt_im_text(bool on = true) { m_hochgestellt_im_text = on; }
  void set_praeferenz_beachten() { m_praeferenz_beachten = true; }
  void set_block_ausrichten() { m_block_ausrichten = true; }
  KDObjectHandle get_obj_masstext() const { return m_obj_masstext; }
  KDObjectHandle get_obj_hochgestellt() const { return m_obj_hochgestellt; }
  KDObjectHandle get_obj_nachgestellt() const { return m_obj_nachgestellt; }
  int32_t get_anzahl_objekte() const { return m_anzahl_objekte; }
  KDObjectHandle get_objekt(int32_t index) const;
  void add_objekt(KDObjectHandle h);
  void scale_superscript(CallBackBlock* cb, KDObjectHandle text) const;
  void align_block(CallBackBlock* cb);
  void set_attribute(const attribute_set& attributes) { m_attribute = attributes; }
  // The attribute set on every listed object (true) or on the replaced text
  // and its two companions (false); null handles are skipped.
  void apply_attribute(CallBackBlock* cb, bool toList) const;
  void apply_attribute_to(CallBackBlock* cb, KDObjectHandle h) const;

  WorldPt m_position{};
  int32_t m_ausrichtung = 1;
  TXString m_text_vorne, m_text_hinten;
  bool m_praeferenz_beachten = false;
  bool m_hochgestellt_im_text = true;
  KDObjectHandle m_container = nullptr;
  KDObjectHandle m_container_hochgestellt = nullptr;
  double m_prozent_hochgestellt = 100.0;
  attribute_set m_attribute;
  KDObjectHandle m_obj_masstext = nullptr;
  KDObjectHandle m_obj_hochgestellt = nullptr;
  KDObjectHandle m_obj_nachgestellt = nullptr;
  static constexpr int32_t kMaxObjects = 50;
  KDObjectHandle m_objekte[kMaxObjects] = {};
  int32_t m_anzahl_objekte = 0;
  bool m_block_ausrichten = false;
};

// The composite texts' own text-object routines (se_complex_string::
// textobjekte_erzeugen and textobjekt_ersetzen, se_string::textobjekt_ersetzen)
// are defined with this record.
kxerror textobjekte_aus_se_string(CallBackBlock* cb, const se_string* text, textobjekt_parameter& par);
// An se_string into a text object with a prefix and a suffix, the
// superscript styled in the text at the percent given; the two extra objects
// of the replacement come out (null first, and null on failure or for a
// null se_string).
kxerror se_string_in_textobjekt(CallBackBlock* cb, KDObjectHandle text, const se_string* s, const TXString& prefix,
                                const TXString& suffix, double percent, KDObjectHandle& superscript,
                                KDObjectHandle& suffixObject);
// A plain text wrapped into a composite text, then its text objects.
kxerror kx_text_objects_from_text(CallBackBlock* cb, const TXString& text, textobjekt_parameter& par);
