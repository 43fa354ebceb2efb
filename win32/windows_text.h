// Text across the system's edge: UTF-8 inside the program, UTF-16 at every
// call into Windows.
#pragma once

#include <string>
#include <string_view>

// Text that is not valid UTF-8 keeps U+FFFD in place of what is wrong.
std::wstring Wide(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD: the only text it can be shown as.
std::string Utf8(std::wstring_view wide);
// As Utf8, but false for text with an unpaired surrogate (a file name the
// program could not name again), leaving utf8 empty.
bool ExactUtf8(std::wstring_view wide, std::string& utf8);
