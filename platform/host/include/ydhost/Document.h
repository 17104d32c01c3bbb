// The host's document: objects of the host's node types, addressed by checked
// handles, held in lists (layers, containers, auxiliary lists, resources), with
// attributes, classes, geometry, records, tagged data and an undo that
// reverts everything done inside an event.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "YDTypes.h"

#define YDHOST_API __attribute__((visibility("default")))

namespace ydhost {

// The document's range: no coordinate or length of a document lies farther
// than this from the origin (10^12 mm, a million kilometres). Inside it the
// host's integer geometry (thousandths of a unit) and its exact kernel hold
// every value; beyond it they overflow. A value beyond it is refused where it
// enters: an unquoted number of a session line (a click, a `param`, a
// rectangle, a number typed into a dialog field) and the geometry the host's
// solid routines are handed.
inline constexpr double kDocumentRange = 1e12;
YDHOST_API bool InDocumentRange(double value);

// Node types of the host's drawing data.
enum NodeType : int16_t {
  kTermNode = 0,
  kLineNode = 2,
  kBoxNode = 3,
  kOvalNode = 4,
  kPolygonNode = 5,
  kArcNode = 6,
  kLocus3DNode = 9,
  kTextNode = 10,
  kGroupNode = 11,
  kSymbolNode = 15,
  kSymDefNode = 16,
  kLocusNode = 17,
  kWorksheetNode = 18,
  kPolylineNode = 21,
  kExtrudeNode = 24,
  kPoly3DNode = 25,  // "qPolyNode"
  kLayerNode = 31,
  kHeaderNode = 32,
  kSweepNode = 34,
  kFormatNode = 47,
  kRecordNode = 48,
  kDataNode = 57,
  kWallNode = 68,
  kUserDataNode = 76,
  kCSGTreeNode = 84,
  kParametricNode = 86,
  kRoundWallNode = 89,
  kClassDefNode = 94,
  kPieceWiseNurbsCurveNode = 111,
  kNurbsSurfaceNode = 113,
};

// The name of a node type number ("kLineNode"), empty outside 0..127.
YDHOST_API std::string NodeTypeName(int16_t type);

using ObjectId = uint32_t;  // 0 is no object

// Which list an object is linked into; every object is in at most one.
enum class ListKind : uint8_t { None, Members, Aux, Layers, Resources };

struct Links {
  ObjectId owner = 0;  // container or aux owner; 0 for the document's own lists
  ListKind list = ListKind::None;
  ObjectId prev = 0, next = 0;
  ObjectId first = 0, last = 0;        // members
  ObjectId auxFirst = 0, auxLast = 0;  // auxiliary list
  uint64_t order = 0;  // rises along the list the object is in
};

// Switches by which an attribute follows the object's class.
enum ByClass : uint8_t {
  kFillColorsByClass = 1,
  kPenColorsByClass = 2,
  kFillPatternByClass = 4,
  kLineWeightByClass = 8,
  kLineTypeByClass = 16,
  kArrowHeadsByClass = 32,
};

struct MarkerSetting {
  SMarkerStyle style{};
  bool visible = false;
};

struct ArrowHeads {
  int16_t style = 0;
  int16_t size = 0;
  int16_t value3 = 0;
  bool flag1 = false;
  bool flag2 = false;
};

struct Attributes {
  ColorRecord colors{0, 255, 255, 0};  // fill white on black, pen black on white
  int32_t fillPattern = 1;             // 0 none, 1 solid
  int16_t lineWeight = 10;             // mils
  int16_t lineType = 0;
  ArrowHeads arrows;
  MarkerSetting beginMarker, endMarker;
  uint8_t byClass = 0;
};

// The colour a fill is painted in: a solid fill (pattern 1) shows the fill
// back colour; the other patterns are drawn in their fore colour.
inline uint16_t FillPaintColor(const Attributes& a) {
  return a.fillPattern == 1 ? a.colors.fillBack : a.colors.fillFore;
}

struct Vertex {
  WorldPt pt;
  double radius = 0;
  int16_t type = 0;  // 0 corner; others are curve vertices, kept as given
  bool visible = true;
};

// A typed value as the host keeps it for object variables and record fields.
struct Value {
  int32_t code = -1;  // the tagged value type code; -1 unset
  std::vector<uint8_t> bytes;
};

// Tagged data of one tag: items by id, each an array of elements of one type.
struct TaggedItem {
  int32_t dataType = 0;
  std::vector<uint8_t> bytes;
};
struct TaggedArray {
  std::map<int32_t, TaggedItem> items;
};

struct ClassData {
  Attributes attrs;
  bool useAttributes = false;
  // The class's visibility as the routines read it: 0 shown, -1 hidden, 2
  // greyed; `visible` is false exactly when it is -1 (what the views draw).
  bool visible = true;
  int16_t value963 = 0;
  int32_t value402 = 0;
  bool flag419 = false;
};

struct LayerData {
  int16_t layerType = 1;  // 1 design layer, 2 sheet layer
  double scale = 1.0;
  int16_t view = 0;
  bool viewFlag1 = false, viewFlag2 = false;
  WorldPt point{};
  TransformMatrix matrix{};
  uint8_t viewSettings[16] = {};  // the rest of the layer's view, kept as given
};

struct TextRun {
  int16_t font = 0;
  double size = 10.0;
  uint8_t style = 0;
  int16_t color = 255;
  float lineSpacing = 1;  // of the line the character stands on; 1 single
};

struct TextData {
  std::u16string chars;
  std::vector<TextRun> runs;  // one per character
  TextRun defaults;
  int16_t justification = 1;
  int16_t verticalAlignment = 1;
  double angle = 0;
  int16_t flip = 0;
  int16_t value491 = 0;
  int16_t value507 = 0;
  double value541 = 0;
  bool value543 = false;
  std::map<int16_t, double> reals258;
};

struct WallComponent {
  std::u16string name;
  double width = 0;  // the real value after the name
  int32_t value1405 = 0;
  uint8_t value1419 = 0;
  int32_t fill = 1;
  int16_t fillFore = 0, fillBack = 255;
  uint8_t sides1422[2] = {0, 0};
  int16_t pens[4] = {255, 0, 255, 0};
  uint8_t sides1085[2] = {0, 0};
};

struct WallBreak {
  double offset = 0;
  int16_t kind = 1;
  std::vector<uint8_t> data;
};

struct WallData {
  // A wall's thickness is a finite length, 0 or more, whoever sets it.
  static bool ValidThickness(double t) { return t >= 0 && t <= 1e300; }
  double thickness = 0;
  WorldPt through{};  // round walls
  double heights[4] = {0, 0, 0, 0};
  std::vector<WallBreak> breaks;
  std::vector<WallComponent> components;
  int64_t value = 0;  // the wall value plug-ins write and read back unchanged
};

// The value of a record field; which member holds it follows the type.
struct FieldValue {
  int16_t type = 4;
  int32_t integer = 0;
  bool boolean = false;
  double real = 0;
  int32_t pair[2] = {0, 0};
  std::u16string text;
};

struct FieldDef {
  std::u16string name;
  FieldValue defaultValue;
  uint8_t numStyle = 0, accuracy = 0;  // number style code and accuracy
  std::vector<std::pair<std::u16string, std::u16string>> choices;  // key, display text
  std::u16string displayName;  // shown to the user in place of the name; empty: the name
};

struct FormatData {
  std::vector<FieldDef> fields;
  bool parametric = false;
  bool hidden = false;        // not offered in the record lists
  int16_t version = 0;        // of a parametric format's parameters
  int32_t numericSetting = 0;  // read and written whole by the format's users
  bool option = false;         // the format's option flag (its operation 9)
  std::set<int16_t> hiddenParams, disabledParams, flaggedParams;
};

struct RecordData {
  std::vector<FieldValue> values;  // one per field of the format
};

struct CurvePiece {
  std::vector<WorldPt3> points;
  std::vector<double> values;
};

struct MeshData;  // ydhost/Meshes.h
// A saved view's record: its matrix and the visibility of each layer and
// class (entries of internal index and code: -1 invisible, 0 visible, other
// greyed), in the order the view was saved.
struct ViewEntry {
  int32_t index = 0;
  int16_t visibility = 0;
};
struct ViewData {
  TransformMatrix matrix{};
  std::vector<ViewEntry> layers, classes;
};

struct SolidData {
  int16_t operation = 0;  // 0 union, 1 intersection, 2 subtraction, 3 and 4 sweeps (PathSolids.cpp)
  // Turned sweeps and lofted surfaces (Revolved.cpp): the largest step of a
  // sweep's turn and its rise per turn; the two flags of a loft.
  double segmentAngle = 0, rise = 0;
  bool loftFlags[2] = {false, false};
  // Sweeps along an open path (PathSolids.cpp): the profile's size along the
  // path, t running from 0 at its start to 1 at its end: uniform scaling
  // goes straight from 1 to `sweepFactor`, exponential scaling falls off as
  // e^(-sweepFactor * t). A locked profile plane keeps the profile's
  // orientation of the start all along instead of turning it with the path.
  bool sweepExponential = false, sweepLocked = false;
  double sweepFactor = 1;
};

// Everything of an object but its links: what an undo snapshot keeps.
struct ObjectData {
  int16_t type = 0;
  std::u16string name;
  int32_t classIndex = 1;
  Attributes attrs;
  bool locked = false, selected = false, visible = true;

