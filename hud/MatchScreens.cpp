#include "hud/MatchScreens.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

bool HUDScore::show = false;
int HUDScore::score0 = 0;
int HUDScore::score1 = 0;
std::array<bool, 10> HUDScore::dirty{};
float HUDScore::loadingbar = 0;
std::array<std::shared_ptr<engine::Texture2D>, 64> HUDScore::avatars;
int GameEnd::started = 0;
const std::array<Color, 2> GameEnd::teamcolor = {Color(0, 82 / 255.0f, 182 / 255.0f, 1),
                                                 Color(182 / 255.0f, 82 / 255.0f, 0, 1)};

void GameEnd::ResetStatic() {
    started = 0;
}

void HUDScore::ResetStatic() {
    show = false;
    Clear();
    avatars = {};
}

namespace {

// The cached picture of an avatar id, loaded on first use; none for an id outside the cache or a
// picture that does not load (tried again next time).
std::shared_ptr<engine::Texture2D> AvatarPicture(int avaid) {
    if (avaid < 0 || avaid >= static_cast<int>(HUDScore::avatars.size())) return nullptr;
    auto& slot = HUDScore::avatars[static_cast<size_t>(avaid)];
    if (!slot) slot = engine::Texture2D::Load(fmt::format("gui/avatars/vorn_ava_{}", avaid));
    return slot;
}

}  // namespace

void HUDScore::SetAvatar(engine::Image* image, int avaid) {
    auto picture = AvatarPicture(avaid);
    if (!picture || !image) return;
    image->sprite = std::move(picture);
    image->color = Color::white();
}

void HUDScore::SetAvatar(engine::RawImage* image, int avaid) {
    auto picture = AvatarPicture(avaid);
    if (!picture || !image) return;
    image->texture = std::move(picture);
    image->color = Color::white();
}
