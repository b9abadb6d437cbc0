// Templates (loaded prefabs) and copying: a template is an object tree in JSON loaded from the
// resources ("prefabs/ui/Badge" -> resources/prefabs/ui/Badge.json); Instantiate builds a live copy
// of a template or of a live object, keeping references inside the copied tree pointing into the copy.
//
// File form of an object: {"name", "active", "layer", "tag", "transform": {"position", "rotation"
// (Euler degrees, or a quaternion as four numbers), "scale"}, "components": [{"type": ..., fields}],
// "children": [...]}. A scene file is {"objects": [...]}.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

class Template : public Object {
public:
    // Cached by path; none (and a log line) when missing or not valid JSON.
    static std::shared_ptr<Template> Load(std::string_view path);
    static std::shared_ptr<Template> FromJson(Json json, std::string name);
    // A template of a live tree, as Instantiate would copy it at this moment (references inside the
    // tree point into each copy, those outside it to the same objects while they live); the tree
    // itself may change or go afterwards.
    static std::shared_ptr<Template> FromObject(const GameObject* go, std::string name);
    static void ClearCache();

    const Json& json() const { return m_json; }
    // Sets up the context a copy of the template is built with.
    void PrepareCopy(LoadContext& ctx) const;

private:
    Json m_json;
    // Made from a live tree: references are written as copies write them.
    bool m_copy = false;
    std::vector<std::shared_ptr<detail::Life>> m_externals;
};

// Builds objects from their file form under `parent` (or as roots of `scene`), wakes them and returns
// the first root. The whole tree exists before any Awake runs.
std::vector<GameObject*> BuildObjects(const Json& objects, Transform* parent, Scene* scene, LoadContext& ctx);

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The file form of a live tree (used by Instantiate; handy for tests and tools).
Json SaveObject(const GameObject* go, SaveContext& ctx);

}  // namespace engine
