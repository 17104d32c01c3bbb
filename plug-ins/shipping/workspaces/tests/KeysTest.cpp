/*
 * Checks the key bindings of a workspace file: single codes read and set by index, both tables
 * moved as a whole, codes stored as text, and the translation of key codes to Windows codes and
 * names. Two storage forms appear, one packed and one with an entry per key. Some tests save,
 * change or reread the file on disk, because a code kept in memory would not show how it is stored
 * or parsed.
 */
#include "WorkspacesFixture.h"

#include <fstream>
#include <iterator>

TEST_F(WorkspacesTest, KeyBindingsPackedStorageAndDefaults) {
  Ref<IWorkspaceFile> file;
  NewFile(file);
  ASSERT_EQ(file->Open(TXString(), 0), 0u);  // the shipped default: packed keys only
  uint8_t code = 0;
  EXPECT_EQ(file->GetMiscellaneousKey(3, code), 0u);
  EXPECT_EQ(code, 0x15);
  EXPECT_EQ(file->GetConstraintsKey(5, code), 0u);
  EXPECT_EQ(code, 0x05);
  // Indexes 9 to 16 fall back on their defaults, with status 1.
  const uint8_t defaults[8] = {0x06, 0x2C, 0x32, 0x2A, 0x0B, 0x26, 0x28, 0x2E};
  for (int32_t i = 9; i <= 16; ++i) {
    // Index 9 takes defaults[0], 0x06, and index 16 takes defaults[7], 0x2E. The call succeeds
    // either way, so status 1 is the one sign that the code was not stored.
    EXPECT_EQ(file->GetMiscellaneousKey(i, code), 0u) << i;
    EXPECT_EQ(code, defaults[i - 9]) << i;
    EXPECT_EQ(StatusOf(file.p), 1) << i;
  }
  // Per-entry storage wins and converts a packed document.
  MiscellaneousKeys misc{};
  ConstraintKeys constraints{};
  ASSERT_EQ(file->GetKeys(misc, constraints), 0u);
  EXPECT_EQ(misc[8], 0x19);
  ASSERT_EQ(file->SetKeys(misc, constraints), 0u);
  // 0x2E is also the default of index 16, so the value alone proves nothing; the status 0 at the
  // end shows that the code now comes from storage.
  EXPECT_EQ(file->SetMiscellaneousKey(16, 0x2E), 0u);
  EXPECT_EQ(file->SetMiscellaneousKey(3, 0x22), 0u);
  EXPECT_EQ(file->GetMiscellaneousKey(3, code), 0u);
  EXPECT_EQ(code, 0x22);
  EXPECT_EQ(file->GetMiscellaneousKey(16, code), 0u);
  EXPECT_EQ(code, 0x2E);
  EXPECT_EQ(StatusOf(file.p), 0);
}

// A key outside the tables asks for the element of the empty name: the
// host refuses it (4), that is the answer, and the saved workspace reads
// back with its keys.
TEST_F(WorkspacesTest, KeysOutsideTheTablesMakeNoElement) {
  Ref<IWorkspaceFile> file;
  NewFile(file);
  ASSERT_EQ(file->CreateNew(TXString("Outside.ydw")), 0u);
  ASSERT_EQ(file->SetMiscellaneousKey(3, 0x22), 0u);
  ASSERT_EQ(file->SetConstraintsKey(2, 0x23), 0u);
  EXPECT_EQ(file->SetMiscellaneousKey(17, 0x31), 4u);
  EXPECT_EQ(file->SetMiscellaneousKey(-1, 0x31), 4u);
  EXPECT_EQ(file->SetConstraintsKey(8, 0x32), 4u);
  EXPECT_EQ(StatusOf(file.p), 1);
  ASSERT_EQ(file->Save(TXString()), 0u);
  std::ifstream in(UserFolder() / "Outside.ydw", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("<>"), std::string::npos);
  EXPECT_EQ(text.find("< "), std::string::npos);
  EXPECT_EQ(text.find("0x31"), std::string::npos);
  EXPECT_EQ(file->Close(), 0u);
  ASSERT_EQ(file->Open(TXString("Outside.ydw"), 0), 0u);
  uint8_t code = 0;
  EXPECT_EQ(file->GetMiscellaneousKey(3, code), 0u);
  EXPECT_EQ(code, 0x22);
  EXPECT_EQ(file->GetConstraintsKey(2, code), 0u);
  EXPECT_EQ(code, 0x23);
}

