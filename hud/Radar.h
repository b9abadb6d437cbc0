// The in-match radar: a top-down picture of the map that slides under a fixed centre, an arrow at
// the centre for the followed player (the local one, or the one the spectator camera follows), and a
// dot for each living teammate, held inside the frame. World x is the radar's x and world z its y;
// only the arrow and the dots turn.
//
// The holder, its ten dots and the bomb marker are made once per run under the HUD canvas; the
// overview object (the classic map's "overview", or the voxel world's overview quad) and the picture
// are taken again on each map load. One component (`cs`, registered on "LoadEnd") runs the follow.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/EngineNames.h"

namespace engine {
class Image;
class RawImage;
class RectTransform;
class Texture2D;
}  // namespace engine

// One dot of the radar.
class RadarIndicator : public Component {
public:
    Ref<engine::RectTransform> rtDot;
    Ref<engine::Image> imgDot;
    // Names the dot's object, finds its rectangle and image, hides it.
    void Init(const std::string& goName);
    void SetActive(bool val);
};

class Radar : public Component {
public:
    static constexpr int kSlots = 10;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static Radar* cs;
    // The radar is on: the per-frame follow runs only while it is set.
    static bool Show;

    static std::shared_ptr<Template> m_RadarHolderPrefab;
    static Ref<GameObject> goRadarHolder, goMapTexture, goMyDotIco, goRadarElements, goPlayerIco, goBombIco;
    static Ref<engine::RectTransform> m_MapTextureRT, m_MyDotIcoRT;
    static Ref<engine::RawImage> m_MapRawImage;
    static Vector2 m_RadarHolderSize;
    static float m_MapZoom;  // picture units per world unit
    static std::array<Ref<RadarIndicator>, kSlots> m_PlayerIndicators;
    static Ref<RadarIndicator> m_BombIndicator;
    static bool m_Inited;

    // The current map's overview object and its size in world units.
    Ref<GameObject> goRadarOverview;
    Vector2 m_MapSize;

    Radar();
    void OnDestroy() override;
    void LateUpdate() override;

    // Sets the radar up for the map just loaded.
    void Init(float zoom);
    static void SetActive(bool val);
    void SetZoom(float zoom);
    // Without a texture: the overview's own picture, or grey when the map has no overview.
    void UpdateMapTexture(std::shared_ptr<engine::Texture2D> texture = nullptr);
    // The picture offset of a world position: (o - p) in x and z, times the zoom.
    Vector2 ConvertPosition(Vector3 position) const;
    // Held inside the holder's frame around its centre.
    static Vector2 ClampPosition(Vector2 position);
    void FollowPlayer(int followId, bool specCam);

private:
    void InitEverytimeOnMapLoaded();
    void InitOnce();
};
