// The host's Python engine on embedded CPython: a program set by one call,
// search folders added by another, and a run that hands every write of the
// program to its output or error stream to the caller's logger as one piece.
// Programs see the host through the module `ys`: the view, layer and group
// calls, a few object creators, and every script function a module
// registered, its arguments marshalled by the parameter types it declared.
// Runs nest (a script function may run a script): each keeps its program and
// logger. SystemExit ends a program, never the host; warnings are output.
// Beside it the host's script editor, offered on demand: the session
// command script-editor turns it on or off, queues the user's answers and
// prints what it was handed.
#include <Python.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <deque>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HostWalls.h"
#include "IPythonEngine.h"
#include "ISDK.h"
#include "IScriptEditor.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/ScriptEngines.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;
using Yardlow::Scripting::IPythonLogger;
using Yardlow::Filing::YDError;
using namespace YDFC::ExtensionSupport;

// What the programs of one host set of the view and layers, and the group
// that BeginGroup opened.
struct ScriptState {
  double view[6] = {0, 0, 0, 0, 0, 0};
  int32_t projection = 0;
  int32_t renderMode = 0;
  std::vector<ObjectId> groupStarts;  // the newest object id when a group began
  ObjectId newest = 0;                // the object LNewObj answers
};

ScriptState& State() {
  auto& slot = Host::Current()->PartState("python engine");
  if (!slot) slot = std::make_shared<ScriptState>();
  return *static_cast<ScriptState*>(slot.get());
}

std::vector<IPythonLogger*>& Loggers() {
  static std::vector<IPythonLogger*> loggers;
  return loggers;
}

PyObject* HandleObject(KDObjectHandle h) {
  if (!h) Py_RETURN_NONE;
  return PyLong_FromUnsignedLongLong(uint64_t(reinterpret_cast<uintptr_t>(h)));
}

bool ToHandle(PyObject* o, KDObjectHandle& out) {
  if (o == Py_None) {
    out = nullptr;
    return true;
  }
  if (!PyLong_Check(o)) {
    PyErr_SetString(PyExc_TypeError, "an object handle must be an integer or None");
    return false;
  }
  const unsigned long long v = PyLong_AsUnsignedLongLong(o);
  if (PyErr_Occurred()) return false;
  out = reinterpret_cast<KDObjectHandle>(uintptr_t(v));
  return true;
}

void Write(PyObject* args, bool error) {
  const char* text = nullptr;
  if (!PyArg_ParseTuple(args, "s", &text)) return;
  if (Loggers().empty() || !Loggers().back() || !text || !*text) return;
  if (error)
    Loggers().back()->WriteStdErr(text);
  else
    Loggers().back()->WriteStdOut(text);
}

PyObject* YsOut(PyObject*, PyObject* args) {
  Write(args, false);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}
PyObject* YsErr(PyObject*, PyObject* args) {
  Write(args, true);
  if (PyErr_Occurred()) return nullptr;
  Py_RETURN_NONE;
}

// An object the program made: the newest one, and a member of the group a
// BeginGroup opened (the group takes them at EndGroup).
PyObject* Made(KDObjectHandle h) {
  if (h) State().newest = Document::IdOf(h);
  return HandleObject(h);
}

PyObject* YsGetView(PyObject*, PyObject*) {
  const double* v = State().view;
  return Py_BuildValue("(ddd(ddd))", v[0], v[1], v[2], v[3], v[4], v[5]);
}
PyObject* YsSetView(PyObject*, PyObject* args) {
  double v[6];
  if (!PyArg_ParseTuple(args, "dddddd", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5])) return nullptr;
  std::memcpy(State().view, v, sizeof v);
  Host::Current()->RecordFixed("python", "SetView");
  Py_RETURN_NONE;
}
PyObject* YsActLayer(PyObject*, PyObject*) {
  auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::GetActiveLayer>();
  return HandleObject(fn ? fn() : nullptr);
}
PyObject* YsGetProjection(PyObject*, PyObject* args) {
  PyObject* layer = nullptr;
  if (!PyArg_ParseTuple(args, "O", &layer)) return nullptr;
  return PyLong_FromLong(State().projection);
}
PyObject* YsGetLayerRenderMode(PyObject*, PyObject* args) {
  PyObject* layer = nullptr;
  if (!PyArg_ParseTuple(args, "O", &layer)) return nullptr;
  return PyLong_FromLong(State().renderMode);
}
PyObject* YsProjection(PyObject*, PyObject* args) {
  int projection = 0, mode = 0;
  double a, b, c, d, e;
  if (!PyArg_ParseTuple(args, "iiddddd", &projection, &mode, &a, &b, &c, &d, &e)) return nullptr;
  State().projection = projection;
  State().renderMode = mode;
  Py_RETURN_NONE;
}
PyObject* YsSetLayerRenderMode(PyObject*, PyObject* args) {
  PyObject* layer = nullptr;
  int mode = 0, first = 0, second = 0;
  if (!PyArg_ParseTuple(args, "Oipp", &layer, &mode, &first, &second)) return nullptr;
  State().renderMode = mode;
  Py_RETURN_NONE;
}

PyObject* YsBeginGroup(PyObject*, PyObject*) {
  State().groupStarts.push_back(ObjectId(Doc().SlotCount()));
  Py_RETURN_NONE;
}

