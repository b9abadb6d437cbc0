/*
 * Looks the canvas up by scene object name once and shares it through a static handle, which stays
 * null after a warning when none is found.
 */
#include "core/UIManager.h"

Ref<engine::Canvas> UIManager::CanvasUI;

static engine::ComponentType<UIManager> kUIManagerType("UIManager");

void UIManager::Awake() {
    Object::DontDestroyOnLoad(gameObject());
    GameObject* go = GameObject::Find("CanvasUI");
    CanvasUI = go ? go->GetComponent<engine::Canvas>() : nullptr;
    if (!CanvasUI) Debug::LogWarning("UIManager: no canvas on the scene object CanvasUI");
}

void UIManager::Start() {
    if (CanvasUI) CanvasUI->gameObject()->SetActive(false);
}
