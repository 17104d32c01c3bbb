// The texture import: packages downloaded from the online texture service
// in the host's web dialog become textures with their shader maps, image
// resources or both in the active document. One import record per
// completed download carries the settings and what the package describes.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "kx/kxerror.h"
#include "kx/kxfilepath.h"

struct CallBackBlock;

namespace TextureFetch {

// What a package becomes.
inline constexpr int32_t kModeTexture = 5, kModeImage = 6, kModeBoth = 7;
// Flags mask 1: the download dialog closes after an import.
inline constexpr int32_t kCloseAfterImport = 1;
// Name limit of the resources the import makes, in 16-bit units.
inline constexpr int32_t kNameLimit = 63;

struct kx_import_record {
  int32_t version;
  int32_t flags;
  int32_t mode;
  TXString colour_map;  // file name of the main image
  TXString map_4;       // map of shader family 4
  TXString map_2;       // map of shader family 2
  TXString map_3;       // map of shader family 3, converted before use
  TXString width_text;
  TXString height_text;
  double size;  // texture size in document units
  TXString name;
  TXString variant;
  TXString identifier;
  TXString tag_text;
  TXString link_text;
  TXString texture_name;
  TXString image_name;

  kx_import_record() { reset(); }
  // Version 1, flags with only the close-after-import mask, mode 5, every
  // text empty, size 0.
  void reset();
  void copy_from(const kx_import_record& other);
};

// The texts of the module's numbered string lists.
TXString ListText(int16_t list, int16_t index);
// Shows the alert pair (text, advice) of list 11480 that starts at `first`.
void ImportAlert(int16_t first);

// ---- the download folder (the host's settings folder and the subfolder
// named 11476/1) ----

// False when the host names no folder, or 11476/1 is no plain name (empty,
// a path, "." or ".."): then nothing is downloaded and nothing deleted.
bool DownloadFolder(kx_file_path& folder);
bool PackagePath(kx_file_path& package);
// Deletes the download folder with its contents (links inside are removed,
// never followed) when it exists.
void DeleteDownloadFolder();
// A plain file or folder name: not empty, no separator, no drive, no NUL,
// not "." or "..".
bool IsPlainName(const TXString& name);
// An archive entry that may be unpacked into the download folder: relative,
// no ".." component, no leading separator, no drive letter, no NUL.
bool IsSafeEntryName(const TXString& name);

// ---- the import chain (each step only after the previous one answered
// true; each failure shows its alert) ----

// Unpacks the package beside itself; entry count and unpacked size are
// bounded by the saved settings "KXImportPellumo" "MaxPackageEntries" and
// "MaxUnpackedBytes".
bool Unpack();
bool ReadDescription(kx_import_record& record);
// Copies the values of a description's elements by their names (list
// 11478); other elements are skipped. Used on the parsed file.
void TakeDescriptionValue(kx_import_record& record, const TXString& element, const TXString& value);
bool MakeNames(kx_import_record& record);
bool ComposeName(kx_import_record& record, int32_t limit, bool forImage);
bool Import(kx_import_record& record);
// The texture's size from the width and height texts ("," read as "."); the
// image's pixel width and height keep the proportions when only the height
// is given.
double TextureSize(const kx_import_record& record, int32_t imageWidth, int32_t imageHeight);
// The five search tags of a texture or image resource.
std::vector<TXString> ResourceTags(const kx_import_record& record);

// ---- settings (the KX plug-in settings file, entry 143) ----

kxerror LoadSettings(kx_import_record& record, int32_t flag);
kxerror SaveSettings(kx_import_record& record);
bool SettingsDialog(kx_import_record& record);

// ---- the web dialog's handlers ----

// Whether the dialog itself follows an address: the service's own pages
// (same scheme and host as 11479/4) and what the host flags; other web
// addresses go to the system browser unless they hold 11479/7.
int32_t OnNavigate(const TXString& address, bool flag);
int32_t OnDownloadTarget(const TXString& address, const TXString& suggested, TXString& target);
int32_t OnDownloadProgress(const TXString& address, bool first, bool completed, bool brokenOff, int32_t percentage);
int32_t OnSettingsButton(int32_t button);
// Runs the web dialog on the service's start page.
void RunWebDialog();

}  // namespace TextureFetch
