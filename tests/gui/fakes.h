// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Doubles of the platform pieces, and a main window built on them.

#include "board_view.h"
#include "control_panel.h"
#include "file_error.h"
#include "gate.h"
#include "game_seam.h"
#include "jpeg_photo.h"
#include "keeping.h"
#include "outlet.h"
#include "outside.h"
#include "picture_source.h"
#include "platform.h"
#include "platform_qt.h"
#include "records.h"
#include "scratch_dir.h"
#include "session.h"
#include "settings_block.h"
#include "settings_codec.h"
#include "stage.h"
#include "start_sequence.h"
#include "tform1.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace morvane::test {

// Decodes done on the game's own thread and on the background one.
struct DecodeCounts {
    std::atomic<int> game{0};
    std::atomic<int> background{0};
};

// A photo slow to decode: it offers a first look, and its decodes in the
// background wait at the gate until the test opens it, then fail when told.
struct SlowDecode {
    Gate gate;
    bool fail = false;
};

// A photo held whole; a decode that needs at most half of it in both
// directions gets it halved, as a decoder's reduced scales would give it.
class FakePhoto : public Photo {
public:
    FakePhoto(QImage picture, DecodeCounts& counts, std::thread::id gameThread,
              std::shared_ptr<SlowDecode> slow = nullptr)
        : picture_(std::move(picture)), counts_(counts), gameThread_(gameThread), slow_(std::move(slow))
    {
    }
    QSize FullSize() const override { return picture_.size(); }
    // An eighth of the photo in both directions, as a decoder's 1/8 scale.
    QImage FirstLook(QSize, const std::atomic<bool>*) const override
    {
        return slow_ ? picture_.scaled(picture_.size() / 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : QImage();
    }
    QImage Decode(QSize atLeast, const std::atomic<bool>*) const override
    {
        const bool game = std::this_thread::get_id() == gameThread_;
        ++(game ? counts_.game : counts_.background);
        if (slow_ && !game) {
            slow_->gate.Arrive();
            slow_->gate.WaitOpen();
            if (slow_->fail)
                throw FileError::CannotRead("slow.jpg", "Premature end of JPEG file");
        }
        const QSize half = picture_.size() / 2;
        if (!atLeast.isEmpty() && atLeast.width() <= half.width() && atLeast.height() <= half.height())
            return picture_.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return picture_;
    }
    std::string ContentKey() const override { return ContentKeyOf(picture_); }

private:
    QImage picture_;
    DecodeCounts& counts_;
    std::thread::id gameThread_;
    std::shared_ptr<SlowDecode> slow_;
};

// Photos by path; a path it does not know is not a JPEG. The game's own
// reads are listed in `decoded`, the background ones in `prefetched`.
class FakeDecoder : public PictureDecoder {
public:
    std::map<std::string, QImage> pictures;
    // Photos slow to decode, by path.
    std::map<std::string, std::shared_ptr<SlowDecode>> slow;
    std::vector<std::string> decoded;
    DecodeCounts decodes;
    // Whether the background has tried to read the photo.
    bool ReadInBackground(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        return std::find(prefetched_.begin(), prefetched_.end(), path) != prefetched_.end();
    }
    // How many reads the background made.
    int ReadsInBackground()
    {
        std::lock_guard lock(mutex_);
        return static_cast<int>(prefetched_.size());
    }
    std::shared_ptr<const Photo> Read(const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        (std::this_thread::get_id() == main_ ? decoded : prefetched_).push_back(path);
        const auto it = pictures.find(path);
        if (it == pictures.end())
            throw FileError::CannotRead(path, "Not a JPEG file: starts with 0x00 0x00");
        const auto slowOne = slow.find(path);
        return std::make_shared<FakePhoto>(it->second, decodes, main_,
                                           slowOne == slow.end() ? nullptr : slowOne->second);
    }

private:
    std::mutex mutex_;
    std::vector<std::string> prefetched_;
    const std::thread::id main_ = std::this_thread::get_id();
};

class FakeSound : public SoundPlayer {
public:
    std::vector<std::string> played;
    void Play(const std::string& file) override { played.push_back(file); }
};

class FakeClipboard : public Clipboard {
public:
    QImage image;
    bool HasBitmap() override { return !image.isNull(); }
    QImage Bitmap() override { return image; }
};

class FakeOpener : public DocumentOpener {
public:
    std::vector<std::string> opened;
    bool Open(const std::string& path) override
    {
        opened.push_back(path);
        return false;
    }
};

class FakeDialogs : public Dialogs {
public:
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::string> reports;
    std::optional<std::string> directory;
    void ShowErr(const std::string& text) override { errors.push_back(text); }
    void Message(const std::string& text, const std::string& caption) override { messages.emplace_back(text, caption); }
    std::optional<std::string> ChooseDirectory(const std::string&) override { return directory; }
    void ReportError(const std::string& text) override { reports.push_back(text); }
};

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(const IniRec& r)
{
    return Bytes(r.Bytes().begin(), r.Bytes().end());
}

// The settings the game holds, as the file it would write (sealed).
inline IniRec InMemory(const SavedGame& saved)
{
    return BlockOf(saved.CurrentSettings());
}

// A data directory of its own ("AppData"/Morvane/) for a test.
struct DataDir {
    QTemporaryDir tmp;
    std::string dir() const { return tmp.path().toStdString() + "/Morvane/"; }
    std::string ini() const { return dir() + "Morvane.ini"; }
    std::string bmp() const { return dir() + "Last.Bmp"; }
    void Prepare() const { QDir().mkpath(QString::fromStdString(dir())); }
    void Store(const IniRec& r) const
    {
        Prepare();
        WriteAll(ini(), BytesOf(r));
    }
    IniRec OnDisk() const;
};

// The settings file at path as it is on disk now, read back as a block; a
// file that is not one block's size fails the test and gives an empty one.
inline IniRec OnDisk(const std::string& path)
{
    IniRec r;
    const Bytes bytes = ReadAll(path);
    if (!r.Assign(bytes))
        ADD_FAILURE() << path << " holds " << bytes.size() << " bytes";
    return r;
}

inline IniRec DataDir::OnDisk() const
{
    return morvane::test::OnDisk(ini());
}

// The records file at path as the game reads it; nothing when it is no
// records file (or not there).
inline std::optional<Records> RecordsOnDisk(const std::string& path)
{
    const Bytes bytes = ReadAll(path);
    return Records::Parse(std::string(bytes.begin(), bytes.end()));
}

// A settings block holding a saved 6 x 5 puzzle of "Beach.jpg" (300 x 200)
// in reversed order.
inline IniRec SavedPuzzleBlock(const std::string& photoDir = "/opt/morvane/", QSize picture = QSize(300, 200))
{
    IniRec r = IniRec::NewBlock(photoDir);
    r.SetHaveSaved(true);
    r.SetSavedCols(6);
    r.SetSavedRows(5);
    r.SetSavedPixW(static_cast<int16_t>(picture.width()));
    r.SetSavedPixH(static_cast<int16_t>(picture.height()));
    for (int i = 0; i < 30; ++i)
        r.SetSavedOrder(i, static_cast<int16_t>(29 - i));
    r.SetSavedPixName("Beach.jpg");
    r.Seal();
    return r;
}

// A picture whose every pixel tells where it lies: red = x, green = y.
inline QImage CoordinateImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, 77));
    return img;
}

