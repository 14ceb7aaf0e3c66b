#pragma once
// The four weapons of a fight. The tier bounds a blow's damage (1 to
// 10 x tier) and is also what the opponent draws up to its level.
#include <array>
#include <string_view>

namespace kiv::games {

struct Weapon {
  int tier;
  char key;                   // the player's menu key
  std::string_view menu;      // the menu entry
  std::string_view name;      // as the fight's lines name it
  std::string_view outbound;  // the player's shot, flying right
  std::string_view inbound;   // the opponent's shot, flying left
};

inline constexpr std::array<Weapon, 4> kWeapons{{
    {1, 'F', "`9[`!F`9]lying Fist", "fist", "`$--`4B", "`4(`#--"},
    {2, 'K', "`9[`!K`9]nife", "knife", "`$--`@\x1a", "`@\x1b`#--"},
    {3, 'G', "`9[`!G`9]un", "bolt", "`$--", "`#--"},
    {4, 'O', "`9[`!O`9]bliterator", "Power Blast", "`%<-=->", "`%<-=->"},
}};

inline const Weapon& WeaponOfTier(int tier) { return kWeapons[static_cast<size_t>(tier - 1)]; }

}  // namespace kiv::games
