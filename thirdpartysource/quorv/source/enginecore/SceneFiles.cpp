#include "enginecore/SceneFiles.h"

#include "common/EngineSettings.h"
#include "enginecore/GraphicsEngine.h"
#include "geometryengine/Camera.h"
#include "common/IRenderEngine.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/GraphicObject.h"
#include "gl/GLWrappers.h"
#include "gl/ImageTexture.h"
#include "graphicsengine/Material.h"
#include "graphicsengine/MaterialMgr.h"
#include "syncengine/MeshAccess.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>

namespace Quorv {

namespace {

constexpr uint32_t kMaterialsCode = 0x59444D41;  // "YDMA"
constexpr uint32_t kMaterialsVersion = 1;
constexpr size_t kMaterialsHeader = 12;
constexpr size_t kMaterialRecord = 28;
constexpr size_t kTextureHeader = 20;
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void WriteList(std::ostream& out, const std::vector<double>& list)
{
    out << list.size() / 3 << '\n';
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        out << list[i] << ' ' << list[i + 1] << ' ' << list[i + 2] << '\n';
}

void WriteList(std::ostream& out, const std::vector<float>& list)
{
    out << list.size() / 3 << '\n';
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        out << list[i] << ' ' << list[i + 1] << ' ' << list[i + 2] << '\n';
}

void WriteMatrixLine(std::ostream& out, const double* m)
{
    for (int i = 0; i < 16; ++i)
        out << m[i] << ' ';
    out << '\n';
}

void WriteMesh(std::ostream& out, Mesh& given)
{
    // A mesh without levels is given its default one before it is written,
    // and keeps it.
    if (given.fDetailLevels.empty())
        given.fDetailLevels.emplace_back();
    // A mesh of another kind is stored as a default one.
    Mesh fallback;
    fallback.fDetailLevels.emplace_back();
    const Mesh& mesh = given.fKind == 0 ? given : fallback;
    const DetailLevel& level = mesh.fDetailLevels.back();
    out << (mesh.fHasAlpha != 0) << '\n' << 0 << '\n';
    WriteList(out, level.fPositions);
    WriteList(out, level.fNormals);
    out << level.fIndices.size() << '\n';
    for (uint32_t index : level.fIndices)
        out << index << '\n';
    WriteList(out, level.fVertexIDs);
    out << level.fIndices.size() << '\n';
    out << 1 << '\n';
    // The surface record's first word carries the mesh's material ID. Written
    // as 0 the file would hold no link from a mesh to its material at all
    // (the four floats are the mesh's own colour, the materials stream is
    // keyed by material alone), so a scene read back would lose every mesh's
    // material and texture. The reader takes this word as the ID; 0 means none.
    const int64_t material = mesh.MaterialID();
    out << uint64_t(material > 0 ? material : 0) << '\n';
    out << mesh.fColor[0] << ' ' << mesh.fColor[1] << ' ' << mesh.fColor[2] << ' ' << mesh.fColor[3] << '\n';
    out << static_cast<uint32_t>(mesh.fTexCoords.size()) << '\n';
    out << (mesh.fRepeatU != 0) << '\n' << (mesh.fRepeatV != 0) << '\n';
    const std::vector<float> none;
    const std::vector<float>& uvs = mesh.fTexCoords.empty() ? none : mesh.fTexCoords.back();
    out << uvs.size() / 2 << '\n';
    for (size_t i = 0; i + 1 < uvs.size(); i += 2)
        out << uvs[i] << ' ' << uvs[i + 1] << '\n';
}

void WriteCamera(std::ostream& out, const Camera& c)
{
    out << c.fEye[0] << ' ' << c.fEye[1] << ' ' << c.fEye[2] << '\n';
    out << c.fTarget[0] << ' ' << c.fTarget[1] << ' ' << c.fTarget[2] << '\n';
    out << c.fUp[0] << ' ' << c.fUp[1] << ' ' << c.fUp[2] << '\n';
    out << c.fProjectionType << '\n';
    out << std::hex << std::uppercase << std::setw(16) << std::setfill('0') << c.fCameraID << std::dec
        << std::nouppercase << std::setfill(' ') << '\n';
    out << c.fLateralBounds[0] << ' ' << c.fLateralBounds[1] << ' ' << c.fLateralBounds[2] << ' '
        << c.fLateralBounds[3] << '\n';
    out << c.fNear << ' ' << c.fFar << '\n';
    WriteMatrixLine(out, c.fViewMatrix);
    WriteMatrixLine(out, c.fProjectionMatrix);
    WriteMatrixLine(out, c.fPostProjectionMatrix);
    out << c.fViewport[0] << ' ' << c.fViewport[1] << ' ' << c.fViewport[2] << ' ' << c.fViewport[3] << '\n';
}

// Reads `count` triples; stops with the stream.
template <typename T>
void ReadTriples(std::istream& in, std::vector<T>& list)
{
    uint64_t count = 0;
    if (!(in >> count))
        return;
    for (uint64_t i = 0; i < count && in; ++i) {
        T v[3];
        if (in >> v[0] >> v[1] >> v[2])
            list.insert(list.end(), v, v + 3);
    }
}

// One mesh block; answers whether the mesh may be built.
bool ReadMesh(std::istream& in, SceneFileMesh& mesh)
{
    uint64_t skipped = 0;
    bool flag400 = false;
    in >> skipped >> flag400;
    mesh.setFlag400 = flag400;
    ReadTriples(in, mesh.points);
    ReadTriples(in, mesh.normals);
    uint64_t count = 0;
    if (in >> count)
        for (uint64_t i = 0; i < count && in; ++i) {
            // Indices are read as written: 32-bit.
            uint32_t index = 0;
            if (in >> index)
                mesh.indices.push_back(index);
        }
    ReadTriples(in, mesh.triples);
    in >> mesh.elementCount;
    int32_t records = 0;
    in >> records;
    for (int32_t r = 0; r < records && in; ++r) {
        in >> mesh.materialID >> mesh.values[0] >> mesh.values[1] >> mesh.values[2] >> mesh.values[3];
        in >> mesh.textureCount >> mesh.flags[0] >> mesh.flags[1];
        mesh.uvs.clear();
        uint64_t uvCount = 0;
        if (in >> uvCount)
            for (uint64_t i = 0; i < uvCount && in; ++i) {
                float uv[2];
                if (in >> uv[0] >> uv[1])
                    mesh.uvs.insert(mesh.uvs.end(), uv, uv + 2);
            }
    }
    if (!in)
        return false;
    // Normals and vertex triples may be absent: the engine writes meshes
    // without them and must read its own files back.
    if (mesh.points.empty() || mesh.indices.empty() || mesh.elementCount == 0 ||
        (mesh.textureCount != 0 && mesh.uvs.empty()))
        return false;
    // An index past the vertices would later be drawn from outside the buffers.
    const uint64_t vertices = mesh.points.size() / 3;
    return std::all_of(mesh.indices.begin(), mesh.indices.end(), [&](uint32_t i) { return i < vertices; });
}

void ReadCamera(std::istream& in, Camera& c)
{
    in >> c.fEye[0] >> c.fEye[1] >> c.fEye[2];
    in >> c.fTarget[0] >> c.fTarget[1] >> c.fTarget[2];
    in >> c.fUp[0] >> c.fUp[1] >> c.fUp[2];
    in >> c.fProjectionType;
    in >> std::hex >> c.fCameraID >> std::dec;
    for (double& v : c.fLateralBounds)
        in >> v;
    in >> c.fNear >> c.fFar;
    for (double* m : {c.fViewMatrix, c.fProjectionMatrix, c.fPostProjectionMatrix})
        for (int i = 0; i < 16; ++i)
            in >> m[i];
    for (int32_t& v : c.fViewport)
        in >> v;
}

uint32_t Word(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutWord(std::ostream& out, uint32_t w)
{
    const unsigned char b[4] = {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
}

// A material read from a materials file or walked out of the engine: two
// image records, owned by whoever made the provider, and the colour. Its
// texture colour is white in mode 1, as every provider here answers it; the
// record's colour and opacity travel beside it in AddMaterial.
class SerializedMaterialProvider_Legacy : public IMaterialProvider {
public:
    SerializedMaterialProvider_Legacy(const ImageTexture& color, const ImageTexture& mask, const float rgb[3])
        : fColorImage(color), fMaskImage(mask)
    {
        std::copy(rgb, rgb + 3, fColor);
    }
    bool SetMaterial(uint64_t) override { return true; }
    bool GetColorTexture(TextureImage& image) override
    {
        return ImageOf(&fColorImage, image);
    }
    bool GetMaskTexture(const void*& pixels, int32_t& width, int32_t& height, int32_t& bytesPerPixel,
                        int32_t& bytesPerRow, bool&, bool&) override
    {
        return ImageOf(&fMaskImage, pixels, width, height, bytesPerPixel, bytesPerRow);
    }
    bool GetTextureColor(int32_t& mode, float rgb[3]) override
    {
        mode = 1;
        rgb[0] = rgb[1] = rgb[2] = 1.0f;
        return true;
    }
    bool GetColor(float rgb[3]) override
    {
        std::copy(fColor, fColor + 3, rgb);
        return true;
    }
    float GetOpacity() override { return 1.0f; }
    bool UsesColor() override { return true; }
    bool HasTextures() override { return true; }

private:
    const ImageTexture& fColorImage;
    const ImageTexture& fMaskImage;
    float fColor[3];
};

// Channels of a pixel format: 0 one byte, the four-byte formats 2 and 4
// (alpha last) four, the others three.
int32_t ChannelsOfPixelFormat(uint32_t format)
{
    return format == 0 ? 1 : (format == 2 || format == 4) ? 4 : 3;
}

// The image block at `offset` (0: none) into an empty record, its pixels
// copied into `store`. The header holds the width and the bytes per pixel;
// the pixel count is the byte count over the bytes per pixel and the rows
// follow one another unpadded, so the height is the pixel count over the
// width.
// The materials reader's own description takes this word as the height; the
// engine's file format, which its writer defines and writes, holds the
// bytes per pixel here, and the engine's files are read as they are written.
// A block that does not lie wholly inside the file, has no width or bytes
// per pixel, holds no whole row, or whose rows are shorter than its pixels
// (a consumer reads width x channels bytes of each) leaves the record empty.
void ReadImageBlock(const std::vector<unsigned char>& bytes, uint64_t offset, ImageTexture& record,
                    std::vector<unsigned char>& store)
{
    if (offset == 0 || offset > bytes.size() || bytes.size() - offset < kTextureHeader)
        return;
    const unsigned char* block = &bytes[offset];
    const uint32_t format = Word(block), secondCode = Word(block + 4);
    const uint32_t width = Word(block + 8), bytesPerPixel = Word(block + 12);
    const uint64_t size = Word(block + 16);
    if (size > bytes.size() - offset - kTextureHeader || width == 0 || bytesPerPixel == 0 || width > INT32_MAX)
        return;
    const uint64_t pixelCount = size / bytesPerPixel;
    const uint64_t height = pixelCount / width;
    if (height == 0 || height > INT32_MAX)
        return;
    const uint64_t rowBytes = uint64_t(width) * bytesPerPixel;
    if (rowBytes < uint64_t(width) * uint64_t(ChannelsOfPixelFormat(format)))
        return;
    store.assign(block + kTextureHeader, block + kTextureHeader + size);
    record.fFormat = static_cast<GL::PixelFormat>(format);
    record.fPixelType = static_cast<GL::PixelType>(secondCode);
    record.fWidth = static_cast<int32_t>(width);
    record.fHeight = static_cast<int32_t>(height);
    record.fRowBytes = rowBytes;
    record.fPixels = store.data();
}

// One-byte images travel without row padding: each row moves up to follow
// the one before it.
void CompactRows(ImageTexture& record)
{
    if (record.fPixels == nullptr || record.fFormat != static_cast<GL::PixelFormat>(0) ||
        record.fRowBytes <= uint64_t(record.fWidth))
        return;
    auto* rows = static_cast<unsigned char*>(record.fPixels);
    const uint64_t width = uint64_t(record.fWidth);
    for (uint64_t r = 1; r < uint64_t(record.fHeight); ++r)
        std::memmove(rows + r * width, rows + r * record.fRowBytes, width);
    record.fRowBytes = width;
}

}  // namespace

bool ImageOf(const ImageTexture* image, const void*& pixels, int32_t& width, int32_t& height, int32_t& channels,
             int32_t& bytesPerRow)
{
    // Without pixels the outputs stay as the caller set them and the answer
    // is false, whatever they held.
    if (image == nullptr || image->fPixels == nullptr)
        return false;
    pixels = image->fPixels;
    width = image->fWidth;
    height = image->fHeight;
    channels = ChannelsOfPixelFormat(static_cast<uint32_t>(image->fFormat));
    bytesPerRow = static_cast<int32_t>(image->fRowBytes);
    return true;
}

bool ImageOf(const ImageTexture* image, TextureImage& out)
{
    // The pixels keep the order they were given in: BGR for the formats 3 and 4.
    if (image != nullptr) {
        const auto format = static_cast<uint32_t>(image->fFormat);
        out.trailing = format == 3 || format == 4 ? 0 : 1;
    }
    return ImageOf(image, out.pixels, out.width, out.height, out.channels, out.bytesPerRow);
}

const double* SerializedMeshData::Triple(const std::vector<double>& list, uint32_t i, double out[3])
{
    const bool inside = 3 * size_t(i) + 2 < list.size();
    for (size_t k = 0; k < 3; ++k)
        out[k] = inside ? list[3 * size_t(i) + k] : 0.0;
    return out;
}

const double* SerializedMeshData::GetUV(uint32_t i, double out[2])
{
    const bool inside = 2 * size_t(i) + 1 < fMesh.uvs.size();
    out[0] = inside ? fMesh.uvs[2 * size_t(i)] : 0;
    out[1] = inside ? fMesh.uvs[2 * size_t(i) + 1] : 0;
    return out;
}

bool SerializedMeshData::GetSolidAttributes(float rgba[4], uint64_t& materialID, bool& repeatH, bool& repeatV)
{
    std::copy(fMesh.values, fMesh.values + 4, rgba);
    // Material IDs are 32-bit in the materials file, which hands them out
    // widened with their sign: the mesh names its material the same way.
    materialID = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(fMesh.materialID)));
    repeatH = fMesh.flags[0];
    repeatV = fMesh.flags[1];
    return true;
}

bool SerializedMeshData::GetLineAttributes(float*, float&) { return false; }

bool SerializedMeshData::GetPlanarAttributes(float*, float&, uint64_t&, int32_t&, double*, double*, double*, bool&,
                                             bool&, bool&, bool*, int32_t*, float*, double&, bool, bool&)
{
    return false;
}

void WriteSceneStream(std::ostream& out, std::map<uint64_t, GraphicObject>& objects, const Camera& camera)
{
    out << objects.size() << '\n';
    for (auto& entry : objects) {
        GraphicObject& object = entry.second;
        GraphicObject::MeshList& meshes = object.fSolid;
        const bool flag = !meshes.empty() && (meshes.front().fFlags & 0x400) != 0;
        out << entry.first << '\n' << object.fHostID << '\n' << (object.fIsOccluder != 0) << '\n' << flag << '\n';
        out << meshes.size() << '\n';
        for (Mesh& mesh : meshes)
            WriteMesh(out, mesh);
        out << object.fInstances.size() << '\n';
        for (const auto& instance : object.fInstances) {
            const InstanceMetaData& data = instance.second;
            // The instance data's first word is its transform pointer's value;
            // the reader skips it.
            const uint64_t firstWord = reinterpret_cast<uintptr_t>(data.fTransformPtr);
            out << 0 << '\n' << 0 << '\n' << instance.first.words[1] << '\n' << firstWord << '\n'
                << instance.first.words[2] << '\n' << data.fKind << '\n';
            WriteMatrixLine(out, data.fTransformPtr != nullptr ? data.fTransformPtr : kIdentity);
        }
    }
    WriteCamera(out, camera);
}

SceneTransformStore& SceneFileTransforms(std::unique_lock<std::mutex>& lock)
{
    // Made on first use and kept while the engine's module is loaded: a
    // handler may keep the transform pointers it is handed for as long as it
    // likes, past the engine that read them. (A list left on the heap would
    // be lost each time the module is unloaded.)
    static SceneTransformStore transforms;
    static std::mutex guard;
    lock = std::unique_lock<std::mutex>(guard);
    return transforms;
}

void ReadSceneStream(std::istream& in, ISceneHandler& handler, Camera& camera)
{
    std::unique_lock<std::mutex> lock;
    SceneTransformStore& transforms = SceneFileTransforms(lock);
    ReadSceneStream(in, handler, camera, transforms);
}

void ReadSceneStream(std::istream& in, ISceneHandler& handler, Camera& camera, SceneTransformStore& transforms)
{
    uint64_t objects = 0;
    in >> objects;
    for (uint64_t o = 0; o < objects && in; ++o) {
        uint64_t key = 0, skipped = 0, meshes = 0;
        bool skippedFlag = false, flag = false;
        in >> key >> skipped >> skippedFlag >> flag >> meshes;
        if (!in)
            break;
        bool valid = meshes > 0;
        if (valid)
            handler.BeginObject(key, meshes, flag ? 1u : 0u);
        for (uint64_t m = 0; m < meshes && in; ++m) {
            SceneFileMesh mesh;
            const bool meshValid = ReadMesh(in, mesh);
            valid = valid && meshValid;
            if (valid) {
                SerializedMeshData data(mesh);
                handler.AddMesh(&data);
            }
        }
        uint64_t instances = 0;
        in >> instances;
        for (uint64_t i = 0; i < instances && in; ++i) {
            uint64_t a = 0, b = 0, second = 0, word = 0, third = 0;
            int32_t state = 0;
            in >> a >> b >> second >> word >> third >> state;
            std::array<double, 16> transform{};
            for (double& v : transform)
                in >> v;
            // Every transform read is kept, delivered or not; a stream that
            // ended inside the instance still delivers it, the values not
            // read at their defaults.
            transforms.push_back(transform);
            if (valid) {
                InstanceKey instanceKey;
                instanceKey.words[1] = second;
                instanceKey.words[2] = third;
                handler.AddInstance(instanceKey, state, transforms.back().data());
            }
        }
    }
    if (in)
        ReadCamera(in, camera);
}

namespace {

// The texture's rows without their padding, with its bytes per pixel; empty
// when it holds no pixels here (an uploaded texture may keep none).
std::vector<unsigned char> TexturePixels(const ImageTexture* texture, uint32_t& bytesPerPixel)
{
    std::vector<unsigned char> bytes;
    bytesPerPixel = 0;
    if (texture == nullptr || texture->fPixels == nullptr || texture->fWidth <= 0 || texture->fHeight <= 0)
        return bytes;
    const int b = GL::BytesPerPixel(texture->fInternalFormat);
    const uint64_t row = uint64_t(texture->fWidth) * uint64_t(b > 0 ? b : 0);
    if (b <= 0 || texture->fRowBytes < row)
        return bytes;
    bytesPerPixel = static_cast<uint32_t>(b);
    bytes.resize(row * uint64_t(texture->fHeight));
    const auto* source = static_cast<const unsigned char*>(texture->fPixels);
    for (int32_t y = 0; y < texture->fHeight; ++y)
        std::memcpy(&bytes[row * uint64_t(y)], source + texture->fRowBytes * uint64_t(y), row);
    return bytes;
}

}  // namespace

void WriteMaterialsStream(std::ostream& out, MaterialMgr& manager)
{
    std::map<int64_t, std::shared_ptr<Material>> materials;
    {
        std::lock_guard<std::recursive_mutex> lock(manager.fLock);
        materials = manager.fMaterials;
    }
    struct Block {
        const ImageTexture* texture;
        uint32_t bytesPerPixel;
        std::vector<unsigned char> pixels;
    };
    std::vector<Block> blocks;
    PutWord(out, kMaterialsCode);
    PutWord(out, kMaterialsVersion);
    PutWord(out, static_cast<uint32_t>(materials.size()));
    // Blocks follow the records in the order the records name them; a
    // texture gets one only when it still holds its pixels.
    uint64_t next = kMaterialsHeader + kMaterialRecord * materials.size();
    for (const auto& entry : materials) {
        const Material& material = *entry.second;
        PutWord(out, static_cast<uint32_t>(entry.first));
        for (float value : material.fColor) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, 4);
            PutWord(out, bits);
        }
        for (const ImageTexture* texture : {material.fColorTexture.get(), material.fSecondTexture.get()}) {
            Block block{texture, 0, {}};
            block.pixels = TexturePixels(texture, block.bytesPerPixel);
            if (block.pixels.empty() || next + kTextureHeader + block.pixels.size() > 0xFFFFFFFFu) {
                PutWord(out, 0);
                continue;
            }
            PutWord(out, static_cast<uint32_t>(next));
            next += kTextureHeader + block.pixels.size();
            blocks.push_back(std::move(block));
        }
    }
    for (const Block& block : blocks) {
        // The rows go without padding: the byte count is the pixel count
        // times the bytes per pixel.
        PutWord(out, static_cast<uint32_t>(block.texture->fFormat));
        PutWord(out, static_cast<uint32_t>(block.texture->fPixelType));
        PutWord(out, static_cast<uint32_t>(block.texture->fWidth));
        PutWord(out, block.bytesPerPixel);
        PutWord(out, static_cast<uint32_t>(block.pixels.size()));
        out.write(reinterpret_cast<const char*>(block.pixels.data()), static_cast<std::streamsize>(block.pixels.size()));
    }
}

