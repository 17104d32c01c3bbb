// The capped sink driven through its write call-back, as libcurl calls it:
// what a transfer may bring, what is kept of a file answer, and when.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ydfc/transfer/CappedTransfer.h"

namespace {

namespace fs = std::filesystem;
using YDFC::Transfer::CCappedSink;

// Delivers the pieces one call each; the bytes the sink took.
size_t Deliver(CCappedSink& sink, const std::vector<std::string>& pieces) {
  size_t taken = 0;
  for (std::string piece : pieces) {
    const size_t n = CCappedSink::Write(piece.data(), 1, piece.size(), &sink);
    taken += n;
    if (n != piece.size()) break;
  }
  return taken;
}

std::string Slurp(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

// The cap holds the bytes actually delivered, whatever their pieces: up to
// it exactly everything is taken, one byte beyond ends the transfer as a
// write error that counts as refused at the cap.
TEST(CappedSink, CountsTheBytesDelivered) {
  struct Case {
    uint64_t cap;
    std::vector<std::string> pieces;
    bool refused;
    std::string kept;
  } cases[] = {
      {10, {"0123456789"}, false, "0123456789"},
      {10, {"01234", "56789"}, false, "0123456789"},
      {10, {"01234", "567890"}, true, "01234"},
      {10, {"0123456789", "x"}, true, "0123456789"},
      {0, {"x"}, true, ""},
      {3, {"", "abc", ""}, false, "abc"},
  };
  for (const Case& c : cases) {
    CCappedSink sink(c.cap);
    std::string text = "before:";
    sink.ToText(&text);
    Deliver(sink, c.pieces);
    EXPECT_EQ(text, "before:" + c.kept) << c.cap;
    EXPECT_EQ(sink.Received(), c.kept.size()) << c.cap;
    EXPECT_EQ(sink.StoppedByCap(CURLE_WRITE_ERROR), c.refused) << c.cap;
    // The announced length beyond the cap is always the cap's refusal; an
    // error of the network never is.
    EXPECT_TRUE(sink.StoppedByCap(CURLE_FILESIZE_EXCEEDED));
    EXPECT_FALSE(sink.StoppedByCap(CURLE_OK));
    EXPECT_FALSE(sink.StoppedByCap(CURLE_RECV_ERROR));
  }
}

// A repeated request starts from nothing received: a buffer goes back to
// where it stood when it was given, and the cap counts afresh.
TEST(CappedSink, ARestartCountsAfresh) {
  CCappedSink sink(4);
  std::vector<char> buffer = {'k'};
  sink.ToBuffer(&buffer);
  EXPECT_EQ(Deliver(sink, {"abcd"}), 4u);
  sink.Restart();
  EXPECT_EQ(buffer, std::vector<char>{'k'});
  EXPECT_EQ(Deliver(sink, {"wxyz"}), 4u);
  EXPECT_FALSE(sink.StoppedByCap(CURLE_WRITE_ERROR));
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "kwxyz");
}

// A file answer is written beside its target and takes the target's name
// only at the commit; refused, dropped or never committed, it leaves the
// older file whole and nothing beside it.
TEST(CappedSink, AFileAnswerTakesItsNameOnlyWhenCommitted) {
  char pattern[] = "/tmp/capped-sink-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const fs::path target = folder / "answer.bin";
  struct Case {
    std::vector<std::string> pieces;
    bool commit;
    std::string after;
  } cases[] = {
      {{"new ", "file"}, true, "new file"},
      {{"new ", "file"}, false, "old"},   // a failure of the transfer: no commit
      {{"new ", "file!"}, true, "old"},   // beyond the cap of 8: refused, so never committed
  };
  for (const Case& c : cases) {
    std::ofstream(target, std::ios::binary) << "old";
    {
      CCappedSink sink(8);
      ASSERT_TRUE(sink.ToFile(target.string()));
      ASSERT_FALSE(sink.PartialPath().empty());
      EXPECT_EQ(fs::path(sink.PartialPath()).parent_path(), folder);
      EXPECT_EQ(fs::status(sink.PartialPath()).permissions() & fs::perms::mask, fs::perms(0600));
      const bool whole = Deliver(sink, c.pieces) == 8;
      EXPECT_EQ(Slurp(target), "old");  // nothing reaches the target before the commit
      if (c.commit && whole) {
        EXPECT_TRUE(sink.Commit());
      }
    }
    EXPECT_EQ(Slurp(target), c.after);
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"answer.bin"});
  }
  fs::remove_all(folder);
}

TEST(CappedSink, AFileAnswerNeedsAFolderItCanWrite) {
  CCappedSink sink(8);
  EXPECT_FALSE(sink.ToFile(""));
  EXPECT_FALSE(sink.ToFile("/nonexistent-folder-of-no-one/answer.bin"));
  EXPECT_FALSE(sink.Commit());
}

}  // namespace
