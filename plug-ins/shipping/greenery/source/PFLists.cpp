// The plant lists: splitting complete plant symbol names, the mode-bar
// filter, the display texts and the plant lists file.
#include "PFLists.h"

#include <cstdlib>
#include <string>

#include "ModuleLink.h"
#include "kx/kxcompare.h"
#include "kx/kxfileid.h"
#include "kx/kxpreffiles.h"
#include "kx/kxstringfiles.h"
#include "kx/kxvaluetable.h"

namespace {

// The text of a field that has no value.
TXString Dash() { return TXString("-"); }

// A real part: "," read as ".", then the leading number (0 when none).
double RealOf(const TXString& part) {
  // Works on a copy, so the caller's part keeps its comma. "2,5" gives 2.5, and reading stops at
  // the first character that cannot belong to a number.
  TXString t = part;
  for (size_t i = 0; i < t.GetLength(); ++i)
    if (t[i] == u',') t[i] = u'.';
  return std::atof(t.GetStdString().c_str());
}

}  // namespace

// A missing entry reads as the loader's not-found text, so an empty stored
// text matches no missing entry and a missing display text shows as missing.
TXString pflanze_3d_fr_list_string(int16_t list, int16_t index) {
  TXString s;
  kx_get_string_ids(gHostCallBack, s, list, index);
  return s;
}

// parse_kompl writes only the parts it finds, so a reused entry needs this first or it keeps
// values of the plant before.
void pflanze_3d_fr_entry::reset() {
  m_tx_file_name = m_str_kompl = m_name = m_size = m_resolution = m_season = Dash();
  m_x = m_y = m_z = 0;
}

// Splits name_size_resolution_season_x_y_z. A part is stored when the underscore after it is met:
// "A_B_C" sets the name to A and the size to B, and C stays in m_str_kompl alone.
void pflanze_3d_fr_entry::parse_kompl() {
  // A text without any underscore is its own name.
  m_name = m_str_kompl;
  const TXString& s = m_str_kompl;
  const size_t n = s.GetLength();
  size_t start = 0;
  int part = 0;
  for (size_t i = 0; i < n && part < 6; ++i) {
    if (s[i] != u'_') continue;
    const TXString piece = s.Mid(start, i - start);
    switch (part) {
      case 0: m_name = piece; break;
      case 1: m_size = piece; break;
      case 2: m_resolution = piece; break;
      case 3: m_season = piece; break;
      case 4: m_x = RealOf(piece); break;
      case 5:
        m_y = RealOf(piece);
        // The sixth underscore ends y, and everything behind it is read as z, since no underscore
        // need follow. The loop then stops; in "3_7" the number reading ends at the underscore and
        // z is 3.
        m_z = RealOf(s.Mid(i + 1));
        break;
    }
    ++part;
    start = i + 1;
  }
}

void pflanze_3d_fr_entry::copy_to(pflanzen_3d_fr& r) const {
  r.m_tx_file_name = m_tx_file_name;
  // Only the file name has a length limit in the record; the other texts are copied whole.
  if (r.m_tx_file_name.GetLength() > size_t(kPFFixedLength)) r.m_tx_file_name.Truncate(size_t(kPFFixedLength));
  r.m_sym_name = m_str_kompl;
  r.m_name = m_name;
  r.m_hoehe = m_size;
  r.m_aufloesung = m_resolution;
  r.m_jahreszeit = m_season;
  r.m_x = m_x;
  r.m_y = m_y;
  r.m_z = m_z;
}

template <class Element>
int pflanze_3d_fr_list<Element>::compare(const Element* a, const Element* b) {
  // The size decides only between equal names. Entries that differ just in resolution or season
  // compare as equal, so nothing here fixes their order.
  const int byName = kx_compare_strings(a->m_name, b->m_name, true);
  return byName != 0 ? byName : kx_compare_strings(a->m_size, b->m_size, true);
}
// The body of compare stands in this source file, so each element type needs its instantiation
// here; a new list type without one would not link.
template class pflanze_3d_fr_list<pflanze_3d_fr_akt_doku_alle>;
template class pflanze_3d_fr_list<pflanze_3d_fr_vorgabe_alle>;
template class pflanze_3d_fr_list<pflanze_3d_fr_akt_doku_mode_bar>;
template class pflanze_3d_fr_list<pflanze_3d_fr_vorgabe_mode_bar>;

