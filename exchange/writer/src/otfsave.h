#pragma once

#include <string>

#include "afx/cstring.h"

// Puts the bytes in place of the file at path: written beside it first and
// renamed over it, so that a failed write (a full disk) leaves the old file
// as it was. FALSE with the message in error when opening or writing failed.
int SaveOTFBytes(const CString& path, const std::string& bytes, CString& error);
