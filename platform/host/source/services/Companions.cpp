// Recording stand-ins of the furniture module's companion services: each
// call is logged with its arguments, answers come from a per-host script,
// and a service the session did not enable is absent.
#include "ydhost/Companions.h"

#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <sstream>

#include "HostServices.h"
#include "IFurnitureClassServices.h"
#include "IFurnitureCompanions.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost::companions {
namespace {

using namespace Yardlow::Furniture;

// What one host's companions share. The services themselves hold little, so script, log and given
// names outlive a service that is disabled and enabled again.
struct State {
  // Fixed answers by key, mostly "Service.slot"; an answer stays until it is set again.
  std::map<std::string, std::string> answers;
  // The logged calls in the order they were made, until ClearCalls empties them.
  std::vector<std::string> calls;
  // Owns the service objects. The host is given the bare pointer, so an entry must stay here as
  // long as the service is registered.
  std::map<std::string, std::shared_ptr<IYDUnknown>> enabled;
  // Answers that are used up one per call, oldest first, apart from the fixed ones.
  std::map<std::string, std::deque<std::string>> queued;
  // Names given to part objects through the part-naming service.
  std::map<KDObjectHandle, TXString> partNames;
};
State& StateOf(Host& host) { return PartStateOf<State>(host, "companions"); }

// The quotes keep an empty text visible in the log, as "" and not as nothing.
std::string Arg(const TXString& t) { return "\"" + t.GetStdString() + "\""; }
// A list of a and b is written as ["a", "b"], an empty one as [].
std::string Arg(const TXStringArray& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.GetSize(); ++i) out += (i ? ", " : "") + Arg(list[i]);
  return out + "]";
}
// Handles and pointers are logged by whether they are set, not by address, so the same calls give
// the same text in every run.
std::string Arg(KDObjectHandle h) { return h ? "object" : "null"; }
std::string Arg(const void* p) { return p ? "data" : "null"; }
// The stream's default format keeps six significant digits: 19.0 is logged as 19 and 0.1234567 as
// 0.123457.
std::string Arg(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
std::string Arg(int32_t v) { return std::to_string(v); }
// Without this overload a bool would be promoted to int and logged as 1 or 0.
std::string Arg(bool v) { return v ? "true" : "false"; }

// Writes the call's name, a space and the arguments separated by commas: a call "X.5" with 1 and
// true becomes "X.5 1, true", and one without arguments is just its name. The line goes both to
// the host's companion calls and to its general record. Without a current host nothing is logged.
template <class... A>
void Log(const char* call, const A&... args) {
  Host* host = Host::Current();
  if (!host) return;
  std::string text = call;
  std::string sep = " ";
  ((text += sep + Arg(args), sep = ", "), ...);
  StateOf(*host).calls.push_back(text);
  host->Record("companion", text);
}

// An unset key, a key set to the empty text and a missing host all give the empty string, so
// callers treat empty as "no script". The lookup uses find so that asking adds no key.
std::string Answer(const char* key) {
  Host* host = Host::Current();
  if (!host) return {};
  auto& answers = StateOf(*host).answers;
  auto it = answers.find(key);
  return it == answers.end() ? std::string() : it->second;
}
// Just the exact text "true" counts; "True", "1" or an unset key mean no.
bool Yes(const char* key) { return Answer(key) == "true"; }

// The next queued answer of a key (false when none is left).
bool NextQueued(const std::string& key, std::string& value) {
  Host* host = Host::Current();
  if (!host) return false;
  // Looking up a key creates an empty queue for it, which reads the same as having no queue. The
  // caller's value is written only when an answer was waiting.
  auto& queue = StateOf(*host).queued[key];
  if (queue.empty()) return false;
  value = queue.front();
  queue.pop_front();
  return true;
}

// "name|thickness|texture": the fields of a catalogue entry or a pick.
std::vector<std::string> Fields(const std::string& text) {
  // Starts with one empty field, so the result has at least one element and callers may read the
  // first without a check. "a||b" gives "a", "" and "b"; an empty text gives one empty field.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '|')
      out.emplace_back();
    else
      out.back().push_back(c);
  }
  return out;
}

