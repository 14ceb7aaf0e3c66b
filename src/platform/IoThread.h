#pragma once
// The one thread that serves the caller's line: it waits in poll() on the
// wire and on a wake-up descriptor, moves bytes between the wire and two
// bounded queues, follows the carrier, and after every round lets the line's
// hardware model (the UART and its interrupts, or the FOSSIL) take its turn
// on this same thread. A sender may run a round of its own when no other is
// under way (RunRoundHere); otherwise the main program waits for the thread
// with bounded waits.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/SerialWire.h"

namespace kiv::platform {

class Uart8250;
class Pic8259Pair;

// How a driver waits for the line to move without spinning: take a mark,
// test the registers, and if not done wait for a round after the mark.
class LineWaiter {
 public:
  virtual ~LineWaiter() = default;
  virtual uint64_t Mark() = 0;
  virtual void WaitSince(uint64_t mark, int ms) = 0;
  // Runs a round of the line on the calling thread when no other thread is
  // in one; true when it moved bytes. A line without a thread of its own
  // does nothing here.
  virtual bool RunRoundHere() { return false; }
  // The program looks for what the caller sent: from here on the line is
  // served all the time.
  virtual void Listen() {}
};

// Waits round by round until done() holds or about `ms` pass; false when the
// time ran out first.
bool WaitOnLine(LineWaiter& waiter, const std::function<bool()>& done, int ms);

// Looks at the bytes read from the wire before they join the received
// queue, on the I/O thread: a protocol spoken on the wire takes its own
// bytes out there and hands on the caller's data alone.
class WireReader {
 public:
  virtual ~WireReader() = default;
  virtual void Take(const uint8_t* bytes, size_t count, std::deque<uint8_t>& data) = 0;
};

class IoThread final : public LineWaiter {
 public:
  // Runs on the I/O thread after every round; true when it stopped with
  // work left for want of room, so another round follows at once.
  using Pump = std::function<bool()>;
  static constexpr size_t kQueueSize = 4096;

  explicit IoThread(SerialWire& wire);
  ~IoThread();  // stops and joins
  IoThread(const IoThread&) = delete;
  IoThread& operator=(const IoThread&) = delete;

  void SetPump(Pump p);                         // before Start
  void SetOnInput(std::function<void()> f);    // bytes arrived or carrier lost
  void SetReader(WireReader& reader) { reader_ = &reader; }  // before Start
  void Start();  // the first round, and the thread from now on
  // The first round now, the thread only once the program first waits on
  // the line or looks for input (Listen): a screen drawn before that goes
  // out from the sender's own rounds, with no thread to start first.
  void StartOnDemand();
  void Listen() override;
  void Stop();
  // Stop at the program's end: the thread sends what it holds as for Stop,
  // then is left parked for the process's exit to end, so that its own
  // teardown (the C library's per-thread clean-up) maps no more pages.
  void StopAtEnd();
  void Wake();  // any thread: run another round soon

  // Queues (any thread).
  bool PopReceived(uint8_t& byte);
  size_t ReceivedCount();
  bool QueueSend(uint8_t byte);  // false when the send queue is full
  // As many of the bytes as there is room for, with one wake-up; how many.
  size_t QueueSend(const uint8_t* bytes, size_t count);
  size_t SendRoom();
  bool SendIdle();               // nothing left to write to the wire
  void PurgeSend();
  // Carrier: on while the far end is there; a serial device's DCD as well.
  bool Connected();
  ModemLines Modem();

  // Rounds finished so far; WaitSince blocks until a later one or ms pass.
  uint64_t Mark() override;
  void WaitSince(uint64_t mark, int ms) override;
  bool RunRoundHere() override;

 private:
  void Run();
  bool ThreadForStop();
  void ReadWire();
  void WriteWire();
  void Drop();
  void PollModem();
  void DrainOnStop();

  SerialWire& wire_;
  int wakeFd_ = -1;
  // A wake-up written and not yet read: the ones after it need no write of
  // their own, the round it starts sees their changes too.
  std::atomic<bool> wakeOwed_{false};
  std::thread thread_;
  std::mutex threadMutex_;               // starting and joining the thread
  std::atomic<bool> begun_{false};       // Start ran and Stop has not
  std::atomic<bool> running_{false};     // the thread has been started
  std::atomic<std::thread::id> threadId_{};  // set by the thread itself
  std::atomic<bool> stop_{false};
  std::atomic<bool> park_{false};  // the thread parks once it has sent what it held
  Pump pump_;
  std::function<void()> onInput_;
  WireReader* reader_ = nullptr;  // none: every byte is data

  // Held through a round's work on the line (the wire, the pump): a round
  // runs on the I/O thread, or on a sender that would otherwise wait for it.
  std::mutex roundMutex_;
  uint64_t moved_ = 0;  // bytes queued for the wire and written, under mutex_
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t rounds_ = 0;
  std::deque<uint8_t> received_, toSend_;
  bool connected_ = true;
  ModemLines modem_{true, true, true};
  bool gotInput_ = false;
  bool finished_ = false;  // the thread has sent what it held and touches nothing more
  std::atomic<bool> pumpOwed_{false};  // written in a round, read before the thread polls
};

// Ties a UART to the thread: moves bytes between its holding registers and
// the queues, feeds the modem lines into its modem status, and delivers its
// interrupt through the controllers, all on the I/O thread.
class UartWireLink {
 public:
  UartWireLink(IoThread& io, Uart8250& uart, Pic8259Pair& pics, SerialWire& wire);
  bool Pump();  // true when the send queue ran out of room mid-way

 private:
  IoThread& io_;
  Uart8250& uart_;
  Pic8259Pair& pics_;
};

}  // namespace kiv::platform
