// The mesh access with the graphics engine's material manager: textured
// solid parts get their engine material and texture coordinates, planar
// parts their fill mapping with the material and coordinates projected from
// the axis points or taken from the host (with the fallback when the host's
// coordinates do not match its vertices).
#include "../gl/GLTestContext.h"
#include "../gl/TestRenderEngine.h"
#include "SyncFakes.h"

#include "common/SceneProviders.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/ShaderFill.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"
#include "syncengine/MeshAccess.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

using SyncFakes::InteractiveObject;

// Vertices at given (x, y), host coordinates (u, v) = (10 i, 20 i).
struct TexturedMesh : IMeshData {
    int32_t type = kMeshSolid;
    std::vector<std::array<double, 2>> points{{1, 2}, {3, 5}, {-2, 4}};
    // Reported apart from the number of points, so a test can let the host's coordinates disagree
    // with its vertices.
    uint32_t uvCount = 3;
    uint64_t material = 42;
    // Selects how a planar part is mapped. In the tests below, 0 with a material takes the host's
    // coordinates, 7 projects along the axis points, 6 gives a mapping even without a material,
    // and 2 without a material gives none.
    int32_t materialType = 0;
    double origin[2] = {1, 1};
    double iAxis[2] = {2, 0};
    // Left empty on purpose: the projection has to replace a zero axis before it can divide by its
    // squared length.
    double jAxis[2] = {0, 0};
    // Changing the scale after the build reveals whether host coordinates were read again: vertex
    // 2 gives (20, 40) at 10 and (60, 120) at 30.
    double uvScale = 10;
    int32_t pattern[4] = {0x0F0F, 0x00FF, 0x3333, 0x5555};
    float patternBackground[4] = {0.25f, 0.5f, 0.75f, 1};
    int32_t flags = 0;
    // What an interactive object reports as changed.
    uint8_t changeFlags = 0;
    uint64_t changedID = ~uint64_t(0);
    std::vector<IndexRange> changedVertices;

    void GetChanges(MeshChanges& changes) override
    {
        changes.meshID = changedID;
        changes.flags = changeFlags;
        changes.vertexRanges = changedVertices;
    }
    int32_t GetMeshType() override { return type; }
    void* GetHostData() override { return nullptr; }
    uint32_t GetVertexCount() override { return static_cast<uint32_t>(points.size()); }
    uint32_t GetPrimitiveCount() override { return 1; }
    uint32_t GetNormalCount() override { return 0; }
    uint32_t GetUVCount() override { return uvCount; }
    const double* GetVertex(uint32_t i, double out[3]) override
    {
        out[0] = points[i][0], out[1] = points[i][1], out[2] = 0;
        return out;
    }
    uint32_t GetIndex(uint32_t i) override { return i; }
    const double* GetNormal(uint32_t, double out[3]) override
    {
        out[0] = out[1] = 0, out[2] = 1;
        return out;
    }
    const double* GetUV(uint32_t i, double out[2]) override
    {
        out[0] = uvScale * i, out[1] = 2 * uvScale * i;
        return out;
    }
    bool GetSolidAttributes(float rgba[4], uint64_t& materialID, bool&, bool&) override
    {
        rgba[0] = rgba[1] = rgba[2] = rgba[3] = 1;
        materialID = material;
        return true;
    }
    bool GetLineAttributes(float[4], float&) override { return false; }
    // Passes on the material, the mapping kind, the axis points and the pattern with its
    // background. The colour and the unnamed flags are not written.
    bool GetPlanarAttributes(float[4], float& weight, uint64_t& materialID, int32_t& kind, double o[2], double i[2],
                             double j[2], bool&, bool&, bool&, bool*, int32_t* bits, float* background, double&,
                             bool, bool&) override
    {
        weight = 1;
        materialID = material;
        kind = materialType;
        std::copy(origin, origin + 2, o);
        std::copy(iAxis, iAxis + 2, i);
        std::copy(jAxis, jAxis + 2, j);
        std::copy(pattern, pattern + 4, bits);
        std::copy(patternBackground, patternBackground + 4, background);
        return true;
    }
    bool IsFilled() override { return true; }
    bool IsClosed() override { return true; }
    int32_t GetFlags() override { return flags; }
    int32_t GetNormalValue() override { return 0; }
};