// The objects made since the matching BeginGroup that still sit at the top of
// the container new objects go into become the members of a new group.
PyObject* YsEndGroup(PyObject*, PyObject*) {
  ScriptState& state = State();
  if (state.groupStarts.empty()) Py_RETURN_NONE;
  const ObjectId start = state.groupStarts.back();
  state.groupStarts.pop_back();
  auto create = Host::Current()->Routines().Get<YDFC::Routines::Info::CreateGroup>();
  std::vector<ObjectId> members;
  for (ObjectId id = start; id < Doc().SlotCount(); ++id) {
    const Object* o = Doc().Find(id);
    if (o && o->type != kRecordNode && o->links.list == ListKind::Members) members.push_back(id);
  }
  // Only the outermost objects: a member of a new object goes with its owner.
  std::vector<ObjectId> top;
  for (ObjectId id : members) {
    const Object* o = Doc().Find(id);
    if (o->links.owner >= start && Doc().Find(o->links.owner)) continue;
    top.push_back(id);
  }
  if (top.empty() || !create) Py_RETURN_NONE;
  KDObjectHandle group = create();
  Object* g = group ? Doc().Get(group) : nullptr;
  if (!g) Py_RETURN_NONE;
  for (ObjectId id : top) {
    Doc().RecordChange(id);
    Doc().Unlink(id);
    Doc().LinkAtEnd(id, g->id, ListKind::Members);
  }
  state.newest = g->id;
  Py_RETURN_NONE;
}

PyObject* YsLNewObj(PyObject*, PyObject*) {
  const ObjectId id = State().newest;
  return HandleObject(id && Doc().Find(id) ? H(id) : nullptr);
}

PyObject* YsLocus(PyObject*, PyObject* args) {
  double x, y;
  if (!PyArg_ParseTuple(args, "dd", &x, &y)) return nullptr;
  auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::CreateLocus>();
  WorldPt p;
  p.x = x;
  p.y = y;
  return Made(fn ? fn(p) : nullptr);
}
// A straight wall of the host's default thickness (100).
PyObject* YsWall(PyObject*, PyObject* args) {
  double x1, y1, x2, y2, thickness = 100;
  if (!PyArg_ParseTuple(args, "dddd|d", &x1, &y1, &x2, &y2, &thickness)) return nullptr;
  auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::CreateWall>();
  WorldPt a, b;
  a.x = x1, a.y = y1, b.x = x2, b.y = y2;
  return Made(fn ? fn(a, b, &thickness) : nullptr);
}
// A wall's top (true) or bottom bound: kind (0 the layer's elevation, 1 the
// layer's top, 2 a story level), story (0, 1 above, 255 below), offset.
PyObject* YsSetWallBound(PyObject*, PyObject* args) {
  PyObject* wall = nullptr;
  int top = 0, kind = 0, story = 0;
  double offset = 0;
  if (!PyArg_ParseTuple(args, "Opiid", &wall, &top, &kind, &story, &offset)) return nullptr;
  KDObjectHandle h = nullptr;
  if (!ToHandle(wall, h)) return nullptr;
  WallBoundRecord record;
  record.kind = kind;
  record.value = story;
  record.offset = offset;
  const auto* set = Host::Current()->SDK().Get<YDFC::SDKOps::SetWallBound>();
  return PyBool_FromLong(set && (*set)(h, top != 0, record));
}
PyObject* YsLine(PyObject*, PyObject* args) {
  double x1, y1, x2, y2;
  if (!PyArg_ParseTuple(args, "dddd", &x1, &y1, &x2, &y2)) return nullptr;
  auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::CreateLine>();
  WorldPt a, b;
  a.x = x1, a.y = y1, b.x = x2, b.y = y2;
  return Made(fn ? fn(a, b) : nullptr);
}
PyObject* YsRect(PyObject*, PyObject* args) {
  double x1, y1, x2, y2;
  if (!PyArg_ParseTuple(args, "dddd", &x1, &y1, &x2, &y2)) return nullptr;
  auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::CreateRectangle>();
  WorldRect r{std::max(y1, y2), std::min(x1, x2), std::min(y1, y2), std::max(x1, x2)};
  return Made(fn ? fn(r) : nullptr);
}
PyObject* YsCreateText(PyObject*, PyObject* args) {
  const char* text = nullptr;
  double x, y;
  if (!PyArg_ParseTuple(args, "sdd", &text, &x, &y)) return nullptr;
  auto fn = Host::Current()->Routines().Get<YDFC::Routines::Info::CreateText>();
  WorldPt p;
  p.x = x, p.y = y;
  return Made(fn ? fn(TXString(text), p, false, 0) : nullptr);
}

// ---------------------------------------------------------------------------
// Registered script functions.

struct FunctionShape {
  std::vector<std::pair<std::string, int16_t>> params;
  int16_t result = 0;  // 0: no result
};