// The host keeps the first reference; a query hands out more.
template <class I>
class Companion : public I {
 public:
  // The count is bookkeeping for callers and destroys nothing when it reaches zero: the object
  // lives until its shared pointer in the host's state is dropped.
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override { return uint32_t(--fCount); }

 private:
  int32_t fCount = 1;
};

class PartNaming final : public Companion<IPartNaming> {
 public:
  uint32_t GetPartName(KDObjectHandle o, const void* d, TXString& name) override {
    Log("PartNaming.3", o, d);
    // The name is overwritten even without a script, then with the empty text.
    name = TXString(Answer("PartNaming.3").c_str());
    return 0;
  }
  uint32_t RenamePart(void* p, const void* d, int32_t flags) override {
    Log("PartNaming.4", p, d, flags);
    return 0;
  }
  uint32_t SetPartObjectName(KDObjectHandle o, const TXString& name) override {
    Log("PartNaming.6", o, name);
    // Remembered per object for GetUniqueName below; a second name for the same object replaces
    // the first.
    if (Host* host = Host::Current()) StateOf(*host).partNames[o] = name;
    return 0;
  }
  // The script's answer, else the name slot 6 gave the part.
  uint32_t GetUniqueName(KDObjectHandle o, TXString& name) override {
    Log("PartNaming.7", o);
    name = TXString(Answer("PartNaming.7").c_str());
    // The given name is looked up after the script's answer has been stored and found empty, so a
    // scripted answer wins. An object with neither gets the empty name.
    if (Host* host = Host::Current(); name.IsEmpty() && host) {
      const auto& given = StateOf(*host).partNames;
      if (auto it = given.find(o); it != given.end()) name = it->second;
    }
    return 0;
  }
  uint32_t FillUniqueNameData(const TXString& part, void* record) override {
    // The record is logged as present or null and is not filled in.
    Log("PartNaming.8", part, record);
    return 0;
  }
};

class CustomParts final : public Companion<ICustomParts> {
 public:
  // Log returns nothing, so the comma expression records the call first and then yields the 0 that
  // reports success. The one-line methods further down use the same form.
  uint32_t AnnounceCopiedOrMoved(KDObjectHandle o) override { return Log("CustomParts.3", o), 0; }
  uint32_t CustomPartCreated(KDObjectHandle o) override { return Log("CustomParts.4", o), 0; }
  uint32_t CustomPartMoved(KDObjectHandle o, const void* t) override { return Log("CustomParts.5", o, t), 0; }
  uint32_t Forward(void* a, void* b) override { return Log("CustomParts.6", a, b), 0; }
  uint32_t ObjectsDeleted(const void* w) override { return Log("CustomParts.7", w), 0; }
  uint32_t EditBatch(bool open) override { return Log("CustomParts.8", open), 0; }
  bool NamesNewParts() override { return Log("CustomParts.9"), Yes("CustomParts.9"); }
  uint32_t PartNamed(const void* p) override { return Log("CustomParts.10", p), 0; }
  uint32_t AttachedToSymbolDefinition(KDObjectHandle o) override { return Log("CustomParts.11", o), 0; }
  uint32_t SetSuspended(bool on) override { return Log("CustomParts.12", on), 0; }
};

class CustomPartLists final : public Companion<ICustomPartLists> {
 public:
  uint32_t PartsChanged(const void* p) override { return Log("CustomPartLists.3", p), 0; }
  uint32_t PartsOfObject(void* p) override { return Log("CustomPartLists.4", p), 0; }
  uint32_t PartsWithSlaves(void* p, const void* s) override { return Log("CustomPartLists.5", p, s), 0; }
  bool ClaimsObject(KDObjectHandle o, const void* c) override {
    Log("CustomPartLists.6", o, c);
    // A queued answer first (one per call), then the fixed one.
    std::string queued;
    // A queued "false" also overrides a fixed "true". With "true" and "false" queued and "true"
    // fixed, four calls answer true, false, true, true.
    if (NextQueued("CustomPartLists.6", queued)) return queued == "true";
    return Yes("CustomPartLists.6");
  }
};

class CustomPartAnnouncement final : public Companion<ICustomPartAnnouncement> {
 public:
  uint32_t Announce(KDObjectHandle o) override { return Log("CustomPartAnnouncement.3", o), 0; }
};

