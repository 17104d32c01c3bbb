// `ydhost run` commands that work on workspace files through the workspaces
// library, the way other modules do: query IWorkspaceFile through the host,
// create or open a file, change its menus, tool sets, palettes and key
// bindings, save and close it.
#include <ostream>
#include <string>

#include "IIdentifierService.h"
#include "text/HostText.h"
#include "workspaces/IWorkspaceFile.h"
#include "ydhost/Files.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {
using namespace Yardlow::Workspaces;

// Drives the workspaces library from session commands, using its interfaces as any other module
// would. CmdWorkspace is the single entry: it finds the file kept under a label in the session's
// object table and hands it to a helper that builds a menu, tool set or palette, or prints the
// file's state. "new" must come first for a label, because it stores the reference that later
// commands borrow and "close" gives back. Tool sets must exist before a palette names them.
// Failures go through Session::Fail and turn into an exit code of 1.
TXString T(const std::string& s) { return TXString(s); }
std::string U(const TXString& t) { return t.GetStdString(); }

// Each call into the library is credited to its module.
Module* OwnerOf(Session& s) {
  const Registration* reg = s.host.FindRegistration(IID_IWorkspaceFile);
  return reg ? reg->module : nullptr;
}

// Lends the pointer without adding a reference: the session's table stays the owner, so callers
// must not release it, except where they also drop or replace the entry. An unknown label gives
// null.
IWorkspaceFile* FileOf(Session& s, const std::string& label) {
  auto it = s.objects.find("workspace:" + label);
  return it == s.objects.end() ? nullptr : static_cast<IWorkspaceFile*>(it->second);
}

// Holds one reference for a scope, so the early returns after a failed Check still release what
// was obtained. It can be copied by the compiler's default, which would release twice, so keep it
// local and pass on only p.
template <class T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
};

// Zero is success. Any other result is reported with the call's name and its number, and the
// caller is left to stop, usually by returning 1.
bool Check(Session& s, const char* what, WSResult r) {
  if (r == 0) return true;
  s.Fail(std::string(what) + " answered " + std::to_string(r));
  return false;
}

// Asks the host's identifier service for the identifier of a kind and name. Without the service
// the identifier stays as constructed, and the library call that receives it has to judge it.
TXString ItemID(Session& s, int32_t kind, const std::string& name) {
  void* raw = nullptr;
  TXString id;
  if (s.host.Query(IID_IIdentifierService, &raw) == 0 && raw) {
    // The untyped pointer is read as IYDUnknown first and only then cast down, so that the
    // compiler can adjust it between base and derived interface.
    auto* service = static_cast<IIdentifierService*>(static_cast<IYDUnknown*>(raw));
    service->GetItemIdentifier(kind, T(name), id);
    service->Release();
  }
  return id;
}

int Menu(Session& s, IWorkspaceFile* file, const std::vector<std::string>& a) {
  // menu <label> <name> <display name> <item>... [chunk <name>]
  Ref<IWorkspaceMenu> menu;
  if (!Check(s, "CreateMenu", file->CreateMenu(ItemID(s, kWorkspaceItemMenu, a[2]), &menu.p))) return 1;
  menu.p->SetDisplayName(T(a[3]));
  for (size_t i = 4; i < a.size(); ++i) {
    // "chunk" takes the following word as its name. With "Open chunk Recent", Open becomes an
    // item, then chunk and Recent together make one chunk and the extra step of i passes over
    // Recent. A final "chunk" with nothing after it is an ordinary item of that name.
    if (a[i] == "chunk" && i + 1 < a.size()) {
      Ref<IWorkspaceMenuChunk> chunk;
      if (!Check(s, "CreateMenuChunk", file->CreateMenuChunk(ItemID(s, kWorkspaceItemMenuChunk, a[i + 1]), 1, &chunk.p)))
        return 1;
      chunk.p->SetUniversalName(T(a[i + 1]));
      chunk.p->AddChunkItem(T(a[i + 1] + " entry"), true, 'E', 1);
      if (!Check(s, "AddItem", menu.p->AddItem(chunk.p, 1))) return 1;
      ++i;
      continue;
    }
    Ref<IWorkspaceMenuItem> item;
    if (!Check(s, "CreateMenuItem", file->CreateMenuItem(ItemID(s, kWorkspaceItemMenuItem, a[i]), &item.p))) return 1;
    item.p->SetUniversalName(T(a[i]));
    if (!Check(s, "AddItem", menu.p->AddItem(item.p, 0))) return 1;
  }
  // The menu joins the bar last, so one whose items failed part-way never appears there.
  Ref<IWorkspaceMenuBar> bar;
  if (!Check(s, "GetMenuBar", file->GetMenuBar(&bar.p))) return 1;
  return Check(s, "AddMenu", bar.p->AddMenu(menu.p)) ? 0 : 1;
}

