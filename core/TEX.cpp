#include "core/TEX.h"

#include <vector>

std::shared_ptr<engine::Texture2D> TEX::tGray;

namespace {
// Every built-in texture is 8 x 8 pixels of one colour.
std::shared_ptr<engine::Texture2D> Solid(const engine::Color& c, const char* name) {
    auto t = engine::Texture2D::Create(8, 8);
    t->name = name;
    t->SetPixels(std::vector<engine::Color>(64, c));
    t->Apply(true);
    return t;
}
}  // namespace

void TEX::Init() {
    tGray = Solid(engine::Color(0.3f, 0.3f, 0.3f, 1.0f), "gray");
}
