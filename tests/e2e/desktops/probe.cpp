// A stand-in for the lobby program's window handling, to see what a desktop reports to Qt: a
// frameless 800x600 main window, a tool window ("Pager") and a warning box, with every window
// state, activation and visibility change written to stdout, one line each:
//   <ms since start> <window> <what> [details]
//
// Options:
//   --pager-parent    the tool window belongs to the main window (QWidget parent)
//   --warning-early   a warning box opens before the main window is shown, owned by it
//   --warning-late    the same box, opened once the main window is shown
// Commands on stdin, one a line:
//   min               minimise every visible window, the main window last (the program's button)
//   minmain           minimise the main window only
//   pager             show the tool window, raised and active
//   warn              open a warning box owned by the main window
//   room              open a narrow tool dialog like the room window (176x198, "FormRun")
//   confirm [MS]      a modal Yes/No question; Yes minimises like "min" (the start of a game),
//                     after MS milliseconds of work (starting the game takes a few)
//   activate          raise and activate the main window
//   show              showNormal() on the main window
//   move X Y          move the main window
//   where             print the main window's position, state and the active window
//   quit

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QThread>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <unistd.h>
#include <cstdio>
#include <functional>
#include <map>

namespace {

QElapsedTimer clock_since_start;

QString Name(const QObject* object) {
    return object ? object->objectName() : QStringLiteral("-");
}

QString States(Qt::WindowStates states) {
    QStringList names;
    if (states & Qt::WindowMinimized) names << "minimized";
    if (states & Qt::WindowMaximized) names << "maximized";
    if (states & Qt::WindowFullScreen) names << "fullscreen";
    if (states & Qt::WindowActive) names << "active";
    return names.isEmpty() ? QStringLiteral("normal") : names.join('|');
}

void Log(const QString& who, const QString& what) {
    std::printf("%6lld %s %s\n", static_cast<long long>(clock_since_start.elapsed()),
                qPrintable(who), qPrintable(what));
    std::fflush(stdout);
}

// Watches every top-level widget and its QWindow.
class Recorder : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow()) return false;
        switch (event->type()) {
            case QEvent::WindowStateChange: {
                const auto* change = static_cast<QWindowStateChangeEvent*>(event);
                Log(Name(widget), "WindowStateChange " + States(change->oldState()) + " -> " +
                                      States(widget->windowState()));
                break;
            }
            case QEvent::WindowActivate:
                Log(Name(widget), "WindowActivate");
                break;
            case QEvent::WindowDeactivate:
                Log(Name(widget), "WindowDeactivate");
                break;
            case QEvent::Show:
                Log(Name(widget), "Show");
                Watch(widget);
                break;
            case QEvent::Hide:
                Log(Name(widget), "Hide");
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void Watch(QWidget* widget) {
        QWindow* window = widget->windowHandle();
        if (!window || window->property("probe_watched").toBool()) return;
        window->setProperty("probe_watched", true);
        const QString name = Name(widget);
        const QWindow* parent = window->transientParent();
        Log(name, "QWindow transientParent=" + (parent ? parent->title() : QStringLiteral("none")));
        connect(window, &QWindow::windowStateChanged, this, [name](Qt::WindowState state) {
            Log(name, "QWindow::windowStateChanged " + States(state));
        });
        connect(window, &QWindow::visibilityChanged, this, [name](QWindow::Visibility v) {
            static const char* const names[] = {"Hidden",    "AutomaticVisibility", "Windowed",
                                                "Minimized", "Maximized",           "FullScreen"};
            Log(name, QStringLiteral("QWindow::visibilityChanged ") + names[v]);
        });
        connect(window, &QWindow::activeChanged, this, [name, window] {
            Log(name, QStringLiteral("QWindow::activeChanged ") +
                          (window->isActive() ? "active" : "inactive"));
        });
    }
};

