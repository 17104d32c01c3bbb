// The document: the root of a scene with its object, material, layer,
// render-setting, view-panel and scene-hook lists, its preferences and its
// settings; and the scene file it is stored in.
#pragma once

#include <cstdint>

#include "tessera/Animation.h"
#include "tessera/BaseBitmap.h"
#include "tessera/BaseList2D.h"
#include "tessera/BaseTime.h"
#include "tessera/FilePath.h"
#include "tessera/TakeAccess.h"

namespace Tessera {

class BaseObject;
class BaseMaterial;
class LayerObject;
class RenderData;
class ViewPanel;
class BaseDraw;
class BaseSceneHook;
class RootObject;
class RootLayer;
class RootRenderData;
class RootViewPanel;
class RootSceneHook;
class CKey;

namespace DocumentIds {
constexpr int32_t kType = 110059;
constexpr int32_t kChunkInfo = 110024;
constexpr int32_t kChunkPreferences = 110015;
constexpr int32_t kChunkMaterials = 110308;
constexpr int32_t kChunkObjects = 110107;
constexpr int32_t kChunkLayers = 110134;
constexpr int32_t kChunkRenderData = 110106;
constexpr int32_t kChunkViewPanels = 110123;
constexpr int32_t kChunkSceneHooks = 110125;
constexpr int32_t kSettingsLevel = 15;
constexpr int32_t kLoadObjects = 1;
constexpr int32_t kLoadMaterials = 2;
constexpr int32_t kLoadRequireNewFile = 0x200;
constexpr int32_t kLoadInfoOnly = 0x400;
constexpr int32_t kLoadUpToPreferences = 0x800;
// Element flag bit 28 of a render setting's flag word marks the active one.
constexpr int32_t kActiveRenderDataFlag = 1 << 28;
constexpr int32_t kJpegFormat = 1104;
}  // namespace DocumentIds

// A material list: its members are materials of their stored kind.
class RootMaterial : public RootList2D {
 public:
  using RootList2D::RootList2D;
  // A new member of this list's kind for a type id (null: not accepted).
  virtual BaseList2D* AllocMember(int32_t type);
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override { return WriteMembers(hf, false); }
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
};

// The document's frame rate, time range and loop range.
class DocumentPref : public GeListNode {
 public:
  DocumentPref();
  bool Write(HyperFile* hf) override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  void CopyFrom(const DocumentPref& other);

  double GetFactor() const { return factor_; }
  int32_t GetFrameRate() const { return rate_; }
  BaseTime GetMinTime() const { return min_; }
  BaseTime GetMaxTime() const { return max_; }
  BaseTime GetLoopStart() const { return loopStart_; }
  BaseTime GetLoopEnd() const { return loopEnd_; }
  bool GetFlagA() const { return flagA_; }

  void SetFactor(double f, BaseDocument* = nullptr) { factor_ = f; }
  void SetFlagA(bool f, BaseDocument* = nullptr) { flagA_ = f; }
  void SetFrameRate(int32_t rate, BaseDocument* = nullptr);
  void SetMinTime(const BaseTime& t, BaseDocument* = nullptr);
  void SetMaxTime(const BaseTime& t, BaseDocument* = nullptr);
  void SetLoopStart(const BaseTime& t, BaseDocument* = nullptr);
  void SetLoopEnd(const BaseTime& t, BaseDocument* = nullptr);

 private:
  void ClampLoop();

  double factor_ = 1.0;
  int32_t rate_ = 30;
  BaseTime min_;
  BaseTime max_;
  BaseTime loopStart_;
  BaseTime loopEnd_;
  bool flagA_ = false;
  bool flagB_ = true, flagC_ = true, flagD_ = true, flagE_ = true;
};

class BaseDocument : public BaseList2D {
 public:
  BaseDocument();
  ~BaseDocument() override;
  BaseDocument(const BaseDocument&) = delete;
  BaseDocument& operator=(const BaseDocument&) = delete;

