// The building-model kit: life cycle, run-time classes with protocol
// extensions, errors, geometry values, the model database with its elements
// and the vectorisation device, view and geometry simplifier.
//
// The kit reads and writes a JSON model of its own ("format": "ydbim"):
// levels, views, elements (walls, floors, curves, family instances, text
// notes, generic geometry), materials with appearance assets and family
// types. Lengths are feet, angles radians. A real Revit file (a compound
// document) is answered as an unsupported version: it cannot be read here.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// ---- results and errors ----

enum OdResult : int32_t {
  eOk = 0,
  eInvalidInput = 5,
  eNullObjectId = 21,
  eNotThatKindOfClass = 38,
  eInvalidIndex = 40,
  eFileNotFound = 53,
  eNoDatabase = 78,
  eKeyNotFound = 255,
  eNotHandled = 294,
  eDuplicateKey = 313,
  eUnsupportedFileFormat = 320,
  eNotOpenForWrite = 323,
  eFileWriteError = 327,
};

// Texts are 16-bit units (UTF-16) inside the kit, as the host's own texts
// are, so that they pass to and from the host unit for unit. UTF-8 is met
// only where the bytes of a model or the path of a file are read or written
// (fromUtf8, toUtf8) and in the narrow literals of the code, which are ASCII.
class OdString {
 public:
  OdString() = default;
  OdString(const char* text);
  OdString(const char16_t* text) : fText(text ? text : u"") {}
  OdString(std::u16string text) : fText(std::move(text)) {}
  // Narrow text in a code page of the kit's (46: Western, Latin-1 here).
  OdString(const char* text, int codePage);
  // The text of UTF-8 bytes; a byte that starts no character becomes U+FFFD.
  static OdString fromUtf8(const std::string& bytes);
  // The text as UTF-8 bytes.
  std::string toUtf8() const;
  const char16_t* c_str() const { return fText.c_str(); }
  const std::u16string& str() const { return fText; }
  bool isEmpty() const { return fText.empty(); }
  // In 16-bit units.
  int getLength() const { return int(fText.size()); }
  OdString operator+(const OdString& other) const { return OdString(fText + other.fText); }
  bool operator==(const OdString& other) const { return fText == other.fText; }
  bool operator!=(const OdString& other) const { return fText != other.fText; }
  bool operator<(const OdString& other) const { return fText < other.fText; }

 private:
  std::u16string fText;
};

class OdError : public std::exception {
 public:
  explicit OdError(OdResult code, OdString detail = OdString());
  OdResult code() const { return fCode; }
  OdString description() const;
  const char* what() const noexcept override { return fWhat.c_str(); }

 private:
  OdResult fCode;
  std::string fWhat;
};

class OdError_NotThatKindOfClass : public OdError {
 public:
  OdError_NotThatKindOfClass(const OdString& from, const OdString& to);
};

class OdError_InvalidIndex : public OdError {
 public:
  OdError_InvalidIndex() : OdError(eInvalidIndex) {}
};

// ---- geometry values ----

struct OdGePoint2d {
  double x = 0, y = 0;
};
class OdGeTol;
struct OdGeVector3d {
  double x = 0, y = 0, z = 0;
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  // Equal when the difference is no longer than the vector tolerance.
  bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol) const;
};
class OdGeTol;
struct OdGePoint3d {
  double x = 0, y = 0, z = 0;
  OdGePoint3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  OdGeVector3d operator-(const OdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol) const;
};

// A circular arc in space; set through three points it is the circle they lie
// on. Three points on one line lie on no circle: the set reports it and
// leaves the arc as it was.
class OdGeCircArc3d {
 public:
  enum Status { kOk = 0, kLinearlyDependent = 1 };
  OdGeCircArc3d& set(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                     Status& status);
  OdGePoint3d center() const { return fCenter; }
  double radius() const { return fRadius; }
  OdGeVector3d normal() const { return fNormal; }

 private:
  OdGePoint3d fCenter;
  double fRadius = 0;
  OdGeVector3d fNormal{0, 0, 1};
};

// A true colour: its method says where the colour comes from; only a plain
// RGB colour (kByColor) carries its own red, green and blue.
struct OdCmEntityColor {
  enum ColorMethod : uint8_t { kByLayer = 0xC0, kByBlock = 0xC1, kByColor = 0xC2, kByACI = 0xC3 };
  uint8_t red = 0, green = 0, blue = 0;
  uint8_t method = kByLayer;
  uint8_t colorMethod() const { return method; }
  void setColorMethod(uint8_t m) { method = m; }
  void setRGB(uint8_t r, uint8_t g, uint8_t b) { red = r, green = g, blue = b, method = kByColor; }
};

// The kit's arrays.
template <class T>
using OdArray = std::vector<T>;
// The entry of a kit array at an index; past its end the kit raises
// OdError_InvalidIndex.
template <class T>
const T& odArrayAt(const OdArray<T>& array, size_t index) {
  if (index >= array.size()) throw OdError_InvalidIndex();
  return array[index];
}

// A colour of a model element; its packed value is red | green << 8 |
// blue << 16.
class OdBmCmColor {
 public:
  OdBmCmColor() = default;
  OdBmCmColor(uint8_t red, uint8_t green, uint8_t blue) : fRed(red), fGreen(green), fBlue(blue) {}
  uint8_t red() const { return fRed; }
  uint8_t green() const { return fGreen; }
  uint8_t blue() const { return fBlue; }
  uint32_t color() const { return uint32_t(fRed) | uint32_t(fGreen) << 8 | uint32_t(fBlue) << 16; }

 private:
  uint8_t fRed = 0, fGreen = 0, fBlue = 0;
};

// A tolerance of the kit's geometry, a pair: points closer than the point
// tolerance in every coordinate are equal, vectors whose difference is no
// longer than the vector tolerance are. The global one is (1e-10, 1e-10).
class OdGeTol {
 public:
  OdGeTol(double point = 1e-10, double vector = 1e-10) : fPoint(point), fVector(vector) {}
  double equalPoint() const { return fPoint; }
  double equalVector() const { return fVector; }
  void setEqualPoint(double point) { fPoint = point; }
  void setEqualVector(double vector) { fVector = vector; }

 private:
  double fPoint, fVector;
};
struct OdGeContext {
  static OdGeTol gTol;
};

// ---- run-time classes ----

class OdRxClass;
class OdRxModule;

class OdRxObject {
 public:
  virtual ~OdRxObject() = default;
  static OdRxClass* desc();
  virtual OdRxClass* isA() const { return desc(); }
  // The protocol extension of `protocol` attached to this object's class or,
  // failing that, to the nearest parent class that has one; null for none.
  virtual OdRxObject* queryX(const OdRxClass* protocol) const;
  // The same, raising OdError_NotThatKindOfClass when there is none.
  OdRxObject* x(const OdRxClass* protocol) const;
  bool isKindOf(const OdRxClass* cls) const;
  virtual void addRef() { ++fRefs; }
  virtual void release() {
    if (--fRefs == 0) delete this;
  }
  int numRefs() const { return fRefs; }

 private:
  int fRefs = 1;
};

// A counted reference to a kit object: it holds one reference while it
// points at the object, so the object outlives its database while the
// pointer is kept.
template <class T>
class OdSmartPtr {
 public:
  OdSmartPtr() = default;
  OdSmartPtr(T* object) : fObject(object) {  // NOLINT: a kit pointer takes its object as it comes
    if (fObject) fObject->addRef();
  }
  OdSmartPtr(const OdSmartPtr& other) : OdSmartPtr(other.fObject) {}
  OdSmartPtr(OdSmartPtr&& other) noexcept : fObject(other.fObject) { other.fObject = nullptr; }
  // A pointer of another class: an object of T's kind is taken as T, an
  // object of any other class raises OdError_NotThatKindOfClass; null
  // stays null.
  template <class U, std::enable_if_t<!std::is_same_v<T, U>, int> = 0>
  OdSmartPtr(const OdSmartPtr<U>& other) : OdSmartPtr(CheckedCast(other.get())) {}  // NOLINT: a checked cast
  OdSmartPtr& operator=(OdSmartPtr other) noexcept {
    std::swap(fObject, other.fObject);
    return *this;
  }
  ~OdSmartPtr() {
    if (fObject) fObject->release();
  }
  T* get() const { return fObject; }
  T* operator->() const { return fObject; }
  T& operator*() const { return *fObject; }
  bool isNull() const { return fObject == nullptr; }
  bool operator==(const OdSmartPtr& other) const { return fObject == other.fObject; }
  explicit operator bool() const { return fObject != nullptr; }

 private:
  template <class U>
  static T* CheckedCast(U* object) {
    if constexpr (std::is_base_of_v<T, U>) {
      return object;
    } else {
      if (object && !object->isKindOf(T::desc()))
        throw OdError_NotThatKindOfClass(object->isA()->name(), T::desc()->name());
      return static_cast<T*>(object);
    }
  }
  T* fObject = nullptr;
};
class OdBmObject;
using OdBmObjectPtr = OdSmartPtr<OdBmObject>;

// An object that is not counted: adding and releasing a reference do
// nothing, so the kit never deletes it; its owner does (a static, or the
// block that holds it). For a kit object these replace the counting ones.
template <class T>
class OdStaticRxObject : public T {
 public:
  using T::T;
  void addRef() {}
  void release() {}
};

class OdRxClass : public OdRxObject {
 public:
  OdRxClass(OdString name, OdRxClass* parent) : fName(std::move(name)), fParent(parent) {}
  const OdString& name() const { return fName; }
  OdRxClass* myParent() const { return fParent; }
  bool isDerivedFrom(const OdRxClass* other) const;
  // Attaches `extension` for `protocol` (replacing and answering an earlier
  // one); the class does not own it.
  OdRxObject* addX(const OdRxClass* protocol, OdRxObject* extension);
  OdRxObject* delX(const OdRxClass* protocol);
  OdRxObject* getX(const OdRxClass* protocol) const;
  // The application module the class was made for, null for none.
  OdRxModule* module() const { return fModule; }
  void setModule(OdRxModule* module) { fModule = module; }

 private:
  OdString fName;
  OdRxClass* fParent;
  OdRxModule* fModule = nullptr;
  std::vector<std::pair<const OdRxClass*, OdRxObject*>> fExtensions;
};

// A class of the caller's own (a protocol); a second class of the same name
// raises OdError 313, deleting an unknown one OdError 255.
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent);
// The same, for the application module `appModule` (kept by the class, not
// referenced).
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdRxModule* appModule);
void deleteOdRxClass(OdRxClass* cls);
OdRxClass* odrxGetClass(const OdString& name);

// ---- life cycle ----

namespace Oda {
// The access a file is asked for (`accessFile`).
enum FileAccessMode : uint32_t { kFileRead = 0x80000000u, kFileWrite = 0x40000000u };
}  // namespace Oda

// The application's system services: file access and module loading.
class ExSystemServices {
 public:
  virtual ~ExSystemServices() = default;
  // Whether the file at `path` can be opened with the access asked (a
  // combination of Oda::FileAccessMode): read needs a readable regular
  // file, write a writable one or a writable folder to make it in.
  virtual bool accessFile(const OdString& path, uint32_t access) const;
};

void odrxInitialize(ExSystemServices* services);
void odrxUninitialize();
void odgsInitialize();
void odgsUninitialize();
bool odrxIsInitialized();
// The services handed to the last odrxInitialize; null after odrxUninitialize.
ExSystemServices* odrxSystemServices();
// How often the run-time and the graphics system were shut down.
int odrxUninitializeCount();
int odgsUninitializeCount();
// The kit's static data goes: its modules are unloaded. The last thing an
// application's services object does.
void odCleanUpStaticData();

// The kit's class registry and linker are made before, and go after, every
// static object of a program or module that includes this header (one
// counted guard per source): a services object's destructor can still clean
// up through them, and a module that is unloaded leaves nothing behind.
struct OdKitStaticData {
  OdKitStaticData();
  ~OdKitStaticData();
  OdKitStaticData(const OdKitStaticData&) = delete;
  OdKitStaticData& operator=(const OdKitStaticData&) = delete;
};
static const OdKitStaticData sOdKitStaticData;

// A loaded kit module. The linker holds one reference while it is loaded.
class OdRxModule : public OdRxObject {
 public:
  explicit OdRxModule(OdString name) : fName(std::move(name)) {}
  const OdString& moduleName() const { return fName; }

 private:
  OdString fName;
};

// The kit's own modules: "TB_Base", "TB_Loader" and "TB_ExLabelUtils";
// loading any other name, or one made unavailable, raises OdError. Loading
// "TB_ExLabelUtils" attaches the label utilities to OdBmObject's class.
class OdRxDynamicLinker {
 public:
  // The module with one more reference, which the caller releases.
  OdRxModule* loadModule(const OdString& name, bool silent = true);
  bool isLoaded(const OdString& name) const;
  // The loaded module (no reference added) and the silent flag of its last load.
  OdRxModule* loadedModule(const OdString& name) const;
  bool loadedSilently(const OdString& name) const;
  void unloadAll();
  // A module that cannot be found (a kit installed without it).
  void setAvailable(const OdString& name, bool available);

