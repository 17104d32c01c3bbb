// The Revit import: the import state, the element readers and their
// protocol extension, the kit's start-up, the file driver, the vectorising
// device and view, and the importer the service creates per operation.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CFormatString.h"
#include "HostDocuments.h"
#include "HostTypes.h"
#include "IImportExportRevit.h"
#include "OdBim.h"
#include "TXGenericArray.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/tools/StringConv.h"

class IIFCSupport;

namespace YDFC::YDObjects {
class YDTextureObj;
}

namespace RevitImport {

class ExSimpleView;

// The marker the import puts on the layers it makes.
inline constexpr OSType kRevitLayerTag = ('r' << 24) | ('v' << 16) | ('t' << 8) | 'l';
// Name series "-1" .. "-999" for names already taken.
inline constexpr int kMaxNameSuffix = 999;
inline constexpr size_t kMaxSymbolNameLength = 58;
// The built-in parameters of a family's name (of a type or a wall) and of a
// type's name.
inline constexpr int64_t kFamilyNameParam = -1002002, kTypeNameParam = -1002001;

// The default set: the model through a 3D view of its own, its geometry as
// meshes, textures and native objects on.
struct SRevitImportOptions {
  bool activeView = false;
  bool model3D = true;
  bool all3D2D = false;
  bool polygons3D = false;
  bool solids = false;
  bool meshes = true;
  bool textures = true;
  bool native = true;
};
// Eight option bytes, as the service's callers pass them.
static_assert(sizeof(SRevitImportOptions) == 8);

// The state of one import, shared by the driver, the view and the readers.
class CRevitFileImport {
 public:
  virtual ~CRevitFileImport() { drawnElements.clear(); }
  // The imported file's name with its extension, and its full path.
  TXString fileName;
  TXString fullPath;
  // The names of the named objects this import made: symbol definitions,
  // record formats, textures, wall and slab styles.
  TXGenericArray<TXString> createdSymbolNames{0, 10};
  // The symbol definitions made by name (GetOrCreateSymbolDefinition).
  TXGenericArray<TXString> readerDefinitionNames{0, 10};
  // Every layer this import made or took over, in the order of use.
  TXGenericArray<TXString> importLayerNames{0, 10};
  bool is3DView = false;
  // The family flag, and the family marker: set with it, cleared once the
  // family's symbol definition exists.
  bool isFamilyFile = false;
  bool familyInstancePending = false;
  // Off until the import operation sets them.
  bool optActiveView = false, opt3DModel = false, optAll3D2D = false, opt3DPolygons = false, optSolids = false,
       optMeshes = false, optTextures = false, optNative = false;
  OdArray<OdBmObjectPtr> convertedWallElements;  // the walls made host walls, in element order
  // Entry i is the host wall made from wall i of convertedWallElements.
  TXGenericArray<KDObjectHandle> createdWalls{0, 10};
  // Pairs of host walls the join pass has handled.
  TXGenericArray<KDObjectHandle> joinedFirstWalls{0, 10}, joinedSecondWalls{0, 10};
  TXGenericArray<KDObjectHandle> createdSlabs{0, 10};
  OdArray<OdBmObjectId> shaftOpeningSketchIds;  // the shaft openings' sketches, in element order
  // The elements already output through a view: none is output twice.
  // Emptied only when the file import goes.
  OdArray<OdBmObjectId> drawnElements;
  KDObjectHandle viewportAnnotationGroup = nullptr;  // of the 2D view's viewport
  KDObjectHandle viewport = nullptr;                 // the 2D view's viewport
  // The view draws a family type's geometry into the host's import-symbol
  // container while the symbol-geometry flag is set, each element's entity
  // given importMatrix (world to the definition's coordinates for an
  // instance drawn where it stands; the identity otherwise).
  YDFC::Math::YDTransformMatrix importMatrix;
  int32_t savedFillPattern = 0;  // the document's default fill before the import
  // The family symbol definition: it gathers a family file's objects (the
  // finishing pass moves them in).
  KDObjectHandle familyContainer = nullptr;

 private:
  YDFC::Tools::CRGBColor fColor{255, 255, 255};

 public:
  bool inImportSymbol = false;

 private:
  KDObjectHandle fTexture = nullptr;

