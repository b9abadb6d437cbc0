/*
 * Runs time-based animations from one shared list. A factory builds a state from closures that
 * read the start value and write a given progress, then adds it; the returned handle shares that
 * state and can tune or kill it. UpdateAll() is the per-frame step: it uses up the delay, captures
 * the start, advances the loops and applies the eased progress. Ended tweens are marked as killed
 * and erased after the pass, and one whose target is gone is ended without touching the target.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace detail {

// One tween, shared by the list and its handles, so a handle stays usable after the list drops it.
// capture waits until the tween starts, which is why a delayed tween begins from the value found
// then, not from the one at creation.
struct TweenState {
    std::shared_ptr<Life> target;  // none: no target
    std::shared_ptr<Life> owner;   // the game object of a component target
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool started = false;
    bool killed = false;
    bool delayedCall = false;
    std::function<void()> capture;
    std::function<void(float)> apply;
    std::function<void()> onComplete;

    void Finish() {
        // The end of the last loop: a yo-yo with an even number of passes ends where it began.
        bool reversed = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
        if (apply) apply(EaseValue(ease, reversed ? 0.0f : 1.0f));
    }
};

}  // namespace detail

namespace {

std::vector<std::shared_ptr<detail::TweenState>>& Active() {
    static std::vector<std::shared_ptr<detail::TweenState>> list;
    return list;
}

bool TargetGone(const detail::TweenState& s) {
    return s.target && !s.target->object;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (m_state) m_state->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (m_state) {
        // A negative count repeats for ever in UpdateAll(); 0 would too, so it becomes 1.
        m_state->loops = count == 0 ? 1 : count;
        m_state->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (m_state && !m_state->started) m_state->delay = seconds > 0 ? seconds : 0;
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    if (m_state) m_state->realTime = realTime;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (m_state) m_state->onComplete = std::move(fn);
    return *this;
}
void TweenHandle::Kill(bool complete) {
    if (!m_state || m_state->killed) return;
    // Completing jumps to the end value without calling onComplete. A delayed call has no end
    // value, so it is just dropped.
    if (complete && !m_state->delayedCall && !TargetGone(*m_state)) {
        // A tween still waiting has not read its start value, which the final apply may need.
        if (!m_state->started && m_state->capture) m_state->capture();
        m_state->Finish();
    }
    m_state->killed = true;
}
bool TweenHandle::IsActive() const {
    return m_state && !m_state->killed && !TargetGone(*m_state);
}

std::shared_ptr<detail::TweenState> Tween::NewState(Object* target, float duration,
                                                    std::function<void()> capture,
                                                    std::function<void(float)> apply) {
    auto s = std::make_shared<detail::TweenState>();
    if (target) {
        s->target = target->LifeHandle();
        // Remembering the game object lets Kill() on it reach the tweens of its components.
        if (auto* c = dynamic_cast<Component*>(target); c && c->gameObject())
            s->owner = c->gameObject()->LifeHandle();
    }
    s->duration = duration > 0 ? duration : 0;
    s->capture = std::move(capture);
    s->apply = std::move(apply);
    return s;
}

TweenHandle Tween::Add(std::shared_ptr<detail::TweenState> s) {
    Active().push_back(s);
    return TweenHandle(std::move(s));
}

TweenHandle Tween::Move(Transform* t, const Vector3& end, float duration) {
    return To<Vector3>(
        t, [t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); }, end, duration);
}

TweenHandle Tween::LocalMove(Transform* t, const Vector3& end, float duration) {
    return To<Vector3>(
        t, [t] { return t->localPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, end,
        duration);
}

TweenHandle Tween::Scale(Transform* t, const Vector3& end, float duration) {
    return To<Vector3>(
        t, [t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, end, duration);
}

TweenHandle Tween::Scale(Transform* t, float end, float duration) {
    return Scale(t, Vector3(end, end, end), duration);
}

TweenHandle Tween::LocalRotate(Transform* t, const Vector3& endEuler, float duration) {
    return To<Vector3>(
        t, [t] { return t->localEulerAngles(); },
        [t](const Vector3& e) { t->SetLocalRotation(Quaternion::Euler(e)); }, endEuler, duration);
}

TweenHandle Tween::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                              float elasticity) {
    // Shared by both closures: capture fills it when the tween starts and apply reads it.
    auto start = std::make_shared<Vector3>();
    auto capture = [t, start] { *start = t->localScale(); };
    float waves = static_cast<float>(std::max(1, vibrato));
    auto apply = [t, start, punch, waves, elasticity](float e) {
        // A damped oscillation that is 0 at both ends.
        float damp = std::pow(1.0f - e, std::max(0.0f, elasticity));
        // With vibrato 2 and elasticity 1, a quarter of the way gives sin(pi / 2) * 0.75 = 0.75 of
        // the punch, and three quarters gives -0.25.
        float k = std::sin(e * waves * 3.14159265f) * damp;
        t->SetLocalScale(*start + punch * k);
    };
    auto s = NewState(t, duration, capture, apply);
    // Linear, so that the waves are evenly spaced in time.
    s->ease = Ease::Linear;
    return Add(s);
}

TweenHandle Tween::Value(Object* target, float from, float to, float duration,
                         std::function<void(float)> setter) {
    auto apply = [from, to, setter](float e) { setter(from + (to - from) * e); };
    return Add(NewState(target, duration, nullptr, apply));
}

TweenHandle Tween::DelayedCall(Object* target, float delay, std::function<void()> fn, bool realTime) {
    auto s = NewState(target, 0, nullptr, nullptr);
    s->delayedCall = true;
    s->delay = delay > 0 ? delay : 0;
    s->realTime = realTime;
    s->onComplete = std::move(fn);
    return Add(s);
}

int Tween::Kill(Object* target, bool complete) {
    if (!target) return 0;
    auto life = target->LifeHandle();
    int n = 0;
    // A copy, because completing runs setters that may add tweens to the live list.
    auto list = Active();
    for (auto& s : list) {
        if (s->killed || (s->target != life && s->owner != life)) continue;
        TweenHandle(s).Kill(complete);
        ++n;
    }
    return n;
}

void Tween::KillAll() {
    // Marked as well as cleared, as UpdateAll() may be walking its own copy and handles still look
    // at the state.
    for (auto& s : Active()) s->killed = true;
    Active().clear();
}

int Tween::ActiveCount() {
    int n = 0;
    for (auto& s : Active())
        if (!s->killed && !TargetGone(*s)) ++n;
    return n;
}

void Tween::UpdateAll() {
    // Tweens added during this pass get their first step in the next one.
    auto list = Active();  // callbacks may start or kill tweens
    for (auto& sp : list) {
        detail::TweenState& s = *sp;
        if (s.killed) continue;
        if (TargetGone(s)) {
            s.killed = true;
            continue;
        }
        float dt = s.realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (s.delay > 0) {
            s.delay -= dt;
            if (s.delay > 0) continue;
            // The time beyond the delay goes to the tween: with 0.1 left, a frame of 0.15 starts
            // it 0.05 in.
            dt = -s.delay;
            s.delay = 0;
        }
        if (s.delayedCall) {
            // Marked before the callback, so the call already counts as finished inside it.
            s.killed = true;
            if (s.onComplete) s.onComplete();
            continue;
        }
        if (!s.started) {
            s.started = true;
            if (s.capture) s.capture();
        }
        s.elapsed += dt;
        bool done = false;
        // A long frame can end several loops: duration 1, elapsed 2.5 and 3 loops count 2 as done
        // and leave 0.5 of the third.
        while (s.duration <= 0 || s.elapsed >= s.duration) {
            ++s.loopsDone;
            if (s.loops > 0 && s.loopsDone >= s.loops) {
                done = true;
                break;
            }
            if (s.duration <= 0) break;  // a zero-length loop for ever: one pass a frame
            s.elapsed -= s.duration;
        }
        if (done) {
            s.Finish();
            s.killed = true;
            // The last apply may have destroyed the target, so it is checked again.
            if (s.onComplete && !TargetGone(s)) s.onComplete();
            continue;
        }
        float p = s.duration > 0 ? s.elapsed / s.duration : 1.0f;
        // Mirrored before easing, so the way back retraces the same curve.
        if (s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1) p = 1 - p;
        s.apply(EaseValue(s.ease, p));
    }
    auto& active = Active();
    // Also sweeps out tweens killed through handles since the last pass.
    active.erase(std::remove_if(active.begin(), active.end(), [](auto& s) { return s->killed; }),
                 active.end());
}

}  // namespace engine