struct Window {
    Session session;
    FakeDecoder decoder;
    FakeSound sound;
    FakeClipboard clipboard;
    FakeOpener opener;
    FakeDialogs dialogs;
    Outlet outlet{dialogs};
    std::unique_ptr<TForm1> form;

    explicit Window(const std::string& dataDir = "/nonexistent/Morvane/")
    {
        session.paths = MakePaths("/opt/morvane/morvane", dataDir);
        form = std::make_unique<TForm1>(session, Services{decoder, sound, clipboard, opener, dialogs, outlet});
        session.saved.UseSettings(NewSettings("/p/"));
    }
    Game& game() { return session.game; }
    SavedGame& saved() { return session.saved; }
    void Resize(int w, int h)
    {
        form->resize(w, h);
        form->FormResize();
    }
    // A board of cols x rows fitted to a picture, in play, every piece home.
    void PlayBoard(int picW, int picH, int cols, int rows)
    {
        Resize(1920, 1017);
        game().SetOption(Option::Lock, false);
        HomeBoard(cols, rows);
        game().RequestDeal(false);
        session.picture.Pix = CoordinateImage(picW, picH);
        form->Stage().AdjPixSiz();
        form->Stage().DrawPreview();
        form->Stage().SetMode(false);
    }
    // Every piece home on a grid of cols x rows.
    void HomeBoard(int cols, int rows)
    {
        std::vector<int16_t> order(static_cast<std::size_t>(cols * rows));
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int16_t>(i);
        GameSeam::DealArranged(game(), cols, rows, order);
    }
    // The settings as they are with another move count or piece count, as
    // a settings file could hold them; the board stays.
    void SetMoves(int16_t moves)
    {
        Settings settings = saved().CurrentSettings();
        settings.moves = moves;
        saved().UseSettings(settings);
    }
    void SetPieceCount(int16_t count)
    {
        Settings settings = saved().CurrentSettings();
        settings.options.pieceCount = count;
        saved().UseSettings(settings);
    }
    // A left click at the centre of a cell of the board in play.
    void Click(int cell)
    {
        const Geometry& g = game().geometry();
        const CellPos p = g.CellXY[static_cast<std::size_t>(cell)];
        form->IPuzzleMouseDown(Qt::LeftButton, p.col * g.CellW + g.CellW / 2, p.row * g.CellH + g.CellH / 2);
    }
    // Exchanges the pieces of two cells without a move: a deal of that
    // arrangement.
    void Swap(int a, int b)
    {
        const BoardState& board = game().board();
        std::vector<int16_t> order(board.Order().begin(), board.Order().begin() + game().PieceCount());
        std::swap(order[static_cast<std::size_t>(a)], order[static_cast<std::size_t>(b)]);
        GameSeam::DealArranged(game(), board.Cols(), board.Rows(), order);
    }
};

// The picture as a JPEG file's bytes, as Qt writes it at quality 90.
inline Bytes Jpeg(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 90))
        ADD_FAILURE() << "Qt cannot write a JPEG";
    return Bytes(data.begin(), data.end());
}

// The main window with the real JPEG loader (or a decoder around it) and
// the doubles of everything else.
template <class Decoder = JpegDecoder>
struct RealWindowWith {
    Session session;
    Decoder decoder;
    FakeSound sound;
    FakeClipboard clipboard;
    FakeOpener opener;
    FakeDialogs dialogs;
    Outlet outlet{dialogs};
    std::unique_ptr<TForm1> form;

    explicit RealWindowWith(const std::string& dataDir)
    {
        session.paths = MakePaths("/opt/morvane/morvane", dataDir);
        form = std::make_unique<TForm1>(session, Services{decoder, sound, clipboard, opener, dialogs, outlet});
        form->resize(1920, 1017);
        form->FormResize();
    }
    Game& game() { return session.game; }
    SavedGame& saved() { return session.saved; }
};
using RealWindow = RealWindowWith<>;

} // namespace morvane::test
