// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the rules in the player's language. The core writes each
// text in English and asks for it through Translate, which the window points
// at Qt's catalogues at its start; until then (and in the core's own tests)
// the English stands. The translation tools read every Translate call with a
// literal context and text as one of Qt's own, so the catalogues hold these
// texts beside the window's.

#include <initializer_list>
#include <string>
#include <string_view>

namespace morvane::text {

// The text in the player's language, UTF-8: context and source as Qt's
// QCoreApplication::translate takes them. With n >= 0 the text is a count's,
// and every %n in it reads n.
using Translator = std::string (*)(const char* context, const char* source, const char* disambiguation, int n);

// Installed once, before the first text is asked for; nullptr restores the
// English.
void SetTranslator(Translator translator);

std::string Translate(const char* context, const char* source, const char* disambiguation = nullptr, int n = -1);

// The pattern with %1 to %9 replaced by the arguments in one pass, so that
// an argument (a path, say) that holds a % is never read as a place of its
// own. A place without an argument stays as it is.
std::string Arg(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace morvane::text
