// Image-comparison settings files: their lines as written and read back,
// the note, the backup of each settings file, the default file of a base
// image, the checks of edited values and the verdict of results files.
#include <filesystem>
#include <fstream>

#include "DiagnosticsTest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "imagetests/ImageTestSettings.h"
#include "ydhost/UI.h"
#include "ydhost/Document.h"

namespace diagnosticstest {
namespace {

using namespace Yardlow::Debug;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;

// Checks settings files and result verdicts by driving the module's functions on small hand-made
// inputs. The fixture tests work on real files in the test folder: they write through the module
// or place raw text there, then look at the bytes with Read or at the parsed entries with
// ReadBack. The fixture's dir and File point at the same folder, so a file written through one can
// be read through the other. The validation and results tests touch no files and run without the
// fixture.
class ImageTestFiles : public DiagnosticsTest {
 protected:
  // The base set-up and the module attachment come before the first interface query. A fatal
  // failure here, such as a null dir, makes the test framework skip the test body, so the tests
  // use dir without checking it again.
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
    dir = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
    ASSERT_TRUE(dir);
    ASSERT_EQ(dir->Set(TXString(folder.string())), 0);
  }
  // Builds an identifier from a path only; the file need not exist, which the missing-file check
  // relies on. It uses EXPECT because the fatal ASSERT macros cannot be used in a function that
  // returns a value.
  YCOMPtr<IFileIdentifier> File(const std::string& name) {
    YCOMPtr<IFileIdentifier> f = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    EXPECT_EQ(f->Set(TXString((folder / name).string())), 0);
    return f;
  }
  // The note goes both ways: the caller seeds it, so a test can tell a note taken from the file
  // from one left alone.
  std::vector<ImageTestSettings> ReadBack(const std::string& name, TXString& note) {
    std::vector<ImageTestSettings> out;
    // The temporary identifier lives until the end of this full expression, so the raw pointer
    // stays valid during the callbacks as well.
    ReadImageTestSettingsFile(File(name).Get(), note, [&](const ImageTestSettings& e) { out.push_back(e); });
    return out;
  }
  size_t Alerts() { return ydhost::UIModel::Of(host).Alerts().size(); }
  // Needs at least one alert, since back() on an empty list is undefined; compare the count first.
  std::string LastAlert() { return ydhost::ToUtf8(ydhost::UIModel::Of(host).Alerts().back().texts[0]); }
  YCOMPtr<IFolderIdentifier> dir;
};

// Passes validation as long as base is not empty, so other tests can break one value at a time.
// 12.5 and 0.25 are exact in binary and survive the six printed decimals, and -3 shows that a sign
// is kept.
ImageTestSettings Entry(const char* name, const char* base) {
  ImageTestSettings e;
  e.fTemplateImage = TXString(name);
  e.fSensitivity = 650;
  e.fSolidSearch = true;
  e.fEntireImage = false;
  e.fMeanSqr = 12.5;
  e.fHistDiff = 0.25;
  e.fNumMatches = -3;
  e.fColor = 1;
  e.fAngleTol = 180;
  e.fBaseImage = TXString(base);
  return e;
}

TEST_F(ImageTestFiles, WrittenInHeaderColumnOrderAndReadBack) {
  WriteImageTestSettingsFile(dir.Get(), TXString("Front"), TXString("kept note"),
                             {Entry("a.png", "Front_base.png"), Entry("b.png", "")});
  const std::string text = Read(folder / "Front.csv");
  // The note travels as one more field at the end of the header line, before the carriage return.
  EXPECT_EQ(text.substr(0, text.find('\r')), std::string(kImageTestSettingsHeader) + ",kept note");
  // The match count stands between the two booleans, unlike the order in which Entry sets the
  // fields. Booleans are written as words and doubles with six decimals.
  EXPECT_NE(text.find("a.png,650,TRUE,-3,FALSE,12.500000,0.250000,1.000000,180,Front_base.png\r\n"), std::string::npos);
  // An empty base image ends its line in a comma.
  EXPECT_NE(text.find("b.png,650,TRUE,-3,FALSE,12.500000,0.250000,1.000000,180,\r\n"), std::string::npos);
  // No backup: there was no file to back up.
  EXPECT_FALSE(std::filesystem::exists(folder / "Front_settings_old.csv"));

  TXString note("before");
  // Counted just before the read, so that only alerts raised by reading make up the difference.
  const size_t alerts = Alerts();
  const auto rows = ReadBack("Front.csv", note);
  EXPECT_EQ(note.GetStdString(), "kept note");
  // Fatal on a wrong count, because the lines below index both rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fTemplateImage.GetStdString(), "a.png");
  EXPECT_EQ(rows[0].fSensitivity, 650u);
  EXPECT_TRUE(rows[0].fSolidSearch);
  EXPECT_FALSE(rows[0].fEntireImage);
  EXPECT_DOUBLE_EQ(rows[0].fMeanSqr, 12.5);
  EXPECT_DOUBLE_EQ(rows[0].fHistDiff, 0.25);
  EXPECT_EQ(rows[0].fNumMatches, -3);
  EXPECT_DOUBLE_EQ(rows[0].fColor, 1);
  EXPECT_EQ(rows[0].fAngleTol, 180u);
  EXPECT_EQ(rows[0].fBaseImage.GetStdString(), "Front_base.png");
  // The short line raised the missing-base alert once and still came through.
  ASSERT_EQ(Alerts(), alerts + 1);
  EXPECT_EQ(LastAlert(),
            "Base Image is not present for the template: b.png, Click on edit settings and add a Base Image for correct "
            "results");
  EXPECT_EQ(rows[1].fTemplateImage.GetStdString(), "b.png");
  EXPECT_TRUE(rows[1].fBaseImage.IsEmpty());
  EXPECT_EQ(rows[1].fAngleTol, 180u);
  ExpectNoViolations();
}

// These lines end in a bare line feed while the writer ends its lines in CR LF, so the reader has
// to accept both.
TEST_F(ImageTestFiles, NoteBooleansAndShortLines) {
  Write("n.csv", std::string(kImageTestSettingsHeader) + ",\n"
                     "x.png,1,true,2,TRUE,1,1,1,1,b.png\n"
                     "y.png,1,1,2,yes,1,1,1,1,b.png,extra,more\n"
                     "z.png,5\n"
                     "\n");
  TXString note("unchanged");
  const auto rows = ReadBack("n.csv", note);
  // A header whose note is empty leaves the note alone.
  EXPECT_EQ(note.GetStdString(), "unchanged");
  // The blank line counts as an entry too: x, y, z and the empty one make four.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0].fSolidSearch);
  EXPECT_TRUE(rows[0].fEntireImage);
  // Only the word True counts, the digit 1 and yes do not; extra fields are ignored.
  EXPECT_FALSE(rows[1].fSolidSearch);
  EXPECT_FALSE(rows[1].fEntireImage);
  EXPECT_EQ(rows[1].fBaseImage.GetStdString(), "b.png");
  // What a short line lacks reads as empty.
  EXPECT_EQ(rows[2].fSensitivity, 5u);
  // z.png,5 has only two fields, so the match count, the fourth column, is absent and becomes 0.
  EXPECT_EQ(rows[2].fNumMatches, 0);
  EXPECT_TRUE(rows[2].fBaseImage.IsEmpty());
  EXPECT_TRUE(rows[3].fTemplateImage.IsEmpty());
  // A missing file hands nothing over and keeps the note.
  EXPECT_TRUE(ReadBack("missing.csv", note).empty());
  EXPECT_EQ(note.GetStdString(), "unchanged");
}

TEST_F(ImageTestFiles, FieldTextsCannotMoveColumnsOrStartLines) {
  WriteImageTestSettingsFile(dir.Get(), TXString("S"), TXString("two\nlines, one"), {Entry("a,b.png", "c\r\nd.png")});
  TXString note;
  const auto rows = ReadBack("S.csv", note);
  ASSERT_EQ(rows.size(), 1u);
  // Each comma, CR or LF turns into one space. The comma in "lines, one" already had a space after
  // it, hence two spaces; CR LF in the base image also gives two.
  EXPECT_EQ(note.GetStdString(), "two lines  one");
  EXPECT_EQ(rows[0].fTemplateImage.GetStdString(), "a b.png");
  EXPECT_EQ(rows[0].fBaseImage.GetStdString(), "c  d.png");
  // Guards the column positions: had the comma in a,b.png survived, each later field would sit one
  // column further right and the angle would be read from the colour's 1.000000.
  EXPECT_EQ(rows[0].fAngleTol, 180u);
}

TEST_F(ImageTestFiles, EachSettingsFileKeepsItsOwnBackupForCancel) {
  WriteImageTestSettingsFile(dir.Get(), TXString("Front"), TXString(), {Entry("front.png", "f.png")});
  WriteImageTestSettingsFile(dir.Get(), TXString("Top"), TXString(), {Entry("top.png", "t.png")});
  // Taken after the first writes, which made no backups because no earlier files existed.
  const std::string front = Read(folder / "Front.csv"), top = Read(folder / "Top.csv");
  // Two saves of each: the backup holds the file as it was before the first.
  WriteImageTestSettingsFile(dir.Get(), TXString("Front"), TXString(), {});
  // The second save must leave the existing backup alone; otherwise it would hold the empty list
  // saved just before, and cancel could not bring back front.png.
  WriteImageTestSettingsFile(dir.Get(), TXString("Front"), TXString("x"), {Entry("other.png", "o.png")});
  WriteImageTestSettingsFile(dir.Get(), TXString("Top"), TXString(), {});
  EXPECT_EQ(Read(folder / "Front_settings_old.csv"), front);
  EXPECT_EQ(Read(folder / "Top_settings_old.csv"), top);
  // Cancel restores each file from its own backup and removes it.
  EXPECT_TRUE(RestoreImageTestSettingsBackup(dir.Get(), TXString("Front")));
  EXPECT_EQ(Read(folder / "Front.csv"), front);
  // With the backup gone, the second restore has nothing to work from and returns false.
  EXPECT_FALSE(std::filesystem::exists(folder / "Front_settings_old.csv"));
  EXPECT_FALSE(RestoreImageTestSettingsBackup(dir.Get(), TXString("Front")));
  // OK keeps the edit and drops the backup.
  DropImageTestSettingsBackup(dir.Get(), TXString("Top"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Top_settings_old.csv"));
  EXPECT_NE(Read(folder / "Top.csv"), top);
  ExpectNoViolations();
}

TEST_F(ImageTestFiles, DefaultFileOfABaseImageIsNeverReplaced) {
  // The content is no picture, yet the defaults are still written: they depend on the file's name,
  // which fills both the template and the base column.
  Write("Top_base.png", "not read");
  WriteDefaultImageTestSettings(File("Top_base.png").Get());
  const std::string expected = std::string(kImageTestSettingsHeader) +
                               "\nTop_base.png,700,FALSE,1,TRUE,700.000000,0.990000,0.000000,5,Top_base.png";
  // Compares the whole file: a bare line feed after the header, no note, and no line end after the
  // row.
  EXPECT_EQ(Read(folder / "Top_base.csv"), expected);
  Write("Top_base.csv", "edited");
  WriteDefaultImageTestSettings(File("Top_base.png").Get());
  EXPECT_EQ(Read(folder / "Top_base.csv"), "edited");
  TXString note;
  // The edited file has to go first, or the next call would leave it in place.
  std::filesystem::remove(folder / "Top_base.csv");
  WriteDefaultImageTestSettings(File("Top_base.png").Get());
  const auto rows = ReadBack("Top_base.csv", note);
  // The last line counts as a row although no line end follows it.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fSensitivity, 700u);
  EXPECT_DOUBLE_EQ(rows[0].fHistDiff, 0.99);
  EXPECT_EQ(rows[0].fAngleTol, 5u);
  EXPECT_TRUE(rows[0].fEntireImage);
  EXPECT_EQ(rows[0].fBaseImage.GetStdString(), "Top_base.png");
}

// All bounds are inclusive: 1000 passes, 1000.5 and 1001 fail. The unsigned fields cannot be
// negative; -1 becomes 4294967295 and is caught by the upper bound.
TEST(ImageTestValidation, BoundsOfEveryValue) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*edit)(ImageTestSettings&);
    const char* line;  // the failing line, or null for valid
  } cases[] = {
      {"bounds met", [](ImageTestSettings& e) { e.fSensitivity = 1000; e.fAngleTol = 180; e.fColor = 1.0; e.fMeanSqr = 1000; e.fHistDiff = 1; }, nullptr},
      {"lower bounds met", [](ImageTestSettings& e) { e.fSensitivity = 0; e.fAngleTol = 0; e.fColor = 0; e.fMeanSqr = 0; e.fHistDiff = 0; }, nullptr},
      {"empty base", [](ImageTestSettings& e) { e.fBaseImage = TXString(); }, "Base Image cannot be Empty\n"},
      {"mean square", [](ImageTestSettings& e) { e.fMeanSqr = 1000.5; }, "Incorrect Sensitivity value for Full Image, value should be in the range of 0 - 1000.\n"},
      {"mean square below", [](ImageTestSettings& e) { e.fMeanSqr = -0.1; }, "Incorrect Sensitivity value for Full Image, value should be in the range of 0 - 1000.\n"},
      {"histogram", [](ImageTestSettings& e) { e.fHistDiff = 1.01; }, "Incorrect Histographic Difference value for Full Image, value should be in the range of 0 - 1.\n"},
      {"histogram below", [](ImageTestSettings& e) { e.fHistDiff = -0.01; }, "Incorrect Histographic Difference value for Full Image, value should be in the range of 0 - 1.\n"},
      {"sensitivity", [](ImageTestSettings& e) { e.fSensitivity = 1001; }, "Incorrect Sensitivity value, value should be in the range of 0 - 1000.\n"},
      {"negative sensitivity", [](ImageTestSettings& e) { e.fSensitivity = uint32_t(-1); }, "Incorrect Sensitivity value, value should be in the range of 0 - 1000.\n"},
      {"colour", [](ImageTestSettings& e) { e.fColor = 1.0001; }, "Incorrect Color value, value should be in the range of 0 - 1.\n"},
      {"colour below", [](ImageTestSettings& e) { e.fColor = -0.5; }, "Incorrect Color value, value should be in the range of 0 - 1.\n"},
      {"angle", [](ImageTestSettings& e) { e.fAngleTol = 181; }, "Incorrect Angle tolerance value, value should be in the range of 0 - 180.\n"},
      {"negative angle", [](ImageTestSettings& e) { e.fAngleTol = uint32_t(-1); }, "Incorrect Angle tolerance value, value should be in the range of 0 - 180.\n"},
  };
  const std::string head = "one or more incorrect settings values, please fix the below errors and try again.\n";
  for (const Case& c : cases) {
    ImageTestSettings e = Entry("t.png", "b.png");
    c.edit(e);
    TXString message("x");
    EXPECT_EQ(ValidateImageTestSettings(e, message), c.line == nullptr) << c.what;
    // The validator appends to the caller's text, as the leading x shows, and adds the head line
    // even for a valid entry. Only the return value tells whether the entry passed, not an empty
    // message.
    EXPECT_EQ(message.GetStdString(), "x" + head + (c.line ? c.line : "")) << c.what;
  }
  // Every failed check adds its line, in order.
  ImageTestSettings e;
  // The base image is empty from the start, so three checks fail here, while the untouched
  // histogram, sensitivity and angle add no line.
  e.fMeanSqr = -1;
  e.fColor = 2;
  TXString message;
  EXPECT_FALSE(ValidateImageTestSettings(e, message));
  EXPECT_EQ(message.GetStdString(), head + "Base Image cannot be Empty\n" +
                                        "Incorrect Sensitivity value for Full Image, value should be in the range of 0 - 1000.\n" +
                                        "Incorrect Color value, value should be in the range of 0 - 1.\n");
}

