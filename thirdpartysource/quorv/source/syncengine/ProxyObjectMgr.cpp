/*
 * Keeps, per listener, which proxies replace which instances, and collects proxy changes until
 * they are sent. Define only records; Flush turns the pending records into add and modify
 * operations through the queue callback, while Delete queues its remove at once. Lookup and Remove
 * search the listeners' tables by instance uuid.
 */
#include "syncengine/ProxyObjectMgr.h"

namespace Quorv {

void ProxyObjectMgr::Define(const ListenerKey& listener, const IdPair& proxyId, const IdPair& uuid,
                            std::vector<uint8_t> parameters, bool showInstance)
{
    Tables& tables = fTables[listener];
    // True just for the first definition since the proxy was last deleted, so redefining an
    // announced proxy leads to a modify without another add.
    const bool isNew = tables.announced.insert(proxyId).second;
    auto [replacement, inserted] = tables.replacements.try_emplace(uuid);
    if (inserted)
        replacement->second = Replacement{showInstance, proxyId, parameters};
    else if (replacement->second.proxyId != proxyId)
        replacement->second.proxyId = proxyId;  // its flag and blob stay
    // A change already pending keeps the blob it was recorded with.
    tables.changes.try_emplace(proxyId, Change{proxyId, std::move(parameters), isNew});
}

void ProxyObjectMgr::Delete(const ListenerKey& listener, const IdPair& proxyId)
{
    auto tables = fTables.find(listener);
    if (tables == fTables.end())
        return;
    if (tables->second.announced.erase(proxyId) != 0)
        fQueue(Event_ProxyObjectRemove, proxyId, listener, nullptr);
    tables->second.replacements.erase(proxyId);
}

ProxyObjectMgr::Replacement ProxyObjectMgr::Lookup(const IdPair& uuid) const
{
    for (const auto& [listener, tables] : fTables) {
        if (auto found = tables.replacements.find(uuid); found != tables.replacements.end())
            return found->second;
    }
    return Replacement{};
}

bool ProxyObjectMgr::Remove(const IdPair& uuid)
{
    bool show = true;
    for (auto& [listener, tables] : fTables) {
        if (auto found = tables.replacements.find(uuid); found != tables.replacements.end()) {
            show = found->second.showInstance;
            tables.replacements.erase(found);
        }
    }
    return show;
}

void ProxyObjectMgr::Flush()
{
    for (auto& [listener, tables] : fTables) {
        std::map<IdPair, Change> changes;
        // Swapping first leaves the pending map empty before the callback runs, so a change the
        // callback defines for this same listener waits for the next Flush.
        changes.swap(tables.changes);
        for (const auto& [id, change] : changes) {
            if (change.isNew)
                fQueue(Event_ProxyObjectAdd, change.proxyId, listener, nullptr);
            fQueue(Event_ProxyObjectModify, change.proxyId, listener, &change.parameters);
        }
    }
}

}  // namespace Quorv
