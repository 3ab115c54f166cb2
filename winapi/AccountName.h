#pragma once
// The account the program runs as, from the system's user database (getpwuid_r).

#include <string>

// The account's login name; empty when the database has no entry for it.
std::string AccountName();
