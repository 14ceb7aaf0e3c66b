#pragma once
// An encounter or game run the way the floor's dispatch runs it: every role
// it takes is the one scene. `&OnScene<encounters::JunkDealer>` fits where a
// table of cases keeps one function of the scene.
#include "bar/Scene.h"

namespace kiv::test {

template <class... Roles>
void CallOnScene(void (*f)(Roles&...), bar::Scene& scene) {
  f(static_cast<Roles&>(scene)...);
}

template <auto F>
void OnScene(bar::Scene& scene) {
  CallOnScene(F, scene);
}

}  // namespace kiv::test
