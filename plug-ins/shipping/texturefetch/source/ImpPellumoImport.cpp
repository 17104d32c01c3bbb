// A downloaded texture package into the document: unpacked beside itself
// in the download folder, its XML description read, unique names made for
// the texture and the image, then the texture with its shader maps and the
// image resource created as the settings say.
//
// Everything in a package comes from outside: its entry names must stay in
// the download folder (no "..", no leading separator, no drive, no NUL),
// their number and unpacked size are bounded, and the file names the
// description gives are plain names in that folder, so that no path of the
// description can read or overwrite a file elsewhere.
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "HostDrawing.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IBitmapImage.h"
#include "ISDK.h"
#include "IZipFile.h"
#include "ImpPellumo.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "YCOMPtr.h"
#include "kx/kxconversions.h"
#include "kx/kxfoldersearch.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxpsarray.h"

namespace TextureFetch {
namespace {

using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;

constexpr int16_t kDownloadList = 11476, kKeyList = 11478, kSuffixList = 11481, kTagList = 11482;
constexpr int16_t kApplicationSettingsFolder = 1;
// Bounds of a package unless the saved settings say otherwise.
constexpr uint64_t kDefaultMaxEntries = 256, kDefaultMaxBytes = uint64_t(256) << 20;

uint64_t SavedBound(const char* name, uint64_t fallback) {
  TXString value;
  if (!gSDK->GetSavedSetting(TXString("KXImportPellumo"), TXString(name), value) || value.IsEmpty()) return fallback;
  const std::string text = value.GetStdString();
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
  return end && *end == 0 && text[0] != '-' ? uint64_t(n) : fallback;
}

YCOMPtr<IFileIdentifier> FileAt(const kx_file_path& path) {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (file && path.get_yd_file_identifier(gHostCallBack, file.Get()).failed()) file.Reset();
  return file;
}

// A file of the download folder named by the description; false for a name
// that is not a plain file name or a file that is not there.
bool FileInFolder(const TXString& name, kx_file_path& path) {
  kx_file_path folder;
  if (!IsPlainName(name) || !DownloadFolder(folder)) return false;
  path = folder;
  path.append(name);
  return path.exists(gHostCallBack);
}

TXString Units16(const TXString& text, size_t count) { return count >= text.GetLength() ? text : text.Left(count); }

// The image read into the document from a file of the download folder.
KDObjectHandle ReadImage(const kx_file_path& path) {
  YCOMPtr<IFileIdentifier> file = FileAt(path);
  return file ? gSDK->ImportImageFile(file.Get()) : nullptr;
}

void AttachMap(KDObjectHandle texture, KDObjectHandle image, int32_t family, int32_t type) {
  if (!image) return;
  KDObjectHandle bitmap = gSDK->CreateTextureBitmap(image);
  KDObjectHandle record = gSDK->GetTextureShaderRecord(texture, family, type);
  if (bitmap && record) gSDK->AttachAuxObject(bitmap, record);
}

// The map of family 3 goes through the host's image processor first (its
// steps 34, 33 and 35) and is saved over its file. The map is attached
// afterwards whatever came of it: a conversion the host cannot make leaves
// the file as it was downloaded.
void ConvertMap(const kx_file_path& path) {
  YCOMPtr<IFileIdentifier> file = FileAt(path);
  YCOMPtr<IHostImageFiles> image = QueryHostInterface<IHostImageFiles>(IID_IHostImage);
  YCOMPtr<IHostImageFiles> result = QueryHostInterface<IHostImageFiles>(IID_IHostImage);
  YCOMPtr<IImageProcessor> processor = QueryHostInterface<IImageProcessor>(IID_IImageProcessor);
  if (!file || !image || !result || !processor) return;
  image->LoadFromFile(file.Get());
  processor->TakeImage(image.Get());
  processor->RunStep34();
  processor->RunStep33();
  processor->RunStep35();
  // Saved only when the second image took a result: otherwise there is
  // nothing to save over the file.
  if (result->SetImage(processor.Get(), 2) == 0) result->SaveToFile(file.Get());
}

}  // namespace

void kx_import_record::reset() {
  version = 1;
  flags = 0;
  kx_set_flags(flags, kCloseAfterImport, true);
  mode = kModeTexture;
  for (TXString* t : {&colour_map, &map_4, &map_2, &map_3, &width_text, &height_text, &name, &variant, &identifier,
                      &tag_text, &link_text, &texture_name, &image_name})
    t->Clear();
  size = 0;
}

void kx_import_record::copy_from(const kx_import_record& o) {
  version = o.version;
  flags = o.flags;
  mode = o.mode;
  colour_map = o.colour_map;
  map_4 = o.map_4;
  map_2 = o.map_2;
  map_3 = o.map_3;
  width_text = o.width_text;
  height_text = o.height_text;
  name = o.name;
  variant = o.variant;
  identifier = o.identifier;
  tag_text = o.tag_text;
  link_text = o.link_text;
  texture_name = o.texture_name;
  image_name = o.image_name;
  size = o.size;
}

// The subfolder and package names of the resources are taken only as plain
// names: the run deletes the download folder after each import, and a name
// with a separator or ".." would have it delete a folder outside the
// application's settings (lost data).
bool IsPlainName(const TXString& name) {
  if (name.IsEmpty() || name == TXString(".") || name == TXString("..")) return false;
  for (size_t i = 0; i < name.GetLength(); ++i) {
    const char16_t c = name.GetAt(int64_t(i));
    if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
  }
  return true;
}

bool IsSafeEntryName(const TXString& name) {
  const size_t n = name.GetLength();
  if (n == 0) return false;
  const char16_t first = name.GetAt(0);
  if (first == u'/' || first == u'\\') return false;
  // A drive ("C:") anywhere at the start, and any colon, names another root.
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = name.GetAt(int64_t(i));
    if (c == 0 || c == u':') return false;
  }
  // No component "..", with either separator.
  size_t start = 0;
  for (size_t i = 0; i <= n; ++i) {
    const bool end = i == n || name.GetAt(int64_t(i)) == u'/' || name.GetAt(int64_t(i)) == u'\\';
    if (!end) continue;
    if (i - start == 2 && name.GetAt(int64_t(start)) == u'.' && name.GetAt(int64_t(start + 1)) == u'.') return false;
    start = i + 1;
  }
  return true;
}

