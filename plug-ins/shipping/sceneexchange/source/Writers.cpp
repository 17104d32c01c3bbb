/*
 * Serialises the host's objects, cameras, custom streams and background into the files of an
 * export. ObjectWriter writes each object as text lines or as JSON, depending on LayoutIndex(),
 * and hands a mesh provider a CMeshSerializeAccess, which takes the meshes and adds the materials
 * they use to a second stream. The table of materials belongs to the ObjectWriter, so indices run
 * on from object to object. Images go straight to the folder and are entered in the entry table by
 * name. Closing brackets and the camera list are written by destructors, so the streams are
 * complete only once their writers are gone.
 */
#include "Writers.h"

#include <cstring>
#include <memory>
#include <sstream>

#include "ExchangeOptions.h"
#include "StreamFormat.h"
#include "Textures.h"

namespace Quorv {

namespace {
// 17 significant digits are enough for a double to read back as the same value, at the price of
// 0.1 appearing as 0.10000000000000001. An empty indentation puts the whole value on one line.
std::string WriteJson(const Json::Value& value, const char* indentation)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = indentation;
    builder["precision"] = 17;
    builder["precisionType"] = "significant";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}
}  // namespace

std::string CompactJson(const Json::Value& value) { return WriteJson(value, ""); }
std::string IndentedJson(const Json::Value& value) { return WriteJson(value, "\t"); }

namespace {

const char* Bool(bool value) { return value ? "1" : "0"; }

// A tuple on one line: components separated by one blank.
template <class T>
std::string Tuple(const T* values, size_t count)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += NumSmall(double(values[i]));
    }
    return out;
}

// A matrix: 16 values in stored order, each followed by one blank, unchanged.
std::string MatrixLine(const double* m)
{
    std::string out;
    for (int i = 0; i < 16; ++i) out += Num(m[i]) + " ";
    return out;
}

// Stands in for the transform of an instance that has none.
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::string MatrixString(const double* m) { return JoinNumbers(m, 16, true); }

// An existing file is emptied. A failed open is not reported here; the writers test is_open()
// before they write.
void OpenOut(std::ofstream& stream, const std::string& file)
{
    stream.open(DiskPath(file), std::ios::binary | std::ios::trunc);
}

// How many indices follow from the primitive count: three for a triangle, two for a line segment,
// none for points. A planar mesh of 10 primitives gives 30 when filled and 20 when not.
uint32_t IndexCount(IMeshData* mesh, int32_t type, bool filled)
{
    uint32_t primitives = mesh->GetPrimitiveCount();
    if (type == kMeshSolid || (type == kMeshPlanar && filled)) return primitives * 3;
    if (type == kMeshPoint) return 0;
    return primitives * 2;
}

// Names the components in order, so two values become x and y. The table of names allows a count
// of at most 4.
Json::Value Vector(const double* v, int count)
{
    static const char* const kNames[] = {"x", "y", "z", "w"};
    Json::Value out(Json::objectValue);
    for (int i = 0; i < count; ++i) out[kNames[i]] = v[i];
    return out;
}

}  // namespace

// ----------------------------------------------------------------- objects

ObjectWriter::ObjectWriter(const std::string& sceneFile, const std::string& materialsFile,
                           const std::string& folder, EntryTable& entries)
    : fFolder(folder), fEntries(entries)
{
    OpenOut(fScene, sceneFile);
    OpenOut(fMaterials, materialsFile);
    // From layout 1 on the materials form one JSON array, and from layout 2 on the scene does too.
    // The brackets opened here are closed in the destructor.
    if (LayoutIndex() >= 1 && fMaterials.is_open()) fMaterials << "[";
    if (LayoutIndex() >= 2 && fScene.is_open()) fScene << "[";
}

ObjectWriter::~ObjectWriter()
{
    // LayoutIndex() is asked again here, so it has to answer as it did in the constructor, or the
    // brackets will not pair up.
    if (LayoutIndex() >= 2 && fScene.is_open()) fScene << "]";
    if (LayoutIndex() >= 1 && fMaterials.is_open()) fMaterials << "]";
    fScene.close();
    fMaterials.close();
    fTable.clear();
}

void ObjectWriter::WriteObject(IObjectProvider* object)
{
    if (!object || !fScene.is_open()) return;
    if (LayoutIndex() == 2) WriteJson(object);
    else WriteText(object);
    // Counted after the writing, so WriteJson sees 0 for the first object and puts no comma before
    // it.
    ++fCount;
}

Json::Value ObjectWriter::DeliverMeshes(IObjectProvider* object)
{
    // The mesh providers are asked before the material provider: a provider
    // may learn which material its object's meshes use only when they are
    // asked for.
    IMeshDataProvider* providers[4] = {object->GetMeshDataProvider(0), object->GetMeshDataProvider(1),
                                       object->GetMeshDataProvider(2), object->GetMeshDataProvider(5)};
    // A new access object for each scene object; what has to last longer, such as the material
    // table, is kept in the writer.
    CMeshSerializeAccess access(*this, object->GetMaterialProvider());
    for (int k = 0; k < 4; ++k) {
        if (!providers[k]) continue;
        providers[k]->ProvideMeshes(&access);
        // When provider 2 is offered but AddMeshWithLOD got no mesh from it, it is asked once more
        // with target mesh 0 and mode 0, which it can read through GetTargetMesh.
        if (k == 2 && !access.Delivered()) {
            access.SetTargetMesh(0, 0);
            providers[k]->ProvideMeshes(&access);
        }
        // Only the first provider present is used; the later ones are not asked even if this one
        // gave no meshes.
        break;
    }
    return access.Meshes();
}

