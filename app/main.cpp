// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the session's state, the application, the main
// window (which creates the hidden settings dialog), and the message loop.

#include "application.h"
#include "dialogs.h"
#include "jpeg_photo.h"
#include "outlet.h"
#include "platform_qt.h"
#include "session.h"
#include "single_instance.h"
#include "keeping.h"
#include "outside.h"
#include "tform1.h"
#include "translations.h"
#include "data_paths.h"

#include <QDir>
#include <QImageReader>
#include <QScreen>
#include <QStyleFactory>

#include <cstdlib>
#include <memory>

namespace {

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace morvane;
    GivePicturesMappingsOfTheirOwn();
    // The picture state exists before any window.
    auto session = std::make_unique<Session>();

    // The application's name, not a display name: Qt would append that to
    // every window's caption.
    QApplication::setApplicationName("Morvane");
    MorvaneApplication app(argc, argv);
    // The player's language, before the first text is made.
    const QStringList languages = WantedLanguages();
    InstallTranslations(app, languages);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // A photo copied to the clipboard may be far larger than Qt's default
    // limit of 128 MB for a picture it reads; the game takes up to 1 GiB.
    QImageReader::setAllocationLimit(1024);
    InstallFontFallbacks();

    const std::string program = ToNative(QCoreApplication::applicationFilePath());
    const std::string home = Environment("HOME").value_or(ToNative(QDir::homePath()));
    session->paths = MakePaths(program, DataDirFor(Environment("AppData"), Environment("XDG_DATA_HOME"), home));
    for (const QString& language : languages)
        session->paths.Languages.push_back(language.toStdString());

    // One game per data directory: a later start hands its photo or folder
    // to the running game and ends without writing anything.
    StartDecision start = DecideStart(session->paths.DataDir, argc > 1 ? argv[1] : std::string());
    if (start.role == StartDecision::Role::HandedOver)
        return 0;

    JpegDecoder decoder;
    QtSoundPlayer sound(session->paths.ExeDir);
    QtClipboard clipboard;
    DesktopOpener opener;
    QtDialogs dialogs;
    Outlet outlet(dialogs);
    app.ReportTo = &outlet;

    TForm1 form(*session, Services{decoder, sound, clipboard, opener, dialogs, outlet});
    dialogs.SetMainWindow(&form);
    if (start.role == StartDecision::Role::ReadOnly)
        form.Keeper().RefuseWrites(start.why);
    form.Outside().ListenForStarts(std::move(start.server));
    // A photo or a folder to open, as a file manager's "Open with" passes
    // it; QApplication has taken its own options out of argv already.
    if (argc > 1)
        form.Outside().SetOutsidePath(argv[1]);
    // Without a window manager nothing maximizes the window: it takes the
    // screen's free area itself. Sized before its creation, so that the
    // first photo starts decoding for that size as soon as it is found.
    if (const QScreen* screen = form.screen())
        form.setGeometry(screen->availableGeometry());
    outlet.Guarded([&] { form.FormCreate(); });
    form.showMaximized();
    const int rc = QApplication::exec();
    app.ReportTo = nullptr;
    return rc;
}
