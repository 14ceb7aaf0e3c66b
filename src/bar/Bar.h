#pragma once
// The visit: one caller's walk through the bar, from the start-up to the
// orderly end. Owns the bar's core pieces and is the scene the characters
// and games work on; what the player bumps into is handed to the bump
// handler the program wires in.
#include <cstdint>
#include <functional>
#include <string>

#include "bar/BarClock.h"
#include "bar/BarData.h"
#include "bar/BarScreen.h"
#include "bar/BarWriter.h"
#include "bar/FloorMap.h"
#include "bar/Scene.h"
#include "bar/VisitFlags.h"
#include "host/Records.h"
#include "term/PauseClock.h"

namespace kiv {
struct Kit;
}

namespace kiv::bar {

class Bar final : public Scene {
 public:
  explicit Bar(Kit& kit);

  // What walking into a cell that is not floor does (the encounters' dispatch).
  using BumpHandler = std::function<void(Scene&, int col, int row)>;
  void SetBumpHandler(BumpHandler bump) { bump_ = std::move(bump); }
  // The common answer of every encounter and game (the encounters' chatter).
  void SetChatter(std::function<void(Scene&)> chatter) { chatter_ = std::move(chatter); }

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

  // The scene.
  void Say(std::string_view text) override { writer.ShowMessage(text); }
  void ShowUpper(std::string_view text) override { writer.ShowUpper(text); }
  void ShowLower(std::string_view text) override { writer.ShowLower(text); }
  uint8_t Key() override { return writer.WaitForUpperKey(); }
  uint8_t PlainKey() override;
  bool KeyWaiting() override;
  std::optional<uint8_t> KeyIfWaiting() override { return writer.UpperKeyIfWaiting(); }
  void Write(std::string_view text) override { writer.Write(text); }
  int Random(int n) override;
  void Chatter() override {
    if (chatter_) chatter_(*this);
  }
  host::PlayerRecord& Caller() override;
  BarPlayerRecord& Day() override { return data.player; }
  VisitFlags& Flags() override { return flags; }
  const BarCharacter& Character(int k) override { return data.characters[k]; }
  std::string Quote() override { return data.randomQuote(); }
  Chickens& Racers() override { return data.chickens; }
  ScreenPos PlayerAt() const override { return player; }
  uint8_t CellAt(int col, int row) const override { return map.At(col, row); }
  uint8_t StepKey() const override;
  void Redraw() override;
  void Flash(int background) override;
  void DrawAbovePlayer(uint8_t glyph) override;
  void RedrawAbovePlayer() override;
  std::string AskName() override;
  bool SetNameIfValid(const std::string& typed) override;
  void EndDay() override;
  void ShowSection(std::string_view name) override;
  term::Output& Out() override;
  door::Editors& Editors() override;
  platform::Clock& Clock() override;
  void Tick() override { clock.Tick(Day().secondsLeft); }

  // --- The other players and the planets (the Trader's look-ups) ---
  const host::Roster& Players() override;
  const host::PlanetNames& Planets() override;
  std::optional<host::PlayerRecord> OtherPlayer(int n) override;
  // --- end of the look-ups ---

  // Floor keys and movement.
  void HandleFloorKey();
  void TryMove(Move m);

  // The start-up and the floor loop, apart for tests that drive a visit.
  void StartUp();
  void MainLoop();

 private:
  void OrderlyEnd();
  void CheckMailNotice();
  bool NewSecond();
  void FirePlasmaCannon();

  // The scene's clock: a pause shows the sysop's screen first and ends the
  // visit the moment the caller hangs up.
  term::PauseClock shownClock_;

  BumpHandler bump_;
  std::function<void(Scene&)> chatter_;
  int orderlyEndSlot_ = 0;
  int noticeSecond_ = -1;  // second of the day of the last look for the mail notice
};

}  // namespace kiv::bar