void ReadMaterialsStream(std::istream& in, IMaterialsHandler& handler, uint64_t maxBytes)
{
    // The stream is small: read it whole, bounded by its real size and the cap.
    std::vector<unsigned char> bytes;
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        const auto got = static_cast<uint64_t>(in.gcount());
        if (got > maxBytes - bytes.size())
            return;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (bytes.size() < kMaterialsHeader || Word(&bytes[0]) != kMaterialsCode || Word(&bytes[4]) != kMaterialsVersion)
        return;
    const uint64_t count = Word(&bytes[8]);
    if (count > (bytes.size() - kMaterialsHeader) / kMaterialRecord)
        return;
    for (uint64_t i = 0; i < count; ++i) {
        const unsigned char* record = &bytes[kMaterialsHeader + kMaterialRecord * i];
        float rgba[4];
        for (int k = 0; k < 4; ++k) {
            const uint32_t bits = Word(record + 4 + 4 * k);
            std::memcpy(&rgba[k], &bits, 4);
        }
        // The colour image's block, then the mask's; the pixels stay this
        // reader's and live through the handler's call.
        ImageTexture color(nullptr), mask(nullptr);
        color.fOwnsPixels = mask.fOwnsPixels = false;
        std::vector<unsigned char> colorPixels, maskPixels;
        ReadImageBlock(bytes, Word(record + 20), color, colorPixels);
        CompactRows(color);
        ReadImageBlock(bytes, Word(record + 24), mask, maskPixels);
        CompactRows(mask);
        SerializedMaterialProvider_Legacy provider(color, mask, rgba);
        handler.AddMaterial(static_cast<int32_t>(Word(record)), rgba, &provider);
    }
}

