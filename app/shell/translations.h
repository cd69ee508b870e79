// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game in the player's language. The texts are written in English; at
// the start the game takes its own catalogue for the first language of the
// desktop's list that it speaks, and Qt's catalogue of the same language for
// the standard buttons and dialogs. English, or a language without a
// catalogue, leaves every text as it is written.

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace morvane {

// The desktop's languages (QLocale::system().uiLanguages(), which follows
// LANGUAGE, then LC_ALL, LC_MESSAGES and LANG) before the first English or
// untranslated one, each followed by its language alone ("de-AT", "de").
QStringList WantedLanguages(const QStringList& uiLanguages = QLocale::system().uiLanguages());

// Installs the catalogues on the application and points the core's texts at
// them. Returns the language of the game's catalogue ("de"), empty when the
// game speaks English.
QString InstallTranslations(QCoreApplication& app, const QStringList& languages = WantedLanguages());

} // namespace morvane
