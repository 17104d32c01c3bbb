// The exchange pass end to end: request files in the exchange folder, SQL
// on the stand-in's SQLite file, result files and image files.
#include <cstdlib>

#include "TestUtil.h"

using namespace fmtest;

namespace {

using Strings = std::vector<std::string>;

class Exchange : public Bridge {
 protected:
  void SetUp() override {
    Bridge::SetUp();
    Sql("CREATE TABLE t(k TEXT, a TEXT, b)");
    Sql("INSERT INTO t VALUES('r1', 'x', 1), ('r2', 'y', 2)");
  }
};

TEST_F(Exchange, ByteOrderMarkOnlyGivesOneEmptyItem) {
  WriteFile(In("YardlowFMCommInFile.txt"), "\xEF\xBB\xBF");
  Call("Yardlow_CheckForChanges");
  EXPECT_EQ(ReadFile(In("YardlowFMCommOutFile.txt")), "\xEF\xBB\xBF\r");
  EXPECT_FALSE(fs::exists(In("YardlowFMCommInFile.txt")));
}

TEST_F(Exchange, RequestWithoutByteOrderMarkIsDeletedUnread) {
  WriteFile(In("YardlowFMCommInFile.txt"), "DELETE FROM t\n");
  Call("Yardlow_CheckForChanges");
  EXPECT_FALSE(fs::exists(In("YardlowFMCommInFile.txt")));
  EXPECT_FALSE(fs::exists(In("YardlowFMCommOutFile.txt")));
  EXPECT_FALSE(fs::exists(In("YardlowFMCommOutFile.txt_TMP")));
  EXPECT_EQ(Pass("SELECT count(*) FROM t"), (Strings{"0", "1", "1", "2", ""}));
}

TEST_F(Exchange, OversizedRequestIsDeletedUnread) {
  // A statement padded past the size a request may have: nothing of it runs.
  std::string request = "\xEF\xBB\xBF" "DELETE FROM t";
  request.append((size_t(64) << 20) + 1, ' ');
  request += "\n";
  WriteFile(In("YardlowFMCommInFile.txt"), request);
  Call("Yardlow_CheckForChanges");
  EXPECT_FALSE(fs::exists(In("YardlowFMCommInFile.txt")));
  EXPECT_FALSE(fs::exists(In("YardlowFMCommOutFile.txt")));
  EXPECT_FALSE(fs::exists(In("YardlowFMCommOutFile.txt_TMP")));
  EXPECT_EQ(Pass("SELECT count(*) FROM t"), (Strings{"0", "1", "1", "2", ""}));
}

TEST_F(Exchange, TheWorkedExample) {
  // Statement A with two rows of two columns, then a block on row 2's first column.
  Strings want = {"0", "2", "2", "r1", "x", "2", "r2", "y", "1", "0", "0", ""};
  EXPECT_EQ(Pass("SELECT k, a FROM t ORDER BY k\nIF\nr2\nTHEN\nSELECT k FROM t WHERE 0\nENDIF\n"), want);
  EXPECT_EQ(Pass("SELECT k, a FROM t ORDER BY k\nIF\nr1\nTHEN\nSELECT k FROM t WHERE 0\nENDIF\n"),
            (Strings{"0", "2", "2", "r1", "x", "2", "r2", "y", "0", ""}));
}

TEST_F(Exchange, LineEndsAndBlanks) {
  Strings want = Pass("SELECT k FROM t ORDER BY k\nIF\nr2\nTHEN\nSELECT 5\nENDIF\n");
  EXPECT_EQ(Pass("  SELECT k FROM t ORDER BY k\t\r\n IF \r\n r2\r\nTHEN  \r\nSELECT 5\r\n ENDIF"), want);
  EXPECT_EQ(Pass("SELECT k FROM t ORDER BY k\rIF\rr2\rTHEN\rSELECT 5\rENDIF\r"), want);
  // Ctrl-Z ends the input as the text mode reads it.
  EXPECT_EQ(Pass("SELECT 1\n\x1ASELECT 2\n"), (Strings{"0", "1", "1", "1", ""}));
}

TEST_F(Exchange, ConditionBlocks) {
  // IF straight after THEN holds.
  EXPECT_EQ(Pass("IF\nTHEN\nSELECT 7\nENDIF"), (Strings{"1", "0", "1", "1", "7", ""}));
  // A block before any row was written fails and skips to ENDIF.
  EXPECT_EQ(Pass("IF\nr1\nTHEN\nSELECT 7\nENDIF\nSELECT 8"), (Strings{"0", "0", "1", "1", "8", ""}));
  // IF, condition, ENDIF with the condition holding writes 1; lines after run.
  EXPECT_EQ(Pass("SELECT 'a', 'b'\nIF\na\nb\nENDIF\nSELECT 9"),
            (Strings{"0", "1", "2", "a", "b", "1", "0", "1", "1", "9", ""}));
  // Statements in between that fail or return no rows keep the values.
  EXPECT_EQ(Pass("SELECT 'a'\nSELECT nothing FROM nowhere\nSELECT 1 WHERE 0\nIF\na\nTHEN\nSELECT 2\nENDIF"),
            (Strings{"0", "1", "1", "a", "1", "0", "0", "1", "0", "1", "1", "2", ""}));
  // More conditions than the row has values: nothing to compare with.
  EXPECT_EQ(Pass("SELECT 'a'\nIF\na\na\nTHEN\nSELECT 2\nENDIF"), (Strings{"0", "1", "1", "a", "0", ""}));
  // "if" in lower case is a statement; THEN and an empty line in normal mode
  // too: SQLite refuses them.
  Strings r = Pass("if\nTHEN\n\n");
  ASSERT_EQ(r.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(r[size_t(i)], "0");
  // A pass that ends inside a block writes nothing for it.
  EXPECT_EQ(Pass("SELECT 'a'\nIF\na"), (Strings{"0", "1", "1", "a", ""}));
}

TEST_F(Exchange, LineBreaksTravelAsBytesSixAndSeven) {
  Sql("CREATE TABLE notes(n TEXT)");
  Pass("INSERT INTO notes VALUES('one\x06\x07two')");
  EXPECT_EQ(Pass("SELECT n FROM notes"), (Strings{"0", "1", "1", "one\x06\x07two", ""}));
  EXPECT_EQ(Pass("SELECT length(n), instr(n, char(13, 10)) FROM notes"), (Strings{"0", "1", "2", "8", "4", ""}));
}

TEST_F(Exchange, SqlCallFailingByExceptionWritesMinusOne) {
  fmhost::FailSqlCalls(1);
  EXPECT_EQ(Pass("SELECT 1\nSELECT 2"), (Strings{"-1", "0", "1", "1", "2", ""}));
}

TEST_F(Exchange, AnUnreadResultIsNeverReplaced) {
  WriteFile(In("YardlowFMCommOutFile.txt"), "earlier");
  WriteFile(In("YardlowFMCommInFile.txt"), "\xEF\xBB\xBFSELECT 3");
  Call("Yardlow_CheckForChanges");
  EXPECT_EQ(ReadFile(In("YardlowFMCommOutFile.txt")), "earlier");
  EXPECT_EQ(Items(ReadFile(In("YardlowFMCommOutFile.txt_TMP"))), (Strings{"0", "1", "1", "3", ""}));
  fs::remove(In("YardlowFMCommOutFile.txt"));
  EXPECT_EQ(Pass("SELECT 4"), (Strings{"0", "1", "1", "4", ""}));
  EXPECT_FALSE(fs::exists(In("YardlowFMCommOutFile.txt_TMP")));
}

TEST_F(Exchange, FocusNotifyIsDeletedInEveryPass) {
  WriteFile(In("YDFMFocusNotify.txt"), "");
  Call("Yardlow_CheckForChanges");  // no window, no request file
  EXPECT_FALSE(fs::exists(In("YDFMFocusNotify.txt")));
  HWND host = ydwin32::AddDesktopWindow("Yardlow Corestage 2022");
  WriteFile(In("YDFMFocusNotify.txt"), "x");
  Call("Yardlow_CheckForChanges");
  EXPECT_EQ(GetForegroundWindow(), host);
  EXPECT_FALSE(fs::exists(In("YDFMFocusNotify.txt")));
}

TEST_F(Exchange, ImageParametersBecomeContainerParameters) {
  Sql("CREATE TABLE pics(k TEXT, p1 BLOB, p2 BLOB)");
  WriteFile(In("a.png"), "\x89PNG-first");
  WriteFile(In("b.png"), std::string(60, 'b'));
  WriteFile(In("z.png"), "zero");
  EXPECT_EQ(Pass("PARAMS;file=a.png;size=10;width=4;height=3;name=a.png;\n"
                 "PARAMS;file=b.png;size=100;width=5;height=5;name=b.png;\n"
                 "INSERT INTO pics VALUES('one', ?, ?)\n"
                 "PARAMS;file=z.png;size=0;width=1;height=1;name=z.png;\n"
                 "INSERT INTO pics VALUES('two', NULL, NULL)\n"
                 "SELECT k, length(p1), hex(substr(p1, 1, 4)), length(p2), hex(substr(p2, 60, 2)) FROM pics"),
            (Strings{"0", "0", "0", "0", "0", "2", "5", "one", "10", "89504E47", "100", "6200", "5", "two", "", "", "",
                     "", ""}));
  for (const char* f : {"a.png", "b.png", "z.png"}) EXPECT_FALSE(fs::exists(In(f))) << f;
  auto log = fmhost::SqlLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "INSERT INTO pics VALUES('one', ?, ?) [2]"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "INSERT INTO pics VALUES('two', NULL, NULL) [0]"), log.end());
}

