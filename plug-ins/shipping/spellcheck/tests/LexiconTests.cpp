// Contexts and handles, text lexicons and their files, compressed lexicons
// and their block cache.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "SpellTestSupport.h"

namespace {

using spelltest::EngineTest;
using spelltest::N;
using spelltest::U;

std::string Utf16Be(const std::string& utf8) {
  std::string out;
  for (char16_t c : U(utf8)) out.push_back(static_cast<char>(c >> 8)), out.push_back(static_cast<char>(c & 0xFF));
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// ------------------------------------------------------------ contexts

TEST(Contexts, HandlesAreReusedAndCheckedFirst) {
  short a = SpellOpenContext(), b = SpellOpenContext();
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(SpellCloseContext(a), 0);
  EXPECT_EQ(SpellCloseContext(a), SPELL_ERR_CONTEXT);
  short c = SpellOpenContext();
  EXPECT_EQ(c, a);
  for (short bad : {short(-1), short(999), a == 0 ? short(1) : short(0)}) {
    if (bad == b || bad == c) continue;
    EXPECT_EQ(SpellSetOption(bad, SPELL_LOOKUP, 1), SPELL_ERR_CONTEXT);
    EXPECT_EQ(SpellCheckWord(bad, u"word", nullptr, 0), SPELL_ERR_CONTEXT);
    EXPECT_EQ(SpellOpenText(bad, nullptr, 0, 4, 1), SPELL_ERR_CONTEXT);
  }
  // The tag is checked before the context.
  EXPECT_EQ(SpellAddWord(-1, 0, u"x", 'x', nullptr), SPELL_ERR_TAG);
  EXPECT_EQ(SpellAddWord(-1, 0, u"x", 'i', nullptr), SPELL_ERR_CONTEXT);
  EXPECT_EQ(SpellAddWord(c, 7, u"x", 'i', nullptr), SPELL_ERR_LEXICON);
  EXPECT_EQ(SpellLookupWord(c, -1, u"x", nullptr, 0), SPELL_ERR_LEXICON);
  EXPECT_EQ(SpellCloseText(c, 0), SPELL_ERR_STREAM);
  SpellCloseContext(b);
  SpellCloseContext(c);
}

TEST_F(EngineTest, DefaultOptionsAndLanguage) {
  const std::uint32_t expected = 0x80 | 0x200 | 0x400 | 0x8000 | 0x10000 | 0x20000 | 0x80000;
  EXPECT_EQ(expected, SPELL_DEFAULT_OPTIONS);
  for (int bit = 0; bit < 20; ++bit)
    EXPECT_EQ(SpellGetOption(ctx, 1 << bit), (expected >> bit) & 1 ? 1 : 0) << "bit " << bit;
  EXPECT_EQ(SpellSetOption(ctx, SPELL_LANGUAGE, 0x6672), 0x616D);
  EXPECT_EQ(SpellGetOption(ctx, SPELL_LANGUAGE), 0x6672);
  EXPECT_EQ(SpellSetOption(ctx, 0x400, 0), 1);
  EXPECT_EQ(SpellSetOption(ctx, 0x400, 0), 0);
  EXPECT_EQ(SpellGetOption(ctx, 0x400 | 0x80), 1);  // any of the bits
}

TEST_F(EngineTest, FailedOpensLeaveNoSlotInUse) {
  EXPECT_EQ(SpellOpenLexicon(ctx, Path("missing.txt").c_str(), 0), SPELL_ERR_OPEN);
  short lex = SpellCreateLexicon(ctx, nullptr, 0x7878);
  EXPECT_EQ(lex, 0);  // the slot the failed open took is free again
  short editable = -1;
  EXPECT_EQ(SpellGetLexiconInfo(ctx, 1, nullptr, &editable, nullptr), SPELL_ERR_LEXICON);
  std::ofstream(Path("exists.txt")) << "keep";
  EXPECT_EQ(SpellCreateLexicon(ctx, Path("exists.txt").c_str(), 0x7878), SPELL_ERR_EXISTS);
  EXPECT_EQ(ReadAll(Path("exists.txt")), "keep");
}

TEST_F(EngineTest, OverLongPathsAreRefusedNotCut) {
  std::string longPath = Path(std::string(600, 'a'));
  EXPECT_EQ(SpellOpenLexicon(ctx, longPath.c_str(), 0), SPELL_ERR_RANGE);
  EXPECT_EQ(SpellCreateLexicon(ctx, longPath.c_str(), 0x7878), SPELL_ERR_RANGE);
  std::string fits(SPELL_MAX_PATH, 'b');
  EXPECT_NE(SpellOpenLexicon(ctx, fits.c_str(), 0), SPELL_ERR_RANGE);
}

// ------------------------------------------------------------ editable lexicons

TEST_F(EngineTest, MemoryLexiconOrderReplaceAndLookups) {
  short lex = SpellCreateLexicon(ctx, "", 0x6765);
  ASSERT_GE(lex, 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"Zebra", 'i', nullptr), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"apple", 'i', nullptr), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"teh", 'A', u"the"), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"teh", 'C', u"tea"), 0);  // replaces the entry
  char16_t rep[64];
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"teh", rep, 64), 'C');
  EXPECT_EQ(N(rep), "tea");
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"ZEBRA", rep, 64), SPELL_ERR_NOT_FOUND);  // case-sensitive by default
  SpellSetOption(ctx, SPELL_CASE_SENSITIVE, 0);
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"ZEBRA", rep, 64), 'i');
  EXPECT_EQ(N(rep), "");
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"teh", rep, 3), 'C');
  EXPECT_EQ(N(rep), "te");  // bounded by the capacity
  int listing = 0;
  short editable = 0, language = 0;
  ASSERT_EQ(SpellGetLexiconInfo(ctx, lex, &listing, &editable, &language), 0);
  EXPECT_EQ(listing, (5 + 2 + 0 + 1) + (5 + 2 + 0 + 1) + (3 + 2 + 3 + 1) + 1);
  EXPECT_EQ(editable, 1);
  EXPECT_EQ(language, 0x6765);
  // Possessives are stripped before the word is stored.
  ASSERT_EQ(SpellAddWord(ctx, lex, u"dog's", 'i', nullptr), 0);
  // A bare trailing apostrophe goes too, from two characters on.
  ASSERT_EQ(SpellAddWord(ctx, lex, u"ox'", 'i', nullptr), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"q'", 'i', nullptr), 0);
  SpellSetOption(ctx, SPELL_CASE_SENSITIVE, 1);
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"dog", nullptr, 0), 'i');
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"ox", nullptr, 0), 'i');
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"q", nullptr, 0), 'i');
}

