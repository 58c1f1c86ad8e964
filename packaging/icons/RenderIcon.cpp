// t3orb_render_icon SVG FOLDER NAME SIZE...
//
// Renders the program's SVG icon to FOLDER/<SIZE>x<SIZE>/apps/NAME.png for each SIZE, the layout
// of a freedesktop icon theme. Runs at build time with the Qt the program is built with, so the
// icon set needs no other tool. The icon is shapes only: painting it on an image needs no
// platform plugin and no fonts, hence a core application.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 5) {
        std::fputs("usage: t3orb_render_icon SVG FOLDER NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer renderer(arguments[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read the icon %s\n", qPrintable(arguments[1]));
        return 1;
    }
    const QDir folder(arguments[2]);
    for (qsizetype i = 4; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments[i].toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(arguments[i]));
            return 2;
        }
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        const QString sub = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = folder.filePath(sub + u'/' + arguments[3] + QStringLiteral(".png"));
        if (!folder.mkpath(sub) || !picture.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
