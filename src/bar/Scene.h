#pragma once
// What an encounter or a game may use of the visit: the message line, the
// key reader that keeps the bar clock ticking, draws, the caller's record,
// the day's record, the visit's flags, the screen helpers. The visit
// implements it; encounter and game tests use a small fake.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bar/BarRecords.h"
#include "bar/BarScreen.h"
#include "bar/VisitFlags.h"
#include "host/Records.h"

namespace kiv::platform {
class Clock;
}
namespace kiv::term {
class Output;
}
namespace kiv::door {
class Editors;
}

namespace kiv::bar {

class Scene {
 public:
  virtual ~Scene() = default;

  // Dialogue: the paged message line, the two game lines, and keys read
  // with the clock ticking, letters in upper case, the keypad's digits as
  // direction codes.
  virtual void Say(std::string_view text) = 0;
  virtual void ShowUpper(std::string_view text) = 0;
  virtual void ShowLower(std::string_view text) = 0;
  virtual uint8_t Key() = 0;
  // The kit's own key reader, the key as typed (no keypad directions), and
  // whether a key is waiting, for the games that read without waiting.
  virtual uint8_t PlainKey() = 0;
  virtual bool KeyWaiting() = 0;
  // The bar's key (as Key gives it) if one is waiting, without waiting: a
  // byte that is no key is dropped and gives nothing.
  virtual std::optional<uint8_t> KeyIfWaiting() = 0;
  // Text in the bar's colour codes at the cursor, no line end.
  virtual void Write(std::string_view text) = 0;

  virtual int Random(int n) = 0;

  // The bar's common answer when the player declines or answers what an
  // encounter does not handle: maybe a floor event, then a quote.
  virtual void Chatter() = 0;

  // The caller's host record and the day's bar record, as they are changed.
  virtual host::PlayerRecord& Caller() = 0;
  virtual BarPlayerRecord& Day() = 0;
  virtual VisitFlags& Flags() = 0;
  virtual const BarCharacter& Character(int k) = 0;
  virtual std::string Quote() = 0;
  virtual Chickens& Racers() = 0;  // kivmcr.dat's ten, [1..10]

  // Where the player stands, the key of the step that brought them here,
  // and the floor's cell code at a map place.
  virtual ScreenPos PlayerAt() const = 0;
  virtual uint8_t CellAt(int col, int row) const = 0;
  virtual uint8_t StepKey() const = 0;

  // The screen helpers of the events beside the player.
  virtual void Redraw() = 0;                 // clear and draw the bar screen
  virtual void Flash(int background) = 0;    // clear in a colour, then black, then redraw
  virtual void DrawAbovePlayer(uint8_t glyph) = 0;
  virtual void RedrawAbovePlayer() = 0;

  // The renamer's editor on the message line, and its rules for a name.
  virtual std::string AskName() = 0;
  virtual bool SetNameIfValid(const std::string& typed) = 0;

  // The bar day is over for this player: no seconds left, and the bar
  // clock's closing ends the visit.
  virtual void EndDay() = 0;

  // The fight's and the games' own screens and waits.
  virtual void ShowSection(std::string_view name) = 0;  // a section of kivtxt.dat
  virtual term::Output& Out() = 0;
  virtual door::Editors& Editors() = 0;
  virtual platform::Clock& Clock() = 0;
  virtual void Tick() = 0;  // one tick of the bar's day

  // --- The other players and the planets (the Trader's look-ups) ---
  // The roster and the planet names as loaded at the start of the visit.
  virtual const host::Roster& Players() = 0;
  virtual const host::PlanetNames& Planets() = 0;
  // Player n's record as TRADER.DAT holds it now; nothing when that record
  // is not in the file whole.
  virtual std::optional<host::PlayerRecord> OtherPlayer(int n) = 0;
  // --- end of the look-ups ---

  // The character's daily fields, k = 1..9.
  uint8_t& Present(int k) { return Day().present[k]; }
  int16_t& TopicOfDay(int k) { return Day().topicOfDay[k]; }
  int16_t& QuestState(int k) { return Day().questState[k]; }
};

}  // namespace kiv::bar