struct LexiconFileCase {
  const char* name;
  std::string content;  // UTF-8, written as UTF-16 big-endian
  short language;
  std::vector<std::tuple<std::string, int, std::string>> entries;  // word, tag, replacement
};

TEST_F(EngineTest, TextLexiconFileForms) {
  const LexiconFileCase cases[] = {
      {"plain", "color\ncolour\n", 0x7878, {{"color", 'i', ""}, {"colour", 'i', ""}}},
      {"french id", "#LID 1036\nchat\n", 0x6672, {{"chat", 'i', ""}}},
      {"code itself", "#LID 26226\nchat\n", 0x6672, {{"chat", 'i', ""}}},
      {"not a number", "#LID abc\nword\n", 0, {{"word", 'i', ""}}},
      {"negative", "#LID -5\nword\n", -5, {{"word", 'i', ""}}},
      {"nine characters of number", "#LID 0000000001036\nword\n", 0, {{"word", 'i', ""}}},
      {"tags", "#LID 30840\nteh\tAthe\nbad\te\nok\ti\nrecieve\tcreceive\n", 0x7878,
       {{"teh", 'A', "the"}, {"bad", 'e', ""}, {"ok", 'i', ""}, {"recieve", 'c', "receive"}}},
      {"comments and blanks", "#LID 1033\n\n# note\nword\n", 0x616D, {{"word", 'i', ""}}},
      {"later lines replace", "#LID 1033\nword\tC1\nword\ta2\n", 0x616D, {{"word", 'a', "2"}}},
      {"unterminated last line", "#LID 1033\nfirst\nsecond", 0x616D, {{"first", 'i', ""}}},
      {"tab at end", "#LID 1033\nword\t\nnext\n", 0x616D, {{"next", 'i', ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Path(std::string(c.name) + ".txt");
    std::ofstream(path, std::ios::binary) << Utf16Be(c.content);
    short lex = SpellOpenLexicon(ctx, path.c_str(), 0);
    ASSERT_GE(lex, 0);
    short language = 0;
    SpellGetLexiconInfo(ctx, lex, nullptr, nullptr, &language);
    EXPECT_EQ(language, c.language);
    for (const auto& [word, tag, rep] : c.entries) {
      char16_t r[64];
      EXPECT_EQ(SpellLookupWord(ctx, lex, U(word).c_str(), r, 64), tag) << word;
      EXPECT_EQ(N(r), rep) << word;
    }
    if (std::string(c.name) == "unterminated last line") {
      EXPECT_EQ(SpellLookupWord(ctx, lex, u"second", nullptr, 0), SPELL_ERR_NOT_FOUND);
    }
    if (std::string(c.name) == "tab at end") {
      EXPECT_EQ(SpellLookupWord(ctx, lex, u"word", nullptr, 0), SPELL_ERR_NOT_FOUND);
    }
  }
}

// A text lexicon is read into memory whole: one past the size bound is
// refused with the open error, not read until memory runs out.
TEST_F(EngineTest, ATextLexiconPastTheSizeBoundIsRefused) {
  const std::string path = Path("huge.txt");
  std::ofstream(path, std::ios::binary) << Utf16Be("#LID 1033\nword\n");
  ASSERT_EQ(::truncate(path.c_str(), 64L * 1024 * 1024 + 2), 0);
  EXPECT_EQ(SpellOpenLexicon(ctx, path.c_str(), 0), SPELL_ERR_OPEN);
}

TEST_F(EngineTest, LongLinesAreReadInPieces) {
  // 60 + TAB + tag + 30 = 92 characters: the first 79 are one line, the rest another.
  std::string line = std::string(60, 'x') + "\tA" + std::string(30, 'y');
  std::ofstream(Path("long.txt"), std::ios::binary) << Utf16Be("#LID 1033\n" + line + "\n");
  short lex = SpellOpenLexicon(ctx, Path("long.txt").c_str(), 0);
  ASSERT_GE(lex, 0);
  char16_t r[64];
  EXPECT_EQ(SpellLookupWord(ctx, lex, U(std::string(60, 'x')).c_str(), r, 64), 'A');
  EXPECT_EQ(N(r), std::string(17, 'y'));
  EXPECT_EQ(SpellLookupWord(ctx, lex, U(std::string(13, 'y')).c_str(), r, 64), 'i');
  // A replacement keeps at most 63 characters.
  std::ofstream(Path("rep.txt"), std::ios::binary) << Utf16Be("#LID 1033\nw\tA" + std::string(76, 'r') + "\n");
  short rep = SpellOpenLexicon(ctx, Path("rep.txt").c_str(), 0);
  char16_t big[128];
  EXPECT_EQ(SpellLookupWord(ctx, rep, u"w", big, 128), 'A');
  EXPECT_EQ(N(big), std::string(63, 'r'));
}

TEST_F(EngineTest, PlainListIsWrittenBackAsBareWords) {
  std::ofstream(Path("plain.txt"), std::ios::binary) << Utf16Be("color\n");
  short lex = SpellOpenLexicon(ctx, Path("plain.txt").c_str(), 0);
  ASSERT_GE(lex, 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"grey", 'e', nullptr), 0);
  EXPECT_EQ(ReadAll(Path("plain.txt")), Utf16Be("color\ngrey\n"));
  short again = SpellOpenLexicon(ctx, Path("plain.txt").c_str(), 0);
  EXPECT_EQ(SpellLookupWord(ctx, again, u"grey", nullptr, 0), 'i');
}

TEST_F(EngineTest, CreatedLexiconWritesHeaderAndEntries) {
  short lex = SpellCreateLexicon(ctx, Path("user.txt").c_str(), 0x7878);
  ASSERT_GE(lex, 0);
  EXPECT_EQ(ReadAll(Path("user.txt")), Utf16Be("#LID 30840\n"));
  ASSERT_EQ(SpellAddWord(ctx, lex, u"teh", 'A', u"the"), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"Yardlow", 'i', nullptr), 0);
  EXPECT_EQ(ReadAll(Path("user.txt")), Utf16Be("#LID 30840\nYardlow\ti\nteh\tAthe\n"));
  // No temporary file is left beside it.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(EngineTest, TwoWritersMergeTheirWords) {
  const std::string path = Path("shared.txt");
  // Every write lands within one tick of the file system's clock, as writes a
  // few microseconds apart often do: the file's time alone shows no change.
  struct stat created {};
  auto sameTick = [&] {
    const struct timespec times[2] = {created.st_atim, created.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  };
  short first = SpellCreateLexicon(ctx, path.c_str(), 0x7878);
  ASSERT_EQ(stat(path.c_str(), &created), 0);
  short other = SpellOpenContext();
  short second = SpellOpenLexicon(other, path.c_str(), 0);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  ASSERT_EQ(SpellAddWord(ctx, first, u"alpha", 'i', nullptr), 0);
  sameTick();
  ASSERT_EQ(SpellAddWord(other, second, u"beta", 'i', nullptr), 0);
  sameTick();
  ASSERT_EQ(SpellAddWord(ctx, first, u"gamma", 'i', nullptr), 0);
  SpellCloseContext(other);
  EXPECT_EQ(ReadAll(path), Utf16Be("#LID 30840\nalpha\ti\nbeta\ti\ngamma\ti\n"));
}

// A text lexicon past 64 MB is not read in part: it does not open, and one
// that grew past it since it was opened is not written over, so none of the
// file is lost.
TEST_F(EngineTest, ALexiconFilePastTheCapIsRefusedAndKeptWhole) {
  constexpr std::uintmax_t kPast = 64u * 1024 * 1024 + 2;
  const std::string big = Path("big.txt");
  std::ofstream(big, std::ios::binary) << Utf16Be("#LID 30840\nalpha\ti\n");
  std::filesystem::resize_file(big, kPast);
  EXPECT_EQ(SpellOpenLexicon(ctx, big.c_str(), 0), SPELL_ERR_OPEN);

  const std::string grows = Path("grows.txt");
  std::ofstream(grows, std::ios::binary) << Utf16Be("#LID 30840\nalpha\ti\n");
  short lex = SpellOpenLexicon(ctx, grows.c_str(), 0);
  ASSERT_GE(lex, 0);
  std::filesystem::resize_file(grows, kPast);  // another writer made it big
  EXPECT_EQ(SpellAddWord(ctx, lex, u"beta", 'i', nullptr), SPELL_ERR_OPEN);
  EXPECT_EQ(std::filesystem::file_size(grows), kPast);
  char16_t rep[64];
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"beta", rep, 64), SPELL_ERR_NOT_FOUND);  // rolled back
}