 public:
  // Set while the batch import runs. The summary of the import's services
  // has no reader choose a level layer then; the descriptions of the
  // readers, which define each reader's layer choice, have only some of
  // them skip it (the wall, floor and ramp readers choose theirs), and
  // they decide.
  bool batchImport = false;
  // The batch import's choices and run: its five choices, the files chosen,
  // the source and destination folders, and the counts of the files
  // examined, imported, not family files and failed.
  bool batchChoices[5] = {false, false, false, false, false};
  TXGenericArray<TXString> batchFiles{0, 10};
  TXString batchSourceFolder, batchDestinationFolder;
  uint32_t batchExamined = 0, batchSuccessful = 0, batchNotRfa = 0, batchFailed = 0;
  // True while the kit draws a view into the document.
  bool vectorising = false;
  bool versionPartlySupported = false;
  bool batchIntoCurrentFile = false;
  // The model being imported, while the file driver holds it open.
  const OdBmDatabase* database = nullptr;
  std::vector<int64_t> markedOpenings;  // wall openings given a marker group
  ExSimpleView* currentView = nullptr;  // the view drawing now
  std::vector<KDObjectHandle> placedSymbols;
  std::vector<std::pair<int64_t, TXString>> familyDefinitions;  // family type id, definition name
  std::vector<TXString> alerts;  // texts of the alerts shown, for the caller's result
  bool inLayoutSetup = false;

  // Sets the four batch counts to 0; answers 0.
  int32_t ResetBatchCounters() {
    batchExamined = batchSuccessful = batchNotRfa = batchFailed = 0;
    return 0;
  }

  void SetOptions(const SRevitImportOptions& o);
  // Empties what one import gathered (the names, handles and ids it made or
  // handled), so that the same state can take another import.
  void ClearImportLists();
  // Empties what names the elements of the model just read and the host
  // objects the finishing passes work on (the walls, slabs, shafts, drawn
  // elements, marked openings and placed family definitions); the names
  // the import made stay.
  void ClearModelLists();
  // The colour new objects are drawn in; white until the model gives one.
  YDFC::Tools::CRGBColor& SetCurrentColor(const YDFC::Tools::CRGBColor& c) {
    fColor.red = c.red, fColor.green = c.green, fColor.blue = c.blue;
    return fColor;
  }
  YDFC::Tools::CRGBColor GetCurrentColor() const { return fColor; }
  void SetCurrentTexture(KDObjectHandle texture) { fTexture = texture; }
  KDObjectHandle GetCurrentTexture() const { return fTexture; }

  // The name to give a new named object: the name itself when no object
  // holds it or this import made it, else the host's free variant of it
  // (empty when the host has none).
  TXString GetUniqueName(const TXString& name) const;
  // The symbol-geometry flag: while it is set, what is drawn goes into the
  // import-symbol container with the instance transform.
  void SetSymbolGeometryFlag(bool on) { inImportSymbol = on; }
  bool GetSymbolGeometryFlag() const { return inImportSymbol; }
  // The imported file's name without its folder and its four-character
  // extension.
  TXString FileStem() const;

  // The finishing passes, in this order after the element pass: the walls
  // joined as the model joins them, the walls' openings cut as holes, the
  // shafts cut out of the slabs they pass through.
  // Each reads the model it finishes through database; none runs without it.
  void JoinImportedWalls();
  void CreateWallHoles();
  void CutShaftOpenings();

};

// Feet to host millimetres; kit angles (radians) to host degrees.
inline double ToMm(double feet) { return feet * kOdFeetToMm; }
// The host keeps y before x: points are made by name.
inline WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
double VectorAngleDeg(double x, double y);
// Deletes an object so that undo brings it back: the host has it recorded
// before the deletion.
void DeleteWithUndo(KDObjectHandle object);
// Puts the import's marker on a layer: the 'rvtl' block of one value '1'.
void MarkImportLayer(KDObjectHandle layer);

// Cuts a UTF-8 text to at most `bytes` bytes without splitting a character.
std::string CutUtf8(const std::string& text, size_t bytes);
// The first free name of the series name, name-1 .. name-999 for which
// `taken` answers false; empty when every one is taken.
template <class Taken>
TXString FirstFreeName(const TXString& name, Taken taken) {
  if (!taken(name)) return name;
  for (int i = 1; i <= kMaxNameSuffix; ++i) {
    CFormatString number(TXString("%d"));
    number << int32_t(i);
    TXString candidate = name + TXString("-") + number.Format();
    if (!taken(candidate)) return candidate;
  }
  return TXString();
}

// The IFC entity a family type's definition carries, by its family's
// category: furniture "IfcFurnishingElement", doors "IfcDoor", windows
// "IfcWindow", anything else "IfcBuildingElementProxy".
TXString IfcEntityOf(const OdBmFamilyBase& family);

// The module's one cached IFC interface: queried once, for the readers and
// the entity's regeneration alike.
extern IIFCSupport* gReaderIfc;

// ---- element readers ----

// An element reader: a protocol extension of the kit's element classes.
// ImportElement answers true when the element is handled, false when it is
// to be drawn as geometry.
// Two descriptions name the reader's operations differently: the readers'
// contract (the family table of readers and how the vectorisation view
// calls them) says ImportElement, SetImportState, IsFamilyFile and
// IsFamilyInstancePending; the reader registration (the class descriptor,
// the block of readers, their registration and look-up) says ReadElement,
// SetFileImport, IsFamilyImport and IsFamilySymbolPending for the same four.
// What a reader does and how it is called is the contract's to say, the
// registration only registers and finds readers: the contract's names hold.
class CRevitElement_Reader : public OdRxObject {
 public:
  static OdRxClass* desc();
  // Makes the reader class, in the second form for the application module
  // given; made a second time it raises the kit's duplicate-key error.
  static OdRxClass* rxInit();
  static OdRxClass* rxInit(OdRxModule* appModule);
  // Deletes the reader class and forgets it; raises the kit's not-found
  // error when there is none.
  static void rxUninit();
  OdRxClass* isA() const override { return desc(); }
  // Asked for the reader class itself a reader answers itself; else the
  // extensions of the reader class, then the kit's look-up.
  OdRxObject* queryX(const OdRxClass* protocol) const override;
  virtual bool ImportElement(const OdBmElement& element) { return false; }
  void SetImportState(CRevitFileImport* state) { fState = state; }
  bool IsFamilyFile() const { return fState && fState->isFamilyFile; }
  bool IsFamilyInstancePending() const { return fState && fState->familyInstancePending; }

