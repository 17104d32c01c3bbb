// The plant record: which plant symbol a plant object shows, its name,
// height, resolution and season texts, the plant document the symbol comes
// from, its class and its error. Stored on each plant object under the tag
// 'KXFR' through the KX value table; the plant lists file and the symbol
// discovery are methods of the record too (PFLists.cpp, PFSymbols.cpp).
#pragma once

#include <cstdint>
#include <functional>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"
#include "kx/kxklassenkram.h"

class ft12;
class ft12_io;
struct kx_regen_request;
struct kx_regen_status;
class pio_erzeugen_par;
class pflanze_3d_fr_akt_doku_alle_array;
class pflanze_3d_fr_vorgabe_alle_array;
class pflanze_3d_fr_akt_doku_mode_bar_array;
class pflanze_3d_fr_vorgabe_mode_bar_array;

inline constexpr const char* kPFAlerts = "greenery/Strings/11010 Pflanze Fronda-Alarmstrings.ydstrings";
inline constexpr int16_t kPFAlertList = 11010;
// The alert list as a plant error holds it.
inline constexpr const char* kPFAlertListCode = "11010";
inline constexpr int32_t kPFTag = ('K' << 24) | ('X' << 16) | ('F' << 8) | 'R';
inline constexpr int32_t kPFVersion = 2;
// The fixed-length strings of a prepared table hold at most this many units.
inline constexpr int16_t kPFFixedLength = 150;
inline constexpr const char* kPFObjectName = "Fronda Plant KX";
inline constexpr const char* kPFToolName = "KXFrondaPlant";
// The plant lists file: entry 120 of the KX settings-file list.
inline constexpr int32_t kPFListsFileEntry = 120;

// The six texts exchanged with the object's parameters: [0] symbol name,
// [1] file name, [2] name, [3] height, [4] resolution, [5] season.
struct pflanze_3d_fr_texts {
  TXString t[6];
  void clear() {
    for (TXString& s : t) s.Clear();
  }
};

// Plant lists built by the caller of the list operations.
struct pflanze_3d_fr_lists;

// What a refresh of a plant object reports: the plug-in object name of the
// object it was asked for, its error and a further field, reset by the
// caller before the call.
// What the generation builds into: the plant object, its outer and inner
// groups and two further handles, all null at the start.
struct pflanze_3d_fr_build_context {
  KDObjectHandle object = nullptr;
  KDObjectHandle outer = nullptr;
  KDObjectHandle inner = nullptr;
  KDObjectHandle spare1 = nullptr;
  KDObjectHandle spare2 = nullptr;
};

// The placeholder of a missing plant symbol, drawn into the context's outer
// group: plant error 1 as its result.
kxerror pflanze_3d_fr_draw_placeholder(pio_erzeugen_par& builder, pflanze_3d_fr_build_context& context);

struct pflanze_3d_fr_refresh {
  TXString pio_name;
  kxerror error;
  int32_t field = 0;
};

class pflanzen_3d_fr {
 public:
  pflanzen_3d_fr();

  void clear();
  pflanzen_3d_fr& copy_from(const pflanzen_3d_fr& other) {
    *this = other;
    return *this;
  }

  kxerror transfer(ft12& t, ft12_io& io, int16_t version);
  // Reads the version, then the fields through the callback: 3 and above
  // read and marked as newer (error 3), below 1 refused (error 4, cleared).
  kxerror read_versioned(ft12& t, const std::function<kxerror(ft12_io&, int16_t)>& fields);
  kxerror read_from_object(KDObjectHandle object);
  kxerror write_to_object(KDObjectHandle object, bool alsoParameters);
  void get_texts(pflanze_3d_fr_texts& out) const;
  void set_texts(const pflanze_3d_fr_texts& in);
  void reset_error() { fehler.clear(); }
  // Takes the active class into kk as the plant's class setting asks.
  void adopt_class(const klassenkram14& active);