// Writes the object as one value per line without names, so the order and number of lines are the
// format itself. Adding, dropping or moving a line shifts all that follow for a reader.
void ObjectWriter::WriteText(IObjectProvider* object)
{
    std::ostream& s = fScene;
    s << "ObjectBegin" << kLineEnd << PointerForm(object->GetObjectId()) << kLineEnd << Bool(object->IsOccluder())
      << kLineEnd << Bool(object->IsDirty()) << kLineEnd << Num(object->GetAutoScaleSize()) << kLineEnd;
    ILightProvider* light = object->GetLightProvider();
    s << Bool(light != nullptr) << kLineEnd;
    if (light) {
        // A provider that leaves a value unwritten gives zeros, never stack garbage.
        double position[4] = {}, transform[16] = {};
        float color[4] = {}, direction[3] = {}, cutoffs[2] = {};
        bool active = light->IsActive();
        int32_t type = light->GetLightType();
        light->GetSpotDirection(direction);
        bool shadows = light->CastsShadows();
        light->GetSpotCutoffs(cutoffs);
        int32_t attenuation = light->GetAttenuation();
        light->GetLightTransform(transform);
        light->GetLightColor(color);
        light->GetLightPosition(position);
        // The order of the lines is fixed here and differs from the order in which the light was
        // asked for its values.
        s << Bool(active) << kLineEnd << type << kLineEnd << Tuple(position, 4) << kLineEnd << Tuple(color, 4)
          << kLineEnd << Tuple(direction, 3) << kLineEnd << Bool(shadows) << kLineEnd << Tuple(cutoffs, 2)
          << kLineEnd << attenuation << kLineEnd << MatrixLine(transform) << kLineEnd;
    } else {
        DeliverMeshes(object);
        // The number of meshes is not known before the provider has delivered them, so an end line
        // closes the list instead of a count in front. Objects with a light have neither meshes
        // nor this line.
        s << "MeshesEndHere" << kLineEnd;
    }
    const std::vector<ObjectInstance>* instances = object->GetInstances();
    // A missing instance list counts as an empty one, so the count line is written in either case.
    uint64_t count = instances ? instances->size() : 0;
    s << count << kLineEnd;
    for (uint64_t i = 0; i < count; ++i) {
        const ObjectInstance& in = (*instances)[i];
        // visOverride wins over the instance's own value: vis 1 with the override set is written
        // as 3.
        s << in.visID << kLineEnd << in.sceneGroupID << kLineEnd << in.layerID << kLineEnd << in.refID << kLineEnd
          << in.scenePathID << kLineEnd << (in.visOverride ? 3 : in.vis) << kLineEnd
          << MatrixLine(in.transform ? in.transform : kIdentity) << kLineEnd;
    }
    s << "ObjectEnd" << kLineEnd;
}

// Builds the whole object as one JSON value and writes it at the end, on one line. Unlike the text
// form, parts that do not apply are left out: no "meshes" for a light, no "instance" for an empty
// list.
void ObjectWriter::WriteJson(IObjectProvider* object)
{
    fObject = Json::Value(Json::objectValue);
    Json::Value& o = fObject;
    o["objectId"] = PointerForm(object->GetObjectId());
    o["isOccluder"] = object->IsOccluder();
    // Asked before the option is looked at, so the provider gets the call even when every object
    // is marked dirty.
    const bool dirty = object->IsDirty();
    o["isDirty"] = Options().allObjectsDirty || dirty;
    o["autoScaleSize"] = object->GetAutoScaleSize();
    ILightProvider* light = object->GetLightProvider();
    Json::Value l(Json::objectValue);
    l["isLightPresent"] = light != nullptr;
    if (light) {
        // A provider that leaves a value unwritten gives zeros, never stack garbage.
        double position[4] = {}, transform[16] = {};
        float color[4] = {}, direction[3] = {}, cutoffs[2] = {};
        l["isActive"] = light->IsActive();
        l["type"] = light->GetLightType();
        light->GetSpotDirection(direction);
        l["spotDirection"] = JoinNumbers(direction, 3, false);
        l["castShadows"] = light->CastsShadows();
        light->GetSpotCutoffs(cutoffs);
        l["spotCutoffs"] = JoinNumbers(cutoffs, 2, false);
        l["attenuation"] = light->GetAttenuation();
        light->GetLightTransform(transform);
        l["transform"] = MatrixString(transform);
        light->GetLightColor(color);
        l["color"] = JoinNumbers(color, 4, false);
        light->GetLightPosition(position);
        l["position"] = JoinNumbers(position, 4, false);
    }
    o["light"] = l;
    if (!light) {
        o["meshes"] = DeliverMeshes(object);
    }
    const std::vector<ObjectInstance>* instances = object->GetInstances();
    if (instances && !instances->empty()) {
        Json::Value list(Json::arrayValue);
        for (const ObjectInstance& in : *instances) {
            Json::Value i(Json::objectValue);
            // The casts pick the 64-bit constructor of Json::Value, so that large ids keep all
            // their bits.
            i["visID"] = Json::UInt64(in.visID);
            i["sceneGroupID"] = Json::UInt64(in.sceneGroupID);
            i["layerID"] = Json::UInt64(in.layerID);
            i["refID"] = Json::UInt64(in.refID);
            i["scenePathID"] = Json::UInt64(in.scenePathID);
            i["vis"] = in.vis;
            i["transform"] = MatrixString(in.transform ? in.transform : kIdentity);
            list.append(i);
        }
        o["instance"] = list;
    }
    // The comma goes before each object but the first, so no object needs to know whether another
    // follows. Two objects come out as the first line, then a second line that starts with a
    // comma.
    if (fCount > 0) fScene << ",";
    fScene << CompactJson(o) << kLineEnd;
}