  // The readers' contract and the import state's summary of this module name
  // five of these services otherwise (UseLayerForName,
  // GetFamilySymbolDefinition, FindOrCreateDefinition, TruncateSymbolName,
  // ImportFamilyType for ReadTypeParameters);
  // the description of the readers' shared base, which defines what each
  // of them does, names them as here, and its names hold.
  // Chooses or makes the design layer of a level or view ("Elements Layer"
  // for an empty name; "<name>-1" .. "<name>-999" when another layer has
  // the name), makes it active and marks it as the import's, and writes
  // its actual name back. The layer made for a family file is taken over.
  void ActivateLevelLayer(TXString& name);
  // Shortens a name to 58 characters.
  static void LimitNameLength(TXString& name);
  // Fills the record format of that name with the family's type data: the
  // built-in fields ("Type Image", "Keynite", "Model", "Manufacturer",
  // "Type Comments", "URL", "Description", "Assembly Code" as texts,
  // "Cost" a number) in the family's order, then one field per family
  // parameter; once per name and import.
  void ReadTypeParameters(const OdBmFamilyBase& family, const TXString& recordName);
  // The symbol definition of a family file's family and its current type
  // (the file's stem), with the type's data attached; null when no name is
  // free.
  KDObjectHandle CreateFamilySymbol(const OdBmElement& element);
  // The definition of that name this import made, or a new one; the name
  // used is written back. Null when no name of the series is free.
  KDObjectHandle GetOrCreateSymbolDefinition(TXString& name);
  // The material's texture while the "Textures" option is on (ImportMaterial);
  // null otherwise or when none can be made.
  KDObjectHandle GetMaterialTexture(const OdBmMaterial& material);
  // A host texture for a kit material (a class error for another object),
  // its shaders from the material's appearance asset; a texture this import
  // made under the material's name is used again. Null when none is made.
  KDObjectHandle ImportMaterial(const OdRxObject& material);
  // True when this import made a texture of the name (or of a name of its
  // series "name - 1" .. "name - 999" when another object has it), which
  // the argument then holds; false with the argument a name no object has
  // (or the last one tried).
  static bool FindImportedTexture(TXString& name, const CRevitFileImport& import);
  // The shader steps of ImportMaterial; each property may be missing. The
  // transparency and reflectivity steps set imageAdded when they add an
  // image shader.
  static void AddTransparencyShader(std::shared_ptr<OdBmAProperty> transparency, YDFC::YDObjects::YDTextureObj& texture,
                                    const TXString& importedFile, bool& imageAdded);
  static void AddReflectivityShader(std::shared_ptr<OdBmAProperty> reflectivity, YDFC::YDObjects::YDTextureObj& texture,
                                    const TXString& importedFile, bool& imageAdded);
  static void AddBumpShader(YDFC::YDObjects::YDTextureObj& texture, std::shared_ptr<OdBmAProperty> bumpMap,
                            std::shared_ptr<OdBmAProperty> bumpAmount, std::shared_ptr<OdBmAProperty> masonry,
                            std::shared_ptr<OdBmAProperty> ceramic, std::shared_ptr<OdBmAProperty> cutout,
                            const TXString& importedFile);
  // The level name of an element, empty for none.
  TXString LevelName(const OdBmElement& element) const;
  // The elevation of the element's level in feet, 0 for none.
  double LevelElevation(const OdBmElement& element) const;
  // The host wall style for a wall's type (made once per import, one
  // component per layer of the type), and the slab style for a floor's;
  // empty when the element names no type.
  TXString MakeWallStyle(const OdBmElement& wall);
  TXString MakeSlabStyle(const OdBmFloor& floor);
  // Whether a straight wall's profile is a plain one along its location
  // line: a rectangle with upright ends, or one whose bottom runs from the
  // start to the end and whose top runs back, with upright steps only at
  // the ends.
  bool IsPlainWallProfile(const OdBmSWall& wall);
  // Gives a host wall the style of its kit wall's type (none for a wall
  // without one).
  void AssignWallStyle(KDObjectHandle hostWall, const OdBmElement& wall);
  // A family type's name: "<family><separator><type>", the type's family
  // name and type name parameters, cut to 58 characters.
  static TXString FamilyTypeName(const OdBmFamilySymbol& symbol, const char* separator);
  // Whether the straight-wall reader can convert the wall's profile: the
  // first loop of its extrusion profile is of straight lines only.
  bool IsConvertibleHostWall(const OdBmSWall& wall);