TEST_F(EngineTest, MergeTakesTheHeaderOfTheFileAsWritten) {
  // Another writer rewrote the file with a header of its own: the merge reads
  // it as on open, so its language and its entries come over.
  const std::string path = Path("lang.txt");
  std::ofstream(path, std::ios::binary) << Utf16Be("#LID 1036\nchat\ti\n");
  short lex = SpellOpenLexicon(ctx, path.c_str(), 0);
  ASSERT_GE(lex, 0);
  short language = 0;
  ASSERT_EQ(SpellGetLexiconInfo(ctx, lex, nullptr, nullptr, &language), 0);
  EXPECT_EQ(language, 0x6672);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << Utf16Be("#LID 1031\nHund\ti\n");
  struct timespec later[2] = {{0, UTIME_OMIT}, {}};
  clock_gettime(CLOCK_REALTIME, &later[1]);
  later[1].tv_sec += 5;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"Katze", 'i', nullptr), 0);
  ASSERT_EQ(SpellGetLexiconInfo(ctx, lex, nullptr, nullptr, &language), 0);
  EXPECT_EQ(language, 0x6765);
  EXPECT_EQ(ReadAll(path), Utf16Be("#LID 26469\nHund\ti\nKatze\ti\nchat\ti\n"));
}

TEST_F(EngineTest, AnUnchangedFileIsNotMergedOverAnEdit) {
  // Merging reads the file's entries over the memory's; with the file as this
  // writer left it, an edit made since must survive the next write.
  const std::string path = Path("own.txt");
  short lex = SpellCreateLexicon(ctx, path.c_str(), 0x7878);
  ASSERT_GE(lex, 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"teh", 'A', u"the"), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"teh", 'A', u"ten"), 0);
  EXPECT_EQ(ReadAll(path), Utf16Be("#LID 30840\nteh\tAten\n"));
}

