// The first-person weapon's own keyframe animations: reading the key and event texts into an
// `Anim`, posing the arms, weapon, magazine and stock for a time, handing out each sound and action
// once per play, and writing key texts for the animation editor.
//
// All operations are static and share one evaluation state (speed, rotation overrides, the keys of
// the last parent look-up, the one-shot clamp). The own weapon view and the spectated weapon view
// both rely on that state being global; they never play at the same moment. Main thread only.
#pragma once

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Anim.h"
#include "core/EngineNames.h"
#include "core/GameClassFwd.h"

class WAnim {
public:
    static constexpr int MAXLINE = 16;
    static constexpr int kFrames = GameClass::AnimLine::kFrames;
    static constexpr float WAFPS = 0.033333335f;

    static float speed;
    // Rotation overrides by track: value, on switch and type (0 fixed, 1 blend in, 2 blend out
    // and back).
    static std::array<Vector3, MAXLINE> ov;
    static std::array<bool, MAXLINE> bov;
    static std::array<int, MAXLINE> ovtype;
    // The stand-in for "no key": frame 0, value zero.
    static const std::shared_ptr<GameClass::AnimFrame> framezero;
    // The neighbouring keys found by the last parent look-up.
    static std::shared_ptr<GameClass::AnimFrame> prev, next;
    static bool clampframe;

    static const Vector3 MagazineInWeaponScale, MagazineInHandScale, WeaponInSpaceScale, WeaponInHandScale,
        MagazineInHandScaleRPG, MagazineInWeaponScaleM249, MagazineInHandScaleM249, MagazineInWeaponScale099,
        MagazineInHandScale099;

    // Back to the start-up state (tests).
    static void ResetStatic();

    // Reads "prefix_code_anim" into `a` (made when none) and binds its tracks to `wo`'s objects.
    // Leaves `a` as it was when there is no such text.
    static void Load(const std::string& prefix, const std::string& codename, const std::string& animname,
                     std::shared_ptr<GameClass::Anim>& a, GameClass::WeaponObject& wo);
    // Reads the sound and action keys; `animname` already ends in "_events".
    static void LoadEvents(const std::string& prefix, const std::string& codename,
                           const std::string& animname, std::shared_ptr<GameClass::Anim>& a);
    // Writes the keys of `line` to "Res/adata/f/prefix_code_anim.txt" under the working directory.
    static void Save(const std::string& prefix, const std::string& codename, const std::string& animname,
                     const std::vector<std::shared_ptr<GameClass::AnimLine>>& line);
    // One line, "," turned into ".", with the newline.
    static void WriteData(std::ofstream& fs, std::string_view val);
    static bool AnimExists(const std::string& prefix, const std::string& codename,
                           const std::string& animname);

    static void PlayFrame(float t, GameClass::WeaponObject* wo, GameClass::Anim* a);
    static Vector3 GetFramePos(const GameClass::Anim& a, int lineid, int frameid, float d);
    static Vector3 GetFrameRot(const GameClass::Anim& a, int lineid, int frameid, float d);
    static bool GetFrameParent(const GameClass::Anim& a, int lineid, int frameid);
    static void ClampNextFrame() { clampframe = true; }

    static std::shared_ptr<engine::AudioClip> PlaySound(float t, GameClass::Anim* a);
    static std::string GetPlayAction(float t, GameClass::Anim* a);
    static void ClearPlaySound(GameClass::Anim* a);
    static void ClearPlaySound(GameClass::Anim* a, float t0, float t1);

    static void SetOverrideFrame(int p, Vector3 v, int t);
    static void ClearOverride();
    static void SetSpeed(float val) { speed = val; }
    static float GetSpeed() { return speed; }
    static void ClearSpeed() { speed = 1.0f; }

    // The length of one frame at the current speed.
    static float FrameTime();
    // The parsing steps of Load and LoadEvents on lines already cut; `a` must have its 16 tracks.
    // Malformed lines (too few tokens, numbers that do not parse, a track or frame out of range,
    // an event line without its word or clip) are skipped.
    static void ReadKeys(GameClass::Anim& a, const std::vector<std::string>& lines);
    static void ReadEvents(GameClass::Anim& a, const std::vector<std::string>& lines);
    // Fresh tracks bound to `wo`'s objects as the track table says.
    static void BindTracks(GameClass::Anim& a, GameClass::WeaponObject& wo);
};
