// libFuzzer target: the grade's stored forms. The input is taken whole as the
// block of the 'KXHB' tag (behind the host's 84-byte header), as the grade
// defaults file and as the grade globals file. Any content must give a
// record or an error, never a read past the data or a crash; a failed read
// leaves the factory defaults.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzResources.h"
#include "HBRecord.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "slopeplan"; }

namespace {

int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("slopeplanfuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
  std::filesystem::path defaultsFile, globalsFile;
};

void Overwrite(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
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
  if (KDObjectHandle rec = gSDK->CreateAttachedData(obj, kHBTag, 84 + size))
    std::memcpy(*reinterpret_cast<uint8_t**>(rec) + 84, data, size);
  hoehenpunkte r;
  const kxerror read = r.aus_objekt_lesen(obj);
  if (read.failed() && !read.is_marked() && r.m_pkt_1 != 0) __builtin_trap();
  gSDK->DeleteObject(obj, false);

  // The two settings files, where the record writes them.
  if (session.defaultsFile.empty()) {
    hoehenpunkte defaults;
    kxerror settingsError;
    grade_settings_write(defaults, settingsError, gHostCallBack);
    grade_globals_write(defaults, gHostCallBack);
    const auto root = ydhost::StandardFolder(*session.host, 15, true, u"");
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("KX Grade Defaults", 0) == 0) session.defaultsFile = e.path();
      if (name.rfind("KX Grade Globals", 0) == 0) session.globalsFile = e.path();
    }
  }
  if (!session.defaultsFile.empty()) {
    Overwrite(session.defaultsFile, data, size);
    hoehenpunkte fromFile;
    kxerror settingsError;
    if (grade_settings_read(fromFile, settingsError, gHostCallBack, true).failed() && fromFile.m_pkt_1 != 0) __builtin_trap();
  }
  if (!session.globalsFile.empty()) {
    Overwrite(session.globalsFile, data, size);
    hoehenpunkte globals;
    kxerror settingsError;
    grade_globals_read(globals, settingsError, gHostCallBack, true);
  }
  return 0;
}