TEST_F(EngineTest, FailedWriteKeepsTheDictionaryAndRollsBack) {
  short lex = SpellCreateLexicon(ctx, Path("user.txt").c_str(), 0x7878);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"kept", 'i', nullptr), 0);
  const std::string before = ReadAll(Path("user.txt"));
  // A folder that cannot take a new file (not for root, who writes anyway):
  // the write fails before anything is replaced.
  ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(SpellAddWord(ctx, lex, u"lost", 'i', nullptr), SPELL_ERR_CREATE);
    EXPECT_EQ(SpellLookupWord(ctx, lex, u"lost", nullptr, 0), SPELL_ERR_NOT_FOUND);
    EXPECT_EQ(ReadAll(Path("user.txt")), before);
  }
  chmod(dir.c_str(), 0700);
  // The lexicon's path turned into a folder: the rename fails, the folder stays.
  std::filesystem::remove(Path("user.txt"));
  std::filesystem::create_directory(Path("user.txt"));
  std::ofstream(Path("user.txt") + "/inside") << "x";
  EXPECT_EQ(SpellAddWord(ctx, lex, u"later", 'i', nullptr), SPELL_ERR_SAVE);
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"later", nullptr, 0), SPELL_ERR_NOT_FOUND);
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"kept", nullptr, 0), 'i');
  int temps = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) temps += e.path().filename().string()[0] == '.';
  EXPECT_EQ(temps, 0);
}

