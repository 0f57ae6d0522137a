#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellucid"));
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QLabel window(QStringLiteral("Pellucid"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
