// How the host drives the extension kinds of loaded modules: it creates each
// extension once and keeps it, asks it for event sinks by interface
// identifier, defines parametric object types from their parameters providers
// and recalculates their objects, runs tool sessions, menu commands and
// script functions, and carries named routine calls between modules.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

class ToolSession;

// Answer of the driving calls when no extension serves the request.
inline constexpr int32_t kNoExtension = -1000;

class YDHOST_API Extensions {
 public:
  // One extension class the host has created an object of.
  struct Entry {
    Module* module = nullptr;
    YDIID classID;
    YDIID kind;
    Yardlow::Extension::IExtension* extension = nullptr;
    std::u16string universalName;
    // A parametric kind's properties are initialised (5) once, before the
    // first regeneration of one of its objects; the plug-in's answer.
    bool propertiesInitialised = false;
    int32_t initAnswer = 0;
    // Event sinks by identifier, with the one reference the extension gave.
    std::map<YDIID, Yardlow::Extension::IEventSink*> sinks;
  };

  // What the parameters provider says of one parameter.
  struct Parameter {
    std::u16string name;
    int32_t fieldType = 0;
    std::u16string localizedName;
    std::u16string defaultText;
    std::vector<std::pair<std::u16string, std::u16string>> choices;  // universal name, display name
  };

  explicit Extensions(Host& host);
  ~Extensions();
  Extensions(const Extensions&) = delete;
  Extensions& operator=(const Extensions&) = delete;
  static Extensions& Of(Host& host);

  // The extension of a registered class: created on first use, kept until its
  // module unloads. Null when the class is unknown or not created.
  Entry* Extension(const YDIID& classID);
  // The class of a kind whose extension has this universal name (case ignored).
  Entry* FindByName(const YDIID& kind, const std::u16string& universalName);
  std::vector<Entry*> All(const YDIID& kind);
  // An event sink, asked for once; the host keeps the reference it was given.
  Yardlow::Extension::IEventSink* EventSink(Entry& entry, const YDIID& iid);

  // Parametric objects. Default texts are the metric ones unless the
  // document is imperial.
  bool ReadParameters(Entry& entry, std::vector<Parameter>& out);
  // The parametric type of a universal name, its fields defined from the
  // extension's parameters provider the first time (null when none).
  KDObjectHandle DefineParametric(const std::u16string& universalName);
  // Places an object of the type and recalculates it.
  KDObjectHandle PlaceParametric(const std::u16string& universalName, const WorldPt3& location, double rotation);
  // Removes the object's members and sends recalculation (3); what the
  // plug-in creates at the top of the active layer meanwhile becomes the
  // object's members. The plug-in's answer, or kNoExtension.
  int32_t Recalculate(KDObjectHandle object);
  // The plug-in object being recalculated now (the innermost), 0 when none.
  ObjectId Executing() const { return fExecuting; }
  // The object kind's properties initialised (5) the first time it is asked
  // for a kind, before anything else is sent to it; later asks give the
  // first answer again. kNoExtension when no plug-in defines the kind.
  int32_t InitKindProperties(KDObjectHandle object);
  // Sends any parametric message to the sink of the object's type.
  int32_t SendParametric(KDObjectHandle object, Yardlow::Extension::ParametricMessage& message);
  // The host's own object types that no plug-in declares (a callout
  // marker): their regeneration (3) runs here, by folded universal name.
  std::map<std::u16string, std::function<int32_t(KDObjectHandle)>> builtInTypes;
  // The parameters of those that have some, by folded universal name: their
  // format gets these fields when the type is defined.
  std::map<std::u16string, std::vector<Parameter>> builtInParameters;
  // What the host adds to an object of a plug-in type after its
  // regeneration (the answer given), by folded universal name.
  std::map<std::u16string, std::function<void(KDObjectHandle, int32_t)>> afterRegeneration;
  bool imperial = false;

  // Menu commands: run (3) and the enable query (7) of an item; -1 is the
  // command itself.
  int32_t RunMenu(Entry& menu, int32_t item = -1);
  int32_t MenuState(Entry& menu, int32_t item = -1);
  std::vector<std::u16string> MenuItems(Entry& menu);

  // Script functions: the library offering a name, and one call with a
  // block of twelve argument records.
  bool FindFunction(const std::u16string& name, Entry*& library, size_t& index);
  bool CallFunction(const std::u16string& name, void* argBlock);