TEST_F(EngineTest, ProbeTellsTheKinds) {
  clxtest::WriteFile(Path("magic"), std::string("\x57\x00\x05\x01", 4));
  EXPECT_EQ(SpellOpenLexicon(ctx, Path("magic").c_str(), 0), SPELL_ERR_MALFORMED);  // compressed, no directory
  clxtest::WriteFile(Path("hundred"), std::string(100, 'z'));
  EXPECT_GE(SpellOpenLexicon(ctx, Path("hundred").c_str(), 0), 0);  // a text lexicon
  std::string other(260, '\0');
  other[256] = 0x02, other[257] = 0x00, other[258] = 0x00, other[259] = 0x57;  // 0x57000002 little-endian
  clxtest::WriteFile(Path("other"), other);
  EXPECT_EQ(SpellOpenLexicon(ctx, Path("other").c_str(), 0), SPELL_ERR_KIND);
  other[256] = 0x07;
  clxtest::WriteFile(Path("other2"), other);
  EXPECT_GE(SpellOpenLexicon(ctx, Path("other2").c_str(), 0), 0);
  other[256] = 0x00, other[257] = 0x04;  // 0x57000400
  clxtest::WriteFile(Path("other3"), other);
  EXPECT_EQ(SpellOpenLexicon(ctx, Path("other3").c_str(), 0), SPELL_ERR_KIND);
}

// ------------------------------------------------------------ compressed lexicons

TEST_F(EngineTest, CompressedLookupsBothWidths) {
  const std::vector<std::string> words = {"zebra", "zebras", "zebu", "apple", "applesauce", "apples", "ox", "a",
                                          "running", "runner", "runs", "walking", "walked", "Paris"};
  for (int width : {2, 1}) {
    SCOPED_TRACE(width);
    short lex = Clx(words, 0, width, width == 1 ? "w1.clx" : "w2.clx");
    ASSERT_GE(lex, 0);
    // Three rounds: blocks first scanned, then answered from the sets a
    // block looked up again keeps; both ways must give the same answers.
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      for (const auto& w : words) EXPECT_EQ(SpellLookupWord(ctx, lex, U(w).c_str(), nullptr, 0), 'i') << w;
      for (const char* w : {"zebr", "applez", "walk", "run", "Zebra", "paris", "b", "zebrasz", "appl", "zebRa", "appleSauce"})
        EXPECT_EQ(SpellLookupWord(ctx, lex, U(w).c_str(), nullptr, 0), SPELL_ERR_NOT_FOUND) << w;
      SpellSetOption(ctx, SPELL_CASE_SENSITIVE, 0);
      for (const char* w : {"Zebra", "PARIS", "paris", "OX", "ApplesAuce", "RUNNER"})
        EXPECT_EQ(SpellLookupWord(ctx, lex, U(w).c_str(), nullptr, 0), 'i') << w;
      for (const char* w : {"Zebr", "PARI", "APPLESAUC"})
        EXPECT_EQ(SpellLookupWord(ctx, lex, U(w).c_str(), nullptr, 0), SPELL_ERR_NOT_FOUND) << w;
      SpellSetOption(ctx, SPELL_CASE_SENSITIVE, 1);
    }
    int listing = 0;
    short editable = 1;
    EXPECT_EQ(SpellGetLexiconInfo(ctx, lex, &listing, &editable, nullptr), 0);
    EXPECT_EQ(listing, SPELL_ERR_KIND);
    EXPECT_EQ(editable, 0);
    EXPECT_EQ(SpellAddWord(ctx, lex, u"new", 'i', nullptr), SPELL_ERR_KIND);
  }
}

