#include "migrationmanager/WorkspaceToolMerger.h"

#include "HostQuery.h"
#include "HostServices.h"
#include "IIdentifierService.h"
#include "TXResourceString.h"
#include "migrationmanager/MigrationData.h"
#include "workspaces/IWorkspaceToolPalette.h"
#include "workspaces/IWorkspaceToolSet.h"

namespace MigrationManager {

using namespace Yardlow::Workspaces;

namespace {

// The workspaces library's status of an item that has no such element.
constexpr int32_t kItemMissing = 10;

TXString Reports(const char* key) { return TXModuleStringResource("MigrationManager-Reports", key, 2); }

bool Identical(const ShortcutRecord& a, const ShortcutRecord& b) {
  return a.isMenuCommand == b.isMenuCommand && a.isAssigned == b.isAssigned && a.isSingleKey == b.isSingleKey &&
         a.key == b.key && a.modifiers == b.modifiers && a.keyText.EqualNoCase(b.keyText);
}

uint32_t TitleOf(const TXString& identifier, TXString& title) {
  YCOMPtr<IIdentifierService> names = QueryHostInterface<IIdentifierService>(IID_IIdentifierService);
  if (!names) return 0;  // the line keeps an empty title
  return names->GetItemTitle(identifier, title);
}

}  // namespace

uint32_t CWorkspaceToolMerger::ReadToolShortcut(IWorkspaceTool* tool, ShortcutRecord& record) {
  record = ShortcutRecord();
  record.isSingleKey = true;
  record.key = 0;
  char key = 0;
  int32_t modifiers = 0;
  if (uint32_t e = tool->GetShortcut(key, modifiers)) {
    int32_t status = 0;
    return tool->GetLastError(status) == 0 && status == kItemMissing ? 0 : e;
  }
  record.isAssigned = true;
  record.key = uint8_t(key);
  record.modifiers = modifiers;
  record.keyText = KeyTextOf(uint8_t(key));
  return 0;
}

uint32_t CWorkspaceToolMerger::VisitTools(IWorkspaceFile* file, const std::function<uint32_t(IWorkspaceTool*)>& visit) {
  int16_t palettes = 0;
  if (uint32_t e = file->GetToolPaletteCount(palettes)) return e;
  for (int16_t p = 0; p < palettes; ++p) {
    YCOMPtr<IWorkspaceToolPalette> palette;
    int16_t sets = 0;
    if (uint32_t e = file->GetToolPaletteAt(p, &palette)) return e;
    if (uint32_t e = palette->GetToolSetCount(sets)) return e;
    for (int16_t s = 0; s < sets; ++s) {
      YCOMPtr<IWorkspaceToolSet> set;
      int16_t tools = 0;
      if (uint32_t e = palette->GetToolSet(s, &set)) return e;
      if (uint32_t e = set->GetToolCount(tools)) return e;
      for (int16_t t = 0; t < tools; ++t) {
        YCOMPtr<IWorkspaceTool> tool;
        bool popup = false;
        if (uint32_t e = set->GetTool(t, &tool, popup)) return e;
        if (uint32_t e = visit(tool.Get())) return e;
        int16_t members = 0;
        if (popup && set->GetSubToolCount(tool.Get(), members) == 0)
          for (int16_t m = 0; m < members; ++m) {
            YCOMPtr<IWorkspaceTool> member;
            if (uint32_t e = set->GetSubTool(tool.Get(), m, &member)) return e;
            if (uint32_t e = visit(member.Get())) return e;
          }
      }
    }
  }
  return 0;
}

uint32_t CWorkspaceToolMerger::CollectToolShortcuts(IWorkspaceFile* file, ShortcutTable& table,
                                                    UsedShortcutSet& used) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  return VisitTools(file, [&](IWorkspaceTool* tool) -> uint32_t {
    TXString identifier;
    ShortcutRecord record;
    if (uint32_t e = tool->GetName(identifier)) return e;
    if (uint32_t e = ReadToolShortcut(tool, record)) return e;
    // The first item that has a key combination keeps it.
    if (record.isAssigned && !table.count(identifier) && !used.count(record)) {
      table.emplace(identifier, record);
      used.insert(record);
    }
    return 0;
  });
}

uint32_t CWorkspaceToolMerger::ApplyDefaultToolShortcuts(IWorkspaceFile* file, const ShortcutTable& table) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  return VisitTools(file, [&](IWorkspaceTool* tool) -> uint32_t {
    TXString identifier, title;
    ShortcutRecord current;
    if (uint32_t e = tool->GetName(identifier)) return e;
    if (uint32_t e = ReadToolShortcut(tool, current)) return e;
    auto at = table.find(identifier);
    const bool remove = at == table.end() ? current.isAssigned
                                          : !at->second.isAssigned && !Identical(at->second, current);
    const bool set = at != table.end() && at->second.isAssigned && !at->second.keyText.IsEmpty() &&
                     !Identical(at->second, current);
    if (!remove && !set) return 0;
    if (uint32_t e = remove ? tool->RemoveShortcut()
                            : tool->SetShortcut(char(at->second.key), uint32_t(at->second.modifiers)))
      return e;
    // Without a title the line is left out; the shortcut stands.
    if (TitleOf(identifier, title) != 0) return 0;
    TXString line = Reports("Tool") + TXString(" '") + title + TXString("': ");
    if (remove)
      line += Reports("Shortcut deleted");
    else
      line += Reports("New shortcut") + TXString(" ( ") + at->second.keyText.Left(1) + TXString(", ") +
              ToolModifierText(at->second.modifiers) + TXString(" )");
    data.AppendReportLine(line);
    return 0;
  });
}

}  // namespace MigrationManager
