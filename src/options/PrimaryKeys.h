#pragma once

// The primary-key set-up of the match keys.
namespace PrimaryKeys {

// Marks every match key of the database in one statement: a key holding a
// blank is taken to be a name and becomes secondary, every other key primary.
// Only rows whose mark changes are written. False when the database refused
// (already reported).
bool MarkAll();

}  // namespace PrimaryKeys
