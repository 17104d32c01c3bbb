// Whether an object of a name exists (5626), and the numbered requests of the Revit
// import that take blocks of argument records (its bracket 20861/20862 is the change bracket of
// ChangeRequests.cpp): a free name for a taken one (20985: the first of name-1 .. name-999 the document does not
// hold, or an empty text), a question (20892: answered from the alert
// queue) and a message (20925, recorded); for the imported-geometry object
// the notice of a new one (20262, recorded), opening its geometry for editing
// (5614: the member handle at byte 8, recorded), the solid operation that
// joins pieces and taking a joined solid (5625: put into the copy of the
// object it is joined for, its bool output true); two state flags, set (21600, 21292) and
// read (21601, 21293; 21601 marks the answer record as filled with kind 0),
// each setting recorded; the batch import's start and end (21290, recorded);
// and an instance of a symbol definition placed with
// a transform (21126: the definition in record 0, the three axes and the
// offset in records 1 to 12; the instance stands at the offset, turned as
// the x axis is in plan, with the rest of the axes as its own matrix).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "HostRequestArgs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "document/RegenerationContainer.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {
using namespace routines;

struct Flags {
  bool progress = false;  // 21600/21601
  bool instances = true;  // 21292/21293
  bool batch = false;     // 21290: a batch import runs
};
Flags& FlagsOf(Host& host) { return PartStateOf<Flags>(host, "services.revit flags"); }

const HostRequestArgs* First(void* in) {
  auto* block = static_cast<const HostRequestArgBlock*>(in);
  return block && block->count > 0 ? &block->args[0] : nullptr;
}

