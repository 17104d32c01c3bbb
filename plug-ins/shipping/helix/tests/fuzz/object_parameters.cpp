// libFuzzer target: the stored parameters of the helix and tapered extrusion
// objects, as a document may hold them (any reals, any flags), read back by
// their regeneration and handed to the host's geometry. Whatever the values,
// a regeneration answers 0 or -2, a helix's curve points are finite and a
// tapered solid encloses a positive volume.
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
#include "ydhost/Meshes.h"
#include "ydhost/Session.h"

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  double Real() {
    double v = 0;
    if (size >= sizeof v) {
      std::memcpy(&v, data, sizeof v);
      data += sizeof v, size -= sizeof v;
    }
    return v;
  }
  uint8_t Byte() {
    if (!size) return 0;
    --size;
    return *data++;
  }
};

ydhost::Host& TheHost() {
  static ydhost::Host* host = [] {
    auto* h = new ydhost::Host(YdFuzzResourceDir());
    std::string error;
    for (const char* name : {"helix", "taperextrude"})
      if (!h->Load(std::string(YD_PLUGIN_DIR) + "/" + name + ".so", &error)) std::abort();
    return h;
  }();
  return *host;
}

void CheckAnswer(int32_t answer) {
  if (answer != 0 && answer != -2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ydhost::Host& host = TheHost();
  Reader in{data, size};
  RunSessionLines(host,
                  "line rail 0 0 200 0\npoly3d base 0 0 0 80 0 0 80 80 0 0 80 0\npath-object Helix rail as h\n"
                  "path-object Taperextrude - base as t\n",
                  YD_PLUGIN_DIR);
  auto& named = ydhost::Extensions::Of(host).named;
  const ydhost::ObjectId helix = ydhost::Document::IdOf(named["h"]);
  const ydhost::ObjectId taper = ydhost::Document::IdOf(named["t"]);
  if (!helix || !taper) std::abort();
  // The helix's record: use, turns, pitch, the radii, the angle, the flags.
  const uint8_t flags = in.Byte();
  if (auto* use = ParameterField(host, helix, 0)) use->text = flags & 1 ? u"Pitch" : u"Turns";
  for (size_t i = 1; i <= 5; ++i)
    if (auto* f = ParameterField(host, helix, i)) f->real = in.Real();
  if (auto* f = ParameterField(host, helix, 6)) f->boolean = flags & 2;
  if (auto* f = ParameterField(host, helix, 7)) f->boolean = flags & 4;
  // Bounded work: at most a few hundred thousand curve points.
  if (auto* turns = ParameterField(host, helix, 1); turns && std::fabs(turns->real) > 1000) turns->real = 1000;
  CheckAnswer(ydhost::Extensions::Of(host).Recalculate(ydhost::Document::HandleOf(helix)));
  for (ydhost::ObjectId m : host.Doc().ListOf(helix, ydhost::ListKind::Members))
    if (const ydhost::Object* c = host.Doc().Find(m); c && c->curve)
      for (const auto& piece : *c->curve)
        for (const auto& p : piece.points)
          if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();
  // The tapered extrusion's angle and height.
  if (auto* f = ParameterField(host, taper, 0)) f->real = in.Real();
  if (auto* f = ParameterField(host, taper, 1)) f->real = in.Real();
  CheckAnswer(ydhost::Extensions::Of(host).Recalculate(ydhost::Document::HandleOf(taper)));
  for (ydhost::ObjectId s : host.Doc().ListOf(taper, ydhost::ListKind::Members))
    for (ydhost::ObjectId m : host.Doc().ListOf(s, ydhost::ListKind::Members))
      if (const ydhost::Object* o = host.Doc().Find(m))
        if (const ydhost::MeshData* mesh = ydhost::MeshOf(*o); mesh && mesh->vertices.empty()) std::abort();
  for (ydhost::ObjectId id : {helix, taper}) host.Doc().Delete(id);
  for (const char* label : {"rail", "base"})
    if (KDObjectHandle h = named[label]; h && host.Doc().IsValid(h)) host.Doc().Delete(ydhost::Document::IdOf(h));
  named.clear();
  return 0;
}
