/*
 * Walks the palettes, tool sets, tools and pop-up members of a workspace file to carry new tools
 * and default shortcuts into a migrated workspace. CollectToolLocations must run on the default
 * workspaces first, because MergeNewTools and AssignNewToolShortcuts depend on the toolLocations
 * it stores in the entries. MergeNewTools tries those locations through PlaceToolAtLocation and
 * puts what remains into a fallback tool set. The shortcut methods share VisitTools and work by
 * tool identifier against a table and a set of used combinations. Changes made to the workspace
 * are written to the migration report held by data.
 */
#include "migrationmanager/WorkspaceToolMerger.h"

#include "HostDrawing.h"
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
TXString Misc(const char* key) { return TXModuleStringResource("MigrationManager-Misc", key, 2); }

// This identifier serves to create the palette; an existing one is searched for by its display
// name. The tool set below is the reverse: it is found by its identifier, and its display name is
// set on creation.
constexpr const char* kToolSetsPalette = "net.yardlow.workspaceitem.palette.ToolSets";
constexpr const char* kNewToolsSet = "net.yardlow.workspaceitem.toolset.NewTools";
constexpr const char* kDefaultToolIcon = "Yardlow/Tools/DefaultToolIcon.png";

// An empty toolSet gives a line ending in '', which is how PlaceToolAtLocation reports a tool it
// could not add completely.
void ReportNewTool(CMigrationData& data, const TXString& title, const TXString& toolSet) {
  data.AppendReportLine(Reports("New tool") + TXString(" '") + title + TXString("': ") + Reports("Added to ") +
                        TXString("'") + toolSet + TXString("'"));
}

// The default tool icon in its standard and high-resolution forms, handed
// to the tool set.
uint32_t SetDefaultToolIcon(IWorkspaceToolSet* set) {
  YCOMPtr<IImageData> image = QueryHostInterface<IImageData>(IID_IImageData);
  if (!image) return 1;
  if (int32_t e = image->LoadFromResource(TXString(kDefaultToolIcon))) return uint32_t(e);
  size_t sizes[2] = {0, 0};
  // The first pass hands over a null buffer to learn the byte size of each form, 0 for standard
  // and 1 for high resolution. The buffers are then allocated to those sizes and filled by the
  // second pair of calls.
  for (int32_t form = 0; form < 2; ++form)
    if (int32_t e = image->GetImageData(form, nullptr, sizes[form])) return uint32_t(e);
  std::vector<unsigned char> standard(sizes[0]), retina(sizes[1]);
  if (int32_t e = image->GetImageData(0, standard.data(), sizes[0])) return uint32_t(e);
  if (int32_t e = image->GetImageData(1, retina.data(), sizes[1])) return uint32_t(e);
  return set->SetIcon(standard.data(), sizes[0], retina.data(), sizes[1]);
}

