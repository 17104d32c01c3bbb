// The document file: what a document writes into its chunk, how reading
// hands each chunk on, and loading, merging and saving scene files.
#include <cstdint>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/DebugStop.h"
#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Layer.h"
#include "tessera/Material.h"
#include "tessera/RenderData.h"
#include "tessera/SceneHook.h"
#include "tessera/View.h"

namespace Tessera {
namespace {

// Turns a document into nested, numbered chunks and back. Writing puts the info chunk, the base
// data, the non-empty lists, the preferences and the settings chunk inside one outer chunk; when
// reading, Read picks the reader for a chunk by its id. Values inside a chunk carry no names, so
// writer and reader must agree on their order, and the chunk's level tells the reader how many to
// expect. Loading, merging and saving wrap this in a HyperFile that they create, close and delete
// themselves.
constexpr int32_t kChunkInfoLevel = 2;

// A release outside 1 to 6 gets the highest number, 20021, so an unset or newer target is written
// as the latest version.
int32_t InfoVersionForRelease(int32_t release) {
  switch (release) {
    case 1: return 14034;
    case 2: return 15050;
    case 3: return 16025;
    case 4: return 17050;
    case 5: return 18015;
    case 6: return 19039;
    default: return 20021;
  }
}

// Maps stored modes that are no longer kept to 11. Mode 2 also raises the flag, which
// ReadSettingsChunk turns into entry 50016; 8, 10 and anything above 14 change silently, and other
// values, negative ones included, pass through.
int32_t CorrectModeA(int32_t mode, bool* setFlag) {
  *setFlag = false;
  if (mode > 14) return 11;
  if (mode == 2) {
    *setFlag = true;
    return 11;
  }
  if (mode == 8 || mode == 10) return 11;
  return mode;
}

// Old ids become their present ones and unknown ids stay as they are, so an id that is already
// current survives a second pass.
int32_t TranslateModeB(int32_t mode) {
  switch (mode) {
    case 12110: return 200000089;
    case 12111: return 200000090;
    case 12152: return 200000088;
    case 12256: return 200000086;
    case 12572: return 200000084;
    case 12573: return 200000085;
    case 12574: return 200000083;
    default: return mode;
  }
}

// A missing or empty list counts as success and leaves no chunk behind, so a reader must not
// expect one chunk for each list.
bool WriteListChunk(HyperFile* hf, int32_t id, RootList2D* list) {
  if (!list || list->IsEmpty()) return true;
  return hf->WriteChunkStart(id, 0) && list->Write(hf) && hf->WriteChunkEnd();
}

// Reads n containers just to move past them; the values behind them would be misread if the count
// were wrong.
void ReadDroppedContainers(HyperFile* hf, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    BaseContainer dropped;
    hf->ReadContainer(&dropped, true);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing

bool BaseDocument::WriteInfoChunk(HyperFile* hf) {
  const bool preview = preview_.HasStore() || preview_.GetRawSize() > 0;
  // Version, flag, preview flag: the order ReadInfoChunk expects. A new value belongs at the end,
  // with a higher kChunkInfoLevel.
  if (!hf->WriteInt32(InfoVersionForRelease(hf->GetTargetRelease())) || !hf->WriteBool(false) ||
      !hf->WriteBool(preview))
    return false;
  // The image follows only if the flag just written was true, because the reader uses that flag to
  // decide whether to look for one.
  return !preview || hf->WriteImage(&preview_, DocumentIds::kJpegFormat, nullptr, 24);
}

bool BaseDocument::WriteSettingsChunk(HyperFile* hf) {
  if (!hf->WriteChunkStart(DocumentIds::kType, DocumentIds::kSettingsLevel)) return false;
  // The second integer is a fixed old id. ReadSettingsChunk translates 12574 to 200000083, then
  // replaces it with the real modeB_ stored further on, from level 8.
  bool ok = hf->WriteTime(time_) && hf->WriteInt32(modeA_) && hf->WriteInt32(12574);
  // Each byte is stored as a yes or no, so a value such as 5 comes back as 1.
  for (const auto& record : records_)
    for (uint8_t b : record) ok = ok && hf->WriteBool(b != 0);
  for (int i = 0; i < 16; ++i) ok = ok && hf->WriteBool(false);
  ok = ok && hf->WriteFilename(FilePath()) && hf->WriteBool(false) && hf->WriteInt32(0) &&
       hf->WriteFilename(FilePath()) && hf->WriteInt32(0);
  // Containers 0 to 3 are never stored; the slots stay for older readers.
  BaseContainer empty;
  // Four of these fill the slots of containers 0 to 3; the fifth is the one the reader drops
  // before container 4.
  for (int i = 0; i < 5; ++i) ok = ok && hf->WriteContainer(empty);
  ok = ok && hf->WriteContainer(containers_[4]) && hf->WriteContainer(empty);
  for (int i = 0; i < 3; ++i) ok = ok && hf->WriteVector(Vector(0, 0, 0));
  // A blank node fills the slot that the reader passes over with ReadNodeChunks from level 3.
  BaseList2D blank;
  ok = ok && blank.WriteChunk(hf, 0);
  ok = ok && hf->WriteBool(false) && hf->WriteInt32(0) && hf->WriteInt32(0) && hf->WriteFloat(0.5) &&
       hf->WriteFloat(0.5) && hf->WriteBool(false) && hf->WriteBool(false);
  // From here the values belong to levels 5, 6, 7 and 8 in turn: integer, flag, container 5 and
  // modeB_.
  ok = ok && hf->WriteInt32(0) && hf->WriteBool(false) && hf->WriteContainer(containers_[5]) &&
       hf->WriteInt32(modeB_);
  ok = ok && hf->WriteInt32(keyA_.values[0]);
  for (int i = 0; i < 11; ++i) ok = ok && hf->WriteBool(keyA_.bytes[i] != 0);
  // Byte 11 belongs to level 12, the empty container to level 13, and values[1] with bytes 12 to
  // 14 to level 14.
  ok = ok && hf->WriteBool(keyA_.bytes[11] != 0) && hf->WriteContainer(empty) && hf->WriteInt32(keyA_.values[1]);
  for (int i = 12; i < 15; ++i) ok = ok && hf->WriteBool(keyA_.bytes[i] != 0);
  ok = ok && hf->WriteInt32(keyA_.values[2]);
  return ok && hf->WriteChunkEnd();
}

// Puts the current time into the document's own container first, so saving changes the document in
// memory too. The first failing step ends the write with its chunks still open, and the file is
// then of no use.
bool BaseDocument::Write(HyperFile* hf) {
  DateTime now;
  AppLocalNow(now);
  GeData date;
  if (date.InitCustom(DateTimeData::kTypeId, &now)) GetDataContainer()->SetData(2022, date);
  StoreWriter(2003, 2004);
  // The info chunk comes first within the outer chunk so that the file version is known before
  // other content is read. The settings chunk later reuses the outer chunk's id, one step deeper.
  if (!hf->WriteChunkStart(DocumentIds::kType, 0) || !hf->WriteChunkStart(DocumentIds::kChunkInfo, kChunkInfoLevel))
    return false;
  hf->SetDocument(this);
  if (!WriteInfoChunk(hf) || !hf->WriteChunkEnd()) return false;
  if (!BaseList2D::Write(hf)) return false;
  if (!WriteListChunk(hf, DocumentIds::kChunkMaterials, materials_) ||
      !WriteListChunk(hf, DocumentIds::kChunkObjects, objects_) ||
      !WriteListChunk(hf, DocumentIds::kChunkLayers, layers_) ||
      !WriteListChunk(hf, DocumentIds::kChunkRenderData, renderData_) ||
      !WriteListChunk(hf, DocumentIds::kChunkViewPanels, viewPanels_) ||
      !WriteListChunk(hf, DocumentIds::kChunkSceneHooks, sceneHooks_))
    return false;
  if (!prefs_.Write(hf) || !WriteSettingsChunk(hf)) return false;
  return hf->WriteChunkEnd();
}

// ---------------------------------------------------------------------------
// Reading

bool BaseDocument::ReadInfoChunk(HyperFile* hf, int32_t level) {
  int32_t version = 0;
  if (!hf->ReadInt32(&version)) return false;
  // Both the file and the document get the version before any later chunk is read.
  hf->SetFileVersion(version);
  fileVersion_ = version;
  hf->SetDocument(this);
  if (level >= 1) {
    bool flag = false;
    hf->ReadBool(&flag);
    infoFlag_ = flag ? 1 : 0;
  }
  if (level >= 2) {
    bool hasPreview = false;
    if (hf->ReadBool(&hasPreview) && hasPreview) {
      BaseBitmap stored;
      if (!hf->ReadImage(&stored)) return false;
      preview_.FreeContents();
      if (stored.GetRawSize() > 0) {
        FilePath bytes;
        // The stored image holds the compressed preview bytes; it is declared in the enclosing
        // block so that they outlive the decoding below.
        bytes.AttachReadMemory(stored.GetRawData(), stored.GetRawSize());
        if (preview_.Load(bytes, DocumentIds::kJpegFormat, 0) != BitmapResult::kOk) {
          // An undecodable preview costs the preview, not the scene.
          preview_.FreeContents();
          return false;
        }
      }
    }
  }
  // An info-only load ends here, and its result depends on the file's error state alone.
  if (hf->GetLoadFlags() & DocumentIds::kLoadInfoOnly) return hf->GetError() == 0;
  hf->SkipChunk();
  return true;
}

// Mirrors WriteSettingsChunk value by value. Each level test adds what that level appended, so a
// file of level 7 stops after container 5 and keeps the document's other settings as they were.
bool BaseDocument::ReadSettingsChunk(HyperFile* hf, int32_t level) {
  BaseTime t;
  if (hf->ReadTime(&t)) time_ = t;
  int32_t mode = 0;
  if (hf->ReadInt32(&mode)) {
    bool flag = false;
    modeA_ = CorrectModeA(mode, &flag);
    if (flag) GetDataContainer()->SetBool(50016, true);
  }
  if (hf->ReadInt32(&mode)) modeB_ = TranslateModeB(mode);
  for (auto& record : records_) {
    for (uint8_t& b : record) {
      // Starting from false for each byte keeps one entry's value from leaking into the next.
      bool v = false;
      hf->ReadBool(&v);
      b = v ? 1 : 0;
    }
  }
  bool droppedBool = false;
  int32_t droppedInt = 0;
  double droppedFloat = 0;
  FilePath droppedName;
  for (int i = 0; i < 16; ++i) hf->ReadBool(&droppedBool);
  hf->ReadFilename(&droppedName);
  hf->ReadBool(&droppedBool);
  hf->ReadInt32(&droppedInt);
  hf->ReadFilename(&droppedName);
  hf->ReadInt32(&droppedInt);
  // These slots are still read into the document, although WriteSettingsChunk now fills them with
  // empty containers.
  for (int i = 0; i < 4; ++i) hf->ReadContainer(&containers_[i], true);
  ReadDroppedContainers(hf, 1);
  hf->ReadContainer(&containers_[4], true);
  if (level >= 1) ReadDroppedContainers(hf, 1);
  if (level >= 2) {
    Vector v;
    for (int i = 0; i < 3; ++i) hf->ReadVector(&v);
  }
  if (level >= 3) {
    BaseList2D blank;
    blank.ReadNodeChunks(hf, true);
  }
  if (level >= 4) {
    hf->ReadBool(&droppedBool);
    hf->ReadInt32(&droppedInt);
    hf->ReadInt32(&droppedInt);
    hf->ReadFloat(&droppedFloat);
    hf->ReadFloat(&droppedFloat);
    hf->ReadBool(&droppedBool);
    hf->ReadBool(&droppedBool);
  }
  if (level >= 5) hf->ReadInt32(&droppedInt);
  if (level >= 6) hf->ReadBool(&droppedBool);
  if (level >= 7) hf->ReadContainer(&containers_[5], true);
  // Replaces the translated id from the old slot near the start of the chunk.
  if (level >= 8) hf->ReadInt32(&modeB_);
  if (level >= 9) {
    hf->ReadInt32(&keyA_.values[0]);
    for (int i = 0; i < 11; ++i) {
      bool b = false;
      hf->ReadBool(&b);
      keyA_.bytes[i] = b ? 1 : 0;
    }
  }
  // Level 12 must be tested first: levels 10 and 11 hold an integer in this place and end there,
  // while later levels hold byte 11. Levels below 10 match neither branch and fall through to the
  // end.
  if (level >= 12) {
    bool b = false;
    hf->ReadBool(&b);
    keyA_.bytes[11] = b ? 1 : 0;
  } else if (level >= 10) {
    hf->ReadInt32(&droppedInt);
    hf->SkipChunk();
    return true;
  }
  if (level >= 13) ReadDroppedContainers(hf, 1);
  if (level >= 14) {
    hf->ReadInt32(&keyA_.values[1]);
    for (int i = 12; i < 15; ++i) {
      bool b = false;
      hf->ReadBool(&b);
      keyA_.bytes[i] = b ? 1 : 0;
    }
  }
  if (level >= 15) hf->ReadInt32(&keyA_.values[2]);
  hf->SkipChunk();
  return true;
}

// Reads the hooks into a temporary list, then moves them over one by one. A hook of a type the
// document already has takes that hook's place; others go to the end.
bool BaseDocument::ReadSceneHooks(HyperFile* hf) {
  if (!sceneHooks_) return false;
  RootSceneHook read;
  if (!read.ReadChunks(hf, false)) return false;
  while (GeListNode* hook = read.GetFirst()) {
    // Unlinking lets the loop advance and takes the hook out of the temporary list before that
    // list is destroyed.
    GeListNode::Unlink(hook);
    BaseSceneHook* existing = FindSceneHook(hook->GetType());
    if (existing) {
      sceneHooks_->InsertAfter(hook, existing);
      // The document pointer comes from the old hook, so this has to happen before the old hook is
      // deleted.
      hook->SetDocument(existing->GetDocument());
      DeleteObj(existing);
    } else {
      sceneHooks_->InsertLast(hook);
    }
  }
  BindTakeSystem();
  return true;
}

// The base class gets the first chance at a chunk. False means that the chunk was unknown, was
// excluded by the load flags, or failed to read.
bool BaseDocument::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  switch (id) {
    case DocumentIds::kChunkPreferences: return prefs_.Read(hf, id, level);
    case DocumentIds::kChunkInfo: return ReadInfoChunk(hf, level);
    case DocumentIds::kType: return ReadSettingsChunk(hf, level);
    case DocumentIds::kChunkRenderData: return renderData_ && renderData_->ReadChunks(hf, true);
    case DocumentIds::kChunkViewPanels: return viewPanels_ && viewPanels_->ReadChunks(hf, true);
    case DocumentIds::kChunkLayers: return layers_ && layers_->ReadChunks(hf, true);
    case DocumentIds::kChunkObjects:
      if (!(loadFlags_ & DocumentIds::kLoadObjects)) return false;
      return objects_ && objects_->ReadChunks(hf, true);
    case DocumentIds::kChunkMaterials:
      if (!(loadFlags_ & DocumentIds::kLoadMaterials)) return false;
      return materials_ && materials_->ReadChunks(hf, true);
    case DocumentIds::kChunkSceneHooks: return ReadSceneHooks(hf);
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// Files

bool ReadDocumentFile(BaseDocument* doc, const FilePath& path, int32_t loadFlags) {
  if (!doc) return false;
  auto* hf = new HyperFile(doc);
  if (!hf) return false;
  doc->path_ = path.DirectoryPart();
  doc->name_ = path.FilePart();
  doc->loadFlags_ = loadFlags;
  hf->SetLoadFlags(loadFlags);
  bool ok = hf->Open(kIdentDocument, path, kFileRead);
  // With this flag, version 12599 and below is refused before any chunk is read into the document;
  // 12600 passes.
  if (ok && (loadFlags & DocumentIds::kLoadRequireNewFile) && hf->GetFileVersion() <= 12599) ok = false;
  ok = ok && doc->ReadNodeChunks(hf, true) && hf->GetError() == 0;
  // A failed load leaves no partly filled lists, but the path, name and flags set above remain.
  // The document still belongs to the caller.
  if (!ok) doc->EmptyContentLists();
  hf->Close();
  DeleteObj(hf);
  return ok;
}

// The caller owns the result and releases it with BaseDocument::Free; a failed load frees the
// document here and gives null.
BaseDocument* LoadDocument(const FilePath& path, int32_t loadFlags) {
  BaseDocument* doc = BaseDocument::Alloc();
  if (!doc) return nullptr;
  if (!ReadDocumentFile(doc, path, loadFlags)) {
    BaseDocument::Free(doc);
    return nullptr;
  }
  return doc;
}

// Loads the file into a document of its own and moves the contents across, so a file that fails to
// load leaves the target untouched.
bool MergeDocument(BaseDocument* doc, const FilePath& path, int32_t loadFlags) {
  if (!doc) return false;
  BaseDocument* loaded = LoadDocument(path, loadFlags);
  if (!loaded) return false;
  if (loadFlags & DocumentIds::kLoadMaterials) {
    BaseMaterial* after = nullptr;
    while (auto* m = loaded->GetFirstMaterial()) {
      GeListNode::Unlink(m);
      uint8_t guid[16];
      // A fresh GUID keeps materials apart when the same file is merged twice. If none can be
      // made, the material keeps its old one.
      if (AppNewGuid(guid)) m->SetGUID(guid);
      doc->InsertMaterial(m, after);
      after = m;
    }
  }
  if (loadFlags & DocumentIds::kLoadObjects) {
    BaseObject* after = nullptr;
    while (BaseObject* o = loaded->GetFirstObject()) {
      GeListNode::Unlink(o);
      doc->InsertObject(o, nullptr, after);
      // Passing the node just inserted as the next predecessor keeps the order of the file.
      after = o;
    }
  }
  RenderData* afterRd = nullptr;
  // Render data and layers move over whatever the load flags say.
  while (RenderData* rd = loaded->GetFirstRenderData()) {
    GeListNode::Unlink(rd);
    doc->InsertRenderData(rd, nullptr, afterRd);
    afterRd = rd;
  }
  while (LayerObject* layer = loaded->GetFirstLayer()) {
    GeListNode::Unlink(layer);
    doc->InsertLayer(layer, nullptr, nullptr);
  }
  // The moved nodes were unlinked above, so this frees just what stayed behind.
  BaseDocument::Free(loaded);
  return true;
}

bool SaveDocument(BaseList2D* element, const FilePath& path) {
  if (!element) return false;
  // An element that is not a document gives a null pointer here, and is written to a file without
  // a document.
  auto* hf = new HyperFile(dynamic_cast<BaseDocument*>(element));
  if (!hf) return false;
  bool ok = hf->Open(kIdentDocument, path, kFileWrite);
  ok = ok && element->Write(hf);
  // Close runs even after a failed write, and its result counts, as an error may show up only when
  // the file is finished.
  const bool closed = hf->Close();
  ok = ok && closed && hf->GetError() == 0;
  DeleteObj(hf);
  return ok;
}

}  // namespace Tessera