bool DownloadFolder(kx_file_path& folder) {
  const TXString sub = ListText(kDownloadList, 1);
  if (!IsPlainName(sub)) return false;
  YCOMPtr<Yardlow::Filing::IApplicationFolders> folders =
      QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
  YCOMPtr<IFolderIdentifier> id = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folders || !id || folders->GetStandardFolderInUserRoot(kApplicationSettingsFolder, id.Get()) != 0) return false;
  if (folder.get_from_yd_folder_identifier(id.Get()).failed()) return false;
  folder.append(sub);
  return true;
}

bool PackagePath(kx_file_path& package) {
  const TXString name = ListText(kDownloadList, 2);
  if (!IsPlainName(name) || !DownloadFolder(package)) return false;
  package.append(name);
  return true;
}

void DeleteDownloadFolder() {
  kx_file_path folder;
  if (DownloadFolder(folder) && folder.folder_exists(gHostCallBack)) folder.delete_folder(gHostCallBack);
}

bool Unpack() {
  kx_file_path package, folder;
  YCOMPtr<IFileIdentifier> file;
  bool exists = false;
  if (PackagePath(package) && DownloadFolder(folder)) file = FileAt(package);
  if (!file || file->ExistsOnDisk(exists) != 0 || !exists) {
    ImportAlert(6);
    return false;
  }
  YCOMPtr<IZipFile> archive = QueryHostInterface<IZipFile>(IID_IZipFile);
  if (!archive || archive->OpenRead(file.Get()) != 0) {
    ImportAlert(8);
    return false;
  }
  // Every name and size is checked before anything is written.
  const uint64_t maxEntries = SavedBound("MaxPackageEntries", kDefaultMaxEntries);
  const uint64_t maxBytes = SavedBound("MaxUnpackedBytes", kDefaultMaxBytes);
  std::vector<TXString> names;
  uint64_t total = 0;
  bool fits = true;
  for (TXString name; fits && archive->GetNextEntryName(name) == 0;) {
    if (name.IsEmpty()) continue;
    uint64_t size = 0;
    fits = IsSafeEntryName(name) && archive->GetEntrySize(name, size) == 0 && names.size() < maxEntries &&
           size <= maxBytes - total;
    total += fits ? size : 0;
    names.push_back(name);
  }
  // An entry the host fails to write is left out and the walk goes on: the
  // later steps say what is missing (the description, the colour map) or
  // skip a missing shader map.
  for (size_t i = 0; fits && i < names.size(); ++i) {
    // Folder entries too are the archive's to make; a file identifier names
    // the folder without the entry's closing separator.
    TXString name = names[i];
    const char16_t last = name.GetAt(int64_t(name.GetLength() - 1));
    if (last == u'/' || last == u'\\') name = name.Left(name.GetLength() - 1);
    kx_file_path target = folder;
    target.append(name);
    if (YCOMPtr<IFileIdentifier> out = FileAt(target)) archive->ExtractEntry(names[i], out.Get());
  }
  archive->Close();
  if (!fits) ImportAlert(8);
  return fits;
}

