// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <atomic>

namespace morvane::text {

namespace {

// Holds the one translator of the whole process and fills the places in texts. Translate calls it
// when one is installed and otherwise puts the count into the English itself. The release store
// pairs with the acquire load, so a thread that sees the translator also sees what was written
// before it was installed.
std::atomic<Translator> installed{nullptr};

// The English source with its count, as Qt gives an untranslated text.
std::string English(const char* source, int n)
{
    std::string text(source);
    if (n < 0)
        return text;
    const std::string count = std::to_string(n);
    for (std::size_t at = text.find("%n"); at != std::string::npos; at = text.find("%n", at + count.size()))
        text.replace(at, 2, count);
    return text;
}

} // namespace

void SetTranslator(Translator translator)
{
    installed.store(translator, std::memory_order_release);
}

std::string Translate(const char* context, const char* source, const char* disambiguation, int n)
{
    // Loaded once, so the pointer tested is the one called.
    if (const Translator translator = installed.load(std::memory_order_acquire))
        return translator(context, source, disambiguation, n);
    return English(source, n);
}

std::string Arg(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Only one digit is read: %12 is place 1 followed by a 2. A % at the end is copied.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (k < args.size()) {
                text += *(args.begin() + k);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace morvane::text
