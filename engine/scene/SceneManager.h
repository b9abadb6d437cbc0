// Scene loading by name or path from the build list, synchronous (taking effect at the end of the
// frame) or asynchronous with progress and activation held back at 0.9. Scenes are JSON files under
// resources/ ("scenes/start" -> resources/scenes/start.json, {"objects": [...]}); the build list is
// the text resource "scenes/build" with one scene path a line, the start scene first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    // While false, the load stops at progress 0.9 until it is set.
    bool allowSceneActivation = true;
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    std::string m_path;
    int m_buildIndex = -1;
    int m_stage = 0;
    std::shared_ptr<void> m_parsed;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<std::string> scenePaths);
    // Reads the build list resource; false when there is none.
    static bool LoadBuildList();
    static const std::vector<std::string>& BuildList();
    static int sceneCountInBuildSettings() { return static_cast<int>(BuildList().size()); }
    // The build index of a scene name ("map_vornmenu") or path ("scenes/map_vornmenu"), or -1.
    static int BuildIndexOf(std::string_view nameOrPath);

    static Scene& GetActiveScene();

    // Replaces the active scene at the end of this frame; false when the scene is unknown.
    static bool LoadScene(std::string_view nameOrPath);
    static bool LoadScene(int buildIndex);
    // Replaces the active scene now (start-up and tests). Must not be called from a component of
    // the scene being replaced.
    static bool LoadSceneNow(std::string_view nameOrPath);
    // None when the scene is unknown.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath);

    // Called after every scene load with the new scene.
    static int AddSceneLoaded(std::function<void(Scene&)> fn);
    static void RemoveSceneLoaded(int token);

    // Driven by the frame loop at the end of each frame.
    static void EndOfFrame();
    static void Reset();
};

}  // namespace engine
