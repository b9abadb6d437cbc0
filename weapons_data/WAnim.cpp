// The weapon keyframe animations: loading, playing, events and saving.
#include "weapons_data/WAnim.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/BaseItemInfo.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "core/WeaponText.h"
#include "engine/audio/AudioClip.h"
#include "weapons_data/WeaponDataHandler.h"

using GameClass::Anim;
using GameClass::AnimAction;
using GameClass::AnimFrame;
using GameClass::AnimLine;
using GameClass::AnimSound;
using GameClass::WeaponObject;

float WAnim::speed = 1.0f;
std::array<Vector3, WAnim::MAXLINE> WAnim::ov{};
std::array<bool, WAnim::MAXLINE> WAnim::bov{};
std::array<int, WAnim::MAXLINE> WAnim::ovtype{};
const std::shared_ptr<AnimFrame> WAnim::framezero = std::make_shared<AnimFrame>();
std::shared_ptr<AnimFrame> WAnim::prev = WAnim::framezero;
std::shared_ptr<AnimFrame> WAnim::next = WAnim::framezero;
bool WAnim::clampframe = false;

const Vector3 WAnim::MagazineInWeaponScale{1.0f, 1.0f, 1.0f};
const Vector3 WAnim::MagazineInHandScale{0.7633092f, 0.7727336f, 0.756566f};
const Vector3 WAnim::WeaponInSpaceScale{0.03f, 0.03f, 0.03f};
const Vector3 WAnim::WeaponInHandScale{0.7239819f, 0.7843137f, 0.7843137f};
const Vector3 WAnim::MagazineInHandScaleRPG{1.5266184f, 1.5454673f, 1.513132f};
const Vector3 WAnim::MagazineInWeaponScaleM249{1.0f, 1.0f, 2.0f};
const Vector3 WAnim::MagazineInHandScaleM249{0.7633092f, 0.7727336f, 1.513132f};
const Vector3 WAnim::MagazineInWeaponScale099{1.0f, 1.0f, 0.99f};
const Vector3 WAnim::MagazineInHandScale099{0.7633092f, 0.7727336f, 0.7490003f};

namespace {

constexpr int kLast = WAnim::kFrames - 1;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string ResourcePath(const std::string& name) {
    return "res/adata/f/" + Lower(name);
}

bool TextResourceExists(const std::string& name) {
    return Resources::Resolve(ResourcePath(name), {".txt", ".json", ".bytes", ".csv", ".xml", ".cfg"})
        .has_value();
}

// The lines of a text: from the weapon data handler's store while the new weapon data are on,
// otherwise from the built-in resource. False when there is none.
bool GetLines(const std::string& name, std::vector<std::string>& lines) {
    if (Main::UseNewWeaponData) {
        const auto* stored = WeaponDataHandler::GetDataLines(name);
        if (!stored) return false;
        lines = stored->Data;
        return true;
    }
    auto text = Resources::LoadText(ResourcePath(name));
    if (!text) return false;
    lines = WeaponText::SplitLines(*text);
    return true;
}

// Brings b - a into (-180, 180].
float WrapDelta(float a, float b) {
    float dd = std::fmod(b - a, 360.0f);
    if (dd > 180.0f) dd -= 360.0f;
    if (dd <= -180.0f) dd += 360.0f;
    return dd;
}

Vector3 Approach(const Vector3& a, const Vector3& b, float w) {
    w = std::min(std::max(w, 0.0f), 1.0f);
    return {a.x + WrapDelta(a.x, b.x) * w, a.y + WrapDelta(a.y, b.y) * w, a.z + WrapDelta(a.z, b.z) * w};
}

// A clamp that lets a NaN through, so that the caller sees it.
float Clamp01KeepNaN(float w) {
    return w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
}

float Finite0(float v) {
    return std::isnan(v) ? 0.0f : v;
}

// The keys around `frame` of one track and the weight between them.
struct Neighbours {
    const AnimFrame* prev;
    const AnimFrame* next;
    float w;
};

Neighbours FindNeighbours(const AnimLine& line, int frame, float d) {
    const AnimFrame* prev = WAnim::framezero.get();
    const AnimFrame* next = WAnim::framezero.get();
    for (int k = frame - 1; k >= 0; --k) {
        if (line.frame[static_cast<size_t>(k)]) {
            prev = line.frame[static_cast<size_t>(k)].get();
            break;
        }
    }
    for (int k = frame + 1; k <= kLast; ++k) {
        if (line.frame[static_cast<size_t>(k)]) {
            next = line.frame[static_cast<size_t>(k)].get();
            break;
        }
    }
    if (WAnim::clampframe) {
        WAnim::clampframe = false;
        const int phaseEnd = WAnim::next ? WAnim::next->id : 0;
        if (next->id >= phaseEnd) next = prev;
    }
    if (d != 0.0f && line.frame[static_cast<size_t>(frame)])
        prev = line.frame[static_cast<size_t>(frame)].get();
    // One key on both sides (a lone key at frame 0, or a value clamped to its phase) holds it.
    if (next->id == prev->id) return {prev, prev, 0.0f};
    const float span = static_cast<float>(next->id - prev->id);
    const float w = static_cast<float>(frame - prev->id) / span + d / span;
    return {prev, next, Clamp01KeepNaN(w)};
}

int CapFrame(int frame) {
    return std::clamp(frame, 0, kLast);
}

int FrameAt(float t) {
    const float f = WAnim::FrameTime();
    const float q = t / f;
    if (!(q >= 0.0f)) return 0;
    if (q >= static_cast<float>(WAnim::kFrames)) return WAnim::kFrames;
    return static_cast<int>(q);
}

void SetParent(GameObject* go, Transform* parent) {
    if (go && go->transform()->parent() != parent) go->transform()->SetParent(parent, false);
}

}  // namespace

