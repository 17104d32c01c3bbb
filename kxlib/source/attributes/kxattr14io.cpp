// The attribute classes through the value table's cursor: the record form of
// older tables (the class's import and export of its fixed record) and the
// field form of every table written now.
#include "kx/kxattr14io.h"

#include <cstring>
#include <string>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxnumeric.h"
#include "kx/kxstrings.h"
#include "kx/kxarrow14.h"
#include "kx/kxfont14.h"
#include "kx/kxklassenkram.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

// Moves attribute values between memory and a value table, with one routine per type serving both
// directions: io.reading() decides whether the members are stored or filled. Flags in t choose the
// layout, either a whole record that is exported or imported in one piece, or single fields whose
// sequence of io calls is the stored order. Larger values such as attrkram14 pass the same t, io,
// key and e on to the routines of their parts. The error e is shared by all steps, so its state
// after a step tells whether that step's result may be taken. Line types and patterns also report
// to t, which notes, records and restores them around the transfer.
void kx_transfer(farbkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (!t.m_no_farbkram) {
    // In the record form v is touched only after the whole record has been read, so a failure
    // leaves it as it was, unlike the field form below.
    farbkram r{};
    if (!io.reading()) v.export_tag(&r);
    io.transfer_farbkram(r, t, e);
    if (io.reading() && e.is_ok()) v.import_tag(&r);
    return;
  }
  // The locals start with the present values, so the same calls write them out or overwrite them
  // when reading.
  int16_t fc = v.FC, bc = v.BC;
  int32_t flags = v.get_flag_word();
  // Reading: each member is taken as soon as it is read, so that what was
  // read before a failure stays in the value.
  io.transfer_colour(fc, t, key, io.reading() || v.FGC, e);
  if (io.reading() && e.is_ok()) v.set_fg(fc);
  // When writing, the value's own BGC goes along with the colour. When reading, true is passed
  // instead, because the flag word comes after both colours and v does not yet hold the stored
  // flags.
  io.transfer_colour(bc, t, key, io.reading() || v.BGC, e);
  if (io.reading() && e.is_ok()) v.set_bg(bc);
  // The flag word is applied last, so the stored bits stand whatever set_fg and set_bg did before.
  io.transfer_si32(flags, t, key, e);
  if (io.reading() && e.is_ok()) v.set_flag_word(flags);
}

void kx_transfer(ldkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (!t.m_no_ldkram) {
    ldkram r{};
    r.init();
    if (!io.reading()) v.export_tag(&r);
    io.transfer_ldkram(r, t, e);
    if (io.reading() && e.is_ok()) v.import_tag(&r);
    return;
  }
  // Both numbers travel as 16 bits and the flags as 32 bits, in the order ld, ldm, flags.
  int16_t ld = v.LD, ldm = v.LDM;
  int32_t flags = v.flags;
  // What was read before a failure stays in the value.
  io.transfer_si16(ld, t, key, e);
  if (io.reading() && e.is_ok()) v.LD = ld;
  io.transfer_si16(ldm, t, key, e);
  if (io.reading() && e.is_ok()) v.LDM = ldm;
  io.transfer_si32(flags, t, key, e);
  if (!io.reading() || e.failed()) return;
  // With whole flag words the stored word replaces v.flags. Otherwise only bits 1, 2, 4 and 8 are
  // copied: with 0x30 in v.flags and 0x15 read, bits 1 and 4 are set, 2 and 8 are cleared, 0x10 of
  // the read word is ignored, and the result is 0x35.
  if (t.m_flag_words_whole) {
    v.flags = flags;
  } else {
    // Older tables: only the four attribute bits count.
    for (int32_t bit : {1, 2, 4, 8}) kx_set_flags(v.flags, bit, kx_has_flag(flags, bit));
  }
  // Reached only after a complete read of the field form; writing, a failure and the record form
  // return earlier.
  t.note_ldkram(v);
}

