// Keyboard shortcuts of a workspace migration: the record of one item's
// shortcut, the table by item identifier and the set of key combinations in
// use, and the merger of the special and constraint keys.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "TXString.h"
#include "workspaces/IWorkspaceFile.h"

namespace MigrationManager {

class CMigrationData;

struct ShortcutRecord {
  bool isMenuCommand = false;
  bool isAssigned = false;
  bool isSingleKey = false;
  uint8_t key = 255;  // 255: no key
  int32_t modifiers = 0;
  TXString keyText;
};

struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
// Two records are the same combination when these five fields match; the
// key code itself is not compared.
struct ShortcutOrder {
  bool operator()(const ShortcutRecord& a, const ShortcutRecord& b) const;
};

using ShortcutTable = std::map<TXString, ShortcutRecord, NoCaseLess>;
using UsedShortcutSet = std::set<ShortcutRecord, ShortcutOrder>;

constexpr int32_t kSpecialKeyCount = 17;
constexpr int32_t kConstraintKeyCount = 8;

TXString SpecialKeyIdentifier(int32_t index);
TXString ConstraintKeyIdentifier(int32_t index);
TXString KeyTextOf(uint8_t key);
TXString MenuModifierText(int32_t kind);
TXString ToolModifierText(int32_t kind);
TXString SpecialKeyName(int32_t index);
TXString ConstraintKeyName(int32_t index);
// Whether two records are the same shortcut: the five fields and the key
// text ignoring case.
bool SameShortcut(const ShortcutRecord& a, const ShortcutRecord& b);
// The first record for an identifier stays; a combination already in use
// is not admitted.
void AdmitShortcut(const TXString& identifier, const ShortcutRecord& record, ShortcutTable& table,
                   UsedShortcutSet& used);
// The first record for an identifier stays; a taken combination is not
// admitted (no key always is).
void AddKeyShortcut(const TXString& identifier, uint8_t key, ShortcutTable& table, UsedShortcutSet& used);

class CWorkspaceKeyMerger {
 public:
  explicit CWorkspaceKeyMerger(CMigrationData& data) : data(data) {}
  // Both take a counted reference to the workspace and release it.
  uint32_t CollectSpecialKeys(Yardlow::Workspaces::IWorkspaceFile* file, ShortcutTable& table, UsedShortcutSet& used);
  uint32_t ApplySpecialKeys(Yardlow::Workspaces::IWorkspaceFile* file, const ShortcutTable& table);

  CMigrationData& data;
};

}  // namespace MigrationManager
