// Library documents: the reader of the JSON dump's form, the copy of a
// resource between documents, and writing a library file safely.
#include "ydhost/LibraryFiles.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "document/Values.h"
#include "document/WrapperHelpers.h"
#include "ydhost/DocDump.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydfc/tools/NlohmannJsonRead.h"

namespace ydhost {
namespace {

using Json = nlohmann::ordered_json;

// Bounds of what a library document may hold.
constexpr size_t kMaxLibraryBytes = 64u << 20;
// Top-level objects are read at depth 1 and children one deeper, so 64 levels pass and the 65th is
// refused. This also bounds the recursion of ReadObject.
constexpr int kMaxDepth = 64;
// Make counts each object it is asked for, reused layers included; the 200000th passes and the
// next one fails.
constexpr size_t kMaxObjects = 200000;
// The bound is per data block, not per document: 1048576 bytes, whose "data" text is then 2097152
// hex digits.
constexpr size_t kMaxDataBytes = 1u << 20;

// What Fail throws and ReadLibraryDocument catches. It does not derive from std::exception, so a
// handler for that type would let it pass.
struct Failure {
  std::string what;
};

[[noreturn]] void Fail(const std::string& what) { throw Failure{what}; }

// Accepts integers as well as fractions. A value that is not finite is refused here, so callers
// can store the result without checking it again.
double Real(const Json& j, const char* what) {
  if (!j.is_number()) Fail(std::string(what) + ": a number was expected");
  double v = j.get<double>();
  if (!std::isfinite(v)) Fail(std::string(what) + ": not a finite number");
  return v;
}
// Reads an integer into T without silent narrowing. Numbers with a fraction part are refused, even
// 3.0. Non-negative numbers from the parser are unsigned and are compared as uint64_t, since they
// may exceed int64_t. For T = int16_t, 32767 passes and 32768 is out of range; for T = uint16_t,
// -1 fails at the lower bound.
template <class T>
T Int(const Json& j, const char* what) {
  if (!j.is_number_integer() && !j.is_number_unsigned()) Fail(std::string(what) + ": an integer was expected");
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<T>::max())) Fail(std::string(what) + ": out of range");
    return T(u);
  }
  auto v = j.get<int64_t>();
  if (v < int64_t(std::numeric_limits<T>::min()) || v > int64_t(std::numeric_limits<T>::max()))
    Fail(std::string(what) + ": out of range");
  return T(v);
}
bool Bool(const Json& j, const char* what) {
  if (!j.is_boolean()) Fail(std::string(what) + ": true or false was expected");
  return j.get<bool>();
}
std::u16string Str(const Json& j, const char* what) {
  if (!j.is_string()) Fail(std::string(what) + ": a text was expected");
  return FromUtf8(j.get<std::string>());
}
// The member of that key, or null when it is absent. Null comes back for a value that is not an
// object too, since find gives end() there. The pointer points into the parsed tree and lives only
// as long as that does.
const Json* Member(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
// Takes the first two numbers and lets more follow, because a vertex of four numbers is read
// through here as well. Callers that care about the exact length check it themselves.
WorldPt Pt(const Json& j, const char* what) {
  if (!j.is_array() || j.size() < 2) Fail(std::string(what) + ": a point was expected");
  WorldPt p;
  p.x = Real(j[0], what);
  p.y = Real(j[1], what);
  return p;
}
WorldPt3 Pt3(const Json& j, const char* what) {
  if (!j.is_array() || j.size() != 3) Fail(std::string(what) + ": a 3D point was expected");
  return WorldPt3{Real(j[0], what), Real(j[1], what), Real(j[2], what)};
}
// All four sides are required. They are given to WorldRect by position, so the order top, left,
// bottom, right must stay as it is.
WorldRect Box(const Json& j) {
  if (!j.is_object()) Fail("box: an object was expected");
  auto side = [&](const char* key) {
    const Json* v = Member(j, key);
    if (!v) Fail(std::string("box: ") + key + " is missing");
    return Real(*v, "box");
  };
  return WorldRect{side("top"), side("left"), side("bottom"), side("right")};
}
// Packs four characters into one number, the first in the highest byte: "ABCD" gives 0x41424344.
// The length is counted in UTF-8 bytes, so a character outside ASCII takes more than one of the
// four places.
OSType Tag(const Json& j) {
  std::u16string t = Str(j, "tag");
  std::string s = ToUtf8(t);
  if (s.size() != 4) Fail("tag: four characters were expected");
  OSType tag = 0;
  for (char c : s) tag = OSType(tag << 8) | uint8_t(c);
  return tag;
}

// Finds the number of a type by comparing the name with NodeTypeName for 0 to 127; the first match
// wins. Anything that is not an object ends in the failure for a missing type, so callers may pass
// an entry unchecked.
int16_t TypeOf(const Json& j) {
  const Json* t = Member(j, "type");
  if (!t || !t->is_string()) Fail("an object without a type");
  const std::string& name = t->get_ref<const std::string&>();
  for (int16_t i = 0; i < 128; ++i)
    if (NodeTypeName(i) == name) return i;
  Fail("unknown object type \"" + name + "\"");
}

// Changes only what the JSON names and leaves the rest of a as it was. ReadObject relies on this:
// it first copies the document's defaults and then lays the object's own attributes over them.
void ReadAttrs(const Json& j, Attributes& a) {
  if (!j.is_object()) Fail("attributes: an object was expected");
  // The four indexes come together or not at all, in the order fill fore, fill back, pen fore, pen
  // back.
  if (const Json* c = Member(j, "colors")) {
    if (!c->is_array() || c->size() != 4) Fail("colors: four colour indexes were expected");
    a.colors.fillFore = Int<uint16_t>((*c)[0], "colors");
    a.colors.fillBack = Int<uint16_t>((*c)[1], "colors");
    a.colors.penFore = Int<uint16_t>((*c)[2], "colors");
    a.colors.penBack = Int<uint16_t>((*c)[3], "colors");
  }
  if (const Json* v = Member(j, "fill")) a.fillPattern = Int<int32_t>(*v, "fill");
  if (const Json* v = Member(j, "line weight")) a.lineWeight = Int<int16_t>(*v, "line weight");
  if (const Json* v = Member(j, "by class")) a.byClass = Int<uint8_t>(*v, "by class");
  // Naming a marker is what makes it visible; its number sets the style. Without the key both stay
  // as they were.
  if (const Json* v = Member(j, "begin marker")) a.beginMarker.visible = true, a.beginMarker.style.style = Int<int16_t>(*v, "marker");
  if (const Json* v = Member(j, "end marker")) a.endMarker.visible = true, a.endMarker.style.style = Int<int16_t>(*v, "marker");
}

// Reads a value in the form its field type asks for. The type is stored with the value, and Bind
// uses the type of a field's default to read the values of records. Kinds without a case of their
// own are read as text.
FieldValue ReadValue(const Json& j, int16_t type) {
  FieldValue v;
  v.type = type;
  switch (values::KindOf(type)) {
    case values::Kind::Long:
      v.integer = Int<int32_t>(j, "field value");
      break;
    case values::Kind::Bool:
      v.boolean = Bool(j, "field value");
      break;
    case values::Kind::Pair:
      if (!j.is_array() || j.size() != 2) Fail("field value: a pair was expected");
      v.pair[0] = Int<int32_t>(j[0], "field value");
      v.pair[1] = Int<int32_t>(j[1], "field value");
      break;
    case values::Kind::Real:
      v.real = Real(j, "field value");
      break;
    default:
      v.text = Str(j, "field value");
  }
  return v;
}

// Reads the dump's form. Definitions (symbols, records, parametric objects)
// name their definition, which may come later in the file: they are bound
// once everything is read.
class Reader {
 public:
  explicit Reader(Document& d) : doc(d) {}

  // Works in passes whose order matters: defaults, classes, other resources, layers, document
  // data, then the definitions, and last the active layer and class, which are looked up by name
  // among what was read. The first failure throws and ends the reading.
  void Read(const Json& root) {
    if (!root.is_object()) Fail("a library document is a JSON object");
    // Must come before any object is read, since ReadObject starts each object from these
    // defaults.
    if (const Json* d = Member(root, "defaults")) ReadAttrs(*d, doc.ChangeState().defaults);
    const Json* resources = Member(root, "resources");
    const Json* layers = Member(root, "layers");
    if (resources && !resources->is_array()) Fail("resources: a list was expected");
    if (layers && !layers->is_array()) Fail("layers: a list was expected");
    // Classes first: objects anywhere name them.
    if (resources)
      for (const Json& r : *resources)
        if (TypeOf(r) == kClassDefNode) ReadClass(r);
    if (resources)
      for (const Json& r : *resources)
        if (TypeOf(r) != kClassDefNode) ReadObject(r, 0, ListKind::Resources, 1);
    if (layers)
      for (const Json& l : *layers) {
        // Make creates a layer for this list whatever the type says, so the type has to be checked
        // before.
        if (TypeOf(l) != kLayerNode) Fail("layers: only layers belong here");
        ReadObject(l, 0, ListKind::Layers, 1);
      }
    if (const Json* aux = Member(root, "document data")) {
      if (!aux->is_array()) Fail("document data: a list was expected");
      for (const Json& a : *aux) ReadObject(a, doc.Header(), ListKind::Aux, 1);
    }
    // Only now does each name a definition may refer to exist, whichever part of the file it came
    // from.
    Bind();
    if (const Json* a = Member(root, "active layer")) {
      // An empty name leaves the document's active layer alone. A name given must belong to a
      // layer; the name of a resource is refused.
      std::u16string name = Str(*a, "active layer");
      ObjectId id = name.empty() ? 0 : doc.FindNamed(name);
      if (!name.empty() && (!id || doc.Find(id)->type != kLayerNode)) Fail("active layer: no such layer");
      if (id) doc.ChangeState().activeLayer = id;
    }
    if (const Json* c = Member(root, "active class")) {
      std::u16string name = Str(*c, "active class");
      // An empty name stands for class 1, as it does for the class of an object.
      int32_t index = name.empty() ? 1 : doc.ClassIndexOf(name);
      if (!index) Fail("active class: no such class");
      doc.ChangeState().activeClass = index;
    }
  }

 private:
  Document& doc;
  size_t count = 0;
  // A symbol, parametric object or record waiting for its definition. It is kept by id, not by
  // pointer, and looked up again in Bind.
  struct Pending {
    ObjectId id;
    std::u16string definition;
  };
  std::vector<Pending> pending;

  // Reads a class, reusing one the document already has under that name, so a file may restate it
  // and change just the attributes it lists. A name held by something other than a class is a
  // failure.
  void ReadClass(const Json& j) {
    std::u16string name = Member(j, "name") ? Str(*Member(j, "name"), "class name") : u"";
    if (name.empty()) Fail("a class without a name");
    int32_t index = doc.ClassIndexOf(name);
    if (!index) {
      if (doc.FindNamed(name)) Fail("class name \"" + ToUtf8(name) + "\" is taken");
      doc.NewClass(name);
      index = doc.ClassIndexOf(name);
    }
    // The index is looked up again after NewClass, so both the found and the new class arrive here
    // with a valid index.
    ClassData& data = Own(doc.Change(doc.ClassAt(index)->id).classData);
    if (const Json* a = Member(j, "attributes")) ReadAttrs(*a, data.attrs);
    if (const Json* u = Member(j, "use attributes")) data.useAttributes = Bool(*u, "use attributes");
    ++count;
  }

  // Creates the object in the list it belongs to and gives it its name. Layers and resources need
  // a name; members and auxiliary objects may go without. A name already taken is a failure,
  // except that a layer of that name is reused, so a document that already has a layer can be read
  // into.
  Object& Make(int16_t type, const std::u16string& name, ObjectId owner, ListKind list) {
    if (++count > kMaxObjects) Fail("too many objects");
    if (list == ListKind::Layers) {
      ObjectId existing = doc.FindNamed(name);
      if (existing && doc.Find(existing)->type == kLayerNode) return doc.Change(existing);
      if (name.empty()) Fail("a layer without a name");
      if (existing) Fail("layer name \"" + ToUtf8(name) + "\" is taken");
      return doc.NewLayer(name);
    }
    if (list == ListKind::Resources) {
      if (name.empty()) Fail("a resource without a name");
      if (doc.FindNamed(name)) Fail("resource name \"" + ToUtf8(name) + "\" is taken");
      return doc.NewResource(type, name);
    }
    // The owner is passed only for members. An auxiliary object is made without it, then taken out
    // of wherever it was put and linked into the owner's auxiliary list.
    Object& o = doc.NewObject(type, list == ListKind::Members ? owner : 0);
    if (list == ListKind::Aux) {
      doc.Unlink(o.id);
      doc.LinkAtEnd(o.id, owner, ListKind::Aux);
    }
    if (!name.empty() && !doc.SetName(o.id, name)) Fail("object name \"" + ToUtf8(name) + "\" is taken");
    return o;
  }

  // Reads one object and then, by recursion, its children. The object's own data is complete
  // before the first child is made, and after that only its id is used, not the reference.
  void ReadObject(const Json& j, ObjectId owner, ListKind list, int depth) {
    if (depth > kMaxDepth) Fail("objects nested too deeply");
    if (!j.is_object()) Fail("an object was expected");
    int16_t type = TypeOf(j);
    // Classes are read by ReadClass in the first pass and would bypass its rules here; the header
    // belongs to the document itself.
    if (type == kClassDefNode || type == kHeaderNode) Fail(NodeTypeName(type) + " is not allowed here");
    if (type == kLayerNode && list != ListKind::Layers) Fail("a layer inside another object");
    std::u16string name = Member(j, "name") ? Str(*Member(j, "name"), "name") : u"";
    ObjectId id = Make(type, name, owner, list).id;
    // Make may have reused a layer; write through Change from here on.
    Object& o = doc.Change(id);
    if (const Json* c = Member(j, "class")) {
      std::u16string cls = Str(*c, "class");
      // An empty class name means class 1, while an unknown one is a failure and does not fall
      // back. Without the key the object keeps the class it was made with.
      int32_t index = cls.empty() ? 1 : doc.ClassIndexOf(cls);
      if (!index) Fail("unknown class \"" + ToUtf8(cls) + "\"");
      o.classIndex = index;
    }
    // Replaces all attributes, also those of a reused layer, so that the result depends on the
    // file and its defaults and not on what the layer had before.
    o.attrs = doc.State().defaults;
    if (const Json* a = Member(j, "attributes")) ReadAttrs(*a, o.attrs);
    if (const Json* v = Member(j, "selected")) o.selected = Bool(*v, "selected");
    if (const Json* v = Member(j, "locked")) o.locked = Bool(*v, "locked");
    if (const Json* v = Member(j, "visible")) o.visible = Bool(*v, "visible");
    ReadShape(j, o);
    // The first letter of the key tells the two lists apart below, so a further key here needs
    // more than that test.
    for (const char* key : {"members", "aux"}) {
      const Json* children = Member(j, key);
      if (!children) continue;
      if (!children->is_array()) Fail(std::string(key) + ": a list was expected");
      for (const Json& child : *children)
        ReadObject(child, id, key[0] == 'm' ? ListKind::Members : ListKind::Aux, depth + 1);
    }
  }

  // Reads the members that matter for the object's type; keys that do not belong to it are
  // ignored. Most are optional and leave the object's value as it was. Definitions are only noted
  // here, to be bound later.
  void ReadShape(const Json& j, Object& o) {
    auto get = [&](const char* key) { return Member(j, key); };
    switch (o.type) {
      case kLineNode:
      case kPolygonNode:
      case kPolylineNode:
        if (const Json* verts = get("vertices")) {
          if (!verts->is_array()) Fail("vertices: a list was expected");
          for (const Json& v : *verts) {
            Vertex vertex;
            vertex.pt = Pt(v, "vertex");
            // Two numbers are a plain vertex; four add its type and radius, as in [0, 5, 1, 2.5]
            // for the point 0, 5 with type 1 and radius 2.5. Three numbers pass Pt but fail here.
            if (v.size() == 4) {
              vertex.type = Int<int16_t>(v[2], "vertex type");
              vertex.radius = Real(v[3], "vertex radius");
            } else if (v.size() != 2) {
              Fail("vertex: two or four numbers were expected");
            }
            o.verts.push_back(vertex);
          }
        }
        // Holds without a "vertices" key too: the list is then empty and the line is refused.
        // Polygons and polylines have no such minimum.
        if (o.type == kLineNode && o.verts.size() != 2) Fail("a line has two vertices");
        if (const Json* c = get("closed")) o.closed = Bool(*c, "closed");
        break;
      case kPoly3DNode:
        if (const Json* verts = get("vertices")) {
          if (!verts->is_array()) Fail("vertices: a list was expected");
          for (const Json& v : *verts) o.verts3.push_back(Pt3(v, "vertex"));
        }
        if (const Json* c = get("closed")) o.closed = Bool(*c, "closed");
        break;
      case kBoxNode:
      case kOvalNode:
      case kArcNode:
        if (const Json* b = get("box")) o.box = Box(*b);
        if (const Json* r = get("rotation")) o.rotation = Real(*r, "rotation");
        if (const Json* s = get("start")) o.startAngle = Real(*s, "start");
        if (const Json* s = get("sweep")) o.sweepAngle = Real(*s, "sweep");
        break;
      case kLocusNode:
      case kLocus3DNode:
        if (const Json* at = get("at")) o.location = Pt3(*at, "at");
        break;
      case kTextNode:
        if (const Json* at = get("at")) o.location = Pt3(*at, "at");
        if (const Json* t = get("text")) {
          TextData& d = Own(o.text);
          d.chars = Str(*t, "text");
          if (const Json* s = get("size")) d.defaults.size = Real(*s, "size");
          if (const Json* a = get("angle")) d.angle = Real(*a, "angle");
          // Where the text stands from its anchor, as the dump writes it.
          if (const Json* f = get("flip")) d.flip = Int<int16_t>(*f, "flip");
          if (const Json* a = get("justification")) d.justification = Int<int16_t>(*a, "justification");
          if (const Json* a = get("vertical alignment"))
            d.verticalAlignment = Int<int16_t>(*a, "vertical alignment");
          // One run for each UTF-16 unit of the text, so runs and chars have the same length. It
          // must follow the reading of "size", since each run is a copy of the defaults.
          d.runs.assign(d.chars.size(), d.defaults);
        }
        break;
      case kSymbolNode:
      case kParametricNode:
      case kRecordNode: {
        const Json* def = get(o.type == kRecordNode ? "format" : "definition");
        if (!def) Fail(NodeTypeName(o.type) + " without its definition");
        // The key must be there, but its text may be empty. Bind leaves a symbol or parametric
        // object with an empty name unbound and refuses a record.
        pending.push_back(Pending{o.id, Str(*def, "definition")});
        if (const Json* at = get("at")) o.location = Pt3(*at, "at");
        if (const Json* r = get("rotation")) o.rotation = Real(*r, "rotation");
        break;
      }
      case kExtrudeNode:
        if (const Json* b = get("bottom")) o.bottom = Real(*b, "bottom");
        if (const Json* t = get("top")) o.top = Real(*t, "top");
        break;
      case kWallNode:
      case kRoundWallNode: {
        WallData& w = Own(o.wall);
        // Both ends may be missing, which leaves the vertices as they are, but one alone is a
        // failure. The start becomes the first vertex and the end the second.
        if (get("start") || get("end")) {
          if (!get("start") || !get("end")) Fail("a wall needs its start and its end");
          o.verts = {Vertex{Pt(*get("start"), "start")}, Vertex{Pt(*get("end"), "end")}};
        }
        if (const Json* t = get("through")) w.through = Pt(*t, "through");
        if (const Json* t = get("thickness")) w.thickness = Real(*t, "thickness");
        if (const Json* h = get("heights")) {
          if (!h->is_array() || h->size() != 4) Fail("heights: four numbers were expected");
          for (size_t i = 0; i < 4; ++i) w.heights[i] = Real((*h)[i], "heights");
        }
        if (const Json* b = get("breaks")) {
          if (!b->is_array()) Fail("breaks: a list was expected");
          for (const Json& e : *b) {
            if (!e.is_object() || !Member(e, "offset") || !Member(e, "kind")) Fail("a wall break needs offset and kind");
            w.breaks.push_back(WallBreak{Real(e["offset"], "offset"), Int<int16_t>(e["kind"], "kind"), {}});
          }
        }
        if (const Json* c = get("components")) {
          if (!c->is_array()) Fail("components: a list was expected");
          for (const Json& e : *c) {
            if (!e.is_object() || !Member(e, "name") || !Member(e, "width")) Fail("a component needs name and width");
            WallComponent comp;
            comp.name = Str(e["name"], "component name");
            comp.width = Real(e["width"], "width");
            w.components.push_back(comp);
          }
        }
        break;
      }
      case kLayerNode: {
        LayerData& l = Own(o.layer);
        if (const Json* t = get("layer type")) l.layerType = Int<int16_t>(*t, "layer type");
        if (const Json* s = get("scale")) l.scale = Real(*s, "scale");
        break;
      }
      case kFormatNode: {
        FormatData& f = Own(o.format);
        if (const Json* p = get("parametric")) f.parametric = Bool(*p, "parametric");
        if (const Json* fields = get("fields")) {
          if (!fields->is_array()) Fail("fields: a list was expected");
          for (const Json& e : *fields) {
            if (!e.is_object() || !Member(e, "name") || !Member(e, "type") || !Member(e, "default"))
              Fail("a field needs name, type and default");
            FieldDef def;
            def.name = Str(e["name"], "field name");
            // The field's type decides how its default is read, so a default that does not suit
            // the type is a failure.
            def.defaultValue = ReadValue(e["default"], Int<int16_t>(e["type"], "field type"));
            f.fields.push_back(def);
          }
        }
        break;
      }
      case kDataNode: {
        if (const Json* t = get("tag")) o.tag = Tag(*t);
        if (const Json* b = get("bytes")) {
          auto n = Int<uint32_t>(*b, "bytes");
          // Checked before the memory is taken, since the size is just a number in the file.
          // Without "data" the block keeps this size and is filled with zeros.
          if (n > kMaxDataBytes) Fail("a data block too large");
          o.data.assign(n, 0);
          // The content, when the file holds it: two hex digits a byte,
          // exactly as many bytes as the block's size.
          if (const Json* d = get("data")) {
            const std::string hex = ToUtf8(Str(*d, "data"));
            // This check keeps the loop below inside the text, as it reads two digits for each of
            // the n bytes.
            if (hex.size() != 2 * size_t(n)) Fail("a data block's content does not match its size");
            auto digit = [](char c) {
              if (c >= '0' && c <= '9') return c - '0';
              if (c >= 'a' && c <= 'f') return c - 'a' + 10;
              if (c >= 'A' && c <= 'F') return c - 'A' + 10;
              Fail("a data block's content is not hexadecimal");
              return 0;
            };
            // The first digit is the high half: "aF" gives 10 * 16 + 15 = 175.
            for (size_t i = 0; i < size_t(n); ++i)
              o.data[i] = uint8_t(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1]));
          }
        }
        break;
      }
      case kGroupNode:
        if (const Json* t = get("tag")) o.tag = Tag(*t);
        break;
      default:
        break;
    }
    // Stored even when the record has no "values"; the pointer is then null and Bind keeps the
    // defaults.
    if (o.type == kRecordNode) recordValues[o.id] = get("values");
  }
  // Pointers into the JSON tree handed to Read, not copies. The tree has to live until Bind has
  // run, which it does because Read calls Bind itself.
  std::map<ObjectId, const Json*> recordValues;

  // Connects each noted object to the definition of its name and fills in the values of records. A
  // missing definition, or one of the wrong type, fails the whole reading.
  void Bind() {
    for (const Pending& p : pending) {
      Object& o = doc.Change(p.id);
      if (p.definition.empty()) {
        if (o.type == kRecordNode) Fail("a record without its format");
        continue;
      }
      ObjectId def = doc.FindNamed(p.definition);
      Object* d = doc.Find(def);
      // Symbols need a symbol definition; records and parametric objects both need a format.
      int16_t wanted = o.type == kSymbolNode ? kSymDefNode : kFormatNode;
      if (!d || d->type != wanted) Fail("unknown definition \"" + ToUtf8(p.definition) + "\"");
      o.definition = def;
      if (o.type != kRecordNode) continue;
      // Record values follow the format's fields; by name, or by number
      // where the field had no name.
      const FormatData* f = d->format.get();
      RecordData& r = Own(o.record);
      // Each record starts with the defaults of all fields, so values and fields match index for
      // index and a field the file leaves out keeps its default. With Width 10 and Height 20 as
      // defaults, {"Height": 35} gives 10 and 35.
      for (const FieldDef& field : f ? f->fields : std::vector<FieldDef>{}) r.values.push_back(field.defaultValue);
      const Json* values = recordValues[p.id];
      if (!values) continue;
      if (!values->is_object()) Fail("values: an object was expected");
      for (const auto& [key, value] : values->items()) {
        size_t i = 0;
        while (i < r.values.size() && ToUtf8(f->fields[i].name) != key) ++i;
        // A format without data leaves no values, so each key stops here before f is used below.
        if (i == r.values.size()) Fail("record field \"" + key + "\" is not in its format");
        r.values[i] = ReadValue(value, f->fields[i].defaultValue.type);
      }
    }
  }
};

