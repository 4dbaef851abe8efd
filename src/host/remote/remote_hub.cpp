#include "host/remote/remote_hub.h"

#include <algorithm>

namespace marquee {

void RemoteHub::AddChangeListener(std::function<void()> listener) {
  const std::lock_guard lock(mutex_);
  listeners_.push_back(std::move(listener));
}

bool RemoteHub::Submit(const RemoteCommand& command) {
  {
    const std::lock_guard lock(mutex_);
    if (waiting_.size() >= kMaxWaiting) {
      ++dropped_;
      return false;
    }
    waiting_.push_back(command);
    ++submitted_;
  }
  if (command_wake_) command_wake_();
  return true;
}

std::uint64_t RemoteHub::submitted() const {
  const std::lock_guard lock(mutex_);
  return submitted_;
}

RemoteStatus RemoteHub::Status() const {
  PrompterStatus prompter;
  OperatorView view;
  Nanos now = 0;
  {
    const std::lock_guard lock(mutex_);
    prompter = prompter_;
    view = view_;
    now = reported_at_;
  }
  // The clock is read outside the lock; the timeline never goes back behind a report.
  if (clock_) now = std::max(now, clock_());
  return ComposeStatus(prompter, view, now);
}

std::uint64_t RemoteHub::serial() const {
  const std::lock_guard lock(mutex_);
  return serial_;
}

std::uint64_t RemoteHub::dropped() const {
  const std::lock_guard lock(mutex_);
  return dropped_;
}

void RemoteHub::NoteCarriedOut() {
  const std::lock_guard lock(mutex_);
  ++carried_out_;
}

void RemoteHub::NoteNotForScreen() {
  const std::lock_guard lock(mutex_);
  ++not_for_screen_;
}

void RemoteHub::NoteOverflow() {
  const std::lock_guard lock(mutex_);
  ++dropped_;
}

RemoteHub::Outcomes RemoteHub::outcomes() const {
  const std::lock_guard lock(mutex_);
  return {submitted_, dropped_, carried_out_, not_for_screen_};
}

void RemoteHub::TakeCommands(std::vector<RemoteCommand>& out) {
  const std::lock_guard lock(mutex_);
  out.insert(out.end(), waiting_.begin(), waiting_.end());
  waiting_.clear();
}

bool RemoteHub::TakeCommand(RemoteCommand& out) {
  const std::lock_guard lock(mutex_);
  if (waiting_.empty()) return false;
  out = waiting_.front();
  waiting_.erase(waiting_.begin());
  return true;
}

bool RemoteHub::HasCommands() const {
  const std::lock_guard lock(mutex_);
  return !waiting_.empty();
}

void RemoteHub::Report(const PrompterStatus& prompter, Nanos now) {
  {
    const std::lock_guard lock(mutex_);
    reported_at_ = now;
    if (prompter == prompter_) return;
    prompter_ = prompter;
    ++serial_;
  }
  Changed();
}

void RemoteHub::SetOperatorView(const OperatorView& view) {
  {
    const std::lock_guard lock(mutex_);
    if (view == view_) return;
    view_ = view;
    ++serial_;
  }
  Changed();
}

void RemoteHub::Changed() {
  // The listeners are fixed before the servers start, so they are read without the lock.
  for (const auto& listener : listeners_) listener();
}

}  // namespace marquee