QuorvScenePopulator::QuorvScenePopulator(std::map<uint64_t, GraphicObject>& objects, void* engine, Systems* systems)
    : fObjects(objects), fEngine(engine), fSystems(systems)
{
}

QuorvScenePopulator::~QuorvScenePopulator() = default;

IMeshAccess* QuorvScenePopulator::BeginObject(uint64_t objectId, uint64_t meshCount, uint32_t flags)
{
    GraphicObject& object = fObjects[objectId];
    object.fChangeFlags = 0x100;  // not dirty, as a new object
    // The count comes from a file: room is made ahead only for a plausible one.
    constexpr uint64_t kMostPartsReserved = 4096;
    if (object.fSolid.capacity() < meshCount && meshCount <= kMostPartsReserved)
        object.fSolid.reserve(static_cast<size_t>(meshCount));
    object.fIsOccluder = (flags & 2u) != 0 ? 1 : 0;
    // The stream holds the whole solid class: it is built, and the octrees
    // take only objects whose class is (they would wait for a tessellation
    // that no host provider can ever deliver).
    object.SetClassState(0, 8);
    fCurrent = &object;
    // Built the way synchronised meshes are, so the frame draws them alike.
    fAccess.reset();
    fAccess = std::make_unique<CMeshAccess>(&object, nullptr, fEngine, nullptr, fSystems);
    return fAccess.get();
}

