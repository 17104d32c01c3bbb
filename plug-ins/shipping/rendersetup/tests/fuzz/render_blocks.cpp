// libFuzzer target: the rendering preference blocks as a document may hold
// them. The first byte picks the block ('rdgl', 'rdrw' or 'rdhl'), the next
// two its size (the host's 84-byte header and up to 300 bytes more), the
// rest its bytes from the version on. Every routine over the block runs on
// it; whatever the block, none may read or write past its end (the
// sanitizers watch), and one the routines keep is at least as long as its
// current layout.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzResources.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

namespace {

using namespace YDFC::ExtensionSupport;

ydhost::Host& TheHost() {
  static ydhost::Host* host = [] {
    auto* h = new ydhost::Host(YdFuzzResourceDir());
    std::string error;
    if (!h->Load(std::string(YD_PLUGIN_DIR) + "/rendersetup.so", &error)) std::abort();
    return h;
  }();
  return *host;
}

void Call(ydhost::Host& host, const char16_t* name, void* block) {
  ydhost::Extensions::Of(host).CallFunction(name, block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  ydhost::Host& host = TheHost();
  ydhost::ModuleScope asHost(host, nullptr);
  static const int32_t kTags[3] = {0x7264676C, 0x72647277, 0x7264686C};
  static const size_t kSizes[3] = {104, 104, 102};
  const int which = data[0] % 3;
  const size_t blockSize = 84 + size_t(data[1] | (data[2] << 8)) % 301;
  KDObjectHandle header = ydhost::Document::HandleOf(host.Doc().Header());
  const auto& find = *host.SDK().Get<YDFC::SDKOps::FindAttachedData>();
  const auto& create = *host.SDK().Get<YDFC::SDKOps::CreateAttachedData>();
  const auto& remove = *host.SDK().Get<YDFC::SDKOps::DeleteAttachedData>();
  for (int32_t tag : kTags)
    while (KDObjectHandle old = find(header, tag)) remove(old, header);
  KDObjectHandle block = create(header, kTags[which], blockSize);
  if (!block) std::abort();
  auto* bytes = *reinterpret_cast<uint8_t**>(block);
  std::memset(bytes + 84, 0, blockSize - 84);
  std::memcpy(bytes + 84, data + 3, std::min(size - 3, blockSize - 84));

  uint8_t record[18] = {};
  const char16_t* names[] = {u"RetrieveOpenGLPrefs", u"SetOpenGLPrefs",  u"RetrieveCustomLUPrefs",
                             u"SetCustomLUPrefs",    u"RetrieveHLPrefs", u"RetrieveOpenGLPrefs"};
  for (const char16_t* name : names) {
    YDPluginLibraryArgTable t;
    static_cast<PluginLibraryValueRecord*>(t.GetData())[0].value.pointer = record;
    Call(host, name, t.GetData());
  }
  // A block shorter than its layout is only ever the one planted, left
  // alone; a block the routines upgraded or made holds the whole layout.
  if (KDObjectHandle kept = find(header, kTags[which])) {
    size_t keptSize = 0;
    host.Routines().Get<YDFC::Routines::Info::GetHandleSize>()(reinterpret_cast<JDHandle>(kept), &keptSize);
    if (keptSize < kSizes[which] && !(kept == block && keptSize == blockSize)) std::abort();
  }
  return 0;
}
