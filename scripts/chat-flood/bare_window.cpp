// The yardstick: an empty 800 x 600 Qt window, what any Qt program costs before it does anything.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    window.show();
    return app.exec();
}
