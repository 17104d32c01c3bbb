// Writes the module's sketch preset library: one preset per host sketch
// style (kinds 13 to 43 in order), each a named null whose sketch tag links
// its sketch material, and the one sketch effect of the library's render
// settings that goes with all of them.
#include <cstdio>
#include <string>

#include "scenebuilder/SceneBuilder.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/FilePath.h"
#include "tessera/Material.h"
#include "tessera/RenderData.h"

namespace {

constexpr const char* kNames[] = {
    "Pencil",      "Soft Pencil", "Charcoal",   "Ink",         "Fine Liner", "Marker",      "Felt Pen",
    "Crayon",      "Chalk",       "Pastel",     "Graphite",    "Brush",      "Blueprint",   "Rough Sketch",
    "Sepia",       "Technical",   "Hatched",    "Cross Hatch", "Stipple",    "Wash",        "Contour",
    "Outline",     "Bold Outline", "Thin Lines", "Draft",      "Comic",      "Etching",     "Woodcut",
    "Whiteboard",  "Chalkboard",  "Night Lines"};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Lumatrace::CZentrikSceneBuilder builder(nullptr);
  Tessera::BaseDocument* doc = builder.CreateDocument();
  if (!doc) return 1;
  int n = 0;
  for (const char* name : kNames) {
    Tessera::BaseMaterial* material = Tessera::AllocMaterialByType(1011014);
    Tessera::BaseObject* preset = builder.CreateNullObject();
    if (!material || !preset) return 1;
    material->SetName(Tessera::String(name));
    // Darker and wider strokes further down the list.
    const double grey = 0.1 + 0.02 * (n % 10);
    material->GetDataContainer()->SetVector(50001, Tessera::Vector(grey, grey, grey));
    material->GetDataContainer()->SetFloat(60001, 0.5 + 0.25 * (n % 6));
    builder.InsertMaterial(doc, material);
    preset->SetName(Tessera::String(name));
    Tessera::BaseTag* tag = preset->CreateTag(1011012);
    if (!tag) return 1;
    tag->GetDataContainer()->SetLink(10071, material);
    tag->GetDataContainer()->SetInt32(10081, 1);
    builder.InsertObject(doc, preset);
    ++n;
  }
  Tessera::RenderData* settings = doc->GetActiveRenderData();
  Tessera::BaseVideoPost* post = Tessera::AllocVideoPost(1011015);
  if (!settings || !post) return 1;
  post->GetDataContainer()->SetInt32(10008, 1);
  settings->InsertVideoPost(post);
  const bool ok = Tessera::SaveDocument(doc, Tessera::FilePath(argv[1]));
  builder.FreeDocument(doc);
  return ok ? 0 : 1;
}
