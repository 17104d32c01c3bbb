/*
 * Places plug-in commands in the menus of a workspace, refreshes the items of its regular chunks,
 * and collects, assigns or resets menu shortcuts. CollectMenuLocations hands entries with their
 * menu paths to the recording functions; MergeNewMenuItems follows the paths held by the commands
 * and puts what finds no place into a menu "New". The flag placed in each command links its two
 * passes. The shortcut methods share one walk and one form of table key, so a table filled by
 * CollectMenuShortcuts can serve the other two as defaults. Methods that attach the file to a
 * local pointer consume one counted reference; the rest borrow it.
 */
#include "migrationmanager/WorkspaceMenuMerger.h"

#include <deque>
#include <map>
#include <string>

#include "HostQuery.h"
#include "HostServices.h"
#include "IIdentifierService.h"
#include "TXResourceString.h"
#include "migrationmanager/MigrationData.h"
#include "migrationmanager/WorkspaceMergePhases.h"
#include "workspaces/IWorkspaceMenuBar.h"

namespace MigrationManager {

using namespace Yardlow::Workspaces;

namespace {

constexpr const char* kSeparatorId = "net.yardlow.workspaceitem.menuitem._x2d";
constexpr const char* kNewMenuId = "net.yardlow.workspaceitem.menu.New";
// The workspaces library's status of an item that has no such element.
constexpr int32_t kItemMissing = 10;

TXString Reports(const char* key) { return TXModuleStringResource("MigrationManager-Reports", key, 2); }
TXString Misc(const char* key) { return TXModuleStringResource("MigrationManager-Misc", key, 2); }

// A separator is recognised by its universal name, not by its identifier. InsertSeparator writes
// the same "-", so the separators it adds are found again by IsSeparatorAt.
bool IsSeparatorName(const TXString& name) { return name.EqualNoCase(TXString("-")); }

// May be null when the host offers no such service; TitleOf and MergeNewMenuItems test for that
// and have a fallback.
YCOMPtr<IIdentifierService> ItemNames() { return QueryHostInterface<IIdentifierService>(IID_IIdentifierService); }

// A title from the host's item-name service; empty when it has none.
TXString TitleOf(const TXString& identifier) {
  TXString title;
  YCOMPtr<IIdentifierService> names = ItemNames();
  if (!names || names->GetItemTitle(identifier, title) != 0) title.Clear();
  return title;
}

// A shortcut as a record: the key character and its modifier kind.
ShortcutRecord MenuRecord(bool assigned, char key, int32_t modifiers) {
  // An unassigned record gets key 0, modifiers 0 and no text whatever was passed in, so all
  // unassigned menu records are alike and stray values from a chunk item without shortcut cannot
  // make them differ. An assigned key of 0 keeps an empty text. The text is built from a single
  // byte read in the Mac encoding.
  ShortcutRecord record;
  record.isMenuCommand = true;
  record.isSingleKey = false;
  record.isAssigned = assigned;
  record.key = assigned ? uint8_t(key) : 0;
  record.modifiers = assigned ? modifiers : 0;
  if (assigned && key != 0) record.keyText = TXString(std::string(1, key), kTXEncodingMac);
  return record;
}

// The menu item's shortcut; an item without one gives an unassigned record
// and 0.
uint32_t ReadItemShortcut(IWorkspaceMenuItem* item, ShortcutRecord& record) {
  char key = 0;
  int32_t modifiers = 0;
  // A failing read is not yet an error: the library's last status tells an item without shortcut
  // from a real failure. Only kItemMissing becomes 0; otherwise the code of GetShortcut is
  // returned, with the record unassigned in both cases.
  if (uint32_t e = item->GetShortcut(key, modifiers)) {
    record = MenuRecord(false, 0, 0);
    int32_t status = 0;
    return item->GetLastError(status) == 0 && status == kItemMissing ? 0 : e;
  }
  record = MenuRecord(true, key, modifiers);
  return 0;
}

// Table key of a chunk item: chunk identifier "a.b" and index 2 give "a.b.2". The index is the
// position in the chunk, so a table matches only as long as the items keep their order.
// Collecting, assigning and resetting must all build the key here.
TXString ChunkItemKey(const TXString& chunkId, int16_t index) {
  return chunkId + TXString(".") + TXString::FromInt64(index);
}

TXString NewShortcutText(const ShortcutRecord& record) {
  return Reports("New shortcut") + TXString(" ( ") + record.keyText.Left(1) + TXString(", ") +
         MenuModifierText(record.modifiers) + TXString(" )");
}

// Every menu once, breadth first from the list of all menus, with each
// menu item without submenu and each regular chunk handed to the visitors;
// a failing read ends the walk.
template <class OnItem, class OnChunk>
uint32_t VisitMenuEntries(IWorkspaceFile* file, OnItem onItem, OnChunk onChunk) {
  // Visitors may change shortcuts but must not add or remove entries, because each menu's count is
  // read once before its entries are visited. Context menus are walked too, as ListAllMenus
  // appends them to those of the bar.
  CWorkspaceMenuMerger::Menus list;
  if (uint32_t e = CWorkspaceMenuMerger::ListAllMenus(file, list)) return e;
  std::deque<YCOMPtr<IWorkspaceMenu>> queue(list.begin(), list.end());
  while (!queue.empty()) {
    YCOMPtr<IWorkspaceMenu> menu = queue.front();
    queue.pop_front();
    int16_t count = 0;
    if (uint32_t e = menu->GetItemCount(count)) return e;
    for (int16_t i = 0; i < count; ++i) {
      MenuEntry entry;
      if (uint32_t e = ReadMenuEntry(menu.Get(), i, entry)) return e;
      if (entry.item) {
        // An item that opens a submenu is not handed to onItem, so its own shortcut is neither
        // collected nor changed. The submenu goes to the end of the queue, which puts all menus of
        // one level before those of the next. This order decides which of two items with the same
        // combination is seen first.
        if (YCOMPtr<IWorkspaceMenu> sub = entry.Submenu())
          queue.push_back(sub);
        else if (uint32_t e = onItem(entry.item.Get()))
          return e;
      } else if (entry.kind == 1) {
        // Chunks of a kind other than 0 and 1 are passed over without an error.
        if (uint32_t e = onChunk(entry.chunk.Get())) return e;
      }
    }
  }
  return 0;
}

// Each item of a chunk with the chunk's identifier and the item's index,
// name and shortcut; a failing read ends the walk.
template <class Visit>
uint32_t VisitChunkItems(IWorkspaceMenuChunk* chunk, Visit visit) {
  // The item count is read once, so the visitor may set or remove shortcuts but must leave the
  // number and order of the items alone; the index it receives is also part of the table key.
  TXString id;
  int16_t count = 0;
  if (uint32_t e = chunk->GetName(id)) return e;
  if (uint32_t e = chunk->GetChunkItemCount(count)) return e;
  for (int16_t i = 0; i < count; ++i) {
    TXString text;
    bool has = false;
    char key = 0;
    int32_t modifiers = 0;
    if (uint32_t e = chunk->GetChunkItem(i, text, has, key, modifiers)) return e;
    if (uint32_t e = visit(id, i, text, has, key, modifiers)) return e;
  }
  return 0;
}

// The first command that matches an entry: by number when the entry's
// number is negative, else by name ignoring case.
template <class List>
auto FindCommand(List& commands, const TXString& name, int16_t typeCode) -> decltype(&commands[0]) {
  // An entry numbered -5 matches the command with typeCode -5 whatever its name; an entry numbered
  // 0 or above matches by name only. The result points into the caller's list and is valid until
  // that list is changed; for a const list the pointer is const as well. An empty list gives null.
  for (auto& command : commands)
    if (typeCode < 0 ? command.typeCode == typeCode : command.name.EqualNoCase(name)) return &command;
  return nullptr;
}

// The first command whose first location is the entry of this identifier.
const PluginItem* PlacedCommand(const std::vector<PluginItem>& commands, const TXString& identifier) {
  // Later locations are not compared, and a command without locations cannot match. The flag
  // placed plays no part, so this tells that an entry belongs to one of the commands, not that it
  // was inserted in this run.
  for (const PluginItem& command : commands)
    if (!command.menuLocations.empty() && command.menuLocations.front().itemId.EqualNoCase(identifier))
      return &command;
  return nullptr;
}

}  // namespace

// A chunk, an item without submenu and a failing read all give null, so callers treat an
// unreadable submenu like an ordinary item.
YCOMPtr<IWorkspaceMenu> MenuEntry::Submenu() const {
  YCOMPtr<IWorkspaceMenu> sub;
  if (!item || item->GetSubmenu(&sub) != 0) return nullptr;
  return sub;
}

// Reads one entry into exactly one of the two pointers: kind 0 fills item, any other kind fills
// chunk. The reference delivered by GetItem is taken over by Attach without another AddRef. On
// success one pointer is therefore set, which lets callers take "no item" to mean "chunk"; a null
// entry is reported as 1.
uint32_t ReadMenuEntry(IWorkspaceMenu* menu, int16_t index, MenuEntry& entry) {
  entry = MenuEntry();
  IYDUnknown* raw = nullptr;
  int32_t kind = 0;
  if (uint32_t e = menu->GetItem(index, &raw, kind)) {
    // A failing call may still have delivered a pointer; nobody else would release it.
    if (raw) raw->Release();
    return e;
  }
  if (!raw) return 1;
  entry.kind = kind;
  if (kind == 0)
    entry.item.Attach(static_cast<IWorkspaceMenuItem*>(raw));
  else
    entry.chunk.Attach(static_cast<IWorkspaceMenuChunk*>(raw));
  return 0;
}

// False also for a null menu, an index outside the menu and any failing read. An index equal to
// the count is such a case: behind the last entry there is no separator.
bool CWorkspaceMenuMerger::IsSeparatorAt(IWorkspaceMenu* menu, int16_t index) {
  int16_t count = 0;
  if (!menu || index < 0 || menu->GetItemCount(count) != 0 || index >= count) return false;
  MenuEntry entry;
  TXString name;
  return ReadMenuEntry(menu, index, entry) == 0 && entry.item && entry.item->GetUniversalName(name) == 0 &&
         IsSeparatorName(name);
}

namespace {
// Walks away from index, without the entry at index itself, and returns identifiers with the
// nearest first. For the entries A, separator, B, C, index 3 and step -1 give B, A. Separators are
// left out, since they share an identifier and say nothing about a position; unreadable entries
// are skipped, and a null menu gives an empty list.
std::vector<TXString> CollectItemsFrom(IWorkspaceMenu* menu, int16_t index, int step) {
  std::vector<TXString> out;
  int16_t count = 0;
  if (!menu || menu->GetItemCount(count) != 0) return out;
  for (int i = index + step; i >= 0 && i < count; i += step) {
    MenuEntry entry;
    TXString id, name;
    if (ReadMenuEntry(menu, int16_t(i), entry) != 0 || entry.GetName(id) != 0) continue;
    if (entry.item && entry.item->GetUniversalName(name) == 0 && IsSeparatorName(name)) continue;
    out.push_back(id);
  }
  return out;
}
}  // namespace

std::vector<TXString> CWorkspaceMenuMerger::CollectItemsBefore(IWorkspaceMenu* menu, int16_t index) {
  return CollectItemsFrom(menu, index, -1);
}
std::vector<TXString> CWorkspaceMenuMerger::CollectItemsAfter(IWorkspaceMenu* menu, int16_t index) {
  return CollectItemsFrom(menu, index, +1);
}

// The menus of the bar come first, in their order, then the document and the object context menu.
// The bar is required: a failure there is returned and may leave the list partly filled. The
// context menus are optional, so a failing or empty read just leaves them out.
uint32_t CWorkspaceMenuMerger::ListAllMenus(IWorkspaceFile* file, Menus& menus) {
  menus.clear();
  YCOMPtr<IWorkspaceMenuBar> bar;
  int16_t count = 0;
  if (uint32_t e = file->GetMenuBar(&bar)) return e;
  if (!bar) return 1;
  if (uint32_t e = bar->GetMenuCount(count)) return e;
  for (int16_t i = 0; i < count; ++i) {
    YCOMPtr<IWorkspaceMenu> menu;
    if (uint32_t e = bar->GetMenu(i, &menu)) return e;
    if (menu) menus.push_back(menu);
  }
  YCOMPtr<IWorkspaceMenu> context;
  if (file->GetDocumentContextMenu(&context) == 0 && context) menus.push_back(context);
  // Cleared so that the next test sees only what the next call delivers, not the document menu
  // that is already listed.
  context.Reset();
  if (file->GetObjectContextMenu(&context) == 0 && context) menus.push_back(context);
  return 0;
}

// Identifier for a command that goes into the menu "New". Kind 0 with typeCode -12 gives
// "net.yardlow.workspaceitem.menuitem.-12"; a chunk command with typeCode 0 and the name "Foo"
// gives "net.yardlow.workspaceitem.menuchunk.Foo". This is the same split by sign that FindCommand
// uses.
TXString CWorkspaceMenuMerger::NewItemIdentifier(const PluginItem& command) {
  TXString id(command.chunkKind == 0 ? "net.yardlow.workspaceitem.menuitem." : "net.yardlow.workspaceitem.menuchunk.");
  return id + (command.typeCode < 0 ? TXString::FromInt64(command.typeCode) : command.name);
}

uint32_t CWorkspaceMenuMerger::Inserted(IWorkspaceMenu* menu, PluginItem& command, const MenuItemLocation& location,
                                        const char* kind, uint32_t status) {
  // Tried once is placed: it goes neither to a later location nor to "New".
  command.placed = true;
  TXString name;
  // The menu name is read only after a successful insertion, so that an earlier failure code is
  // not overwritten and reaches the caller.
  if (status == 0) status = menu->GetDisplayName(name);
  if (status != 0) name.Clear();
  data.AppendReportLine(Reports(kind) + TXString(" '") + location.title + TXString("': ") + Reports("Added to ") +
                        TXString("'") + name + TXString("'"));
  return status;
}

// ---- locations in the default workspaces ----

uint32_t CWorkspaceMenuMerger::CollectMenuLocationsIn(IWorkspaceMenu* menu, const std::vector<TXString>& path,
                                                      std::vector<PluginItem>& commands) {
  // Only a failing count is returned. An entry that cannot be read is skipped, and the result of a
  // submenu is dropped, so one bad entry does not stop the collection of its neighbours.
  int16_t count = 0;
  if (uint32_t e = menu->GetItemCount(count)) return e;
  for (int16_t i = 0; i < count; ++i) {
    MenuEntry entry;
    if (ReadMenuEntry(menu, i, entry) != 0) continue;
    if (YCOMPtr<IWorkspaceMenu> sub = entry.Submenu()) {
      TXString name;
      sub->GetDisplayName(name);
      // The path is copied for each submenu, so siblings still see their parent's path: from
      // {MenuBar, File} the submenu Export is walked with {MenuBar, File, Export}. The item that
      // opens the submenu is not recorded itself.
      std::vector<TXString> deeper = path;
      deeper.push_back(name);
      CollectMenuLocationsIn(sub.Get(), deeper, commands);
      continue;
    }
    // The recording functions get counted references to both the menu and the entry: the AddRef
    // here provides the one, the Detach below gives up the other. Without the AddRef the menu's
    // count would no longer balance once they release theirs.
    menu->AddRef();
    if (entry.item) {
      IWorkspaceMenuItem* item = entry.item.Detach();
      RecordMenuItemLocation(*this, menu, item, path, count, i, commands);
    } else {
      IWorkspaceMenuChunk* chunk = entry.chunk.Detach();
      RecordMenuChunkLocation(*this, menu, chunk, path, count, i, commands);
    }
  }
  return 0;
}

uint32_t CWorkspaceMenuMerger::CollectMenuLocations(IWorkspaceFile* file, std::vector<PluginItem>& commands) {
  YCOMPtr<IWorkspaceFile> hold;
  // Attached before the null test so that the caller's reference is released on each way out.
  hold.Attach(file);
  if (!file) return 1;
  uint32_t status = 0;
  YCOMPtr<IWorkspaceMenuBar> bar;
  int16_t count = 0;
  status = file->GetMenuBar(&bar);
  if (status == 0 && !bar) status = 1;
  if (status == 0) status = bar->GetMenuCount(count);
  // The first failure ends the walk of the bar, and its status is what the method returns in the
  // end. The paths start with "MenuBar" and the menu's display name, the two parts that
  // PlaceAtLocations expects before it goes deeper; the context menus have a single root part.
  for (int16_t i = 0; status == 0 && i < count; ++i) {
    YCOMPtr<IWorkspaceMenu> menu;
    TXString name;
    status = bar->GetMenu(i, &menu);
    if (status == 0 && !menu) status = 1;
    if (status == 0) status = menu->GetDisplayName(name);
    if (status == 0) status = CollectMenuLocationsIn(menu.Get(), {TXString("MenuBar"), name}, commands);
  }
  // The context menus are walked whatever became of the menu bar.
  YCOMPtr<IWorkspaceMenu> context;
  if (file->GetDocumentContextMenu(&context) == 0 && context)
    CollectMenuLocationsIn(context.Get(), {TXString("DocumentContextMenu")}, commands);
  context.Reset();
  if (file->GetObjectContextMenu(&context) == 0 && context)
    CollectMenuLocationsIn(context.Get(), {TXString("ObjectContextMenu")}, commands);
  return status;
}

// ---- placing new commands ----

int16_t CWorkspaceMenuMerger::FindInsertPosition(IWorkspaceMenu* menu, const MenuItemLocation& location) {
  // Example: in a menu A, B, C with itemsBefore {A, B} the search from the end meets B at 1 and
  // returns 2, right behind it. With no such entry but itemsAfter {C} it returns 2, the place of C
  // itself. The order within the two lists does not matter. -1 means that no neighbour was found
  // or the count could not be read.
  int16_t count = 0;
  if (menu->GetItemCount(count) != 0) return -1;
  auto identifierAt = [menu](int16_t i, TXString& id) {
    MenuEntry entry;
    return ReadMenuEntry(menu, i, entry) == 0 && entry.GetName(id) == 0;
  };
  auto listed = [](const std::vector<TXString>& ids, const TXString& id) {
    for (const TXString& one : ids)
      if (one.EqualNoCase(id)) return true;
    return false;
  };
  // The last entry that stood before it in the default menu, else the
  // first that stood after it.
  for (int16_t i = int16_t(count - 1); i >= 0; --i) {
    TXString id;
    if (identifierAt(i, id) && listed(location.itemsBefore, id)) return int16_t(i + 1);
  }
  for (int16_t i = 0; i < count; ++i) {
    TXString id;
    if (identifierAt(i, id) && listed(location.itemsAfter, id)) return i;
  }
  return -1;
}

// Inserts a fresh separator in front of the entry at index. Each one is a separate item, though
// all carry the same identifier.
uint32_t CWorkspaceMenuMerger::InsertSeparator(IWorkspaceFile* file, IWorkspaceMenu* menu, int16_t index) {
  YCOMPtr<IWorkspaceMenuItem> separator;
  if (uint32_t e = file->CreateMenuItem(TXString(kSeparatorId), &separator)) return e;
  if (uint32_t e = separator->SetResourceManagerID(0)) return e;
  if (uint32_t e = separator->SetUniversalName(TXString("-"))) return e;
  return menu->InsertItem(separator.Get(), 0, index);
}

uint32_t CWorkspaceMenuMerger::InsertBesideNeighbours(IWorkspaceFile* file, IWorkspaceMenu* menu, IYDUnknown* entry,
                                                      int32_t kind, const MenuItemLocation& location) {
  // All insertions use the same index p, and each pushes the earlier ones down, so the order runs
  // from back to front. With A, B, p = 1 and both separators wanted: first A, -, B, then A, new,
  // -, B, then A, -, new, -, B. Changing the order would put the separators on the wrong side.
  // With p = -1 no separator is added and InsertItem receives the -1 unchanged.
  const int16_t p = FindInsertPosition(menu, location);
  if (location.separatorAfter && p >= 0 && !IsSeparatorAt(menu, p))
    if (uint32_t e = InsertSeparator(file, menu, p)) return e;
  if (uint32_t e = menu->InsertItem(entry, kind, p)) return e;
  // In front of the new entry, even when one already stands before it.
  if (location.separatorBefore && p >= 0) return InsertSeparator(file, menu, p);
  return 0;
}

uint32_t CWorkspaceMenuMerger::InsertMenuItemAt(IWorkspaceFile* file, IWorkspaceMenu* menu, PluginItem& command,
                                                const MenuItemLocation& location) {
  YCOMPtr<IWorkspaceMenuItem> item;
  // The item takes identifier, name and number from the location, not from the command. Each step
  // runs only if the one before succeeded, but Inserted is called in any case, so a command whose
  // insertion failed is marked as well.
  uint32_t e = file->CreateMenuItem(location.itemId, &item);
  if (e == 0) e = item->SetUniversalName(location.universalName);
  if (e == 0) e = item->SetResourceManagerID(location.typeCode);
  if (e == 0) e = InsertBesideNeighbours(file, menu, item.Get(), 0, location);
  return Inserted(menu, command, location, "New menu item", e);
}

uint32_t CWorkspaceMenuMerger::InsertChunkAt(IWorkspaceFile* file, IWorkspaceMenu* menu, PluginItem& command,
                                             const MenuItemLocation& location) {
  YCOMPtr<IWorkspaceMenuChunk> chunk;
  // chunkKind is used twice and must be the same in both places: for creating the chunk and as the
  // entry kind for InsertItem. It is not 0 here, since PlaceInMenu sends kind 0 to
  // InsertMenuItemAt. The items are added without shortcuts; AssignNewMenuShortcuts can set them
  // afterwards.
  uint32_t e = file->CreateMenuChunk(location.itemId, command.chunkKind, &chunk);
  if (e == 0) e = chunk->SetUniversalName(location.universalName);
  if (e == 0) e = chunk->SetResourceManagerID(location.typeCode);
  for (size_t i = 0; e == 0 && i < command.chunkItems.size(); ++i)
    e = chunk->AddChunkItem(command.chunkItems[i], false, 0, 0);
  if (e == 0) e = InsertBesideNeighbours(file, menu, chunk.Get(), command.chunkKind, location);
  return Inserted(menu, command, location, "New menu chunk", e);
}

// Follows the menu path by display name; depth is the number of path parts already matched. For
// {MenuBar, File, Export} the call for File has depth 2 and looks for a submenu named menuPath[2],
// Export; the call for Export has depth 3, the size of the path, and is the innermost. Only there
// is anything compared by identifier or inserted. A missing submenu returns 0 with placed still
// false, so the caller can try the next location.
uint32_t CWorkspaceMenuMerger::PlaceInMenu(IWorkspaceFile* file, IWorkspaceMenu* menu, PluginItem& command,
                                           const MenuItemLocation& location, size_t depth) {
  const bool innermost = depth == location.menuPath.size();
  int16_t count = 0;
  if (uint32_t e = menu->GetItemCount(count)) return e;
  for (int16_t i = 0; i < count && !command.placed; ++i) {
    MenuEntry entry;
    if (uint32_t e = ReadMenuEntry(menu, i, entry)) return e;
    if (YCOMPtr<IWorkspaceMenu> sub = entry.Submenu()) {
      // Items that carry a submenu are never compared by identifier.
      if (depth >= location.menuPath.size()) continue;
      TXString name;
      if (uint32_t e = sub->GetDisplayName(name)) return e;
      if (name.EqualNoCase(location.menuPath[depth]))
        if (uint32_t e = PlaceInMenu(file, sub.Get(), command, location, depth + 1)) return e;
    } else if (innermost) {
      TXString id;
      if (uint32_t e = entry.GetName(id)) return e;
      // Already there: nothing changes and nothing is reported.
      if (id.EqualNoCase(location.itemId)) command.placed = true;
    }
  }
  // Reached after the whole menu was searched, so an entry that is already present anywhere in it
  // prevents a second one.
  if (!innermost || command.placed) return 0;
  return command.chunkKind != 0 ? InsertChunkAt(file, menu, command, location)
                                : InsertMenuItemAt(file, menu, command, location);
}

// Tries the locations in order and stops at the first that places the command. A location whose
// menus do not exist is no error and leads on to the next; a failing read ends the attempt for all
// of them. A command still not placed is left to the menu "New".
uint32_t CWorkspaceMenuMerger::PlaceAtLocations(IWorkspaceFile* file, PluginItem& command) {
  for (const MenuItemLocation& location : command.menuLocations) {
    if (command.placed) break;
    if (location.menuPath.empty()) continue;
    const TXString& root = location.menuPath.front();
    if (root.EqualNoCase(TXString("MenuBar"))) {
      // The root alone names no menu of the bar, so at least one more part is needed. That part is
      // matched here, which is why PlaceInMenu starts at depth 2, but at depth 1 for a context
      // menu, where the root is the menu itself.
      if (location.menuPath.size() < 2) continue;
      YCOMPtr<IWorkspaceMenuBar> bar;
      int16_t count = 0;
      if (uint32_t e = file->GetMenuBar(&bar)) return e;
      if (!bar) return 1;
      if (uint32_t e = bar->GetMenuCount(count)) return e;
      for (int16_t i = 0; i < count && !command.placed; ++i) {
        YCOMPtr<IWorkspaceMenu> menu;
        TXString name;
        if (uint32_t e = bar->GetMenu(i, &menu)) return e;
        if (!menu) return 1;
        if (uint32_t e = menu->GetDisplayName(name)) return e;
        if (name.EqualNoCase(location.menuPath[1]))
          if (uint32_t e = PlaceInMenu(file, menu.Get(), command, location, 2)) return e;
      }
    } else if (root.EqualNoCase(TXString("DocumentContextMenu")) || root.EqualNoCase(TXString("ObjectContextMenu"))) {
      YCOMPtr<IWorkspaceMenu> menu;
      const bool document = root.EqualNoCase(TXString("DocumentContextMenu"));
      if (uint32_t e = document ? file->GetDocumentContextMenu(&menu) : file->GetObjectContextMenu(&menu)) return e;
      if (!menu) return 1;
      if (uint32_t e = PlaceInMenu(file, menu.Get(), command, location, 1)) return e;
    }
  }
  return 0;
}

// Works in two passes: first every command is tried at its own locations, then those left over are
// added to the menu "New". A command that comes in with placed already true is skipped by both, so
// the flag must be false for each command this workspace is to receive.
uint32_t CWorkspaceMenuMerger::MergeNewMenuItems(IWorkspaceFile* file, std::vector<PluginItem>& commands) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  bool allPlaced = true;
  for (PluginItem& command : commands) {
    PlaceAtLocations(file, command);  // its failures stay with the command
    allPlaced = allPlaced && command.placed;
  }
  // Also the way out for an empty list. The menu "New" is thus created only when something has to
  // go into it.
  if (allPlaced) return 0;
  // The menu "New" at the end of the menu bar, by its display name first.
  YCOMPtr<IWorkspaceMenuBar> bar;
  YCOMPtr<IWorkspaceMenu> newMenu;
  const TXString newName = Misc("New");
  int16_t count = 0;
  if (uint32_t e = file->GetMenuBar(&bar)) return e;
  if (!bar) return 1;
  if (uint32_t e = bar->GetMenuCount(count)) return e;
  // An existing menu of that display name is reused, ignoring case, so merging again into the same
  // workspace adds no second one. A menu whose name cannot be read is passed over.
  for (int16_t i = 0; i < count && !newMenu; ++i) {
    YCOMPtr<IWorkspaceMenu> menu;
    TXString name;
    if (uint32_t e = bar->GetMenu(i, &menu)) return e;
    if (menu && menu->GetDisplayName(name) == 0 && name.EqualNoCase(newName)) newMenu = menu;
  }
  if (!newMenu) {
    if (uint32_t e = file->CreateMenu(TXString(kNewMenuId), &newMenu)) return e;
    if (!newMenu) return 1;
    newMenu->SetDisplayName(newName);
    newMenu->SetResourceManagerID(0);
    bar->AddMenu(newMenu.Get());
  }
  YCOMPtr<IIdentifierService> names = ItemNames();
  int32_t n = 0;  // wrappers are numbered from 1 in every workspace
  for (PluginItem& command : commands) {
    if (command.placed) continue;
    TXString id = NewItemIdentifier(command);
    if (command.chunkKind == 0) {
      YCOMPtr<IWorkspaceMenuItem> item;
      // Unlike in the first pass, a failure here ends the whole method: the commands after this
      // one are not added, while those before it stay.
      if (uint32_t e = file->CreateMenuItem(id, &item)) return e;
      if (uint32_t e = item->SetUniversalName(command.name)) return e;
      if (uint32_t e = item->SetResourceManagerID(command.typeCode)) return e;
      if (uint32_t e = newMenu->AddItem(item.Get(), 0)) return e;
    } else {
      // A chunk stands in a submenu of its own under a wrapper item. The
      // item-name service names the wrapper from the chunk's identifier and
      // the submenu from the wrapper's; without it the two get names of
      // their own, other than the chunk's, which shares the items'
      // collection.
      ++n;
      const TXString number = TXString::FromInt64(n);
      const TXString itemText = TXString("New Menu Chunk Item ") + number;
      const TXString menuText = TXString("New Menu Chunk Menu ") + number;
      // Serves as input and output of the service: it goes in as the chunk's identifier, comes
      // back as the wrapper's, and is then passed on to obtain the submenu's. It must therefore
      // not be reused before CreateMenuItem has taken the wrapper's value.
      TXString identifier = id;
      if (names) {
        if (uint32_t e = names->GetItemIdentifier(kWorkspaceItemMenuItem, itemText, identifier)) return e;
      } else {
        identifier = TXString("net.yardlow.workspaceitem.menuitem.NewMenuChunkItem") + number;
      }
      YCOMPtr<IWorkspaceMenuItem> wrapper;
      YCOMPtr<IWorkspaceMenu> submenu;
      YCOMPtr<IWorkspaceMenuChunk> chunk;
      if (uint32_t e = file->CreateMenuItem(identifier, &wrapper)) return e;
      if (uint32_t e = wrapper->SetResourceManagerID(0)) return e;
      if (uint32_t e = wrapper->SetUniversalName(itemText)) return e;
      if (names) {
        if (uint32_t e = names->GetItemIdentifier(kWorkspaceItemMenu, menuText, identifier)) return e;
      } else {
        identifier = TXString("net.yardlow.workspaceitem.menu.NewMenuChunkMenu") + number;
      }
      if (uint32_t e = file->CreateMenu(identifier, &submenu)) return e;
      if (uint32_t e = submenu->SetDisplayName(Misc("New Menu Chunk"))) return e;
      if (uint32_t e = submenu->SetResourceManagerID(0)) return e;
      // The chunk takes the submenu's identifier as the item-name service
      // left it (menus and chunks are kept apart, so they may share it);
      // without the service that name is our own, and the chunk keeps the
      // identifier it was built with.
      if (uint32_t e = file->CreateMenuChunk(names ? identifier : id, command.chunkKind, &chunk)) return e;
      if (uint32_t e = chunk->SetUniversalName(command.name)) return e;
      if (uint32_t e = chunk->SetResourceManagerID(command.typeCode)) return e;
      for (const TXString& text : command.chunkItems)
        if (uint32_t e = chunk->AddChunkItem(text, false, 0, 0)) return e;
      // The finished structure is: menu "New", wrapper item, submenu, chunk. The wrapper is added
      // with kind 0, the chunk with its own kind, because ReadMenuEntry decides by that kind which
      // type of entry it gets back.
      if (uint32_t e = newMenu->AddItem(wrapper.Get(), 0)) return e;
      if (uint32_t e = wrapper->SetSubmenu(submenu.Get())) return e;
      if (uint32_t e = submenu->AddItem(chunk.Get(), command.chunkKind)) return e;
    }
    data.AppendReportLine(Reports("New menu item") + TXString(" '") + command.title + TXString("': ") +
                          Reports("Added to ") + TXString("'") + Reports("New") + TXString("'"));
  }
  return 0;
}

