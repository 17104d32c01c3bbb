/*
 * Checks how a solid mesh handed to an access object becomes subparts in a tessellation payload,
 * and which material events its listener hears along the way. Each test feeds fake shapes through
 * AddMesh, then reads the payload, the material lists and the recorded events. The payload, tables
 * and lists live outside the access and keep their contents between calls, so later adds in a test
 * depend on earlier ones. Taking the events empties the recorder, which lets a test look at one
 * add at a time.
 */
#include "SyncFakes.h"

#include "syncengine/SolidMeshAccess.h"

#include <gtest/gtest.h>

using namespace Quorv;
using namespace SyncFakes;

namespace {

// One access for listener "a" of scene 3, on tables that outlive it.
struct Access {
    SyncEngine engine;
    Listener listener;
    FakeMaterials materials;
    SyncMaterialTables tables;
    MaterialLists lists;
    TessellationPayload payload;
    // Built from listener, so it must stay declared after it: members are initialised in
    // declaration order.
    ListenerEntry entry{listener.Callback(), "a", IdPair{0, 3}, {}};
    // Declared last so that it is destroyed first, while the engine, tables, lists, payload and
    // entry it was given still exist.
    std::unique_ptr<SolidMeshAccess> access;
    explicit Access(bool withMaterials = true)
    {
        // Without a provider the access gets null, and materials are then named and keyed by the
        // shape's colour.
        access = std::make_unique<SolidMeshAccess>(&engine, payload, withMaterials ? &materials : nullptr, tables,
                                                   lists, entry);
    }
    int32_t Add(const SolidShape& shape)
    {
        // The fake mesh dies when this returns, so what a test checks afterwards has to come from
        // the payload, not from the mesh.
        FakeSolid mesh(shape);
        return access->AddMesh(&mesh);
    }
};

// Keeps the order of arrival and repeats, so a material announced twice would show up as two
// names.
std::vector<std::string> AddedNames(const std::vector<Event>& events)
{
    std::vector<std::string> names;
    for (const Event& e : events)
        if (e.kind == Event_MaterialAdd)
            names.push_back(e.name);
    return names;
}

}  // namespace

TEST(SolidMeshAccessTest, AMissingFirstEntryOrAPointMeshIsRefused)
{
    Access a;
    FakeSolid later(SolidShape{});
    // A valid later entry does not make up for a null first one: the call answers 5 and the access
    // stops being Ok.
    EXPECT_EQ(a.access->AddMeshWithLOD({nullptr, &later}, {10}), 5);
    EXPECT_FALSE(a.access->Ok());
    SolidShape point;
    point.type = kMeshPoint;
    // A point mesh has its own answer, 1, even on an access that has already failed, and it leaves
    // no subpart behind.
    EXPECT_EQ(a.Add(point), 1);
    EXPECT_TRUE(a.payload.subparts.empty());
    TessellationSettings settings;
    a.entry.settings.tessellationQuality = 2;
    Access b;
    b.entry.settings.tessellationQuality = 2;
    // The quality is set on the entry before this access is built from it, and the settings read
    // back below must carry that 2.
    SolidMeshAccess fresh(&b.engine, b.payload, nullptr, b.tables, b.lists, b.entry);
    ASSERT_TRUE(fresh.GetTessellationSettings(settings));
    EXPECT_EQ(settings.tessellationQuality, 2);
    uint64_t id = 0;
    int32_t mode = 0;
    fresh.GetTargetMesh(id, mode);
    // Both outputs started at 0, so these values prove that the call writes its "no target"
    // answer: an id with every bit set and mode -1.
    EXPECT_EQ(id, ~uint64_t(0));
    EXPECT_EQ(mode, -1);
}

