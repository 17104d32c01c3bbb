// Writes the texture import fuzzer's starting input: a ZMD scene with a
// material whose bitmap shader has a child bitmap shader, a second material
// of a name to be cleaned, and a sketch material that is not imported.
#include <memory>
#include <string>

#include "materials/Materials.h"
#include "scenebuilder/SceneBuilder.h"
#include "tessera/BaseDocument.h"
#include "tessera/Material.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Lumatrace::CZentrikSceneBuilder builder(nullptr);
  // The materials object holds its preset images itself (megabytes): it
  // lives on the heap.
  auto owned = std::make_unique<Lumatrace::CZentrikMaterials>(nullptr);
  Lumatrace::CZentrikMaterials& materials = *owned;
  Tessera::BaseDocument* doc = builder.CreateDocument();
  auto* brick = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
  auto* named = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
  Tessera::BaseMaterial* sketch = materials.CreateColoredSketchMaterial({10, 20, 30});
  if (!doc || !brick || !named || !sketch) return 1;
  brick->SetName(Tessera::String("Brick"));
  named->SetName(Tessera::String("a/b:c"));
  Tessera::BaseShader* outer = Tessera::AllocShaderByType(5833);
  Tessera::BaseShader* inner = Tessera::AllocShaderByType(5833);
  outer->SetFileName(Tessera::String("brick.png"));
  inner->SetFileName(Tessera::String("tex/joint.png"));
  brick->InsertShader(outer, nullptr);
  Tessera::GeListNode::InsertAsLastChild(inner, outer);
  for (Tessera::BaseMaterial* m : {static_cast<Tessera::BaseMaterial*>(brick), static_cast<Tessera::BaseMaterial*>(named), sketch})
    builder.InsertMaterial(doc, m);
  const bool ok = Tessera::SaveDocument(doc, Tessera::FilePath((std::string(argv[1]) + "/scene").c_str()));
  builder.FreeDocument(doc);
  return ok ? 0 : 1;
}
