#pragma once
// The visit: one caller's walk through the bar, from the start-up to the
// orderly end. Owns the bar's core pieces and is the scene the characters
// and games work on; what the player bumps into goes to the bump handler
// the program hands in, and the common answer to its chatter.
#include <cstdint>
#include <functional>
#include <string>

#include "bar/BarClock.h"
#include "bar/BarData.h"
#include "bar/BarScreen.h"
#include "bar/BarWriter.h"
#include "bar/Floor.h"
#include "bar/FloorMap.h"
#include "bar/Renamer.h"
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
  // What walking into a cell that is not floor does (the encounters' dispatch).
  using BumpHandler = std::function<void(Scene&, int col, int row)>;
  // The common answer of every encounter and game (the encounters' chatter).
  using ChatterHandler = std::function<void(Scene&)>;

  Bar(Kit& kit, BumpHandler bump, ChatterHandler chatter);

  // The whole visit; ends by throwing ProgramEnd like every way out.
  void Run();
  // The start-up and the floor loop, apart for tests that drive a visit.
  void StartUp();
  void MainLoop();
  void HandleFloorKey();

  // Where the bar's own files are (the folder of the program by default).
  void SetProgramDir(std::string dir) { data_.SetProgramDir(std::move(dir)); }
  int PlayerNumber() const { return playerNumber_; }
  // Counts the bar day's seconds from now on, as a view that costs nothing does.
  void RestartClock() { clock_.Restart(); }
  const FloorMap& Map() const { return map_; }
  // The face on the floor; tests put it beside a character through it.
  Floor& TheFloor() { return floor_; }

  // The dialogue.
  void Say(std::string_view text) override { writer_.ShowMessage(text); }
  void ShowUpper(std::string_view text) override { writer_.ShowUpper(text); }
  void ShowLower(std::string_view text) override { writer_.ShowLower(text); }
  uint8_t Key() override { return writer_.WaitForUpperKey(); }
  int Random(int n) override;
  void Chatter() override { chatter_(*this); }
  std::string Quote() override { return data_.RandomQuote(); }
  std::string AskText(int col, std::string_view prompt, int editCol, int width, const std::string& start) override;
  std::string AskName() override { return renamer_.Ask(Caller()); }

  // The ledger.
  host::PlayerRecord& Caller() override;
  BarPlayerRecord& Day() override { return data_.player; }
  VisitFlags& Flags() override { return flags_; }
  const BarCharacter& Character(int k) override { return data_.characters[k]; }
  Chickens& Racers() override { return data_.chickens; }
  bool SetNameIfValid(const std::string& typed) override { return renamer_.SetIfValid(Caller(), typed); }
  void EndDay() override;

  // The game screen.
  void MoveCursor(int col, int row) override;
  void ClearScreen() override;
  void SetBackground(int colour) override;
  void Write(std::string_view text) override { writer_.Write(text); }
  void ShowSection(std::string_view name) override;
  int32_t EditNumber(int col, int row, int width, int32_t start) override;
  uint8_t PlainKey() override;
  bool KeyWaiting() override;
  std::optional<uint8_t> KeyIfWaiting() override { return writer_.UpperKeyIfWaiting(); }
  void Pause(int32_t hundredths) override;
  void Sleep(int ms) override { shownClock_.Sleep(ms); }
  int32_t Hundredths() override;
  void Tick() override { clock_.Tick(Day().secondsLeft); }
  void Redraw() override;

  // The floor view.
  ScreenPos PlayerAt() const override { return floor_.At(); }
  uint8_t CellAt(int col, int row) const override { return map_.At(col, row); }
  uint8_t StepKey() const override { return floor_.StepKey(); }
  void Flash(int background) override;
  void DrawAbovePlayer(uint8_t glyph) override;
  void RedrawAbovePlayer() override { floor_.RedrawAbove(); }

  // The look-ups.
  const host::Roster& Players() override;
  const host::PlanetNames& Planets() override;
  std::optional<host::PlayerRecord> OtherPlayer(int n) override;

 private:
  friend void StatisticsView(Bar& bar);
  friend void HelpView(Bar& bar);
  friend int32_t FreeHoldSpace(Bar& bar);
  friend std::string StatisticsSheet(Bar& bar);

  void OrderlyEnd();
  void CheckMailNotice();
  bool NewSecond();
  void FirePlasmaCannon();

  Kit& kit_;
  BumpHandler bump_;
  ChatterHandler chatter_;
  BarWriter writer_;
  FloorMap map_;
  BarScreen screen_;
  Floor floor_;
  BarClock clock_;
  BarData data_;
  Renamer renamer_;
  VisitFlags flags_;
  // The games' clock: a pause shows the sysop's screen first and ends the
  // visit the moment the caller hangs up.
  term::PauseClock shownClock_;
  int playerNumber_ = 0;
  int orderlyEndSlot_ = 0;
  int noticeSecond_ = -1;  // second of the day of the last look for the mail notice
};

}  // namespace kiv::bar
