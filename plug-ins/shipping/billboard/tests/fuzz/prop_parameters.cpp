// libFuzzer target: the stored parameters of an image prop as a document may
// hold them (any reals for the sizes and the previous sizes, any flags) and
// any picture size, read back by its regeneration. Whatever the values, the
// regeneration answers 0, every plane's corners are finite and so are the
// scale and orientation written into its mapping.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "FuzzResources.h"
#include "SessionFuzzing.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  template <class T>
  T Take() {
    T v{};
    if (size >= sizeof v) {
      std::memcpy(&v, data, sizeof v);
      data += sizeof v, size -= sizeof v;
    }
    return v;
  }
};

ydhost::Host& TheHost() {
  static ydhost::Host* host = [] {
    auto* h = new ydhost::Host(YdFuzzResourceDir());
    std::string error;
    if (!h->Load(std::string(YD_PLUGIN_DIR) + "/billboard.so", &error)) std::abort();
    return h;
  }();
  return *host;
}

void CheckFinite(const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i + sizeof(double) <= bytes.size(); i += sizeof(double)) {
    double v;
    std::memcpy(&v, bytes.data() + i, sizeof v);
    if (!std::isfinite(v)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ydhost::Host& host = TheHost();
  Reader in{data, size};
  const uint16_t px = in.Take<uint16_t>(), py = in.Take<uint16_t>();
  std::string lines = "place \"Image Prop\" 0 0 as prop\n";
  if (px && py) lines += "picture-texture prop " + std::to_string(px) + " " + std::to_string(py) + "\n";
  RunSessionLines(host, lines, YD_PLUGIN_DIR);
  auto& named = ydhost::Extensions::Of(host).named;
  const ydhost::ObjectId prop = ydhost::Document::IdOf(named["prop"]);
  if (!prop) std::abort();
  const uint8_t flags = in.Take<uint8_t>();
  for (size_t i : {0, 1, 5, 6})
    if (auto* f = ParameterField(host, prop, i)) f->real = in.Take<double>();
  if (auto* f = ParameterField(host, prop, 2)) f->boolean = flags & 1;
  if (auto* f = ParameterField(host, prop, 3)) f->boolean = flags & 2;
  if (ydhost::Extensions::Of(host).Recalculate(ydhost::Document::HandleOf(prop)) != 0) std::abort();
  for (ydhost::ObjectId m : host.Doc().ListOf(prop, ydhost::ListKind::Members)) {
    const ydhost::Object* o = host.Doc().Find(m);
    if (!o) continue;
    for (const auto& p : o->verts3)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
    for (ydhost::ObjectId a : host.Doc().ListOf(m, ydhost::ListKind::Aux))
      if (const ydhost::Object* mapping = host.Doc().Find(a))
        for (int16_t v : {541, 543})
          if (auto it = mapping->variables.find(v); it != mapping->variables.end()) CheckFinite(it->second.bytes);
  }
  host.Doc().Delete(prop);
  named.clear();
  return 0;
}
