/*
 * Fills a fixed table of case records and answers lookups by id from it. Load gives each name its
 * id by position and hands it to LoadCase, which collects the contents from WSkin::skin at that
 * moment.
 */
#include "inventory/Case.h"

#include <string>

#include "weapons_data/WSkin.h"

std::array<std::shared_ptr<GameClass::CCase>, Case::MAX_CASE> Case::box;
int Case::count = 1;

namespace {

// The position sets the id: "case_simple" is 1 and "case_scary" is 15. A name inserted in the
// middle would shift the ids after it.
constexpr const char* kCases[] = {"case_simple",    "case_elite",     "case_fragile", "case_future",
                                  "case_newyear",   "case_christmas", "case_summer",  "case_pumpkin",
                                  "case_halloween", "case_military",  "case_holiday", "case_santa",
                                  "case_daily",     "case_prime",     "case_scary"};

}  // namespace

void Case::ResetStatic() {
    box.fill(nullptr);
    count = 1;
}

void Case::Load() {
    int id = 1;
    for (const char* name : kCases) LoadCase(id++, name);
}

void Case::LoadCase(int id, std::string_view texturename) {
    if (id < 0 || id >= MAX_CASE) return;
    // The code name is the second piece of the texture name split at "_".
    std::string_view codename;
    // A name without "_" leaves the code name empty; "case_a_b" would give "a".
    if (const size_t a = texturename.find('_'); a != std::string_view::npos) {
        codename = texturename.substr(a + 1);
        codename = codename.substr(0, codename.find('_'));
    }
    auto record = std::make_shared<GameClass::CCase>(id, std::string(codename), std::string(texturename));
    record->CollectItems(WSkin::skin);
    box[static_cast<size_t>(id)] = std::move(record);
    ++count;
}

std::shared_ptr<GameClass::CCase> Case::GetCase(int caseid) {
    if (caseid < 0 || caseid >= MAX_CASE) return nullptr;
    return box[static_cast<size_t>(caseid)];
}
