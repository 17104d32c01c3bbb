// libFuzzer target: the railing's stored forms. The input is taken whole as
// the block of the 'KXGZ' settings tag, of the 'KXPO' post list and of the
// 'KXWA' wall-attachment list (behind the host's 84-byte header), and as the
// railing's settings file. Any content must give a record, a list or an
// error, never a read past the data, a crash or a list of unbounded size.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzResources.h"
#include "GZPositions.h"
#include "GZSettings.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "balustrade"; }

namespace {

int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("balustradefuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
  std::filesystem::path settingsFile;
};

void Put(KDObjectHandle obj, int32_t tag, const uint8_t* data, size_t size) {
  if (KDObjectHandle rec = gSDK->CreateAttachedData(obj, tag, 84 + size))
    std::memcpy(*reinterpret_cast<uint8_t**>(rec) + 84, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;

  ydhost::Document& doc = session.host->Doc();
  ydhost::ObjectId id = doc.NewObject(ydhost::kGroupNode, doc.State().activeLayer).id;
  KDObjectHandle obj = ydhost::Document::HandleOf(id);
  Put(obj, kGZTag, data, size);
  Put(obj, kGZPostTag, data, size);
  Put(obj, kGZWallTag, data, size);
  gelaender_zaun s;
  s.read_from_object(obj);
  tag_positionen_class posts;
  posts.read_from_object(obj);
  tag_positionen_wandbef_class walls;
  walls.read_from_object(obj);
  // The count field keeps the stored count, which may be anything; the list
  // holds no more entries than a non-negative count names.
  if (posts.count() > std::max<int32_t>(posts.m_gz_anz_pos_pkte, 0)) __builtin_trap();
  if (walls.count() > std::max<int32_t>(walls.m_gz_anz_pos_pkte, 0)) __builtin_trap();
  gSDK->DeleteObject(obj, false);

  // The settings file, where the record writes it.
  if (session.settingsFile.empty()) {
    gelaender_zaun defaults;
    defaults.write_settings_file();
    const auto root = ydhost::StandardFolder(*session.host, 15, true, u"");
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.path().filename().string().rfind("KX Railings", 0) == 0) session.settingsFile = e.path();
  }
  if (!session.settingsFile.empty()) {
    {
      std::ofstream out(session.settingsFile, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    gelaender_zaun r;
    r.read_settings_file(true);
  }
  return 0;
}
