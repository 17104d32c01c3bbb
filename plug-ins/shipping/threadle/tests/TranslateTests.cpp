// The stored-data translator, created through the host as it asks for it:
// the tags it answers for, their record kinds, valid item counts and the
// text conversions between the Mac code page and UTF-16.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostServices.h"
#include "ThreadleTestHost.h"
#include "threadle/data/ThreadleTranslate.h"

using Threadle::Data::CThreadleTranslate;
using Threadle::Data::kThreadleTranslateClass;

class TranslateTest : public ThreadleHostTest {
 protected:
  void SetUp() override {
    ThreadleHostTest::SetUp();
    ydhost::ModuleScope asHost(*host, nullptr);
    const ydhost::Registration* reg = host->FindRegistration(kThreadleTranslateClass);
    ASSERT_TRUE(reg) << host->Registrations().size();
    EXPECT_EQ(reg->kind, IID_ExtensionKindDataTranslate);
    object = host->CreateExtension(kThreadleTranslateClass);
    translate = dynamic_cast<CThreadleTranslate*>(object);
    ASSERT_TRUE(translate);
  }
  void TearDown() override {
    if (object) {
      // The host's destroy request: its last release, then the entry deletes.
      ydhost::ModuleScope asHost(*host, nullptr);
      host->ReleaseExtension(object);
    }
    ThreadleHostTest::TearDown();
  }
  IYDUnknown* object = nullptr;
  CThreadleTranslate* translate = nullptr;
};

constexpr int32_t kTPSC = 0x54505343, kTPIN = 0x5450494E, kTPOT = 0x54504F54;

TEST_F(TranslateTest, TagsKindsAndItemCounts) {
  std::vector<int32_t> tags{7};
  translate->GetTranslatedTags(tags);
  EXPECT_EQ(tags, (std::vector<int32_t>{7, kTPSC, kTPIN, kTPOT}));
  EXPECT_EQ(translate->GetTranslationMode(kTPSC), 2);
  EXPECT_EQ(translate->GetTranslationMode(kTPIN), 3);
  EXPECT_EQ(translate->GetTranslationMode(kTPOT), 3);
  EXPECT_EQ(translate->GetTranslationMode(0x41424344), 2);
  struct Case {
    int32_t tag;
    int16_t count;
    bool valid;
  };
  for (const Case& c : {Case{kTPIN, 10, true}, Case{kTPIN, 5, true}, Case{kTPIN, 0, false}, Case{kTPIN, 12, false},
                        Case{kTPIN, -5, true}, Case{kTPOT, 12, true}, Case{kTPOT, 6, true}, Case{kTPOT, 10, false},
                        Case{kTPOT, 0, false}, Case{kTPSC, 10, false}, Case{kTPSC, 12, false}})
    EXPECT_EQ(translate->IsValidItemCount(c.tag, c.count), c.valid) << c.tag << " " << c.count;
}

TEST_F(TranslateTest, TextsBetweenTheMacCodePageAndUTF16) {
  EXPECT_EQ(translate->GetUTF16TextSize(""), 2u);
  EXPECT_EQ(translate->GetOneByteTextSize(u""), 1u);
  // 0x8A is a-diaeresis in the Mac code page.
  const char mac[] = {'N', char(0x8A), 'h', 0};
  EXPECT_EQ(translate->GetUTF16TextSize(mac), 8u);
  char16_t wide[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  translate->ToUTF16Text(mac, wide, sizeof wide);
  EXPECT_EQ(std::u16string(wide), u"N\u00e4h");
  // Cut to fit: a buffer of 6 bytes holds two units and the terminator.
  char16_t small[3] = {1, 1, 1};
  translate->ToUTF16Text(mac, small, sizeof small);
  EXPECT_EQ(std::u16string(small), u"N\u00e4");
  EXPECT_EQ(translate->GetOneByteTextSize(u"N\u00e4h"), 4u);
  char back[4] = {1, 1, 1, 1};
  translate->ToOneByteText(u"N\u00e4h", back, sizeof back);
  EXPECT_EQ(std::string(back), std::string(mac));
  char cut[3] = {1, 1, 1};
  translate->ToOneByteText(u"N\u00e4h", cut, sizeof cut);
  EXPECT_EQ(std::string(cut), std::string(mac, 2));
  // A buffer too small for even the terminator is left as it is.
  char16_t none[2] = {7, 7};
  translate->ToUTF16Text(mac, none, 1);
  EXPECT_EQ(none[0], 7);
  char noByte[1] = {7};
  translate->ToOneByteText(u"N", noByte, 0);
  EXPECT_EQ(noByte[0], 7);
}

TEST_F(TranslateTest, AReleaseAtZeroStaysAtZero) {
  ydhost::ModuleScope asHost(*host, nullptr);
  object->AddRef();
  const int32_t held = translate->GetRefCount();
  ASSERT_GE(held, 2);
  EXPECT_EQ(object->Release(), uint32_t(held - 1));
  while (translate->GetRefCount() > 1) object->Release();
  // The last reference: the count stays at 0 and a further release answers 0;
  // the host is not told (it deletes the object when it destroys it).
  const size_t noticed = host->Log().Count("NotifyReleased");
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(translate->GetRefCount(), 0);
  EXPECT_EQ(host->Log().Count("NotifyReleased"), noticed);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(translate->GetRefCount(), 0);
  // The object is still there for the host's destroy request (TearDown).
}

// Data the host hands through comes back as it went in, and the translator
// says it did nothing with it.
TEST_F(TranslateTest, DataHandedThroughComesBackAsItWent) {
  int source = 5, other = 6;
  YDFC::Tools::DataPair pair{&source, &other};
  EXPECT_FALSE(translate->PassDataThrough(pair));
  EXPECT_EQ(pair.result, &source);
  pair.result = &other;
  EXPECT_FALSE(translate->PassTreeThrough(pair));
  EXPECT_EQ(pair.result, &source);
  EXPECT_FALSE(translate->NeedsTranslation(nullptr));
}
