#include "devtools/GUIDevProgress.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "core/EngineNames.h"
#include "core/Items.h"
#include "core/Log.h"
#include "core/WeaponText.h"

std::array<std::shared_ptr<GameClass::WeaponProgress>, GUIDevProgress::kLevels> GUIDevProgress::wp;
int GUIDevProgress::wpcount = 0;

namespace {

constexpr size_t kLevelTokens = 8;  // "content" and seven numbers

std::shared_ptr<GameClass::ProgressContent> Reward(int id, int type) {
    if (id == 0) return nullptr;
    auto c = std::make_shared<GameClass::ProgressContent>();
    c->unlock_id = id;
    c->unlock_type = type;
    if (id >= 0 && id < Items::MAX_ITEMS) c->unlock_item = Items::iteminfo[static_cast<size_t>(id)];
    return c;
}

}  // namespace

void GUIDevProgress::ResetStatic() {
    wp.fill(nullptr);
    wpcount = 0;
}

void GUIDevProgress::LoadWeaponData(std::string_view prefix, std::string_view codename) {
    ResetStatic();
    const std::string path = fmt::format("Res/pdata/{}_{}", prefix, codename);
    if (!Resources::Resolve(path, {".txt", ".json", ".bytes", ".csv", ".xml", ".cfg"})) return;
    auto text = Resources::LoadText(path);
    if (!text) {
        Log::Add("error load weapon data " + std::string(codename));
        return;
    }
    ReadWeaponData(*text);
}

void GUIDevProgress::ReadWeaponData(std::string_view text) {
    ResetStatic();
    int count = 0;
    for (const auto& line : WeaponText::SplitLines(text)) {
        const auto t = WeaponText::SplitTokens(line);
        // Shorter lines would name numbers that are not there.
        if (t.size() < kLevelTokens || t[0] != "content") continue;
        std::array<int, 7> v{};
        bool ok = true;
        for (size_t k = 0; k < v.size() && ok; ++k) {
            const auto n = WeaponText::ParseDecimal(t[k + 1]);
            ok = n.has_value();
            if (ok) v[k] = *n;
        }
        // A level outside the table has no entry to go into.
        if (!ok || v[0] < 0 || v[0] >= kLevels) continue;
        auto p = std::make_shared<GameClass::WeaponProgress>();
        p->id = v[0];
        p->require_type = v[1];
        p->require_count = v[2];
        p->pc = Reward(v[3], v[4]);
        p->fc = Reward(v[5], v[6]);
        wp[static_cast<size_t>(v[0])] = p;
        ++count;
    }
    wpcount = count;
}

void GUIDevProgress::WriteString(std::string& fs, std::string_view n, std::string_view v) {
    fs.append(n);
    fs.push_back(' ');
    fs.append(v);
    fs.push_back('\n');
}

std::string GUIDevProgress::TableText() {
    std::string fs;
    auto reward = [](const std::shared_ptr<GameClass::ProgressContent>& c) {
        return c ? fmt::format(" {} {}", c->unlock_id, c->unlock_type) : std::string(" 0 0");
    };
    for (const auto& p : wp) {
        if (!p) continue;
        WriteString(fs, "content",
                    fmt::format("{} {} {}{}{}", p->id, p->require_type, p->require_count, reward(p->pc),
                                reward(p->fc)));
    }
    return fs;
}

bool GUIDevProgress::SaveWeaponData(std::string_view prefix, std::string_view codename) const {
    const std::filesystem::path path =
        std::filesystem::path("Res/pdata") / fmt::format("{}_{}.txt", prefix, codename);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string text = TableText();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}