TEST_F(EngineTest, CompressedCacheLimitAndEviction) {
  const std::vector<std::string> words = {"aaaone", "aaatwo", "bbbone", "bbbtwo", "cccone", "ccctwo", "xy"};
  std::vector<std::u16string> w;
  for (const auto& s : words) w.push_back(U(s));
  clxtest::ClxOptions o;
  std::string bytes = clxtest::BuildClx(w, o);
  clxtest::WriteFile(Path("c.clx"), bytes);
  // Each three-letter block holds two words of three characters after the key.
  const int block = 2 * (1 + 3 * 2 + 2);  // per word: shared count, three characters, NUL
  EXPECT_EQ(SpellOpenLexicon(ctx, Path("c.clx").c_str(), block - 1), SPELL_ERR_MEMORY);
  short lex = SpellOpenLexicon(ctx, Path("c.clx").c_str(), 2 * block);
  ASSERT_GE(lex, 0);
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"aaaone", nullptr, 0), 'i');
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"bbbone", nullptr, 0), 'i');
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"aaatwo", nullptr, 0), 'i');  // a used again, b is now the oldest
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"cccone", nullptr, 0), 'i');  // evicts b
  std::filesystem::remove(Path("c.clx"));
  // Only the cached blocks answer now.
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"aaaone", nullptr, 0), 'i');
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"ccctwo", nullptr, 0), 'i');
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"bbbtwo", nullptr, 0), SPELL_ERR_NOT_FOUND);
  // A two-letter word is known from the directory alone.
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"xy", nullptr, 0), 'i');
}

// A block is searched without decoding the entries that share more of the
// entry before than that one has in common with the word: every word, every
// cut of one, every word grown by a character and every word with one
// character moved up or down answers as the word list says, with the cache
// limited (blocks scanned at every look-up) and unlimited (a block looked up
// again answers from its sets).
TEST_F(EngineTest, CompressedScanAnswersAsTheWordList) {
  const std::vector<std::string> words = {
      "abacus", "abandon", "abandoned", "abandoning", "abandons", "abate", "abated", "abbey", "abbeys",
      "abbot", "abc", "abcd", "abcde", "abcdef", "abcdefg", "abcdx", "abcx", "abd", "abdabd", "able",
      "abler", "ablest", "runner", "running", "runs", "runway", "runways", "walked", "walker", "walking",
      // The longest words the reader decodes, and one longer: decoding
      // its block stops there, so neither it nor any word after it in its
      // block is found.
      "abl" + std::string(58, 'e') + "rs", "abl" + std::string(58, 'e') + "st", "abl" + std::string(60, 'x'),
      "run" + std::string(60, 'n') + "s"};
  std::set<std::string> known(words.begin(), words.end());
  for (const auto& w : words)
    if (w.size() > 63)
      for (auto it = known.lower_bound(w); it != known.end() && it->compare(0, 3, w, 0, 3) == 0;) it = known.erase(it);
  ASSERT_EQ(known.count("runs"), 0u);
  ASSERT_EQ(known.count("running"), 1u);
  std::set<std::string> probes(words.begin(), words.end());
  for (const auto& w : words) {
    for (size_t n = 3; n < w.size(); ++n) probes.insert(w.substr(0, n));
    for (char c : {'a', 'm', 'z', '{'}) probes.insert(w + c);
    for (size_t i = 3; i < w.size(); ++i)
      for (int d : {-1, 1}) {
        std::string v = w;
        v[i] = static_cast<char>(v[i] + d);
        probes.insert(v);
      }
  }
  std::vector<std::u16string> wide;
  for (const auto& w : words) wide.push_back(U(w));
  for (int width : {2, 1})
    for (int cache : {1 << 16, 0})
      for (bool endings : {true, false}) {
        SCOPED_TRACE(testing::Message() << "width " << width << ", cache " << cache << ", endings " << endings);
        // Without the ending tables every character of a word is its own code.
        clxtest::ClxOptions o;
        o.width = width;
        if (endings) clxtest::PickEndings(wide, o, 10, 20);
        clxtest::WriteFile(Path("scan.clx"), clxtest::BuildClx(wide, o));
        short lex = SpellOpenLexicon(ctx, Path("scan.clx").c_str(), cache);
        ASSERT_GE(lex, 0);
        for (int round = 0; round < 2; ++round)
          for (const auto& p : probes)
            if (p.size() < 64) {  // a longer word is looked up by its first 63 characters
              EXPECT_EQ(SpellLookupWord(ctx, lex, U(p).c_str(), nullptr, 0), known.count(p) ? 'i' : int(SPELL_ERR_NOT_FOUND))
                << p;
            }
      }
}