// A nonzero answer makes the callers drop their report line, while a missing identifier service
// answers 0 and the line is still written.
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
  // A failing GetShortcut may just mean that the tool has no shortcut. The tool's last error tells
  // the cases apart: kItemMissing becomes 0 with the record left unassigned, and anything else, or
  // a failing GetLastError, passes on the original error.
  if (uint32_t e = tool->GetShortcut(key, modifiers)) {
    int32_t status = 0;
    return tool->GetLastError(status) == 0 && status == kItemMissing ? 0 : e;
  }
  record.isAssigned = true;
  record.key = uint8_t(key);
  record.modifiers = modifiers;
  // The key text is kept beside the key code because the report lines print it and
  // ApplyDefaultToolShortcuts sets no shortcut whose text is empty.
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
        // The tool is visited before its pop-up members, so in CollectToolShortcuts a group's
        // parent wins a combination that one of its members also has. The visitor gets a borrowed
        // pointer that the local YCOMPtr releases after the call.
        if (uint32_t e = visit(tool.Get())) return e;
        int16_t members = 0;
        // The member count is asked for pop-up groups alone; a plain tool has just the one visit.
        if (popup) {
          if (uint32_t e = set->GetSubToolCount(tool.Get(), members)) return e;
          for (int16_t m = 0; m < members; ++m) {
            YCOMPtr<IWorkspaceTool> member;
            if (uint32_t e = set->GetSubTool(tool.Get(), m, &member)) return e;
            if (uint32_t e = visit(member.Get())) return e;
          }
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
      // Table and set are filled together, so an identifier met again in another set or workspace
      // keeps its first shortcut. If tool A has a combination and tool B comes later with an equal
      // record, B gets no entry at all, not an unassigned one.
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
    // A tool loses its shortcut in two cases: the table does not know it and it has one now, or
    // the table holds an unassigned record that differs from the current one. The collector above
    // stores assigned records only, so for its tables the first case is the one that applies.
    const bool remove = at == table.end() ? current.isAssigned
                                          : !at->second.isAssigned && !SameShortcut(at->second, current);
    const bool set = at != table.end() && at->second.isAssigned && !at->second.keyText.IsEmpty() &&
                     !SameShortcut(at->second, current);
    // A tool that already agrees with the table is neither written to nor reported.
    if (!remove && !set) return 0;
    if (uint32_t e = remove ? tool->RemoveShortcut()
                            : tool->SetShortcut(char(at->second.key), uint32_t(at->second.modifiers)))
      return e;
    // Without a title the line is left out; the shortcut stands.
    if (TitleOf(identifier, title) != 0) return 0;
    // The finished line shows the title in quotes, then either the deletion or the new shortcut as
    // the first character of its key text followed by the modifier text.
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

// A tool with an empty name and number -212 becomes "net.yardlow.workspaceitem.tool.-212", so
// unnamed tools with different numbers still get different identifiers.
TXString CWorkspaceToolMerger::NewToolIdentifier(const PluginItem& tool) {
  return TXString("net.yardlow.workspaceitem.tool.") +
         (tool.name.IsEmpty() ? TXString::FromInt64(tool.typeCode) : tool.name);
}

// Does its own walk instead of using VisitTools, because a location needs the palette name, the
// set name and the group's parent, which a visitor is not given.
uint32_t CWorkspaceToolMerger::CollectToolLocations(IWorkspaceFile* file, std::vector<PluginItem>& tools) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  // The first new tool of this name and number gets the location.
  auto record = [&tools](IWorkspaceTool* tool, ToolLocation location) -> uint32_t {
    if (uint32_t e = tool->GetUniversalName(location.universalName)) return e;
    if (uint32_t e = tool->GetResourceManagerID(location.typeCode)) return e;
    // Name and number must both agree. The location came in by value, so adding the title here
    // does not touch the caller's copy.
    for (PluginItem& entry : tools)
      if (entry.name.EqualNoCase(location.universalName) && entry.typeCode == location.typeCode) {
        location.title = entry.title;
        entry.toolLocations.push_back(location);
        break;
      }
    return 0;
  };
  int16_t palettes = 0;
  if (uint32_t e = file->GetToolPaletteCount(palettes)) return e;
  for (int16_t p = 0; p < palettes; ++p) {
    YCOMPtr<IWorkspaceToolPalette> palette;
    ToolLocation location;
    int16_t sets = 0;
    if (uint32_t e = file->GetToolPaletteAt(p, &palette)) return e;
    if (uint32_t e = palette->GetDisplayName(location.paletteName)) return e;
    if (uint32_t e = palette->GetToolSetCount(sets)) return e;
    for (int16_t s = 0; s < sets; ++s) {
      YCOMPtr<IWorkspaceToolSet> set;
      int16_t count = 0;
      if (uint32_t e = palette->GetToolSet(s, &set)) return e;
      if (uint32_t e = set->GetDisplayName(location.toolSetName)) return e;
      if (uint32_t e = set->GetToolCount(count)) return e;
      for (int16_t t = 0; t < count; ++t) {
        YCOMPtr<IWorkspaceTool> tool;
        bool popup = false;
        // The palette and set names gathered so far are copied for each tool, so that one tool's
        // anchor does not carry over to the next.
        ToolLocation here = location;
        if (uint32_t e = set->GetTool(t, &tool, popup)) return e;
        if (uint32_t e = tool->GetName(here.anchorId)) return e;
        if (uint32_t e = record(tool.Get(), here)) return e;
        int16_t members = 0;
        if (!popup) continue;
        if (uint32_t e = set->GetSubToolCount(tool.Get(), members)) return e;
        for (int16_t m = 0; m < members; ++m) {
          YCOMPtr<IWorkspaceTool> member;
          // A member's location keeps the parent's identifier as anchorId and adds its own as
          // popupToolId. PlaceToolAtLocation needs both: the first to find the group, the second
          // to recognise or create the member.
          ToolLocation inGroup = here;
          inGroup.inPopup = true;
          if (uint32_t e = set->GetSubTool(tool.Get(), m, &member)) return e;
          if (uint32_t e = member->GetName(inGroup.popupToolId)) return e;
          if (uint32_t e = record(member.Get(), inGroup)) return e;
        }
      }
    }
  }
  return 0;
}

