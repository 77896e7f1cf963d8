/*
 * Uses SQLite's progress handler, set to the shortest interval of one instruction, to keep other
 * threads' statements sleeping until the flag is released or the wait runs out.
 */
#include "support/WorkHeldUntilAsked.h"

#include <sqlite3.h>

#include <chrono>

#include "db/Database.h"

WorkHeldUntilAsked::WorkHeldUntilAsked(Database& db)
    : m_db(db), m_owner(std::this_thread::get_id()) {
    sqlite3_progress_handler(m_db.Handle(), 1, OnProgress, this);
}

WorkHeldUntilAsked::~WorkHeldUntilAsked() {
    sqlite3_progress_handler(m_db.Handle(), 0, nullptr, nullptr);
}

int WorkHeldUntilAsked::OnProgress(void* held) {
    auto& self = *static_cast<WorkHeldUntilAsked*>(held);
    if (std::this_thread::get_id() == self.m_owner) return 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!self.m_released && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Zero lets the statement go on, even when the wait ran out; another value would interrupt it.
    return 0;
}