// The block evicted is always the one used least recently, over a longer
// run of uses of five blocks through a cache of three.
TEST_F(EngineTest, CompressedCacheEvictsTheLeastRecentlyUsed) {
  const std::vector<std::string> words = {"aaaone", "bbbone", "cccone", "dddone", "eeeone"};
  // The blocks are all of one size: the smallest limit that opens the file.
  int block = 1;
  while (Clx(words, block, 2, "lru.clx") == SPELL_ERR_MEMORY) ++block;
  ASSERT_LT(block, 64);
  for (const std::string uses : {"abcdae", "abcabcd", "aabbccdde", "edcbaab", "abcdebca"}) {
    SCOPED_TRACE(uses);
    short lex = Clx(words, 3 * block, 2, "lru.clx");
    ASSERT_GE(lex, 0);
    std::vector<char> recent;  // least recently used first
    for (char c : uses) {
      EXPECT_EQ(SpellLookupWord(ctx, lex, U(std::string(3, c) + "one").c_str(), nullptr, 0), 'i');
      recent.erase(std::remove(recent.begin(), recent.end(), c), recent.end());
      recent.push_back(c);
      if (recent.size() > 3) recent.erase(recent.begin());
    }
    std::filesystem::remove(Path("lru.clx"));
    // Without the file only the blocks kept answer (those first: a block
    // that cannot be read still makes room for itself).
    for (char c : recent) EXPECT_EQ(SpellLookupWord(ctx, lex, U(std::string(3, c) + "one").c_str(), nullptr, 0), 'i') << c;
    for (char c : std::string("abcde"))
      if (!std::count(recent.begin(), recent.end(), c)) {
        EXPECT_EQ(SpellLookupWord(ctx, lex, U(std::string(3, c) + "one").c_str(), nullptr, 0), SPELL_ERR_NOT_FOUND)
            << c;
      }
  }
}

// A block the file no longer holds in full makes its look-up answer not
// found, and the next look-up reads it again.
TEST_F(EngineTest, CompressedBlockCutShortIsReadAgainLater) {
  const std::vector<std::string> words = {"aaaone", "aaatwo", "bbbone"};
  short lex = Clx(words, 1 << 16, 2, "cut.clx");
  ASSERT_GE(lex, 0);
  const std::string whole = ReadAll(Path("cut.clx"));
  for (size_t keep : {whole.size() - 1, whole.size() - 4}) {
    SCOPED_TRACE(keep);
    clxtest::WriteFile(Path("cut.clx"), whole.substr(0, keep));
    EXPECT_EQ(SpellLookupWord(ctx, lex, u"bbbone", nullptr, 0), SPELL_ERR_NOT_FOUND);
    clxtest::WriteFile(Path("cut.clx"), whole);
    EXPECT_EQ(SpellLookupWord(ctx, lex, u"bbbone", nullptr, 0), 'i');
    EXPECT_EQ(SpellLookupWord(ctx, lex, u"bbbtwo", nullptr, 0), SPELL_ERR_NOT_FOUND);
    lex = Clx(words, 1 << 16, 2, "cut.clx");
    ASSERT_GE(lex, 0);
  }
}

TEST_F(EngineTest, MalformedCompressedFilesAreRefused) {
  std::vector<std::u16string> w = {u"alpha", u"beta", u"gamma"};
  clxtest::ClxOptions o;
  o.shortEndings = {u"a"};
  const std::string good = clxtest::BuildClx(w, o);
  clxtest::WriteFile(Path("good.clx"), good);
  ASSERT_GE(SpellOpenLexicon(ctx, Path("good.clx").c_str(), 0), 0);
  // Every cut of the file short of its end is refused and leaves no slot.
  int refused = 0;
  for (std::size_t cut = 4; cut < good.size(); ++cut) {
    clxtest::WriteFile(Path("cut.clx"), good.substr(0, cut));
    short rc = SpellOpenLexicon(ctx, Path("cut.clx").c_str(), 0);
    if (rc < 0) {
      ++refused;
      EXPECT_TRUE(rc == SPELL_ERR_MALFORMED || rc == SPELL_ERR_TRUNCATED_TABLE) << cut << " " << rc;
    } else {
      // A cut inside the word data past the last block's end is impossible: data is last.
      ADD_FAILURE() << "cut at " << cut << " opened";
    }
  }
  EXPECT_EQ(refused, static_cast<int>(good.size() - 4));
  short next = SpellCreateLexicon(ctx, nullptr, 0x7878);
  EXPECT_EQ(next, 1);  // slot 0 holds good.clx, every failed open left its slot free
}

