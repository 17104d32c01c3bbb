// Materials as host textures: the material's appearance asset is scanned
// for the properties that name its colour, its images and its transparency,
// reflectivity and bump; an image shader when the colour's bitmap is found
// (at its own path or beside the imported file), else a plain colour shader;
// a texture this import made under the material's name is used again.
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "revitimport/RevitHostRequests.h"
#include "revitimport/RevitImport.h"
#include "ydfc/objects/YDTextureObj.h"
#include "ydfc/objects/YDTextureShaders.h"
#include "ydfc/tools/StringConv.h"

namespace RevitImport {

using namespace YDFC::YDObjects;
using YDFC::Tools::CRGBColor;
using PropertyPtr = std::shared_ptr<OdBmAProperty>;

namespace {

// Turns a material into a host texture by trying three sources in turn: an image file, the asset's
// colour, and the material's own colour. ScanProperties first collects the usable asset
// properties, and ImportMaterial then picks the source and hands the rest to the reflectivity,
// bump and transparency helpers. Before each creation TextureNameFor looks for a texture to reuse,
// relying on the import state's createdSymbolNames, which NewImportTexture extends. A texture
// therefore has to be created through NewImportTexture to be found again for a later material.
constexpr int16_t kTextureType = 97;
constexpr int32_t kTextureFolder = 100;
constexpr int32_t kMaxTextureSeries = 999;
// The SDK's comparison tolerance.
constexpr double kCompareTolerance = 1e-7;
// A reflectivity must exceed this to get a mirror shader; 0.001 itself gets none.
constexpr double kMinReflectivity = 0.001;
constexpr int16_t kTextureDataBlockKind = 3;
// Byte offset of a double inside the block, so ImportMaterial's buffer is 120 + 8 = 128 bytes
// long.
constexpr size_t kTextureDataBlockRealAt = 120;
constexpr double kTextureSize = 10.0;

// Only the letters A to Z are folded, so other characters must match exactly. The length test
// comes first and keeps the loop from reading past the end of b.
bool SameName(const OdString& a, const char* b) {
  const std::u16string& s = a.str();
  if (s.size() != std::strlen(b)) return false;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  for (size_t i = 0; i < s.size(); ++i)
    if (lower(s[i]) != lower(char16_t(static_cast<unsigned char>(b[i])))) return false;
  return true;
}

// The asset properties the import looks for.
struct SFoundProperties {
  // Null means the asset had no such property, or had it with an unsuitable class. The class
  // checks in ScanProperties are what let later code call ColorOf and NumberOf on these without an
  // exception. bitmapOnly is the exception: it is stored whatever its class.
  PropertyPtr diffuse, bitmapOnly, glazingLevels, transparency, tint, bumpMap, bumpAmount, masonry, cutout,
      reflectivity, ceramic;
  bool glazing = false, mirror = false, tintOn = false;
};

bool Is(const PropertyPtr& p, OdRxClass* cls) { return p && p->isKindOf(cls); }

// Records each property the table names; the last of a name wins, one of
// the right name but another class is passed over.
SFoundProperties ScanProperties(const OdBmAsset* asset) {
  SFoundProperties f;
  if (!asset) return f;
  static const char* const kDiffuse[] = {"generic_diffuse",         "ceramic_color",
                                         "concrete_color",          "metallicpaint_base_color",
                                         "plasticvinyl_color",      "solidglass_transmittance_custom_color",
                                         "wallpaint_color",         "water_tint_color",
                                         "masonrycmu_color"};
  // The nine plain colour names, the glazing map and the mirror tint share the one diffuse slot,
  // so among them the last in the asset's order is kept.
  for (const PropertyPtr& p : asset->getAProperties()) {
    if (!p) continue;
    const OdString& name = p->getName();
    const bool color = Is(p, OdBmAPropertyDouble4::desc()), number = Is(p, OdBmAPropertyDouble1::desc()),
               reference = Is(p, OdBmAPropertyReference::desc());
    bool matched = false;
    for (const char* d : kDiffuse)
      if (SameName(name, d)) matched = true;
    if (matched) {
      if (color) f.diffuse = p;
    } else if (SameName(name, "glazing_transmittance_map")) {
      if (color) {
        f.diffuse = p;
        f.glazing = true;
      }
    } else if (SameName(name, "glazing_no_levels")) {
      if (Is(p, OdBmAPropertyInteger::desc())) f.glazingLevels = p;
    } else if (SameName(name, "mirror_tintcolor")) {
      if (color) {
        f.diffuse = p;
        f.mirror = true;
      }
    } else if (SameName(name, "stone_color") || SameName(name, "hardwood_color")) {
      // No class check is made because only the connected bitmap is ever read from this property,
      // never a colour.
      f.bitmapOnly = p;
    } else if (SameName(name, "generic_transparency")) {
      if (number) f.transparency = p;
    } else if (SameName(name, "common_Tint_color")) {
      if (color) f.tint = p;
    } else if (SameName(name, "common_Tint_toggle")) {
      if (Is(p, OdBmAPropertyBoolean::desc())) f.tintOn = static_cast<const OdBmAPropertyBoolean&>(*p).getValue();
    } else if (SameName(name, "generic_bump_map")) {
      if (color) f.bumpMap = p;
    } else if (SameName(name, "generic_bump_amount")) {
      if (number) f.bumpAmount = p;
    } else if (SameName(name, "masonrycmu_pattern_map")) {
      if (reference) f.masonry = p;
    } else if (SameName(name, "generic_cutout_map")) {
      if (number) f.cutout = p;
    } else if (SameName(name, "generic_reflectivity_at_0deg")) {
      if (number) f.reflectivity = p;
    } else if (SameName(name, "ceramic_pattern_map")) {
      if (reference) f.ceramic = p;
    }
  }
  return f;
}

// A colour property's red, green and blue as 16-bit channels (truncated).
CRGBColor ColorOf(const OdBmAProperty& p) {
  if (!p.isKindOf(OdBmAPropertyDouble4::desc()))
    throw OdError_NotThatKindOfClass(p.isA()->name(), OdBmAPropertyDouble4::desc()->name());
  const auto& c = static_cast<const OdBmAPropertyDouble4&>(p);
  // The negated test sends NaN to 0 along with zero and negative values, since converting those to
  // an unsigned integer could be undefined. Values of 1.0 and above are capped at 65535; 0.5
  // scales to 32767.5 and becomes 32767.
  auto channel = [](double v) {
    const double scaled = v * 65535.0;
    if (!(scaled > 0)) return uint16_t(0);
    return scaled >= 65535.0 ? uint16_t(65535) : uint16_t(scaled);
  };
  CRGBColor color;
  color.red = channel(c.getValueItem(0));
  color.green = channel(c.getValueItem(1));
  color.blue = channel(c.getValueItem(2));
  return color;
}

double NumberOf(const OdBmAProperty& p) {
  if (!p.isKindOf(OdBmAPropertyDouble1::desc()))
    throw OdError_NotThatKindOfClass(p.isA()->name(), OdBmAPropertyDouble1::desc()->name());
  return static_cast<const OdBmAPropertyDouble1&>(p).getValue();
}

// The image path of a property: in the first asset connected to it, its
// last "unifiedbitmap_Bitmap" text; empty for none. A connected object
// that is not an asset raises the kit's class error.
OdString BitmapPath(const OdBmAProperty& p) {
  const auto& connected = p.getAConnected();
  if (connected.empty()) return OdString();
  const OdRxObject* first = connected.front().get();
  if (!first || !first->isKindOf(OdBmAsset::desc()))
    throw OdError_NotThatKindOfClass(first ? first->isA()->name() : OdString("null"), OdBmAsset::desc()->name());
  OdString path;
  for (const PropertyPtr& q : static_cast<const OdBmAsset*>(first)->getAProperties())
    if (q && SameName(q->getName(), "unifiedbitmap_Bitmap") && q->isKindOf(OdBmAPropertyString::desc()))
      path = static_cast<const OdBmAPropertyString&>(*q).getValue();
  return path;
}

// The image file of a bitmap path: at the path, or under its file name
// beside the imported file; null when neither exists.
YCOMPtr<Yardlow::Filing::IFileIdentifier> ResolveImageFile(const OdString& path, const TXString& importedFile) {
  using Yardlow::Filing::IFileIdentifier;
  if (path.isEmpty()) return YCOMPtr<IFileIdentifier>();
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file) return file;
  bool exists = false;
  if (file->Set(TXString(path.c_str())) == 0 && file->ExistsOnDisk(exists) == 0 && exists) return file;
  TXString name;
  // The file name has to be taken while the identifier still holds the image path, because the Set
  // call below points the same identifier at the imported file.
  file->GetFileName(name);
  exists = false;
  if (!name.IsEmpty() && file->Set(importedFile) == 0 && file->SetFileName(name) == 0 &&
      file->ExistsOnDisk(exists) == 0 && exists)
    return file;
  return YCOMPtr<IFileIdentifier>();
}

// The image read from a property's bitmap; null when there is none.
KDObjectHandle ImageOf(const PropertyPtr& p, const TXString& importedFile) {
  if (!p || !gSDK) return nullptr;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = ResolveImageFile(BitmapPath(*p), importedFile);
  return file ? gSDK->ImportImageFile(file.Get()) : nullptr;
}

// Gives 0 when there is no host.
int32_t IndexOfName(KDObjectHandle object) {
  TXString name;
  int32_t index = 0;
  if (gSDK) {
    gSDK->GetObjectName(object, name);
    gSDK->GetIndexByName(name, index);
  }
  return index;
}

void NotifyChanged(const YDTextureObj& texture) {
  if (gSDK) gSDK->NotifyResourceChanged(IndexOfName(texture.GetHandle()));
}

}  // namespace