void kx_transfer(linienkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  // Reading starts from the initial state, so whatever an older table does not store has a defined
  // value instead of the previous one. This also means that v is already reset when the very first
  // field fails.
  if (io.reading()) v.init();
  const bool before28 = t.m_version < 28;
  if (!t.m_no_linienkram) {
    linienkram r{};
    r.init();
    if (!io.reading()) v.export_tag(e, &r);
    io.transfer_linienkram(r, t, e);
    if (io.reading() && e.is_ok()) {
      v.import_tag(e, &r);
      // The style is derived from the index that import_tag has just set, so this has to follow
      // the import. before28 tells it that the index comes from a table older than version 28.
      v.set_from_host_style(v.get_index(), before28);
    }
    return;
  }
  // Tables with m_line_type_2014 hold type flags and a 32-bit index; the others hold one 16-bit
  // number in their place, for which legacy is prepared.
  int32_t ltFlags = v.get_type_flags(), index = v.get_index(), flags = v.get_flag_word();
  int16_t legacy = int16_t(v.get_index()), ld = v.get_ld(), ldm = v.get_ldm();
  TXString name = v.get_name();
  if (t.m_line_type_2014) {
    io.transfer_si32(ltFlags, t, key, e);
    io.transfer_si32(index, t, key, e);
  } else {
    io.transfer_si16(legacy, t, key, e);
  }
  // Each of these booleans keeps the state of e right after its own field. If ldm fails, for
  // example, typeRead, nameRead and ldRead are true while ldmRead and flagsRead are false, so the
  // type, name and ld are taken and the rest is not.
  const bool typeRead = e.is_ok();
  if (t.m_line_type_name) {
    // Unlike the other names of the attributes, the line type's name stays
    // one length-prefixed string in every format that stores it.
    unsigned char stored[256];
    // The buffer holds one length byte and up to 255 bytes of text.
    kx_string_to_pstring(stored, name);
    io.transfer_pstring(stored, t, key, kTXEncodingUTF8, e);
    if (io.reading() && e.is_ok()) kx_pstring_to_string(stored, name);
  }
  const bool nameRead = e.is_ok();
  io.transfer_si16(ld, t, key, e);
  const bool ldRead = e.is_ok();
  io.transfer_si16(ldm, t, key, e);
  const bool ldmRead = e.is_ok();
  io.transfer_si32(flags, t, key, e);
  const bool flagsRead = e.is_ok();
  // Without the type nothing is taken, and v stays as init() left it.
  if (io.reading() && typeRead) {
    // What was read before a failure stays in the value; the look-ups and
    // the bookkeeping follow a complete read only.
    if (t.m_line_type_2014) {
      v.set_type_flags(ltFlags);
      v.set_index_only(index);
    } else {
      v.set_index(legacy);
    }
    if (t.m_line_type_name && nameRead) v.set_name(name);
    if (ldRead) v.set_ld(ld);
    if (ldmRead) v.set_ldm(ldm);
    if (flagsRead) {
      if (t.m_flag_words_whole) {
        v.set_flag_word(flags);
      } else {
        int32_t w = v.get_flag_word();
        // Only the lowest six bits come from the table; the others keep their state from init(). A
        // stored 0x45 sets bits 1 and 4, clears 2, 8, 16 and 32, and its 0x40 is ignored.
        for (int32_t bit : {1, 2, 4, 8, 16, 32}) kx_set_flags(w, bit, kx_has_flag(flags, bit));
        v.set_flag_word(w);
      }
    }
    // An old table has only the index to describe the type, so the style is derived from it here.
    // It runs after the flag word has been set, and also when a later field failed.
    if (!t.m_line_type_2014) v.set_from_host_style(v.get_index(), before28);
    // A settings text is left out here because its index may still change in the look-up by name
    // below; it is noted at the end instead.
    if (e.is_ok() && !t.m_text_read) t.note_line(v, e);
  }
  // The reference names the line type only where the bookkeeping knows it
  // as a named resource.
  int32_t reference = -1;
  // When writing, the line type is noted and recorded before its reference is stored. The
  // reference stays -1 for a type that is not a named one.
  if (!io.reading()) {
    t.note_line(v, e);
    t.record_line_type(v, e);
    if (ft12::is_named_line_type(v)) reference = v.get_index();
  }
  // A table without this field leaves the reference at -1 when reading, and restore_line_type gets
  // that value.
  if (t.m_line_type_ref) io.transfer_si32(reference, t, key, e);
  if (!io.reading() || !typeRead || e.failed()) return;
  t.restore_line_type(v, reference, e);
  // From a settings text the name decides: the line type is found again by
  // its name in this document.
  if (t.m_text_read && t.m_line_type_name) v.lookup_index_by_name();
  // Noted after restore_line_type and the look-up by name, so that the bookkeeping sees the final
  // index.
  t.note_line(v, e);
}

