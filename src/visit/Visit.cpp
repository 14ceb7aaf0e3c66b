#include "visit/Visit.h"

#include "bar/Scene.h"
#include "encounters/Encounters.h"

namespace kiv::visit {

Visit::Visit(Kit& kit)
    : bar_(kit, &encounters::bumpInto, [](bar::Scene& scene) { encounters::barChatter(scene, scene, scene); }) {}

}  // namespace kiv::visit