// The name is both input and output. On true it names a texture of this import to reuse; on false
// it is the candidate the search stopped at. If "Oak" belongs to something else and "Oak - 1" is
// free, the result is false with "Oak - 1"; had this import made "Oak - 1" as a texture, it would
// be true with the same name.
bool CRevitElement_Reader::FindImportedTexture(TXString& name, const CRevitFileImport& import) {
  if (!gSDK) return false;
  // Being listed is not enough: createdSymbolNames also holds symbol definitions and record
  // formats, so the object's type is checked too.
  auto madeTexture = [&](const TXString& candidate) {
    bool made = false;
    for (const TXString& n : import.createdSymbolNames) made = made || n == candidate;
    if (!made) return false;
    KDObjectHandle h = gSDK->GetNamedObject(candidate);
    return h && gSDK->GetObjectType(h) == kTextureType;
  };
  if (!gSDK->GetNamedObject(name)) return false;
  if (madeTexture(name)) return true;
  const TXString base = name;
  for (int i = 1; i <= kMaxTextureSeries; ++i) {
    const TXString candidate = base + TXString(" - ") + TXString(std::to_string(i).c_str());
    name = candidate;
    if (!gSDK->GetNamedObject(candidate)) return false;
    if (madeTexture(candidate)) return true;
  }
  return false;
}