  std::vector<Vertex> verts;  // polygons, polylines, lines (2), walls (2)
  bool closed = false;
  std::vector<WorldPt3> verts3;
  WorldRect box{};  // boxes, ovals, arcs (the arc's ellipse)
  double startAngle = 0, sweepAngle = 360;
  WorldPt3 location{};  // loci, symbols, parametric objects
  double rotation = 0;
  double bottom = 0, top = 0;  // extrudes
  TransformMatrix matrix{};    // entity matrix of 3D objects
  ObjectId definition = 0;     // symbol definition, record format, parametric format
  OSType tag = 0;              // tagged data blocks, tagged groups
  std::vector<uint8_t> data;   // data blocks

  std::shared_ptr<ClassData> classData;
  std::shared_ptr<LayerData> layer;
  std::shared_ptr<TextData> text;
  std::shared_ptr<WallData> wall;
  std::shared_ptr<FormatData> format;
  std::shared_ptr<RecordData> record;
  std::shared_ptr<std::vector<CurvePiece>> curve;
  std::shared_ptr<SolidData> solid;
  std::shared_ptr<MeshData> mesh;
  std::shared_ptr<ViewData> view;  // saved views (type 43)
  std::map<OSType, TaggedArray> tagged;
  std::map<int16_t, Value> variables;
  // Links to other objects by kind (a tag label holds kind 6 to what it
  // tags, the tagged object kind 17 back); part of the snapshot, so undo
  // restores them with the object.
  struct Association {
    int16_t kind = 0;
    ObjectId object = 0;
  };
  std::vector<Association> associations;
};

struct Object : ObjectData {
  ObjectId id = 0;
  Links links;
};

// Copy-on-write access to the shared parts: a snapshot shares them until one
// side writes.
template <class T>
T& Own(std::shared_ptr<T>& part) {
  if (!part)
    part = std::make_shared<T>();
  else if (part.use_count() > 1)
    part = std::make_shared<T>(*part);
  return *part;
}

// Document-wide state outside the objects.
struct DocState {
  Attributes defaults;
  int32_t activeClass = 1;
  std::vector<ObjectId> classes;  // the class objects in the order made (0: deleted); an id is its class index
  ObjectId activeLayer = 0;
  WorldRect viewRect{500, -500, -500, 500};
  WorldPt userOrigin{};
  std::map<int16_t, std::vector<uint8_t>> preferences;
  std::map<int16_t, std::u16string> textVariables;  // numbered program variables that hold texts
  // The character size of the texts made from now on, in document units:
  // what a user chooses before drawing, so that a plan's labels read at its
  // scale.
  double newTextSize = 10.0;
};

// One step of an open undo event and what reverts it.
struct UndoStep {
  enum Kind : uint8_t { Allocated, Freed, Linked, Unlinked, Changed, StateChanged };
  UndoStep(Kind k, ObjectId i) : kind(k), id(i) {}
  Kind kind;
  ObjectId id = 0;
  Links position;                     // Unlinked: where it was
  std::unique_ptr<ObjectData> before;  // Freed, Changed
  std::unique_ptr<DocState> state;     // StateChanged
};

struct UndoEvent {
  std::u16string name;
  int16_t mode = 0;
  std::vector<UndoStep> steps;
  std::set<ObjectId> touched;  // changed or created in this event
  std::set<ObjectId> recordedForDelete;
  // Resources the event brought in from another file, and the copies it made
  // from objects inside them without recording them as new (see
  // UndoAndDiscardEvent).
  std::set<ObjectId> imported;
  std::set<ObjectId> unrecordedCopies;
  bool stateTouched = false;
};

// What a watch of the document saw while it was set: every change counted,
// the count at each object's last change (made, changed, recorded for
// undo), the objects made (allocated, or recorded as new for undo), those
// recorded as about to change, and the count at which the regeneration of a
// parametric object last ended.
struct ChangeWatch {
  uint64_t count = 0;
  std::map<ObjectId, uint64_t> last;
  std::set<ObjectId> made;
  std::set<ObjectId> recorded;
  std::map<ObjectId, uint64_t> regenerated;
  void Note(ObjectId id) { last[id] = ++count; }
};

class SpatialIndex;

class YDHOST_API Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Handles. An unknown handle is a violation of its caller and gives null.
  static KDObjectHandle HandleOf(ObjectId id);
  static ObjectId IdOf(KDObjectHandle handle);
  Object* Get(KDObjectHandle handle) const;
  Object* Find(ObjectId id) const { return id < fSlots.size() ? fSlots[id].get() : nullptr; }
  bool IsValid(KDObjectHandle handle) const { return Find(IdOf(handle)) != nullptr; }
  size_t Size() const { return fLive; }
  size_t SlotCount() const { return fSlots.size(); }  // ids run below it