class ImageMaterial : public IMaterialProvider {
public:
    bool SetMaterial(uint64_t) override { return true; }
    // Two rows of two four-byte pixels make 8 bytes per row and 16 in all, the size of `pixels`.
    // The image points into that vector, so the provider must outlive any reading of it.
    bool GetColorTexture(TextureImage& image) override
    {
        if (!withImage)
            return false;
        image.pixels = pixels.data();
        image.width = 2;
        image.height = 2;
        image.channels = 4;
        image.bytesPerRow = 8;
        return true;
    }
    bool GetMaskTexture(const void*&, int32_t&, int32_t&, int32_t&, int32_t&, bool&, bool&) override
    {
        return false;
    }
    bool GetTextureColor(int32_t&, float[3]) override { return false; }
    bool GetColor(float rgb[3]) override
    {
        rgb[0] = rgb[1] = rgb[2] = 0.5f;
        return true;
    }
    float GetOpacity() override { return 1.0f; }
    bool UsesColor() override { return true; }
    bool HasTextures() override { return hasTextures; }

    std::vector<uint8_t> pixels = std::vector<uint8_t>(16, 200);
    // Separate from hasTextures, so the provider can claim textures and still fail to deliver an
    // image, which is the untextured case below.
    bool withImage = true;
    bool hasTextures = true;
};

class MeshMaterialTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The engine double reads the GL state: made once the context is current.
        renderer = std::make_unique<TestRenderEngine>();
        engine = std::make_unique<GraphicsEngine>();
        // The engine gets only a raw pointer here; the fixture keeps ownership of the render
        // engine.
        engine->GetSystems().SetRenderEngine(renderer.get());
        engine->GetSystems().SetMainThreadID(std::this_thread::get_id());
    }
    void TearDown() override
    {
        // The engine goes first because it holds a raw pointer to the renderer, and both go before
        // the base class takes down the GL context.
        engine.reset();
        renderer.reset();
        GLTest::TearDown();
    }
    // Two levels of the same host mesh.
    Mesh& Build(TexturedMesh& mesh, void* engineArgument)
    {
        // The engine argument is an untyped pointer, so a test can pass something other than the
        // graphics engine while the systems stay the real ones.
        CMeshAccess access(&object, &materials, engineArgument, nullptr, &engine->GetSystems());
        // An EXPECT, since the ASSERT macros need a function that returns void. One host mesh
        // serves as both levels, so their coordinates must come out equal.
        EXPECT_EQ(access.AddMeshWithLOD({&mesh, &mesh}, {50}), 0);
        // The part just added is the last in its class's list, which keeps the result right when a
        // test builds several parts in one object.
        return object.MeshesOfClass(mesh.type == kMeshPlanar ? kPlanarClass : kSolidClass).back();
    }

    AdvancedPath shaderPath{true};
    std::unique_ptr<TestRenderEngine> renderer;
    std::unique_ptr<GraphicsEngine> engine;
    ImageMaterial materials;
    GraphicObject object;
};

TEST_F(MeshMaterialTest, ATexturedSolidPartGetsTheEngineMaterialAndTheHostCoordinates)
{
    TexturedMesh host;
    Mesh& part = Build(host, engine.get());
    ASSERT_NE(part.fMaterialRecord, nullptr);
    EXPECT_EQ(part.fMaterialRecord->fID, 42u);
    // The part must point at the very material the manager holds under 42, not at one equal to it.
    EXPECT_EQ(part.fMaterialRecord, engine->GetMaterialMgr()->Find(42).get());
    EXPECT_EQ(part.fHasTexCoords, 1);
    ASSERT_EQ(part.fTexCoords.size(), 2u);
    for (const std::vector<float>& uvs : part.fTexCoords)
        EXPECT_EQ(uvs, (std::vector<float>{0, 0, 10, 20, 20, 40}));
}