void kx_transfer(musterkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (!t.m_no_musterkram) {
    musterkram9_tag r{};
    r.init();
    if (!io.reading()) {
      // The export works on a copy, so v itself is not the object that export_tag is called on.
      musterkram14 copy = v;
      copy.export_tag(e, &r);
    }
    io.transfer_musterkram(r, t, e);
    if (io.reading() && e.is_ok()) v.import_tag(e, &r);
    return;
  }
  // Bookkeeping comes before the first field when writing, but after the last one when reading.
  if (!io.reading()) {
    t.note_pattern(gHostCallBack, v, e);
    t.record_pattern(v, e);
  }
  int32_t reference = -1;
  // The reference is the resource's index, found by name. It stays -1 if the fill is not a named
  // one, if gSDK is null, or if the look-up fails or gives an index below 1.
  if (!io.reading() && ft12::is_named_fill_position(v) && gSDK) {
    int32_t i = 0;
    if (gSDK->GetIndexByName(v.schraffurname, i) && i > 0) reference = i;
  }
  if (t.m_named_resources) io.transfer_si32(reference, t, key, e);
  int32_t compact = v.get_compact_flags();
  // The compact word is read in every field-form table to keep the cursor in step, but it is
  // applied further down only if the table lacks m_pattern_flags_v20.
  io.transfer_si32(compact, t, key, e);
  const bool compactRead = e.is_ok();
  TXString name = v.schraffurname;
  // Taken before the name is transferred, unlike nameRead in the line routine: it says that the
  // name was reached, not that it was read completely. The same holds for partReached.
  const bool nameReached = e.is_ok();
  if (t.m_long_names) {
    io.transfer_cs(name, t, key, e);
  } else {
    unsigned char stored[256];
    kx_string_to_pstring(stored, name);
    io.transfer_pstring(stored, t, key, kTXEncodingUTF8, e);
    if (io.reading() && e.is_ok()) kx_pstring_to_string(stored, name);
  }
  // The part is fetched into a local, sent through its own routine, and put back with set_verlauf
  // after reading.
  verlauf14 part;
  v.get_verlauf(gHostCallBack, &part);
  const bool partReached = e.is_ok();
  kx_transfer(part, t, io, key, e);
  // These three are assigned directly as they arrive, so they are already in v when the compact
  // flags, name and part are applied below.
  int32_t pattern = v.muster, flags = v.flags, kind = v.fuellart;
  io.transfer_si32(pattern, t, key, e);
  if (io.reading() && e.is_ok()) v.muster = pattern;
  io.transfer_si32(flags, t, key, e);
  if (io.reading() && e.is_ok()) v.flags = flags;
  io.transfer_si32(kind, t, key, e);
  if (io.reading() && e.is_ok()) v.fuellart = kind;
  if (!io.reading()) return;
  // What was read before a failure stays in the value; the bookkeeping
  // follows a complete read only.
  if (!t.m_pattern_flags_v20 && compactRead) v.set_compact_flags(compact);
  if (nameReached) v.set_name(name);
  if (partReached) v.set_verlauf(gHostCallBack, &part);
  if (e.failed()) return;
  // The reference is -1 here when the table has no m_named_resources. Restoring comes before
  // noting, so the noted pattern is the restored one.
  t.restore_pattern(v, reference, e);
  t.note_pattern(gHostCallBack, v, e);
}

void kx_transfer(verlauf14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  // The copy starts from v, so members that a failed read did not reach go back with their old
  // values.
  verlauf14 w = v;
  io.transfer_si32(w.index, t, key, e);
  io.transfer_si32(w.fill_index, t, key, e);
  io.transfer_string(w.name, t, key, kTXEncodingUTF8, e);
  io.transfer_si16(w.kind, t, key, e);
  io.transfer_si32(w.flags, t, key, e);
  io.transfer_si32(w.word2, t, key, e);
  io.transfer_si32(w.word3, t, key, e);
  io.transfer_si32(w.geometry, t, key, e);
  // The order of this list is the stored order of the five numbers.
  for (double* d : {&w.x, &w.y, &w.i_length, &w.j_length, &w.angle}) io.transfer_f64(*d, t, key, e);
  // What was read before a failure stays in the value.
  if (io.reading()) v = w;
}

