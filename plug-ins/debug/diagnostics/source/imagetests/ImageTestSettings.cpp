// Image-comparison settings files, their backups and the results verdict.
#include "imagetests/ImageTestSettings.h"

#include <cstdio>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/ui/TextUtils.h"

namespace Yardlow::Debug {

using Filing::IFileIdentifier;
using Filing::IFolderIdentifier;
using Filing::IStdFile;

// The names stand in the order that FormatImageTestSettingsLine writes and
// ParseImageTestSettingsFields reads by index. The literal line in WriteDefaultImageTestSettings
// follows the same order, so moving a column here means moving it in all three.
const char kImageTestSettingsHeader[] =
    "Template Image File,Sensitivity,Solid Search,Num000 Matches,Entire image,Mean Sqr,Hist diff,Color,Angle "
    "tol,Base Image";

namespace {

// Used as a zero-based index, 10 is the field just past an entry: the note in a settings file's
// header, the verdict in a row of a results file.
constexpr size_t kColumns = 10;
constexpr size_t kResultColumns = 11;

// Six decimals are kept: 0.99 becomes "0.990000", and 0.0000004 is written as "0.000000" and reads
// back as zero. snprintf cuts longer text to fit the buffer.
TXString Real(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return TXString(text);
}
const char* Bool(bool v) { return v ? "TRUE" : "FALSE"; }
// Case is ignored, so the "TRUE" that Bool writes matches. Other text, such as "1", "yes" or an
// empty field, reads as false.
bool IsTrue(const TXString& t) { return t.EqualNoCase(TXString("True")); }

// A comma or a line break inside a field would move every later column of
// its line or start a line of its own: they become blanks when written.
TXString FieldText(const TXString& text) {
  TXString out = text;
  out.Replace(TXString(","), TXString(" "));
  out.Replace(TXString("\r"), TXString(" "));
  out.Replace(TXString("\n"), TXString(" "));
  return out;
}

// The identifier only names a place in the folder; the file need not exist yet, as the writers use
// it for new files too. Callers must test for an empty pointer.
YCOMPtr<IFileIdentifier> FileIn(IFolderIdentifier* folder, const TXString& name) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || !folder || file->SetInFolder(folder, name) != 0) return {};
  return file;
}

// A null identifier and a failed query both count as absent.
bool Exists(IFileIdentifier* file) {
  bool exists = false;
  return file && file->ExistsOnDisk(exists) == 0 && exists;
}

}  // namespace

// The number of matches goes before the entire-image flag, although the struct declares them the
// other way round. The column order decides here, not the member order.
TXString FormatImageTestSettingsLine(const ImageTestSettings& e) {
  TXString line = FieldText(e.fTemplateImage);
  line += ",";
  line += TXString::FromInt64(int32_t(e.fSensitivity));
  line += ",";
  line += Bool(e.fSolidSearch);
  line += ",";
  line += TXString::FromInt64(e.fNumMatches);
  line += ",";
  line += Bool(e.fEntireImage);
  line += ",";
  line += Real(e.fMeanSqr);
  line += ",";
  line += Real(e.fHistDiff);
  line += ",";
  line += Real(e.fColor);
  line += ",";
  line += TXString::FromInt64(int32_t(e.fAngleTol));
  line += ",";
  line += FieldText(e.fBaseImage);
  return line;
}

// Fields the line lacks read as empty: zero, false, no name.
ImageTestSettings ParseImageTestSettingsFields(const TXStringArray& fields) {
  auto at = [&](size_t i) { return i < fields.GetSize() ? fields.GetAt(i) : TXString(); };
  ImageTestSettings e;
  e.fTemplateImage = at(0);
  e.fSensitivity = uint32_t(at(1).atoi());
  e.fSolidSearch = IsTrue(at(2));
  e.fNumMatches = at(3).atoi();
  e.fEntireImage = IsTrue(at(4));
  e.fMeanSqr = at(5).atof();
  e.fHistDiff = at(6).atof();
  e.fColor = at(7).atof();
  e.fAngleTol = uint32_t(at(8).atoi());
  e.fBaseImage = at(9);
  return e;
}