 private:
  struct Loaded {
    OdString name;
    OdRxModule* module;
    bool silent;
  };
  std::vector<Loaded> fLoaded;
  std::vector<OdString> fUnavailable;
};
OdRxDynamicLinker* odrxDynamicLinker();

// The label utilities, a protocol extension of OdBmObject's class: they
// take the folder of the host's Revit templates.
class OdBmLabelUtilsPE : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  // The object as label utilities; OdError_NotThatKindOfClass when it is
  // none (or null).
  static OdBmLabelUtilsPE* cast(OdRxObject* object);
  virtual void setResourceFolder(const OdString& folder);
};
void odbmSetLabelUtilsFolder(const OdString& folder);
OdString odbmLabelUtilsFolder();

// ---- the model ----

// An object's handle as the kit writes it: upper-case hexadecimal digits
// without leading zeros ("0" for the null handle).
class OdDbHandle {
 public:
  explicit OdDbHandle(int64_t value) : fValue(uint64_t(value)) {}
  OdString ascii() const {
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    uint64_t v = fValue;
    do {
      text.insert(text.begin(), kDigits[v & 0xF]);
      v >>= 4;
    } while (v);
    return OdString(text);
  }

 private:
  uint64_t fValue;
};

class OdBmObject;
class OdBmDatabase;
class OdBmObjectId {
 public:
  OdBmObjectId() = default;
  explicit OdBmObjectId(int64_t handle) : fHandle(handle) {}
  bool isNull() const { return fHandle == 0; }
  // Whether it can name an object of a database: built-in parameters have
  // negative handles and no object, a null id names none.
  bool isValid() const { return fHandle > 0; }
  int64_t getHandle() const { return fHandle; }
  bool operator==(const OdBmObjectId& other) const { return fHandle == other.fHandle; }
  bool operator<(const OdBmObjectId& other) const { return fHandle < other.fHandle; }
  // The object it names in a database, or null when it names none there;
  // the pointer holds it while it is kept (the database holds it too).
  OdBmObjectPtr openObject(const OdBmDatabase* db) const;
  // The same, but an id that names no object raises eNullObjectId.
  OdBmObjectPtr safeOpenObject(const OdBmDatabase* db) const;

 private:
  int64_t fHandle = 0;
};

class OdBmDatabase;
class OdGiGeometrySimplifier;

// One face list of a shell: each face is its vertex count followed by the
// indices; a negative count is a hole of the face before.
struct OdBmShell {
  std::vector<OdGePoint3d> points;
  std::vector<int32_t> faces;
  std::vector<OdGePoint2d> uvs;  // one per point, or none
};

class OdBmObject : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId objectId() const { return fId; }
  OdBmDatabase* database() const { return fDatabase; }
  void setObjectId(OdBmObjectId id, OdBmDatabase* db) {
    fId = id;
    fDatabase = db;
  }

 private:
  OdBmObjectId fId;
  OdBmDatabase* fDatabase = nullptr;
};

// A curve of the kit's geometry as a model curve gives it: what the import
// asks of it are its end points. A closed curve starts and ends at one
// point; a curve without points has none.
class OdGeCurve3d {
 public:
  // False, the point left as it was, for a curve without a start (an end).
  bool hasStartPoint(OdGePoint3d& p) const {
    if (!bounded) return false;
    p = startPoint;
    return true;
  }
  bool hasEndPoint(OdGePoint3d& p) const {
    if (!bounded) return false;
    p = endPoint;
    return true;
  }
  bool bounded = false;
  OdGePoint3d startPoint, endPoint;
};
using OdGeCurve3dPtr = std::shared_ptr<OdGeCurve3d>;

// The graphics info of a geometry node or a curve: its category and the
// visibility of its graphics (0 visible).
class OdBmGInfo {
 public:
  OdBmObjectId getCategoryId() const { return category; }
  int32_t getVisibility() const { return visibility; }
  OdBmObjectId category;
  int32_t visibility = 0;
};

// A control point of a spline with its weight.
class OdBmWPoint {
 public:
  OdBmWPoint() = default;
  OdBmWPoint(const OdGePoint3d& point, double weight) : fPoint(point), fWeight(weight) {}
  const OdGePoint3d& getPoint() const { return fPoint; }
  double getWeight() const { return fWeight; }

 private:
  OdGePoint3d fPoint;
  double fWeight = 1;
};

// One curve of a sketch loop: a line from start to end, an arc about its
// centre (counter-clockwise from the start to the end angle; a clockwise one
// has the end angle below the start), an ellipse about its centre with its
// radii and the direction of its x radius, or a NURBS spline (degree,
// control points, weights, knots).

// A curve is a run-time object of the kit: its class is OdBmGLine,
// OdBmGArc, OdBmGEllipse or OdBmGNurbSpline by its kind, so that a reader
// attached to one of those classes is found for it.
struct OdBmGCurve : public OdRxObject {
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  enum Kind : int32_t { kLine, kArc, kEllipse, kNurbs };
  Kind kind = kLine;
  OdGePoint3d start, end, center;
  double radius = 0, startAngle = 0, endAngle = 0;
  double radiusX = 0, radiusY = 0;
  OdGeVector3d xDirection{1, 0, 0};
  // An arc's Y direction: (0, -1, 0) turns it clockwise in plan.
  OdGeVector3d yDirection{0, 1, 0};
  int32_t degree = 0;
  bool rational = false, closed = false;
  std::vector<OdGePoint3d> controlPoints;
  std::vector<double> weights, knots;
  // Whether a NURBS spline is closed.
  bool getClosed() const { return closed; }
  // Points along the curve, the start first, for drawing.
  std::vector<OdGePoint3d> tessellate() const;
  // Its graphics info (its graphics' visibility among it).
  const OdBmGInfo& getGInfo() const { return info; }
  OdBmGInfo info;
  // A line as origin plus direction times its end parameters: the origin
  // is its start, the direction the vector to its end, the parameters 0
  // and 1 (so that its ends come back as they were). An arc's end
  // parameters are its start and end angles (radians); other curves answer
  // 0 and 1. Past index 1, OdError_InvalidIndex.
  bool isLine() const { return kind == kLine; }
  OdGePoint3d getOriginPoint() const { return start; }
  OdGeVector3d getDirectionVector() const;
  double getEndParamsItem(int index) const;
  // The curve of the kit's geometry, within a tolerance for points and
  // vectors (this kit's curves are exact: it changes nothing).
  OdGeCurve3dPtr getGeCurve(const OdGeTol& tolerance) const;
  // An arc's centre, radius and Y direction; an ellipse's centre, radii and
  // the direction of its x radius.
  OdGePoint3d getCenter() const { return center; }
  double getRadius() const { return radius; }
  OdGeVector3d getYDirection() const { return yDirection; }
  double getRadiusX() const { return radiusX; }
  double getRadiusY() const { return radiusY; }
  OdGeVector3d getXDirection() const { return xDirection; }
  // A spline's degree, whether it is rational, its control points with
  // their weights (1 where it has none) and its knots.
  int32_t getDegree() const { return degree; }
  bool getRational() const { return rational; }
  void getControlPoints(OdArray<OdBmWPoint>& out) const;
  void getKnots(OdArray<double>& out) const { out = knots; }
};
using OdBmGCurvePtr = std::shared_ptr<OdBmGCurve>;

struct OdBmGLine : public OdBmGCurve {
  static OdRxClass* desc();
};
struct OdBmGArc : public OdBmGCurve {
  static OdRxClass* desc();
};
struct OdBmGEllipse : public OdBmGCurve {
  static OdRxClass* desc();
};
struct OdBmGNurbSpline : public OdBmGCurve {
  static OdRxClass* desc();
};

// ---- cells ----

// A cell of an element's cell list: data the element keeps beside its
// geometry. The kit knows two kinds: the ordered parameter groups of a
// family, and the extrusion helper that holds the profile of a wall.
class OdBmCell : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
using OdBmCellPtr = std::shared_ptr<OdBmCell>;
class OdBmCellList {
 public:
  void getCells(OdArray<OdBmCellPtr>& cells) const { cells = fCells; }
  // The cell at an index; OdError_InvalidIndex past the last.
  const OdBmCellPtr& getAt(size_t index) const {
    if (index >= fCells.size()) throw OdError_InvalidIndex();
    return fCells[index];
  }
  std::vector<OdBmCellPtr> fCells;
};
// One parameter group and the ids of its parameters, in their order.
class OdBmGroupAndParamsPair {
 public:
  void getParamIds(OdArray<OdBmObjectId>& ids) const { ids = paramIds; }
  std::vector<OdBmObjectId> paramIds;
};
class OdBmFamilyParamsOrderCell : public OdBmCell {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void getSortedParams(OdArray<OdBmGroupAndParamsPair>& groups) const { groups = sortedParams; }
  std::vector<OdBmGroupAndParamsPair> sortedParams;
};
// A closed loop of curves in the wall's vertical plane (model feet).
class OdBmCurveLoop {
 public:
  void getCurves(OdArray<OdBmGCurve>& out) const { out = curves; }
  std::vector<OdBmGCurve> curves;
};
class OdBmElementExtrusionHelper : public OdBmCell {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void getCurveLoops(OdArray<OdBmCurveLoop>& loops) const { loops = curveLoops; }
  std::vector<OdBmCurveLoop> curveLoops;
};
// The first cell of a floor: the loops of its sketch (model feet), the
// first its boundary.
class OdBmFloorExtrusionHelper : public OdBmCell {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void getCurveLoops(OdArray<OdBmCurveLoop>& loops) const { loops = curveLoops; }
  std::vector<OdBmCurveLoop> curveLoops;
};

// A primitive of a generic element as its model gives it ("primitives"),
// drawn through the simplifier operation of its kind with its fill.
struct OdGiPrimitive {
  enum Kind : int32_t {
    kCircle, kCircle3, kArc, kArc3, kEllipArc, kNurbs, kXline, kRay, kPolypoint, kEdges, kShape, kTtfText, kOwnerDraw
  };
  Kind kind = kCircle;
  bool filled = false;
  OdGePoint3d center;
  double radius = 0;
  OdGeVector3d normal{0, 0, 1}, startVector{1, 0, 0};
  double sweep = 0;
  int32_t arcType = 0;
  std::vector<OdGePoint3d> points;
  OdGeVector3d majorAxis{1, 0, 0}, minorAxis{0, 1, 0}, direction{1, 0, 0};
  double startAngle = 0, endAngle = 0, size = 0;
  std::vector<OdBmGCurve> curves;  // the NURBS curve, or the edges
  int32_t number = 0;
  OdString text;
};

// Parameter lists of an element as the kit hands them out: each entry
// holds its value; a list is indexed as the kit's arrays are.
template <class T>
class OdBmParamValueOf {
 public:
  T getValue() const { return value; }
  T value{};
};
using OdBmParamValueDouble = OdBmParamValueOf<double>;
using OdBmParamValueInt = OdBmParamValueOf<int32_t>;
using OdBmParamValueElementId = OdBmParamValueOf<OdBmObjectId>;
template <class T>
class OdBmParamValueSetOf {
 public:
  // The set of a list of values, in their order.
  explicit OdBmParamValueSetOf(const std::vector<T>& values) {
    for (const T& v : values) params.push_back(OdBmParamValueOf<T>{v});
  }
  void getParamSet(OdArray<OdBmParamValueOf<T>>& out) const { out = params; }
  std::vector<OdBmParamValueOf<T>> params;
};
using OdBmParamValueSetDouble = OdBmParamValueSetOf<double>;
using OdBmParamValueSetInt = OdBmParamValueSetOf<int32_t>;
using OdBmParamValueSetElementId = OdBmParamValueSetOf<OdBmObjectId>;

