// Bitmaps and their JPEG coder, shader trees, the material base and the
// standard material with its channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "MaterialSupport.h"
#include "tessera/BaseBitmap.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseObject.h"
#include "tessera/FilePath.h"
#include "tessera/GeData.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"
#include "tessera/Reflections.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::Contains;
using tessera_test::ElementStream;
using tessera_test::ExpectSameBytes;
using tessera_test::ReadElement;
using tessera_test::ReadStream;
using tessera_test::StringBytes;
using tessera_test::WithVersion;
using tessera_test::WriteElement;
using tessera_test::WriteStream;

namespace {

// A picture with smooth gradients, which JPEG keeps close.
void Paint(BaseBitmap& b, int32_t w, int32_t h) {
  ASSERT_EQ(b.Init(w, h, 24, 2, 0), 1);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.SetPixel(x, y, x * 255 / (w - 1), y * 255 / (h - 1), 128);
}

int32_t MaxDifference(const BaseBitmap& a, const BaseBitmap& b) {
  int32_t worst = 0;
  for (int32_t y = 0; y < a.GetHeight(); ++y)
    for (int32_t x = 0; x < a.GetWidth(); ++x) {
      uint16_t r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
      a.GetPixel(x, y, &r1, &g1, &b1);
      b.GetPixel(x, y, &r2, &g2, &b2);
      worst = std::max({worst, std::abs(r1 - r2), std::abs(g1 - g2), std::abs(b1 - b2)});
    }
  return worst;
}

std::string TempPath(const char* name) {
  char tmpl[] = "/tmp/tessera_materials_XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return std::string(dir ? dir : "/tmp") + "/" + name;
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

}  // namespace

TEST(TesseraBitmap, InitClampsSmallSizesAndRefusesLargeOrGreyColourDepths) {
  BaseBitmap b;
  EXPECT_EQ(b.Init(0, 0, 24, 2, 0), 1);
  EXPECT_EQ(b.GetWidth(), 1);
  EXPECT_EQ(b.GetHeight(), 1);
  EXPECT_EQ(b.GetColorMode(), 4);
  EXPECT_EQ(b.Init(128001, 10, 24, 2, 0), -2);
  EXPECT_FALSE(b.HasStore());
  EXPECT_EQ(b.Init(128000, 1, 24, 2, 0), 1);
  EXPECT_EQ(b.Init(4, 4, 24, 1, 0), -3);
  struct Mode {
    int32_t depth, mode, colourMode;
  } modes[] = {{8, 1, 2}, {16, 1, 18}, {32, 1, 34}, {32, 2, 4}, {48, 2, 20}, {96, 2, 36}};
  for (const Mode& m : modes) {
    ASSERT_EQ(b.Init(2, 2, m.depth, m.mode, 0), 1) << m.depth;
    EXPECT_EQ(b.GetColorMode(), m.colourMode) << m.depth;
  }
  EXPECT_EQ(b.InitWithFlags(2, 2, 24, 2), -3);
  // Flag bit 0 asks for grey, bit 1 for the store the pixel store refuses.
  struct Flags {
    int32_t depth, flags, result, colourMode;
  } flags[] = {{8, 1, 1, 2}, {16, 1, 1, 18}, {8, 0, 1, 4}, {32, 0, 1, 4}, {8, 3, -3, 0}, {8, 2, -3, 0}};
  for (const Flags& f : flags) {
    BaseBitmap g;
    ASSERT_EQ(g.InitWithFlags(2, 2, f.depth, f.flags), f.result) << f.depth << "/" << f.flags;
    if (f.result == 1) EXPECT_EQ(g.GetColorMode(), f.colourMode) << f.depth << "/" << f.flags;
  }
  EXPECT_FALSE(b.SetPixel(2, 0, 1, 1, 1));
  EXPECT_FALSE(b.SetPixel(0, -1, 1, 1, 1));
}

TEST(TesseraBitmap, StoredDataWinsWhenCopying) {
  BaseBitmap a, b;
  Paint(a, 4, 4);
  const uint8_t bytes[] = {1, 2, 3};
  ASSERT_EQ(a.SetRawData(bytes, 3), 1);
  EXPECT_FALSE(a.HasStore());
  Paint(b, 2, 2);
  ASSERT_TRUE(a.CopyTo(&b));
  EXPECT_FALSE(b.HasStore());
  ASSERT_EQ(b.GetRawSize(), 3);
  EXPECT_EQ(b.GetRawData()[2], 3);
  EXPECT_EQ(a.SetRawData(nullptr, 3), -6);
}

TEST(TesseraBitmap, JpegRoundTripStaysCloseAndGarbageDoesNotDecode) {
  BaseBitmap a, back;
  Paint(a, 32, 24);
  uint8_t* jpeg = nullptr;
  int64_t n = 0;
  ASSERT_EQ(a.EncodeJpeg(100, &jpeg, &n), 1);
  ASSERT_GT(n, 100);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  ASSERT_EQ(back.DecodeJpeg(jpeg, n), 1);
  EXPECT_EQ(back.GetWidth(), 32);
  EXPECT_EQ(back.GetHeight(), 24);
  // Colour is subsampled 2 x 2 (the coder's default), which costs a few
  // levels on this steep gradient.
  EXPECT_LE(MaxDifference(a, back), 8);
  // A truncated image and bytes that are no image at all.
  BaseBitmap bad;
  EXPECT_EQ(bad.DecodeJpeg(jpeg, 20), -3);
  const uint8_t junk[] = {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'};
  EXPECT_EQ(bad.DecodeJpeg(junk, sizeof junk), -3);
  EXPECT_FALSE(bad.HasStore());
  // A header that claims 60000 x 60000 pixels over a few hundred bytes gets
  // no bitmap; an image cut off inside its scan decodes, the decoder filling
  // the rest.
  Bytes patched(jpeg, jpeg + n);
  for (size_t i = 0; i + 8 < patched.size(); ++i)
    if (patched[i] == 0xFF && patched[i + 1] == 0xC0) {
      patched[i + 5] = patched[i + 7] = 0xEA;
      patched[i + 6] = patched[i + 8] = 0x60;
      break;
    }
  EXPECT_EQ(bad.DecodeJpeg(patched.data(), int64_t(patched.size())), -3);
  EXPECT_EQ(bad.DecodeJpeg(jpeg, n * 2 / 3), 1);
  EXPECT_EQ(bad.GetWidth(), 32);
  EXPECT_EQ(back.DecodeJpeg(jpeg, n), 1);
  FreeMem(jpeg);
  EXPECT_EQ(a.Load(FilePath("x.bmp"), 1103, 0), -3);
}

TEST(TesseraBitmap, SavedJpegDecodesWithPackagedDecoders) {
  BaseBitmap a;
  Paint(a, 17, 9);
  const std::string path = TempPath("preview.jpg");
  BaseContainer settings;
  settings.SetInt32(BitmapFormat::kJpegQuality, 100);
  ASSERT_EQ(a.Save(FilePath(path.c_str()), BitmapFormat::kJpeg, &settings, 0), 1);
  // djpeg writes a binary PPM: its header names the size.
  const std::string ppm = RunCommand("djpeg -pnm '" + path + "' | head -c 15");
  EXPECT_EQ(ppm.substr(0, 8), "P6\n17 9\n");
  const std::string pil =
      RunCommand("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + path +
          "'); print(im.format, im.size[0], im.size[1], im.mode, *im.getpixel((16, 8)))\"");
  // The packaged imaging library and our reader decode the same file alike; the file itself keeps
  // the picture close (the saver subsamples colour, libjpeg's default).
  BaseBitmap back;
  ASSERT_EQ(back.Load(FilePath(path.c_str()), BitmapFormat::kJpeg, 0), 1);
  uint16_t r = 0, g = 0, b = 0;
  back.GetPixel(16, 8, &r, &g, &b);
  int pr = -1, pg = -1, pb = -1, w = 0, h = 0;
  char format[16] = {}, mode[16] = {};
  ASSERT_EQ(std::sscanf(pil.c_str(), "%15s %d %d %15s %d %d %d", format, &w, &h, mode, &pr, &pg, &pb), 7) << pil;
  EXPECT_STREQ(format, "JPEG");
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 9);
  EXPECT_LE(std::abs(pr - r), 2);
  EXPECT_LE(std::abs(pg - g), 2);
  EXPECT_LE(std::abs(pb - b), 2);
  EXPECT_LE(MaxDifference(a, back), 16);
}

// ---------------------------------------------------------------------------
// Shaders

TEST(TesseraShader, TypesFileNamesAndPluginKinds) {
  BaseShader s;
  EXPECT_EQ(s.GetType(), 5833);
  EXPECT_TRUE(s.IsInstanceOf(5707));
  EXPECT_TRUE(s.IsInstanceOf(5833));
  EXPECT_FALSE(s.IsInstanceOf(5100));
  EXPECT_FALSE(s.HasFileName());
  s.SetFileName(String("wood.jpg"));
  EXPECT_TRUE(s.HasFileName());
  EXPECT_EQ(s.GetFileName(), String("wood.jpg"));
  EXPECT_EQ(s.GetDataContainer()->GetFloat(1001068, -1), 0.0);
  // A text under 1000 is no file name.
  BaseShader text;
  text.GetDataContainer()->SetString(1000, String("wood.jpg"));
  EXPECT_EQ(text.GetFileName().GetLength(), 0);
  EXPECT_FALSE(text.HasFileName());

  BaseShader* noise = AllocShaderByType(1011116);
  noise->GetDataContainer()->SetString(1000, String("ignored.jpg"));
  noise->SetFileName(String("also ignored"));
  EXPECT_EQ(noise->GetFileName().GetLength(), 0);
  EXPECT_FALSE(noise->HasFileName());
  BaseShader::Free(noise);

  // A shader list member read with its plug-in kind.
  const Bytes b = ElementStream(5707, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(110064, 0);
    hf.WriteInt32(1011100);
    hf.WriteInt32(0);
    hf.WriteString(String("Fresnel"));
    hf.WriteChunkEnd();
  });
  BaseShader read(5707);
  ASSERT_TRUE(ReadElement(b, read));
  EXPECT_EQ(read.GetType(), 1011100);
  EXPECT_EQ(read.GetRealType(), 1011100);
  EXPECT_EQ(read.GetName(), String("Fresnel"));
}

