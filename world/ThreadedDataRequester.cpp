// Worker pool and main-thread delivery of terrain results.
#include "world/ThreadedDataRequester.h"

namespace TerrainBuildSystem {

ThreadedDataRequester* ThreadedDataRequester::Instance = nullptr;

namespace {
// Also caps a workerCount set by hand, since StartPool clamps to it.
constexpr int kMaxWorkers = 4;
}

int ThreadedDataRequester::DefaultWorkerCount() {
    // The standard library may report 0 when the number is unknown, which the clamp turns into 1;
    // 16 hardware threads give 4.
    int hw = static_cast<int>(std::thread::hardware_concurrency());
    return Mathf::Clamp(hw, 1, kMaxWorkers);
}

void ThreadedDataRequester::Awake() {
    if (!Instance) Instance = this;
}

void ThreadedDataRequester::RequestData(GenerateData generateData, Callback callback) {
    if (!Instance) {
        Debug::LogError("ThreadedDataRequester: no requester in the scene, terrain request dropped");
        return;
    }
    Instance->Request(std::move(generateData), std::move(callback));
}

void ThreadedDataRequester::Request(GenerateData generateData, Callback callback) {
    if (workerCount <= 0) {
        DataThread(generateData, std::move(callback));
        return;
    }
    {
        std::lock_guard lock(m_JobLock);
        if (m_Stopping) return;
        m_Jobs.push_back({std::move(generateData), std::move(callback)});
    }
    // The pool starts with the first queued request. m_Workers is read outside the lock, so
    // requests and Stop belong on the same thread.
    if (m_Workers.empty()) StartPool();
    m_JobSignal.notify_one();
}

void ThreadedDataRequester::StartPool() {
    int count = Mathf::Clamp(workerCount, 1, kMaxWorkers);
    for (int i = 0; i < count; ++i) m_Workers.emplace_back([this] { WorkerLoop(); });
}

void ThreadedDataRequester::WorkerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_JobLock);
            m_JobSignal.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
            if (m_Stopping) return;
            job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
            // Counted under the same lock as the removal, so WaitIdle cannot see an empty queue
            // and no busy worker while a job is in hand. The count drops only after DataThread has
            // queued the result.
            ++m_Busy;
        }
        DataThread(job.generateData, std::move(job.callback));
        {
            std::lock_guard lock(m_JobLock);
            --m_Busy;
        }
        m_IdleSignal.notify_all();
    }
}

// An exception leaving a thread function would end the program, so it is caught here and becomes
// an empty result. Update takes an empty result as a failure, so a generator has to return a
// value.
void ThreadedDataRequester::DataThread(const GenerateData& generateData, Callback callback) {
    std::any result;
    try {
        result = generateData();
    } catch (...) {
        // Nothing to deliver; the main thread reports it (the log is not for workers).
        result.reset();
    }
    std::lock_guard lock(m_DataLock);
    dataQueue.push_back({std::move(callback), std::move(result)});
}

void ThreadedDataRequester::Update() {
    int taken = 0;
    for (;;) {
        ThreadInfo info;
        {
            std::lock_guard lock(m_DataLock);
            // The taken count meets the shrinking queue halfway: of 10 results 5 are delivered, of
            // 3 two, and a single one at once.
            if (dataQueue.empty() || taken >= static_cast<int>(dataQueue.size())) break;
            info = std::move(dataQueue.front());
            dataQueue.pop_front();
        }
        ++taken;
        if (!info.parameter.has_value()) {
            Debug::LogError("ThreadedDataRequester: a terrain request failed on its worker");
            continue;
        }
        // Runs with the lock released, so a callback may request more data, even in the
        // synchronous mode that pushes to this same queue.
        if (info.callback) info.callback(info.parameter);
    }
}

int ThreadedDataRequester::QueuedCount() const {
    std::lock_guard lock(m_DataLock);
    return static_cast<int>(dataQueue.size());
}

void ThreadedDataRequester::WaitIdle() {
    // Not for use inside a generator: its own busy count would keep the wait from ending.
    std::unique_lock lock(m_JobLock);
    m_IdleSignal.wait(lock, [this] { return m_Stopping || (m_Jobs.empty() && m_Busy == 0); });
}

void ThreadedDataRequester::Stop() {
    {
        std::lock_guard lock(m_JobLock);
        m_Stopping = true;
        m_Jobs.clear();
    }
    m_JobSignal.notify_all();
    m_IdleSignal.notify_all();
    // Joined without holding m_JobLock, which the workers need in order to see m_Stopping. Running
    // jobs finish first and may still queue results, so the result queue is emptied last. Calling
    // Stop again finds nothing left to join.
    for (auto& t : m_Workers)
        if (t.joinable()) t.join();
    m_Workers.clear();
    std::lock_guard lock(m_DataLock);
    dataQueue.clear();
}

void ThreadedDataRequester::OnApplicationQuit() {
    Stop();
}

void ThreadedDataRequester::OnDestroy() {
    Stop();
    if (Instance == this) Instance = nullptr;
}

ThreadedDataRequester::~ThreadedDataRequester() {
    Stop();
    if (Instance == this) Instance = nullptr;
}

}  // namespace TerrainBuildSystem
