/*
 * Runs the phases of a workspace migration by calling the menu, tool and key mergers one after
 * another on the same workspace file. A phase wraps its merger calls in lambdas for RunSteps,
 * which keeps the file alive, gives the callee a reference to use up and skips the remaining work
 * after a failure. Data passes between phases through the caller's lists and tables:
 * CollectLocations fills the locations that PlaceNewItems needs, and CollectShortcuts fills the
 * table and set that the later shortcut phases read. RecordLocation serves menu items and menu
 * chunks alike.
 */
#include "migrationmanager/WorkspaceMergePhases.h"

#include <initializer_list>

#include "YCOMPtr.h"
#include "migrationmanager/MigrationUtilities.h"
#include "migrationmanager/WorkspaceMenuMerger.h"
#include "migrationmanager/WorkspaceToolMerger.h"

namespace MigrationManager {

using namespace Yardlow::Workspaces;

namespace {

// The steps of a phase, each run with a reference of its own while the
// ones before it answered 0; the phase's own reference goes at the end.
template <class... Steps>
uint32_t RunSteps(IWorkspaceFile* file, Steps... steps) {
  // Attach takes over the caller's reference without a further AddRef, so it is released on return
  // whatever the steps answer.
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  uint32_t status = 0;
  // The comma fold below goes left to right and cannot break off. After a failure the lambda is
  // still entered for the later steps but returns at once, which keeps the first failing status.
  auto run = [&](auto& step) {
    if (status != 0) return;
    // The step releases the reference it is handed. Without this AddRef the first step would use
    // up the one in hold, and the file could be gone before the next step.
    file->AddRef();
    status = step(file);
  };
  (run(steps), ...);
  return status;
}

// Either entry interface: the identifier, universal name and number.
template <class Entry>
void RecordLocation(CWorkspaceMenuMerger&, IWorkspaceMenu* parentRef, Entry* entryRef,
                    const std::vector<TXString>& path, int16_t count, int16_t index,
                    std::vector<PluginItem>& commands) {
  YCOMPtr<IWorkspaceMenu> parent;
  YCOMPtr<Entry> entry;
  parent.Attach(parentRef);
  entry.Attach(entryRef);
  if (!parent || !entry) return;
  TXString universal;
  int16_t typeCode = 0;
  if (entry->GetUniversalName(universal) != 0 || entry->GetResourceManagerID(typeCode) != 0) return;
  const TXString translated = Utility::TranslateItemName(universal);
  PluginItem* command = nullptr;
  // A negative number identifies the command by itself; otherwise the translated universal name
  // decides, ignoring case. An entry numbered -5 matches a command numbered -5 whatever its name;
  // for an entry numbered 3 the numbers are not compared.
  for (PluginItem& one : commands)
    if (typeCode < 0 ? one.typeCode == typeCode : one.name.EqualNoCase(translated)) {
      command = &one;
      break;
    }
  if (!command) return;
  MenuItemLocation location;
  // The location is filled in a local and pushed last, so a failing read leaves the command's list
  // as it was.
  if (entry->GetName(location.itemId) != 0 || entry->GetUniversalName(location.universalName) != 0 ||
      entry->GetResourceManagerID(location.typeCode) != 0)
    return;
  location.title = command->title;
  location.menuPath = path;
  location.separatorBefore = CWorkspaceMenuMerger::IsSeparatorAt(parent.Get(), int16_t(index - 1));
  // With count 4 and index 3 the test 4 < 4 fails, so the menu is not asked for an entry past its
  // end.
  location.separatorAfter = index + 1 < count && CWorkspaceMenuMerger::IsSeparatorAt(parent.Get(), int16_t(index + 1));
  location.itemsBefore = CWorkspaceMenuMerger::CollectItemsBefore(parent.Get(), index);
  location.itemsAfter = CWorkspaceMenuMerger::CollectItemsAfter(parent.Get(), index);
  command->menuLocations.push_back(location);
}

}  // namespace

void RecordMenuItemLocation(CWorkspaceMenuMerger& merger, IWorkspaceMenu* parent, IWorkspaceMenuItem* item,
                            const std::vector<TXString>& path, int16_t count, int16_t index,
                            std::vector<PluginItem>& newMenuCommands) {
  RecordLocation(merger, parent, item, path, count, index, newMenuCommands);
}

void RecordMenuChunkLocation(CWorkspaceMenuMerger& merger, IWorkspaceMenu* parent, IWorkspaceMenuChunk* chunk,
                             const std::vector<TXString>& path, int16_t count, int16_t index,
                             std::vector<PluginItem>& newMenuCommands) {
  RecordLocation(merger, parent, chunk, path, count, index, newMenuCommands);
}

uint32_t PlaceNewItems(WorkspaceMergers& mergers, IWorkspaceFile* file, std::vector<PluginItem>& newMenuCommands,
                       std::vector<PluginItem>& newTools) {
  // The placed flags belong to one workspace. A flag left over from an earlier one would make
  // MergeNewTools pass over a tool that this workspace still lacks.
  for (std::vector<PluginItem>* list : {&newMenuCommands, &newTools})
    for (PluginItem& item : *list) item.placed = false;
  return RunSteps(
      file, [&](IWorkspaceFile* f) { return mergers.menu.MergeNewMenuItems(f, newMenuCommands); },
      [&](IWorkspaceFile* f) { return mergers.tool.MergeNewTools(f, newTools); });
}

uint32_t CollectLocations(WorkspaceMergers& mergers, IWorkspaceFile* file, std::vector<PluginItem>& newMenuCommands,
                          std::vector<PluginItem>& newTools) {
  return RunSteps(
      file, [&](IWorkspaceFile* f) { return mergers.menu.CollectMenuLocations(f, newMenuCommands); },
      [&](IWorkspaceFile* f) { return mergers.tool.CollectToolLocations(f, newTools); });
}

// The order decides who keeps a contested key combination: a tool whose record is already in used
// gets no table entry, so ApplyDefaultToolShortcuts would later take its shortcut away.
uint32_t CollectShortcuts(WorkspaceMergers& mergers, IWorkspaceFile* file, ShortcutTable& table,
                          UsedShortcutSet& used) {
  // Menu items before tools, both before the special and constraint keys.
  return RunSteps(
      file, [&](IWorkspaceFile* f) { return mergers.menu.CollectMenuShortcuts(f, table, used); },
      [&](IWorkspaceFile* f) { return mergers.tool.CollectToolShortcuts(f, table, used); },
      [&](IWorkspaceFile* f) { return mergers.key.CollectSpecialKeys(f, table, used); });
}

uint32_t RefreshChunks(WorkspaceMergers& mergers, IWorkspaceFile* file, const std::vector<PluginItem>& chunkCommands) {
  return RunSteps(file, [&](IWorkspaceFile* f) { return mergers.menu.RefreshRegularChunks(f, chunkCommands); });
}

uint32_t AssignNewShortcuts(WorkspaceMergers& mergers, IWorkspaceFile* file, const ShortcutTable& defaults,
                            const UsedShortcutSet& used, const std::vector<PluginItem>& newMenuCommands,
                            const std::vector<PluginItem>& newTools) {
  return RunSteps(
      file, [&](IWorkspaceFile* f) { return mergers.menu.AssignNewMenuShortcuts(f, defaults, used, newMenuCommands); },
      [&](IWorkspaceFile* f) { return mergers.tool.AssignNewToolShortcuts(f, defaults, used, newTools); });
}

uint32_t ApplyDefaultShortcuts(WorkspaceMergers& mergers, IWorkspaceFile* file, const ShortcutTable& defaults) {
  return RunSteps(
      file, [&](IWorkspaceFile* f) { return mergers.menu.ApplyDefaultMenuShortcuts(f, defaults); },
      [&](IWorkspaceFile* f) { return mergers.tool.ApplyDefaultToolShortcuts(f, defaults); },
      [&](IWorkspaceFile* f) { return mergers.key.ApplySpecialKeys(f, defaults); });
}

}  // namespace MigrationManager