void ReadImageTestSettingsFile(IFileIdentifier* settingsFile, TXString& note, const ImageTestSettingsSink& sink) {
  if (!Exists(settingsFile)) return;
  YCOMPtr<IStdFile> reader = QueryHostInterface<IStdFile>(IID_IStdFile);
  TXStringArray lines;
  if (!reader) return;
  // A failed read is treated like an empty file: the note keeps its value and the sink is not
  // called.
  if (reader->ReadAllLines(settingsFile, lines) != 0) lines.Clear();
  for (size_t i = 0; i < lines.GetSize(); ++i) {
    TXStringArray fields;
    TokenizeString(lines.GetAt(i), fields, TXString(","));
    // The first line is taken as the header whatever it holds, so an entry placed there would be
    // lost.
    if (i == 0) {
      if (fields.GetSize() > kColumns) note = fields.GetAt(kColumns);
      continue;
    }
    // A short line is reported but still handed over, with its missing fields empty. An entry with
    // nine fields therefore arrives without a base image, which ValidateImageTestSettings refuses.
    if (fields.GetSize() < kColumns) {
      TXString text("Base Image is not present for the template: ");
      text += fields.GetSize() ? fields.GetAt(0) : TXString();
      text += ", Click on edit settings and add a Base Image for correct results";
      if (gSDK) gSDK->ShowAlert(text, TXString(), false, TXString(), TXString(), TXString());
    }
    // Calling an empty std::function throws, so a caller that only wants the note may pass none.
    if (sink) sink(ParseImageTestSettingsFields(fields));
  }
  reader->Close();
}

TXString ImageTestSettingsBackupName(const TXString& settingsName) {
  TXString name = settingsName;
  name += "_settings_old.csv";
  return name;
}

void WriteImageTestSettingsFile(IFolderIdentifier* folder, const TXString& settingsName, const TXString& note,
                                const std::vector<ImageTestSettings>& entries) {
  if (!folder || settingsName.IsEmpty()) return;
  TXString name = settingsName;
  name += ".csv";
  YCOMPtr<IFileIdentifier> file = FileIn(folder, name);
  if (!file) return;
  // The copy has to come before the writing below, which replaces the old entries. With contents A
  // saved as B and then as C, the backup still holds A.
  if (Exists(file.Get())) {
    YCOMPtr<IFileIdentifier> backup = FileIn(folder, ImageTestSettingsBackupName(settingsName));
    if (backup) file->DuplicateOnDisk(backup.Get(), false);
  }
  YCOMPtr<IStdFile> writer = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!writer) return;
  TXString header(kImageTestSettingsHeader);
  header += ",";
  header += FieldText(note);
  TXStringArray lines;
  lines.Append(header);
  for (const ImageTestSettings& e : entries) lines.Append(FormatImageTestSettingsLine(e));
  writer->WriteAllLines(file.Get(), 0, lines);
}

// False means either that there was no backup or that it could not be copied back. The backup is
// deleted only after a successful copy, so a failed restore can be tried again.
bool RestoreImageTestSettingsBackup(IFolderIdentifier* folder, const TXString& settingsName) {
  YCOMPtr<IFileIdentifier> backup = FileIn(folder, ImageTestSettingsBackupName(settingsName));
  if (!Exists(backup.Get())) return false;
  TXString name = settingsName;
  name += ".csv";
  YCOMPtr<IFileIdentifier> file = FileIn(folder, name);
  if (!file || backup->DuplicateOnDisk(file.Get(), true) != 0) return false;
  backup->DeleteOnDisk();
  return true;
}

// Once the backup is gone, the next save makes a new one from the file as it then stands.
void DropImageTestSettingsBackup(IFolderIdentifier* folder, const TXString& settingsName) {
  YCOMPtr<IFileIdentifier> backup = FileIn(folder, ImageTestSettingsBackupName(settingsName));
  if (Exists(backup.Get())) backup->DeleteOnDisk();
}

