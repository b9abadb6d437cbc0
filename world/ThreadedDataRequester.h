// The terrain's worker gateway: requests run a generator function on a small fixed pool of
// worker threads, and the results come back to the main thread through a locked queue, about half
// of the waiting results per frame. The pool is joined before the component goes away (destroy,
// quit), so no worker outlives the data it reads. With workerCount 0 a request runs at once on the
// calling thread and its result waits in the same queue (tests, and machines without threads).
#pragma once
#include <any>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/EngineNames.h"

namespace TerrainBuildSystem {

class ThreadedDataRequester : public Component {
public:
    using GenerateData = std::function<std::any()>;
    using Callback = std::function<void(const std::any&)>;

    struct ThreadInfo {
        Callback callback;
        std::any parameter;
    };

    // The first requester created; cleared when it goes.
    static ThreadedDataRequester* Instance;

    // min(4, hardware threads), at least 1.
    static int DefaultWorkerCount();
    // Threads of the pool, read when the first request starts it; 0 runs requests synchronously.
    int workerCount = DefaultWorkerCount();

    // The callback later runs on the main thread with what generateData returned. Without a
    // requester the request is dropped with an error line.
    static void RequestData(GenerateData generateData, Callback callback);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    ~ThreadedDataRequester() override;

    // Blocks until every request made so far has its result queued.
    void WaitIdle();
    // Drops the requests not yet started, joins the workers and empties the result queue.
    void Stop();
    // Results waiting for the main thread.
    int QueuedCount() const;
    int RunningThreads() const { return static_cast<int>(m_Workers.size()); }

private:
    struct Job {
        GenerateData generateData;
        Callback callback;
    };
    void Request(GenerateData generateData, Callback callback);
    void StartPool();
    void WorkerLoop();
    void DataThread(const GenerateData& generateData, Callback callback);

    std::mutex m_JobLock;
    std::condition_variable m_JobSignal;
    std::condition_variable m_IdleSignal;
    std::deque<Job> m_Jobs;
    int m_Busy = 0;
    bool m_Stopping = false;
    std::vector<std::thread> m_Workers;

    mutable std::mutex m_DataLock;
    std::deque<ThreadInfo> dataQueue;
};

}  // namespace TerrainBuildSystem