class CustomPartData final : public Companion<ICustomPartData> {
 public:
  uint32_t TrackAgain(const void* p) override { return Log("CustomPartData.3", p), 0; }
  uint32_t Refreshed(const void* p) override { return Log("CustomPartData.4", p), 0; }
};

class RecordNameStore final : public Companion<IRecordNameStore> {
 public:
  // The scripted answer when there is one; otherwise the base, or the base
  // with the first number from 2 on that makes it differ from every name in use.
  uint32_t CreateUniqueName(const TXString& base, const TXStringArray& inUse, TXString& result) override {
    Log("RecordNameStore.3", base, inUse);
    const std::string scripted = Answer("RecordNameStore.3");
    // A scripted name is returned as it is, without comparing it with the names in use.
    if (!scripted.empty()) return result = TXString(scripted), 0;
    // Names that differ only in case count as the same, so "shelf" is taken when "Shelf" is in
    // use.
    auto used = [&inUse](const TXString& name) {
      for (size_t i = 0; i < inUse.GetSize(); ++i)
        if (inUse[i].EqualNoCase(name)) return true;
      return false;
    };
    result = base;
    // With base "Door" and the names "Door" and "door 2" in use, "Door 2" is tried and rejected
    // and "Door 3" is the result. The list is finite, so a free number is reached. A base that is
    // free is returned without a number.
    for (int n = 2; used(result); ++n) result = base + TXString(" ") + TXString::FromInt64(n);
    return 0;
  }
  uint32_t StoreName(const void* r, const TXString& name) override { return Log("RecordNameStore.4", r, name), 0; }
  uint32_t UserNameReplacesStored(const TXString& name, bool& replaces) override {
    Log("RecordNameStore.5", name);
    replaces = Yes("RecordNameStore.5");
    return 0;
  }
};

class PartDataTracking final : public Companion<IPartDataTracking> {
 public:
  uint32_t OpenRecords(const TXStringArray& keys, JDHandle values) override {
    // The values are logged as present or null; their contents are not read.
    return Log("PartDataTracking.28", keys, static_cast<const void*>(values)), 0;
  }
  uint32_t SetText(const TXString& k, int32_t z, const TXString& f, const TXString& v) override {
    return Log("PartDataTracking.29", k, z, f, v), 0;
  }
  uint32_t SetReal(const TXString& k, int32_t z, const TXString& f, double v) override {
    return Log("PartDataTracking.30", k, z, f, v), 0;
  }
  uint32_t SetInteger(const TXString& k, int32_t z, const TXString& f, int32_t v) override {
    return Log("PartDataTracking.31", k, z, f, v), 0;
  }
  uint32_t RemoveRecords(const TXStringArray& keys) override { return Log("PartDataTracking.36", keys), 0; }
  uint32_t CloseRecords() override { return Log("PartDataTracking.37"), 0; }
  uint32_t RemoveDeleted(const PartDataSubject& s) override { return LogSubject("PartDataTracking.38", s), 0; }
  uint32_t Recalculating(const PartDataSubject& s) override { return LogSubject("PartDataTracking.45", s), 0; }

 private:
  // The keys as a list, the one-object form as its handle.
  static void LogSubject(const char* call, const PartDataSubject& s) {
    if (s.Keys()) Log(call, *s.Keys());
    else Log(call, s.Object());
  }
};

class CabinetNotification final : public Companion<ICabinetNotification> {
 public:
  // The listener is logged but not kept, so nothing here calls it back.
  uint32_t RegisterListener(void* l) override { return Log("CabinetNotification.4", static_cast<const void*>(l)), 0; }
  uint32_t ObjectChanged() override { return Log("CabinetNotification.8"), 0; }
  uint32_t BatchStarts() override { return Log("CabinetNotification.9"), 0; }
  uint32_t RecordsUpdated() override { return Log("CabinetNotification.10"), 0; }
  bool TrackingActive() override { return Log("CabinetNotification.12"), Yes("CabinetNotification.12"); }
};