void kx_transfer(kx_opacity& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  // Reading: each member is taken as soon as it is read, so that what was
  // read before a failure stays in the value.
  int32_t flags = v.flags();
  io.transfer_si32(flags, t, key, e);
  if (e.failed()) return;
  if (io.reading()) v.set_flags(flags);
  // Split tables hold separate values for pen and fill; the others hold a single percentage for
  // both.
  if (t.m_opacity_split) {
    int16_t pen = v.get_pen(), fill = v.get_fill();
    io.transfer_si16(pen, t, key, e);
    if (e.failed()) return;
    if (io.reading()) v.set_pen(pen);
    io.transfer_si16(fill, t, key, e);
    if (io.reading() && e.is_ok()) v.set_fill(fill);
    return;
  }
  // Only the fill value is written in this layout. A pen of 40 and a fill of 70 are stored as 70,
  // and both are 70 after reading.
  int16_t percent = v.get_fill();
  io.transfer_si16(percent, t, key, e);
  if (io.reading() && e.is_ok()) {
    v.set_pen(percent);
    v.set_fill(percent);
    // With one percentage for both, the pen also follows the fill's by-class setting. This must
    // come after set_flags above, since it overrides the pen's setting from the stored word.
    v.set_pen_by_class(v.is_fill_by_class());
  }
}

void kx_transfer9(attrkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (!t.m_no_attrkram9) {
    attrkram9 r{};
    r.init();
    if (!io.reading()) {
      attrkram14 copy = v;
      copy.export_tag(e, &r);
    }
    io.transfer_attrkram9(r, t, e);
    if (io.reading() && e.is_ok()) v.import_tag(e, &r);
    return;
  }
  kx_transfer(v.stift, t, io, key, e);
  kx_transfer(v.fuellung, t, io, key, e);
  kx_transfer(v.muster, t, io, key, e);
  // This layout stores only the thickness of the line, not its type or name. The thickness is
  // taken out of v.linie, transferred as an ldkram14 and merged back, so the rest of the line
  // stays as it was.
  ldkram14 thickness = v.linie.to_ldkram14();
  const bool thicknessReached = e.is_ok();
  kx_transfer(thickness, t, io, key, e);
  // What was read of the thickness before a failure goes back into the line.
  if (io.reading() && thicknessReached) v.linie.take_ldkram14(thickness);
  if (io.reading() && e.is_ok()) {
    // Marks that the line was not read in full, before the attribute is noted. kx_transfer10,
    // which transfers the whole line, does not do this.
    v.set_full_line(false);
    t.note_attribute(gHostCallBack, v, e);
  }
}

void kx_transfer10(attrkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (!t.m_no_attrkram10) {
    attrkram10 r{};
    r.init();
    if (!io.reading()) {
      attrkram14 copy = v;
      copy.export_tag(e, &r);
    }
    io.transfer_attrkram10(r, t, e);
    if (io.reading() && e.is_ok()) v.import_tag(e, &r);
    return;
  }
  kx_transfer(v.stift, t, io, key, e);
  kx_transfer(v.fuellung, t, io, key, e);
  kx_transfer(v.muster, t, io, key, e);
  kx_transfer(v.linie, t, io, key, e);
  // The flags and the four reserve words form one block. Unlike the parts before them, they are
  // taken together or not at all: a failure at the fourth word leaves all five unchanged.
  int32_t values[5] = {v.flags, v.reserve[0], v.reserve[1], v.reserve[2], v.reserve[3]};
  for (int32_t& x : values) io.transfer_si32(x, t, key, e);
  if (io.reading() && e.is_ok()) {
    v.flags = values[0];
    for (int i = 0; i < 4; ++i) v.reserve[i] = values[i + 1];
    t.note_attribute(gHostCallBack, v, e);
  }
}

void kx_transfer(standardcluster14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  // There is no record form for the whole cluster; each part picks its own layout from t, in the
  // order farbe, linie, klasse.
  kx_transfer(v.farbe, t, io, key, e);
  kx_transfer(v.linie, t, io, key, e);
  v.klasse.transfer(t, io, key, e);
}