  // Every object that may be selected: each one made, changed or restored
  // since the list was last taken (a selection is set through a change).
  // Code that sets `selected` on an object without Change() notes it here.
  void NoteMaybeSelected(ObjectId id);
  // The listed ids, ascending, and the list emptied: for clearing the
  // selection in time proportional to what changed, not to the document.
  std::vector<ObjectId> TakeMaybeSelected();

  // Creation: a new object with the document's defaults and active class,
  // linked at the end of a container (or of the active layer when none is
  // given). Layers and resources go to the document's own lists.
  Object& NewObject(int16_t type, ObjectId container = 0);
  Object& NewLayer(const std::u16string& name, int16_t layerType = 1);
  Object& NewResource(int16_t type, const std::u16string& name);
  ObjectId NewClass(const std::u16string& name);
  // A deep copy (members and auxiliary objects too) linked after the original.
  Object* Duplicate(ObjectId id);
  // Deletes an object with its members and auxiliary objects.
  void Delete(ObjectId id);

  // Lists.
  void Unlink(ObjectId id);
  void LinkAtEnd(ObjectId id, ObjectId owner, ListKind list);
  void LinkAfter(ObjectId id, ObjectId after);  // into after's list
  ObjectId FirstOf(ObjectId owner, ListKind list) const;
  ObjectId LastOf(ObjectId owner, ListKind list) const;
  std::vector<ObjectId> ListOf(ObjectId owner, ListKind list) const;
  ObjectId Header() const { return fHeader; }
  // The object of type 0 that ends a list: an empty folder's member list
  // holds it alone, so that a walk meets a present member of type 0 where the
  // list ends. Made on first use outside any undo event, never linked, never
  // deleted.
  ObjectId ListEnd();

