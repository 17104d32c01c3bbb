// The engine's scene files: a scene written by one engine and read by a
// second gives the same tables; the readers stop on damaged input without
// allocating from stored counts, read indices as wide as written, and keep
// the transforms they read with the engine that loaded them.
#include "../gl/GLTestContext.h"
#include "common/ClientServices.h"
#include "common/EngineSettings.h"
#include "common/IMeshAccess.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/ViewRecords.h"
#include "enginecore/GraphicsEngine.h"
#include "enginecore/SceneFiles.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GeometryEngine.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Refuses a background context on both calls. The fixture passes one instance to both engines, so
// the engines have to manage without such a context.
class QuietServices : public ClientServices {
public:
    bool OffersBackgroundContext() override { return false; }
    bool ActivateBackgroundContext(bool) override { return false; }
};

// Gives a path without an extension, because the scene half and the materials half each add their
// own. The process ID keeps two test runs at the same time from overwriting each other's files;
// the name keeps the tests of one run apart.
std::string TempBase(const char* name)
{
    return "/tmp/quorv_scenefiles_" + std::to_string(getpid()) + "_" + name;
}

// A mesh of `vertices` vertices along x with every list the format needs.
Mesh FullMesh(uint32_t vertices, std::vector<uint32_t> indices)
{
    Mesh mesh;
    DetailLevel level;
    // Vertex i sits at (i, 0.5, -2), so one x coordinate tells which vertex came back: entry 3 *
    // 65539 of the positions is 65539. The indices are not checked against the vertex count; a
    // caller has to pass ones below it.
    for (uint32_t i = 0; i < vertices; ++i) {
        level.fPositions.insert(level.fPositions.end(), {double(i), 0.5, -2.0});
        level.fNormals.insert(level.fNormals.end(), {0.0, 0.0, 1.0});
        level.fVertexIDs.insert(level.fVertexIDs.end(), {1.0f, 2.0f, 3.0f});
    }
    // The next line copies the level into the mesh, so the indices have to be in place before it.
    level.fIndices = std::move(indices);
    mesh.fDetailLevels.push_back(level);
    mesh.fColor[0] = 0.25f, mesh.fColor[1] = 0.5f, mesh.fColor[2] = 0.75f, mesh.fColor[3] = 1.0f;
    mesh.fFlags = 0x400;
    return mesh;
}

// Both engines are up for each test: most tests write or export with the first and read back into
// the second, so a value found in the second came through the files and not through shared tables.
class SceneFilesTest : public GLTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the engines, and TearDown takes it down after them, so
        // both engines start and stop within its lifetime.
        GLTest::SetUp();
        // A fatal failure here skips the test body, but TearDown still runs and calls Deinitialize
        // on both engines.
        ASSERT_EQ(first.Initialize(&services), 0);
        ASSERT_EQ(second.Initialize(&services), 0);
    }
    void TearDown() override
    {
        first.Deinitialize();
        second.Deinitialize();
        // The results of the removals are ignored on purpose: a test may have deleted one half
        // itself or stopped before writing, and neither is a failure.
        for (const std::string& base : bases) {
            std::remove((base + ".ydscene").c_str());
            std::remove((base + ".ydmaterials").c_str());
        }
        GLTest::TearDown();
    }
    // The base is noted before anything is written to it, so the files are removed even when the
    // test stops at a fatal check. The answer is a copy, which later additions to the list can't
    // disturb.
    std::string Base(const char* name)
    {
        bases.push_back(TempBase(name));
        return bases.back();
    }
    // Declared ahead of the engines and therefore destroyed after them: both were given a pointer
    // to it in SetUp.
    QuietServices services;
    GraphicsEngine first, second;
    std::vector<std::string> bases;
    // A quarter turn about z, then a shift.
    double turn[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 4, -3, 2.5, 1};
};

// Records what ReadSceneStream delivers. It keeps the calls as plain numbers so that a case can be
// compared with one array.
struct KeptScene : ISceneHandler {
    IMeshAccess* BeginObject(uint64_t id, uint64_t meshes, uint32_t flag) override
    {
        begun.push_back({id, meshes, flag});
        // No mesh access is offered. The reader goes on all the same: the valid cases below still
        // get their mesh and their instance.
        return nullptr;
    }
    int32_t AddMesh(IMeshData* mesh) override
    {
        // Emptied for each mesh, so the list holds the indices of the last mesh and not a run of
        // several. A primitive is a triangle here, hence three indices for each.
        indices.clear();
        for (uint32_t i = 0; i < 3 * mesh->GetPrimitiveCount(); ++i)
            indices.push_back(mesh->GetIndex(i));
        ++meshes;
        return 0;
    }
    void AddInstance(const InstanceKey& key, int32_t state, const double* transform) override
    {
        // Two key words and the state go into one array. For the text that OneObject makes this is
        // {3, 4, 0}.
        instances.push_back({key.words[1], key.words[2], uint64_t(state)});
        // The pointer is kept, not the sixteen numbers, so it is good just as long as the matrix
        // behind it.
        transforms.push_back(transform);
    }
    std::vector<std::array<uint64_t, 3>> begun, instances;
    std::vector<uint32_t> indices;
    std::vector<const double*> transforms;
    int meshes = 0;
};

}  // namespace