void kx_transfer(pfeilkram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  // Only reading knows the older layout: it fills a pfeilkram and converts it once it is complete,
  // so a failure leaves v unchanged. Writing uses the fields below.
  if (io.reading() && !t.m_arrows14) {
    pfeilkram r;
    r.init();
    r.transfer(t, io, key, e);
    if (e.is_ok()) v.from_record(&r);
    return;
  }
  pfeilkram14 w = v;
  io.transfer_si32(w.groesse_teil.flags, t, key, e);
  io.transfer_f64(w.groesse_teil.groesse, t, key, e);
  io.transfer_si32(w.flags, t, key, e);
  io.transfer_f64(w.winkel, t, key, e);
  io.transfer_f64(w.breite, t, key, e);
  // The unsigned basis travels as a signed 16-bit number with the same bits, so 65535 is carried
  // as -1 and turned back by the cast after reading.
  int16_t basis = int16_t(w.dicken_basis);
  io.transfer_si16(basis, t, key, e);
  if (t.m_arrow_thickness_f64) {
    io.transfer_f64(w.dicke, t, key, e);
  } else {
    // In this layout the thickness loses its fraction: 2.7 is written as 2. The assignment back
    // matters for reading; when writing it changes only the copy w, and v keeps 2.7.
    int16_t thickness = int16_t(w.dicke);
    io.transfer_si16(thickness, t, key, e);
    w.dicke = thickness;
  }
  io.transfer_si32(w.art_teil.flags, t, key, e);
  io.transfer_si32(w.art_teil.art, t, key, e);
  if (!io.reading()) return;
  // What was read before a failure stays; only a complete read is made
  // plausible.
  w.dicken_basis = uint16_t(basis);
  // Runs on the copy after dicken_basis is back in place, so v receives the corrected values in
  // one assignment.
  if (e.is_ok()) w.make_plausible();
  v = w;
}

void pfeilkram::transfer(ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (!t.m_no_pfeilkram) {
    // The class is itself the stored record, so no export or import step is needed here.
    io.transfer_pfeilkram(*this, t, e);
    return;
  }
  // Members are taken one by one, so that what was read before a failure
  // stays in the record.
  io.transfer_f64(value3, t, key, e);
  io.transfer_si16(shown1, t, key, e);
  io.transfer_si16(shown2, t, key, e);
  io.transfer_f64(size.size_mm, t, key, e);
  // After size_mm come four 16-bit numbers for the size, then four for the type; the list order is
  // the stored order.
  for (int16_t* x : {&size.size_units, &size.Check, &size.EC, &size.UC}) io.transfer_si16(*x, t, key, e);
  for (int16_t* x : {&type.Art, &type.Check, &type.EC, &type.UC}) io.transfer_si16(*x, t, key, e);
}

void kx_transfer(pfeilgroessekram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (io.reading() && !t.m_arrows14) {
    pfeilgroessekram r;
    r.init();
    // The fields are those of the size part in pfeilkram::transfer: one real number, then four
    // 16-bit ones. They are collected in locals, and v is changed only when all five have been
    // read.
    double mm = 0;
    int16_t units = 0, check = 0, ec = 0, uc = 0;
    io.transfer_f64(mm, t, key, e);
    for (int16_t* x : {&units, &check, &ec, &uc}) io.transfer_si16(*x, t, key, e);
    if (e.failed()) return;
    r.size_mm = mm, r.size_units = units, r.Check = check, r.EC = ec, r.UC = uc;
    v.from_record(&r);
    return;
  }
  // The two fields match the first two that the pfeilkram14 routine transfers for its
  // groesse_teil.
  pfeilgroessekram14 w = v;
  io.transfer_si32(w.flags, t, key, e);
  io.transfer_f64(w.groesse, t, key, e);
  // What was read before a failure stays in the value.
  if (io.reading()) v = w;
}

// In the three routines below each member is taken as soon as it is read, so
// that what was read before a failure stays in the value.
void kx_transfer(text_adj_kram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  // The members are passed to io directly, without a copy, so a read fills them in place.
  io.transfer_si16(v.alignment, t, key, e);
  io.transfer_si16(v.use, t, key, e);
  io.transfer_si32(v.value3, t, key, e);
}

void kx_transfer(text_zabst_kram14& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  io.transfer_si16(v.use, t, key, e);
  io.transfer_si16(v.kind, t, key, e);
  io.transfer_f64(v.value, t, key, e);
  io.transfer_si16(v.unit, t, key, e);
  io.transfer_si32(v.reserved, t, key, e);
}

void kx_transfer(kx_four_values& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  for (int16_t& x : v.values) io.transfer_si16(x, t, key, e);
}

void kx_transfer(kx_real_flag_values& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  // The lead value comes first in the table, ahead of the number and the flag; the remaining two
  // reals follow them.
  io.transfer_f64(v.lead, t, key, e);
  io.transfer_si16(v.value, t, key, e);
  io.transfer_boolean(v.flag, t, key, e);
  io.transfer_f64(v.first, t, key, e);
  io.transfer_f64(v.second, t, key, e);
}