class OdBmGNode;
class OdBmElement : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getLevelId() const { return fLevel; }
  // The level the element is associated with (its own level here).
  OdBmObjectId getAssocLevelId() const { return fLevel; }
  OdBmObjectId getMaterialId() const { return fMaterial; }
  const OdString& getCategoryName() const { return fCategory; }
  const std::vector<OdBmShell>& shells() const { return fShells; }
  const std::vector<std::vector<OdGePoint3d>>& curves() const { return fCurves; }
  // Draws the element: in plan its outline, in 3D its solid geometry.
  virtual void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const;
  // Its geometry: the root node the model gives it (an OdBmGElement with
  // the graphics info of its lines), else, for an element with geometry of
  // its own, a plain node; null for an element without geometry.
  const OdBmGNode* getGeometry() const;
  // Whether the element has geometry of its own: an element of a kind
  // drawn from its data always has; a plain one when its model gives it
  // shells, curves or primitives.
  virtual bool hasOwnGeometry() const { return !fShells.empty() || !fCurves.empty() || !fPrimitives.empty(); }
  std::shared_ptr<OdBmGNode> fGeometry;
  // The view that owns the element (a view-specific element), null for a
  // model element.
  OdBmObjectId getOwnerDBViewId() const { return fOwnerView; }
  // The family the element belongs to (a family's own element), null for
  // none.
  OdBmObjectId getFamId() const { return fFamily; }
  // Its parameters by parameter id (built-in ids are negative): a text or
  // an integer each. The flag is the kit's "check the parameter's type",
  // which this kit never does.
  struct Param {
    bool isText = false;
    OdString text;
    int64_t integer = 0;
  };
  void setParam(OdBmObjectId param, const OdString& value, bool check);
  void setParam(OdBmObjectId param, int32_t value, bool check);
  const Param* getParam(int64_t paramId) const;
  std::map<int64_t, Param> fParams;
  // Its cells (a wall's profile helper, among others).
  const OdBmCellList& getCellList() const { return fCellList; }
  OdBmCellList fCellList;
  // Its double parameters in the kit's order (feet); what each entry holds
  // depends on the element's class. OdError_InvalidIndex past the last.
  double getDoubleParam(size_t index) const {
    if (index >= doubleParams.size()) throw OdError_InvalidIndex();
    return doubleParams[index];
  }
  // The same list as the kit's parameter set.
  OdBmParamValueSetDouble getDoubleParams() const { return OdBmParamValueSetDouble(doubleParams); }
  std::vector<double> doubleParams;

  OdBmObjectId fLevel, fMaterial, fOwnerView, fFamily;
  OdString fCategory;
  std::vector<OdBmShell> fShells;
  std::vector<std::vector<OdGePoint3d>> fCurves;
  std::vector<OdGiPrimitive> fPrimitives;
};

// The geometry an element draws, as a drawable of its own: the kit's
// drawing of an element that has geometry (a family instance aside, which
// draws its type's geometry in place) hands the view this drawable, nested
// in the element's drawing, and drawing it draws the element's shapes. It
// belongs to the element's database and carries the element's id.
class OdBmGeometry : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  explicit OdBmGeometry(const OdBmElement& element) : fElement(&element) {
    setObjectId(element.objectId(), element.database());
  }
  // The element whose geometry this is.
  const OdBmElement& element() const { return *fElement; }

 private:
  const OdBmElement* fElement;
};

// A text parameter of an element: its id and value.
class OdBmParamValueAString {
 public:
  OdBmObjectId getParamId() const { return id; }
  const OdString& getValue() const { return value; }
  OdBmObjectId id;
  OdString value;
};
// The text parameters of an element, in the model's order.
class OdBmStringParams {
 public:
  void getParamSet(OdArray<OdBmParamValueAString>& out) const { out = params; }
  std::vector<OdBmParamValueAString> params;
};
// What a symbol (a type) of the model says of itself.
class OdBmSymbolInfo {
 public:
  const OdString& getName() const { return name; }
  OdString name;
};

// One layer of a wall's or floor's type: its width (feet) and material.
struct OdBmCompoundStructureLayer {
  double width = 0;
  OdBmObjectId material;
  double getLayerWidth() const { return width; }
  OdBmObjectId getMaterialId() const { return material; }
};
// A type's layers, outside in, and which of them is the structural one.
class OdBmCompoundStructure {
 public:
  void getLayers(OdArray<OdBmCompoundStructureLayer>& out) const { out = layers; }
  int32_t getStructuralMaterialLayerIndex() const { return structuralLayer; }
  std::vector<OdBmCompoundStructureLayer> layers;
  int32_t structuralLayer = 0;
};
using OdBmCompoundStructurePtr = std::shared_ptr<OdBmCompoundStructure>;
// The type of walls or floors: its name and its layers, outside in; a
// curtain-wall type has none. The structural layer is the walls' core.
class OdBmHostObjAttr : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdString name;
  bool floorType = false;
  std::vector<OdBmCompoundStructureLayer> layers;
  int32_t structuralLayer = 0;
  // Its text parameters (built-in ids are negative), each id once.
  OdBmStringParams stringParams;
  const OdBmStringParams& getStringParams() const { return stringParams; }
  // Its name as a symbol of the model.
  OdBmSymbolInfo getSymbolInfo() const { return OdBmSymbolInfo{name}; }
  // Its layers as the kit gives them.
  OdBmCompoundStructurePtr getCompoundStructure() const {
    auto structure = std::make_shared<OdBmCompoundStructure>();
    structure->layers = layers;
    structure->structuralLayer = structuralLayer;
    return structure;
  }
  double totalWidth() const {
    double sum = 0;
    for (const OdBmCompoundStructureLayer& l : layers) sum += l.width;
    return sum;
  }
};
// The kinds of host type: of walls, of curtain walls (a wall type the
// model marks "curtain"), and of floors.
class OdBmBasicWallType : public OdBmHostObjAttr {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmNewCurtainWallType : public OdBmHostObjAttr {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmFloorAttributes : public OdBmHostObjAttr {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};

// A wall's joins as its location curve's driver keeps them: per join its
// end informations, each naming the element at one end of the join (the
// first two name the two elements joined).
class OdBmEndInfo {
 public:
  OdBmObjectId elementId;
  OdBmObjectId getElementId() const { return elementId; }
};
class OdBmJoinInfo {
 public:
  std::vector<OdBmEndInfo> endInfos;
  const std::vector<OdBmEndInfo>& getEndInfos() const { return endInfos; }
  // Raises the kit's invalid-index error past the last one.
  const OdBmEndInfo& getEndInfosItem(size_t i) const {
    if (i >= endInfos.size()) throw OdError_InvalidIndex();
    return endInfos[i];
  }
};
// The driver of a wall's location curve: the curve (a line, or an arc for a
// curved wall) and its joins.
class OdBmCurveDriver {
 public:
  std::vector<OdBmJoinInfo> controlJoins;
  const std::vector<OdBmJoinInfo>& getControlJoins() const { return controlJoins; }
  // The curve it drives and, for a multiline, its control data (an
  // OdBmMultilineData holding the curve used); null without.
  OdBmGCurvePtr curve;
  std::shared_ptr<OdRxObject> controlData;
  const OdBmGCurvePtr& getCurve() const { return curve; }
  const OdRxObject* getControlData() const { return controlData.get(); }
};
// A multiline's control data: the curve the multiline runs along.
class OdBmMultilineData : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdBmGCurve& getCrv() const { return crv; }
  OdBmGCurve crv;
};

// A cut of a wall's body by a family instance standing in it: the
// instance and what the cut is (1: its opening through the wall).
class OdBmWallCutoutGStepBase : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getInstId() const { return instId; }
  int32_t getCutSomething() const { return cutSomething; }
  OdBmObjectId instId;
  int32_t cutSomething = 1;
};
using OdBmGStepPtr = std::shared_ptr<OdRxObject>;
// A step that forms an element's body: a floor's first is the extrusion of
// its sketch (of this class alone), its second an edit of the slab's shape.
class OdBmGStep : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
// An edit of a slab's shape: dormant while it changes nothing.
class OdBmSlabShapeEditGStep : public OdBmGStep {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  bool getDormant() const { return dormant; }
  bool dormant = true;
};
// The steps that build an element's body: its forms, and a wall's cuts, in
// their order.
class OdBmGeomStepList {
 public:
  void getBRepCutOutGList(OdArray<OdBmGStepPtr>& out) const { out = cutOuts; }
  void getBRepFormGList(OdArray<OdBmGStepPtr>& out) const { out = forms; }
  std::vector<OdBmGStepPtr> cutOuts, forms;
};

// A wall of either shape, straight (OdBmSWall) or curved (OdBmArcWall):
// what both keep of themselves.
class OdBmVWall : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  bool hasOwnGeometry() const override { return true; }
  double width = 0, height = 0, baseOffset = 0;
  OdBmObjectId wallType;  // its type, when the model names one
  OdBmObjectId getWallAttrId() const { return wallType; }
  bool flipped = false;  // its sides swapped
  bool getIsFlipped() const { return flipped; }
  std::vector<OdBmObjectId> joins;  // the walls joined to its ends
  OdBmCurveDriver curveDriver;      // the same joins with their end informations
  // The driver with the wall's location curve (each shape gives its own);
  // a wall of neither shape has the joins alone.
  virtual OdBmCurveDriver getCurveDriver() const { return curveDriver; }
  // Its body's steps: the cuts of its inserts ("cutOuts", else one of each
  // door or window standing in it and of each other insert whose type has
  // cut loops, in element order).
  OdBmGeomStepList geomSteps;
  const OdBmGeomStepList& getGeomSteps() const { return geomSteps; }
};

// A straight wall along its location line, centred on it.
class OdBmSWall : public OdBmVWall {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const override;
  // The box of its body, in feet; false for a wall of no length.
  bool getBBox(OdGePoint3d& min, OdGePoint3d& max) const;
  OdGePoint3d start, end;
  OdString typeName;
  // The driver with the wall's location line, from its start to its end.
  OdBmCurveDriver getCurveDriver() const override;
  // The outer loop of its elevation profile, in the wall's vertical plane
  // (model feet, z above the model's origin), walked from the start's
  // bottom; empty for a plain wall. Its edges are straight. The wall's
  // first cell, its extrusion helper, hands it out as its first loop of
  // curves; the loops after it there are the openings cut through the
  // wall ("profileHoles"), each a loop of curves in the wall's vertical
  // plane. Their points are model points (feet, z above the model's
  // origin); an arc's or an ellipse's centre is such a point, its angles
  // (radians) and an ellipse's x direction (along, up, 0) are taken in the
  // plane, 0 along the wall's direction and a quarter turn straight up. A
  // plain wall with openings has its rectangle, from its start's bottom, as
  // its first loop.
  std::vector<OdGePoint3d> profile;
};
// A solid form (extrusion, sweep, blend, revolution, swept blend) drawn as
// its shells; its deciding sketch lies on a datum plane (a level or a
// reference plane) named by its text, empty for a form without a sketch.
// A solid form. The model names the datum plane its deciding sketch is
// drawn on ("sketchPlane": the name of a level, else of a reference plane
// made for it; "freeSketch", or no plane named: a sketch on a plane of no
// datum); each kind keeps that sketch where its class does, a plain form
// has none.
class OdBmGenSweep : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdString sketchDatum;  // as the model gives it
  bool freeSketch = false;
  // Where the reader put the deciding sketch (set once the model is read).
  virtual void setDecidingSketch(OdBmObjectId sketch) {}
};
// An extrusion's sketch is held by its first cell.
class OdBmExtrusionHelper : public OdBmCell {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getSketchId() const { return sketch; }
  OdBmObjectId sketch;
};
class OdBmExtrusionElemExtrusionHelper : public OdBmExtrusionHelper {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmExtrusionElem : public OdBmGenSweep {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void setDecidingSketch(OdBmObjectId sketch) override;
};
// A sweep's profile.
class OdBmSweepProfileData : public OdRxObject {
 public:
  OdBmObjectId getProfileSketchId() const { return sketch; }
  OdBmObjectId sketch;
};
class OdBmSweepElem : public OdBmGenSweep {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  std::shared_ptr<OdBmSweepProfileData> getProfileData() const { return profile; }
  void setDecidingSketch(OdBmObjectId sketch) override {
    profile = std::make_shared<OdBmSweepProfileData>();
    profile->sketch = sketch;
  }
  std::shared_ptr<OdBmSweepProfileData> profile;
};
// A blend's sketches, bottom first; past the last OdError_InvalidIndex.
class OdBmBlendElem : public OdBmGenSweep {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getSketchIdsItem(size_t index) const {
    if (index >= sketches.size()) throw OdError_InvalidIndex();
    return sketches[index];
  }
  void setDecidingSketch(OdBmObjectId sketch) override { sketches = {sketch}; }
  std::vector<OdBmObjectId> sketches;
};
class OdBmRevolutionElem : public OdBmGenSweep {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getSketchId() const { return sketch; }
  void setDecidingSketch(OdBmObjectId s) override { sketch = s; }
  OdBmObjectId sketch;
};
// A swept blend: the sketch of its path.
class OdBmSweptBlendElem : public OdBmGenSweep {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getPathSketchId() const { return pathSketch; }
  void setDecidingSketch(OdBmObjectId s) override { pathSketch = s; }
  OdBmObjectId pathSketch;
};
// A run of a ramp type: a straight one (OdBmRampPlanarRunGeometryParams)
// goes from its origin along its direction for its length (feet); a run of
// another shape is of this class alone.
class OdBmRampRunGeometryParams : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
using OdBmRampRunGeometryParamsPtr = std::shared_ptr<OdBmRampRunGeometryParams>;
class OdBmRampPlanarRunGeometryParams : public OdBmRampRunGeometryParams {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdGePoint3d& getOrigin() const { return origin; }
  const OdGeVector3d& getRunDir() const { return direction; }
  double getRunLength() const { return length; }
  OdGePoint3d origin;
  OdGeVector3d direction{1, 0, 0};
  double length = 0;
};
// A ramp's type: its runs in order and its slope (rise over run).
class OdBmRampSym : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void getRunParams(OdArray<OdBmRampRunGeometryParamsPtr>& out) const { out = runs; }
  double getActualSlope() const { return slope; }
  std::vector<OdBmRampRunGeometryParamsPtr> runs;
  double slope = 0;
};
// A ramp's attributes: their double parameters (its width, base offset and
// slope), their integer parameters (the first 1 for a solid ramp) and their
// element-id parameters (the first its material), each list as the kit's
// parameter set.
class OdBmRampAttributes : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmParamValueSetDouble getDoubleParams() const { return OdBmParamValueSetDouble(doubleParams); }
  OdBmParamValueSetInt getIntParams() const { return OdBmParamValueSetInt(intParams); }
  OdBmParamValueSetElementId getObjectIdParams() const { return OdBmParamValueSetElementId(objectIdParams); }
  std::vector<double> doubleParams;
  std::vector<int32_t> intParams;
  std::vector<OdBmObjectId> objectIdParams;
};
// Stairs and ramps: their bottom level and their type.
class OdBmStairs : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getBottomId() const { return bottomLevel; }
  OdBmObjectId getStairsSymbolId() const { return stairsType; }
  OdBmObjectId bottomLevel, stairsType;
};
// A ramp: its type (an OdBmRampSym: its runs and slope), its double
// parameters (`doubleParams`): its top offset, its base offset, its width;
// its bottom level ("bottomLevel", else its level) and its attributes
// (their material "rampMaterial", else its own). The model's width, base
// offset and solidity give its parameters and attributes.
class OdBmRamp : public OdBmStairs {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  double width = 0, baseOffset = 0;
  bool thick = false;
  OdBmObjectId rampAttributes;
  OdBmObjectId getRampAttrId() const { return rampAttributes; }
};
// A rectangular opening of a straight wall: its corners along the wall
// (from the wall's start) and up (from the wall's base), feet.
// The rectangle of an opening in its wall's plane (along the wall, up).
struct OdBmRectOpeningData {
  OdGePoint2d upperRight, lowerLeft;
  const OdGePoint2d& getUpperRightCorner() const { return upperRight; }
  const OdGePoint2d& getLowerLeftCorner() const { return lowerLeft; }
};
class OdBmSWallRectOpening : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId hostWall;
  double fromAlong = 0, fromUp = 0, toAlong = 0, toUp = 0;
  OdBmObjectId getHostId() const { return hostWall; }
  OdBmRectOpeningData getRectOpeningData() const {
    return {{std::max(fromAlong, toAlong), std::max(fromUp, toUp)}, {std::min(fromAlong, toAlong), std::min(fromUp, toUp)}};
  }
};
// A vertical opening through the floors between its bottom and top: its
// sketch (a variable sketch whose user it is) and its double parameters,
// entry 1 the bottom and entry 2 the top offset above the sketch plane
// (feet).
class OdBmShaftOpening : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getSketchId() const { return sketchId; }
  OdBmObjectId sketchId;
};
// The sketch of an element: the curves it absorbed (lines from start to
// end, arcs, NURBS splines, ellipses; see OdBmGCurve) in the sketch's
// order, the origin of its plane and its user, the element it shapes.
class OdBmVarSketch : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getSketchUserId() const { return userId; }
  const std::vector<OdBmGCurve>& getAbsorbedCurves() const { return curves; }
  const OdGePoint3d& getPlaneOrigin() const { return planeOrigin; }
  OdBmObjectId userId;
  std::vector<OdBmGCurve> curves;
  OdGePoint3d planeOrigin;
};

