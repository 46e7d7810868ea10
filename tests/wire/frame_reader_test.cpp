/*
 * Drives FrameReader with streams built from EncodeFrame and zlib. Messages must come out in
 * stream order however the bytes are split, and a frame with flag 1 is inflated, with its inner
 * frames handled before the frames after it. Garbage, corrupt or oversized compressed frames are
 * reported through the sink and skipped, and the stream carries on behind them. Reading by budget
 * with Append and Read must give what one Feed gives. RecordingSink's on_message hook lets a test
 * throw, stop or reset the reader while a message is being handled.
 */
#include "core/wire/frame_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/wire/errors.h"
#include "core/wire/lobby_frame.h"
#include "recording.h"

namespace hangarnet {
namespace {

using testing::RecordingSink;
using Messages = std::vector<std::string>;

std::string Deflate(const std::string& data) {
    // compressBound gives a buffer big enough for any input; the string is then shrunk to the size
    // compress wrote. A zlib failure fails the test instead of throwing.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    out.resize(size);
    return out;
}

std::string Compressed(const std::string& frames) {
    // Flag 1 marks the payload as zlib data that holds further complete or partial frames.
    return EncodeFrame(Deflate(frames), 1);
}

Messages FeedInChunks(const std::string& stream, std::size_t chunk, RecordingSink& sink) {
    FrameReader reader;
    // The last slice may be shorter than chunk; each call uses a fresh reader.
    for (std::size_t at = 0; at < stream.size(); at += chunk)
        reader.Feed(std::string_view(stream).substr(at, chunk), sink);
    return sink.messages;
}

TEST(FrameReader, SplitAndMergedReadsGiveTheSameMessagesInOrder) {
    // The 250-byte frame puts the separator's value 0x09 into its low length byte, and chunk sizes
    // of 1, 2, 5, 7 and 13 place the split points at every kind of position.
    const std::string stream = EncodeFrame("Chat\nBob:hi") + EncodeFrame(std::string(250, 'y')) +
                               EncodeFrame("KickFromLobby\nBob");
    const Messages expected{"Chat\nBob:hi", std::string(250, 'y'), "KickFromLobby\nBob"};
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{7},
                              std::size_t{13}, stream.size()}) {
        RecordingSink sink;
        EXPECT_EQ(FeedInChunks(stream, chunk, sink), expected) << "chunk " << chunk;
        EXPECT_TRUE(sink.errors.empty()) << "chunk " << chunk;
    }
}

TEST(FrameReader, FrameIsDispatchedOnTheReadThatBringsItsEndByte) {
    const std::string frame = EncodeFrame("Chat\nA");
    FrameReader reader;
    RecordingSink sink;
    // All bytes but the last go in one at a time and nothing may be dispatched; the end byte then
    // delivers the message and leaves nothing buffered.
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
        reader.Feed(frame.substr(i, 1), sink);
        ASSERT_TRUE(sink.messages.empty()) << "after byte " << i;
    }
    reader.Feed(frame.substr(frame.size() - 1), sink);
    EXPECT_EQ(sink.messages, Messages{"Chat\nA"});
    EXPECT_EQ(reader.Buffered(), 0u);
}

TEST(FrameReader, CompressedFramesComeBeforeTheFramesThatFollowThem) {
    const std::string stream =
        Compressed(EncodeFrame("EnterSlot\n1") + EncodeFrame("EnterSlot\n2")) +
        EncodeFrame("Chat\nafter");
    const Messages expected{"EnterSlot\n1", "EnterSlot\n2", "Chat\nafter"};
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, stream.size()}) {
        RecordingSink sink;
        EXPECT_EQ(FeedInChunks(stream, chunk, sink), expected) << "chunk " << chunk;
    }
}

