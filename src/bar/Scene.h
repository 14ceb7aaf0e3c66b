#pragma once
// Every role of the visit together, as the floor's dispatch hands them out:
// each character and game takes only the roles it uses. The visit
// implements it; encounter and game tests use a small fake.
#include "bar/Dialogue.h"
#include "bar/FloorView.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "bar/Lookups.h"

namespace kiv::bar {

class Scene : public Dialogue, public Ledger, public GameScreen, public FloorView, public Lookups {};

}  // namespace kiv::bar
