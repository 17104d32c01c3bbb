#pragma once
// Proxy objects: a listener's own stand-ins for host object instances. A proxy
// that replaces an instance (found by the instance's uuid) keeps the
// instance's own add and remove events from the listeners while it stands.

#include "syncengine/SceneEvents.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorv {

class ProxyObjectMgr {
public:
    // A listener's name and scene, ordered like the listener registry.
    struct ListenerKey {
        std::string name;
        IdPair sceneId;
        bool operator<(const ListenerKey& o) const
        {
            if (sceneId != o.sceneId)
                return sceneId < o.sceneId;
            return name < o.name;
        }
    };
    struct Replacement {
        bool showInstance = true;
        IdPair proxyId;
        std::vector<uint8_t> parameters;
    };
    struct Change {
        IdPair proxyId;
        std::vector<uint8_t> parameters;
        bool isNew = false;
    };
    struct Tables {
        std::map<IdPair, Replacement> replacements;  // by instance uuid
        std::set<IdPair> announced;
        std::map<IdPair, Change> changes;  // by proxy id
    };
    // Queues one operation: kind, proxy id, target listener, scene, blob (kind 20).
    using QueueProxyOperation =
        std::function<void(int32_t kind, const IdPair& proxyId, const ListenerKey& listener,
                           const std::vector<uint8_t>* parameters)>;

    explicit ProxyObjectMgr(QueueProxyOperation queue) : fQueue(std::move(queue)) {}

    void Define(const ListenerKey& listener, const IdPair& proxyId, const IdPair& uuid,
                std::vector<uint8_t> parameters, bool showInstance);
    void Delete(const ListenerKey& listener, const IdPair& proxyId);
    // The first listener (in key order) whose tables replace the uuid; a record
    // that shows the instance when none does.
    Replacement Lookup(const IdPair& uuid) const;
    // Removes the uuid from every listener's replacements; the showInstance of
    // the last one removed, true when none existed.
    bool Remove(const IdPair& uuid);
    // Queues every listener's pending changes and empties them.
    void Flush();
    void DropListener(const ListenerKey& listener) { fTables.erase(listener); }
    void Clear() { fTables.clear(); }
    const std::map<ListenerKey, Tables>& AllTables() const { return fTables; }

private:
    QueueProxyOperation fQueue;
    std::map<ListenerKey, Tables> fTables;
};

}  // namespace Quorv