TEST(FrameReader, NestedCompressionAndAFrameSplitAcrossTheInflatedEnd) {
    // The inflated data ends inside a frame whose last bytes follow the compressed frame.
    const std::string tail = EncodeFrame("Chat\nsplit");
    const std::string inner = Compressed(EncodeFrame("SlotName\n2\nDeep"));
    const std::string stream =
        Compressed(inner + tail.substr(0, 4)) + tail.substr(4) + EncodeFrame("Chat\nlast");
    RecordingSink sink;
    EXPECT_EQ(FeedInChunks(stream, stream.size(), sink),
              (Messages{"SlotName\n2\nDeep", "Chat\nsplit", "Chat\nlast"}));
}

TEST(FrameReader, FlagsOtherThanOneArePlainText) {
    // Only flag 1 means compressed; 0, 2, 0x7F and 0xFF are all delivered as they stand.
    for (int flag : {0, 2, 0x7F, 0xFF}) {
        RecordingSink sink;
        FeedInChunks(EncodeFrame("Chat\nplain", static_cast<unsigned char>(flag)), 64, sink);
        EXPECT_EQ(sink.messages, Messages{"Chat\nplain"}) << flag;
    }
}

TEST(FrameReader, GarbageNeverStallsTheReader) {
    const std::string good = EncodeFrame("Chat\ngood");
    std::string bad_separator = EncodeFrame("Chat\nbad");
    // Index 5 holds the 0x09 separator, so zeroing it breaks an otherwise well-formed frame.
    bad_separator[5] = 0x00;
    std::string bad_end = EncodeFrame("Chat\nbad");
    bad_end.back() = 'x';
    const std::string low_high_byte = "\x08\x0E\x20\x00\x00\x09zz\x0B";
    // 0x0F,0x01 decodes to 0x0F01 - 0x0F0F = -14.
    const std::string negative_length = "\x08\x0F\x01\x00\x00\x09";
    struct Case {
        const char* name;
        std::string prefix;
    };
    for (const Case& c :
         {Case{"plain garbage", "hello world\x0B\x09"}, Case{"megabyte", std::string(1 << 20, 'g')},
          Case{"wrong separator", bad_separator}, Case{"wrong end byte", bad_end},
          Case{"high byte below 0x0F", low_high_byte}, Case{"negative length", negative_length},
          Case{"lone start bytes", "\x08\x08\x08"}}) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
            // The megabyte prefix fed a byte at a time would only slow the run.
            if (c.prefix.size() > 100000 && chunk == 1) continue;
            RecordingSink sink;
            FeedInChunks(c.prefix + good + good, chunk, sink);
            EXPECT_EQ(sink.messages, (Messages{"Chat\ngood", "Chat\ngood"}))
                << c.name << ", chunk " << chunk;
            // Every prefix must cost at least one Resync error and still let both good frames
            // through.
            EXPECT_GE(sink.ErrorsOf(ReaderError::Kind::Resync), 1) << c.name;
        }
    }
}

TEST(FrameReader, BadCompressedFramesAreReportedOnceAndDropped) {
    FrameReader::Limits limits;
    // A 1000-byte inflate cap and depth 2: 5000 bytes of 'z' break the cap, and three wrappings of
    // compression break the depth.
    limits.max_inflated = 1000;
    limits.max_depth = 2;
    std::string nested = EncodeFrame("Chat\ntoo deep");
    for (int i = 0; i < 3; ++i)
        nested = Compressed(nested);
    struct Case {
        const char* name;
        std::string frame;
    };
    for (const Case& c : {Case{"not zlib", EncodeFrame("not a zlib stream", 1)},
                          Case{"truncated", EncodeFrame(Deflate("0123456789").substr(0, 6), 1)},
                          Case{"inflates past the cap", Compressed(std::string(5000, 'z'))},
                          Case{"nested too deep", nested}}) {
        FrameReader reader(limits);
        RecordingSink sink;
        // The second Feed shows the reader stays usable; each bad frame must give exactly one
        // Inflate error, not one per retry.
        reader.Feed(c.frame + EncodeFrame("Chat\nnext"), sink);
        reader.Feed(EncodeFrame("Chat\nlater"), sink);
        EXPECT_EQ(sink.messages, (Messages{"Chat\nnext", "Chat\nlater"})) << c.name;
        EXPECT_EQ(sink.ErrorsOf(ReaderError::Kind::Inflate), 1) << c.name;
    }
}