TEST(TesseraShader, ChildrenKeepTheirOrderInClonesAndFiles) {
  BaseShader* root = AllocShaderByType(1011123);
  for (int32_t i = 0; i < 3; ++i) {
    BaseShader* c = AllocShaderByType(5833);
    c->SetName(String::FromInt32(i));
    c->GetDataContainer()->SetInt32(77, i * 10);
    GeListNode::InsertAsLastChild(c, root);
  }
  auto names = [](const BaseShader* s) {
    std::string out;
    for (const BaseShader* c = s->GetDown(); c; c = c->GetNext())
      out += char('0' + c->GetDataContainer()->GetInt32(77) / 10);
    return out;
  };
  auto* clone = static_cast<BaseShader*>(root->GetClone(0, nullptr));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetType(), 1011123);
  EXPECT_EQ(names(clone), "012");
  auto* flat = static_cast<BaseShader*>(root->GetClone(kCopyNoChildren, nullptr));
  EXPECT_EQ(flat->GetDown(), nullptr);
  // The no-children flag is a bit: combined with others it still holds.
  auto* flatToo = static_cast<BaseShader*>(root->GetClone(kCopyNoChildren | 0x400, nullptr));
  ASSERT_NE(flatToo, nullptr);
  EXPECT_EQ(flatToo->GetDown(), nullptr);
  DeleteObj(flatToo);
  // The last child is the last one inserted; a shader without children has none.
  ASSERT_NE(root->GetLastChild(), nullptr);
  EXPECT_EQ(root->GetLastChild()->GetDataContainer()->GetInt32(77), 20);
  EXPECT_EQ(root->GetLastChild()->GetNext(), nullptr);
  EXPECT_EQ(flat->GetLastChild(), nullptr);

  const Bytes first = WriteElement(*root, 5707);
  BaseShader back(5707);
  ASSERT_TRUE(ReadElement(first, back));
  EXPECT_EQ(back.GetType(), 1011123);
  EXPECT_EQ(names(&back), "012");
  EXPECT_EQ(WriteElement(back, 5707), first);
  // A child list that the file ends inside, before its end tag, is no
  // success, though the children read so far are kept.
  const Bytes cut = WriteStream(0, [&](HyperFile& hf) { root->GetDown()->WriteChunk(&hf, 5707); });
  ReadStream in(cut);
  BaseShader partial(5707);
  EXPECT_FALSE(partial.Read(&in.hf, ShaderIds::kChunkChildren, 0));
  EXPECT_EQ(in.hf.GetError(), 0);
  ASSERT_NE(partial.GetDown(), nullptr);
  EXPECT_EQ(partial.GetDown()->GetDataContainer()->GetInt32(77), 0);
  BaseShader::Free(flat);
  BaseShader::Free(clone);
  BaseShader::Free(root);
}