class Probe : public QObject {
  public:
    Probe(bool pager_parent) {
        main_.setObjectName("main");
        main_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        main_.setWindowTitle("Probe main");
        main_.setFixedSize(800, 600);
        main_.setStyleSheet("background: #203040; color: white");
        auto* label = new QLabel("probe", &main_);
        label->setGeometry(20, 20, 200, 30);
        auto* min = new QPushButton(&main_);
        min->setObjectName("min");
        min->setGeometry(766, 0, 16, 16);
        min->setFocusPolicy(Qt::NoFocus);
        connect(min, &QPushButton::clicked, this, [this] { MinimiseAll(); });
        auto* pager_button = new QPushButton("P", &main_);
        pager_button->setGeometry(612, 30, 40, 40);
        connect(pager_button, &QPushButton::clicked, this, [this] { ShowPager(); });

        pager_ = new QWidget(pager_parent ? &main_ : nullptr, Qt::Tool);
        pager_->setObjectName("pager");
        pager_->setWindowTitle("Pager");
        pager_->resize(300, 200);
        pager_->setStyleSheet("background: #604020");

        stdin_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(stdin_, &QSocketNotifier::activated, this, [this] { Command(); });
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [](Qt::ApplicationState state) {
                    static const char* const names[] = {"Suspended", "Hidden", "Inactive", "",
                                                        "Active"};
                    Log("app", QStringLiteral("applicationStateChanged ") + names[state]);
                });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* window) {
            Log("app", "focusWindowChanged " + (window ? window->title() : QStringLiteral("none")));
        });
    }

    QWidget& main() { return main_; }

    void Warn() {
        auto* box = new QMessageBox(QMessageBox::Warning, "Warning", "Game not found!",
                                    QMessageBox::Ok, &main_);
        box->setObjectName("warning");
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    }

    void Room() {
        auto* room = new QDialog(&main_, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowCloseButtonHint);
        room->setObjectName("room");
        room->setWindowTitle("FormRun");
        room->setFixedSize(176, 198);
        room->setAttribute(Qt::WA_DeleteOnClose);
        room->show();
    }

    void Confirm(int work_ms) {
        QMessageBox box(QMessageBox::Question, "Confirm", "Start the game?",
                        QMessageBox::Yes | QMessageBox::No, &main_);
        box.setObjectName("confirm");
        box.setDefaultButton(QMessageBox::Yes);
        const bool yes = box.exec() == QMessageBox::Yes;
        Log("probe", yes ? "confirmed" : "declined");
        if (!yes) return;
        QThread::msleep(static_cast<unsigned long>(work_ms));
        MinimiseAll();
    }

  private:
    void MinimiseAll() {
        Log("probe", "minimise all");
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window != &main_) window->showMinimized();
        }
        main_.showMinimized();
    }

    void ShowPager() {
        pager_->show();
        pager_->raise();
        pager_->activateWindow();
    }

    void Where() {
        const QWidget* active = QApplication::activeWindow();
        Log("probe", QStringLiteral("main at %1,%2 frame %3,%4 state %5 visible %6 active %7")
                         .arg(main_.x())
                         .arg(main_.y())
                         .arg(main_.frameGeometry().x())
                         .arg(main_.frameGeometry().y())
                         .arg(States(main_.windowState()))
                         .arg(main_.isVisible())
                         .arg(Name(active)));
    }

    void Command() {
        char line[256];
        const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            stdin_->setEnabled(false);
            return;
        }
        line[n] = '\0';
        for (const QString& text : QString::fromLocal8Bit(line).split('\n', Qt::SkipEmptyParts)) {
            const QStringList words = text.split(' ', Qt::SkipEmptyParts);
            Log("command", text);
            const auto number = [&words](int i) { return words.value(i).toInt(); };
            const std::map<QString, std::function<void()>> commands = {
                {"min", [this] { MinimiseAll(); }},
                {"minmain", [this] { main_.showMinimized(); }},
                {"pager", [this] { ShowPager(); }},
                {"warn", [this] { Warn(); }},
                {"room", [this] { Room(); }},
                {"confirm", [&] { Confirm(number(1)); }},
                {"activate",
                 [this] {
                     main_.raise();
                     main_.activateWindow();
                 }},
                {"show", [this] { main_.showNormal(); }},
                {"move", [&] { main_.move(number(1), number(2)); }},
                {"where", [this] { Where(); }},
                {"quit", [] { qApp->quit(); }},
            };
            const auto command = commands.find(words.value(0));
            if (command != commands.end()) command->second();
        }
    }

    QWidget main_;
    QWidget* pager_ = nullptr;
    QSocketNotifier* stdin_ = nullptr;
};

}  // namespace

int main(int argc, char* argv[]) {
    clock_since_start.start();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName("hangarnet-probe");
    const QStringList args = QApplication::arguments();
    Log("app", "platform " + QGuiApplication::platformName());
    Recorder recorder;
    app.installEventFilter(&recorder);
    Probe probe(args.contains("--pager-parent"));
    if (args.contains("--warning-early")) probe.Warn();
    probe.main().show();
    if (args.contains("--warning-late")) probe.Warn();
    return QApplication::exec();
}
