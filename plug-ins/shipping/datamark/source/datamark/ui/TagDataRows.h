// The rows of a tag's data: one per user-entered field and per record field
// a calculated field shows, each with the value read from where it comes
// from, and their writing back (the field's text link, the record of the
// tagged object or, failing that, of the tag).
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"

namespace Datamark::UI {

// Where a row's value comes from.
enum TagDataSource : int32_t { eNoSource = 0, eRecordSource = 1, eUserSource = 5 };

struct STagDataValue {
  TXString text;
  int32_t integer = 0;
  double real = 0;
  uint8_t style = 0;
  bool boolean = false;
};

struct STagDataRow {
  KDObjectHandle text = nullptr;  // the tag text the row belongs to
  TXString label;
  int16_t indent = 0;
  int32_t kind = 0;  // Utilities::TagRowKind
  int32_t source = eNoSource;
  TXString record, field;  // a record field's names
  std::vector<TXString> choices;
  std::vector<std::pair<TXString, TXString>> keyedChoices;  // (key, display) of a record pop-up
  STagDataValue value, initial;
  bool editable = true;
};

// The rows of every field of the tag, in layout order.
std::vector<STagDataRow> BuildTagDataRows(KDObjectHandle tag, KDObjectHandle tagged);
// Whether the tag shows a field whose value the user may edit.
bool HasEditableRow(const std::vector<STagDataRow>& rows);
// Whether an editable row's value differs from the one it was read with.
bool IsRowChanged(const STagDataRow& row);
// Writes the changed rows back; false (and nothing written, nothing recorded
// for undo) when no editable row changed.
bool WriteTagData(KDObjectHandle tag, KDObjectHandle tagged, const std::vector<STagDataRow>& rows);

}  // namespace Datamark::UI