 protected:
  CRevitFileImport* fState = nullptr;

 private:
  // The texture name of a material (the host's "-1" when it is taken)
  // through FindImportedTexture.
  bool TextureNameFor(const OdBmMaterial& material, TXString& name) const;
  // A new texture of the name, recorded as this import's and added to the
  // document's texture list; null when the host refuses to add it (the
  // texture stays).
  KDObjectHandle NewImportTexture(const TXString& name);
};

class RvtProtocolExtension {
 public:
  RvtProtocolExtension();
  ~RvtProtocolExtension();
  // Creates the reader class and the readers and attaches each to its
  // element class; nothing when attached already.
  static void Initialize();
  static void Uninitialize();
  static bool IsInitialized();
  struct ReaderBlock;

 private:
  std::unique_ptr<ReaderBlock> fBlock;
};

// ---- kit start-up ----

// The module's kit services: the system side the kit runs on and the
// host-application side that reads and writes databases. One static
// instance per loaded module; its destruction cleans up the kit's static
// data.
class CRevitServices : public ExSystemServices, public OdBmLoaderHostAppServices {
 public:
  ~CRevitServices() override;
  // Characters a font lacks are drawn in no other font.
  OdString getSubstituteFontByChar(const OdGiTextStyle& style, char16_t character, bool& isShx) const override;

  // Start-up: the kit's run-time on this object, graphics, its modules, the
  // label folder and the element readers. A kit error is shown and the
  // remaining steps skipped. Each call runs the whole sequence; true when
  // it ran to its end.
  static bool Start();
  // Shut-down: readers detached, graphics and run-time shut down; a kit
  // error is shown and the remaining steps skipped.
  static void Stop();
  static bool IsStarted();
  static CRevitServices& Instance();
  static OdBmLoaderHostAppServices& HostServices() { return Instance(); }
  static ExSystemServices& SystemServices() { return Instance(); }
};

// ---- the driver ----

class CRevitFile {
 public:
  CRevitFile() = default;
  explicit CRevitFile(CRevitFileImport* state) : fState(state) {}
  virtual ~CRevitFile() = default;
  // The file import that receives the elements of the next import.
  void SetFileImport(CRevitFileImport* state) { fState = state; }
  bool ImportFile(const OdString& path);
  bool ImportViews(OdBmDatabase* db);
  // Takes over the caller's reference to the drawing.
  void ImportView(OdBmDBDrawing* drawing, OdBmDatabase* db);
  void FinishImportedObjects();
  // The name of the layer a 2D view goes on ("Floor Plans-Level 1"; a new
  // layer also takes its sheet number in front); empty for a view not
  // imported.
  static TXString ViewLayerName(const OdBmDBView& view);

