// The record arrays of the value table read and written as attribute
// classes.
#include "kx/kxattr14.h"
#include "kx/kxfont14.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjattr14.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

// Converts between the table's stored records and the attribute classes that other code works
// with. A getter copies one record into a zeroed local and imports it into the class; a setter
// initialises a local record, exports the class into it and stores it at the index. The record
// calls decide success, and their result is what callers get back. The closing method runs pattern
// values through these pairs, resolving each one and storing it again.
bool ft12::get_farbkram(int32_t index, farbkram14& out) const {
  farbkram r{};
  if (!get_farbkram_record(index, r)) {
    out.init();
    return false;
  }
  out.import_tag(&r);
  return true;
}
bool ft12::set_farbkram(int32_t index, const farbkram14& v) {
  farbkram r{};
  // Fields that export_tag leaves alone keep what init_fill put there; read_attribute_section
  // prepares its farbkram the same way.
  r.init_fill();
  v.export_tag(&r);
  return set_farbkram_record(index, r);
}
bool ft12::get_ldkram(int32_t index, ldkram14& out) const {
  ldkram r{};
  if (!get_ldkram_record(index, r)) {
    // write_settings_text ignores the result and writes whatever it was handed, so a failed read
    // must leave defaults here, not an earlier entry's values.
    out.init();
    return false;
  }
  out.import_tag(&r);
  return true;
}
bool ft12::set_ldkram(int32_t index, const ldkram14& v) {
  ldkram r{};
  r.init();
  // v is const, so the export runs on a copy and cannot alter the caller's object.
  ldkram14 copy = v;
  copy.export_tag(&r);
  return set_ldkram_record(index, r);
}
bool ft12::get_linienkram(int32_t index, linienkram14& out) const {
  linienkram r{};
  if (!get_linienkram_record(index, r)) {
    out.init();
    return false;
  }
  kxerror e;
  // An import error stays in e and is dropped: true means that the record was read, not that the
  // import went without error.
  out.import_tag(e, &r);
  return true;
}
bool ft12::set_linienkram(int32_t index, const linienkram14& v) {
  linienkram r{};
  r.init();
  linienkram14 copy = v;
  kxerror e;
  copy.export_tag(e, &r);
  return set_linienkram_record(index, r);
}
bool ft12::get_musterkram(int32_t index, musterkram14& out) const {
  musterkram9_tag r{};
  if (!get_musterkram_record(index, r)) {
    out.init();
    return false;
  }
  kxerror e;
  out.import_tag(e, &r);
  return true;
}
bool ft12::set_musterkram(int32_t index, const musterkram14& v) {
  musterkram9_tag r{};
  r.init();
  musterkram14 copy = v;
  kxerror e;
  copy.export_tag(e, &r);
  return set_musterkram_record(index, r);
}
bool ft12::get_kk9(int32_t index, klassenkram14& out) const {
  kk r{};
  if (!get_kk9_record(index, r)) {
    out.init();
    return false;
  }
  out.import_tag(&r);
  return true;
}
bool ft12::set_kk9(int32_t index, const klassenkram14& v) {
  kk r{};
  r.init();
  klassenkram14 copy = v;
  copy.export_tag(&r);
  return set_kk9_record(index, r);
}

bool ft12::get_fk(int32_t index, fontkram14& out) const {
  fontkram r{};
  if (!get_fk_record(index, r)) {
    out.init();
    return false;
  }
  out.import_tag(&r);
  return true;
}
// For a growing table read_attribute_section stores fonts through this setter and advances its
// counter only on true, so false must mean that nothing was stored.
bool ft12::set_fk(int32_t index, const fontkram14& v) {
  fontkram r{};
  r.init();
  fontkram14 copy = v;
  copy.export_tag(&r);
  return set_fk_record(index, r);
}
bool ft12::get_txtk(int32_t index, texturekram14& out) const {
  texturekram_b r{};
  if (!get_txtk_record(index, r)) {
    out.init();
    return false;
  }
  out.import_tag(&r);
  return true;
}
bool ft12::set_txtk(int32_t index, const texturekram14& v) {
  texturekram_b r{};
  r.init();
  // Exporting a texture first resolves its names and may import missing textures, so this setter
  // can do more than copy fields.
  texturekram14 copy = v;
  copy.export_tag(&r);
  return set_txtk_record(index, r);
}

bool ft12::get_attrkram9(int32_t index, attrkram14& out) const {
  attrkram9 r{};
  if (!get_attrkram9_record(index, r)) {
    out.init();
    return false;
  }
  kxerror e;
  out.import_tag(e, &r);
  return true;
}
bool ft12::set_attrkram9(int32_t index, const attrkram14& v) {
  attrkram9 r{};
  r.init();
  attrkram14 copy = v;
  kxerror e;
  copy.export_tag(e, &r);
  return set_attrkram9_record(index, r);
}
bool ft12::get_attrkram10(int32_t index, attrkram14& out) const {
  attrkram10 r{};
  if (!get_attrkram10_record(index, r)) {
    out.init();
    return false;
  }
  kxerror e;
  out.import_tag(e, &r);
  return true;
}
bool ft12::set_attrkram10(int32_t index, const attrkram14& v) {
  attrkram10 r{};
  r.init();
  attrkram14 copy = v;
  kxerror e;
  copy.export_tag(e, &r);
  return set_attrkram10_record(index, r);
}

void ft12::resolve_pattern_attributes(CallBackBlock* cb) {
  const ft12_array& a = array(kMusterkram);
  // A growing table with 3 used of 10 allocated entries gives 3, a fixed one gives 10; without
  // data, or with m_no_musterkram set, the loop is skipped.
  const int32_t n = !a.data || m_no_musterkram ? 0 : m_dynamic ? a.used : a.capacity;
  for (int32_t i = 0; i < n; ++i) {
    musterkram14 m;
    get_musterkram(i, m);
    m.resolve(cb, true);
    m.set_all_kinds_allowed(true);
    // m is a local copy, so the resolved pattern reaches the table only through this call.
    set_musterkram(i, m);
  }
  for (int array : {kAttrkram9, kAttrkram10}) {
    // The loop variable hides the method of the same name, hence this->.
    const ft12_array& s = this->array(array);
    if (!s.data || (array == kAttrkram9 ? m_no_attrkram9 : m_no_attrkram10)) continue;
    const int32_t count = m_dynamic ? s.used : s.capacity;
    for (int32_t i = 0; i < count; ++i) {
      attrkram14 set;
      if (array == kAttrkram9)
        get_attrkram9(i, set);
      else
        get_attrkram10(i, set);
      // Only the pattern part is changed; the rest of the set makes the round trip through import
      // and export, and must go back to the array it came from.
      set.muster.resolve(cb, true);
      set.muster.set_all_kinds_allowed(true);
      if (array == kAttrkram9)
        set_attrkram9(i, set);
      else
        set_attrkram10(i, set);
    }
  }
}