  // A new document with its defaults and its creation data; null when
  // memory runs out.
  static BaseDocument* Alloc();
  static void Free(BaseDocument*& doc) { DeleteObj(doc); }

  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override { return DocumentIds::kType; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;
  // The document pass: after BeginNodeDataCheck, hands the check to every
  // material, every layer with its child layers and every object with its
  // deform cache (or else its cache) and its children. Answers true.
  bool NodeDataCheck(int32_t kind, void* data, void* extra) const override;
  virtual bool BeginNodeDataCheck() const { return true; }

  // Lists and lookups.
  BaseObject* GetFirstObject() const;
  BaseMaterial* GetFirstMaterial() const;
  LayerObject* GetFirstLayer() const;
  RenderData* GetFirstRenderData() const;
  BaseSceneHook* GetFirstSceneHook() const;
  ViewPanel* GetFirstViewPanel() const;
  BaseSceneHook* FindSceneHook(int32_t type) const;
  RootList2D* GetObjectList() const { return objects_; }
  RootList2D* GetMaterialList() const { return materials_; }
  RootList2D* GetLayerList() const { return layers_; }
  RootList2D* GetRenderDataList() const { return renderData_; }
  RootList2D* GetViewPanelList() const { return viewPanels_; }
  RootList2D* GetSceneHookList() const { return sceneHooks_; }

  BaseTime GetTime() const { return time_; }
  void SetTime(const BaseTime& t) { time_ = t; }
  int32_t GetModeA() const { return modeA_; }
  void SetModeA(int32_t m) { modeA_ = m; }
  int32_t GetModeB() const { return modeB_; }
  void SetModeB(int32_t m) { modeB_ = m; }
  int32_t GetRate() const { return prefs_.GetFrameRate(); }
  void SetRate(int32_t rate) { prefs_.SetFrameRate(rate, this); }
  DocumentPref* GetPreferences() { return &prefs_; }
  BaseBitmap* GetPreview() { return &preview_; }
  BaseContainer* GetSettingsContainer(int32_t n) { return (n >= 0 && n < 6) ? &containers_[n] : nullptr; }
  int32_t GetLoadFlags() const { return loadFlags_; }
  void SetLoadFlags(int32_t f) { loadFlags_ = f; }
  int32_t GetFileVersion() const { return fileVersion_; }
  const FilePath& GetDocumentPath() const { return path_; }
  const FilePath& GetDocumentName() const { return name_; }
  void SetDocumentPath(const FilePath& p) { path_ = p; }
  void SetDocumentName(const FilePath& n) { name_ = n; }
  const uint8_t* GetRecord(int32_t n) const { return (n >= 0 && n < 4) ? records_[n] : nullptr; }
  uint8_t GetInfoFlag() const { return infoFlag_; }
  // The key settings as stored.
  KeyDefaultsA& GetKeyDefaultsRecordA() { return keyA_; }
  KeyDefaultsB& GetKeyDefaultsRecordB() { return keyB_; }
  // Set A onto a key (its interpolation, auto tangent mode and the bits of
  // KeyDefaultsA::kBits), and set A taken from a key.
  void GetKeyDefaultsA(CKey* key) const;
  void SetKeyDefaultsA(const CKey* key);
  // The same for set B: a key's own tangent settings, which the key keeps
  // here while a fixed tangent preset is on and takes back at preset 4.
  void GetKeyDefaultsB(CKey* key) const;
  void SetKeyDefaultsB(const CKey* key);

  // The take system's accessor, bound to this document by each call.
  TakeAccess* GetTakeData() {
    takeAccess_.Bind(this);
    return &takeAccess_;
  }
  // Binds the accessor and gives the main take this document (after the
  // take system hook was made or read).
  void BindTakeSystem();

  // Insertion: each sets the element's list and document; false when the
  // element is null or the document lacks the list.
  bool InsertObject(BaseObject* object, BaseObject* parent, BaseObject* pred);
  bool InsertMaterial(BaseMaterial* material, BaseMaterial* pred);
  bool InsertRenderData(RenderData* rd, RenderData* parent, RenderData* pred);
  bool AppendRenderData(RenderData* rd);
  bool InsertLayer(LayerObject* layer, LayerObject* parent, LayerObject* pred);

  // Render settings and views.
  RenderData* GetActiveRenderData();
  void SetActiveRenderData(RenderData* rd);
  int32_t GetViewCount() const;
  BaseDraw* GetView(int32_t n) const;
  BaseDraw* GetActiveView() const;
  BaseDraw* GetRenderView() const;
  BaseObject* GetSceneCamera() const;
  bool SetSceneCamera(BaseObject* camera);
  // A sky object with its sky material, both appended; null on failure.
  BaseObject* CreateSkyObject();
  void GetUnitRange(const GeData* mode, double* minimum, double* maximum) const;

  // The timed nodes (type 465001514) of the settings hook: the first one,
  // and a new one after a reference node of that type (else at the end).
  static BaseList2D* GetFirstHookNode(const BaseDocument* doc);
  static BaseList2D* AddHookNode(BaseDocument* doc, BaseList2D* reference, const BaseTime& time, const String& name);

 private:
  friend bool MergeDocument(BaseDocument*, const FilePath&, int32_t);
  friend BaseDocument* LoadDocument(const FilePath&, int32_t);
  friend bool ReadDocumentFile(BaseDocument*, const FilePath&, int32_t);
  bool ReadInfoChunk(HyperFile* hf, int32_t level);
  bool ReadSettingsChunk(HyperFile* hf, int32_t level);
  bool WriteInfoChunk(HyperFile* hf);
  bool WriteSettingsChunk(HyperFile* hf);
  bool ReadSceneHooks(HyperFile* hf);
  void StoreWriter(int32_t textId, int32_t idId);
  uint8_t* RecordForModeB();
  void EmptyContentLists();
  String WriterText(int32_t textId, int32_t idId) const;

  RootList2D* objects_ = nullptr;
  RootList2D* materials_ = nullptr;
  RootList2D* layers_ = nullptr;
  RootList2D* renderData_ = nullptr;
  RootList2D* viewPanels_ = nullptr;
  RootList2D* sceneHooks_ = nullptr;
  uint8_t infoFlag_ = 0;
  BaseBitmap preview_;
  int32_t loadFlags_ = 3;
  int32_t fileVersion_ = 0;
  BaseTime time_;
  int32_t modeA_ = 11;
  int32_t modeB_ = 200000088;
  int32_t readOnly_ = 200000083;
  uint8_t records_[4][4] = {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}};
  FilePath path_;
  FilePath name_;
  DocumentPref prefs_;
  uint8_t switches_[4] = {0, 0, 0, 0};
  BaseContainer containers_[6];
  TakeAccess takeAccess_;
  KeyDefaultsA keyA_;
  KeyDefaultsB keyB_;
};

// The document a file holds (flags: which lists to read), or null.
BaseDocument* LoadDocument(const FilePath& path, int32_t loadFlags);
// Reads a whole file into an existing (empty) document: the stream opened
// for reading, read and closed. On failure the document's lists are emptied
// again and the answer is false.
bool ReadDocumentFile(BaseDocument* doc, const FilePath& path, int32_t loadFlags);
// Loads a file and moves its contents into the document.
bool MergeDocument(BaseDocument* doc, const FilePath& path, int32_t loadFlags);
// Writes an element (usually a document) as a scene file.
bool SaveDocument(BaseList2D* element, const FilePath& path);

// The writer text of this library and an application name.
String LibraryWriterText(const String& appName);

}  // namespace Tessera
