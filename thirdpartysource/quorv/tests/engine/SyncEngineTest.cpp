/*
 * Runs a real engine with its worker thread and checks which events reach which listener, in what
 * order, with which scene and change id. A test registers recorders, opens change blocks, queues
 * operations, and calls ProcessChanges to end the blocks. It then calls WaitForCompletion before
 * reading, because queued events are delivered on the worker. Recorders are declared before the
 * engine because its callbacks point into them. The last tests cover listener settings, the
 * pending lists of object records and the reuse of ids.
 */
#include "syncengine/SyncEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Quorv;

namespace {

// What one listener received: kind, the event's scene, the payload's id (when it has one).
struct Received {
    int32_t kind;
    uint64_t scene;
    IdPair id;
    // Left out of the comparison below, so expected values can leave it empty. Tests that care
    // about the thread check it on its own.
    std::thread::id thread;
    bool operator==(const Received& o) const { return kind == o.kind && scene == o.scene && id == o.id; }
};

struct Recorder {
    // Setup arrives on the calling thread and queued events on the worker, so both may append to
    // the list.
    std::mutex lock;
    std::vector<Received> events;
    int32_t answerQuality = 4;

    ListenerCallback Callback()
    {
        // Captures this, so the recorder must neither move nor die while an engine can still call
        // it.
        return [this](const SceneEvent& e) {
            IdPair id;
            switch (e.kind) {
            case Event_ListenerSetup:
                // Setup is a question to the listener: the answer is written back through the
                // payload, which is why the const is cast away.
                static_cast<ListenerSettings*>(const_cast<void*>(e.payload))->tessellationQuality = answerQuality;
                break;
            case Event_ObjectAdd:
                id = static_cast<const ObjectAddPayload*>(e.payload)->objectId;
                break;
            case Event_MaterialAdd:
                id = static_cast<const MaterialAddPayload*>(e.payload)->materialId;
                break;
            case Event_MaterialModify:
                id = static_cast<const Sketa::MaterialModifyArgs*>(e.payload)->materialId;
                break;
            case Event_ListenerSetdown:
                // No id is read from a setdown, so the recorded one stays at its default.
                break;
            default:
                // The remaining kinds used here, such as block begin and end and the removals,
                // carry a bare IdPair. A kind with another payload needs its own case above, or
                // this cast would misread it.
                id = *static_cast<const IdPair*>(e.payload);
            }
            std::lock_guard<std::mutex> guard(lock);
            events.push_back({e.kind, e.sceneId.second, id, std::this_thread::get_id()});
        };
    }
    std::vector<Received> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Received> out;
        // Swapping empties the list under the lock, so each Take returns just what arrived since
        // the one before.
        out.swap(events);
        return out;
    }
};

// Only builds the operation. The caller may still change its scene, target or cancelled flag, and
// has to queue it.
QueuedOperationPtr ObjectRemove(SyncEngine& engine, uint64_t scene, uint64_t object)
{
    QueuedOperationPtr op = engine.NewQueuedOperation();
    op->kind = Event_ObjectRemove;
    op->objectId = IdPair{0, object};
    op->sceneId = IdPair{0, scene};
    return op;
}

}  // namespace

TEST(SyncEngineTest, ANewListenerIsSetUpOnTheCallerAndGetsItsReplayBlock)
{
    Recorder a;
    SyncEngine engine;
    engine.AddEventListener("a", a.Callback(), 5);
    // The replay comes from the worker, so reading without this wait could find setup alone.
    engine.WaitForCompletion();
    const std::vector<Received> got = a.Take();
    // One setup, then a block of four: begin, material add, material modify, end.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], (Received{Event_ListenerSetup, 5, {}, {}}));
    EXPECT_EQ(got[0].thread, std::this_thread::get_id());
    EXPECT_EQ(got[1], (Received{Event_ChangeBlockBegin, 5, {0, 1}, {}}));
    EXPECT_EQ(got[2], (Received{Event_MaterialAdd, 5, {0, 1}, {}})) << "the de-emphasised material has id (0, 1)";
    EXPECT_EQ(got[3], (Received{Event_MaterialModify, 5, {0, 1}, {}}));
    EXPECT_EQ(got[4], (Received{Event_ChangeBlockEnd, 5, {0, 1}, {}}));
    EXPECT_NE(got[1].thread, std::this_thread::get_id()) << "queued events come from the worker";
    EXPECT_EQ(engine.AllocateId(), 2u) << "ids 0 and 1 are taken at construction";
}