// The outcome is told through entry.placed alone. A return that leaves it false lets MergeNewTools
// try the next location and finally the fallback set; true ends the search for this entry.
void CWorkspaceToolMerger::PlaceToolAtLocation(IWorkspaceFile* file, PluginItem& entry, const ToolLocation& location) {
  // The first tool set of the location's name in a palette of its name.
  YCOMPtr<IWorkspaceToolSet> target;
  int16_t palettes = 0;
  if (file->GetToolPaletteCount(palettes) != 0) return;
  for (int16_t p = 0; p < palettes && !target; ++p) {
    YCOMPtr<IWorkspaceToolPalette> palette;
    TXString name;
    int16_t sets = 0;
    // A failing call ends the look at this location; a palette whose name
    // cannot be read is passed over.
    if (file->GetToolPaletteAt(p, &palette) != 0 || !palette) return;
    if (palette->GetDisplayName(name) != 0 || !name.EqualNoCase(location.paletteName)) continue;
    if (palette->GetToolSetCount(sets) != 0) return;
    for (int16_t s = 0; s < sets && !target; ++s) {
      YCOMPtr<IWorkspaceToolSet> set;
      TXString setName;
      if (palette->GetToolSet(s, &set) != 0 || !set) return;
      if (set->GetDisplayName(setName) != 0) return;
      if (setName.EqualNoCase(location.toolSetName)) target = set;
    }
  }
  if (!target) return;
  // The tool itself, or its pop-up group's parent.
  YCOMPtr<IWorkspaceTool> anchor;
  int16_t count = 0;
  if (target->GetToolCount(count) != 0) return;
  for (int16_t t = 0; t < count; ++t) {
    YCOMPtr<IWorkspaceTool> tool;
    bool popup = false;
    TXString id;
    if (target->GetTool(t, &tool, popup) != 0 || !tool || tool->GetName(id) != 0) return;
    // Tools are recognised by identifier, not by title or position, so one the user has moved
    // within the set is still found.
    if (!id.EqualNoCase(location.anchorId)) continue;
    anchor = tool;
    if (!location.inPopup) {
      entry.placed = true;  // already there
      return;
    }
    if (popup) {
      int16_t members = 0;
      // If the members cannot be read, the tool may already be among them. Marking the entry
      // placed avoids adding it a second time here, at another location or in the fallback set.
      if (target->GetSubToolCount(tool.Get(), members) != 0) {
        entry.placed = true;
        return;
      }
      for (int16_t m = 0; m < members; ++m) {
        YCOMPtr<IWorkspaceTool> member;
        TXString memberId;
        // A member that cannot be read is treated like a match, for the same reason as an
        // unreadable count.
        if (target->GetSubTool(tool.Get(), m, &member) != 0 || !member || member->GetName(memberId) != 0 ||
            memberId.EqualNoCase(location.popupToolId)) {
          entry.placed = true;
          return;
        }
      }
    }
    // Reached for a pop-up location whose group lacks the member, or whose anchor is no group yet.
    // The search stops at the first tool with the anchor's identifier.
    break;
  }
  // A pop-up member whose parent tool the user removed is not put here.
  if (location.inPopup && !anchor) return;
  YCOMPtr<IWorkspaceTool> tool;
  // The new tool takes the identifier it has in the default workspace, because the table of
  // default shortcuts is looked up by that identifier.
  uint32_t e = file->CreateTool(location.inPopup ? location.popupToolId : location.anchorId, &tool);
  if (e == 0) e = tool->SetUniversalName(location.universalName);
  if (e == 0) e = tool->SetResourceManagerID(location.typeCode);
  // A member goes under the anchor found above; a plain tool is added to the set without regard to
  // its former position. Each call in this chain runs only if the ones before it answered 0.
  if (e == 0) e = location.inPopup ? target->AddSubTool(anchor.Get(), tool.Get()) : target->AddTool(tool.Get());
  TXString setName;
  if (e == 0) e = target->GetDisplayName(setName);
  if (e != 0) setName.Clear();
  // Set even after a failure, so once creation has been tried no other location is used. The
  // report line then has an empty set name.
  entry.placed = true;
  ReportNewTool(data, location.title, setName);
}

