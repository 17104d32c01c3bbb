/*
 * Imports the standard materials of a ZMD file the user picks as textures in the host document,
 * gathered in a resource folder. Loading fills a map with one entry per cleaned material name,
 * holding the serialized material and the bytes of its bitmaps; a second pass turns each entry
 * into a texture. Bitmap names inside a material are rewritten before it is serialized, so that
 * the stream refers to the names passed along with the bytes. The entry owns its stream, while the
 * import loop frees the bitmap blocks. A menu command and a direct call both lead to the same
 * import.
 */
#include "materials/TextureImport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "HostChoosers.h"
#include "HostFiling.h"
#include "HostServices.h"
#include "ISDK.h"
#include "IZentrikRender.h"
#include "ModuleLink.h"
#include "Paths.h"
#include "TXResourceString.h"
#include "materials/Materials.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseList2D.h"
#include "tessera/DebugStop.h"
#include "tessera/FilePath.h"
#include "tessera/HyperFile.h"
#include "tessera/Material.h"

namespace Lumatrace {

namespace {

namespace fs = std::filesystem;
using Yardlow::Filing::IFileChooserDialog;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IRawOSFile;

constexpr const char* kStrings = "ImportZMDTextures";
constexpr const char* kTextureImportSource = "materials/TextureImport";
constexpr int32_t kStandardMaterialType = 5703, kBitmapShaderType = 5833;
constexpr int16_t kTextureResourceType = 97, kUndoMode = 21;
constexpr int16_t kTextureRequest = 6000;
// Other names tried after the first: name-1 to name-31.
constexpr int kNameAttempts = 31;

TXString Text(const char* key) { return TXModuleStringResource(kStrings, key, 0); }

// A library text as UTF-8 and back.
std::string Utf8(const Tessera::String& text) {
  // The buffer has one byte more than the encoded length, and the resize below cuts it to the
  // count Encode reports. Negative results are raised to 0, which gives an empty string instead of
  // a huge size.
  std::string bytes(size_t(std::max(text.GetEncodedLength(Tessera::Utf8), 0)) + 1, '\0');
  bytes.resize(size_t(std::max(text.Encode(bytes.data(), int32_t(bytes.size()), Tessera::Utf8), 0)));
  return bytes;
}
Tessera::String Library(const std::string& utf8) { return Tessera::String(utf8.c_str(), Tessera::Utf8); }

// Paths as the system names them ("\" taken as a separator too).
std::string SystemPath(std::string path) {
  // CollectMaterialBitmaps looks for "/" to tell a bare file name from a path, so "tex\wood.png"
  // must become "tex/wood.png" first.
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}
bool IsFile(const std::string& path) {
  // The overload with an error code keeps an unreadable or malformed location from throwing; it
  // simply counts as no file.
  std::error_code ec;
  return fs::is_regular_file(fs::path(path), ec);
}

template <class T>
T* Query(const YDIID& id) {
  // The caller receives a reference it must release, which is why results here go straight into a
  // Released guard.
  T* out = nullptr;
  if (JD_YDQueryInterface(id, reinterpret_cast<void**>(&out)) != 0) return nullptr;
  return out;
}
// Gives one reference back at the end of the scope and accepts null. Guards run in reverse order,
// so ReadBitmap lets go of the file before its identifier. Use one guard for each reference, as a
// copy would release it twice.
struct Released {
  IYDUnknown* p;
  ~Released() {
    if (p) p->Release();
  }
};

// The file's bytes through the host's files, or null.
std::pair<uint8_t*, uint64_t> ReadBitmap(const std::string& source) {
  // The block returned comes from new[] and belongs to the caller. Every failure gives a null
  // block with size 0; a status of 0 from the host's interfaces means success.
  auto* id = Query<IFileIdentifier>(IID_IFileIdentifier);
  if (!id) return {nullptr, 0};
  Released releaseId{id};
  bool exists = false;
  if (id->Set(TXString(source.c_str())) != 0 || id->ExistsOnDisk(exists) != 0 || !exists) return {nullptr, 0};
  auto* file = Query<IRawOSFile>(IID_IRawOSFile);
  if (!file) return {nullptr, 0};
  Released releaseFile{file};
  if (file->Open(id, true, false, true, false) != 0) return {nullptr, 0};
  uint64_t size = 0;
  uint8_t* block = nullptr;
  // Empty files and those of 2 GiB or more are refused before any memory is requested.
  if (file->GetFileSize(size) == 0 && size > 0 && size < (uint64_t(1) << 31)) {
    block = new (std::nothrow) uint8_t[size];
    uint64_t count = size;
    // Read reports through `count` how much it delivered. A short read is treated like an error,
    // so no partly filled bitmap is handed on.
    if (block && (file->Read(0, count, block) != 0 || count != size)) {
      delete[] block;
      block = nullptr;
    }
  }
  file->Close();
  return {block, block ? size : 0};
}

// The material written as one chunk into a memory stream; empty on failure.
std::vector<uint8_t> SerializeMaterial(Tessera::BaseMaterial* material) {
  Tessera::MemoryFile memory;
  Tessera::FilePath path;
  // Sends the file's output into `memory`, so nothing is written to disk.
  path.AttachWriteMemory(&memory);
  Tessera::HyperFile hf;
  if (!hf.Open(0, path, Tessera::kFileWrite)) return {};
  const bool written = material->WriteChunk(&hf, kStandardMaterialType);
  // The file is closed before the blocks are read, and on the failing path as well, so the stream
  // is complete by the time it is copied.
  hf.Close();
  std::vector<uint8_t> out;
  if (!written) return out;
  // The memory file may hold its data in several blocks; joining them in index order restores the
  // stream.
  for (int32_t i = 0; i < memory.BlockCount(); ++i) {
    const uint8_t* data = nullptr;
    int64_t size = 0;
    if (memory.GetBlock(i, &data, &size) && size > 0) out.insert(out.end(), data, data + size);
  }
  return out;
}

}  // namespace

TextureInfo::~TextureInfo() {
  delete[] stream;
  // The bitmap blocks belong to whoever took them over (the import frees
  // them once the host has read them).
}

// Replaces one character with one, so the length stays: "Oak/Light" becomes "Oak_Light". Different
// names can meet, as "A/B" and "A:B" both give "A_B", and such materials then share one map entry.
TXString CleanMaterialName(const TXString& name) {
  TXString out = name;
  for (size_t i = 0; i < out.GetLength(); ++i) {
    const char16_t c = out[i];
    if (c == u'/' || c == u'\\' || c == u'"' || c == u':' || c == u'?' || c == u'>' || c == u'<' || c == u'|' ||
        c == u'*')
      out[i] = u'_';
  }
  return out;
}

// Walks a shader list and, through recursion, everything below each shader, pointing bitmap
// shaders at their new names. `records` is shared by the whole walk and holds each source and each
// target once. False is returned only when memory for a record runs out; a missing file is
// skipped.
bool CollectMaterialBitmaps(const std::string& sceneFolder, const std::string& name,
                            std::vector<BitmapRecord>& records, Tessera::BaseList2D* first) {
  for (Tessera::BaseList2D* s = first; s; s = static_cast<Tessera::BaseList2D*>(s->GetNext())) {
    auto* shader = dynamic_cast<Tessera::BaseShader*>(s);
    if (!shader) continue;
    if (!CollectMaterialBitmaps(sceneFolder, name, records, shader->GetDown())) return false;
    if (shader->GetType() != kBitmapShaderType) continue;
    std::string source = SystemPath(Utf8(shader->GetFileName()));
    if (source.empty()) continue;
    // Only a bare name is searched for, first in the scene's "tex" folder and then beside the
    // scene. A name with a folder in it is used as it stands.
    if (source.find('/') == std::string::npos) {
      const std::string inTex = sceneFolder + "/tex/" + source, beside = sceneFolder + "/" + source;
      if (IsFile(inTex)) source = inTex;
      else if (IsFile(beside)) source = beside;
    }
    if (!IsFile(source)) {
      // Left as it is; a file the scene names but nobody has is worth a stop.
      Tessera::DebugStop(__LINE__, kTextureImportSource);
      continue;
    }
    const std::string last = fs::path(source).filename().string();
    std::string target = name + "_" + last;
    const BitmapRecord* same = nullptr;
    // Equal file names from different folders get a number. For material "Oak", "a/wood.png"
    // becomes "Oak_wood.png" and "b/wood.png" becomes "Oak_2_wood.png". A source already recorded
    // ends the search on the first pass.
    for (int n = 2;; ++n) {
      bool taken = false;
      for (const BitmapRecord& r : records) {
        if (r.source == source) same = &r;
        if (r.target == target) taken = true;
      }
      if (same || !taken) break;
      target = name + "_" + std::to_string(n) + "_" + last;
    }
    // A second use of an image takes the existing target, so its bytes are read and passed on once
    // for this material. The pointer is still good because nothing has been added to `records`
    // since it was found.
    if (same) {
      shader->SetFileName(Library(same->target));
      continue;
    }
    try {
      records.push_back({source, target});
    } catch (const std::bad_alloc&) {
      return false;
    }
    // Renamed only once the record exists, so a shader never points to a target without a matching
    // record.
    shader->SetFileName(Library(target));
  }
  return true;
}

// False means the document did not load or memory ran out while collecting. Entries finished
// before that stay in the map, and the caller still uses them.
bool LoadZMDMaterials(const TXString& path, TextureMap& map) {
  const Tessera::FilePath file = ToTesseraPath(path);
  // The library's reader checks every chunk of the file it reads.
  std::unique_ptr<Tessera::BaseDocument, void (*)(Tessera::BaseDocument*)> doc(
      Tessera::LoadDocument(file, 3), [](Tessera::BaseDocument* d) {
        if (d) Tessera::BaseDocument::Free(d);
      });
  if (!doc) return false;
  const std::string folder = fs::path(path.GetStdString()).parent_path().string();
  for (Tessera::BaseMaterial* m = doc->GetFirstMaterial(); m; m = static_cast<Tessera::BaseMaterial*>(m->GetNext())) {
    if (m->GetType() != kStandardMaterialType) continue;
    const TXString name = CleanMaterialName(TXString(Utf8(m->GetName()).c_str()));
    std::vector<BitmapRecord> records;
    if (!CollectMaterialBitmaps(folder, name.GetStdString(), records, m->GetFirstShader())) return false;
    // Names equal but for case share the entry, which takes the latest name.
    TextureInfo& entry = map[name];
    entry.name = name;
    for (const BitmapRecord& r : records) {
      auto [block, size] = ReadBitmap(r.source);
      if (!block) continue;  // missing or unreadable: left out
      // Contents and names are appended as a pair, so the same index in both lists means the same
      // bitmap. An unreadable one is left out of both.
      entry.bitmapContents.emplace_back(block, size);
      entry.bitmapNames.push_back(TXString(r.target.c_str()));
    }
    // Must follow CollectMaterialBitmaps, which has just changed the file names that are written
    // into this stream.
    const std::vector<uint8_t> stream = SerializeMaterial(m);
    // The entry may already hold the stream of an earlier material with the same name. It is freed
    // and cleared first, so that either `continue` below leaves an entry with no stream instead of
    // a dangling pointer. The last material's stream wins, while the bitmaps of all of them add
    // up.
    delete[] entry.stream;
    entry.stream = nullptr;
    entry.streamLength = 0;
    if (stream.empty()) continue;
    entry.stream = new (std::nothrow) uint8_t[stream.size()];
    if (!entry.stream) continue;
    std::copy(stream.begin(), stream.end(), entry.stream);
    entry.streamLength = stream.size();
  }
  return true;
}

KDObjectHandle CreateTextureFromInfo(const TextureInfo& info) {
  // Entries whose material could not be serialized have no stream and yield no texture.
  if (!info.stream || !gSDK) return nullptr;
  KDObjectHandle texture = gSDK->CreateTexture();
  if (!texture) return nullptr;
  // One account of the host has the renaming answer a status, 67108865
  // while another object holds the name; the host's own account of the
  // operation answers yes or no, false when the name cannot be used, and that
  // one defines it: the other names are tried while the host says no.
  bool named = gSDK->SetObjectName(texture, info.name);
  // For "Oak" this tries "Oak-1" up to "Oak-31". If the host refuses them all, the texture is
  // still filled and keeps the name it was created with.
  for (int n = 1; !named && n <= kNameAttempts; ++n) {
    TXString other = info.name;
    other += TXString(("-" + std::to_string(n)).c_str());
    named = gSDK->SetObjectName(texture, other);
  }
  Zentrik::ZMDTextureRequest request;
  request.texture = texture;
  // The stream and the bitmap blocks are lent, not handed over: `info` must keep them alive until
  // HostRequest returns.
  request.stream = info.stream;
  request.streamLength = info.streamLength;
  request.bitmapNames = info.bitmapNames;
  request.bitmapContents = info.bitmapContents;
  gSDK->HostRequest(kTextureRequest, &request, nullptr);
  gSDK->CompleteTexture(gSDK->GetObjectInternalIndex(texture));
  return texture;
}

bool RunZMDTextureImport() {
  if (!gSDK) return false;
  auto* chooser = Query<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return false;
  Released releaseChooser{chooser};
  chooser->SetTitle(Text("importChooseFileDialog_title"));
  chooser->AddFilter(TXString("zmd"), Text("importChooseFileDialog_zmd_filterDescription"));
  chooser->EndFilters();
  // Any nonzero answer ends the import here, before anything has been created in the document.
  if (chooser->RunOpenDialog() != 0) return false;
  IFileIdentifier* file = nullptr;
  if (chooser->GetSelectedFileName(0, &file) != 0 || !file) return false;
  Released releaseFile{file};
  TXString base, fileName, fullPath;
  file->GetFileNameWithoutExtension(base);
  file->GetFileName(fileName);

  KDObjectHandle folder = gSDK->CreateResourceFolder(base, kTextureResourceType);
  // A refused name leads to "Walls-1", "Walls-2" and so on. If no folder can be made, the textures
  // are still created but stay where the host puts them.
  for (int n = 1; !folder && n <= kNameAttempts; ++n) {
    TXString other = base;
    other += TXString(("-" + std::to_string(n)).c_str());
    folder = gSDK->CreateResourceFolder(other, kTextureResourceType);
  }
  if (folder) gSDK->RecordNewObjectForUndo(folder);
  if (file->GetFileFullPath(fullPath) != 0) return false;

  TextureMap map;
  // The result is not needed here: an empty map makes the loop below do nothing, and a partly
  // filled one is still imported.
  LoadZMDMaterials(fullPath, map);
  auto* progress = Query<IProgressDialog>(IID_IProgressDialog);
  Released releaseProgress{progress};
  if (progress) {
    TXString title = Text("import_progresstitle");
    title.Replace(TXString("^0"), fileName);
    progress->SetTitle(title);
    // The bar takes 16 bits. Without the limit, 65536 entries would wrap round to a maximum of 0.
    progress->SetBarMaximum(uint16_t(std::min<size_t>(map.size(), 0xFFFF)));
    progress->SetCanCancel(true);
    progress->Update();
  }
  bool cancelled = false;
  for (auto& [key, entry] : map) {
    // A cancel noted at the end of one round takes effect here, so the texture in hand is always
    // finished and moved first.
    if (cancelled) break;
    if (progress) {
      progress->SetTextLine3(entry.name);
      progress->Update();
    }
    KDObjectHandle texture = CreateTextureFromInfo(entry);
    // The host has read the bitmaps during its request: they are freed here.
    for (auto& content : entry.bitmapContents) delete[] content.first;
    // Clearing the list matters because the sweep after the loop visits every entry again and
    // would otherwise free these blocks twice.
    entry.bitmapContents.clear();
    if (texture && folder) {
      // The move is enclosed by a record before and one after, so undo knows both places of the
      // texture.
      gSDK->RecordObjectBeforeMove(texture);
      gSDK->AddObjectToContainer(texture, folder);
      gSDK->RecordObjectAfterMove(texture);
    }
    if (progress) {
      progress->Advance(1);
      progress->Update();
      progress->IsCancelled(cancelled);
    }
  }
  if (progress) progress->End();
  // Frees the blocks of entries that a cancel kept the loop from reaching; finished entries have
  // empty lists by now.
  for (auto& [key, entry] : map)
    for (auto& content : entry.bitmapContents) delete[] content.first;
  // True means that materials were found in the file. It doesn't tell whether textures were
  // created or the user cancelled.
  return !map.empty();
}

CExtMenuZMDTextureImport::CExtMenuZMDTextureImport(CallBackBlock* block)
    : YDExtensionMenu(block,
                      YDFC::ExtensionSupport::MenuDefinitionByName{1, 0, kStrings, "menu_title", kStrings,
                                                                    "menu_category", kStrings, "menu_helptext", 22,
                                                                    0, 0, nullptr}) {}

Yardlow::Extension::IMenuEventSink* CExtMenuZMDTextureImport::CreateMenuEventSink(IYDUnknown* owner) {
  // If memory runs out the result is null instead of an exception.
  return new (std::nothrow) CExtMenuZMDTextureImport_EventSink(owner);
}

void CExtMenuZMDTextureImport_EventSink::OnMenuCommand() {
  if (!gSDK) return;
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->NameUndoEvent(Text("importZMDTexture_UndoName"));
  // Exceptions stop here, so the undo event opened above is closed on every path and nothing is
  // thrown into the host.
  try {
    RunZMDTextureImport();
  } catch (...) {
  }
  gSDK->EndUndoEvent();
  gSDK->ResourcesChanged(true);
}

// Runs the same import without opening an undo event of its own. The answer is 0 whatever happens,
// so a caller can't tell success from a cancel or a failure.
int32_t CZentrikMaterials::ImportZMDTextures() {
  try {
    RunZMDTextureImport();
  } catch (...) {
  }
  return 0;
}

}  // namespace Lumatrace