// A size past any image's is refused before memory is taken for it: no
// parameter, and the file goes all the same.
TEST_F(Exchange, AnImageSizePastTheBoundAddsNoParameter) {
  Sql("CREATE TABLE pics(k TEXT, p1 BLOB)");
  WriteFile(In("big.png"), "tiny");
  WriteFile(In("ok.png"), "okay");
  EXPECT_EQ(Pass("PARAMS;file=big.png;size=67108865;width=1;height=1;name=big.png;\n"
                 "INSERT INTO pics VALUES('big', ?)\n"
                 "PARAMS;file=ok.png;size=4;width=1;height=1;name=ok.png;\n"
                 "INSERT INTO pics VALUES('ok', ?)\n"
                 "SELECT k, length(p1) FROM pics"),
            (Strings{"0", "0", "0", "0", "0", "2", "2", "big", "", "2", "ok", "4", ""}));
  EXPECT_FALSE(fs::exists(In("big.png")));
  auto log = fmhost::SqlLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "INSERT INTO pics VALUES('big', ?) [0]"), log.end());
}

TEST_F(Exchange, RefusedOrMissingImageFilesShiftTheParameters) {
  Sql("CREATE TABLE pics(p1 BLOB, p2 BLOB)");
  std::string outside = TestTemp() + "/outside.png";
  WriteFile(outside, "secret");
  WriteFile(In("c.png"), "ccc");
  EXPECT_EQ(Pass("PARAMS;file=missing.png;size=3;width=1;height=1;name=m;\n"
                 "PARAMS;file=../outside.png;size=6;width=1;height=1;name=o;\n"
                 "PARAMS;file=" + outside + ";size=6;width=1;height=1;name=o;\n"
                 "PARAMS;file=sub\\..\\..\\outside.png;size=6;width=1;height=1;name=o;\n"
                 "PARAMS;file=c.png;size=3;width=1;height=1;name=c;\n"
                 "INSERT INTO pics VALUES(?, ?)\nSELECT p1, p2 IS NULL FROM pics"),
            (Strings{"0", "0", "0", "1", "2", "", "1", ""}));
  EXPECT_EQ(ReadFile(outside), "secret");
  EXPECT_FALSE(fs::exists(In("c.png")));
}

