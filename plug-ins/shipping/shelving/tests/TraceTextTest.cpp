// The level-filtered trace, the scope traces, the string loaders with their
// shared factory, and the locale tests.
#include "DataObject.h"
#include "Locale.h"
#include "ShelvingFixture.h"
#include "StringResLoader.h"
#include "Trace.h"
#include "ydfc/math/YDPoint3D.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

using namespace Shelving;

// The cases call the trace, loader and locale functions and compare what comes back or what was
// recorded. A trace lands in the fixture's `trace` vector as two entries, the text and then its
// line end, so the expected vectors and indexes count in pairs. Much of what is tested lives
// beyond a single call: the trace level, the shared loader factory, the user locale source and an
// environment variable. For that reason the order of clearing, releasing and restoring within a
// case matters.
TEST_F(ShelvingTest, TraceFiltersByLevelAndEndsEachLine) {
  Trace(6, "hidden %d", 1);
  EXPECT_TRUE(trace.empty());
  Trace(5, "shown %d", 5);
  Trace(4, "%s", "%d%s%n");  // a text is an argument, never the format
  EXPECT_EQ(trace, (std::vector<std::string>{"shown 5", "\r\n", "%d%s%n", "\r\n"}));
  trace.clear();
  // A message is written when its level does not exceed the threshold. Before this call 5 passed
  // and 6 did not; with the threshold at 3, level 4 is dropped and 3 passes.
  SetTraceLevel(3);
  Trace(4, "hidden");
  Trace(3, "three");
  EXPECT_EQ(trace, (std::vector<std::string>{"three", "\r\n"}));
  trace.clear();
  TraceLine("line");
  EXPECT_EQ(trace, (std::vector<std::string>{"line", "\r\n"}));
}

TEST_F(ShelvingTest, ALongTraceIsCutTo64999Bytes) {
  // 70000 characters lie well over the limit and 64999 exactly on it, so the pair shows both that
  // the cut happens and that a text of the full length loses nothing. The line end is a separate
  // entry and does not count towards the limit.
  std::string text(70000, 'x');
  Trace(4, "%s", text.c_str());
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].size(), 64999u);
  trace.clear();
  std::string fits(64999, 'y');
  Trace(4, "%s", fits.c_str());
  EXPECT_EQ(trace[0].size(), 64999u);
}

TEST_F(ShelvingTest, PointTracesAndSixNumbers) {
  WorldPt p;
  p.x = 1;
  p.y = 2;
  TracePoint2D(4, p);
  TracePoint3D(4, YDFC::Math::YDPoint3D(1, 2, 3));
  TracePointPair(4, YDFC::Math::YDPoint3D(1, 2, 3), YDFC::Math::YDPoint3D(4, 5, 6));
  // Three traces give six entries, with the texts at 0, 2 and 4. The check is fatal because the
  // lines below index the vector.
  ASSERT_EQ(trace.size(), 6u);
  EXPECT_EQ(trace[0], "(1.000000, 2.000000)");
  EXPECT_EQ(trace[2], "(1.000000, 2.000000, 3.000000)");
  EXPECT_EQ(trace[4], "(1.000000, 2.000000, 3.000000) / (4.000000, 5.000000, 6.000000)");
  EXPECT_EQ(FormatSix("%.0f%.0f%.0f%.0f%.0f%.0f", 1, 2, 3, 4, 5, 6).GetStdString(), "123456");
  // Six values of 1e200 give about 1240 characters: all of them are kept.
  const std::string wide = FormatSix("%f %f %f %f %f %f", 1e200, 1e200, 1e200, 1e200, 1e200, 1e200).GetStdString();
  // 1e200 printed with %f has 201 digits, a point and six decimals, 208 characters, which fits
  // into 400.
  char one[400];
  std::snprintf(one, sizeof one, "%f", 1e200);
  const std::string expected = std::string(one) + " " + one + " " + one + " " + one + " " + one + " " + one;
  // Guards the test itself: six numbers and five blanks make 6 * 208 + 5 = 1253 characters, so a
  // result cut at 1024 would fail the comparison below.
  EXPECT_GT(expected.size(), 1024u);
  EXPECT_EQ(wide, expected);
}