// The number counts only when nothing is connected to the property; a connected bitmap whose file
// is not found adds no shader at all. The shader takes the opposite of transparency, so 0.25 is
// stored as 0.75, and a value of practically zero adds nothing. imageAdded is only ever set, never
// cleared, so one flag can gather the result of several helpers.
void CRevitElement_Reader::AddTransparencyShader(PropertyPtr transparency, YDTextureObj& texture,
                                                 const TXString& importedFile, bool& imageAdded) {
  if (transparency) {
    if (KDObjectHandle image = ImageOf(transparency, importedFile)) {
      YDTextureShaderTransparencyImage(texture).SetImage(image);
      imageAdded = true;
    }
    if (transparency->getAConnected().empty()) {
      const double value = NumberOf(*transparency);
      if (std::fabs(value) >= kCompareTolerance) YDTextureShaderTransparencyPlain(texture).SetReal4(1.0 - value);
    }
  }
  // Runs even without a transparency property; ImportMaterial relies on this call to announce the
  // texture after its shaders are added.
  NotifyChanged(texture);
}

// Follows the same image-or-number rule as the transparency helper, but does not notify the host,
// so something after it must.
void CRevitElement_Reader::AddReflectivityShader(PropertyPtr reflectivity, YDTextureObj& texture,
                                                 const TXString& importedFile, bool& imageAdded) {
  if (!reflectivity) return;
  if (KDObjectHandle image = ImageOf(reflectivity, importedFile)) {
    YDTextureShaderReflectivityImage(texture).SetImage(image);
    imageAdded = true;
  }
  if (reflectivity->getAConnected().empty()) {
    const double value = NumberOf(*reflectivity);
    if (std::fabs(value) > kMinReflectivity) YDTextureShaderReflectivityMirror(texture).SetReal7(value);
  }
}