TEST(TesseraShader, AChildListThatCannotBeMadeStopsTheRead) {
  // A shader chunk whose children come before its plug-in kind, then a
  // second shader: nothing after the children may be read as this shader's.
  const Bytes b = WriteStream(0, [](HyperFile& hf) {
    hf.WriteChunkStart(5707, 0);
    hf.WriteChunkStart(ShaderIds::kChunkChildren, 0);
    BaseShader child;
    child.WriteChunk(&hf, 5707);
    hf.WriteChunkEnd();
    hf.WriteChunkStart(ShaderIds::kChunkNodeData, 0);
    hf.WriteInt32(1011100);
    hf.WriteInt32(0);
    hf.WriteString(String("Parent"));
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    BaseShader next(1011116);
    next.WriteChunk(&hf, 5707);
  });
  for (const bool listMissing : {false, true}) {
    BaseShader read(5707);
    if (listMissing) read.SetChildList(nullptr);
    // Child lists cannot be had: the children read keep none of their own.
    AppHooks hooks;
    hooks.allocClear = [](int64_t n) -> void* {
      return size_t(n) == sizeof(RootShader) ? nullptr : std::calloc(1, n ? size_t(n) : 1);
    };
    SetAppHooks(hooks);
    int32_t error = 0;
    const bool ok = ReadElement(b, read, &error);
    ResetAppHooks();
    EXPECT_EQ(ok, !listMissing);
    // The list reader reports the member it could not finish as its own
    // error; what matters is that one is recorded.
    EXPECT_EQ(error != 0, listMissing) << error;
    EXPECT_EQ(read.GetDown() != nullptr, !listMissing);
    if (!listMissing) EXPECT_EQ(read.GetType(), 1011100);
  }
}

