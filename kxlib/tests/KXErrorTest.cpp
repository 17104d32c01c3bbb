// The KX error object: codes, parameters, messages, and the first error of a
// chain of calls reaching the caller unchanged.
#include <gtest/gtest.h>

#include <functional>

#include "KXTest.h"
#include "TXStringArray.h"
#include "Win32Text.h"
#include "kx/kxerror.h"
#include "kx/kxfileid.h"
#include "kx/kxpreffiles.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstringfiles.h"
#include "ydhost/Document.h"

// The library's module-wide pool of parameter texts.
extern TXStringArray kx_string_pool;

namespace kxtest {
namespace {

// Describe prints an error as its string file, its index and its parameters with bars between
// them, so these two texts begin the expected strings below. An error set with kKXFileErrors
// prints k14508, one set with kKXErrors prints k14560, and one that is ok prints a single bar.
const std::string k14508 = "RUZovededIzedodizu1/Strings/14508 kKXFileRelatedErrorMessageStrings.ydstrings";
const std::string k14560 = "RUZovededIzedodizu1/Strings/14560 kKXErrors.ydstrings";

class KXErrorTest : public KXTest {};

TEST_F(KXErrorTest, ClearedAndEmptyFileCodesAreOk) {
  kxerror e;
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(Describe(e), "|");
  // The file code alone decides: with file 0 the object is ok although the index is 7, and the
  // empty file text below behaves the same way.
  e.set(int16_t(0), int16_t(7));
  EXPECT_TRUE(e.is_ok());
  EXPECT_FALSE(e.is_error(0, 7));  // compares the file text with "0"
  e.set(TXString(), TXString("7"));
  EXPECT_TRUE(e.is_ok());
  e.set(int32_t(0x10000 + 11010), int16_t(3));  // a 32-bit code keeps its low 16 bits
  EXPECT_TRUE(e.is_error(11010, 3));
  e.show(gHostCallBack);
  e.clear();
  e.show(gHostCallBack);
  EXPECT_EQ(Alerts().size(), 1u);  // only the failed one showed
}

TEST_F(KXErrorTest, ParametersStayWhenTheCodeChangesAndStopAtTwelve) {
  kxerror e;
  e.add_param("a");
  e.add_param(int32_t(5));
  e.set(kKXFileErrors, 62);
  // The missing value becomes an empty text but still takes a place, which is why the description
  // ends in a bar and the count is 3.
  e.add_param(int32_t(kx_missing_value));
  EXPECT_EQ(Describe(e), k14508 + "|62|a|5|");
  EXPECT_EQ(e.params().count(), 3);
  // Three places are taken, so of the twelve numbers offered only 0 to 8 fit, at positions 3 to
  // 11. The numbers 9, 10 and 11 are dropped without an error.
  for (int i = 0; i < 12; ++i) e.add_param(int32_t(i));
  EXPECT_EQ(e.params().count(), 12);
  TXString last;
  e.params().get_string(11, last);
  EXPECT_EQ(Utf8(last), "8");
  // Position 12 is past the end. The string still holds "8" from the read before, so this shows
  // that such a read empties its target.
  e.params().get_string(12, last);
  EXPECT_TRUE(last.IsEmpty());

  // Parameter texts live once in the module's pool, found by their exact
  // text.
  const int32_t at = kx_string_pool_add(TXString("pooled text"));
  // These two must stop the test, since the position is used as an index into the pool right
  // after.
  ASSERT_GE(at, 0);
  ASSERT_LT(size_t(at), kx_string_pool.GetSize());
  EXPECT_EQ(Utf8(kx_string_pool.GetAt(size_t(at))), "pooled text");
  // Adding the same text again answers the position it already has. An empty text is not pooled at
  // all and answers -1.
  EXPECT_EQ(kx_string_pool_add(TXString("pooled text")), at);
  EXPECT_EQ(kx_string_pool_add(TXString()), -1);
}

TEST_F(KXErrorTest, StandardSetters) {
  struct Case {
    const char* what;
    std::function<void(kxerror&)> set;
    std::string expected;
  };
  // Several setters choose the index from their arguments. An empty routine gives 6 and drops the
  // other text, while both texts give 7. For 44_52 the value 3 gives 50 with the value as
  // parameter, 21 gives 52 without one, and 0 leaves the object ok. A host error with a known
  // name, such as 51, is written by that name, and 53 stays a number.
  const Case cases[] = {
      {"6 without routine", [](kxerror& e) { e.set_kx_error_6_7(TXString(), TXString("p")); }, k14560 + "|6"},
      {"7 with both", [](kxerror& e) { e.set_kx_error_6_7(TXString("r"), TXString("p")); }, k14560 + "|7|r|p"},
      {"44_52 of 3", [](kxerror& e) { e.set_kx_error_44_52(3); }, k14560 + "|50|3"},
      {"44_52 of 21", [](kxerror& e) { e.set_kx_error_44_52(21); }, k14560 + "|52"},
      {"44_52 of 0", [](kxerror& e) { e.set_kx_error_44_52(0); }, "|"},
      {"62_65 of -2", [](kxerror& e) { e.set_kx_error_62_65(-2, TXString("v")); }, k14560 + "|63|v"},
      {"62_65 of 9", [](kxerror& e) { e.set_kx_error_62_65(9, TXString("v")); }, k14560 + "|65|v|9"},
      {"ycom 53", [](kxerror& e) { e.set_ycom_error(TXString("r"), TXString("c"), 53); }, k14508 + "|62|r|c|53"},
      {"ycom 51", [](kxerror& e) { e.set_ycom_error(TXString("r"), TXString("c"), 51); },
       k14508 + "|62|r|c|kYCOMError_FileNotFound"},
      {"incompatible",
       [](kxerror& e) { e.set_incompatible_library_function(TXString("a"), TXString("b")); },
       k14560 + "|k_kx_incompatible_library_function|a|b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new object, because parameters survive a change of code and would pile up
    // from case to case.
    kxerror e;
    c.set(e);
    EXPECT_EQ(Describe(e), c.expected);
  }
  // This error's index is a name and not a number, so asking for it as a number gives 0.
  kxerror named;
  named.set_incompatible_library_function(TXString("a"), TXString("b"));
  EXPECT_EQ(named.get_index(), 0);
}

TEST_F(KXErrorTest, HostErrorWithCodeZeroMakesTheObjectOkAndKeepsItsParameters) {
  kxerror e;
  e.set(kKXErrors, 5);
  e.add_param("kept");
  // With code 0 neither "r" nor "c" is added, so the count stays at the one parameter from before.
  e.set_ycom_error(TXString("r"), TXString("c"), 0);
  EXPECT_TRUE(e.is_ok());
  EXPECT_EQ(e.params().count(), 1);
}

TEST_F(KXErrorTest, RealParametersUseTheUsersDecimalSeparator) {
  const char* saved = YDWin32::UserLocale();
  // The locale is copied before the cases switch it, for the restore at the end. A null answer is
  // replaced first, as a std::string cannot be built from null.
  std::string keep = saved ? saved : "en_US";
  struct Case {
    const char* locale;
    double value;
    int decimals;
    const char* text;
  };
  // Asking for 60 decimals gives three, not sixty. The value -9876 gives an empty text, yet it is
  // still added as a parameter.
  const Case cases[] = {
      {"en_US", 1.5, 2, "1.50"}, {"de_DE", 1.5, 2, "1,50"}, {"en_US", 1.5, 60, "1.500"}, {"en_US", -9876.0, 2, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    YDWin32::SetUserLocale(c.locale);
    kxerror e;
    e.add_param(c.value, c.decimals);
    TXString p;
    e.params().get_string(0, p);
    EXPECT_EQ(Utf8(p), c.text);
    EXPECT_EQ(e.params().count(), 1);
  }
  // The loop checks with EXPECT only, so a failed case still gets here and later tests find the
  // old locale.
  YDWin32::SetUserLocale(keep.c_str());
}

TEST_F(KXErrorTest, MessagesComeFromTheLibrarysStringFiles) {
  kxerror e;
  e.set(kKXFileErrors, 62);
  e.add_param("routine");
  e.add_param("call");
  e.add_param("5");
  TXString message, advice, whole;
  e.get_message_parts(message, advice);
  EXPECT_EQ(Utf8(message), "routine: the host call call failed (5).");
  EXPECT_EQ(Utf8(advice), "The file or folder may be missing, protected or held by another program.");
  // The whole message is the two parts joined by two carriage returns. Entry 73 below has no
  // advice, and its whole text ends without them.
  e.get_message(whole);
  EXPECT_EQ(Utf8(whole), Utf8(message) + "\r\r" + Utf8(advice));

  kxerror plain(TXString(kKXFileErrors), int16_t(73));
  plain.add_param("x.txt");
  plain.get_message(whole);
  EXPECT_EQ(Utf8(whole), "The file \"x.txt\" could not be opened for reading.");

  // Only the first four parameters go into the parts; ^4 stays empty.
  kxerror range(TXString(kKXErrors), int16_t(71));
  for (const char* p : {"Height", "12", "0", "10", "12"}) range.add_param(p);
  TXString rangeMessage, rangeAdvice;
  range.get_message_parts(rangeMessage, rangeAdvice);
  EXPECT_EQ(Utf8(rangeMessage), "Height: the value 12 must lie between 0 and 10; it is .");

  e.show(gHostCallBack);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].kind, "inform");
  EXPECT_EQ(ydhost::ToUtf8(Alerts()[0].texts[0]), Utf8(message));
  EXPECT_EQ(Alerts()[0].flag, 0);

  // This shows the alert again with flag 1 instead of 0, and the flag stays set in the parameters
  // afterwards.
  e.show_with_alert_flag();
  ASSERT_EQ(Alerts().size(), 2u);
  EXPECT_EQ(Alerts()[1].flag, 1);
  EXPECT_TRUE(e.params().get_flag());
}

TEST_F(KXErrorTest, AMissingStringShowsTheNotFoundText) {
  kxerror e(TXString(kKXErrors), TXString("no such entry"));
  TXString raw;
  e.get_raw_message(gHostCallBack, raw);
  EXPECT_EQ(Utf8(raw), "STRING '" + k14560 + "','no such entry' not found");
  TXString missing;
  // For this string file the general not-found text is replaced by a sentence about the Plug-Ins
  // folder.
  kx_string_not_found_text(TXString("ruzovededizedodizu1/strings/14500 K_KX_ERRORMESSAGESMISSINGLIBRARY.ydstrings"),
                           TXString("1"), missing);
  EXPECT_NE(Utf8(missing).find("seems to be missing in your Plug-Ins folder"), std::string::npos);
}

TEST_F(KXErrorTest, TipNumberIsOnlySetForTheCallThatShowsTheTip) {
  // No KX core library answers: the missing-library message is shown.
  host.SDK().On<YDFC::SDKOps::CallPluginLibrary>([](const TXString&, void*, int32_t) { return false; });
  kxerror e(TXString(kKXErrors), int16_t(5));
  e.show_as_tip(gHostCallBack, 42);
  // The number 42 is gone once the call is over, so a later plain show of the same error does not
  // carry it.
  EXPECT_EQ(e.params().get_tip_dialog(), -1);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_NE(ydhost::ToUtf8(Alerts()[0].texts[0]).find("KX_Tippdialog"), std::string::npos);
}

// A file kind that writes several lines with one error object: after the
// first failure nothing else is written and that failure reaches the caller.
TEST_F(KXErrorTest, AChainOfCallsStopsAtTheFirstError) {
  kx_file_id file;
  kxerror e = kx_open_pref_file_write(gHostCallBack, -1, TXString("chain.txt"), &file);
  ASSERT_TRUE(e.is_ok()) << Describe(e);
  kx_write_extversion(&file, 3, e);
  kx_write_key_int32(&file, 1, TXString("A"), e);
  // The refusal leaves no partial line in the file, and from here on e holds the error that makes
  // the next two writers do nothing.
  kx_write_key_string(&file, TXString(std::string(2100, 'x')), TXString("Long"), e);  // refused: too long
  kx_write_key_int32(&file, 2, TXString("B"), e);
  kx_write_key_quoted_if_ok(&file, TXString("q"), TXString("Q"), e);
  // The file is closed before it is read back below.
  file.close();
  EXPECT_EQ(Describe(e), k14508 + "|55|kx_datei_schreiben|string|too long");
  EXPECT_EQ(Read(Pref(0) / "chain.txt"), "\xEF\xBB\xBFKXEXTVERSION = 3\r\nA = 1\r\n");

  // The error travels on: a further routine that takes it does nothing.
  kxerror kept = e;
  kx_write_int_list_file(e, gHostCallBack, -1, 1, 1, nullptr, 0);
  EXPECT_TRUE(e.equals(&kept));
  // The routine returned before it opened its file, so not even an empty one is left behind.
  EXPECT_FALSE(fs::exists(Pref(0) / "KX General Settings.txt"));

  // The plain quoted writer alone writes whatever the error holds, and the
  // write's result replaces the error.
  kx_file_id quoted;
  ASSERT_TRUE(kx_open_pref_file_write(gHostCallBack, -1, TXString("quoted.txt"), &quoted).is_ok());
  kx_write_key_quoted(&quoted, TXString("q"), TXString("Q"), e);
  quoted.close();
  EXPECT_TRUE(e.is_ok()) << Describe(e);
}

}  // namespace
}  // namespace kxtest