TEST_F(SceneFilesTest, AWrittenSceneReadIntoASecondEngineGivesTheSameTables)
{
    GraphicObject& object = first.fObjects[42];
    // Indices past 16 bits are written and must come back as written.
    object.AddMesh(kSolidClass, FullMesh(65540, {0, 65536, 65539}));
    InstanceMetaData data;
    // The instance points to the fixture's array and holds no copy. This is why the text file can
    // be searched for the address of that array further down.
    data.fTransformPtr = turn;
    data.fKind = 2;
    InstanceKey key;
    // Four different words, so that a dropped or swapped one shows. The notes below count the
    // key's members from 1: members 2 and 3 are words[1] and words[2].
    key.words[0] = 5, key.words[1] = 7, key.words[2] = 9, key.words[3] = 11;
    object.AddInstance(key, data);
    Camera camera;
    camera.fEye[0] = 1, camera.fEye[1] = 2, camera.fEye[2] = 30;
    camera.fTarget[2] = -1;
    camera.fProjectionType = 1;
    camera.fCameraID = 0xABCDEF;
    camera.fViewport[2] = 640, camera.fViewport[3] = 480;
    // Placed ahead of whatever cameras the engine already has; the read-back also looks for the
    // stored camera at the front of the second engine's list.
    first.GetGeometryEngine()->GetCameras().insert(first.GetGeometryEngine()->GetCameras().begin(),
                                                           camera);
    auto stored = std::make_shared<Material>();
    // The ID is set by hand to the key of the table entry. The two have to agree, since the
    // material is looked up by 17 again after the round trip.
    stored->fID = 17;
    stored->fColor[0] = 0.25f, stored->fColor[3] = 0.5f;
    first.GetMaterialMgr()->fMaterials[17] = stored;

    const std::string base = Base("roundtrip");
    ASSERT_EQ(first.SerializeScene(base), 0);
    std::ifstream text(base + ".ydscene");
    std::string line;
    // This takes the object count and its newline, so the remainder collected below starts at the
    // second line of the file.
    std::getline(text, line);
    EXPECT_EQ(line, "1");
    std::stringstream all;
    all << text.rdbuf();
    // The camera ID is written as sixteen hexadecimal digits, upper case and padded with zeros on
    // the left.
    EXPECT_NE(all.str().find("0000000000ABCDEF\n"), std::string::npos);
    // The instance block: 0, 0, key member 2, the instance data's first word
    // (its transform pointer's value), key member 3, the state.
    const std::string instanceLines = "\n1\n0\n0\n7\n" +
                                      std::to_string(reinterpret_cast<uintptr_t>(static_cast<const double*>(turn))) +
                                      "\n9\n2\n";
    EXPECT_NE(all.str().find(instanceLines), std::string::npos);
    // The surface record opens with 0 whatever the mesh's material.
    EXPECT_NE(all.str().find("\n1\n0\n0.25 0.5 0.75 1\n"), std::string::npos) << all.str().substr(0, 200);

    // False is the answer of a load that went through; true means that nothing was read, as the
    // test with a missing half shows.
    ASSERT_FALSE(second.DeSerializeScene(base, nullptr, nullptr));
    auto& objects = second.fObjects;
    ASSERT_EQ(objects.size(), 1u);
    GraphicObject& read = objects.at(42);
    ASSERT_EQ(read.fSolid.size(), 1u);
    // A level is reached through back() here, while FullMesh made just one, so this is the same
    // level that was written.
    const DetailLevel& level = read.fSolid[0].fDetailLevels.back();
    EXPECT_EQ(level.fIndices, (std::vector<uint32_t>{0, 65536, 65539}));
    EXPECT_EQ(level.fPositions.size(), 3u * 65540);
    EXPECT_EQ(level.fPositions[3 * 65539], 65539.0);
    // The mesh's own 0x400 bit travels as the object flag, not in the mesh.
    EXPECT_EQ(read.fSolid[0].fFlags, 0x80);
    EXPECT_FLOAT_EQ(read.fSolid[0].fColor[2], 0.75f);
    ASSERT_EQ(read.fInstances.size(), 1u);
    const auto& [readKey, readData] = *read.fInstances.begin();
    // Members 2 and 3 of the key survive; the others come back as 0.
    EXPECT_EQ(readKey.words[0], 0u);
    EXPECT_EQ(readKey.words[1], 7u);
    EXPECT_EQ(readKey.words[2], 9u);
    EXPECT_EQ(readKey.words[3], 0u);
    EXPECT_EQ(readData.fKind, 2);
    ASSERT_NE(readData.fTransformPtr, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(readData.fTransformPtr[i], turn[i], 1e-5 * (1 + std::fabs(turn[i]))) << i;
    // The transform is the process's, not the engine's: it is the last one
    // the process-wide list took.
    {
        // Whatever the call leaves in this lock is let go at the closing brace, ahead of the next
        // load, which adds to the same list.
        std::unique_lock<std::mutex> lock;
        SceneTransformStore& kept = SceneFileTransforms(lock);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(readData.fTransformPtr, kept.back().data());
    }
    // The stored camera went to the geometry engine.
    const auto& cameras = second.GetGeometryEngine()->GetCameras();
    ASSERT_FALSE(cameras.empty());
    EXPECT_EQ(cameras.front().fEye[2], 30);
    EXPECT_EQ(cameras.front().fCameraID, 0xABCDEFu);
    EXPECT_EQ(cameras.front().fViewport[2], 640);
    // The file keeps the material's colour; the material comes back under
    // its ID in the white texture colour its provider answers (the meshes
    // keep their own colours).
    std::ifstream binary(base + ".ydmaterials", std::ios::binary);
    const std::string stream((std::istreambuf_iterator<char>(binary)), std::istreambuf_iterator<char>());
    // A header of 12 bytes and one record of 28: the ID takes 4, the colour four floats or 16, and
    // the two texture offsets 4 each. With no textures there is nothing after the record.
    ASSERT_EQ(stream.size(), 12u + 28u);
    float storedRed = 0, storedOpacity = 0;
    // The record starts at 12 and its colour 4 bytes later, after the ID, so red is at byte 16 and
    // opacity, the fourth float, at byte 28. Copying the bytes avoids reading a float through a
    // char pointer.
    std::memcpy(&storedRed, stream.data() + 12 + 4, 4);
    std::memcpy(&storedOpacity, stream.data() + 12 + 16, 4);
    EXPECT_FLOAT_EQ(storedRed, 0.25f);
    EXPECT_FLOAT_EQ(storedOpacity, 0.5f);
    auto material = second.GetMaterialMgr()->Find(17);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(std::vector<float>(material->fColor, material->fColor + 4), (std::vector<float>{1, 1, 1, -1}));

    // Loading the stream alone answers the stored camera: view matrix, eye,
    // target, projection type, in that order. Eye and target take three
    // doubles each and nothing past them.
    double view[16] = {};
    // The fourth entries are markers: a load that stored four doubles instead of three would
    // replace the 99.
    double eye[4] = {0, 0, 0, 99}, target[4] = {0, 0, 0, 99};
    int32_t type = 0;
    size_t before = 0;
    {
        std::unique_lock<std::mutex> lock;
        // The list is shared by the whole process and already holds matrices from earlier loads,
        // so the check at the end compares against this size and not against a fixed number.
        before = SceneFileTransforms(lock).size();
    }
    second.LoadSceneWithDeSerializedCamera((base + ".ydscene").c_str(), view, eye, target, &type);
    EXPECT_EQ(eye[1], 2);
    EXPECT_EQ(eye[2], 30);
    EXPECT_EQ(eye[3], 99) << "three doubles only";
    EXPECT_EQ(target[2], -1);
    EXPECT_EQ(target[3], 99) << "three doubles only";
    EXPECT_EQ(type, 1);
    // No view matrix was set on the camera, and these are exact ones. The eye at (1, 2, 30) is off
    // the axis of the target, so a matrix worked out from the two would be turned a little.
    EXPECT_EQ(view[0], 1);
    EXPECT_EQ(view[5], 1);
    std::unique_lock<std::mutex> lock;
    // The file holds one instance, so the load adds one matrix. Those of the earlier load stay,
    // because instances of the second engine still point into them.
    EXPECT_EQ(SceneFileTransforms(lock).size(), before + 1) << "the list only grows";
}

TEST_F(SceneFilesTest, AnEmptyEngineWritesTheDefaultCameraAndAMissingHalfReadsNothing)
{
    // With the list emptied the writer has no camera of the engine to store, so what it puts in
    // the file is its default.
    first.GetGeometryEngine()->GetCameras().clear();
    const std::string base = Base("empty");
    ASSERT_EQ(first.SerializeScene(base), 0);
    std::ifstream text(base + ".ydscene");
    std::stringstream all;
    all << text.rdbuf();
    // With no objects the count 0 is followed at once by the camera.
    EXPECT_EQ(all.str().substr(0, 8), "0\n0 0 0\n");
    // The sixteen numbers of the identity are each followed by a space, the last one too, which is
    // why the text has a space before the newline.
    EXPECT_NE(all.str().find("1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 \n"), std::string::npos);
    EXPECT_NE(all.str().find("\n0 0 0 0\n"), std::string::npos);
    // Opened at its end, so the position is the file's length. Twelve bytes are the header alone;
    // the check allows more, since it makes no claim about materials the engine may hold by
    // itself.
    std::ifstream binary(base + ".ydmaterials", std::ios::binary | std::ios::ate);
    EXPECT_GE(static_cast<long>(binary.tellg()), 12);

    // Only the scene half present: true, nothing read.
    std::remove((base + ".ydmaterials").c_str());
    // Asking for key 3 creates the object. It serves as a marker: the size of 1 after the failed
    // load shows that the engine's objects were neither cleared nor added to.
    second.fObjects[3];
    EXPECT_TRUE(second.DeSerializeScene(base, nullptr, nullptr));
    EXPECT_EQ(second.fObjects.size(), 1u);
    // A missing file for the camera load leaves the outputs at defaults.
    int32_t type = 7;
    // The three null pointers are the matrix, eye and target outputs, which the call has to accept
    // as not wanted. The type started at 7, so the 0 shows that it was written.
    second.LoadSceneWithDeSerializedCamera((base + ".none").c_str(), nullptr, nullptr, nullptr, &type);
    EXPECT_EQ(type, 0);
    // A null path and a path without a file must both simply return; there is no answer to check.
    second.LoadMaterialsFile(nullptr);
    second.LoadMaterialsFile((base + ".none").c_str());
}

// A mesh without levels is given a default one, which it keeps; written
// empty, it reads back invalid, so its object gets no instances.
TEST_F(SceneFilesTest, AMeshWithoutLevelsIsGivenADefaultOne)
{
    GraphicObject& object = first.fObjects[6];
    object.AddMesh(kSolidClass, Mesh());
    // Emptied on the stored mesh after AddMesh, so the writer meets a mesh without a level
    // whatever the default mesh or AddMesh put there.
    object.fSolid.back().fDetailLevels.clear();
    object.AddInstance(InstanceKey(), InstanceMetaData());
    const std::string base = Base("nolevel");
    ASSERT_EQ(first.SerializeScene(base), 0);
    ASSERT_EQ(object.fSolid.size(), 1u);
    // Saving changes the engine's own mesh here. ExportScene does not: its test of a part without
    // a level finds the part still without one afterwards.
    EXPECT_EQ(object.fSolid.front().fDetailLevels.size(), 1u) << "the stored mesh keeps its default level";
    ASSERT_FALSE(second.DeSerializeScene(base, nullptr, nullptr));
    // Either outcome counts, an object without instances or no object at all. The count is asked
    // first because at() throws for a missing key.
    EXPECT_TRUE(second.fObjects.count(6) == 0 || second.fObjects.at(6).fInstances.empty());
}

// One object with one mesh whose lists are given as text, and one instance.
std::string OneObject(const std::string& mesh)
{
    // The text after the mesh is the instance block: one instance, then 0, 0, key member 2 as 3,
    // the data word 0, key member 3 as 4, the state 0 and an identity matrix. It is joined
    // straight on, so the mesh text has to end with a newline.
    return "1\n8\n0\n0\n0\n1\n" + mesh + "1\n0\n0\n3\n0\n4\n0\n1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
}

TEST(SceneStreamReader, DamagedOrInvalidMeshesGiveNoInstancesAndNoAllocationByCount)
{
    // What follows the last list of a mesh. Its first number is the element count and the 0 after
    // the colour is the number of textures; two of the cases below repeat this text with just one
    // of these changed.
    const std::string tail = "1\n1\n0\n0.1 0.2 0.3 1\n0\n1\n1\n0\n";
    struct Case {
        const char* name;
        std::string text;
        int meshes;
        size_t instances;
        size_t read;  // transforms read, delivered or not
    };
    // An invalid mesh is refused but still read to its end, so the reader finds the instance
    // behind it: no mesh, no instance delivered, one transform read. In the case of the index past
    // the vertices, three points allow 0 to 2 and the last index is 3. The huge counts are 2 to
    // the 64th less 1; the reader has to stop when the text runs out instead of reserving room or
    // looping by them.
    const Case cases[] = {
        {"valid", OneObject("0\n0\n3\n0 0 0\n1 0 0\n0 1 0\n3\n0 0 1\n0 0 1\n0 0 1\n3\n0\n1\n2\n1\n1 1 1\n" + tail), 1, 1, 1},
        {"no normals, no triples", OneObject("0\n0\n3\n0 0 0\n1 0 0\n0 1 0\n0\n3\n0\n1\n2\n0\n" + tail), 1, 1, 1},
        {"no points", OneObject("0\n0\n0\n3\n0 0 1\n0 0 1\n0 0 1\n3\n0\n1\n2\n1\n1 1 1\n" + tail), 0, 0, 1},
        {"no element count",
         OneObject("0\n0\n3\n0 0 0\n1 0 0\n0 1 0\n0\n3\n0\n1\n2\n0\n" + std::string("0\n1\n0\n0.1 0.2 0.3 1\n0\n1\n1\n0\n")), 0, 0, 1},
        {"index past the vertices",
         OneObject("0\n0\n3\n0 0 0\n1 0 0\n0 1 0\n3\n0 0 1\n0 0 1\n0 0 1\n3\n0\n1\n3\n1\n1 1 1\n" + tail), 0, 0, 1},
        {"textures without coordinates",
         OneObject("0\n0\n3\n0 0 0\n1 0 0\n0 1 0\n3\n0 0 1\n0 0 1\n0 0 1\n3\n0\n1\n2\n1\n1 1 1\n"
                   "1\n1\n0\n0.1 0.2 0.3 1\n2\n1\n1\n0\n"), 0, 0, 1},
        {"huge point count, short stream", "1\n8\n0\n0\n0\n1\n0\n0\n18446744073709551615\n0 0 0\n", 0, 0, 0},
        {"huge object count", "18446744073709551615\n", 0, 0, 0},
        {"text where numbers belong", "1\n8\nabc\n", 0, 0, 0},
        // A stream that ends inside an instance still delivers it.
        {"ends inside the transform",
         "1\n8\n0\n0\n0\n1\n0\n0\n3\n0 0 0\n1 0 0\n0 1 0\n0\n3\n0\n1\n2\n0\n" + tail +
             "1\n0\n0\n3\n0\n4\n0\n1 0 0",
         1, 1, 1},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        KeptScene scene;
        Camera camera;
        // A store of the case's own, in place of the process-wide one, so its size counts the
        // transforms of this text alone.
        SceneTransformStore transforms;
        ReadSceneStream(in, scene, camera, transforms);
        EXPECT_EQ(scene.meshes, c.meshes) << c.name;
        EXPECT_EQ(scene.instances.size(), c.instances) << c.name;
        EXPECT_EQ(transforms.size(), c.read) << c.name;
        // The cases that deliver an instance share the same key numbers and the same triangle, so
        // one pair of checks serves them. This includes the text that breaks off inside the
        // transform.
        if (c.instances == 1) {
            EXPECT_EQ(scene.instances[0], (std::array<uint64_t, 3>{3, 4, 0}));
            EXPECT_EQ(scene.indices, (std::vector<uint32_t>{0, 1, 2}));
        }
    }
}

namespace {
// Asks the provider during the call and keeps the answers, not the provider, so nothing here
// depends on how long the provider lives. It serves both the stream reader and ExportScene.
struct KeptMaterials : IMaterialsHandler {
    int32_t AddMaterial(int64_t id, const float rgba[4], IMaterialProvider* material) override
    {
        ids.push_back(id);
        alpha.push_back(rgba[3]);
        // A fresh image for each material, so a material without a texture records a height of 0
        // and not the height of the one before.
        TextureImage image;
        textured.push_back(material->GetColorTexture(image));
        heights.push_back(image.height);
        // Once one material says no, this stays false for the rest, so a single check at the end
        // covers them.
        usesColor = usesColor && material->UsesColor();
        return 0;
    }
    std::vector<int64_t> ids;
    std::vector<float> alpha;
    std::vector<bool> textured;
    std::vector<int32_t> heights;
    bool usesColor = true;
};

void Put(std::string& s, uint32_t w)
{
    // Low byte first, whatever the byte order of the machine: 0x59444D41 is stored as 41 4D 44 59,
    // the same four bytes that FileHeader writes as text.
    for (int i = 0; i < 4; ++i)
        s.push_back(char(w >> (8 * i)));
}

// Header and one record whose first texture block is at `offset`, then a
// block of an RGB texture 2 pixels wide, 3 bytes a pixel (so 4 high at 24
// bytes) with `dataBytes` said and `present` given.
std::string Materials(uint32_t code, uint32_t count, uint32_t offset, uint32_t dataBytes, uint32_t present)
{
    std::string s;
    // The count is written as given and not tied to the one record that follows, so a case can
    // claim more records than there are.
    Put(s, code), Put(s, 1), Put(s, count);
    Put(s, 23);
    for (float f : {0.1f, 0.2f, 0.3f, 0.4f}) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Put(s, bits);
    }
    // The offsets count from the start of the file. With a header of 12 and a record of 28 bytes
    // the block starts at 40, the offset the good cases pass. The second offset, 0, says there is
    // no second texture.
    Put(s, offset), Put(s, 0);
    Put(s, 1), Put(s, 2), Put(s, 2), Put(s, 3), Put(s, dataBytes);
    // The number of bytes really present is separate from the number stated in the block, so a
    // case can state more than the stream holds.
    s.append(present, '\x7f');
    return s;
}
}  // namespace