uint32_t CWorkspaceToolMerger::MergeNewTools(IWorkspaceFile* file, std::vector<PluginItem>& tools) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  if (tools.empty()) return 0;
  // An entry without locations never gets placed in the loop and so keeps this false, which leads
  // to the fallback.
  bool allPlaced = true;
  for (PluginItem& entry : tools) {
    for (const ToolLocation& location : entry.toolLocations) {
      if (entry.placed) break;
      PlaceToolAtLocation(file, entry, location);
    }
    allPlaced = allPlaced && entry.placed;
  }
  // Leaving here keeps an empty "New Tools" set from being created when there is nothing to put
  // into it.
  if (allPlaced) return 0;
  // The fallback: the tool set "New Tools" of the tool palette "Tool Sets".
  const TXString paletteName = Misc("Tool Sets"), setName = Misc("New Tools");
  YCOMPtr<IWorkspaceToolPalette> palette;
  int16_t palettes = 0;
  if (uint32_t e = file->GetToolPaletteCount(palettes)) return e;
  for (int16_t p = 0; p < palettes && !palette; ++p) {
    YCOMPtr<IWorkspaceToolPalette> one;
    TXString name;
    if (uint32_t e = file->GetToolPaletteAt(p, &one)) return e;
    if (!one) continue;
    if (uint32_t e = one->GetDisplayName(name)) return e;
    if (name.EqualNoCase(paletteName)) palette = one;
  }
  // The palette is looked up by its localized display name, so a new one must be given that name
  // or the next migration would not find it.
  if (!palette) {
    if (uint32_t e = file->CreateToolPalette(TXString(kToolSetsPalette), &palette)) return e;
    if (!palette) return 1;
    if (uint32_t e = palette->SetDisplayName(paletteName)) return e;
  }
  YCOMPtr<IWorkspaceToolSet> set;
  int16_t sets = 0;
  if (uint32_t e = palette->GetToolSetCount(sets)) return e;
  for (int16_t s = 0; s < sets && !set; ++s) {
    YCOMPtr<IWorkspaceToolSet> one;
    TXString id;
    if (uint32_t e = palette->GetToolSet(s, &one)) return e;
    if (!one) continue;
    if (uint32_t e = one->GetName(id)) return e;
    // Matching by identifier finds the set again even if its display name has been changed.
    if (id.EqualNoCase(TXString(kNewToolsSet))) set = one;
  }
  if (!set) {
    if (uint32_t e = file->CreateToolSet(TXString(kNewToolsSet), &set)) return e;
    if (!set) return 1;
    if (uint32_t e = set->SetDisplayName(setName)) return e;
    if (uint32_t e = SetDefaultToolIcon(set.Get())) return e;
    // The set joins the palette after its name and icon are in place; a failure before this point
    // leaves the palette without a half-made set.
    if (uint32_t e = palette->AddToolSet(set.Get())) return e;
  }
  for (PluginItem& entry : tools) {
    // Entries put into the fallback set keep placed false; the flag speaks for the recorded
    // locations only. Unlike a failure at a location, one in this loop ends the whole merge.
    if (entry.placed) continue;
    YCOMPtr<IWorkspaceTool> tool;
    if (uint32_t e = file->CreateTool(NewToolIdentifier(entry), &tool)) return e;
    if (uint32_t e = tool->SetUniversalName(entry.name)) return e;
    if (uint32_t e = tool->SetResourceManagerID(entry.typeCode)) return e;
    if (uint32_t e = set->AddTool(tool.Get())) return e;
    ReportNewTool(data, entry.title, setName);
  }
  return 0;
}

uint32_t CWorkspaceToolMerger::AssignNewToolShortcuts(IWorkspaceFile* file, const ShortcutTable& defaults,
                                                      const UsedShortcutSet& used,
                                                      const std::vector<PluginItem>& tools) {
  YCOMPtr<IWorkspaceFile> hold;
  hold.Attach(file);
  if (!file) return 1;
  return VisitTools(file, [&](IWorkspaceTool* tool) -> uint32_t {
    TXString identifier, title;
    if (uint32_t e = tool->GetName(identifier)) return e;
    // A new tool: the first entry whose first location names this tool.
    const PluginItem* entry = nullptr;
    // Entries without a location are passed over, so a tool known only from the fallback set gets
    // no default shortcut.
    for (const PluginItem& one : tools) {
      if (one.toolLocations.empty()) continue;
      const ToolLocation& first = one.toolLocations.front();
      if ((first.inPopup ? first.popupToolId : first.anchorId).EqualNoCase(identifier)) {
        entry = &one;
        break;
      }
    }
    if (!entry) return 0;
    auto at = defaults.find(identifier);
    // The user's own shortcuts win: if the default combination is already in used, the new tool
    // stays without one and no line is reported.
    if (at == defaults.end() || !at->second.isAssigned || used.count(at->second)) return 0;
    if (uint32_t e = tool->SetShortcut(char(at->second.key), uint32_t(at->second.modifiers))) return e;
    // The shortcut has been set by now, so a missing title costs the report line and is not passed
    // on as a failure.
    if (TitleOf(identifier, title) != 0) return 0;
    data.AppendReportLine(Reports("Tool") + TXString(" '") + title + TXString("': ") + Reports("New shortcut") +
                          TXString(" ( ") + at->second.keyText.Left(1) + TXString(", ") +
                          ToolModifierText(at->second.modifiers) + TXString(" )"));
    return 0;
  });
}

}  // namespace MigrationManager