TEST_F(MeshMaterialTest, SolidPartsWithoutTexturesOrWithoutTheEngineTakeNoCoordinates)
{
    // Only the first case gets a material, and even there no coordinates are stored because the
    // provider delivers no image. The other three stop earlier: no textures, id 0, or an engine
    // argument that is not the graphics engine.
    struct Case {
        const char* name;
        bool hasTextures, withImage, graphicsEngine;
        uint64_t material;
        bool expectMaterial;
    } cases[] = {
        {"untextured material", true, false, true, 42, true},
        {"provider says no textures", false, true, true, 42, false},
        {"material id 0", true, true, true, 0, false},
        {"another engine", true, true, false, 42, false},
    };
    for (const Case& c : cases) {
        object.ClearMeshes();
        materials.hasTextures = c.hasTextures;
        materials.withImage = c.withImage;
        // Several cases share id 42. Without emptying the manager, a material made by an earlier
        // case could still be found by a later one.
        engine->GetMaterialMgr()->fMaterials.clear();
        TexturedMesh host;
        host.material = c.material;
        int other = 0;
        Mesh& part = Build(host, c.graphicsEngine ? static_cast<void*>(engine.get()) : &other);
        EXPECT_EQ(part.fMaterialRecord != nullptr, c.expectMaterial) << c.name;
        EXPECT_EQ(part.fHasTexCoords, 0) << c.name;
        EXPECT_TRUE(part.fTexCoords.empty()) << c.name;
    }
}

TEST_F(MeshMaterialTest, AProjectedPlanarFillMapsAlongItsAxisPoints)
{
    TexturedMesh host;
    host.type = kMeshPlanar;
    host.materialType = 7;
    Mesh& part = Build(host, engine.get());
    ASSERT_TRUE(part.fPlanarAttributes && part.fPlanarAttributes->fFill);
    const ShaderFill& fill = *part.fPlanarAttributes->fFill;
    EXPECT_EQ(fill.fMaterial, engine->GetMaterialMgr()->Find(42).get());
    ASSERT_NE(fill.fMaterial, nullptr);
    // The empty second axis point became (0, 1) in the record.
    EXPECT_EQ(fill.fB[0], 0);
    EXPECT_EQ(fill.fB[1], 1);
    // u = d.i / |i|^2 with i = (2, 0): (x - 1) / 2; v = y - 1.
    ASSERT_EQ(part.fTexCoords.size(), 2u);
    // For the vertex (3, 5), d is (2, 4) and d.i is 4; divided by |i|^2 = 4 that gives u = 1, and
    // v = 5 - 1 = 4. The vertex (-2, 4) gives -6 / 4 = -1.5 and 3.
    for (const std::vector<float>& uvs : part.fTexCoords)
        EXPECT_EQ(uvs, (std::vector<float>{0, 1, 1, 4, -1.5f, 3}));
}

TEST_F(MeshMaterialTest, PlanarHostCoordinatesAndTheMismatchFallback)
{
    {
        TexturedMesh host;
        host.type = kMeshPlanar;
        Mesh& part = Build(host, engine.get());
        ASSERT_EQ(part.fTexCoords.size(), 2u);
        EXPECT_EQ(part.fTexCoords[0], (std::vector<float>{0, 0, 10, 20, 20, 40}));
        EXPECT_EQ(part.fPlanarAttributes->fFill->fUVMismatch, 0);
    }
    TexturedMesh host;
    host.type = kMeshPlanar;
    // Two coordinates for three vertices, so the host's values cannot be paired up and the
    // fallback is used for the whole level.
    host.uvCount = 2;
    LogCapture log;
    Mesh& part = Build(host, engine.get());
    const std::string text = log.Text();
    const std::string warning = "number of UV coords doesn't match number of vertex positions";
    ASSERT_NE(text.find(warning), std::string::npos);
    // Searches again from one character past the first match. Finding nothing proves a single
    // warning, although both levels have the mismatch.
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos);  // once for both levels
    EXPECT_EQ(part.fPlanarAttributes->fFill->fUVMismatch, 1);
    // The axes play no part in the fallback: (3, 5) less (1, 1) stays (2, 4), where the projection
    // would have halved the first value to 1.
    for (const std::vector<float>& uvs : part.fTexCoords)
        EXPECT_EQ(uvs, (std::vector<float>{0, 1, 2, 4, -3, 3}));  // positions less the origin
}

