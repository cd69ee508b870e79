// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_block.h"
#include "settings_codec.h"

#include <gtest/gtest.h>

#include <vector>

using namespace morvane;

TEST(IniRec, NewBlockHoldsTheDefaultsAndNothingElse)
{
    const IniRec r = IniRec::NewBlock("/opt/morvane/");
    EXPECT_EQ(r.PhotoDir(), "/opt/morvane/");
    EXPECT_TRUE(r.SoundOn());
    EXPECT_TRUE(r.DeepOn());
    EXPECT_TRUE(r.LockOn());
    EXPECT_TRUE(r.GroupOn());
    EXPECT_FALSE(r.RandomOn());
    EXPECT_FALSE(r.NumsOn());
    EXPECT_FALSE(r.GoodOn());
    EXPECT_FALSE(r.HaveSaved());
    EXPECT_EQ(r.PieceCount(), 9);
    EXPECT_EQ(r.Moves(), 0);
    EXPECT_EQ(r.Marker(), 0x26);

    // Every byte outside the fields set above is zero.
    const auto bytes = r.Bytes();
    // The text starts with a length byte, so the 13 characters fill offsets 1 to 13 and the first
    // byte past them is 14.
    const std::size_t dirEnd = 1 + std::string("/opt/morvane/").size();
    for (std::size_t i = 0; i < IniRec::Size; ++i) {
        // Skips the text, the four switches that are on, the marker at 1034 and the low byte of
        // the piece count at 1038. The checksum is still expected to be zero, as the block has not
        // been sealed.
        if (i < dirEnd || (i >= 1024 && i <= 1027) || i == 1034 || i == 1038)
            continue;
        EXPECT_EQ(bytes[i], 0) << "offset " << i;
    }
}

