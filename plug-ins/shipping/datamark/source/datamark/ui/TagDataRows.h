// The rows of a tag's data: one per user-entered field and per record field
// a calculated field shows, each with the value read from where it comes
// from, and their writing back (the field's text link, the record of the
// tagged object or, failing that, of the tag).
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/utilities/Sequences.h"

namespace Datamark::UI {

// Where a row's value comes from (a field the user enters, and a summary of
// a whole text, have none).
enum TagDataSource : int32_t {
  eNoSource = 0,
  eRecordSource = 1,
  eIfcSource = 2,
  eIncrementingSource = 3,
  eFunctionSource = 4  // a value of the tag's place, or the tagged object's name
};

struct STagDataValue {
  TXString text;
  // A class row: the chooser's position (from 1), 1 its extra first item
  // (no class); -1 until a class is chosen.
  int16_t classSelection = -1;
  int32_t integer = 0;
  double real = 0;
  uint8_t style = 0;
  bool boolean = false;
  // An IFC Boolean without a value: its check box's third state is kept in
  // the dialog's selection support under this key.
  TXString undefinedKey;
  bool defined = true;
};

struct STagDataRow {
  KDObjectHandle text = nullptr;  // the tag text the row belongs to
  TXString label;
  int16_t indent = 0;
  // The reference the row shows (empty for a user-entered field): its unit
  // format decides how a typed number is read and written.
  Formula::CFormulaElement element;
  // The element at the same place in the style text's definition, and the
  // place (-1 for a user-entered field or a summary).
  Formula::CFormulaElement styleElement;
  int64_t elementIndex = -1;
  int32_t kind = 0;  // Utilities::TagRowKind
  int32_t source = eNoSource;
  TXString record, field;  // a record field's names; an IFC value's entity and property
  TXString pset;           // an IFC value's property set (the entity for its attributes)
  bool onTag = false;      // an IFC value read from the tag, not the tagged object
  std::vector<TXString> choices;
  std::vector<std::pair<TXString, TXString>> keyedChoices;  // (key, display) of a record pop-up
  STagDataValue value, initial;
  bool editable = true;
  // An incrementing value: the code in the text's formula (its place there)
  // and the pieces of the sequence it belongs to.
  TXString ownCode;
  int64_t codeStart = -1, codeEnd = -1;
  int32_t sequenceKind = 2;  // Utilities::SequenceKind
  TXString startText, nextValueText;
  int32_t increment = 1;
  // The sequence the value belongs to (the other tags of the style), and
  // whether it can be managed (the text has a style text).
  Utilities::SequenceRow sequence;
  bool manage = false;
};

// The pieces of an incrementing code "#INC_<kind>_<start>_<increment>_<value>#":
// false (and the pieces untouched) when it does not split.
bool SplitIncrementCode(const TXString& code, TXString& start, TXString& increment, TXString& value);
// Whether the typed value lies in the row's sequence (at or past its start
// in the increment's direction); a letter value is first put in the
// sequence's case. False for a letter sequence's value that is no letters.
bool IsSequenceValueValid(STagDataRow& row);
// The style text a tag text was made from; null when there is none.
KDObjectHandle GetStyleText(KDObjectHandle text);
// After a sequence was managed: the style text's code carries the
// sequence's settings, every other member's code its value.
void RewriteSequenceSources(const std::vector<STagDataRow>& rows);
// The formula with the row's code carrying the row's value; the code stands
// `shift` characters from where it was read (an earlier code of the same
// formula was rewritten to another length).
TXString RewriteIncrementCode(const TXString& formula, const STagDataRow& row, int64_t shift = 0);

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
