// libFuzzer target: a frozen document of any bytes compared with a small
// document (a line, a polyline, a group with a locus, a record format).
// Whatever the bytes, the comparison answers without reading outside the
// file, allocating by a stored count or passing a file that differs.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "FuzzWorld.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ydfc/tools/documentfreezer/DocumentFreezer.h"
#include "ydhost/Document.h"

namespace {

struct Document {
  Document() {
    ydhost::Document& doc = diagnosticsfuzz::World().host.Doc();
    ydhost::Object& line = doc.NewObject(ydhost::kLineNode);
    line.verts = {{WorldPt{0, 0}}, {WorldPt{50, 100}}};  // y first
    ydhost::Object& poly = doc.NewObject(ydhost::kPolylineNode);
    poly.verts = {{WorldPt{0, 0}}, {WorldPt{10, 0}, 0, 1, true}, {WorldPt{10, 10}}};
    ydhost::Object& group = doc.NewObject(ydhost::kGroupNode);
    doc.NewObject(ydhost::kLocusNode, group.id).location = WorldPt3{5, 5, 0};
    ydhost::Object& format = doc.NewResource(ydhost::kFormatNode, u"Fuzz");
    ydhost::FieldDef field;
    field.name = u"Size";
    field.defaultValue.text = u"12";
    ydhost::Own(format.format).fields.push_back(field);
    path = YdFuzzScratch("frozen-fuzz");
  }
  std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Document document;
  {
    std::ofstream out(document.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  TXString path;
  path = document.path.string().c_str();
  file->Set(path);
  int level = 0;
  YDFC::Tools::CDocumentFreezer().Assert(file.Get(), level, nullptr);
  return 0;
}