// ------------------------------------------------------------- mesh access

CMeshSerializeAccess::CMeshSerializeAccess(ObjectWriter& writer, IMaterialProvider* materials)
    : fWriter(writer), fMaterialProvider(materials)
{
    // Resumes the numbering where the previous object left it. Index 0 means no material, so
    // counting starts at 1: a table with two colours under one host id and one under another gives
    // 4 as the next index.
    size_t pairs = 0;
    for (const auto& [id, list] : writer.fTable) pairs += list.size();
    fNextMaterialIndex = int32_t(1 + pairs);
}

void CMeshSerializeAccess::Line(const std::string& text) { fWriter.fScene << text << kLineEnd; }

// Only a null mesh is refused, with 5; 0 reports that the mesh was taken.
int32_t CMeshSerializeAccess::AddMesh(IMeshData* mesh)
{
    if (!mesh) return 5;
    WriteRegular(mesh);
    return 0;
}

// Writes the first level of detail alone and ignores the others. For a planar mesh the first
// threshold becomes its mesh index, or 0 when there are none; other mesh types do not use it.
int32_t CMeshSerializeAccess::AddMeshWithLOD(const std::vector<IMeshData*>& lods,
                                             const std::vector<uint32_t>& thresholds)
{
    IMeshData* mesh = lods.empty() ? nullptr : lods.front();
    if (!mesh) {
        // DeliverMeshes looks at this after the provider returns, to decide on a second pass.
        fDelivered = false;
        return 5;
    }
    if (mesh->GetMeshType() == kMeshPlanar)
        WritePlanar(mesh, thresholds.empty() ? 0 : thresholds.front());
    else
        WriteRegular(mesh);
    return 0;
}

void CMeshSerializeAccess::GetTargetMesh(uint64_t& meshID, int32_t& displayMode)
{
    meshID = uint64_t(fTargetMesh);
    displayMode = fTargetMode;
}

// False says that there are no settings to give; the caller's structure stays as it was.
bool CMeshSerializeAccess::GetTessellationSettings(TessellationSettings&) { return false; }

// The part that regular and planar meshes have in common. In the text layouts the lines go to the
// scene stream at once, so the caller's own lines must follow directly. In layout 2 nothing is
// written yet: the fields go into json, which the caller completes and stores.
void CMeshSerializeAccess::WriteVertexBlock(IMeshData* mesh, uint32_t index, Json::Value& json)
{
    const bool text = LayoutIndex() != 2;
    // Kept in a member because WriteMaterialJson, called later for the same mesh, lets planar
    // meshes store textures under a looser condition.
    fLastMeshType = mesh->GetMeshType();
    const int32_t type = fLastMeshType;
    const bool filled = mesh->IsFilled();
    const uint32_t vertexCount = mesh->GetVertexCount();
    // Point meshes carry their normals whatever the option says. Without normals the text form
    // still has its count line, with 0, while the JSON form leaves the key out.
    const bool normals = Options().writeNormals || type == kMeshPoint;
    const uint32_t normalCount = normals ? mesh->GetNormalCount() : 0;
    const uint32_t indexCount = IndexCount(mesh, type, filled);
    const uint32_t uvCount = mesh->GetUVCount();
    double v[3];
    if (text) {
        Line("MeshBegin");
        Line(std::to_string(mesh->GetFlags()));
        Line(std::to_string(type));
        Line(std::to_string(index));
        Line(Bool(mesh->IsClosed()));
        Line(Bool(filled));
        Line(std::to_string(vertexCount));
        for (uint32_t i = 0; i < vertexCount; ++i) {
            // The mesh may answer with a pointer to its own values or write them to v and return
            // null; both are handled here and in the loops below.
            const double* p = mesh->GetVertex(i, v);
            Line(Tuple(p ? p : v, 3));
        }
        Line(std::to_string(normalCount));
        for (uint32_t i = 0; i < normalCount; ++i) {
            const double* p = mesh->GetNormal(i, v);
            Line(Tuple(p ? p : v, 3));
        }
        // Each list is preceded by its count, the only way for a reader of the text form to tell
        // where it ends.
        Line(std::to_string(indexCount));
        for (uint32_t i = 0; i < indexCount; ++i) Line(std::to_string(mesh->GetIndex(i)));
        Line(std::to_string(uvCount));
        for (uint32_t i = 0; i < uvCount; ++i) {
            const double* p = mesh->GetUV(i, v);
            Line(Tuple(p ? p : v, 2));
        }
        return;
    }
    json["flags"] = mesh->GetFlags();
    json["meshType"] = type;
    json["isClosed"] = mesh->IsClosed();
    json["isFilled"] = filled;
    // The JSON form writes no counts: all values of a kind run on in one string, and the number of
    // components gives the count. 12 numbers in "vertices" are 4 vertices, and 12 in "uvs" are 6
    // points.
    std::string list;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const double* p = mesh->GetVertex(i, v);
        list += JoinNumbers(p ? p : v, 3, true);
    }
    json["vertices"] = list;
    if (normals) {
        list.clear();
        for (uint32_t i = 0; i < normalCount; ++i) {
            const double* p = mesh->GetNormal(i, v);
            list += JoinNumbers(p ? p : v, 3, true);
        }
        json["normals"] = list;
    }
    list.clear();
    // A comma follows each index, the last one too: 0, 1, 2 becomes "0,1,2,".
    for (uint32_t i = 0; i < indexCount; ++i) list += std::to_string(mesh->GetIndex(i)) + ",";
    json["faces"] = list;
    list.clear();
    for (uint32_t i = 0; i < uvCount; ++i) {
        const double* p = mesh->GetUV(i, v);
        list += JoinNumbers(p ? p : v, 2, true);
    }
    json["uvs"] = list;
    (void)index;
}

