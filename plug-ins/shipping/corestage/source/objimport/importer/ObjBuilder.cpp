// The OBJ import's builder: textures and fill colours from the materials,
// mesh objects from the faces (one creator per "o" object), placed at the
// document's user origin and scaled to millimetres.
#include <cfloat>
#include <cmath>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "objimport/importer/ObjImporter.h"
#include "ydfc/objects/YDMeshObj.h"
#include "ydfc/objects/YDTextureShaders.h"

namespace ObjImport::ImportProcess {

using namespace YDFC::YDObjects;
using YDFC::Tools::CRGBColor;

namespace {

TXString Text(const char* key) { return TXModuleStringResource("CObjImport", key, 0); }

CRGBColor ColorOf(const double c[3]) { return CRGBColor(ColorComponent(c[0]), ColorComponent(c[1]), ColorComponent(c[2])); }

// Gives an empty pointer when the host has no such interface or refuses the path, so callers test
// the result before using it.
YCOMPtr<Yardlow::Filing::IFileIdentifier> FileAt(const TXString& path) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->Set(path) != 0) return {};
  return file;
}

void Plastic(const YDTextureObj& texture, const SObjMaterial& m) {
  YDTextureShaderReflectivityPlastic plastic(texture);
  plastic.SetColor4(ColorOf(m.specular));
  // The exponent is brought down by a factor of 1000, so 250 becomes 0.25. At 0, the value of a
  // material without Ns, the shader keeps its own setting.
  if (m.shininess > 0) plastic.SetReal9(m.shininess / 1000);
}

// One index of a list: 1 and up count from the start, 0 and below back from
// the base (the list's size when the face was read); -1 when it lies outside
// the list. A relative index reaches only what was read before the face, so 0
// names nothing, not the first entry read after it.
// This departs on purpose from counting back from a group's record or from
// the list's final size: every file that uses relative indices means -1 to
// be the entry read just before the face, and counted from anywhere else the
// face would be built on points written after it or in another group, a
// mesh that is plainly wrong (the test RelativeIndicesCountBackFromTheFace
// reads such a file).
int64_t Resolve(int32_t index, uint64_t base, size_t size) {
  // With 10 entries read before the face, -1 gives position 9 and -10 gives 0. Index 0 gives 10,
  // which the next line turns away, and -11 gives -1, which as an unsigned number is far above the
  // base and is turned away too. A positive index is checked against the full list only, so it may
  // name an entry that follows the face in the file.
  int64_t position = index >= 1 ? int64_t(index) - 1 : int64_t(base) + int64_t(index);
  if (index < 1 && uint64_t(position) >= base) return -1;
  return position >= 0 && uint64_t(position) < size ? position : -1;
}

}  // namespace

// Values outside 0 to 1 are held at the ends: scaled and cut to 8 bits as
// they are, 1.2 would wrap round to a dark 50.
uint8_t ColorComponent(double x) {
  // The added half rounds to the nearest step: 0.5 gives 128.0 and so 128.
  double v = x * 255 + 0.5;
  // Written as a negated test so that a NaN, which fails every comparison, also ends as 0 and
  // never reaches the cast.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return uint8_t(v);
}

// The builder reads these values while it creates things, so a change has to come before
// CreateMaterials and CreateMeshes to affect their results.
void CImporter::SetOptions(const Data::COptions& options) {
  fOptions.SetImportMaterials(options.GetImportMaterials());
  fOptions.SetTextures(options.GetTextures());
  fOptions.SetColorTextures(options.GetColorTextures());
  fOptions.SetSmoothingMode(options.GetSmoothingMode());
  fOptions.SetCreaseAngle(options.GetCreaseAngle());
  fOptions.SetScale(options.GetScale());
}

// With mustExist the disk is asked first and a missing file is never handed to the host; without
// it the import is simply tried. Either way a failure adds the path to fFailedImages, with a line
// feed because CreateMaterials joins the entries into one message.
KDObjectHandle CImporter::LoadImage(const TXString& path, bool mustExist) {
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = FileAt(path);
  KDObjectHandle image = nullptr;
  bool exists = true;
  if (file && mustExist) {
    exists = false;
    file->ExistsOnDisk(exists);
  }
  if (file && exists && gSDK) image = gSDK->ImportImageFile(file.Get());
  if (!image || !exists) fFailedImages.Append(path + TXString("\n"));
  return exists ? image : nullptr;
}

