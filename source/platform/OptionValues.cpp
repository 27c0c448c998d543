/*
 * Strict readers of command-line text. ReadOption splits a `--name=value` argument and sorts the
 * name into a flag or a valued option. For a valued option without '=', it takes the value from
 * the next argument. ParseNumber and ParseSize accept a value only when all of its text parses.
 */
#include "platform/OptionValues.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace QuillonGL
{

namespace
{

constexpr int maxSide = 8192;

bool ParseSide(const char* begin, const char* end, int& value)
{
    // Six or more digits fail before summing, so the value cannot overflow. The leading-digit test
    // also rules out signs and spaces.
    if (begin == end || *begin < '0' || *begin > '9' || end - begin > 5)
        return false;
    value = 0;
    for (const char* c = begin; c != end; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
    }
    return value >= 1 && value <= maxSide;
}

} // namespace

bool ReadOption(int argc, const char* const* argv, int& i, const std::set<std::string>& flags,
                const std::set<std::string>& valued, std::set<std::string>& seen, std::string& name,
                std::string& value, std::string& error)
{
    name = argv[i];
    value.clear();
    bool hasValue = false;
    const size_t equals = name.find('=');
    // Only an argument starting with "--" is split, at its first '='. A single-dash argument is
    // matched whole, '=' included.
    if (name.rfind("--", 0) == 0 && equals != std::string::npos)
    {
        value = name.substr(equals + 1);
        name = name.substr(0, equals);
        hasValue = true;
    }
    if (flags.count(name) != 0)
    {
        if (hasValue)
            error = "option '" + name + "' takes no value";
        return !hasValue;
    }
    if (valued.count(name) == 0)
    {
        error = "unknown option '" + std::string(argv[i]) + "'";
        return false;
    }
    if (!seen.insert(name).second)
    {
        error = "option '" + name + "' given twice";
        return false;
    }
    if (!hasValue)
    {
        if (i + 1 >= argc)
        {
            error = "option '" + name + "' needs a value";
            return false;
        }
        // The next argument is taken as the value even when it looks like an option.
        value = argv[++i];
    }
    return true;
}

bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // Out-of-range text sets errno, and any trailing character leaves end short of the text's end.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const char* s = text.c_str();
    return ParseSide(s, s + x, width) && ParseSide(s + x + 1, s + text.size(), height);
}

} // namespace QuillonGL