int32_t QuorvScenePopulator::AddMesh(IMeshData* data)
{
    if (fCurrent == nullptr || !fAccess || data == nullptr)
        return 1;
    return fAccess->AddMesh(data);
}

void QuorvScenePopulator::AddInstance(const InstanceKey& key, int32_t vis, const double* transform)
{
    if (fCurrent == nullptr)
        return;
    InstanceMetaData data;
    data.fTransformPtr = transform;
    data.fKind = vis;
    // A new instance: the change set files it in its scene's octrees.
    data.fFlags = 0x80;
    fCurrent->AddInstance(key, data);
}

int32_t QuorvMaterialPopulator::AddMaterial(int64_t materialID, const float rgba[4], IMaterialProvider* material)
{
    fMaterials.CreateMaterial(static_cast<uint64_t>(materialID), rgba, material);
    return 0;
}

SceneFileMesh ExportedMesh(const Mesh& part)
{
    SceneFileMesh mesh;
    mesh.meshFlags = 0;
    // Only the solid display mode travels; other parts go empty. A solid part
    // without a level goes with its attributes and empty lists.
    if ((part.fHandle >> 56) != 0)
        return mesh;
    static const DetailLevel kNoLevel;
    const DetailLevel& level = part.fDetailLevels.empty() ? kNoLevel : part.fDetailLevels.back();
    mesh.points = level.fPositions;
    mesh.normals = level.fNormals;
    mesh.indices.reserve(level.fIndices.size());
    for (uint32_t index : level.fIndices)
        mesh.indices.push_back(index & 0xFFFFu);
    mesh.elementCount = level.fIndices.size();
    std::copy(part.fColor, part.fColor + 4, mesh.values);
    const int32_t material = part.fMaterialRecord != nullptr ? static_cast<int32_t>(part.fMaterialRecord->fID) : 0;
    mesh.materialID = static_cast<uint64_t>(static_cast<int64_t>(material));
    mesh.flags[0] = part.fRepeatU != 0;
    mesh.flags[1] = part.fRepeatV != 0;
    mesh.meshFlags = part.fFlags;
    // The last coordinate set, taken at each index of the level in order.
    if (!part.fTexCoords.empty()) {
        const std::vector<float>& set = part.fTexCoords.back();
        mesh.uvs.reserve(2 * level.fIndices.size());
        for (uint32_t index : level.fIndices) {
            const size_t at = 2 * size_t(index);
            mesh.uvs.push_back(at + 1 < set.size() ? set[at] : 0.0f);
            mesh.uvs.push_back(at + 1 < set.size() ? set[at + 1] : 0.0f);
        }
    }
    return mesh;
}