  ToolSession& Tool();
  Host& GetHost() { return fHost; }

  // Objects a session names ("place ... as frame").
  std::map<std::string, KDObjectHandle> named;

 private:
  void ModuleUnloading(Module* module);
  void Release(Entry& entry);

  Host& fHost;
  std::vector<std::unique_ptr<Entry>> fEntries;
  std::set<std::u16string> fDefinedTypes;
  std::set<ObjectId> fRecalculating;
  ObjectId fExecuting = 0;  // the plug-in object whose code runs now
  std::unique_ptr<ToolSession> fTool;
};

// The running tool. The host drives it in this order: Begin sends set-up (3);
// Mode a mode change (7); Click adds a tool point, sends a click (100) and a
// draw (103) at that point; Move sets the cursor point and sends a draw (103);
// Complete sends completion (104) and clears the points; End sends set-down
// (4). What the tool draws is recorded in the host's tool state; its message
// texts and mode bar are kept here.
class YDHOST_API ToolSession {
 public:
  struct ModeBarGroup {
    std::string kind;  // "radio", "value", "check", "button", "edit", "popup"
    int32_t value = 0;  // 1-based as the host counts
    std::vector<std::u16string> items;
  };
  // The host's built-in tool a default sink drives.
  struct BuiltInTool {
    int32_t kind = -1;
    std::u16string objectName;
    bool started = false;
    bool ownModeBar = false;
    // The preview object the sink handed over, in the document that was
    // active then: the tool keeps it out of the drawing and deletes it when
    // another replaces it or the tool ends.
    ObjectId preview = 0;
    const Document* previewDocument = nullptr;
    // The polygon tool's mode-bar record as the sink handed it over: the
    // plug-in's group of polygon modes, its fillet group, then the host's
    // polygon mode of each of the group's buttons (those not negative
    // counted from 1); empty when none came.
    std::vector<int16_t> polygonModeBar;
  };

  explicit ToolSession(Extensions& extensions) : fExtensions(extensions) {}

  bool Begin(const YDIID& classID);
  bool Begin(const std::u16string& universalName);
  bool Running() const { return fEntry != nullptr; }
  // The running tool's extension and its sinks (null when none runs).
  const Extensions::Entry* Current() const { return fEntry; }
  int32_t Mode(int32_t group, int32_t value);
  // Adds a tool point (its vertex kind from the polygon tool's mode bar)
  // and sends the click and a draw.
  int32_t Click(const WorldPt3& point);
  // The vertex kind the running polygon tool's mode bar stands at.
  int16_t CurrentVertexKind() const;
  int32_t Move(const WorldPt3& point);
  // created: the object the completion produced, when the document got one.
  int32_t Complete(KDObjectHandle* created = nullptr);
  int32_t End();
  // Any tool message, sent to the running tool's sink.
  int32_t Send(Yardlow::Extension::ToolMessage& message);

  std::vector<std::u16string> messages;  // texts the tool showed, in order
  // The vertex kind of each tool point, as the polygon tool's mode bar
  // stood at its click (0, a corner, without one).
  std::vector<int16_t> pointKinds;
  std::vector<ModeBarGroup> modeBar;
  std::map<int32_t, BuiltInTool> builtIn;  // by kind
  std::vector<int32_t> builtInCalls;       // action codes handed to built-in tools
  int32_t refreshes = 0;

  // The built-in tools behind the default sinks.
  int32_t CallDefaultTool(int32_t kind, bool useHostModeBar, Yardlow::Extension::ToolMessage* message);
  // kinds: the vertex kind of each point, a corner where none is given.
  KDObjectHandle PlaceOnPath(const std::u16string& universalName, const std::vector<WorldPt3>& points,
                             const std::vector<int16_t>& kinds = {});
  KDObjectHandle PlaceFreePolyline(const std::vector<WorldPt3>& points, const std::vector<int16_t>& kinds = {});

 private:
  friend class Extensions;
  void SetPreview(BuiltInTool& tool, KDObjectHandle preview);
  // After the completion: the parametric objects it made or recorded as
  // changing are regenerated (lastEvent: the document's last closed undo
  // event before it).
  void RegenerateCompleted(const ChangeWatch& watch, const UndoEvent* lastEvent);
  Extensions& fExtensions;
  Extensions::Entry* fEntry = nullptr;
};

}  // namespace ydhost