bool ShapeOf(const std::u16string& name, FunctionShape& shape) {
  Extensions& ext = Extensions::Of(*Host::Current());
  Extensions::Entry* library = nullptr;
  size_t index = 0;
  if (!ext.FindFunction(name, library, index)) return false;
  auto* functions = dynamic_cast<Yardlow::Extension::IExtensionYSFunctions*>(library->extension);
  if (!functions) return false;
  ModuleScope scope(*Host::Current(), library->module);
  const bool hasResult = functions->GetFunctionHasResult(index);
  const size_t count = functions->GetParameterCount(index);
  for (size_t p = 0; p < count; ++p) {
    const std::string pname = ToUtf8(Text(functions->GetParameterName(index, p)));
    const int16_t type = functions->GetParameterType(index, p);
    if (hasResult && p + 1 == count)
      shape.result = type;
    else
      shape.params.emplace_back(pname, type);
  }
  return true;
}

// Numbers of a list, as 64-bit reals (element type 5).
struct DataList {
  std::vector<double> values;
};

// The callables handed to plug-in routines as call-back arguments, while
// the call that handed them runs: CallFunction calls only these, so a
// reference of another engine, a stale one or any other pointer is never
// taken for a Python object.
std::vector<PyObject*>& LiveCallbacks() {
  static std::vector<PyObject*> live;
  return live;
}
struct CallbacksOfCall {
  size_t first = LiveCallbacks().size();
  ~CallbacksOfCall() { LiveCallbacks().resize(first); }
};

bool SetArgument(YDPluginLibraryArgument& a, int16_t type, PyObject* value, DataList& list) {
  PluginLibraryValueRecord* r = a.GetRecord();
  switch (type) {
    case kArgShort: {
      const long v = PyLong_AsLong(value);
      if (PyErr_Occurred()) return false;
      if (v < -32768 || v > 32767) {
        PyErr_SetString(PyExc_OverflowError, "a short integer argument is out of range");
        return false;
      }
      a.SetShort(int16_t(v));
      return true;
    }
    case kArgLong: {
      const long v = PyLong_AsLong(value);
      if (PyErr_Occurred()) return false;
      a.SetLong(int32_t(v));
      return true;
    }
    case kArgReal:
    case kArgReal7:
    case kArgReal8: {
      const double v = PyFloat_AsDouble(value);
      if (PyErr_Occurred()) return false;
      r->type = type;
      r->value.real = v;
      return true;
    }
    case kArgBool:
      a.SetBool(PyObject_IsTrue(value) == 1);
      return true;
    case kArgString:
    case kArgText: {
      PyObject* s = PyObject_Str(value);
      if (!s) return false;
      const char* utf8 = PyUnicode_AsUTF8(s);
      TXString text(utf8 ? utf8 : "");
      Py_DECREF(s);
      if (type == kArgString)
        a.SetString(text);
      else
        a.SetText(text);
      return true;
    }
    case kArgHandle: {
      KDObjectHandle h = nullptr;
      if (!ToHandle(value, h)) return false;
      a.SetHandle(h);
      return true;
    }
    case kArgDataRecord: {
      PyObject* seq = PySequence_Fast(value, "a data record argument must be a list of numbers");
      if (!seq) return false;
      const Py_ssize_t n = PySequence_Fast_GET_SIZE(seq);
      for (Py_ssize_t i = 0; i < n; ++i) {
        const double v = PyFloat_AsDouble(PySequence_Fast_GET_ITEM(seq, i));
        if (PyErr_Occurred()) {
          Py_DECREF(seq);
          return false;
        }
        list.values.push_back(v);
      }
      Py_DECREF(seq);
      r->type = kArgDataRecord;
      r->value.data.word = 5;
      r->value.data.first = 0;
      r->value.data.second = int32_t(list.values.size());
      r->value.data.pointer1 = list.values.data();
      // The record's second pointer carries the byte size of the elements.
      r->value.data.pointer2 = reinterpret_cast<void*>(uintptr_t(list.values.size() * sizeof(double)));
      return true;
    }
    case kArgCallback:
      if (!PyCallable_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a call-back argument must be a function");
        return false;
      }
      // The argument tuple holds the callable for as long as the call runs.
      LiveCallbacks().push_back(value);
      r->type = kArgCallback;
      r->value.pointer = value;
      return true;
    default:
      PyErr_Format(PyExc_TypeError, "parameter type %d cannot be passed from a script", int(type));
      return false;
  }
}

// A record of a call-back's block as a Python value; null (no error set)
// for an untyped record, which ends the arguments.
PyObject* RecordValue(const PluginLibraryValueRecord& r) {
  switch (r.type) {
    case kArgShort:
    case kArgShortOut:
      return PyLong_FromLong(r.value.shortValue);
    case kArgLong:
    case kArgLongOut:
      return PyLong_FromLong(r.value.longValue);
    case kArgReal:
    case kArgRealOut:
    case kArgReal7:
    case kArgReal8:
      return PyFloat_FromDouble(r.value.real);
    case kArgBool:
    case kArgBoolOut:
      return PyBool_FromLong(r.value.boolean);
    case kArgString:
    case kArgStringOut:
    case kArgText:
    case kArgTextOut:
      return PyUnicode_FromString(ToUtf8(Text(r.text)).c_str());
    case kArgHandle:
    case kArgHandleOut:
      return HandleObject(r.value.handle);
    default:
      return nullptr;
  }
}

