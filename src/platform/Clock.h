#pragma once
// The DOS clock: time of day and date. No code above the platform reads the
// system time itself. Waits sleep; they never spin.
#include <cstdint>
#include <functional>

namespace kiv::platform {

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredth = 0;
  int32_t Hundredths() const { return ((hour * 60 + minute) * 60 + second) * 100 + hundredth; }
  static TimeOfDay FromHundredths(int32_t h);
  bool operator==(const TimeOfDay&) const = default;
};

struct Date {
  int year = 2000, month = 1, day = 1;
  int dayOfWeek = 6;  // 0 = Sunday
  bool operator==(const Date&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
  virtual Date Today() = 0;
  // Sleeps for the given milliseconds.
  virtual void Sleep(int ms) = 0;
  // Gives up the processor until input may be waiting (the caller's line or
  // the keyboard says so) or at most ms milliseconds pass.
  virtual void WaitForInput(int ms) = 0;
  // Waits up to ms for what `attempt` waits on. attempt(t) tries, blocking
  // at most t milliseconds of real time itself, and says whether it is done.
  // A clock whose time is not the system's tries, sleeps, and tries again.
  virtual bool WaitOn(const std::function<bool(int ms)>& attempt, int ms) {
    if (attempt(0)) return true;
    Sleep(ms);
    return attempt(0);
  }

  // Runs at the start of every Sleep and WaitForInput: the caller's line
  // hands what it has queued to the wire before the program stops to wait.
  void SetBeforeWait(std::function<void()> f) { beforeWait_ = std::move(f); }

 protected:
  void BeforeWait() {
    if (beforeWait_) beforeWait_();
  }

 private:
  std::function<void()> beforeWait_;
};

// Real time of day; WaitForInput blocks on the platform's input signal.
class InputSignal;
class SystemClock final : public Clock {
 public:
  explicit SystemClock(InputSignal* signal = nullptr) : signal_(signal) {}
  TimeOfDay Now() override;
  Date Today() override;
  void Sleep(int ms) override;
  void WaitForInput(int ms) override;
  bool WaitOn(const std::function<bool(int ms)>& attempt, int ms) override;

 private:
  InputSignal* signal_;
};

// For tests: time stands still except that every wait advances it at once.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(TimeOfDay t = {12, 0, 0, 0}, Date d = {}) : now_(t), date_(d) {}
  TimeOfDay Now() override { return now_; }
  Date Today() override { return date_; }
  void Sleep(int ms) override {
    BeforeWait();
    Advance(ms);
  }
  void WaitForInput(int ms) override {
    BeforeWait();
    Advance(ms);
  }

  void Set(TimeOfDay t) { now_ = t; }
  void SetDate(Date d) { date_ = d; }
  // Moves time forward; crossing midnight moves the date by one day.
  void Advance(int ms);
  int64_t TotalWaitedMs() const { return waited_; }

 private:
  TimeOfDay now_;
  Date date_;
  int subMs_ = 0;
  int64_t waited_ = 0;
};

}  // namespace kiv::platform