void WAnim::ResetStatic() {
    speed = 1.0f;
    ov.fill(Vector3{});
    bov.fill(false);
    ovtype.fill(0);
    prev = framezero;
    next = framezero;
    clampframe = false;
}

float WAnim::FrameTime() {
    return speed == 1.0f ? WAFPS : 1.0f / (speed * 30.0f);
}

void WAnim::BindTracks(Anim& a, WeaponObject& wo) {
    struct Binding {
        GameObject* go;
        int t;
    };
    const std::array<Binding, MAXLINE> table{{{wo.goLArm[0], 0},
                                              {wo.goLArm[0], 1},
                                              {wo.goLArm[1], 0},
                                              {wo.goLArm[1], 1},
                                              {wo.goRArm[0], 0},
                                              {wo.goRArm[0], 1},
                                              {wo.goRArm[1], 0},
                                              {wo.goRArm[1], 1},
                                              {wo.goWeapon, 0},
                                              {wo.goWeapon, 1},
                                              {wo.goMagazine, 0},
                                              {wo.goMagazine, 1},
                                              {wo.goMagazine, 3},
                                              {wo.goWeapon, 3},
                                              {wo.goStock, 0},
                                              {wo.goStock, 1}}};
    a.line.clear();
    for (const auto& b : table) {
        auto line = std::make_shared<AnimLine>();
        line->go = b.go;
        line->t = b.t;
        a.line.push_back(std::move(line));
    }
}

void WAnim::ReadKeys(Anim& a, const std::vector<std::string>& lines) {
    for (const auto& text : lines) {
        const auto tok = WeaponText::SplitTokens(text);
        if (tok.size() < 7) continue;
        const auto track = WeaponText::ParseDecimal(tok[1]);
        const auto frame = WeaponText::ParseDecimal(tok[2]);
        const auto kind = WeaponText::ParseDecimal(tok[3]);
        const auto x = WeaponText::ParseFloat(tok[4]);
        const auto y = WeaponText::ParseFloat(tok[5]);
        const auto z = WeaponText::ParseFloat(tok[6]);
        if (!track || !frame || !kind || !x || !y || !z) continue;
        if (*track < 0 || *track >= MAXLINE || *frame < 0 || *frame > kLast) continue;
        if (static_cast<size_t>(*track) >= a.line.size()) continue;
        auto& line = a.line[static_cast<size_t>(*track)];
        auto& slot = line->frame[static_cast<size_t>(*frame)];
        if (slot) {
            Log::Add("ERROR DUBLICATED FRAME!");
        } else {
            slot = std::make_shared<AnimFrame>();
            slot->id = *frame;
            slot->v = {*x, *y, *z};
            slot->line = line;
            ++line->framecount;
        }
        a.maxframe = std::max(a.maxframe, *frame);
    }
}

