/*
 * Keeps the chat as a deque of pieces, newest at the front, and builds markup from them only when
 * asked. AppendPieceHtml wraps a line's segments in its colour font, or a picture in centred image
 * markup, and ArchiveRecord joins a range of pieces between the archive's body tags as CR LF
 * lines. Add is the one way in for new pieces: it tells the listener, then calls FileOldest once
 * next_filing_at_ is reached, which files and drops everything past kChatLinesKept.
 */
#include "core/chat/chat_document.h"

#include <stdexcept>

#include "core/chat/html_escape.h"

namespace hangarnet {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kArchiveRecordStart = "<body BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\">";
constexpr std::string_view kArchiveBodyStart =
    "<BODY style=\"SCROLLBAR-FACE-COLOR: #444444; SCROLLBAR-HIGHLIGHT-COLOR: #000000; "
    "SCROLLBAR-ARROW-COLOR: #FFFFFF; SCROLLBAR-TRACK-COLOR: #333333;\">";
constexpr std::string_view kArchiveBodyEnd = "</BODY>";

}  // namespace

void AppendPieceHtml(std::string& out, const ChatPiece& piece) {
    if (piece.kind == ChatPieceKind::Picture) {
        if (!piece.link.empty()) {
            out += "<a href=\"";
            out += EscapeHtmlAttribute(piece.link);
            out += "\" target=_blank>";
        }
        out += "<CENTER><IMG src=\"";
        out += EscapeHtmlAttribute(piece.picture);
        out += "\" BORDER=\"0\"></CENTER>";
        if (!piece.link.empty()) out += "</a>";
        return;
    }
    out += "<font SIZE=\"-1\" color=\"";
    out += HtmlColor(piece.colour);
    out += "\">";
    AppendSegmentsHtml(out, Segments(piece));
    out += "</font><br>";
}

std::vector<ChatSegment> Segments(const ChatPiece& piece) {
    if (piece.kind != ChatPieceKind::Line) return {};
    // A line made without a table is still formatted, against this empty one, so none of its
    // smiley codes is replaced.
    static const SmileyTable kNoSmileys;
    return FormatChatSegments(piece.text, piece.smileys ? *piece.smileys : kNoSmileys,
                              piece.colour);
}

std::string PieceHtml(const ChatPiece& piece) {
    std::string html;
    AppendPieceHtml(html, piece);
    return html;
}

void ChatDocument::AppendToChatColor(std::string_view text, std::uint32_t colour) {
    ChatPiece piece;
    piece.kind = ChatPieceKind::Line;
    piece.colour = colour;
    piece.text = text;
    piece.smileys = smileys_;
    Add(std::move(piece));
}

void ChatDocument::AppendImage(std::string_view link, std::string_view picture) {
    ChatPiece piece;
    piece.kind = ChatPieceKind::Picture;
    piece.picture = picture;
    piece.link = link;
    Add(std::move(piece));
}

void ChatDocument::ClearChat() {
    pieces_.clear();
    // Counting starts over, so the next filing comes at 25,000 pieces again.
    next_filing_at_ = kChatLinesKept + kChatLinesFiledTogether;
    if (listener_) listener_->Cleared();
}

void ChatDocument::Add(ChatPiece piece) {
    pieces_.push_front(std::move(piece));
    if (listener_) listener_->PieceAdded(pieces_.front());
    // The listener hears of the new piece before any filing, so a throw from FileOldest still
    // leaves it added and painted.
    if (pieces_.size() >= next_filing_at_) FileOldest();
}

void ChatDocument::FileOldest() {
    // Tried again only after another block of lines, so a full disk costs one try per block.
    next_filing_at_ = pieces_.size() + kChatLinesFiledTogether;
    std::optional<std::string> error;
    // Indexes kChatLinesKept up to the end hold the oldest pieces; at 25,000 held, that is 5,000
    // pieces in one record.
    if (archive_) error = ChatArchive(*archive_).FileInFront(ArchiveRecord(kChatLinesKept, Size()));
    const std::size_t leaving = Size() - kChatLinesKept;
    // Below 40,000 held, a failure keeps every piece in memory for another try, at 30,000 and then
    // 35,000. The try at 40,000 lets the 20,000 oldest go and still throws.
    if (error && Size() < kChatLinesHeldAtMost) throw std::runtime_error(*error);
    // The listener is told before the resize, while the leaving pieces are still in place, so it
    // can drop its references to them first.
    if (listener_) listener_->OldestLeaving(leaving);
    pieces_.resize(kChatLinesKept);
    next_filing_at_ = kChatLinesKept + kChatLinesFiledTogether;
    if (error)
        throw std::runtime_error(*error + " (" + std::to_string(leaving) +
                                 " chat lines could not be archived)");
}

std::string ChatDocument::FormatChatText(std::string_view text) const {
    return hangarnet::FormatChatText(text, *smileys_);
}

std::string ChatDocument::Text() const {
    std::string text(kChatPageHeader);
    for (const ChatPiece& piece : pieces_)
        AppendPieceHtml(text, piece);
    return text;
}

std::string ChatDocument::ArchiveRecord() const {
    return ArchiveRecord(0, Size());
}

std::string ChatDocument::ArchiveRecord(std::size_t first, std::size_t last) const {
    std::string record;
    record += kArchiveRecordStart;
    record += kArchiveBodyStart;
    record += "\r\n";
    std::string html;
    for (std::size_t i = first; i < last; ++i) {
        html.clear();
        AppendPieceHtml(html, pieces_[i]);
        // Line breaks inside a piece's markup become CR LF here.
        AppendCrLfLines(record, html);
    }
    record += kArchiveBodyEnd;
    record += "\r\n";
    return record;
}

std::optional<std::string> ChatDocument::ShutDown(const fs::path& archive) const {
    return ChatArchive(archive).FileInFront(ArchiveRecord());
}

}  // namespace hangarnet
