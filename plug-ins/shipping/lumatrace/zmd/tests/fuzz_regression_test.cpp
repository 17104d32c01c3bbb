// Every input kept in data/fuzz (crashes the fuzzer once found) is read
// again; the test passes when none of them faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tessera/String.h"

int TesseraFuzzOne(const uint8_t* data, size_t size);

namespace {

TEST(FuzzRegressionTest, KeptInputsAreReadSafely) {
  Tessera::InitCodePageTables();
  const std::filesystem::path dir = std::filesystem::path(YD_TEST_DATA_DIR) / "fuzz";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    std::ifstream f(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(TesseraFuzzOne(bytes.data(), bytes.size()), 0);
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
