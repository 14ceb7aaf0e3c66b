#include "visit/Visit.h"

#include "encounters/Encounters.h"

namespace kiv::visit {

Visit::Visit(Kit& kit) : bar_(kit) {
  bar_.SetBumpHandler(&encounters::bumpInto);
  bar_.SetChatter(&encounters::barChatter);
}

}  // namespace kiv::visit
