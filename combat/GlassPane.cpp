/*
 * Awake tags the pane and ties the message to OnShatter, which swaps the pane for loose bodies
 * that GOC removes after 3 seconds.
 */
#include "combat/GlassPane.h"

#include <any>
#include <string>

#include "combat/GOC.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

static engine::ComponentType<GlassPane> kGlassPaneType("GlassPane");

void GlassPane::Awake() {
    gameObject()->tag = kTag;
    AnswerMessage(kShatter, [this](const engine::MessageArg& arg) {
        // The pointer form of any_cast gives null for another payload type, so such a message is
        // ignored.
        if (const auto* s = std::any_cast<Shatter>(&arg)) OnShatter(*s);
    });
}

void GlassPane::OnShatter(const Shatter& s) {
    // The active flag doubles as the broken flag: a second hit throws no more pieces.
    if (!gameObject()->activeSelf()) return;
    // Hidden at once, so that the same bullet goes on through the opening.
    gameObject()->SetActive(false);
    for (int i = 0; i < kPieces; ++i) {
        GameObject* piece = GameObject::Create(gameObject()->name + "_piece" + std::to_string(i));
        piece->layer = 10;  // like debris: never in the way of a ray
        // The x offsets run -0.05, 0, 0.05, 0.10, so the colliders do not start in one spot.
        piece->transform()->SetPosition(s.point + Vector3(0.05f * static_cast<float>(i - 1), 0.03f * i, 0));
        piece->transform()->SetLocalScale(Vector3(0.08f, 0.08f, 0.01f));
        piece->AddComponent<engine::BoxCollider>();
        auto* rb = piece->AddComponent<engine::Rigidbody>();
        rb->AddForce(s.direction * 2.0f + Vector3(0, 0.5f, 0), engine::ForceMode::VelocityChange);
        GOC::Add(piece, 3.0f, 0);
    }
}
