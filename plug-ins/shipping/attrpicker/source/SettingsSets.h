// Named settings sets: one small XML file per set in the user's settings
// folder ("attrpicker" below the host's saved-settings folder), with one
// "true"/"false" value per category under "DialogSettings".
#pragma once

#include <vector>

#include "Categories.h"
#include "TXString.h"

namespace Attrpicker {

// A set name that may become a file name in the settings folder: not empty,
// not "." or "..", and none of \ / : * " < > |. Every set operation refuses
// any other name, so none of them leaves the folder.
bool IsSafeSetName(const TXString& name);

// Every file of the folder without its extension, in the host's order;
// nothing when the folder is missing.
void ListSettingsSets(std::vector<TXString>& names);
// The record from the set's file; false (record unchanged) when the file is
// missing, unreadable or lacks "DialogSettings". A key the file lacks reads
// as off.
bool ReadSettingsSet(const TXString& name, CategoryChecks& checks);
// The file of the record's 43 bytes ("true" for a byte of 1), replacing any
// older file of that name whole.
bool WriteSettingsSet(const TXString& name, const CategoryChecks& checks);
// The built-in all-on (string 109 of list 11005) or all-off set. Nothing is
// written, and the answer is false, once the folder exists and overwrite is
// false.
bool WriteDefaultSettingsSet(const TXString& name, bool overwrite);
bool RenameSettingsSet(const TXString& oldName, const TXString& newName);
bool DeleteSettingsSet(const TXString& name);
bool SettingsSetExists(const TXString& name);

// The mode bar's and the dialog's list: string 102 of list 11005, then the
// sets, the two built-in ones in angle brackets.
std::vector<TXString> SettingsSetEntries();
TXString WrapInAngleBrackets(const TXString& name);
TXString StripAngleBrackets(const TXString& text);
TXString BuiltInSetName(bool allOn);
TXString UnsavedSetLabel();

}  // namespace Attrpicker