// The frames inside a frame that broke the cap are not inflated one by one to the cap: the rest of
// the outermost frame goes, with one error, and the stream goes on behind it.
TEST(FrameReader, AFrameBreakingTheCapTakesTheRestOfItsOutermostFrame) {
    FrameReader::Limits limits;
    limits.max_inflated = 100000;
    // Each bomb inflates to 200000 zero bytes, twice the cap; 400 of them follow "Chat\nbefore"
    // inside one outer frame, so "behind the bombs" is lost with them while "Chat\nnext" after the
    // outer frame still arrives, without any resync.
    const std::string bomb = Compressed(std::string(200000, '\0'));
    std::string inner = EncodeFrame("Chat\nbefore");
    for (int i = 0; i < 400; ++i)
        inner += bomb;
    inner += EncodeFrame("Chat\nbehind the bombs");
    for (std::size_t chunk : {std::size_t{7}, std::size_t{100000}}) {
        FrameReader reader(limits);
        RecordingSink sink;
        const std::string stream = Compressed(inner) + EncodeFrame("Chat\nnext");
        for (std::size_t at = 0; at < stream.size(); at += chunk)
            reader.Feed(std::string_view(stream).substr(at, chunk), sink);
        EXPECT_EQ(sink.messages, (Messages{"Chat\nbefore", "Chat\nnext"})) << "chunk " << chunk;
        ASSERT_EQ(sink.ErrorsOf(ReaderError::Kind::Inflate), 1) << "chunk " << chunk;
        EXPECT_NE(sink.errors.back().text.find("exceeds 100000 bytes"), std::string::npos);
        EXPECT_EQ(sink.ErrorsOf(ReaderError::Kind::Resync), 0) << "chunk " << chunk;
    }
}

// However small the budget, reading in slices gives what one unlimited read gives, and a slice
// never handles a message once its budget is spent.
TEST(FrameReader, SlicedReadingGivesTheSameMessagesInTheSameOrder) {
    // 60 frames of about 50000 bytes each make roughly 3 MB once inflated.
    std::string big_frames;  // inflates to about 3 MiB: several inflation steps
    for (int i = 0; i < 60; ++i)
        big_frames += EncodeFrame("Chat\n" + std::to_string(i) + std::string(50000, 'z'));
    const std::string stream =
        EncodeFrame("Chat\nfirst") + "garbage\x08\x10" + Compressed(big_frames) +
        Compressed(EncodeFrame("Chat\nouter") + Compressed(EncodeFrame("Chat\ninner"))) +
        EncodeFrame("LimitPlayers\nx") + EncodeFrame("Chat\nlast");
    RecordingSink whole;
    FrameReader().Feed(stream, whole);
    ASSERT_EQ(whole.messages.size(), 65u);

    for (std::size_t budget : {std::size_t{1}, std::size_t{300}, std::size_t{1u << 20}}) {
        SCOPED_TRACE(budget);
        FrameReader reader;
        RecordingSink sliced;
        reader.Append(stream);
        int slices = 0;
        std::size_t handed_out = 0;
        FrameReader::Outcome outcome = FrameReader::Outcome::Paused;
        // Paused means the budget ran out with data left; the 100000 cap ends the loop if the
        // reader never reaches Drained.
        while (outcome == FrameReader::Outcome::Paused && slices < 100000) {
            outcome = reader.Read(sliced, ReadBudget(budget));
            ++slices;
            // The first message of a slice may overrun its budget; a second one must not start.
            if (budget == 1) {
                EXPECT_LE(sliced.messages.size() - handed_out, 1u);
            }
            handed_out = sliced.messages.size();
        }
        EXPECT_EQ(outcome, FrameReader::Outcome::Drained);
        EXPECT_EQ(sliced.messages, whole.messages);
        EXPECT_EQ(sliced.errors.size(), whole.errors.size());
        // With a budget of 1 each slice handles at most one of the 65 messages, so more than 65
        // slices are needed.
        EXPECT_GT(slices, budget == 1 ? 65 : 1);
    }
}