void WAnim::ReadEvents(Anim& a, const std::vector<std::string>& lines) {
    for (const auto& text : lines) {
        const auto tok = WeaponText::SplitTokens(text);
        if (tok.size() < 3 || tok[0] != "frame" || tok[2].empty()) continue;
        const auto n = WeaponText::ParseDecimal(tok[1]);
        if (!n || *n < 0 || *n > kLast) continue;
        const auto at = static_cast<size_t>(*n);
        if (tok[2] == "sound") {
            if (tok.size() < 4 || tok[3].empty()) continue;
            auto snd = std::make_shared<AnimSound>();
            a.soundframe[at] = snd;
            ++a.soundframecount;
            const std::string path = "sounds/" + tok[3];
            if (Main::UseNewWeaponData && WeaponDataHandler::Instance) {
                WeaponDataHandler::Instance->LoadAnimSoundAsync(snd, path);
            } else {
                snd->s = engine::AudioClip::Load(path);
            }
        } else if (tok[2] == "ejectshell") {
            auto act = std::make_shared<AnimAction>();
            act->a = "ejectshell";
            a.ActionFrame[at] = act;
            ++a.ActionFrameCount;
        }
    }
}

void WAnim::Load(const std::string& prefix, const std::string& codename, const std::string& animname,
                 std::shared_ptr<Anim>& a, WeaponObject& wo) {
    const std::string name = prefix + "_" + codename + "_" + animname;
    std::vector<std::string> lines;
    if (Main::UseNewWeaponData) {
        if (!GetLines(name, lines)) return;
    } else if (!TextResourceExists(name)) {
        return;
    }
    if (!a) a = std::make_shared<Anim>();
    a->maxframe = 0;
    BindTracks(*a, wo);
    wo.RestoreAnimation();
    a->vMagazinePos = wo.vMagazinePos;
    a->vMagazineRot = wo.vMagazineRot;
    a->vStockPos = wo.vStockPos;
    a->vStockRot = wo.vStockRot;
    a->vWeaponPos = wo.weapon_pos;
    a->vWeaponRot = wo.weapon_rot;
    a->vWeaponScl = wo.weapon_scl;
    if (!wo.goLArm[0]) Debug::Log("ERROR!");
    if (!Main::UseNewWeaponData && !GetLines(name, lines)) return;
    ReadKeys(*a, lines);
    a->tmaxframe = static_cast<float>(a->maxframe) / 30.0f;
    a->animname = animname;
}

void WAnim::LoadEvents(const std::string& prefix, const std::string& codename, const std::string& animname,
                       std::shared_ptr<Anim>& a) {
    if (!a) return;
    a->soundframecount = 0;
    a->ActionFrameCount = 0;
    std::vector<std::string> lines;
    const std::string name = prefix + "_" + codename + "_" + animname;
    if (!GetLines(name, lines)) {
        // Most animations have no events at all; only a resource that is there but holds no text is
        // worth a line.
        if (Resources::Resolve(ResourcePath(name), {})) Log::Add("error load weapon data " + codename);
        return;
    }
    ReadEvents(*a, lines);
}

Vector3 WAnim::GetFramePos(const Anim& a, int lineid, int frameid, float d) {
    const AnimLine& line = *a.line[static_cast<size_t>(lineid)];
    const int frame = CapFrame(frameid);
    if (d == 0.0f && line.frame[static_cast<size_t>(frame)]) {
        clampframe = false;  // it is meant for this call only
        return line.frame[static_cast<size_t>(frame)]->v;
    }
    const Neighbours n = FindNeighbours(line, frame, d);
    const Vector3& p = n.prev->v;
    const Vector3& q = n.next->v;
    return {Finite0(p.x + (q.x - p.x) * n.w), Finite0(p.y + (q.y - p.y) * n.w),
            Finite0(p.z + (q.z - p.z) * n.w)};
}

Vector3 WAnim::GetFrameRot(const Anim& a, int lineid, int frameid, float d) {
    const AnimLine& line = *a.line[static_cast<size_t>(lineid)];
    const int frame = CapFrame(frameid);
    if (d == 0.0f && line.frame[static_cast<size_t>(frame)]) {
        clampframe = false;  // it is meant for this call only
        return line.frame[static_cast<size_t>(frame)]->v;
    }
    const Neighbours n = FindNeighbours(line, frame, d);
    if (std::isnan(n.w)) return n.prev->v;
    const Vector3 r =
        Quaternion::Slerp(Quaternion::Euler(n.prev->v), Quaternion::Euler(n.next->v), n.w).eulerAngles();
    if (std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.z)) return n.prev->v;
    return r;
}

