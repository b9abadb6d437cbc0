/*
 * Turns scene names into entries of the build list and carries each load through to activation.
 * LoadScene and LoadSceneAsync only queue an operation; EndOfFrame reads and parses the file,
 * replaces the active scene, builds its objects and reports completion. LoadSceneNow does the same
 * work on the spot without the queue. The list, the queue and the load callbacks live in one
 * static State.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/io/Debug.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Strings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct State {
    std::vector<std::string> buildList;
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    std::map<int, std::function<void(Scene&)>> loaded;
    int nextToken = 1;
};

State& S() {
    static State s;
    return s;
}

std::string NameOf(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<Json> Parse(const std::string& path) {
    auto text = Resources::LoadText(path);
    if (!text) {
        Debug::LogErrorf("scene '{}' could not be read", path);
        return nullptr;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    auto j = std::make_shared<Json>(Json::parse(*text, nullptr, false));
    if (j->is_discarded() || !j->is_object()) {
        Debug::LogErrorf("scene '{}' is not valid JSON", path);
        return nullptr;
    }
    return j;
}

void Activate(const std::string& path, int index, const Json& j) {
    World& w = World::Get();
    Scene& scene = w.ReplaceActiveScene(NameOf(path), path, index);
    // Lighting, fog and sky belong to a scene: what the last one set goes with it.
    RenderSettings::Reset();
    LoadContext ctx;
    // A scene without "objects" is simply empty, and the callbacks still run.
    if (auto it = j.find("objects"); it != j.end()) BuildObjects(*it, nullptr, &scene, ctx);
    // Iterates a copy, so a callback may add or remove registrations; such changes count from the
    // next load.
    auto callbacks = S().loaded;
    for (auto& [token, fn] : callbacks) fn(scene);
}

}  // namespace

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) {
    S().buildList = std::move(scenePaths);
}

bool SceneManager::LoadBuildList() {
    auto text = Resources::LoadText("scenes/build");
    if (!text) return false;
    std::vector<std::string> list;
    size_t start = 0;
    // For "a\nb" start goes 0, 2, 4 and the loop ends past size 3. A trailing newline yields one
    // more, empty line, which is dropped below.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Build indices count only the lines kept here. A '#' marks a comment only in the first
        // column, as leading spaces are not trimmed.
        if (!line.empty() && line[0] != '#') list.push_back(line);
        start = end + 1;
    }
    SetBuildList(std::move(list));
    return true;
}

const std::vector<std::string>& SceneManager::BuildList() {
    return S().buildList;
}

int SceneManager::BuildIndexOf(std::string_view nameOrPath) {
    std::string key = ToLowerAscii(nameOrPath);
    auto& list = S().buildList;
    for (size_t i = 0; i < list.size(); ++i) {
        // Ignores ASCII case and accepts the full path or its last segment; when two paths end in
        // the same name, the earlier one wins.
        if (ToLowerAscii(list[i]) == key || ToLowerAscii(NameOf(list[i])) == key) return static_cast<int>(i);
    }
    return -1;
}

Scene& SceneManager::GetActiveScene() {
    return World::Get().activeScene();
}

bool SceneManager::LoadScene(std::string_view nameOrPath) {
    auto op = LoadSceneAsync(nameOrPath);
    if (!op) return false;
    op->m_stage = 1;  // a synchronous load does all its work at the end of this frame
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogErrorf("scene with build index {} is not in the build list", buildIndex);
        return false;
    }
    return LoadScene(S().buildList[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::LoadSceneNow(std::string_view nameOrPath) {
    int index = BuildIndexOf(nameOrPath);
    if (index < 0) {
        Debug::LogErrorf("scene '{}' is not in the build list", nameOrPath);
        return false;
    }
    const std::string& path = S().buildList[static_cast<size_t>(index)];
    // Parsed before anything is replaced, so an unreadable file leaves the current scene in place.
    auto j = Parse(path);
    if (!j) return false;
    Activate(path, index, *j);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath) {
    int index = BuildIndexOf(nameOrPath);
    if (index < 0) {
        Debug::LogErrorf("scene '{}' is not in the build list", nameOrPath);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->m_path = S().buildList[static_cast<size_t>(index)];
    op->m_buildIndex = index;
    S().ops.push_back(op);
    return op;
}

void SceneManager::EndOfFrame() {
    // Works on a copy, because activation and completed callbacks may queue further loads; those
    // start at the next EndOfFrame.
    auto ops = S().ops;
    for (auto& op : ops) {
        if (op->isDone) continue;
        // Stage 0 is a queued asynchronous load, 1 a queued synchronous one, 2 parsed and waiting,
        // 3 activated.
        if (op->m_stage <= 1) {
            // Read and parse; the scene is then ready and waits for activation.
            bool sync = op->m_stage == 1;
            auto j = Parse(op->m_path);
            op->m_parsed = j;
            op->progress = 0.9f;
            op->m_stage = 2;
            // A failed read ends the operation with isDone set, but completed is not called.
            if (!j) {
                op->isDone = true;
                op->progress = 1.0f;
                continue;
            }
            // An asynchronous load activates at the next EndOfFrame at the earliest, so game code
            // gets to see progress 0.9; a synchronous one falls through and activates now.
            if (!sync) continue;
        }
        if (op->m_stage == 2 && op->allowSceneActivation) {
            auto j = std::static_pointer_cast<Json>(op->m_parsed);
            Activate(op->m_path, op->m_buildIndex, *j);
            op->m_parsed.reset();
            op->progress = 1.0f;
            // Set before the callback, so completed sees a finished operation.
            op->isDone = true;
            op->m_stage = 3;
            if (op->completed) op->completed(*op);
        }
    }
    auto& list = S().ops;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& o) { return o->isDone; }), list.end());
}

int SceneManager::AddSceneLoaded(std::function<void(Scene&)> fn) {
    // Tokens only grow and the map is ordered by them, so callbacks run in the order they were
    // added.
    int t = S().nextToken++;
    S().loaded[t] = std::move(fn);
    return t;
}

void SceneManager::RemoveSceneLoaded(int token) {
    S().loaded.erase(token);
}

void SceneManager::Reset() {
    // The build list and the token counter survive, so a token from before the reset cannot match
    // a later registration.
    S().ops.clear();
    S().loaded.clear();
}

}  // namespace engine