// Writes a mesh that has a fill and, for wires, a line colour and weight. Its mesh index is
// UINT32_MAX, which sets it apart from planar meshes, whose index comes from a threshold.
void CMeshSerializeAccess::WriteRegular(IMeshData* mesh)
{
    Rgba fill{1, 1, 1, 1};
    uint64_t material = 0;
    bool repeatH = false, repeatV = false;
    bool hasFill = mesh->GetSolidAttributes(fill.data(), material, repeatH, repeatV);
    // Has to be set before MaterialIndex, which may write a material that depends on the mesh
    // type.
    fLastMeshType = mesh->GetMeshType();
    // MaterialIndex can change fill to the colour of the texture or of the material, so the colour
    // may only be written after this call. The material itself goes to the other stream and does
    // not get between the mesh's lines.
    int32_t index = material != 0 ? MaterialIndex(material, fill) : 0;
    Json::Value json(Json::objectValue);
    WriteVertexBlock(mesh, UINT32_MAX, json);
    const bool wire = mesh->GetMeshType() == kMeshWire;
    float frame[4] = {1, 1, 1, 1};
    float weight = 0;
    if (wire) mesh->GetLineAttributes(frame, weight);
    if (LayoutIndex() != 2) {
        Line(Bool(hasFill));
        // Without a fill only the 0 above is written; the colour, material index and repeat lines
        // are absent, and a reader has to skip them too.
        if (hasFill) {
            Line(Tuple(fill.data(), 4));
            Line(std::to_string(index));
            Line(Bool(repeatH));
            Line(Bool(repeatV));
        }
        // The line colour and weight follow only for wires, which a reader knows from the mesh
        // type in the vertex block.
        if (wire) {
            Line(Tuple(frame, 4));
            Line(Num(weight));
        }
    } else {
        if (hasFill) {
            json["objFillColor"] = JoinNumbers(fill.data(), 4, false);
            json["materialID"] = index;
            json["repeatH"] = repeatH;
            json["repeatV"] = repeatV;
        }
        if (wire) {
            json["objFrameColor"] = JoinNumbers(frame, 4, false);
            json["lineWeight"] = double(weight);
        }
        // Two levels of keys: the mesh's running number, then its mesh index, here "4294967295".
        fMeshes[std::to_string(fMeshCounter)][std::to_string(UINT32_MAX)] = json;
    }
    ++fMeshCounter;
}