TEST(SolidMeshAccessTest, MeshesOfOneMaterialShareASubpartWithOffsetIndices)
{
    // With no provider the two shapes, which keep the same default colour, count as one material.
    Access a(false);
    SolidShape first;
    first.flags = 0x200;
    SolidShape second;
    // Moves the second shape along x, so its vertices can be told from the first's: positions[3]
    // must start at 10.
    second.x0 = 10;
    second.closed = false;
    second.flags = 0x400;
    ASSERT_EQ(a.Add(first), 0);
    ASSERT_EQ(a.Add(second), 0);
    ASSERT_EQ(a.payload.subparts.size(), 1u);
    const TessSubpart& part = a.payload.subparts[0];
    EXPECT_EQ(part.positions.size(), 6u);
    ASSERT_EQ(part.triangles.size(), 2u);
    // The first mesh fills positions 0 to 2, so the corners of the second are shifted by 3 and
    // become 3, 4, 5.
    EXPECT_EQ(part.triangles[1], (std::array<uint32_t, 3>{3, 4, 5}));
    EXPECT_EQ(part.positions[3][0], 10.0);
    ASSERT_EQ(part.normals.size(), 6u);
    EXPECT_EQ(part.normals[4], (std::array<double, 3>{0, 0, 1}));
    EXPECT_FALSE(a.payload.isVolumetric) << "one open mesh makes the whole open";
    // The flags are neither merged, which would give 0x600, nor replaced by the later 0x400.
    EXPECT_EQ(a.access->MeshFlags(), 0x200) << "the first non-zero flags stay";
    const std::vector<Event> got = a.listener.Take();
    // Two meshes but one name, since the second finds the material known. The name is each channel
    // times 255, so 0.5 shows as 127.5.
    EXPECT_EQ(AddedNames(got), (std::vector<std::string>{"RGBA_255_127.5_0_255"}));
    ASSERT_EQ(a.lists.size(), 1u);
    // A colour material has no UUID, so its id is zero in the first half and the colour's key in
    // the second.
    EXPECT_EQ(a.lists[0][0], (IdPair{0, ColourKey(first.color)}));
    EXPECT_EQ(part.triangles[1], (std::array<uint32_t, 3>{3, 4, 5}));
}

TEST(SolidMeshAccessTest, ColourKeysAndNames)
{
    struct Case {
        float rgba[4];
        uint64_t key;
        const char* name;
    };
    // Names neither round nor clamp: 0.5 gives 127.5 and an alpha of -1 gives -255. Keys need the
    // full 64 bits, as the first case fills the upper half and the third leaves it zero.
    for (const Case& c : {Case{{1, 0.5f, 0, 1}, 0xFFFFFFFF0080FF00ull, "RGBA_255_127.5_0_255"},
                          Case{{0, 0, 0, 0}, ~0ull, "RGBA_0_0_0_0"},
                          Case{{1, 1, 1, -1}, 0xFFFFFFFEull, "RGBA_255_255_255_-255"}}) {
        EXPECT_EQ(ColourKey(c.rgba), c.key) << c.name;
        EXPECT_EQ(ColourMaterialName(c.rgba), c.name);
    }
}

TEST(SolidMeshAccessTest, LayersGiveOneSubpartWithAUVSetEach)
{
    Access a(false);
    SolidShape layered;
    layered.layers = 3;
    layered.uvs = 3;
    ASSERT_EQ(a.Add(layered), 0);
    ASSERT_EQ(a.payload.subparts.size(), 1u);
    const TessSubpart& part = a.payload.subparts[0];
    EXPECT_EQ(part.positions.size(), 3u) << "the geometry goes in once";
    ASSERT_EQ(part.uvSets.size(), 3u);
    EXPECT_EQ(part.uvSets[2].size(), 3u);
    EXPECT_EQ(part.uvSets[2][0][1], 2.0) << "each set from its own layer";
    ASSERT_EQ(a.lists.size(), 1u);
    // One list describes the whole subpart and holds one material id for each of the three layers.
    EXPECT_EQ(a.lists[0].size(), 3u);
}

TEST(SolidMeshAccessTest, HostMaterialsAreKeyedByUUIDAndColourVariantsGetNewIds)
{
    Access a;
    // The map key 7 is the host's material id, the one a shape names in materialID.
    a.materials.materials[7] = MaterialEntry{{0.2f, 0.2f, 0.2f}, 1.0f,
                                            {{"UUID", "00000000000000000000000000000042"},
                                             {"MaterialName", "Brick"},
                                             {"MaterialHandle", "h7"}}};
    SolidShape brick;
    brick.materialID = 7;
    ASSERT_EQ(a.Add(brick), 0);
    std::vector<Event> got = a.listener.Take();
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_MaterialAdd, Event_MaterialModify}));
    // The UUID is read as hexadecimal, so its trailing 42 arrives as 0x42 in the first half of the
    // id.
    EXPECT_EQ(got[0].id, (IdPair{0x42, 0}));
    EXPECT_EQ(got[0].name, "Brick");
    EXPECT_FLOAT_EQ(static_cast<float>(got[1].material.color[0]), 0.2f) << "the provider's colour";

    a.Add(brick);
    EXPECT_TRUE(a.listener.Take().empty()) << "a known material is not announced again";

    // Opacity is part of the final colour, so this no longer matches the entry stored for material
    // 7.
    a.materials.materials[7].opacity = 0.5f;  // same host material, another final colour
    a.Add(brick);
    got = a.listener.Take();
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_MaterialAdd, Event_MaterialModify}));
    const uint64_t variant = got[0].id.second;
    EXPECT_EQ(got[0].id.first, 0u);
    // The variant's new id is appended to the host's name to keep the two apart: id 5 would give
    // Brick5.
    EXPECT_EQ(got[0].name, "Brick" + std::to_string(variant));
    // One host key may hold several entries, one for each final colour seen so far.
    EXPECT_EQ(a.tables.hostMaterials.count(IdPair{0, 7}), 2u);
    // The first two adds shared a subpart, and the variant opened the second.
    EXPECT_EQ(a.payload.subparts.size(), 2u) << "another material list, another subpart";

    // A material the host changed is announced again under its key.
    a.tables.changedMaterials.insert(IdPair{0, 7});
    a.Add(brick);
    got = a.listener.Take();
    ASSERT_EQ(got.size(), 2u);
    // Opacity is still 0.5, so the variant is matched and keeps its id: neither 0x42 nor a freshly
    // allocated one is used.
    EXPECT_EQ(got[0].id, (IdPair{0, variant}));
}