class JobData final : public Companion<IJobData> {
 public:
  // The four texts come from the script under the key that is also logged, and are empty when the
  // script has none.
  TXString ProjectIdentifier(KDObjectHandle o) override { return Log("JobData.3", o), TXString(Answer("JobData.3").c_str()); }
  TXString SecondStatus(KDObjectHandle o) override { return Log("JobData.4", o), TXString(Answer("JobData.4").c_str()); }
  TXString PositionNumber(KDObjectHandle o) override { return Log("JobData.5", o), TXString(Answer("JobData.5").c_str()); }
  TXString FourthStatus(KDObjectHandle o) override { return Log("JobData.6", o), TXString(Answer("JobData.6").c_str()); }
};

class NCPartData final : public Companion<INCPartData> {
 public:
  uint32_t ReportPart(KDObjectHandle p, const void* r) override { return Log("NCPartData.3", p, r), 0; }
};

class ViewDependentCabinets final : public Companion<IViewDependentCabinets> {
 public:
  uint32_t CabinetWithViewDimensions(KDObjectHandle o) override { return Log("ViewDependentCabinets.3", o), 0; }
  // Its callers pass on what a release answers: a script may give that
  // answer ("ViewDependentCabinets.2", a count); the count is kept either way.
  uint32_t Release() override {
    // The qualified name calls the base version; an unqualified call would enter this override
    // again without end.
    const uint32_t left = Companion::Release();
    const std::string scripted = Answer("ViewDependentCabinets.2");
    // The scripted count is read as a decimal number, and a text that does not start with one
    // gives 0. It changes the answer alone, not the count kept in the base.
    return scripted.empty() ? left : uint32_t(std::strtoul(scripted.c_str(), nullptr, 10));
  }
};

// Texture resources of the document: a named object of the texture type.
class TextureService final : public Companion<ITextureService> {
 public:
  int32_t ResourceExists(int32_t kind, const TXString& name) override {
    Log("TextureService.4", kind, name);
    Host* host = Host::Current();
    // Kinds other than 2 are answered with "not there" without looking into the document, though
    // the call has been logged.
    if (!host || kind != 2) return 0;
    Object* o = host->Doc().Find(host->Doc().FindNamed(std::u16string(name.GetData(), name.GetLength())));
    // The type is compared as well, since an object of another type may bear the name.
    return o && o->type == kTextureType ? 1 : 0;
  }
  static constexpr int16_t kTextureType = 97;
};

// The catalogue's materials from the script: "MaterialCatalogue.<kind>.<name>"
// with the text "thickness|texture" (kind board, covering, finishing or
// edge); a name without an entry is unknown and its out-arguments stay.
// Covering thicknesses: "MaterialCatalogue.7.<name>", else the covering entry.
class MaterialCatalogue final : public Companion<IMaterialCatalogue> {
 public:
  // The slot number goes into the log while the kind selects the script entry, so slots 3 and 8
  // both read the board entries.
  uint32_t LookUpBoard(const TXString& n, double& t, TXString& x) override { return LookUp(3, "board", n, &t, x); }
  uint32_t LookUpCovering(const TXString& n, double& t, TXString& x) override {
    return LookUp(4, "covering", n, &t, x);
  }
  // Finishings have no thickness out-argument; a null pointer makes the lookup skip that field of
  // the entry.
  uint32_t LookUpFinishing(const TXString& n, TXString& x) override { return LookUp(5, "finishing", n, nullptr, x); }
  uint32_t LookUpEdge(const TXString& n, double& t, TXString& x) override { return LookUp(6, "edge", n, &t, x); }
  // Tries the key for this slot, then the first field of the covering entry, and ends at 0. With
  // just a covering entry "0.8|Oak" the answer is 0.8. Entry does not log, so the call appears
  // once, under slot 7.
  double GetCoveringThickness(const TXString& name) override {
    Log("MaterialCatalogue.7", name);
    std::string key = "MaterialCatalogue.7." + name.GetStdString();
    std::string text = Answer(key.c_str());
    if (text.empty()) {
      std::string entry;
      if (Entry("covering", name, entry)) text = Fields(entry)[0];
    }
    return text.empty() ? 0 : std::atof(text.c_str());
  }
  uint32_t IsBoardKnown(const TXString& n, bool& k) override { return Known(8, "board", n, k); }
  uint32_t IsCoveringKnown(const TXString& n, bool& k) override { return Known(9, "covering", n, k); }
  uint32_t IsFinishingKnown(const TXString& n, bool& k) override { return Known(10, "finishing", n, k); }
  uint32_t IsEdgeKnown(const TXString& n, bool& k) override { return Known(11, "edge", n, k); }