TEST(ImageTestResults, VerdictOfResultsFiles) {
  const std::string head = "Template Image File,Sensitivity,Solid Search,Num000 Matches,Entire image,Mean Sqr,Hist diff,Color,Angle tol,Base Image,Result";
  // Ten fields and a trailing comma, so appending the verdict gives the eleven columns of the
  // header. "Pass,extra" makes twelve, and such a line is skipped just like a short one.
  const std::string row = "t.png,700,FALSE,1,TRUE,700.0,0.99,0.0,5,b.png,";
  struct Case {
    std::vector<std::string> lines;
    // Needs at least one usable row: a header alone or no lines at all is not a pass. One failing
    // row fails the run even when passing rows follow, and the word Pass matches in any letter
    // case.
    bool passed;
    size_t rows;
  } cases[] = {
      {{head}, false, 0},
      {{}, false, 0},
      {{head, "t.png,700,FALSE", row + "Pass,extra"}, false, 0},
      {{head, row + "Pass"}, true, 1},
      {{head, row + "pASS", "short,line", row + "PASS"}, true, 2},
      {{head, row + "Fail", row + "Pass"}, false, 1},
      {{head, row + "Pass", row + "Failed", row + "Pass"}, false, 2},
      {{row + "Fail", row + "Pass"}, true, 1},  // the first line is the header, whatever it holds
  };
  for (const Case& c : cases) {
    TXStringArray lines;
    for (const std::string& l : c.lines) lines.Append(TXString(l));
    const ImageTestRunResult r = EvaluateImageTestResults(lines);
    EXPECT_EQ(r.fAllPassed, c.passed) << c.lines.size();
    ASSERT_EQ(r.fResults.size(), c.rows) << c.lines.size();
    // Cases without rows have no first result to index.
    if (c.rows) {
      EXPECT_EQ(r.fResults[0].fTemplateImage.GetStdString(), "t.png");
      EXPECT_EQ(r.fResults[0].fSensitivity, 700u);
      EXPECT_EQ(r.fResults[0].fBaseImage.GetStdString(), "b.png");
    }
  }
}

}  // namespace
}  // namespace diagnosticstest
