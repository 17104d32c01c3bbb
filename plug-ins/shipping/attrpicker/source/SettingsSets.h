// Named settings sets: one small XML file per set in the user's settings
// folder ("attrpicker" below the host's saved-settings folder), with one
// "true"/"false" value per category under "DialogSettings".
#pragma once

#include <vector>

#include "Categories.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Attrpicker {

// A set name that may become a file name in the settings folder: not empty,
// not "." or "..", and none of \ / : * " < > |. Every set operation refuses
// any other name, so none of them leaves the folder.
bool IsSafeSetName(const TXString& name);

// Every file of the folder without its extension, in the host's order; the
// names replace what the list held. A missing folder leaves the list as it
// was.
void ListSettingsSets(TXStringArray& names);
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
// The sets a user made: every set but the two built-in ones (compared
// ignoring letter case), in the order of ListSettingsSets.
void GetUserSettingsSetNames(std::vector<TXString>& names);

// What the saved-settings manager's calls work on: the checks to save and
// the name of the set they belong to.
struct SettingsSetRecord {
  CategoryChecks checks;
  TXString name;
};
// Writes the record's checks under the name, which the record then takes.
// A write the set files refuse answers false, so the manager reports it
// rather than a set that is not there.
bool SaveSettingsSetAs(SettingsSetRecord& record, const TXString& name);
// Rename and delete; the record's name follows its set on success.
bool RenameSettingsSetTracked(SettingsSetRecord& record, const TXString& oldName, const TXString& newName);
bool DeleteSettingsSetTracked(SettingsSetRecord& record, const TXString& name);

// The mode bar's and the dialog's list: string 102 of list 11005, then the
// sets, the two built-in ones in angle brackets.
std::vector<TXString> SettingsSetEntries();
// Appends the set list as shown to the tool's mode-bar pull-down group 3,
// entry 0 first; answers the number of entries (the sets and one).
int16_t FillModeBarSetList();
TXString WrapInAngleBrackets(const TXString& name);
TXString StripAngleBrackets(const TXString& text);
TXString BuiltInSetName(bool allOn);
TXString UnsavedSetLabel();

}  // namespace Attrpicker