TEST(MaterialsStreamReader, RecordsAndBlocksMustFitTheStream)
{
    struct Case {
        const char* name;
        std::string bytes;
        size_t materials;
        bool textured;
        int32_t height;
    };
    // Damage to a block costs the material its image but not the material; damage to the header or
    // the count costs everything, even the one good record behind a count of 1000000. The wrong
    // code has the right bytes in reverse order. The short header is made from a C string and so
    // ends at its first zero byte, at 5 bytes of the 12.
    const Case cases[] = {
        {"texture of 2 x 4 pixels", Materials(0x59444D41, 1, 40, 24, 24), 1, true, 4},
        {"no texture block", Materials(0x59444D41, 1, 0, 24, 24), 1, false, 0},
        {"empty texture block", Materials(0x59444D41, 1, 40, 0, 0), 1, false, 0},
        {"block data past the end", Materials(0x59444D41, 1, 40, 2400, 24), 1, false, 0},
        {"block offset past the end", Materials(0x59444D41, 1, 4000, 24, 24), 1, false, 0},
        {"more records than bytes", Materials(0x59444D41, 1000000, 40, 24, 24), 0, false, 0},
        {"wrong code", Materials(0x41444D59, 1, 40, 24, 24), 0, false, 0},
        {"short header", std::string("AMDY\1\0\0"), 0, false, 0},
    };
    // A stream past the cap gives nothing, one at the cap everything.
    {
        // The stream is 12 + 28 + 20 + 24 = 84 bytes long, so the caps of 83 and 84 lie on the two
        // sides of the limit. A stream one byte too long is refused whole, not read up to the cap.
        const std::string whole = Materials(0x59444D41, 1, 40, 24, 24);
        std::istringstream over(whole, std::ios::binary), at(whole, std::ios::binary);
        KeptMaterials none, one;
        ReadMaterialsStream(over, none, whole.size() - 1);
        ReadMaterialsStream(at, one, whole.size());
        EXPECT_TRUE(none.ids.empty());
        EXPECT_EQ(one.ids.size(), 1u);
    }
    for (const Case& c : cases) {
        std::istringstream in(c.bytes, std::ios::binary);
        KeptMaterials handler;
        ReadMaterialsStream(in, handler);
        ASSERT_EQ(handler.ids.size(), c.materials) << c.name;
        // The other cases deliver no material, and their lists have no first entry to look at.
        if (c.materials == 1) {
            EXPECT_EQ(handler.ids[0], 23) << c.name;
            EXPECT_FLOAT_EQ(handler.alpha[0], 0.4f) << c.name;
            EXPECT_EQ(handler.textured[0], c.textured) << c.name;
            EXPECT_EQ(handler.heights[0], c.height) << c.name;
            EXPECT_TRUE(handler.usesColor) << c.name;
        }
    }
}