// ---- regular chunks ----

uint32_t CWorkspaceMenuMerger::RefreshRegularChunks(IWorkspaceFile* file, const std::vector<PluginItem>& commands) {
  // Replaces the items of each regular chunk by those of its command and carries over shortcuts by
  // item text. The chunks are gathered first and rewritten afterwards, so the walk is over before
  // any contents change.
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  std::vector<YCOMPtr<IWorkspaceMenuChunk>> chunks;
  if (uint32_t e = VisitMenuEntries(
          file, [](IWorkspaceMenuItem*) -> uint32_t { return 0; },
          [&chunks](IWorkspaceMenuChunk* chunk) -> uint32_t {
            chunks.emplace_back(chunk);
            return 0;
          }))
    return e;
  const TXString browser = Misc("Resource Browser"), manager = Misc("Resource Manager");
  for (YCOMPtr<IWorkspaceMenuChunk>& chunk : chunks) {
    int16_t typeCode = 0;
    TXString universalName;
    if (uint32_t e = chunk->GetResourceManagerID(typeCode)) return e;
    if (uint32_t e = chunk->GetUniversalName(universalName)) return e;
    const PluginItem* command = FindCommand(commands, universalName, typeCode);
    // A chunk that belongs to none of the commands keeps its items.
    if (!command) continue;
    struct Key {
      bool hasShortcut = false;
      char key = 0;
      int32_t modifiers = 0;
    };
    // Saved by text rather than by index, since the new list may have another order. With old
    // items A, B and a key on B, the new items B, C, A give the key to B at index 0 and none to C.
    // Texts match ignoring case; of two equal texts the later one counts.
    std::map<TXString, Key, NoCaseLess> keys;
    int16_t count = 0;
    if (uint32_t e = chunk->GetChunkItemCount(count)) return e;
    for (int16_t i = 0; i < count; ++i) {
      TXString text;
      Key key;
      if (uint32_t e = chunk->GetChunkItem(i, text, key.hasShortcut, key.key, key.modifiers)) return e;
      // An item with the text "Resource Browser" is stored under "Resource Manager", so its
      // shortcut passes to the item of that name in the new list.
      keys[text.EqualNoCase(browser) ? manager : text] = key;
    }
    // Must come after the shortcuts have been saved, and before the adding: the chunk is then
    // empty, so item j of the command gets index j in the chunk, as SetChunkItemShortcut below
    // relies on.
    if (uint32_t e = chunk->RemoveAllChunkItems()) return e;
    for (size_t j = 0; j < command->chunkItems.size(); ++j) {
      const TXString& text = command->chunkItems[j];
      if (uint32_t e = chunk->AddChunkItem(text, false, 0, 0)) return e;
      auto at = keys.find(text);
      if (at == keys.end() || !at->second.hasShortcut) continue;
      const uint32_t modifiers = uint32_t(at->second.modifiers);
      if (uint32_t e = chunk->SetChunkItemShortcut(int16_t(j), &at->second.key, &modifiers)) return e;
    }
  }
  return 0;
}

