#include "core/chat/chat_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

const std::string kHeader(kChatPageHeader);

std::string Line(const std::string& colour, const std::string& body) {
    return "<font SIZE=\"-1\" color=\"" + colour + "\">" + body + "</font><br>";
}

TEST(ChatDocumentTest, HeaderIsWrittenExactly) {
    EXPECT_EQ(kHeader,
              "<body BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\"><BODY style=\"SCROLLBAR-FACE-COLOR: "
              "#444444; SCROLLBAR-HIGHLIGHT-COLOR: #000000; SCROLLBAR-ARROW-COLOR: #FFFFFF; "
              "SCROLLBAR-TRACK-COLOR: #333333;\"</BODY>");
    ChatDocument doc;
    EXPECT_EQ(doc.Text(), kHeader);
}

TEST(ChatDocumentTest, NewestPieceStandsOnTop) {
    ChatDocument doc(SmileyTable::Build("/w"));
    doc.StartUp();
    doc.AppendToChatColor("Bob:hi", 255);
    doc.AppendToChatColor("hello", 65280);
    doc.AppendToChatColor("> Bad login or password! <", 65280);
    EXPECT_EQ(doc.Text(), kHeader + Line("00FF00", " &gt; Bad login or password! &lt;") +
                              Line("00FF00", " hello") +
                              Line("FF0000", "<font SIZE=\"-1\" color=\"FFFFFF\">Bob:</font> hi"));
    ASSERT_EQ(doc.Size(), 3u);
    EXPECT_EQ(doc.Piece(2).colour, 255u);
    EXPECT_EQ(Segments(doc.Piece(2))[1].text, " hi");
}

TEST(ChatDocumentTest, ClearThenAppendLeavesHeaderAndOneLine) {
    ChatDocument doc;
    doc.AppendToChatColor("one", 255);
    doc.AppendImage("", "/w/Log/images/logo.jpg");
    doc.ClearChat();
    doc.AppendToChatColor("Start game! 20", 255);
    EXPECT_EQ(doc.Text(), kHeader + Line("FF0000", " Start game! 20"));
}

TEST(ChatDocumentTest, PicturePieces) {
    ChatDocument doc;
    doc.AppendImage("http://127.0.0.1/zim/index1.php", "/w/Log/images/logo.jpg");
    doc.AppendImage("", "/w/a\"b.gif");
    EXPECT_EQ(PieceHtml(doc.Piece(1)),
              "<a href=\"http://127.0.0.1/zim/index1.php\" target=_blank><CENTER><IMG "
              "src=\"/w/Log/images/logo.jpg\" BORDER=\"0\"></CENTER></a>");
    EXPECT_EQ(doc.Piece(1).kind, ChatPieceKind::Picture);
    EXPECT_EQ(doc.Piece(1).link, "http://127.0.0.1/zim/index1.php");
    EXPECT_EQ(PieceHtml(doc.Piece(0)),
              "<CENTER><IMG src=\"/w/a&quot;b.gif\" BORDER=\"0\"></CENTER>");
    EXPECT_EQ(doc.Piece(0).picture, "/w/a\"b.gif");
}

TEST(ChatDocumentTest, LongWorkingFolderStillWritesWholeTags) {
    const std::string folder = "/" + std::string(90, 'f');
    ChatDocument doc(SmileyTable::Build(folder));
    doc.AppendToChatColor(":) after", 255);
    EXPECT_EQ(PieceHtml(doc.Piece(0)),
              Line("FF0000", " <IMG src=\"" + folder + "/Log/Images/smile.gif\">   after"));
}

class RecordingListener : public ChatListener {
  public:
    void PieceAdded(const ChatPiece& piece) override {
        events.push_back("add " + PieceHtml(piece));
    }
    void Cleared() override { events.push_back("clear"); }
    std::vector<std::string> events;
};

TEST(ChatDocumentTest, ListenerHearsEveryChange) {
    ChatDocument doc;
    RecordingListener view;
    doc.SetListener(&view);
    doc.StartUp();
    doc.AppendToChatColor("x", 255);
    doc.AppendImage("", "p.gif");
    doc.ClearChat();
    const std::vector<std::string> expected = {
        "clear", "add " + Line("FF0000", " x"),
        "add <CENTER><IMG src=\"p.gif\" BORDER=\"0\"></CENTER>", "clear"};
    EXPECT_EQ(view.events, expected);
}

// Real files in a fresh temporary folder.
class ChatArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "chat_archive_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    static std::string Record(const std::vector<std::string>& pieces) {
        std::string r =
            "<body BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\"><BODY style=\"SCROLLBAR-FACE-COLOR: "
            "#444444; SCROLLBAR-HIGHLIGHT-COLOR: #000000; SCROLLBAR-ARROW-COLOR: #FFFFFF; "
            "SCROLLBAR-TRACK-COLOR: #333333;\">\r\n";
        for (const auto& p : pieces)
            r += p + "\r\n";
        return r + "</BODY>\r\n";
    }

    fs::path dir_;
};

TEST_F(ChatArchiveTest, MissingArchiveAndFolderAreCreated) {
    ChatDocument doc;
    doc.AppendToChatColor("one", 255);
    doc.AppendToChatColor("two", 255);
    const fs::path archive = dir_ / "log" / "old.htm";
    EXPECT_EQ(doc.ShutDown(archive), std::nullopt);
    EXPECT_EQ(Read(archive), Record({Line("FF0000", " two"), Line("FF0000", " one")}));
    EXPECT_EQ(doc.ArchiveRecord(), Read(archive));
}

TEST_F(ChatArchiveTest, RecordGoesInFrontOfEarlierLinesAsCrLf) {
    const fs::path archive = dir_ / "old.htm";
    Write(archive, "older\r\nunix line\nlast without end");
    ::chmod(archive.c_str(), 0640);
    ChatDocument doc;
    doc.AppendToChatColor("a\nb", 255);  // a line break inside chat text ends an archive line
    EXPECT_EQ(doc.ShutDown(archive), std::nullopt);
    EXPECT_EQ(Read(archive), Record({"<font SIZE=\"-1\" color=\"FF0000\"> a", "b</font><br>"}) +
                                 "older\r\nunix line\r\nlast without end\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const std::string before = Read(archive);
    ChatDocument next;
    EXPECT_EQ(next.ShutDown(archive), std::nullopt);
    EXPECT_EQ(Read(archive), Record({}) + before);
    const auto entries = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    EXPECT_EQ(entries, 1);  // no temporary file left over
}

TEST_F(ChatArchiveTest, FailuresAreReportedAndLoseNothing) {
    ChatDocument doc;
    doc.AppendToChatColor("kept?", 255);

    const fs::path folder_in_the_way = dir_ / "old.htm";  // cannot be read as a file
    fs::create_directory(folder_in_the_way);
    fs::path inside = folder_in_the_way / "keep";
    Write(inside, "x");
    const auto unreadable = doc.ShutDown(folder_in_the_way);
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_NE(unreadable->find(folder_in_the_way.string()), std::string::npos);
    EXPECT_EQ(Read(inside), "x");

    const fs::path file = dir_ / "file";
    Write(file, "plain");
    const auto blocked = doc.ShutDown(file / "log" / "old.htm");  // a file where a folder must be
    ASSERT_TRUE(blocked.has_value());
    EXPECT_EQ(*blocked,
              "Unable to write to " + (file / "log" / "old.htm").string() + ": Not a directory");
    EXPECT_EQ(Read(file), "plain");
}

}  // namespace
}  // namespace hangarnet