void TakeDescriptionValue(kx_import_record& r, const TXString& element, const TXString& value) {
  TXString* fields[] = {&r.width_text, &r.height_text, &r.colour_map, &r.map_4, &r.map_2, &r.map_3,
                        &r.name,       &r.variant,     &r.identifier, &r.tag_text, &r.link_text};
  for (int16_t k = 0; k < int16_t(std::size(fields)); ++k)
    if (element.Compare(ListText(kKeyList, int16_t(k + 2))) == 0) {
      *fields[k] = value;
      return;
    }
}

bool ReadDescription(kx_import_record& record) {
  kx_file_path folder;
  if (!DownloadFolder(folder) || !folder.folder_exists(gHostCallBack)) return true;
  kx_ps_array files;
  find_subfiles_in_folder(gHostCallBack, &folder, &files);
  const TXString ending = ListText(kKeyList, 1);
  kx_file_path description;
  bool found = false;
  for (int i = 0; i < files.size() && !found; ++i) {
    TXString name;
    files.get_name(i, name);
    if (name.GetLength() >= 4 && name.Right(4).Compare(ending) == 0) {
      description = folder;
      description.append(name);
      found = true;
    }
  }
  YCOMPtr<IFileIdentifier> file = found ? FileAt(description) : YCOMPtr<IFileIdentifier>();
  bool exists = false;
  if (!file || file->ExistsOnDisk(exists) != 0 || !exists) {
    ImportAlert(14);
    return false;
  }
  YCOMPtr<Yardlow::Filing::IXMLFile> xml = QueryHostInterface<Yardlow::Filing::IXMLFile>(IID_IXMLFile);
  Yardlow::Filing::IXMLFileNode* root = nullptr;
  if (!xml || xml->ReadFile(file.Get()) != 0 || xml->GetRootNode(&root) != 0 || !root) return true;
  Yardlow::Filing::IXMLFileNode* node = nullptr;
  if (root->GetFirstChildNode(&node) == 0) {
    while (node) {
      TXString element, value;
      node->GetNodeName(element);
      node->GetNodeValue(value);
      TakeDescriptionValue(record, element, value);
      Yardlow::Filing::IXMLFileNode* next = nullptr;
      node->GetNextSiblingNode(&next);
      node->Release();
      node = next;
    }
  }
  root->Release();
  return true;
}

bool ComposeName(kx_import_record& r, int32_t limit, bool forImage) {
  const TXString suffix = ListText(kSuffixList, forImage ? 2 : 1);
  const int64_t c = int64_t(r.name.GetLength()), d = int64_t(r.variant.GetLength()),
                e = int64_t(r.identifier.GetLength()), f = int64_t(suffix.GetLength());
  const int64_t L = limit, h = f + 1, l = h + e + 3, m = l + d + 1;
  const TXString tail = TXString("(") + r.identifier + TXString(") ") + suffix;
  TXString result;
  if (m + c + 1 < L) {
    result = r.name + TXString(" ") + r.variant + TXString(" ") + tail;
  } else {
    const int64_t k = L - h - e - 3;
    // A cut to no unit or fewer counts as not fitting: the name is then
    // left out rather than cut to a negative length.
    if (m < L && k - d - 1 > 0)
      result = Units16(r.name, size_t(k - d - 1)) + TXString(" ") + r.variant + TXString(" ") + tail;
    else if (l < L && k > 0)
      result = Units16(r.variant, size_t(k)) + TXString(" ") + tail;
    else
      return false;
  }
  (forImage ? r.image_name : r.texture_name) = result;
  return true;
}

