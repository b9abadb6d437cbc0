// The case registry: the fixed list of case kinds, each with the weapon skins it holds, built once
// when the menu is first set up (after the catalogue and the skin table, whose case ids fill the
// contents) and only read afterwards. Case ids reach the client from the servers, so every lookup
// is checked: an id outside the table reads as an empty slot. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/CCase.h"

class Case {
public:
    static constexpr int MAX_CASE = 20;
    // Case kinds by id; slot 0 and the slots after the last kind stay empty.
    static std::array<std::shared_ptr<GameClass::CCase>, MAX_CASE> box;
    static int count;  // 1 + the kinds registered

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    // Registers the built-in kinds in id order; the skin table must be loaded first.
    static void Load();
    // Registers one kind under `id` from its texture name ("case_simple": code name simple), with
    // its contents taken from the skin table in skin-id order.
    static void LoadCase(int id, std::string_view texturename);
    // The kind of that id; none for an empty slot or an id outside the table.
    static std::shared_ptr<GameClass::CCase> GetCase(int caseid);
};