void kx_transfer(kx_values_text_real& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  io.transfer_si16(v.first, t, key, e);
  io.transfer_si16(v.second, t, key, e);
  if (e.failed()) return;
  if (t.m_long_strings) {
    io.transfer_cs(v.text, t, key, e);
  } else {
    // Older tables hold the text as one length-prefixed string.
    unsigned char ps[256] = {0};
    if (!io.reading()) {
      // One length byte can count no more than 255, so a text of 300 bytes is stored as its first
      // 255 with ps[0] = 255. The rest of the zeroed buffer stays zero for shorter texts.
      const std::string bytes = v.text.GetStdString().substr(0, 255);
      ps[0] = uint8_t(bytes.size());
      std::memcpy(ps + 1, bytes.data(), bytes.size());
    }
    io.transfer_cs_slot(ps, t, key, e);
    // The length comes from ps[0] and not from a terminating zero, which a full buffer of 255
    // bytes would not have.
    if (io.reading() && e.is_ok()) v.text = TXString(std::string(reinterpret_cast<const char*>(ps + 1), ps[0]));
  }
  io.transfer_f64(v.real, t, key, e);
}

// These three have no member form in the list below; the key-less overloads pass an empty key.
void kx_transfer(kx_four_values& v, ft12& t, ft12_io& io, kxerror& e) { kx_transfer(v, t, io, TXString(), e); }
void kx_transfer(kx_real_flag_values& v, ft12& t, ft12_io& io, kxerror& e) { kx_transfer(v, t, io, TXString(), e); }
void kx_transfer(kx_values_text_real& v, ft12& t, ft12_io& io, kxerror& e) { kx_transfer(v, t, io, TXString(), e); }

void kx_transfer(kx_kind_value& v, ft12& t, ft12_io& io, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  int16_t kind = v.get_kind();
  int32_t value = v.get_value(), second = v.get_second_value();
  io.transfer_si16(kind, t, key, e);
  if (e.failed()) return;
  if (io.reading()) v.set_kind(kind);
  io.transfer_si32(value, t, key, e);
  if (e.failed()) return;
  if (io.reading()) v.set_value(value);
  io.transfer_si32(second, t, key, e);
  if (e.failed()) return;
  if (io.reading()) v.set_second_value(second);
  // Tables without m_coord_units end after the three values, and extra32 and extra16 then keep
  // what v held before.
  if (!t.m_coord_units) return;
  io.transfer_si32(v.extra32, t, key, e);
  io.transfer_si16(v.extra16, t, key, e);
}

// The records' own transfers are the overloads above; the key-less forms
// pass an empty key.
#define KX_MEMBER_TRANSFER(Class, Member, Free)                                              \
  void Class::Member(ft12& t, ft12_io& io, const TXString& key, kxerror& e) { Free(*this, t, io, key, e); } \
  void Class::Member(ft12& t, ft12_io& io, kxerror& e) { Free(*this, t, io, TXString(), e); }
// Each entry defines two members, one with a key and one without, both forwarding to the free
// function. The class must declare both. attrkram14 appears twice because its two layouts have
// separate routines.
KX_MEMBER_TRANSFER(farbkram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(ldkram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(linienkram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(musterkram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(verlauf14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(attrkram14, transfer9, kx_transfer9)
KX_MEMBER_TRANSFER(attrkram14, transfer10, kx_transfer10)
KX_MEMBER_TRANSFER(standardcluster14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(kx_opacity, transfer, kx_transfer)
KX_MEMBER_TRANSFER(pfeilkram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(pfeilgroessekram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(text_adj_kram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(text_zabst_kram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(kx_kind_value, transfer, kx_transfer)
KX_MEMBER_TRANSFER(fontkram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(schriftartkram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(schriftstilkram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(schriftgroessekram14, transfer, kx_transfer)
KX_MEMBER_TRANSFER(texturekram14, transfer, kx_transfer)
#undef KX_MEMBER_TRANSFER
void klassenkram14::transfer(ft12& t, ft12_io& io, kxerror& e) { transfer(t, io, TXString(), e); }
// The keyed form is written out above as a member, so only the key-less one is added here; an
// entry in the macro list would define both again.
void pfeilkram::transfer(ft12& t, ft12_io& io, kxerror& e) { transfer(t, io, TXString(), e); }