TEST(IniRec, ChecksumOfAMarkerOnlyBlockIsTheMarkerShiftedUp)
{
    IniRec r;
    r.SetMarker(0x26);
    r.Seal();
    const auto b = r.Bytes();
    // The checksum fills the last 8 bytes. The marker lies at 1034 = 129 x 8 + 2, so it is byte 2
    // of its word and turns up as byte 2 of the sum.
    const std::vector<uint8_t> sum(b.begin() + 4088, b.end());
    EXPECT_EQ(sum, (std::vector<uint8_t>{0x00, 0x00, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(r.IsValid());

    // The XOR of all 512 words of a sealed block is zero.
    IniRec n = IniRec::NewBlock("/x/");
    n.Seal();
    uint64_t all = 0;
    // The checksum equals the XOR of the 511 words before it, so taking it in as well cancels
    // everything out.
    for (std::size_t off = 0; off < IniRec::Size; off += 8) {
        uint64_t w = 0;
        // Goes from the highest byte down, which puts the word together as little-endian on any
        // machine.
        for (int i = 7; i >= 0; --i)
            w = (w << 8) | n.Bytes()[off + static_cast<std::size_t>(i)];
        all ^= w;
    }
    EXPECT_EQ(all, 0u);
}

TEST(IniRec, AnyChangedByteBreaksTheSealedBlock)
{
    IniRec r = IniRec::NewBlock("/x/");
    r.Seal();
    // The last offset lies in the checksum itself, which must be covered too. Flipping one bit
    // changes exactly one bit of the XOR, so the change cannot cancel out.
    for (std::size_t off : {std::size_t{0}, std::size_t{300}, std::size_t{1034}, std::size_t{2000}, std::size_t{4095}}) {
        std::vector<uint8_t> bytes(r.Bytes().begin(), r.Bytes().end());
        bytes[off] ^= 0x40;
        IniRec changed;
        ASSERT_TRUE(changed.Assign(bytes));
        EXPECT_FALSE(changed.IsValid()) << "offset " << off;
    }
}

// A block of zeros has a checksum of zero and would match by itself; the marker is what keeps such
// a block from being taken as valid.
TEST(IniRec, MarkerMustBeSetEvenWithAMatchingChecksum)
{
    IniRec r;
    r.Seal();
    EXPECT_FALSE(r.IsValid());
}

TEST(IniRec, AssignTakesExactlyOneBlock)
{
    IniRec r;
    EXPECT_FALSE(r.Assign(std::vector<uint8_t>(4095)));
    EXPECT_FALSE(r.Assign(std::vector<uint8_t>(4097)));
    // Assign looks at the size alone. This block lacks the marker and is still taken, so callers
    // have to ask IsValid themselves.
    EXPECT_TRUE(r.Assign(std::vector<uint8_t>(4096, 7)));
    EXPECT_EQ(r.Bytes()[4000], 7);
}

TEST(IniRec, FieldsLieAtTheirOffsetsLittleEndian)
{
    IniRec r;
    r.SetPieceCount(0x0102);
    r.SetMoves(-2);
    r.SetSavedCols(6);
    r.SetSavedRows(5);
    r.SetSavedPixW(static_cast<int16_t>(0xABCD));
    r.SetSavedPixH(0x1234);
    r.SetSavedOrder(0, 0x0506);
    r.SetSavedOrder(399, 0x0708);
    r.SetCheckSum(0x1122334455667788ull);
    r.SetRandomOn(true);
    r.SetNumsOn(true);
    r.SetGoodOn(true);
    r.SetHaveSaved(true);
    const auto b = r.Bytes();
    struct Case { std::size_t off; uint8_t lo; uint8_t hi; };
    // Each order slot takes two bytes from 1054 on, so slot 399 lies at 1054 + 798 = 1852, right
    // before the columns at 1854. The moves of -2 are 0xFFFE and therefore start with 0xFE.
    for (const Case c : {Case{1038, 0x02, 0x01}, {1858, 0xFE, 0xFF}, {1854, 6, 0}, {1856, 5, 0}, {1860, 0xCD, 0xAB},
                         {1862, 0x34, 0x12}, {1054, 0x06, 0x05}, {1054 + 798, 0x08, 0x07}, {4088, 0x88, 0x77}}) {
        EXPECT_EQ(b[c.off], c.lo) << c.off;
        EXPECT_EQ(b[c.off + 1], c.hi) << c.off;
    }
    // The highest byte of the checksum comes last and ends the block.
    EXPECT_EQ(b[4095], 0x11);
    EXPECT_EQ(b[1028], 1);
    EXPECT_EQ(b[1029], 1);
    EXPECT_EQ(b[1030], 1);
    EXPECT_EQ(b[1052], 1);
    EXPECT_EQ(r.Moves(), -2);
    EXPECT_EQ(r.SavedPixW(), static_cast<int16_t>(0xABCD));
    EXPECT_EQ(r.SavedOrder(399), 0x0708);
}

TEST(IniRec, ANonZeroByteReadsAsTrue)
{
    std::vector<uint8_t> bytes(4096, 0);
    // A value other than 1, to show that a switch is tested against zero and not compared with 1.
    bytes[1024] = 0x80;
    IniRec r;
    ASSERT_TRUE(r.Assign(bytes));
    EXPECT_TRUE(r.SoundOn());
    EXPECT_FALSE(r.DeepOn());
}

TEST(IniRec, ShortTextsAreCutAt255BytesAndLeaveTheRestOfTheField)
{
    IniRec r;
    const std::string longDir(300, 'd');
    r.SetPhotoDir(longDir);
    // The length is a single byte, so 255 of the 300 characters are kept and the field takes
    // offsets 0 to 255.
    EXPECT_EQ(r.Bytes()[0], 255);
    EXPECT_EQ(r.PhotoDir(), longDir.substr(0, 255));

    // A shorter text keeps the bytes after it as they lie.
    r.SetPhotoDir("/a");
    EXPECT_EQ(r.PhotoDir(), "/a");
    // The length and "/a" take offsets 0 to 2, so offset 3 is the first byte left over from the
    // longer text. Clearing it would change files that should come back byte for byte.
    EXPECT_EQ(r.Bytes()[3], 'd');
    EXPECT_EQ(r.Bytes()[255], 'd');
    EXPECT_EQ(r.Bytes()[256], 0); // the reserved bytes after the field

    r.SetSavedPixName("Beach.jpg");
    EXPECT_EQ(r.Bytes()[1864], 9);
    EXPECT_EQ(r.SavedPixName(), "Beach.jpg");
}

TEST(IniRec, ReservedBytesAndSavedFieldsSurviveAsRead)
{
    std::vector<uint8_t> bytes(4096, 0);
    bytes[256] = 0xAA;  // reserved
    bytes[1031] = 0xBB; // reserved
    bytes[3000] = 0xCC; // reserved
    IniRec r;
    ASSERT_TRUE(r.Assign(bytes));
    // Each setter may touch its own field and nothing else; the reserved bytes lying between the
    // fields have to come through.
    r.SetSoundOn(true);
    r.SetPhotoDir("/p");
    r.SetHaveSaved(false);
    EXPECT_EQ(r.Bytes()[256], 0xAA);
    EXPECT_EQ(r.Bytes()[1031], 0xBB);
    EXPECT_EQ(r.Bytes()[3000], 0xCC);
}

TEST(IniRec, FromFileTakesOnlyOneValidBlock)
{
    IniRec r = IniRec::NewBlock("/x/");
    r.Seal();
    std::vector<uint8_t> bytes(r.Bytes().begin(), r.Bytes().end());
    EXPECT_EQ(IniRec::FromFile(bytes), r);
    bytes.push_back(0);
    EXPECT_FALSE(IniRec::FromFile(bytes));
    // Drops the byte just added and the last real one as well, leaving the block one byte short.
    bytes.resize(4095);
    EXPECT_FALSE(IniRec::FromFile(bytes));
}

TEST(SavedPuzzle, ItMustFitTheBoard)
{
    // Builds a reversed arrangement, valid whenever the grid is. The loop stops at 400 because
    // order has no room for more, even when the grid asks for 420 or 800 cells.
    auto saved = [](int cols, int rows) {
        SavedPuzzle p;
        p.cols = cols;
        p.rows = rows;
        for (int i = 0; i < 400 && i < cols * rows; ++i)
            p.order[static_cast<std::size_t>(i)] = static_cast<int16_t>(cols * rows - 1 - i);
        return p;
    };
    EXPECT_TRUE(saved(6, 5).Fits());
    EXPECT_TRUE(saved(20, 20).Fits());
    EXPECT_TRUE(saved(1, 1).Fits());
    struct Case { int cols, rows; };
    // -3 x -4 gives 12 and -1 x -400 gives 400, both allowed as a cell count, so each side must be
    // checked for itself and not just the product.
    for (const Case c : {Case{0, 5}, {5, 0}, {-3, -4}, {21, 20}, {400, 2}, {-1, -400}})
        EXPECT_FALSE(saved(c.cols, c.rows).Fits()) << c.cols << "x" << c.rows;

    // 30 cells take the pieces 0 to 29, each once. The three spoiled copies have a piece twice,
    // the number 30, which is one too high, and a negative number.
    SavedPuzzle twice = saved(6, 5);
    twice.order[3] = twice.order[4];
    EXPECT_FALSE(twice.Fits());
    SavedPuzzle outside = saved(6, 5);
    outside.order[0] = 30;
    EXPECT_FALSE(outside.Fits());
    SavedPuzzle negative = saved(6, 5);
    negative.order[0] = -1;
    EXPECT_FALSE(negative.Fits());
}

TEST(SavedPuzzle, ThePictureMustBeTheOneSavedAsFarAsTheFileTells)
{
    SavedPuzzle p;
    p.pixW = 400;
    p.pixH = 300;
    EXPECT_TRUE(p.PictureMatches(400, 300));
    EXPECT_FALSE(p.PictureMatches(300, 400));
    EXPECT_FALSE(p.PictureMatches(400, 301));
    // The file keeps the low 16 bits of each side.
    p.pixW = static_cast<int16_t>(70000);
    // 70000 - 65536 = 4464 is what the file holds, so the picture's width has to be cut to 16 bits
    // in the same way before comparing. 4465 is one off and fails.
    EXPECT_TRUE(p.PictureMatches(70000, 300));
    EXPECT_FALSE(p.PictureMatches(4464 + 1, 300));
}

namespace {

// A valid file with something in every field and in the bytes between them.
std::vector<uint8_t> BusyFile()
{
    std::vector<uint8_t> bytes(4096);
    // 7 is odd, so the pattern runs through all 256 byte values before it repeats, and a shifted
    // or lost byte is noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    IniRec r;
    EXPECT_TRUE(r.Assign(bytes));
    r.SetPhotoDir("/photos");  // the bytes after the text stay as they lie
    r.SetMarker(IniRec::ValidMarker);
    // Sealing comes last, because the checksum covers the text and the marker set before it.
    r.Seal();
    return {r.Bytes().begin(), r.Bytes().end()};
}

} // namespace

TEST(SettingsCodec, AFileDecodedAndEncodedAgainIsTheSameFileByteForByte)
{
    const std::vector<uint8_t> file = BusyFile();
    const auto settings = SettingsCodec::Decode(file);
    ASSERT_TRUE(settings);
    // Values a typed field cannot express must survive too: the sound switch at offset 1024 holds
    // (1024 x 7 + 3) mod 256 = 3, which means on and has to be written back as 3, not 1.
    EXPECT_EQ(SettingsCodec::Encode(*settings), file);
    EXPECT_EQ(settings->options.photoDir, "/photos");
    EXPECT_EQ(SettingsCodec::Decode(SettingsCodec::Encode(*settings)), settings);

    // A new file is the new block, sealed.
    IniRec fresh = IniRec::NewBlock("/opt/morvane/");
    fresh.Seal();
    EXPECT_EQ(SettingsCodec::Encode(NewSettings("/opt/morvane/")),
              std::vector<uint8_t>(fresh.Bytes().begin(), fresh.Bytes().end()));
}

TEST(SettingsCodec, EachTypedValueLandsInItsField)
{
    Settings s = NewSettings("/x/");
    // Filled in by position: the folder, then sound, deep, lock, group, random, numbers and good,
    // then the piece count. Changing the order of the members in Options would shift these values
    // without an error, as the switches share one type.
    s.options = {"/pictures", true, false, true, false, true, true, false, 24};
    s.moves = 7;
    s.saved.waiting = true;
    s.saved.cols = 6;
    s.saved.rows = 4;
    // With two slots set, the others repeat piece 0 and the arrangement is not a playable one. The
    // codec stores and returns it as it is; judging it is left to Fits.
    s.saved.order[0] = 23;
    s.saved.order[23] = 0;
    s.saved.pixW = 4000;
    s.saved.pixH = 3000;
    s.saved.pixName = "Beach.jpg";
    const std::vector<uint8_t> file = SettingsCodec::Encode(s);
    ASSERT_EQ(file.size(), SettingsCodec::Size);
    const auto block = IniRec::FromFile(file);
    // Stops here if the block is refused, since each check below reads through the optional.
    ASSERT_TRUE(block);
    EXPECT_EQ(block->PhotoDir(), "/pictures");
    EXPECT_TRUE(block->SoundOn());
    EXPECT_FALSE(block->DeepOn());
    EXPECT_TRUE(block->LockOn());
    EXPECT_FALSE(block->GroupOn());
    EXPECT_TRUE(block->RandomOn());
    EXPECT_TRUE(block->NumsOn());
    EXPECT_FALSE(block->GoodOn());
    EXPECT_EQ(block->PieceCount(), 24);
    EXPECT_EQ(block->Moves(), 7);
    EXPECT_TRUE(block->HaveSaved());
    EXPECT_EQ(block->SavedCols(), 6);
    EXPECT_EQ(block->SavedRows(), 4);
    EXPECT_EQ(block->SavedOrder(0), 23);
    EXPECT_EQ(block->SavedOrder(23), 0);
    EXPECT_EQ(block->SavedPixW(), 4000);
    EXPECT_EQ(block->SavedPixH(), 3000);
    EXPECT_EQ(block->SavedPixName(), "Beach.jpg");
    // The way back is checked as well, so a field written and read at the same wrong place is
    // caught by the block checks above and a one-sided slip by these.
    EXPECT_EQ(SettingsCodec::Decode(file)->options, s.options);
    EXPECT_EQ(SettingsCodec::Decode(file)->saved, s.saved);
}

TEST(SettingsCodec, OnlyOneValidBlockDecodes)
{
    const std::vector<uint8_t> file = BusyFile();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> changed = file;
    changed[2000] ^= 1;
    std::vector<uint8_t> unmarked = file;
    // Clearing the marker also breaks the checksum, so the block is sealed again below. That
    // leaves the missing marker as the one reason to refuse it.
    unmarked[1034] = 0;
    IniRec r;
    ASSERT_TRUE(r.Assign(unmarked));
    r.Seal();
    const std::vector<uint8_t> sealedUnmarked(r.Bytes().begin(), r.Bytes().end());
    const std::vector<Case> cases{
        {"one byte changed", changed},
        {"no marker, sealed", sealedUnmarked},
        {"a byte short", std::vector<uint8_t>(file.begin(), file.end() - 1)},
        {"a byte more", [&] { auto b = file; b.push_back(0); return b; }()},
        {"empty", {}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(SettingsCodec::Decode(c.bytes)) << c.what;
}
