// Editing hyperlink objects through the settings dialog: one object, or all
// selected hyperlink objects at once; and the tool's help text.
#pragma once

#include "HLRecord.h"

namespace urlmarker {

// True when the dialog was confirmed and the edit applied.
bool EditObjects(CallBackBlock* doc, KDObjectHandle object, button_record* buffer, error_holder* holder);
// Gives one object the edited record (its own version fields kept).
kxerror ApplyRecord(const button_record& edited, KDObjectHandle target);
// The settings dialog of a document on a record; true when confirmed (the
// record then holds the edited values).
bool RunSettingsDialog(CallBackBlock* doc, button_record& record, bool& newSymbol);
// A target shown after a label: cut to (240 - label length) characters and
// ".." when both together reach 240.
// After a symbol resource was chosen: the symbol definition the record
// names is refreshed (host request 2502 with -240, reset when asked, object
// property 9743 set to a zero value of type 7).
void RefreshChosenSymbol(const button_record& r, bool reset);
TXString ShortenedTarget(const TXString& target, size_t labelLength);

}  // namespace urlmarker