// A curved wall along the arc of its location line (counter-clockwise from
// the start angle to the end angle), centred on it.
class OdBmArcWall : public OdBmVWall {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const override;
  OdGePoint3d center;
  double radius = 0, startAngle = 0, endAngle = 0;
  // The driver with the wall's location arc (at z 0); a wall running
  // clockwise gives an arc whose Y direction points to negative y.
  OdBmCurveDriver getCurveDriver() const override;
  // The box of its body (the band between its faces, from its bottom to
  // its top), in feet; false for a wall of no radius or sweep.
  bool getBBox(OdGePoint3d& min, OdGePoint3d& max) const;
  // The arc's point at a parameter from 0 (start) to 1 (end), at z 0.
  OdGePoint3d pointAt(double t, double offset = 0) const;
};
// A rectangular opening of a curved wall: its ends along the wall's arc
// (arc length from the wall's start) and its bottom and top above the
// wall's base, feet.
class OdBmArcWallRectOpening : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId hostWall;
  OdBmObjectId getHostId() const { return hostWall; }
  double fromAlong = 0, fromUp = 0, toAlong = 0, toUp = 0;
  // The box of what it cuts out of its wall: in plan the piece of the band
  // between the wall's faces, in height from its bottom to its top (z above
  // the model's origin). False when its wall is not there.
  bool getBBox(OdGePoint3d& min, OdGePoint3d& max) const;
};

// A floor: its sketch loops (the first the boundary), its top at the level
// plus the offset, its thickness below.
class OdBmFloor : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const override;
  bool hasOwnGeometry() const override { return true; }
  std::vector<std::vector<OdGePoint2d>> loops;
  // The curves of each loop: those the model gives (`loops` then holds the
  // points drawn along them), else the lines between the loop's corners at
  // its level's height. Its cell list's first cell, an
  // OdBmFloorExtrusionHelper, hands them out.
  std::vector<std::vector<OdBmGCurve>> curveLoops;
  // Its double parameters (`doubleParams`): its thickness, then its offset.
  double thickness = 0, offset = 0;
  OdString typeName;
  OdBmObjectId floorType;  // its type, when the model names one
  OdBmObjectId getFloorAttrId() const { return floorType; }
  // Its top and bottom (feet); kOdBmNoValue for a floor whose shape is
  // edited so that it has none ("noTop", "noBottom"). By default the top
  // is its level plus its offset and the bottom its thickness below.
  double getTop() const { return top; }
  double getBottom() const { return bottom; }
  double top = 0, bottom = 0;
  // Its geometry steps, the forms of its body: the extrusion of its sketch,
  // then a slab shape edit (dormant unless the model says "shapeEdited");
  // "geomSteps" gives another count (more steps are extrusions).
  OdBmGeomStepList geomSteps{{}, {std::make_shared<OdBmGStep>(), std::make_shared<OdBmSlabShapeEditGStep>()}};
  const OdBmGeomStepList& getGeomSteps() const { return geomSteps; }
};
// The kit's value of a length a floor does not have.
inline constexpr double kOdBmNoValue = -1e30;

// Data of an instance kept by its kind: structural framing has its own.
class OdBmFamInstUserData : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmStructFramUserData : public OdBmFamInstUserData {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};

// The kind of insert a door or a window is.
class OdBmFamInstSpec : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmFamInstDoor : public OdBmFamInstSpec {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmFamInstWindow : public OdBmFamInstSpec {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmInstInfoBase;

// A family instance's own parameters: the ids of the parameters it sets
// itself, in the model's order.
class OdBmInstanceParams {
 public:
  void getParams(OdArray<OdBmObjectId>& out) const { out = params; }
  std::vector<OdBmObjectId> params;
};

class OdBmFamilyInstance : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const override;
  bool hasOwnGeometry() const override { return true; }
  OdBmObjectId typeId;
  OdGePoint3d origin;  // as a model gives it: z above its level
  double rotation = 0;
  // Its transform's axes: the rotation about z unless the model gives them.
  OdGeVector3d xAxis{1, 0, 0}, yAxis{0, 1, 0}, zAxis{0, 0, 1};
  // The symbol it is placed by (its placement's): its type, or for an
  // instance placed mirrored ("mirrored") the type's mirrored symbol.
  OdBmObjectId placedSymbol;
  // An insert of a wall (straight or curved): the wall, and whether it is a door or a window.
  enum Insert : int32_t { kNoInsert = 0, kDoorInsert = 1, kWindowInsert = 2, kOtherInsert = 3 };
  OdBmObjectId hostWall;
  OdBmObjectId getHostId() const { return hostWall; }
  Insert insert = kNoInsert;
  bool flippedX = false, flippedY = false;
  bool getFlippedX() const { return flippedX; }
  bool getFlippedY() const { return flippedY; }
  // Its placement: the transform in model coordinates (the origin's z
  // with its level's elevation) and its type.
  OdBmInstInfoBase getInstanceInfo() const;
  // The insert kind object of a door or a window; null for any other instance.
  std::shared_ptr<OdBmFamInstSpec> getFamInstSpec() const;
  // The instance's own parameters; the master symbol is its type.
  OdBmInstanceParams instanceParams;
  // An invisible instance draws nothing.
  bool invisible = false;
  bool getInvisible() const { return invisible; }
  // Its kind's data ("structuralFraming": a beam or brace); null for none.
  const std::shared_ptr<OdBmFamInstUserData>& getFamInstUserData() const { return userData; }
  std::shared_ptr<OdBmFamInstUserData> userData;
  const OdBmInstanceParams& getInstanceParams() const { return instanceParams; }
  // Its type; null for an instance the model gives none.
  OdBmObjectId getMasterSymbolId() const { return typeId; }
};

// A model or detail line: a straight segment or a circular arc
// (counter-clockwise from the start angle to the end angle).
class OdBmCurveElem : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const override;
  bool hasOwnGeometry() const override { return true; }
  // Its visibility bits ("visibility"; bit 2 set: shown, the default 7)
  // and its curve's (0: visible; "curveHidden" 1).
  int32_t getVisibility() const { return visibility; }
  int32_t visibility = 7, curveVisibility = 0;
  bool isArc = false;
  // A NURBS spline: its degree, control points with their weights (1 each
  // when it is not rational), knots (points + degree + 1), closed or not.
  bool isNurbs = false, rational = false, closed = false;
  // An ellipse: its centre (`center`), radii and the direction of its x
  // radius.
  bool isEllipse = false;
  double radiusX = 0, radiusY = 0;
  OdGeVector3d xDirection{1, 0, 0};
  int32_t degree = 0;
  std::vector<OdGePoint3d> controlPoints;
  std::vector<double> weights, knots;
  OdGePoint3d start, end;  // a line
  OdGePoint3d center;      // an arc
  double radius = 0, startAngle = 0, endAngle = 0;
  OdGeVector3d yDirection{0, 1, 0};
  // The element's curve as a kit curve of its class.
  OdBmGCurve getCurve() const;
  // Its curve driver, driving getCurve() with the control data; null for
  // an element the model gives none ("noDriver").
  bool hasDriver = true;
  std::shared_ptr<OdRxObject> controlData;
  std::shared_ptr<OdBmCurveDriver> getCurveDriver() const;
  // The sketch plane it is drawn on; null for none. The model names its
  // datum plane ("sketchPlane": a level's name, else a reference plane's).
  OdBmObjectId getSketchPlaneId() const { return sketchPlane; }
  OdBmObjectId sketchPlane;
  OdString sketchDatum;
};

// One run of a text's rich text.
class OdBmRichTextFragment {
 public:
  const OdString& getText() const { return text; }
  OdString text;
};

// A font as a text type names it: its name and its size (feet on the
// sheet).
class OdBmFont {
 public:
  const OdString& getName() const { return name; }
  double getSize() const { return size; }
  OdString name;  // empty: the host's default
  double size = 0;
};
class OdBmFontElem : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdBmFont& getFont() const { return font; }
  OdBmFont font;
};
// How a text type writes: its font (an OdBmFontElem, null for none), its
// styles and the category its colour comes from (an OdBmCategoryElem, null
// for none).
class OdBmLineAndTextAttribute {
 public:
  OdBmObjectId getFontId() const { return fontId; }
  bool getIsBold() const { return bold; }
  bool getIsItalic() const { return italic; }
  bool getIsUnderline() const { return underline; }
  OdBmObjectId getCategoryId() const { return categoryId; }
  OdBmObjectId fontId, categoryId;
  bool bold = false, italic = false, underline = false;
};
class OdBmLineAndTextAttributeSymbol : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdBmLineAndTextAttribute& getLineAndTextAttribute() const { return lineAndText; }
  OdBmLineAndTextAttribute lineAndText;
};
// A text type: besides how it writes, the gap between its box and the text
// (feet on the sheet) and whether it shows the box.
class OdBmTextElementAttributes : public OdBmLineAndTextAttributeSymbol {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  double getLeaderOffsetSheet() const { return leaderOffset; }
  bool getTextBoxVisibility() const { return showBox; }
  double leaderOffset = 0;
  bool showBox = false;
};
// The type of a text note (or of a tag's label).
class OdBmTextNoteAttributes : public OdBmTextElementAttributes {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};