TEST(SyncEngineTest, BlocksReachOnlyTheListenersTheyHaveContentFor)
{
    Recorder a, b;  // outlive the engine, which drains its queue when it goes
    SyncEngine engine;
    engine.AddEventListener("a", a.Callback(), 5);
    engine.AddEventListener("b", b.Callback(), 6);
    engine.WaitForCompletion();
    // Throws away the setup and replay events, so the checks below see this update alone.
    a.Take();
    b.Take();

    engine.BeginChangeBlock(IdPair{0, 5});
    engine.BeginChangeBlock(IdPair{0, 6});
    // Scene 5 is the only one given content. Scene 6 has an open block with nothing in it.
    engine.Queue(ObjectRemove(engine, 5, 42));
    // The worker is paused until a block end is queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The sleep gives a worker that was not paused time to deliver. With the pause working, the
    // check passes whatever the timing.
    EXPECT_TRUE(a.Take().empty()) << "nothing is delivered before the block ends";
    // Ends both open blocks in one call, which also lets the worker go on.
    engine.ProcessChanges();
    engine.WaitForCompletion();
    // Change ids so far: 1 and 2 for the two replays; the two ends of this
    // update carry 3 and 4 (scene 5 first), both begins took 3.
    EXPECT_EQ(a.Take(), (std::vector<Received>{{Event_ChangeBlockBegin, 5, {0, 3}, {}},
                                               {Event_ObjectRemove, 5, {0, 42}, {}},
                                               {Event_ChangeBlockEnd, 5, {0, 3}, {}}}));
    EXPECT_TRUE(b.Take().empty()) << "an empty block costs a listener nothing";

    // The next block of scene 6 ends with 5: every end raises the counter.
    engine.BeginChangeBlock(IdPair{0, 6});
    engine.Queue(ObjectRemove(engine, 6, 7));
    engine.ProcessChanges();
    engine.WaitForCompletion();
    EXPECT_EQ(b.Take(), (std::vector<Received>{{Event_ChangeBlockBegin, 6, {0, 5}, {}},
                                               {Event_ObjectRemove, 6, {0, 7}, {}},
                                               {Event_ChangeBlockEnd, 6, {0, 5}, {}}}));
    // The call before this one closed the block of scene 6, so there is nothing left to end.
    engine.ProcessChanges();
    engine.WaitForCompletion();
    EXPECT_TRUE(a.Take().empty() && b.Take().empty()) << "no open block: nothing queued";
}

TEST(SyncEngineTest, WildcardEventsReachEveryListenerWithItsOwnSceneAndRemovalsIgnoreTheTarget)
{
    Recorder a, b;  // outlive the engine, which drains its queue when it goes
    SyncEngine engine;
    engine.AddEventListener("a", a.Callback(), 5);
    engine.AddEventListener("b", b.Callback(), 6);
    engine.WaitForCompletion();
    a.Take();
    b.Take();

    engine.BeginChangeBlock(IdPair{0, 5});
    engine.BeginChangeBlock(IdPair{0, 6});
    QueuedOperationPtr all = engine.NewQueuedOperation();
    all->kind = Event_ProxyObjectAdd;
    all->proxyId = IdPair{0, 9};  // scene: the wildcard by default
    engine.Queue(all);
    QueuedOperationPtr onlyA = engine.NewQueuedOperation();
    onlyA->kind = Event_ProxyObjectRemove;
    onlyA->proxyId = IdPair{0, 9};
    // A target narrows delivery to the listener of that name, so b must not see this proxy
    // removal.
    onlyA->target = "a";
    engine.Queue(onlyA);
    QueuedOperationPtr removal = ObjectRemove(engine, 0, 3);
    // Replaces the scene 0 passed to the helper, so the removal is meant for every scene while
    // still naming a as its target.
    removal->sceneId = kAllScenes;
    removal->target = "a";
    engine.Queue(removal);
    engine.ProcessChanges();
    engine.WaitForCompletion();
    const std::vector<Received> gotA = a.Take(), gotB = b.Take();
    // Listener a gets begin, proxy add, proxy removal, object removal and end. Listener b gets the
    // same without the proxy removal.
    ASSERT_EQ(gotA.size(), 5u);
    ASSERT_EQ(gotB.size(), 4u);
    EXPECT_EQ(gotA[1], (Received{Event_ProxyObjectAdd, 5, {0, 9}, {}}));
    // The operation was queued once with the wildcard, yet each listener sees its own scene
    // number, 5 or 6, in the event.
    EXPECT_EQ(gotB[1], (Received{Event_ProxyObjectAdd, 6, {0, 9}, {}}));
    EXPECT_EQ(gotA[2].kind, Event_ProxyObjectRemove);
    // Index 2 for b, where a has the proxy removal it was not sent.
    EXPECT_EQ(gotB[2], (Received{Event_ObjectRemove, 6, {0, 3}, {}})) << "removal reaches b though aimed at a";
}