 private:
  // Unlike Answer, this tells a key with an empty text from a key that is absent: a material whose
  // entry is empty is still known. An empty name is not known.
  static bool Entry(const char* kind, const TXString& name, std::string& entry) {
    Host* host = Host::Current();
    if (!host || name.IsEmpty()) return false;
    auto& answers = StateOf(*host).answers;
    auto it = answers.find(std::string("MaterialCatalogue.") + kind + "." + name.GetStdString());
    if (it == answers.end()) return false;
    entry = it->second;
    return true;
  }
  static uint32_t LookUp(int slot, const char* kind, const TXString& name, double* thickness, TXString& texture) {
    std::string call = "MaterialCatalogue." + std::to_string(slot);
    Log(call.c_str(), name);
    std::string entry;
    // Returns before any out-argument is written, so 1 means the caller's values are unchanged.
    if (!Entry(kind, name, entry)) return 1;
    std::vector<std::string> f = Fields(entry);
    // An empty first field leaves the caller's thickness alone: "|Oak" sets the texture and
    // nothing else.
    if (thickness && !f[0].empty()) *thickness = std::atof(f[0].c_str());
    // The texture is set for any entry found; "19" gives thickness 19 and an empty texture.
    texture = TXString(f.size() > 1 ? f[1].c_str() : "");
    return 0;
  }
  static uint32_t Known(int slot, const char* kind, const TXString& name, bool& known) {
    std::string call = "MaterialCatalogue." + std::to_string(slot);
    Log(call.c_str(), name);
    std::string entry;
    // Being unknown is a valid answer, not a failure, so the flag carries it and the result is 0.
    known = Entry(kind, name, entry);
    return 0;
  }
};

// The material picker answers from the queue "MaterialPicker.<slot>" (3
// board, 4 covering, 5 finishing, 6 edge), each answer "name|thickness|
// texture" or "cancel"; an empty queue cancels and leaves the out-arguments.
class MaterialPicker final : public Companion<IMaterialPicker> {
 public:
  int32_t PickBoard(TXString& n, double& t, TXString& x) override { return Pick(3, n, t, x); }
  int32_t PickCovering(TXString& n, double& t, TXString& x) override { return Pick(4, n, t, x); }
  int32_t PickFinishing(TXString& n, double& t, TXString& x) override { return Pick(5, n, t, x); }
  int32_t PickEdge(TXString& n, double& t, TXString& x) override { return Pick(6, n, t, x); }

 private:
  // Slots 3 to 6 share this: 0 means picked, 1 cancelled.
  static int32_t Pick(int slot, TXString& name, double& thickness, TXString& texture) {
    std::string key = "MaterialPicker." + std::to_string(slot);
    Log(key.c_str());
    std::string answer;
    // A "cancel" is taken from the queue like any other answer, so the next pick sees the one
    // behind it.
    if (!NextQueued(key, answer) || answer == "cancel") return 1;
    std::vector<std::string> f = Fields(answer);
    name = TXString(f[0].c_str());
    // Here a missing field resets the out-argument, unlike in the catalogue lookup: "Oak" alone
    // gives thickness 0 and an empty texture, "Oak|19|Grain" fills all three.
    thickness = f.size() > 1 ? std::atof(f[1].c_str()) : 0.0;
    texture = TXString(f.size() > 2 ? f[2].c_str() : "");
    return 0;
  }
};

// Objects related to a custom part, by name: the answer
// "RelatedObjects.<part name>" lists the names of the related objects
// separated by "|"; names the document lacks are skipped.
class RelatedObjects final : public Companion<IRelatedObjects> {
 public:
  uint32_t GetRelatedObjects(std::vector<KDObjectHandle>& related, KDObjectHandle part) override {
    Log("RelatedObjects.4", part);
    Host* host = Host::Current();
    Object* o = host ? host->Doc().Find(Document::IdOf(part)) : nullptr;
    // The script key is built from the part's name, so a part that is not in the document or has
    // no name has no related objects.
    if (!o || o->name.empty()) return 0;
    std::string answer = Answer(("RelatedObjects." + ToUtf8(o->name)).c_str());
    if (answer.empty()) return 0;
    for (const std::string& name : Fields(answer)) {
      ObjectId id = host->Doc().FindNamed(FromUtf8(name));
      // Found objects are appended in the order of the script; what the caller's list already held
      // stays in front.
      if (host->Doc().Find(id)) related.push_back(Document::HandleOf(id));
    }
    return 0;
  }
};