// Fills fTextures, which CreateMeshes searches by each face's material name, so it has to run
// before the meshes are made. A material that yields no entry leaves its faces without texture or
// fill colour of their own.
void CImporter::CreateMaterials() {
  OpenProgress(fLibraryFolder, "importOBJ_ProgressDialog_generating");
  // Tells CreateMeshes that the dialog is already open, so it goes on with the same one after the
  // 40 parts used here.
  fProgressOpen = true;
  fProgress.BeginRange(40, int32_t(std::min<size_t>(fMaterials.size(), INT32_MAX)));
  fFailedImages.Clear();
  for (const auto& [name, material] : fMaterials) {
    SMaterialEntry entry;
    entry.fill.SetDefaultBackground();
    bool store = false;
    if (material.diffuseMap.IsEmpty()) {
      // A bump map needs a texture to carry it, so a material with a plain colour and a bump map
      // takes the texture route although it has no colour image.
      if (material.HasDiffuse() && material.HasBump())
        store = CreateMaterialTexture(material, fLibraryFolder, entry);
      else if (material.HasDiffuse())
        store = CreatePlainMaterial(material, fLibraryFolder, entry);
    } else {
      store = CreateMaterialTexture(material, fLibraryFolder, entry);
    }
    if (store) fTextures.emplace(name, entry);
    fProgress.Increment(1);
  }
  // Failures are gathered over the whole loop and shown in one alert, not one for each image.
  if (fFailedImages.GetSize() && gSDK) {
    TXString advice = Text("importOBJ_AlertTextureFile_cant_import_message");
    for (size_t i = 0; i < fFailedImages.GetSize(); ++i) advice += fFailedImages.GetAt(i);
    gSDK->ShowAlert(Text("importOBJ_AlertTextureFile_cant_import"), advice, false, TXString(), TXString(), TXString());
  }
  fProgress.EndRange();
}

// The fill colour is set in any case; a texture comes on top only if the options ask for it. An
// opaque material with no specular colour therefore stays at kind 0 unless colour textures are on,
// while one with dissolve 0.4 skips the first branch and needs the textures option.
bool CImporter::CreatePlainMaterial(const SObjMaterial& m, const TXString&, SMaterialEntry& entry) {
  if (!m.HasDiffuse() || !m.diffuseMap.IsEmpty()) return false;
  entry.fill = ColorOf(m.diffuse);
  if (fOptions.GetColorTextures() && !m.IsTransparent()) {
    YDTextureObj texture(m.name);
    YDTextureShaderColorPlain(texture).SetColor4(ColorOf(m.diffuse));
    entry.texture = texture.GetHandle();
    entry.kind = 1;
  } else if (fOptions.GetTextures() && (m.IsTransparent() || m.HasSpecular())) {
    YDTextureObj texture(m.name);
    YDTextureShaderColorPlain(texture).SetColor4(ColorOf(m.diffuse));
    if (m.IsTransparent()) YDTextureShaderTransparencyPlain(texture).SetReal4(m.dissolve);
    if (m.HasSpecular()) Plastic(texture, m);
    entry.texture = texture.GetHandle();
    entry.kind = 1;
  }
  return true;
}