// Each scope stands in its own braces so that its destructor writes the End line before the next
// scope begins.
TEST_F(ShelvingTest, ScopeTracesMarkBeginAndEnd) {
  { TraceScope scope(TXString("Recalc")); }
  { EventTraceScope idle(TXString("Sink"), kEventIdle); }
  { EventTraceScope paste(TXString("Sink"), kEventPaste); }
  { ResetTraceScope reset(TXString("Obj"), nullptr, ResetEventRecord{13}); }
  { ResetTraceScope reset(TXString("Obj"), nullptr, ResetEventRecord{16}); }
  std::vector<std::string> lines;
  for (const std::string& t : trace)
    if (t != "\r\n") lines.push_back(t);
  // Five scopes leave eight lines because the idle event's scope writes nothing. Reset kind 13 has
  // a name, while 16 is shown as UNKNOWN.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "################ Recalc - Begin ################",
                       "################ Recalc - End ################",
                       "################ Sink (PASTE) - Begin ################",
                       "################ Sink (PASTE) - End ################",
                       "################ Obj (kObjectCreated) - Begin ################",
                       "################ Obj (kObjectCreated) - End ################",
                       "################ Obj (UNKNOWN) - Begin ################",
                       "################ Obj (UNKNOWN) - End ################",
                   }));
  struct Case {
    uint32_t code;
    const char* name;
  } cases[] = {{kEventIdle, "IDLE"}, {kEventCopyCut, "COPY_CUT"}, {kEventPaste, "PASTE"},
               {kEventUndoEnd, "UNDO_END"}, {0x41424344, "UNKNOWN"}};
  for (const Case& c : cases) EXPECT_STREQ(EventName(c.code), c.name);
  EXPECT_EQ(kEventCopyCut, FourCC("CyCt"));
  EXPECT_EQ(kEventUndoEnd, FourCC("Udee"));
  EXPECT_STREQ(ResetKindName(0), "kFirstRegenReset");
  EXPECT_STREQ(ResetKindName(15), "kObjectUngroupBefore");
  // Kinds 0 and 15 have names, while -1 here and 16 above give the fallback text, so a kind just
  // outside either end must not be used as an index unchecked.
  EXPECT_STREQ(ResetKindName(-1), "UNKNOWN");
}

TEST_F(ShelvingTest, SharedLoadersAreFoundAgainUntilReleased) {
  IStringResLoader* a = StringResLoader::GetLoader(11038, 0);
  EXPECT_EQ(StringResLoader::GetLoader(11038, 0), a);
  // A later override is ignored: the first loader keeps its own.
  IStringResLoader* b = StringResLoader::GetLoader(11038, 5);
  EXPECT_EQ(b, a);
  EXPECT_EQ(static_cast<StringResLoader*>(b)->OverrideListId(), 0);
  EXPECT_NE(StringResLoader::GetLoader(11022), a);
  // Four GetLoader calls for two list ids have left two loaders, since the override is not part of
  // the key.
  EXPECT_EQ(StringResLoaderFactory::Instance().Count(), 2u);
  EXPECT_EQ(StringResLoaderFactory::Instance().Find(11022), StringResLoader::GetLoader(11022));
  // Find only looks up. It answers null for a list nobody has asked GetLoader for, and does not
  // make a loader.
  EXPECT_EQ(StringResLoaderFactory::Instance().Find(11001), nullptr);
  // After the release, Instance() answers with an empty factory. The pointers a and b are not used
  // from here on.
  StringResLoaderFactory::Release();
  EXPECT_EQ(StringResLoaderFactory::Instance().Count(), 0u);
  EXPECT_EQ(StringResLoaderFactory::Instance().Find(11038), nullptr);
}

// Allocations that may fail (the nothrow form) fail while asked to; the
// sanitizers bring their own allocator, so there the case is skipped.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SHELVING_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SHELVING_SANITIZED_ALLOCATOR 1
#endif
#ifndef SHELVING_SANITIZED_ALLOCATOR
namespace {
// How many of the coming nothrow allocations are still to fail; each failure takes one off.
int gFailingNothrowAllocations = 0;
}
// Replaces the nothrow form for the whole test program. Plain new is left alone, so strings and
// containers keep working while the counter is set.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (gFailingNothrowAllocations > 0) {
    --gFailingNothrowAllocations;
    return nullptr;
  }
  // malloc(0) may return null, which a caller would take for a failure, so at least one byte is
  // requested.
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
#endif

TEST_F(ShelvingTest, ALoaderThatCannotBeMadeIsNull) {
#ifdef SHELVING_SANITIZED_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail";
#else
  // Without a factory, the next GetLoader has to allocate one first, which makes the single
  // failure set below hit the factory and not a loader.
  StringResLoaderFactory::Release();
  gFailingNothrowAllocations = 1;  // the factory
  EXPECT_EQ(StringResLoader::GetLoader(11038), nullptr);
  gFailingNothrowAllocations = 0;
  ASSERT_NE(StringResLoader::GetLoader(11001), nullptr);  // the factory now, and its first loader
  gFailingNothrowAllocations = 1;  // a second loader
  EXPECT_EQ(StringResLoader::GetLoader(11038), nullptr);
  gFailingNothrowAllocations = 0;
  // The loader that failed was not entered, so the count stays at 1 and the next request for 11038
  // tries again and succeeds.
  EXPECT_EQ(StringResLoaderFactory::Instance().Count(), 1u);
  EXPECT_NE(StringResLoader::GetLoader(11038), nullptr);
#endif
}