// A value the call-back gave back into a record, as the record is typed
// (an untyped result record takes a number as a short integer).
bool StoreValue(PluginLibraryValueRecord& r, PyObject* value) {
  YDPluginLibraryArgument a(&r);
  switch (r.type) {
    case kArgUntyped:
    case kArgShort:
    case kArgShortOut: {
      const long v = PyLong_AsLong(value);
      if (PyErr_Occurred()) return false;
      if (v < -32768 || v > 32767) {
        PyErr_SetString(PyExc_OverflowError, "a short integer answer is out of range");
        return false;
      }
      if (r.type == kArgUntyped) r.type = kArgShort;
      r.value.shortValue = int16_t(v);
      return true;
    }
    case kArgLong:
    case kArgLongOut: {
      const long v = PyLong_AsLong(value);
      if (PyErr_Occurred()) return false;
      r.value.longValue = int32_t(v);
      return true;
    }
    case kArgReal:
    case kArgRealOut:
    case kArgReal7:
    case kArgReal8: {
      const double v = PyFloat_AsDouble(value);
      if (PyErr_Occurred()) return false;
      r.value.real = v;
      return true;
    }
    case kArgBool:
    case kArgBoolOut:
      r.value.boolean = PyObject_IsTrue(value) == 1;
      return true;
    case kArgString:
    case kArgStringOut:
    case kArgText:
    case kArgTextOut: {
      PyObject* s = PyObject_Str(value);
      const char* utf8 = s ? PyUnicode_AsUTF8(s) : nullptr;
      if (utf8) r.text = TXString(utf8);
      Py_XDECREF(s);
      return utf8 != nullptr;
    }
    case kArgHandle:
    case kArgHandleOut: {
      KDObjectHandle h = nullptr;
      if (!ToHandle(value, h)) return false;
      r.value.handle = h;
      return true;
    }
    default:
      PyErr_Format(PyExc_TypeError, "a call-back cannot answer into a record of type %d", int(r.type));
      return false;
  }
}

// One call of a live call-back: 0 when it ran and its answers fit their
// records; a raised error goes to the program's error stream.
YDError CallLiveCallback(PyObject* function, PluginLibraryValueRecord* block) {
  PyObject* args = PyTuple_New(0);
  for (int i = 0; i < kPluginLibraryArgCount; ++i) {
    PyObject* v = RecordValue(block[i]);
    if (!v) break;
    const Py_ssize_t n = PyTuple_Size(args);
    if (_PyTuple_Resize(&args, n + 1) != 0) {
      Py_DECREF(v);
      return 1;
    }
    PyTuple_SetItem(args, n, v);
  }
  const Py_ssize_t given = PyTuple_Size(args);
  PyObject* answer = PyObject_CallObject(function, args);
  Py_DECREF(args);
  bool ok = answer != nullptr;
  if (ok && answer != Py_None) {
    if (PyTuple_Check(answer)) {
      const Py_ssize_t n = PyTuple_Size(answer);
      if (n > given + 1) {
        PyErr_SetString(PyExc_TypeError, "a call-back answered more values than it has arguments");
        ok = false;
      }
      if (ok && n > 0 && PyTuple_GetItem(answer, 0) != Py_None)
        ok = StoreValue(block[kPluginLibraryArgCount], PyTuple_GetItem(answer, 0));
      for (Py_ssize_t i = 1; ok && i < n; ++i) ok = StoreValue(block[i - 1], PyTuple_GetItem(answer, i));
    } else {
      ok = StoreValue(block[kPluginLibraryArgCount], answer);
    }
  }
  Py_XDECREF(answer);
  // SystemExit from a call-back ends nothing but the call-back (printing it
  // would end the process).
  if (!ok && PyErr_Occurred()) {
    if (PyErr_ExceptionMatches(PyExc_SystemExit))
      PyErr_Clear();
    else
      PyErr_Print();
  }
  return ok ? 0 : 1;
}

PyObject* CallRegistered(PyObject* self, PyObject* args) {
  const char* utf8 = PyUnicode_AsUTF8(self);
  if (!utf8) return nullptr;
  const std::u16string name = Text(TXString(utf8));
  FunctionShape shape;
  if (!ShapeOf(name, shape)) {
    PyErr_Format(PyExc_AttributeError, "no script function %s", utf8);
    return nullptr;
  }
  const Py_ssize_t given = PyTuple_Size(args);
  if (size_t(given) != shape.params.size()) {
    PyErr_Format(PyExc_TypeError, "%s takes %d arguments (%d given)", utf8, int(shape.params.size()), int(given));
    return nullptr;
  }
  YDPluginLibraryArgTable table;
  CallbacksOfCall callbacks;
  std::vector<DataList> lists(shape.params.size());
  for (size_t i = 0; i < shape.params.size(); ++i)
    if (!SetArgument(table.GetArgument(int(i)), shape.params[i].second, PyTuple_GetItem(args, Py_ssize_t(i)), lists[i]))
      return nullptr;
  if (shape.result) table.GetResult().GetRecord()->type = shape.result;
  Host::Current()->Record("python", "ys." + std::string(utf8));
  if (!Extensions::Of(*Host::Current()).CallFunction(name, table.GetData())) {
    PyErr_Format(PyExc_RuntimeError, "script function %s could not be called", utf8);
    return nullptr;
  }
  if (PyErr_Occurred()) return nullptr;
  YDPluginLibraryArgument& result = table.GetResult();
  switch (shape.result) {
    case 0:
      Py_RETURN_NONE;
    case kArgBool:
    case kArgBoolOut:
      return PyBool_FromLong(result.GetBool());
    case kArgHandle:
    case kArgHandleOut:
      return HandleObject(result.GetHandle());
    case kArgString:
    case kArgStringOut:
    case kArgText:
    case kArgTextOut:
      return PyUnicode_FromString(ToUtf8(Text(result.GetRecord()->text)).c_str());
    case kArgShort:
    case kArgShortOut:
      return PyLong_FromLong(result.GetShort());
    case kArgLong:
    case kArgLongOut:
      return PyLong_FromLong(result.GetLong());
    case kArgReal:
    case kArgRealOut:
      return PyFloat_FromDouble(result.GetReal());
    default:
      Py_RETURN_NONE;
  }
}