// The texture chooser answers from the queue "TextureChooser.3" (a texture
// name; an empty queue chooses nothing).
class TextureChooser final : public Companion<ITextureChooser> {
 public:
  uint32_t ChooseTexture(TXString& name) override {
    Log("TextureChooser.3");
    std::string answer;
    // Choosing nothing empties the caller's name instead of leaving it, and the result is 0 either
    // way.
    name = TXString(NextQueued("TextureChooser.3", answer) ? answer.c_str() : "");
    return 0;
  }
};

// The part-material store: whether a part carries a material and the result
// of a read come from the script ("PartMaterial.4" true, "PartMaterial.6"
// the result code, 1 when unset); the details pass through unread.
class PartMaterial final : public Companion<IPartMaterial> {
 public:
  uint32_t RemoveMaterial(KDObjectHandle o) override { return Log("PartMaterial.3", o), 0; }
  bool HasMaterial(KDObjectHandle o) override { return Log("PartMaterial.4", o), Yes("PartMaterial.4"); }
  uint32_t WriteMaterial(KDObjectHandle o, double a, double b, const void* d) override {
    return Log("PartMaterial.5", o, a, b, d), 0;
  }
  uint32_t ReadMaterial(KDObjectHandle o, double& a, double& b, void* d) override {
    // The two numbers are logged as the caller passed them in, and this method does not change
    // them.
    Log("PartMaterial.6", o, a, b, static_cast<const void*>(d));
    std::string text = Answer("PartMaterial.6");
    // The unset case has to be tested first, because converting an empty text would give 0 and
    // report success.
    return text.empty() ? 1 : uint32_t(std::atoi(text.c_str()));
  }
};

// The linked object is the session's object labelled by the answer
// "ShapePaneAvailability.3" (null without one).
class ShapePaneAvailability final : public Companion<ILinkedObjectService> {
 public:
  KDObjectHandle GetLinkedObject(KDObjectHandle o) override {
    Log("ShapePaneAvailability.3", o);
    Host* host = Host::Current();
    const std::string label = Answer("ShapePaneAvailability.3");
    if (!host || label.empty()) return nullptr;
    // The labels are those of the host's extensions, so the script names an object the session has
    // labelled before.
    auto& named = Extensions::Of(*host).named;
    auto it = named.find(label);
    // The handle behind a label is checked against the document, and one that is no longer valid
    // is answered with null.
    return it != named.end() && host->Doc().IsValid(it->second) ? it->second : nullptr;
  }
};

class UsageEvents final : public Companion<IUsageEvents> {
 public:
  uint32_t ReportEvent(const TXString& name) override { return Log("UsageEvents.3", name), 0; }
};

class FurnitureIntegration final : public Companion<IFurnitureIntegration> {
 public:
  uint32_t BeginEdit(KDObjectHandle o) override { return Log("FurnitureIntegration.3", o), 0; }
};

// The host's classes of class codes: the name of a code's class comes from
// the script ("ClassForCode.6.<code>", else "ClassForCode.6"); assigning
// puts the object into the class of that index.
class ClassForCode final : public Companion<IClassForCode> {
 public:
  uint32_t SelectCode(int32_t code) override { return Log("ClassForCode.3", code), 0; }
  uint32_t AssignClass(KDObjectHandle o, int32_t index) override {
    // Logged before the checks, so that a refused assignment shows in the calls too.
    Log("ClassForCode.5", o, index);
    Host* host = Host::Current();
    // A null or invalid object or a negative index gives 1 and changes nothing. The index has no
    // upper check here.
    if (!host || !o || !host->Doc().IsValid(o) || index < 0) return 1;
    host->Doc().Change(Document::IdOf(o)).classIndex = index;
    return 0;
  }
  uint32_t GetClassName(int32_t code, TXString& name) override {
    Log("ClassForCode.6", code);
    std::string key = "ClassForCode.6." + std::to_string(code);
    std::string text = Answer(key.c_str());
    // For code 12 the key "ClassForCode.6.12" is asked first and "ClassForCode.6" serves codes
    // without their own text. An empty text for the code falls through as well.
    if (text.empty()) text = Answer("ClassForCode.6");
    name = TXString(text.c_str());
    return 0;
  }
};