// Tries three routes in turn: a colour image, a plain colour with a bump map, and the fill colour
// alone when textures are off. False means that the material gets no entry at all.
bool CImporter::CreateMaterialTexture(const SObjMaterial& m, const TXString& folder, SMaterialEntry& entry) {
  bool materials = fOptions.GetImportMaterials(), textures = fOptions.GetTextures();
  if (!m.diffuseMap.IsEmpty() && materials && textures) {
    KDObjectHandle image = LoadImage(folder + m.diffuseMap, true);
    // Leaving before the texture object is constructed means a missing colour image creates no
    // texture.
    if (!image) return false;
    YDTextureObj texture(m.name);
    YDTextureShaderColorImage(texture).SetImage(image);
    if (m.HasDiffuse()) entry.fill = ColorOf(m.diffuse);
    if (m.IsTransparent()) YDTextureShaderTransparencyPlain(texture).SetReal4(m.dissolve);
    // A specular map takes precedence over the specular colour. If the map fails to load, the
    // colour does not step in and no reflectivity is set.
    if (m.specularMap.IsEmpty()) {
      if (m.HasSpecular()) Plastic(texture, m);
    } else if (KDObjectHandle specular = LoadImage(folder + m.specularMap, false)) {
      YDTextureShaderReflectivityImage(texture).SetImage(specular);
    }
    if (m.HasBump()) {
      if (KDObjectHandle bump = LoadImage(folder + m.bumpMap, false)) {
        YDTextureShaderBumpImage shader(texture);
        shader.SetImage(bump);
        // The multiplier is -1 when the file gave none, and then the shader keeps its own
        // strength.
        if (m.bumpMultiplier > 0) shader.SetReal5(m.bumpMultiplier);
      }
    }
    if (!m.dissolveMap.IsEmpty()) {
      TXString extension;
      if (YCOMPtr<Yardlow::Filing::IFileIdentifier> file = FileAt(folder + m.dissolveMap)) file->GetFileExtension(extension);
      // Masks in these two formats are passed over without an attempt to load them, so they do not
      // appear among the failed images.
      if (!extension.EqualNoCase(TXString("dds")) && !extension.EqualNoCase(TXString("tga"))) {
        if (KDObjectHandle mask = LoadImage(folder + m.dissolveMap, false))
          YDTextureShaderTransparencyImageMask(texture).SetImage(mask);
      }
    }
    entry.texture = texture.GetHandle();
    entry.kind = 1;
    return true;
  }
  if (materials && textures && m.HasBump() && m.HasDiffuse()) {
    // The bump map is the reason for this texture, so here it must exist, unlike the bump map
    // beside a colour image above, whose loss the texture survives.
    KDObjectHandle bump = LoadImage(folder + m.bumpMap, true);
    if (!bump) return false;
    YDTextureObj texture(m.name);
    YDTextureShaderColorPlain(texture).SetColor4(ColorOf(m.diffuse));
    entry.fill = ColorOf(m.diffuse);
    if (m.IsTransparent()) YDTextureShaderTransparencyPlain(texture).SetReal4(m.dissolve);
    YDTextureShaderBumpImage shader(texture);
    shader.SetImage(bump);
    if (m.bumpMultiplier > 0) shader.SetReal5(m.bumpMultiplier);
    if (m.HasSpecular()) Plastic(texture, m);
    entry.texture = texture.GetHandle();
    entry.kind = 1;
    return true;
  }
  if (materials && !textures) {
    if (!m.HasDiffuse()) return false;
    entry.fill = ColorOf(m.diffuse);
    return true;
  }
  return false;
}