PyMethodDef gRegisteredDef = {"registered", &CallRegistered, METH_VARARGS, nullptr};

// Module attribute look-up (PEP 562): a registered script function.
PyObject* YsGetAttr(PyObject*, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
  FunctionShape shape;
  if (!Host::Current() || name[0] == '_' || !ShapeOf(Text(TXString(name)), shape)) {
    PyErr_Format(PyExc_AttributeError, "module 'ys' has no attribute '%s'", name);
    return nullptr;
  }
  PyObject* self = PyUnicode_FromString(name);
  PyObject* fn = PyCFunction_New(&gRegisteredDef, self);
  Py_DECREF(self);
  return fn;
}

// Values a program hands back by name ("Rpstr_SetValueStr", texts): kept by
// the engine until the caller reads them with GetVariableValue, then
// forgotten.
std::map<std::string, std::string>& StoredValues() {
  static std::map<std::string, std::string> values;
  return values;
}

PyObject* YsSetValueStr(PyObject*, PyObject* args) {
  const char* name = nullptr;
  PyObject* value = nullptr;
  if (!PyArg_ParseTuple(args, "sO", &name, &value)) return nullptr;
  PyObject* text = PyObject_Str(value);
  const char* utf8 = text ? PyUnicode_AsUTF8(text) : nullptr;
  if (!utf8) {
    Py_XDECREF(text);
    return nullptr;
  }
  StoredValues()[name] = utf8;
  Py_DECREF(text);
  Host::Current()->Record("python", std::string("ys.Rpstr_SetValueStr ") + name);
  Py_RETURN_NONE;
}

