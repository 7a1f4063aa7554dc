#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glimmora"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Glimmora"));
    window.showMaximized();
    return app.exec();
}