// A text of a view: its runs, where and how it stands, its box's size and
// its type (an OdBmTextNoteAttributes, which holds its font, styles and
// colour; null for none). A tag's label is one too, kept by its tag type
// outside the database: its type is an object of the tag's database.
class OdBmTextElement : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  bool hasOwnGeometry() const override { return true; }
  // The text as runs of rich text, in order; none for an empty text.
  void getTextFragments(OdArray<OdBmRichTextFragment>& out) const { out = fragments; }
  // The whole text, every run in order.
  OdString getText() const {
    std::u16string all;
    for (const OdBmRichTextFragment& f : fragments) all += f.text.str();
    return OdString(std::move(all));
  }
  const OdGePoint3d& getOrigin() const { return position; }
  const OdGeVector3d& getBaseDirection() const { return baseDirection; }
  const OdGeVector3d& getUpDirection() const { return upDirection; }
  // Justification bits: 0x40/0x80/0x100 across, 0x200/0x400/0x800 up.
  uint32_t getFlags() const { return flags; }
  bool getNoWrapping() const { return noWrapping; }
  // The box around the text (sheet feet): its widths and its height.
  double getTrueWidth() const { return trueWidth; }
  double getLineWidth() const { return lineWidth; }
  double getHeight() const { return boxHeight; }
  OdBmObjectId getAttrId() const { return attributes; }
  // Its type in a database (a label's in its tag's); null for none.
  const OdBmTextNoteAttributes* attributesIn(const OdBmDatabase* db) const;
  OdGePoint3d position;
  std::vector<OdBmRichTextFragment> fragments;
  OdGeVector3d baseDirection{1, 0, 0}, upDirection{0, 1, 0};
  uint32_t flags = 0;
  bool noWrapping = false;
  double trueWidth = 0, lineWidth = 0, boxHeight = 0;
  OdBmObjectId attributes;
};
class OdBmTextNote : public OdBmTextElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const override;
};

// What a tag names as tagged: the element (of the model itself or of a
// linked one).
class OdBmRoomBoundingItem {
 public:
  OdBmObjectId getLinkInstOrHostId() const { return host; }
  OdBmObjectId host;
};

// A tag in a plan view showing data of another element: the tagged element,
// the tag's family type (its label and parameter layout) and its head. The
// view it was placed in is its owner view.
class OdBmIndependentTag : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const override;
  bool hasOwnGeometry() const override { return true; }
  const OdBmRoomBoundingItem& getTaggedElementId() const { return tagged; }
  OdBmObjectId getSymbolId() const { return tagType; }
  // The head's position, model feet.
  const OdGePoint3d& getAbsHeadPos() const { return head; }
  OdBmRoomBoundingItem tagged;
  OdBmObjectId tagType;
  OdGePoint3d head;
};

class OdBmDimension : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
// The kinds of dimension: linear (by segment references), angular, radial
// and by arc length.
#define OD_BM_DIMENSION_CLASS(Name)                    \
  class Name : public OdBmDimension {                  \
   public:                                             \
    static OdRxClass* desc();                          \
    OdRxClass* isA() const override { return desc(); } \
  };
OD_BM_DIMENSION_CLASS(OdBmDimWithSegRefs)
OD_BM_DIMENSION_CLASS(OdBmAngularDim)
OD_BM_DIMENSION_CLASS(OdBmRadialDim)
OD_BM_DIMENSION_CLASS(OdBmArcLengthDim)
#undef OD_BM_DIMENSION_CLASS

// A node of an element's geometry.
class OdBmGNode : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
// A node's graphics info: the category (an OdBmGStyleElem) its lines are
// drawn in; null for none.
// An element's own geometry node with its graphics info.
class OdBmGElement : public OdBmGNode {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdBmGInfo& getGInfo() const { return info; }
  OdBmGInfo info;
};
// A graphics style (a line style): its colour.
class OdBmGStyle {
 public:
  const OdCmEntityColor& getColor() const { return color; }
  OdCmEntityColor color;
};
class OdBmGStyleElem : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdBmGStyle& getGStyle() const { return style; }
  OdBmGStyle style;
};
// A category: the graphics styles (OdBmGStyleElem) it draws in, in order.
class OdBmCategoryElem : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void getGStyleIds(OdArray<OdBmObjectId>& ids) const { ids = gStyles; }
  std::vector<OdBmObjectId> gStyles;
};
// A faceted topology: distinct points, faces of point indices (16-bit, the
// kit's face format) and one normal per face, moved by an offset.
class OdBmFacetedTopology0 : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void setTopology(int32_t kind, const OdGeVector3d& offset, const OdArray<OdGeVector3d>& normals,
                   const OdArray<OdGePoint3d>& points, const OdArray<OdArray<uint16_t>>& faces);
  int32_t kind = 0;
  OdGeVector3d offset;
  OdArray<OdGeVector3d> normals;
  OdArray<OdGePoint3d> points;
  OdArray<OdArray<uint16_t>> faces;
};
// A poly-mesh node: its flags, material and faceted topology (the node
// holds a reference to it).
class OdBmGPolyMesh : public OdBmGNode {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  ~OdBmGPolyMesh() override;
  void setGInfoFlags(int32_t flags) { fGInfoFlags = flags; }
  int32_t getGInfoFlags() const { return fGInfoFlags; }
  void setMaterialID(OdBmObjectId material) { fMaterial = material; }
  OdBmObjectId getMaterialID() const { return fMaterial; }
  void setPolyMeshFlags(int32_t flags) { fPolyMeshFlags = flags; }
  int32_t getPolyMeshFlags() const { return fPolyMeshFlags; }
  void setFacetedTopology(OdBmFacetedTopology0* topology);
  const OdBmFacetedTopology0* getFacetedTopology() const { return fTopology; }

 private:
  int32_t fGInfoFlags = 0, fPolyMeshFlags = 0;
  OdBmObjectId fMaterial;
  OdBmFacetedTopology0* fTopology = nullptr;
};

// A shape of meshes, the element the writer makes of each exported object.
// A symbol imported from a drawing of another program into the model: its
// geometry is drawn like any element's.
class OdBmMasterImportSymbol : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};

class OdBmDirectShape : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void setName(const OdString& name) { fName = name; }
  const OdString& getName() const { return fName; }
  // Its geometry: every node a poly-mesh with a topology that is not
  // empty, each face's indices within its points, the view type 1 (model)
  // or 2 (plan). The meshes become its shells (triangles on shared points)
  // and the first mesh's material its material; eInvalidInput otherwise,
  // with nothing changed.
  OdResult setShape(const OdArray<OdBmGNode*>& nodes, int32_t viewType);
  int32_t fViewType = 0;
  OdString fName;
};

// A plane of the model's datum: a level or a reference plane; its text is
// its name.
class OdBmDatumPlane : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdString getText() const { return name; }
  OdString name;
};
class OdBmLevel : public OdBmDatumPlane {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  double elevation = 0;
};
class OdBmReferencePlane : public OdBmDatumPlane {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
// Where a sketch plane lies: on a datum plane, or free in space (the base
// class).
class OdBmPlaneRef : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmOnDatumPlaneRef : public OdBmPlaneRef {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getDatumPlaneId() const { return datumPlane; }
  OdBmObjectId datumPlane;
};
class OdBmSketchPlane : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const std::shared_ptr<OdBmPlaneRef>& getPlane() const { return plane; }
  std::shared_ptr<OdBmPlaneRef> plane;
};
// A sketch of a form: the plane it is drawn on.
class OdBmSketch : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getSketchPlaneId() const { return sketchPlane; }
  OdBmObjectId sketchPlane;
};

// ---- appearance assets ----

// A named property of an asset; further assets (a bitmap asset, say) can be
// connected to it. The property classes below answer their values.
class OdBmAProperty : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdString& getName() const { return fName; }
  // What is connected to it, in order (assets, or another kind of object a
  // damaged model holds).
  const std::vector<std::shared_ptr<OdRxObject>>& getAConnected() const { return fConnected; }
  OdString fName;
  std::vector<std::shared_ptr<OdRxObject>> fConnected;
};
// Four numbers: a colour's red, green, blue (0 to 1) and alpha.
class OdBmAPropertyDouble4 : public OdBmAProperty {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  // OdError_InvalidIndex outside 0 to 3.
  double getValueItem(int index) const {
    if (index < 0 || index > 3) throw OdError_InvalidIndex();
    return fValues[index];
  }
  double fValues[4] = {0, 0, 0, 1};
};
class OdBmAPropertyDouble1 : public OdBmAProperty {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  double getValue() const { return fValue; }
  double fValue = 0;
};
class OdBmAPropertyInteger : public OdBmAProperty {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  int32_t getValue() const { return fValue; }
  int32_t fValue = 0;
};
class OdBmAPropertyBoolean : public OdBmAProperty {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  bool getValue() const { return fValue; }
  bool fValue = false;
};
class OdBmAPropertyString : public OdBmAProperty {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdString& getValue() const { return fValue; }
  OdString fValue;
};
// A property whose value is a connected asset only.
class OdBmAPropertyReference : public OdBmAProperty {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
// An asset: its properties in the model's order.
class OdBmAsset : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const std::vector<std::shared_ptr<OdBmAProperty>>& getAProperties() const { return fProperties; }
  std::vector<std::shared_ptr<OdBmAProperty>> fProperties;
};

class OdBmDatabase;
class OdBmMaterial : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdString name;
  OdCmEntityColor color;
  OdString textureFile;  // the appearance asset's image, relative to the model
  double transparency = 0;
  OdBmObjectId appearanceAsset;
  const OdString& getName() const { return name; }
  const OdCmEntityColor& getColor() const { return color; }
  // Its appearance: the asset with its properties; null for none.
  const std::shared_ptr<OdBmAsset>& getAsset() const { return fAsset; }
  std::shared_ptr<OdBmAsset> fAsset;
};
// A material element: as a model holds it, or made by a writer (named,
// given the database's default attributes (no texture, opaque) and a
// colour).
class OdBmMaterialElem : public OdBmMaterial {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void setName(const OdString& text) { name = text; }
  void setDatabaseDefaults(OdBmDatabase* db, bool);
  void setColor(const OdBmCmColor& c) {
    color.red = c.red();
    color.green = c.green();
    color.blue = c.blue();
    color.method = OdCmEntityColor::kByColor;
  }
  // The material the element holds: a material of its own (its name,
  // colour, image, transparency and appearance, in the element's database
  // under the element's id); a change to it reaches the element only when
  // it is stored back with setMaterial, which takes its appearance asset.
  OdSmartPtr<OdBmMaterial> getMaterial() const;
  void setMaterial(const OdSmartPtr<OdBmMaterial>& material);
};
// An appearance asset: its name and the predefined definition it was
// filled with (0 for none).
class OdBmAppearanceAssetElem : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdString name;
  int32_t definition = 0;
  OdString definitionText;
};
class OdBmAppearanceAssetHelper {
 public:
  explicit OdBmAppearanceAssetHelper(OdBmAppearanceAssetElem* asset) : fAsset(asset) {}
  // Fills the asset from a predefined definition (1 to 8); OdError
  // eInvalidInput for another.
  void fillAppearanceAssetWith(int32_t definition, const OdString& text);
  void setName(const OdString& name);
  // The material shows this asset.
  void applyToMaterial(OdBmMaterial& material) const;

 private:
  OdBmAppearanceAssetElem* fAsset;
};

// A parameter's definition: its caption, how its value is stored (the
// storage types below) and what it means (10: yes/no).
class OdBmParamDef {
 public:
  enum StorageType : int32_t { kInteger = 0, kDouble = 1, kString = 2, kElementId = 3 };
  enum { kYesNoParameter = 10 };
  const OdString& getCaption() const { return caption; }
  int32_t getStorageType() const { return storageType; }
  int32_t getParameterType() const { return parameterType; }
  OdString caption;
  int32_t storageType = kDouble, parameterType = 0;
};
// The element of a family's own parameter, which holds its definition.
class OdBmParamElem : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdBmParamDef* getParamDef() const { return &definition; }
  OdBmParamDef definition;
};
// A family parameter with its value for the current type: a number (an
// integer one too, feet for a length) or a text.
class OdBmNamedParam {
 public:
  OdBmObjectId getParamId() const { return paramId; }
  double getValue() const { return value; }
  const OdString& getStr() const { return str; }
  OdBmObjectId paramId;
  double value = 0;
  OdString str;
};
class OdBmFamilyParams {
 public:
  void getParams(OdArray<OdBmNamedParam>& out) const { out = params; }
  std::vector<OdBmNamedParam> params;
};
// What a family and each of its types share: the cell list (whose first
// cell orders the parameters in groups), the family's parameters and the
// built-in parameters (negative ids), each a text or a number.
class OdBmFamilyBase : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdBmCellList& getCellList() const { return cellList; }
  const OdBmFamilyParams& getFamilyParams() const { return familyParams; }
  struct BuiltIn {
    OdString text;
    double number = 0;
    bool isNumber = false;
  };
  // False when the family has no such parameter; a number reads as its
  // shortest text, a text as the number it starts with.
  bool getParam(int64_t paramId, OdString& text) const;
  bool getParam(int64_t paramId, double& number) const;
  // The family's built-in category (negative ids), 0 for none.
  int64_t getFamilyCategoryId() const { return categoryId; }
  OdBmCellList cellList;
  OdBmFamilyParams familyParams;
  std::map<int64_t, BuiltIn> builtInParams;
  int64_t categoryId = 0;
};
// A family's table of its types and the index of the current one.
class OdBmFamilyTypePair {
 public:
  const OdString& getName() const { return name; }
  OdString name;
  OdBmObjectId typeId;
};
class OdBmFamilyTypeTable {
 public:
  bool isEmpty() const { return types.empty(); }
  int32_t getIdx() const { return index; }
  // OdError_InvalidIndex past the last.
  const OdBmFamilyTypePair& getAt(int32_t i) const {
    if (i < 0 || size_t(i) >= types.size()) throw OdError_InvalidIndex();
    return types[size_t(i)];
  }
  std::vector<OdBmFamilyTypePair> types;
  int32_t index = 0;
};
class OdBmFamily : public OdBmFamilyBase {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  const OdBmFamilyTypeTable& getFamilyTypes() const { return familyTypes; }
  OdString name;
  OdBmFamilyTypeTable familyTypes;
};