void WriteDefaultImageTestSettings(IFileIdentifier* imageFile) {
  if (!imageFile) return;
  TXString imageName, stem;
  IFolderIdentifier* rawFolder = nullptr;
  if (imageFile->GetFileName(imageName) != 0 || imageFile->GetFileNameWithoutExtension(stem) != 0 ||
      imageFile->GetFolder(&rawFolder) != 0 || !rawFolder)
    return;
  YCOMPtr<IFolderIdentifier> folder;
  // GetFolder hands out a raw pointer; attaching it lets the smart pointer release it on each of
  // the returns below.
  folder.Attach(rawFolder);
  stem += ".csv";
  YCOMPtr<IFileIdentifier> file = FileIn(folder.Get(), stem);
  bool exists = false;
  if (!file) return;
  // Only a file the host reports there is kept; a failed query writes it.
  if (file->ExistsOnDisk(exists) == 0 && exists) return;
  YCOMPtr<IStdFile> writer = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!writer || writer->OpenWrite(file.Get(), false, false) != 0) return;
  TXString header(kImageTestSettingsHeader);
  header += "\n";
  writer->WriteString(header, 0);
  TXString line = imageName;
  // The image serves as both template and base, so its name stands in the first and the tenth
  // column. The values between them lie within the ranges that ValidateImageTestSettings accepts.
  line += ",700,FALSE,1,TRUE,700.000000,0.990000,0.000000,5,";
  line += imageName;
  writer->WriteString(line, 0);
  writer->Close();
}

bool ValidateImageTestSettings(const ImageTestSettings& e, TXString& message) {
  // This heading is added even when all checks pass, so callers must go by the return value and
  // not by whether the message is empty.
  message += "one or more incorrect settings values, please fix the below errors and try again.\n";
  bool valid = true;
  auto fail = [&](const char* line) {
    message += line;
    valid = false;
  };
  if (e.fBaseImage.IsEmpty()) fail("Base Image cannot be Empty\n");
  // Both ends of the range are allowed: 0 and 1000 pass, 1000.5 fails.
  if (e.fMeanSqr < 0 || e.fMeanSqr > 1000)
    fail("Incorrect Sensitivity value for Full Image, value should be in the range of 0 - 1000.\n");
  if (e.fHistDiff < 0 || e.fHistDiff > 1)
    fail("Incorrect Histographic Difference value for Full Image, value should be in the range of 0 - 1.\n");
  // The value is unsigned, so one upper bound is enough. A "-5" read from a file has become
  // 4294967291 and fails here as well.
  if (e.fSensitivity > 1000) fail("Incorrect Sensitivity value, value should be in the range of 0 - 1000.\n");
  if (e.fColor < 0 || e.fColor > 1) fail("Incorrect Color value, value should be in the range of 0 - 1.\n");
  if (e.fAngleTol > 180) fail("Incorrect Angle tolerance value, value should be in the range of 0 - 180.\n");
  return valid;
}

// With a header followed by rows reading Pass, Fail and Pass, the result holds two rows and is not
// passed; the third row is never looked at.
ImageTestRunResult EvaluateImageTestResults(const TXStringArray& lines) {
  ImageTestRunResult run;
  bool counted = false, failed = false;
  for (size_t i = 1; i < lines.GetSize() && !failed; ++i) {
    TXStringArray fields;
    TokenizeString(lines.GetAt(i), fields, TXString(","));
    if (fields.GetSize() != kResultColumns) continue;
    ImageTestResult row;
    // Only the entry part of the row is assigned. The parser reads fields 0 to 9, and the verdict
    // in field 10 is taken separately below.
    static_cast<ImageTestSettings&>(row) = ParseImageTestSettingsFields(fields);
    row.fPassed = fields.GetAt(kColumns).EqualNoCase(TXString("Pass"));
    run.fResults.push_back(row);
    counted = true;
    failed = !row.fPassed;
  }
  // Without the counted flag, a results file holding nothing but its header would pass.
  run.fAllPassed = counted && !failed;
  return run;
}

}  // namespace Yardlow::Debug