#include "kx/kxdebug.h"

namespace kxtest {
namespace {

TEST_F(KXErrorTest, DeveloperFilesGoToTheFixedFolder) {
  TXString file;
  kx_debug_file("dlgdebug.txt", file);
  EXPECT_EQ(Utf8(file), "c:\\kx_scripts_temp\\dlgdebug.txt");
  // No saved setting moves the folder.
  gSDK->SetSavedSetting(TXString("KXDiagnostics"), TXString("DebugFolder"), TXString("d:\\diagnostics\\"));
  // Asked again after the setting is stored: if the setting were used, the path would now begin
  // with d:\diagnostics.
  kx_debug_file("pidebug.txt", file);
  EXPECT_EQ(Utf8(file), "c:\\kx_scripts_temp\\pidebug.txt");
}

}  // namespace
}  // namespace kxtest

#include <cstring>

#include "kx/kxcorebridge.h"
#include "kx/kxtipdialog.h"

namespace kxtest {
namespace {

TEST_F(KXErrorTest, ATipNumberShowsTheCoreLibrarysTipDialogInsteadOfAnAlert) {
  std::string routine, text;
  int32_t number = 0;
  // The handler plays the core library. It captures the locals by reference, which holds because
  // the call happens inside this test.
  host.SDK().On<YDFC::SDKOps::CallPluginLibrary>([&](const TXString& name, void* block, int32_t) {
    routine = Utf8(name);
    auto* table = static_cast<kx_lib_arg_table*>(block);
    uint64_t address = 0;
    // Argument 1 carries the address of the tip structure as raw bytes, so it is copied out and
    // then turned back into a pointer.
    std::memcpy(&address, table->m_args[1].m_value, sizeof(address));
    auto* tip = reinterpret_cast<kx_tipp_dialog_par*>(uintptr_t(address));
    number = tip->m_tip_number;
    text = Utf8(tip->m_text);
    // Argument 2 takes the answer back. With 1 here and true returned, the caller shows no alert
    // of its own, unlike the test above where the call fails.
    table->m_args[2].m_value[0] = 1;
    return true;
  });
  kxerror e(TXString(kKXFileErrors), int16_t(73));
  e.add_param("f.txt");
  e.show_as_tip(gHostCallBack, 42);
  EXPECT_EQ(routine, "KX_Tippdialog");
  EXPECT_EQ(number, 42);
  EXPECT_EQ(text, "The file \"f.txt\" could not be opened for reading.");
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
}  // namespace kxtest
