/*
 * Keeps one list of callbacks that Add appends to and Reset runs in insertion order without
 * emptying it.
 */
#include "core/GameStatics.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

void GameStatics::Add(std::function<void()> reset) {
    // Calling an empty std::function would throw in Reset.
    if (reset) Resets().push_back(std::move(reset));
}

void GameStatics::Reset() {
    for (const auto& reset : Resets()) reset();
}

int GameStatics::Count() {
    return static_cast<int>(Resets().size());
}
