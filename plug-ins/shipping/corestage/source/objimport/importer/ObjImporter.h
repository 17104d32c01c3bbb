// The OBJ import's reader and builder: an OBJ file and the MTL libraries it
// names are read into lists of positions, texture coordinates, normals and
// faces, objects, groups and materials (ObjReader.cpp); the builder turns
// them into textures, fill colours and mesh objects of the active document
// (ObjBuilder.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"
#include "objimport/ObjOptions.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/tools/CProgressDlg.h"
#include "ydfc/tools/StringConv.h"

namespace ObjImport::ImportProcess {

enum EObjReadResult : int32_t {
  kObjNothingToImport = 0,
  kObjRead = 1,
  kObjNoMaterials = 2,
  kObjLibraryMissing = 3,
  kObjTextureMissing = 4,
  kObjAskForTexture = 5,
};

struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};

struct SObjFace {
  std::vector<int32_t> vertexIndices;
  std::vector<int32_t> normalIndices;
  std::vector<int32_t> texCoordIndices;
  uint64_t corners = 0;
  TXString material;
  TXString group;
  // The list sizes when the face was read: relative indices count back from
  // them (-1 is the last vertex read before the face).
  uint64_t vertexBase = 0, texCoordBase = 0, normalBase = 0;
};

struct SObjectStart {
  TXString name;
  uint64_t firstFace = 0;
};

struct SGroupCounts {
  uint64_t normals = 0, texCoords = 0, vertices = 0;
};

struct SObjMaterial {
  TXString name;
  TXString diffuseMap, bumpMap, specularMap, dissolveMap;
  double diffuse[3] = {-1, -1, -1};
  double specular[3] = {-1, -1, -1};
  double dissolve = -1;
  double shininess = 0;
  double bumpMultiplier = -1;

  bool HasDiffuse() const { return diffuse[0] >= 0; }
  bool HasSpecular() const { return specular[0] > 0 || specular[1] > 0 || specular[2] > 0; }
  bool HasBump() const { return !bumpMap.IsEmpty() && (!diffuseMap.IsEmpty() || HasDiffuse()); }
  bool IsTransparent() const { return dissolve >= 0 && dissolve < 1; }
};

struct SMaterialEntry {
  KDObjectHandle texture = nullptr;
  YDFC::Tools::CRGBColor fill;
  int32_t kind = 0;  // 0 the faces get the fill colour, 1 the texture
};

// The number of argument tokens after a texture option; 0 for no option.
int ClassifyTextureOption(const char* token);
// An MTL colour component (0 to 1) as an 8-bit value.
uint8_t ColorComponent(double x);

class CImporter {
 public:
  explicit CImporter(const Data::COptions& options);
  virtual ~CImporter() = default;
  CImporter(const CImporter&) = delete;
  CImporter& operator=(const CImporter&) = delete;

  // The reader.
  EObjReadResult ReadObjFile(const TXString& path);
  int32_t ReadMtlFile(const TXString& libraryName, const TXString& objPath);
  void ParseFaceCorner(const char* token, SObjFace& face);

  // The builder.
  void SetOptions(const Data::COptions& options);
  void CreateMaterials();
  bool CreatePlainMaterial(const SObjMaterial& material, const TXString& folder, SMaterialEntry& entry);
  bool CreateMaterialTexture(const SObjMaterial& material, const TXString& folder, SMaterialEntry& entry);
  void CreateMeshes();
  bool HasUsableNormals();
  void ApplyImageToAllFaces(const TXString& name, KDObjectHandle image);

  // What was read.
  const std::vector<SObjFace>& GetFaces() const { return fFaces; }
  const std::vector<YDFC::Math::YDPoint3D>& GetVertices() const { return fVertices; }
  const std::vector<YDFC::Math::YDPoint2D>& GetTexCoords() const { return fTexCoords; }
  const std::vector<YDFC::Math::YDPoint3D>& GetNormals() const { return fNormals; }
  const std::map<TXString, SObjMaterial, NoCaseLess>& GetMaterials() const { return fMaterials; }
  const std::map<TXString, SMaterialEntry, NoCaseLess>& GetTextureTable() const { return fTextures; }
  const TXStringArray& GetFailedImages() const { return fFailedImages; }
  const std::vector<SObjectStart>& GetObjectStarts() const { return fObjectStarts; }
  const std::map<TXString, SGroupCounts, NoCaseLess>& GetGroups() const { return fGroups; }
  const Data::COptions& GetOptions() const { return fOptions; }
  const TXString& GetLibraryFolder() const { return fLibraryFolder; }

 private:
  struct Line;
  class LineReader;
  void ReadFace(Line& line, LineReader& reader, const TXString& material, const TXString& group);
  void ReadPoint(Line& line, LineReader& reader, std::vector<YDFC::Math::YDPoint3D>& into);
  void OpenProgress(const TXString& bottomText, const char* meterKey);
  // The image of a file of the library folder, or null (the path is listed
  // among the failed images).
  KDObjectHandle LoadImage(const TXString& path, bool mustExist);
  int32_t LookUpTexture(const std::string& line, size_t afterKeyword, TXString& name);

  std::vector<SObjFace> fFaces;
  std::vector<YDFC::Math::YDPoint3D> fVertices;
  std::vector<YDFC::Math::YDPoint2D> fTexCoords;
  std::vector<YDFC::Math::YDPoint3D> fNormals;
  std::map<TXString, SObjMaterial, NoCaseLess> fMaterials;
  std::map<TXString, SMaterialEntry, NoCaseLess> fTextures;
  TXStringArray fFailedImages;
  std::vector<SObjectStart> fObjectStarts;
  std::map<TXString, SGroupCounts, NoCaseLess> fGroups;
  Data::COptions fOptions;
  YDFC::Tools::CProgressDlg fProgress;
  bool fProgressOpen = false;
  TXString fLibraryFolder;
};

// A path text as the disk takes it ('\' separates folders too).
std::string DiskPathText(const TXString& path);

}  // namespace ObjImport::ImportProcess