// Container data with several typed streams, in the stand-in's "FMCT" form.
std::string Container(const std::vector<std::pair<std::string, std::string>>& streams) {
  std::string b = "FMCT";
  for (const auto& [type, bytes] : streams) {
    uint32_t n = uint32_t(bytes.size());
    b += type + std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)} + bytes;
  }
  return b;
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string h;
  for (unsigned char c : s) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h;
}

TEST_F(Exchange, ContainerResultsBecomeImageFiles) {
  Sql("CREATE TABLE pics(k TEXT, p BLOB, q BLOB)");
  Sql("INSERT INTO pics VALUES('A', x'FFD8FF01', NULL), ('B', x'474946383961', x'89504E4702'), ('C', x'00', NULL)");
  Strings r = Pass("SELECT k, p, q FROM pics ORDER BY k");
  EXPECT_EQ(r, (Strings{"0", "3", "3", "A", "", "", "3", "B", "", "", "3", "C", "", "", ""}));
  EXPECT_EQ(ReadFile(In("YD_A_Image 1.jpg")), "\xFF\xD8\xFF\x01");
  // A NULL is no container and takes no number.
  EXPECT_EQ(ReadFile(In("YD_B_Image 2.jpg")), "GIF89a");
  EXPECT_EQ(ReadFile(In("YD_B_Image 3.jpg")), "\x89PNG\x02");
  // A container without an image stream takes its number and writes no file.
  EXPECT_FALSE(fs::exists(In("YD_C_Image 4.jpg")));
  // Numbering starts again with every statement; a container in the first
  // column has an empty key.
  Pass("SELECT p FROM pics WHERE k = 'A'");
  EXPECT_EQ(ReadFile(In("YD__Image 1.jpg")), "\xFF\xD8\xFF\x01");
}