  // The export's pass over the document, on the exporter's file: every
  // design layer's objects, in the layer's top view without rendering (both
  // put back afterwards); true.
  bool ExportLayers(OdBmDatabase& db);
  // One object as a Direct Shape, unless it is of a type never exported or
  // stands in an invisible class (doors, windows and symbols go whatever
  // their class).
  void ExportObject(KDObjectHandle object, OdBmDatabase& db);

 private:
  // The layer, viewport and viewport request of a 2D view.
  void SetUpViewLayer(const OdBmDBView& view);
  // The 2D drawing just made, gathered into one group and handed to the
  // view's viewport.
  void HandDrawingToViewport();
  void Alert(const TXString& text, const TXString& advice);
  void AfterImport();
  CRevitFileImport* fState = nullptr;
};

// The eight import options as the service's option bytes and back.
Yardlow::Filing::SImportRevitFlags FlagsOf(const SRevitImportOptions& options);
SRevitImportOptions OptionsOf(const Yardlow::Filing::SImportRevitFlags& flags);

// The batch import's log file.
class CBatchLog;

// The file-import driver of one service operation: each operation imports
// into its own file import, which the Revit database is linked to.
class CRevitImporter {
 public:
  virtual ~CRevitImporter();
  // The file chooser, then the options dialog and the import, the whole
  // bracketed by the host's requests 20861 and 20862.
  bool ImportWithFileChooser();
  // The options dialog, then the import; false when it is not confirmed
  // (a family file's layer is made before it and stays).
  bool ImportFile(Yardlow::Filing::IFileIdentifier* file);
  // Without dialogs, with the eight option bytes given or, for none, the
  // default set; the progress display is not opened.
  bool ImportFileWithOptions(Yardlow::Filing::IFileIdentifier* file, const Yardlow::Filing::SImportRevitFlags* options);
  // The batch import with its dialogs: the choices, a question before target
  // documents are replaced, the log of the run beside the documents (in the
  // user's folder for the current document) and its result; one undo event,
  // taken back when any file failed. True when the choices were not
  // confirmed or every file was imported.
  bool BatchImport();
  // Family files into the active document or each into a new document saved
  // as "<file name>.ydx" in the destination folder, without dialogs; counts
  // into the result record when given. False when any import failed.
  bool BatchImportSilent(const Yardlow::Filing::SBatchImportParams* params, Yardlow::Filing::SBatchImportResult* result);
  const CRevitFileImport& State() const { return fState; }

 private:
  bool ImportGivenFile(Yardlow::Filing::IFileIdentifier* file, bool withDialog, const SRevitImportOptions* options);
  // The batch run's choices, files and folders into the file import, the
  // default option set taken and the counts at 0.
  void TakeBatchChoices(const Yardlow::Filing::SBatchImportParams& params);
  // 2 when the document of a file of the source exists in the destination
  // folder already (every file of the source is looked at), else 0.
  int32_t FindExistingTarget();
  // The file loop of both forms, over the file list, counting into the file
  // import; with a log (the dialog form) each family file is imported with
  // the batch settings into this file import, its progress shown, and a
  // cancel ends the loop; without one each is imported as a single file
  // with the default set. False when any import failed or was cancelled.
  bool ImportBatchFiles(CBatchLog* log);
  // The end of a run: what the imports gathered and the file list emptied.
  void EndBatchRun();
  // The database object first, its link set by each import; then the file
  // import, destroyed before it.
  CRevitFile fFile;
  CRevitFileImport fState;
};

// The document name a family file's batch import saves under: the file's
// name without its folder and extension, then ".ydx"; empty for a name that
// would leave the destination folder.
std::string BatchTargetName(const std::string& sourcePath);

// The callbacks of the host's folder walk in the batch import; the
// environment is the run's file import.
// 2 when the batch destination folder already holds the document the file
// would be saved as, else 0.
int32_t CheckTargetFileExists(const char* path, const char* name, const char* extension, intptr_t value,
                              void* environment);
// Appends the file's path to the batch file list; always 0.
int32_t CollectFolderFile(const char* path, const char* name, const char* extension, intptr_t value,
                          void* environment);
// Hands every file of the folder (of its subfolders too when asked) to the
// callback through the host's folder walk: the answer that stopped it (2),
// else 0, also for a folder that cannot be walked.
int32_t WalkFolderFiles(Yardlow::Filing::FolderWalkCallback callback, const TXString& folder, bool includeSubfolders,
                        void* environment);
// The processor clock the batch log times each import with (the C
// library's, ticking CLOCKS_PER_SEC a second).
using ProcessorClock = std::clock_t (*)();
extern ProcessorClock gBatchClock;

}  // namespace RevitImport
