// The scene builder's sketch styles: the preset library (a ZMD file shipped
// with the module, one preset per top-level object, whose sketch tag links
// its sketch material, and one sketch effect in its render settings), the
// copy of a preset into a scene, the default sketch effect, and the three
// sketch materials the host asks for by kind.
#include <cstdio>
#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Paths.h"
#include "materials/ShaderConversion.h"
#include "scenebuilder/SceneBuilder.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/Material.h"
#include "tessera/RenderData.h"

namespace Lumatrace {

// The scene library's operations used here under the library's own names,
// with the names the presets' description uses:
//   ReadDocumentFile (open, read, close)     HyperFile::Open, ReadHyperFile, Close
//   FilePath::FilePartText                   Filename::GetFileString
//   String::Encode                           String::GetCString
//   BaseContainer::GetLinkTarget             BaseList2D::GetParamValue with GeData::GetLink
//   AllocMaterialByType, AllocVideoPost,
//   AllocShaderByType, GradientData::Alloc   BaseMaterial, BaseVideoPost, BaseShader, Gradient ::Alloc
//   StoreGradient                            GeData::SetCustomData of the gradient
//   FirstSketchTag (the tag walk)            BaseList2D::FindTag
//   JD_YDQueryInterface                      the host's QueryInterface

namespace {

constexpr int32_t kSketchTag = 1011012, kSketchMaterial = 1011014, kSketchVideoPost = 1011015;
constexpr int32_t kHatchShader = 1012166, kArtShader = 1012161, kColorizerShader = 1011112,
                  kLumasShader = 1011105, kBitmapShader = 5833;
constexpr int32_t kTagMaterialLink = 10071;
constexpr int32_t kHostSketchFamily = 7, kHostSketchKind = 13;

Tessera::BaseTag* FirstSketchTag(Tessera::BaseObject* object) {
  for (Tessera::BaseTag* t = object ? object->GetFirstTag() : nullptr; t;
       t = static_cast<Tessera::BaseTag*>(t->GetNext()))
    if (t->GetType() == kSketchTag) return t;
  return nullptr;
}

Tessera::BaseVideoPost* FirstSketchPost(Tessera::RenderData* rd) {
  for (Tessera::BaseVideoPost* vp = rd ? rd->GetFirstVideoPost() : nullptr; vp; vp = vp->GetNext())
    if (vp->GetType() == kSketchVideoPost) return vp;
  return nullptr;
}

// 120021 = 1, 120004 = 2, 120005 = black: the line settings of the defaults.
void LineDefaults(Tessera::BaseContainer* c) {
  c->SetInt32(120021, 1);
  c->SetInt32(120004, 2);
  c->SetVector(120005, Tessera::Vector(0, 0, 0));
}

// The sketch effect's own defaults: its switch and colour, then the line
// kind and colour it shares with the tags (the tags' own switch is not its).
void EffectDefaults(Tessera::BaseContainer* c) {
  c->SetInt32(120001, 1);
  c->SetVector(120002, Tessera::Vector(0, 0, 0));
  c->SetInt32(120004, 2);
  c->SetVector(120005, Tessera::Vector(0, 0, 0));
}

// The document's sketch effect replaced by `post` (made by the caller).
void RemoveSketchPost(Tessera::RenderData* rd) {
  if (Tessera::BaseVideoPost* old = FirstSketchPost(rd)) {
    old->Remove();
    Tessera::BaseList2D* element = old;
    Tessera::BaseList2D::Free(element);
  }
}

Tessera::Vector ColorOf(const Zentrik::ZentrikHostColor& c) {
  return Tessera::Vector((c.red & 0xFF) / 255.0, (c.green & 0xFF) / 255.0, (c.blue & 0xFF) / 255.0);
}

}  // namespace

CZentrikSceneBuilder::~CZentrikSceneBuilder() = default;

Tessera::BaseObject* CZentrikSceneBuilder::Preset(int32_t index) const {
  if (!fPresetLoaded || index < 0) return nullptr;
  Tessera::BaseObject* o = fPresetLibrary.GetFirstObject();
  for (int32_t i = 0; o && i < index; ++i) o = o->GetNext();
  return o;
}

bool CZentrikSceneBuilder::LoadPresetLibrary() {
  if (fPresetLoaded) return true;
  try {
    if (fPresetPath.FilePartText().GetLength() == 0) return false;
    if (!Tessera::ReadDocumentFile(&fPresetLibrary, fPresetPath, 3)) return false;
    fPresetLoaded = true;
    return true;
  } catch (...) {
    return false;
  }
}

int32_t CZentrikSceneBuilder::GetPresetCount() {
  int32_t n = 0;
  for (Tessera::BaseObject* o = Preset(0); o; o = o->GetNext()) ++n;
  return n;
}

void CZentrikSceneBuilder::GetPresetName(TXString& out, int32_t index) {
  out = TXString();
  try {
    Tessera::BaseObject* o = Preset(index);
    if (!o) return;
    // Through a buffer of 1024 bytes: longer names are cut.
    char buffer[1024] = {};
    o->GetName().Encode(buffer, int32_t(sizeof buffer), Tessera::Utf8);
    out = TXString(buffer);
  } catch (...) {
    out = TXString();
  }
}

// The preset's material, tag and effect are copied through one
// link-translation table, so that every link among the copies (the tag's
// material above all) names the copy and not the library's element once the
// table translates. The bridge's list of library operations calls this table
// AliasTrans with Init and Translate; the library's own description of its
// links, which defines the table, names it TransArray (Alloc, Translate), and
// those names hold.
Tessera::BaseMaterial* CZentrikSceneBuilder::CopyPreset(Tessera::BaseDocument* target, Tessera::BaseObject* object,
                                                        int32_t index, bool withDefaults) {
  Tessera::BaseObject* preset = Preset(index);
  if (!target || !preset) return nullptr;
  Tessera::TransArray* table = nullptr;
  if (!Tessera::TransArray::Alloc(&table)) return nullptr;
  struct FreeTable {
    Tessera::TransArray*& t;
    ~FreeTable() { Tessera::TransArray::Free(&t); }
  } freeTable{table};
  Tessera::BaseTag* presetTag = FirstSketchTag(preset);
  if (!presetTag) return nullptr;
  auto* linked = dynamic_cast<Tessera::BaseMaterial*>(presetTag->GetDataContainer()->GetLinkTarget(kTagMaterialLink));
  if (!linked || linked->GetType() != kSketchMaterial) return nullptr;
  Tessera::BaseMaterial* material = Tessera::AllocMaterialByType(kSketchMaterial);
  if (!material) return nullptr;
  if (!linked->CopyTo(material, 0, table)) {
    Tessera::BaseMaterial::Free(material);
    return nullptr;
  }
  InsertMaterial(target, material);
  if (object) {
    Tessera::BaseTag* tag = object->CreateTag(kSketchTag);
    if (!tag || !presetTag->CopyTo(tag, 0, table)) return nullptr;
    if (withDefaults) LineDefaults(tag->GetDataContainer());
  }
  // The target's sketch effect goes first; a preset library without one
  // leaves the target without one.
  Tessera::RenderData* targetSettings = target->GetActiveRenderData();
  if (!targetSettings) return nullptr;
  RemoveSketchPost(targetSettings);
  Tessera::BaseVideoPost* libraryPost = FirstSketchPost(fPresetLibrary.GetActiveRenderData());
  if (!libraryPost) return nullptr;
  Tessera::BaseVideoPost* post = Tessera::AllocVideoPost(kSketchVideoPost);
  if (!post) return nullptr;
  if (!libraryPost->CopyTo(post, 0, table)) {
    Tessera::BaseList2D* element = post;
    Tessera::BaseList2D::Free(element);
    return nullptr;
  }
  targetSettings->InsertVideoPost(post);
  if (withDefaults) EffectDefaults(post->GetDataContainer());
  table->Translate(true);
  return material;
}

KDObjectHandle CZentrikSceneBuilder::ApplyPresetToHostRecord(int32_t index, KDObjectHandle object) {
  if (!fPresetLoaded || index < 0 || index >= GetPresetCount() || !object || !gSDK) return nullptr;
  Tessera::BaseDocument* scratch = CreateDocument();
  if (!scratch) return nullptr;
  try {
    KDObjectHandle made = nullptr;
    if (CopyPreset(scratch, nullptr, index, false)) {
      if (KDObjectHandle old = gSDK->GetShaderRecord(object, kHostSketchFamily)) gSDK->DeleteObject(old, true);
      made = gSDK->CreateShaderRecord(object, kHostSketchFamily, kHostSketchKind);
    }
    FreeDocument(scratch);
    return made;
  } catch (...) {
    FreeDocument(scratch);
    return nullptr;
  }
}

Tessera::BaseMaterial* CZentrikSceneBuilder::ApplySketchStyle(Tessera::BaseDocument* doc, Tessera::BaseObject* object,
                                                             KDObjectHandle styleRecord, double width, int32_t flag,
                                                             bool tagFlag, int32_t) {
  if (!doc) return nullptr;
  try {
    if (styleRecord && fPresetLoaded) {
      int32_t family = 0, k = 0;
      GetShaderFamilyAndKind(styleRecord, family, k);
      const bool coloured = (k >= 13 && k <= 25) || (k >= 28 && k <= 43);
      Zentrik::ZentrikHostColor colour{65535, 65535, 65535};
      double x = 1;
      if (coloured) {
        if (k < 30) GetRecordColor(colour, styleRecord, 5);
        x = GetRecordReal(styleRecord, 4);
      }
      const int32_t index = k < 13 ? 0 : k - 13;
      if (index >= GetPresetCount()) return nullptr;
      Tessera::BaseMaterial* material = CopyPreset(doc, object, index, tagFlag);
      if (!material) return nullptr;
      if (coloured) {
        material->GetDataContainer()->SetFloat(60001, x * width);
        material->GetDataContainer()->SetVector(50001, ColorOf(colour));
      }
      if (tagFlag && object)
        if (Tessera::BaseTag* tag = FirstSketchTag(object)) LineDefaults(tag->GetDataContainer());
      return material;
    }
    if (Tessera::RenderData* rd = doc->GetActiveRenderData()) {
      Tessera::BaseVideoPost* post = Tessera::AllocVideoPost(kSketchVideoPost);
      if (!post) return nullptr;
      Tessera::BaseContainer* c = post->GetDataContainer();
      c->SetInt32(10005, 0), c->SetInt32(10002, 0), c->SetInt32(10007, 0), c->SetInt32(10008, 1);
      c->SetInt32(80002, flag != 0 ? 3 : 0);
      EffectDefaults(c);
      RemoveSketchPost(rd);
      rd->InsertVideoPost(post);
    }
    if (object) {
      Tessera::BaseTag* tag = FirstSketchTag(object);
      if (!tag) tag = object->CreateTag(kSketchTag);
      if (!tag) return nullptr;
      LineDefaults(tag->GetDataContainer());
    }
    return nullptr;
  } catch (...) {
    return nullptr;
  }
}

Tessera::BaseMaterial* CZentrikSceneBuilder::CreateSketchMaterial(int32_t number, Tessera::BaseDocument* doc,
                                                                 int32_t kind, const uint8_t** image,
                                                                 int64_t* imageSize,
                                                                 const Zentrik::ZentrikHostColor* color) {
  if (image) *image = nullptr;
  if (imageSize) *imageSize = 0;
  if (kind != 13 && kind != 14 && kind != 16) return nullptr;
  Tessera::Material* m = nullptr;
  try {
    m = Tessera::Material::AllocMaterial();
    if (!m) return nullptr;
    if (!doc) return m;
    InsertMaterial(doc, m);
    if (kind == 16) {
      Tessera::BaseList2D* colorizer = Tessera::BaseList2D::CreateLinkedElement(m, 8002, kColorizerShader);
      if (colorizer) {
        if (Tessera::GradientData* g = Tessera::GradientData::Alloc()) {
          Tessera::GradientKnot a, b;
          a.colour = color ? ColorOf(*color) : Tessera::Vector(0, 0, 0);
          a.brightness = 1.0, a.position = 0.0, a.bias = 0.5, a.index = 0, a.interpolation = 5;
          b.colour = Tessera::Vector(1, 1, 1);
          b.brightness = 1.0, b.position = double(0.00001f), b.bias = 0.5, b.index = 1, b.interpolation = 5;
          g->InsertKnot(a);
          g->InsertKnot(b);
          StoreGradient(colorizer, 1003, g);
        }
        if (Tessera::BaseShader* lumas = Tessera::AllocShaderByType(kLumasShader)) {
          m->InsertShader(lumas, nullptr);
          Tessera::BaseContainer* l = lumas->GetDataContainer();
          l->SetVector(1003, Tessera::Vector(1, 1, 1));
          l->SetFloat(1006, 1.0);
          l->SetInt32(1102, 0), l->SetInt32(1202, 0), l->SetInt32(1302, 0);
          colorizer->GetDataContainer()->SetLink(1002, lumas);
        }
      }
    } else {
      Tessera::BaseList2D* sketch = Tessera::BaseList2D::CreateLinkedElement(m, 8002, kind == 13 ? kHatchShader : kArtShader);
      if (Tessera::BaseShader* bitmap = Tessera::AllocShaderByType(kBitmapShader)) {
        m->InsertShader(bitmap, nullptr);
        TXString name = fSketchBitmapName;
        if (number > 0) {
          char prefix[16];
          std::snprintf(prefix, sizeof prefix, "%d-", number);
          name = TXString(prefix) + fSketchBitmapName;
        }
        Tessera::String text;
        bitmap->SetFileName(ToTesseraString(text, name));
        if (sketch) sketch->GetDataContainer()->SetLink(10004, bitmap);
      }
      if (sketch && kind == 13) {
        Tessera::BaseContainer* h = sketch->GetDataContainer();
        for (auto [id, v] : {std::pair{10001, 0.5}, {10006, 3.0}, {10009, 0.5}, {10010, 0.5}, {10011, 0.5},
                             {10012, 1.0}, {10013, 0.5}, {10014, 1.0}, {10003, 0.5},
                             {10020, 0.017453292519943295}, {10019, 1.5707963267948966}})
          h->SetFloat(id, v);
        h->SetInt32(10018, 1);
        h->SetVector(10025, Tessera::Vector(0, 0, 0));
        h->SetVector(10036, Tessera::Vector(1, 1, 1));
        h->SetVector(10026, Tessera::Vector(0.5, 0.5, 0.5));
        for (int32_t id : {10037, 10038, 10032, 10035, 10031}) h->SetInt32(id, 1);
      }
    }
    m->SetChannelState(0, false);
    m->SetChannelState(8, false);
    m->SetChannelState(1, true);
    if (kind != 16) GetSketchImageOf(kind == 13 ? 18006 : 18007, image, imageSize);
    return m;
  } catch (...) {
    // The half-made material must not stay in the document the caller goes
    // on to save, nor leak when it was never inserted.
    if (m) {
      m->Remove();
      Tessera::Material::FreeMaterial(m);
    }
    if (image) *image = nullptr;
    if (imageSize) *imageSize = 0;
    return nullptr;
  }
}

void CZentrikSceneBuilder::GetSketchImage(const uint8_t** image, int64_t* imageSize) {
  GetSketchImageOf(18007, image, imageSize);
}

void CZentrikSceneBuilder::GetSketchImageOf(int16_t id, const uint8_t** image, int64_t* imageSize) {
  Zentrik::IZentrikMaterials* materials = nullptr;
  if (JD_YDQueryInterface(Zentrik::kMaterialsClassID, reinterpret_cast<void**>(&materials)) != 0 || !materials)
    return;
  const uint8_t* bytes = nullptr;
  int64_t count = 0;
  materials->GetPresetImage(id, bytes, count);
  materials->Release();
  if (image) *image = bytes;
  if (imageSize) *imageSize = count;
}

}  // namespace Lumatrace
