// SPDX-License-Identifier: GPL-3.0-or-later
// The game in the player's language: the catalogue of the first language of
// the desktop's list that the game speaks, Qt's own beside it, English where
// there is none; and the files the game writes are the same in any language.

#include "fakes.h"
#include "terrbox.h"
#include "translations.h"

#include <QAccessible>
#include <QLabel>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// The catalogues of a language installed for one test, and taken away after.
class InLanguage {
public:
    explicit InLanguage(const QStringList& languages) : spoken(InstallTranslations(*qApp, languages)) {}
    ~InLanguage()
    {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>())
            delete translator;
    }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;

    const QString spoken;
};

QString AccessibleName(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

void ExchangeCells(Window& w, int a, int b)
{
    w.Click(a);
    w.Click(b);
}

struct Case {
    QStringList languages;
    QString spoken;
    QString select, newPuzzle, solved, errorCaption;
    // Qt's own word for a standard button, from its catalogue.
    QString cancel;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.languages.join(':').toStdString(); }
};

class Languages : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(Languages, TheModeButtonTheSolvedTextAndTheErrorBoxSpeakIt)
{
    const Case& c = GetParam();
    const InLanguage language(c.languages);
    EXPECT_EQ(language.spoken, c.spoken);

    Window w;
    w.form->FormCreate();
    ControlPanel& panel = w.form->Panel();
    EXPECT_EQ(panel.BSelect->text(), c.select);
    EXPECT_EQ(AccessibleName(panel.BSelect), c.select);
    w.PlayBoard(300, 200, 4, 4);
    EXPECT_EQ(panel.BSelect->text(), c.newPuzzle);
    EXPECT_EQ(AccessibleName(panel.BSelect), c.newPuzzle);
    w.Swap(0, 1);
    ExchangeCells(w, 0, 1);
    EXPECT_EQ(panel.LCount->text(), c.solved);
    EXPECT_EQ(AccessibleName(panel.LCount), c.solved);

    TErrBox box("Old file not loaded", nullptr);
    EXPECT_EQ(box.windowTitle(), c.errorCaption);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), c.cancel);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, Languages,
    ::testing::Values(
        Case{{"de-DE", "de"}, "de", "Auswählen", "Neues Puzzle", "Gelöst!", "Fehlermeldung", "Abbrechen"},
        Case{{"fr"}, "fr", "Choisir", "Nouveau puzzle", "Résolu !", "Message d'erreur", "Annuler"},
        Case{{"es-MX", "es"}, "es", "Elegir", "Nuevo puzle", "¡Resuelto!", "Mensaje de error", "Cancelar"},
        // The first language with a catalogue is the one spoken.
        Case{{"pt", "fr"}, "fr", "Choisir", "Nouveau puzzle", "Résolu !", "Message d'erreur", "Annuler"},
        // A language without a catalogue, and none at all: English, Qt's too.
        Case{{"pt"}, "", "Select", "New Puzzle", "Solved!", "Error Message", "Cancel"},
        Case{{}, "", "Select", "New Puzzle", "Solved!", "Error Message", "Cancel"}),
    [](const ::testing::TestParamInfo<Case>& param) {
        return param.param.languages.isEmpty() ? std::string("none")
                                              : param.param.languages.join('_').replace('-', '_').toStdString();
    });

// The desktop's list stops at English: a player who reads English first
// reads the game in English, whatever follows.
TEST(Languages, TheWantedLanguagesEndAtTheFirstEnglishOne)
{
    const struct {
        QStringList desktop;
        QStringList wanted;
    } cases[] = {
        {{"de-DE"}, {"de-DE", "de"}},
        {{"de-Latn-AT", "de-AT", "de"}, {"de-Latn-AT", "de", "de-AT"}},
        {{"pt", "de"}, {"pt", "de"}},
        {{"en-GB", "de"}, {}},
        {{"de", "en-US", "fr"}, {"de"}},
        {{"C"}, {}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WantedLanguages(c.desktop), c.wanted) << c.desktop.join(':').toStdString();
}

// What a German game writes, an English one reads the same: the settings
// file holds no word of the player's language.
TEST(Languages, ASettingsFileWrittenInGermanIsTheSameInEnglish)
{
    const auto play = [](const DataDir& d) {
        Window w(d.dir());
        w.form->FormCreate();
        w.PlayBoard(300, 200, 6, 5);
        w.session.picture.Name = "Beach.jpg";
        w.game().SetOption(Option::Group, false);
        w.Swap(7, 12);
        w.Swap(20, 21);
        ExchangeCells(w, 20, 21);
        w.form->FormClose();
    };
    DataDir german, english;
    {
        const InLanguage language({"de"});
        ASSERT_EQ(language.spoken, "de");
        play(german);
    }
    play(english);
    EXPECT_EQ(ReadAll(german.ini()), ReadAll(english.ini()));
    EXPECT_EQ(ReadAll(german.bmp()), ReadAll(english.bmp()));

    Window w(german.dir());
    w.form->FormCreate();
    ASSERT_TRUE(w.form->Start().RestoreOld());
    w.Resize(1920, 1017);
    w.form->FormActivate();
    EXPECT_FALSE(w.game().SetupMode());
    EXPECT_EQ(w.game().board().Order()[7], 12);
    EXPECT_EQ(w.form->Panel().LShuf->text(), "Mixed");
    EXPECT_EQ(w.form->Panel().LPixNum->text(), "Restored Picture= Beach.jpg");
    EXPECT_EQ(w.form->Panel().BSelect->text(), "New Puzzle");
    EXPECT_TRUE(w.dialogs.reports.empty());
}
