#include "core/chat/chat_document.h"

#include "core/chat/html_escape.h"
#include "core/settings/file_replace.h"

namespace hangarnet {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kArchiveRecordStart = "<body BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\">";
constexpr std::string_view kArchiveBodyStart =
    "<BODY style=\"SCROLLBAR-FACE-COLOR: #444444; SCROLLBAR-HIGHLIGHT-COLOR: #000000; "
    "SCROLLBAR-ARROW-COLOR: #FFFFFF; SCROLLBAR-TRACK-COLOR: #333333;\">";
constexpr std::string_view kArchiveBodyEnd = "</BODY>";

// Appends each line of text with a CR LF ending. CR LF, LF and a lone CR all end a line; a last
// line without an ending gets one.
void AppendCrLfLines(std::string& out, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        out += text.substr(0, end);
        out += "\r\n";
        if (end == std::string_view::npos) break;
        const std::size_t width = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        text.remove_prefix(end + width);
    }
}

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
    if (listener_) listener_->Cleared();
}

void ChatDocument::Add(ChatPiece piece) {
    pieces_.push_front(std::move(piece));
    if (listener_) listener_->PieceAdded(pieces_.front());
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
    std::string record;
    record += kArchiveRecordStart;
    record += kArchiveBodyStart;
    record += "\r\n";
    std::string html;
    for (const ChatPiece& piece : pieces_) {
        html.clear();
        AppendPieceHtml(html, piece);
        AppendCrLfLines(record, html);
    }
    record += kArchiveBodyEnd;
    record += "\r\n";
    return record;
}

std::optional<std::string> ChatDocument::ShutDown(const fs::path& archive) const {
    const FileBytes old = ReadFileBytes(archive);
    if (old.status == ReadStatus::Failed) {
        // Rewriting an archive that cannot be read would lose its records.
        return "Unable to read " + archive.string() + ": " + old.cause.message();
    }
    std::string content = ArchiveRecord();
    AppendCrLfLines(content, old.bytes);
    try {
        if (old.status == ReadStatus::Missing && archive.has_parent_path()) {
            fs::create_directories(archive.parent_path());
        }
        ReplaceFile(archive, content, 0644);
    } catch (const WriteError& e) {
        return e.what();
    } catch (const fs::filesystem_error& e) {
        return WriteError(archive, e.code()).what();
    }
    return std::nullopt;
}

}  // namespace hangarnet
