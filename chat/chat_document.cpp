/*
 * Keeps the chat as a list of pieces, newest first, each a line or a picture whose HTML is built
 * once when it is appended. AppendToChatColor and AppendImage build a piece and hand it to Add,
 * which puts it in front and tells the listener, if one is set; ClearChat empties the list and
 * tells the listener too. Text joins the page header and every piece's HTML for display.
 * ArchiveRecord wraps the same HTML in body tags with CR LF line endings, and ShutDown writes that
 * record in front of an archive file's old contents.
 */
#include "chat/chat_document.h"

#include "chat/html_escape.h"
#include "ui/file_replace.h"

namespace hangarnet {

namespace fs = std::filesystem;

namespace {

// The tags that open and close one archive record: the pieces' lines go between the body start and
// the body end.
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
        // Only a CR directly followed by an LF is one two-byte ending; any other CR or LF is a
        // one-byte ending.
        const std::size_t width = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        text.remove_prefix(end + width);
    }
}

}  // namespace

// The segments are formatted once and kept on the piece, and the piece's HTML is written from
// those same segments inside a font tag in the line's colour.
void ChatDocument::AppendToChatColor(std::string_view text, std::uint32_t colour) {
    ChatPiece piece;
    piece.kind = ChatPieceKind::Line;
    piece.colour = colour;
    piece.segments = FormatChatSegments(text, smileys_, colour);
    // Only a size hint: longer HTML still grows the string.
    piece.html.reserve(text.size() * 2 + 128);
    piece.html += "<font SIZE=\"-1\" color=\"";
    piece.html += HtmlColor(colour);
    piece.html += "\">";
    AppendSegmentsHtml(piece.html, piece.segments);
    piece.html += "</font><br>";
    Add(std::move(piece));
}

// The picture and the link are both escaped as attribute values; with an empty link the centred
// image stands without an anchor around it.
void ChatDocument::AppendImage(std::string_view link, std::string_view picture) {
    ChatPiece piece;
    piece.kind = ChatPieceKind::Picture;
    piece.picture = picture;
    piece.link = link;
    std::string html =
        "<CENTER><IMG src=\"" + EscapeHtmlAttribute(picture) + "\" BORDER=\"0\"></CENTER>";
    if (!link.empty()) {
        html = "<a href=\"" + EscapeHtmlAttribute(link) + "\" target=_blank>" + html + "</a>";
    }
    piece.html = std::move(html);
    Add(std::move(piece));
}

void ChatDocument::ClearChat() {
    pieces_.clear();
    if (listener_) listener_->Cleared();
}

// Pushing to the front keeps the newest piece first, and the listener is passed the piece as
// stored in the list, not the moved-from argument.
void ChatDocument::Add(ChatPiece piece) {
    pieces_.push_front(std::move(piece));
    if (listener_) listener_->PieceAdded(pieces_.front());
}

std::string ChatDocument::FormatChatText(std::string_view text) const {
    return hangarnet::FormatChatText(text, smileys_);
}

// Sums every size first so the result is allocated once; the pieces come out newest first, the
// order Add keeps.
std::string ChatDocument::Text() const {
    std::size_t size = kChatPageHeader.size();
    for (const ChatPiece& piece : pieces_)
        size += piece.html.size();
    std::string text;
    text.reserve(size);
    text += kChatPageHeader;
    for (const ChatPiece& piece : pieces_)
        text += piece.html;
    return text;
}

// Every line of every piece's HTML ends in CR LF, even the last line of a piece without its own
// ending.
std::string ChatDocument::ArchiveRecord() const {
    std::string record;
    record += kArchiveRecordStart;
    record += kArchiveBodyStart;
    record += "\r\n";
    for (const ChatPiece& piece : pieces_)
        AppendCrLfLines(record, piece.html);
    record += kArchiveBodyEnd;
    record += "\r\n";
    return record;
}

// Returns an error message, or nullopt on success. The new record goes in front, and the old bytes
// follow with their line endings turned into CR LF.
std::optional<std::string> ChatDocument::ShutDown(const fs::path& archive) const {
    const FileBytes old = ReadFileBytes(archive);
    if (old.status == ReadStatus::Failed) {
        // Rewriting an archive that cannot be read would lose its records.
        return "Unable to read " + archive.string() + ": " + old.cause.message();
    }
    std::string content = ArchiveRecord();
    AppendCrLfLines(content, old.bytes);
    try {
        // A missing archive may lack its folder too, so the folder is created before the file is
        // replaced.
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