  // Names: unique in the document (compared without case); an empty name is
  // none. SetName answers false when another object holds the name.
  ObjectId FindNamed(const std::u16string& name) const;
  bool SetName(ObjectId id, const std::u16string& name);
  // The first of stem-2, stem-3, … that no object holds; a trailing "-N" of
  // the name is not part of the stem.
  std::u16string FreeNameLike(const std::u16string& name) const;
  // A batch of changes that a module brackets (an import, say): the names
  // held when the outermost bracket opened are kept, so that the question
  // "is this name taken" leaves aside what the batch itself named. Outside
  // a batch every held name counts.
  void OpenChangeBatch();
  void CloseChangeBatch();
  bool NameHeldOutsideBatch(const std::u16string& name) const;

  // Classes by index: a class's index is its definition object's id, one
  // numbering with every other object (1 is "None").
  Object* ClassAt(int32_t index) const;
  int32_t ClassIndexOf(const std::u16string& name) const;  // 0 when none
  std::vector<int32_t> ClassIndices() const;  // the live classes, in the order made
  int32_t LastClassIndex() const;             // class indices run up to it
  void DeleteClass(int32_t index);

  // Attributes as they show: the class's values where the object follows it.
  Attributes EffectiveAttributes(const ObjectData& object) const;
  // Attributes a new object of the active class takes.
  Attributes NewObjectAttributes() const;

  // Every change goes through these two, so that an open event can revert it.
  Object& Change(ObjectId id);
  DocState& ChangeState();
  const DocState& State() const { return fState; }

  // Undo events.
  void BeginUndoEvent(int16_t mode);
  bool EndUndoEvent();
  void NameUndoEvent(const std::u16string& name);
  // Reverts the open event and drops it. A copy the event made of an object
  // inside a resource it brought in from another file (NoteImported) stays,
  // with its members, unless it was recorded as new: taking the event back
  // takes the loading back, and a copy made without an undo record is not
  // the event's. A copy still inside the resource goes with it.
  void UndoAndDiscardEvent();
  // A resource copied into the document from another file while an event is
  // open.
  void NoteImported(ObjectId id);
  bool EventOpen() const { return fOpen != nullptr; }
  bool RecordNew(ObjectId id);
  bool RecordChange(ObjectId id);
  bool RecordDelete(ObjectId id);
  bool RecordedForDelete(ObjectId id) const;
  bool OpenEventHasChanges() const { return fOpen && !fOpen->steps.empty(); }
  // Whether the open event has changed or created the object.
  bool OpenEventTouched(ObjectId id) const { return fOpen && fOpen->touched.count(id) > 0; }
  // Opens the last closed event again, so that what follows is undone with
  // it; false when an event is open or none was closed.
  bool ContinueLastEvent();
  // Sets the watch that notes what is made and recorded from now on (null:
  // none) and answers the one set before.
  ChangeWatch* SetChangeWatch(ChangeWatch* watch) {
    std::swap(watch, fWatch);
    return watch;
  }
  // Reverts the last closed event; false when there is none.
  bool Undo();
  size_t UndoDepth() const { return fHistory.size(); }
  const UndoEvent* LastEvent() const { return fHistory.empty() ? nullptr : fHistory.back().get(); }
  static constexpr size_t kUndoLimit = 100;

