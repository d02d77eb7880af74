// A small termbase for the program's tests: one user named after the
// login, English and German shown, three concepts.
#pragma once

#include <string>

// Makes the file; the user's name is given (the login name, or another).
bool MakeSampleTermBase(const std::string& path, const char* userName);