void CMeshSerializeAccess::WritePlanar(IMeshData* mesh, uint32_t meshIndex)
{
    Json::Value json(Json::objectValue);
    // Comes before the attributes because it sets fLastMeshType, which MaterialIndex below relies
    // on, and because its lines come first in the text form.
    WriteVertexBlock(mesh, meshIndex, json);
    Rgba frame{1, 1, 1, 1};
    float weight = 0;
    uint64_t material = 0;
    int32_t materialType = 0;
    double origin[2] = {0, 0}, iAxis[2] = {0, 0}, jAxis[2] = {0, 0};
    bool repeated = false, mirrored = false, flipped = false;
    bool uvFlow[2] = {false, false};
    int32_t pattern[4] = {0, 0, 0, 0};
    float background[4] = {1, 1, 1, 1};
    double textHeight = 0;
    bool useColors = true;
    mesh->GetPlanarAttributes(frame.data(), weight, material, materialType, origin, iAxis, jAxis, repeated, mirrored,
                              flipped, uvFlow, pattern, background, textHeight, true, useColors);
    // Very thin and zero-width lines are raised to a smallest weight: 0 is written as 0.001, while
    // 0.25 stays as it is.
    if (weight <= 0.001f) weight = 0.001f;
    // May change frame, in the same way as the fill of a regular mesh, so the frame colour is
    // written after it.
    int32_t index = material != 0 ? MaterialIndex(material, frame) : 0;
    if (LayoutIndex() != 2) {
        Line(Tuple(frame.data(), 4));
        Line(Num(weight));
        Line(std::to_string(index));
        Line(std::to_string(materialType));
        Line(Tuple(origin, 2));
        Line(Tuple(iAxis, 2));
        Line(Tuple(jAxis, 2));
        Line(Bool(repeated));
        Line(Bool(mirrored));
        Line(Bool(flipped));
        Line(Bool(uvFlow[0]));
        Line(Bool(uvFlow[1]));
        // Four lines in the text form, where the JSON form joins the values into one string such
        // as "1,2,0,0".
        for (int32_t p : pattern) Line(std::to_string(p));
        Line(Tuple(background, 4));
        Line(Num(textHeight));
        Line("1");
    } else {
        json["objFrameColor"] = JoinNumbers(frame.data(), 4, false);
        json["lineWeight"] = double(weight);
        json["materialIDPlanar"] = index;
        json["materialType"] = materialType;
        json["origin"] = JoinNumbers(origin, 2, false);
        json["iAxisPt"] = JoinNumbers(iAxis, 2, false);
        json["jAxisPt"] = JoinNumbers(jAxis, 2, false);
        json["isRepeated"] = repeated;
        json["isMirrored"] = mirrored;
        json["isFlipped"] = flipped;
        json["consistentUVFlow"] = std::string(Bool(uvFlow[0])) + "," + Bool(uvFlow[1]);
        json["pattern"] = std::to_string(pattern[0]) + "," + std::to_string(pattern[1]) + "," +
                          std::to_string(pattern[2]) + "," + std::to_string(pattern[3]);
        json["backgroundColor"] = JoinNumbers(background, 4, false);
        json["textWorldHeight"] = textHeight;
        json["bUseColors"] = true;
        fMeshes[std::to_string(fMeshCounter)][std::to_string(meshIndex)] = json;
    }
    ++fMeshCounter;
}

// Gives the exported index for a host material as used with a colour. One host material gets a
// record for each different colour it is used with, so a red and a blue mesh sharing it can lead
// to two indices. A pair seen before returns its index and writes nothing; a new one writes its
// record first. color is also an output: the caller writes the mesh with whatever it holds
// afterwards. Without a material provider the answer is 0, as for no material.
int32_t CMeshSerializeAccess::MaterialIndex(uint64_t hostID, Rgba& color)
{
    IMaterialProvider* m = fMaterialProvider;
    if (!m) return 0;
    // Selects the material that the calls below, including those in the two record writers, ask
    // about.
    m->SetMaterial(hostID);
    bool replaced = false;
    int32_t mode = 0;
    float texture[3] = {0, 0, 0};
    // A textured material can bring its own colour, which then takes the place of the mesh's.
    // Meshes of different colours thus meet in one record.
    if (m->GetTextureColor(mode, texture) && mode != 2 && m->HasTextures()) {
        color = Rgba{texture[0], texture[1], texture[2], 1.0f};
        replaced = true;
    }
    auto& pairs = fWriter.fTable[hostID];
    float override[3] = {0, 0, 0};
    const bool useOverride = m->UsesColor() && m->GetColor(override);
    for (const auto& [seen, index] : pairs) {
        if (seen == color) return index;
        // WriteMaterialJson hands the material's own colour back, and that is what the table
        // keeps. A grey mesh with a material coloured 1, 0, 0 stores 1, 0, 0; a later blue mesh
        // does not match by its own colour but finds that record here. Alpha is left out of the
        // comparison because the material's colour has none.
        if (useOverride && seen[0] == override[0] && seen[1] == override[1] && seen[2] == override[2]) return index;
    }
    const int32_t index = fNextMaterialIndex;
    if (LayoutIndex() == 0) {
        WriteMaterialBinary(index);
    } else {
        // JSON records are parted by commas, with none before the first. The binary records of
        // layout 0 follow each other directly.
        if (fWriter.fMaterialCount > 0 && fWriter.fMaterials.is_open()) fWriter.fMaterials << ",";
        WriteMaterialJson(hostID, index, color, replaced);
    }
    ++fWriter.fMaterialCount;
    // Must come after the record is written, since WriteMaterialJson may have changed color, and
    // later look-ups compare with the changed one.
    pairs.emplace_back(color, index);
    ++fNextMaterialIndex;
    return index;
}

