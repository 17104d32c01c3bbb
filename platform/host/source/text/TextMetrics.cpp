// The text-metric requests 21091 to 21096: a measure of a text's lines is
// opened for the text in record 0 (21091 answers its reference), then
// asked for the line count (21092), the distance from the text's top to the
// bottom of the line record 1 names (21093), from the top to the first
// baseline (21094) and from the first baseline to the text's bottom
// (21095); 21096 closes it. Lines are those of the text's box.
#include <map>

#include "HostRequestBlock.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace routines;

struct Measures {
  uint64_t next = 0;
  std::map<uint64_t, ObjectId> open;
};
Measures& MeasuresOf(Host& host) { return PartStateOf<Measures>(host, "text.measures"); }

constexpr double kBaseline = 0.8;  // of a line's height below its top

HostRequestBlock* BlockOf(void* in) {
  auto* block = static_cast<HostRequestBlock*>(in);
  return block && block->count >= 1 && block->count <= HostRequestBlock::kRecords ? block : nullptr;
}

// The lines of the text whose measure record 0 refers to.
bool LinesOf(Host& host, const HostRequestBlock& block, std::vector<geom::TextLine>& lines) {
  auto it = MeasuresOf(host).open.find(block.records[0].reference);
  if (it == MeasuresOf(host).open.end()) {
    host.Violation("text metric request without an open measure");
    return false;
  }
  const Object* o = host.Doc().Find(it->second);
  if (!o || o->type != kTextNode) return false;
  lines = geom::TextLines(*o);
  return true;
}

void InstallTextMetrics(Host& host) {
  auto& requests = host.Requests();
  requests[21091] = [&host](void* in, void* out) {
    HostRequestBlock* block = BlockOf(in);
    auto* answer = static_cast<HostRequestAnswer*>(out);
    Object* text = block ? ObjOf(block->records[0].Handle(), {kTextNode}) : nullptr;
    if (!text || !answer) return false;
    Measures& m = MeasuresOf(host);
    m.open[++m.next] = text->id;
    answer->reference = m.next;
    answer->done = 1;
    return true;
  };
  auto metric = [&host](short request) {
    return [&host, request](void* in, void* out) {
      HostRequestBlock* block = BlockOf(in);
      auto* answer = static_cast<HostRequestAnswer*>(out);
      std::vector<geom::TextLine> lines;
      if (!block || !answer || !LinesOf(host, *block, lines)) return false;
      switch (request) {
        case 21092:
          answer->integer = int32_t(lines.size());
          break;
        case 21093: {
          const int32_t last = block->count >= 2 ? block->records[1].integer : 0;
          if (last < 0 || size_t(last) >= lines.size()) return false;
          double bottom = 0;
          for (int32_t i = 0; i <= last; ++i) bottom += lines[size_t(i)].height;
          answer->real = bottom;
          break;
        }
        case 21094:
          answer->real = kBaseline * lines.front().height;
          break;
        default: {
          double height = 0;
          for (const geom::TextLine& line : lines) height += line.height;
          answer->real = height - kBaseline * lines.front().height;
          break;
        }
      }
      answer->done = 1;
      return true;
    };
  };
  for (short request : {short(21092), short(21093), short(21094), short(21095)}) requests[request] = metric(request);
  requests[21096] = [&host](void* in, void*) {
    HostRequestBlock* block = BlockOf(in);
    return block && MeasuresOf(host).open.erase(block->records[0].reference) > 0;
  };
}

HostPart partTextMetrics("text metrics", &InstallTextMetrics);

}  // namespace
}  // namespace ydhost
