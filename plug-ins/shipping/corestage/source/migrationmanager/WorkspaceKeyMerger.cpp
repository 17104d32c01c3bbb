/*
 * Carries special keys and constraint keys from one workspace file to another. CollectSpecialKeys
 * reads them into a table by identifier, beside a set of the shortcuts already taken, and
 * ApplySpecialKeys writes the table's keys into a file where they differ and reports each change.
 * AdmitShortcut and AddKeyShortcut fill table and set together, so an earlier entry wins over a
 * later one. Both merger methods take over a reference to the file from their caller.
 */
#include "migrationmanager/WorkspaceKeyMerger.h"

#include <mutex>

#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"
#include "migrationmanager/MigrationData.h"

namespace MigrationManager {

using Yardlow::Workspaces::IWorkspaceFile;

namespace {

TXString Reports(const char* key) { return TXModuleStringResource("MigrationManager-Reports", key, 2); }

struct ModifierTexts {
  TXString ctrl, alt, shift, none;
};
// Loaded once, on first use, and kept until the module unloads.
const ModifierTexts& MenuTexts() {
  static const ModifierTexts texts{Reports("Ctrl"), Reports("Alt"), Reports("Shift"), TXString()};
  return texts;
}
const ModifierTexts& ToolTexts() {
  static const ModifierTexts texts{TXString(), Reports("Alt"), Reports("Shift"), Reports("No key modifier")};
  return texts;
}

TXString Joined(std::initializer_list<const TXString*> parts) {
  TXString out;
  for (const TXString* part : parts) {
    if (!out.IsEmpty()) out += TXString(" + ");
    out += *part;
  }
  return out;
}

TXString Numbered(const char* key, int32_t index, int32_t count) {
  // Indexes start at 0 but the texts at 1: index 0 loads "Special Key 1", while -1 or an index
  // equal to count gives an empty text.
  if (index < 0 || index >= count) return TXString();
  return Reports((std::string(key) + " " + std::to_string(index + 1)).c_str());
}

// Releases the counted reference a merger operation was given.
struct Release {
  IWorkspaceFile* file;
  ~Release() {
    if (file) file->Release();
  }
};

using Getter = uint32_t (IWorkspaceFile::*)(int32_t, uint8_t&);
using Setter = uint32_t (IWorkspaceFile::*)(int32_t, uint8_t);

}  // namespace

bool ShortcutOrder::operator()(const ShortcutRecord& a, const ShortcutRecord& b) const {
  // For each flag, false sorts before true. The key code is not compared, so records differing
  // only in key, or in the case of keyText, are equal to a container using this order, whereas
  // SameShortcut tells different keys apart.
  if (a.isMenuCommand != b.isMenuCommand) return !a.isMenuCommand;
  if (a.isAssigned != b.isAssigned) return !a.isAssigned;
  if (a.isSingleKey != b.isSingleKey) return !a.isSingleKey;
  if (a.modifiers != b.modifiers) return a.modifiers < b.modifiers;
  return a.keyText.CompareNoCase(b.keyText) < 0;
}

// Identifiers carry the index as it is, unlike the display names: index 3 is "SpecialKey.3" here
// but loads "Special Key 4" in SpecialKeyName.
TXString SpecialKeyIdentifier(int32_t index) { return TXString("SpecialKey.") + TXString::FromInt64(index); }
TXString ConstraintKeyIdentifier(int32_t index) { return TXString("ConstraintKey.") + TXString::FromInt64(index); }

TXString KeyTextOf(uint8_t key) {
  TXString text;
  YCOMPtr<IWorkspaceFile> file = QueryHostInterface<IWorkspaceFile>(IID_IWorkspaceFile);
  if (file && file->GetKeyText(key, text) != 0) text.Clear();
  return text;
}

TXString MenuModifierText(int32_t kind) {
  const ModifierTexts& t = MenuTexts();
  switch (kind) {
    case 1: return t.ctrl;
    case 2: return Joined({&t.ctrl, &t.alt});
    case 3: return Joined({&t.ctrl, &t.shift});
    case 4: return Joined({&t.ctrl, &t.alt, &t.shift});
    default: return TXString();
  }
}

TXString ToolModifierText(int32_t kind) {
  const ModifierTexts& t = ToolTexts();
  switch (kind) {
    case 1: return t.none;
    case 2: return t.alt;
    case 3: return t.shift;
    case 4: return Joined({&t.alt, &t.shift});
    default: return TXString();
  }
}

TXString SpecialKeyName(int32_t index) { return Numbered("Special Key", index, kSpecialKeyCount); }
TXString ConstraintKeyName(int32_t index) { return Numbered("Constraint Key", index, kConstraintKeyCount); }

bool SameShortcut(const ShortcutRecord& a, const ShortcutRecord& b) {
  return a.isMenuCommand == b.isMenuCommand && a.isAssigned == b.isAssigned && a.isSingleKey == b.isSingleKey &&
         a.key == b.key && a.modifiers == b.modifiers && a.keyText.EqualNoCase(b.keyText);
}

void AdmitShortcut(const TXString& identifier, const ShortcutRecord& record, ShortcutTable& table,
                   UsedShortcutSet& used) {
  if (table.count(identifier) || used.count(record)) return;
  table.emplace(identifier, record);
  used.insert(record);
}

void AddKeyShortcut(const TXString& identifier, uint8_t key, ShortcutTable& table, UsedShortcutSet& used) {
  ShortcutRecord record;
  record.isAssigned = true;
  record.isSingleKey = true;
  record.key = key;
  record.keyText = KeyTextOf(key);
  if (table.count(identifier)) return;
  // Key 255 may be listed under several identifiers, any other only while its shortcut is free. If
  // special key 0 and constraint key 2 both hold 65, only special key 0 enters the table.
  if (key == 255 || !used.count(record)) {
    table.emplace(identifier, record);
    used.insert(record);
  }
}

uint32_t CWorkspaceKeyMerger::CollectSpecialKeys(IWorkspaceFile* file, ShortcutTable& table, UsedShortcutSet& used) {
  // Set up before the null test, so the reference is released on every return, errors included. A
  // caller that needs the file afterwards has to hold a reference of its own.
  Release hold{file};
  if (!file) return 1;
  struct Kind {
    int32_t count;
    Getter get;
    TXString (*identifier)(int32_t);
  } kinds[] = {{kSpecialKeyCount, &IWorkspaceFile::GetMiscellaneousKey, &SpecialKeyIdentifier},
               {kConstraintKeyCount, &IWorkspaceFile::GetConstraintsKey, &ConstraintKeyIdentifier}};
  for (const Kind& kind : kinds)
    for (int32_t i = 0; i < kind.count; ++i) {
      uint8_t key = 255;
      // The first failing read ends the collection, and what was added before it stays in the
      // table. Special keys are read first and so win over constraint keys.
      if (uint32_t e = (file->*kind.get)(i, key)) return e;
      AddKeyShortcut(kind.identifier(i), key, table, used);
    }
  return 0;
}

uint32_t CWorkspaceKeyMerger::ApplySpecialKeys(IWorkspaceFile* file, const ShortcutTable& table) {
  Release hold{file};
  if (!file) return 1;
  struct Kind {
    int32_t count;
    Getter get;
    Setter set;
    TXString (*identifier)(int32_t);
    const char* text;
    TXString (*name)(int32_t);
  } kinds[] = {{kSpecialKeyCount, &IWorkspaceFile::GetMiscellaneousKey, &IWorkspaceFile::SetMiscellaneousKey,
                &SpecialKeyIdentifier, "Special Key", &SpecialKeyName},
               {kConstraintKeyCount, &IWorkspaceFile::GetConstraintsKey, &IWorkspaceFile::SetConstraintsKey,
                &ConstraintKeyIdentifier, "Constraint Key", &ConstraintKeyName}};
  for (const Kind& kind : kinds)
    for (int32_t i = 0; i < kind.count; ++i) {
      uint8_t key = 255;
      if (uint32_t e = (file->*kind.get)(i, key)) return e;
      auto at = table.find(kind.identifier(i));
      // An identifier missing from the table, such as one dropped for a taken shortcut, keeps the
      // file's own key. An equal key is neither set again nor reported.
      if (at == table.end() || at->second.key == key) continue;
      if (uint32_t e = (file->*kind.set)(i, at->second.key)) return e;
      // The report shows just the first character of the key's text, and nothing between the
      // parentheses when the key has no text.
      const TXString& text = at->second.keyText;
      data.AppendReportLine(Reports(kind.text) + TXString(" '") + kind.name(i) + TXString("': ") +
                            Reports("New shortcut") + TXString(" ( ") + (text.IsEmpty() ? TXString() : text.Left(1)) +
                            TXString(" )"));
    }
  return 0;
}

}  // namespace MigrationManager