// Writes one material record and, where there is one, its image file. color comes in as the mesh's
// or the texture's colour, the latter when replaced is set, and leaves as the material's own
// colour if it has one.
void CMeshSerializeAccess::WriteMaterialJson(uint64_t hostID, int32_t index, Rgba& color, bool replaced)
{
    IMaterialProvider* m = fMaterialProvider;
    Json::Value r(Json::objectValue);
    r["materialID"] = index;
    r["originalMatID"] = Json::Int64(hostID);
    TextureImage texture;
    const bool hasTexture = m->GetColorTexture(texture);
    // Pictures need at least 4 pixels a side, except that a single row is accepted: 256 by 1
    // passes, 256 by 2 does not.
    const bool usable =
        hasTexture && texture.pixels && texture.width >= 4 && (texture.height == 1 || texture.height >= 4);
    float override[3] = {0, 0, 0};
    Json::Value c(Json::objectValue);
    // Three cases decide the recorded colour. A material with its own colour records that, unless
    // the texture's colour has replaced it. A textured one without its own colour records the
    // texture's colour or else black. The rest record the mesh's colour.
    if (m->UsesColor() && m->GetColor(override)) {
        c["r"] = replaced ? color[0] : override[0];
        c["g"] = replaced ? color[1] : override[1];
        c["b"] = replaced ? color[2] : override[2];
        // The caller gets the material's own colour even when the record holds the texture's, so
        // the mesh and the table entry carry this one.
        color = Rgba{override[0], override[1], override[2], 1.0f};
    } else if (usable && m->HasTextures()) {
        if (replaced) {
            c["r"] = color[0];
            c["g"] = color[1];
            c["b"] = color[2];
        } else {
            c["r"] = 0;
            c["g"] = 0;
            c["b"] = 0;
        }
    } else {
        c["r"] = color[0];
        c["g"] = color[1];
        c["b"] = color[2];
    }
    r["color"] = c;
    r["opacity"] = m->GetOpacity();

    const void* maskPixels = nullptr;
    int32_t maskWidth = 0, maskHeight = 0, maskBpp = 0, maskRow = 0;
    bool maskTransparent = true, maskOpaque = false;
    const bool hasMask =
        m->GetMaskTexture(maskPixels, maskWidth, maskHeight, maskBpp, maskRow, maskTransparent, maskOpaque) &&
        maskPixels;
    const std::string indexText = std::to_string(index);
    // A planar mesh gets the picture stored even when the provider says that the material has no
    // textures.
    if (usable && (m->HasTextures() || fLastMeshType == kMeshPlanar)) {
        const std::string name = "T_" + indexText + ".png";
        PixelView view{static_cast<const uint8_t*>(texture.pixels), texture.width, texture.height, texture.channels,
                       texture.bytesPerRow};
        RawImage stored;
        bool ok;
        // Only the prepared path takes the mask into account, by passing it along to be merged.
        // The other path stores the colour picture alone, which is why "hasMaskTex" is written
        // just for prepared textures.
        if (Options().prepareTextures) {
            PixelView mask{static_cast<const uint8_t*>(maskPixels), maskWidth, maskHeight, hasMask ? maskBpp : 0,
                           maskRow};
            ok = PrepareTexture(view, hasMask ? &mask : nullptr, !Options().fullSizeTextures, stored);
        } else {
            ok = CopyColourImage(view, stored);
        }
        r["hasColorTex"] = true;
        r["texName"] = name;
        if (Options().prepareTextures) r["hasMaskTex"] = hasMask;
        // Describes the image as stored, not the host's rows with their padding: 64 pixels of 4
        // bytes give 256. Both values are 0 when the picture could not be read.
        r["colorBytesPerRow"] = ok ? stored.width * stored.bytesPerPixel : 0;
        r["colorBytesPerPixel"] = ok ? stored.bytesPerPixel : 0;
        if (ok) WritePng(stored, DiskPath(fWriter.fFolder + name));
        fWriter.fEntries[name] = fWriter.fFolder + name;
    } else {
        r["hasColorTex"] = false;
        // With no colour texture at all, the mask takes its place under a name of its own, such as
        // M_3.png. A colour texture that is there but too small does not lead here.
        if (!hasTexture && hasMask) {
            const std::string name = "M_" + indexText + ".png";
            r["hasColorTex"] = true;
            r["texName"] = name;
            r["colorBytesPerRow"] = 0;
            r["colorBytesPerPixel"] = 0;
            PixelView mask{static_cast<const uint8_t*>(maskPixels), maskWidth, maskHeight, 1, maskRow};
            RawImage stored;
            // A mask of more bytes per pixel gives its first byte of each pixel.
            if (maskBpp > 1 && maskWidth > 0 && maskHeight > 0 &&
                int64_t(maskRow) >= int64_t(maskWidth) * maskBpp) {
                stored.width = maskWidth;
                stored.height = maskHeight;
                stored.bytesPerPixel = 1;
                stored.pixels.resize(size_t(maskWidth) * maskHeight);
                const auto* px = static_cast<const uint8_t*>(maskPixels);
                // Steps by the mask's own pixel size on the source side and by one byte on the
                // stored side. With 3 bytes per pixel and rows of 12, pixel 2 of row 1 is read at
                // offset 18.
                for (int32_t y = 0; y < maskHeight; ++y)
                    for (int32_t x = 0; x < maskWidth; ++x)
                        stored.pixels[size_t(y) * maskWidth + x] = px[size_t(y) * maskRow + size_t(x) * maskBpp];
                WritePng(stored, DiskPath(fWriter.fFolder + name));
            } else if (CopyImage(mask, stored)) {
                WritePng(stored, DiskPath(fWriter.fFolder + name));
            }
            fWriter.fEntries[name] = fWriter.fFolder + name;
        }
    }
    if (fWriter.fMaterials.is_open()) fWriter.fMaterials << WithLineEnds(IndentedJson(r)) << kLineEnd;
}