  // The spatial query: the members of a layer whose bounds, or the path of a
  // path object, may meet a rectangle, in list order; every other member
  // surely does not. The index behind it follows every change made through
  // Change, the links and undo; with YDHOST_CHECK_SPATIAL_INDEX set each
  // answer is compared with a walk of every member (a member missed is a
  // violation, and the walk's answer is given).
  std::vector<ObjectId> MembersNear(ObjectId layer, const WorldRect& rect);
  // Whether a is before b in the list both are in.
  bool Before(ObjectId a, ObjectId b) const { return Find(a)->links.order < Find(b)->links.order; }

 private:
  ObjectId Allocate(int16_t type);
  void Free(ObjectId id);
  void LinkRaw(ObjectId id, ObjectId owner, ListKind list, ObjectId after);
  void UnlinkRaw(ObjectId id);
  std::pair<ObjectId*, ObjectId*> Ends(ObjectId owner, ListKind list);
  void Log(UndoStep step);
  // Steps of the objects in keep are left as they are.
  void Revert(UndoEvent& event, const std::set<ObjectId>* keep = nullptr);
  bool InsideImported(ObjectId id) const;
  void RebuildNames();
  void CopyTree(ObjectId from, ObjectId to);
  // The object's top-level object on a layer comes up again in the spatial
  // query's index (its bounds may have changed).
  void Touch(ObjectId id);
  void Renumber(ObjectId owner, ListKind list);

  std::vector<std::unique_ptr<Object>> fSlots;  // index = id; slot 0 unused
  std::vector<ObjectId> fMaybeSelected;
  std::vector<bool> fMaybeSelectedListed;  // index = id
  size_t fLive = 0;
  ObjectId fLayersFirst = 0, fLayersLast = 0;
  ObjectId fResourcesFirst = 0, fResourcesLast = 0;
  ObjectId fHeader = 0;
  ObjectId fListEnd = 0;
  DocState fState;
  std::map<std::u16string, ObjectId> fNames;  // folded name -> object
  std::map<std::u16string, ObjectId> fNamesBeforeBatch;
  int fBatchDepth = 0;
  std::unique_ptr<UndoEvent> fOpen;
  std::vector<std::unique_ptr<UndoEvent>> fHistory;
  bool fReverting = false;
  ChangeWatch* fWatch = nullptr;
  std::unique_ptr<SpatialIndex> fSpatial;
};

// A scope whose changes the document's watch leaves aside: the host's own
// work (a regeneration, a selection) inside what is being watched. Saved()
// is the watch it set aside, null when none was set.
class UnwatchedScope {
 public:
  explicit UnwatchedScope(Document& doc) : fDoc(doc), fSaved(doc.SetChangeWatch(nullptr)) {}
  ~UnwatchedScope() { fDoc.SetChangeWatch(fSaved); }
  UnwatchedScope(const UnwatchedScope&) = delete;
  UnwatchedScope& operator=(const UnwatchedScope&) = delete;
  ChangeWatch* Saved() const { return fSaved; }

 private:
  Document& fDoc;
  ChangeWatch* fSaved;
};

// The document's colour table: 0 white, 255 black, between them a colour
// cube and a grey ramp; 256 and 257 are white and black again.
YDHOST_API RGBColor PaletteColor(int index);

// Text helpers of the host side: UTF-8 for files and logs, folded for names.
YDHOST_API std::string ToUtf8(const std::u16string& text);
YDHOST_API std::u16string FromUtf8(const std::string& text);
YDHOST_API std::u16string FoldCase(const std::u16string& text);

// The bytes an object's node takes in the host's memory (its record, its
// vertices, texts and data blocks); false for what is no object handle.
class Host;
YDHOST_API bool ObjectBytes(Host& host, const void* handle, size_t& bytes);

}  // namespace ydhost