PyMethodDef gYsMethods[] = {
    {"Rpstr_SetValueStr", &YsSetValueStr, METH_VARARGS, nullptr},
    {"_out", &YsOut, METH_VARARGS, nullptr},
    {"_err", &YsErr, METH_VARARGS, nullptr},
    {"__getattr__", &YsGetAttr, METH_VARARGS, nullptr},
    {"GetView", &YsGetView, METH_NOARGS, nullptr},
    {"SetView", &YsSetView, METH_VARARGS, nullptr},
    {"ActLayer", &YsActLayer, METH_NOARGS, nullptr},
    {"GetProjection", &YsGetProjection, METH_VARARGS, nullptr},
    {"GetLayerRenderMode", &YsGetLayerRenderMode, METH_VARARGS, nullptr},
    {"Projection", &YsProjection, METH_VARARGS, nullptr},
    {"SetLayerRenderMode", &YsSetLayerRenderMode, METH_VARARGS, nullptr},
    {"BeginGroup", &YsBeginGroup, METH_NOARGS, nullptr},
    {"EndGroup", &YsEndGroup, METH_NOARGS, nullptr},
    {"LNewObj", &YsLNewObj, METH_NOARGS, nullptr},
    {"Locus", &YsLocus, METH_VARARGS, nullptr},
    {"Line", &YsLine, METH_VARARGS, nullptr},
    {"Wall", &YsWall, METH_VARARGS, nullptr},
    {"SetWallBound", &YsSetWallBound, METH_VARARGS, nullptr},
    {"Rect", &YsRect, METH_VARARGS, nullptr},
    {"CreateText", &YsCreateText, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef gYsModule = {PyModuleDef_HEAD_INIT, "ys", nullptr, -1, gYsMethods, nullptr, nullptr, nullptr, nullptr};

PyObject* InitYs() { return PyModule_Create(&gYsModule); }

// The streams and the warning display every run writes through.
const char* kPrelude = R"(import sys, warnings, ys
class _YsStream:
    def __init__(self, write):
        self._write = write
    def write(self, text):
        if text:
            self._write(str(text))
        return len(text)
    def flush(self):
        pass
    def isatty(self):
        return False
sys.stdout = _YsStream(ys._out)
sys.stderr = _YsStream(ys._err)
def _ys_showwarning(message, category, filename, lineno, file=None, line=None):
    ys._out(warnings.formatwarning(message, category, filename, lineno, line))
warnings.showwarning = _ys_showwarning
)";

// One interpreter for the process, started on first use; the thread that
// runs a program takes the interpreter's lock for the run.
void StartInterpreter() {
  static bool started = false;
  if (started) return;
  started = true;
  PyImport_AppendInittab("ys", &InitYs);
  PyConfig config;
  PyConfig_InitIsolatedConfig(&config);
  config.install_signal_handlers = 0;
  config.write_bytecode = 0;
  // The installation the host was built against, not whichever python3
  // comes first on the user's PATH (another installation's packages would
  // be imported with this library).
  PyConfig_SetBytesString(&config, &config.home, YD_PYTHON_HOME);
  Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  PyRun_SimpleString(kPrelude);
  PyEval_SaveThread();
}

class PythonEngine final : public HostCounted<Yardlow::Scripting::IPythonEngine> {
 public:
  int32_t RunScriptText(const TXString& text, int32_t flags) override {
    RecordScriptRun(*Host::Current(), "python", Text(text), flags);
    fProgram = ToUtf8(Text(text));
    return Run(nullptr);
  }
  // Values are recorded by name only for secrets (a name holding
  // "password" in any case): the call log never shows them.
  YDError SetStringVariable(const TXString& name, const TXString& value) override {
    const std::string key = ToUtf8(Text(name));
    std::string lower = key;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool secret = lower.find("password") != std::string::npos;
    Host::Current()->Record("service",
                            "IPythonEngine variable " + key + "=" + (secret ? "***" : ToUtf8(Text(value))));
    if (key.empty()) return -1;
    fVariables[key] = ToUtf8(Text(value));
    return 0;
  }
  YDError GetVariableValue(const TXString& name, int32_t& kind, TXString& text) override {
    const std::string key = ToUtf8(Text(name));
    auto stored = StoredValues().find(key);
    if (stored != StoredValues().end()) {
      kind = kKindText;
      text = TXString(stored->second.c_str());
      StoredValues().erase(stored);
      return 0;
    }
    auto it = fResults.find(key);
    if (it == fResults.end()) return -1;
    kind = it->second.kind;
    text = TXString(it->second.text.c_str());
    return 0;
  }
  YDError Run() override {
    Host::Current()->RecordFixed("service", "IPythonEngine checked run");
    return Execute(nullptr, true);
  }
  YDError CallFunction(void* function, void* argBlock) override {
    auto& live = LiveCallbacks();
    if (!function || !argBlock || std::find(live.begin(), live.end(), function) == live.end()) return -1;
    Host::Current()->RecordFixed("service", "IPythonEngine call-back");
    PyGILState_STATE gil = PyGILState_Ensure();
    const YDError answer =
        CallLiveCallback(static_cast<PyObject*>(function), static_cast<PluginLibraryValueRecord*>(argBlock));
    PyGILState_Release(gil);
    return answer;
  }
  YDError Unused8() override { return Unused(8); }
  YDError Unused9() override { return Unused(9); }
  YDError Unused10() override { return Unused(10); }
  YDError Unused11() override { return Unused(11); }
  YDError Unused12() override { return Unused(12); }
  YDError Unused13() override { return Unused(13); }
  YDError Unused14() override { return Unused(14); }
  YDError Unused15() override { return Unused(15); }
  YDError Unused18() override { return Unused(18); }
  YDError Unused19() override { return Unused(19); }
  YDError Unused20() override { return Unused(20); }
  YDError Unused21() override { return Unused(21); }

  YDError SetScript(const TXString& script, int32_t, int32_t) override {
    Host::Current()->RecordFixed("service", "IPythonEngine program");
    fProgram = ToUtf8(Text(script));
    return 0;
  }

  YDError AddSearchFolder(const TXString& folder) override {
    Host::Current()->RecordFixed("service", "IPythonEngine search folder");
    std::string path = ToUtf8(Text(folder));
    for (char& c : path)
      if (c == '\\') c = '/';
    StartInterpreter();
    PyGILState_STATE gil = PyGILState_Ensure();
    PyObject* sysPath = PySys_GetObject("path");
    PyObject* item = PyUnicode_FromString(path.c_str());
    if (sysPath && item && PySequence_Contains(sysPath, item) == 0) PyList_Insert(sysPath, 0, item);
    Py_XDECREF(item);
    PyErr_Clear();
    PyGILState_Release(gil);
    return 0;
  }

  YDError Run(IPythonLogger* logger) override {
    Host::Current()->RecordFixed("service", "IPythonEngine run");
    Execute(logger, false);
    return 0;
  }
  // A program of the session (not a module's): answers 1 when it raised,
  // after its trace went to standard error.
  YDError RunSessionProgram(const std::string& program) {
    fProgram = program;
    return Execute(nullptr, false);
  }

 private:
  // One run of the program set last: the variables set for it in its main
  // scope, what it left there kept as texts for GetVariable, then both
  // forgotten with the scope. Answers 1 when the program raised.
  YDError Execute(IPythonLogger* logger, bool checked) {
    const std::string program = fProgram;
    std::map<std::string, std::string> variables;
    variables.swap(fVariables);
    fResults.clear();
    fProgram.clear();
    StartInterpreter();
    PyGILState_STATE gil = PyGILState_Ensure();
    Loggers().push_back(logger);
    // Every run imports the run-time package anew, from the file on disk.
    PyObject* modules = PyImport_GetModuleDict();
    if (PyDict_GetItemString(modules, "Threadle")) PyDict_DelItemString(modules, "Threadle");
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* name = PyUnicode_FromString("__main__");
    PyDict_SetItemString(globals, "__name__", name);
    Py_DECREF(name);
    // Programs use the host's module without importing it.
    if (PyObject* ys = PyImport_ImportModule("ys")) {
      PyDict_SetItemString(globals, "ys", ys);
      Py_DECREF(ys);
    }
    for (auto& [key, value] : variables) {
      PyObject* text = PyUnicode_DecodeUTF8(value.data(), Py_ssize_t(value.size()), "replace");
      if (text) PyDict_SetItemString(globals, key.c_str(), text);
      Py_XDECREF(text);
      std::fill(value.begin(), value.end(), '\0');
    }
    YDError failed = 0;
    PyObject* result = PyRun_String(program.c_str(), Py_file_input, globals, globals);
    if (!result) {
      if (PyErr_ExceptionMatches(PyExc_SystemExit)) {
        PyObject *type = nullptr, *value = nullptr, *trace = nullptr;
        PyErr_Fetch(&type, &value, &trace);
        PyErr_NormalizeException(&type, &value, &trace);
        PyObject* code = value ? PyObject_GetAttrString(value, "code") : nullptr;
        if (code && code != Py_None && !(PyLong_Check(code) && PyLong_AsLong(code) == 0)) failed = 1;
        Py_XDECREF(code);
        Py_XDECREF(type);
        Py_XDECREF(value);
        Py_XDECREF(trace);
        PyErr_Clear();
      } else {
        failed = 1;
        if (checked)
          PyErr_Clear();
        else
          PyErr_Print();
      }
    }
    Py_XDECREF(result);
    if (checked) {
      PyObject *key = nullptr, *value = nullptr;
      Py_ssize_t pos = 0;
      while (PyDict_Next(globals, &pos, &key, &value)) {
        if (!PyUnicode_Check(key) || PyModule_Check(value) || PyCallable_Check(value)) continue;
        const char* k = PyUnicode_AsUTF8(key);
        // The inputs are not kept: a secret handed in is gone with the run.
        if (k && k[0] != '_' && !variables.count(k)) {
          Result r;
          if (ResultOf(value, r)) fResults[k] = std::move(r);
        }
        PyErr_Clear();
      }
    }
    PyDict_Clear(globals);
    Py_DECREF(globals);
    PyErr_Clear();
    Loggers().pop_back();
    PyGILState_Release(gil);
    return failed;
  }

  static YDError Unused(int slot) {
    Host::Current()->Unimplemented("IPythonEngine slot " + std::to_string(slot));
    return -1;
  }
  // A value left in the main scope, by the type codes of a variant.
  static constexpr int32_t kKindInteger = 1, kKindReal = 3, kKindBool = 5, kKindText = 6;
  struct Result {
    int32_t kind = kKindText;
    std::string text;
  };
  // Booleans as "1" or "0", integers of 32 bits in decimal, reals in their
  // shortest exact form; anything else (larger integers too) as its str().
  static bool ResultOf(PyObject* value, Result& out) {
    if (PyBool_Check(value)) {
      out.kind = kKindBool;
      out.text = value == Py_True ? "1" : "0";
      return true;
    }
    if (PyLong_Check(value)) {
      int overflow = 0;
      const long long v = PyLong_AsLongLongAndOverflow(value, &overflow);
      if (!overflow && v >= INT32_MIN && v <= INT32_MAX) {
        out.kind = kKindInteger;
        out.text = std::to_string(v);
        return true;
      }
    } else if (PyFloat_Check(value)) {
      char* repr = PyOS_double_to_string(PyFloat_AsDouble(value), 'r', 0, 0, nullptr);
      if (repr) {
        out.kind = kKindReal;
        out.text = repr;
        PyMem_Free(repr);
        return true;
      }
    }
    PyObject* text = PyObject_Str(value);
    const char* v = text ? PyUnicode_AsUTF8(text) : nullptr;
    if (v) {
      out.kind = kKindText;
      out.text = v;
    }
    Py_XDECREF(text);
    return v != nullptr;
  }

  std::string fProgram;
  std::map<std::string, std::string> fVariables;  // for the next run
  std::map<std::string, Result> fResults;         // what the last checked run left
};

PythonEngine& Engine() {
  static PythonEngine engine;
  return engine;
}

void InstallPythonEngine(Host& host) { host.AddService(IID_IPythonEngine, &Engine()); }

HostPart partPythonEngine("python engine", &InstallPythonEngine);

// python <file>: a program file (below the output folder when the path is
// relative) run in the host's interpreter, as the modules' programs are.
int CmdPython(Session& s, const std::vector<std::string>& args) {
  std::string text;
  if (!ReadSessionProgram(s, "python", args, &text)) return 1;
  if (Engine().RunSessionProgram(text) != 0) {
    s.Fail("python " + args[0] + " raised");
    return 1;
  }
  s.out << "python " << args[0] << " ran\n";
  return 0;
}
SessionCommand pythonCmd("python", "python <file>  runs a program file in the host's Python interpreter", &CmdPython);

}  // namespace
}  // namespace ydhost