namespace {
// Lowest byte first whatever the machine's own order: 258 becomes 02 01 00 00. Working on the
// unsigned value keeps the shifts well defined for negative numbers.
void PutInt(std::string& out, int32_t value)
{
    uint32_t u = uint32_t(value);
    for (int i = 0; i < 4; ++i) out += char((u >> (8 * i)) & 0xFF);
}
void PutFloat(std::string& out, float value)
{
    int32_t bits;
    // Copies the bit pattern, not the number: 1.0 goes out as 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    PutInt(out, bits);
}
// An image inside a binary material: 16 bytes of header, then the rows as delivered, padding
// included. Two rows of 8 bytes give a block of 32. The header is there even for an image without
// bytes, so an empty string can stand for "no image" in WriteMaterialBinary.
std::string Block(const void* pixels, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t bytesPerRow)
{
    std::string out;
    const int32_t size = bytesPerRow * height;
    PutInt(out, width);
    PutInt(out, height);
    PutInt(out, size);
    out += char(bytesPerPixel & 0xFF);
    // Fills the single byte before it up to four, which keeps the header at 16 bytes.
    out.append(3, '\0');
    if (pixels && size > 0) out.append(static_cast<const char*>(pixels), size_t(size));
    return out;
}
}  // namespace

// Writes the record of layout 0: a fixed part, then the colour image, then the mask, both
// optional. Pixels stay inside the record as they are, so no PNG is made and the entry table is
// not touched.
void CMeshSerializeAccess::WriteMaterialBinary(int32_t index)
{
    IMaterialProvider* m = fMaterialProvider;
    if (!fWriter.fMaterials.is_open() || !fWriter.fMaterials.good()) return;
    float rgb[3] = {0, 0, 0};
    // A colour the provider declines is black, even if it wrote part of the array.
    if (!m->GetColor(rgb)) rgb[0] = rgb[1] = rgb[2] = 0;
    TextureImage texture;
    std::string colorBlock, maskBlock;
    if (m->GetColorTexture(texture) && texture.pixels)
        colorBlock = Block(texture.pixels, texture.width, texture.height, texture.channels, texture.bytesPerRow);
    const void* maskPixels = nullptr;
    int32_t mw = 0, mh = 0, mbpp = 0, mrow = 0;
    bool maskTransparent = true, maskOpaque = false;
    if (m->GetMaskTexture(maskPixels, mw, mh, mbpp, mrow, maskTransparent, maskOpaque) && maskPixels)
        maskBlock = Block(maskPixels, mw, mh, mbpp, mrow);
    // The record is put together in memory because the offsets in its fixed part depend on the
    // size of the colour block.
    std::string record;
    PutInt(record, index);
    PutFloat(record, rgb[0]);
    PutFloat(record, rgb[1]);
    PutFloat(record, rgb[2]);
    PutFloat(record, m->GetOpacity());
    // Offsets count from the start of the record, and 0 means that the image is absent. The fixed
    // part is seven fields of 4 bytes, 28 in all, so the colour block starts there. After a colour
    // block of 32 bytes the mask starts at 60; without one it starts at 28.
    PutInt(record, colorBlock.empty() ? 0 : 28);
    PutInt(record, maskBlock.empty() ? 0 : int32_t(28 + colorBlock.size()));
    record += colorBlock;
    record += maskBlock;
    fWriter.fMaterials.write(record.data(), std::streamsize(record.size()));
}

// ----------------------------------------------------------------- cameras

CameraWriter::CameraWriter(const std::string& file) { OpenOut(fStream, file); }

// The cameras are written here in one go, as a single array. If none was added, the file stays
// empty instead of holding an empty array.
CameraWriter::~CameraWriter()
{
    if (fStream.is_open() && fCount > 0) fStream << WithLineEnds(IndentedJson(fCameras)) << kLineEnd;
    fStream.close();
}

// Adds a camera to the list in memory; nothing reaches the file before the destructor runs. A null
// camera or a file that did not open is passed over.
void CameraWriter::WriteCamera(ICameraProvider* camera)
{
    if (!camera || !fStream.is_open()) return;
    double v[4] = {0, 0, 0, 0};
    Json::Value c(Json::objectValue);
    // Vector copies the numbers into the JSON value at once, so the same buffer can be used for
    // all five calls. The count says how many of its four values belong to the property.
    c["CtrlLoc"] = Vector(camera->GetControlLocation(v) ? v : v, 3);
    c["eyeLoc"] = Vector(camera->GetEyeLocation(v) ? v : v, 3);
    c["UpVec"] = Vector(camera->GetUpVector(v) ? v : v, 3);
    c["NearFar"] = Vector(camera->GetNearFar(v) ? v : v, 2);
    c["LatBounds"] = Vector(camera->GetFrustumBounds(v) ? v : v, 4);
    int32_t size[4] = {0, 0, 0, 0};
    camera->GetViewportSize(size);
    Json::Value viewport(Json::objectValue);
    viewport["x"] = size[0];
    viewport["y"] = size[1];
    viewport["z"] = size[2];
    viewport["w"] = size[3];
    c["ViewportSize"] = viewport;
    // Any kind other than 0 counts as perspective.
    c["Projection"] = camera->GetProjectionKind() != 0 ? "Perspective" : "Orthogonal";
    c["IsGetHorizon"] = camera->IsGetHorizon();
    c["IsLeftHanded"] = camera->IsLeftHanded();
    c["PlanRotation"] = camera->GetPlanRotation();
    fCameras.append(c);
    ++fCount;
}

