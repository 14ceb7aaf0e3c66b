#pragma once
// The visit: one caller's walk through the bar, from the start-up to the
// orderly end. Owns the bar's core pieces; the characters and games work on
// it through the helpers below.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "bar/BarClock.h"
#include "bar/BarData.h"
#include "bar/BarScreen.h"
#include "bar/BarWriter.h"
#include "bar/FloorMap.h"
#include "bar/VisitFlags.h"
#include "host/Records.h"

namespace kiv {
struct Kit;
}

namespace kiv::bar {

class Bar {
 public:
  explicit Bar(Kit& kit);

  // The whole visit; ends by throwing ProgramEnd like every way out.
  void Run();

  Kit& kit;
  BarWriter writer;
  FloorMap map;
  BarScreen screen;
  BarClock clock;
  BarData data;
  VisitFlags flags;
  ScreenPos player{67, 20};
  ScreenPos previous{0, 0};
  Move moveDirection = Move::None;
  int playerNumber = 0;

  // The caller's host record and bar day, as the encounters change them.
  host::PlayerRecord& Caller();
  BarPlayerRecord& Day();
  uint8_t& Present(int k);
  int16_t& TopicOfDay(int k);
  int16_t& QuestState(int k);
  int TopicCount(int k);
  std::string CharacterName(int k);
  std::string DepartureText(int k);
  std::string Quote();

  // Dialogue through the message line; keys with the clock ticking.
  void Say(std::string_view text) { writer.ShowMessage(text); }
  uint8_t Key() { return writer.WaitForUpperKey(); }
  int Random(int n);
  static std::string Commas(int32_t n) { return BarWriter::NumberWithCommas(n); }
  // A host record amount after a gain or a loss: a player at the end of the
  // range stays there instead of wrapping round to the other end.
  static int32_t Plus(int32_t amount, int64_t change) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{amount} + change, INT32_MIN, INT32_MAX));
  }
  // The direction code of the step that brought the player into a table.
  uint8_t StepKey() const;

  // Screen helpers for the events that appear beside the player.
  void Redraw();                       // clear the screen and draw the bar screen
  void Flash(int background);          // clear in a colour, then black, then redraw
  void DrawAbovePlayer(uint8_t glyph);
  void RedrawAbovePlayer();
  std::string AskName();               // the rename editor on the message line
  bool SetNameIfValid(const std::string& typed);

  // Floor keys and movement.
  void HandleFloorKey();
  void TryMove(Move m);
  void Tick() { clock.Tick(Day().secondsLeft); }

  // The start-up and the floor loop, apart for tests that drive a visit.
  void StartUp();
  void MainLoop();

 private:
  void OrderlyEnd();
  void CheckMailNotice();
  bool NewSecond();
  void FirePlasmaCannon();

  int orderlyEndSlot_ = 0;
  int noticeSecond_ = -1;  // second of the day of the last look for the mail notice
};

}  // namespace kiv::bar