int32_t GraphicsEngine::ExportScene(IMaterialsHandler* materials, ISceneHandler* scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::ExportScene", __LINE__, true);
    if (!entry.Proceed() || fObjects.empty())
        return 0;
    if (materials != nullptr) {
        std::map<int64_t, std::shared_ptr<Material>> table;
        if (fMaterialMgr) {
            std::lock_guard<std::recursive_mutex> tableLock(fMaterialMgr->fLock);
            table = fMaterialMgr->fMaterials;
        }
        materials->BeginMaterials(table.size());
        // A material without a colour image or a mask answers an empty record.
        const ImageTexture empty(nullptr);
        for (const auto& [id, material] : table) {
            if (!material)
                continue;
            SerializedMaterialProvider_Legacy provider(material->fColorTexture ? *material->fColorTexture : empty,
                                                       material->fSecondTexture ? *material->fSecondTexture : empty,
                                                       material->fColor);
            materials->AddMaterial(static_cast<int64_t>(id), material->fColor, &provider);
        }
        // A cube-map background's six faces follow under their own IDs.
        IRenderEngine* render = fSystems.RenderEngineIfAny();
        const BackgroundData* background = render != nullptr ? render->GetCurrentBackground() : nullptr;
        if (background != nullptr && (background->fType == 5 || background->fType == 6)) {
            const float none[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
            for (int face = 0; face < 6; ++face) {
                const ImageTexture* image = background->fSkyImages[face];
                SerializedMaterialProvider_Legacy provider(image != nullptr ? *image : empty, empty, none);
                materials->AddMaterial(-100000 - face, none, &provider);
            }
        }
    }
    if (scene != nullptr) {
        scene->BeginScene(fObjects.size());
        for (const auto& [key, object] : fObjects) {
            std::vector<const Mesh*> parts;
            for (const GraphicObject::MeshList* list : {&object.fSolid, &object.fWire, &object.fPlanar, &object.fPoint})
                for (const Mesh& part : *list)
                    parts.push_back(&part);
            scene->BeginObject(key, parts.size(), 0);
            for (const Mesh* part : parts) {
                const SceneFileMesh copy = ExportedMesh(*part);
                SerializedMeshData data(copy);
                scene->AddMesh(&data);
            }
            for (const auto& [instanceKey, instance] : object.fInstances) {
                InstanceKey words;
                std::copy(instanceKey.words, instanceKey.words + 5, words.words);
                scene->AddInstance(words, instance.fKind, instance.Transform());
            }
        }
    }
    return 0;
}

// The engine's side: files, lock, and the hand-over to the geometry engine.

int32_t GraphicsEngine::SerializeScene(const std::string& baseName)
{
    Entry entry(*this, "Quorv::GraphicsEngine::SerializeScene", __LINE__, true);
    if (!entry.Proceed())
        return 0;
    std::ofstream materials(baseName + ".ydmaterials", std::ios::binary | std::ios::trunc);
    std::ofstream scene(baseName + ".ydscene", std::ios::trunc);
    Camera camera;
    if (fGeometryEngine && !fGeometryEngine->GetCameras().empty())
        camera = fGeometryEngine->GetCameras().front();
    if (scene.is_open())
        WriteSceneStream(scene, fObjects, camera);
    if (materials.is_open() && fMaterialMgr)
        WriteMaterialsStream(materials, *fMaterialMgr);
    return 0;
}

namespace {
void HandOver(GraphicsEngine& engine, const Camera& camera)
{
    GeometryEngine* geometry = engine.GetGeometryEngine();
    if (geometry == nullptr)
        return;
    ObjectChangeSet all;
    for (auto& entry : engine.fObjects)
        all.insert(&entry.second);
    geometry->ProcessChangeSet(all, false);
    geometry->SetCamera(camera);
}
}  // namespace

bool GraphicsEngine::DeSerializeScene(const std::string& baseName, IMaterialsHandler* materials, ISceneHandler* scene)
{
    Entry entry(*this, "Quorv::GraphicsEngine::DeSerializeScene", __LINE__, true);
    if (!entry.Proceed())
        return false;
    std::ifstream materialsFile(baseName + ".ydmaterials", std::ios::binary);
    std::ifstream sceneFile(baseName + ".ydscene");
    if (!materialsFile.is_open() || !sceneFile.is_open())
        return true;
    std::optional<QuorvMaterialPopulator> materialPopulator;
    std::optional<QuorvScenePopulator> scenePopulator;
    if (materials == nullptr && fMaterialMgr)
        materials = &materialPopulator.emplace(*fMaterialMgr);
    if (scene == nullptr)
        scene = &scenePopulator.emplace(fObjects, this, &fSystems);
    if (materials != nullptr)
        ReadMaterialsStream(materialsFile, *materials);
    Camera camera;
    ReadSceneStream(sceneFile, *scene, camera);
    HandOver(*this, camera);
    return false;
}

bool GraphicsEngine::LoadSceneWithDeSerializedCamera(const char* path, Camera& camera)
{
    Entry entry(*this, "Quorv::GraphicsEngine::LoadSceneWithDeSerializedCamera", __LINE__, false);
    if (!entry.Proceed())
        return false;
    std::ifstream file(path != nullptr ? path : "");
    if (!file.is_open())
        std::cerr << (path != nullptr ? path : "") << " not found!";
    QuorvScenePopulator populator(fObjects, this, &fSystems);
    ReadSceneStream(file, populator, camera);
    HandOver(*this, camera);
    return true;
}

void GraphicsEngine::LoadMaterialsFile(const char* path)
{
    Entry entry(*this, "Quorv::GraphicsEngine::LoadMaterialsFile", __LINE__, false);
    if (!entry.Proceed() || path == nullptr || !fMaterialMgr)
        return;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return;
    QuorvMaterialPopulator populator(*fMaterialMgr);
    ReadMaterialsStream(file, populator);
}

}  // namespace Quorv