// Makes the set, then creates and adds each tool in argument order. The first failure stops the
// command, and what was already created in the file is not undone.
int ToolSet(Session& s, IWorkspaceFile* file, const std::vector<std::string>& a) {
  // toolset <label> <name> <display name> <tool>...
  Ref<IWorkspaceToolSet> set;
  if (!Check(s, "CreateToolSet", file->CreateToolSet(ItemID(s, kWorkspaceItemToolSet, a[2]), &set.p))) return 1;
  set.p->SetDisplayName(T(a[3]));
  for (size_t i = 4; i < a.size(); ++i) {
    Ref<IWorkspaceTool> tool;
    if (!Check(s, "CreateTool", file->CreateTool(ItemID(s, kWorkspaceItemTool, a[i]), &tool.p))) return 1;
    tool.p->SetUniversalName(T(a[i]));
    if (!Check(s, "AddTool", set.p->AddTool(tool.p))) return 1;
  }
  return 0;
}

int Palette(Session& s, IWorkspaceFile* file, const std::vector<std::string>& a) {
  // palette <label> <name> <display name> <tool set>...
  Ref<IWorkspaceToolPalette> palette;
  if (!Check(s, "CreateToolPalette", file->CreateToolPalette(ItemID(s, kWorkspaceItemPalette, a[2]), &palette.p)))
    return 1;
  palette.p->SetDisplayName(T(a[3]));
  for (size_t i = 4; i < a.size(); ++i) {
    // Sets are looked up, not created: the identifier is asked for with the same kind and name
    // that ToolSet uses, so a name without an existing set ends the command here.
    Ref<IWorkspaceToolSet> set;
    if (!Check(s, "GetToolSet", file->GetToolSet(ItemID(s, kWorkspaceItemToolSet, a[i]), &set.p))) return 1;
    if (!Check(s, "AddToolSet", palette.p->AddToolSet(set.p))) return 1;
  }
  return 0;
}

// Prints what the file will answer. A part whose call fails is left out instead of failing the
// command, so the result is 0 in every case.
int Query(Session& s, IWorkspaceFile* file) {
  bool open = false;
  file->IsOpen(open);
  s.out << "workspace open " << (open ? "yes" : "no") << "\n";
  int32_t version = 0;
  if (file->GetVersion(version) == 0) s.out << "  version " << version << "\n";
  Ref<IWorkspaceMenuBar> bar;
  int16_t menus = 0;
  if (file->GetMenuBar(&bar.p) == 0 && bar.p->GetMenuCount(menus) == 0) {
    s.out << "  menus " << menus << "\n";
    for (int16_t i = 0; i < menus; ++i) {
      Ref<IWorkspaceMenu> menu;
      TXString name;
      int16_t items = 0;
      // A menu that can't be fetched is skipped, so fewer lines than the printed count may follow.
      if (bar.p->GetMenu(i, &menu.p) != 0 || !menu.p) continue;
      menu.p->GetDisplayName(name);
      menu.p->GetItemCount(items);
      s.out << "    " << U(name) << ": " << items << " entries\n";
    }
  }
  int16_t palettes = 0;
  if (file->GetToolPaletteCount(palettes) == 0) s.out << "  tool palettes " << palettes << "\n";
  MiscellaneousKeys misc{};
  ConstraintKeys constraints{};
  if (file->GetKeys(misc, constraints) == 0) {
    s.out << "  keys";
    for (uint8_t code : misc) {
      TXString text;
      file->GetKeyText(code, text);
      s.out << " " << U(text);
    }
    s.out << "\n";
  }
  return 0;
}

