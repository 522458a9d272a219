/*
 * Runs the table loads as a chain of continuations and queues the callbacks that wait for its end.
 * LoadAll starts the chain unless one is running, RunFrom takes one operation per step, and Finish
 * reopens the store for a new attempt or marks it loaded.
 */
#include "progression/BaseMasterDataStore.h"

#include "engine/assets/AssetPath.h"

namespace MyLib {

BaseMasterDataStore::BaseMasterDataStore()
    : textLoader([](const std::string& address, std::function<void(std::optional<std::string>)> done) {
          done(Engine::AssetPath::ReadText(address));
      }),
      post([](std::function<void()> f) { f(); }) {}

void BaseMasterDataStore::LoadAll(Action onComplete) {
    if (isLoadedAll) {
        onComplete();
        return;
    }
    waiting.push_back(std::move(onComplete));
    if (loading) return;
    loading = true;
    RunFrom(LoadFuncList(), 0);
}

void BaseMasterDataStore::RunFrom(std::vector<LoadOperation> operations, std::size_t next) {
    if (next == operations.size()) {
        Finish(true);
        return;
    }
    LoadOperation operation = operations[next];
    // One table after another: the next starts only when this one has completed.
    operation([this, operations = std::move(operations), next](bool ok) mutable {
        if (!ok) {
            Finish(false);
            return;
        }
        post([this, operations = std::move(operations), next]() mutable { RunFrom(std::move(operations), next + 1); });
    });
}

void BaseMasterDataStore::Finish(bool ok) {
    loading = false;
    std::vector<Action> callbacks;
    // The queue is emptied before any callback runs, so a callback may call LoadAll again without
    // disturbing the loop below.
    callbacks.swap(waiting);
    if (!ok) return;  // tables loaded so far stay loaded; the callbacks are dropped
    isLoadedAll = true;
    for (auto& callback : callbacks) callback();
}

}  // namespace MyLib