// ---- shortcuts ----

uint32_t CWorkspaceMenuMerger::CollectMenuShortcuts(IWorkspaceFile* file, ShortcutTable& table,
                                                    UsedShortcutSet& used) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  // Adds to table and used without clearing them, so combinations already in there take
  // precedence. Items without a shortcut are not entered; ApplyDefaultMenuShortcuts takes a
  // missing key to mean that the default is no shortcut.
  return VisitMenuEntries(
      file,
      [&](IWorkspaceMenuItem* item) -> uint32_t {
        TXString id;
        ShortcutRecord record;
        if (uint32_t e = item->GetName(id)) return e;
        if (uint32_t e = ReadItemShortcut(item, record)) return e;
        if (record.isAssigned) AdmitShortcut(id, record, table, used);
        return 0;
      },
      [&](IWorkspaceMenuChunk* chunk) -> uint32_t {
        return VisitChunkItems(chunk, [&](const TXString& id, int16_t i, const TXString&, bool has, char key,
                                          int32_t modifiers) -> uint32_t {
          if (has) AdmitShortcut(ChunkItemKey(id, i), MenuRecord(true, key, modifiers), table, used);
          return 0;
        });
      });
}

uint32_t CWorkspaceMenuMerger::AssignNewMenuShortcuts(IWorkspaceFile* file, const ShortcutTable& defaults,
                                                      const UsedShortcutSet& used,
                                                      const std::vector<PluginItem>& commands) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  // The default shortcut, when it has one the workspace leaves free.
  auto freeDefault = [&](const TXString& key) -> const ShortcutRecord* {
    // Null when the table has no entry, when its record is unassigned, or when the combination is
    // already in used. The set is only read and does not learn of the shortcuts given out here, so
    // their being distinct from each other rests on the default table holding no combination
    // twice.
    auto at = defaults.find(key);
    if (at == defaults.end() || !at->second.isAssigned || used.count(at->second))
      return nullptr;
    return &at->second;
  };
  return VisitMenuEntries(
      file,
      [&](IWorkspaceMenuItem* item) -> uint32_t {
        TXString id;
        if (uint32_t e = item->GetName(id)) return e;
        // Entries that belong to none of the commands are left alone, so the shortcuts a user has
        // on other items stay. For matching entries the present shortcut is not consulted; only
        // the free default counts.
        if (!PlacedCommand(commands, id)) return 0;
        const ShortcutRecord* record = freeDefault(id);
        if (!record) return 0;
        const uint32_t e = item->SetShortcut(char(record->key), uint32_t(record->modifiers));
        data.AppendReportLine(Reports("Menu item") + TXString(" '") + TitleOf(id) + TXString("': ") +
                              NewShortcutText(*record));
        return e;
      },
      [&](IWorkspaceMenuChunk* chunk) -> uint32_t {
        return VisitChunkItems(chunk, [&](const TXString& id, int16_t i, const TXString& text, bool, char,
                                          int32_t) -> uint32_t {
          // The command is found by the identifier of the chunk, the default by the key of the
          // single item. One chunk can therefore get shortcuts for some items and none for others
          // whose combination is taken.
          const ShortcutRecord* record = PlacedCommand(commands, id) ? freeDefault(ChunkItemKey(id, i)) : nullptr;
          if (!record) return 0;
          const char key = char(record->key);
          const uint32_t modifiers = uint32_t(record->modifiers);
          const uint32_t e = chunk->SetChunkItemShortcut(i, &key, &modifiers);
          data.AppendReportLine(Reports("Menu chunk item") + TXString(" '") + text + TXString("': ") +
                                NewShortcutText(*record));
          return e;
        });
      });
}