// One entry of a tag's value layout: a sample text, a prefix, a suffix and
// the parameter shown.
class OdBmTagNoteParamDataFormatting {
 public:
  const OdString& getSampleText() const { return sample; }
  const OdString& getPrefix() const { return prefix; }
  const OdString& getSuffix() const { return suffix; }
  OdBmObjectId getParamId() const { return paramId; }
  OdString sample, prefix, suffix;
  OdBmObjectId paramId;
};
// A tag's value layout, its entries in order.
class OdBmTagNoteData {
 public:
  void getParamDataFormattingArr(OdArray<OdBmTagNoteParamDataFormatting>& out) const { out = formatting; }
  std::vector<OdBmTagNoteParamDataFormatting> formatting;
};

// A type whose instances can stand in a host and cut it: the loops it
// cuts ("cutLoops", closed polygons in the family's own coordinates), none
// for a type that cuts nothing.
class OdBmInsertableObj : public OdBmFamilyBase {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  void getCutLoops(OdArray<OdBmCurveLoop>& loops) const { loops = cutLoops; }
  std::vector<OdBmCurveLoop> cutLoops;
};
class OdBmFamilySymbol : public OdBmInsertableObj {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  // Its family's name and its own, which its built-in parameters -1002002
  // and -1002001 carry too (unless the model gives those otherwise).
  OdString familyName, typeName;
  // The family of the type: a family file's own, or in a project the
  // family the type belongs to (shared by the types of one family name).
  OdBmObjectId getFamilyId() const { return familyId; }
  OdBmObjectId familyId;
  std::vector<OdBmShell> shells;  // in the family's own coordinates
  // A tag family's labels (text elements: their texts and text attributes)
  // and its tag notes (the layouts of the values it shows).
  void getTextNoteData(OdArray<std::shared_ptr<OdBmTextNote>>& out) const { out = textNotes; }
  void getTagNoteData(OdArray<OdBmTagNoteData>& out) const { out = tagNotes; }
  std::vector<std::shared_ptr<OdBmTextNote>> textNotes;
  std::vector<OdBmTagNoteData> tagNotes;
  // Draws the type's geometry in the family's own coordinates.
  void subWorldDraw(OdGiGeometrySimplifier& out, bool in3D) const;
  // A mirrored symbol: the type as an instance placed mirrored stands by,
  // its y axis reversed.
  bool getMirrored() const { return mirrored; }
  bool mirrored = false;
};
// The types of curtain-wall mullions and panels.
class OdBmSysMullionFamSym : public OdBmFamilySymbol {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};
class OdBmSysPanelFamSym : public OdBmFamilySymbol {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
};

enum OdBmViewKind : int32_t {
  kPlanView = 1, kCeilingView = 2, kSectionView = 3, k3DView = 4, kSheetView = 5, kLegendView = 6, kScheduleView = 7,
  kDraftingView = 8
};
// The base view name formats of the kinds (getBaseViewNameFormat).
enum OdBmViewFormat : int32_t {
  kFormatSection = 3, kFormat3D = 4, kFormatSchedule = 5, kFormatSheet = 6, kFormatLegend = 11,
  kFormatFloorPlan = 101, kFormatCeilingPlan = 102
};

// The viewport a view is drawn in: the view it shows.
class OdBmViewport : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmObjectId getDbViewId() const { return view; }
  OdBmObjectId view;
};

// A view is an element of the model; the database keeps it apart from the
// elements it draws.
class OdBmDBView : public OdBmElement {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdString name;
  OdBmViewKind kind = kPlanView;
  OdBmObjectId level;  // plans: the level shown
  int32_t scale = 100;
  // The view's scale value (100 for 1:100).
  double getScale() const { return scale; }
  // The viewports placed on it, in order (a drawing's: the stand-in's
  // views are their own drawings).
  const std::vector<OdBmObjectId>& getViewports() const { return viewports; }
  std::vector<OdBmObjectId> viewports;
  // A 3D view's field (feet) and projection.
  double fieldWidth = 100, fieldHeight = 100;
  bool perspective = false;
  // Its name among the views: its kind, a colon and its name ("Floor Plan:
  // Level 1"), so that a plan and a ceiling plan of one level differ.
  OdString getUniqueName() const;
  const OdString& getViewName() const { return name; }
  const OdString& getName() const { return name; }
  // The format of the view's kind: 101 floor plan, 102 ceiling plan, 3
  // section, 4 3D view, 6 sheet, 11 legend, 5 schedule.
  int32_t getBaseViewNameFormat() const;
  // The viewport the view is drawn in; null for a view the model gives
  // none ("baseViewport": false).
  OdBmObjectId getBaseViewportId() const { return baseViewport; }
  OdBmObjectId baseViewport;
};
// The stand-in's views are their own drawings: a drawing's id is its view's.
using OdBmDBDrawing = OdBmDBView;

// A drafting view: what a sheet's viewport shows, with its sheet number.
class OdBmDBViewDrafting : public OdBmDBView {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  OdBmDBViewDrafting() { kind = kDraftingView; }
  const OdString& getSheetNumber() const { return sheetNumber; }
  OdString sheetNumber;
};

// A 3D view made by the caller: the class factory makes it, the database
// adopts it, then it is given its default origin and its drawing and
// viewport.
class OdBmDBView3d : public OdBmDBView {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  static OdBmDBView3d* createObject() { return new OdBmDBView3d(); }
  void setName(const OdString& text) { name = text; }
  // The camera at the model's origin.
  void setDefaultOrigin() {
    origin = OdGePoint3d();
    hasDefaultOrigin = true;
  }
  // Its base viewport and its drawing (the view itself); only once it
  // belongs to a database (else OdError eNoDatabase), inside a transaction.
  void createDefaultDrawingAndViewport();
  OdBmObjectId getDbDrawingId() const { return drawing; }
  OdGePoint3d origin;
  bool hasDefaultOrigin = false;
  OdBmObjectId drawing;

 private:
  OdBmDBView3d() { kind = k3DView; }
};

// The database's record of its drawings: which is active.
class OdBmDBDrawingInfo : public OdBmObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  // Raises OdError_NotThatKindOfClass for an object of another class.
  static OdBmDBDrawingInfo* cast(OdBmObject* object);
  OdBmObjectId getActiveDBDrawingId() const;
  void setActiveDBDrawingId(OdBmObjectId id);
};

// The counted pointers to the model's objects that the import holds.
using OdBmElementPtr = OdSmartPtr<OdBmElement>;
using OdBmVWallPtr = OdSmartPtr<OdBmVWall>;
using OdBmSWallPtr = OdSmartPtr<OdBmSWall>;
using OdBmArcWallPtr = OdSmartPtr<OdBmArcWall>;
using OdBmFloorPtr = OdSmartPtr<OdBmFloor>;
using OdBmSketchPtr = OdSmartPtr<OdBmSketch>;
using OdBmLevelPtr = OdSmartPtr<OdBmLevel>;
using OdBmMaterialPtr = OdSmartPtr<OdBmMaterial>;
using OdBmFamilyPtr = OdSmartPtr<OdBmFamily>;
using OdBmFamilySymbolPtr = OdSmartPtr<OdBmFamilySymbol>;
using OdBmFamilyInstancePtr = OdSmartPtr<OdBmFamilyInstance>;
using OdBmHostObjAttrPtr = OdSmartPtr<OdBmHostObjAttr>;
using OdBmBasicWallTypePtr = OdSmartPtr<OdBmBasicWallType>;
using OdBmFloorAttributesPtr = OdSmartPtr<OdBmFloorAttributes>;
using OdBmMaterialElemPtr = OdSmartPtr<OdBmMaterialElem>;
using OdBmDBViewPtr = OdSmartPtr<OdBmDBView>;
using OdBmDBDrawingPtr = OdSmartPtr<OdBmDBDrawing>;
using OdBmDBViewDraftingPtr = OdSmartPtr<OdBmDBViewDrafting>;
using OdBmViewportPtr = OdSmartPtr<OdBmViewport>;
using OdBmDatumPlanePtr = OdSmartPtr<OdBmDatumPlane>;
using OdBmSketchPlanePtr = OdSmartPtr<OdBmSketchPlane>;
using OdBmVarSketchPtr = OdSmartPtr<OdBmVarSketch>;
using OdBmShaftOpeningPtr = OdSmartPtr<OdBmShaftOpening>;
using OdBmGStyleElemPtr = OdSmartPtr<OdBmGStyleElem>;
using OdBmCategoryElemPtr = OdSmartPtr<OdBmCategoryElem>;
using OdBmFontElemPtr = OdSmartPtr<OdBmFontElem>;
using OdBmTextNoteAttributesPtr = OdSmartPtr<OdBmTextNoteAttributes>;
using OdBmRampSymPtr = OdSmartPtr<OdBmRampSym>;
using OdBmRampAttributesPtr = OdSmartPtr<OdBmRampAttributes>;

// The database's table of element records, in the order they were read.
class OdBmElementTable {
 public:
  explicit OdBmElementTable(const std::vector<OdBmElement*>& elements) : fElements(&elements) {}
  const std::vector<OdBmElement*>& getElements() const { return *fElements; }

 private:
  const std::vector<OdBmElement*>* fElements;
};

class OdBmDatabase : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  ~OdBmDatabase() override;

  const std::vector<OdBmElement*>& getElements() const { return fElements; }
  OdBmElementTable getElementTable() const { return OdBmElementTable(fElements); }
  const std::vector<OdBmDBView*>& getViews() const { return fViews; }
  const std::vector<OdBmLevel*>& getLevels() const { return fLevels; }
  const std::vector<OdBmMaterial*>& getMaterials() const { return fMaterials; }
  const std::vector<OdBmFamilySymbol*>& getFamilySymbols() const { return fSymbols; }
  const std::vector<OdBmAppearanceAssetElem*>& getAppearanceAssets() const { return fAssets; }
  // The id of an object by its handle (built-in parameters have negative
  // handles and no object).
  OdBmObjectId getObjectId(int64_t handle) const { return OdBmObjectId(handle); }
  OdBmObjectId getActiveViewId() const { return fActiveView; }
  void setActiveViewId(OdBmObjectId id);
  // The application-info object of a manager type (6: the drawing info);
  // null for a type the stand-in does not keep.
  OdBmObject* getAppInfo(int managerType);
  bool isFamily() const { return fFamily; }
  int32_t version() const { return fVersion; }
  const OdString& folder() const { return fFolder; }

  // Adds an object (the database owns it from then on); only inside a
  // transaction, else OdError eNotOpenForWrite.
  OdBmObjectId addElement(OdBmObject* object);
  void startTransaction() { ++fTransactions; }
  void commitTransaction() {
    if (fTransactions > 0) --fTransactions;
  }
  void abortTransaction();
  bool inTransaction() const { return fTransactions > 0; }

  // The reader's side.
  OdBmObjectId adopt(OdBmObject* object, int64_t handle);
  // The same under the next free handle.
  OdBmObjectId adoptNew(OdBmObject* object) { return adopt(object, fNextHandle); }
  void setFamily(bool family) { fFamily = family; }
  void setVersion(int32_t version) { fVersion = version; }
  void setFolder(OdString folder) { fFolder = std::move(folder); }

 private:
  // Outside the kit objects are opened through their ids (openObject,
  // safeOpenObject), which hold them by counted pointers; the kit's own
  // code looks them up directly.
  friend class OdBmObjectId;
  friend struct OdBmKitAccess;
  OdBmObject* getObject(OdBmObjectId id) const;
  template <class T>
  T* get(OdBmObjectId id) const {
    OdBmObject* o = getObject(id);
    if (!o) return nullptr;
    if (!o->isKindOf(T::desc())) throw OdError_NotThatKindOfClass(o->isA()->name(), T::desc()->name());
    return static_cast<T*>(o);
  }

  std::map<int64_t, OdBmObject*> fObjects;
  std::vector<OdBmElement*> fElements;
  std::vector<OdBmDBView*> fViews;
  std::vector<OdBmLevel*> fLevels;
  std::vector<OdBmMaterial*> fMaterials;
  std::vector<OdBmFamilySymbol*> fSymbols;
  std::vector<OdBmAppearanceAssetElem*> fAssets;
  std::vector<int64_t> fAddedInTransaction;
  OdBmObjectId fActiveView;
  std::unique_ptr<OdBmDBDrawingInfo> fDrawingInfo;
  bool fFamily = false;
  int32_t fVersion = 0;
  int fTransactions = 0;
  int64_t fNextHandle = 1000000;
  OdString fFolder;
};
using OdBmDatabasePtr = std::unique_ptr<OdBmDatabase>;

