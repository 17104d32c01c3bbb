// Materials no mesh uses any more are let go on the GL thread, and parked in
// the pending deletes off it until the GL thread finishes the release.
#include "common/Systems.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/ShaderFill.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"
#include "gl/ImageTexture.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace Quorv;

namespace {

// The tests store the result under the same ID. Where no local variable keeps the pointer, the
// manager's maps are its only owners, which the expiry checks depend on.
std::shared_ptr<Material> MakeMaterial(uint64_t id)
{
    auto material = std::make_shared<Material>();
    material->fID = id;
    return material;
}

TEST(MaterialCleanup, UnusedMaterialsGoOnTheGLThreadAndWaitElsewhere)
{
    Systems systems;
    // Registering the test's own thread makes direct calls below take the GL-thread path, while
    // the worker started later takes the other one.
    systems.SetMainThreadID(std::this_thread::get_id());
    MaterialMgr manager(&systems);
    for (uint64_t id : {1, 2, 3, 4, 5})
        manager.fMaterials[id] = MakeMaterial(id);
    // Two maps now own material 3, so it can expire only if the cleanup drops it from both.
    manager.fPendingUploads[3] = manager.fMaterials[3];

    std::map<uint64_t, GraphicObject> objects;
    Mesh solid;
    // A mesh refers to its material by raw pointer and owns nothing, so material 1 survives only
    // because the cleanup finds it while walking the objects.
    solid.fMaterialRecord = manager.fMaterials[1].get();
    objects[10].AddMesh(kSolidClass, std::move(solid));
    Mesh planar;
    planar.fPlanarAttributes = std::make_shared<PlanarAttributes>();
    planar.fPlanarAttributes->fFill = std::make_shared<ShaderFill>();
    // Material 4 is reached through the fill of the planar attributes alone; a walk that looked
    // only at fMaterialRecord would release it.
    planar.fPlanarAttributes->fFill->fMaterial = manager.fMaterials[4].get();
    objects[11].AddMesh(kPlanarClass, std::move(planar));

    // Weak pointers observe the release without preventing it.
    std::weak_ptr<Material> unused = manager.fMaterials[2];
    std::weak_ptr<Material> waiting = manager.fMaterials[3];
    EXPECT_EQ(manager.DeleteUnusedMaterials(objects), 3u) << "materials 2, 3 and 5";
    EXPECT_TRUE(unused.expired()) << "released at once on the GL thread";
    EXPECT_TRUE(waiting.expired()) << "its upload is moot";
    EXPECT_TRUE(manager.fPendingUploads.empty());
    EXPECT_EQ(manager.fMaterials.size(), 2u);
    EXPECT_TRUE(manager.fMaterials.count(1) && manager.fMaterials.count(4)) << "a mesh or a fill uses them";
    EXPECT_TRUE(manager.fPendingDeletes.empty());

    // IDs are signed: the cube-map materials (negative IDs) come first in the
    // walk over the live materials.
    manager.fMaterials[-100000] = nullptr;
    EXPECT_EQ(manager.fMaterials.begin()->first, -100000);
    manager.fMaterials.erase(-100000);

    // Object 11 held the only use of material 4, which is now unused; material 1 still has its
    // mesh in object 10.
    objects.erase(11);
    // The start value of 99 shows that the 0 expected below was really returned by the call on the
    // worker.
    size_t released = 99;
    std::thread worker([&] { released = manager.DeleteUnusedMaterials(objects); });
    worker.join();
    EXPECT_EQ(released, 0u);
    EXPECT_TRUE(manager.fPendingDeletes.count(4)) << "off the GL thread nothing is released";
    EXPECT_EQ(manager.fMaterials.size(), 2u) << "and the material stays until the GL thread lets go";
    // Back on the GL thread, this call finishes the parked release: material 4 leaves both maps
    // and material 1 remains.
    EXPECT_FALSE(manager.ReleasePendingTextures({}, 1));
    EXPECT_EQ(manager.fMaterials.size(), 1u);
    EXPECT_TRUE(manager.fPendingDeletes.empty());
}

TEST(MaterialCleanup, AReleaseOnTheGLThreadGivesTheTexturesBackWhileTheMaterialIsStillReferenced)
{
    Systems systems;
    systems.SetMainThreadID(std::this_thread::get_id());
    MaterialMgr manager(&systems);
    // This local reference outlives the deletion, so the textures' destructors cannot be what
    // clears the fields checked below; the release has to do it explicitly.
    auto material = MakeMaterial(7);
    material->fColorTexture = std::make_shared<ImageTexture>(&systems);
    material->fColorTexture->fGLName = 41;
    material->fColorTexture->fVRAMBytes = 64;
    material->fSecondTexture = std::make_shared<ImageTexture>(&systems);
    // Having fExternalName set is what distinguishes this texture from the first one, and the
    // release then leaves its name and byte count untouched.
    material->fSecondTexture->fExternalName = 42;
    material->fSecondTexture->fGLName = 42;
    material->fSecondTexture->fVRAMBytes = 16;
    manager.fMaterials[7] = material;

    EXPECT_TRUE(manager.DeleteMaterialNoChecks(7));
    EXPECT_EQ(manager.fMaterials.count(7), 0u);
    EXPECT_EQ(material->fColorTexture->fGLName, 0u) << "an export provider's reference keeps no GL name alive";
    EXPECT_EQ(material->fColorTexture->fVRAMBytes, 0u);
    EXPECT_EQ(material->fSecondTexture->fGLName, 42u) << "a borrowed texture is left alone";
    EXPECT_EQ(material->fSecondTexture->fVRAMBytes, 16u);
}

}  // namespace
