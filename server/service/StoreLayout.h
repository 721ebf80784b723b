#pragma once

#include <sqlite3.h>

#include <string>

// The tables and columns of the players' file as this server lays it out, with the version kept in
// the file (PRAGMA user_version), and the steps that bring a file of an older layout forward.
//
// A change of layout (a table or a column added, renamed or dropped) changes the family's
// CREATE TABLE and adds a step to kSteps in StoreLayout.cpp: a file at the version before is then
// brought forward by the step, and one already at it is read as it stands.
namespace StoreLayout {

// The layout this server writes; a file of a higher version is a newer server's and is refused.
int version();

// Lays out a new file, or brings one of an older layout forward, in one transaction, and checks
// that the file then holds every table with exactly the columns the server reads and writes.
// Empty when it does; otherwise what differs, and the file is left as it was.
std::string settle(sqlite3* db);

}  // namespace StoreLayout