void CImporter::CreateMeshes() {
  // Faces ahead of the first "o" line need an object too. If that line came after four faces, an
  // unnamed start at 0 is put in front and takes faces 0 to 3.
  if (fObjectStarts.empty() || fObjectStarts.front().firstFace > 0)
    fObjectStarts.insert(fObjectStarts.begin(), SObjectStart{TXString(), 0});
  // Without a run of CreateMaterials the dialog is opened here and its 40 parts are used up at
  // once, so the meshes fill the same stretch of the bar in both cases.
  if (!fProgressOpen) {
    OpenProgress(fLibraryFolder, "importOBJ_ProgressDialog_generating");
    fProgress.BeginRange(40, 1);
    fProgress.Increment(1);
    fProgress.EndRange();
    fProgressOpen = true;
  }
  fProgress.BeginRange(50, int32_t(std::min<size_t>(fFaces.size(), INT32_MAX)));
  WorldPt origin{};
  if (gSDK) gSDK->GetUserOrigin(origin);
  const double scale = fOptions.GetScale();
  for (size_t i = 0; i < fObjectStarts.size(); ++i) {
    size_t first = size_t(fObjectStarts[i].firstFace);
    // An object runs up to the start of the next one, which relies on the starts being in
    // ascending order. Starts 0, 4, 4 with 10 faces give 0 to 3, nothing, and 4 to 9; the empty
    // one is skipped.
    size_t end = i + 1 < fObjectStarts.size() ? size_t(fObjectStarts[i + 1].firstFace) : fFaces.size();
    if (end <= first) continue;
    YDMeshCreator creator;
    creator.SetUseVertexNormals(true);
    creator.SetSmoothing(fOptions.GetSmoothingMode(), fOptions.GetCreaseAngle());
    for (size_t f = first; f < end && f < fFaces.size(); ++f) {
      const SObjFace& face = fFaces[f];
      fProgress.Increment(1);
      // Corners outside the vertex list are left out; the face is made even
      // with fewer than three left (the mesh creator takes such a face).
      creator.BeginFace();
      // The lists are matched by corner position, which holds only at equal length. A face mixing
      // 1/1 and 2//2 corners has shorter lists, and entry k could belong to another corner, so
      // such a list is ignored.
      bool withUV = face.texCoordIndices.size() == face.vertexIndices.size();
      bool withNormals = face.normalIndices.size() == face.vertexIndices.size();
      for (size_t k = 0; k < face.vertexIndices.size(); ++k) {
        int64_t v = Resolve(face.vertexIndices[k], face.vertexBase, fVertices.size());
        if (v < 0) continue;  // outside the list: the corner is left out
        const auto& p = fVertices[size_t(v)];
        // Scaling comes before the shift, since the origin is already in document units: x = 2 at
        // scale 25.4 with origin 100 lands at 150.8. The origin has no height, so z is only
        // scaled.
        WorldPt3 position{p.x * scale + origin.x, p.y * scale + origin.y, p.z * scale};
        // Added anew for each corner, so the UV and normal set through cv belong to this corner
        // even where faces share a position.
        uint64_t cv = creator.AddVertex(position, WorldPt{}, WorldPt3{});
        creator.AddFaceVertex(cv);
        if (withUV) {
          int64_t t = Resolve(face.texCoordIndices[k], face.texCoordBase, fTexCoords.size());
          if (t >= 0) {
            WorldPt uv;
            uv.x = fTexCoords[size_t(t)].x;
            uv.y = fTexCoords[size_t(t)].y;
            creator.SetVertexUV(cv, uv);
          }
        }
        if (withNormals) {
          int64_t n = Resolve(face.normalIndices[k], face.normalBase, fNormals.size());
          if (n >= 0) {
            const auto& q = fNormals[size_t(n)];
            creator.SetVertexNormal(cv, WorldPt3{q.x, q.y, q.z});
          }
        }
      }
      // A material that was never stored is treated like no material: the face is closed plain.
      auto entry = face.material.IsEmpty() ? fTextures.end() : fTextures.find(face.material);
      if (entry == fTextures.end()) {
        creator.EndFace();
      } else if (entry->second.kind == 1 && entry->second.texture) {
        int32_t index = gSDK ? gSDK->GetObjectInternalIndex(entry->second.texture) : 0;
        creator.EndFace(creator.GetMaterialIndex(index));
      } else {
        int16_t fill = entry->second.fill.GetColorIndex(true);
        CRGBColor white(255, 255, 255), black(0, 0, 0);
        // The pen follows the fill, except that a white face gets a black pen.
        int16_t pen = fill == white.GetColorIndex(true) ? black.GetColorIndex(true) : fill;
        ObjectColor colors{uint16_t(fill), uint16_t(fill), uint16_t(pen), uint16_t(fill)};
        creator.SetFaceColors(colors);
        creator.EndFace();
      }
    }
    creator.Create(true);
    // One object may come out as several meshes, and each of them gets the object's name.
    for (KDObjectHandle mesh : creator.GetCreatedMeshes()) {
      if (!gSDK) break;
      if (!fObjectStarts[i].name.IsEmpty()) gSDK->SetObjectName(mesh, fObjectStarts[i].name);
      gSDK->ResetObject(mesh);
    }
  }
  if (gSDK) gSDK->RedrawRect(WorldRect{DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX});
}

// Besides answering, this corrects fNormals in place: slightly inexact vectors are brought to
// length 1, and those changed before a false result stay changed. It compares list lengths per
// face but does not check that the indices lie within the list.
bool CImporter::HasUsableNormals() {
  if (fNormals.empty()) return false;
  for (const SObjFace& f : fFaces)
    if (f.normalIndices.size() != f.vertexIndices.size()) return false;
  auto near = [](double l, double e) {
    if (std::fabs(l) <= e) return std::fabs(l - 1) <= e;
    return std::fabs(l - 1) <= e * std::max(std::fabs(l), 1.0);
  };
  for (auto& n : fNormals) {
    double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Length 1.00005 misses this tight limit, passes the wider one below and is divided out; 1.01
    // fails both and rejects the whole set. A zero vector is rejected as well, so the division
    // never meets a length of 0.
    if (near(l, 0.000001)) continue;
    if (!near(l, 0.0001)) return false;
    n.x /= l;
    n.y /= l;
    n.z /= l;
  }
  return true;
}

// Replaces the material of every face read so far, so it belongs after reading and before
// CreateMeshes. Without an image or a name nothing changes.
void CImporter::ApplyImageToAllFaces(const TXString& name, KDObjectHandle image) {
  if (!image || name.IsEmpty()) return;
  YDTextureObj texture(name);
  YDTextureShaderColorImage(texture).SetImage(image);
  SMaterialEntry entry;
  entry.fill.SetDefaultBackground();
  entry.texture = texture.GetHandle();
  entry.kind = 1;
  // The name is read back from the texture object and used both as the table key and in the faces,
  // so the lookup in CreateMeshes matches even if it differs from the name asked for.
  TXString stored = texture.GetName();
  fTextures[stored] = entry;
  for (SObjFace& f : fFaces) f.material = stored;
}

}  // namespace ObjImport::ImportProcess
