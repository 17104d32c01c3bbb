// The module resource calls over this program's own table of clips, and the
// clips as Python's wave module reads them.
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "ModuleLink.h"
#include "AttrpickerTestHost.h"
#include "SoundClips.h"
#include "Win32Resources.h"

namespace {

TEST(ModuleResources, FoundByTheFileNameTheModuleWasLoadedUnder) {
  Attrpicker::RegisterSoundClips();
  Attrpicker::RegisterSoundClips();  // once is enough; a second changes nothing
  // This program holds the table; the plug-in's name finds nothing here.
  EXPECT_EQ(GetModuleHandleW(u"attrpicker.so"), nullptr);
  EXPECT_EQ(GetModuleHandleW(nullptr), nullptr);
  HMODULE self = GetModuleHandleW(u"attrpicker_tests");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"ATTRPICKER_TESTS"), self);  // letter case ignored
  // Every clip by id, in any language and in its own; none outside 1004-1023.
  for (int id = 1000; id < 1030; ++id) {
    HRSRC r = FindResourceExW(self, u"WAVE", MAKEINTRESOURCEW(WORD(id)), LANG_NEUTRAL);
    EXPECT_EQ(r != nullptr, id >= 1004 && id <= 1023) << id;
    if (!r) continue;
    EXPECT_EQ(FindResourceExW(self, u"wave", MAKEINTRESOURCEW(WORD(id)), 1033), r);
    EXPECT_EQ(FindResourceExW(self, u"WAVE", MAKEINTRESOURCEW(WORD(id)), 1031), nullptr);
    EXPECT_EQ(FindResourceExW(self, u"BITMAP", MAKEINTRESOURCEW(WORD(id)), LANG_NEUTRAL), nullptr);
    HGLOBAL loaded = LoadResource(self, r);
    ASSERT_NE(loaded, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes + 8, "WAVE", 4), 0);
    const ydwin32::LoadedResource* seen = ydwin32::AsLoadedResource(loaded);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->id, id);
    EXPECT_EQ(seen->size, SizeofResource(self, r));
    // The embedded clip is the file the build wrote.
    std::ifstream file(std::string(ATTRPICKER_CLIPS_DIR) + "/" + std::to_string(id) + ".wav", std::ios::binary);
    const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(onDisk, std::vector<uint8_t>(bytes, bytes + seen->size)) << id;
    EXPECT_EQ(FreeResource(loaded), 1);
  }
  // A handle of another module, or none, finds nothing.
  EXPECT_EQ(FindResourceExW(nullptr, u"WAVE", MAKEINTRESOURCEW(1004), 0), nullptr);
  int other = 0;
  EXPECT_EQ(FindResourceExW(reinterpret_cast<HMODULE>(&other), u"WAVE", MAKEINTRESOURCEW(1004), 0), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  EXPECT_EQ(FreeResource(nullptr), 0);
}

TEST(ModuleResources, ClipsHaveTheFormatAndSizesPythonReads) {
  const std::string script =
      "import sys, wave, audioop\n"
      "for i in range(1004, 1024):\n"
      "    w = wave.open('%s/%d.wav' % (sys.argv[1], i), 'rb')\n"
      "    frames = w.readframes(w.getnframes())\n"
      "    print(i, w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes(), len(frames),\n"
      "          max(abs(b - 128) for b in frames))\n";
  const std::string path = std::string(ATTRPICKER_CLIPS_DIR) + "/check.py";
  std::ofstream(path) << script;
  int status = -1;
  std::string out = CommandOutput("/usr/bin/python3 -W ignore '" + path + "' '" + ATTRPICKER_CLIPS_DIR + "'", &status);
  if (out.find("audioop") != std::string::npos) {
    // Without audioop (removed from newer Pythons) the same without it.
    std::ofstream(path) << "import sys, wave\n"
                           "for i in range(1004, 1024):\n"
                           "    w = wave.open('%s/%d.wav' % (sys.argv[1], i), 'rb')\n"
                           "    frames = w.readframes(w.getnframes())\n"
                           "    print(i, w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes(), "
                           "len(frames), max(abs(b - 128) for b in frames))\n";
    out = CommandOutput("/usr/bin/python3 '" + path + "' '" + ATTRPICKER_CLIPS_DIR + "'", &status);
  }
  ASSERT_EQ(status, 0) << out;
  std::istringstream lines(out);
  int peakFull[2] = {0, 0};
  int previous[2] = {0, 0};
  for (int id = 1004; id < 1024; ++id) {
    int gotId = 0, channels = 0, rate = 0, width = 0, frames = 0, bytes = 0, peak = 0;
    lines >> gotId >> channels >> rate >> width >> frames >> bytes >> peak;
    const int kind = id < 1014 ? 0 : 1, step = id - (kind ? 1014 : 1004);
    EXPECT_EQ(gotId, id);
    EXPECT_EQ(channels, 1) << id;
    EXPECT_EQ(rate, 22050) << id;
    EXPECT_EQ(width, 1) << id;
    EXPECT_EQ(frames, kind ? 2010 : 3474) << id;
    EXPECT_EQ(bytes, frames) << id;
    // The first of a kind is the loudest; then k tenths of it, rising.
    if (step == 0) {
      peakFull[kind] = peak;
      EXPECT_GT(peak, 100) << id;
    } else {
      EXPECT_NEAR(double(peak) / peakFull[kind], step / 10.0, 0.02) << id;
      EXPECT_GT(peak, previous[kind]) << id;
    }
    previous[kind] = step == 0 ? 0 : peak;
  }
}

}  // namespace