// A textured host material: its images reach the listener rows back to back,
// red first, and the mask is asked for with its two flags preset.
TEST(SolidMeshAccessTest, ATexturedMaterialsImagesArePackedRedFirstWithItsMask)
{
    struct Textured : FakeMaterials {
        // Two by two, blue-green-red-alpha, opaque, rows padded to 12 bytes.
        uint8_t colour[24] = {10, 20, 30, 255, 11, 21, 31, 255, 0xEE, 0xEE, 0xEE, 0xEE,
                              12, 22, 32, 255, 13, 23, 33, 255, 0xEE, 0xEE, 0xEE, 0xEE};
        uint8_t mask[6] = {1, 2, 0xEE, 3, 4, 0xEE};  // one byte a pixel, rows of 3
        // Starts as the opposite of the expected pair, so the test also fails if the mask is never
        // asked for.
        std::pair<bool, bool> presets{false, true};
        bool HasTextures() override { return true; }
        bool GetColorTexture(TextureImage& image) override
        {
            image.pixels = colour;
            image.width = image.height = 2;
            image.channels = 4;
            image.bytesPerRow = 12;
            return true;
        }
        bool GetMaskTexture(const void*& pixels, int32_t& width, int32_t& height, int32_t& bytesPerPixel,
                            int32_t& bytesPerRow, bool& hasTransparency, bool& opaque) override
        {
            // The two flags are read as inputs here, before anything is filled in, and are left as
            // the caller set them.
            presets = {hasTransparency, opaque};
            pixels = mask;
            width = height = 2;
            bytesPerPixel = 1;
            bytesPerRow = 3;
            return true;
        }
    } textured;
    textured.materials[9] = MaterialEntry{{0.5f, 0.5f, 0.5f}, 1.0f,
                                          {{"UUID", "00000000000000000000000000000009"}, {"MaterialName", "Tiles"}}};
    Access a;
    // The fixture's own access is tied to its plain provider, so a second one is built with the
    // textured provider. It shares the fixture's tables and entry, and its events still reach
    // a.listener.
    SolidMeshAccess access(&a.engine, a.payload, &textured, a.tables, a.lists, a.entry);
    SolidShape tiles;
    tiles.materialID = 9;
    FakeSolid mesh(tiles);
    ASSERT_EQ(access.AddMesh(&mesh), 0);
    const std::vector<Event> got = a.listener.Take();
    ASSERT_EQ(Kinds(got), (std::vector<int32_t>{Event_MaterialAdd, Event_MaterialModify}));
    const Sketa::Image& diffuse = got[1].material.diffuseImage;
    EXPECT_EQ(diffuse.channels, 3) << "an opaque alpha is dropped";
    // Pixel one, 10 20 30 255, becomes 30 20 10. The second row starts at byte 12, past the
    // padding, and gives 32 22 12 first. Four pixels of three channels make 12 bytes.
    EXPECT_EQ(diffuse.pixels, (std::vector<uint8_t>{30, 20, 10, 31, 21, 11, 32, 22, 12, 33, 23, 13}));
    EXPECT_EQ(textured.presets, std::make_pair(true, false)) << "preset: transparent, not opaque";
    const Sketa::Image& maskImage = got[1].material.maskImage;
    EXPECT_EQ(maskImage.width, 2);
    // Each mask row of 3 bytes gives up its padding byte, leaving two by two pixels of one byte.
    EXPECT_EQ(maskImage.pixels, (std::vector<uint8_t>{1, 2, 3, 4}));
}