  // ---- plant lists (PFLists.cpp) ----
  kxerror prepare_table(ft12& t);
  kxerror update_lists();
  kxerror read_lists(pflanze_3d_fr_lists& lists);
  kxerror read_lists_table(ft12& t, pflanze_3d_fr_lists& lists);
  kxerror write_lists_table(ft12& t, pflanze_3d_fr_lists& lists);
  kxerror transfer_lists(ft12& t, ft12_io& io, int16_t version, pflanze_3d_fr_lists& lists);
  // Appends the entries of the two full lists whose resolution is filter
  // value C or B and whose season is C or A (entries 1 to 3 of list 11002)
  // to the two mode-bar lists.
  void build_mode_bar_lists(const pflanze_3d_fr_akt_doku_alle_array& document,
                            const pflanze_3d_fr_vorgabe_alle_array& defaults,
                            pflanze_3d_fr_akt_doku_mode_bar_array& documentModeBar,
                            pflanze_3d_fr_vorgabe_mode_bar_array& defaultsModeBar);
  // Stored texts into display texts, then every list sorted.
  void localize_and_sort_lists(pflanze_3d_fr_lists& lists);

  // ---- symbols (PFSymbols.cpp) ----
  void rebuild_lists(pflanze_3d_fr_akt_doku_alle_array& document, pflanze_3d_fr_vorgabe_alle_array& defaults);
  void collect_document_plants(pflanze_3d_fr_akt_doku_alle_array& document, KDObjectHandle first, bool inPlantFolder);
  void build_defaults(pflanze_3d_fr_vorgabe_alle_array& defaults, const pflanze_3d_fr_akt_doku_alle_array& document);
  bool import_symbol(const TXString& symbolName, const TXString& fileName);

  // ---- generation (PFGenerate.cpp) ----
  kxerror generate(kx_regen_request* request, KDObjectHandle object, bool allowImport);
  kxerror build(pio_erzeugen_par& builder, KDObjectHandle object, kx_regen_status& status, bool allowImport);
  kxerror place_symbol(pio_erzeugen_par& builder, pflanze_3d_fr_build_context& context, kx_regen_status& status,
                       bool allowImport, KDObjectHandle object);
  kxerror apply_to_object(KDObjectHandle object);
  bool refresh_object(KDObjectHandle object, pflanze_3d_fr_refresh* refreshed);

  int32_t version = kPFVersion;
  kxerror fehler;
  int16_t anz_pkte_akt_alle = 0, anz_pkte_vorgabe_alle = 0, anz_pkte_akt_doku_mode_bar = 0,
          anz_pkte_vorgabe_mode_bar = 0;
  double position_x = 0, position_y = 0;
  TXString m_tx_file_name, m_sym_name, m_name, m_hoehe, m_aufloesung, m_jahreszeit;
  double m_x = 0, m_y = 0, m_z = 0;
  int32_t flags = 0;
  klassenkram14 kk;
};

bool pflanze_3d_fr_read_parameters(KDObjectHandle object, pflanze_3d_fr_texts& out);
bool pflanze_3d_fr_write_parameters(const pflanze_3d_fr_texts& in, KDObjectHandle object);
bool pflanze_3d_fr_set_parameter_defaults(const pflanze_3d_fr_texts& in, const TXString& formatName);
bool pflanze_3d_fr_is_plant_object(KDObjectHandle object);

void pflanze_3d_fr_set_error(kxerror& error, int32_t index);
// The value-table cursor's preset error: plant error 6.
kxerror pflanze_3d_fr_preset_error();
void pflanze_3d_fr_show_error(const kxerror& error);
void pflanze_3d_fr_show_alert(int32_t index);
// The host alert of two texts of list 11010, without button texts.
void pflanze_3d_fr_alert(int16_t text, int16_t advice);
bool pflanze_3d_fr_is_plant_error(const kxerror& error);
// Entry n of one of the plug-in's numbered string lists; empty where the
// list has none.
TXString pflanze_3d_fr_string(int16_t list, int16_t index);
// Entry n of one of the plant lists (the plant folders, the mode-bar values,
// the display texts and the built-in catalogue) as the KX loader gives it: a
// missing entry reads as its not-found text, the end marker as itself.
TXString pflanze_3d_fr_list_string(int16_t list, int16_t index);

// A name from a stored record or a list file used as a file of the plant
// folder: only a plain file name (no separator, not "." or "..", not
// absolute) is one.
bool pflanze_3d_fr_is_plain_file_name(const TXString& name);