TEST_F(Exchange, LastImageStreamWinsAndKeysWithSeparatorsWriteNothing) {
  Sql("CREATE TABLE pics(k TEXT, p BLOB)");
  Sql("INSERT INTO pics VALUES('multi', x'" + Hex(Container({{"JPEG", "jpeg-bytes"}, {"FNAM", "n"}, {"PNGf", "png"}})) +
      "'), ('a\\b', x'FFD8FF'), ('c/d', x'FFD8FF'), ('none', x'" + Hex(Container({{"FILE", "f"}})) + "')");
  Pass("SELECT k, p FROM pics");
  EXPECT_EQ(ReadFile(In("YD_multi_Image 1.jpg")), "png");
  EXPECT_FALSE(fs::exists(In("YD_none_Image 4.jpg")));
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
  EXPECT_FALSE(fs::exists(In("YD_a")));
}

// The same statements through the pass and through the sqlite3 program on
// the same file give the same rows, values and failures.
TEST_F(Exchange, AgreesWithTheSqliteProgram) {
  // Both start from an empty file of their own and run the same statements.
  std::string ours = TestTemp() + "/ours.sqlite", db = TestTemp() + "/peer.sqlite";
  fs::remove(ours);
  fs::remove(db);
  ASSERT_TRUE(fmhost::OpenDatabase(ours));
  const Strings statements = {
      "CREATE TABLE p(id INTEGER PRIMARY KEY, name TEXT, price REAL, qty INTEGER)",
      "INSERT INTO p(name, price, qty) VALUES('bolt', 0.25, 100), ('nut', 0.1, 250), ('gear', 12.5, 3)",
      "SELECT id, name, price, qty FROM p ORDER BY id",
      "SELECT name, price * qty FROM p WHERE qty > 50 ORDER BY name",
      "SELECT count(*), sum(qty), avg(price) FROM p",
      "UPDATE p SET qty = qty - 1 WHERE name = 'gear'",
      "SELECT name, qty FROM p WHERE name = 'gear'",
      "SELECT nosuchcolumn FROM p",
      "INSERT INTO p(id, name) VALUES(1, 'dup')",
  };
  std::string request;
  for (const auto& s : statements) request += s + "\n";
  Strings items = Pass(request);
  fmhost::CloseDatabase();
  size_t at = 0;
  for (const auto& s : statements) {
    std::string cmd = "sqlite3 -batch -noheader -separator '\x1F' '" + db + "' \"" + s + "\" > " + TestTemp() +
                      "/peer.out 2>&1";
    int status = std::system(cmd.c_str());
    std::string peer = ReadFile(TestTemp() + "/peer.out");
    ASSERT_LT(at, items.size());
    std::string error = items[at++];
    if (status != 0) {
      EXPECT_NE(error, "0") << s << ": " << peer;
      continue;
    }
    ASSERT_EQ(error, "0") << s;
    // The peer's rows, one line each, columns split by the separator.
    Strings rows;
    std::stringstream lines(peer);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(items[at++], std::to_string(rows.size())) << s;
    for (const auto& row : rows) {
      Strings cols;
      size_t from = 0;
      while (true) {
        size_t sep = row.find('\x1F', from);
        cols.push_back(row.substr(from, sep == std::string::npos ? std::string::npos : sep - from));
        if (sep == std::string::npos) break;
        from = sep + 1;
      }
      ASSERT_EQ(items[at++], std::to_string(cols.size())) << s;
      for (const auto& c : cols) EXPECT_EQ(items[at++], c) << s;
    }
  }
  EXPECT_EQ(items[at], "");
}

}  // namespace