// A part's custom texts from the script: "CustomPartTexts.6.1" to ".4".
class CustomPartTextsService final : public Companion<ICustomPartTexts> {
 public:
  uint32_t ReadPartTexts(KDObjectHandle part, CustomPartTexts& record) override {
    Log("CustomPartTexts.6", part);
    for (int i = 0; i < 4; ++i) {
      // The keys count from 1 and the array from 0, so ".1" fills the first text. A text without a
      // script entry becomes empty.
      std::string key = "CustomPartTexts.6." + std::to_string(i + 1);
      record.texts[i] = TXString(Answer(key.c_str()).c_str());
    }
    return 0;
  }
};

// A custom part's text from the script ("CustomPartDataTexts.3", with the
// part's index in the call order appended when that key is set:
// "CustomPartDataTexts.3.1" for the first call).
class CustomPartDataTexts final : public Companion<ICustomPartDataTexts> {
 public:
  uint32_t GetPartText(KDObjectHandle part, TXString& text) override {
    Log("CustomPartDataTexts.3", part);
    // Counted before the key is built, so the first call asks for ".1". The count goes by calls,
    // not by parts: asking twice for one part uses two numbers.
    ++fCalls;
    std::string key = "CustomPartDataTexts.3." + std::to_string(fCalls);
    std::string answer = Answer(key.c_str());
    if (answer.empty()) answer = Answer("CustomPartDataTexts.3");
    text = TXString(answer.c_str());
    return 0;
  }
  uint32_t TrackingTextsOfPart(KDObjectHandle part, const TXStringArray& texts) override {
    return Log("CustomPartDataTexts.4", part, texts), 0;
  }

 private:
  // Belongs to the service object, so disabling and enabling the service starts the numbering at 1
  // again.
  int fCalls = 0;
};

// One row ties the name used in the session to the interface id registered with the host and to
// the function that makes the object.
struct Kind {
  const char* name;
  YDIID id;
  std::shared_ptr<IYDUnknown> (*make)();
};
// The shared pointer is created for the concrete type and keeps its deleter, so the right
// destructor runs although the pointer is held as the base interface.
template <class T>
std::shared_ptr<IYDUnknown> Make() {
  return std::make_shared<T>();
}
// Built once on first use. A service needs a row here to be enabled, by its name or by "all"; the
// name matches the first part of its script keys, whatever its class is called.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"PartNaming", IID_IPartNaming, &Make<PartNaming>},
      {"CustomParts", IID_ICustomParts, &Make<CustomParts>},
      {"CustomPartLists", IID_ICustomPartLists, &Make<CustomPartLists>},
      {"CustomPartAnnouncement", IID_ICustomPartAnnouncement, &Make<CustomPartAnnouncement>},
      {"CustomPartData", IID_ICustomPartData, &Make<CustomPartData>},
      {"RecordNameStore", IID_IRecordNameStore, &Make<RecordNameStore>},
      {"PartDataTracking", IID_IPartDataTracking, &Make<PartDataTracking>},
      {"CabinetNotification", IID_ICabinetNotification, &Make<CabinetNotification>},
      {"JobData", IID_IJobData, &Make<JobData>},
      {"NCPartData", IID_INCPartData, &Make<NCPartData>},
      {"ViewDependentCabinets", IID_IViewDependentCabinets, &Make<ViewDependentCabinets>},
      {"ShapePaneAvailability", IID_ILinkedObjectService, &Make<ShapePaneAvailability>},
      {"UsageEvents", IID_IUsageEvents, &Make<UsageEvents>},
      {"FurnitureIntegration", IID_IFurnitureIntegration, &Make<FurnitureIntegration>},
      {"TextureService", IID_ITextureService, &Make<TextureService>},
      {"MaterialCatalogue", IID_IMaterialCatalogue, &Make<MaterialCatalogue>},
      {"PartMaterial", IID_IPartMaterial, &Make<PartMaterial>},
      {"MaterialPicker", IID_IMaterialPicker, &Make<MaterialPicker>},
      {"TextureChooser", IID_ITextureChooser, &Make<TextureChooser>},
      {"RelatedObjects", IID_IRelatedObjects, &Make<RelatedObjects>},
      {"ClassForCode", IID_IClassForCode, &Make<ClassForCode>},
      {"CustomPartTexts", IID_ICustomPartTexts, &Make<CustomPartTextsService>},
      {"CustomPartDataTexts", IID_ICustomPartDataTexts, &Make<CustomPartDataTexts>},
  };
  return kinds;
}

