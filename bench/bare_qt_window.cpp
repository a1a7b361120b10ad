// The peer of the program's start: a bare Qt window, shown and run.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(800, 600);
    w.show();
    return app.exec();
}