TEST_F(MeshMaterialTest, PlanarMaterialsNeedAnEngine)
{
    TexturedMesh host;
    host.type = kMeshPlanar;
    // Null engine argument but real systems. The planar part is still filed, yet it gets neither
    // fill nor coordinates, and the manager is not asked to create a material.
    CMeshAccess access(&object, &materials, nullptr, nullptr, &engine->GetSystems());
    ASSERT_EQ(access.AddMesh(&host), 0);
    Mesh& part = object.MeshesOfClass(kPlanarClass).back();
    EXPECT_EQ(part.fPlanarAttributes->fFill, nullptr);
    EXPECT_TRUE(part.fTexCoords.empty());
    EXPECT_TRUE(engine->GetMaterialMgr()->fMaterials.empty());

    // Another engine: the mapping without a material, coordinates still kept.
    int other = 0;
    // A pointer that is not null but not the graphics engine either gives the middle result: a
    // fill record whose material is null, with the host's coordinates for both levels.
    Mesh& second = Build(host, &other);
    ASSERT_NE(second.fPlanarAttributes->fFill, nullptr);
    EXPECT_EQ(second.fPlanarAttributes->fFill->fMaterial, nullptr);
    EXPECT_EQ(second.fTexCoords.size(), 2u);
}

TEST_F(MeshMaterialTest, APlanarMappingKeepsItsPatternAndBackground)
{
    struct Case {
        const char* what;
        uint64_t material;
        int32_t materialType;
        int32_t flags;
        bool mapped, patterned;
    };
    // A mapping needs a material or a suitable kind, so material 0 with kind 2 gets nothing. Flag
    // 1 marks a text part, which keeps its mapping but stores no pattern.
    const Case cases[] = {
        {"a pattern fill", 0, 6, 0, true, true},
        {"a textured fill", 42, 0, 0, true, true},
        {"a text part's record holds its glyphs", 0, 6, 1, true, false},
        {"no mapping", 0, 2, 0, false, false},
    };
    for (const Case& c : cases) {
        TexturedMesh host;
        host.type = kMeshPlanar;
        host.material = c.material;
        host.materialType = c.materialType;
        host.flags = c.flags;
        Mesh& part = Build(host, engine.get());
        EXPECT_EQ(part.fPlanarAttributes->fFill != nullptr, c.mapped) << c.what;
        const FillPattern* pattern = part.fPlanarAttributes->fPattern.get();
        // Must stop the test on a mismatch, since a missing pattern would be dereferenced below.
        // The cases that expect none leave the loop body through the null check.
        ASSERT_EQ(pattern != nullptr, c.patterned) << c.what;
        if (pattern == nullptr)
            continue;
        // Copied into vectors because comparing the arrays directly would compare their addresses
        // and not the four values.
        EXPECT_EQ(std::vector<int32_t>(pattern->fBits, pattern->fBits + 4),
                  std::vector<int32_t>(host.pattern, host.pattern + 4)) << c.what;
        EXPECT_EQ(std::vector<float>(pattern->fBackground, pattern->fBackground + 4),
                  std::vector<float>(host.patternBackground, host.patternBackground + 4)) << c.what;
    }
}