TEST(SyncEngineTest, TessellationQualityIsClampedAndListenersAreSetDown)
{
    struct Case {
        int32_t answer;
        int32_t stored;
    };
    // Answers outside 0 to 4 become 4, not the nearest bound: -1 is stored as 4, not 0.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{7, 4}, Case{-1, 4}, Case{4, 4}}) {
        Recorder r;
        SyncEngine engine;
        // Has to be set before the listener is added, because the engine asks for it during that
        // call. The stored value can therefore be read without waiting.
        r.answerQuality = c.answer;
        engine.AddEventListener("r", r.Callback(), 1);
        ASSERT_EQ(engine.Listeners().size(), 1u);
        EXPECT_EQ(engine.Listeners()[0].settings.tessellationQuality, c.stored) << c.answer;
    }
    Recorder a, b;  // outlive the engine, which drains its queue when it goes
    SyncEngine engine;
    engine.AddEventListener("a", a.Callback(), 1);
    engine.AddEventListener("b", b.Callback(), 1);
    // Both listeners are on scene 1, so the name decides which of them goes.
    engine.RemoveEventListener("a", 1);
    // Read without a wait, so the setdown must be recorded, as the last event, by the time the
    // removal returns.
    EXPECT_EQ(a.Take().back().kind, Event_ListenerSetdown);
    ASSERT_EQ(engine.Listeners().size(), 1u);
    // Sets down the listener still registered, b, and leaves the list empty.
    EXPECT_EQ(engine.Deinitialize(), 0);
    EXPECT_EQ(b.Take().back().kind, Event_ListenerSetdown);
    EXPECT_TRUE(engine.Listeners().empty());
}

TEST(SyncEngineTest, WithoutListenersOperationsAreDroppedAndLeaveTheirRecords)
{
    SyncEngine engine;
    // Shared with the engine's table, so the test can still look at the record after the
    // operations have run.
    auto record = std::make_shared<ObjectRecord>();
    engine.Objects()[11] = record;
    QueuedOperationPtr cancelled = ObjectRemove(engine, 1, 11);
    // The handle matches the key 11 in the table above, and is what ties an operation to its
    // record.
    cancelled->objectHandle = 11;
    QueuedOperationPtr material = engine.NewQueuedOperation();
    material->kind = Event_MaterialAdd;
    material->objectHandle = 11;
    // The list is filled by hand with the same operation objects that are queued below. One is
    // cancelled and one is live, so both ways out of the queue must clear their entry.
    record->pending = {cancelled, material};
    cancelled->cancelled = true;
    engine.BeginChangeBlock(IdPair{0, 1});
    engine.Queue(cancelled);
    engine.Queue(material);
    engine.ProcessChanges();
    engine.WaitForCompletion();
    // The pending list is guarded by the record's own mutex, so it is read under that lock even
    // after the wait.
    std::lock_guard<std::mutex> lock(record->recordMutex);
    EXPECT_TRUE(record->pending.empty());
}

TEST(SyncEngineTest, ReleasedIdsAreReusedAndTheCounterShrinks)
{
    SyncEngine engine;
    // Declarators in one declaration are initialised from left to right, so a, b and c get 2, 3
    // and 4 in that order.
    const uint64_t a = engine.AllocateId(), b = engine.AllocateId(), c = engine.AllocateId();
    EXPECT_EQ((std::vector<uint64_t>{a, b, c}), (std::vector<uint64_t>{2, 3, 4}));
    // Id 4 is still in use, so the counter cannot drop. Id 3 is kept aside and handed out before a
    // new one.
    engine.ReleaseId(3);
    EXPECT_EQ(engine.AllocateId(), 3u) << "the freed id comes back first";
    engine.ReleaseId(4);
    EXPECT_EQ(engine.AllocateId(), 4u) << "the last id lowers the counter";
    // The next new id is 5 at this point. Had 99 been accepted as free, the next call would return
    // 99 instead.
    engine.ReleaseId(99);  // never handed out: ignored
    EXPECT_EQ(engine.AllocateId(), 5u);
}