// Copies of one copy operation: what was copied where, so that an object
// met twice (a definition placed by several members, or by itself) is
// copied once.
class Copier {
 public:
  Copier(const Document& f, Document& t) : from(f), to(t) {}

  // Copies a resource with all it holds and uses, under the given name or, if that is empty, its
  // own. Returns 0 and makes nothing when the source does not exist, has no name to use, or the
  // name is taken in the target. The copy goes into the folder if the target has one by that id.
  ObjectId Resource(ObjectId id, const std::u16string& name, ObjectId folder) {
    const Object* src = from.Find(id);
    if (!src) return 0;
    std::u16string wanted = name.empty() ? src->name : name;
    if (wanted.empty() || to.FindNamed(wanted)) return 0;
    Object& dst = to.NewResource(src->type, wanted);
    ObjectId copy = dst.id;
    if (folder && to.Find(folder)) to.LinkAtEnd(copy, folder, ListKind::Members);
    // Entered before Fill, so a reference back to this resource from inside it finds the copy and
    // does not start another.
    done[id] = copy;
    Fill(*src, copy);
    return copy;
  }

 private:
  const Document& from;
  Document& to;
  std::map<ObjectId, ObjectId> done;

  // Translates a class index of the source into one of the target, going by name and making the
  // class if needed. Class 1, and any index without a class, gives 1.
  int32_t ClassIndex(int32_t index) {
    const Object* cls = from.ClassAt(index);
    if (!cls || index <= 1) return 1;
    if (int32_t there = to.ClassIndexOf(cls->name)) return there;
    if (to.FindNamed(cls->name)) return 1;  // the name is something else there
    ObjectId made = to.NewClass(cls->name);
    // A class data object of its own, so that a later change in one document does not reach the
    // other.
    if (cls->classData) to.Change(made).classData = std::make_shared<ClassData>(*cls->classData);
    return to.ClassIndexOf(cls->name);
  }