TEST(TesseraShader, ComparisonFollowsShaderLinks) {
  BaseMaterial a(5705, 1011117), b(5705, 1011117);
  BaseShader* sa = AllocShaderByType(5833);
  BaseShader* sb = AllocShaderByType(5833);
  sa->SetFileName(String("a.jpg"));
  sb->SetFileName(String("a.jpg"));
  a.AppendShader(sa);
  b.AppendShader(sb);
  a.GetDataContainer()->SetLink(8000, sa);
  b.GetDataContainer()->SetLink(8000, sb);
  EXPECT_TRUE(CompareShaderContainers(&a, &b));
  sb->SetFileName(String("b.jpg"));
  EXPECT_FALSE(CompareShaderContainers(&a, &b));
  sb->SetFileName(String("a.jpg"));
  BaseObject object(5140);
  b.GetDataContainer()->SetLink(8000, &object);
  EXPECT_FALSE(CompareShaderContainers(&a, &b));
  b.GetDataContainer()->SetLink(8000, sb);
  b.GetDataContainer()->SetFloat(1103, 0.5);
  EXPECT_FALSE(CompareShaderContainers(&a, &b));
  // Entries that only the second one has are not looked at.
  BaseMaterial c(5705, 1011117);
  c.GetDataContainer()->SetLink(8000, sb);
  c.GetDataContainer()->SetInt32(999, 1);
  EXPECT_TRUE(CompareShaderContainers(&a, &c));
}

