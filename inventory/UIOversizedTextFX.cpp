/*
 * Scrolls a label back and forth in time with a single named coroutine. Enabling the component or
 * calling OnTextUpdate starts it; it measures label and box, ends if the text fits, and otherwise
 * loops until `_isActive` is cleared.
 */
#include "inventory/UIOversizedTextFX.h"

#include "engine/ui/RectTransform.h"

namespace {
constexpr const char* kRoutine = "OversizedTextScroll";
}

static engine::ComponentType<UIOversizedTextFX> kUIOversizedTextFXType(
    "UIOversizedTextFX", {engine::Field("_viewport", &UIOversizedTextFX::_viewport),
                          engine::Field("_targetText", &UIOversizedTextFX::_targetText),
                          engine::Field("_moveTime", &UIOversizedTextFX::_moveTime),
                          engine::Field("_moveDelay", &UIOversizedTextFX::_moveDelay)});

void UIOversizedTextFX::OnEnable() {
    _isActive = true;
    StartCoroutine(Scroll(), kRoutine);
}

void UIOversizedTextFX::OnDisable() {
    // The running scroll ends at its next step; the label stays where it is.
    _isActive = false;
}

void UIOversizedTextFX::OnTextUpdate() {
    if (IsDestroyPending()) return;
    // Stopped first, or two scrolls would move the same label.
    StopCoroutine(kRoutine);
    _isActive = true;
    StartCoroutine(Scroll(), kRoutine);
}

void UIOversizedTextFX::SetX(float x) {
    if (!_targetText) return;
    _targetText->anchoredPosition = Vector2(x, _targetText->anchoredPosition.y);
}

Routine UIOversizedTextFX::Scroll() {
    co_await WaitFrames(1);
    if (!_targetText || !_viewport) co_return;
    // Taken only once, because a later start may find the label in mid-slide.
    if (!_inited) {
        _initPositionX = _targetText->anchoredPosition.x;
        _inited = true;
    }
    // A label 300 wide in a box of 200, resting at 10, gives 110; the slide runs from 10 to -110.
    _moveDistance = _targetText->rect().width - _viewport->rect().width + _initPositionX;
    if (_moveDistance <= 0) {
        _isActive = false;
        SetX(_initPositionX);
        co_return;
    }
    // A zero slide time would never advance; a tenth of a frame at 60 fps is as good as a jump.
    const float moveTime = _moveTime > 0 ? _moveTime : 0.0016f;
    while (_isActive) {
        SetX(_initPositionX);
        co_await WaitSeconds(_moveDelay);
        // The component may have been disabled during the wait.
        if (!_isActive) co_return;
        for (float t = 0;;) {
            t += Time::deltaTime() / moveTime;
            SetX(_initPositionX + (-_moveDistance - _initPositionX) * Mathf::Clamp01(t));
            // Clamp01 has already put this last step exactly on the end.
            if (t > 1) break;
            co_await WaitFrames(1);
            if (!_isActive || !_targetText) co_return;
        }
        co_await WaitSeconds(_moveDelay);
    }
}
