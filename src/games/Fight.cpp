// The fight's turns: the player's move, then the opponent's, until one side
// has no health left.
#include "games/Fight.h"

#include <algorithm>

#include "bar/Dialogue.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "games/FightScreen.h"

namespace kiv::games {

namespace {
constexpr int kFullHealth = 100;
constexpr int kRunPause = 100;  // hundredths

struct Duel {
  bar::Dialogue& talk;
  bar::Ledger& books;
  bar::GameScreen& screen;
  FightScreen picture;
  int level;
  int you = kFullHealth, them = kFullHealth;
};

// The weapon the key picks, or none for a key that picks nothing: one not
// on the menu, or a weapon not carried (the obliterator once fired).
const Weapon* Picked(const bar::VisitFlags& f, uint8_t key) {
  switch (key) {
    case 'F': return &WeaponOfTier(1);
    case 'K': return f.knifeCarried ? &WeaponOfTier(2) : nullptr;
    case 'G': return f.gunCarried ? &WeaponOfTier(3) : nullptr;
    case 'O': return f.rhinoBombCarried ? &WeaponOfTier(4) : nullptr;
    default: return nullptr;
  }
}

void RunAway(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  screen.Redraw();
  talk.Say("`9Chicken!  Looks like you're out for today...");
  screen.Pause(kRunPause);
  books.EndDay();
}

uint8_t UpperKey(bar::GameScreen& screen) {
  uint8_t k = screen.PlainKey();
  return (k >= 'a' && k <= 'z') ? static_cast<uint8_t>(k - 'a' + 'A') : k;
}

void PlayerMove(Duel& d) {
  d.talk.ShowUpper("`9Your Move...");
  const Weapon* w = nullptr;
  while (!w) {
    const uint8_t key = UpperKey(d.screen);
    if (key == 'R') RunAway(d.talk, d.books, d.screen);
    w = Picked(d.books.Flags(), key);
  }
  if (w->key == 'O') d.books.Flags().rhinoBombCarried = false;  // good for one blow
  d.picture.PlayerFires(*w);
  const int damage = d.talk.Random(10 * w->tier) + 1;
  d.them -= damage;
  d.picture.Damage(damage);
}

void OpponentMove(Duel& d) {
  const Weapon& w = WeaponOfTier(d.talk.Random(d.level) + 1);
  d.picture.OpponentFires(w);
  const int damage = d.talk.Random(10 * w.tier) + 1;
  d.you -= damage;
  d.picture.Damage(damage);
}
}  // namespace

void Fight(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, std::string_view opponent, int level) {
  Duel d{talk, books, screen, FightScreen(talk, books, screen, opponent), std::clamp(level, 1, 4)};
  d.picture.SetUp();
  // A side with no health left makes no more moves: a beaten opponent never
  // strikes back.
  while (true) {
    d.picture.Healths(d.you, d.them);
    PlayerMove(d);
    if (d.them <= 0) break;
    d.picture.Healths(d.you, d.them);
    OpponentMove(d);
    if (d.you <= 0) break;
  }
  d.you = std::max(d.you, 0);
  d.them = std::max(d.them, 0);
  d.picture.Healths(d.you, d.them);
  if (d.you == 0) InstyPod(talk, books, screen);
  screen.Redraw();
  talk.Say("`9Way to go!  You killed `0" + std::string(opponent) + "`9!|`%");
}

}  // namespace kiv::games
