// Textures and their shader records: every shader class over the host's
// records (one table), finding and creating records by kind and type, the
// colour fields, images through texture bitmaps, and the texture wrapper's
// size, aspect ratio and index.
#include <cstring>

#include "ObjectsFixture.h"
#include "RecordObjects.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDTextureShaders.h"
#include "ydhost/Files.h"
#include "ydhost/Meshes.h"

using namespace YDFC::YDObjects;
using YDFC::Tools::CRGBColor;

namespace {

class TextureShaderTest : public ObjectsTest {
 protected:
  // The values of a shader record as the host keeps them.
  const std::vector<ydhost::FieldValue>& Fields(KDObjectHandle record) { return obj(record)->record->values; }
  size_t AuxCount(KDObjectHandle owner, int16_t type) {
    size_t n = 0;
    for (ydhost::ObjectId id : doc().ListOf(obj(owner)->id, ydhost::ListKind::Aux)) n += doc().Find(id)->type == type;
    return n;
  }
  KDObjectHandle Image() {
    Yardlow::Filing::IFileIdentifier* file =
        ydhost::NewFileIdentifier(std::string(YD_TEST_DATA_DIR) + "/red3x2.png");
    KDObjectHandle image = gSDK->ImportImageFile(file);
    file->Release();
    return image;
  }
};

// Each class sets every parameter to a value of its own and reads it back,
// from the wrapper and from the record field the table names.
struct ShaderCase {
  const char* name;
  int32_t kind, type;
  void (*run)(TextureShaderTest& t, const YDTextureObj& texture, KDObjectHandle& record, int& params);
};
#define YD_SHADER_CLASS(cls, k, t)                                                                  \
  {#cls, k, t, [](TextureShaderTest& test, const YDTextureObj& texture, KDObjectHandle& record, int& params) { \
     cls s(texture);                                                                                \
     record = s.GetHandle();                                                                        \
     if (!record) return;                                                                           \
     EXPECT_TRUE(cls::IsShader(record));
#define YD_SHADER_PARAM_Int(n)                 \
  s.SetInt##n(1000 + n);                       \
  EXPECT_EQ(s.GetInt##n(), 1000 + n) << n;     \
  ++params;
#define YD_SHADER_PARAM_Real(n)                \
  s.SetReal##n(n + 0.25);                      \
  EXPECT_EQ(s.GetReal##n(), n + 0.25) << n;    \
  ++params;
#define YD_SHADER_PARAM_Bool(n)                \
  s.SetBool##n(true);                          \
  EXPECT_TRUE(s.GetBool##n()) << n;            \
  ++params;
#define YD_SHADER_PARAM_Color(n)                                    \
  s.SetColor##n(CRGBColor(uint8_t(n), uint8_t(n + 100), uint8_t(200))); \
  EXPECT_EQ(s.GetColor##n().GetGreen(), uint8_t(n + 100)) << n;      \
  ++params;
#define YD_SHADER_PARAM(cls, kind, field) YD_SHADER_PARAM_##kind(field)
#define YD_SHADER_IMAGE(cls)
#define YD_SHADER_IMAGE_SOURCE(cls)
#define YD_SHADER_END(cls) \
  }                        \
  }                        \
  ,
const ShaderCase kShaderCases[] = {
#include "ydfc/objects/TextureShaders.def"
};
#undef YD_SHADER_CLASS
#undef YD_SHADER_PARAM
#undef YD_SHADER_PARAM_Int
#undef YD_SHADER_PARAM_Real
#undef YD_SHADER_PARAM_Bool
#undef YD_SHADER_PARAM_Color
#undef YD_SHADER_IMAGE
#undef YD_SHADER_IMAGE_SOURCE
#undef YD_SHADER_END

TEST_F(TextureShaderTest, EveryClassCreatesSetsAndReadsBack) {
  EXPECT_EQ(std::size(kShaderCases), 33u);
  int total = 0;
  for (const ShaderCase& c : kShaderCases) {
    SCOPED_TRACE(c.name);
    YDTextureObj texture(TXString(c.name));
    KDObjectHandle record = nullptr;
    int params = 0;
    c.run(*this, texture, record, params);
    ASSERT_NE(record, nullptr);
    int32_t kind = 0, type = 0;
    ASSERT_TRUE(YDTextureShaderBase::GetKindAndType(record, kind, type));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(gSDK->GetShaderRecord(texture.GetHandle(), c.kind), record);
    // Field values as the host holds them: the names say which parameter.
    const ydhost::Object* format = doc().Find(obj(record)->definition);
    const auto& values = Fields(record);
    for (size_t i = 3; i < values.size(); ++i) {
      std::string name = ydhost::ToUtf8(format->format->fields[i].name);
      int n = int(i + 1);
      if (name.rfind("Int", 0) == 0) {
        EXPECT_EQ(values[i].integer, 1000 + n) << name;
      } else if (name.rfind("Real", 0) == 0) {
        EXPECT_EQ(values[i].real, n + 0.25) << name;
      } else if (name.rfind("Bool", 0) == 0) {
        EXPECT_TRUE(values[i].boolean) << name;
      } else if (name.size() > 4 && name.substr(name.size() - 4) == "blue") {
        EXPECT_EQ(values[i].integer, 200) << name;
      }
    }
    total += params;
  }
  EXPECT_EQ(total, 326);
}

// The bump noise and tiles classes begin as every other noise and tiles
// class does (a noise type, colours, a flag, reals) and end with an integer
// and a flag; the bump bricks and pavement records end with the strength and
// the height (reals) and the mode (an integer). Each lands in fields of
// those types.
TEST_F(TextureShaderTest, BumpRecordsKeepTheirFamiliesLayout) {
  // A texture holds one bump record: each class on a texture of its own.
  struct Field {
    int number;
    int16_t type;
  };
  struct Row {
    const char* name;
    KDObjectHandle (*write)(const YDTextureObj& texture);
    std::vector<Field> fields;
  };
  const Row rows[] = {
      {"noise",
       [](const YDTextureObj& t) {
         YDTextureShaderBumpNoise s(t);
         s.SetInt4(3), s.SetColor5(CRGBColor(1, 2, 3)), s.SetColor8(CRGBColor(4, 5, 6)), s.SetBool11(true);
         s.SetReal12(0.5), s.SetReal21(2.5), s.SetInt22(7), s.SetBool23(true);
         return s.GetHandle();
       },
       {{4, kFieldInteger}, {5, kFieldInteger}, {7, kFieldInteger}, {10, kFieldInteger}, {11, kFieldBoolean},
        {12, kFieldReal}, {21, kFieldReal}, {22, kFieldInteger}, {23, kFieldBoolean}}},
      {"tiles",
       [](const YDTextureObj& t) {
         YDTextureShaderBumpTiles s(t);
         s.SetInt4(3), s.SetColor14(CRGBColor(1, 2, 3)), s.SetBool17(true), s.SetReal18(0.5), s.SetBool21(true);
         s.SetReal26(2.5), s.SetInt27(7), s.SetBool28(true);
         return s.GetHandle();
       },
       {{4, kFieldInteger}, {14, kFieldInteger}, {16, kFieldInteger}, {17, kFieldBoolean}, {18, kFieldReal},
        {21, kFieldBoolean}, {26, kFieldReal}, {27, kFieldInteger}, {28, kFieldBoolean}}},
      {"bricks",
       [](const YDTextureObj& t) {
         YDTextureShaderBumpBricks s(t);
         s.SetReal21(0.5), s.SetReal22(2.5), s.SetInt23(3);
         return s.GetHandle();
       },
       {{21, kFieldReal}, {22, kFieldReal}, {23, kFieldInteger}}},
      {"pavement",
       [](const YDTextureObj& t) {
         YDTextureShaderBumpPavement s(t);
         s.SetReal18(0.5), s.SetReal19(2.5), s.SetInt20(3);
         return s.GetHandle();
       },
       {{18, kFieldReal}, {19, kFieldReal}, {20, kFieldInteger}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YDTextureObj texture(TXString(row.name));
    const KDObjectHandle record = row.write(texture);
    ASSERT_NE(record, nullptr);
    const auto& values = Fields(record);
    for (const Field& f : row.fields) {
      SCOPED_TRACE(f.number);
      ASSERT_GE(values.size(), size_t(f.number));
      const ydhost::FieldValue& v = values[size_t(f.number - 1)];
      EXPECT_EQ(v.type, f.type);
      if (f.type == kFieldReal) EXPECT_GT(v.real, 0);
      if (f.type == kFieldInteger) EXPECT_GT(v.integer, 0);
      if (f.type == kFieldBoolean) EXPECT_TRUE(v.boolean);
    }
  }
}

// A shader record's numeric field keeps a number of another plain kind as it
// was written (the renderer writes its bump noise by kinds of its own: a
// flag at 7, a real at 8, an integer at 14) and reads it back in that kind,
// or converted in another; a dimension still goes only into its own kind.
TEST_F(TextureShaderTest, NumericFieldsKeepTheKindTheyWereWrittenIn) {
  YDTextureObj texture(TXString("Bumpy"));
  YDTextureShaderBumpNoise noise(texture);
  noise.SetFieldBool(7, true);
  noise.SetFieldReal(8, 0.25);
  noise.SetFieldInt(14, 5);
  EXPECT_TRUE(noise.GetFieldBool(7));
  EXPECT_EQ(noise.GetFieldReal(8), 0.25);
  EXPECT_EQ(noise.GetFieldInt(14), 5);
  EXPECT_EQ(noise.GetColor5().GetBlue(), 1);  // the flag read as a number
  EXPECT_EQ(noise.GetReal14(), 5.0);
  EXPECT_EQ(Fields(noise.GetHandle())[7].type, kFieldReal);
  noise.SetFieldRealKind7(12, 9.0);
  EXPECT_EQ(noise.GetReal12(), 0.0);
}

TEST_F(TextureShaderTest, FindsOrCreatesByKindAndType) {
  YDTextureObj texture(TXString("Wood"));
  KDObjectHandle t = texture.GetHandle();
  YDTextureShaderColorPlain first(texture);
  ASSERT_NE(first.GetHandle(), nullptr);
  size_t objects = doc().Size();
  YDTextureShaderColorPlain second(texture);  // found, nothing made
  EXPECT_EQ(second.GetHandle(), first.GetHandle());
  EXPECT_EQ(doc().Size(), objects);

  // A kind-1 record of another type: GetShader refuses and leaves its output.
  YDTextureShaderColorImage image;
  ASSERT_TRUE(YDTextureShaderColorImage::CreateShader(texture, image));
  ASSERT_NE(image.GetHandle(), nullptr);
  YDTextureShaderColorPlain out(first.GetHandle());
  EXPECT_FALSE(YDTextureShaderColorPlain::GetShader(t, out));
  EXPECT_EQ(out.GetHandle(), first.GetHandle());
  YDTextureShaderColorPlain replaced(texture);  // a new record of kind 1 and type 40
  int32_t kind = 0, type = 0;
  ASSERT_TRUE(replaced.GetKindAndType(kind, type));
  EXPECT_EQ(type, 40);
  EXPECT_TRUE(YDTextureShaderColorPlain::GetShader(texture, out));
  EXPECT_EQ(out.GetHandle(), replaced.GetHandle());

  // Kinds may share a type number: both are compared.
  YDTextureShaderReflectivityAnisotropic aniso(texture);
  EXPECT_FALSE(YDTextureShaderReflectivityAnisotropic::IsShader(replaced.GetHandle()));
  EXPECT_FALSE(YDTextureShaderColorPlain::IsShader(aniso.GetHandle()));
  YDTextureShaderBumpImage bump(texture);
  EXPECT_FALSE(YDTextureShaderColorImage::IsShader(bump.GetHandle()));
  EXPECT_TRUE(YDTextureShaderBumpImage::IsShader(bump.GetHandle()));

  // CreateShader answers true even when the host makes nothing.
  YDTextureShaderColorPlain none(first.GetHandle());
  failOnViolation = false;
  EXPECT_TRUE(YDTextureShaderColorPlain::CreateShader(KDObjectHandle(nullptr), none));
  EXPECT_EQ(none.GetHandle(), nullptr);
}

TEST_F(TextureShaderTest, HostCheckDecidesWhetherARecordIsRead) {
  YDTextureObj texture(TXString("Checked"));
  YDTextureShaderTransparencyPlain plain(texture);
  int32_t kind = -1, type = -1;
  host().Requests()[2004] = [](void* in, void* out) {
    struct Input {
      KDObjectHandle record;
      int32_t value;
    };
    EXPECT_EQ(static_cast<Input*>(in)->value, 80);
    *static_cast<int32_t*>(out) = 1;
    return true;
  };
  EXPECT_FALSE(plain.GetKindAndType(kind, type));
  EXPECT_EQ(kind, -1);
  EXPECT_FALSE(YDTextureShaderTransparencyPlain::IsShader(plain.GetHandle()));
  host().Requests().erase(2004);  // no routine behind the request: read
  failOnViolation = false;
  EXPECT_TRUE(plain.GetKindAndType(kind, type));
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(type, 10);
}

TEST_F(TextureShaderTest, ColourFieldsAreThreeIntegersOfEightBits) {
  YDTextureObj texture(TXString("Bricks"));
  YDTextureShaderColorBricks bricks(texture);
  bricks.SetColor12(CRGBColor(255, 128, 0));
  bricks.SetColor15(CRGBColor(1, 2, 3));
  const auto& v = Fields(bricks.GetHandle());
  EXPECT_EQ(v[11].integer, 255);
  EXPECT_EQ(v[12].integer, 128);
  EXPECT_EQ(v[13].integer, 0);
  EXPECT_EQ(v[14].integer, 1);
  bricks.SetFieldInt(12, 300);
  EXPECT_EQ(bricks.GetColor12().GetRed(), 44);  // the low 8 bits
  EXPECT_EQ(bricks.GetColor12().GetGreen(), 128);
  // A kind-7 real is not written into a field of type 3 (it reads as a real).
  bricks.SetReal4(2.5);
  bricks.SetFieldRealKind7(4, 9.0);
  EXPECT_EQ(bricks.GetReal4(), 2.5);
  EXPECT_EQ(bricks.GetFieldRealKind7(4), 2.5);
}

TEST_F(TextureShaderTest, ImagesGoThroughTextureBitmaps) {
  YDTextureObj texture(TXString("Photo"));
  YDTextureShaderTransparencyImageMask mask(texture);
  KDObjectHandle image = Image();
  ASSERT_NE(image, nullptr);
  mask.SetImage(image);
  EXPECT_EQ(image, nullptr);  // the bitmap owns it now
  KDObjectHandle held = mask.GetImage();
  ASSERT_NE(held, nullptr);
  ydhost::ImageInfo info;
  ASSERT_TRUE(ydhost::ImageOf(*obj(held), info));
  EXPECT_EQ(info.width, 3u);
  EXPECT_EQ(info.height, 2u);
  KDObjectHandle again = Image();
  mask.SetImage(again);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(AuxCount(mask.GetHandle(), kTypeTextureBitmap), 1u);
  mask.AttachImageFrom(mask.GetImage());
  EXPECT_EQ(AuxCount(mask.GetHandle(), kTypeTextureBitmap), 2u);
  // The bitmap's image object was prepared.
  KDObjectHandle bitmap = gSDK->FindAuxObjectOfType(mask.GetHandle(), kTypeTextureBitmap);
  KDObjectHandle imageObject = gSDK->FindAuxObjectOfType(bitmap, kTypeImageObject);
  ASSERT_NE(imageObject, nullptr);
  EXPECT_EQ(obj(imageObject)->variables.count(1), 1u);
  // No bitmap for something that is no image; the handle is still taken.
  KDObjectHandle notImage = texture.GetHandle();
  YDTextureShaderColorImage colorImage(texture);
  colorImage.SetImage(notImage);
  EXPECT_EQ(notImage, nullptr);
  EXPECT_EQ(colorImage.GetImage(), nullptr);
}

TEST_F(TextureShaderTest, WrappersNeverDeleteRecords) {
  YDTextureObj texture(TXString("Kept"));
  KDObjectHandle record;
  {
    YDTextureShaderReflectivityPlastic plastic(texture);
    record = plastic.GetHandle();
    YDTextureShaderReflectivityPlastic other(texture);
    plastic = other;
  }
  EXPECT_NE(obj(record), nullptr);
  EXPECT_EQ(gSDK->GetShaderRecord(texture.GetHandle(), 2), record);
}

TEST_F(TextureShaderTest, TextureNameSizeRatioAndIndex) {
  YDTextureObj first(TXString("Oak"));
  YDTextureObj second(TXString("Oak"));  // the name is taken: made anyway
  ASSERT_NE(second.GetHandle(), nullptr);
  EXPECT_NE(second.GetHandle(), first.GetHandle());
  EXPECT_EQ(first.GetName().GetStdString(), "Oak");
  EXPECT_NE(second.GetName().GetStdString(), "Oak");
  EXPECT_TRUE(YDTextureObj::IsTextureObject(first.GetHandle()));
  EXPECT_TRUE(YDTextureObj::IsTextureIndex(first.GetTextureIndex()));
  EXPECT_FALSE(YDTextureObj::IsTextureIndex(987654));

  EXPECT_EQ(first.GetSize(), 0.0);
  EXPECT_TRUE(first.SetSize(250));
  EXPECT_EQ(first.GetSize(), 250.0);
  TaggedValueRecord wrong;
  wrong.type = kTaggedLong;
  gSDK->SetObjectProperty(first.GetHandle(), YDTextureObj::kPropSize, &wrong);
  EXPECT_EQ(first.GetSize(), 0.0);

  YDTextureObj notTexture(JD_GetActiveLayer(cb()));
  EXPECT_EQ(notTexture.GetAspectRatio(), 1.0);
  EXPECT_EQ(first.GetAspectRatio(), 1.0);  // no image object
  ydhost::Object& io = doc().NewObject(kTypeImageObject);
  KDObjectHandle imageObject = ydhost::Document::HandleOf(io.id);
  gSDK->AttachAuxObject(imageObject, first.GetHandle());
  auto put = [&](int16_t property, int32_t value) {
    TaggedValueRecord v;
    std::memcpy(v.value, &value, sizeof value);
    v.type = kTaggedLong;
    gSDK->SetObjectProperty(imageObject, property, &v);
  };
  put(534, 200);
  put(535, 100);
  EXPECT_EQ(first.GetAspectRatio(), 0.5);
  put(534, 0);
  EXPECT_EQ(first.GetAspectRatio(), 1.0);  // no division by a zero width

  ydhost::Object& box = doc().NewObject(ydhost::kBoxNode);
  first.ApplyTo(ydhost::Document::HandleOf(box.id), 2);
  EXPECT_EQ(gSDK->GetObjectTexturePart(ydhost::Document::HandleOf(box.id), 2), first.GetTextureIndex());
  first.NotifyChanged();
  ASSERT_FALSE(ydhost::Notices(host()).changedResources.empty());
  EXPECT_EQ(ydhost::Notices(host()).changedResources.back(), first.GetTextureIndex());
}

}  // namespace
