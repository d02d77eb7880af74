// The strftime-like formatter behind the date classes, in the C locale.
#pragma once

#include <ctime>
#include <string>

// Expands the codes of COleDateTime::Format over the broken-down time;
// zone is what %z and %Z give (empty when unknown).
std::string AfxFormatBrokenDownTime(const struct tm& t, const char* format, const char* zone);

// %D days, %H %M %S hours, minutes and seconds of a span, %% a percent.
std::string AfxFormatSpan(long days, long hours, long minutes, long seconds, const char* format);
