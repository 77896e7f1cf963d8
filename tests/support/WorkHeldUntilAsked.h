#pragma once

#include <atomic>
#include <thread>

class Database;

// While it lives, a statement that runs on another thread than the one that
// made it (the worker of long work) waits at its start until Release, that is
// until the box of the work has been asked where the work stands: so a Cancel
// at the box's first ask reaches a work however short it is. It waits a few
// seconds at most. Hold makes the next work wait again.
class WorkHeldUntilAsked {
  public:
    explicit WorkHeldUntilAsked(Database& db);
    ~WorkHeldUntilAsked();
    WorkHeldUntilAsked(const WorkHeldUntilAsked&) = delete;
    WorkHeldUntilAsked& operator=(const WorkHeldUntilAsked&) = delete;

    void Hold() { m_released = false; }
    void Release() { m_released = true; }

  private:
    static int OnProgress(void* held);

    Database& m_db;
    const std::thread::id m_owner;
    std::atomic<bool> m_released{false};
};
