// The scene's environment: an image sky, the sky shader object with its
// fixed settings and cloud presets, and the host's sun carried into skies.
#include <algorithm>
#include <cstring>

#include "HostServices.h"
#include "ISDK.h"
#include "TXStringArray.h"
#include "ModuleLink.h"
#include "Paths.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "scenebuilder/SceneBuilder.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/BaseTime.h"
#include "tessera/GeData.h"
#include "tessera/Material.h"
#include "tessera/Sky.h"
#include "ydfc/math/HostMatrix.h"

namespace Lumatrace {

namespace {

constexpr int32_t kSkyObjectType = 5105;
constexpr int32_t kCompositingTagType = 5637;
constexpr int32_t kFilterShaderType = 1011128;
constexpr int32_t kBackgroundObjectType = 5122;
constexpr int32_t kGradientShaderType = 1011100;

void Drop(Tessera::BaseList2D* element) {
  if (element) Tessera::BaseList2D::Free(element);
}

// The division is done in single precision and only then widened, so the result is the single
// precision value and not the nearest double.
double Byte(int n) { return double(float(n) / 255.0f); }
Tessera::Vector ByteColour(int r, int g, int b) { return Tessera::Vector(Byte(r), Byte(g), Byte(b)); }

void SetDate(Tessera::BaseContainer* c, int32_t month, int32_t day, int32_t hour, int32_t minute) {
  Tessera::DateTime now;
  // Starting from the local time fills the fields not set below, so the year stays the current one
  // while month, day, hour and minute come from the caller.
  Tessera::DateTime::GetLocalNow(&now);
  now.month = month, now.day = day, now.hour = hour, now.minute = minute, now.second = 0;
  Tessera::GeData value;
  // If the custom value can't be made, the container keeps the date it had.
  if (value.InitCustom(Tessera::DateTimeData::kTypeId, &now)) c->SetData(10000, value);
}

// The self-lit set, or the visible set with its two switches.
bool AddCompositing(Tessera::BaseObject* object, bool selfLit, bool e, bool f) {
  Tessera::BaseTag* tag = object->CreateTag(kCompositingTagType);
  if (!tag) return false;
  Tessera::BaseContainer* c = tag->GetDataContainer();
  // These three are off in both sets; the fields that differ follow in the two branches.
  c->SetInt32(1000, 0), c->SetInt32(1001, 0), c->SetInt32(1142, 0);
  if (selfLit) {
    c->SetInt32(1002, 0), c->SetInt32(1017, 1), c->SetInt32(1003, 0);
    c->SetInt32(1127, 0), c->SetInt32(1129, 0);
  } else {
    c->SetInt32(1002, e ? 1 : 0), c->SetInt32(1017, 0), c->SetInt32(1003, 1);
    c->SetInt32(1127, 1), c->SetInt32(1129, 1), c->SetInt32(1128, f ? 1 : 0);
  }
  return true;
}

// One switched-on cloud layer: colour, then the reals in table order
// (K+4, K+1, K+2, K+3, K+10, K+14, K+6, K+7, K+8, K+9).
struct CloudLayer {
  int32_t mode;
  Tessera::Vector colour;
  double v[10];
};

void WriteLayer(Tessera::BaseContainer* c, int32_t k, const CloudLayer& l) {
  // Places of the ten reals within a layer's block of ids, in the order of CloudLayer::v. For the
  // layer at 11000 the first value goes to 11004 and the second to 11001, so the tables below must
  // keep this order.
  static constexpr int32_t kOffsets[10] = {4, 1, 2, 3, 10, 14, 6, 7, 8, 9};
  c->SetInt32(k + 5, 1);
  c->SetInt32(k, l.mode);
  // UpdateSky finds the layer's colour again at this place, 11011 for the first layer.
  c->SetVector(k + 11, l.colour);
  for (int i = 0; i < 10; ++i) c->SetFloat(k + kOffsets[i], l.v[i]);
}

void WriteCloudPreset(Tessera::BaseContainer* c, int32_t preset) {
  if (preset == 0) {
    // Preset 0 switches all six layers off through their switch at k + 5, from 11005 to 16005. The
    // other values of the layers are left alone.
    for (int32_t k = 11000; k <= 16000; k += 1000) c->SetInt32(k + 5, 0);
    return;
  }
  // A preset outside 0 to 4 changes nothing in the container.
  if (preset < 1 || preset > 4) return;
  const Tessera::Vector white(1, 1, 1), c2 = ByteColour(231, 228, 239), c3 = ByteColour(142, 149, 172),
                        c4 = ByteColour(74, 80, 102);
  const int p = preset - 1;
  const CloudLayer l1[4] = {
      {12, white, {325.984, 5, 0.33, 1.44, 0, 0.1, 1.41, 1.41, 83.071, 0}},
      {12, white, {325.984, 2.53, 0.35, 1.44, 0, 0.1, 1.41, 1.41, 83.071, 0}},
      {12, white, {325.984, 2.53, 0.39, 1.44, 0, 0.1, 1.41, 1.41, 83.071, 0}},
      {12, white, {325.984, 2.53, 0.44, 1.44, 0, 0.1, 1.39, 1.41, 83.071, 0.394}}};
  const CloudLayer l2[4] = {{12, c2, {303.15, 5, 0.3, 2, 0, 0.2, 1.41, 1.41, 49.213, 0}},
                            {12, c2, {303.15, 5, 0.37, 0, 0, 0.2, 1.41, 1.41, 49.213, 0}},
                            {12, c2, {303.15, 5, 0.42, 0, 0, 0.2, 1.41, 1.43, 49.213, 0}},
                            {12, c2, {302.756, 2.5, 0.45, 0, -0.01, 0.2, 1.41, 1.41, 48.031, 0}}};
  const CloudLayer l3[4] = {{12, c3, {288.189, 2.97, 0.3, 1.44, 0, 0, 1.4, 1.41, 49.213, 0}},
                            {12, c3, {288.189, 2.97, 0.35, 1.44, 0, 0, 1.4, 1.41, 49.213, 0}},
                            {12, c3, {288.189, 2.97, 0.35, 1.44, 0, 0, 1.4, 1.41, 49.213, 0}},
                            {12, c3, {488.189, 2.97, 0.54, 1.44, 0, 0, 1.4, 1.41, 49.213, 0}}};
  const CloudLayer l4[4] = {{12, c4, {274.016, 1.65, 0.33, 1.44, 0, -0.1, 1.4, 1.41, 49.213, 0}},
                            {12, c4, {274.016, 1.65, 0.33, 1.44, 0, -0.1, 1.4, 1.41, 49.213, 0}},
                            {12, c4, {274.016, 1.65, 0.37, 1.44, 0, -0.1, 1.4, 1.41, 49.213, 0}},
                            {12, c4, {274.016, 2.05, 0.35, 1.44, 0, -0.1, 1.42, 1.41, 49.213, 0}}};
  const CloudLayer l5[2] = {{5, white, {1200.787, 1.12, 0.42, 0.98, 0.1, 0, 11, 5.23, 0, 3.441}},
                            {5, white, {1200.787, 1.11, 0.48, 0.98, 0.1, 0, 11, 5.23, 0, 3.441}}};
  WriteLayer(c, 11000, l1[p]);
  WriteLayer(c, 12000, l2[p]);
  WriteLayer(c, 13000, l3[p]);
  WriteLayer(c, 14000, l4[p]);
  // Only presets 2 and 3 have a fifth layer, so its table holds two rows and is indexed from
  // preset 2. The others switch the layer off, as every preset does with the sixth, so nothing
  // stays on from earlier settings.
  if (preset == 2 || preset == 3) WriteLayer(c, 15000, l5[preset - 2]);
  else c->SetInt32(15005, 0);
  c->SetInt32(16005, 0);
}

// The sky's cloud colours pulled towards, by the haze switch.
const Tessera::Vector& HazeColour(int layer, bool haze) {
  // The tables are static, so the reference handed out stays valid after the return. The layer is
  // used as an index without a check and must lie between 0 and 5.
  static const Tessera::Vector kOn[6] = {ByteColour(194, 124, 74), ByteColour(200, 138, 94),
                                         ByteColour(246, 167, 77), ByteColour(191, 81, 0),
                                         ByteColour(74, 150, 120), ByteColour(202, 177, 159)};
  static const Tessera::Vector kOff[6] = {ByteColour(79, 75, 57),   ByteColour(202, 188, 132),
                                          ByteColour(252, 226, 123), ByteColour(102, 95, 74),
                                          ByteColour(233, 233, 184), ByteColour(186, 169, 101)};
  return haze ? kOn[layer] : kOff[layer];
}

}  // namespace

int32_t CZentrikMaterials::CreateImageEnvironment(bool selfLit, Tessera::BaseObject*& sky,
                                                  Tessera::BaseMaterial*& material, const TXString& imagePath,
                                                  float u, float v, float rotationDegrees, bool e, bool f) {
  // Both results are cleared first and set only once everything has succeeded, so a caller that
  // gets an error sees null in both.
  sky = nullptr, material = nullptr;
  Tessera::BaseObject* object = nullptr;
  Tessera::BaseMaterial* made = nullptr;
  try {
    object = Tessera::AllocListElementByType(kSkyObjectType);
    if (!object) return 1;
    made = CreateMaterial();
    // The cast gives null both for a missing material and for one of another type, so a single
    // test covers the two. That is why made is tested again before it is dropped.
    auto* m = dynamic_cast<Tessera::Material*>(made);
    if (!m) {
      Drop(object);
      if (made) Drop(made);
      return 1;
    }
    Tessera::String file;
    ToTesseraString(file, imagePath);
    if (selfLit) {
      // A self-lit sky shows its image through channel 1 instead of channel 0, and the image
      // passes through a filter shader so that u and v can adjust it.
      m->SetChannelState(0, false);
      m->SetChannelState(1, true);
      Tessera::BaseShader* bitmap = Tessera::AllocShaderByType(Tessera::ShaderIds::kTypeBitmapShader);
      if (bitmap) {
        bitmap->SetFileName(file);
        m->InsertShader(bitmap, nullptr);
      }
      if (Tessera::BaseList2D* filter = Tessera::BaseList2D::CreateLinkedElement(m, 8002, kFilterShaderType)) {
        Tessera::BaseContainer* c = filter->GetDataContainer();
        if (bitmap) c->SetLink(1001, bitmap);
        // The filter counts from 0 and the arguments from 1, so 1 leaves the image unchanged and
        // 1.2 is written as about 0.2.
        c->SetFloat(1006, double(u - 1.0f));
        c->SetFloat(1003, double(v - 1.0f));
        m->GetDataContainer()->SetLink(8002, filter);
      }
    } else {
      Tessera::GetOrCreateBitmapShader(m, 8000, Tessera::FilePath(file));
    }
    // The image's seam sits behind the camera at rotation 0.
    const float h = rotationDegrees >= 0 ? (180.0f - rotationDegrees) / 360.0f : (-180.0f - rotationDegrees) / 360.0f;
    ApplyMaterialTag(object, m, 0, 1.0, Zentrik::ZentrikHostMatrix{}, 0, 0, h, true);
    if (!AddCompositing(object, selfLit, e, f)) {
      Drop(object);
      Drop(made);
      return 1;
    }
    // From here on the caller holds both elements. On every failing path they are freed in this
    // method instead.
    sky = object, material = made;
    return 0;
  } catch (...) {
    if (object) Drop(object);
    if (made) Drop(made);
    sky = nullptr, material = nullptr;
    // An exception is answered with 113, which tells it apart from the 1 of an ordinary failure.
    return 113;
  }
}

int32_t CZentrikMaterials::CreateSky(Tessera::BaseObject*& element, Tessera::BaseDocument** doc, double r24003,
                                     double r24008, int32_t cloudPreset, bool useR24008, bool clear27007, bool e,
                                     bool f) {
  element = nullptr;
  try {
    if (!doc || !*doc) return 1;
    Tessera::BaseObject* sky = (*doc)->CreateSkyObject();
    if (!sky) return 1;
    // The caller puts the sky where it wants; its material stays.
    sky->Remove();
    Tessera::BaseContainer* c = sky->GetDataContainer();
    // The sky starts without its sun; UpdateSky switches it on when the host's sun asks for it.
    c->SetInt32(25000, 0);
    if (clear27007) c->SetInt32(27007, 0);
    c->SetFloat(24004, 2.2);
    c->SetFloat(24003, r24003);
    c->SetFloat(24005, 1.2);
    c->SetFloat(24006, 0.2);
    c->SetFloat(24011, 0.0);
    if (useR24008) c->SetFloat(24008, r24008);
    c->SetFloat(24020, 2.0);
    c->SetInt32(10321, 0), c->SetInt32(10450, 1), c->SetInt32(10331, 0), c->SetInt32(24009, 0);
    c->SetInt32(24002, 1);
    c->SetFloat(10201, 0.0), c->SetFloat(10200, 0.0);
    // A neutral start of 20 March at noon at place 0, 0, which holds until UpdateSky writes the
    // date and place of the host's sun.
    SetDate(c, 3, 20, 12, 0);
    c->SetInt32(10211, 99);
    c->SetFloat(10208, 0.0);
    // The result is not used, so a sky without its compositing tag is still handed out. The switch
    // that selects r24008 also selects the self-lit set here.
    AddCompositing(sky, useR24008, e, f);
    // This block must follow the general settings, because it replaces the r24003 and the 0.2
    // written above with 0. Cloud presets are applied only in this case.
    if (!useR24008) {
      c->SetFloat(24003, 0.0);
      c->SetFloat(24006, 0.0);
      c->SetInt32(10538, 0);
      c->SetInt32(16101, 1);
      WriteCloudPreset(c, cloudPreset);
    }
    // Set last, so element stays null on every failing path.
    element = sky;
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikMaterials::UpdateSky(Tessera::BaseObject* element1, Tessera::BaseObject* element2,
                                     Tessera::BaseObject* element3, Tessera::BaseObject* element4,
                                     Zentrik::IHostSunInfo* sun) {
  if (!sun) return 1;
  try {
    const double angle = sun->GetRotation();
    const bool oriented = sun->HasOrientation();
    Tessera::Matrix local;
    if (oriented) {
      Zentrik::ZentrikHostMatrix given;
      sun->GetOrientation(given);
      TransformMatrix g, r, product;
      static_assert(sizeof(g) == sizeof(given));
      // The host's matrix and the library's hold the same bytes under two types, so they are
      // copied across. The assertion above stops the build if their sizes ever differ.
      std::memcpy(&g, &given, sizeof g);
      // The sun gives its angle in radians while this call takes degrees, so half of pi becomes
      // 90. The turn is about the origin and is combined with the given orientation in the next
      // step.
      YDFC::Math::HostMatrixRotateAroundPoint(3, angle * 180.0 / 3.14159265358979323846, WorldPt3{0, 0, 0}, r);
      YDFC::Math::HostMatrixMultiply(product, r, g);
      Zentrik::ZentrikHostMatrix out;
      std::memcpy(&out, &product, sizeof out);
      local = ConvertHostMatrixToLibrary(out);
    }
    const bool hazeOn = sun->GetHazeSwitch();
    const double haze = sun->GetHaze();
    const int32_t code = sun->GetSkyModel();
    // Only codes 2 and 3 are passed on; any other code, including an unknown one, becomes model 1.
    const int32_t model = code == 3 ? 3 : code == 2 ? 2 : 1;
    const bool skyOn = sun->GetSkySwitch(), sunOn = sun->GetSunSwitch();

    auto orient = [&](Tessera::BaseObject* o) {
      // With an orientation the matrix already contains the turn by angle. Without one the angle
      // is applied directly as the first rotation value, in radians.
      if (oriented) o->SetLocalMatrix(local);
      else o->SetRelativeRotation(Tessera::Vector(angle, 0, 0));
    };
    auto hazeOf = [&](Tessera::BaseContainer* c) {
      if (hazeOn) {
        // Runs backwards from the haze: 0 gives 1, 3 gives 0.6, and 7.5 or more gives 0. The inner
        // limit keeps the result from going below zero.
        c->SetFloat(24011, (7.5 - std::min(7.5, haze)) / 7.5);
        c->SetInt32(24001, 1);
      } else {
        c->SetFloat(24011, 0.0);
        c->SetInt32(24001, 0);
      }
    };
    auto timeAndPlace = [&](Tessera::BaseContainer* c) {
      c->SetFloat(10201, sun->GetValue2());
      c->SetFloat(10200, sun->GetValue1());
      SetDate(c, sun->GetMonth(), sun->GetDay(), sun->GetHour(), sun->GetMinute());
      c->SetInt32(10211, 99);
      c->SetFloat(10208, sun->GetValue6());
    };

    // Each element is optional, and a null one is skipped. This one follows the sky switch and
    // takes its sun fields from the sun switch as well.
    if (element1 && skyOn) {
      Tessera::BaseContainer* c = element1->GetDataContainer();
      orient(element1);
      hazeOf(c);
      if (sunOn) {
        c->SetInt32(25000, 1);
        // The value is 0 here even with the sun on; element3 is the one that receives GetSunValue.
        c->SetFloat(25002, 0.0);
        c->SetInt32(25013, model);
      } else {
        c->SetInt32(25000, 0);
      }
      timeAndPlace(c);
      if (haze <= 7.5) {
        // g is the share of the clear settings: haze 7.5 gives 1 and leaves the cloud colours as
        // they are, and haze 0 gives 0 and replaces them with HazeColour. With haze 3, g is 0.4,
        // so field 24005 becomes 1.32 and field 24020 becomes 3.2.
        const double g = haze / 7.5;
        c->SetFloat(24005, 1.5 * g + 1.2 * (1 - g));
        c->SetFloat(24020, 2 * g + 4 * (1 - g));
        for (int i = 0; i < 6; ++i) {
          // Steps through the colours of the six cloud layers, 11011 to 16011, the places
          // WriteLayer fills. The blend starts from the colour the container holds at that moment.
          const int32_t id = 11011 + 1000 * i;
          c->SetVector(id, c->GetVector(id) * g + HazeColour(i, hazeOn) * (1 - g));
        }
      }
    }
    // These two take direction, haze, time and place, but no sun fields and no cloud colours.
    for (Tessera::BaseObject* o : {element2, element4}) {
      if (!o || !skyOn) continue;
      orient(o);
      hazeOf(o->GetDataContainer());
      timeAndPlace(o->GetDataContainer());
    }
    // This element depends on the sun switch alone, so it is updated even when the sky is switched
    // off.
    if (element3 && sunOn) {
      Tessera::BaseContainer* c = element3->GetDataContainer();
      orient(element3);
      hazeOf(c);
      c->SetInt32(25013, model);
      c->SetInt32(25000, 1);
      c->SetFloat(25002, sun->GetSunValue());
      timeAndPlace(c);
    }
    return 0;
  } catch (...) {
    return 1;
  }
}

int32_t CZentrikMaterials::CreateBackground(Tessera::BaseDocument* doc, Tessera::BaseObject* parent,
                                            KDObjectHandle background, int16_t kind, bool c, bool d, bool e, bool f,
                                            bool g, const Zentrik::ZentrikHostColor& colorA,
                                            const Zentrik::ZentrikHostColor& colorB,
                                            const Zentrik::ZentrikHostColor& colorC,
                                            const Zentrik::ZentrikHostColor& colorD) {
  Zentrik::IZentrikSceneBuilder* builder = nullptr;
  // The document is tested first, so no interface is queried, and none has to be released, when it
  // is missing.
  if (!doc || JD_YDQueryInterface(Zentrik::kSceneBuilderClassID, reinterpret_cast<void**>(&builder)) != 0 || !builder)
    return 1;
  Zentrik::IZentrikRenderDevice* device = nullptr;
  // Interfaces queried are released on every path.
  struct Release {
    // Held as references because device is filled in later; the destructor then sees its value at
    // the time of the return.
    Zentrik::IZentrikSceneBuilder*& b;
    Zentrik::IZentrikRenderDevice*& d;
    ~Release() {
      if (d) d->Release();
      b->Release();
    }
  } release{builder, device};
  const Zentrik::ZentrikHostColor black{0, 0, 0}, grey{192, 192, 192}, white{255, 255, 255};
  const Zentrik::ZentrikHostMatrix identity;
  auto newMaterial = [&]() -> Tessera::Material* {
    Tessera::BaseMaterial* m = CreateMaterial();
    if (!m) return nullptr;
    // The material joins the document as soon as it exists, so the early returns below do not free
    // it. Objects are put under the parent in the same way.
    builder->InsertMaterial(doc, m);
    return dynamic_cast<Tessera::Material*>(m);
  };
  auto newObject = [&](int32_t type) -> Tessera::BaseObject* {
    Tessera::BaseObject* o = Tessera::AllocListElementByType(type);
    if (o) builder->InsertObjectUnder(parent, o);
    return o;
  };
  try {
    // Null when there is no background or no host interface. The code below then treats the
    // background as a plain one.
    KDObjectHandle record = background && gSDK ? gSDK->GetShaderRecord(background, 5) : nullptr;
    if (kind == 6) {
      Tessera::BaseObject* o = newObject(kBackgroundObjectType);
      Tessera::Material* m = o ? newMaterial() : nullptr;
      if (!m) return 1;
      SetMaterialColor(m, white);
      ApplyMaterialTag(o, m, 4, 1000.0, identity, 0, 0, 0.0f, false);
      m->SetChannelState(0, true);
      return 0;
    }
    // The bits of 0x8032 stand for kinds 1, 4, 5 and 15. The range test comes first because
    // shifting by a negative or too large number is undefined.
    if (kind >= 0 && kind <= 15 && ((0x8032 >> kind) & 1)) {
      Tessera::BaseObject* sky = newObject(kSkyObjectType);
      Tessera::Material* m = sky ? newMaterial() : nullptr;
      if (!m) return 1;
      MakeBackgroundGradient(m, black, grey, grey, white);
      ApplyMaterialTag(sky, m, 0, 1000.0, identity, 0, 0, 0.0f, false);
      if (Tessera::BaseTag* tag = sky->CreateTag(kCompositingTagType)) {
        Tessera::BaseContainer* t = tag->GetDataContainer();
        for (int32_t id : {1000, 1001, 1142, 1002, 1017, 1127, 1129}) t->SetInt32(id, 0);
      }
      if (kind == 15) return 1;
      // A second object, of the background type, carries its own gradient from black to white
      // beside the sky made above.
      Tessera::BaseObject* o = newObject(kBackgroundObjectType);
      Tessera::Material* bm = o ? newMaterial() : nullptr;
      if (!bm) return 1;
      if (Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(bm, 8000, kGradientShaderType)) {
        shader->GetDataContainer()->SetInt32(1001, 2001);
        SetTwoColorGradient(shader, 1007, black, white, 2);
      }
      bm->SetChannelState(0, true);
      ApplyMaterialTag(o, bm, 4, 1000.0, identity, 0, 0, 0.0f, false);
      bm->SetChannelState(0, true);
      return 0;
    }
    int32_t family = 0, k = 0;
    // Record kinds 5 and 6 count as done with nothing built. Without a record k stays 0, and the
    // tests on k further down rely on that.
    if (record && GetShaderFamilyAndKind(record, family, k) && (k == 5 || k == 6)) return 0;
    if (JD_YDQueryInterface(Zentrik::kRenderDeviceClassID, reinterpret_cast<void**>(&device)) != 0 || !device) {
      // Reset so that the Release guard does not call through a pointer left by a failed query.
      device = nullptr;
      return 1;
    }
    Tessera::Material* m = newMaterial();
    if (!m) return 1;
    if (!fNameText.IsEmpty()) {
      Tessera::String name;
      m->SetName(ToTesseraString(name, fNameText));
    }
    const int32_t material295 = 295, sky290 = 290;
    device->SetUniqueID(0, m, &material295, 1);
    Tessera::BaseObject* sky = newObject(kSkyObjectType);
    if (!sky) return 1;
    if (d) device->SetUniqueID(0, sky, &sky290, 1);
    bool colourSwitch = false;
    // Record kinds 1 to 3 are converted as host textures, with white as the base colour.
    // Everything else gets a flat colour or, when g is set, the gradient of the four colours.
    if (record && k >= 1 && k <= 3) {
      const TXString context;
      const TXStringArray paths;
      ConvertHostTexture(m, nullptr, background, &white, &context, &paths, false, false, c, false, false, -1, true,
                         true);
    } else {
      bool dark = false;
      // The flag keeps its false when there is no host interface, so white is the colour to fall
      // back on.
      if (gSDK) gSDK->GetHostVariable(16, &dark);
      SetMaterialColor(m, dark ? black : white);
      m->SetChannelState(0, true);
      if (g) {
        SetMaterialColor(m, colorA);
        MakeBackgroundGradient(m, colorA, colorB, colorC, colorD);
        colourSwitch = true;
      }
    }
    // The switch c selects mode 0, and otherwise mode 4 is used, the one the background objects
    // above take.
    ApplyMaterialTag(sky, m, c ? 0 : 4, 1000.0, identity, 0, 0, 0.0f, false);
    if (Tessera::BaseTag* tag = sky->CreateTag(kCompositingTagType)) {
      Tessera::BaseContainer* t = tag->GetDataContainer();
      t->SetInt32(1002, e ? 1 : 0);
      for (int32_t id : {1000, 1001, 1017, 1142}) t->SetInt32(id, 0);
      // A gradient background forces this field to 0 whatever f says.
      t->SetInt32(1128, colourSwitch ? 0 : (f ? 1 : 0));
      // Kind 4 overrides fields 1128 and 1002 set just above, so this line has to stay last.
      if (k == 4) t->SetInt32(1128, 1), t->SetInt32(1002, 0), t->SetInt32(1127, 0), t->SetInt32(1129, 1);
    }
    return 0;
  } catch (...) {
    return 113;
  }
}

}  // namespace Lumatrace
