#include <nlohmann/json.hpp>

#include "stats/Renderers.h"
#include "stats/ShownText.h"

namespace kiv::stats {

namespace {

// Keys in the order a reader expects them, not sorted.
using Json = nlohmann::ordered_json;

Json Visitor(const VisitorRow& v) {
  Json quests = Json::array();
  for (const auto& q : v.quests) quests.push_back({{"character", Utf8Of(q.character)}, {"state", q.state}});
  return {{"number", v.number},
          {"name", Utf8Of(v.name)},
          {"secondsLeft", v.secondsLeft},
          {"inPod", v.inPod},
          {"quests", quests}};
}

Json Chicken(const ChickenRow& c) {
  return {{"name", Utf8Of(c.name)}, {"wins", c.wins},   {"losses", c.losses},   {"odds", c.odds},
          {"speed", c.speed},       {"power", c.power}, {"stamina", c.stamina}};
}

}  // namespace

// Every text is turned from code page 437 into UTF-8 first, so the
// document is always valid UTF-8.
std::string JsonReport(const BarReport& r) {
  Json visitors = Json::array(), chickens = Json::array();
  for (const auto& v : r.visitors) visitors.push_back(Visitor(v));
  for (const auto& c : r.chickens) chickens.push_back(Chicken(c));
  const Json doc = {{"bar", Utf8Of(r.barName)},
                    {"date", Utf8Of(r.date)},
                    {"hostDay", r.hostDay},
                    {"visitors", visitors},
                    {"chickens", chickens}};
  return doc.dump(2) + "\n";
}

}  // namespace kiv::stats