int popup_info_palette_array::compare(const popup_info_palette* a, const popup_info_palette* b) {
  return kx_compare_strings(a->text, b->text, true);
}
bool popup_info_palette_array::holds(const TXString& t) const {
  for (int i = 0; i < size(); ++i)
    if (text(i).Compare(t) == 0) return true;
  return false;
}

// ---- filter, display texts, sort ----

namespace {
// An entry passes when its resolution is b or c and its season is a or c, so c is accepted for
// both. Matches are appended to what the target already holds, which is why update_lists empties
// the mode-bar lists first.
template <class From, class To>
void Filter(const From& from, To& to, const TXString& a, const TXString& b, const TXString& c) {
  for (int i = 0; i < from.size(); ++i) {
    const pflanze_3d_fr_entry& e = from.at(i);
    const bool resolution = e.m_resolution.Compare(c) == 0 || e.m_resolution.Compare(b) == 0;
    const bool season = e.m_season.Compare(c) == 0 || e.m_season.Compare(a) == 0;
    if (resolution && season) to.append(e);
  }
}

// The first stored text of the key list equal to t becomes the display
// text of the same index.
bool Translate(TXString& t, int16_t keys, int16_t shown, int16_t count) {
  // String indices start at 1. Returning at the first match matters: t has just been overwritten,
  // and going on would compare the display text with the remaining keys. Without a match t stays
  // as it was.
  for (int16_t i = 1; i <= count; ++i) {
    if (t.Compare(pflanze_3d_fr_list_string(keys, i)) == 0) {
      t = pflanze_3d_fr_list_string(shown, i);
      return true;
    }
  }
  return false;
}

template <class List>
void Localize(List& list) {
  // Each entry is read into a copy, changed and put back at its index. m_str_kompl is left alone:
  // copy_to hands it on as the symbol name, and a translated one would no longer find the symbol.
  for (int i = 0; i < list.size(); ++i) {
    pflanze_3d_fr_entry e;
    list.read(i, e);
    // The last argument is the number of strings searched; keys added beyond it are not found
    // until it is raised. Key and display lists must keep the same order, as the index links them.
    Translate(e.m_season, 11007, 11008, 4);
    Translate(e.m_resolution, 11011, 11012, 2);
    Translate(e.m_name, 12005, 12006, 89);
    Translate(e.m_size, 12007, 12008, 45);
    list.put(i, e);
  }
}
}  // namespace

void pflanzen_3d_fr::build_mode_bar_lists(const pflanze_3d_fr_akt_doku_alle_array& document,
                                          const pflanze_3d_fr_vorgabe_alle_array& defaults,
                                          pflanze_3d_fr_akt_doku_mode_bar_array& documentModeBar,
                                          pflanze_3d_fr_vorgabe_mode_bar_array& defaultsModeBar) {
  const TXString a = pflanze_3d_fr_list_string(11002, 1), b = pflanze_3d_fr_list_string(11002, 2),
                 c = pflanze_3d_fr_list_string(11002, 3);
  Filter(document, documentModeBar, a, b, c);
  Filter(defaults, defaultsModeBar, a, b, c);
}

void pflanzen_3d_fr::localize_and_sort_lists(pflanze_3d_fr_lists& l) {
  Localize(l.document);
  Localize(l.defaults);
  Localize(l.document_mode_bar);
  Localize(l.defaults_mode_bar);
  // Sorting comes after the translation because compare looks at m_name and m_size, and the order
  // should follow the texts shown.
  l.document.sort();
  l.defaults.sort();
  l.document_mode_bar.sort();
  l.defaults_mode_bar.sort();
}

// The reverse of Localize, for seasons and resolutions only. The return after a season match keeps
// the new key from being looked up again as a resolution. Other texts stay unchanged.
void pflanze_3d_fr_text_to_key(TXString& text) {
  if (Translate(text, 11008, 11007, 4)) return;
  Translate(text, 11012, 11011, 2);
}