void CRevitElement_Reader::AddBumpShader(YDTextureObj& texture, PropertyPtr bumpMap, PropertyPtr bumpAmount,
                                         PropertyPtr masonry, PropertyPtr ceramic, PropertyPtr cutout,
                                         const TXString& importedFile) {
  // The first property present is the only one tried: if its image cannot be loaded there is no
  // bump, even when a later one has a usable image.
  const PropertyPtr source = bumpMap ? bumpMap : masonry ? masonry : ceramic ? ceramic : cutout;
  if (!source) return;
  KDObjectHandle image = ImageOf(source, importedFile);
  if (!image) return;
  YDTextureShaderBumpImage bump(texture);
  bump.SetImage(image);
  // The amount belongs to the generic bump map and is ignored for the other sources. An amount of
  // 0 gives 50 and 1 gives 55.
  if (bumpMap && bumpAmount) bump.SetReal5((NumberOf(*bumpAmount) + 10.0) * 5.0);
  // The source is known to be non-null here, so this cannot match merely because there is no
  // cutout.
  if (source == cutout) YDTextureShaderTransparencyPlain(texture).SetReal4(0.5);
}

KDObjectHandle CRevitElement_Reader::NewImportTexture(const TXString& name) {
  if (!gSDK || !fState) return nullptr;
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(kTextureType, kTextureFolder, TXString("Revit"), count);
  KDObjectHandle texture = gSDK->CreateTexture();
  if (!texture) return nullptr;
  gSDK->SetObjectName(texture, name);
  // This entry is what FindImportedTexture checks when the same material name comes up again.
  fState->createdSymbolNames.Append(name);
  return gSDK->AddToResourceList(list, texture) != 0 ? texture : nullptr;
}

// True means the name denotes an existing texture to reuse, false that a new one should be created
// under it. If the host reports "Oak" as taken, the search starts at "Oak-1" and goes on with
// "Oak-1 - 1".
bool CRevitElement_Reader::TextureNameFor(const OdBmMaterial& material, TXString& name) const {
  name = TXString(material.getName().c_str());
  if (HostNameTaken5626(name)) name += TXString("-1");
  return fState && FindImportedTexture(name, *fState);
}