uint32_t CWorkspaceMenuMerger::ApplyDefaultMenuShortcuts(IWorkspaceFile* file, const ShortcutTable& defaults) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  // What the item's shortcut becomes: 0 nothing, 1 removed, 2 set to the
  // default record.
  auto decide = [&](const TXString& key, const ShortcutRecord& current, const ShortcutRecord*& record) -> int {
    // Examples: default K and current J give 2; default K and current K give 0; no default and
    // current J give 1; no default and no current give 0. An unassigned default record counts like
    // a missing one when the item has a shortcut. For action 2 record is set; for action 1 it may
    // be null.
    auto at = defaults.find(key);
    record = nullptr;
    if (at == defaults.end()) return current.isAssigned ? 1 : 0;
    if (SameShortcut(at->second, current)) return 0;
    record = &at->second;
    return at->second.isAssigned ? 2 : 1;
  };
  auto line = [&](const char* kind, const TXString& name, int action, const ShortcutRecord* record) {
    // The record is read only for action 2, because it can be null when a shortcut is removed.
    data.AppendReportLine(Reports(kind) + TXString(" '") + name + TXString("': ") +
                          (action == 1 ? Reports("Shortcut deleted") : NewShortcutText(*record)));
  };
  // Unlike AssignNewMenuShortcuts this covers all visited items and chunk items, whether or not
  // they belong to a command, and needs no set of used combinations. The first failing change ends
  // the walk; those already made stay.
  return VisitMenuEntries(
      file,
      [&](IWorkspaceMenuItem* item) -> uint32_t {
        TXString id;
        ShortcutRecord current;
        const ShortcutRecord* record = nullptr;
        if (uint32_t e = item->GetName(id)) return e;
        if (uint32_t e = ReadItemShortcut(item, current)) return e;
        const int action = decide(id, current, record);
        if (action == 0) return 0;
        const uint32_t e = action == 1 ? item->RemoveShortcut()
                                       : item->SetShortcut(char(record->key), uint32_t(record->modifiers));
        line("Menu item", TitleOf(id), action, record);
        return e;
      },
      [&](IWorkspaceMenuChunk* chunk) -> uint32_t {
        return VisitChunkItems(chunk, [&](const TXString& id, int16_t i, const TXString& text, bool has, char key,
                                          int32_t modifiers) -> uint32_t {
          const ShortcutRecord* record = nullptr;
          // With has false MenuRecord ignores key and modifiers, so an item without shortcut is
          // compared as unassigned, just as ReadItemShortcut provides it for plain items.
          const int action = decide(ChunkItemKey(id, i), MenuRecord(has, key, modifiers), record);
          if (action == 0) return 0;
          uint32_t e = 0;
          if (action == 1) {
            e = chunk->RemoveChunkItemShortcut(i);
          } else {
            // Copied to locals of the types the call expects, as it takes addresses rather than
            // values.
            const char newKey = char(record->key);
            const uint32_t newModifiers = uint32_t(record->modifiers);
            e = chunk->SetChunkItemShortcut(i, &newKey, &newModifiers);
          }
          line("Menu chunk item", text, action, record);
          return e;
        });
      });
}

}  // namespace MigrationManager
