#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Morvane");
    QMainWindow window;
    window.setWindowTitle("Morvane");
    window.show();
    return QApplication::exec();
}