// Stored codes are read as the C library's strtoul with a 32-bit unsigned
// long reads them: past 32 bits the value saturates, so the code is 0xFF;
// a minus sign negates within 32 bits.
TEST_F(WorkspacesTest, StoredKeyCodesReadAsThirtyTwoBitNumbers) {
  // Just the low byte survives: 0x122 gives 0x22, and -0xDE wraps to 0xFFFFFF22, again 0x22. 042
  // is octal for 34. -0x100000022 saturates first and is not negated, so it gives 0xFF. A second
  // sign or a space after the sign leaves no number, which reads as 0.
  const struct {
    const char* stored;
    uint8_t code;
  } rows[] = {
      {"0x22", 0x22},        {"34", 0x22},          {"042", 0x22},         {"0x122", 0x22},
      {"0xFFFFFFFF", 0xFF},  {"0x100000022", 0xFF}, {"-0x100000022", 0xFF}, {"99999999999999999999", 0xFF},
      {"-1", 0xFF},          {"-0xDE", 0x22},       {"--34", 0},           {"- 34", 0},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    Ref<IWorkspaceFile> file;
    NewFile(file);
    const std::string name = "Wide" + std::to_string(++n) + ".ydw";
    ASSERT_EQ(file->CreateNew(TXString(name.c_str())), 0u);
    // 0x7E is a marker: it is saved as the text 0x7e, which is then replaced by the row's text.
    ASSERT_EQ(file->SetMiscellaneousKey(3, 0x7E), 0u);
    ASSERT_EQ(file->Save(TXString()), 0u);
    EXPECT_EQ(file->Close(), 0u);
    std::string text;
    {
      std::ifstream in(UserFolder() / name, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = text.find("0x7e");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 4, row.stored);
    std::ofstream(UserFolder() / name, std::ios::binary) << text;
    ASSERT_EQ(file->Open(TXString(name.c_str()), 0), 0u);
    uint8_t code = 0x11;
    EXPECT_EQ(file->GetMiscellaneousKey(3, code), 0u);
    EXPECT_EQ(code, row.code);
  }
}

// Nothing falls back here, unlike miscellaneous indexes 9 to 16: the getter fails and leaves the
// caller's 0x77 alone.
TEST_F(WorkspacesTest, MissingConstraintSectionsAnswerTheLookup) {
  Ref<IWorkspaceFile> file;
  NewFile(file);
  ASSERT_EQ(file->CreateNew(TXString("Keys.ydw")), 0u);
  uint8_t code = 0x77;
  EXPECT_EQ(file->GetConstraintsKey(5, code), 105u);
  EXPECT_EQ(StatusOf(file.p), 10);
  EXPECT_EQ(code, 0x77);
}

TEST_F(WorkspacesTest, KeyCodesAndKeyTexts) {
  Ref<IWorkspaceFile> file;
  NewFile(file);
  // Code 0x00 is a real key, A, so zero cannot stand for no key.
  const struct {
    uint8_t mac;
    WSResult result;
    uint8_t windows;
    bool keypad;
    const char* text;
  } rows[] = {
      {0x06, 0, 0x5A, false, "Z"}, {0x7A, 0, 0x70, true, "F1"}, {0x6F, 0, 0x7B, true, "F12"},
      {0x52, 0, 0x60, true, "0"},  {0x45, 0, 0x6B, true, "+"},  {0x2C, 0, 0xBF, false, "/"},
      {0x00, 0, 0x41, false, "A"}, {0xFF, 1, 0, false, "keep"}, {0x34, 1, 0, false, "keep"},
  };
  for (const auto& row : rows) {
    uint8_t windows = 0;
    bool keypad = true;
    EXPECT_EQ(file->ConvertKeyCode(row.mac, windows, keypad), row.result) << int(row.mac);
    if (row.result == 0) {
      EXPECT_EQ(windows, row.windows) << int(row.mac);
      EXPECT_EQ(keypad, row.keypad) << int(row.mac);
    }
    // An unknown code is no error for GetKeyText: it answers 0 and leaves the text as it was, so
    // the preset word shows through. ConvertKeyCode answers 1 for the same codes.
    TXString text("keep");
    EXPECT_EQ(file->GetKeyText(row.mac, text), 0u);
    EXPECT_EQ(text.GetStdString(), row.text) << int(row.mac);
  }
}
