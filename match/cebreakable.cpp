/*
 * Counts health down; the hit that uses it up hides the object and throws ten gibs, and with no
 * CFuncBreakable the health stays 0, so damage does nothing.
 */
#include "match/cebreakable.h"

#include "match/Controll.h"

static engine::ComponentType<cebreakable> kCebreakableType("cebreakable");

void cebreakable::Awake() {
    ent = GetComponent<CFuncBreakable>();
    if (ent) health = ent->health;
}

void cebreakable::ReceiveDamage(int attacker, int damage) {
    if (health <= 0) return;
    health -= damage;
    if (health > 0) return;
    health = 0;
    gameObject()->SetActive(false);
    Vector3 dir;
    if (attacker == -1 && Controll::csCam) dir = Controll::csCam->transform()->forward();
    gibs(ent ? ent->gibmodel : std::string(), transform()->localPosition(), 10, dir);
}