TEST(TesseraShader, DeadLinksAndVisitedShaders) {
  BaseShader* s = AllocShaderByType(5833);
  BaseObject object(5140);
  // What a dead link on one side answers against the other side's target.
  struct Case {
    GeListNode *a, *b;
    bool equal;
  } cases[] = {
      {nullptr, s, true},
      {nullptr, &object, false},
      {s, nullptr, true},
      {&object, nullptr, false},
      {nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    BaseMaterial a(5705, 1011117), b(5705, 1011117);
    a.GetDataContainer()->SetLink(8000, c.a);
    b.GetDataContainer()->SetLink(8000, c.b);
    EXPECT_EQ(CompareShaderContainers(&a, &b), c.equal) << (c.a ? c.a == s ? "shader" : "object" : "dead") << " against "
                                                        << (c.b ? c.b == s ? "shader" : "object" : "dead");
  }
  // A shader linked on both sides counts as visited: its later links are not
  // compared again, here against a shader with another file.
  BaseShader* other = AllocShaderByType(5833);
  s->SetFileName(String("a.jpg"));
  other->SetFileName(String("b.jpg"));
  {
    BaseMaterial a(5705, 1011117), b(5705, 1011117);
    a.GetDataContainer()->SetLink(8000, s);
    b.GetDataContainer()->SetLink(8000, s);
    a.GetDataContainer()->SetLink(8001, s);
    b.GetDataContainer()->SetLink(8001, other);
    EXPECT_TRUE(CompareShaderContainers(&a, &b));
    b.GetDataContainer()->SetLink(8000, nullptr);
    EXPECT_FALSE(CompareShaderContainers(&a, &b));
  }
  BaseShader::Free(other);
  BaseShader::Free(s);
}

// ---------------------------------------------------------------------------
// Material base

TEST(TesseraMaterialBase, PluginNamesAndPreviewFlag) {
  struct Case {
    int32_t kind;
    const char* name;
  } cases[] = {{1011117, "Pravo"}, {8803, "Fog"}, {1028461, "Grass"}, {42, "Mat"}};
  for (const Case& c : cases) {
    BaseMaterial m(5705, c.kind);
    EXPECT_EQ(m.GetType(), c.kind);
    EXPECT_TRUE(m.IsInstanceOf(5702));
    EXPECT_TRUE(m.IsInstanceOf(5705));
    const Bytes b = WriteElement(m, 5705);
    EXPECT_TRUE(Contains(b, StringBytes(c.name))) << c.name;
    EXPECT_TRUE(m.TestFlags(MaterialIds::kFlagNoPreview));
    BaseMaterial back(5705, -1);
    ASSERT_TRUE(ReadElement(b, back));
    EXPECT_EQ(back.GetType(), c.kind);
  }
  Material standard;
  const Bytes b = WriteElement(standard, 5703);
  EXPECT_FALSE(Contains(b, StringBytes("Mat")));
  Bytes chunkHead = {1, 0, 0, 0};
  // No chunk 110064 (0x0001ADF0) in a standard material.
  const Bytes id110064 = {0x00, 0x01, 0xAD, 0xF0};
  EXPECT_FALSE(Contains(b, id110064));
}

TEST(TesseraMaterialBase, TheFactoryGivesEachTypeItsClassAndKind) {
  // type asked for, the material's type, its plug-in kind, whether it is a
  // standard material
  struct Case {
    int32_t type, answers, kind;
    bool standard;
  } cases[] = {{5703, 5703, 0, true}, {5705, -1, -1, false}, {1011117, 1011117, 1011117, false}};
  for (const Case& c : cases) {
    BaseMaterial* m = AllocMaterialByType(c.type);
    ASSERT_NE(m, nullptr) << c.type;
    EXPECT_EQ(m->GetType(), c.answers) << c.type;
    EXPECT_EQ(m->GetRealType(), c.standard ? 5703 : 5705) << c.type;
    if (!c.standard) EXPECT_EQ(m->GetSubType(), c.kind) << c.type;
    EXPECT_EQ(dynamic_cast<Material*>(m) != nullptr, c.standard) << c.type;
    DeleteObj(m);
  }
}

TEST(TesseraMaterialBase, CopyKeepsOrSkipsThePreviewAndCopiesExtraData) {
  BaseMaterial a(5705, 8808), b(5705, 8808), c(5705, 8808);
  Paint(*a.GetPreview(), 4, 4);
  Paint(*c.GetPreview(), 8, 2);
  // The second block is stream content: here one int32 value (tag 15).
  const uint8_t one[] = {1, 2, 3}, two[] = {15, 0, 0, 0, 9};
  ASSERT_TRUE(a.SetExtraData(one, 3, two, 5));
  ASSERT_TRUE(a.CopyTo(&b, 0, nullptr));
  EXPECT_EQ(b.GetPreview()->GetWidth(), 4);
  ASSERT_TRUE(a.CopyTo(&c, MaterialIds::kCopyKeepPreview, nullptr));
  EXPECT_EQ(c.GetPreview()->GetWidth(), 8);
  // The keep-preview flag is a bit: combined with others it still holds.
  ASSERT_TRUE(a.CopyTo(&c, MaterialIds::kCopyKeepPreview | 0x400, nullptr));
  EXPECT_EQ(c.GetPreview()->GetWidth(), 8);
  int64_t n = 0;
  ASSERT_TRUE(b.HasExtraData());
  EXPECT_EQ(b.GetExtraData(1, &n)[4], 9);
  EXPECT_EQ(n, 5);

  // Extra data travels through the file: the first block as a memory value,
  // the second as the rest of the chunk.
  const Bytes first = WriteElement(a, 5705);
  BaseMaterial back(5705, -1);
  ASSERT_TRUE(ReadElement(first, back));
  ASSERT_TRUE(back.HasExtraData());
  EXPECT_EQ(back.GetExtraData(0, &n)[2], 3);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(back.GetExtraData(1, &n)[4], 9);
  EXPECT_EQ(n, 5);
  a.GetPreview()->CopyTo(back.GetPreview());
  ExpectSameBytes(WriteElement(back, 5705), first);
}

TEST(TesseraMaterialBase, PreviewSurvivesWriteReadWrite) {
  Material m;
  m.SetName(String("Oak"));
  Paint(*m.GetPreview(), 24, 16);
  const Bytes first = WriteElement(m, 5703);
  EXPECT_FALSE(m.TestFlags(MaterialIds::kFlagNoPreview));
  // The preview in the stream is our JPEG at quality 100.
  uint8_t* jpeg = nullptr;
  int64_t n = 0;
  ASSERT_EQ(m.GetPreview()->EncodeJpeg(100, &jpeg, &n), 1);
  EXPECT_TRUE(Contains(first, Bytes(jpeg, jpeg + n)));
  FreeMem(jpeg);

  Material back;
  ASSERT_TRUE(ReadElement(first, back));
  EXPECT_EQ(back.GetName(), String("Oak"));
  ASSERT_EQ(back.GetPreview()->GetWidth(), 24);
  EXPECT_LE(MaxDifference(*m.GetPreview(), *back.GetPreview()), 8);  // colour subsampled
  // Everything but the re-encoded preview is written back byte for byte.
  m.GetPreview()->CopyTo(back.GetPreview());
  EXPECT_EQ(WriteElement(back, 5703), first);
}

TEST(TesseraMaterialBase, UndecodablePreviewIsAReadError) {
  BaseMaterial source(5705, 8808);
  source.SetName(String("Dune"));
  Paint(*source.GetPreview(), 8, 8);
  Bytes b = WriteElement(source, 5705);
  uint8_t* jpeg = nullptr;
  int64_t n = 0;
  ASSERT_EQ(source.GetPreview()->EncodeJpeg(100, &jpeg, &n), 1);
  auto at = std::search(b.begin(), b.end(), jpeg, jpeg + n);
  FreeMem(jpeg);
  ASSERT_NE(at, b.end());
  // Keep the start-of-image marker, spoil every byte after it.
  std::fill(at + 2, at + n, uint8_t(0x11));
  BaseMaterial m(5705, -1);
  // The material chunk's own read records -3 and fails...
  tessera_test::ReadStream in(b);
  ASSERT_TRUE(in.opened);
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
  bool read = true;
  while (read && in.hf.ReadChunkStart(&tag) && tag == kTagChunkStart && in.hf.ReadChunkIds(&id, &level))
    read = m.Read(&in.hf, id, level);
  EXPECT_FALSE(read);
  EXPECT_EQ(id, MaterialIds::kChunkMaterial);
  EXPECT_EQ(in.hf.GetError(), -3);
  EXPECT_FALSE(m.GetPreview()->HasStore());
  // ...and so the whole element fails to read.
  BaseMaterial again(5705, -1);
  int32_t error = 0;
  EXPECT_FALSE(ReadElement(b, again, &error));
  EXPECT_NE(error, 0);
}

// ---------------------------------------------------------------------------
// Standard material

TEST(TesseraMaterial, ChannelSwitchesAndDefaults) {
  Material m;
  for (int32_t i = 0; i < 14; ++i) EXPECT_EQ(m.IsChannelEnabled(i), i == 0 || i == 3) << i;
  EXPECT_FALSE(m.IsChannelEnabled(14));
  GeData v;
  ASSERT_TRUE(m.GetParameter(ParamPath(2000), &v));
  EXPECT_EQ(v.GetIntValue(), 1);
  ASSERT_TRUE(m.GetParameter(ParamPath(2001), &v));
  EXPECT_EQ(v.GetIntValue(), 0);
  ASSERT_TRUE(m.SetParameter(ParamPath(2010), GeData(int32_t(0))));
  EXPECT_TRUE(m.IsChannelEnabled(9));
  ASSERT_TRUE(m.GetParameter(ParamPath(2010), &v));
  EXPECT_EQ(v.GetIntValue(), 0);
  m.EnableChannel(8, 1);
  ASSERT_TRUE(m.GetParameter(ParamPath(2010), &v));
  EXPECT_EQ(v.GetIntValue(), 1);
  m.SetParameter(ParamPath(2001), GeData(int32_t(5)));
  EXPECT_TRUE(m.IsChannelEnabled(12));
  EXPECT_EQ(m.GetChannel(13), m.GetChannel(0));
  EXPECT_EQ(m.GetChannel(-1), m.GetChannel(-1));
  EXPECT_NE(m.GetChannel(-1), m.GetChannel(0));
  EXPECT_NE(m.GetChannel(12), m.GetChannel(0));

  const BaseContainer* c = m.GetDataContainer();
  EXPECT_EQ(c->GetVector(2100), Vector(0.8, 0.8, 0.8));
  EXPECT_EQ(c->GetInt32(2603), 3);
  EXPECT_EQ(c->GetFloat(1008), 1000.0);
  EXPECT_EQ(c->GetInt32(3203), 4);
  EXPECT_EQ(c->GetString(3223), String("0 (GPU support not available)"));
  EXPECT_EQ(c->GetData(8004).GetType(), kDataLink);
  EXPECT_EQ(c->GetInt32(1119), 128);
  EXPECT_EQ(c->GetFloat(1103), 0.65);
  EXPECT_TRUE(m.IsInstanceOf(5702));
  EXPECT_TRUE(m.IsInstanceOf(5703));
  EXPECT_FALSE(m.IsInstanceOf(5705));
}

TEST(TesseraMaterial, WriteReadKeepsFlagsContainerAndShaders) {
  Material m;
  m.SetName(String("Brass"));
  m.EnableChannel(5, 1);
  m.EnableChannel(13, 1);
  m.GetDataContainer()->SetVector(2100, Vector(0.7, 0.5, 0.2));
  BaseList2D* shader = GetOrCreateBitmapShader(&m, 8000, FilePath("brass.jpg"));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(GetOrCreateBitmapShader(&m, 8000, FilePath("other.jpg")), shader);
  EXPECT_EQ(GetLinkedShader(&m, 8000), shader);
  BaseList2D* noise = BaseList2D::CreateLinkedElement(&m, 8002, 1011116);
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->GetType(), 1011116);

  const Bytes first = WriteElement(m, 5703);
  Material back;
  ASSERT_TRUE(ReadElement(first, back));
  for (int32_t i = 0; i < 14; ++i) EXPECT_EQ(back.IsChannelEnabled(i), m.IsChannelEnabled(i)) << i;
  EXPECT_EQ(back.GetDataContainer()->GetVector(2100), Vector(0.7, 0.5, 0.2));
  ASSERT_NE(back.GetFirstShader(), nullptr);
  EXPECT_EQ(static_cast<BaseShader*>(back.GetFirstShader())->GetFileName(), String("brass.jpg"));
  ExpectSameBytes(WriteElement(back, 5703), first);

  Material* clone = static_cast<Material*>(m.GetClone(0, nullptr));
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsChannelEnabled(13));
  EXPECT_EQ(clone->GetReflections()->GetLayerCount(), 1);
  Material::FreeMaterial(clone);
  EXPECT_EQ(clone, nullptr);
}