// An ending table's length counts only by its low 16 bits.
TEST_F(EngineTest, CompressedTableLengthsCountByTheirLow16Bits) {
  std::vector<std::u16string> w = {u"alpha", u"beta", u"gamma"};
  clxtest::ClxOptions o;
  o.shortEndings = {u"a"};
  std::string bytes = clxtest::BuildClx(w, o);
  const std::size_t tables = bytes.find(std::string("\0\0\0\x03", 4), 4);
  ASSERT_NE(tables, std::string::npos);
  bytes[tables + 8] = '\x01';  // table 1's length grows by 2^24
  bytes[tables + 9] = '\x02';  // and by 2^17
  clxtest::WriteFile(Path("high.clx"), bytes);
  const short lex = SpellOpenLexicon(ctx, Path("high.clx").c_str(), 0);
  ASSERT_GE(lex, 0);
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"gamma", nullptr, 0), 'i');
}

TEST_F(EngineTest, CompressedBlockPointingOutsideTheDataIsRefused) {
  std::vector<std::u16string> w = {u"alpha", u"beta"};
  std::string bytes = clxtest::BuildClx(w, clxtest::ClxOptions());
  // The directory's last entry's size field grows by one past the word data.
  std::size_t dirTag = bytes.find(std::string("\0\0\0\x04", 4), 4 + 12 + 12);
  ASSERT_NE(dirTag, std::string::npos);
  std::size_t lastSize = dirTag + 8 + 4 + 2 * (6 + 8) - 1;
  bytes[lastSize] = static_cast<char>(bytes[lastSize] + 1);
  clxtest::WriteFile(Path("bad.clx"), bytes);
  EXPECT_EQ(SpellOpenLexicon(ctx, Path("bad.clx").c_str(), 0), SPELL_ERR_MALFORMED);
}

TEST_F(EngineTest, CompressedWordsLongerThanTheEngineTakesAreNotCut) {
  const std::string longWord(70, 'q');
  ASSERT_GE(Clx({"qqqa", longWord, "zebra"}), 0);
  EXPECT_EQ(SpellLookupWord(ctx, 0, u"qqqa", nullptr, 0), 'i');
  EXPECT_EQ(SpellLookupWord(ctx, 0, U(longWord.substr(0, 63)).c_str(), nullptr, 0), SPELL_ERR_NOT_FOUND);
  EXPECT_EQ(SpellLookupWord(ctx, 0, u"zebra", nullptr, 0), 'i');
}

TEST_F(EngineTest, CompressedTableIndexOutOfRangeIsNotFollowed) {
  // One block "abc" whose word ends with code 5 (table 1 string 3) while the
  // table holds one string: the entry is never decoded past its buffer.
  std::string file;
  clxtest::PutU32(file, 0x57000501);
  clxtest::PutU32(file, 3), clxtest::PutU32(file, 0);
  clxtest::PutU32(file, 4), file += std::string("\0s\0\0", 4);  // table 1: "s"
  clxtest::PutU32(file, 0);                                    // table 2 empty
  std::string block = std::string("\0", 1) + std::string("\0d\0\x05", 4);
  clxtest::PutU32(file, 4), clxtest::PutU32(file, 4 + 14), clxtest::PutU32(file, 1);
  file += std::string("\0a\0b\0c", 6), clxtest::PutU32(file, 0), clxtest::PutU32(file, block.size());
  clxtest::PutU32(file, 5), clxtest::PutU32(file, block.size()), file += block;
  clxtest::WriteFile(Path("idx.clx"), file);
  short lex = SpellOpenLexicon(ctx, Path("idx.clx").c_str(), 0);
  ASSERT_GE(lex, 0);
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"abcd", nullptr, 0), SPELL_ERR_NOT_FOUND);
  EXPECT_EQ(SpellLookupWord(ctx, lex, u"abcds", nullptr, 0), SPELL_ERR_NOT_FOUND);
  file[file.size() - 1] = 0x03;  // string 1: one past the last
  clxtest::WriteFile(Path("idx1.clx"), file);
  short past = SpellOpenLexicon(ctx, Path("idx1.clx").c_str(), 0);
  EXPECT_EQ(SpellLookupWord(ctx, past, u"abcd", nullptr, 0), SPELL_ERR_NOT_FOUND);
  EXPECT_EQ(SpellLookupWord(ctx, past, u"abcds", nullptr, 0), SPELL_ERR_NOT_FOUND);
  // The same block with code 2 (string 0) is read.
  file[file.size() - 1] = 0x02;
  clxtest::WriteFile(Path("idx2.clx"), file);
  short ok = SpellOpenLexicon(ctx, Path("idx2.clx").c_str(), 0);
  EXPECT_EQ(SpellLookupWord(ctx, ok, u"abcds", nullptr, 0), 'i');
}

}  // namespace
