// Fuzz target of what the migration reads from outside: the paths a registry
// value, a folder walk or the KX core library hands it (cut below a folder,
// checked for climbing out, named by their last component), the escaped
// display names of workspace files, and the bytes of text files it
// re-encodes. The input is a path, a line end and the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzResources.h"
#include "migrationmanager/MigrationUtilities.h"
#include "ModuleLink.h"
#include "../ImportWorld.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Corestage"; }

namespace {
corestagetest::ImportWorld& TheWorld() {
  static corestagetest::ImportWorld world(YdFuzzResourceDir(), "migration-fuzz", YdFuzzScratch("migration-fuzz"));
  return world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheWorld();
  using namespace MigrationManager::Utility;
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\n');
  std::string pathText = input.substr(0, split), bytes = split == std::string::npos ? std::string() : input.substr(split + 1);
  TXString path(pathText);
  TXString relative;
  if (CutFolderPrefix(path, TXString("/u/old/"), relative)) {
    // What is cut below a folder never climbs out of it.
    if (!IsContainedRelativePath(relative)) __builtin_trap();
  }
  GetFullNameFromPath(path);
  DecodeEscapedName(path, 0);
  DecodeEscapedName(path, 3);
  for (int32_t source : {0, 1, 3}) {
    std::string out = ConvertEncodingBytes(bytes, source, 3, true);
    if (out.compare(0, 3, "\xEF\xBB\xBF") != 0) __builtin_trap();
  }
  return 0;
}
