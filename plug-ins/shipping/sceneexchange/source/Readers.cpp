/*
 * Turns the material, object and camera records of a scene, held as JSON, text or binary, into
 * provider objects that answer a host's queries. Material readers file records in a map by ID, and
 * SetMaterial picks the record that the later getters describe. Object readers hand each mesh to
 * AddMesh, which sorts it into one of two stores, and GetMeshDataProvider wraps those stores when
 * asked. The text and binary readers consume the stream field by field and leave it behind the
 * record they read, so their order of reads is the format itself.
 */
#include "Readers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "ExchangeOptions.h"
#include "StreamFormat.h"
#include "Textures.h"
#include "Writers.h"
#include "ydfc/tools/JsonCppRead.h"

namespace Quorv {

// ------------------------------------------------------------- materials

void CompactRows(MaterialImage& image)
{
    // Drops the padding at the end of each row of a one-byte-per-pixel image, in place. With width
    // 3, height 2 and byteSize 8 a row takes 4 bytes, so row 1 moves from offset 4 to offset 3 and
    // byteSize becomes 6. The pixel vector keeps its length, so byteSize and not pixels.size()
    // tells how much is image.
    if (image.bytesPerPixel != 1 || image.height <= 0) return;
    const int32_t row = image.byteSize / image.height;
    if (image.width >= row || image.width <= 0) return;
    // Row 0 is already in place. Rows go upwards because each one moves to a lower offset, so a
    // row is read before anything lands on it; source and target can overlap, hence memmove.
    for (int32_t y = 1; y < image.height; ++y)
        std::memmove(&image.pixels[size_t(y) * image.width], &image.pixels[size_t(y) * row], size_t(image.width));
    image.byteSize = image.width * image.height;
}

const BrolMaterialRecord* SerializedMaterialProvider::Selected() const
{
    // Looked up anew on each call, so a record filed after SetMaterial is still found. Null means
    // that no record has the selected ID.
    auto it = fMaterials.find(fSelected);
    return it == fMaterials.end() ? nullptr : it->second.get();
}

bool SerializedMaterialProvider::SetMaterial(uint64_t materialID)
{
    // Succeeds even for an unknown ID; that shows later, when the texture, mask and colour getters
    // return false and the opacity is 1. The cast back to int64_t restores negative IDs that the
    // mesh getters passed out as unsigned.
    fSelected = int64_t(materialID);
    return true;
}

bool SerializedMaterialProvider::GetColorTexture(TextureImage& image)
{
    const BrolMaterialRecord* r = Selected();
    if (!r || !r->hasColorTexture) return false;
    const MaterialImage& t = r->colorTexture;
    // The pointer leads into the record held by the map, not to a copy, so it stays good only
    // while that record is neither replaced nor removed.
    image.pixels = t.pixels.empty() ? nullptr : t.pixels.data();
    image.width = t.width;
    image.height = t.height;
    image.channels = t.bytesPerPixel;
    // The row length is not stored but derived from the byte count, which CompactRows keeps in
    // step; a height of zero must not reach the division.
    image.bytesPerRow = t.height > 0 ? t.byteSize / t.height : 0;
    image.trailing = 1;
    return image.pixels != nullptr;
}

bool SerializedMaterialProvider::GetMaskTexture(const void*& pixels, int32_t& width, int32_t& height,
                                                int32_t& bytesPerPixel, int32_t& bytesPerRow, bool&, bool&)
{
    const BrolMaterialRecord* r = Selected();
    if (!r || !r->hasMask) return false;
    const MaterialImage& m = r->mask;
    pixels = m.pixels.empty() ? nullptr : m.pixels.data();
    width = m.width;
    height = m.height;
    bytesPerPixel = m.bytesPerPixel;
    bytesPerRow = m.height > 0 ? m.byteSize / m.height : 0;
    return pixels != nullptr;
}

bool SerializedMaterialProvider::GetTextureColor(int32_t& mode, float rgb[3])
{
    mode = 1;
    rgb[0] = rgb[1] = rgb[2] = 1.0f;
    return true;
}

bool SerializedMaterialProvider::GetColor(float rgb[3])
{
    const BrolMaterialRecord* r = Selected();
    if (!r) return false;
    rgb[0] = r->r;
    rgb[1] = r->g;
    rgb[2] = r->b;
    return true;
}

float SerializedMaterialProvider::GetOpacity()
{
    const BrolMaterialRecord* r = Selected();
    return r ? r->opacity : 1.0f;
}

bool SerializedMaterialProvider::HasTextures()
{
    const BrolMaterialRecord* r = Selected();
    return r && r->hasColorTexture;
}

namespace {

void File(MaterialMap& map, int64_t id, std::unique_ptr<BrolMaterialRecord> record)
{
    // ID 0 stands for "no material", as it does in ComputePlanarUVs, so such a record is dropped.
    // A second record with the same ID replaces the first.
    if (id == 0) return;
    map[id] = std::move(record);
}

}  // namespace

void ReadMaterialJson(const Json::Value& v, const std::string& folder, MaterialMap& map)
{
    // A member that is absent reads as null, which JsonCpp converts to 0, false or an empty
    // string. A texture that is refused or cannot be decoded does not lose the material: it is
    // still filed with its colour and opacity.
    auto record = std::make_unique<BrolMaterialRecord>();
    const int64_t id = v["materialID"].asInt64();
    const Json::Value& color = v["color"];
    record->b = color["b"].asFloat();
    record->g = color["g"].asFloat();
    record->r = color["r"].asFloat();
    record->opacity = v["opacity"].asFloat();
    if (v["hasColorTex"].asBool()) {
        const int32_t bytesPerRow = v["colorBytesPerRow"].asInt();
        const int32_t bytesPerPixel = v["colorBytesPerPixel"].asInt();
        const std::string name = v["texName"].asString();
        // The PNG is decoded to four channels only when the record announces four bytes per pixel,
        // otherwise to three. The size checks below compare against this count: a width of 10 with
        // 4 channels allows at most 40 bytes per row.
        const int32_t channels = bytesPerPixel == 4 ? 4 : 3;
        std::vector<uint8_t> pixels;
        int32_t width = 0, height = 0;
        // The texture's name is the archive's: only a plain name in its folder.
        // The record's sizes must stay inside the decoded pixels.
        if (IsPlainEntryName(name) && ReadPng(DiskPath(folder + name), channels, pixels, width, height) &&
            bytesPerPixel >= 1 && bytesPerPixel <= channels && bytesPerRow >= 0 &&
            int64_t(bytesPerRow) <= int64_t(width) * channels) {
            MaterialImage& t = record->colorTexture;
            t.width = width;
            t.height = height;
            t.bytesPerPixel = bytesPerPixel;
            t.byteSize = bytesPerRow * height;
            t.pixels = std::move(pixels);
            // Preparation swaps the first and third byte of each pixel, exchanging red and blue,
            // and looks at the alpha on the way.
            if (Options().prepareTextures && bytesPerPixel > 2) {
                const size_t count = size_t(width) * height;
                // Stays true only if every alpha is 0. Such an image would be wholly invisible, so
                // its alpha is set to 255 throughout; a single pixel with another alpha leaves
                // them all as they are.
                bool alphaZero = channels == 4;
                for (size_t p = 0; p < count; ++p) {
                    uint8_t* px = &t.pixels[p * channels];
                    std::swap(px[0], px[2]);
                    if (channels == 4 && px[3] != 0) alphaZero = false;
                }
                if (alphaZero && bytesPerPixel == 4)
                    for (size_t p = 0; p < count; ++p) t.pixels[p * 4 + 3] = 255;
            }
            CompactRows(t);
            // Must be settled before the mask step, which works only on a colour texture that was
            // really loaded.
            record->hasColorTexture = !t.pixels.empty();
        }
    }
    // The mask has no image of its own here: it is taken from the alpha of the colour texture,
    // after the preparation above, so an alpha raised to 255 gives a mask of 255. Without a colour
    // texture the mask flag has no effect.
    if (v["hasMaskTex"].asBool() && record->hasColorTexture) {
        const MaterialImage& t = record->colorTexture;
        MaterialImage& m = record->mask;
        m.width = t.width;
        m.height = t.height;
        m.bytesPerPixel = 1;
        const size_t count = size_t(t.width) * t.height;
        m.pixels.assign(count, 0);
        for (size_t p = 0; p < count && p * 4 + 3 < t.pixels.size(); ++p) m.pixels[p] = t.pixels[p * 4 + 3];
        // For a four-byte texture the mask row is a quarter of the colour row: 2 by 2 pixels at 8
        // bytes per row give 2 bytes per row and a byteSize of 4.
        m.byteSize = t.height > 0 ? (t.byteSize / t.height / 4) * t.height : 0;
        CompactRows(m);
        record->hasMask = !m.pixels.empty();
    }
    File(map, id, std::move(record));
}

namespace {

bool ReadInt(std::istream& s, int32_t& value)
{
    uint8_t b[4];
    if (!s.read(reinterpret_cast<char*>(b), 4)) return false;
    // Put together byte by byte, lowest first, so the result does not depend on the byte order of
    // the machine. The bytes are widened to uint32_t before shifting, since shifting into the sign
    // bit of an int is best avoided.
    value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool ReadFloat(std::istream& s, float& value)
{
    int32_t bits;
    if (!ReadInt(s, bits)) return false;
    // Copies the bit pattern instead of converting the number: the bytes 00 00 80 3F become 1.0.
    std::memcpy(&value, &bits, 4);
    return true;
}

// Reads one texture block at a position; false on a short read. A block is
// kept only when its sizes are sound: non-zero sides, and rows that hold the
// pixels they announce inside the data that is really there.
bool ReadBlock(std::istream& s, std::streamoff at, std::streamoff fileSize, MaterialImage& image, bool& kept,
               std::streamoff& end)
{
    kept = false;
    // A fail state left by an earlier read would make seekg fail too, so it is cleared first.
    s.clear();
    s.seekg(at);
    int32_t width, height, size;
    uint8_t header[4];
    if (!ReadInt(s, width) || !ReadInt(s, height) || !ReadInt(s, size) ||
        !s.read(reinterpret_cast<char*>(header), 4))
        return false;
    // Of the four bytes that close the 16-byte block header only the first is used.
    const int32_t bytesPerPixel = header[0];
    // Checked before the buffer is sized, so a block cannot ask for more memory than the file has
    // bytes left after its header.
    if (size < 0 || std::streamoff(size) > fileSize - (at + 16)) return false;
    end = at + 16 + size;
    // Divides instead of multiplying all three, so that large sides cannot overflow. With size 100
    // and height 10 a row has 10 bytes, which holds 3 pixels of 3 bytes but not 4. An unsound
    // block is skipped, not an error: the result is true with kept false, and end still lies
    // behind its data.
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0 ||
        int64_t(size) / height < int64_t(width) * bytesPerPixel) {
        s.seekg(end);
        return true;
    }
    image.width = width;
    image.height = height;
    image.byteSize = size;
    image.bytesPerPixel = bytesPerPixel;
    image.pixels.resize(size_t(size));
    if (!s.read(reinterpret_cast<char*>(image.pixels.data()), size)) return false;
    // Comes after end was computed from the stored size, because compacting lowers byteSize and
    // the place of the next block must not move with it.
    CompactRows(image);
    kept = true;
    return true;
}

}  // namespace

bool ReadMaterialBinary(std::istream& s, MaterialMap& map)
{
    s.clear();
    // The offsets in the record count from this position, not from the start of the file, so
    // several records can follow one another in one stream.
    const std::streamoff start = s.tellg();
    if (start < 0) return false;
    s.seekg(0, std::ios::end);
    const std::streamoff fileSize = s.tellg();
    s.seekg(start);
    auto record = std::make_unique<BrolMaterialRecord>();
    int32_t index, colorAt, maskAt;
    if (!ReadInt(s, index) || !ReadFloat(s, record->r) || !ReadFloat(s, record->g) || !ReadFloat(s, record->b) ||
        !ReadFloat(s, record->opacity) || !ReadInt(s, colorAt) || !ReadInt(s, maskAt))
        return false;
    // The header is seven 4-byte values: the index, three colour parts, the opacity and two block
    // offsets. An offset of 0 means that there is no such block, and a record without blocks ends
    // right here.
    std::streamoff next = start + 28;
    // Blocks lie after the header: an offset into it (or before the record)
    // would make the reader go round in circles.
    if ((colorAt != 0 && colorAt < 28) || (maskAt != 0 && maskAt < 28)) return false;
    if (colorAt != 0) {
        bool kept;
        std::streamoff end = next;
        if (!ReadBlock(s, start + colorAt, fileSize, record->colorTexture, kept, end)) return false;
        record->hasColorTexture = kept;
        // The record ends where its furthest block ends, whichever comes first. With start 100, a
        // colour block at offset 28 with 64 bytes ends at 100 + 28 + 16 + 64 = 208; a mask block
        // at offset 108 with 16 bytes then ends at 240, and the next record is read from there.
        next = std::max(next, end);
    }
    if (maskAt != 0) {
        bool kept;
        std::streamoff end = next;
        if (!ReadBlock(s, start + maskAt, fileSize, record->mask, kept, end)) return false;
        record->hasMask = kept;
        next = std::max(next, end);
    }
    s.clear();
    // The stream is moved on before filing, so a record with index 0 is passed over without
    // disturbing those after it.
    s.seekg(next);
    File(map, index, std::move(record));
    return true;
}

// ---------------------------------------------------------------- meshes

uint32_t SerializedMeshDataBrol::GetPrimitiveCount()
{
    // Counts triangles or line segments, depending on the type. Six indices are 2 triangles in a
    // solid or filled planar mesh and 3 segments in a wire or unfilled planar one. Without
    // indices, wire and planar meshes pair up their vertices, while a solid has no primitives.
    // Every other type answers 0.
    const uint32_t v = uint32_t(vertices.size()), i = uint32_t(indices.size());
    switch (meshType) {
    case kMeshSolid: return i / 3;
    case kMeshWire: return i == 0 ? v / 2 : i / 2;
    case kMeshPlanar: return i == 0 ? v / 2 : isFilled ? i / 3 : i / 2;
    default: return 0;
    }
}

uint32_t SerializedMeshDataBrol::GetNormalCount()
{
    // Types outside this test report 0 even when normals were read, so a caller that goes by the
    // count does not ask for them. GetUVCount does the same with its own types.
    return meshType == kMeshSolid || meshType == kMeshPoint ? uint32_t(normals.size()) : 0;
}

uint32_t SerializedMeshDataBrol::GetUVCount()
{
    return meshType == kMeshSolid || meshType == kMeshPlanar ? uint32_t(uvs.size()) : 0;
}

const double* SerializedMeshDataBrol::GetVertex(uint32_t i, double out[3])
{
    // An index beyond the end gives zeros and not an error; GetNormal and GetUV follow the same
    // rule.
    for (int k = 0; k < 3; ++k) out[k] = i < vertices.size() ? vertices[i][k] : 0.0;
    return out;
}

const double* SerializedMeshDataBrol::GetNormal(uint32_t i, double out[3])
{
    for (int k = 0; k < 3; ++k) out[k] = i < normals.size() ? normals[i][k] : 0.0;
    return out;
}

const double* SerializedMeshDataBrol::GetUV(uint32_t i, double out[2])
{
    for (int k = 0; k < 2; ++k) out[k] = i < uvs.size() ? double(uvs[i][k]) : 0.0;
    return out;
}

bool SerializedMeshDataBrol::GetSolidAttributes(float rgba[4], uint64_t& id, bool& h, bool& v)
{
    // Unlike the line and planar getters this one does not check the mesh type, so it answers for
    // any mesh.
    for (int k = 0; k < 4; ++k) rgba[k] = fillColor[k];
    id = uint64_t(int64_t(materialID));
    h = repeatH;
    v = repeatV;
    return true;
}

bool SerializedMeshDataBrol::GetLineAttributes(float rgba[4], float& weight)
{
    // The outputs are left untouched when the answer is false, so a caller must look at the result
    // first.
    if (meshType != kMeshWire) return false;
    for (int k = 0; k < 4; ++k) rgba[k] = frameColor[k];
    weight = lineWeight;
    return true;
}

bool SerializedMeshDataBrol::GetPlanarAttributes(float frame[4], float& weight, uint64_t& id, int32_t& type,
                                                 double o[2], double i[2], double j[2], bool& repeated,
                                                 bool& mirrored, bool& flipped, bool uvFlow[2], int32_t p[4],
                                                 float background[4], double& textHeight, bool useMaterialColor,
                                                 bool& useColors)
{
    (void)uvFlow;
    (void)useMaterialColor;
    if (meshType != kMeshPlanar) return false;
    // The frame colour comes from fillColor, since both readers store a planar mesh's frame colour
    // there. Changing one side means changing the other.
    for (int k = 0; k < 4; ++k) frame[k] = fillColor[k];
    weight = lineWeight;
    id = uint64_t(int64_t(materialID));
    type = materialType;
    for (int k = 0; k < 2; ++k) {
        o[k] = origin[k];
        i[k] = iAxisPt[k];
        j[k] = jAxisPt[k];
    }
    repeated = isRepeated;
    mirrored = isMirrored;
    flipped = isFlipped;
    for (int k = 0; k < 4; ++k) {
        p[k] = pattern[k];
        background[k] = backgroundColor[k];
    }
    textHeight = textWorldHeight;
    // Fixed here: the flag that the streams carry is read past and not kept. uvFlow likewise gets
    // no value from this call.
    useColors = true;
    return true;
}

void ComputePlanarUVs(SerializedMeshDataBrol& mesh)
{
    // Without a material there is nothing to map, so no coordinates are made. Otherwise one pair
    // per vertex is appended, from the x and y of the vertex relative to the mesh origin.
    if (mesh.materialID == 0) return;
    const double ix = mesh.iAxisPt[0], iy = mesh.iAxisPt[1], jx = mesh.jAxisPt[0], jy = mesh.jAxisPt[1];
    const size_t count = mesh.vertices.size();
    for (size_t n = 0; n < count; ++n) {
        const double dx = mesh.vertices[n][0] - mesh.origin[0], dy = mesh.vertices[n][1] - mesh.origin[1];
        // Type 7 projects the offset on each axis and measures it in axis lengths: with the i axis
        // (2, 0) an offset of (1, 0) gives u = 2 / 4 = 0.5. Both axes therefore need a length
        // above zero. The other types use the offset itself as the coordinates.
        if (mesh.materialType == 7) {
            const double u = (dx * ix + dy * iy) / (ix * ix + iy * iy);
            const double v = (dx * jx + dy * jy) / (jx * jx + jy * jy);
            mesh.uvs.push_back({float(u), float(v)});
        } else {
            mesh.uvs.push_back({float(dx), float(dy)});
        }
    }
}

int32_t BrolMeshProvider::ProvideMeshes(IMeshAccess* access)
{
    // Passes on the addresses of the held meshes, so any pointer the access keeps is good only as
    // long as they are. An empty list is no error; the result is 0 either way.
    for (auto& [id, list] : fMeshes)
        for (auto& mesh : list) access->AddMesh(&mesh);
    return 0;
}

int32_t BrolWireframeMeshProvider::ProvideMeshes(IMeshAccess* access)
{
    // The filter is on vertices and line weight, not on meshType.
    for (auto& [id, list] : fMeshes)
        for (auto& mesh : list)
            if (!mesh.vertices.empty() && mesh.lineWeight > 0) access->AddMesh(&mesh);
    return 0;
}

int32_t BrolPlanarMeshProvider::ProvideMeshes(IMeshAccess* access)
{
    // Serves as the second level of detail of every mesh below. It lives on this call's stack, so
    // the access must be done with it when ProvideMeshes returns.
    SerializedMeshDataBrol empty;
    for (auto& [id, list] : fMeshes) {
        for (auto& [index, mesh] : list) {
            if (mesh->flags == 576) continue;
            // Changes the held mesh itself. The new value is even, so a second pass finds bit 0
            // clear and leaves the flags alone.
            if (mesh->flags & 1) mesh->flags = 320;
            access->AddMeshWithLOD({mesh, &empty}, {uint32_t(index)});
        }
    }
    return 0;
}

// ----------------------------------------------------------------- lights

const float* BrolLightProvider::GetLightColor(float out[4])
{
    // The size is that of the member array. The parameter is really a pointer, so sizeof out would
    // give the size of a pointer instead. The other light getters and the camera getters copy in
    // the same way.
    std::memcpy(out, color, sizeof color);
    return out;
}
const float* BrolLightProvider::GetSpotCutoffs(float out[2])
{
    std::memcpy(out, cutoffs, sizeof cutoffs);
    return out;
}
const float* BrolLightProvider::GetSpotDirection(float out[3])
{
    std::memcpy(out, direction, sizeof direction);
    return out;
}
const double* BrolLightProvider::GetLightPosition(double out[4])
{
    std::memcpy(out, position, sizeof position);
    return out;
}
const double* BrolLightProvider::GetLightTransform(double out[16])
{
    std::memcpy(out, transform, sizeof transform);
    return out;
}

// ---------------------------------------------------------------- objects

BrolObjectProvider::BrolObjectProvider(SerializedMaterialProvider* materials, std::istream* stream)
    : fMaterials(materials), fStream(stream)
{
    // Spares the vector its early regrowth; it is no limit on the number of instances.
    instances.reserve(100);
}

BrolObjectProvider::~BrolObjectProvider()
{
    // The indexed meshes are plain pointers that AddMesh allocated and this object owns; the
    // ordinary ones are held by value and need no delete. The planar provider passes out these
    // same pointers, so none of them may be used after this.
    for (auto& [id, list] : indexed)
        for (auto& [index, mesh] : list) delete mesh;
}

IMeshDataProvider* BrolObjectProvider::GetMeshDataProvider(int32_t kind)
{
    // Providers are built on first request and kept, and the caller gets a pointer it does not
    // own. Null means that there are no meshes of that sort. Kind 5 builds nothing: it answers the
    // provider of kind 0 once that has been requested, and null before.
    switch (kind) {
    case 0:
        if (!fMeshProvider && !ordinary.empty()) fMeshProvider = std::make_unique<BrolMeshProvider>(ordinary);
        return fMeshProvider.get();
    case 1:
        if (!fWireProvider && !ordinary.empty())
            fWireProvider = std::make_unique<BrolWireframeMeshProvider>(ordinary);
        return fWireProvider.get();
    case 2:
        if (!fPlanarProvider && !indexed.empty()) fPlanarProvider = std::make_unique<BrolPlanarMeshProvider>(indexed);
        return fPlanarProvider.get();
    case 5:
        return fMeshProvider.get();
    default:
        return nullptr;
    }
}

void BrolObjectProvider::AddMesh(uint32_t meshIndex, SerializedMeshDataBrol mesh)
{
    // The largest uint32_t marks an ordinary mesh, which is grouped by material. The flag for
    // solids depends on autoScaleSize, so a reader must set that before it adds meshes.
    if (meshIndex == UINT32_MAX) {
        if (mesh.meshType == kMeshSolid && autoScaleSize != 0.0) mesh.flags |= 0x400;
        ordinary[mesh.materialID].push_back(std::move(mesh));
    } else {
        // Needs the origin, axes, material and type of the mesh, so a mesh must be complete when
        // it is added.
        ComputePlanarUVs(mesh);
        auto* held = new SerializedMeshDataBrol(std::move(mesh));
        // The key is taken from held because mesh has been moved from by now.
        indexed[held->materialID].emplace_back(int32_t(meshIndex), held);
    }
}

ObjectInstance& BrolObjectProvider::AddInstance(double*& matrix)
{
    // Each matrix has its own allocation, so the transform pointers stay good when the lists grow.
    // The returned reference does not: a later AddInstance may move the instances.
    fMatrices.push_back(std::make_unique<double[]>(16));
    matrix = fMatrices.back().get();
    // Indices 0, 5, 10 and 15 are the diagonal, so a new instance starts with the identity matrix.
    for (int i = 0; i < 16; ++i) matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
    ObjectInstance in;
    in.transform = matrix;
    in.flags = 128;
    in.scale = 1.0;
    instances.push_back(in);
    return instances.back();
}

namespace {

void Packed(const Json::Value& v, double* out, size_t n) { ParsePacked(v.asString(), out, n); }
void Packed(const Json::Value& v, float* out, size_t n) { ParsePacked(v.asString(), out, n); }

template <class T, size_t N>
void PackedList(const Json::Value& v, std::vector<std::array<T, N>>& out)
{
    std::vector<double> values = ParseNumberList(v.asString());
    // A last group that is too short is filled up with zeros: 7 values read as points of 3 give
    // three points, the last being (v6, 0, 0).
    for (size_t i = 0; i < values.size(); i += N) {
        std::array<T, N> point{};
        for (size_t k = 0; k < N; ++k) point[k] = i + k < values.size() ? T(values[i + k]) : T(0);
        out.push_back(point);
    }
}

uint32_t MeshIndexOf(const std::string& name)
{
    uint32_t value = 0;
    // The mesh's member name is its index in decimal. "4294967295" is the mark of an ordinary
    // mesh, "12ab" reads as 12, and a name that does not start with a digit, or a number too
    // large, gives 0.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

int32_t TruncatedInt(double value)
{
    // Converting a double that does not fit is undefined in C++, so such values become 0. The test
    // is written as a negation so that NaN, which fails every comparison, is caught as well.
    // 2147483647.9 still gives 2147483647, while 2147483648 gives 0.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
    return int32_t(value);
}

void ReadMeshJson(BrolObjectProvider& object, const std::string& name, const Json::Value& v)
{
    SerializedMeshDataBrol mesh;
    mesh.flags = v["flags"].asInt();
    mesh.meshType = v["meshType"].asInt();
    const uint32_t index = MeshIndexOf(name);
    mesh.isClosed = v["isClosed"].asBool();
    mesh.isFilled = v["isFilled"].asBool();
    PackedList(v["vertices"], mesh.vertices);
    PackedList(v["normals"], mesh.normals);
    for (const std::string& text : SplitNumberList(v["faces"].asString()))
        mesh.indices.push_back(uint16_t(std::strtol(text.c_str(), nullptr, 10)));
    PackedList(v["uvs"], mesh.uvs);
    // The index decides which attributes are read: the ordinary set, or for planar meshes the
    // planar set. An indexed mesh of another type keeps its defaults.
    if (index == UINT32_MAX) {
        Packed(v["objFillColor"], mesh.fillColor.data(), 4);
        // An absent fill colour means opaque white.
        if (!v.isMember("objFillColor")) mesh.fillColor = {1, 1, 1, 1};
        mesh.materialID = int32_t(v["materialID"].asUInt());
        mesh.repeatH = v["repeatH"].asBool();
        mesh.repeatV = v["repeatV"].asBool();
        if (mesh.meshType == kMeshWire) {
            if (v.isMember("objFrameColor")) Packed(v["objFrameColor"], mesh.frameColor.data(), 4);
            mesh.lineWeight = v["lineWeight"].asFloat();
        }
    } else if (mesh.meshType == kMeshPlanar) {
        if (v.isMember("objFrameColor")) Packed(v["objFrameColor"], mesh.fillColor.data(), 4);
        mesh.lineWeight = v["lineWeight"].asFloat();
        mesh.materialID = int32_t(v["materialIDPlanar"].asUInt());
        Packed(v["origin"], mesh.origin, 2);
        Packed(v["iAxisPt"], mesh.iAxisPt, 2);
        Packed(v["jAxisPt"], mesh.jAxisPt, 2);
        (void)v["consistentUVFlow"].asString();
        if (v.isMember("backgroundColor")) Packed(v["backgroundColor"], mesh.backgroundColor.data(), 4);
        double pattern[4];
        Packed(v["pattern"], pattern, 4);
        for (int k = 0; k < 4; ++k) mesh.pattern[k] = TruncatedInt(pattern[k]);
        mesh.materialType = v["materialType"].asInt();
        mesh.isRepeated = v["isRepeated"].asBool();
        mesh.isMirrored = v["isMirrored"].asBool();
        mesh.isFlipped = v["isFlipped"].asBool();
        mesh.textWorldHeight = v["textWorldHeight"].asFloat();
        (void)v["bUseColors"].asBool();
    }
    object.AddMesh(index, std::move(mesh));
}

void ReadMeshGroup(BrolObjectProvider& object, const Json::Value& group)
{
    if (!group.isObject()) return;
    for (const std::string& name : group.getMemberNames()) ReadMeshJson(object, name, group[name]);
}

}  // namespace

std::unique_ptr<BrolObjectProvider> ReadObjectRecordJson(const Json::Value& r, SerializedMaterialProvider* materials,
                                                         std::istream* stream)
{
    auto object = std::make_unique<BrolObjectProvider>(materials, stream);
    object->identity = ParsePointerForm(r["objectId"].asString());
    object->isOccluder = r["isOccluder"].asBool();
    object->isDirty = r["isDirty"].asBool();
    // Set before the meshes are read, because AddMesh consults it.
    object->autoScaleSize = r["autoScaleSize"].asDouble();
    const Json::Value& light = r["light"];
    // A record is either a light or a set of meshes: when a light is present the meshes are not
    // looked at. Instances are read in both cases.
    if (light["isLightPresent"].asBool()) {
        auto l = std::make_unique<BrolLightProvider>();
        l->isActive = light["isActive"].asBool();
        l->castShadows = light["castShadows"].asBool();
        l->type = light["type"].asInt();
        Packed(light["color"], l->color, 4);
        Packed(light["spotCutoffs"], l->cutoffs, 2);
        Packed(light["spotDirection"], l->direction, 3);
        Packed(light["position"], l->position, 4);
        Packed(light["transform"], l->transform, 16);
        l->attenuation = light["attenuation"].asInt();
        object->light = std::move(l);
    } else {
        const Json::Value& meshes = r["meshes"];
        // The mesh groups may come as members of an object or as elements of an array; anything
        // else counts as no meshes.
        if (meshes.isObject()) {
            for (const std::string& name : meshes.getMemberNames()) ReadMeshGroup(*object, meshes[name]);
        } else if (meshes.isArray()) {
            for (const Json::Value& group : meshes) ReadMeshGroup(*object, group);
        }
    }
    const Json::Value& list = r["instance"];
    if (list.isArray()) {
        for (const Json::Value& i : list) {
            double* matrix = nullptr;
            ObjectInstance& in = object->AddInstance(matrix);
            in.visID = i["visID"].asUInt64();
            in.sceneGroupID = i["sceneGroupID"].asUInt64();
            in.layerID = i["layerID"].asUInt64();
            in.refID = i["refID"].asUInt64();
            in.scenePathID = i["scenePathID"].asUInt64();
            in.vis = i["vis"].asInt();
            // Written through the pointer AddInstance handed out, so an instance without a
            // transform keeps the identity.
            if (i.isMember("transform")) Packed(i["transform"], matrix, 16);
        }
    }
    return object;
}

namespace {

// Formatted extraction that keeps the value it had when the stream fails.
template <class T>
void Get(std::istream& s, T& value)
{
    // A temporary is needed because operator>> writes zero, or the nearest limit, into its target
    // when a number cannot be parsed, which would wipe out the default.
    T read{};
    if (s >> read) value = read;
}

template <class T>
void GetN(std::istream& s, T* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) Get(s, values[i]);
}

std::string Word(std::istream& s)
{
    // Stays empty when the stream has ended or failed, which the callers use as their stop sign.
    std::string word;
    s >> word;
    return word;
}

void ReadMeshText(std::istream& s, BrolObjectProvider& object)
{
    SerializedMeshDataBrol mesh;
    Get(s, mesh.flags);
    Get(s, mesh.meshType);
    uint32_t index = 0;
    Get(s, index);
    Get(s, mesh.isClosed);
    Get(s, mesh.isFilled);
    // Counts come from the stream, so the lists grow item by item and stop as soon as a read
    // fails; a huge count in a short stream reserves nothing. The count is reset before each list,
    // so that a failed read means an empty list and not the length of the one before.
    uint64_t count = 0;
    Get(s, count);
    for (uint64_t i = 0; i < count && s; ++i) {
        std::array<double, 3> p{};
        GetN(s, p.data(), 3);
        if (s) mesh.vertices.push_back(p);
    }
    count = 0;
    Get(s, count);
    for (uint64_t i = 0; i < count && s; ++i) {
        std::array<double, 3> p{};
        GetN(s, p.data(), 3);
        if (s) mesh.normals.push_back(p);
    }
    count = 0;
    Get(s, count);
    for (uint64_t i = 0; i < count && s; ++i) {
        uint16_t value = 0;
        Get(s, value);
        if (s) mesh.indices.push_back(value);
    }
    count = 0;
    Get(s, count);
    for (uint64_t i = 0; i < count && s; ++i) {
        std::array<float, 2> p{};
        GetN(s, p.data(), 2);
        if (s) mesh.uvs.push_back(p);
    }
    // Which fields follow depends on the index and the type read above. Reading one too many or
    // too few would shift everything after it, as the text has no field names.
    if (index == UINT32_MAX) {
        bool hasFill = false;
        Get(s, hasFill);
        if (hasFill) {
            GetN(s, mesh.fillColor.data(), 4);
            Get(s, mesh.materialID);
            Get(s, mesh.repeatH);
            Get(s, mesh.repeatV);
        }
        if (mesh.meshType == kMeshWire) {
            GetN(s, mesh.frameColor.data(), 4);
            Get(s, mesh.lineWeight);
        }
    } else if (mesh.meshType == kMeshPlanar) {
        GetN(s, mesh.fillColor.data(), 4);
        Get(s, mesh.lineWeight);
        Get(s, mesh.materialID);
        int64_t type = 0;
        Get(s, type);
        // The stream holds a 64-bit number, of which the low 32 bits are kept.
        mesh.materialType = int32_t(uint32_t(uint64_t(type)));
        GetN(s, mesh.origin, 2);
        GetN(s, mesh.iAxisPt, 2);
        GetN(s, mesh.jAxisPt, 2);
        // Read only to move the stream past the two values; useColors below is handled the same
        // way.
        bool uvFlow[2] = {false, false};
        Get(s, mesh.isRepeated);
        Get(s, mesh.isMirrored);
        Get(s, mesh.isFlipped);
        GetN(s, uvFlow, 2);
        GetN(s, mesh.pattern, 4);
        GetN(s, mesh.backgroundColor.data(), 4);
        Get(s, mesh.textWorldHeight);
        bool useColors = true;
        Get(s, useColors);
    }
    object.AddMesh(index, std::move(mesh));
}

void ReadInstancesText(std::istream& s, BrolObjectProvider& object, const std::string& wordBefore)
{
    int32_t count = 0;
    Get(s, count);
    // An empty word before means that the stream ended early, so no instances are expected.
    for (int32_t n = 0; n < count && s && !wordBefore.empty(); ++n) {
        double* matrix = nullptr;
        uint64_t ids[5] = {0, 0, 0, 0, 0};
        int32_t vis = 0;
        GetN(s, ids, 5);
        Get(s, vis);
        double values[16];
        for (int i = 0; i < 16; ++i) values[i] = (i % 5 == 0) ? 1.0 : 0.0;
        GetN(s, values, 16);
        // The values are gathered in locals and the instance is added only after this check, so
        // one that was cut off half way leaves no trace in the object.
        if (!s) break;
        ObjectInstance& in = object.AddInstance(matrix);
        in.visID = ids[0];
        in.sceneGroupID = ids[1];
        in.layerID = ids[2];
        in.refID = ids[3];
        in.scenePathID = ids[4];
        in.vis = vis;
        std::memcpy(matrix, values, sizeof values);
    }
}

}  // namespace

std::unique_ptr<BrolObjectProvider> ReadObjectRecordText(std::istream& s, SerializedMaterialProvider* materials)
{
    auto object = std::make_unique<BrolObjectProvider>(materials, &s);
    // The opening word is not compared with anything; it only tells ReadInstancesText whether
    // there was a record. The caller gets a provider even from an exhausted stream, with the
    // fields at their defaults.
    const std::string start = Word(s);
    object->identity = ParsePointerForm(Word(s));
    Get(s, object->isOccluder);
    Get(s, object->isDirty);
    Get(s, object->autoScaleSize);
    // The option can only turn the flag on; without it the value from the stream stands.
    if (Options().allObjectsDirty) object->isDirty = true;
    bool lightPresent = false;
    Get(s, lightPresent);
    if (lightPresent) {
        auto l = std::make_unique<BrolLightProvider>();
        Get(s, l->isActive);
        int16_t type = 0, attenuation = 0;
        Get(s, type);
        l->type = type;
        GetN(s, l->position, 4);
        GetN(s, l->color, 4);
        GetN(s, l->direction, 3);
        Get(s, l->castShadows);
        GetN(s, l->cutoffs, 2);
        Get(s, attenuation);
        l->attenuation = attenuation;
        GetN(s, l->transform, 16);
        // With a light the instances follow directly, with no mesh list and no end word between
        // them.
        ReadInstancesText(s, *object, start);
        object->light = std::move(l);
    } else {
        std::string word;
        // Each mesh is announced by a word, and "MeshesEndHere" closes the list. The test for an
        // empty word ends the loop when the stream breaks off before that.
        for (;;) {
            word = Word(s);
            if (word.empty() || word == "MeshesEndHere") break;
            ReadMeshText(s, *object);
        }
        ReadInstancesText(s, *object, word);
    }
    // Takes the closing word of the record, so that the next read starts at the following one.
    Word(s);
    return object;
}

// ---------------------------------------------------------------- cameras

namespace {

void Normalise(double v[3])
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A vector of length zero is left as it is instead of being divided by zero.
    if (n > 0)
        for (int k = 0; k < 3; ++k) v[k] /= n;
}
void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Vec(const Json::Value& v, double* out, int count)
{
    static const char* const kNames[] = {"x", "y", "z", "w"};
    // Passes through float, so the results have single precision even though they are stored as
    // double. The name table limits count to 4, and an absent member gives 0.
    for (int i = 0; i < count; ++i) out[i] = double(v[kNames[i]].asFloat());
}

}  // namespace

