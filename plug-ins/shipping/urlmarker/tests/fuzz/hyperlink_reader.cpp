// libFuzzer target: the hyperlink's outside inputs. The input is taken whole
// as the block of the 'KXbu' tag (behind the host's 84-byte header), as the
// defaults file, and as a link text: a web address to follow, a path to make
// relative, count and resolve. Any content must give a record or an error,
// never a read past the data, a crash, or a link handed over that is not a
// web address.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzResources.h"
#include "HLRecord.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydhost/Document.h"
#include "ydhost/DocumentFile.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/Hyperlinks.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "urlmarker"; }

namespace {

int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("urlmarkerfuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
  std::filesystem::path settingsFile;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;
  using namespace urlmarker;

  ydhost::Document& doc = session.host->Doc();
  KDObjectHandle obj = ydhost::Document::HandleOf(doc.NewObject(ydhost::kGroupNode, doc.State().activeLayer).id);
  if (KDObjectHandle rec = gSDK->CreateAttachedData(obj, kButtonTag, 84 + size))
    std::memcpy(*reinterpret_cast<uint8_t**>(rec) + 84, data, size);
  button_record r;
  ReadFromObject(r, obj);
  gSDK->DeleteObject(obj, false);

  // The defaults file, where the record writes it.
  if (session.settingsFile.empty()) {
    button_record defaults;
    SetDefaults(defaults);
    WriteDefaults(defaults);
    const auto root = ydhost::StandardFolder(*session.host, 15, true, u"");
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.path().filename().string().rfind("KX Hyperlink", 0) == 0) session.settingsFile = e.path();
  }
  if (!session.settingsFile.empty()) {
    {
      std::ofstream out(session.settingsFile, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    button_record d;
    ReadDefaults(d, true);
  }

  // The input as a link text.
  const TXString text(std::string(reinterpret_cast<const char*>(data), size));
  ydhost::DocumentFile(*session.host).path = u"C:\\P\\Job\\plan";
  ydhost::DocumentFile(*session.host).untitled = false;
  button_record link;
  SetDefaults(link);
  link.m_url = link.m_document_path = text;
  link.m_relative = 1;
  link.m_function = kFunctionDocument;
  CountLevels(link);
  TXString out;
  ResolveRelative(link, out);
  MakeRelative(text);
  GetPathName(text);
  link.m_function = kFunctionWebPage;
  const size_t before = ydhost::RecordedLaunches(*session.host).size();
  OpenWebLink(link);
  const auto& launches = ydhost::RecordedLaunches(*session.host);
  if (launches.size() > before) {
    const std::string& l = launches.back();
    std::string lower;
    for (char c : l) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.rfind("url http://", 0) != 0 && lower.rfind("url https://", 0) != 0) __builtin_trap();
  }
  return 0;
}