// ---- the lists table ----

kxerror pflanzen_3d_fr::prepare_table(ft12& t) {
  kxerror fail;
  pflanze_3d_fr_set_error(fail, 2);
  return t.init_object_record_arrays(fail);
}

namespace {
// One list: its count, then nine values an entry. A count beyond what
// 16 bits hold is saved as the first 32767 entries, so the count and the
// stored entries always agree.
template <class List>
void TransferList(List& list, int16_t& count, const char* suffix, ft12& t, ft12_io& io, int16_t version, kxerror& r) {
  // Builds keys such as "mennachw: m_name_akt_doku". They carry no entry index, and the full and
  // mode-bar lists share a suffix, so values can be told apart only by their sequence: reading has
  // to follow exactly the order of writing.
  auto key = [&](const char* field) {
    TXString k("mennachw: ");
    k += field;
    k += suffix;
    return k;
  };
  // Without the limit 40000 entries would convert to -25536, and the loop below would write none.
  if (!io.reading()) count = int16_t(list.size() > 32767 ? 32767 : list.size());
  io.transfer_si16(count, t, TXString("anz_pkte"), r);
  if (io.reading()) list.clear_and_reset();
  // Stops at the first error. An entry is put into the list only after all its values were read,
  // so a broken table leaves no half-filled entry.
  for (int i = 0; i < count && r.is_ok(); ++i) {
    pflanze_3d_fr_entry e;
    if (!io.reading()) list.read(i, e);
    // Tables of version 1 hold no file name; asking for one there would be out of step with the
    // stored values. Writing always includes it.
    if (!io.reading() || version >= 2) {
      // Cut before the transfer for a long name in memory, and again after it for a long name that
      // came from the table.
      if (e.m_tx_file_name.GetLength() > size_t(kPFFixedLength)) e.m_tx_file_name.Truncate(size_t(kPFFixedLength));
      io.transfer_cs(e.m_tx_file_name, t, key("m_tx_file_name"), r);
      if (e.m_tx_file_name.GetLength() > size_t(kPFFixedLength)) e.m_tx_file_name.Truncate(size_t(kPFFixedLength));
    }
    // The file name is a fixed-length string; the other texts are strings,
    // which a table of an older format holds in its old string form.
    io.transfer_string(e.m_str_kompl, t, key("m_str_kompl"), kTXEncodingUTF8, r);
    io.transfer_string(e.m_name, t, key("m_name"), kTXEncodingUTF8, r);
    io.transfer_string(e.m_size, t, key("m_size"), kTXEncodingUTF8, r);
    io.transfer_string(e.m_resolution, t, key("m_resolution"), kTXEncodingUTF8, r);
    io.transfer_string(e.m_season, t, key("m_season"), kTXEncodingUTF8, r);
    io.transfer_f64(e.m_x, t, key("m_x"), r);
    io.transfer_f64(e.m_y, t, key("m_y"), r);
    io.transfer_f64(e.m_z, t, key("m_z"), r);
    if (io.reading() && r.is_ok()) list.put(i, e);
  }
}
}  // namespace

kxerror pflanzen_3d_fr::transfer_lists(ft12& t, ft12_io& io, int16_t v, pflanze_3d_fr_lists& l) {
  kxerror r;
  // The four counts are members of the record, so a transfer also updates them there. The order of
  // the four calls is part of the file format.
  TransferList(l.document, anz_pkte_akt_alle, "_akt_doku", t, io, v, r);
  TransferList(l.defaults, anz_pkte_vorgabe_alle, "_vorgabe", t, io, v, r);
  TransferList(l.document_mode_bar, anz_pkte_akt_doku_mode_bar, "_akt_doku", t, io, v, r);
  TransferList(l.defaults_mode_bar, anz_pkte_vorgabe_mode_bar, "_vorgabe", t, io, v, r);
  // One failed list makes all counts doubtful, so the whole record is cleared, when writing as
  // well as when reading.
  if (r.failed()) clear();
  return r;
}