TEST_F(MeshMaterialTest, MovedPlanarVerticesTakeTheirCoordinatesAlong)
{
    using UVs = std::vector<float>;
    struct Case {
        const char* what;
        int32_t materialType;
        uint8_t flags;
        uint32_t uvCount;  // the host's count when the vertices move
        UVs changed;       // level 1, whose source moved vertex 1 to (5, 9)
        UVs other;         // level 0, whose vertex 0 was moved to x = 7 before
        bool mismatch;
    };
    // Built: projection u = (x - 1) / 2, v = y - 1; host (10 i, 20 i).
    const Case cases[] = {
        {"a projection recomputes every level", 7, 0x05, 3, {0, 1, 2, 8, -1.5f, 3}, {3, 1, 1, 4, -1.5f, 3}, false},
        {"host coordinates of the changed level", 0, 0x05, 3, {0, 0, 30, 60, 60, 120}, {0, 0, 10, 20, 20, 40},
         false},
        {"host coordinates that no longer match", 0, 0x05, 2, {0, 1, 4, 8, -3, 3}, {0, 0, 10, 20, 20, 40}, true},
        {"positions alone keep the projection", 7, 0x01, 3, {0, 1, 1, 4, -1.5f, 3}, {0, 1, 1, 4, -1.5f, 3}, false},
        {"positions alone keep host coordinates", 0, 0x01, 3, {0, 0, 10, 20, 20, 40}, {0, 0, 10, 20, 20, 40},
         false},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so part 0 is the one this case built and the size check
        // below can expect exactly one.
        GraphicObject target;
        TexturedMesh host;
        host.type = kMeshPlanar;
        host.materialType = c.materialType;
        {
            CMeshAccess build(&target, &materials, engine.get(), nullptr, &engine->GetSystems());
            ASSERT_EQ(build.AddMeshWithLOD({&host, &host}, {50}), 0) << c.what;
        }
        Mesh& part = target.fPlanar.at(0);
        ASSERT_EQ(part.fTexCoords.size(), 2u) << c.what;
        // Planted directly in level 0 as a tell-tale. If the level is projected again, its first u
        // becomes (7 - 1) / 2 = 3; if it is left alone, the built 0 remains.
        part.fDetailLevels[0].fPositions[0] = 7;

        host.points[1] = {5, 9};
        // Together with the moved point this separates the sources. A projection gives vertex 1
        // the values (5 - 1) / 2 = 2 and 9 - 1 = 8, the host now gives (30, 60), and the fallback
        // gives (4, 8).
        host.uvScale = 30;
        host.uvCount = c.uvCount;
        // Bit 0x04 decides whether coordinates are renewed. With 0x01 alone the vertex moves and
        // its old coordinates stay, even though the host would now answer differently.
        host.changeFlags = c.flags;
        host.changedID = part.fHandle;
        // Half-open, so only vertex 1 moves. Host coordinates are nevertheless taken again for the
        // whole level: vertex 2 also changes, to (60, 120).
        host.changedVertices = {{1, 2}};
        InteractiveObject interactive;
        CMeshAccess access(&target, &materials, engine.get(), &interactive, &engine->GetSystems());
        // Levels are stored from the end of the list, so the first entry is level 1 and the null
        // entry stands for level 0, which receives no new positions. The list still has two
        // entries and one threshold, as it had for the build.
        ASSERT_EQ(access.AddMeshWithLOD({&host, nullptr}, {50}), 0) << c.what;
        ASSERT_EQ(target.fPlanar.size(), 1u) << c.what << ": patched, not rebuilt";
        EXPECT_EQ(part.fDetailLevels[1].fPositions[3], 5.0) << c.what;
        EXPECT_EQ(part.fTexCoords[1], c.changed) << c.what;
        // A projection is recomputed for level 0 too, from its own stored positions, so vertex 1
        // there still yields (1, 4). Host coordinates and the fallback touch only the level that
        // changed.
        EXPECT_EQ(part.fTexCoords[0], c.other) << c.what;
        EXPECT_EQ(part.fPlanarAttributes->fFill->fUVMismatch, c.mismatch ? 1 : 0) << c.what;
        EXPECT_EQ(part.fDetailLevels[1].fUpdateFlags & 0x04, c.flags & 0x04) << c.what;
    }
}

}  // namespace