  // Gives the target's counterpart of a definition: the copy already made, else its own resource
  // of the same name and type, else a new copy. The target's own one is used as it stands, even if
  // its content differs. Returns 0 when there is none and none can be made.
  ObjectId Definition(ObjectId id) {
    if (!id) return 0;
    if (auto it = done.find(id); it != done.end()) return it->second;
    const Object* def = from.Find(id);
    if (!def) return 0;
    // The target's own resource of that name and type serves.
    if (ObjectId there = to.FindNamed(def->name); there && to.Find(there)->type == def->type) return there;
    return Resource(id, {}, 0);
  }

  // A resource an object uses by its index (a fill, a line type, the
  // texture of a part) comes along as its definition does, and the reference
  // follows it to the copy's index: an index of the other document names
  // nothing, or something else, here. An index that names no resource there
  // stays as it is.
  int32_t UsedResource(int32_t index) {
    const Object* r = index > 0 ? from.Find(ObjectId(index)) : nullptr;
    if (!r || r->name.empty() || r->type == kClassDefNode || r->links.list == ListKind::Layers) return index;
    const ObjectId copy = Definition(ObjectId(index));
    return copy ? int32_t(copy) : index;
  }

  // Copies the content of src into an object already made in the target, then replaces what only
  // makes sense in the source: class, definition, fill, line type and textures. Children are made
  // and filled by recursion.
  void Fill(const Object& src, ObjectId copy) {
    ObjectData data = src;
    {
      Object& dst = to.Change(copy);
      data.name = dst.name;  // names go through SetName
      static_cast<ObjectData&>(dst) = data;
    }
    int32_t cls = ClassIndex(src.classIndex);
    ObjectId def = Definition(src.definition);
    // A negative fill or line type is a resource's index with its sign turned; others are plain
    // values and stay. If -12 refers to resource 12 and its copy has index 40, the result is -40.
    const int32_t fill = src.attrs.fillPattern < 0 ? -UsedResource(-src.attrs.fillPattern) : src.attrs.fillPattern;
    const int16_t line = src.attrs.lineType < 0 ? int16_t(-UsedResource(-src.attrs.lineType)) : src.attrs.lineType;
    std::map<int32_t, int32_t> textures;  // property -> reference
    if (auto t = src.tagged.find(wrappers::kPropertiesTag); t != src.tagged.end())
      for (const auto& [key, item] : t->second.items) {
        // The property numbers fall as the part number rises, so part 0 is the upper end of the
        // range and part 99 the lower. Items too short to hold a reference are passed over.
        if (key > wrappers::TexturePartProperty(0) || key < wrappers::TexturePartProperty(99) ||
            item.bytes.size() < sizeof(int32_t))
          continue;
        int32_t ref = 0;
        // Copied byte by byte because the item's bytes need not be aligned for an int32_t.
        std::memcpy(&ref, item.bytes.data(), sizeof ref);
        if (ref > 0) textures[key] = UsedResource(ref);
      }
    // Fetched again because the lookups above may have added classes and resources to the target.
    // The texture items written below exist already: they came over with the data and were checked
    // for length.
    Object& dst = to.Change(copy);
    dst.classIndex = cls;
    dst.definition = def;
    dst.attrs.fillPattern = fill;
    dst.attrs.lineType = line;
    for (const auto& [key, ref] : textures)
      std::memcpy(dst.tagged[wrappers::kPropertiesTag].items[key].bytes.data(), &ref, sizeof ref);
    if (dst.type == kClassDefNode) dst.classData = src.classData ? std::make_shared<ClassData>(*src.classData) : nullptr;
    for (ListKind list : {ListKind::Members, ListKind::Aux})
      for (ObjectId child : from.ListOf(src.id, list)) {
        const Object* c = from.Find(child);
        Object& made = to.NewObject(c->type, list == ListKind::Members ? copy : 0);
        if (list == ListKind::Aux) {
          to.Unlink(made.id);
          to.LinkAtEnd(made.id, copy, ListKind::Aux);
        }
        ObjectId madeId = made.id;
        // Entered before the child is filled, so that a definition reference to it from within
        // resolves to this copy.
        done[child] = madeId;
        Fill(*c, madeId);
        if (!c->name.empty()) to.SetName(madeId, c->name);  // dropped where taken
      }
  }
};

}  // namespace