kxerror pflanzen_3d_fr::write_lists_table(ft12& t, pflanze_3d_fr_lists& l) {
  kxerror result;
  ft12_io io;
  io.set_write_mode();
  io.set_preset_error(pflanze_3d_fr_preset_error());
  int16_t v = kPFVersion;
  // The version goes first, since a reader needs it before it can tell which fields each entry
  // has.
  io.transfer_version(v, t, result);
  if (result.is_ok()) result = transfer_lists(t, io, kPFVersion, l);
  io.apply_counts(&t);
  return result;
}

kxerror pflanzen_3d_fr::read_lists_table(ft12& t, pflanze_3d_fr_lists& l) {
  // Here v comes from read_versioned and not from kPFVersion, so an older table is read by its own
  // layout.
  return read_versioned(t, [&](ft12_io& io, int16_t v) { return transfer_lists(t, io, v, l); });
}

namespace {
// Checked before any open; with no file name configured, both reading and updating end with error
// 8.
bool ListsFileNamed() {
  TXString name;
  kx_get_settings_file_name(gHostCallBack, name, TXString(kKXSettingsFiles), int16_t(kPFListsFileEntry));
  return !name.IsEmpty();
}
}  // namespace

kxerror pflanzen_3d_fr::read_lists(pflanze_3d_fr_lists& l) {
  kxerror result;
  if (!ListsFileNamed()) {
    pflanze_3d_fr_set_error(result, 8);
    return result;
  }
  kx_file_id f;
  result = kx_open_pref_file_read_nr(gHostCallBack, kPFListsFileEntry, &f, true);
  if (result.failed()) return result;
  ft12 t;
  t.prepare_for_text_read(&f);
  result = prepare_table(t);
  if (result.is_ok()) t.read_settings_text(result, gHostCallBack, &f);
  // Closed whether or not the text could be read. The table has been filled by then, so the lists
  // are taken from t and not from the file.
  f.close();
  if (result.is_ok()) result = read_lists_table(t, l);
  return result;
}

kxerror pflanzen_3d_fr::update_lists() {
  kxerror result;
  if (!ListsFileNamed()) {
    pflanze_3d_fr_set_error(result, 8);
    return result;
  }
  pflanze_3d_fr_lists l;
  l.reset();
  // The result is dropped on purpose of the flow: with no readable file yet, the update goes on
  // with the reset lists and can still write a first one.
  read_lists(l);
  // Only the defaults survive from the file into rebuild_lists. The mode-bar lists have to be
  // empty because Filter appends to them.
  l.document.reinit();
  l.document_mode_bar.reinit();
  l.defaults_mode_bar.reinit();
  rebuild_lists(l.document, l.defaults);
  // Filtering compares stored resolution and season keys, so it has to run before the translation
  // replaces them with display texts.
  build_mode_bar_lists(l.document, l.defaults, l.document_mode_bar, l.defaults_mode_bar);
  localize_and_sort_lists(l);
  kx_file_id f;
  result = kx_open_pref_file_write_nr(gHostCallBack, kPFListsFileEntry, &f);
  // The rebuilt lists exist only in the local l, so they are lost when the file cannot be opened
  // for writing.
  if (result.failed()) return result;
  ft12 t;
  t.prepare_for_text_write(&f);
  result = prepare_table(t);
  if (result.is_ok()) result = write_lists_table(t, l);
  if (result.is_ok()) {
    // Set before the write, and only once the table was filled without error.
    t.m_file_version = kPFVersion;
    t.write_settings_text(result, gHostCallBack, &f);
  }
  f.close();
  return result;
}

void pflanze_3d_fr_load_lists(pflanze_3d_fr_lists& lists, bool update, pflanzen_3d_fr* context) {
  // The caller's record is the context itself: it keeps the counts, and a
  // lists table it cannot read resets it.
  pflanzen_3d_fr local;
  pflanzen_3d_fr& record = context ? *context : local;
  // The reset comes first because no error reaches the caller: when the file has no name or cannot
  // be opened, the lists are simply empty.
  lists.reset();
  if (update) record.update_lists();
  // Needed after an update too: update_lists works on lists of its own, and its outcome reaches
  // the caller only through the file.
  record.read_lists(lists);
}