const double* BrolCameraProvider::GetViewMatrix(double m[16])
{
    // Builds a look-at matrix in column-major order: its rows are the side, the true up and the
    // reversed viewing direction, and elements 12 to 14 bring the eye to the origin. With the eye
    // at (0, 0, 5), the control point at the origin and up (0, 1, 0), the side is (1, 0, 0) and
    // m[14] is -5, so the control point lies 5 units down the negative z axis.
    double f[3] = {control[0] - eye[0], control[1] - eye[1], control[2] - eye[2]};
    Normalise(f);
    double u[3] = {up[0], up[1], up[2]};
    Normalise(u);
    double s[3];
    Cross(f, u, s);
    Normalise(s);
    double u2[3];
    // The up vector is computed again from the other two, so the stored one need not be at right
    // angles to the view; it must only not be parallel to it.
    Cross(s, f, u2);
    for (int c = 0; c < 3; ++c) {
        m[c * 4 + 0] = s[c];
        m[c * 4 + 1] = u2[c];
        m[c * 4 + 2] = -f[c];
        m[c * 4 + 3] = 0;
    }
    m[12] = -Dot(s, eye);
    m[13] = -Dot(u2, eye);
    m[14] = Dot(f, eye);
    m[15] = 1;
    return m;
}

const double* BrolCameraProvider::GetProjectionMatrix(double m[16])
{
    // The OpenGL frustum matrix in column-major order, with the bounds measured on the near plane.
    // With near 1 and far 3, m[10] is -2 and m[14] is -3: z = -1 comes to depth -1 and z = -3 to
    // (6 - 3) / 3 = 1. Left and right, bottom and top, and near and far must each differ, as their
    // differences are divisors.
    for (int i = 0; i < 16; ++i) m[i] = 0;
    const double n = nearDistance, fa = farDistance;
    m[0] = 2 * n / (right - left);
    m[5] = 2 * n / (top - bottom);
    m[8] = (right + left) / (right - left);
    m[9] = (top + bottom) / (top - bottom);
    m[10] = -(fa + n) / (fa - n);
    m[11] = -1;
    m[14] = -2 * fa * n / (fa - n);
    return m;
}