// ---------------------------------------------------------- custom streams

CustomStreamWriter::CustomStreamWriter(const std::string& file) { OpenOut(fStream, file); }

// Appends one record: the length of the name in 8 bytes, the name, the size of the data in 8
// bytes, the data. A stream "abc" with 5 bytes of data takes 8 + 3 + 8 + 5 = 24 bytes. There is no
// count of records, and the name has no closing zero, so a reader depends on the two lengths.
void CustomStreamWriter::WriteCustomStream(ICustomStream* stream)
{
    if (!stream || !fStream.is_open()) return;
    const std::string name = stream->GetName();
    const uint64_t size = stream->GetSize();
    const void* data = stream->GetData();
    // Written byte by byte, lowest first, so the file does not depend on the machine's byte order.
    auto put64 = [this](uint64_t value) {
        char bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = char((value >> (8 * i)) & 0xFF);
        fStream.write(bytes, 8);
    };
    put64(name.size());
    fStream.write(name.data(), std::streamsize(name.size()));
    // A stream that answers no data has no bytes to copy: its record says
    // so with size 0 rather than reading the size's bytes from nowhere.
    const uint64_t written = data ? size : 0;
    put64(written);
    if (written) fStream.write(static_cast<const char*>(data), std::streamsize(written));
}

// ------------------------------------------------------------ custom files

void CustomFileWriter::RegisterCustomFile(const std::string& name)
{
    // Only a plain name: the file lies in the archive folder and nowhere else.
    if (!IsPlainEntryName(name)) return;
    // Only notes where the file belongs; its content has to be put at that path by the one who
    // registers it. Registering a name again leads to the same entry.
    fEntries[name] = fFolder + name;
}

// -------------------------------------------------------------- background

namespace {
bool WriteBackgroundImage(const BackgroundImage& image, const std::string& path)
{
    if (!image.pixels || image.width <= 0 || image.height <= 0) return false;
    // A row shorter than its pixels would be read on into the next row, and
    // the last one past the end of the host's buffer; so would rows that do
    // not all fit the buffer. Such an image writes nothing.
    if (int64_t(image.bytesPerRow) < int64_t(image.width) * image.bytesPerPixel) return false;
    // Worked out in 64 bits: 200000 rows of 20000 bytes need 4000000000, which an int32_t cannot
    // hold.
    const uint64_t needed = uint64_t(image.bytesPerRow) * uint64_t(image.height);
    if (image.byteSize < needed) return false;
    PixelView view{image.pixels, image.width, image.height, image.bytesPerPixel, image.bytesPerRow};
    RawImage out;
    // A prepared background is limited in size whatever the full-size option says, and has no
    // mask.
    bool ok = Options().prepareTextures ? PrepareTexture(view, nullptr, true, out) : CopyColourImage(view, out);
    return ok && WritePng(out, path);
}
}  // namespace

// Stores the background as PNG files, chosen by its kind: one image for kinds 2 to 4, six for 5
// and 6, none for others. A name enters the table only after its file was written, so the table
// does not list a background image that failed.
void BackgroundWriter::WriteBackground(IBackgroundSource* background)
{
    if (!background) return;
    const std::string name = "bkrndImg.png";
    const int16_t kind = background->GetBackgroundKind();
    switch (kind) {
    case 2: {
        float color[3];
        if (!background->GetBackgroundColor(0, color)) return;
        // A single colour is a gradient between two equal colours, so it gives the same size and
        // format as kind 3.
        if (WritePng(Gradient(color, color), DiskPath(fFolder + name))) fEntries[name] = fFolder + name;
        return;
    }
    case 3: {
        float first[3], second[3];
        if (!background->GetBackgroundColor(0, first) || !background->GetBackgroundColor(1, second)) return;
        // The first colour ends up in the bottom row, the second at the top.
        if (WritePng(Gradient(first, second), DiskPath(fFolder + name))) fEntries[name] = fFolder + name;
        return;
    }
    case 4: {
        BackgroundImage picture;
        if (!background->GetBackgroundPicture(picture)) {
            // With no picture to be had, the source is handed an empty image and no file is
            // written.
            background->SetBackgroundImage(BackgroundImage{});
            return;
        }
        if (WriteBackgroundImage(picture, DiskPath(fFolder + name))) fEntries[name] = fFolder + name;
        return;
    }
    case 5:
    case 6: {
        // The position in this list is tied to the order in which GetSkybox fills faces: faces[0]
        // becomes ny.png and faces[5] pz.png. Reordering one without the other would swap sides.
        static const char* const kFaces[6] = {"ny.png", "py.png", "px.png", "nx.png", "nz.png", "pz.png"};
        BackgroundImage faces[6], extra[3];
        if (!background->GetSkybox(faces, extra)) return;
        for (int i = 0; i < 6; ++i) {
            const std::string face = kFaces[i];
            // Each face stands for itself: one that cannot be written is left out of the table and
            // the others still go in. The extra images are fetched with the call but not stored.
            if (WriteBackgroundImage(faces[i], DiskPath(fFolder + face))) fEntries[face] = fFolder + face;
        }
        return;
    }
    default:
        return;
    }
}

}  // namespace Quorv
