// Image-comparison tests: the entries of a reference image's settings file
// (which parts of the image are searched for, and how strictly), the file's
// reading and writing with its backup, the default file of a generated base
// image, the checks of edited values, and the verdict of a results file that
// the comparison script leaves behind.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Yardlow::Debug {

struct ImageTestSettings {
  TXString fTemplateImage;
  uint32_t fSensitivity = 0;
  bool fSolidSearch = false;
  bool fEntireImage = false;
  double fMeanSqr = 0;
  double fHistDiff = 0;
  int32_t fNumMatches = 0;
  double fColor = 0;
  uint32_t fAngleTol = 0;
  TXString fBaseImage;
};

struct ImageTestVerdict {
  bool fPassed = false;
};

// The verdict first, then the ten values of the entry.
struct ImageTestResult : ImageTestVerdict, ImageTestSettings {};

struct ImageTestRunResult {
  bool fAllPassed = false;
  std::vector<ImageTestResult> fResults;
};

using ImageTestSettingsSink = std::function<void(const ImageTestSettings&)>;

// The header line of a settings file without its note.
extern const char kImageTestSettingsHeader[];

// The entries of a settings file in file order; a header with a note beyond
// its ten columns sets the note, otherwise the note keeps its value. A
// missing file hands nothing over.
void ReadImageTestSettingsFile(Filing::IFileIdentifier* settingsFile, TXString& note,
                               const ImageTestSettingsSink& sink);

// Writes "<settingsName>.csv" in the folder with the note and the entries.
// Before the first save the file is copied to its own backup (see
// ImageTestSettingsBackupName), which later saves leave as it is.
void WriteImageTestSettingsFile(Filing::IFolderIdentifier* folder, const TXString& settingsName,
                                const TXString& note, const std::vector<ImageTestSettings>& entries);

// The backup of one settings file. Every settings file of a folder keeps its
// own, so that a folder of several reference images never restores one
// image's entries into another's file.
TXString ImageTestSettingsBackupName(const TXString& settingsName);
// Puts the backup back over the settings file and removes it (a cancelled
// edit); true when there was one. DropImageTestSettingsBackup removes it
// (the edit was kept).
bool RestoreImageTestSettingsBackup(Filing::IFolderIdentifier* folder, const TXString& settingsName);
void DropImageTestSettingsBackup(Filing::IFolderIdentifier* folder, const TXString& settingsName);

// The default settings file of a generated base image, beside it and named
// after it; an existing settings file is never replaced.
void WriteDefaultImageTestSettings(Filing::IFileIdentifier* imageFile);

// Checks edited values; every failed check appends its line to the message.
bool ValidateImageTestSettings(const ImageTestSettings& entry, TXString& message);

// One entry line and its reading (ten columns in the header's order).
TXString FormatImageTestSettingsLine(const ImageTestSettings& entry);
ImageTestSettings ParseImageTestSettingsFields(const TXStringArray& fields);

// The rows of a results file's lines (the first line is the header): only
// lines of exactly eleven fields count, and the run passed when at least one
// counts and every one read "Pass"; the evaluation stops at the first fail.
ImageTestRunResult EvaluateImageTestResults(const TXStringArray& lines);

}  // namespace Yardlow::Debug