TEST(TesseraMaterial, OlderFilesReadFewerChannelsAndAreFixed) {
  // Version 9000: thirteen channel flags, and the fixes of every version.
  auto channelChunk = [](HyperFile& hf, int32_t flags) {
    hf.WriteChunkStart(5703, 0);
    for (int32_t i = 0; i < flags; ++i) {
      hf.WriteBool(i == 1 || i == 13);
      hf.WriteChunkStart(5899, 0);
      hf.WriteChunkEnd();
    }
    hf.WriteChunkEnd();
  };
  const Bytes b = ElementStream(5703, 9000, [&](HyperFile& hf) { channelChunk(hf, 13); });
  Material m;
  ASSERT_TRUE(ReadElement(b, m));
  EXPECT_TRUE(m.IsChannelEnabled(1));
  EXPECT_FALSE(m.IsChannelEnabled(0));
  EXPECT_FALSE(m.IsChannelEnabled(13));
  EXPECT_TRUE(m.GetDataContainer()->GetBool(1107));
  EXPECT_EQ(m.GetDataContainer()->GetInt32(33010), 0);

  // The sample count of files before 8650 was a count, now an exponent.
  struct Case {
    int32_t stored, read;
  } cases[] = {{1024, 9}, {4096, 11}, {100000, 12}, {1, 1}, {0, 1}};
  for (const Case& c : cases) {
    const Bytes old = ElementStream(5703, 8000, [&](HyperFile& hf) { channelChunk(hf, 13); });
    // Values of the container chunk are in place before the material chunk.
    Material o;
    o.GetDataContainer()->SetInt32(3203, c.stored);
    o.GetDataContainer()->SetFloat(1009, 20.0);
    ASSERT_TRUE(ReadElement(old, o));
    EXPECT_EQ(o.GetDataContainer()->GetInt32(3203), c.read) << c.stored;
    EXPECT_EQ(o.GetDataContainer()->GetFloat(1009), 20.0);
    EXPECT_FALSE(o.GetDataContainer()->GetBool(1028));
  }
}

