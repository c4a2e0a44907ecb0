// orbelia-lote: the monthly collection cycle from a script or a schedule.

#include "lote/ULote.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// The password typed on the terminal without echo; nothing when there is no terminal.
std::optional<QString> PedirClave(const QString &usuario)
{
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    std::fprintf(stderr, "Contraseña de %s: ", usuario.toLocal8Bit().constData());
    std::fflush(stderr);
    termios antes{};
    const bool conTerminal = tcgetattr(STDIN_FILENO, &antes) == 0;
    if (conTerminal) {
        termios sinEco = antes;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
    }
    QByteArray linea;
    for (int ch; (ch = std::fgetc(stdin)) != EOF && ch != '\n';)
        linea += char(ch);
    if (conTerminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    std::fputc('\n', stderr);
    return QString::fromLocal8Bit(linea);
}

} // namespace

int main(int argc, char **argv)
{
    // Point as decimal separator and "dd/mm/yyyy" dates whatever the machine's locale.
    QLocale::setDefault(QLocale::c());
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("orbelia-lote"));
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    Lote::TEntorno entorno{salida, errores, false, {}, std::nullopt};
    entorno.terminal = isatty(STDERR_FILENO) != 0;
    entorno.pedirClave = PedirClave;
    if (qEnvironmentVariableIsSet("ORBELIA_CLAVE"))
        entorno.clave = qEnvironmentVariable("ORBELIA_CLAVE");
    return Lote::Ejecutar(app.arguments().mid(1), entorno);
}
