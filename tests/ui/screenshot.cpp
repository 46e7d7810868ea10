// Fills a main window with a lobby evening (users seated in several slots, chat lines in
// several colours with smileys, a selected user row) on recording ports, and saves a picture of
// it: hangarnet_screenshot OUT.png [X Y W H SCALE], the optional part saving only that region,
// enlarged. Run it under Xvfb to see the window as a desktop draws it.

#include <QApplication>
#include <QTimer>

#include "platform/posix/wine_file_locator.h"
#include "qt/widgets/user_list_widget.h"
#include "tests/ui/window_fixture.h"

int main(int argc, char* argv[]) {
    using namespace hangarnet;
    using namespace hangarnet::testing;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    const std::filesystem::path data = HANGARNET_DATA_DIR;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hangarnet-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int status = 0;
    {
        WineFileLocator files("");  // finds Log/Images for Log/images, as the program does
        RecordedWindow w(folder, data / "skin", data, &files);
        w.form.Create();
        w.LogIn("Ace");
        using R = RecordedWindow;
        w.Receive(
            {R::EnterSlot("10.0.0.1", "Ace", 1, 0, 1, 3, 12),
             R::EnterSlot("10.0.0.2", "Bobcat", 1, 1, 1, 12, 7),
             R::EnterSlot("10.0.0.3", "Crow", 1, 2, 1, 5),
             R::EnterSlot("10.0.0.4", "Falke_JG52", 1, 5, 1, 8, 3),
             R::EnterSlot("10.0.0.5", "Ivan", 2, 0, 1, 15),
             R::EnterSlot("10.0.0.6", "Sokol", 2, 3, 1, 11),
             R::EnterSlot("10.0.0.7", "Hans", 3, 0, 1, 2),
             R::EnterSlot("10.0.0.8", "Mika", 0, 0, 0, 0),
             R::EnterSlot("10.0.0.9", "Old_Host", 0, 0, 3, 0),
             R::EnterSlot("10.0.0.10", "Lurker", 0, 0, 4, 0), "SlotName\n1\nCoop: Kuban bridgehead",
             "SlotName\n2\nDogfight Crimea", "SlotName\n3\nGame 3",
             "Chat\nIvan: anybody for a coop? :)\n255\n",
             "Chat\nBobcat: yes, give me 5 min :beer:\n65535\n",
             "Chat\nHans: red team full :( take blue ;)\n16744448\n",
             "Chat\nMika: :D :P nice mission\n65280\n",
             "Chat\nSokol: server restarts at 21:00, an announcement long enough to wrap over "
             "two lines\n16777215\n"});
        w.client().user_list().Select(3);
        w.form.show();
        w.form.move(0, 0);
        QTimer::singleShot(1500, &app, [&] {
            QPixmap shot = w.form.grab();
            if (argc >= 7) {
                const int scale = std::atoi(argv[6]);
                shot = shot.copy(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                 std::atoi(argv[5]));
                shot = shot.scaled(shot.size() * scale);
            }
            if (!shot.save(QString::fromLocal8Bit(argv[1]))) status = 1;
            app.quit();
        });
        QApplication::exec();
        w.form.close();
    }
    std::filesystem::remove_all(folder);
    return status;
}