// Parses the text and hands it to a Reader, turning each failure it throws into a false return
// with its message. What was read before a failure stays in the document, so a caller that gets
// false should not go on using it as a complete library.
bool ReadLibraryDocument(const std::string& text, Document& into, std::string& error) {
  error.clear();
  if (text.size() > kMaxLibraryBytes) {
    error = "the library document is too large";
    return false;
  }
  Json root;
  if (!YDFC::Tools::ReadNlohmannJson(text, root)) {
    error = "the library document is not well-formed JSON (malformed or cut short) or nested too deeply";
    return false;
  }
  try {
    Reader(into).Read(root);
  } catch (const Failure& f) {
    // The reader's own checks.
    error = f.what;
    return false;
  } catch (const Json::exception& e) {
    // Errors thrown by the JSON library itself.
    error = e.what();
    return false;
  }
  return true;
}

// Reads a file and passes its text on, putting the file's name before any message from the reader.
// A file of nothing but white space counts as an empty library: it succeeds and leaves the
// document as it is.
bool LoadLibraryFile(const std::filesystem::path& path, Document& into, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "no library file at " + path.string();
    return false;
  }
  // Checked before the content is loaded into memory. If the size cannot be found, file_size gives
  // the largest possible number, so that case is refused here too.
  if (std::filesystem::file_size(path, ec) > kMaxLibraryBytes) {
    error = "the library file is too large: " + path.string();
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that could not be opened has its fail bit set without the end-of-file bit, and so ends
  // here.
  if (!in && !in.eof()) {
    error = "cannot read " + path.string();
    return false;
  }
  std::string content = text.str();
  if (content.find_first_not_of(" \t\r\n") == std::string::npos) return true;  // an empty library
  if (!ReadLibraryDocument(content, into, error)) {
    error = path.filename().string() + ": " + error;
    return false;
  }
  return true;
}

