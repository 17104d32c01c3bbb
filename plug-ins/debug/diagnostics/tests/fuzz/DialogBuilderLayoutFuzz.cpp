// libFuzzer target: the two readers of a dialog layout from outside, the
// layer's "LDOD" block and the layout XML. The first byte picks the form:
// a block of any bytes read as layout data (and translated), or a text read
// as an ".xml" file, a Yardscript or a Python script. Whatever the bytes, the
// readers answer without reading outside their input, a block that does not
// parse keeps the defaults, and every object an import makes lies on the
// layer (the layer is emptied after each input).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzWorld.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "YCOMPtr.h"
#include "dialogbuilder/controls/LayoutData.h"
#include "dialogbuilder/library/serializator/XMLSerializator.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObjectIterator.h"

namespace {

using DialogBuilder::Controls::CLayoutData;
using DialogBuilder::Controls::kLayoutDataTag;
using DialogBuilder::Library::Serializator::CStringXMLData;
using DialogBuilder::Library::Serializator::CXMLSerializator;
using DialogBuilder::Library::Serializator::ExtractScriptXML;
using DialogBuilder::Library::Serializator::ScriptKind;

void EmptyLayer(KDObjectHandle layer) {
  std::vector<KDObjectHandle> members;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(layer).GetMemberIterator();
       KDObjectHandle h = it.GetHandle(); it.Next())
    members.push_back(h);
  for (KDObjectHandle h : members) gSDK->DeleteObject(h, false);
  while (KDObjectHandle b = gSDK->FindAttachedData(layer, int32_t(kLayoutDataTag))) gSDK->DeleteAttachedData(b, layer);
}

void ReadBlock(KDObjectHandle layer, const uint8_t* data, size_t size) {
  KDObjectHandle block = gSDK->CreateAttachedData(layer, int32_t(kLayoutDataTag), size + CLayoutData::kBlockHeader);
  if (!block) return;
  uint8_t* bytes = *reinterpret_cast<uint8_t**>(block);
  for (size_t i = 0; i < size; ++i) bytes[CLayoutData::kBlockHeader + i] = data[i];
  CLayoutData read;
  YDFC::Tools::YDDataSerializer tree;
  const bool parses = tree.ReadFrom(data, size);
  // A block that does not parse keeps every default; one that parses answers
  // whether it holds the main group.
  const bool loaded = read.LoadFromLayer(layer);
  if (!parses && (loaded || read.okText != "OK" || read.resourceRoot != "PluginModule_resource_file_ydr"))
    std::abort();
  if (parses && loaded != (tree.FindGroup(0x1100, "CLayoutData") != nullptr)) std::abort();
  read.Normalize();
  if (read.name.IsEmpty()) std::abort();
  if (parses) DialogBuilder::Controls::TranslateLayoutTree(tree);
}

void ReadText(KDObjectHandle layer, uint8_t kind, const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TXString xml = kind == 1 ? TXString(text)
                           : ExtractScriptXML(text, kind == 2 ? ScriptKind::kYardscript : ScriptKind::kPython);
  if (xml.IsEmpty()) return;
  YCOMPtr<Yardlow::Filing::IXMLFile> file = QueryHostInterface<Yardlow::Filing::IXMLFile>(IID_IXMLFile);
  if (!file) return;
  CStringXMLData buffer(xml);
  if (file->ReadBuffer(&buffer, 0) != 0) return;
  CXMLSerializator().ReadDocument(file.Get(), TXString("11000 fuzz"));
  // Whatever was imported writes again as a document.
  TXString out;
  if (!CXMLSerializator().LayoutToString(out)) std::abort();
  (void)layer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diagnosticsfuzz::World();
  if (size == 0 || size > (1 << 16)) return 0;
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  if (!layer) return 0;
  const uint8_t kind = data[0] % 4;
  if (kind == 0)
    ReadBlock(layer, data + 1, size - 1);
  else
    ReadText(layer, kind, data + 1, size - 1);
  EmptyLayer(layer);
  return 0;
}