namespace {

// Composes the name and, while a document object has it, the names with
// "_1", "_2", ... (composed for the limit less the suffix); false when
// composing fails. changed: a suffix was needed.
bool UniqueName(kx_import_record& r, bool forImage, bool& changed) {
  if (!ComposeName(r, kNameLimit, forImage)) return false;
  TXString& name = forImage ? r.image_name : r.texture_name;
  for (int32_t n = 1; gSDK->GetNamedObject(name); ++n) {
    const TXString suffix = TXString("_") + TXString::FromInt64(n);
    if (!ComposeName(r, kNameLimit - int32_t(suffix.GetLength()), forImage)) return false;
    name += suffix;
    changed = true;
  }
  return true;
}

}  // namespace

bool MakeNames(kx_import_record& record) {
  bool changed = false;
  if (!UniqueName(record, false, changed) || !UniqueName(record, true, changed)) {
    ImportAlert(16);
    return false;
  }
  if (changed) ImportAlert(18);
  return true;
}

double TextureSize(const kx_import_record& r, int32_t imageWidth, int32_t imageHeight) {
  TXString w = r.width_text, h = r.height_text;
  w.Replace(TXString(","), TXString("."));
  h.Replace(TXString(","), TXString("."));
  double width = w.atof();
  const double height = h.atof();
  if (std::abs(width) <= 1e-8) {
    // kx_metres_to_doc_units and kx_mm_to_doc_units in the import's own
    // account: the KX unit conversions name them kx_metres_to_document_units
    // and kx_mm_to_document_units, and their names hold.
    if (std::abs(height) <= 1e-8) return kx_metres_to_document_units(1.0);
    // The image's proportions, its sizes taken as 16-bit values. A height
    // that comes out 0 (none, or 65536 pixels) would make the size infinite
    // or not a number and the texture unusable: the given height is then
    // taken as the width too.
    const int16_t high = int16_t(imageHeight);
    width = high != 0 ? height * double(int16_t(imageWidth)) / double(high) : height;
  }
  return kx_mm_to_document_units(kx_inch_to_mm(width));
}

std::vector<TXString> ResourceTags(const kx_import_record& r) {
  return {ListText(kTagList, 4) + TXString(" ") + r.identifier, r.name, r.tag_text, r.variant,
          ListText(kTagList, 1) + ListText(kTagList, 2) + r.link_text + ListText(kTagList, 3)};
}

bool Import(kx_import_record& r) {
  kx_file_path folder, colour;
  if (!DownloadFolder(folder) || !folder.folder_exists(gHostCallBack)) return true;
  if (r.colour_map.IsEmpty()) {
    ImportAlert(10);
    return false;
  }
  if (!FileInFolder(r.colour_map, colour)) {
    ImportAlert(12);
    return false;
  }
  TXStringArray tags;
  for (const TXString& t : ResourceTags(r)) tags.Append(t);
  KDObjectHandle last = nullptr;
  if ((r.mode == kModeImage || r.mode == kModeBoth) && !gSDK->GetNamedObject(r.image_name)) {
    if (KDObjectHandle image = ReadImage(colour)) {
      if (KDObjectHandle resource = gSDK->CreateImageResource(image, r.image_name)) {
        gSDK->RecordNewObjectForUndo(resource);
        gSDK->SetResourceTags(resource, tags);
        last = resource;
      }
    }
  }
  if ((r.mode == kModeTexture || r.mode == kModeBoth) && !gSDK->GetNamedObject(r.texture_name)) {
    if (KDObjectHandle image = ReadImage(colour)) {
      KDObjectHandle texture = gSDK->CreateTexture();
      if (texture) {
        gSDK->SetResourceTags(texture, tags);
        const int32_t w = kx_get_object_variable_long(gHostCallBack, image, 530);
        const int32_t h = kx_get_object_variable_long(gHostCallBack, image, 531);
        r.size = TextureSize(r, w, h);
        kx_set_object_variable_real(gHostCallBack, texture, 511, r.size);
        gSDK->SetObjectName(texture, r.texture_name);
        AttachMap(texture, image, 1, 15);
        kx_file_path map;
        if (!r.map_3.IsEmpty() && FileInFolder(r.map_3, map)) {
          ConvertMap(map);
          AttachMap(texture, ReadImage(map), 3, 12);
        }
        if (!r.map_4.IsEmpty() && FileInFolder(r.map_4, map)) AttachMap(texture, ReadImage(map), 4, 41);
        if (!r.map_2.IsEmpty() && FileInFolder(r.map_2, map)) AttachMap(texture, ReadImage(map), 2, 30);
        last = texture;
      }
    }
  }
  if (last) gSDK->RefreshResource(last);
  return true;
}

}  // namespace TextureFetch
