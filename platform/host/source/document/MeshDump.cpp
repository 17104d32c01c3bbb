// The dump of meshes (counts, bounds, smoothing, parts by texture name and
// the faces per part and colour), images and image objects.
#include "document/MeshDump.h"

#include <algorithm>
#include <cfloat>
#include <map>

#include "TaggedValueRecord.h"
#include "ydhost/Meshes.h"

namespace ydhost {

namespace {
// An index of 0 or less means no texture and gives "". An index that leads to no texture object is
// shown as its number, such as "#17", so that it stays visible in the dump.
std::string TextureName(const Document& doc, int32_t index) {
  if (index <= 0) return "";
  const Object* t = doc.Find(ObjectId(index));
  return t && t->type == kTextureNode ? ToUtf8(t->name) : "#" + std::to_string(index);
}
}  // namespace

bool MeshDumpJson(const Document& doc, const Object& o, nlohmann::ordered_json& j) {
  using Json = nlohmann::ordered_json;
  if (o.type == kImageNode) {
    ImageInfo info;
    if (ImageOf(o, info))
      j["image"] = Json{{"file", info.file}, {"format", info.format}, {"width", info.width}, {"height", info.height}};
    return true;
  }
  if (o.type != kMeshNode) return false;
  const MeshData* m = MeshOf(o);
  // A mesh without content is still a handled type: the answer is true, with no members added.
  if (!m) return true;
  j["vertices"] = m->vertices.size();
  j["faces"] = m->faces.size();
  j["texture coordinates"] = !m->uvs.empty();
  j["normals"] = !m->normals.empty();
  j["smoothing"] = m->smoothing;
  if (m->smoothing == 2) j["crease angle"] = m->creaseAngle;
  if (!m->vertices.empty()) {
    // The box starts inside out, so the first vertex replaces both corners; the check for vertices
    // above keeps these extremes out of the dump.
    WorldPt3 lo{DBL_MAX, DBL_MAX, DBL_MAX}, hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (const WorldPt3& p : m->vertices) {
      lo = WorldPt3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = WorldPt3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    j["bounds"] = Json::array({Json::array({lo.x, lo.y, lo.z}), Json::array({hi.x, hi.y, hi.z})});
  }
  // Faces by the texture of their part ("" for none), and by colour.
  std::map<std::string, size_t> byTexture;
  // The four colour numbers together are the key, and the map's sorted order keeps the dump
  // independent of the order of the faces.
  std::map<std::vector<int>, size_t> byColor;
  for (const MeshFace& f : m->faces) {
    // A part number past the end of the parts counts as no texture. With two parts, a face of part
    // 2 is counted under "".
    int32_t texture = f.part < m->parts.size() ? m->parts[f.part] : 0;
    ++byTexture[TextureName(doc, texture)];
    // Faces without colours of their own are left out, so these counts can add up to less than the
    // face count.
    if (f.hasColors) ++byColor[{f.colors.fillFore, f.colors.fillBack, f.colors.penFore, f.colors.penBack}];
  }
  Json textures = Json::object();
  for (const auto& [name, n] : byTexture) textures[name] = n;
  j["faces by texture"] = textures;
  if (!byColor.empty()) {
    Json colors = Json::array();
    for (const auto& [c, n] : byColor) colors.push_back(Json{{"colors", c}, {"faces", n}});
    j["faces by colour"] = colors;
  }
  return true;
}

}  // namespace ydhost
