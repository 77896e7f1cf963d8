#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// The recursive mutex of the one connection. It also knows whether the calling
// thread holds it, so that the column reads of rows stepped under the lock do
// not take it again.
class ConnectionMutex {
  public:
    void lock() {
        m_mutex.lock();
        Own();
    }
    bool try_lock() {
        if (!m_mutex.try_lock()) return false;
        Own();
        return true;
    }
    void unlock() {
        if (--m_depth == 0) m_owner.store(std::thread::id(), std::memory_order_relaxed);
        m_mutex.unlock();
    }
    // Only the holder ever finds its own id here: it stores it itself and
    // clears it before it lets go.
    bool HeldByThisThread() const {
        return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }

  private:
    void Own() {
        if (m_depth++ == 0) m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }

    std::recursive_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    int m_depth = 0;  // guarded by m_mutex
};