// Looks only at the first character that is not white space, so true does not mean the file is
// well-formed. An empty file gives false, although LoadLibraryFile accepts it.
bool IsLibraryFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  while (in.get(c))
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return c == '{';
  return false;
}

// The dump is built completely before ReplaceFileContent is called, so an exception while building
// it leaves the existing file alone.
bool WriteLibraryFile(const std::filesystem::path& path, const Document& doc, std::string& error) {
  return ReplaceFileContent(path, DumpJson(doc, true), &error);
}

namespace {
// Goes through a list in order and enters each folder. An entry carries the name of the folder
// directly around it, not the whole path, and an empty one at the top. When folders themselves are
// asked for, each comes before what it contains.
void Collect(const Document& doc, ObjectId owner, ListKind list, int16_t type, const std::u16string& folder,
             std::vector<LibraryEntry>& out) {
  for (ObjectId id : doc.ListOf(owner, list)) {
    const Object* o = doc.Find(id);
    if (o->type == type) out.push_back(LibraryEntry{id, o->name, folder});
    if (o->type == kFolderNode) Collect(doc, id, ListKind::Members, type, o->name, out);
  }
}
}  // namespace

std::vector<LibraryEntry> LibraryResources(const Document& doc, int16_t type) {
  std::vector<LibraryEntry> out;
  Collect(doc, 0, ListKind::Resources, type, {}, out);
  return out;
}

// Each call has its own Copier, so what was copied is remembered within one call only. A second
// call finds earlier definitions by their name and type in the target.
ObjectId CopyResource(const Document& from, ObjectId id, Document& to, const std::u16string& name, ObjectId folder) {
  const ObjectId copy = Copier(from, to).Resource(id, name, folder);
  to.NoteImported(copy);
  return copy;
}

namespace {
struct LibraryState {
  std::string error;
};
}  // namespace

// The text belongs to the host's state and is returned by reference, so a later SetLibraryError
// shows through it. Both functions must use the same key and type to reach the same state.
const std::string& LastLibraryError(Host& host) { return PartStateOf<LibraryState>(host, "library.files").error; }
void SetLibraryError(Host& host, const std::string& error) { PartStateOf<LibraryState>(host, "library.files").error = error; }

}  // namespace ydhost