// Raises the kit's class error for anything but a material, and returns null without an import
// state or host. A reused texture is returned as it is, with no shader added or changed.
KDObjectHandle CRevitElement_Reader::ImportMaterial(const OdRxObject& object) {
  if (!object.isKindOf(OdBmMaterial::desc()))
    throw OdError_NotThatKindOfClass(object.isA()->name(), OdBmMaterial::desc()->name());
  if (!fState || !gSDK) return nullptr;
  const auto& material = static_cast<const OdBmMaterial&>(object);
  const std::shared_ptr<OdBmAsset> asset = material.getAsset();
  const SFoundProperties found = ScanProperties(asset.get());
  const TXString& importedFile = fState->fullPath;
  KDObjectHandle result = nullptr;
  // The image branch finished the texture.
  bool done = false;

  if (found.diffuse || found.bitmapOnly) {
    const PropertyPtr source = found.diffuse ? found.diffuse : found.bitmapOnly;
    YCOMPtr<Yardlow::Filing::IFileIdentifier> imageFile = ResolveImageFile(BitmapPath(*source), importedFile);
    TXString name;
    if (TextureNameFor(material, name)) return gSDK->GetNamedObject(name);
    if (imageFile) {
      if (KDObjectHandle made = NewImportTexture(name)) {
        result = made;
        // The host may have settled on another name: its index is looked up
        // by the name it holds.
        IndexOfName(made);
        YDTextureObj texture(made);
        if (KDObjectHandle image = gSDK->ImportImageFile(imageFile.Get())) {
          YDTextureShaderColorImage color(texture);
          color.SetImage(image);
          if (found.tintOn) {
            color.SetInt5(3);
            // With the tint switched on but no tint colour found, a default-constructed colour is
            // used.
            color.SetColor6(found.tint ? ColorOf(*found.tint) : CRGBColor());
          }
          AddBumpShader(texture, found.bumpMap, found.bumpAmount, found.masonry, found.ceramic, found.cutout,
                        importedFile);
          bool imageAdded = false;
          AddReflectivityShader(found.reflectivity, texture, importedFile, imageAdded);
          uint8_t block[kTextureDataBlockRealAt + sizeof(double)] = {};
          // The block is read, changed in its last eight bytes only and written back, so its other
          // bytes survive. If the read fails nothing is written, since the buffer could otherwise
          // overwrite them with zeros.
          if (gSDK->GetObjectDataBlock(made, kTextureDataBlockKind, block, int32_t(sizeof block))) {
            // Copied bytewise because a byte array need not be aligned for a double.
            std::memcpy(block + kTextureDataBlockRealAt, &kTextureSize, sizeof(double));
            gSDK->SetObjectDataBlock(made, kTextureDataBlockKind, block, int32_t(sizeof block));
          }
          // 1 / (the default mapping's scale, the identity, / 0.1).
          texture.SetSize(kTextureSize);
          // Kept last because it also notifies the host, which should happen once the other
          // shaders are in place.
          AddTransparencyShader(found.transparency, texture, importedFile, imageAdded);
          done = true;
        }
      }
    }
    // Needs a diffuse property, since bitmapOnly has no verified colour. A stone or hardwood
    // material without an image file therefore goes on to the material's own colour.
    if (!done && found.diffuse) {
      if (TextureNameFor(material, name)) return gSDK->GetNamedObject(name);
      if (KDObjectHandle made = NewImportTexture(name)) {
        YDTextureObj texture(made);
        CRGBColor color = ColorOf(*found.diffuse);
        if (found.tintOn && found.tint) {
          const CRGBColor tint = ColorOf(*found.tint);
          // A sum above 65535 has 65535 subtracted rather than being capped: 40000 + 30000 = 70000
          // becomes 4465. The largest sum, 131070, becomes 65535, so the result always fits 16
          // bits.
          auto add = [](uint16_t a, uint16_t b) {
            const uint32_t sum = uint32_t(a) + uint32_t(b);
            return uint16_t(sum > 65535u ? sum - 65535u : sum);
          };
          color.red = add(color.red, tint.red);
          color.green = add(color.green, tint.green);
          color.blue = add(color.blue, tint.blue);
        }
        YDTextureShaderColorPlain(texture).SetColor4(color);
        if (found.glazing) {
          YDTextureShaderTransparencyGlass glass(texture);
          glass.SetColor6(color);
          // One level gives 0.8 and two give 0.7; without the property the glass shader keeps the
          // value it was created with.
          if (found.glazingLevels)
            glass.SetReal4(0.9 - 0.1 * int16_t(static_cast<const OdBmAPropertyInteger&>(*found.glazingLevels).getValue()));
        }
        if (found.mirror) YDTextureShaderReflectivityMirror(texture).SetColor4(color);
        bool imageAdded = false;
        AddReflectivityShader(found.reflectivity, texture, importedFile, imageAdded);
        AddTransparencyShader(found.transparency, texture, importedFile, imageAdded);
        // On a plain colour, bump is added only if reflectivity or transparency brought in an
        // image. It comes after the transparency helper's notification, so the host has to be
        // notified again.
        if (imageAdded) {
          AddBumpShader(texture, found.bumpMap, found.bumpAmount, found.masonry, found.ceramic, found.cutout,
                        importedFile);
          NotifyChanged(texture);
        }
        result = made;
      }
    }
  }
  // Reached when neither branch above produced a texture. Only the colour is set here; other
  // properties found in the asset are not applied.
  if (!result) {
    TXString name;
    if (TextureNameFor(material, name)) return gSDK->GetNamedObject(name);
    if (KDObjectHandle made = NewImportTexture(name)) {
      const OdCmEntityColor& own = material.getColor();
      YDTextureObj texture(made);
      YDTextureShaderColorPlain(texture).SetColor4(CRGBColor(own.red, own.green, own.blue));
      result = made;
    }
  }
  return result;
}

}  // namespace RevitImport