const double* BrolCameraProvider::GetCameraMatrix(double m[16])
{
    // The camera adds no transform of its own, so this is the identity whatever the record holds.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
    return m;
}

const double* BrolCameraProvider::GetEyeLocation(double p[3])
{
    std::memcpy(p, eye, sizeof eye);
    return p;
}
const double* BrolCameraProvider::GetControlLocation(double p[3])
{
    std::memcpy(p, control, sizeof control);
    return p;
}
const double* BrolCameraProvider::GetUpVector(double v[3])
{
    std::memcpy(v, up, sizeof up);
    return v;
}
const double* BrolCameraProvider::GetFrustumBounds(double b[4])
{
    b[0] = left;
    b[1] = right;
    b[2] = bottom;
    b[3] = top;
    return b;
}
const double* BrolCameraProvider::GetNearFar(double p[2])
{
    p[0] = nearDistance;
    p[1] = farDistance;
    return p;
}
const int32_t* BrolCameraProvider::GetViewportSize(int32_t s[4])
{
    std::memcpy(s, viewport, sizeof viewport);
    return s;
}

std::unique_ptr<BrolCameraProvider> ReadCameraJson(const Json::Value& r)
{
    auto c = std::make_unique<BrolCameraProvider>();
    Vec(r["eyeLoc"], c->eye, 3);
    Vec(r["CtrlLoc"], c->control, 3);
    Vec(r["UpVec"], c->up, 3);
    double pair[2];
    Vec(r["NearFar"], pair, 2);
    c->nearDistance = pair[0];
    c->farDistance = pair[1];
    double bounds[4];
    // The letters are only places here: x, y, z and w carry left, right, bottom and top, the order
    // GetFrustumBounds gives them back in. In NearFar above, x is near and y is far.
    Vec(r["LatBounds"], bounds, 4);
    c->left = bounds[0];
    c->right = bounds[1];
    c->bottom = bounds[2];
    c->top = bounds[3];
    double viewport[4];
    Vec(r["ViewportSize"], viewport, 4);
    // The viewport arrives as floating point, and a value beyond int32_t becomes 0.
    for (int k = 0; k < 4; ++k) c->viewport[k] = TruncatedInt(viewport[k]);
    // Only the exact word counts; any other text, or none, gives 0.
    c->perspective = r["Projection"].asString() == "Perspective" ? 1 : 0;
    c->isGetHorizon = r["IsGetHorizon"].asBool();
    c->isLeftHanded = r["IsLeftHanded"].asBool();
    c->planRotation = r["PlanRotation"].asDouble();
    return c;
}

bool ParseJson(const std::string& text, Json::Value& out)
{
    return YDFC::Tools::ReadJsonCpp(text, out);
}

}  // namespace Quorv