namespace {

// The pieces of a materials file as the format lays them out.
std::string FileHeader(uint32_t count)
{
    std::string s = "AMDY";
    Put(s, 1), Put(s, count);
    return s;
}

// The last two arguments are the file offsets of the colour image and the mask, with 0 for none. A
// negative ID is stored as its 32-bit pattern, so -5 becomes 0xFFFFFFFB, and the reader has to
// restore the sign.
std::string FileRecord(int32_t id, const std::array<float, 4>& rgba, uint32_t color, uint32_t mask)
{
    std::string s;
    Put(s, static_cast<uint32_t>(id));
    for (float f : rgba) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Put(s, bits);
    }
    Put(s, color), Put(s, mask);
    return s;
}

std::string ImageBlock(uint32_t format, uint32_t code, uint32_t width, uint32_t bytesPerPixel, uint32_t byteCount,
                       const std::string& pixels)
{
    // Five words or 20 bytes, then the pixels. The stated byte count is not taken from the pixels
    // given, which lets a test make them disagree. The height is not stored: it follows from byte
    // count, width and bytes per pixel.
    std::string s;
    Put(s, format), Put(s, code), Put(s, width), Put(s, bytesPerPixel), Put(s, byteCount);
    return s + pixels;
}

// One image as a material provider answers it.
struct SeenImage {
    // An order of -1 means not asked. AskingMaterials fills it in for the colour image; the mask
    // keeps the -1.
    bool given = false;
    int32_t width = 0, height = 0, channels = 0, bytesPerRow = 0, order = -1;
    std::vector<unsigned char> rows;  // bytes per row times height
};

SeenImage Seen(bool given, const void* pixels, int32_t width, int32_t height, int32_t channels, int32_t bytesPerRow)
{
    SeenImage seen{given, width, height, channels, bytesPerRow, -1, {}};
    if (given && pixels != nullptr) {
        const auto* bytes = static_cast<const unsigned char*>(pixels);
        // The rows are copied while the provider is still there, padding included, so the checks
        // can run after the reader has returned.
        seen.rows.assign(bytes, bytes + size_t(bytesPerRow) * size_t(height));
    }
    return seen;
}

// Everything a materials handler can ask of each material it is given.
struct AskingMaterials : IMaterialsHandler {
    struct Seen {
        int64_t id = 0;
        std::array<float, 4> rgba{};
        SeenImage color, mask;
        int32_t mode = 0;
        float textureRGB[3] = {0, 0, 0}, rgb[3] = {0, 0, 0};
        float opacity = 0;
        bool hasTextures = false, usesColor = false, selects = false;
    };
    // Counts the announcements of a materials total, so that the test can show the stream reader
    // makes none.
    void BeginMaterials(uint64_t) override { ++announced; }
    int32_t AddMaterial(int64_t id, const float rgba[4], IMaterialProvider* material) override
    {
        Seen seen;
        seen.id = id;
        std::copy(rgba, rgba + 4, seen.rgba.begin());
        // No record in the tests that use this handler has this ID, so a true answer does not come
        // from a matching ID.
        seen.selects = material->SetMaterial(12345);
        TextureImage image;
        const bool color = material->GetColorTexture(image);
        // Inside this struct the plain name means the nested type, so the function of the same
        // name needs the leading colons.
        seen.color = ::Seen(color, image.pixels, image.width, image.height, image.channels, image.bytesPerRow);
        seen.color.order = image.trailing;
        const void* pixels = nullptr;
        int32_t width = 0, height = 0, channels = 0, row = 0;
        bool transparent = true, opaque = false;
        const bool mask = material->GetMaskTexture(pixels, width, height, channels, row, transparent, opaque);
        seen.mask = ::Seen(mask, pixels, width, height, channels, row);
        EXPECT_TRUE(material->GetTextureColor(seen.mode, seen.textureRGB));
        EXPECT_TRUE(material->GetColor(seen.rgb));
        seen.opacity = material->GetOpacity();
        seen.hasTextures = material->HasTextures();
        seen.usesColor = material->UsesColor();
        materials.push_back(seen);
        return 0;
    }
    int announced = 0;
    std::vector<Seen> materials;
};

}  // namespace

