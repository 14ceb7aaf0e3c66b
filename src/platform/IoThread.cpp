#include "platform/IoThread.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "platform/Pic8259.h"
#include "platform/Signals.h"
#include "platform/Uart8250.h"

namespace kiv::platform {

namespace {
// Where a thread left for the process's exit waits: nothing of its own is
// touched again, and its signals stay blocked.
[[noreturn]] void Park() {
  for (;;) pause();
}
}  // namespace

bool WaitOnLine(LineWaiter& waiter, const std::function<bool()>& done, int ms) {
  constexpr int kRoundMs = 20;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const uint64_t mark = waiter.Mark();
    if (done()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    waiter.WaitSince(mark, static_cast<int>(std::min<long>(left, kRoundMs)));
  }
}

IoThread::IoThread(SerialWire& wire) : wire_(wire) { wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

IoThread::~IoThread() {
  Stop();
  if (wakeFd_ >= 0) close(wakeFd_);
}

void IoThread::SetPump(Pump p) { pump_ = std::move(p); }
void IoThread::SetOnInput(std::function<void()> f) { onInput_ = std::move(f); }

void IoThread::Start() {
  StartOnDemand();
  Listen();
}

void IoThread::StartOnDemand() {
  std::lock_guard start(threadMutex_);
  if (begun_) return;
  stop_ = false;
  park_ = false;
  finished_ = false;
  // one round before anything waits, so the line's state is known at once
  PollModem();
  {
    std::lock_guard round(roundMutex_);
    pumpOwed_ = pump_ && pump_();
  }
  begun_ = true;
}

void IoThread::Listen() {
  if (running_ || !begun_) return;
  std::lock_guard start(threadMutex_);
  if (running_ || !begun_) return;
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

// A line whose thread never started has nothing of its own to tidy; what
// it still holds for the wire is sent by a thread started for the stop.
// False when there is no thread to stop.
bool IoThread::ThreadForStop() {
  if (!begun_) return false;
  if (!running_ && SendIdle()) {
    begun_ = false;
    return false;
  }
  Listen();
  return true;
}

void IoThread::Stop() {
  if (!ThreadForStop()) return;
  stop_ = true;
  Wake();
  std::lock_guard start(threadMutex_);
  if (thread_.joinable()) thread_.join();
  begun_ = running_ = false;
}

void IoThread::StopAtEnd() {
  if (!ThreadForStop()) return;
  park_ = true;
  stop_ = true;
  Wake();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return finished_; });
  lock.unlock();
  std::lock_guard start(threadMutex_);
  thread_.detach();
  begun_ = running_ = false;
}

void IoThread::Wake() {
  // Before the thread runs its first round sees every change; on the
  // thread itself the round under way sees it.
  if (!running_) return;
  if (!stop_ && std::this_thread::get_id() == threadId_.load()) return;
  if (wakeOwed_.exchange(true)) return;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
}

bool IoThread::PopReceived(uint8_t& byte) {
  std::lock_guard lock(mutex_);
  if (received_.empty()) return false;
  byte = received_.front();
  received_.pop_front();
  return true;
}

size_t IoThread::ReceivedCount() {
  std::lock_guard lock(mutex_);
  return received_.size();
}

bool IoThread::QueueSend(uint8_t byte) {
  {
    std::lock_guard lock(mutex_);
    if (!connected_) return true;  // nobody to send to: the byte is gone
    if (toSend_.size() >= kQueueSize) return false;
    toSend_.push_back(byte);
  }
  Wake();
  return true;
}

size_t IoThread::QueueSend(const uint8_t* bytes, size_t count) {
  {
    std::lock_guard lock(mutex_);
    if (!connected_) return count;  // nobody to send to: the bytes are gone
    count = std::min(count, kQueueSize - toSend_.size());
    toSend_.insert(toSend_.end(), bytes, bytes + count);
    moved_ += count;
  }
  if (count > 0) Wake();
  return count;
}

size_t IoThread::SendRoom() {
  std::lock_guard lock(mutex_);
  return connected_ ? kQueueSize - toSend_.size() : kQueueSize;
}

bool IoThread::SendIdle() {
  std::lock_guard lock(mutex_);
  return toSend_.empty();
}

void IoThread::PurgeSend() {
  std::lock_guard lock(mutex_);
  toSend_.clear();
}

bool IoThread::Connected() {
  std::lock_guard lock(mutex_);
  return connected_;
}

// Without modem lines the line is always clear to send: once the far end is
// gone its bytes are thrown away, so a sender is never held up waiting for a
// caller who has left. Only carrier detect follows the connection.
ModemLines IoThread::Modem() {
  std::lock_guard lock(mutex_);
  if (!wire_.HasModemLines()) return {connected_, true, true};
  return {connected_ && modem_.dcd, modem_.cts, modem_.dsr};
}

uint64_t IoThread::Mark() {
  std::lock_guard lock(mutex_);
  return rounds_;
}

void IoThread::WaitSince(uint64_t mark, int ms) {
  Listen();  // only the thread's rounds end the wait
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return rounds_ != mark; });
}

