// libFuzzer target: a workspace file of any content, opened through the
// workspaces library and read through every kind of item. Every input must
// give clear answers; nothing is read past what the document holds.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzResources.h"
#include "HostServices.h"
#include "workspaces/IWorkspaceFile.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

using namespace Yardlow::Workspaces;

namespace {
// Holds one reference and releases it at the end of the scope, so the continue statements in Walk
// leak nothing. The getters write straight into p, which is why a new Ref is declared for each
// call: a second write would lose the first reference.
template <class T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
};

// The member order matters: module is loaded through host, so host must be built first. The
// destructor unloads the modules while the host still exists and then removes the scratch folder.
struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Load(YdFuzzPluginDir() + "/workspaces.so");
  std::filesystem::path root = YdFuzzScratch("ws-fuzz");
  Session() { ydhost::SetRoots(*host, root / "Application", root / "User"); }
  ~Session() {
    host->UnloadAll();
    // With an error code the removal does not throw, which a destructor must not let happen.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

template <class I>
I* Query(ydhost::Host& host, const YDIID& id) {
  void* raw = nullptr;
  // The answer arrives as a void pointer to the IYDUnknown base, so it goes back through that type
  // before the cast to I.
  return host.Query(id, &raw) == 0 ? static_cast<I*>(static_cast<IYDUnknown*>(raw)) : nullptr;
}

// Most result codes are ignored, since the calls themselves are the test. Counts start at 0, so a
// getter that fails without writing leaves its loop empty, and the limit of 16 keeps a huge count
// from stalling the run.
void Walk(IWorkspaceFile* file) {
  int32_t version = 0;
  file->GetVersion(version);
  int16_t y, x, w, h;
  file->GetApplicationOrMonitorRect(y, x, w, h);
  MiscellaneousKeys misc{};
  ConstraintKeys constraints{};
  file->GetKeys(misc, constraints);
  for (int32_t i = -1; i <= 17; ++i) {
    // Starting from 0 on each turn gives GetKeyText a defined code even when the index, such as
    // -1, is refused.
    uint8_t code = 0;
    file->GetMiscellaneousKey(i, code);
    TXString text;
    file->GetKeyText(code, text);
  }
  Ref<IWorkspaceMenuBar> bar;
  int16_t menus = 0;
  if (file->GetMenuBar(&bar.p) == 0 && bar.p && bar.p->GetMenuCount(menus) == 0)
    for (int16_t m = 0; m < menus && m < 16; ++m) {
      Ref<IWorkspaceMenu> menu;
      int16_t items = 0;
      if (bar.p->GetMenu(m, &menu.p) != 0 || !menu.p) continue;
      TXString name;
      menu.p->GetDisplayName(name);
      menu.p->GetItemCount(items);
      for (int16_t i = 0; i < items && i < 16; ++i) {
        Ref<IYDUnknown> entry;
        int32_t kind = 0;
        if (menu.p->GetItem(i, &entry.p, kind) != 0 || !entry.p) continue;
        // The casts pick the item's type from the object itself, not from kind. Both pointers
        // borrow the reference held by entry and must not be released.
        if (auto* item = dynamic_cast<IWorkspaceMenuItem*>(entry.p)) {
          char key = 0;
          int32_t mods = 0;
          item->GetShortcut(key, mods);
          item->GetUniversalName(name);
        } else if (auto* chunk = dynamic_cast<IWorkspaceMenuChunk*>(entry.p)) {
          int16_t count = 0;
          chunk->GetChunkItemCount(count);
          for (int16_t c = 0; c < count && c < 16; ++c) {
            bool has = false;
            char key = 0;
            int32_t mods = 0;
            chunk->GetChunkItem(c, name, has, key, mods);
          }
        }
      }
    }
  int16_t palettes = 0;
  file->GetToolPaletteCount(palettes);
  for (int16_t p = 0; p < palettes && p < 16; ++p) {
    Ref<IWorkspaceToolPalette> palette;
    if (file->GetToolPaletteAt(p, &palette.p) != 0 || !palette.p) continue;
    int16_t sets = 0;
    palette.p->GetToolSetCount(sets);
    for (int16_t s = 0; s < sets && s < 16; ++s) {
      Ref<IWorkspaceToolSet> set;
      if (palette.p->GetToolSet(s, &set.p) != 0 || !set.p) continue;
      void* data = nullptr;
      void* retina = nullptr;
      size_t size = 0, retinaSize = 0;
      set.p->GetIcon(data, size, retina, retinaSize);
      // The caller frees the icon blocks, through host routine 504; a null block is skipped.
      for (void* block : {data, retina})
        if (block) reinterpret_cast<void (*)(void*)>(ydhost::Host::Current()->Routines().Find(504))(block);
      int16_t tools = 0;
      set.p->GetToolCount(tools);
      for (int16_t t = 0; t < tools && t < 16; ++t) {
        Ref<IWorkspaceTool> tool;
        bool sub = false;
        if (set.p->GetTool(t, &tool.p, sub) != 0 || !tool.p) continue;
        char key = 0;
        int32_t mods = 0;
        tool.p->GetShortcut(key, mods);
      }
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and shared by all later ones, so the module is loaded once.
  static Session session;
  if (!session.module) return 0;
  session.host->Log().Clear();
  std::filesystem::path folder = session.root / "User" / "Workspaces";
  std::filesystem::create_directories(folder);
  {
    // The inner scope closes the stream, so the bytes are written out before Open reads the file.
    // Truncating keeps the tail of a longer earlier input out of this one.
    std::ofstream out(folder / "Fuzz.ydw", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  IWorkspaceFile* file = Query<IWorkspaceFile>(*session.host, IID_IWorkspaceFile);
  if (!file) return 0;
  if (file->Open(TXString("Fuzz.ydw"), 0) == 0) {
    Walk(file);
    // Close pairs with a successful Open only, while Release below is due in both cases.
    file->Close();
  }
  file->Release();
  return 0;
}
