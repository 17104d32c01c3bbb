// Replace by symbol: the settings the command keeps between runs, the run
// over the document's selection, the replacement of one object (also of the
// symbols inserted in a selected wall) with its records, and the three
// dialogs that ask for the symbol, a record conflict and the 3D warning.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

namespace SymbolSwap {

inline constexpr int32_t kObjectValuesWin = 7, kSymbolValuesWin = 8;

// The replace settings: one per event sink, never written to disk.
struct durch_sym_ers_settings {
  TXString symbol_name;
  KDObjectHandle symbol_definition = nullptr;
  int16_t symbol_kind = 0;  // 0 no 3D part; 1 and 2 with one
  uint8_t wall_mode = 0;
  uint8_t transfer_records = 1;
  uint8_t keep_symbol_records = 0;
  int32_t conflict_choice = kObjectValuesWin;
  uint8_t choice_pending = 0;

  void reset() { *this = durch_sym_ers_settings(); }
};

// The run of the command inside its undo event.
void durch_sym_ers_run(durch_sym_ers_settings& settings, CallBackBlock* cb);

// One object replaced by an instance of the chosen symbol; next is the object
// after it in the run's list (null for the last), beside which the instance
// goes in the drawing order. The caller deletes the object, unless this
// answers false: the host placed no instance for it.
bool durch_sym_ers_replace(durch_sym_ers_settings& settings, CallBackBlock* cb, KDObjectHandle object,
                           KDObjectHandle next);
// True when every record the object and the symbol definition both carry
// holds the same values.
bool durch_sym_ers_records_agree(const durch_sym_ers_settings& settings, CallBackBlock* cb, KDObjectHandle object);
void durch_sym_ers_transfer_records(const durch_sym_ers_settings& settings, CallBackBlock* cb, KDObjectHandle from,
                                    KDObjectHandle to);

// The dialogs: true when confirmed.
bool durch_sym_ers_settings_dialog(durch_sym_ers_settings& settings);
bool durch_sym_ers_conflict_dialog(int32_t& choice);
bool durch_sym_ers_3d_warning(CallBackBlock* cb);

}  // namespace SymbolSwap
