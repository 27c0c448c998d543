#pragma once

#include <set>
#include <string>

namespace QuillonGL
{

// Values on the command lines of the show and its tools, read strictly: the whole text or nothing.

// Reads the option at argv[i], moving i past its value: `--name value` or `--name=value` for the names
// in `valued`, a bare name for those in `flags` (repeating one is harmless). False with `error` for an
// unknown name, a valued option given twice (`seen` keeps them), a flag with a value or a missing value.
bool ReadOption(int argc, const char* const* argv, int& i, const std::set<std::string>& flags,
                const std::set<std::string>& valued, std::set<std::string>& seen, std::string& name,
                std::string& value, std::string& error);

// A finite decimal number.
bool ParseNumber(const std::string& text, double& value);
// WIDTHxHEIGHT, each side a plain decimal from 1 to 8192 (beyond what the show's off-screen targets are
// meant for).
bool ParseSize(const std::string& text, int& width, int& height);

} // namespace QuillonGL
