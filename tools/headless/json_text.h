// Small helpers that write JSON text for the state log.
#pragma once

#include <string>

// Appends s (UTF-8 or ASCII) as a JSON string.
void json_append_string(std::string& out, const std::string& s);
// Appends "name": after a comma unless the object has just been opened.
void json_key(std::string& out, const char* name);
void json_int_field(std::string& out, const char* name, long long value);