bool WAnim::GetFrameParent(const Anim& a, int lineid, int frameid) {
    const AnimLine& line = *a.line[static_cast<size_t>(lineid)];
    const int frame = CapFrame(frameid);
    prev = framezero;
    next = framezero;
    bool hasPrev = false, hasNext = false;
    for (int k = frame - 1; k >= 0; --k) {
        if (line.frame[static_cast<size_t>(k)]) {
            prev = line.frame[static_cast<size_t>(k)];
            hasPrev = true;
            break;
        }
    }
    for (int k = frame + 1; k <= kLast; ++k) {
        if (line.frame[static_cast<size_t>(k)]) {
            next = line.frame[static_cast<size_t>(k)];
            hasNext = true;
            break;
        }
    }
    return hasPrev && hasNext;
}

void WAnim::PlayFrame(float t, WeaponObject* wo, Anim* a) {
    if (!wo || !a || a->line.size() < static_cast<size_t>(MAXLINE)) return;
    if (t == 0.0f) wo->RestoreAnimation();
    const float f = FrameTime();
    const float q = std::max(t / f, 0.0f);
    const int frame = q >= static_cast<float>(kFrames) ? kFrames : static_cast<int>(q);
    const float d = q - static_cast<float>(frame);
    const int itemId = wo->it ? wo->it->id : -1;
    for (int track = 0; track < MAXLINE; ++track) {
        const AnimLine& line = *a->line[static_cast<size_t>(track)];
        if (line.framecount == 0) continue;
        GameObject* go = line.go;
        if (!go) return;
        Transform* tr = go->transform();
        switch (line.t) {
            case 0:
                tr->SetLocalPosition(GetFramePos(*a, track, frame, d));
                break;
            case 1: {
                Vector3 r = GetFrameRot(*a, track, frame, d);
                if (bov[static_cast<size_t>(track)]) {
                    const Vector3& v = ov[static_cast<size_t>(track)];
                    switch (ovtype[static_cast<size_t>(track)]) {
                        case 0:
                            r = v;
                            break;
                        case 1:
                            r = Approach(r, v, 2.0f * t * speed);
                            break;
                        case 2:
                            if (t < 0.33f * a->tmaxframe) {
                                r = Approach(v, r, 2.0f * t * speed);
                            } else if (t > 0.66f * a->tmaxframe) {
                                r = Approach(v, r, 2.0f * (a->tmaxframe - speed * t));
                            }
                            break;
                        default:
                            break;
                    }
                }
                tr->SetLocalEulerAngles(r);
                break;
            }
            case 3: {
                const bool attached = GetFrameParent(*a, track, frame);
                if (track == 13) {
                    if (attached) {
                        Transform* root = wo->goRArm[0] ? wo->goRArm[0]->transform()->parent() : nullptr;
                        SetParent(go, root);
                        tr->SetLocalScale(a->vWeaponScl.x != 0.0f ? a->vWeaponScl * 0.038f
                                                                  : WeaponInSpaceScale);
                        ClampNextFrame();
                        tr->SetLocalPosition(GetFramePos(*a, 8, frame, d));
                        ClampNextFrame();
                        tr->SetLocalEulerAngles(GetFramePos(*a, 9, frame, d));
                    } else {
                        SetParent(go, wo->goRArm[1] ? wo->goRArm[1]->transform() : nullptr);
                        tr->SetLocalScale(a->vWeaponScl.x != 0.0f ? a->vWeaponScl : WeaponInHandScale);
                        tr->SetLocalPosition(a->vWeaponPos);
                        tr->SetLocalEulerAngles(a->vWeaponRot);
                    }
                } else if (track == 12) {
                    const bool m249 = itemId >= 59 && itemId <= 62;
                    const bool n099 = itemId == 6 || itemId == 26 || itemId == 28 || itemId == 29;
                    if (attached) {
                        SetParent(go, wo->goLArm[1] ? wo->goLArm[1]->transform() : nullptr);
                        tr->SetLocalScale(itemId == 92 ? MagazineInHandScaleRPG
                                          : m249       ? MagazineInHandScaleM249
                                          : n099       ? MagazineInHandScale099
                                                       : MagazineInHandScale);
                        if (a->line[10]->framecount > 0) {
                            tr->SetLocalPosition(GetFramePos(*a, 10, frame, 0.0f));
                            tr->SetLocalEulerAngles(GetFrameRot(*a, 11, frame, 0.0f));
                        } else {
                            tr->SetLocalPosition(prev->v);
                        }
                    } else {
                        SetParent(go, wo->goWeapon ? wo->goWeapon->transform() : nullptr);
                        tr->SetLocalScale(m249   ? MagazineInWeaponScaleM249
                                          : n099 ? MagazineInWeaponScale099
                                                 : MagazineInWeaponScale);
                        tr->SetLocalPosition(a->vMagazinePos);
                        tr->SetLocalEulerAngles(a->vMagazineRot);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
}

std::shared_ptr<engine::AudioClip> WAnim::PlaySound(float t, Anim* a) {
    if (!a) return nullptr;
    const int frame = FrameAt(t);
    if (frame > kLast) return nullptr;
    auto& snd = a->soundframe[static_cast<size_t>(frame)];
    if (!snd || snd->played || !snd->s) return nullptr;
    snd->played = true;
    return snd->s;
}

std::string WAnim::GetPlayAction(float t, Anim* a) {
    if (!a) return {};
    const int frame = FrameAt(t);
    if (frame > kLast) return {};
    auto& act = a->ActionFrame[static_cast<size_t>(frame)];
    if (!act || act->played) return {};
    act->played = true;
    return act->a;
}

void WAnim::ClearPlaySound(Anim* a) {
    if (!a) return;
    for (auto& s : a->soundframe)
        if (s) s->played = false;
    for (auto& act : a->ActionFrame)
        if (act) act->played = false;
}

void WAnim::ClearPlaySound(Anim* a, float t0, float t1) {
    if (!a) return;
    const int last = std::min(FrameAt(t1), kLast);
    for (int k = FrameAt(t0); k <= last; ++k) {
        if (auto& s = a->soundframe[static_cast<size_t>(k)]) s->played = false;
    }
}

void WAnim::SetOverrideFrame(int p, Vector3 v, int t) {
    if (p < 0 || p >= MAXLINE) return;
    ov[static_cast<size_t>(p)] = v;
    bov[static_cast<size_t>(p)] = true;
    ovtype[static_cast<size_t>(p)] = t;
}

void WAnim::ClearOverride() {
    bov.fill(false);
}

void WAnim::WriteData(std::ofstream& fs, std::string_view val) {
    std::string line(val);
    std::replace(line.begin(), line.end(), ',', '.');
    line.push_back('\n');
    fs.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void WAnim::Save(const std::string& prefix, const std::string& codename, const std::string& animname,
                 const std::vector<std::shared_ptr<AnimLine>>& line) {
    const std::filesystem::path dir = "Res/adata/f";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream fs(dir / (prefix + "_" + codename + "_" + animname + ".txt"),
                     std::ios::binary | std::ios::trunc);
    if (!fs) {
        Debug::LogWarning("cannot write animation " + prefix + "_" + codename + "_" + animname);
        return;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        if (!line[i]) continue;
        std::string bone;
        if (GameObject* go = line[i]->go) {
            bone = go->name;
            bone = bone.substr(0, bone.find_first_of("_ "));
        }
        for (int k = 0; k <= kLast; ++k) {
            const auto& key = line[i]->frame[static_cast<size_t>(k)];
            if (!key) continue;
            WriteData(fs, bone + " " + std::to_string(i) + " " + std::to_string(k) + " " +
                              std::to_string(line[i]->t) + " " + WeaponText::FormatFloat(key->v.x) + " " +
                              WeaponText::FormatFloat(key->v.y) + " " + WeaponText::FormatFloat(key->v.z));
        }
    }
}

bool WAnim::AnimExists(const std::string& prefix, const std::string& codename, const std::string& animname) {
    const std::string name = prefix + "_" + codename + "_" + animname;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path("Res/adata/f") / (name + ".txt"), ec)) return true;
    return TextResourceExists(name);
}
