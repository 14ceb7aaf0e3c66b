#pragma once
// A fake scene that answers for the player: a key for every page marker on
// the message line, and the test's answers, one each time a prompt waits
// and the caller's line holds nothing.
// A prompt with no answer left fails the test at once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/FakeScene.h"
#include "support/MessageFit.h"

namespace kiv::test {

struct AnsweringScene : FakeScene {
  AnsweringScene() {
    QuestState(7) = 4;  // no floor events today: the common answer draws only its quote
    tk.tp.keyboard.SetPump([this] { Feed(); });
  }
  // The keys for the prompts to come, in order.
  void Answers(std::string_view keys) { answers_ += keys; }
  bool AllAnswered() const { return next_ == answers_.size(); }
  // The caller's bytes, sent once the message line shows `prompt` (a text
  // of the prompt's message, on any of its pages).
  void AtPrompt(std::string_view prompt, std::string_view bytes) {
    prompt_ = prompt;
    bytes_ = bytes;
  }
  // Runs f; every message it showed must fit the message line.
  int Play(const std::function<void()>& f) {
    int code = Run(f);
    for (const std::string& m : said) EXPECT_EQ(MessageOverrun(m), "") << m;
    return code;
  }

 private:
  void Feed() {
    if (tk.tp.keyboard.Pending()) return;
    // Sent as soon as the prompt's message shows, on whichever page: a page
    // marker before it is answered from the keyboard, which is read first.
    if (!prompt_.empty() && MessageLine().find(prompt_) != std::string::npos) {
      tk.line.Queue(bytes_);
      prompt_.clear();
    }
    if (RowText(Screen(), 22).find("[MORE]") != std::string::npos) {
      tk.tp.keyboard.Push(' ');  // the sysop's keyboard is read before the caller's line
      return;
    }
    if (!tk.line.incoming.empty()) return;  // the caller's bytes answer first
    if (next_ < answers_.size()) {
      tk.tp.keyboard.Push(static_cast<uint8_t>(answers_[next_++]));
      return;
    }
    ADD_FAILURE() << "a key was asked for with no answer left; the line shows: " << RowText(Screen(), 22);
    throw std::logic_error("no answer left");
  }

  std::string answers_;
  size_t next_ = 0;
  std::string prompt_, bytes_;
};

// The draws of a fight the player wins with the fist in ten blows of 10,
// the opponent of `level` striking back with a fist for 1 each time.
inline std::vector<Draw> WonFight(int level) {
  std::vector<Draw> d;
  for (int i = 0; i < 10; ++i) {
    d.push_back({10, 9});
    if (i < 9) {
      d.push_back({level, 0});
      d.push_back({10, 0});
    }
  }
  return d;
}
inline const char* WonFightKeys() { return "FFFFFFFFFF"; }

// The draws of a fight the player loses: fist blows of 1, answered by the
// opponent's strongest blow at `level` for 40 (at level 4: three rounds).
inline std::vector<Draw> LostFight(int level) {
  std::vector<Draw> d;
  const int rounds = (100 + 10 * level - 1) / (10 * level);
  for (int i = 0; i < rounds; ++i) {
    d.push_back({10, 0});
    d.push_back({level, level - 1});
    d.push_back({10 * level, 10 * level - 1});
  }
  return d;
}

}  // namespace kiv::test