TEST(TesseraMaterial, LegacyRecordOfVersion7000) {
  const Bytes b = ElementStream(5703, 7000, [](HyperFile& hf) {
    hf.WriteChunkStart(5703, 1);
    for (int32_t i = 0; i < 13; ++i) hf.WriteBool(i == 2);
    hf.WriteBool(false);  // 1003
    hf.WriteBool(true);   // 1004
    for (int32_t i = 0; i < 4; ++i) hf.WriteFloat(2.0 + i);
    hf.WriteFloat(20.0);  // 1009 in percent
    hf.WriteBool(false);
    hf.WriteVector(Vector(0.3, 0.3, 0.3));
    hf.WriteBool(false);
    hf.WriteBool(true);  // a -> 1013
    hf.WriteBool(true);  // b -> 1014
    hf.WriteFloat(8.0);  // cube root -> 1016
    hf.WriteFloat(0.4);
    hf.WriteInt32(2);
    for (int32_t i = 0; i < 5; ++i) hf.WriteFloat(i);
    hf.WriteBool(false);
    hf.WriteFloat(0.5);
    hf.WriteFloat(0.6);
    hf.WriteBool(false);  // 1000
    hf.WriteBool(true);   // 1001
    hf.WriteChunkEnd();
  });
  Material m;
  ASSERT_TRUE(ReadElement(b, m));
  const BaseContainer* c = m.GetDataContainer();
  EXPECT_TRUE(m.IsChannelEnabled(2));
  EXPECT_FALSE(m.IsChannelEnabled(0));
  EXPECT_NEAR(c->GetFloat(1009), 0.2, 1e-12);
  EXPECT_NEAR(c->GetFloat(1016), 2.0, 1e-12);
  EXPECT_EQ(c->GetFloat(1008), 5.0);
  EXPECT_TRUE(c->GetBool(1013));
  EXPECT_TRUE(c->GetBool(1014));
  EXPECT_EQ(c->GetInt32(1018), 2);
  EXPECT_FALSE(c->GetBool(1000));
  EXPECT_TRUE(c->GetBool(1001));
  EXPECT_EQ(c->GetInt32(3210), 0);
}

