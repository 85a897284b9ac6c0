#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("Controller");
    QLabel label("Controller");
    label.show();
    return app.exec();
}