namespace ydhost {
namespace {

using Yardlow::Filing::YDError;

struct ScriptEditorAnswer {
  bool changed = false;
  std::u16string text;
  bool shown = false;  // the user saves the text as the editor showed it
};

struct EditorState {
  bool offered = false;
  std::deque<ScriptEditorAnswer> answers;
  std::vector<ScriptEditorRequestNote> requests;
  std::vector<std::u16string> folders;
};
EditorState& ScriptEditorStateOf(Host& host) { return PartStateOf<EditorState>(host, "services.script editor"); }

class ScriptEditor final : public HostCounted<Yardlow::Scripting::IScriptEditor> {
 public:
  explicit ScriptEditor(Host& host) : fHost(host) {}
  YDError EditScript(Yardlow::Scripting::ScriptEditRequest& request, void* context, bool& changed) override {
    EditorState& state = ScriptEditorStateOf(fHost);
    ScriptEditorRequestNote note;
    note.kind = request.kind;
    note.text = Text(request.text);
    note.flag = request.flag;
    note.sourceName = Text(request.sourceName);
    note.otherFieldsZero = request.line == 0 && request.column == 0 && request.reserved == 0;
    note.lastFlag = request.lastFlag;
    note.contextNull = context == nullptr;
    state.requests.push_back(std::move(note));
    changed = false;
    if (state.answers.empty()) return 0;
    ScriptEditorAnswer answer = std::move(state.answers.front());
    state.answers.pop_front();
    changed = answer.changed;
    if (changed && !answer.shown) SetText(request.text, answer.text);
    return 0;
  }
  YDError Unused4() override {
    fHost.Unimplemented("IScriptEditor slot 4");
    return -1;
  }
  YDError GetSearchFolders(TXStringArray& folders) override {
    folders.Clear();
    for (const std::u16string& folder : ScriptEditorStateOf(fHost).folders) {
      TXString text;
      SetText(text, folder);
      folders.Append(text);
    }
    return 0;
  }
  YDError SetSearchFolders(const TXStringArray& folders) override {
    std::vector<std::u16string>& list = ScriptEditorStateOf(fHost).folders;
    list.clear();
    for (size_t i = 0; i < folders.GetSize(); ++i) list.push_back(Text(folders[i]));
    return 0;
  }

