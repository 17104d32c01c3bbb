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
#include "datamark/utilities/ObjectComponents.h"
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
  std::vector<TXString> choices;
  bool boolean = false;
  // An IFC Boolean without a value: its check box's third state is kept in
  // the dialog's selection support under this key.
  TXString undefinedKey;
  bool defined = true;
  bool editable = true;
  // Whether the row's sequence can be managed: its text has a style text.
  bool manage = true;
};

struct STagDataRow {
  KDObjectHandle text = nullptr;  // the tag text the row belongs to
  int16_t indent = 0;
  TXString label;
  // The reference the row shows (empty for a user-entered field): its unit
  // format decides how a typed number is read and written.
  Formula::CFormulaElement element;
  // The element at the same place in the style text's definition, and the
  // place (-1 for a user-entered field or a summary).
  Formula::CFormulaElement styleElement;
  int64_t elementIndex = -1;
  int32_t source = eNoSource;
  int32_t kind = 0;  // Utilities::TagDataRowKind
  // An incrementing value: the pieces of the sequence it belongs to (its
  // code is token 0 of the element, the style's of the style element).
  int32_t sequenceKind = 2;  // Utilities::SequenceKind
  // The sequence the value belongs to (the other tags of the style).
  Utilities::SequenceRow sequence;
  TXString startText;
  int32_t increment = 1;
  TXString nextValueText;
  STagDataValue initial, value;
  TXString record, field;  // a record field's names; an IFC value's entity and property
  TXString pset;           // an IFC value's property set (the entity for its attributes)
  std::vector<std::pair<TXString, TXString>> keyedChoices;  // (key, display) of a record pop-up
};

// The value control of row r of the edit-tag-data dialog.
inline constexpr int32_t kTagDataValueControl = 3000;
// Whether the typed value of incrementing row r lies in its sequence (at or
// past its start in the increment's direction); a letter value is first put
// in the sequence's case. A refused value (also a letter sequence's value
// that is no letters) beeps and puts the focus on the row's value control
// of the dialog.
bool ValidateSequenceRow(int32_t dialog, std::vector<STagDataRow>& rows, size_t r);
// The range test of a sequence value, with the same refusal.
bool CheckSequenceValue(int32_t dialog, int32_t start, int32_t increment, int32_t value, size_t r);
// The style text a tag text was made from; null when there is none.
KDObjectHandle GetStyleText(KDObjectHandle text);
// On every OK: the style text's code carries the sequence's settings, every
// other member's code its current value (the members' formulas split as the
// dialog's tag and tagged object split them), and those members are
// regenerated.
void RewriteSequenceSources(KDObjectHandle tag, KDObjectHandle tagged, std::vector<STagDataRow>& rows);

// Which code of a row an incrementing rewrite edits: the row's own in the
// tag's text (its value), or its style element's in the style text (the
// sequence's settings).
enum IncrementForm : int32_t { eTagForm = 0, eStyleForm = 1 };
// The new code for the token text: the tag form puts the row's value after
// the token's last '_'; the style form writes the kind the token holds
// ("#INC_INT", "#INC_LC_", "#INC_UC_") with the row's start, increment and
// next value, and keeps any other token as it is.
TXString NewIncrementCode(const TXString& token, const STagDataRow& row, IncrementForm form);
// Rewrites that code in the formula of the text link on linkText; the rows
// of the same text object have the positions of their elements (or style
// elements) after it moved by the change in length, so later codes of the
// formula are still found where they stand.
void RewriteIncrementToken(std::vector<STagDataRow>& rows, size_t r, KDObjectHandle linkText, IncrementForm form);

// The rows of every field of the tag, in layout order. The IFC display
// names are loaded into the list given, once, when a label first needs one.
std::vector<STagDataRow> BuildTagDataRows(KDObjectHandle tag, KDObjectHandle tagged);
std::vector<STagDataRow> BuildTagDataRows(KDObjectHandle tag, KDObjectHandle tagged, Utilities::IfcNameTable& ifcNames,
                                          bool& ifcNamesLoaded);
// Whether the tag shows a field whose value the user may edit.
bool HasEditableRow(const std::vector<STagDataRow>& rows);
// Whether an editable row's value differs from the one it was read with.
bool IsRowChanged(const STagDataRow& row);
// Writes the rows back once an editable row changed; false (and nothing
// written, nothing recorded for undo) when none did.
bool WriteTagData(KDObjectHandle tag, KDObjectHandle tagged, std::vector<STagDataRow>& rows);

}  // namespace Datamark::UI
