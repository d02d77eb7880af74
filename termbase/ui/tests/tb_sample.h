// A small termbase for the program's tests: one user named after the
// login, English and German shown, three concepts.
#pragma once

#include <string>

// A file of that name in the test's own folder.
std::string TestPath(const char* name);

// The login name: the program opens a termbase as the user named so.
std::string LoginName();

// Makes the file; the user's name is given (the login name, or another).
bool MakeSampleTermBase(const std::string& path, const char* userName);

// Adds fields to a sample termbase: "Definition" (text, 1), "Domain" (pick
// list of several values, 2: "Computing", "Office &amp; Home", "Hardware"),
// "Note" (text, 3, not shown) and "Status" (pick list of one value, 4:
// "approved", "draft"). User 1 shows 1, 2 and 4 for English; keyboard
// (concept 1) has a definition and the domains Computing and Hardware.
bool AddSampleFields(const std::string& path);