TEST(TesseraMaterial, EmptyNameBecomesMatAndOldReleasesGetNoLayers) {
  Material unnamed;
  Material m;
  ReadElement(WriteElement(unnamed, 5703), m);
  EXPECT_EQ(m.GetName(), String("Mat"));
  // 32928 is 0x000080A0: the layer value's entry.
  const Bytes entry = {0x00, 0x00, 0x80, 0xA0};
  Material fresh;
  EXPECT_FALSE(Contains(WriteElement(fresh, 5703, 1), entry));
  EXPECT_TRUE(Contains(WriteElement(fresh, 5703, 0), entry));
  EXPECT_EQ(fresh.GetReflections()->GetLayerCount(), 1);
  // Writing for an older release leaves the material's own layers in place.
  Material kept;
  ASSERT_NE(kept.GetDataContainer()->GetData(32928).GetType(), kDataEmpty);
  WriteElement(kept, 5703, 1);
  EXPECT_NE(kept.GetDataContainer()->GetData(32928).GetType(), kDataEmpty);
}

// A material written here, with its layer value, reads back with the
// settings it was written with: the fixes for files from before layers
// existed do not touch it.
TEST(TesseraMaterial, OwnFilesKeepTheSettingsTheOldFileFixesWouldChange) {
  Material m;
  BaseContainer* c = m.GetDataContainer();
  c->SetInt32(33010, 5);
  c->SetInt32(1118, 2);
  c->SetBool(1180, false);
  c->SetInt32(1134, 2);
  c->SetInt32(2110, 0);
  Material back;
  ReadElement(WriteElement(m, 5703), back);
  const BaseContainer* b = back.GetDataContainer();
  EXPECT_EQ(b->GetInt32(33010), 5);
  EXPECT_FALSE(b->GetBool(1180));
  EXPECT_EQ(b->GetInt32(2110), 0);
}

TEST(TesseraMaterial, ChannelRecordWritesOneEmptyChunkAndSkipsOldOnes) {
  BaseChannel ch;
  const Bytes b = tessera_test::Body(tessera_test::WriteStream(0, [&](HyperFile& hf) { ch.Write(&hf); }));
  EXPECT_EQ(b, (Bytes{1, 0, 0, 0x17, 0x0B, 0, 0, 0, 0, 2}));
  // An old 5704 record of version 7000 at level 0: nine values and the end.
  const Bytes old = ElementStream(5899, 7000, [](HyperFile& hf) {
    hf.WriteChunkStart(5704, 0);
    hf.WriteVector(Vector(1, 1, 1));
    hf.WriteFloat(1);
    hf.WriteString(String("tex"));
    hf.WriteFloat(1);
    hf.WriteInt32(0);
    hf.WriteInt32(0);
    hf.WriteVector(Vector(0, 0, 0));
    hf.WriteFloat(0);
    hf.WriteFloat(0);
    hf.WriteChunkEnd();
  });
  tessera_test::ReadStream in(old);
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
  EXPECT_TRUE(ch.ReadChunks(&in.hf, true));
  EXPECT_EQ(in.hf.GetError(), 0);
}
