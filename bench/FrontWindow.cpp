// A plain window named after its own executable, for bench/follow-focus: copied under two
// names, it gives the window manager two programs to bring to the front.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QLabel window(name);
    window.setWindowTitle(name);
    window.setAlignment(Qt::AlignCenter);
    window.resize(360, 200);
    window.show();
    return QApplication::exec();
}
