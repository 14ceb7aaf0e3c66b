#include "visit/Visit.h"

#include "bar/Scene.h"
#include "encounters/Encounters.h"

namespace kiv::visit {

Visit::Visit(Kit& kit) : bar_(kit) {
  bar_.SetBumpHandler(&encounters::bumpInto);
  bar_.SetChatter([](bar::Scene& s) { encounters::barChatter(s, s, s); });
}

}  // namespace kiv::visit
