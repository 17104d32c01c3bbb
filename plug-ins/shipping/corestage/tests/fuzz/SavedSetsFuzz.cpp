// Fuzz target of Modify by Record's saved-sets file, which comes from the
// application and user settings folders: the bytes are read by the host's
// XML service, the sets taken from it into both stores, written out again
// and read back; every set read must come back. Each set then gives the
// value-range operation its ranges: every stored index up to the count, a
// missing one with its defaults, but never more than the bound on a stored
// count, whatever count the file claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzResources.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "modifybyrecord/Operations.h"
#include "modifybyrecord/SavedSets.h"
#include "ModuleLink.h"
#include "../ImportWorld.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Corestage"; }

namespace {
corestagetest::ImportWorld& TheWorld() {
  static corestagetest::ImportWorld world(YdFuzzResourceDir(), "savedsets-fuzz", YdFuzzScratch("savedsets-fuzz"));
  return world;
}

using namespace Yardlow::Filing;

// The input's bytes as the XML service's buffer.
class Bytes : public IXMLFileIOBuffer {
 public:
  Bytes(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
  YDError GetDataSize(size_t& size) override {
    size = fSize;
    return kFilingOK;
  }
  YDError GetData(void* target, size_t count) override {
    if (count > fSize) return kFilingBadArgument;
    if (count) std::memcpy(target, fData, count);
    return kFilingOK;
  }
  YDError SetData(const void*, size_t) override { return kFilingBadArgument; }

 private:
  const uint8_t* fData;
  size_t fSize;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheWorld();
  using namespace ModifyByRecord::Data;
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml) std::abort();
  Bytes bytes(data, size);
  if (xml->ReadBuffer(&bytes, 0) != kFilingOK) return 0;
  TSavedSets application, user;
  ReadSavedSets(xml.Get(), application, false);
  if (!ReadSavedSets(xml.Get(), user, true)) return 0;
  if (application.size() != user.size()) std::abort();
  if (!WriteSavedSets(xml.Get(), user)) return 0;
  TSavedSets again;
  if (!ReadSavedSets(xml.Get(), again, true) || again.size() != user.size()) std::abort();
  for (const auto& entry : user) {
    auto it = again.find(entry.first);
    if (it == again.end() || it->second.GetOperationType() != entry.second.GetOperationType() ||
        it->second.GetValues().size() != entry.second.GetValues().size())
      std::abort();
  }
  for (auto& entry : again) {
    CSavedSetData& set = entry.second;
    COperationColorRanges ranges(nullptr, &set, 42, 44, 45, 46, 47);
    ranges.LoadSettings(false);
    if (ranges.Ranges().size() > static_cast<size_t>(kMaxStoredEntries)) std::abort();
  }
  return 0;
}