// A file built byte by byte: two records, the first with a one-byte colour
// image and a four-channel mask, the second with its colour image's
// block past the end of the file.
TEST(MaterialsStreamReader, AFileLaidOutByteByByteGivesItsMaterialsAndImages)
{
    // The colour block starts after the header and two records, at 68. Its 20 header bytes and 6
    // pixels put the mask at 94, and the file ends at 122, so the second record's offset of 5000
    // points past it.
    const uint32_t colorAt = 12 + 2 * 28, maskAt = colorAt + 20 + 6;
    const std::string bytes = FileHeader(2) + FileRecord(-5, {0.1f, 0.2f, 0.3f, 0.4f}, colorAt, maskAt) +
                              FileRecord(7, {0.5f, 0.6f, 0.7f, 0.8f}, 5000, 0) +
                              ImageBlock(0, 2, 3, 1, 6, std::string("\1\2\3\4\5\6", 6)) +
                              ImageBlock(2, 2, 1, 4, 8, "ABCDEFGH");
    std::istringstream in(bytes, std::ios::binary);
    AskingMaterials handler;
    ReadMaterialsStream(in, handler);
    EXPECT_EQ(handler.announced, 0) << "the reader announces no count";
    ASSERT_EQ(handler.materials.size(), 2u);
    const AskingMaterials::Seen& first = handler.materials[0];
    const AskingMaterials::Seen& second = handler.materials[1];
    EXPECT_EQ(first.id, -5) << "the ID is signed";
    EXPECT_EQ(second.id, 7);
    EXPECT_EQ(first.rgba, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(second.rgba, (std::array<float, 4>{0.5f, 0.6f, 0.7f, 0.8f}));
    // The one-byte image's rows follow one another: 3 bytes apart, 6 bytes
    // of one byte a pixel three wide making two rows.
    ASSERT_TRUE(first.color.given);
    EXPECT_EQ((std::array<int32_t, 4>{first.color.width, first.color.height, first.color.channels,
                                      first.color.bytesPerRow}),
              (std::array<int32_t, 4>{3, 2, 1, 3}));
    EXPECT_EQ(first.color.rows, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(first.color.order, 1);
    // The mask: format 2 holds four channels, its rows as stored.
    ASSERT_TRUE(first.mask.given);
    EXPECT_EQ((std::array<int32_t, 4>{first.mask.width, first.mask.height, first.mask.channels,
                                      first.mask.bytesPerRow}),
              (std::array<int32_t, 4>{1, 2, 4, 4}));
    EXPECT_EQ(std::string(first.mask.rows.begin(), first.mask.rows.end()), "ABCDEFGH");
    EXPECT_FALSE(second.color.given) << "a block past the end is no image";
    EXPECT_FALSE(second.mask.given);
    for (const AskingMaterials::Seen& seen : handler.materials) {
        EXPECT_TRUE(seen.selects);
        EXPECT_EQ(seen.mode, 1) << seen.id;
        EXPECT_EQ(std::vector<float>(seen.textureRGB, seen.textureRGB + 3), (std::vector<float>{1, 1, 1})) << seen.id;
        EXPECT_EQ(std::vector<float>(seen.rgb, seen.rgb + 3), std::vector<float>(seen.rgba.begin(), seen.rgba.begin() + 3))
            << seen.id;
        EXPECT_EQ(seen.opacity, 1.0f) << "the opacity travels in the colour record";
        // This holds for material 7 as well, although its one image could not be read.
        EXPECT_TRUE(seen.hasTextures) << seen.id;
        EXPECT_TRUE(seen.usesColor) << seen.id;
    }
}

// One image block of each kind behind a single record.
TEST(MaterialsStreamReader, AnImageBlockGivesItsRowsOrNoImage)
{
    struct Case {
        const char* name;
        std::string block;
        bool given;
        int32_t channels, bytesPerRow, order;
        // The first byte of the second row shows whether the row length is right: an RGB row of
        // two pixels is 6 bytes, so the second row of the alphabet starts with 'g'.
        unsigned char secondRowStart;
    };
    const std::string rgbRows = "abcdefghijklmnop";
    // The height is the byte count divided by the row length, rounded down: 8 bytes in rows of 3
    // give two rows with 2 bytes left over, and 2 bytes give no row and so no image. Format 2
    // needs four channels, which 2 bytes a pixel can't hold. The cut header is built with its
    // length, since it contains zero bytes.
    const Case cases[] = {
        {"one byte", ImageBlock(0, 2, 3, 1, 6, "xyzXYZ"), true, 1, 3, 1, 'X'},
        {"one byte, part of a row left over", ImageBlock(0, 2, 3, 1, 8, "xyzXYZ--"), true, 1, 3, 1, 'X'},
        {"RGB", ImageBlock(1, 2, 2, 3, 12, "abcdefghijkl"), true, 3, 6, 1, 'g'},
        {"BGRA is blue first", ImageBlock(4, 2, 1, 4, 8, "bgrabgra"), true, 4, 4, 0, 'b'},
        {"an unknown format has three channels", ImageBlock(9, 2, 2, 3, 12, "abcdefghijkl"), true, 3, 6, 1, 'g'},
        {"no bytes per pixel", ImageBlock(0, 2, 3, 0, 6, "xyzXYZ"), false, 0, 0, 0, 0},
        {"no width", ImageBlock(0, 2, 0, 1, 6, "xyzXYZ"), false, 0, 0, 0, 0},
        {"less than a row", ImageBlock(0, 2, 3, 1, 2, "xy"), false, 0, 0, 0, 0},
        {"pixels shorter than their channels", ImageBlock(2, 2, 2, 2, 8, "rgbargba"), false, 0, 0, 0, 0},
        {"pixels past the end", ImageBlock(0, 2, 3, 1, 80, "xyzXYZ"), false, 0, 0, 0, 0},
        {"a header cut short", std::string("\0\0\0\0\2\0\0", 7), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The offset 40 is the end of the header and the single record, where the block is
        // appended.
        const std::string bytes = FileHeader(1) + FileRecord(3, {1, 1, 1, 1}, 40, 0) + c.block;
        std::istringstream in(bytes, std::ios::binary);
        AskingMaterials handler;
        ReadMaterialsStream(in, handler);
        ASSERT_EQ(handler.materials.size(), 1u) << c.name << ": the material comes all the same";
        const SeenImage& image = handler.materials[0].color;
        ASSERT_EQ(image.given, c.given) << c.name;
        // The remaining numbers of a case without an image are fillers and mean nothing.
        if (!c.given)
            continue;
        // The good blocks are laid out to be two rows high, so the height needs no column of its
        // own.
        EXPECT_EQ(image.height, 2) << c.name;
        EXPECT_EQ(image.channels, c.channels) << c.name;
        EXPECT_EQ(image.bytesPerRow, c.bytesPerRow) << c.name;
        EXPECT_EQ(image.order, c.order) << c.name;
        ASSERT_EQ(image.rows.size(), size_t(2 * c.bytesPerRow)) << c.name;
        EXPECT_EQ(image.rows[size_t(c.bytesPerRow)], c.secondRowStart) << c.name;
    }
}

// A read mesh names its material as the materials file does: a 32-bit ID
// widened with its sign.
TEST(SerializedMeshDataTest, TheMaterialIdIsThirtyTwoBitsWidenedWithTheirSign)
{
    // 0x7FFFFFFF is the last value that stays as it is. From 0x80000000 on the top bit of the 32
    // is set and fills the upper half: 0xFFFFFFFE is -2 and comes back as the 64-bit -2.
    const std::pair<uint64_t, uint64_t> cases[] = {
        {0, 0}, {7, 7}, {0x7FFFFFFF, 0x7FFFFFFF}, {0x80000000u, 0xFFFFFFFF80000000ull}, {0xFFFFFFFEu, ~uint64_t(1)}};
    for (const auto& [stored, answered] : cases) {
        SceneFileMesh mesh;
        mesh.materialID = stored;
        SerializedMeshData data(mesh);
        float rgba[4];
        // A value that is none of the expected answers, so an ID left unwritten fails the check.
        uint64_t id = 12345;
        bool repeatH = false, repeatV = false;
        EXPECT_TRUE(data.GetSolidAttributes(rgba, id, repeatH, repeatV));
        EXPECT_EQ(id, answered) << stored;
    }
}

// The populator has one object open at a time and one mesh access for it.
TEST_F(SceneFilesTest, TheScenePopulatorFillsTheOpenObjectThroughOneMeshAccess)
{
    GraphicsEngine& engine = second;
    // Flags left from before. The check for 0x100 further down shows that they are replaced and
    // not added to.
    engine.fObjects[8].fChangeFlags = 0x7;
    SceneFileMesh triangle;
    triangle.points = {1, 2, 3, 4, 2, 3, 1, 5, 3};
    triangle.indices = {0, 1, 2};
    triangle.elementCount = 3;
    SerializedMeshData data(triangle);
    // The instance keeps a pointer to this array, so it has to live until the last check, outside
    // the block of the populator.
    double turnAndShift[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 4, -3, 2.5, 1};
    InstanceKey key;
    key.words[1] = 6;
    {
        // The block ends the populator before the final checks, which shows that the instance it
        // added stays with the engine's object.
        QuorvScenePopulator populator(engine.fObjects, &engine, &engine.GetSystems());
        // Without an open object a mesh is refused with 1 and an instance is dropped without a
        // word, even though object 8 exists.
        EXPECT_EQ(populator.AddMesh(&data), 1) << "no object open";
        populator.AddInstance(key, 2, turnAndShift);
        EXPECT_TRUE(engine.fObjects[8].fInstances.empty());

        IMeshAccess* access = populator.BeginObject(8, 2, 2);
        ASSERT_NE(access, nullptr);
        // Both outputs start at 0, which is neither of the expected answers, so the checks show
        // that the access wrote them.
        uint64_t target = 0;
        int32_t mode = 0;
        access->GetTargetMesh(target, mode);
        EXPECT_EQ(target, ~uint64_t(0)) << "every part";
        EXPECT_EQ(mode, -1);
        EXPECT_EQ(populator.AddMesh(&data), 0);
        EXPECT_EQ(populator.AddMesh(&data), 0);
        // The reference is used again after the second BeginObject, so reopening must keep the
        // same object in place.
        GraphicObject& object = engine.fObjects[8];
        EXPECT_EQ(object.fChangeFlags, 0x100) << "not dirty";
        EXPECT_EQ(object.fIsOccluder, 1) << "bit 1 of the flags";
        EXPECT_EQ(object.ClassState(0), 8);
        ASSERT_EQ(object.fSolid.size(), 2u);
        EXPECT_EQ(object.fSolid[1].fMeshByte3, 1) << "a read solid is closed";
        EXPECT_EQ(object.fSolid[1].fMeshValue, 0) << "its normal value";
        populator.AddInstance(key, 2, turnAndShift);

        // The same key again reopens the object: its parts so far stay.
        EXPECT_NE(populator.BeginObject(8, 1, 1), nullptr);
        EXPECT_EQ(populator.AddMesh(&data), 0);
        // Two parts from before and one new, although the second opening announced a single mesh:
        // the announced number does not limit or reset the parts.
        EXPECT_EQ(object.fSolid.size(), 3u);
        EXPECT_EQ(object.fIsOccluder, 0) << "bit 0 is no occluder";
    }
    const GraphicObject& object = engine.fObjects[8];
    // The instance was added before the object was reopened and is still there, so reopening keeps
    // the instances as well as the parts.
    ASSERT_EQ(object.fInstances.size(), 1u);
    const InstanceMetaData& instance = object.fInstances.begin()->second;
    EXPECT_EQ(object.fInstances.begin()->first.words[1], 6u);
    EXPECT_EQ(instance.fTransformPtr, turnAndShift);
    EXPECT_EQ(instance.fKind, 2);
    EXPECT_EQ(instance.fFlags, 0x80);
}

TEST_F(SceneFilesTest, AMeshKeepsItsMaterialAndATextureWithPixelsItsBlock)
{
    // Material 7 with a 2 x 2 RGB texture whose rows are padded to 8 bytes,
    // and material 9 without a texture.
    MaterialMgr& materials = *first.GetMaterialMgr();
    const float red[4] = {0.75f, 0.25f, 0, 1}, blue[4] = {0, 0, 0.5f, 1};
    // The buffer goes to the texture below and is not freed here. It comes from malloc, as a
    // texture that owns its pixels can't be given an array on the stack.
    auto* pixels = static_cast<unsigned char*>(std::malloc(16));
    // Two RGB pixels take 6 of the 8 bytes in a row. The 0xEE bytes mark the padding, so any that
    // reached the file would stand out among the numbers 1 to 12.
    const unsigned char rows[16] = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    std::memcpy(pixels, rows, 16);
    auto texture = std::make_shared<ImageTexture>(nullptr, 7, pixels, 2, 2, 3, 8, 2, 1, true, false);
    {
        // The table is filled under its own lock, and the braces release it before the scene is
        // saved.
        std::lock_guard<std::recursive_mutex> lock(materials.fLock);
        materials.fMaterials[7] = std::make_shared<Material>(red, 7, texture, nullptr, true);
        materials.fMaterials[9] = std::make_shared<Material>(blue, 9, nullptr, nullptr, true);
    }
    GraphicObject& object = first.fObjects[3];
    Mesh mesh = FullMesh(3, {0, 1, 2});
    mesh.fColor[0] = mesh.fColor[1] = mesh.fColor[2] = 1.0f;  // drawn in its material's colour
    // A plain pointer that owns nothing. The table's shared pointer keeps the material alive, so
    // the entry has to stay while the mesh uses it.
    mesh.fMaterialRecord = materials.fMaterials[7].get();
    object.AddMesh(0, std::move(mesh));
    InstanceKey key;
    key.words[1] = 1;
    object.AddInstance(key, InstanceMetaData());
    const std::string base = Base("material");
    ASSERT_EQ(first.SerializeScene(base), 0);

    // The block after the two records: 20 header bytes and the rows unpadded.
    std::ifstream file(base + ".ydmaterials", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // That is 100 bytes: header, two records, one block header and 2 x 2 pixels of 3 bytes. The 4
    // bytes of padding in memory are not written.
    ASSERT_EQ(bytes.size(), 12u + 2 * 28 + 20 + 12);
    // Puts four bytes together low byte first, the reverse of Put.
    auto word = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    // Each offset pair comes 20 bytes into its record, after the ID and the colour. Material 7's
    // record starts at 12 and material 9's at 40.
    EXPECT_EQ(word(12 + 20), 68u) << "material 7's first texture: the block after the records";
    EXPECT_EQ(word(12 + 24), 0u) << "no second texture";
    EXPECT_EQ(word(40 + 20), 0u) << "material 9 has no texture";
    EXPECT_EQ(word(68), 1u) << "the pixel format: RGB";
    EXPECT_EQ(word(68 + 4), 2u) << "the second format code";
    EXPECT_EQ(word(68 + 8), 2u) << "the width";
    EXPECT_EQ(word(68 + 12), 3u) << "the bytes per pixel";
    EXPECT_EQ(word(68 + 16), 12u) << "the pixel count times the bytes per pixel";
    // The pixels begin at 88, which is the block at 68 and its 20 header bytes.
    const std::vector<unsigned char> tight(bytes.begin() + 88, bytes.end());
    EXPECT_EQ(tight, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Read into the second engine, the mesh finds its material again, with
    // a texture of the stored pixels.
    ASSERT_FALSE(second.DeSerializeScene(base, nullptr, nullptr));
    GraphicObject& read = second.fObjects[3];
    ASSERT_EQ(read.fSolid.size(), 1u);
    EXPECT_EQ(read.ClassState(0), 8) << "the read class is built: the octrees take it";
    const std::shared_ptr<Material> again = second.GetMaterialMgr()->Find(7);
    ASSERT_NE(again, nullptr);
    // The pointer is compared with the second engine's table, so the mesh was joined to the
    // material read there and carries nothing over from the first engine.
    EXPECT_EQ(read.fSolid.front().fMaterialRecord, again.get()) << "the mesh points to its material";
    EXPECT_EQ(read.fSolid.front().MaterialID(), 7);
    ASSERT_NE(again->fColorTexture, nullptr);
    EXPECT_EQ(again->fColorTexture->fWidth, 2);
    EXPECT_EQ(again->fColorTexture->fHeight, 2);
    EXPECT_EQ(static_cast<uint32_t>(again->fColorTexture->fFormat), 1u);
}

TEST_F(SceneFilesTest, AMaterialsSecondImageComesBackWithIt)
{
    // Material 5: a 2 x 3 BGRA colour image and a 3 x 2 one-byte mask whose
    // rows are padded to 4 bytes.
    MaterialMgr& materials = *first.GetMaterialMgr();
    const float green[4] = {0, 0.5f, 0, 1};
    auto* colorPixels = static_cast<unsigned char*>(std::malloc(24));
    unsigned char colorRows[24];
    // The values run from 3 to 233 in steps of 10, which fit a byte and are all different, so one
    // shifted or swapped byte shows.
    for (int i = 0; i < 24; ++i)
        colorRows[i] = static_cast<unsigned char>(10 * i + 3);
    std::memcpy(colorPixels, colorRows, 24);
    auto* maskPixels = static_cast<unsigned char*>(std::malloc(8));
    // The tight rows are what the file should hold; the padded ones below are what the texture is
    // given in memory.
    const unsigned char maskRows[6] = {0, 64, 128, 192, 255, 7};
    const unsigned char paddedMask[8] = {0, 64, 128, 0xEE, 192, 255, 7, 0xEE};
    std::memcpy(maskPixels, paddedMask, 8);
    // After the pixels come width, height, bytes per pixel, bytes per row, the second code and the
    // pixel format. The block words checked below show the same numbers: 4, 2, 2, 4 and 24 bytes
    // for this image, 0, 2, 3, 1 and 6 for the mask.
    auto color = std::make_shared<ImageTexture>(nullptr, 5, colorPixels, 2, 3, 4, 8, 2, 4, true, false);
    auto mask = std::make_shared<ImageTexture>(nullptr, 5, maskPixels, 3, 2, 1, 4, 2, 0, true, false);
    {
        std::lock_guard<std::recursive_mutex> lock(materials.fLock);
        materials.fMaterials[5] = std::make_shared<Material>(green, 5, color, mask, true);
    }
    GraphicObject& object = first.fObjects[4];
    Mesh part = FullMesh(3, {0, 1, 2});
    part.fMaterialRecord = materials.fMaterials[5].get();
    object.AddMesh(0, std::move(part));
    object.AddInstance(InstanceKey(), InstanceMetaData());
    const std::string base = Base("mask");
    ASSERT_EQ(first.SerializeScene(base), 0);

    // Each block: pixel format, second code, width, bytes per pixel, byte
    // count, rows.
    std::ifstream file(base + ".ydmaterials", std::ios::binary);
    const std::vector<unsigned char> stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto word = [&](size_t at) {
        return uint32_t(stored[at]) | uint32_t(stored[at + 1]) << 8 | uint32_t(stored[at + 2]) << 16 |
               uint32_t(stored[at + 3]) << 24;
    };
    // The colour block is at 40, after one record, and takes 20 + 24 bytes, so the mask block
    // starts at 84 and its pixels at 104. The file is 110 bytes long.
    ASSERT_EQ(stored.size(), 40u + 20 + 24 + 20 + 6);
    EXPECT_EQ(word(12 + 20), 40u);
    EXPECT_EQ(word(12 + 24), 84u);
    EXPECT_EQ((std::vector<uint32_t>{word(40), word(44), word(48), word(52), word(56)}),
              (std::vector<uint32_t>{4, 2, 2, 4, 24}));
    EXPECT_EQ((std::vector<uint32_t>{word(84), word(88), word(92), word(96), word(100)}),
              (std::vector<uint32_t>{0, 2, 3, 1, 6}));
    EXPECT_EQ(std::vector<unsigned char>(stored.begin() + 104, stored.end()),
              std::vector<unsigned char>(maskRows, maskRows + 6));

    ASSERT_FALSE(second.DeSerializeScene(base, nullptr, nullptr));
    const std::shared_ptr<Material> again = second.GetMaterialMgr()->Find(5);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->fColorTexture, nullptr);
    // The colour image keeps its size, its blue-first order and its pixels.
    const ImageTexture& readColor = *again->fColorTexture;
    EXPECT_EQ(readColor.fWidth, 2);
    EXPECT_EQ(readColor.fHeight, 3);
    EXPECT_EQ(static_cast<uint32_t>(readColor.fFormat), 4u);
    ASSERT_NE(readColor.fPixels, nullptr);
    // Compared row by row with the texture's own row length, as the texture read back may pad its
    // rows differently from the one written.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(0, std::memcmp(static_cast<const unsigned char*>(readColor.fPixels) + readColor.fRowBytes * y,
                                 colorRows + 8 * y, 8))
            << "row " << y;
    ASSERT_NE(again->fSecondTexture, nullptr) << "the mask is read back with its material";
    const ImageTexture& read = *again->fSecondTexture;
    EXPECT_EQ(read.fWidth, 3);
    EXPECT_EQ(read.fHeight, 2);
    ASSERT_NE(read.fPixels, nullptr);
    const auto* bytes = static_cast<const unsigned char*>(read.fPixels);
    // The row length comes from the read texture here too: the tight index 3 * y + x holds for the
    // expected bytes alone.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bytes[read.fRowBytes * uint64_t(y) + uint64_t(x)], maskRows[3 * y + x]) << x << "," << y;
}

namespace {

// What the export into handlers delivers, mesh by mesh.
struct ExportedScene : ISceneHandler {
    struct Part {
        uint32_t vertices = 0, normals = 0, primitives = 0, uvs = 0;
        std::vector<uint32_t> indices;
        double lastNormal[3] = {0, 0, 0};
        uint64_t materialID = 0;
        float color[4] = {0, 0, 0, 0};
        int32_t flags = 0;
    };
    void BeginScene(uint64_t count) override { objectCount = count; }
    IMeshAccess* BeginObject(uint64_t id, uint64_t meshes, uint32_t flag) override
    {
        begun.push_back({id, meshes, flag});
        return nullptr;
    }
    int32_t AddMesh(IMeshData* mesh) override
    {
        Part part;
        part.vertices = mesh->GetVertexCount();
        part.normals = mesh->GetNormalCount();
        part.primitives = mesh->GetPrimitiveCount();
        part.uvs = mesh->GetUVCount();
        for (uint32_t i = 0; i < 3 * part.primitives; ++i)
            part.indices.push_back(mesh->GetIndex(i));
        // Without this check a part with no normals would ask for number 0 - 1, which wraps to
        // 4294967295 in an unsigned count.
        if (part.normals > 0)
            mesh->GetNormal(part.normals - 1, part.lastNormal);
        bool repeatH = false, repeatV = false;
        // Asked of empty parts too: a part without lists still has to answer with its attributes.
        EXPECT_TRUE(mesh->GetSolidAttributes(part.color, part.materialID, repeatH, repeatV));
        part.flags = mesh->GetFlags();
        parts.push_back(part);
        return 0;
    }
    void AddInstance(const InstanceKey& key, int32_t vis, const double* transform) override
    {
        instances.push_back({key.words[0], key.words[1], uint64_t(vis)});
        transforms.push_back(transform);
    }
    uint64_t objectCount = 0;
    std::vector<std::array<uint64_t, 3>> begun, instances;
    std::vector<Part> parts;
    std::vector<const double*> transforms;
};

}  // namespace

// A solid part without a detail level goes with its own colour, material,
// repeat flags and flags, and no lists; the engine's part is left as it is.
TEST_F(SceneFilesTest, AnExportedSolidPartWithoutALevelKeepsItsAttributes)
{
    GraphicsEngine& engine = first;
    MaterialMgr& table = *engine.GetMaterialMgr();
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    {
        std::lock_guard<std::recursive_mutex> lock(table.fLock);
        table.fMaterials[21] = std::make_shared<Material>(grey, 21, nullptr, nullptr, true);
    }
    Mesh bare;
    bare.fColor[0] = 0.1f, bare.fColor[1] = 0.2f, bare.fColor[2] = 0.3f, bare.fColor[3] = 0.4f;
    bare.fMaterialRecord = table.fMaterials[21].get();
    bare.fFlags = 0x24;
    GraphicObject& object = engine.fObjects[12];
    object.AddMesh(kSolidClass, std::move(bare));
    object.AddInstance(InstanceKey(), InstanceMetaData());
    ExportedScene scene;
    // The materials handler may be null; the export then delivers the scene alone.
    ASSERT_EQ(first.ExportScene(nullptr, &scene), 0);
    ASSERT_EQ(scene.parts.size(), 1u);
    const ExportedScene::Part& part = scene.parts[0];
    // The four counts are unsigned, so a sum of 0 from these small parts stands for four zeros.
    EXPECT_EQ(part.vertices + part.normals + part.primitives + part.uvs, 0u) << "no lists";
    EXPECT_EQ(part.materialID, 21u);
    EXPECT_EQ(std::vector<float>(part.color, part.color + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(part.flags, 0x24);
    EXPECT_TRUE(object.fSolid.front().fDetailLevels.empty());
}

TEST_F(SceneFilesTest, TheExportIntoHandlersWalksMaterialsThenObjectsInKeyOrder)
{
    GraphicsEngine& engine = first;
    ExportedScene scene;
    KeptMaterials materials;
    // Nothing to export: no handler is called.
    EXPECT_EQ(first.ExportScene(&materials, &scene), 0);
    EXPECT_TRUE(scene.begun.empty());
    EXPECT_TRUE(materials.ids.empty());

    MaterialMgr& table = *engine.GetMaterialMgr();
    const float green[4] = {0, 1, 0, 0.25f}, grey[4] = {0.5f, 0.5f, 0.5f, 1};
    {
        std::lock_guard<std::recursive_mutex> lock(table.fLock);
        // The IDs are put in out of order, and with one above the signed 32-bit range, so the
        // ascending list checked below is the export's doing.
        table.fMaterials[17] = std::make_shared<Material>(green, 17, nullptr, nullptr, true);
        table.fMaterials[5] = std::make_shared<Material>(grey, 5, nullptr, nullptr, true);
        table.fMaterials[0xFFFFFFFEu] = std::make_shared<Material>(grey, 0xFFFFFFFEu, nullptr, nullptr, true);
    }
    // Object 9 is created before object 3, so key order and creation order differ. The first
    // reference is used after the second object is added, which needs a table whose references
    // survive an insertion.
    GraphicObject& later = engine.fObjects[9];
    GraphicObject& earlier = engine.fObjects[3];
    // Indices past 16 bits keep only their low bits; normals travel as they are.
    Mesh big = FullMesh(65540, {0, 65536, 65539});
    // Just the last normal is changed, to (0.6, 0, 0.8) of unit length, because ExportedScene
    // keeps that one normal.
    big.fDetailLevels[0].fNormals[3 * 65539 + 0] = 0.6;
    big.fDetailLevels[0].fNormals[3 * 65539 + 2] = 0.8;
    big.fMaterialRecord = table.fMaterials[0xFFFFFFFEu].get();
    big.fTexCoords = {{9, 9}, {0.25f, 0.5f, 0.75f, 1.0f}};  // the last set goes, by index
    earlier.AddMesh(kSolidClass, std::move(big));
    earlier.AddMesh(kWireClass, FullMesh(4, {0, 1, 2}));  // not the solid mode: exported empty
    // The indices run backwards, so the check shows that their order is kept.
    Mesh small = FullMesh(3, {2, 1, 0});
    small.fMaterialRecord = table.fMaterials[17].get();
    later.AddMesh(kSolidClass, std::move(small));
    InstanceMetaData data;
    data.fTransformPtr = turn;
    data.fKind = 2;
    // The trailing underscore keeps this key apart from the fixture's engine of that name. The
    // larger key is added first, so ascending delivery can be told from the order of adding.
    InstanceKey second, first_;
    second.words[0] = 2, second.words[1] = 8;
    first_.words[0] = 1, first_.words[1] = 6;
    earlier.AddInstance(second, data);
    // Changing the state after the first AddInstance does not reach the instance already added:
    // key {2, 8} is delivered with 2 and key {1, 6} with 0.
    data.fKind = 0;
    earlier.AddInstance(first_, data);
    later.AddInstance(second, data);

    ASSERT_EQ(first.ExportScene(&materials, &scene), 0);
    // The materials handler gets the largest ID as the plain number 4294967294, while the mesh
    // that uses it answers the same 32 bits widened with their sign. Whoever matches the two has
    // to compare the low 32 bits.
    EXPECT_EQ(materials.ids, (std::vector<int64_t>{5, 17, 0xFFFFFFFEll})) << "ascending ID";
    EXPECT_EQ(materials.alpha, (std::vector<float>{1.0f, 0.25f, 1.0f}));
    EXPECT_EQ(scene.objectCount, 2u);
    ASSERT_EQ(scene.begun.size(), 2u);
    // The wire part is counted and delivered although it is empty, so the announced count and the
    // number of AddMesh calls agree.
    EXPECT_EQ(scene.begun[0], (std::array<uint64_t, 3>{3, 2, 0})) << "object 3 first, its two parts";
    EXPECT_EQ(scene.begun[1], (std::array<uint64_t, 3>{9, 1, 0}));
    ASSERT_EQ(scene.parts.size(), 3u);
    const ExportedScene::Part& wide = scene.parts[0];
    EXPECT_EQ(wide.vertices, 65540u);
    EXPECT_EQ(wide.normals, 65540u);
    // The low 16 bits of 65536 are 0 and those of 65539 are 3. The scene file differs here: it
    // keeps the wide indices.
    EXPECT_EQ(wide.indices, (std::vector<uint32_t>{0, 0, 3}));
    EXPECT_EQ(wide.lastNormal[0], 0.6);
    EXPECT_EQ(wide.lastNormal[2], 0.8);
    EXPECT_EQ(wide.uvs, 3u) << "one coordinate per index";
    EXPECT_EQ(wide.materialID, ~uint64_t(1)) << "a 32-bit ID widened with its sign";
    EXPECT_FLOAT_EQ(wide.color[2], 0.75f);
    EXPECT_EQ(wide.flags, 0x400) << "the part's own flags";
    const ExportedScene::Part& wire = scene.parts[1];
    EXPECT_EQ(wire.vertices, 0u);
    EXPECT_EQ(wire.normals, 0u);
    EXPECT_EQ(wire.primitives, 0u);
    EXPECT_EQ(wire.materialID, 0u);
    EXPECT_EQ(scene.parts[2].indices, (std::vector<uint32_t>{2, 1, 0}));
    EXPECT_EQ(scene.parts[2].materialID, 17u);
    // Instances in ascending key, with their visibility and transform.
    ASSERT_EQ(scene.instances.size(), 3u);
    EXPECT_EQ(scene.instances[0], (std::array<uint64_t, 3>{1, 6, 0}));
    EXPECT_EQ(scene.instances[1], (std::array<uint64_t, 3>{2, 8, 2}));
    EXPECT_EQ(scene.instances[2], (std::array<uint64_t, 3>{2, 8, 0}));
    for (const double* transform : scene.transforms)
        EXPECT_EQ(transform, static_cast<const double*>(turn));

    // A cube-map background adds its six faces after the materials; any
    // other kind adds none.
    IRenderEngine* render = engine.GetSystems().RenderEngineIfAny();
    ASSERT_NE(render, nullptr);
    BackgroundData* previous = render->GetCurrentBackground();
    for (uint16_t kind : {uint16_t(5), uint16_t(6), uint16_t(4)}) {
        BackgroundData sky;
        sky.fType = kind;
        render->SetBackground(&sky);
        KeptMaterials withFaces;
        EXPECT_EQ(first.ExportScene(&withFaces, nullptr), 0);
        // The background passed in is a local of this loop, so the old one is put back before it
        // goes out of scope, and ahead of the checks below.
        render->SetBackground(previous);
        std::vector<int64_t> expected{5, 17, 0xFFFFFFFEll};
        // Six faces with IDs from -100000 down to -100005 follow the three materials, which makes
        // the nine entries checked below. Each face kind of the loop, 5 and 6, gives them; 4 gives
        // none.
        if (kind != 4)
            expected.insert(expected.end(), {-100000, -100001, -100002, -100003, -100004, -100005});
        EXPECT_EQ(withFaces.ids, expected) << "kind " << kind;
        if (kind != 4) {
            ASSERT_EQ(withFaces.alpha.size(), 9u);
            EXPECT_EQ(withFaces.alpha.back(), -1.0f);
        }
    }

    // One handler alone; and nothing at all in no-op mode.
    ExportedScene only;
    EXPECT_EQ(first.ExportScene(nullptr, &only), 0);
    EXPECT_EQ(only.begun.size(), 2u);
    // The setting is shared by the whole process. The check between the two assignments is not a
    // fatal one, so the line that turns the mode off again is reached even when it fails.
    DebugSettings::Get().quorvNoOp = true;
    ExportedScene none;
    KeptMaterials noMaterials;
    EXPECT_EQ(first.ExportScene(&noMaterials, &none), 0);
    DebugSettings::Get().quorvNoOp = false;
    EXPECT_TRUE(none.begun.empty());
    EXPECT_TRUE(noMaterials.ids.empty());
}

// An image without pixels is no image, whatever the caller's outputs held
// before the call: they stay as they were and the answer is false.
TEST(ImageOfTest, NoPixelsAnswersFalseAndLeavesTheOutputs)
{
    int stale = 0;
    ImageTexture empty(nullptr);
    // Two ways to have no pixels: no image at all, and an image object that holds none.
    const ImageTexture* images[] = {nullptr, &empty};
    for (const ImageTexture* image : images) {
        const void* pixels = &stale;
        // None of these is a value a cleared output would have, so resetting them to 0 would be
        // noticed as well.
        int32_t width = 7, height = 5, channels = 3, row = 21;
        EXPECT_FALSE(ImageOf(image, pixels, width, height, channels, row));
        EXPECT_EQ(pixels, &stale);
        EXPECT_EQ(width, 7);
        EXPECT_EQ(row, 21);
    }
    unsigned char bytes[2 * 3 * 4] = {};
    ImageTexture filled(nullptr);
    // The pixels are an array on the stack, so the texture must not take ownership and try to free
    // them.
    filled.fOwnsPixels = false;
    filled.fPixels = bytes;
    filled.fWidth = 3;
    filled.fHeight = 2;
    // Three pixels of four bytes. The channel count of 4 is not set anywhere here; the answer
    // takes it from the pixel format.
    filled.fRowBytes = 12;
    filled.fFormat = static_cast<GL::PixelFormat>(4);
    const void* pixels = nullptr;
    int32_t width = 0, height = 0, channels = 0, row = 0;
    ASSERT_TRUE(ImageOf(&filled, pixels, width, height, channels, row));
    EXPECT_EQ(pixels, bytes);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(row, 12);
}