TEST(FrameReader, TimeUpEndsASliceBetweenMessages) {
    FrameReader reader;
    RecordingSink sink;
    reader.Append(EncodeFrame("Chat\n1") + EncodeFrame("Chat\n2") + EncodeFrame("Chat\n3"));
    int asked = 0;
    // The time-up callback first answers true on its third call; the slice pauses after two
    // messages, and a default budget then drains the third.
    EXPECT_EQ(reader.Read(sink, ReadBudget(1u << 20, [&] { return ++asked > 2; })),
              FrameReader::Outcome::Paused);
    EXPECT_EQ(sink.messages, (Messages{"Chat\n1", "Chat\n2"}));
    EXPECT_EQ(reader.Read(sink, ReadBudget()), FrameReader::Outcome::Drained);
    EXPECT_EQ(sink.messages.size(), 3u);
}

TEST(FrameReader, InflateReportsZlibsOwnMessage) {
    try {
        InflateZlib("not a zlib stream", 1000);
        FAIL() << "no error";
    } catch (const InflateError& e) {
        // The error text is zlib's own message for a stream whose header is not zlib.
        EXPECT_STREQ(e.what(), "incorrect header check");
    }
}

TEST(FrameReader, AThrowingHandlerLosesOnlyItsOwnFrame) {
    RecordingSink sink;
    sink.on_message = [](std::string_view m) {
        // The ConvertError becomes one Handler error carrying its text, and the frames on either
        // side are still handled; all three are recorded because the sink stores a message before
        // running the hook.
        if (m == "LimitPlayers\nx") throw ConvertError("x");
        return DispatchResult::Continue;
    };
    FeedInChunks(EncodeFrame("Chat\na") + EncodeFrame("LimitPlayers\nx") + EncodeFrame("Chat\nb"),
                 1000, sink);
    EXPECT_EQ(sink.messages.size(), 3u);
    ASSERT_EQ(sink.ErrorsOf(ReaderError::Kind::Handler), 1);
    EXPECT_EQ(sink.errors[0].text, "'x' is not a valid integer value");
}

TEST(FrameReader, StopLeavesTheRestBufferedAndResetForgetsIt) {
    FrameReader reader;
    RecordingSink sink;
    sink.on_message = [](std::string_view m) {
        return m == "KickFromLobby\nme" ? DispatchResult::Stop : DispatchResult::Continue;
    };
    const std::string rest = EncodeFrame("Chat\nnot yet");
    // Stop ends the Feed with Stopped and leaves the unread frame in the buffer, byte for byte.
    EXPECT_EQ(reader.Feed(EncodeFrame("KickFromLobby\nme") + rest, sink),
              FrameReader::Outcome::Stopped);
    EXPECT_EQ(sink.messages, Messages{"KickFromLobby\nme"});
    EXPECT_EQ(reader.Buffered(), rest.size());

    reader.Reset();  // a new connection
    EXPECT_EQ(reader.Buffered(), 0u);
    reader.Feed(EncodeFrame("Chat\nnew"), sink);
    EXPECT_EQ(sink.messages.back(), "Chat\nnew");
    EXPECT_EQ(sink.messages.size(), 2u);
}

TEST(FrameReader, ResetFromInsideTheHandlerDropsTheOldStream) {
    FrameReader reader;
    RecordingSink sink;
    sink.on_message = [&](std::string_view) {
        // Resetting while "Chat\n1" is handled discards "Chat\n2" and the dangling bytes, leaving
        // nothing buffered.
        reader.Reset();
        return DispatchResult::Continue;
    };
    reader.Feed(EncodeFrame("Chat\n1") + EncodeFrame("Chat\n2") + "\x08\x10", sink);
    EXPECT_EQ(sink.messages, Messages{"Chat\n1"});
    EXPECT_EQ(reader.Buffered(), 0u);
}

}  // namespace
}  // namespace hangarnet
