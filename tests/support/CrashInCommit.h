#pragma once

#include <functional>

// Runs database work in a child process that dies at a chosen page write of
// the open database file, and checks what the file holds afterwards.
namespace CrashInCommit {

// Runs the work (true when it succeeded) in child processes on new connections
// to the file of App::db: once to the end, then ended by _exit at the first,
// a middle and the last page write of the main file that it makes. After each
// death the file must open with the key, pass the quick check and hold either
// every row that it held before the work or every row that the finished work
// left. App::db is connected to the file again afterwards.
void ExpectAllOrNothing(const std::function<bool()>& work);

}  // namespace CrashInCommit
