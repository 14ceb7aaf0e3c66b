#pragma once
// A scene without a world: the bar's own writer and the line editors on the
// terminal kit (local screen and the caller's), records held here, scripted
// draws, keys from the test's keyboard queue. Encounter and game tests run
// on it; what the visit would do around them (redraws, the day's end) is
// counted instead.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bar/BarWriter.h"
#include "bar/Scene.h"
#include "door/Editors.h"
#include "platform/ExitChain.h"
#include "support/ScreenHelpers.h"
#include "support/TermKit.h"
#include "util/Text.h"
#include "util/Timing.h"

namespace kiv::test {

class FakeScene : public bar::Scene {
 public:
  FakeScene() : writer(tk.output, tk.input), editors(tk.tp.Get(), tk.output, tk.input) {
    writer.SetTick([this] { Tick(); });
    Draws().Script({});  // every draw must be scripted
    for (int k = 1; k <= bar::kCharacters; ++k) {
      cast[k].name = "Regular " + std::to_string(k);
      cast[k].topicCount = 5;
      cast[k].departureText = "`9Regular " + std::to_string(k) + " has gone home.";
    }
    caller.name = "Tester";
    caller.experience = 1000;
    caller.money = 1000;
  }
  FakeScene(const FakeScene&) = delete;
  FakeScene& operator=(const FakeScene&) = delete;

  // --- the test's side ---
  ScriptedRandom& Draws() { return tk.tp.random; }
  void Draws(const std::vector<Draw>& d) { Draws().Script(d); }
  void Keys(std::string_view keys) { tk.tp.keyboard.PushText(keys); }
  // Runs f as the program would: the exit code a halt ends it with, or -1.
  static int Run(const std::function<void()>& f) {
    try {
      f();
    } catch (const platform::ProgramEnd& e) {
      return e.code;
    }
    return -1;
  }
  bool Said(std::string_view text) const {
    for (const auto& s : said)
      if (util::StripCodes(s).find(text) != std::string::npos) return true;
    return false;
  }
  std::string MessageLine() const {
    std::string t = RowText(tk.tp.screen, 22).substr(14, 47);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  platform::TextScreen& Screen() { return tk.tp.screen; }

  TermKit tk;
  bar::BarWriter writer;
  door::Editors editors;
  host::PlayerRecord caller{};
  bar::BarPlayerRecord day{};
  bar::VisitFlags flags{};
  bar::Characters cast{};
  bar::Chickens racers{};
  std::string quote = "`3A quote from the bumper file.";
  bar::ScreenPos player{40, 15};
  uint8_t stepKey = 0;
  std::function<uint8_t(int, int)> cells = [](int, int) -> uint8_t { return 219; };  // open floor
  std::function<bool(const std::string&)> nameRule = [](const std::string& s) { return s.size() >= 3; };
  std::string typedName;  // what AskName gives back

  std::vector<std::string> said;      // every message, as given
  std::vector<std::string> uppers, lowers;  // every game line, as given
  std::vector<std::string> sections;  // every kivtxt.dat section shown
  std::vector<int> flashes;           // the backgrounds of every flash
  int ticks = 0, chatters = 0, redraws = 0, drawnAbove = 0, redrawnAbove = 0;
  bool dayEnded = false;

  // --- the scene ---
  void Say(std::string_view text) override {
    said.emplace_back(text);
    writer.ShowMessage(text);
  }
  void ShowUpper(std::string_view text) override {
    uppers.emplace_back(text);
    writer.ShowUpper(text);
  }
  void ShowLower(std::string_view text) override {
    lowers.emplace_back(text);
    writer.ShowLower(text);
  }
  uint8_t Key() override { return writer.WaitForUpperKey(); }
  uint8_t PlainKey() override { return tk.input.ReadChar(); }
  bool KeyWaiting() override { return tk.input.KeyWaiting(); }
  std::optional<uint8_t> KeyIfWaiting() override { return writer.UpperKeyIfWaiting(); }
  void Write(std::string_view text) override { writer.Write(text); }
  int Random(int n) override { return Draws().Next(n); }
  void Chatter() override { ++chatters; }
  host::PlayerRecord& Caller() override { return caller; }
  bar::BarPlayerRecord& Day() override { return day; }
  bar::VisitFlags& Flags() override { return flags; }
  const bar::BarCharacter& Character(int k) override { return cast[k]; }
  std::string Quote() override { return quote; }
  bar::Chickens& Racers() override { return racers; }
  bar::ScreenPos PlayerAt() const override { return player; }
  uint8_t CellAt(int col, int row) const override { return cells(col, row); }
  uint8_t StepKey() const override { return stepKey; }
  void Redraw() override { ++redraws; }
  void Flash(int background) override { flashes.push_back(background); }
  void DrawAbovePlayer(uint8_t) override { ++drawnAbove; }
  void RedrawAbovePlayer() override { ++redrawnAbove; }
  std::string AskName() override { return typedName; }
  bool SetNameIfValid(const std::string& typed) override {
    if (!nameRule(typed)) return false;
    caller.name = typed;
    return true;
  }
  void EndDay() override {
    day.secondsLeft = 0;
    dayEnded = true;
    platform::Halt(0);
  }
  void ShowSection(std::string_view name) override { sections.emplace_back(name); }
  void MoveCursor(int col, int row) override { tk.output.MoveCursor(col, row); }
  void ClearScreen() override { tk.output.ClearScreen(); }
  void SetBackground(int colour) override { tk.output.SetBackground(colour); }
  int32_t EditNumber(int col, int row, int width, int32_t start) override {
    return editors.EditNumber(col, row, width, 1, 15, start);
  }
  std::string AskText(int col, std::string_view prompt, int editCol, int width, const std::string& start) override {
    tk.output.MoveCursor(col, 22);
    writer.Write(prompt);
    std::string typed = start;
    editors.EditText(typed, editCol, 22, width, 1, 15, start);
    return typed;
  }
  void Pause(int32_t hundredths) override { util::Wait(tk.tp.clock, hundredths); }
  void Sleep(int ms) override { tk.tp.clock.Sleep(ms); }
  int32_t Hundredths() override { return util::HundredthsNow(tk.tp.clock); }
  void Tick() override { ++ticks; }

  // --- The other players and the planets (the Trader's look-ups) ---
  host::Roster roster{};
  host::PlanetNames planets{};
  std::map<int, host::PlayerRecord> others;  // the records TRADER.DAT holds whole
  std::vector<int> otherReads;              // every record asked for, in order
  // Adds a player to the roster; a record for him unless `recordThere` is false.
  host::PlayerRecord& AddPlayer(const std::string& name, int16_t location, bool recordThere = true) {
    int n = ++roster.count;
    roster.entry[n] = {name, location, 0};
    host::PlayerRecord& r = others[n];
    r.name = name;
    r.location = location;
    if (!recordThere) others.erase(n);
    return recordThere ? others[n] : scratch_;
  }
  void AddPlanets(int count) {
    for (int n = 1; n <= count; ++n) planets.name[n] = "Planet " + std::to_string(n);
    planets.count = count;
  }
  const host::Roster& Players() override { return roster; }
  const host::PlanetNames& Planets() override { return planets; }
  std::optional<host::PlayerRecord> OtherPlayer(int n) override {
    otherReads.push_back(n);
    auto it = others.find(n);
    if (it == others.end()) return std::nullopt;
    return it->second;
  }

 private:
  host::PlayerRecord scratch_{};
  // --- end of the look-ups ---
};

}  // namespace kiv::test
