/*
 * Hands the bar its encounter callbacks.
 */
#include "visit/Visit.h"

#include "bar/Scene.h"
#include "encounters/Encounters.h"

namespace kiv::visit {

// The one scene fills all three BarChatter parameters.
Visit::Visit(Kit& kit)
    : bar_(kit, &encounters::BumpInto, [](bar::Scene& scene) { encounters::BarChatter(scene, scene, scene); }) {}

}  // namespace kiv::visit
