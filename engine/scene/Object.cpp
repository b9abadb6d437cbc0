/*
 * Gives each object its id and the shared life record that handles read, and passes destruction
 * and persistence requests to the World.
 */
#include "engine/scene/Object.h"

#include <atomic>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : m_instanceId(g_nextInstanceId++), m_life(std::make_shared<detail::Life>()) {
    m_life->object = this;
}

Object::~Object() {
    m_life->object = nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    // Only an undelayed request marks the object now, which makes GetComponent skip it for the
    // rest of the frame; with a delay it is still found meanwhile.
    if (delay <= 0) obj->m_destroyPending = true;
    World::Get().ScheduleDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    World::Get().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) return;
    World::Get().MoveToPersistent(go->transform()->root()->gameObject());
}

}  // namespace engine