TEST_F(ShelvingTest, LoadersReadTheOverrideListFirst) {
  EXPECT_EQ(AlertDialogStringResLoader().LoadString(1).GetStdString(), "The design was saved into the library file.");
  EXPECT_TRUE(AlertDialogStringResLoader().LoadString(99).IsEmpty());
  EXPECT_TRUE(AlertDialogStringResLoader().HasListId(11038));
  EXPECT_FALSE(AlertDialogStringResLoader().HasListId(11037));
  // Override 11038 has index 1 to 7; the own list 11037 has 1 to 12.
  SaveCustomDefaultsStringResLoader loader(11038);
  EXPECT_EQ(loader.LoadString(1).GetStdString(), "The design was saved into the library file.");
  EXPECT_EQ(loader.LoadString(3).GetStdString(), "The library file could not be made from the blank template.");
  SaveCustomDefaultsStringResLoader plain;
  EXPECT_EQ(plain.LoadString(8).GetStdString(), "Folder:");
  StringResLoader over(11037, 11001);
  EXPECT_EQ(over.LoadString(9).GetStdString(), "Show 3D Details");  // only the override has 9
  EXPECT_EQ(over.LoadString(3).GetStdString(), "Depth");
  // HasListId compares with the loader's own list only; the override 11001 does not count.
  EXPECT_EQ(StringResLoader(11037, 11001).HasListId(11001), false);
  EXPECT_TRUE(StringResLoader(11099, 0).LoadString(1).IsEmpty());
}

// The dialog's loader sizes a column of labels: the running maximum takes a
// longer text's length in characters and is never lowered.
TEST_F(ShelvingTest, TheDialogLoaderKeepsTheLongestTextLength) {
  // The loader can be const because the running maximum lives in the caller's variable.
  const FurnitureSettingsDialogStringResLoader loader;
  EXPECT_TRUE(loader.HasListId(11005));
  int16_t longest = 0;
  loader.MaxTextLength(longest, 1);  // "Shelf Settings"
  EXPECT_EQ(longest, 14);
  loader.MaxTextLength(longest, 2);  // "OK"
  EXPECT_EQ(longest, 14);
  int16_t shorter = 5;
  loader.MaxTextLength(shorter, 4);  // "Columns:"
  EXPECT_EQ(shorter, 8);
  loader.MaxTextLength(shorter, 999);  // no such text
  EXPECT_EQ(shorter, 8);
  int16_t below = -1;
  loader.MaxTextLength(below, 999);  // an empty text still exceeds it
  EXPECT_EQ(below, 0);
}

TEST_F(ShelvingTest, LocaleTestsByIdentifier) {
  // The region counts as well as the language: 0x0C0C (Canadian French) is North American but
  // 0x040C (French of France) is not, and 0x0811 has the Japanese primary language with another
  // sublanguage and is refused.
  struct Case {
    uint32_t lcid;
    bool northAmerican, japanese;
  } cases[] = {{0x0409, true, false}, {0x1009, true, false}, {0x0C0C, true, false}, {0x0809, false, false},
               {0x040C, false, false}, {0x0411, false, true},  {0x0811, false, false}, {0x0009, false, false},
               {0x0C09, false, false}};
  // One object serves all rows, so the locale has to be read at each call and not kept from
  // construction.
  RJLocale locale;
  for (const Case& c : cases) {
    // The lambda refers to this row's `c`, so it must be replaced before the row goes; the next
    // row or the call after the loop does that.
    SetUserLCIDSource([&] { return c.lcid; });
    EXPECT_EQ(locale.IsNorthAmerican(), c.northAmerican) << std::hex << c.lcid;
    EXPECT_EQ(locale.IsJapanese(), c.japanese) << std::hex << c.lcid;
  }
  SetUserLCIDSource([] { return 0x1009u; });
  uint16_t primary, sub;
  // An LCID's language part holds the primary language in its low ten bits and the sublanguage
  // above them: 0x1009 & 0x3FF is 9, and 0x1009 >> 10 is 4.
  GetUserLanguage(primary, sub);
  EXPECT_EQ(primary, 9);
  EXPECT_EQ(sub, 4);
  SetUserLCIDSource({});
}

TEST_F(ShelvingTest, TheLocaleComesFromTheSystemsUserLocale) {
  const char* saved = std::getenv("YD_USER_LOCALE");
  // The text is copied because setenv may invalidate the pointer getenv returned.
  std::string keep = saved ? saved : "";
  setenv("YD_USER_LOCALE", "ja_JP", 1);
  EXPECT_TRUE(RJLocale().IsJapanese());
  setenv("YD_USER_LOCALE", "fr_CA", 1);
  EXPECT_TRUE(RJLocale().IsNorthAmerican());
  setenv("YD_USER_LOCALE", "en_GB", 1);
  EXPECT_FALSE(RJLocale().IsNorthAmerican());
  // A variable that was not set is removed again, since setting it to an empty text would not be
  // the same state.
  if (saved)
    setenv("YD_USER_LOCALE", keep.c_str(), 1);
  else
    unsetenv("YD_USER_LOCALE");
}
