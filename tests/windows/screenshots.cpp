// Draws each window with sample contents into PNG files, for a look by eye:
//   windows_screenshots OUTPUT_FOLDER
// Run it under a display server (xvfb-run -a) to see the windows as a desktop draws them.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "window_harness.h"

using namespace hangarnet;
using namespace hangarnet::testing;

namespace {

bool Save(QWidget& window, const QString& folder, const char* name) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

std::string StatReply() {
    std::string reply = "GetStatUser\nAce_of_Spades\n-\n";
    const int figures[28] = {412, 38, 251, 17, 88,  9,  345, 30, 12,  3,  21, 2, 14,   1,
                             19,  0,  27,  4,  590, 44, 73,  6,  118, 11, 65, 8, 9875, 640};
    for (int figure : figures)
        reply += std::to_string(figure) + "\n";
    return reply;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    std::filesystem::create_directories(argv[1]);
    WindowHarness h(std::filesystem::temp_directory_path() /
                    ("hangarnet-screenshots-" + std::to_string(::getpid())));
    h.http.offline = true;
    h.LogIn("Bob");
    bool ok = true;

    // Pager: a short conversation and a message being typed.
    h.client.pager().SetRecipient("Ann");
    h.Receive({"Pager\nBob\nAnn: Are you flying tonight?"});
    h.client.pager().SetMessage("Sure, slot 2 at nine");
    h.client.pager().Send();
    h.Receive({"Pager\nBob\nAnn: Great, see you there"});
    h.client.pager().SetMessage("Bringing two wingmen");
    h.client.pager().Open();
    QTest::qWait(100);
    ok &= Save(h.pager, out, "pager.png");

    // Room set-up: slot 1's limits, a download half way through the mission file.
    RoomSetup& room = h.client.hosting().Room();
    room.Prepare(1, 32, "Channel Patrol", 1);
    room.SetMissionNumber(12);
    room.DownloadMission();
    room.OnFetchProgress(MissionFetch::Properties, 100, 100);
    room.OnFetchSucceeded(MissionFetch::Properties);
    room.OnFetchProgress(MissionFetch::Mission, 2048, 4096);
    h.room.Refresh();
    h.room.show();
    QTest::qWait(100);
    ok &= Save(h.room, out, "form_run.png");
    h.room.hide();

    // Smiley picker, a few frames into the animations.
    h.smiles.show();
    QTest::qWait(400);
    ok &= Save(h.smiles, out, "smiles.png");
    h.smiles.hide();

    // Statistics after a reply.
    h.Receive({StatReply()});
    QTest::qWait(100);
    ok &= Save(h.stat, out, "stat.png");

    // A warning, and the error box after a flood of errors.
    h.boxes.ShowWarning("Enter user name and text!");
    for (int i = 0; i < 250; ++i)
        h.errors.ShowError("'x12' is not a valid integer value");
    QTest::qWait(200);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible()) continue;
        ok &= Save(*box, out,
                   box->icon() == QMessageBox::Warning ? "warning.png" : "error_flood.png");
    }
    return ok ? 0 : 1;
}