class OdBmTransaction {
 public:
  explicit OdBmTransaction(OdBmDatabase* db, bool = true) : fDb(db) {}
  ~OdBmTransaction() {
    if (fStarted && !fDone) fDb->abortTransaction();
  }
  void start() {
    fDb->startTransaction();
    fStarted = true;
  }
  void commit() {
    fDb->commitTransaction();
    fDone = true;
  }

 private:
  OdBmDatabase* fDb;
  bool fStarted = false, fDone = false;
};

// Reads and writes the kit's model files.
class OdGiTextStyle;

class OdBmLoaderHostAppServices {
 public:
  virtual ~OdBmLoaderHostAppServices() = default;
  // The font to draw a text of a missing font in: the font itself.
  virtual OdString getSubstituteFont(const OdString& fontName, int fontType) const { return fontName; }
  // The font to draw one character of a style in that its font lacks: the
  // style's font.
  virtual OdString getSubstituteFontByChar(const OdGiTextStyle& style, char16_t character, bool& isShx) const;
  // Readable at all (`full` false) or fully supported (`full` true).
  bool isFileVersionSupported(const OdString& path, bool full) const;
  // The database of the file, or null when the file cannot be opened; a
  // malformed model raises OdError.
  OdBmDatabasePtr readFile(const OdString& path, int shareMode = 64) const;
  // Writes the model to a temporary name beside the path and renames it,
  // so that a failure leaves no half-written file; raises OdError.
  // `overwriteTemplate` false: a model read from a template is written as a
  // new file and leaves the template as it was.
  void writeFile(const OdString& path, const OdBmDatabase& db, bool overwriteTemplate = false) const;
  // A model from memory (the fuzz target and the tests); raises OdError.
  OdBmDatabasePtr readText(const std::string& text, const OdString& folder) const;
  std::string writeText(const OdBmDatabase& db) const;
  // A new database from a template file.
  OdBmDatabasePtr createDatabase(const OdString& templatePath) const { return readFile(templatePath); }
};

// ---- vectorisation ----

// The style a text is drawn in: its typeface.
class OdGiTextStyle {
 public:
  OdGiTextStyle() = default;
  explicit OdGiTextStyle(OdString typeface) : fFont(std::move(typeface)) {}
  const OdString& font() const { return fFont; }
  void setFont(const OdString& typeface) { fFont = typeface; }

 private:
  OdString fFont;
};

// How a material lays its diffuse texture on what is drawn with it: by the
// texture coordinates a shell brings (none), projected onto the plan
// (planar), or onto the axis plane a face turns to most (box). scale: the
// feet one repeat of the texture spans.
struct OdGiMapper {
  enum Projection : int32_t { kNone = 0, kPlanar = 1, kBox = 2 };
  Projection projection = kNone;
  double scale = 1;
};

struct OdGiSubEntityTraits {
  OdCmEntityColor color;
  OdBmObjectId material;
  OdGiMapper mapper;
};

// One mapping of texture coordinates: the (u, v) pairs of a triangle's three
// points; the normal, when there is one, is the face's (a box mapping
// without it takes the plane of the points).
class OdGiMapperItemEntry {
 public:
  void mapCoords(const OdGePoint3d points[3], const OdGeVector3d* normal, OdGePoint2d uvs[3]) const;

 private:
  friend class OdGiGeometrySimplifier;
  OdGiMapper fMapper;
  // The shell's own coordinates, one per vertex (kNone).
  const OdGePoint3d* fVertices = nullptr;
  int32_t fVertexCount = 0;
  const OdGePoint2d* fUvCoords = nullptr;
};

// The mappings in force; diffuseMapper null when none maps the diffuse
// texture.
class OdGiMapperItem {
 public:
  const OdGiMapperItemEntry* diffuseMapper() const { return fHasDiffuse ? &fDiffuse : nullptr; }

 private:
  friend class OdGiGeometrySimplifier;
  OdGiMapperItemEntry fDiffuse;
  bool fHasDiffuse = false;
};

// What the device hands the view's geometry: points are in feet.
//
// The curve primitives (circles, arcs, ellipses, NURBS, infinite lines,
// points, edges, shapes and outline-font text) have the simplifier's own
// behaviour: they are tessellated at deviation() and handed on as point
// lists, through polygonOut when they enclose an area and the fill is on
// (setFilled), else through polylineOut.
class OdGiGeometrySimplifier {
 public:
  virtual ~OdGiGeometrySimplifier() = default;
  virtual void onTraitsModified(const OdGiSubEntityTraits&) {}
  virtual void polylineProc(int32_t count, const OdGePoint3d* points) {}
  virtual void polygonProc(int32_t count, const OdGePoint3d* points) {}
  // The largest distance of a tessellated curve from the curve (feet).
  virtual double deviation() const { return 0.01; }
  void setFilled(bool filled) { fFilled = filled; }
  bool isFilled() const { return fFilled; }
  // Where tessellated curves arrive.
  virtual void polylineOut(int32_t count, const OdGePoint3d* points) {}
  virtual void polygonOut(int32_t count, const OdGePoint3d* points) {}
  // A circle about its centre in the plane of its normal, and one through
  // three points (raises OdError eInvalidInput when they are on one line).
  virtual void circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal);
  virtual void circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third);
  // Arc types: 0 open, 1 closed through the centre (a sector), 2 closed by
  // its chord.
  enum ArcType : int32_t { kOdGiArcSimple = 0, kOdGiArcSector = 1, kOdGiArcChord = 2 };
  // An arc from its start vector turning by the sweep (radians,
  // counter-clockwise about the normal), and one from the first point
  // through the second to the third.
  virtual void circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                               const OdGeVector3d& startVector, double sweepAngle, ArcType arcType = kOdGiArcSimple);
  virtual void circularArcProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                               ArcType arcType = kOdGiArcSimple);
  // An elliptical arc: centre + cos(t) major + sin(t) minor from the start
  // to the end parameter.
  virtual void ellipArcProc(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
                            double startAngle, double endAngle, ArcType arcType = kOdGiArcSimple);
  // A NURBS curve (see OdBmGCurve); a closed one encloses an area.
  virtual void nurbsProc(const struct OdBmGCurve& nurbs);
  // An infinite line through two points and a ray from its base through a
  // point, drawn kOdInfiniteLength feet each way they run.
  virtual void xlineProc(const OdGePoint3d& first, const OdGePoint3d& second);
  virtual void rayProc(const OdGePoint3d& base, const OdGePoint3d& through);
  // Points, each a point list of one.
  virtual void polypointProc(int32_t count, const OdGePoint3d* points);
  // The edges of a filled region, one loop.
  virtual void edgeProc(const std::vector<struct OdBmGCurve>& edges);
  // A shape of a shape font: the kit holds no shape fonts, so the shape
  // draws as the outline of its box (size by size from its position along
  // its direction).
  virtual void shapeProc(const OdGePoint3d& position, const OdGeVector3d& direction, double size, int32_t number);
  // Text in an outline font: each character's glyph of the machine's sans
  // font, its em the height, filled (outer contours with their holes) and
  // advanced by its own advance width; a character the font has no glyph
  // for draws as a filled box 0.6 of the height wide, 0.7 of the height on.
  virtual void ttfPolyDrawProc(const OdGePoint3d& position, const OdGeVector3d& direction, double height,
                               const OdString& text);
  // A self-drawing object in the rectangle from the origin along u and v:
  // the kit cannot run its drawing, so it draws the rectangle's outline.
  virtual void ownerDrawDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v);
  // faces: see OdBmShell. The simplifier's own handling: the shell's
  // points become the vertex list and each face's outer loop (its holes
  // dropped) goes to shellFaceOut, which splits it into a fan of triangles
  // from its first vertex and hands each to triangleOut.
  virtual void shellProc(int32_t vertexCount, const OdGePoint3d* vertices, int32_t faceListSize,
                         const int32_t* faces, const OdGePoint2d* uvs);
  // A grid of rows x columns points: each cell as two triangles.
  virtual void meshProc(int32_t rows, int32_t columns, const OdGePoint3d* vertices);
  // One face: its vertex count, then that many indices of the vertex list;
  // normal null when the face's points span no plane.
  virtual void shellFaceOut(int32_t faceListSize, const int32_t* faces, const OdGeVector3d* normal);
  // Three indices of the vertex list.
  virtual void triangleOut(const int32_t* indices, const OdGeVector3d* normal) {}
  // The vertex list of the shell or mesh being simplified (empty outside
  // one).
  const OdGePoint3d* vertexDataList() const { return fVertices; }
  int32_t vertexDataCount() const { return fVertexCount; }
  // The mapper in force, null without one: the traits' mapping of the
  // material, else inside a shell that brings texture coordinates, those.
  const OdGiMapperItem* currentMapper() const;
  // Text: its up vector is as long as the text is high; its style names the
  // typeface (empty: the host's default).
  virtual void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                        const OdString& text, const OdGiTextStyle& style) {}

 private:
  void Out(const std::vector<OdGePoint3d>& points, bool closed);
  bool fFilled = false;
  const OdGePoint3d* fVertices = nullptr;
  int32_t fVertexCount = 0;
  const OdGePoint2d* fUvs = nullptr;
  mutable OdGiMapperItem fMapperItem;

 protected:
  // The traits' mapping, set when the traits change.
  OdGiMapper fTraitsMapper;
};

inline constexpr double kOdInfiniteLength = 10000.0;


class OdGsBaseVectorizeDevice;

// A reference-counted kit object of class T, made with one reference.
template <class T>
class OdRxObjectImpl : public T {
 public:
  using T::T;
  template <class... A>
  static T* createObject(A&&... args) {
    return new OdRxObjectImpl<T>(std::forward<A>(args)...);
  }
};

// An affine transform (rows of a 4 × 4 matrix, the last row 0 0 0 1).
struct OdGeMatrix3d {
  double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static OdGeMatrix3d kIdentity() { return OdGeMatrix3d(); }
  OdGeMatrix3d operator*(const OdGeMatrix3d& other) const;
  bool isIdentity() const;
  OdGePoint3d transformed(const OdGePoint3d& p) const;
  OdGeVector3d transformed(const OdGeVector3d& v) const;
  // As a coordinate system: the origin and the axes are its columns.
  OdGePoint3d getCsOrigin() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  OdGeVector3d getCsXAxis() const { return {entry[0][0], entry[1][0], entry[2][0]}; }
  OdGeVector3d getCsYAxis() const { return {entry[0][1], entry[1][1], entry[2][1]}; }
  OdGeVector3d getCsZAxis() const { return {entry[0][2], entry[1][2], entry[2][2]}; }
  OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                               const OdGeVector3d& z);
};

// A family instance's placement: its transform and its type.
class OdBmInstInfoBase {
 public:
  const OdGeMatrix3d& getTrf() const { return trf; }
  OdBmObjectId getSymbolId() const { return symbolId; }
  OdGeMatrix3d trf;
  OdBmObjectId symbolId;
};

// A box; an empty one has its minimum above its maximum.
struct OdGeExtents3d {
  OdGePoint3d minPoint{1e20, 1e20, 1e20}, maxPoint{-1e20, -1e20, -1e20};
  bool isValidExtents() const {
    return minPoint.x <= maxPoint.x && minPoint.y <= maxPoint.y && minPoint.z <= maxPoint.z;
  }
  void addPoint(const OdGePoint3d& p);
  void addExt(const OdGeExtents3d& e) {
    if (e.isValidExtents()) addPoint(e.minPoint), addPoint(e.maxPoint);
  }
};

// A colour of the device's palette: red | green << 8 | blue << 16.
using ODCOLORREF = uint32_t;
// The 256 colours of the kit's palette for a light background (index 7,
// white on a dark one, is black here).
const ODCOLORREF* odcmAcadLightPalette();

