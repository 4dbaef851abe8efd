// The critical-error trap the directory and drive services put around their DOS calls,
// so that a disk error (drive door open, no disk, write-protected disk, unreadable
// sector) comes back as an error code instead of the abort/retry/fail prompt.
#pragma once

#include <cstdint>

#include "machine/dos.h"

namespace marquee {

// Installing remembers the vector in force and points it at the trap with the flag at
// 0; destroying puts the remembered vector back, on every way out of the routine.
class CriticalErrorTrap final : public CriticalErrorHandler {
 public:
  explicit CriticalErrorTrap(Dos& dos) : dos_(dos), previous_(dos.CriticalErrorVector()) {
    dos_.SetCriticalErrorVector(this);
  }
  ~CriticalErrorTrap() override { dos_.SetCriticalErrorVector(previous_); }
  CriticalErrorTrap(const CriticalErrorTrap&) = delete;
  CriticalErrorTrap& operator=(const CriticalErrorTrap&) = delete;

  // Entered by DOS inside the failing call: records the code + 1, calls nothing.
  void OnCriticalError(std::uint8_t critical_code) override {
    flag_ = static_cast<std::uint8_t>(critical_code + 1);
  }

  // Applied after every DOS call: once a critical error has happened, the call counts
  // as failed with 19 + the critical-error code, whatever DOS returned.
  std::uint16_t Check(std::uint16_t dos_result) const {
    return flag_ != 0 ? static_cast<std::uint16_t>(18 + flag_) : dos_result;
  }
  std::uint8_t flag() const { return flag_; }

 private:
  Dos& dos_;
  CriticalErrorHandler* previous_;
  std::uint8_t flag_ = 0;
};

}  // namespace marquee
