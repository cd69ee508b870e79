// SPDX-License-Identifier: GPL-3.0-or-later
#include "translations.h"

#include "text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace morvane {

namespace {

// Where qt_add_translations puts the game's catalogues.
const QString Catalogues = QStringLiteral(":/i18n");

std::string FromCatalogues(const char* context, const char* source, const char* disambiguation, int n)
{
    return QCoreApplication::translate(context, source, disambiguation, n).toStdString();
}

} // namespace

QStringList WantedLanguages(const QStringList& uiLanguages)
{
    QStringList wanted;
    for (const QString& tag : uiLanguages) {
        const QLocale locale(tag);
        // The texts are English: an English player, or one whose desktop
        // names no language, reads them as written.
        if (locale.language() == QLocale::English || locale.language() == QLocale::C)
            break;
        const QString language = QLocale::languageToCode(locale.language());
        for (const QString& name : {tag, language})
            if (!name.isEmpty() && !wanted.contains(name))
                wanted << name;
    }
    return wanted;
}

QString InstallTranslations(QCoreApplication& app, const QStringList& languages)
{
    text::SetTranslator(&FromCatalogues);
    auto game = std::make_unique<QTranslator>(&app);
    for (const QString& language : languages) {
        if (!game->load(QLocale(language), QStringLiteral("morvane"), QStringLiteral("_"), Catalogues))
            continue;
        const QString spoken = game->language();
        QCoreApplication::installTranslator(game.release());
        // Qt's own texts (the standard buttons, the folder dialog) in the
        // same language, where the system has them.
        auto qt = std::make_unique<QTranslator>(&app);
        if (qt->load(QLocale(spoken), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt.release());
        return spoken;
    }
    return {};
}

} // namespace morvane
