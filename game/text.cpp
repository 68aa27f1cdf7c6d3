/// @file text.cpp Formatting of the game's texts.
#include "game/text.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <string>

#include <locale.h>

namespace {

// The game's numbers always have a '.' for the decimal point: a toolkit may set LC_NUMERIC from
// the user's environment, so the texts are formatted in the "C" locale of this thread.
class ClassicNumbers {
public:
    ClassicNumbers()
    {
        static const locale_t classic = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (classic)
            previous_ = ::uselocale(classic);
    }
    ~ClassicNumbers()
    {
        if (previous_)
            ::uselocale(previous_);
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

}  // namespace

std::string Format(const char* format, ...)
{
    const ClassicNumbers classic;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // Most texts fit a line: written once into a buffer on the stack, and once more only when
    // they do not.
    char line[256];
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::string result;
    if (length > 0 && static_cast<size_t>(length) < sizeof line) {
        result.assign(line, static_cast<size_t>(length));
    } else if (length > 0) {
        result.resize(static_cast<size_t>(length));
        std::vsnprintf(result.data(), result.size() + 1, format, again);
    }
    va_end(again);
    return result;
}
