#pragma once
// The stream writers of an export: the host's scene source pushes objects,
// cameras, custom streams, its background and custom files into them, and
// each writes one stream of the archive or image files registered in the
// export's entry table.

#include <json/json.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/IMeshAccess.h"
#include "common/SceneExchange.h"
#include "Unpacking.h"

namespace Quorv {

// Archive entry name to the file that holds its content, in byte order of
// the names (the order entries are added in).
using EntryTable = std::map<std::string, std::string>;

// One custom stream on import: lends a name and data it does not own.
class CustomStream : public ICustomStream {
public:
    CustomStream(std::string name, uint64_t size, const void* data)
        : fName(std::move(name)), fSize(size), fData(data) {}
    std::string GetName() override { return fName; }
    uint64_t GetSize() override { return fSize; }
    const void* GetData() override { return fData; }

private:
    std::string fName;
    uint64_t fSize;
    const void* fData;
};

using Rgba = std::array<float, 4>;
// Host material identifier to the (colour, material index) pairs seen so far.
using MaterialTable = std::map<uint64_t, std::vector<std::pair<Rgba, int32_t>>>;

class ObjectWriter : public IObjectWriter {
public:
    ObjectWriter(const std::string& sceneFile, const std::string& materialsFile, const std::string& folder,
                 EntryTable& entries);
    ~ObjectWriter() override;
    void WriteObject(IObjectProvider* object) override;
    int32_t ObjectCount() const { return fCount; }

    // What the mesh access of one object shares with the writer.
    std::ofstream fScene;
    std::ofstream fMaterials;
    std::string fFolder;
    MaterialTable fTable;
    EntryTable& fEntries;
    int32_t fMaterialCount = 0;  // material records written

private:
    void WriteText(IObjectProvider* object);
    void WriteJson(IObjectProvider* object);
    // Hands the object's first mesh provider an access of its own; answers
    // the meshes it collected (version 0.3).
    Json::Value DeliverMeshes(IObjectProvider* object);
    Json::Value fObject;
    int32_t fCount = 0;
};

// The mesh access an object's mesh providers deliver into during an export;
// numbers materials as they appear.
class CMeshSerializeAccess : public IMeshAccess {
public:
    CMeshSerializeAccess(ObjectWriter& writer, IMaterialProvider* materials);
    int32_t AddMesh(IMeshData* mesh) override;
    int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>& thresholds) override;
    void GetTargetMesh(uint64_t& meshID, int32_t& displayMode) override;
    bool GetTessellationSettings(TessellationSettings& settings) override;

    void SetTargetMesh(int64_t mesh, int32_t mode) { fTargetMesh = mesh; fTargetMode = mode; }
    bool Delivered() const { return fDelivered; }
    const Json::Value& Meshes() const { return fMeshes; }

    // The material index of a host material with a colour; may change the
    // colour (to the texture colour or the provider's override colour).
    int32_t MaterialIndex(uint64_t hostID, Rgba& color);

private:
    void WriteRegular(IMeshData* mesh);
    void WritePlanar(IMeshData* mesh, uint32_t index);
    void WriteVertexBlock(IMeshData* mesh, uint32_t index, Json::Value& json);
    void WriteMaterialJson(uint64_t hostID, int32_t index, Rgba& color, bool replaced);
    void WriteMaterialBinary(int32_t index);
    void Line(const std::string& text);

    ObjectWriter& fWriter;
    IMaterialProvider* fMaterialProvider;
    int32_t fLastMeshType = 0;
    Json::Value fMeshes;  // null until the first mesh
    int32_t fMeshCounter = 0;
    int32_t fNextMaterialIndex;
    int64_t fTargetMesh = -1;
    int32_t fTargetMode = -1;
    bool fDelivered = true;
};

class CameraWriter : public ICameraWriter {
public:
    explicit CameraWriter(const std::string& file);
    ~CameraWriter() override;
    void WriteCamera(ICameraProvider* camera) override;

private:
    std::ofstream fStream;
    Json::Value fCameras{Json::arrayValue};
    int32_t fCount = 0;
};

class CustomStreamWriter : public ICustomStreamWriter {
public:
    explicit CustomStreamWriter(const std::string& file);
    void WriteCustomStream(ICustomStream* stream) override;

private:
    std::ofstream fStream;
};

class BackgroundWriter : public IBackgroundWriter {
public:
    BackgroundWriter(const std::string& folder, EntryTable& entries) : fFolder(folder), fEntries(entries) {}
    void WriteBackground(IBackgroundSource* background) override;

private:
    std::string fFolder;
    EntryTable& fEntries;
};

class CustomFileWriter : public ICustomFileWriter {
public:
    CustomFileWriter(const std::string& folder, EntryTable& entries) : fFolder(folder), fEntries(entries) {}
    void RegisterCustomFile(const std::string& name) override;

private:
    std::string fFolder;
    EntryTable& fEntries;
};

// Writes a JSON value compactly on one line, or indented with tabs.
std::string CompactJson(const Json::Value& value);
std::string IndentedJson(const Json::Value& value);

}  // namespace Quorv
