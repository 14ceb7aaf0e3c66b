/*
 * Keeps two fixed sets of pickup lines and hands out a view of the one asked for. The tables live
 * as long as the program, so the returned span stays valid and the caller has nothing to free. The
 * sets differ in length, 14 and 9, so a caller must take the count from the span.
 */
#include "encounters/PickupLines.h"

namespace kiv::encounters {

namespace {
// Every page leaves room for the page marker the hook-up puts after it.
const char* const kForVessaly[14] = {
    "`!\"`9Is it hot in here, or is it just you?`!\"",
    "`!\"`9Do you believe in love at first sight,|`9or should I walk past again?`!\"",
    "`!\"`9I lost my star map.  Could I borrow|`9the way to your heart?`!\"",
    "`!\"`9My shields go down|`9whenever you're around.`!\"",
    "`!\"`9Are you a hyperjump?  Because|`9my heart just skipped a sector.`!\"",
    "`!\"`9I'd cross the whole galaxy|`9to buy you one drink.`!\"",
    "`!\"`9Your eyes outshine|`9every sun in this sector.`!\"",
    "`!\"`9I'm not drunk.|`9I'm just... dazzled.`!\"",
    "`!\"`9Is that a tractor beam?|`9Because I can't get away.`!\"",
    "`!\"`9You must be a black hole.|`9I can't escape your pull.`!\"",
    "`!\"`9I've got a fast ship|`9and no plans for tonight.`!\"",
    "`!\"`9Come here often?|`9I mean... do you come here often?`!\"",
    "`!\"`9Hi.  I'm, uh...|`9I'm a trader.|`9I trade things.`!\"",
    "`!\"`9My cargo hold is empty,|`9and so is my heart.`!\"",
};

// The number must match the entries: with too few lines the rest would be null pointers, and the
// span would still include them.
const char* const kForTolbo[9] = {
    "`!\"`9Are you a modem?|`9Because I feel a connection.`!\"",
    "`!\"`9Since I saw you my heart|`9runs in turbo mode.`!\"",
    "`!\"`9Let's defragment our lives|`9together, Tolbo.`!\"",
    "`!\"`9Your place|`9or my mainframe?`!\"",
    "`!\"`9You've got more RAM|`9than any bartender I know.`!\"",
    "`!\"`9I'd never drag you|`9to the recycle bin.`!\"",
    "`!\"`9Wanna swap floppies sometime?`!\"",
    "`!\"`9You're the only one I'd let|`9into my root directory.`!\"",
    "`!\"`9Are you a virus?|`9You've crashed my whole system.|`9In a good way.`!\"",
};
}  // namespace

std::span<const char* const> PickupLines(bool forVessaly) {
  // The span takes its length from the array's declared size, so no separate count has to be kept
  // in step here.
  if (forVessaly) return kForVessaly;
  return kForTolbo;
}

}  // namespace kiv::encounters
