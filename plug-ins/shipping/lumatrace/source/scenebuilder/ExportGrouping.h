// The export preparation: the document's object tree regrouped by the export
// options (under one null per material or per host name) and the export
// nodes the options leave out, or that ended up empty, removed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "IZentrikRender.h"

namespace Tessera {
class BaseDocument;
class BaseList2D;
class BaseObject;
class String;
}  // namespace Tessera

namespace Lumatrace {

using ExportNameMap = std::map<Tessera::BaseList2D*, TXString>;

// The bytes of a group null's unique id: the decimal digits of a djb2 hash
// of the name's 8-bit text, then a zero byte.
std::string GroupNameHash(const Tessera::String& name);

// `freed` receives every element freed: the export nodes removed (with
// their subtrees) and what the passes took out.
void ApplyExportGrouping(Zentrik::IZMDExportOptions* options, Tessera::BaseDocument* doc, Tessera::BaseObject* a,
                         Tessera::BaseObject* b, Tessera::BaseObject* d, Tessera::BaseObject* c,
                         Tessera::BaseObject* e, Tessera::BaseObject* f, ExportNameMap mapA, ExportNameMap mapB,
                         ExportNameMap mapC, std::vector<Tessera::BaseList2D*>* freed = nullptr);

// What a pass takes out of the document without deleting it (emptied
// parents, texture tags taken off grouped objects); the preparation frees
// them at its end and reports them, so that no name map keeps a freed
// element's address.
using TakenOut = std::vector<Tessera::BaseList2D*>;
void GroupObjectsByMaterial(Tessera::BaseDocument* doc, Tessera::BaseObject* root, Tessera::BaseObject* instances,
                            TakenOut* takenOut = nullptr);
void GroupObjectsByName(Tessera::BaseDocument* doc, const ExportNameMap& map, Tessera::BaseObject* root,
                        TakenOut* takenOut = nullptr);
void GroupTexturedObjectsByName(Tessera::BaseDocument* doc, const ExportNameMap& map, Tessera::BaseObject* root,
                                TakenOut* takenOut = nullptr);
// Takes out the node and every ancestor below `stop` that is left without
// children.
void RemoveEmptyAncestors(Tessera::BaseObject* stop, Tessera::BaseObject* node, TakenOut* takenOut = nullptr);

}  // namespace Lumatrace