bool IoThread::RunRoundHere() {
  if (!begun_ || stop_) return false;
  std::unique_lock round(roundMutex_, std::try_to_lock);
  if (!round.owns_lock()) return false;
  uint64_t before;
  {
    std::lock_guard lock(mutex_);
    before = moved_;
  }
  pumpOwed_ = pump_ && pump_();
  WriteWire();
  bool moved, left;
  {
    std::lock_guard lock(mutex_);
    moved = moved_ != before;
    left = !toSend_.empty() || gotInput_;
  }
  round.unlock();
  // What the wire would not take yet, or a caller found gone, is the
  // thread's to follow.
  if (left || pumpOwed_) {
    Listen();
    Wake();
  }
  return moved;
}

void IoThread::Drop() {
  std::lock_guard lock(mutex_);
  if (connected_) gotInput_ = true;
  connected_ = false;
  toSend_.clear();
}

void IoThread::ReadWire() {
  uint8_t buf[1024];
  size_t room;
  {
    std::lock_guard lock(mutex_);
    room = kQueueSize - received_.size();
  }
  long n = wire_.Read(buf, room < sizeof buf ? room : sizeof buf);
  if (n == SerialWire::kGone) return Drop();
  if (n <= 0) return;
  std::lock_guard lock(mutex_);
  if (reader_)
    reader_->Take(buf, static_cast<size_t>(n), received_);
  else
    received_.insert(received_.end(), buf, buf + n);
  gotInput_ = true;
}

// Everything queued goes out in one write, as far as the wire takes it.
void IoThread::WriteWire() {
  uint8_t buf[kQueueSize];
  size_t n = 0;
  {
    std::lock_guard lock(mutex_);
    if (!connected_) return;
    n = std::min(sizeof buf, toSend_.size());
    std::copy_n(toSend_.begin(), n, buf);
  }
  if (n == 0) return;
  long done = wire_.Write(buf, n);
  if (done == SerialWire::kGone) return Drop();
  if (done <= 0) return;
  std::lock_guard lock(mutex_);
  toSend_.erase(toSend_.begin(), toSend_.begin() + std::min<long>(done, static_cast<long>(toSend_.size())));
  moved_ += static_cast<uint64_t>(done);
}

void IoThread::PollModem() {
  if (!wire_.HasModemLines()) return;
  ModemLines m = wire_.Modem();
  std::lock_guard lock(mutex_);
  if (m.dcd != modem_.dcd) gotInput_ = true;
  modem_ = m;
}

