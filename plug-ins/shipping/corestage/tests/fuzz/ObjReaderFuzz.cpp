// Fuzz target of the OBJ reader and the mesh building after it. The input is
// an OBJ file, optionally followed by "\n#MTL\n" and the text of the library
// "f.mtl" it may name. The host stand-in is set up once; every input is
// imported inside an undo event that is then discarded, so the document
// stays small.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzResources.h"
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "objimport/importer/ObjImporter.h"
#include "../ImportWorld.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Corestage"; }

namespace {
corestagetest::ImportWorld& TheWorld() {
  static corestagetest::ImportWorld world(YdFuzzResourceDir(), "obj-reader-fuzz", YdFuzzScratch("obj-reader-fuzz"));
  return world;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corestagetest::ImportWorld& w = TheWorld();
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string obj = input, mtl;
  size_t split = input.find("\n#MTL\n");
  if (split != std::string::npos) {
    obj = input.substr(0, split);
    mtl = input.substr(split + 6);
  }
  std::ofstream(w.folder / "in.obj", std::ios::binary) << obj;
  std::ofstream(w.folder / "f.mtl", std::ios::binary) << mtl;
  w.host.Log().Clear();
  ObjImport::Data::COptions options;
  ObjImport::ImportProcess::CImporter importer(options);
  auto result = importer.ReadObjFile(TXString((w.folder / "in.obj").string()));
  if (result == ObjImport::ImportProcess::kObjNothingToImport) return 0;
  importer.HasUsableNormals();
  JD_BeginUndoEvent(gHostCallBack, 21);
  importer.CreateMaterials();
  importer.CreateMeshes();
  JD_UndoAndDiscardEvent(gHostCallBack);
  return 0;
}
