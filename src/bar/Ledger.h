#pragma once
// The records a character or game changes: the caller's host record, the
// day's bar record, the visit's flags, the regulars and the chickens.
#include <cstdint>
#include <string>

#include "bar/BarRecords.h"
#include "bar/VisitFlags.h"
#include "host/Records.h"

namespace kiv::bar {

class Ledger {
 public:
  virtual ~Ledger() = default;

  virtual host::PlayerRecord& Caller() = 0;
  virtual BarPlayerRecord& Day() = 0;
  virtual VisitFlags& Flags() = 0;
  virtual const BarCharacter& Character(int k) = 0;
  virtual Chickens& Racers() = 0;  // kivmcr.dat's ten, [1..10]

  // The caller's new name, when it keeps to the renamer's rules.
  virtual bool SetNameIfValid(const std::string& typed) = 0;

  // The bar day is over for this player: no seconds left, and the bar
  // clock's closing ends the visit.
  virtual void EndDay() = 0;

  // The character's daily fields, k = 1..9.
  uint8_t& Present(int k) { return Day().present[k]; }
  int16_t& TopicOfDay(int k) { return Day().topicOfDay[k]; }
  int16_t& QuestState(int k) { return Day().questState[k]; }
};

}  // namespace kiv::bar