 private:
  Host& fHost;
};

struct ScriptEditorHolder {
  std::unique_ptr<ScriptEditor> editor;
};

// An answer text's "\n" and "\t" stand for a line feed and a tab.
std::u16string EditorAnswerText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 't')) {
      out += text[++i] == 'n' ? '\n' : '\t';
    } else {
      out += text[i];
    }
  }
  return FromUtf8(out);
}

// script-editor on|off | answer <text> | answer-shown | keep | requests | folders
// (answer-shown: the user saves the text as shown, which the editor reports
// as a change)
int CmdScriptEditor(Session& s, const std::vector<std::string>& args) {
  const std::string usage = "usage: script-editor on|off | answer <text> | answer-shown | keep | requests | folders";
  if (args.empty()) {
    s.Fail(usage);
    return 1;
  }
  EditorState& state = ScriptEditorStateOf(s.host);
  if ((args[0] == "on" || args[0] == "off") && args.size() == 1) {
    OfferScriptEditor(s.host, args[0] == "on");
  } else if (args[0] == "answer" && args.size() >= 2) {
    std::string text;
    for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
    state.answers.push_back({true, EditorAnswerText(text)});
  } else if (args[0] == "keep" && args.size() == 1) {
    state.answers.push_back({false, {}});
  } else if (args[0] == "answer-shown" && args.size() == 1) {
    state.answers.push_back({true, {}, true});
  } else if (args[0] == "requests" && args.size() == 1) {
    for (const ScriptEditorRequestNote& note : state.requests)
      s.out << "script editor request kind " << note.kind << " source \"" << ToUtf8(note.sourceName) << "\" "
            << ToUtf8(note.text).size() << " bytes\n";
  } else if (args[0] == "folders" && args.size() == 1) {
    for (const std::u16string& folder : state.folders) s.out << "script editor folder " << ToUtf8(folder) << "\n";
  } else {
    s.Fail(usage);
    return 1;
  }
  return 0;
}
SessionCommand scriptEditorCmd("script-editor",
                               "script-editor on|off | answer <text> | answer-shown | keep | requests | folders  the "
                               "host's script editor",
                               &CmdScriptEditor);

}  // namespace

void OfferScriptEditor(Host& host, bool offered) {
  EditorState& state = ScriptEditorStateOf(host);
  state.offered = offered;
  ScriptEditorHolder& holder = PartStateOf<ScriptEditorHolder>(host, "services.script editor.holder");
  if (!offered) {
    host.RemoveService(IID_IScriptEditor);
    return;
  }
  if (!holder.editor) holder.editor = std::make_unique<ScriptEditor>(host);
  host.AddService(IID_IScriptEditor, holder.editor.get());
}

void QueueScriptEditorAnswer(Host& host, bool changed, const std::u16string& text) {
  ScriptEditorStateOf(host).answers.push_back({changed, text});
}
const std::vector<ScriptEditorRequestNote>& ScriptEditorRequests(Host& host) { return ScriptEditorStateOf(host).requests; }
std::vector<std::u16string>& ScriptEditorFolders(Host& host) { return ScriptEditorStateOf(host).folders; }

}  // namespace ydhost