void IoThread::Run() {
  threadId_ = std::this_thread::get_id();
  // Signals belong to the main program; a failed write here must come back
  // as EPIPE, not end the process.
  sigset_t block;
  sigemptyset(&block);
  for (int s : {SIGPIPE, SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2}) sigaddset(&block, s);
  pthread_sigmask(SIG_BLOCK, &block, nullptr);

  while (!stop_) {
    bool conn, wantRead, wantWrite;
    {
      std::lock_guard lock(mutex_);
      conn = connected_;
      wantRead = conn && received_.size() < kQueueSize;
      wantWrite = conn && !toSend_.empty();
    }
    pollfd fds[3];
    int count = 0, readAt = -1, writeAt = -1;
    fds[count++] = {wakeFd_, POLLIN, 0};
    short readEvents = wantRead ? POLLIN : 0;
    short writeEvents = wantWrite ? POLLOUT : 0;
    if (wire_.ReadFd() == wire_.WriteFd()) {
      if (readEvents | writeEvents) {
        readAt = writeAt = count;
        fds[count++] = {wire_.ReadFd(), static_cast<short>(readEvents | writeEvents), 0};
      }
    } else {
      if (readEvents) {
        readAt = count;
        fds[count++] = {wire_.ReadFd(), readEvents, 0};
      }
      if (writeEvents) {
        writeAt = count;
        fds[count++] = {wire_.WriteFd(), writeEvents, 0};
      }
    }
    // A serial device's carrier changes without a poll event: look often.
    // A pump that stopped for want of room goes on as soon as the queue has
    // some again; nothing else would wake the thread for the bytes it left.
    int timeout = wire_.HasModemLines() && conn ? 200 : -1;
    if (pumpOwed_ && SendRoom() > 0) timeout = 0;
    poll(fds, count, timeout);
    std::unique_lock round(roundMutex_);
    if (fds[0].revents) {
      uint64_t v;
      [[maybe_unused]] ssize_t n = read(wakeFd_, &v, sizeof v);
      // Only after the read: a wake-up from here on writes again, and one
      // before it is seen by the round that follows.
      wakeOwed_ = false;
    }
    bool invalid = (readAt >= 0 && (fds[readAt].revents & POLLNVAL)) ||
                   (writeAt >= 0 && (fds[writeAt].revents & POLLNVAL));
    if (invalid) {
      Drop();  // the descriptor was never open, or was closed under us
    } else if (readAt >= 0 && (fds[readAt].revents & (POLLIN | POLLHUP | POLLERR))) {
      // a hang-up is read to its end of file; with no room left for what
      // may still be there, the far end is simply gone
      if (wantRead)
        ReadWire();
      else
        Drop();
    }
    if (writeAt >= 0 && writeAt != readAt && (fds[writeAt].revents & (POLLERR | POLLHUP))) Drop();
    if (writeAt >= 0 && (fds[writeAt].revents & POLLOUT)) WriteWire();
    PollModem();
    pumpOwed_ = pump_ && pump_();
    WriteWire();  // what the pump just produced goes out in this round
    bool input;
    {
      std::lock_guard lock(mutex_);
      ++rounds_;
      input = gotInput_;
      gotInput_ = false;
    }
    round.unlock();
    changed_.notify_all();
    if (input && onInput_) onInput_();
  }
  DrainOnStop();
  const bool park = park_;
  {
    // Told under the lock: once the waiter has it, this thread is done
    // with the object, which may then go.
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }
  if (park) Park();
}

// What was handed to the line before it was stopped still goes out, for a
// short while, to a caller who is slow to take it: the last screen of a visit
// should not be lost because the socket happened to be full.
void IoThread::DrainOnStop() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (!connected_ || toSend_.empty()) return;
    }
    if (HangupWatch::HangupSeen()) return;  // nobody left to read it
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{wire_.WriteFd(), POLLOUT, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return Drop();
    WriteWire();
  }
}

UartWireLink::UartWireLink(IoThread& io, Uart8250& uart, Pic8259Pair& pics, SerialWire& wire)
    : io_(io), uart_(uart), pics_(pics) {
  uart_.SetKick([&io] { io.Wake(); });
  uart_.SetLineSetup([&wire](uint16_t divisor, uint8_t lcr) {
    wire.SetLine(115200u / (divisor ? divisor : 1), lcr);
  });
  io_.SetPump([this] { return Pump(); });
}

// Runs until neither side moves: the driver's whole send ring passes
// through the transmitter in this one round, a FIFO's worth at a time.
bool UartWireLink::Pump() {
  // What the transmitter sends in this round, queued for the wire at once:
  // nothing reads the send queue until the round writes the wire.
  std::array<uint8_t, IoThread::kQueueSize> out;
  size_t taken = 0;
  // The modem lines as the round found them: a change shows in the next.
  // Only this thread fills the received queue and empties the send queue,
  // so what the round starts with bounds what it may move.
  ModemLines m = io_.Modem();
  uart_.SetModemInputs(m.dcd, m.cts, m.dsr);
  size_t toReceive = io_.ReceivedCount();
  const size_t room = std::min(io_.SendRoom(), out.size());
  for (size_t i = 0; i < 2 * IoThread::kQueueSize; ++i) {
    bool moved = false;
    uint8_t b;
    if (toReceive > 0 && uart_.ReadyForByte() && io_.PopReceived(b)) {
      --toReceive;
      uart_.ReceiveFromLine(b);
      moved = true;
    }
    if (const size_t n = taken < room ? uart_.TakeForLine(&out[taken], std::min(room - taken, uart::kFifoSize)) : 0) {
      taken += n;
      moved = true;
    }
    if (pics_.Deliver() == 0 && !moved) break;
  }
  const size_t queued = taken > 0 ? io_.QueueSend(out.data(), taken) : 0;
  return queued == room;
}

}  // namespace kiv::platform