int CompanionCommand(Session& session, const std::vector<std::string>& args) {
  // The comma expression records the failure and then yields 1 as the command's result.
  if (args.size() >= 2 && args[0] == "enable") return Enable(session.host, args[1]) ? 0 : (session.Fail("unknown companion " + args[1]), 1);
  if (args.size() >= 2 && args[0] == "disable") return Disable(session.host, args[1]) ? 0 : (session.Fail("unknown companion " + args[1]), 1);
  if (args.size() >= 2 && args[0] == "answer") {
    std::string value;
    // The words of the text are joined again with single spaces, so "answer JobData.3 Job 7"
    // stores "Job 7". With no words the empty text is stored.
    for (size_t i = 2; i < args.size(); ++i) value += (i > 2 ? " " : "") + args[i];
    SetAnswer(session.host, args[1], value);
    return 0;
  }
  if (args.size() >= 2 && args[0] == "queue") {
    std::string value;
    for (size_t i = 2; i < args.size(); ++i) value += (i > 2 ? " " : "") + args[i];
    // A queue command without text still adds one answer, the empty one, and a later call uses it
    // up.
    QueueAnswer(session.host, args[1], value);
    return 0;
  }
  if (args.size() == 1 && args[0] == "calls") {
    for (const std::string& call : Calls(session.host)) session.out << "companion " << call << "\n";
    return 0;
  }
  // Reached by an unknown subcommand and also by a known one with the wrong number of arguments.
  session.Fail("usage: companion enable|disable NAME|all, companion answer Service.slot TEXT, companion queue Service.slot TEXT, companion calls");
  return 1;
}
SessionCommand command("companion", "companion enable|disable NAME|all | answer Service.slot TEXT | queue Service.slot TEXT | calls",
                       &CompanionCommand);

}  // namespace

// The result tells whether the name is known, not whether anything changed: enabling a service
// twice is true both times.
bool Enable(Host& host, const std::string& name) {
  bool any = false;
  for (const Kind& k : Kinds()) {
    if (name != "all" && name != k.name) continue;
    any = true;
    auto& slot = StateOf(host).enabled[k.name];
    // An enabled service keeps its object, and with it its reference and call counts.
    if (slot) continue;
    slot = k.make();
    // The object is stored in the state before its bare pointer is registered, so there is an
    // owner from the start.
    host.AddService(k.id, slot.get());
  }
  return any;
}

// Removes the service and its object but not the script, the queues, the logged calls or the part
// names, which a later Enable finds again. As with Enable, true means that the name is known.
bool Disable(Host& host, const std::string& name) {
  bool any = false;
  for (const Kind& k : Kinds()) {
    if (name != "all" && name != k.name) continue;
    any = true;
    auto& enabled = StateOf(host).enabled;
    auto it = enabled.find(k.name);
    if (it == enabled.end()) continue;
    // The host has to drop the pointer first, because the erase releases the owning reference kept
    // here. A pointer obtained from the service earlier must not be used afterwards.
    host.RemoveService(k.id);
    enabled.erase(it);
  }
  return any;
}

// Replaces the earlier answer. An empty value acts like an unset key for most services, but makes
// a catalogue material known.
void SetAnswer(Host& host, const std::string& key, const std::string& value) { StateOf(host).answers[key] = value; }
void QueueAnswer(Host& host, const std::string& key, const std::string& value) {
  StateOf(host).queued[key].push_back(value);
}
// Returns a copy, so a caller can keep it while further calls are logged.
std::vector<std::string> Calls(Host& host) { return StateOf(host).calls; }
// Clears the call list and nothing else; answers, queues and part names stay for the next step of
// a test.
void ClearCalls(Host& host) { StateOf(host).calls.clear(); }

}  // namespace ydhost::companions
