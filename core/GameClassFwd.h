// Names of the shared records and of the engine pieces they hold, for headers that only pass them
// around. Records refer to each other through shared handles (none = empty); back references that
// would make a cycle are weak.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
class AudioClipRequest;
class AudioSource;
class Animator;
class SkinnedMeshRenderer;
}  // namespace engine

namespace GameClass {
class PlayerData;
class PlayerObject;
class PlayerComponent;
class WeaponObject;
class PlayerWeaponObject;
class BaseItemInfo;
class AttachInfo;
class WeaponInfo;
class InvItem;
class AttachConfig;
class SkinConfig;
class CCase;
class WeaponSkin;
class Anim;
class AnimLine;
}  // namespace GameClass