// What the kit knows of a material when it draws with it: its diffuse
// colour and the image of its diffuse map (a path; empty for none).
struct OdGiMaterialTraitsData {
  OdCmEntityColor diffuseColor;
  OdString diffuseMapFile;
  double opacity = 1;
};
// The image data of a material's texture. The kit's default form
// (defaultTextureDataImplementationDesc) stands for an image file that
// exists; it holds no pixels.
class OdGiMaterialTextureData : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  // False when the image cannot be had (no file, not a regular file).
  bool setTextureData(const OdString& file);
  const OdString& file() const { return fFile; }

 private:
  OdString fFile;
};
OdRxClass* defaultTextureDataImplementationDesc();
// New, empty texture data of an implementation class (the default one
// above); null for a class that implements no texture data.
std::shared_ptr<OdGiMaterialTextureData> odgiCreateTextureData(const OdRxClass* implementation);
// One material the view has drawn with: the data a view cached for it and
// its diffuse texture.
class OdGiMaterialItem : public OdRxObject {
 public:
  OdGiMaterialTraitsData traits;  // the material's, as the kit read them
  ~OdGiMaterialItem() override { setCachedData(nullptr); }
  OdRxObject* cachedData() const { return fCached; }
  // Takes a reference to the data (releasing the one before).
  void setCachedData(OdRxObject* data) {
    if (data) data->addRef();
    if (fCached) fCached->release();
    fCached = data;
  }
  const std::shared_ptr<OdGiMaterialTextureData>& diffuseTexture() const { return fTexture; }
  void setDiffuseTexture(std::shared_ptr<OdGiMaterialTextureData> texture) { fTexture = std::move(texture); }
  void removeDiffuseTexture() { fTexture.reset(); }

 private:
  OdRxObject* fCached = nullptr;
  std::shared_ptr<OdGiMaterialTextureData> fTexture;
};

// A rectangle of the output device in pixels.
struct OdGsDCRect {
  int32_t xmin = 0, ymin = 0, xmax = 100, ymax = 100;
  bool operator==(const OdGsDCRect& o) const {
    return xmin == o.xmin && ymin == o.ymin && xmax == o.xmax && ymax == o.ymax;
  }
};

// What the view draws into: the geometry its vectoriser's output reaches.
class OdGiConveyorOutput {
 public:
  void setDestGeometry(OdGiGeometrySimplifier& geometry) { fDest = &geometry; }
  OdGiGeometrySimplifier* destGeometry() const { return fDest; }

 private:
  OdGiGeometrySimplifier* fDest = nullptr;
};

// One view of the database: the device draws each of its elements through
// draw(), whose default (the kit's own drawing) makes the element's
// material current and hands its geometry, carried from world into the
// output's coordinates, to the output's geometry (none until a view routes
// it there). The vectoriser works in eye coordinates: the camera's target
// is their origin, its up vector their y axis and the direction towards the
// camera their z axis; the output gets them through the eye-to-output
// transform, the identity unless the view sets another.
class OdGsBaseMaterialView : public OdRxObject, public OdGiGeometrySimplifier {
 public:
  OdGsBaseMaterialView();
  ~OdGsBaseMaterialView() override;
  // The database and the view drawn; the camera takes the view's field and
  // projection.
  void setView(OdBmDatabase* db, OdBmDBView* view) {
    fDb = db;
    fView = view;
    if (view) {
      fFieldWidth = view->fieldWidth;
      fFieldHeight = view->fieldHeight;
      fProjection = view->perspective ? kPerspective : kParallel;
    }
  }
  // Ties the view to its device and the kit's view information (the view
  // drawn and its database).
  void init(OdGsBaseVectorizeDevice* device, OdBmDatabase* db = nullptr, OdBmDBView* view = nullptr) {
    fDevice = device;
    if (db || view) setView(db, view);
  }
  OdGsBaseVectorizeDevice* device() const { return fDevice; }
  OdBmDBView* view() const { return fView; }
  OdBmDatabase* database() const { return fDb; }
  bool is3D() const { return fView && fView->kind == k3DView; }
  // Whether the element belongs to the view: 3D views every element but
  // texts, dimensions and lines, plans those of their level, sheets and
  // sections none of the model's.
  bool shows(const OdBmElement& element) const;
  // The base draw adds the element's delayed extents and draws it: an
  // element with geometry (not a family instance) by drawing its geometry
  // (OdBmGeometry) through draw() as a drawable of its own, nested in the
  // element's drawing; any other in place.
  virtual void draw(const OdBmElement& element);
  // The kit's own drawing of an element's shapes in place (in plan or in
  // 3D as asked) and of a family type's geometry, through the output.
  void vectorize(const OdBmElement& element, bool in3D);
  void vectorize(const OdBmFamilySymbol& symbol, bool in3D);
  // Any other drawable: the view itself (offered first, as an object
  // without geometry) and an element's geometry. The base draws a
  // geometry's shapes in place (as the view shows them) and nothing else.
  virtual void draw(const OdBmObject& object);
  // Checked between elements: true stops the drawing.
  virtual bool regenAbort() const { return false; }
  // Draws the view: begins the vectorisation, offers the view object, then
  // every element the view shows until regenAbort answers true.
  void update();
  void setTraits(const OdGiSubEntityTraits& traits) { onTraitsModified(traits); }
  // The kit's base: the traits become the effective traits and their
  // material the current one.
  void onTraitsModified(const OdGiSubEntityTraits& traits) override;
  const OdGiSubEntityTraits& effectiveTraits() const { return fEffectiveTraits; }

  // The start of one vectorisation: the kit's base empties the view's
  // extents, forgets its current material and puts the output back into eye
  // coordinates.
  virtual void beginViewVectorization();
  OdGiConveyorOutput& output() { return fOutput; }
  OdGeMatrix3d eyeToWorldTransform() const;
  OdGeMatrix3d worldToEyeTransform() const;
  void setEyeToOutputTransform(const OdGeMatrix3d& m) { fEyeToOutput = m; }
  const OdGeMatrix3d& eyeToOutputTransform() const { return fEyeToOutput; }
  // The context the view draws in (the view itself) and the simplifier's
  // copy of it.
  OdGsBaseMaterialView* drawContext() { return this; }
  void setDrawContext(OdGsBaseMaterialView* context) { fDrawContext = context; }
  OdGsBaseMaterialView* simplifierDrawContext() const { return fDrawContext; }

  // A drawable's box: the kit's base takes the points of an element's
  // geometry (a geometry's: its element's) and answers whether there were
  // any. A drawable's delayed extents are what this answers, added to the
  // view's extents when it answers true.
  virtual bool computeDrawableExtents(const OdBmObject& drawable, OdGeExtents3d& extents);
  void computeDelayedExtents(const OdBmObject& drawable);
  const OdGeExtents3d& extents() const { return fExtents; }

  // Materials: the first use of a material makes its item and lets the view
  // fill its cache (the base caches nothing); each time the material
  // becomes current its cached data is rendered (the base makes it the
  // output's material). The effective material traits are the current
  // material's.
  virtual void fillMaterialCache(OdGiMaterialItem& item, OdBmObjectId materialId,
                                 const OdGiMaterialTraitsData& traits);
  virtual void renderMaterialCache(OdRxObject* cachedData, OdBmObjectId materialId);
  void activateMaterial(OdBmObjectId materialId);
  void resetCurrentMaterial() { fCurrentMaterial = OdBmObjectId(-1); }
  const OdGiMaterialTraitsData& effectiveMaterialTraitsData() const { return fEffectiveMaterial; }
  OdBmObjectId renderedMaterial() const { return fRenderedMaterial; }
  const OdGiMaterialItem* materialItem(OdBmObjectId materialId) const;

  // How the view shows its geometry.
  enum RenderMode : int32_t {
    k2DOptimized = 0,
    kWireframe = 1,
    kHiddenLine = 2,
    kFlatShaded = 3,
    kGouraudShaded = 4,
    kFlatShadedWithWireframe = 5,
    kGouraudShadedWithWireframe = 6,
  };
  enum Projection : int32_t { kParallel = 0, kPerspective = 1 };
  void setMode(RenderMode mode) { fMode = mode; }
  RenderMode mode() const { return fMode; }
  // The camera: where it stands, what it looks at, which way is up, the
  // field it sees (feet) and its projection. A zero-length direction or up
  // vector, an up vector along the direction, or a field that is not
  // positive, raises OdError.
  void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
               double fieldWidth, double fieldHeight, Projection projection = kParallel);
  const OdGePoint3d& position() const { return fPosition; }
  const OdGePoint3d& target() const { return fTarget; }
  const OdGeVector3d& upVector() const { return fUp; }
  double fieldWidth() const { return fFieldWidth; }
  double fieldHeight() const { return fFieldHeight; }
  bool isPerspective() const { return fProjection == kPerspective; }

 private:
  OdBmDatabase* fDb = nullptr;
  OdBmDBView* fView = nullptr;
  OdGsBaseVectorizeDevice* fDevice = nullptr;
  OdGsBaseMaterialView* fDrawContext = nullptr;
  RenderMode fMode = k2DOptimized;
  OdGePoint3d fPosition{0, 0, 1}, fTarget;
  OdGeVector3d fUp{0, 1, 0};
  double fFieldWidth = 1, fFieldHeight = 1;
  Projection fProjection = kParallel;
  OdGiConveyorOutput fOutput;
  OdGeMatrix3d fEyeToOutput;
  OdGeExtents3d fExtents;
  std::map<int64_t, std::unique_ptr<OdGiMaterialItem>> fMaterialItems;
  OdBmObjectId fCurrentMaterial{-1}, fRenderedMaterial;
  OdGiMaterialTraitsData fEffectiveMaterial;
  OdGiSubEntityTraits fEffectiveTraits;
};

// The device a view is drawn through. It holds a reference to each of its
// views.
class OdGsBaseVectorizeDevice : public OdRxObject {
 public:
  ~OdGsBaseVectorizeDevice() override;
  void addView(OdGsBaseMaterialView* view) {
    if (!view) return;
    view->addRef();
    fViews.push_back(view);
  }
  int numViews() const { return int(fViews.size()); }
  // The view at an index; OdError_InvalidIndex past the last.
  OdGsBaseMaterialView* viewAt(int index) const;
  // Draws every view.
  virtual void update() {
    for (OdGsBaseMaterialView* v : fViews) v->update();
  }
  // The device's output rectangle, kept as given.
  void onSize(const OdGsDCRect& rect);
  virtual void getSize(OdGsDCRect& rect) const { rect = fSize; }
  const OdGsDCRect& getSize() const { return fSize; }
  // A new view of the device's own class, with one reference; the base
  // makes none.
  virtual OdGsBaseMaterialView* createView(OdBmDatabase* db = nullptr, OdBmDBView* view = nullptr) { return nullptr; }
  // The colours the device draws colour indices in, and their count.
  virtual const ODCOLORREF* getLogicalPalette(int& numColors) const {
    numColors = int(fPalette.size());
    return fPalette.empty() ? nullptr : fPalette.data();
  }
  void setLogicalPalette(const ODCOLORREF* palette, int numColors) {
    fPalette.assign(palette, palette + std::max(numColors, 0));
  }
  // Whether the device redraws only what changed.
  virtual bool supportPartialUpdate() const { return true; }

 private:
  std::vector<OdGsBaseMaterialView*> fViews;
  std::vector<ODCOLORREF> fPalette;
  OdGsDCRect fSize;
};

// The drawing context of a database.
class OdGiContextForBmDatabase : public OdRxObject {
 public:
  void setDatabase(OdBmDatabase* db) { fDb = db; }
  OdBmDatabase* getDatabase() const { return fDb; }

 private:
  OdBmDatabase* fDb = nullptr;
};

// A walk over a database's layouts (its drawings) in their order, taken
// when the walk starts.
class OdDbBaseLayoutIterator {
 public:
  explicit OdDbBaseLayoutIterator(std::vector<OdBmDBView*> layouts) : fLayouts(std::move(layouts)) {}
  bool done() const { return fAt >= fLayouts.size(); }
  void next() {
    if (!done()) ++fAt;
  }
  // The drawing the walk stands on; null once it is done.
  OdBmDBView* layout() const { return done() ? nullptr : fLayouts[fAt]; }

 private:
  std::vector<OdBmDBView*> fLayouts;
  size_t fAt = 0;
};

// The database's protocol extension for layouts: a walk over them, the current layout by its
// unique name (a view's name; an unknown name raises eKeyNotFound), and the
// set-up of a layout's views on a device: one view of the device's class
// for the drawing, its camera on the drawing's, offered the view object.
// Answers the device to use.
class OdDbBaseDatabasePE : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override { return desc(); }
  static OdDbBaseDatabasePE* cast(const OdBmDatabase* db);
  // Raises eNoDatabase for a null database.
  OdDbBaseLayoutIterator layouts(const OdBmDatabase* db) const;
  void setCurrentLayout(OdBmDatabase* db, const OdString& name) const;
  OdGsBaseVectorizeDevice* setupLayoutViews(OdBmDBView* drawing, OdGiContextForBmDatabase* context,
                                            OdGsBaseVectorizeDevice* device) const;
};

// Feet to millimetres.
inline constexpr double kOdFeetToMm = 304.8;
