#include "weapons_data/PrefabGen.h"

#include "engine/render/Camera.h"
#include "match/Controll.h"

int PrefabGen::theme = 0;
PrefabGen::MaterialGrid PrefabGen::mMat{};
PrefabGen::MaterialGrid PrefabGen::mMat_s{};
PrefabGen::MaterialGrid PrefabGen::mMatF{};

void PrefabGen::SetTheme(int theme_) {
    theme = theme_;
    if (theme_ == 0) {
        const Color plain{0.5f, 0.5f, 0.5f, 0.5f};
        for (int kind = 0; kind < kFlashKinds; ++kind) {
            if (kind == 5 || kind == 6) continue;  // smoke and empty keep their faint tint
            for (auto* grid : {&mMat, &mMat_s, &mMatF}) {
                for (auto& m : (*grid)[static_cast<size_t>(kind)])
                    if (m) m->SetColor("_TintColor", plain);
            }
        }
    } else if (theme_ == 1) {
        if (engine::Camera* cam = Controll::csCam.get()) {
            cam->clearFlags = engine::CameraClearFlags::SolidColor;
            cam->backgroundColor = Color{2.0f / 255.0f, 49.0f / 255.0f, 83.0f / 255.0f, 1.0f};
        }
    }
}

void PrefabGen::ResetStatic() {
    theme = 0;
    mMat = {};
    mMat_s = {};
    mMatF = {};
}