int CmdWorkspace(Session& s, const std::vector<std::string>& a) {
  // Handled before the library is looked up, since changing the host's folders needs neither the
  // library nor a label; here a[1] is a directory below the session's output folder.
  if (a.size() >= 2 && a[0] == "roots") {
    SetRoots(s.host, std::filesystem::path(s.outDir) / a[1] / "Application",
             std::filesystem::path(s.outDir) / a[1] / "User");
    return 0;
  }
  if (a.size() < 2) {
    s.Fail("workspace: a command and a label");
    return 1;
  }
  const std::string& cmd = a[0];
  const std::string& label = a[1];
  Module* owner = OwnerOf(s);
  if (!owner) {
    s.Fail("workspace: the workspaces library is not loaded");
    return 1;
  }
  // Stays in force until the command returns, so it has to come before the first call into the
  // library.
  ModuleScope scope(s.host, owner);
  if (cmd == "new") {
    void* raw = nullptr;
    if (s.host.Query(IID_IWorkspaceFile, &raw) != 0 || !raw) {
      s.Fail("workspace: no IWorkspaceFile");
      return 1;
    }
    // The old file goes only after the new one was obtained: if the query fails, the label still
    // leads to its earlier file.
    if (IWorkspaceFile* old = FileOf(s, label)) old->Release();
    s.objects["workspace:" + label] = static_cast<IYDUnknown*>(raw);
    return 0;
  }
  IWorkspaceFile* file = FileOf(s, label);
  if (!file) {
    s.Fail("workspace: no workspace " + label);
    return 1;
  }
  auto arg = [&](size_t i) { return i < a.size() ? a[i] : std::string(); };
  if (cmd == "create") return Check(s, "CreateNew", file->CreateNew(T(arg(2)))) ? 0 : 1;
  if (cmd == "open") {
    // "-" stands for an empty name, which could not be told from a missing argument otherwise.
    std::string name = arg(2) == "-" ? std::string() : arg(2);
    int32_t mode = 0;
    if (a.size() > 3) ParseInteger(a[3], mode);
    return Check(s, "Open", file->Open(T(name), mode)) ? 0 : 1;
  }
  if (cmd == "save") return Check(s, "Save", file->Save(T(arg(2)))) ? 0 : 1;
  if (cmd == "close") {
    // The session gives its reference back with the file.
    WSResult r = file->Close();
    s.objects.erase("workspace:" + label);
    file->Release();
    return Check(s, "Close", r) ? 0 : 1;
  }
  if (cmd == "query") return Query(s, file);
  if (cmd == "menu" && a.size() >= 4) return Menu(s, file, a);
  if (cmd == "toolset" && a.size() >= 4) return ToolSet(s, file, a);
  if (cmd == "palette" && a.size() >= 4) return Palette(s, file, a);
  if (cmd == "key" && a.size() == 5) {
    int32_t index = 0, code = 0;
    // The range is checked before the cast to uint8_t, where 256 would silently turn into 0.
    if (!ParseInteger(a[3], index) || !ParseInteger(a[4], code) || code < 0 || code > 255) {
      s.Fail("workspace key: index and code 0 to 255");
      return 1;
    }
    // Any word other than "constraint" selects the miscellaneous keys.
    WSResult r = a[2] == "constraint" ? file->SetConstraintsKey(index, uint8_t(code))
                                      : file->SetMiscellaneousKey(index, uint8_t(code));
    return Check(s, "SetKey", r) ? 0 : 1;
  }
  s.Fail("workspace: unknown command " + cmd);
  return 1;
}

SessionCommand workspaceCmd(
    "workspace",
    "workspace roots <dir> | new <label> | create <label> <file> | open <label> <file|-> [mode] | "
    "menu <label> <name> <display> <item>... [chunk <name>] | toolset <label> <name> <display> <tool>... | "
    "palette <label> <name> <display> <tool set>... | key <label> misc|constraint <index> <code> | "
    "query <label> | save <label> [file] | close <label>",
    &CmdWorkspace);

}  // namespace
}  // namespace ydhost
