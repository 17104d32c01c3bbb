// libFuzzer target: the plant module's outside input. The input is taken
// whole as a plant document of the plant folder (discovery and import read
// it through the host's library reader), as the block of the 'KXFR' record
// of a plant object (behind the host's 84-byte header) and as the plant
// lists file. Any content must give entries, a record or an error, never a
// crash or a read past the data.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzResources.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PFLists.h"
#include "PFSymbols.h"
#include "kx/kxfilepath.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "greenery"; }

namespace {

namespace fs = std::filesystem;

int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("greeneryfuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
  fs::path listsFile;
};

void Write(const fs::path& p, const uint8_t* data, size_t size) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;

  // A plant document.
  kx_file_path folder;
  if (pflanze_3d_fr_plant_folder(folder)) {
    const fs::path plants = ydhost::StandardFolder(*session.host, 14, false, u"Plants");
    Write(plants / "Fuzz.ydx", data, size);
    pflanzen_3d_fr context;
    pflanze_3d_fr_akt_doku_alle_array document;
    pflanze_3d_fr_vorgabe_alle_array defaults;
    context.build_defaults(defaults, document);
    context.import_symbol(TXString("Rose_1m_high_summer_1_1_1"), TXString("Fuzz.ydx"));
    if (KDObjectHandle imported = gSDK->GetNamedObject(TXString("Rose_1m_high_summer_1_1_1")))
      gSDK->DeleteObject(imported, false);
  }

  // The 'KXFR' record.
  ydhost::Document& doc = session.host->Doc();
  KDObjectHandle obj = ydhost::Document::HandleOf(doc.NewObject(ydhost::kGroupNode, doc.State().activeLayer).id);
  if (KDObjectHandle rec = gSDK->CreateAttachedData(obj, kPFTag, 84 + size))
    std::memcpy(*reinterpret_cast<uint8_t**>(rec) + 84, data, size);
  pflanzen_3d_fr r;
  r.read_from_object(obj);
  if (r.m_tx_file_name.GetLength() > size_t(kPFFixedLength)) __builtin_trap();
  gSDK->DeleteObject(obj, false);

  // The plant lists file, where the lists write it.
  if (session.listsFile.empty()) {
    pflanzen_3d_fr writer;
    writer.update_lists();
    const auto root = ydhost::StandardFolder(*session.host, 15, true, u"");
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.path().filename().string().rfind("KX Plant Lists", 0) == 0) session.listsFile = e.path();
  }
  if (!session.listsFile.empty()) {
    Write(session.listsFile, data, size);
    pflanze_3d_fr_lists lists;
    pflanzen_3d_fr reader;
    reader.read_lists(lists);
  }
  return 0;
}