void InstallRevitRequests(Host& host) {
  // Whether the document holds anything of the name: a named object of any
  // kind (symbol, texture, record format, style, layer, ...) or a class.
  // Inside a bracketed batch of changes, a name the batch itself gave is not
  // reported: an import then finds its own texture again under its name
  // instead of making a second one for every use of a material.
  // The name (a TXString) in, a bool out.
  host.Requests()[5626] = [](void* in, void* out) {
    auto* name = static_cast<const TXString*>(in);
    auto* taken = static_cast<bool*>(out);
    if (!name || !taken) return false;
    const std::u16string text = Text(*name);
    *taken = Doc().NameHeldOutsideBatch(text) || Doc().ClassIndexOf(text) != 0;
    return true;
  };
  host.Requests()[20985] = [](void* in, void* out) {
    const HostRequestArgs* a = First(in);
    auto* answer = static_cast<HostRequestArgs*>(out);
    if (!a || !answer) return false;
    std::string name = a->GetText(), free;
    for (int i = 1; i <= 999 && free.empty(); ++i) {
      std::string candidate = name + "-" + std::to_string(i);
      if (!Doc().FindNamed(FromUtf8(candidate))) free = candidate;
    }
    answer->SetText(free);
    return true;
  };
  host.Requests()[20892] = [&host](void* in, void* out) {
    const HostRequestArgs* a = First(in);
    auto* answer = static_cast<HostRequestArgs*>(out);
    if (!a || !answer) return false;
    UIAlert alert;
    alert.kind = "question";
    alert.texts.push_back(FromUtf8(a->GetText()));
    answer->value = UIModel::Of(host).Alert(std::move(alert)) == 1 ? 1 : 0;
    return true;
  };
  host.Requests()[20925] = [&host](void* in, void* out) {
    const HostRequestArgs* a = First(in);
    if (!a) return false;
    host.Record("request", "20925 " + a->GetText());
    if (auto* answer = static_cast<HostRequestArgs*>(out)) answer->value = 1;
    return true;
  };
  host.Requests()[20262] = [&host](void* in, void*) {
    // The new object's handle comes as the entry's 64-bit value.
    const HostRequestArgs* a = First(in);
    auto* object = a ? reinterpret_cast<KDObjectHandle>(a->value) : nullptr;
    if (!Obj(object)) return false;
    host.Record("request", "20262 object " + std::to_string(Document::IdOf(object)));
    return true;
  };
  host.Requests()[5614] = [&host](void* in, void*) {
    if (!in) return false;
    KDObjectHandle member = nullptr;
    std::memcpy(&member, static_cast<const uint8_t*>(in) + 8, sizeof member);
    // A request for no member is recorded as such and opens nothing.
    if (!member) host.Record("request", "5614 edit none");
    if (!Obj(member)) return false;
    host.Record("request", "5614 edit " + std::to_string(Document::IdOf(member)));
    return true;
  };
  auto setFlag = [&host](int16_t number, bool Flags::*flag) {
    host.Requests()[number] = [&host, number, flag](void* in, void*) {
      const HostRequestArgs* a = First(in);
      if (!a) return false;
      FlagsOf(host).*flag = a->value != 0;
      host.Record("request", std::to_string(number) + (a->value != 0 ? " on" : " off"));
      return true;
    };
  };
  auto getFlag = [&host](int16_t number, bool Flags::*flag, bool markFilled) {
    host.Requests()[number] = [&host, flag, markFilled](void*, void* out) {
      auto* answer = static_cast<HostRequestArgs*>(out);
      if (!answer) return false;
      if (markFilled) answer->kind = 0;
      answer->value = FlagsOf(host).*flag ? 1 : 0;
      return true;
    };
  };
  setFlag(21600, &Flags::progress);
  getFlag(21601, &Flags::progress, true);
  setFlag(21292, &Flags::instances);
  setFlag(21290, &Flags::batch);
  getFlag(21293, &Flags::instances, false);
  host.Requests()[21126] = [&host](void* in, void* out) {
    auto* block = static_cast<const HostRequestArgBlock*>(in);
    auto* answer = static_cast<HostRequestArgs*>(out);
    if (!block || !answer || block->count < 13) return false;
    Object* def = Obj(reinterpret_cast<KDObjectHandle>(intptr_t(block->args[0].value)));
    if (!def || def->type != kSymDefNode) return false;
    double m[12];
    for (int i = 0; i < 12; ++i) {
      m[i] = block->args[1 + i].real;
      if (!std::isfinite(m[i])) return false;
    }
    const ObjectId defId = def->id;
    Object& s = Doc().NewObject(kSymbolNode);
    s.definition = defId;
    s.location = WorldPt3{m[9], m[10], m[11]};
    s.rotation = std::hypot(m[0], m[1]) > 1e-13 ? std::atan2(m[1], m[0]) * 180 / M_PI : 0;
    // Axes that are more than that turn (tilted, mirrored) are kept as the
    // instance's own matrix before its turn, as a matrix read back gives it.
    const double a = s.rotation * M_PI / 180, c = std::cos(a), sn = std::sin(a);
    bool turnOnly = true;
    for (int r = 0; r < 3; ++r) {
      const double x = m[3 * r], y = m[3 * r + 1], z = m[3 * r + 2];
      const double own[3] = {x * c + y * sn, -x * sn + y * c, z};  // the row turned back
      for (int k = 0; k < 3; ++k) {
        s.matrix.mat[r][k] = own[k];
        turnOnly = turnOnly && std::fabs(own[k] - (r == k ? 1 : 0)) <= 1e-12;
      }
    }
    if (turnOnly) s.matrix = TransformMatrix{};
    answer->value = int64_t(reinterpret_cast<intptr_t>(H(&s)));
    host.Record("request", "21126 instance " + std::to_string(s.id));
    return true;
  };
  // The solid operation: the first object with each further one added (or
  // taken away) in turn through the host's own checked operations, which
  // make a new solid of copies each time; the sums on the way go again. At
  // least two pieces make a solid; a piece the operation refuses makes none.
  host.SDK().On<YDFC::SDKOps::CombineSolids>(
      [&host](KDObjectHandle first, const std::vector<KDObjectHandle>& others, bool add, KDObjectHandle& result) {
        result = nullptr;
        auto operation = add ? host.Routines().Get<YDFC::Routines::Info::AddSolid>()
                             : host.Routines().Get<YDFC::Routines::Info::Routine341>();
        if (!Obj(first) || others.empty() || !operation) return false;
        Document& doc = Doc();
        KDObjectHandle sum = first;
        for (KDObjectHandle piece : others) {
          KDObjectHandle next = nullptr;
          const bool made = operation(sum, piece, &next) == 0 && Obj(next);
          if (sum != first) doc.Delete(Document::IdOf(sum));
          if (!made) return false;
          sum = next;
        }
        result = sum;
        return true;
      });
  // Taking a joined solid: during the regeneration of the object the pieces
  // belong to, the solid becomes the whole content of the object's copy that
  // the regeneration made right after it (a copy stands next to its
  // original), so that the copy's first member is the joined solid. Without
  // such a copy nothing takes the solid: it goes, and the answer is false.
  host.Requests()[5625] = [](void* in, void* out) {
    Document& doc = Doc();
    Object* solid = in ? Obj(*static_cast<KDObjectHandle*>(in)) : nullptr;
    const Object* running = doc.Find(regeneration::RunningIn(doc));
    Object* copy = running ? doc.Find(running->links.next) : nullptr;
    const bool taken = solid && copy && copy->type == running->type && copy->id != solid->id;
    if (taken) {
      for (ObjectId member : doc.ListOf(copy->id, ListKind::Members)) doc.Delete(member);
      doc.LinkAtEnd(solid->id, copy->id, ListKind::Members);
    } else if (solid) {
      doc.Delete(solid->id);
    }
    if (out) *static_cast<bool*>(out) = taken;
    return true;
  };
}

HostPart partRevitRequests("revit requests", &InstallRevitRequests);

}  // namespace

YDHOST_API bool RevitProgressFlag(Host& host) { return FlagsOf(host).progress; }
YDHOST_API bool RevitInstanceFlag(Host& host) { return FlagsOf(host).instances; }
YDHOST_API void SetRevitProgressFlag(Host& host, bool on) { FlagsOf(host).progress = on; }

}  // namespace ydhost
