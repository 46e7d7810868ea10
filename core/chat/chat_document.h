#pragma once
// The chat log: the page header followed by the chat pieces, newest first. The pieces are kept
// as a sequence and turned into one text only when asked (tests, the archive), so an append
// costs the same at the 100,000th line as at the 10th. A view paints the pieces itself: each
// keeps its text and the smiley table it was written with; its segments (text with colours,
// smiley pictures) and its exact markup are made when asked, so a line costs little more than
// its own text.
//
// Memory is bounded: the document keeps the newest kChatLinesKept pieces. Once
// kChatLinesFiledTogether more have come, the oldest of them leave memory together and are filed
// in the archive at once, as one record (so a long run may leave several records, newest first
// like everything in the archive); the rest is filed at shutdown. Without an archive (tests,
// benchmarks) the pieces leaving memory are let go.
//
// Archive record, put in front of the archive's earlier contents (see chat_archive.h), every
// line ending in CR LF (a line break inside a piece becomes CR LF too):
//     <body BGCOLOR="#000000" TEXT="#FFFFFF"><BODY style="...scroll bar colours...">
//     newest piece
//     ...
//     oldest piece
//     </BODY>
// The style attribute is the one of the page header. This layout is a file format: keep it.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat/chat_archive.h"
#include "core/chat/chat_format.h"
#include "core/chat/smileys.h"

namespace hangarnet {

inline constexpr std::size_t kChatLinesKept = 20'000;
inline constexpr std::size_t kChatLinesFiledTogether = 5'000;
// When the archive cannot be written, pieces wait in memory up to this many; past it the oldest
// are let go and counted in the error.
inline constexpr std::size_t kChatLinesHeldAtMost = kChatLinesKept + 4 * kChatLinesFiledTogether;

inline constexpr std::string_view kChatPageHeader =
    "<body BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\"><BODY style=\"SCROLLBAR-FACE-COLOR: #444444; "
    "SCROLLBAR-HIGHLIGHT-COLOR: #000000; SCROLLBAR-ARROW-COLOR: #FFFFFF; "
    "SCROLLBAR-TRACK-COLOR: #333333;\"</BODY>";

enum class ChatPieceKind { Line, Picture };

struct ChatPiece {
    ChatPieceKind kind = ChatPieceKind::Line;
    std::uint32_t colour = 0;                    // Line: the line's colour value (0x00BBGGRR)
    std::string text;                            // Line: the chat text as it arrived, unformatted
    std::shared_ptr<const SmileyTable> smileys;  // Line: the table it is formatted with
    std::string picture;                         // Picture: path of the picture file
    std::string link;                            // Picture: address opened by a click; may be empty
};

// The exact markup of a piece in the document. Built when asked, not kept: a long evening's chat
// holds only what the view paints.
std::string PieceHtml(const ChatPiece& piece);
// The formatted text of a line (name, smileys); nothing for a picture.
std::vector<ChatSegment> Segments(const ChatPiece& piece);
void AppendPieceHtml(std::string& out, const ChatPiece& piece);

// The view's side: told of every change so that it paints only what is new. A piece stays where
// it is in memory until ClearChat or until it leaves memory, so the view may keep the reference
// it is given until then.
class ChatListener {
  public:
    virtual ~ChatListener() = default;
    virtual void PieceAdded(const ChatPiece& piece) = 0;  // now the newest, at the top
    virtual void Cleared() = 0;                           // only the page header is left
    virtual void OldestLeaving(std::size_t count) = 0;    // the oldest count pieces go next
};

class ChatDocument {
  public:
    explicit ChatDocument(SmileyTable smileys = {})
        : smileys_(std::make_shared<const SmileyTable>(std::move(smileys))) {}

    void SetListener(ChatListener* listener) { listener_ = listener; }
    void SetSmileys(SmileyTable smileys) {
        smileys_ = std::make_shared<const SmileyTable>(std::move(smileys));
    }
    const SmileyTable& Smileys() const { return *smileys_; }

    // Start-up: the chat starts empty, the header alone.
    void StartUp() { ClearChat(); }

    // Where pieces leaving memory are filed during the run.
    void SetArchive(std::filesystem::path archive) { archive_ = std::move(archive); }

    // A chat line in the given colour value, its text formatted (name, smileys, escaping). Throws
    // WriteError (after adding the line) when pieces leaving memory could not be filed.
    void AppendToChatColor(std::string_view text, std::uint32_t colour);
    // A centred picture, linked when link is not empty. No line break of its own.
    void AppendImage(std::string_view link, std::string_view picture);
    void ClearChat();

    std::size_t Size() const { return pieces_.size(); }
    const ChatPiece& Piece(std::size_t i) const { return pieces_[i]; }  // 0 is the newest
    const std::deque<ChatPiece>& Pieces() const { return pieces_; }

    std::string FormatChatText(std::string_view text) const;

    // The whole document: the page header followed by the pieces, newest first.
    std::string Text() const;
    // The archive record described above, with CR LF line endings.
    std::string ArchiveRecord() const;
    // The record of pieces [first, last) (0 is the newest).
    std::string ArchiveRecord(std::size_t first, std::size_t last) const;

    // Shutdown: puts the archive record in front of the archive (ChatArchive::FileInFront: a
    // missing archive is created, a failure keeps the earlier records, an archive that cannot be
    // read is left alone, a full part moves aside first). Returns the error text when the chat
    // could not be filed; the caller shows it and goes on closing.
    [[nodiscard]] std::optional<std::string> ShutDown(const std::filesystem::path& archive) const;

  private:
    void Add(ChatPiece piece);
    // Files the pieces beyond kChatLinesKept and lets them go.
    void FileOldest();

    std::shared_ptr<const SmileyTable> smileys_;  // shared with the lines written with it
    std::deque<ChatPiece> pieces_;                // newest first
    ChatListener* listener_ = nullptr;
    std::optional<std::filesystem::path> archive_;
    std::size_t next_filing_at_ = kChatLinesKept + kChatLinesFiledTogether;  // pieces held
};

}  // namespace hangarnet
